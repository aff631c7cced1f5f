/*
 * Drives the backup and restore windows as a user would, with message boxes and file dialogs
 * answered from a script. A test gives the window its working files, loads and shows it, queues
 * the expected boxes and answers, and only then changes a field or clicks, because the boxes come
 * up during that call. The results are read back from the controls, the recorded boxes and
 * requests, and the files and databases on disk.
 */
#include "backupfixture.h"

#include "backup/fileops.h"
#include "backup/ovbackup.h"
#include "backup/ovrestore.h"
#include "backup/workingfiles.h"
#include "core/programvalues.h"
#include "ui/controls.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::ui::test;
using backup::joinPath;
namespace MsgResult = ovaft::ui::MsgResult;

namespace {

// Captions are compared character for character, so the blank at the end belongs to the expected
// text.
const QString kInitCaption = "OVAFT Backup initialization ";
const QString kNotFound = "A saved set of files was not found at this location. Please retry.";

}  // namespace

TEST(OvbackupWindow, OpensWithTodaysNameAnEmptyTemporaryFolderAndItsLayout) {
    backuptest::Workspace w;
    // Something has to be in the temporary folder beforehand, or finding it empty after loading
    // would prove nothing.
    QDir().mkpath(joinPath(w.temp(), "old"));
    // Pins the date before the window loads, since the proposed name ends in month, day and
    // two-digit year: January 5, 2022 gives 010522.
    FixedToday today(QDate(2022, 1, 5));
    ScriptedMessages boxes;
    backup::OvbackupWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    EXPECT_EQ(win.windowTitle(), "OVAFT File Backup");
    EXPECT_EQ(text(&win, "ioPath"), "OVBKUP010522");
    EXPECT_FALSE(text(&win, "ioDrive").isEmpty());
    EXPECT_TRUE(QDir(w.temp()).isEmpty());
    EXPECT_FALSE(isVisible(&win, "ioMsg"));
    EXPECT_FALSE(isVisible(&win, "PBar"));
    EXPECT_EQ(control(&win, "cmdCreate")->geometry(), ui::pixelRect({90, 4770, 1800, 450}));
    EXPECT_EQ(text(&win, "cmdCancel"), "Exit/Close");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(OvbackupWindow, LeavingABlankNameOrLocationSaysSo) {
    backuptest::Workspace w;
    ScriptedMessages boxes;
    backup::OvbackupWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    boxes->expect("Name cannot be blank - please re-enter.", kInitCaption, 64);
    // A single blank counts as a blank name, just as the empty text does further down.
    setText(&win, "ioPath", " ");
    // Clearing the location this way brings up no box by itself; its message comes with the next
    // change of the name.
    controlAs<QComboBox>(&win, "ioDrive")->setEditText("");
    // Both blank: both messages, and the cursor ends in the location.
    boxes->expect("Name cannot be blank - please re-enter.", kInitCaption, 64);
    boxes->expect("Drive cannot be blank - please re-enter.", kInitCaption, 64);
    setText(&win, "ioPath", "");
    QWidget* focused = win.focusWidget();
    // An editable combo box may hand the focus to its inner line edit, so either the box or a
    // child of it is accepted.
    EXPECT_TRUE(focused == control(&win, "ioDrive") || (focused && focused->parentWidget() == control(&win, "ioDrive")));
    // The name is good again but the location is still blank, so only the location is complained
    // about.
    boxes->expect("Drive cannot be blank - please re-enter.", kInitCaption, 64);
    setText(&win, "ioPath", "OVBKUP010522");
    // One box for the blank name, two when both were blank, one for the location alone.
    EXPECT_EQ(boxes.boxes().size(), 4u);
}

TEST(OvbackupWindow, BrowseTakesTheParentOfTheChosenNameAsTheLocation) {
    backuptest::Workspace w;
    FixedToday today(QDate(2022, 1, 5));
    ScriptedMessages boxes;
    ScriptedFileDialogs dialogs;
    backup::OvbackupWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    const QString before = text(&win, "ioDrive");
    boxes->expect(" Locate the path where you want your backup saved, and click Open.  Hint: When you click 'open' the "
                  "box labeled 'look in:' should contain either the name of the parent folder, or if there isn't a "
                  "parent folder, the drive designator.  ",
                  "OVAFT Backup", 0);
    dialogs.answer(QString("/media/usb/SAVES"));
    click(&win, "cmdBrowse");
    // The first choice ends in SAVES, not in the proposed name, and the location stays as it was.
    EXPECT_EQ(text(&win, "ioDrive"), before);

    boxes->answer(MsgResult::Ok);
    dialogs.answer(QString("/media/usb/SAVES/OVBKUP010522"));
    click(&win, "cmdBrowse");
    // This choice ends in the proposed name OVBKUP010522, and what stands before it becomes the
    // location.
    EXPECT_EQ(text(&win, "ioDrive"), "/media/usb/SAVES");
    // Both clicks must have reached the dialog; otherwise the unchanged location after the first
    // one could simply mean that no choice was made.
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[1].title, "Select path, click Open. ");
    EXPECT_EQ(dialogs.requests()[1].proposedName, "OVBKUP010522");
}

