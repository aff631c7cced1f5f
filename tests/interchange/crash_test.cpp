/*
 * Kills a transfer in a helper process while it writes, then checks that this year's database
 * returns to its former bytes and that the same transfer can still run to its end. The order
 * matters: the hash is taken after the set-up, the journal is looked for before anything reopens
 * the database, and the reopening does the rollback that the second hash confirms.
 */
#include "fixture.h"

#include "interchange/transfer.h"

#include <QProcess>

using namespace ovaft;
using namespace interchangetest;

TEST(TransferCrash, AProcessKilledAmidThePayRecordsLeavesThisYearsDatabaseAsItWas) {
    Workspace w;
    w.add("ER", {{"RNO", 1}, {"N1", "This year"}});
    w.add("PR", {{"EENO", 1}, {"PDATE", "2021-03-01"}});
    const QString last = w.path("DEDEZUZI0.MDB");
    data::createDeliveredDatabase(last);
    // Enough pay records that the change reaches the file before its commit.
    data::Database::open(last).exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
        "INSERT INTO ER (RNO, N1, TPYR, TID, STFILE_1) SELECT i, 'Employer ' || i, 'R', 100000000 + i, 'TX' FROM n");
    // ERNO and TID both follow i % 40, so each employee matches an employer: i = 40 gives ERNO 1
    // and TID 100000001.
    data::Database::open(last).exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO EE (EENO, ERNO, TPYR, TID, TAXST, LN, FN, SSN, SST_WHFLG) "
        "SELECT i, 1 + i % 40, 'R', 100000000 + 1 + i % 40, 'TX', 'Last' || i, 'First', 200000000 + i, 'Y' FROM n");
    // 30000 records are 75 days for 400 employees: i = 400 is employee 1 again, on 2021-01-02.
    data::Database::open(last).exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
        "INSERT INTO PR (EENO, PDATE, QYR, TPYR, TID, TAXST, LN, FN, SSN, PP_GROSS, YTD_SS) "
        "SELECT 1 + i % 400, date('2021-01-01', '+' || (i / 400) || ' days'), '2021', 'R', "
        "100000000 + 1 + (1 + i % 400) % 40, 'TX', 'Last' || (1 + i % 400), 'First', 200000000 + 1 + i % 400, "
        "i * 100, i * 100 FROM n");
    const QByteArray before = hashFile(w.db());

    QProcess helper;
    helper.start(QStringLiteral(TRANSFER_HELPER), {w.db(), last, QStringLiteral("7")});
    ASSERT_TRUE(helper.waitForFinished(120000));
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().toStdString();
    // A journal left behind proves that the kill came inside an open transaction.
    EXPECT_TRUE(QFileInfo::exists(w.db() + "-journal"));

    // The next opening finds the unfinished transaction and undoes it.
    data::Database::open(w.db()).scalar("SELECT count(*) FROM PR");
    EXPECT_EQ(hashFile(w.db()), before);

    // Run to the end, the same transfer takes everything over.
    QProcess whole;
    whole.start(QStringLiteral(TRANSFER_HELPER), {w.db(), last, QStringLiteral("0")});
    ASSERT_TRUE(whole.waitForFinished(120000));
    EXPECT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    // 30000 and not 30001: the pay record this year's database held before is gone.
    EXPECT_EQ(w.scalar("SELECT count(*) FROM PR").toInt(), 30000);
}
