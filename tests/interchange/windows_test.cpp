/*
 * Drives the payroll export window and the prior-year transfer window as a user would, against
 * database files kept in a Workspace. Message boxes and file choices are queued before cmdButton
 * is clicked, because the whole run, with its boxes and dialogs, takes place inside that click.
 * Afterwards the tests compare labels, button visibility, row counts or folder contents. Other
 * tests open the windows by registered name and leave them through a hook set beforehand. The path
 * behind rememberedW2Path() outlives a window and so passes from one test to the next; two tests
 * put it back to the default.
 */
#include "fixture.h"

#include "interchange/dbfexport.h"
#include "interchange/interchangewindows.h"
#include "interchange/transferdbf.h"
#include "interchange/w2export.h"
#include "windows/shell/ovmain.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QApplication>

using namespace ovaft;
using namespace ovaft::ui::test;
using namespace interchangetest;
namespace MsgResult = ovaft::ui::MsgResult;

namespace {

const QString kComplete = "End of updates - All Payroll exports/Upates are Complete!";

// Writes one employer, one employee and one pay record, tied together by ERNO 1, EENO 1 and the
// same TID and SSN. The tests that count exported or transferred rows expect exactly 1 because of
// this single pay record.
void addEmployer(Workspace& w, const QString& file = {}) {
    w.add("ER", {{"RNO", 1}, {"N1", "Acme"}, {"IDT", "1"}, {"TID", "123456789"}, {"TPYR", "R"}, {"STFILE_1", "TX"}},
          file);
    w.add("EE", {{"EENO", 1}, {"ERNO", 1}, {"IDT", "1"}, {"TID", "123456789"}, {"TPYR", "R"}, {"TAXST", "TX"},
                 {"LN", "Smith"}, {"FN", "Ann"}, {"SSN", "123456789"}, {"SST_WHFLG", "Y"}},
          file);
    w.add("PR", {{"EENO", 1}, {"PDATE", "2021-12-31"}, {"QYR", "2021"}, {"TPYR", "R"}, {"TID", "123456789"},
                 {"TAXST", "TX"}, {"LN", "Smith"}, {"FN", "Ann"}, {"SSN", "123456789"}, {"YTD_FIT", "100.00"}},
          file);
}

// Builds what a caller hands to the export window. With mode "1" the heading reads "all employees
// for Acme"; with mode "2" it names only the text in employerName. The window takes a pointer to
// these values, so they are declared before it and outlive it.
employers::ExportValues exportValues(const char* mode) {
    employers::ExportValues v;
    v.employeeCount = QStringLiteral("0001");
    v.mode = QString::fromLatin1(mode);
    v.employerKey = QStringLiteral("0001");
    v.employeeKey = QStringLiteral("0001");
    v.employerName = QStringLiteral("Acme");
    return v;
}

}  // namespace

TEST(DbfExportWindow, ExportsOnceThroughTheFileDialogAndRemembersThePath) {
    Workspace w;
    fillProgramValues(programValues());
    addEmployer(w);
    ScriptedMessages boxes;
    ScriptedFileDialogs dialogs;
    employers::ExportValues values = exportValues("1");
    interchange::DbfExportWindow win(&values);
    win.setDatabasePath(w.db());
    win.load();
    win.show();
    EXPECT_EQ(text(&win, "lblHeading"), "This utility will export the payroll data for all employees for Acme");
    EXPECT_EQ(text(&win, "label2"), "C:\\Program Files (x86)\\Corvane\\OV1099W2_21\\vizaro.mdb");
    EXPECT_EQ(win.windowTitle(), programValues().programTitle);
    EXPECT_FALSE(isVisible(&win, "ExportMsg"));

    // The label still holds the default path, which does not exist here, so the run goes:
    // not-found box, file dialog, question, closing box. The scripts are filled in that order.
    boxes->expect("The O&V W2 database was not found at this location. Please retry.", "OVAFT Export to O&V W2", 64);
    dialogs.answer(w.vizaro());
    boxes->expect("The O&V W2 Database was found. Do you want to Export now?  ", "", 36, MsgResult::Yes);
    boxes->expect(kComplete, "Export payroll to O&V W2 ", 64);
    click(&win, "cmdButton");
    // Stops the test when no dialog was opened, since the next line reads element 0.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    // The bracket pairs accept either case of a letter, so both vizaro.mdb and VIZARO.MDB can be
    // picked where file names are case-sensitive.
    EXPECT_EQ(dialogs.requests()[0].filter, "O&V W2 Database ([Vv][Ii][Zz][Aa][Rr][Oo].[Mm][Dd][Bb])");
    EXPECT_FALSE(isVisible(&win, "cmdButton"));
    EXPECT_EQ(text(&win, "lblTitle"), "Export of payroll to O&V W2 is complete!");
    EXPECT_EQ(text(&win, "ExportMsg"), "File exports are complete.  ");
    EXPECT_EQ(text(&win, "label2"), w.vizaro());
    EXPECT_EQ(interchange::rememberedW2Path(), w.vizaro());
    // The single pay record from addEmployer gives a single W2DOLLARS row; a second pass over the
    // data that added rows would show up as 2.
    EXPECT_EQ(w.scalar("SELECT count(*) FROM W2DOLLARS", w.vizaro()).toInt(), 1);

    // The next opening shows the path chosen last; the employee's own text in mode 2.
    employers::ExportValues one = exportValues("2");
    // In mode 2 the employerName field carries the employee's name, and the heading shows it
    // unchanged.
    one.employerName = QStringLiteral("Smith, Ann");
    interchange::DbfExportWindow again(&one);
    again.load();
    EXPECT_EQ(text(&again, "label2"), w.vizaro());
    EXPECT_EQ(text(&again, "lblHeading"), "This utility will export the payroll data for Smith, Ann");
}

