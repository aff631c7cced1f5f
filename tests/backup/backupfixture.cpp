/*
 * Fills databases with repeatable values, empties them, backs them up, restores them and reads
 * them back in a form that can be compared. A test can fill a workspace's database, dump it, back
 * it up, empty it, restore it and compare a second dump with the first. Sample values depend only
 * on the column, the row and the column's position, so a failing comparison can be repeated.
 */
#include "backupfixture.h"

#include "core/buildconstants.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace backuptest {

using namespace ovaft;
using namespace ovaft::data;

// Column names are upper-cased and each row is sorted by them, so tables that list the same
// columns in another order or case still give equal dumps. The order of the rows does count.
DatabaseDump dumpDatabase(const QString& path) {
    DatabaseDump dump;
    Database db = Database::open(path);
    for (const Table& t : allTables()) {
        QSqlQuery q(QSqlDatabase::database(db.connectionName(), false));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY rowid")));
        TableDump rows;
        while (q.next()) {
            std::vector<std::pair<QString, QVariant>> row;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                // A server table keeps its storage order in a column of its
                // own: that is the order of the rows, not a value of one.
                if (r.fieldName(i).compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) continue;
                row.emplace_back(r.fieldName(i).toUpper(), q.value(i));
            }
            std::sort(row.begin(), row.end(), [](auto& a, auto& b) { return a.first < b.first; });
            rows.push_back(std::move(row));
        }
        dump[t.name] = std::move(rows);
    }
    return dump;
}

static QVariant sampleValue(const Column& c, int row, int col) {
    const int seed = row * 1000 + col;
    // Row 1, position 8 gives seed 1008, and 1008 % 17 is 5, so that value is null.
    if (row > 0 && (seed % 17) == 5) return QVariant();  // some nulls, none in the first row
    switch (c.type) {
    case ColumnType::Text: {
        const int w = c.width > 0 ? c.width : 12;
        // Letters, a blank and an accented letter, cut to the width.
        QString s = QStringLiteral("%1 é%2").arg(c.name.left(4)).arg(seed);
        return s.left(w);
    }
    // 1000 is even, so the parity of the seed is that of the column's position: flags and marks
    // vary between columns, not between rows.
    case ColumnType::Flag: return (seed % 2) ? QStringLiteral("Y") : QStringLiteral("N");
    case ColumnType::Mark: return (seed % 2) ? QStringLiteral("X") : QStringLiteral(" ");
    // The day stays within 1 to 28, which every month has: seed 1004 gives 2021-09-25.
    case ColumnType::Date: return QStringLiteral("2021-%1-%2").arg(1 + seed % 12, 2, 10, QLatin1Char('0')).arg(1 + seed % 28, 2, 10, QLatin1Char('0'));
    case ColumnType::Int: return QVariant::fromValue<qlonglong>(1 + seed % 9999);
    case ColumnType::Money: return QVariant::fromValue<qlonglong>(123456789LL * (row + 1) + col - 50000);  // may be negative
    case ColumnType::Rate: return QVariant::fromValue<qlonglong>(620000LL + seed);
    case ColumnType::Number: return QVariant::fromValue<qlonglong>(seed * 7);
    }
    return QVariant();
}

void fillEveryTable(const QString& path) {
    Database db = Database::open(path);
    Transaction tx = db.transaction();
    for (const Table& t : allTables()) {
        const bool single = t.name == QLatin1String("NextID") || t.name == QLatin1String("PrepID");
        db.exec(QStringLiteral("DELETE FROM ") + t.name);
        const int rows = single ? 1 : 3;
        for (int r = 0; r < rows; ++r) {
            RowValues v(t);
            for (size_t i = 0; i < t.columns.size(); ++i) v.setStored(t.columns[i].name, sampleValue(t.columns[i], r, int(i)));
            // Has to follow the loop, which put a sample text here: a restore refuses a set whose
            // version is not the current release.
            if (t.name == QLatin1String("NextID")) v.setStored("versionid", QString::fromLatin1(build::kDatabaseVersion));
            // Gives the three pay records the distinct dates 2021-01-10 to 2021-01-12, never a
            // null.
            if (t.name == QLatin1String("PR")) v.setStored("PDATE", QStringLiteral("2021-01-%1").arg(r + 10));
            db.insert(v);
        }
    }
    tx.commit();
}

QStringList progressOf(const std::vector<std::pair<QString, int>>& steps) {
    QStringList events;
    for (const auto& [text, value] : steps) {
        // Only a null text is left out; an empty one still adds "text:". So ("A", 0) followed by
        // (QString(), 5) gives text:A, value:0, value:5.
        if (!text.isNull()) events << QStringLiteral("text:") + text;
        if (value >= 0) events << QStringLiteral("value:") + QString::number(value);
    }
    return events;
}

Workspace::Workspace() {
    EXPECT_TRUE(dir_.isValid());
    // Built here rather than as a plain member because it needs the folder's path. Being declared
    // after dir_, it is destroyed before the folder is removed.
    db_.emplace(dir_.path());
    QDir().mkdir(media());
}

QString Workspace::backUp(const QString& name) {
    RecordingFrontEnd ui;
    // No answers are queued, so any question is answered yes. A failed backup is reported with the
    // texts of its boxes, and the target is returned all the same.
    const backup::BackupResult r = backup::createBackup({db(), temp(), media(), name}, ui);
    EXPECT_EQ(r.outcome, backup::Outcome::Completed) << ui.texts().join(QStringLiteral(" | ")).toStdString();
    return r.target;
}

void Workspace::emptyDatabase() {
    db_->recreate();
    Database d = Database::open(db());
    // Clears whatever rows recreate() leaves, so that rows found after a restore come from the
    // set.
    for (const Table& t : allTables()) d.exec(QStringLiteral("DELETE FROM ") + t.name);
    d.insert(RowValues(table("NextID")).set("versionid", QString::fromLatin1(build::kDatabaseVersion)));
}

// The outcome is left for the caller to check, since a refusal may be what a test expects. The
// caller queues answers in ui beforehand and reads the recorded boxes afterwards.
backup::RestoreResult Workspace::restore(const QString& restorePath, RecordingFrontEnd& ui) {
    backup::RestoreJob job;
    job.databasePath = db();
    job.tempFolder = temp();
    job.restorePath = restorePath;
    return backup::restoreDatabase(job, ui);
}

}  // namespace backuptest
