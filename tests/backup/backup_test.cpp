#include "backupfixture.h"

#include "backup/backupset.h"
#include "backup/fileops.h"
#include "backup/savedtable.h"
#include "core/buildconstants.h"
#include "data/database.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace ovaft;
using namespace ovaft::backup;
using namespace backuptest;

namespace {

const QString kVersion = QString::fromLatin1(build::kDatabaseVersion);

QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void setVersion(const QString& db, const QVariant& version) {
    data::Database d = data::Database::open(db);
    d.exec("UPDATE NextID SET versionid = ?", {version});
}

// Rewrites one byte of a file (position from the start, or from the end when negative).
void alterByte(const QString& path, qint64 at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pos = at >= 0 ? at : f.size() + at;
    f.seek(pos);
    char c = 0;
    f.getChar(&c);
    f.seek(pos);
    f.putChar(static_cast<char>(c ^ 0x20));
}

}  // namespace

// ---------------------------------------------------------------- names and paths

TEST(BackupNames, DefaultNameIsOvbkupWithTodaysMonthDayYear) {
    EXPECT_EQ(defaultBackupName(QDate(2022, 1, 5)), "OVBKUP010522");
    EXPECT_EQ(defaultBackupName(QDate(2021, 3, 31)), "OVBKUP033121");
}

