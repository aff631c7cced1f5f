/*
 * Runs the backup and restore commands inside the test process and checks their exit status, their
 * messages and the database they leave. Status 0 means done, 1 means refused or incomplete, and 2
 * means a restore that found a set but was not told yes. Each test has a workspace of its own, and
 * the restore tests compare dumps taken before and after to show what changed.
 */
#include "backupfixture.h"

#include "backup/backupcommands.h"
#include "backup/fileops.h"
#include "data/database.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace backuptest;

namespace {

struct Outcome {
    int status = 0;
    QString out;
    QString err;
};

// The streams write straight into the strings of r, so r is declared first and outlives them.
Outcome backUp(Workspace& w, const QString& parent, const QString& name) {
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.status = backup::runBackupCommand(w.db(), parent, name, out, err);
    return r;
}

Outcome restore(Workspace& w, const QString& set, bool yes) {
    Outcome r;
    QTextStream out(&r.out), err(&r.err);
    r.status = backup::runRestoreCommand(w.db(), set, yes, out, err);
    return r;
}

}  // namespace

TEST(BackupCommand, WritesASetAndRefusesTheSameNameAgain) {
    Workspace w;
    fillEveryTable(w.db());
    const Outcome first = backUp(w, w.media(), "NIGHTLY");
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Backup set written to")) << first.out.toStdString();
    // Counts the files of a complete set; the number has to follow when the set gains or loses a
    // file.
    EXPECT_EQ(QDir(backup::joinPath(w.media(), "NIGHTLY")).entryList(QDir::Files).size(), 18);
    // No working copy is left beside the database, and the program's own folder is not used.
    EXPECT_FALSE(QFileInfo::exists(w.temp()));
    // The wildcard also catches folders whose names merely begin with OVAFTTEMP, such as one with
    // a suffix.
    EXPECT_EQ(QDir(w.path("")).entryList({"OVAFTTEMP*"}, QDir::Dirs).size(), 0);

    // The folder of the first run is still there, so the same name fails with status 1 and a
    // message on the error stream.
    const Outcome second = backUp(w, w.media(), "NIGHTLY");
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.startsWith("Could not create ")) << second.err.toStdString();
}

TEST(BackupCommand, TakesTodaysNameByDefaultAndNeedsAnExistingParent) {
    Workspace w;
    // A null name makes the command choose the name itself, from the current date.
    const Outcome ok = backUp(w, w.media(), QString());
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_TRUE(QFileInfo(backup::joinPath(w.media(), backup::defaultBackupName(QDate::currentDate()))).isDir());

    EXPECT_EQ(backUp(w, w.path("missing"), "X").status, 1);
    // A single space counts as blank, not as a folder name.
    const Outcome blank = backUp(w, " ", "X");
    EXPECT_EQ(blank.status, 1);
    EXPECT_TRUE(blank.err.contains("Drive cannot be blank - please re-enter."));
    // Calls the command directly because the helper can only back up the workspace's own database.
    Outcome noDb;
    QTextStream out(&noDb.out), err(&noDb.err);
    EXPECT_EQ(backup::runBackupCommand(w.path("none.mdb"), w.media(), "Y", out, err), 1);
}

TEST(RestoreCommand, WithoutYesChangesNothingAndWithYesRestores) {
    Workspace w;
    fillEveryTable(w.db());
    const DatabaseDump original = dumpDatabase(w.db());
    ASSERT_EQ(backUp(w, w.media(), "SET").status, 0);
    const QString set = backup::joinPath(w.media(), "SET");
    w.emptyDatabase();
    // Taken after emptying, so that a restore without yes can be shown to leave exactly this
    // state.
    const DatabaseDump empty = dumpDatabase(w.db());

    // Without yes the set is still looked up and reported; status 2 tells this apart from a set
    // that was not found, which gives 1.
    const Outcome dry = restore(w, set, false);
    EXPECT_EQ(dry.status, 2);
    EXPECT_TRUE(dry.out.contains("A set of saved files was found at")) << dry.out.toStdString();
    EXPECT_TRUE(dry.err.contains("--yes")) << dry.err.toStdString();
    EXPECT_EQ(dumpDatabase(w.db()), empty);

    const Outcome real = restore(w, set, true);
    EXPECT_EQ(real.status, 0) << real.err.toStdString();
    EXPECT_EQ(dumpDatabase(w.db()), original);
    // The EMPLOYER.RST path is taken as well, and a path typed in another case.
    EXPECT_EQ(restore(w, backup::joinPath(set, "EMPLOYER.RST"), true).status, 0);
    // The whole path is lower-cased, the folders above the set included, so every part must be
    // matched regardless of case. Status 2 shows that the set was found.
    EXPECT_EQ(restore(w, set.toLower(), false).status, 2);
    const Outcome lower = restore(w, backup::joinPath(set, "employer.rst"), true);
    EXPECT_EQ(lower.status, 0) << lower.err.toStdString();
}

TEST(RestoreCommand, RefusalsAndMissingTablesAreFailures) {
    Workspace w;
    fillEveryTable(w.db());
    // The version is saved with the set, so it is changed before the backup: OLD carries 20.0.0
    // and PART, made after the second update, 21.0.0. PART must count as the current release for
    // the checks at the end to reach its missing file.
    data::Database::open(w.db()).exec("UPDATE NextID SET versionid = '20.0.0'");
    ASSERT_EQ(backUp(w, w.media(), "OLD").status, 0);
    data::Database::open(w.db()).exec("UPDATE NextID SET versionid = '21.0.0'");
    ASSERT_EQ(backUp(w, w.media(), "PART").status, 0);
    QFile::remove(backup::joinPath(w.media(), "PART/GROUPS.RST"));
    w.emptyDatabase();
    const DatabaseDump before = dumpDatabase(w.db());

    // Both refusals come before the question of yes: the status is 1 either way, never 2.
    for (bool yes : {false, true}) {
        const Outcome old = restore(w, backup::joinPath(w.media(), "OLD"), yes);
        EXPECT_EQ(old.status, 1);
        EXPECT_TRUE(old.err.contains("not from the current release")) << old.err.toStdString();
        const Outcome none = restore(w, w.path("nothing"), yes);
        EXPECT_EQ(none.status, 1);
        EXPECT_TRUE(none.err.contains("A saved set of files was not found at this location. Please retry."));
    }
    // Covers all four refused restores, two of them run with yes.
    EXPECT_EQ(dumpDatabase(w.db()), before);

    // A missing table file is no refusal: the run without yes names the file and still ends with
    // 2.
    const Outcome partDry = restore(w, backup::joinPath(w.media(), "PART"), false);
    EXPECT_EQ(partDry.status, 2);
    EXPECT_TRUE(partDry.out.contains("does not hold GROUPS.RST")) << partDry.out.toStdString();
    // With yes the restore goes ahead but ends with 1, naming the table that was left as it was.
    const Outcome part = restore(w, backup::joinPath(w.media(), "PART"), true);
    EXPECT_EQ(part.status, 1);
    EXPECT_TRUE(part.err.contains("keep their earlier contents: Groups")) << part.err.toStdString();
}
