/*
 * Drives the federal windows through their controls and checks the message boxes, the fields shown
 * and the rows left in the database. A test scripts the expected boxes, loads a window, clicks or
 * types, and then compares the screen with F941, F941B, C941 or PrepID. The windows are given
 * selection values but no database, so the fixture makes its own folder the current one while they
 * run. Tests that reopen a copy put each window in its own block, so that the next one starts from
 * what was saved. Raw money columns hold ten-thousandths, 1000.00 being 10000000.
 */
#include "returns/federal/fedrptsel.h"
#include "returns/federal/print941.h"
#include "returns/federal/print941b.h"

#include "fixture.h"
#include "returns/common/returnwindow.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

using namespace ovaft;
using namespace ovaft::federal;
using namespace ovaft::federal::test;
namespace drive = ovaft::ui::test;

namespace {

const int kInfo = MsgStyle::Information;
const int kWarn = MsgStyle::Warning;

class FederalWindows : public FederalDb {
protected:
    void SetUp() override {
        FederalDb::SetUp();
        // The working folder belongs to the whole process, so it is remembered here and put back
        // in TearDown.
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        employer(1, "741234567");
        employee(1, 1, "100000001");
        // The one pay record behind most tests: the QTD amounts feed the 941 lines, and PP_FITWH
        // feeds the Schedule B day cell.
        pay(1, "2021-05-14", {{"PP_FITWH", "100.00"}, {"QTD_FIT", "1000.00"}, {"QTD_FITWH", "100.00"}});
        returns::setReturnDocumentSink([this](const printing::Document& d, QWidget*) { printed.push_back(d); });
    }
    void TearDown() override {
        // The sink set in SetUp captures this fixture, so it must be removed before the fixture is
        // destroyed.
        returns::setReturnDocumentSink({});
        QDir::setCurrent(previous_);
    }
    returns::FederalReturnValues values(int rno, const char* end = "06/30/21") {
        returns::FederalReturnValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("EMPLOYER");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = QStringLiteral("TX");
        v.period = QString::fromLatin1(end);
        return v;
    }
    // Brings a tab to the front, as the person clicking its controls would.
    static void showTab(QWidget* w, const char* tabs, int index) {
        drive::controlAs<QTabWidget>(w, QString::fromLatin1(tabs))->setCurrentIndex(index);
    }
    std::vector<printing::Document> printed;
    QString previous_;
};

}  // namespace

TEST_F(FederalWindows, SelectionAsksForTheConsolidatedFormOnlyForASharedEin) {
    employers::FederalSelectionValues v;
    v.employerKey = QStringLiteral("0001");
    v.tid = QStringLiteral("741234567");
    v.employerType = QStringLiteral("R");
    {
        drive::ScriptedMessages boxes;
        drive::RecordingWindows opened;
        FedRptSelWindow w(&v);
        w.load();
        ASSERT_FALSE(w.closeRequested());
        // Only one employer has this EIN so far, so the standard form opens with no question about
        // a consolidated one.
        drive::click(&w, "cmdGO");
        EXPECT_EQ(opened.units(), QStringList{"PRINT941"});
        EXPECT_TRUE(w.closeRequested());
        // The empty PrepID got its one starter row, loaded into the program values.
        EXPECT_EQ(count("PrepID"), 1);
        EXPECT_EQ(programValues().designeeName.trimmed(), "ALEX LEE MORROW");
        EXPECT_EQ(programValues().preparerSelfEmployed.text(), "1");
    }
    employer(2, "741234567", "R", "OK");
    employer(3, "741234567", "A", "KS");  // not regular: not a state of the EIN
    // Changes the stored row behind the program values; the next load has to read it again,
    // turning the flag from 1 to 0.
    db->exec("UPDATE PrepID SET PPrepSelfYN = 'N'");
    for (const int answer : {MsgResult::Yes, MsgResult::No}) {
        drive::ScriptedMessages boxes;
        drive::RecordingWindows opened;
        QString period;
        opened.onOpen("PRINT941", [&](const auto& call, QWidget*) {
            // The call parameter is declared with auto, so its type is dependent and the word
            // template is needed before valuesAs. The period is copied out here because the values
            // are seen only during the call.
            period = call.template valuesAs<returns::FederalReturnValues>()->period.trimmed();
        });
        FedRptSelWindow w(&v);
        w.load();
        EXPECT_EQ(w.sharing().size(), 2u);
        EXPECT_EQ(programValues().preparerSelfEmployed.text(), "0");
        drive::choose(&w, "reportdatelist", 4);
        boxes->expect("You can print a standard 941 or a consolidated 941 for this employer. Do you want to prepare a "
                      "consolidated 941 now? ",
                      "Federal Forms Select", MsgStyle::YesNo + MsgStyle::Question, answer);
        // Answering No brings a second box, which explains the state-by-state process before the
        // standard form opens.
        if (answer == MsgResult::No)
            boxes->expect("You must prepare a standard 941 for each state in which this employer has employees, and "
                          "then prepare a consodlidated 941 for filing with the Federal Government. The standard 941 "
                          "process [for a single state] follows. ",
                          "Federal Forms Select", kInfo);
        drive::click(&w, "cmdGO");
        EXPECT_EQ(opened.units(), QStringList{answer == MsgResult::Yes ? "PRINTC941" : "PRINT941"});
        // The handler is registered for PRINT941 only, so after a Yes the period stays empty and
        // there is nothing to compare.
        if (answer == MsgResult::No) {
            EXPECT_EQ(period, "03/31/22");
        }
    }
}

