// The ovaft-cli program itself: exit status, messages, and the sample company.
#include "interchange/csv/csvfile.h"
#include "clirun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ovaft::testing::Outcome;
using ovaft::testing::run;
using ovaft::testing::loadSample;

// Lets a test show that a file is unchanged byte for byte. A file that cannot be opened gives an
// empty array, which no SHA-256 value equals.
QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Replaces the whole file, as WriteOnly truncates it, and closes it on return, before the program
// under test reads it. ASSERT_TRUE needs a function that returns void, and a failure leaves this
// helper but not the test that called it.
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

// Takes one database through its whole life: creation, a refused import, a good import, export,
// backup and restore, and last some calls that must fail. The steps build on each other, so their
// order matters.
TEST(CliRun, InitImportExportThroughTheProgram) {
    QTemporaryDir dir;
    const QString db = dir.filePath("company.mdb");
    EXPECT_EQ(run({"--db", db, "init"}).status, 0);
    // The digest of the new, empty database. It is compared after the second init and after the
    // refused import, both of which must leave the file as it was.
    const QByteArray made = digestOf(db);
    const Outcome again = run({"--db", db, "init"});
    EXPECT_NE(again.status, 0);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();
    EXPECT_EQ(digestOf(db), made);

    const QString employers = dir.filePath("er.csv");
    write(employers, "N1,TID,STR,ST_STATE,STFILE_1\nGood,111111111,1 A St,TX,TX\nBad,,1 A St,TX,TX\n");
    const Outcome bad = run({"--db", db, "import", "employers", employers});
    EXPECT_NE(bad.status, 0);
    EXPECT_TRUE(bad.err.contains("line 3, column TID: Tax Id cannot be zero")) << bad.err.toStdString();
    // One bad row holds back the entire file: the good row is not stored either, hence 0 of 2.
    EXPECT_TRUE(bad.err.contains("employers: 0 of 2 rows stored")) << bad.err.toStdString();
    EXPECT_EQ(digestOf(db), made);

    write(employers, "N1,TID,STR,ST_STATE,STFILE_1\nGood,111111111,1 A St,TX,TX\n");
    // The kind is given in capitals here and in small letters above; both are accepted, and the
    // report uses small letters.
    const Outcome good = run({"--db", db, "import", "EMPLOYERS", employers});
    EXPECT_EQ(good.status, 0) << good.err.toStdString();
    EXPECT_EQ(good.out.trimmed(), "employers: 1 of 1 rows stored");

    // The first stored employer has number 1, so the refused import has not used up a number.
    const Outcome exported = run({"--db", db, "export", "ER", "--employer", "1"});
    EXPECT_EQ(exported.status, 0);
    const ovaft::csv::CsvContent rows = ovaft::csv::parseCsv(exported.out.toUtf8());
    // The header and one employer. An ASSERT, because the next line reads record 1.
    ASSERT_EQ(rows.records.size(), 2u);
    // The column is found through the header record, so the test does not depend on the order of
    // the columns.
    EXPECT_EQ(rows.records[1].fields.at(rows.records[0].fields.indexOf("N1")), "Good");

    // Backup and restore are subcommands of the same program.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("sets")));
    const Outcome backup = run({"--db", db, "backup", dir.filePath("sets"), "--name", "first"});
    EXPECT_EQ(backup.status, 0) << backup.err.toStdString();
    // The backup made a folder "first" inside "sets", and restore is given that folder. The export
    // after it must equal the one taken before the backup.
    EXPECT_EQ(run({"--db", db, "restore", dir.filePath("sets/first"), "--yes"}).status, 0);
    EXPECT_EQ(run({"--db", db, "export", "ER"}).out, exported.out);

    // Calls that must fail: an unknown table, a database file that does not exist, an unknown kind
    // of import, and a missing --db.
    EXPECT_NE(run({"--db", db, "export", "NOSUCH"}).status, 0);
    EXPECT_NE(run({"--db", dir.filePath("missing.mdb"), "import", "pay", employers}).status, 0);
    EXPECT_NE(run({"--db", db, "import", "payroll", employers}).status, 0);
    EXPECT_NE(run({"init"}).status, 0);  // --db is required
}