TEST(BackupNames, BrowseTakesTheParentOfTheChosenName) {
    struct Case { const char* chosen; std::optional<QString> location; };
    const Case cases[] = {
        {"D:\\SAVES\\OVBKUP010522", QString("D:\\SAVES")},
        {"D:\\SAVES\\ovbkup010522", QString("D:\\SAVES")},
        {"/media/usb/saves/OVBKUP010522", QString("/media/usb/saves")},
        {"D:\\SAVES", std::nullopt},                // without the name: unchanged
        {"\\OVBKUP010522", std::nullopt},           // nothing before it
        {"D:\\SAVES\\OVBKUP0105", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(locationFromChosenPath(c.chosen, "OVBKUP010522"), c.location) << c.chosen;
}

TEST(BackupNames, RestorePathMustEndInEmployerRstAnyCaseEitherSeparator) {
    struct Case { const char* path; std::optional<QString> folder; };
    const Case cases[] = {
        {"A:\\OVBKUP010522\\EMPLOYER.RST", QString("A:\\OVBKUP010522")},
        {"a:\\ovbkup010522\\employer.rst", QString("a:\\ovbkup010522")},
        {"/media/usb/OVBKUP010522/Employer.Rst", QString("/media/usb/OVBKUP010522")},
        {"/media/usb/OVBKUP010522/EMPLOYEE.RST", std::nullopt},
        {"/media/usb/OVBKUP010522/EMPLOYER.RST.bak", std::nullopt},
        {"EMPLOYER.RST", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(setFolderOf(c.path), c.folder) << c.path;
}

TEST(BackupNames, JoinUsesThePlatformSeparatorOnce) {
    const QString sep = QDir::separator();
    EXPECT_EQ(joinPath("/media/usb", "OVBKUP010522"), "/media/usb" + sep + "OVBKUP010522");
    EXPECT_EQ(joinPath("/media/usb/", "OVBKUP010522"), "/media/usb/OVBKUP010522");
}

// ---------------------------------------------------------------- backup

TEST(Backup, WritesEighteenPrivateFilesWithTheListedProgress) {
    Workspace w;
    fillEveryTable(w.db());
    RecordingFrontEnd ui;
    const BackupResult r = createBackup({w.db(), w.temp(), w.media(), "OVBKUP010522"}, ui);
    ASSERT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.target, joinPath(w.media(), "OVBKUP010522"));

    const QStringList expectedFiles = {"EEDED.RST",  "ELECTIONS.RST", "ELECTIVES.RST", "EMPLOYEE.RST", "EMPLOYER.RST",
                                       "ERDED.RST",  "GROUPS.RST",    "NEXTID.RST",    "OPTIONS.RST",  "OVC941.RST",
                                       "OVF940.RST", "OVF941.RST",    "OVF941B.RST",   "OVF943.RST",   "PAYROLL.RST",
                                       "PRDED.RST",  "PREPID.RST",    "QTRST.RST"};
    EXPECT_EQ(filesOf(r.target), expectedFiles);
    const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFileInfo(r.target).permissions() & ownerGroupOther,
              QFileDevice::ExeOwner | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& f : filesOf(r.target)) {
        const auto p = QFileInfo(joinPath(r.target, f)).permissions();
        EXPECT_EQ(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther), 0) << f.toStdString();
    }

    const QStringList expectedProgress = progressOf({
        {"Please wait - ... ", 0},
        {"Starting extract ... ", 5},        {"Saving State Options ... ", 15}, {"Saving Employers ... ", 25},
        {"Saving Employees ... ", 40},       {"Saving Payroll ... ", 50},       {"Saving 940s ... ", 85},
        {"Saving 940s ... ", 85},            {"Saving 941s ... ", 90},          {"Saving 941Bs ... ", 95},
        {"Saving 943s ... ", 90},            {"Saving Payer ID ... ", 98},      {"Saving ER deductions ... ", 60},
        {"Saving EE deductions ... ", 66},   {"Saving PR deductions ... ", 72}, {"Saving Elections ... ", 78},
        {"Saving Electives ... ", 86},       {"Saving Options ... ", 93},       {"Saving Groups ... ", 100},
        {"File backups ready for save ... ", 45},
        {"Writing files ... ", 100},
        {"Backup is complete!", -1},
    });
    EXPECT_EQ(ui.progress, expectedProgress);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Create backup at: " + shownPath(r.target) + "?");
    EXPECT_EQ(ui.boxes[0].caption, "OVAFT Backup");
    EXPECT_EQ(ui.boxes[0].style, 36);
    EXPECT_EQ(ui.boxes[1].text, "Remove the media, label it as OVAFT Payroll Backup with today's date.  Store the media in a secure location.");
    EXPECT_EQ(ui.boxes[1].caption, "Backup is complete!");
    EXPECT_EQ(ui.boxes[1].style, 64);
    EXPECT_EQ(ui.headline, "Backup is complete!");

    // Each file is the table under its own name, ELECTIVES.RST holding ELECTIVES.
    for (const BackupStep& s : backupSteps()) {
        const SavedFileCheck c = checkSavedFile(joinPath(r.target, s.file));
        ASSERT_TRUE(c.ok) << c.problem.toStdString();
        EXPECT_EQ(c.header.table, s.table);
    }
}

TEST(Backup, DeclinedQuestionCreatesNothing) {
    Workspace w;
    RecordingFrontEnd ui;
    ui.answers = {false};
    EXPECT_EQ(createBackup({w.db(), w.temp(), w.media(), "OVBKUP010522"}, ui).outcome, Outcome::Declined);
    EXPECT_TRUE(filesOf(w.media()).isEmpty());
    EXPECT_TRUE(QDir(w.media()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(Backup, ASecondBackupOfTheSameNameIsRefusedAndTheFirstKept) {
    Workspace w;
    fillEveryTable(w.db());
    const QString first = w.backUp();
    const QByteArray before = [&] { QFile f(joinPath(first, "PAYROLL.RST")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    RecordingFrontEnd ui;
    const BackupResult r = createBackup({w.db(), w.temp(), w.media(), "OVBKUP010522"}, ui);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Could not create " + shownPath(first) +
                                    ". The folder may already exist or the drive may not be ready. Please retry.");
    EXPECT_EQ(ui.boxes[1].caption, "OVAFT BAackup");
    EXPECT_EQ(ui.boxes[1].style, 16);
    QFile f(joinPath(first, "PAYROLL.RST"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(Backup, AMissingParentFolderIsRefused) {
    Workspace w;
    RecordingFrontEnd ui;
    EXPECT_EQ(createBackup({w.db(), w.temp(), w.path("nowhere"), "OVBKUP010522"}, ui).outcome, Outcome::Refused);
    EXPECT_TRUE(ui.boxes.back().text.startsWith("Could not create "));
    EXPECT_FALSE(QFileInfo::exists(w.path("nowhere")));
}

TEST(Backup, ATableThatCannotBeSavedIsNamedAndNothingIsCopied) {
    struct Case { const char* dropped; bool nextIdMessage; };
    for (const Case c : {Case{"F943", false}, Case{"NextID", true}}) {
        Workspace w;
        fillEveryTable(w.db());
        data::Database::open(w.db()).exec(QStringLiteral("DROP TABLE ") + c.dropped);
        RecordingFrontEnd ui;
        const BackupResult r = createBackup({w.db(), w.temp(), w.media(), "OVBKUP010522"}, ui);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        ASSERT_EQ(r.failedTables.size(), 1);
        EXPECT_TRUE(r.failedTables[0].startsWith(QString(c.dropped) + " (")) << r.failedTables[0].toStdString();
        EXPECT_FALSE(ui.texts().contains(messages::backupComplete().text));
        EXPECT_NE(ui.headline, "Backup is complete!");
        EXPECT_EQ(ui.texts().contains(messages::nextIdNotWritten().text), c.nextIdMessage);
        EXPECT_TRUE(ui.texts().back().startsWith("The backup is not complete. These tables could not be saved: " +
                                                 QString(c.dropped)));
        EXPECT_EQ(ui.boxes.back().style, 16);
        EXPECT_TRUE(filesOf(r.target).isEmpty()) << "an incomplete set was copied";
    }
}

TEST(Backup, FreeSpaceIsThatOfTheTargetsFileSystem) {
    Workspace w;
    // Other programs write to the same disk meanwhile: compare within 256 MiB.
    const qint64 measured = freeSpaceAt(w.media());
    EXPECT_GT(measured, 0);
    const QStorageInfo storage(w.media());
    if (storage.isValid()) EXPECT_LT(std::llabs(measured - storage.bytesAvailable()), 256LL << 20);
    EXPECT_EQ(freeSpaceAt(w.path("no/such/folder")), -1);
}

// ---------------------------------------------------------------- restore

TEST(Restore, GivesEveryTableBackExactlyAndTwiceEqualsOnce) {
    Workspace w;
    fillEveryTable(w.db());
    const DatabaseDump original = dumpDatabase(w.db());
    const QString set = w.backUp();
    w.emptyDatabase();
    ASSERT_NE(dumpDatabase(w.db()), original);

    RecordingFrontEnd ui;
    const RestoreResult r = w.restore(joinPath(set, "EMPLOYER.RST"), ui);
    ASSERT_EQ(r.outcome, Outcome::Completed) << ui.texts().join(" | ").toStdString();
    const DatabaseDump restored = dumpDatabase(w.db());
    for (const auto& [table, rows] : original) EXPECT_EQ(restored.at(table), rows) << table.toStdString();

    // The columns the release added or moved are there with their values.
    auto valueOf = [&](const QString& table, const QString& column) {
        for (const auto& [name, v] : restored.at(table).at(0))
            if (name == column.toUpper()) return v;
        ADD_FAILURE() << "no column " << column.toStdString();
        return QVariant();
    };
    for (const char* c : {"F941_LINE5A1C1", "F941_LINE13H", "F941_LINE19QualHealthPlan", "F941_LINE25"})
        EXPECT_TRUE(valueOf("F941", c).isValid()) << c;
    EXPECT_FALSE(valueOf("PrepID", "PPrepName").toString().isEmpty());
    EXPECT_FALSE(valueOf("EE", "STAT_EMP").toString().isEmpty());
    for (const char* c : {"Erseq", "Eeseq", "Prseq"}) EXPECT_FALSE(valueOf("NextID", c).toString().isEmpty()) << c;

    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[0].text.startsWith("A set of saved files was found.  The files were created at "));
    EXPECT_TRUE(ui.boxes[0].text.endsWith(".        Do you want to restore your database using this data?  "
                                          "(Reminder: All existing information in the database is replaced by this process.) "));
    EXPECT_EQ(ui.boxes[0].caption, "OVAFT Database Restore");
    EXPECT_EQ(ui.boxes[0].style, 36);
    EXPECT_EQ(ui.boxes.back().text, "Restore has successfully completed. ");
    EXPECT_EQ(ui.boxes.back().caption, "OVAFT Restore");
    EXPECT_EQ(ui.boxes.back().style, 64);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.headline, "Restore of database from backup is complete!");
    EXPECT_FALSE(ui.actionVisible);

    const QStringList expectedProgress = progressOf({
        {QString(), 0},
        {"Restoring Index file ... ", 6},
        {"Restoring State file ... ", 12},
        {"Restoring Employers ... ", 18},
        {"Restoring Employees ... ", 24},
        {"Restoring Payroll ... ", 30},
        {"Restoring 940s ... ", 36},
        {"Restoring C941s ... ", 36},
        {"Restoring 941s ... ", 42},
        {"Restoring 941Bs ... ", 48},
        {"Restoring 943s ... ", 36},
        {"Restoring Preparer ID file ... ", 54},
        {"Restoring Employee deductions file ... ", 60},
        {"Restoring Employer deductions file ... ", 66},
        {"Restoring Payroll deductions file ... ", 72},
        {"Restoring Deduction Elections file ... ", 78},
        {"Restoring Deduction Electives ... ", 86},
        {"Restoring W2 OPTions file ... ", 92},
        {"Restoring Deduction Groups ID file ... ", 98},
        {"File restoration is complete. ", -1},
    });
    EXPECT_EQ(ui.progress, expectedProgress);

    RecordingFrontEnd again;
    ASSERT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), again).outcome, Outcome::Completed);
    EXPECT_EQ(dumpDatabase(w.db()), restored);
}

TEST(Restore, ReadsColumnsByNameWhateverTheirOrderInTheFile) {
    // A database whose EE table has its columns in reverse order.
    Workspace w;
    fillEveryTable(w.db());
    const DatabaseDump original = dumpDatabase(w.db());
    {
        data::Database d = data::Database::open(w.db());
        data::Table reversed = data::table("EE");
        reversed.name = "EE2";
        std::reverse(reversed.columns.begin(), reversed.columns.end());
        QStringList cols;
        for (const data::Column& c : reversed.columns) cols << c.name;
        data::createTable(d, reversed);
        d.exec("INSERT INTO EE2 (" + cols.join(", ") + ") SELECT " + cols.join(", ") + " FROM EE ORDER BY rowid");
        d.exec("DROP TABLE EE");
        d.exec("ALTER TABLE EE2 RENAME TO EE");
    }
    const QString set = w.backUp();
    {
        SavedTableReader reader(joinPath(set, "EMPLOYEE.RST"));
        EXPECT_EQ(reader.header().columns.front().name, data::table("EE").columns.back().name);
    }
    w.emptyDatabase();
    RecordingFrontEnd ui;
    ASSERT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Completed);
    EXPECT_EQ(dumpDatabase(w.db()).at("EE"), original.at("EE"));
}

TEST(Restore, ALowerCasePathAndLowerCaseFileNamesAreAccepted) {
    struct Case { const char* name; bool lowerFiles; bool lowerFolder; };
    for (const Case c : {Case{"files renamed to lower case", true, false},
                         Case{"path typed in lower case", false, true}}) {
        SCOPED_TRACE(c.name);
        Workspace w;
        fillEveryTable(w.db());
        const DatabaseDump original = dumpDatabase(w.db());
        const QString set = w.backUp();
        if (c.lowerFiles)
            for (const QString& f : filesOf(set)) QFile::rename(joinPath(set, f), joinPath(set, f.toLower()));
        w.emptyDatabase();
        RecordingFrontEnd ui;
        const QString typed = (c.lowerFolder ? set.toLower() : set) + "/employer.rst";
        ASSERT_EQ(w.restore(typed, ui).outcome, Outcome::Completed) << ui.texts().join(" | ").toStdString();
        EXPECT_EQ(dumpDatabase(w.db()), original);
    }
}

TEST(Restore, ASetOfAnotherReleaseOrWithoutItsVersionRowIsRefusedAndNothingChanges) {
    struct Case { const char* name; std::function<void(Workspace&, const QString& set)> spoil; };
    const Case cases[] = {
        {"other release", [](Workspace& w, const QString&) { setVersion(w.db(), "20.0.0"); }},
        {"null version", [](Workspace& w, const QString&) { setVersion(w.db(), QVariant()); }},
        {"no NextID row", [](Workspace& w, const QString&) { data::Database::open(w.db()).exec("DELETE FROM NextID"); }},
        {"two NextID rows", [](Workspace& w, const QString&) { data::Database::open(w.db()).exec("INSERT INTO NextID SELECT * FROM NextID"); }},
        {"no NEXTID.RST", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w;
        fillEveryTable(w.db());
        const DatabaseDump before = dumpDatabase(w.db());
        if (c.spoil) c.spoil(w, {});
        const QString set = w.backUp();
        if (!c.spoil) QFile::remove(joinPath(set, "NEXTID.RST"));
        // The database the set would overwrite: the original state.
        QFile::remove(w.db());
        w.emptyDatabase();
        fillEveryTable(w.db());
        const DatabaseDump current = dumpDatabase(w.db());
        RecordingFrontEnd ui;
        EXPECT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Refused);
        EXPECT_EQ(ui.boxes.back().text, "A saved set of files was found, but the files are not from the current "
                                        "release of this product. Please retry.");
        EXPECT_EQ(ui.boxes.back().caption, "OVAFT Database Restore");
        EXPECT_EQ(ui.boxes.back().style, 64);
        EXPECT_TRUE(ui.actionVisible);
        EXPECT_EQ(dumpDatabase(w.db()), current);
        EXPECT_EQ(current, before);
    }
}

TEST(Restore, ADamagedFileIsRefusedWithAMessageAndItsTableKept) {
    struct Case { const char* name; const char* file; std::function<void(const QString& path)> damage; const char* why; };
    const Case cases[] = {
        {"truncated", "EMPLOYEE.RST", [](const QString& p) { QFile f(p); f.open(QIODevice::ReadWrite); f.resize(f.size() - 40); }, "damaged or incomplete"},
        {"cut in its rows", "PAYROLL.RST", [](const QString& p) { QFile f(p); f.open(QIODevice::ReadWrite); f.resize(f.size() / 2); }, "damaged or incomplete"},
        {"altered text", "PAYROLL.RST", [](const QString& p) { alterByte(p, -200); }, "damaged or incomplete"},
        {"altered digest", "OVF941.RST", [](const QString& p) { alterByte(p, -1); }, "its contents were changed"},
        {"data appended", "QTRST.RST", [](const QString& p) { QFile f(p); f.open(QIODevice::Append); f.write("more"); }, "damaged or incomplete"},
        {"not a saved table", "GROUPS.RST", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); f.write("GID,GDESC\n1,x\n"); }, "not a saved table"},
        {"another table's file", "OVF940.RST", [](const QString& p) { QFile::remove(p); QFile::copy(QFileInfo(p).dir().filePath("OVF943.RST"), p); }, "holds the table F943, not F940"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace w;
        fillEveryTable(w.db());
        const QString set = w.backUp();
        c.damage(joinPath(set, c.file));
        w.emptyDatabase();
        const DatabaseDump before = dumpDatabase(w.db());
        RecordingFrontEnd ui;
        EXPECT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Refused);
        const Message& m = ui.boxes.back();
        EXPECT_TRUE(m.text.startsWith(QString("The saved file ") + c.file + " cannot be used: ")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.why)) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith("Nothing was restored; the database is unchanged. "));
        EXPECT_EQ(dumpDatabase(w.db()), before);
    }
}

