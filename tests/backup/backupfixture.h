// A database filled in every column of every table, a recording front end,
// and a dump of a whole database to compare two of them.
#pragma once

#include "backup/backupset.h"
#include "data/database.h"
#include "testengine.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <ostream>
#include <map>
#include <optional>
#include <vector>

// Readable failures of comparisons of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace backuptest {

using ovaft::backup::Message;

struct Recorded {
    QString kind;  // "show", "ask", "progress", "value", "headline", ...
    QString text;
    QString caption;
    int style = 0;
};

class RecordingFrontEnd : public ovaft::backup::FrontEnd {
public:
    std::vector<Message> boxes;
    QStringList progress;  // "text:..." and "value:..." in the order they were set
    std::deque<bool> answers;                       // for ask(); Yes when empty
    std::deque<std::optional<QString>> chosenFiles; // for the file dialog
    int dialogsOpened = 0;
    bool dialog = false;
    QString headline;
    QString pathText;
    bool actionVisible = true;

    void show(const Message& m) override { boxes.push_back(m); }
    bool ask(const Message& m) override {
        boxes.push_back(m);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void setHeadline(const QString& t) override { headline = t; }
    void setActionVisible(bool v) override { actionVisible = v; }
    void setProgressText(const QString& t) override { progress << QStringLiteral("text:") + t; }
    void setProgressValue(int v) override { progress << QStringLiteral("value:") + QString::number(v); }
    void setPathText(const QString& t) override { pathText = t; }
    bool canChooseFile() const override { return dialog; }
    std::optional<QString> chooseRestoreFile() override {
        ++dialogsOpened;
        std::optional<QString> f;
        if (!chosenFiles.empty()) {
            f = std::move(chosenFiles.front());
            chosenFiles.pop_front();
        }
        return f;
    }
    QStringList texts() const {
        QStringList t;
        for (const Message& m : boxes) t << m.text;
        return t;
    }
};

// "text:t", "value:v" for each (text, value) pair; a value of -1 adds no value.
QStringList progressOf(const std::vector<std::pair<QString, int>>& steps);

// Every row of every table, in storage order, with the engine's own values.
using TableDump = std::vector<std::vector<std::pair<QString, QVariant>>>;
using DatabaseDump = std::map<QString, TableDump>;
DatabaseDump dumpDatabase(const QString& path);

// Fills every column of every table with values of its type (two or three
// rows a table; a few nulls), NextID's single row included, of this release.
void fillEveryTable(const QString& path);

// A working folder with a database (on the run's engine) and the program's
// temporary folder.
class Workspace {
public:
    Workspace();
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The database: the file in the folder, or a server URL.
    QString db() const { return db_->location(); }
    QString temp() const { return path(QStringLiteral("OVAFTTEMP")); }
    QString media() const { return path(QStringLiteral("media")); }
    // Backs up db() into media()/name; the set's folder.
    QString backUp(const QString& name = QStringLiteral("OVBKUP010522"));
    // Replaces db() with an empty delivered database.
    void emptyDatabase();
    ovaft::backup::RestoreResult restore(const QString& restorePath, RecordingFrontEnd& ui);

private:
    QTemporaryDir dir_;
    std::optional<ovaft::testing::TestDatabase> db_;
};

}  // namespace backuptest
