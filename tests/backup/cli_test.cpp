// The companion's backup and restore as a person runs them: whole processes,
// one of them killed half-way.
#include "backupfixture.h"

#include "backup/fileops.h"
#include "data/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace ovaft;
using namespace backuptest;

namespace {

struct CliRun {
    int status = -1;
    QString out, err;
};

CliRun cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OVAFT_CLI_PATH), args);
    CliRun r;
    if (!p.waitForFinished(600000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every row of every table as the engine's own text of it (quoted by type,
// so 1, 1.0 and '1' differ), in storage order.
QByteArray engineDump(const QString& db) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, QStringLiteral(".dump")});
    EXPECT_TRUE(p.waitForFinished(600000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Many pay records, every column of each filled, made by the engine itself.
void addManyPayRecords(const QString& path, int employees, int records) {
    data::Database db = data::Database::open(path);
    data::Transaction tx = db.transaction();
    QStringList names, values;
    int n = 0;
    for (const data::Column& c : data::table("PR").columns) {
        names << c.name;
        if (c.name == "EENO") values << "e + 5000";
        else if (c.name == "PDATE") values << "date('2021-01-01', '+' || d || ' days')";
        else if (c.type == data::ColumnType::Date) values << "'2021-06-30'";
        else if (c.type == data::ColumnType::Text || c.type == data::ColumnType::Flag || c.type == data::ColumnType::Mark)
            values << QString("substr('ABCDEFGHIJKLMNOP' || e, 1, %1)").arg(c.width > 0 ? c.width : 8);
        else values << QString("e * 1000 + d + %1").arg(++n);
    }
    db.exec(QString("WITH RECURSIVE ee(e) AS (SELECT 1 UNION ALL SELECT e + 1 FROM ee WHERE e < %1), "
                    "dd(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM dd WHERE d < %2) "
                    "INSERT INTO PR (%3) SELECT %4 FROM ee CROSS JOIN dd")
                .arg(employees).arg(records / employees - 1).arg(names.join(", "), values.join(", ")));
    tx.commit();
}

}  // namespace

TEST(BackupProcess, TheSampleCompanyComesBackValueForValue) {
    Workspace w;
    const QString db = w.path("sample.mdb");
    QProcess load;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OVAFT_CLI", QStringLiteral(OVAFT_CLI_PATH));
    load.setProcessEnvironment(env);
    load.start("sh", {QStringLiteral(OVAFT_EXAMPLES_DIR) + "/load.sh", db});
    ASSERT_TRUE(load.waitForFinished(300000));
    ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
    const QByteArray before = engineDump(db);
    ASSERT_TRUE(before.contains("INSERT INTO PR"));

    const CliRun b = cli({"--db", db, "backup", w.media(), "--name", "SAMPLE"});
    ASSERT_EQ(b.status, 0) << b.err.toStdString();
    const QString other = w.path("other.mdb");
    ASSERT_EQ(cli({"--db", other, "init"}).status, 0);
    const CliRun r = cli({"--db", other, "restore", backup::joinPath(w.media(), "SAMPLE"), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(engineDump(other), before);
}

// A backup killed while it writes leaves nothing under the set's name; the
// restore of that name finds no set, and the next backup clears what was left.
TEST(BackupProcess, ABackupKilledHalfWayLeavesNoSet) {
    Workspace w;
    fillEveryTable(w.db());
    addManyPayRecords(w.db(), 1200, 120000);
    const QString target = backup::joinPath(w.media(), "OVBKUP010522");
    const QString working = backup::joinPath(w.media(), ".OVBKUP010522.incomplete");

    QProcess p;
    p.start(QStringLiteral(OVAFT_CLI_PATH), {"--db", w.db(), "backup", w.media(), "--name", "OVBKUP010522"});
    ASSERT_TRUE(p.waitForStarted());
    // Killed once the first tables are on the media and the pay records are being written.
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(backup::joinPath(working, "PAYROLL.RST")) && t.elapsed() < 60000 &&
           p.state() == QProcess::Running) {
        QThread::usleep(200);
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the backup ended before it could be killed";
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);

    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(QFileInfo(backup::joinPath(working, "EMPLOYER.RST")).isFile());
    for (const QString& set : {target, working}) {
        const CliRun r = cli({"--db", w.db(), "restore", set, "--yes"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("A saved set of files was not found at this location. Please retry."))
            << r.err.toStdString();
    }

    // The next backup at the same place writes the whole set and leaves nothing else.
    const CliRun again = cli({"--db", w.db(), "backup", w.media(), "--name", "OVBKUP010522"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(QDir(w.media()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OVBKUP010522"});
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 18);

    // And that set of a large database comes back value for value.
    const QByteArray before = engineDump(w.db());
    w.emptyDatabase();
    const CliRun r = cli({"--db", w.db(), "restore", target, "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QCryptographicHash::hash(engineDump(w.db()), QCryptographicHash::Sha256),
              QCryptographicHash::hash(before, QCryptographicHash::Sha256));
}