TEST_F(FederalWindows, SelectionClosesOnlyWhenItsOwnEmployerIsMissing) {
    employers::FederalSelectionValues v;
    // No employer 9 was entered, so loading reports it and asks for the window to be closed.
    v.employerKey = QStringLiteral("0009");
    {
        drive::ScriptedMessages boxes;
        boxes->expect(" Employer not found ", "Process Federal Forms", kWarn);
        FedRptSelWindow w(&v);
        w.load();
        EXPECT_TRUE(w.closeRequested());
    }
    // A household employer has no regular record with its EIN, and still gets its forms.
    employer(5, "555555555", "H");
    v.employerKey = QStringLiteral("0005");
    v.tid = QStringLiteral("555555555");
    drive::ScriptedMessages boxes;
    drive::RecordingWindows opened;
    FedRptSelWindow w(&v);
    w.load();
    EXPECT_FALSE(w.closeRequested());
    // An empty list of regular employers with this EIN must not be taken for a missing employer.
    EXPECT_TRUE(w.sharing().empty());
    drive::click(&w, "btn944");
    // Form 944 covers a whole year, so the choice of quarter is hidden.
    EXPECT_FALSE(drive::isVisible(&w, "fraQuarter"));
    drive::click(&w, "cmdGO");
    EXPECT_EQ(opened.units(), QStringList{"PRINT944"});
}

TEST_F(FederalWindows, NewCopyIsSavedOnExitAndAWorkingCopyAsksOnlyWhenChanged) {
    auto v = values(1);
    {
        drive::ScriptedMessages boxes;
        Print941Window w(&v);
        w.load();
        ASSERT_FALSE(w.closeRequested());
        EXPECT_EQ(drive::text(&w, "lblStatus"), "New copy");
        // The row exists as soon as the window has loaded, before anything is typed or saved by
        // hand.
        EXPECT_EQ(db->scalar("SELECT F941_LINE2 FROM F941").toLongLong(), 10000000);  // inserted with its figures
        // Control names do not always follow the member names: io13 fills line13a, and io7a
        // further down fills line7.
        drive::setText(&w, "io13", "50.00");
        drive::click(&w, "cmdCancel");  // saved, no question
        EXPECT_TRUE(w.closeRequested());
        EXPECT_EQ(boxes.boxes().size(), 0u);
    }
    EXPECT_EQ(loadForm941(*db, CopyTable::F941, 1, QDate(2021, 6, 30))->line13a, m("50.00"));
    {
        drive::ScriptedMessages boxes;
        Print941Window w(&v);
        w.load();
        EXPECT_EQ(drive::text(&w, "lblStatus"), "Working copy");
        // The total in io14 is worked out again from the reloaded 50.00 and must not count as a
        // change, or the exit below would ask.
        EXPECT_EQ(drive::text(&w, "io14"), "50.00");
        drive::click(&w, "cmdCancel");  // nothing changed: no question
        EXPECT_TRUE(w.closeRequested());
    }
    {
        drive::ScriptedMessages boxes;
        Print941Window w(&v);
        w.load();
        drive::setText(&w, "io7a", "0.01");
        // The total follows the edit at once: 100.00 withheld + 0.01. This change makes the
        // working copy ask on exit.
        EXPECT_EQ(drive::text(&w, "io8"), "100.01");
        boxes->expect(" Save changes? ", "  Prepare/Print Federal Form 941 ", MsgStyle::YesNoCancel + MsgStyle::Question,
                      MsgResult::Yes);
        drive::click(&w, "cmdCancel");
        EXPECT_TRUE(w.closeRequested());
    }
    EXPECT_EQ(loadForm941(*db, CopyTable::F941, 1, QDate(2021, 6, 30))->line7, m("0.01"));
    EXPECT_EQ(count("F941"), 1);
}

