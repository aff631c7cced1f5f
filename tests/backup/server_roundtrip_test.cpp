// A large office moving onto the server and back through backup sets: file
// -> set -> server -> set -> file, every table value for value.
#include "backupfixture.h"
#include "servertables.h"

#include "backup/fileops.h"

#include <gtest/gtest.h>

using namespace ovaft;
using namespace backuptest;

TEST(ServerRoundTrip, AHundredThousandPayRecordsComeBackValueForValue) {
    Workspace w;
    fillEveryTable(w.db());
    addPayRecords(w.db(), 1000, 100);
    // The digests cover kinds, values and column names in rowid order, so the later comparisons
    // also fail if a restore changes the order of the rows.
    const auto original = tableDigests(w.db());
    // 1000 employees with 100 records each, plus 3 from filling every table. The count is checked
    // first, so that a short source cannot pass for a full round trip.
    ASSERT_EQ(original.at("PR").rows, 100003);
    const QString fromFile = w.backUp(QStringLiteral("FROMFILE"));

    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    // The restore goes into a database that already has the delivered tables, here and for the
    // file below.
    data::createDeliveredDatabase(url);
    {
        RecordingFrontEnd ui;
        backup::RestoreJob job;
        job.databasePath = url;
        job.tempFolder = w.temp();
        job.restorePath = backup::joinPath(fromFile, QStringLiteral("EMPLOYER.RST"));
        const auto r = backup::restoreDatabase(job, ui);
        ASSERT_EQ(r.outcome, backup::Outcome::Completed) << ui.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(tableDigests(url), original);

    // The backup and the second restore share this front end, so a failure of the restore also
    // prints the messages of the backup before it.
    RecordingFrontEnd ui;
    const backup::BackupResult b = backup::createBackup({url, w.temp(), w.media(), QStringLiteral("FROMSERVER")}, ui);
    ASSERT_EQ(b.outcome, backup::Outcome::Completed) << ui.texts().join(" | ").toStdString();

    const QString back = w.path(QStringLiteral("back.mdb"));
    data::createDeliveredDatabase(back);
    backup::RestoreJob job;
    job.databasePath = back;
    job.tempFolder = w.temp();
    job.restorePath = backup::joinPath(b.target, QStringLiteral("EMPLOYER.RST"));
    const auto r = backup::restoreDatabase(job, ui);
    ASSERT_EQ(r.outcome, backup::Outcome::Completed) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(tableDigests(back), original);
    ovaft::testing::PgServer::shared().dropDatabase(url);
}