TEST(OvbackupWindow, CreateBackupWritesTheSetAndSaysToRemoveTheMedia) {
    backuptest::Workspace w;
    backuptest::fillEveryTable(w.db());
    ScriptedMessages boxes;
    backup::OvbackupWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    setText(&win, "ioDrive", w.media());
    setText(&win, "ioPath", "MYSET");
    const QString target = joinPath(w.media(), "MYSET");
    // The question shows the full target, location and name joined, and nothing is written until
    // it is answered Yes.
    boxes->expect("Create backup at: " + backup::shownPath(target) + "?", "OVAFT Backup", 36, MsgResult::Yes);
    boxes->expect("Remove the media, label it as OVAFT Payroll Backup with today's date.  Store the media in a secure "
                  "location.",
                  "Backup is complete!", 64);
    click(&win, "cmdCreate");
    // Counts files only, directly in the set's folder.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 18);
    EXPECT_EQ(text(&win, "Label3"), "Backup is complete!");
    EXPECT_FALSE(isVisible(&win, "cmdCreate"));
    EXPECT_FALSE(isVisible(&win, "PBar"));

    // The window stays open; a second set of the same name is refused.
    backup::OvbackupWindow again;
    // A new window is needed for the second try, because the first one has hidden its create
    // button after succeeding.
    again.setWorkingFiles(w.db(), w.temp());
    again.load();
    again.show();
    setText(&again, "ioDrive", w.media());
    setText(&again, "ioPath", "MYSET");
    // The question is asked before the folder is created, so Yes comes first and the refusal
    // follows.
    boxes->answer(MsgResult::Yes);
    boxes->expect("Could not create " + backup::shownPath(target) +
                      ". The folder may already exist or the drive may not be ready. Please retry.",
                  "OVAFT BAackup", 16);
    click(&again, "cmdCreate");
}

