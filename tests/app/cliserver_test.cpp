// The companion on a shared database: init by URL, and the refusal of a
// database that already holds the program's tables.
#include "clirun.h"
#include "pgserver.h"

#include "data/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ovaft::testing::Outcome;
using ovaft::testing::run;
using ovaft::testing::loadSample;

// A new empty database on the test server (empty when it cannot be made).
QString serverDatabase() {
    try {
        return ovaft::testing::PgServer::shared().createDatabase();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

TEST(CliServer, InitWritesTheSchemaOnceAndRefusesASecondTime) {
    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    const Outcome first = run({"--db", url, "init"});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith("Empty database written at postgresql://")) << first.out.toStdString();

    const Outcome again = run({"--db", url, "init"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.indexOf("already holds tables of this program"), -1) << again.err.toStdString();

    // The schema is usable by the other commands: an empty export of employers.
    const Outcome exported = run({"--db", url, "export", "ER"});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();

    const Outcome secret = run({"--db", "postgresql://clerk:Hush4711@127.0.0.1:1/payroll", "init"});
    EXPECT_EQ(secret.status, 1);
    EXPECT_EQ((secret.out + secret.err).indexOf("Hush4711"), -1) << secret.err.toStdString();
    ovaft::testing::PgServer::shared().dropDatabase(url);
}


// Every table of the database as the companion exports it.
QString tablesOf(const QString& db, const QString& folder) {
    QString all;
    for (const char* t : {"ER", "EE", "PR", "NextID", "QTRST", "PrepID", "F941", "F940"}) {
        const QString file = folder + "/" + t + ".csv";
        const Outcome r = run({"--db", db, "export", t, "-o", file});
        if (r.status != 0) return "export of " + QString::fromLatin1(t) + " failed: " + r.err;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return "no file " + file;
        all += QString::fromLatin1(t) + "\n" + QString::fromUtf8(f.readAll());
    }
    return all;
}

// The only backup set in `parent`.
QString setIn(const QString& parent) {
    const QStringList sets = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return sets.size() == 1 ? parent + "/" + sets.front() : QString();
}

// An office moving onto the server and back: file -> backup set -> server ->
// backup set -> file, with the sample company's returns saved on the way.
TEST(CliServer, TheSampleCompanyMovesOntoTheServerAndBackValueForValue) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("ROVUZEDI1.mdb");
    ASSERT_EQ(loadSample(file).status, 0);
    ASSERT_EQ(run({"--db", file, "form", "941", "--employer", "1", "--quarter-end", "03/31/21", "--save"}).status, 0);
    const QString before = tablesOf(file, dir.path());

    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    QDir(dir.path()).mkpath("fromfile");
    QDir(dir.path()).mkpath("fromserver");
    ASSERT_EQ(run({"--db", file, "backup", dir.filePath("fromfile")}).status, 0);
    ASSERT_EQ(run({"--db", url, "init"}).status, 0);
    const Outcome restored = run({"--db", url, "restore", setIn(dir.filePath("fromfile")), "--yes"});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(tablesOf(url, dir.path()), before);

    // The same returns from the server's rows.
    for (const QStringList& form : {QStringList{"941", "--quarter-end", "03/31/21"}, QStringList{"940", "--year", "2021"}}) {
        const QStringList args = QStringList{"form"} + form + QStringList{"--employer", "2", "--json"};
        const Outcome onFile = run(QStringList{"--db", file} + args);
        const Outcome onServer = run(QStringList{"--db", url} + args);
        EXPECT_EQ(onFile.status, 0);
        EXPECT_EQ(onServer.out, onFile.out) << form.front().toStdString() << onServer.err.toStdString();
    }

    ASSERT_EQ(run({"--db", url, "backup", dir.filePath("fromserver")}).status, 0);
    const QString back = dir.filePath("back.mdb");
    ASSERT_EQ(run({"--db", back, "init"}).status, 0);
    ASSERT_EQ(run({"--db", back, "restore", setIn(dir.filePath("fromserver")), "--yes"}).status, 0);
    EXPECT_EQ(tablesOf(back, dir.path()), before);
    ovaft::testing::PgServer::shared().dropDatabase(url);
}


// Two seats adding 500 employees each at the same time: every employee gets
// a number of its own, and the counter ends at the number handed out last.
TEST(CliServer, TwoSeatsImportingEmployeesAtOnceNeverShareANumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    ASSERT_EQ(run({"--db", url, "init"}).status, 0);
    ASSERT_EQ(run({"--db", url, "import", "employers", QStringLiteral(OVAFT_EXAMPLES_DIR) + "/employers.csv"}).status, 0);
    QStringList files;
    for (int seat = 0; seat < 2; ++seat) {
        QByteArray csv = "ERNO,LN,FN,SSN,ST_STATE\n";
        for (int i = 0; i < 500; ++i)
            csv += QStringLiteral("%1,Seat%2,Clerk%3,9%4%5,TX\n")
                       .arg(1 + seat)
                       .arg(seat)
                       .arg(i)
                       .arg(seat)
                       .arg(i, 7, 10, QLatin1Char('0'))
                       .toUtf8();
        files << dir.filePath(QStringLiteral("seat%1.csv").arg(seat));
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    QProcess a, b;
    a.start(QStringLiteral(OVAFT_CLI_PATH), {"--db", url, "import", "employees", files[0]});
    b.start(QStringLiteral(OVAFT_CLI_PATH), {"--db", url, "import", "employees", files[1]});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    ovaft::data::Database db = ovaft::data::Database::open(url);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM EE").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT EENO) FROM EE").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT max(EENO) FROM EE").toInt(), 1000);
    EXPECT_EQ(db.scalar("SELECT NextENo FROM NextID").toInt(), 1000);
    ovaft::testing::PgServer::shared().dropDatabase(url);
}


// The pay records of employee 1, one line each, in pay-date order.
QString payLinesOf(const QString& db, const QString& file) {
    const Outcome r = run({"--db", db, "export", "PR", "--employee", "1", "-o", file});
    if (r.status != 0) return "export failed: " + r.err;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return "no file";
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines.join('\n');
}

// Two seats entering one employee's weekly pay of a quarter, the weeks
// interleaved, at the same time: every to-date column ends as a serial run
// leaves it.
TEST(CliServer, TwoSeatsEnteringOneEmployeesPayEndWithTheSerialTotals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString url = serverDatabase();
    ASSERT_FALSE(url.isEmpty());
    const QString file = dir.filePath("serial.mdb");
    const QString examples = QStringLiteral(OVAFT_EXAMPLES_DIR);
    for (const QString& db : {url, file}) {
        ASSERT_EQ(run({"--db", db, "init"}).status, 0);
        ASSERT_EQ(run({"--db", db, "import", "employers", examples + "/employers.csv"}).status, 0);
        ASSERT_EQ(run({"--db", db, "import", "employees", examples + "/employees.csv"}).status, 0);
    }
    QByteArray all = "EENO,PDATE,PP_FIT,PP_FITWH\n";
    QByteArray seat[2] = {all, all};
    QDate day(2021, 1, 1);
    for (int week = 0; week < 13; ++week, day = day.addDays(7)) {
        const QByteArray line = QStringLiteral("1,%1,%2.00,%3.00\n")
                                    .arg(day.toString("MM/dd/yyyy"))
                                    .arg(1000 + 37 * week)
                                    .arg(100 + week)
                                    .toUtf8();
        all += line;
        seat[week % 2] += line;
    }
    const auto save = [&](const QString& name, const QByteArray& csv) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
        return dir.filePath(name);
    };
    ASSERT_EQ(run({"--db", file, "import", "pay", save("all.csv", all)}).status, 0);

    QProcess a, b;
    a.start(QStringLiteral(OVAFT_CLI_PATH), {"--db", url, "import", "pay", save("seat0.csv", seat[0])});
    b.start(QStringLiteral(OVAFT_CLI_PATH), {"--db", url, "import", "pay", save("seat1.csv", seat[1])});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    const QString serial = payLinesOf(file, dir.filePath("serial.csv"));
    EXPECT_EQ(serial.count('\n'), 13);
    EXPECT_EQ(payLinesOf(url, dir.filePath("seats.csv")).toStdString(), serial.toStdString());
    ovaft::testing::PgServer::shared().dropDatabase(url);
}

}  // namespace