TEST_F(FederalWindows, ARefusedSaveAtExitKeepsTheWindowOpen) {
    auto v = values(1);
    drive::ScriptedMessages boxes;
    Print941Window w(&v);
    w.load();
    // The PIN checks below are made while the designee box is ticked, so the test confirms that
    // first.
    ASSERT_TRUE(drive::isChecked(&w, "cbTPY"));
    drive::setText(&w, "ioTPPIN", "");
    boxes->expect("PIN for Third Party Designee cannot be blank", "Print Federal Form 941", kInfo);
    // Leaving a new copy saves it, and the save checks the PIN first. The refusal has to stop the
    // exit as well, or the entries would be lost.
    drive::click(&w, "cmdCancel");
    EXPECT_FALSE(w.closeRequested());
    // Asterisks count as a PIN that was never entered and get a message of their own, different
    // from the one for an empty field.
    drive::setText(&w, "ioTPPIN", "*****");
    boxes->expect("PIN not entered for Third Party Designee ", "Print Federal Form 941", kInfo);
    drive::click(&w, "cmdApply");
    drive::setText(&w, "ioTPPIN", "12345");
    drive::click(&w, "cmdApply");
    EXPECT_EQ(drive::text(&w, "lblStatus"), "Form Saved");
    EXPECT_EQ(db->scalar("SELECT F941_TPPIN FROM F941").toString(), "12345");
}

TEST_F(FederalWindows, DepositBoxesResetAndTheLockedCopy) {
    auto v = values(1);
    drive::ScriptedMessages boxes;
    {
        Print941Window w(&v);
        w.load();
        // Line 12 is 100.00: the under-2,500 box may not be unticked.
        showTab(&w, "tabs941", 3);
        ASSERT_TRUE(drive::isChecked(&w, "cb17a"));
        boxes->expect("Line 10 is less than $2500. ", "Process Federal Form 941", kInfo);
        drive::click(&w, "cb17a");
        EXPECT_TRUE(drive::isChecked(&w, "cb17a"));
        // The first box cannot be unticked by itself, but choosing another replaces it. The three
        // act as one choice, and only cb17b opens the monthly amounts.
        drive::click(&w, "cb17c");
        EXPECT_FALSE(drive::isChecked(&w, "cb17a"));
        EXPECT_FALSE(drive::isEnabled(&w, "io17m1"));
        drive::click(&w, "cb17b");
        EXPECT_TRUE(drive::isEnabled(&w, "io17m1"));
        EXPECT_FALSE(drive::isChecked(&w, "cb17c"));
        // Reset: No leaves everything, Yes extracts again.
        drive::setText(&w, "io2", "5.00");
        boxes->expect(form941Rules().resetQuestion->text, " Process Federal Form 941 ",
                      MsgStyle::YesNo + MsgStyle::Question, MsgResult::No);
        boxes->expect(" Reset cancelled ", " Process Federal Form 941 ", kWarn);
        drive::click(&w, "cmdExtract");
        EXPECT_EQ(drive::text(&w, "io2"), "5.00");
        boxes->answer(MsgResult::Yes);
        drive::click(&w, "cmdExtract");
        EXPECT_EQ(drive::text(&w, "io2"), "1000.00");
        showTab(&w, "tabs941", 7);
        drive::click(&w, "cbLocked");
        drive::click(&w, "cmdCancel");  // a new copy: saved locked
    }
    Print941Window w(&v);
    w.load();
    // isVisibleTo asks whether the tabs would show if the window did, so the check does not depend
    // on the window being on screen.
    EXPECT_FALSE(w.control<QTabWidget>("tabs941")->isVisibleTo(&w));
    EXPECT_FALSE(drive::isVisible(&w, "cmdApply"));
    EXPECT_FALSE(drive::isVisible(&w, "cmdExtract"));
    EXPECT_TRUE(drive::isVisible(&w, "cmdPrint"));
    drive::click(&w, "cmdPrint");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages.size(), 4u);
    drive::click(&w, "cmdUnlock");
    EXPECT_EQ(drive::text(&w, "lblStatus"), "Form unlocked");
    EXPECT_TRUE(w.control<QTabWidget>("tabs941")->isVisibleTo(&w));
    // Unlocking reaches the database at once, without Apply; the unlocked state is stored as a
    // single blank.
    EXPECT_EQ(db->scalar("SELECT F941_LOCKED FROM F941").toString(), " ");
}

