// Processes killed amid a change of a whole table on the server: the server
// undoes the unfinished transaction, and every table is as it was.
#include "backupfixture.h"
#include "servertables.h"

#include "backup/fileops.h"
#include "interchange/csv/csvimport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace backuptest;

namespace {

// Runs `helper` and expects it to kill itself.
void runKilled(const char* helper, const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(helper), args);
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardError().toStdString();
}

void runToTheEnd(const char* helper, const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(helper), args);
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace

TEST(ServerCrash, ARestoreKilledAmidThePayRecordsLeavesTheDatabaseAsItWas) {
    Workspace w;
    fillEveryTable(w.db());
    addPayRecords(w.db(), 200, 100);
    const QString set = w.backUp();
    const QString restorePath = backup::joinPath(set, QStringLiteral("EMPLOYER.RST"));

    // The database the restore is to replace: a different state of every table.
    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    data::createDeliveredDatabase(url);
    fillEveryTable(url);
    data::Database::open(url).exec(QStringLiteral("UPDATE EE SET LN = 'Before'"));
    const auto before = tableDigests(url);

    // Far enough into the pay records that many of them are on the server.
    runKilled(BACKUP_RESTORE_HELPER, {url, w.temp(), restorePath, QStringLiteral("15000")});
    EXPECT_EQ(tableDigests(url), before);

    runToTheEnd(BACKUP_RESTORE_HELPER, {url, w.temp(), restorePath, QStringLiteral("0")});
    EXPECT_EQ(tableDigests(url), tableDigests(w.db()));
    ovaft::testing::PgServer::shared().dropDatabase(url);
}

TEST(ServerCrash, APayImportKilledHalfWayLeavesTheDatabaseAsItWas) {
    Workspace w;
    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    // 300 employees with two weeks of pay each, on the server and in a file.
    constexpr int kEmployees = 300;
    QByteArray employees = "ERNO,LN,FN,SSN,ST_STATE,PAY_FREQ\n";
    for (int i = 0; i < kEmployees; ++i)
        employees += QStringLiteral("%1,Last%2,First,9%3,TX,W\n").arg(1 + i % 3).arg(i).arg(i, 8, 10, QLatin1Char('0')).toUtf8();
    auto payWeeks = [&](int from, int to) {
        QByteArray csv = "EENO,PDATE,PP_FIT,PP_FITWH\n";
        for (int e = 1; e <= kEmployees; ++e)
            for (int week = from; week < to; ++week)
                csv += QStringLiteral("%1,%2,%3.%4,%5.00\n")
                           .arg(e)
                           .arg(QDate(2021, 1, 1).addDays(7 * week).toString("MM/dd/yyyy"))
                           .arg(500 + 13 * e + week)
                           .arg(e % 100, 2, 10, QLatin1Char('0'))
                           .arg(40 + e % 50)
                           .toUtf8();
        return csv;
    };
    auto save = [&](const QString& name, const QByteArray& bytes) {
        QFile f(w.path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return w.path(name);
    };
    const QString employeesFile = save("employees.csv", employees);
    const QString firstWeeks = save("first.csv", payWeeks(0, 2));
    const QString rest = save("rest.csv", payWeeks(2, 52));
    data::createDeliveredDatabase(url);
    for (const QString& db : {url, w.db()}) {
        data::Database d = data::Database::open(db);
        for (const auto& [kind, file] : {std::pair{csv::ImportKind::Employers, QStringLiteral(OVAFT_EXAMPLES_DIR "/employers.csv")},
                                         std::pair{csv::ImportKind::Employees, employeesFile},
                                         std::pair{csv::ImportKind::Pay, firstWeeks}}) {
            const auto report = csv::importFile(d, kind, file);
            ASSERT_TRUE(report.errors.empty()) << csv::issueText(report.errors.front()).toStdString();
        }
    }
    const auto before = tableDigests(url);
    ASSERT_EQ(before.at("PR").rows, 2 * kEmployees);

    runKilled(BACKUP_IMPORT_HELPER, {url, rest, QStringLiteral("10000")});
    EXPECT_EQ(tableDigests(url), before);

    // Run to the end, the import stores what the same import stores in a file.
    runToTheEnd(BACKUP_IMPORT_HELPER, {url, rest, QStringLiteral("0")});
    runToTheEnd(BACKUP_IMPORT_HELPER, {w.db(), rest, QStringLiteral("0")});
    const auto onServer = tableDigests(url);
    EXPECT_EQ(onServer.at("PR").rows, 52 * kEmployees);
    EXPECT_EQ(onServer, tableDigests(w.db()));
    ovaft::testing::PgServer::shared().dropDatabase(url);
}