// Loads the sample into a new database, compares what was stored with the sample's own files, and
// then checks that the script refuses a database already in use.
TEST(CliRun, TheSampleCompanyLoads) {
    QTemporaryDir dir;
    const QString db = dir.filePath("sample.mdb");
    const Outcome loaded = loadSample(db);
    EXPECT_EQ(loaded.status, 0) << loaded.err.toStdString();
    const QString& out = loaded.out;
    EXPECT_TRUE(out.contains("employers: 3 of 3 rows stored")) << out.toStdString();
    EXPECT_TRUE(out.contains("employees: 12 of 12 rows stored")) << out.toStdString();

    // The records include the header as record 0, so sizes are one more than the number of rows
    // and loops over the data begin at 1.
    const auto rowsOf = [&](const QString& table) {
        const Outcome r = run({"--db", db, "export", table});
        return ovaft::csv::parseCsv(r.out.toUtf8()).records;
    };
    const auto er = rowsOf("ER");
    ASSERT_EQ(er.size(), 4u);
    QStringList states;
    for (size_t i = 1; i < er.size(); ++i) states << er[i].fields.at(er[0].fields.indexOf("STFILE_1"));
    // Sorted, so that the order in which the employers are exported does not matter.
    states.sort();
    EXPECT_EQ(states, QStringList({"CA", "NY", "TX"}));
    const auto pr = rowsOf("PR");
    const auto payFile = ovaft::csv::readCsvFile(QStringLiteral(OVAFT_EXAMPLES_DIR) + "/pay.csv");
    // Both counts include a header, so this means one PR row for each pay row of the sample.
    EXPECT_EQ(pr.size(), payFile.records.size());
    // Pay dates cover 2021 and the first quarter of 2022.
    const int qyr = pr[0].fields.indexOf("QYR");
    EXPECT_TRUE(std::any_of(pr.begin() + 1, pr.end(), [&](const auto& r) { return r.fields.at(qyr) == "2022"; }));
    // Loading it a second time is refused.
    const Outcome twice = loadSample(db);
    EXPECT_NE(twice.status, 0);
    EXPECT_TRUE(twice.err.contains("empty database"));
    // Still the header and three employers: the refused load added none.
    EXPECT_EQ(rowsOf("ER").size(), 4u);

    // Nor does it load into a database that has given out an employer number,
    // where the sample's employees would land under the wrong employers.
    const QString used = dir.filePath("used.mdb");
    EXPECT_EQ(run({"--db", used, "init"}).status, 0);
    write(dir.filePath("one.csv"), "N1,TID,STR,ST_STATE,STFILE_1\nMine,999999999,1 A St,TX,TX\n");
    EXPECT_EQ(run({"--db", used, "import", "employers", dir.filePath("one.csv")}).status, 0);
    EXPECT_NE(loadSample(used).status, 0);
    EXPECT_EQ(run({"--db", used, "export", "EE"}).out.count('\n'), 1);  // the header only
}