TEST_F(FederalWindows, NoEmployeesClosesTheWindowWithoutARow) {
    employer(2, "222222222");
    auto v = values(2);
    drive::ScriptedMessages boxes;
    // Two boxes come one after the other for the same cause, and the spelling in the first caption
    // is part of what is compared.
    boxes->expect("No employees found for this employer.", "Print Federal From 941", kWarn);
    boxes->expect("No employees found!", "print Federal Form 941", kWarn);
    Print941Window w(&v);
    w.load();
    EXPECT_TRUE(w.closeRequested());
    // Nothing is inserted, so a later opening is not mistaken for a working copy with empty
    // figures.
    EXPECT_EQ(count("F941"), 0);
}

TEST_F(FederalWindows, ScheduleBRefusesWithoutA941AndKeepsStaleTotalsOnSave) {
    auto v = values(1);
    {
        drive::ScriptedMessages boxes;
        boxes->expect(" Cancelled. The Federal Form 941(A) has not been established for this quarter. You must have a "
                      "941(A) before you can build a Schedule B. ",
                      " Process Federal Form 941 Schedule B ", kWarn);
        Print941BWindow w(&v);
        w.load();
        EXPECT_TRUE(w.closeRequested());
        EXPECT_EQ(count("F941B"), 0);
    }
    // Creates the 941 for the quarter, which is the condition the first window failed on.
    ASSERT_TRUE(openForm941(*db, 1, "R", "TX", QDate(2021, 6, 30), true).refusal.empty());
    drive::ScriptedMessages boxes;
    boxes->expect(" Payroll extract for Schedule B is complete. ", " Process Federal Form 941 Schedule B", kInfo);
    Print941BWindow w(&v);
    w.load();
    ASSERT_FALSE(w.closeRequested());
    EXPECT_EQ(drive::text(&w, "ioM2_14"), "100.00");
    EXPECT_EQ(drive::text(&w, "ioM2Total"), "100.00");
    // The extracted schedule is stored while loading: month 2, day 14 holds 100.00 as 1000000.
    EXPECT_EQ(db->scalar("SELECT M214 FROM F941B").toLongLong(), 1000000);
    // Typing in a day cell leaves the totals alone. The save writes 1.00 for day 15 beside a month
    // total still at 100.00, and only the refresh button brings both totals to 101.00.
    drive::setText(&w, "ioM2_15", "1.00");
    boxes->expect(" Schedule B has been saved ", " Process Federal Form 941 Schedule B ", kInfo);
    drive::click(&w, "cmdApply");
    EXPECT_EQ(db->scalar("SELECT M215 FROM F941B").toLongLong(), 10000);
    EXPECT_EQ(db->scalar("SELECT M2TOTAL FROM F941B").toLongLong(), 1000000);  // not refreshed
    showTab(&w, "tabs941b", 2);
    drive::click(&w, "cmdRefresh2");
    EXPECT_EQ(drive::text(&w, "ioM2Total"), "101.00");
    EXPECT_EQ(drive::text(&w, "ioTotal"), "101.00");
    // A save that finds no row says so instead of claiming success.
    db->exec("DELETE FROM F941B");
    boxes->expect(kScheduleBSaveFailed.text, kScheduleBSaveFailed.caption, kWarn);
    // Saving only updates an existing row and never creates one, so the table is still empty
    // afterwards.
    drive::click(&w, "cmdApply");
    EXPECT_EQ(count("F941B"), 0);
    drive::click(&w, "cmdCancel");
    EXPECT_TRUE(w.closeRequested());
}

TEST_F(FederalWindows, ConsolidatedFormSumsTheStatesAndChecksTheDesigneePhone) {
    employer(2, "741234567", "R", "OK");
    employee(2, 2, "100000002");
    pay(2, "2021-06-11", {{"QTD_FIT", "500.50"}});
    const QDate end(2021, 6, 30);
    ASSERT_TRUE(openForm941(*db, 1, "R", "TX", end, true).refusal.empty());
    ASSERT_TRUE(openForm941(*db, 2, "R", "OK", end, true).refusal.empty());
    auto v = values(1);
    drive::ScriptedMessages boxes;
    boxes->expect(kConsolidatedIntro, " Consolidated Federal Form 941 ", kInfo);
    Print941Window w(&v, nullptr, Print941Window::Kind::Consolidated);
    w.load();
    ASSERT_FALSE(w.closeRequested());
    EXPECT_EQ(w.consolidation().contributions.size(), 2u);
    EXPECT_EQ(drive::text(&w, "io2"), "1500.50");
    EXPECT_EQ(count("C941"), 1);
    drive::setText(&w, "ioTPPhone", "");
    boxes->expect("Phone number not entered for Third Party Designee ", "Print Federal Form 941", kInfo);
    drive::click(&w, "cmdApply");
    // The phone has to be filled in again, because the check on it would otherwise stop the save
    // before it looks for the row.
    drive::setText(&w, "ioTPPhone", "5125550100");
    // With its row gone, the save reports that and does not insert a new one.
    db->exec("DELETE FROM C941");
    boxes->expect("Second time - A record for this qtr was NOT found (file empty)", "", MsgStyle::Ok);
    drive::click(&w, "cmdApply");
    EXPECT_EQ(count("C941"), 0);
}