TEST(Restore, EveryFileOfTheSetIsCheckedWholeBeforeAnythingChanges) {
    Workspace w;
    fillEveryTable(w.db());
    const QString set = w.backUp();
    w.emptyDatabase();
    const DatabaseDump before = dumpDatabase(w.db());
    struct Damage { const char* name; std::function<void(const QString&)> apply; };
    const Damage damages[] = {
        {"last byte cut", [](const QString& p) { QFile f(p); f.open(QIODevice::ReadWrite); f.resize(f.size() - 1); }},
        {"cut after its header", [](const QString& p) { QFile f(p); f.open(QIODevice::ReadWrite); f.resize(40); }},
        {"byte in the middle changed", [](const QString& p) { alterByte(p, QFileInfo(p).size() / 2); }},
        {"byte of the header changed", [](const QString& p) { alterByte(p, 12); }},
    };
    for (const BackupStep& step : backupSteps()) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(step.file.toStdString() + ": " + d.name);
            const QString copy = w.path("damaged");
            QDir(copy).removeRecursively();
            QDir().mkdir(copy);
            for (const QString& f : filesOf(set)) QFile::copy(joinPath(set, f), joinPath(copy, f));
            d.apply(joinPath(copy, step.file));
            RecordingFrontEnd ui;
            const RestoreResult r = w.restore(joinPath(copy, "EMPLOYER.RST"), ui);
            EXPECT_EQ(r.outcome, Outcome::Refused);
            EXPECT_TRUE(r.tablesRestored.isEmpty());
            const QString shown = ui.boxes.empty() ? QString() : ui.boxes.back().text;
            // EMPLOYER.RST cut in its header is no saved set at all.
            if (!shown.startsWith("A saved set of files was not found")) {
                EXPECT_TRUE(shown.startsWith("The saved file " + step.file + " cannot be used: ")) << shown.toStdString();
            }
            EXPECT_EQ(dumpDatabase(w.db()), before);
        }
    }
}