TEST(DbfExportWindow, APathNotNamingTheW2DatabaseIsRefusedAndNothingWritten) {
    Workspace w;
    addEmployer(w);
    const QString other = w.path("OV1099W2_21/copy.mdb");
    QFile::copy(w.vizaro(), other);
    // Taken after the copy is made, so that copy.mdb is already part of the state compared at the
    // end.
    const auto before = folderState(w.w2Folder());
    ScriptedMessages boxes;
    employers::ExportValues values = exportValues("1");
    interchange::DbfExportWindow win(&values);
    win.setDatabasePath(w.db());
    win.load();
    win.show();
    // Puts the path straight into the label. The file exists, so the run passes over the file
    // dialog and asks its question; the refusal comes only after Yes, because the name is copy.mdb
    // and not vizaro.mdb.
    setText(&win, "label2", other);
    boxes->expect("The O&V W2 database was found. Do you want to Export now? ", "OVAFT Export to O&V W2", 36,
                  MsgResult::Yes);
    boxes->expect("The O&V W2 database was not found. Please retry. ", "OVAFT Export to O&V W2", 64);
    click(&win, "cmdButton");
    // The button stays after a refusal so that the user can try again; a completed export hides
    // it.
    EXPECT_TRUE(isVisible(&win, "cmdButton"));
    EXPECT_EQ(folderState(w.w2Folder()), before);
    // The remembered path is shared by later windows in the same process, and a test that expects
    // the default path in label2 would otherwise depend on the order of the tests.
    interchange::rememberedW2Path() = QString::fromLatin1(interchange::kDefaultW2Path);
}

TEST(TransferDbfWindow, OpensWithAFreshWorkFolderAndTransfersThroughTheDialog) {
    Workspace w;
    fillProgramValues(programValues());
    // A leftover subfolder from an earlier run. The work folder must be empty once the window is
    // open, so clearing it has to remove folders as well as files.
    QDir().mkpath(w.path("OVAFTTEMP/stale"));
    QDir().mkpath(w.path("old"));
    data::createDeliveredDatabase(w.path("old/DEDEZUZI0.MDB"));
    // The records go into last year's file only, so the one PR row counted at the end can only
    // have come through the transfer.
    addEmployer(w, w.path("old/DEDEZUZI0.MDB"));
    ScriptedMessages boxes;
    ScriptedFileDialogs dialogs;
    interchange::TransferDbfWindow win;
    // Set before load(), so that the window works on the workspace's files from the start.
    win.setWorkingFiles(w.db(), w.path("OVAFTTEMP"));
    win.load();
    win.show();
    EXPECT_TRUE(QDir(w.path("OVAFTTEMP")).isEmpty());
    EXPECT_EQ(text(&win, "Label2"), "C:\\Program Files (x86)\\OVAFT-2020\\OVAFT-2020\\DEDEZUZI0.MDB");
    EXPECT_EQ(text(&win, "Label1"),
              "This setup utility initializes the 2021 product by transfering into it the Employers, Employees, and "
              "year 2021 Pay Records from the Windows version of the OVAFT2020 Payroll product.       Note:  Any "
              "records that may already exist in the 2021 product are erased by this process. ");

    const QString caption = "OVAFT Setup - Transfer data from Prior Year";
    boxes->expect("Last year's files were not found at this location. Please retry.", caption, 64);
    dialogs.answer(w.path("old/DEDEZUZI0.MDB"));
    boxes->expect("Last year's database was found. Do you want to transfer this data from last year into this year's "
                  "product now?  (Reminder: All existing information in this year's product is erased by this "
                  "process.) ",
                  "", 36, MsgResult::Yes);
    const QString result = " Transfer of data from 2020 into tax year 2021 ";
    boxes->expect("End of updates - All Payroll Imports/Upates are Complete!", result, 64);
    boxes->expect("Although the State Configuration File from 2020 was transferred, please verify the State Setup "
                  "Options before adding pay records for 2021.",
                  result, 48);
    click(&win, "cmdButton");
    EXPECT_FALSE(isVisible(&win, "cmdButton"));
    EXPECT_EQ(text(&win, "Label3"), "Setup of this year using last year's files is complete!");
    EXPECT_EQ(text(&win, "ImportMsg"), "File Imports are complete. ");
    EXPECT_EQ(w.scalar("SELECT count(*) FROM PR").toInt(), 1);
    // The digit 0 stands without brackets because it has no upper and lower case.
    EXPECT_EQ(dialogs.requests()[0].filter, "OVAFT Database ([Dd][Ee][Dd][Ee][Zz][Uu][Zz][Ii]0.[Mm][Dd][Bb])");
}