TEST_F(FederalWindows, TheCommandLineJsonIsWhatTheWindowShows) {
    employee(2, 1, "100000002");
    // Wages that do not come out even, with tips among them, bring rounding into the comparison:
    // 812.34 x 0.029 = 23.55786.
    pay(2, "2021-06-18", {{"PP_SS", "812.34"}, {"PP_MC", "812.34"}, {"QTD_FIT", "812.34"}, {"QTD_SS", "812.34"},
                          {"QTD_TIPS", "12.34"}, {"QTD_MC", "812.34"}, {"YTD_MC", "1624.68"}});
    returns::FormRequest r;
    r.employer = 1;
    r.period = "06/30/21";
    // Built without writing a row, so the window below makes its own extraction and the two
    // results are reached separately.
    const returns::FormResult cli = form941Entry().build(*db, r);
    ASSERT_FALSE(cli.refusal);
    EXPECT_EQ(count("F941"), 0);  // no --save: nothing written
    auto v = values(1);
    drive::ScriptedMessages boxes;
    Print941Window w(&v);
    w.load();
    int compared = 0;
    for (const Form941Field& f : form941Fields()) {
        if (f.label.startsWith(u'_') || f.control.isEmpty() || !std::holds_alternative<Money Form941::*>(f.member) ||
            f.label == "11f")
            continue;
        const QString json = cli.json.raw(f.label);
        ASSERT_FALSE(json.isEmpty()) << f.label.toStdString();
        // Money is a quoted string in the JSON, so the first and last characters are cut off
        // before comparing. The employee count below is a bare number.
        EXPECT_EQ(drive::text(&w, f.control), json.mid(1, json.size() - 2)) << f.label.toStdString();
        ++compared;
    }
    // Guards the loop itself: if the filter skipped nearly everything, the test would otherwise
    // pass without comparing much.
    EXPECT_GT(compared, 50);
    EXPECT_EQ(cli.json.raw("1"), "1");
    EXPECT_EQ(drive::text(&w, "ioNumEmployees"), "1");
}

TEST_F(FederalWindows, DesigneeFrameSavesThePrepIdRowAndRefillsTheForm) {
    auto v = values(1);
    drive::ScriptedMessages boxes;
    Print941Window w(&v);
    w.load();
    showTab(&w, "tabs941", 6);
    drive::click(&w, "cmdTPSet");
    EXPECT_TRUE(drive::isVisible(&w, "fraTPDesignee"));
    EXPECT_EQ(drive::text(&w, "ioTPDname"), "PAT LEE");
    // One save has to reach three places: the fields of the open form, the program values that
    // other windows read, and the PrepID row.
    drive::setText(&w, "ioTPDname", "ROBIN ROE");
    drive::setText(&w, "ioTPDPin", "24680");
    drive::click(&w, "cmdTPDSave");
    EXPECT_FALSE(drive::isVisible(&w, "fraTPDesignee"));
    EXPECT_EQ(drive::text(&w, "ioTPName"), "ROBIN ROE");
    EXPECT_EQ(drive::text(&w, "ioTPPIN"), "24680");
    EXPECT_EQ(programValues().designeeName.trimmed(), "ROBIN ROE");
    // No PrepID row yet: the frame started one and wrote the values into it.
    EXPECT_EQ(count("PrepID"), 1);
    EXPECT_EQ(db->scalar("SELECT TPDesigneeName FROM PrepID").toString().trimmed(), "ROBIN ROE");

    // The preparer frame writes to the same PrepID row that the designee frame started, so the
    // count stays at one.
    showTab(&w, "tabs941", 7);
    drive::click(&w, "cmdPPSet");
    drive::setText(&w, "ioPPrepFirmName", "ROE TAX LLC");
    drive::click(&w, "cmdPPrepSave");
    EXPECT_EQ(drive::text(&w, "ioFirm"), "ROE TAX LLC");
    EXPECT_EQ(db->scalar("SELECT PPrepFirmName FROM PrepID").toString().trimmed(), "ROE TAX LLC");
    EXPECT_EQ(count("PrepID"), 1);
}