TEST(Restore, ADatabaseThatCannotBeOpenedIsReportedAndLeftAlone) {
    Workspace w;
    fillEveryTable(w.db());
    const QString set = w.backUp();
    {
        QFile f(w.db());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    RecordingFrontEnd ui;
    EXPECT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Failed);
    EXPECT_TRUE(ui.boxes.back().text.startsWith("The restore could not start: ")) << ui.boxes.back().text.toStdString();
    EXPECT_TRUE(ui.boxes.back().text.endsWith(". The database was left as it was before the restore. "));
    EXPECT_EQ(ui.boxes.back().style, 16);
    QFile f(w.db());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
    EXPECT_TRUE(ui.actionVisible);
}

TEST(Restore, AColumnTheTableDoesNotHaveIsRefused) {
    Workspace w;
    fillEveryTable(w.db());
    data::Database::open(w.db()).exec("ALTER TABLE EE ADD COLUMN SHOE_SIZE TEXT");
    const QString set = w.backUp();
    w.emptyDatabase();
    const DatabaseDump before = dumpDatabase(w.db());
    RecordingFrontEnd ui;
    EXPECT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Refused);
    // (A server keeps the added column's name in its own case.)
    EXPECT_TRUE(ui.boxes.back().text.contains("its column SHOE_SIZE is not a column of EE", Qt::CaseInsensitive))
        << ui.boxes.back().text.toStdString();
    EXPECT_EQ(dumpDatabase(w.db()), before);
}

