// A working folder with this year's database (on the run's engine) and an
// empty pair of W-2 files, rows added by column name, a recording front end,
// and dumps and hashes of database files to compare them.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "interchange/search.h"
#include "testengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace interchangetest {

using ovaft::MessageText;
using Values = std::vector<std::pair<QString, QVariant>>;

inline ovaft::Money money(const char* text) { return *ovaft::Money::parse(QString::fromLatin1(text)); }

class RecordingFrontEnd : public ovaft::interchange::FrontEnd {
public:
    std::vector<MessageText> boxes;
    QStringList progress, details;
    std::deque<bool> answers;  // Yes when empty
    std::deque<std::optional<QString>> chosen;
    bool dialog = false;
    int dialogsOpened = 0;
    QString headline, pathText;

    void show(const MessageText& m) override { boxes.push_back(m); }
    bool ask(const MessageText& m) override {
        boxes.push_back(m);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void setHeadline(const QString& t) override { headline = t; }
    void setProgressText(const QString& t) override { progress << t; }
    void setDetailText(const QString& t) override { details << t; }
    void setPathText(const QString& t) override { pathText = t; }
    bool canChooseFile() const override { return dialog; }
    std::optional<QString> chooseRestoreFile() override {
        ++dialogsOpened;
        if (chosen.empty()) return std::nullopt;
        auto c = chosen.front();
        chosen.pop_front();
        return c;
    }
    QStringList texts() const {
        QStringList t;
        for (const MessageText& m : boxes) t << m.text;
        return t;
    }
};

// Every row of every table of a file, in storage order, as texts.
QStringList dumpFile(const QString& path);
// The bytes of a file, hashed.
QByteArray hashFile(const QString& path);
// The names in a folder with their hashes.
std::map<QString, QByteArray> folderState(const QString& folder);

class Workspace {
public:
    Workspace();
    QString path(const QString& name) const { return dir_.filePath(name); }
    // This year's database: the file in the folder, or a server URL.
    QString db() const { return db_->location(); }
    QString w2Folder() const { return path(QStringLiteral("OV1099W2_21")); }
    QString vizaro() const { return QDir(w2Folder()).filePath(QStringLiteral("vizaro.mdb")); }
    QString ids() const { return QDir(w2Folder()).filePath(QStringLiteral("DB1099_ID.mdb")); }

    // Adds a row to a table of `file` (this year's database when empty).
    void add(const QString& table, const Values& values, const QString& file = {});
    void exec(const QString& sql, const QString& file = {});
    QVariant scalar(const QString& sql, const QString& file = {});

private:
    QTemporaryDir dir_;
    std::optional<ovaft::testing::TestDatabase> db_;
};

}  // namespace interchangetest
