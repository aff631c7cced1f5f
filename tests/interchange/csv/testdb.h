// A fresh delivered database in a temporary folder, and imports of CSV text.
#pragma once

#include "interchange/csv/csvimport.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "testengine.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace ovaft::testing {

inline Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
inline Rate rate(const char* text) { return *Rate::parse(QString::fromLatin1(text)); }

// Records what an import or an export tells a progress bar: one entry
// "what/total/last count" per piece of work.
struct RecordedProgress : ProgressSink {
    QStringList pieces;
    std::int64_t last = 0;
    void begin(const QString& what, std::int64_t total) override {
        pieces << what + "/" + QString::number(total);
        last = 0;
    }
    void advance(std::int64_t done) override {
        EXPECT_GE(done, last);
        last = done;
    }
    void finish() override { pieces.last() += "/" + QString::number(last); }
};

class CliDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fillProgramValues(values);
        testDb.emplace(dir.path());
        path = testDb->location();
        db.emplace(testDb->open());
        options.values = &values;
        options.today = QDate(2022, 4, 15);
    }

    csv::ImportReport import(csv::ImportKind kind, const QString& csv) {
        return csv::importCsv(*db, kind, csv::parseCsv(csv.toUtf8()), options);
    }
    // Imports that must succeed.
    void load(csv::ImportKind kind, const QString& csv) {
        const csv::ImportReport r = import(kind, csv);
        for (const csv::ImportIssue& e : r.errors) ADD_FAILURE() << csv::issueText(e).toStdString();
    }

    long long count(const QString& table) {
        return db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }
    data::Row row(const QString& table, const QString& where, const QVariantList& params = {}) {
        auto r = db->selectOne(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, params, table);
        EXPECT_TRUE(r.has_value()) << table.toStdString() << " " << where.toStdString();
        return r.value_or(data::Row());
    }

    QTemporaryDir dir;
    std::optional<TestDatabase> testDb;
    ProgramValues values;
    QString path;
    std::optional<data::Database> db;
    csv::ImportOptions options;
};

}  // namespace ovaft::testing