TEST(Restore, AFileMissingFromTheSetLeavesItsTableAndSaysSo) {
    struct Case { const char* file; const char* table; QString stepMessage; };
    const Case cases[] = {
        {"OPTIONS.RST", "Options", "OPTIONS.RST is not in the saved set; the Options table was left as it was. "},
        {"QTRST.RST", "QTRST", "QTRST.RST is not in the saved set; the QTRST table was left as it was. "},
        {"EMPLOYEE.RST", "EE", " File could not be found. "},
        {"PREPID.RST", "PrepID", " Preparer ID File could not be found. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Workspace w;
        fillEveryTable(w.db());
        const DatabaseDump original = dumpDatabase(w.db());
        const QString set = w.backUp();
        QFile::remove(joinPath(set, c.file));
        w.emptyDatabase();
        const DatabaseDump before = dumpDatabase(w.db());
        RecordingFrontEnd ui;
        const RestoreResult r = w.restore(joinPath(set, "EMPLOYER.RST"), ui);
        EXPECT_EQ(r.outcome, Outcome::Partial);
        EXPECT_EQ(r.tablesKept, QStringList{c.table});
        ASSERT_EQ(ui.boxes.size(), 3u);
        EXPECT_EQ(ui.boxes[1].text, c.stepMessage);
        EXPECT_EQ(ui.boxes[1].caption, "OVAFT Restore");
        EXPECT_EQ(ui.boxes[2].text, QString("Restore has completed, but these tables were not in the saved set and keep their earlier contents: ") + c.table + ". ");
        EXPECT_FALSE(ui.texts().contains("Restore has successfully completed. "));
        const DatabaseDump after = dumpDatabase(w.db());
        for (const auto& [table, rows] : original)
            EXPECT_EQ(after.at(table), table == c.table ? before.at(table) : rows) << table.toStdString();
    }
}

TEST(Restore, TheDefaultPathIsNotFoundOnceThenTheFileDialogOpens) {
    Workspace w;
    fillEveryTable(w.db());
    const QString set = w.backUp();
    bool shown = false;
    RestoreJob job;
    job.databasePath = w.db();
    job.tempFolder = w.temp();
    job.restorePath = "A:\\OVBKUPmmddyy\\EMPLOYER.RST";
    job.notFoundShown = &shown;

    RecordingFrontEnd cancelled;
    cancelled.dialog = true;
    EXPECT_EQ(restoreDatabase(job, cancelled).outcome, Outcome::Refused);
    EXPECT_EQ(cancelled.texts(), QStringList({"A saved set of files was not found at this location. Please retry.",
                                              "A saved set of files was not found at this location. Please retry."}));
    EXPECT_EQ(cancelled.dialogsOpened, 1);
    EXPECT_TRUE(shown);

    // The second time the dialog opens without the message first.
    RecordingFrontEnd chosen;
    chosen.dialog = true;
    chosen.chosenFiles = {joinPath(set, "EMPLOYER.RST")};
    const RestoreResult r = restoreDatabase(job, chosen);
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(chosen.dialogsOpened, 1);
    EXPECT_EQ(chosen.pathText, joinPath(set, "EMPLOYER.RST"));
    EXPECT_TRUE(chosen.boxes.front().text.startsWith("A set of saved files was found."));
}

TEST(Restore, AChosenFileThatIsNotEmployerRstIsRefused) {
    Workspace w;
    fillEveryTable(w.db());
    const QString set = w.backUp();
    RecordingFrontEnd ui;
    EXPECT_EQ(w.restore(joinPath(set, "EMPLOYEE.RST"), ui).outcome, Outcome::Refused);
    EXPECT_EQ(ui.boxes.back().text, "A set of saved files was not found at this location. Please retry.");
    EXPECT_TRUE(ui.actionVisible);
}

TEST(Restore, AFailureMidwayLeavesTheDatabaseAsItWas) {
    Workspace w;
    fillEveryTable(w.db());
    const QString set = w.backUp();
    w.emptyDatabase();
    const DatabaseDump before = dumpDatabase(w.db());
    RestoreJob job;
    job.databasePath = w.db();
    job.tempFolder = w.temp();
    job.restorePath = joinPath(set, "EMPLOYER.RST");
    job.afterRow = [](const QString& table, qint64 rows) {
        if (table == "PR" && rows == 2) throw data::DbError("Adding a row to PR", "disk I/O error");
    };
    RecordingFrontEnd ui;
    EXPECT_EQ(restoreDatabase(job, ui).outcome, Outcome::Failed);
    EXPECT_EQ(ui.boxes.back().text, "The restore stopped while restoring the PR table: Adding a row to PR failed: disk I/O "
                                    "error. The database was left as it was before the restore. ");
    EXPECT_EQ(dumpDatabase(w.db()), before);
    EXPECT_TRUE(ui.actionVisible);
}

TEST(Restore, ASecondSetDoesNotPickUpFilesOfTheFirstFromTheTemporaryFolder) {
    Workspace w;
    fillEveryTable(w.db());
    const QString full = w.backUp("FULL");
    data::Database::open(w.db()).exec("DELETE FROM Options");
    const QString second = w.backUp("SECOND");
    QFile::remove(joinPath(second, "OPTIONS.RST"));
    fillEveryTable(w.db());

    RecordingFrontEnd first;
    ASSERT_EQ(w.restore(joinPath(full, "EMPLOYER.RST"), first).outcome, Outcome::Completed);
    RecordingFrontEnd ui;
    const RestoreResult r = w.restore(joinPath(second, "EMPLOYER.RST"), ui);
    EXPECT_EQ(r.outcome, Outcome::Partial);
    EXPECT_EQ(r.tablesKept, QStringList{"Options"});
}

// ---------------------------------------------------------------- the saved file

TEST(SavedTable, KeepsEveryKindOfValueTheEngineHolds) {
    Workspace w;
    {
        data::Database d = data::Database::open(w.db());
        // What an INTEGER column holds may be a real or bytes as well; each comes back as it was.
        const QString insert = "INSERT INTO PRDED (PDEENO, PDID, PDAMT) VALUES (?, ?, ?)";
        d.exec(insert, {QVariant::fromValue<qlonglong>(-9223372036854775807LL), QString("Ünï"), 0.1});
        d.exec(insert, {QByteArray("\x00\x01\xff", 3), QString(""), QVariant::fromValue<qlonglong>(9223372036854775807LL)});
        d.exec(insert, {QVariant(), QVariant(), QVariant()});
    }
    const QString path = w.path("PRDED.RST");
    {
        data::Database d = data::Database::open(w.db());
        EXPECT_EQ(saveTable(d, "PRDED", path), 3);
    }
    const SavedFileCheck c = checkSavedFile(path, true);
    ASSERT_TRUE(c.ok) << c.problem.toStdString();
    ASSERT_EQ(c.keptRows.size(), 3u);
    const int eeno = 0, id = 3, amount = 4;
    ASSERT_EQ(c.header.columns[eeno].name, "PDEENO");
    ASSERT_EQ(c.header.columns[id].name, "PDID");
    ASSERT_EQ(c.header.columns[amount].name, "PDAMT");
    EXPECT_EQ(c.header.columns[amount].type, "Money");
    EXPECT_EQ(c.keptRows[0][eeno].toLongLong(), -9223372036854775807LL);
    EXPECT_EQ(c.keptRows[0][id].toString(), "Ünï");
    EXPECT_EQ(c.keptRows[0][amount].typeId(), QMetaType::Double);
    EXPECT_EQ(c.keptRows[0][amount].toDouble(), 0.1);
    EXPECT_EQ(c.keptRows[1][eeno].toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(c.keptRows[1][id].isNull());
    EXPECT_EQ(c.keptRows[1][amount].toLongLong(), 9223372036854775807LL);
    for (const QVariant& v : c.keptRows[2]) EXPECT_TRUE(v.isNull());
    // Saved files are never overwritten.
    data::Database d = data::Database::open(w.db());
    EXPECT_THROW(saveTable(d, "PRDED", path), SavedTableError);
}

TEST(Restore, AnOlderSetWithWholeDollarFormLinesStillRestores) {
    // Lines 9 and 12b of Form 943 were whole dollars before they became amounts.
    Workspace w;
    fillEveryTable(w.db());
    {
        data::Database d = data::Database::open(w.db());
        d.exec("DELETE FROM F943");
        d.exec("INSERT INTO F943 (ERNO, F943YR, F943_LINE7A, F943_LINE13C, F943_LINE7B) VALUES (1, '2021', 123456, 7, 55500)");
    }
    const QString set = w.backUp();
    {
        data::Table older = data::table("F943");
        for (data::Column& c : older.columns) {
            if (c.name == "F943_LINE7A" || c.name == "F943_LINE13C") c.type = data::ColumnType::Int, c.width = 5;
        }
        const QString file = joinPath(set, "OVF943.RST");
        ASSERT_TRUE(QFile::remove(file));
        data::Database d = data::Database::open(w.db());
        // The set as the earlier release wrote it: the same numbers, described as whole dollars.
        d.exec("UPDATE F943 SET F943_LINE7A = 1234, F943_LINE13C = 7");
        saveTable(d, "F943", file, &older);
    }
    w.emptyDatabase();
    RecordingFrontEnd ui;
    ASSERT_EQ(w.restore(joinPath(set, "EMPLOYER.RST"), ui).outcome, Outcome::Completed) << ui.texts().join("|").toStdString();
    data::Database d = data::Database::open(w.db());
    const auto row = d.selectOne("SELECT * FROM F943", {}, "F943");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->money("F943_LINE7A"), Money::fromDollars(1234));
    EXPECT_EQ(row->money("F943_LINE13C"), Money::fromDollars(7));
    EXPECT_EQ(row->money("F943_LINE7B"), Money::fromUnits(55500));  // an amount already: unchanged
}
