/*
 * Restores a backup set in a helper process that kills itself partway through the pay records,
 * then compares full dumps to prove the database did not change. The set is made first, and the
 * database is then emptied and refilled differently, so old and restored contents cannot be
 * mistaken for each other. A second helper runs to its end to show that the same set does restore.
 */
#include "backupfixture.h"

#include "backup/fileops.h"
#include "data/database.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace backuptest;

namespace {

void addPayRecords(const QString& db, int count) {
    data::Database d = data::Database::open(db);
    data::Transaction tx = d.transaction();
    const QDate first(2021, 1, 1);
    for (int i = 0; i < count; ++i) {
        data::RowValues v(data::table("PR"));
        // Employee and date together are distinct: i = 6 gives 9006 on January 1, and i = 7 gives
        // 9000 on January 2.
        v.set("EENO", 9000 + i % 7).set("PDATE", first.addDays(i / 7)).set("PP_GROSS", Money::fromUnits(1000000 + i));
        d.insert(v);
    }
    tx.commit();
}

}  // namespace

TEST(RestoreCrash, AProcessKilledInThePayRecordsLeavesTheDatabaseAsItWas) {
    Workspace w;
    fillEveryTable(w.db());
    addPayRecords(w.db(), 400);
    const QString set = w.backUp();

    // The database the restore is to replace: a different state of every table.
    w.emptyDatabase();
    fillEveryTable(w.db());
    data::Database::open(w.db()).exec("DELETE FROM ER WHERE rowid = 2");
    data::Database::open(w.db()).exec("UPDATE EE SET LN = 'Before'");
    const DatabaseDump before = dumpDatabase(w.db());

    QProcess helper;
    helper.start(QStringLiteral(BACKUP_RESTORE_HELPER),
                 {w.db(), w.temp(), backup::joinPath(set, "EMPLOYER.RST"), QStringLiteral("200")});
    ASSERT_TRUE(helper.waitForFinished(60000));
    // A helper that merely refused the restore would also leave the database unchanged, so the
    // crash itself must be confirmed before the dumps are compared.
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().toStdString();

    // The next opening finds the unfinished transaction and undoes it.
    EXPECT_EQ(dumpDatabase(w.db()), before);

    // Run to the end, the same restore replaces everything.
    QProcess whole;
    whole.start(QStringLiteral(BACKUP_RESTORE_HELPER),
                {w.db(), w.temp(), backup::joinPath(set, "EMPLOYER.RST"), QStringLiteral("0")});
    ASSERT_TRUE(whole.waitForFinished(60000));
    EXPECT_EQ(whole.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const DatabaseDump after = dumpDatabase(w.db());
    // 400 added records plus the 3 that were there from filling every table.
    EXPECT_EQ(after.at("PR").size(), 403u);
    EXPECT_NE(after, before);
}