TEST(OvrestoreWindow, NotFoundOnceThenTheDialogThenTheQuestionThenTheRestore) {
    backuptest::Workspace w;
    backuptest::fillEveryTable(w.db());
    const backuptest::DatabaseDump original = backuptest::dumpDatabase(w.db());
    const QString set = w.backUp();
    // Emptied after the set is made, so that equality with the original at the end can only come
    // from the restore.
    w.emptyDatabase();

    ScriptedMessages boxes;
    ScriptedFileDialogs dialogs;
    backup::OvrestoreWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    EXPECT_EQ(win.windowTitle(), "Restore database from Backup ");
    EXPECT_EQ(text(&win, "label2"), "A:\\OVBKUPmmddyy\\EMPLOYER.RST");

    // Cancelled dialog: the message again, and nothing else.
    boxes->expect(kNotFound, "OVAFT Database Restore", 64);
    // No value stands for a cancelled dialog.
    dialogs.answer(std::nullopt);
    boxes->expect(kNotFound, "OVAFT Database Restore", 64);
    click(&win, "cmdButton");
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Open backup folder, highlight EMPLOYER.RST, click \"Open\" ");
    // The button stays, so the user can try again in the same window; the second half of the test
    // relies on this.
    EXPECT_TRUE(isVisible(&win, "cmdButton"));

    // Second time: straight to the dialog.
    setText(&win, "label2", "/nowhere/EMPLOYER.RST");
    dialogs.answer(joinPath(set, "employer.rst"));  // found whatever its case
    // The file is renamed before the click, so the name on disk and the one from the dialog agree
    // in lower case, while the set was written with an upper case name.
    QFile::rename(joinPath(set, "EMPLOYER.RST"), joinPath(set, "employer.rst"));
    boxes->answer(MsgResult::Yes);
    boxes->expect("Restore has successfully completed. ", "OVAFT Restore", 64);
    click(&win, "cmdButton");
    EXPECT_EQ(text(&win, "label2"), joinPath(set, "employer.rst"));
    // Boxes 0 and 1 are the two messages of the cancelled try, so 2 is the question. Only its
    // start is compared, because the creation time that follows varies.
    EXPECT_TRUE(boxes.boxes()[2].text.startsWith("A set of saved files was found.  The files were created at "));
    EXPECT_EQ(boxes.boxes()[2].style, 36);
    EXPECT_EQ(text(&win, "Label3"), "Restore of database from backup is complete!");
    EXPECT_FALSE(isVisible(&win, "cmdButton"));
    EXPECT_FALSE(isVisible(&win, "PBar"));
    EXPECT_EQ(backuptest::dumpDatabase(w.db()), original);
}

TEST(OvrestoreWindow, ARefusedSetReturnsToIdleWithTheDatabaseUnchanged) {
    backuptest::Workspace w;
    backuptest::fillEveryTable(w.db());
    // The version is changed before the backup is made, so the set itself carries the foreign
    // release.
    data::Database::open(w.db()).exec("UPDATE NextID SET versionid = '20.0.0'");
    const QString set = w.backUp();
    w.emptyDatabase();
    // The set holds filled tables and the database is now emptied, so even a partly applied
    // restore would show as a difference.
    const backuptest::DatabaseDump before = backuptest::dumpDatabase(w.db());

    ScriptedMessages boxes;
    backup::OvrestoreWindow win;
    win.setWorkingFiles(w.db(), w.temp());
    win.load();
    win.show();
    setText(&win, "label2", joinPath(set, "EMPLOYER.RST"));
    // Answering No brings up no further box, which shows that the release is judged only after the
    // user agrees.
    boxes->answer(MsgResult::No);  // the question
    click(&win, "cmdButton");
    EXPECT_TRUE(isVisible(&win, "cmdButton"));

    boxes->answer(MsgResult::Yes);
    boxes->expect("A saved set of files was found, but the files are not from the current release of this product. "
                  "Please retry.",
                  "OVAFT Database Restore", 64);
    click(&win, "cmdButton");
    EXPECT_TRUE(isVisible(&win, "cmdButton"));
    // Covers both tries, the one answered No and the one refused for its release.
    EXPECT_EQ(backuptest::dumpDatabase(w.db()), before);
}

TEST(BackupWindows, RegisterTheirUnits) {
    backup::registerBackupWindows();
    EXPECT_TRUE(ui::isWindowRegistered("OVBACKUP"));
    EXPECT_TRUE(ui::isWindowRegistered("OVRESTORE"));
    // The program values are filled before the two working paths are asked for. Only the last part
    // of each path is compared, so the test does not depend on the folder.
    fillProgramValues(programValues());
    EXPECT_EQ(QFileInfo(backup::workingDatabasePath()).fileName(), "ROVUZEDI1.mdb");
    EXPECT_EQ(QFileInfo(backup::workingTempFolder()).fileName(), "OVAFTTEMP");
}
