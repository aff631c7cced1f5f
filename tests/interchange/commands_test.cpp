/*
 * Runs the built command line program as a child process on a temporary workspace and judges it by
 * exit code, printed text and what the database holds afterwards. Each test fills the tables,
 * passes the arguments through cli() and reads the returned CliRun. Exit code 0 goes with work
 * done, 1 with a refusal whose reason is the last error line, and 2 with a transfer that was
 * merely shown.
 */
#include "fixture.h"

#include <QProcess>

using namespace ovaft;
using namespace interchangetest;

namespace {

struct CliRun {
    int code = -1;
    QString out, err;
    // The last line the command wrote to its error stream (Qt may say something of its own before).
    QString lastError() const { return err.trimmed().split(u'\n').last(); }
};

// The wait has to come before the exit code and both streams are read, since they are complete
// once the process has ended.
CliRun cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OVAFT_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(InterchangeCommands, ExportW2PrintsWhatItAddedAndUpdated) {
    Workspace w;
    w.add("ER", {{"RNO", 1}, {"N1", "Acme"}, {"IDT", "1"}, {"TID", "123456789"}, {"TPYR", "R"}, {"STFILE_1", "TX"}});
    w.add("EE", {{"EENO", 1}, {"ERNO", 1}, {"IDT", "1"}, {"TID", "123456789"}, {"TPYR", "R"}, {"TAXST", "TX"},
                 {"LN", "Smith"}, {"SSN", "1"}});
    const QStringList args{"--db", w.db(), "export-w2", "--employer", "1", "--to", w.w2Folder()};
    const CliRun first = cli(args);
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Employees: 1 added, 0 updated.")) << first.out.toStdString();
    // The same arguments again: the employee is now in the W2 database, so the counts turn from 1
    // added, 0 updated to 0 added, 1 updated.
    const CliRun second = cli(args);
    EXPECT_TRUE(second.out.contains("Employees: 0 added, 1 updated.")) << second.out.toStdString();

    const CliRun wrong = cli({"--db", w.db(), "export-w2", "--employer", "1", "--to", w.path("nowhere")});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.lastError(), "The O&V W2 database was not found at this location. Please retry.");
    // The folder is the good one here, so the missing employer 5 is what stops the export.
    const CliRun noEmployer = cli({"--db", w.db(), "export-w2", "--employer", "5", "--to", w.w2Folder()});
    EXPECT_EQ(noEmployer.code, 1);
    EXPECT_EQ(noEmployer.lastError(), "Employer not found");
}

TEST(InterchangeCommands, TransferShowsWhatItWouldDoAndDoesItWithYes) {
    Workspace w;
    const QString last = w.path("DEDEZUZI0.MDB");
    data::createDeliveredDatabase(last);
    w.add("ER", {{"RNO", 4}, {"N1", "Acme"}, {"TPYR", "R"}, {"TID", "123456789"}, {"STFILE_1", "TX"}}, last);
    w.add("EE", {{"EENO", 9}, {"ERNO", 4}, {"TPYR", "R"}, {"TID", "123456789"}, {"TAXST", "TX"}, {"LN", "Smith"}},
          last);
    // TAXST OK matches no employer, as Acme files in TX; this employee is the one counted as
    // dropped.
    w.add("EE", {{"EENO", 8}, {"ERNO", 4}, {"TPYR", "R"}, {"TID", "123456789"}, {"TAXST", "OK"}, {"LN", "Gone"}},
          last);
    w.add("F941", {{"F941_ERNO", 1}});
    const QByteArray before = hashFile(w.db());
    const CliRun dry = cli({"--db", w.db(), "transfer", last});
    EXPECT_EQ(dry.code, 2) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("Employees would be taken over: 1; without a matching employer, dropped: 1."))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("and F941: 1 row")) << dry.out.toStdString();
    // Equal hashes show that the dry run left the file byte for byte as it was.
    EXPECT_EQ(hashFile(w.db()), before);

    const CliRun done = cli({"--db", w.db(), "transfer", last, "--yes"});
    EXPECT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains("End of updates - All Payroll Imports/Upates are Complete!"));
    // Last year's employer 4 is numbered 1 in this year's database.
    EXPECT_EQ(w.scalar("SELECT RNO || ':' || N1 FROM ER").toString(), "1:Acme");

    const CliRun missing = cli({"--db", w.db(), "transfer", w.path("none/DEDEZUZI0.MDB")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.lastError(), "Last year's files were not found at this location. Please retry.");
}