TEST(InterchangeWindows, TheEmployerAndEmployeeWindowsAndTheSetupMenuReachThem) {
    interchange::registerInterchangeWindows();
    EXPECT_TRUE(ui::isWindowRegistered("DBFEXPORT"));
    EXPECT_TRUE(ui::isWindowRegistered("TRANSFERDBF"));
    Workspace w;
    employers::ExportValues values = exportValues("1");
    QString shown;
    // Has to be set before openWindow, which does not return until the modal window closes; the
    // click on cmdCancel is what closes it. The lambda holds a reference to shown, which therefore
    // must live until then.
    whenModalShows([&shown](QWidget* window) {
        shown = window->objectName() + "/" + qobject_cast<ui::Window*>(window)->unit();
        click(window, "cmdCancel");
    });
    ui::openWindow("DBFEXPORT", &values);
    EXPECT_TRUE(shown.endsWith("/DBFEXPORT"));
}

// Pictures of both windows before and after a run, for a person to look at.
TEST(InterchangeWindows, Screenshots) {
    const QString dir = qEnvironmentVariable("OVAFT_SHOT_DIR");
    // The pictures are for viewing and nothing is asserted, so an ordinary run without the
    // variable skips the test.
    if (dir.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    const auto shoot = [&dir](QWidget* win, const QString& name) {
        // Handling one batch of events can post others, such as layout and paint requests, so
        // several rounds are run before the window is grabbed.
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        win->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    };
    Workspace w;
    fillProgramValues(programValues());
    addEmployer(w);
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    // Six covers both runs: the export with a valid path shows two boxes (question, completion),
    // and the transfer shows four (not found, question, completion, state reminder). Spare answers
    // are allowed, so fewer boxes do not fail the test.
    for (int i = 0; i < 6; ++i) boxes->answer(MsgResult::Yes);
    {
        employers::ExportValues values = exportValues("1");
        interchange::DbfExportWindow win(&values);
        win.setDatabasePath(w.db());
        win.load();
        win.show();
        shoot(&win, "dbfexport-before");
        setText(&win, "label2", w.vizaro());
        click(&win, "cmdButton");
        shoot(&win, "dbfexport-after");
    }
    QDir().mkpath(w.path("old"));
    data::createDeliveredDatabase(w.path("old/DEDEZUZI0.MDB"));
    addEmployer(w, w.path("old/DEDEZUZI0.MDB"));
    interchange::TransferDbfWindow win;
    win.setWorkingFiles(w.db(), w.path("OVAFTTEMP"));
    win.load();
    win.show();
    shoot(&win, "transferdbf-before");
    ScriptedFileDialogs dialogs;
    dialogs.answer(w.path("old/DEDEZUZI0.MDB"));
    click(&win, "cmdButton");
    shoot(&win, "transferdbf-after");
    // The export above left a path into this workspace, which later tests must not inherit.
    interchange::rememberedW2Path() = QString::fromLatin1(interchange::kDefaultW2Path);
}

TEST(InterchangeWindows, TheShellsStandInsLeaveThemInPlace) {
    interchange::registerInterchangeWindows();
    // The order matters: the shell registers second, and must not replace windows that are already
    // registered.
    shell::registerShellWindows();
    ScriptedMessages boxes;
    QString shown;
    whenModalShows([&shown](QWidget* window) {
        shown = qobject_cast<ui::Window*>(window)->unit();
        click(window, "cmdCancel");
    });
    // The window makes its work folder in the working folder: the workspace's here.
    Workspace w;
    // The current folder belongs to the whole process, so it is saved here and restored as soon as
    // the window has closed.
    const QString before = QDir::currentPath();
    QDir::setCurrent(w.path(QString()));
    ui::openWindow("TRANSFERDBF");
    QDir::setCurrent(before);
    EXPECT_EQ(shown, "TRANSFERDBF");
    // Shows that the real window opened, since it makes this folder, and not merely one that
    // reports the same unit name.
    EXPECT_TRUE(QFileInfo(w.path("OVAFTTEMP")).isDir());
    EXPECT_TRUE(boxes.boxes().empty());
}