// A copy on a read-only medium: the file and its folder cannot be written.
TEST(CliRun, ExportReadsAReadOnlyFileAndChangesNothingWhileWritesAreRefused) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("medium");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString db = folder + "/copy.mdb";
    // The sample must be loaded while the folder can still be written; the permissions are taken
    // away after this.
    ASSERT_EQ(loadSample(db).status, 0);
    const QString employers = dir.filePath("er.csv");
    // A valid row, so that the refusal further down can only come from the read-only database and
    // not from the data.
    write(employers, "N1,TID,STR,ST_STATE,STFILE_1\nAnother,111111111,1 A St,TX,TX\n");

    ASSERT_TRUE(QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Without write permission on the folder no file can be created beside the database; the
    // execute permission is kept so that the file can still be reached.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    struct Writable {  // so the temporary folder can be removed again
        QString folder;
        ~Writable() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } restore{folder};
    // Contents, time of change and folder listing are kept for the comparison at the end. Hidden
    // entries are listed too, so a stray file left beside the database would show.
    const QByteArray before = digestOf(db);
    const QDateTime changed = QFileInfo(db).lastModified();
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Outcome exported = run({"--db", db, "export", "ER"});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out.count('\n'), 4);  // the header and the sample's three employers
    const QString csv = dir.filePath("pr-out.csv");
    // The output file lies in `dir`, outside the read-only folder, so writing it is allowed.
    const Outcome toFile = run({"--db", db, "export", "PR", "-o", csv});
    EXPECT_EQ(toFile.status, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.trimmed().endsWith(" rows written to " + csv)) << toFile.out.toStdString();
    // The reports only read as well.
    for (const QStringList& reading : {QStringList{"report", "liability", "--employer", "1", "--quarter", "2", "--json"},
                                       QStringList{"state", "TX", "--employer", "1", "--quarter", "2", "--json"}}) {
        const Outcome r = run(QStringList{"--db", db} + reading);
        EXPECT_EQ(r.status, 0) << reading.join(' ').toStdString() << ": " << r.err.toStdString();
    }

    // Writing commands say why they cannot run, and touch nothing.
    const Outcome imported = run({"--db", db, "import", "employers", employers});
    EXPECT_EQ(imported.status, 1);
    // The last line (Qt may say something about its own environment first).
    EXPECT_EQ(imported.err.trimmed().split('\n').last(),
              "ovaft-cli: import changes the database, but " + db +
                  " is read-only (the file or its folder); nothing was changed. Work on a copy that can be written, "
                  "or use a command that only reads, such as export.");
    // The backup folder named here does not exist, so only the failure is checked and not its
    // wording.
    const Outcome restored = run({"--db", db, "restore", dir.filePath("none"), "--yes"});
    EXPECT_NE(restored.status, 0);

    EXPECT_EQ(digestOf(db), before);
    EXPECT_EQ(QFileInfo(db).lastModified(), changed);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
}

// Follows Form 941 and its Schedule B for one quarter: shown as JSON, refused, saved, written as
// PDF, and printed for all employers. What is saved on the way decides the later results.
TEST(CliRun, FederalFormsOfTheSampleCompany) {
    QTemporaryDir dir;
    const QString db = dir.filePath("sample.mdb");
    ASSERT_EQ(loadSample(db).status, 0);

    // The second quarter of 2021, added to the end of each call below.
    const QStringList quarter{"--quarter-end", "06/30/21"};
    const Outcome json = run(QStringList{"--db", db, "form", "941", "--employer", "1", "--json"} + quarter);
    EXPECT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_TRUE(json.out.contains("\"16_state\": \"TX\"")) << json.out.toStdString();
    EXPECT_TRUE(json.out.contains("\"5a_1\": \"")) << json.out.toStdString();
    // Schedule B needs a saved Form 941 first.
    const Outcome refused = run(QStringList{"--db", db, "form", "941b", "--employer", "1", "--json"} + quarter);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("941(A) has not been established")) << refused.err.toStdString();
    // Saves the form for employer 1 alone. This allows the Schedule B below and explains why a
    // single 941b file is printed at the end.
    EXPECT_EQ(run(QStringList{"--db", db, "form", "941", "--employer", "1", "--save"} + quarter).status, 0);

    const QString pdf = dir.filePath("941b.pdf");
    const Outcome b = run(QStringList{"--db", db, "form", "941b", "--employer", "1", "--pdf", pdf} + quarter);
    EXPECT_EQ(b.status, 0) << b.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes.
    EXPECT_TRUE(f.read(5) == "%PDF-");

    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const Outcome all = run(QStringList{"--db", db, "print-all", "941", "--out", out} + quarter);
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    // One file for each of the three employers, saved form or not. The hyphen in the pattern keeps
    // 941b files out of the count.
    EXPECT_EQ(QDir(out).entryList({"941-*.pdf"}, QDir::Files).size(), 3);
    const Outcome onlySaved = run(QStringList{"--db", db, "print-all", "941b", "--out", out} + quarter);
    EXPECT_EQ(onlySaved.status, 0);
    // The name carries the employer number in four digits and the quarter end without slashes:
    // employer 1 and 06/30/21 give 0001 and 063021.
    EXPECT_EQ(QDir(out).entryList({"941b-*.pdf"}, QDir::Files), QStringList{"941b-0001-063021.pdf"});
}
