/*
 * Drives the employer, new-employer and state setup windows through their controls, against a real
 * database in a temporary folder. A test scripts the message boxes it expects, brings the right
 * card to the front, clicks, and then compares the tables, the controls and the values object
 * shared with the window. Because boxes come up while a click or a load is still running, their
 * answers have to be queued beforehand and in the order they will appear. Windows opened from here
 * are recorded and printed documents are collected in a list. The last tests measure the layout
 * and, on request, save pictures of it.
 */
#include "core/programvalues.h"
#include "fixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"
#include "windows/employers/employer.h"
#include "windows/employers/employeradd.h"
#include "windows/employers/stateconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ovaft::employers {
namespace {

using namespace ui::test;
namespace MsgResult = ui::MsgResult;
using ui::MsgStyle::Information;
using ui::MsgStyle::Question;
using ui::MsgStyle::Warning;
using ui::MsgStyle::YesNo;

// Sets up employer 1 with two employees, one of them with a pay record, and employer 2 with none.
// That is enough to reach both the allowed and the refused path of most buttons.
class WindowFixture : public testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The program values are shared by the whole process and some tests change them, so they
        // are filled again before each test.
        fillProgramValues(programValues());
        previous_ = QDir::currentPath();
        // Relative paths used during a test then lead into the temporary folder. TearDown goes
        // back to the earlier folder before the temporary one is removed.
        QDir::setCurrent(folder());
        // Keeps each document in a list for the test to look at. The function holds a pointer to
        // this fixture, so TearDown must take it out before the fixture is destroyed.
        setDocumentSink([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
        addEmployer(1, "Acme", "111111111", "PA", "R", [](data::RowValues& r) { r.set("N2", "Tools Division"); });
        addEmployer(2, "Zenith", "222222222");
        addEmployee(10, 1, "Able");
        addEmployee(11, 1, "Baker");
        addPay(10, QDate(2021, 2, 1));
        db().exec("UPDATE NextID SET NextRNO = 2, NextENo = 11");  // the numbers given out above
    }
    void TearDown() override {
        setDocumentSink({});
        QDir::setCurrent(previous_);
    }
    // The window keeps a pointer to the fixture's values, which outlive it because the window
    // belongs to the test body. The key, order and filter must be set before load, which reads the
    // employer they name.
    std::unique_ptr<EmployerWindow> open(int rno) {
        values.employerKey = zeroPad(rno, 4);
        values.listOrder = QStringLiteral("A");
        values.typeFilter = QStringLiteral("T");
        auto w = std::make_unique<EmployerWindow>(&values);
        w->load();
        w->show();
        return w;
    }
    // Brings card `index` to front (controls of hidden cards cannot be clicked).
    static void card(QWidget* w, int index) { controlAs<QTabWidget>(w, "EmployerTabs")->setCurrentIndex(index); }
    // ER is looked up by employer number and the other tables by employee number. For PR this
    // reads just one of the employee's rows.
    QString tid(const QString& table, int key) {
        auto d = db();
        return d.scalar(QStringLiteral("SELECT TID FROM %1 WHERE %2 = %3")
                            .arg(table, table == "ER" ? "RNO" : "EENO")
                            .arg(key))
            .toString();
    }
    // Works in both directions: the test sets the key, order and filter, and the window reports
    // back its position, the current employer and whether something was saved.
    shell::EmployerWindowValues values;
    std::vector<printing::Document> documents;
    QString previous_;
};

TEST_F(WindowFixture, LeavingWithUnsavedChangesAsksPerCard) {
    // Made before the window, since loading can already bring up a box, as the warning about long
    // streets does.
    ScriptedMessages boxes;
    auto w = open(1);
    EXPECT_EQ(values.taxIdChange.text(), "N");
    EXPECT_EQ(text(w.get(), "IOErN1"), "Acme");
    // Two cards are changed, so leaving must ask twice, in card order. One is refused and one
    // accepted, to show that each card is decided on its own.
    setText(w.get(), "ioT1ER_FUT_PCT", "0.0123");
    setText(w.get(), "ioT5CNAME", "Pat");
    boxes->expect(" Save the changes you made on the Federal card? ", "Employee Maintenance", Question | YesNo,
                  MsgResult::No);
    boxes->expect(" Save the changes you made on the Contact/Signature card? ", "Employee Maintenance",
                  Question | YesNo, MsgResult::Yes);
    boxes->expect("Update completed", "Employer Maintenance", Information);
    click(w.get(), "CmdQuit");
    EXPECT_TRUE(w->closeRequested());
    // The refused card stored nothing: the rate is still zero, as the fixture never set one.
    EXPECT_EQ(employerRow(1).rate("ER_FUT_PCT"), Rate());
    EXPECT_EQ(employerRow(1).text("CNAME").trimmed(), "Pat");
    EXPECT_EQ(text(w.get(), "ioT1ER_FUT_PCT"), "0.0000");  // the snapshot is back
    EXPECT_EQ(values.employerKey.text(), "0001");
}

TEST_F(WindowFixture, TaxIdChangeNeedsTheConfirmedGlobalChange) {
    ScriptedMessages boxes;
    auto w = open(1);
    const QString guard = "Tax Id will only change if the 'reset all employees' button is also checked.";
    setText(w.get(), "ioT0TID", "987654321");
    // The tax ID is refused because employer 1 has employees and the reset has not been confirmed.
    boxes->expect(guard, "Employer Maintenance", Information);
    card(w.get(), 0);
    click(w.get(), "cmdT0Apply");
    EXPECT_EQ(tid("ER", 1), "111111111");
    EXPECT_EQ(w->cardPage(Card::General).text("TID"), "111111111");  // the old number is back

    // An allowed General save tells the main window to refresh, and opens nothing.
    setText(w.get(), "ioT0N2", "Other Division");
    boxes->expect("Update completed", "Employer Maintenance", Information);
    card(w.get(), 0);
    click(w.get(), "cmdT0Apply");
    EXPECT_EQ(values.taxIdChange.text(), "Y");
    // The Y just set in taxIdChange is only a signal to the main window. It gives no permission,
    // so the next attempt is refused just like the first.
    setText(w.get(), "ioT0TID", "987654321");
    boxes->expect(guard, "Employer Maintenance", Information);
    card(w.get(), 0);
    click(w.get(), "cmdT0Apply");
    EXPECT_EQ(tid("ER", 1), "111111111");

    // Permission refused: nothing changes anywhere.
    setText(w.get(), "ioT0TID", "987654321");
    boxes->expect(messageText(Msg::TaxIdResetQuestion).text,
                  "Employer maintenance - reset state and federal tax IDs for all employees", Question | YesNo,
                  MsgResult::No);
    boxes->expect("Global change is cancelled.", "Employer maintenance - reset tax IDs for all employees", 0);
    card(w.get(), 0);
    click(w.get(), "cbResetID");
    // Answering No takes the tick out again, so the box never stays on without permission.
    EXPECT_FALSE(isChecked(w.get(), "cbResetID"));
    EXPECT_EQ(tid("ER", 1), "111111111");
    EXPECT_EQ(tid("EE", 10), "000000000");

    // Confirmed: the employer, every employee and every pay record.
    boxes->answer(MsgResult::Yes);
    // Ticking the box is enough to start the change: these boxes all come up during the one click,
    // and the Apply button is not used.
    boxes->expect("Global change will occur now. Press 'okay' to begin. ",
                  "Employer maintenance - reset tax IDs for all employees", 0);
    boxes->expect("Update completed", "Employer Maintenance", Information);
    card(w.get(), 0);
    click(w.get(), "cbResetID");
    EXPECT_EQ(tid("ER", 1), "987654321");
    EXPECT_EQ(tid("EE", 10), "987654321");
    EXPECT_EQ(tid("EE", 11), "987654321");
    EXPECT_EQ(tid("PR", 10), "987654321");
    // The box is cleared once the change is done, so another change needs a new tick and a new
    // answer.
    EXPECT_FALSE(isChecked(w.get(), "cbResetID"));
    // The permission ended with the change.
    setText(w.get(), "ioT0TID", "555555555");
    boxes->expect(guard, "Employer Maintenance", Information);
    card(w.get(), 0);
    click(w.get(), "cmdT0Apply");
    EXPECT_EQ(tid("ER", 1), "987654321");
}

TEST_F(WindowFixture, InvalidEntriesAreRefusedWithTheirMessages) {
    ScriptedMessages boxes;
    auto w = open(1);
    struct Case {
        const char* control;
        const char* typed;
        const char* message;
    };
    // Each entry names a control, the text put into it and the message expected on Apply.
    for (const Case& c : {Case{"ioT0N1", "", "Name must not be blank"},
                          Case{"ioT0STR", "", "Street must not be blank - this field is required for W2s "},
                          Case{"ioT0ZIP", "123", "ZIP must contain five digits"}}) {
        // Dropping the first four characters of the control's name leaves the column: ioT0ZIP
        // becomes ZIP. The old text is kept for putting back at the end of the round.
        const QString before = w->cardPage(Card::General).text(QString::fromLatin1(c.control).mid(4));
        w->cardPage(Card::General).setText(QString::fromLatin1(c.control).mid(4), QString::fromLatin1(c.typed));
        boxes->answer(MsgResult::Ok);
        card(w.get(), 0);
        click(w.get(), "cmdT0Apply");
        // Stops here if no box came up, because the next line reads the last one.
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_EQ(boxes.boxes().back().text, QString::fromLatin1(c.message));
        // Without this the blank name would still be found first in the next round, and its
        // message would hide the one being tested.
        w->cardPage(Card::General).setText(QString::fromLatin1(c.control).mid(4), before);
    }
    EXPECT_EQ(employerRow(1).text("N1").trimmed(), "Acme");
    // A rate that is not a number stores nothing of the card.
    setText(w.get(), "ioT1ER_FUT_UPL", "12345678");
    boxes->answer(MsgResult::Ok);
    card(w.get(), 1);
    click(w.get(), "cmdT1Apply");
    // Only the end of the message is compared, so the part before it is free to quote the entry.
    // The amount in the table must still be zero.
    EXPECT_TRUE(boxes.boxes().back().text.endsWith("\" is not a valid entry.")) << boxes.boxes().back().text.toStdString();
    EXPECT_EQ(employerRow(1).money("ER_FUT_UPL"), Money());
}

TEST_F(WindowFixture, DeleteRefusalsAndDelete) {
    ScriptedMessages boxes;
    auto w = open(1);
    // No row is selected after opening, so the button asks for a choice instead of deleting the
    // first employee.
    boxes->expect("Select the employer you want to delete", "Employer Maintenance", Information);
    card(w.get(), 4);
    click(w.get(), "cmdDeleteEe");
    auto* grid = controlAs<ui::Grid>(w.get(), "sfEmployee");
    // Rows 0 and 1 are selected below, so the test cannot usefully go on with any other number of
    // rows.
    ASSERT_EQ(grid->rows(), 2);
    grid->selectRow(0);  // Able has pay records
    boxes->expect("Cannot delete - Pay Records Exist.", "Employer Maintenance", Warning);
    card(w.get(), 4);
    click(w.get(), "cmdDeleteEe");
    // Baker has no pay records, so this time the question comes up, with OK and Cancel and not Yes
    // and No.
    grid->selectRow(1);
    boxes->expect(" Delete Employee Baker?", "Employer Maintenance", Question | ui::MsgStyle::OkCancel, MsgResult::Ok);
    card(w.get(), 4);
    click(w.get(), "cmdDeleteEe");
    // The grid is loaded again after the delete and must agree with the table.
    EXPECT_EQ(grid->rows(), 1);
    auto d = db();
    EXPECT_EQ(d.scalar("SELECT count(*) FROM EE WHERE EENO = 11").toInt(), 0);
}

TEST_F(WindowFixture, NextAndPreviousLoadEveryControlAndStopAtTheEnds) {
    ScriptedMessages boxes;
    RecordingWindows windows;
    auto w = open(1);
    EXPECT_EQ(text(w.get(), "ioT0N2"), "Tools Division");
    click(w.get(), "cmdGoForward");
    EXPECT_EQ(w->currentRno(), 2);
    EXPECT_EQ(text(w.get(), "IOErN1"), "Zenith");
    EXPECT_EQ(text(w.get(), "ioT0N2"), "");  // nothing carried over
    // In alphabetic order Acme is at position 0 and Zenith at 1.
    EXPECT_EQ(values.listPosition, 1);
    // Employer 2 has no employees: the note appears and showing one is switched off, but adding
    // one must remain possible.
    EXPECT_TRUE(isVisible(w.get(), "lblNoEmployees"));
    EXPECT_FALSE(isEnabled(w.get(), "cmdShowEe"));
    EXPECT_TRUE(isEnabled(w.get(), "cmdAddEe"));
    // At the end only the message appears; employer and position stay as they are. The text ends
    // in a blank, while the one for the first employer does not.
    boxes->expect("This is the last Employer ", "Employer Maintenance", Information);
    click(w.get(), "cmdGoForward");
    EXPECT_EQ(w->currentRno(), 2);
    EXPECT_EQ(values.listPosition, 1);
    click(w.get(), "cmdGoBackward");
    EXPECT_EQ(text(w.get(), "ioT0N2"), "Tools Division");
    EXPECT_EQ(values.listPosition, 0);
    boxes->expect("This is the first Employer", "Employer Maintenance", Information);
    click(w.get(), "cmdGoBackward");
    EXPECT_EQ(w->currentRno(), 1);
    EXPECT_EQ(values.listPosition, 0);
}

TEST_F(WindowFixture, OpensOtherWindowsWithTheirValues) {
    ScriptedMessages boxes;
    RecordingWindows windows;
    // The function runs when the pay window would open and sees the values prepared for it. The
    // null check stops it if the values are of another type.
    windows.onOpen("PAYDETAIL", [](const RecordingWindows::Call& call, QWidget*) {
        auto* v = call.valuesAs<PayDetailValues>();
        ASSERT_NE(v, nullptr);
        // The test selects no grid row, yet the window gets employee 10, the first in the list.
        EXPECT_EQ(v->employeeKey.text(), "0010");
        EXPECT_EQ(v->employerKey.text(), "0001");
        EXPECT_EQ(v->employeeOrder.text(), "E");
    });
    // Copied out while the window is being opened and compared later, after the other buttons have
    // been tried.
    QString federalTid;
    windows.onOpen("FEDRPTSEL", [&](const RecordingWindows::Call& call, QWidget*) {
        federalTid = call.valuesAs<FederalSelectionValues>()->tid.text();
    });
    auto w = open(1);
    {
        auto d = db();
        d.exec("UPDATE NextID SET Eeseq = 'F'");
    }
    // Puts the list in entry order, stored as F; the pay window must receive it as E, as checked
    // above.
    click(w.get(), "SortFifo");
    card(w.get(), 4);
    click(w.get(), "cmdPayrollEntry");
    click(w.get(), "cmdFederalRpts");
    boxes->expect(" Requested action cancelled. Option is for Pennsylvania Only.", " Employer Maintenance ", Information);
    // Only the card is changed and nothing is saved: the button goes by the taxing state shown in
    // the window, not by the one in the table.
    w->cardPage(Card::General).setText("STFILE_1", "NJ");
    click(w.get(), "cmdLocalRpts");
    // The refused local report must not appear here; only the two windows that really opened are
    // listed.
    EXPECT_EQ(windows.units(), QStringList({"PAYDETAIL", "FEDRPTSEL"}));
    // "Local Tax Report" opens the local tax report for any taxing state; "Local" only for PA.
    QStringList localStates;
    windows.onOpen("LOCALPA", [&](const RecordingWindows::Call& call, QWidget*) {
        localStates << call.valuesAs<EmployerReportValues>()->taxingState.text();
    });
    for (const char* state : {"NY", "TX"}) {
        w->cardPage(Card::General).setText("STFILE_1", state);
        click(w.get(), "cmdLocalTR");
    }
    w->cardPage(Card::General).setText("STFILE_1", "PA");
    click(w.get(), "cmdLocalRpts");
    // NY and TX come from the button that takes any state, and PA from the one limited to
    // Pennsylvania; both open the same window.
    EXPECT_EQ(localStates, QStringList({"NY", "TX", "PA"}));
    w->cardPage(Card::General).setText("STFILE_1", "NJ");
    EXPECT_EQ(federalTid, "111111111");
    click(w.get(), "cmdPrintEmployees");
    click(w.get(), "PrintEr");
    // Stops here if a document is missing, since both are read by index below.
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].title, "Print Employee Listing ");
    // The doubled and tripled blanks are part of the printed line, so the search text must keep
    // them.
    EXPECT_FALSE(documents[0].pages[0].find("Able,  Ann   B").empty());
    EXPECT_EQ(documents[1].title, "Print Employer Listing ");
}

TEST_F(WindowFixture, StateSetupRefusesOverprintAndSaves) {
    ScriptedMessages boxes;
    StateConfigWindow w;
    w.load();
    w.show();
    // Updating is possible only after a valid state has been reviewed. ZZ is refused with a
    // message, and TX then enables the button.
    EXPECT_FALSE(isEnabled(&w, "cmdUpdate"));
    setText(&w, "comboTaxst", "ZZ");
    boxes->expect("Code entered for State not valid", "", Warning);
    click(&w, "cmdReview");
    setText(&w, "comboTaxst", "TX");
    click(&w, "cmdReview");
    ASSERT_TRUE(isEnabled(&w, "cmdUpdate"));
    // Weeks worked together with separation date is the pair that would overprint, so the first
    // update is stopped before any question is asked.
    click(&w, "optWKSWRKDYes");
    click(&w, "optSEPRDATEYes");
    boxes->expect("The report options you chose will overprint. Choose either Weeks Worked or Separation Date", "",
                  Warning);
    click(&w, "cmdUpdate");
    // With the separation date off the conflict is gone. One deferred compensation switch is
    // turned on so that the save has a second value to prove.
    click(&w, "optSEPRDATENo");
    click(&w, "optTDC_FUTYes");
    boxes->expect(stateUpdateQuestion("TX").text, "State configuration update ", Question | YesNo, MsgResult::Yes);
    click(&w, "cmdUpdate");
    // A finished save closes the state again, so a further update needs a new review.
    EXPECT_FALSE(isEnabled(&w, "cmdUpdate"));
    auto d = db();
    // In order: the switch just turned on, weeks worked still on, and separation date off.
    EXPECT_EQ(d.scalar("SELECT TDC_FUT || WKSWRKD || SEPRDATE FROM QTRST WHERE ST_STATE = 'TX'").toString(), "YYN");
    EXPECT_EQ(d.scalar("SELECT cfgstatus FROM NextID").toString(), "1");
}

TEST_F(WindowFixture, NewEmployerChecksAndAdds) {
    ScriptedMessages boxes;
    // Set by hand to match the two employers of the fixture, since the rows were added behind the
    // program's back. The add must raise it to 3.
    programValues().employerCount = 2;
    EmployerAddWindow w;
    w.load();
    w.show();
    EXPECT_EQ(text(&w, "ioT1ER_FUT_PCT"), shownRate(programValues().futaRate, 4));
    w.cardPage(Card::General).setText("N1", "New Co");
    w.cardPage(Card::General).setText("STR", "9 Pine Rd");
    w.cardPage(Card::General).setText("STFILE_1", "NY");
    setText(&w, "ioT0EIN", "000000000");
    boxes->expect("Tax Id cannot be zero", "Employer Maintenance", Information);
    // Another card is put in front, so the failed check has to bring back the one with the wrong
    // field.
    card(&w, 2);
    click(&w, "cmdErUpdate");
    EXPECT_EQ(controlAs<QTabWidget>(&w, "EmployerTabs")->currentIndex(), 0);  // the General card comes to front
    setText(&w, "ioT0EIN", "123456789");
    boxes->expect("Add this employer to database? ", "Employer Maintenance", Question | ui::MsgStyle::OkCancel,
                  MsgResult::Ok);
    click(&w, "cmdErUpdate");
    EXPECT_TRUE(w.closeRequested());
    // The counter stood at 2, so the new employer gets 3, kept as 0003.
    EXPECT_EQ(programValues().currentEmployerKey.text(), "0003");
    EXPECT_EQ(programValues().employerCount, 3);
    EXPECT_EQ(employerRow(3).text("N1").trimmed(), "New Co");
}

TEST_F(WindowFixture, NewEmployerClosedOrCancelledAddsNothing) {
    ScriptedMessages boxes;
    // Reads the counter from the database on each call, so it shows what the windows have stored
    // and not an earlier value.
    auto nextRno = [this] { return db().scalar("SELECT NextRNO FROM NextID").toInt(); };
    const int before = nextRno();
    {
        EmployerAddWindow w;
        w.load();
        w.show();
        click(&w, "cmdCancel");
        EXPECT_TRUE(w.closeRequested());
    }
    // Leaving with the Cancel button takes no number. This differs from refusing the final
    // question below, which comes after the number has been taken.
    EXPECT_EQ(nextRno(), before);
    EmployerAddWindow w;
    w.load();
    w.show();
    w.cardPage(Card::General).setText("N1", "New Co");
    w.cardPage(Card::General).setText("STR", "9 Pine Rd");
    w.cardPage(Card::General).setText("STFILE_1", "TX");
    setText(&w, "ioT0EIN", "123456789");
    boxes->expect("Add this employer to database? ", "Employer Maintenance", Question | ui::MsgStyle::OkCancel,
                  MsgResult::Cancel);
    boxes->expect("Add is cancelled", "Employer Maintenance", Warning);
    click(&w, "cmdErUpdate");
    EXPECT_TRUE(w.closeRequested());
    EXPECT_EQ(nextRno(), before + 1);  // the number was taken before the question
    // Only the employers from the fixture are there: the number is used up, but no row was added.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ER").toInt(), 2);
}

TEST_F(WindowFixture, RateResetWritesTheTickedGroupsIntoEveryEmployee) {
    ScriptedMessages boxes;
    auto w = open(1);
    const QString tickQuestion = messageText(Msg::RateResetTickQuestion).text;
    const QString tickCaption = "Employer maintenance - reset employee tax rates";
    const QString rateCaption = "Employer maintenance - reset tax rates for all employees";
    card(w.get(), 7);
    auto* inner = controlAs<QTabWidget>(w.get(), "EmployeeDefaultTabs");
    // The tick box for unemployment insurance is on this inner page, and a control on a hidden
    // page cannot be clicked.
    inner->setCurrentIndex(1);
    // Refusing at the tick leaves the box off.
    boxes->expect(tickQuestion, tickCaption, Question | YesNo, MsgResult::No);
    click(w.get(), "cbResetSUI");
    EXPECT_FALSE(isChecked(w.get(), "cbResetSUI"));
    boxes->expect(tickQuestion, tickCaption, Question | YesNo, MsgResult::Yes);
    click(w.get(), "cbResetSUI");
    EXPECT_TRUE(isChecked(w.get(), "cbResetSUI"));

    // The employer's switch and the employee's switch are on different cards. Both are set to Y
    // because an employee's row has two flags to fill, SUI_FLG and SUI_WHFLG.
    w->cardPage(Card::State).setText("ER_SUI_FLG", "Y");
    w->cardPage(Card::EmployeeSettings).setText("EE_SUI_FLG", "Y");
    setText(w.get(), "ioT7EE_SUI_PCT", "0.012345");
    setText(w.get(), "ioT7EE_SUI_UPL", "7000.00");
    // The whole text is compared, since it must name the ticked group and warn that existing pay
    // records are not recalculated.
    boxes->expect(
        "Because the 'reset all employee records?' button is checked, the rates shown on the Unemployment Ins. tab(s) "
        "will be applied to all employee records that exist for this employer. This is a global change to all "
        "employees for this employer. Any pay records that exist for these employees are NOT updated/recalculated to "
        "reflect these new rates. If you do not have a current backup of your files, cancel this process and backup "
        "your files now, before continuing with this update. Are you certain you want these new values propagated "
        "into the records of all existing employees now? ",
        rateCaption, ui::MsgStyle::Stop | YesNo, MsgResult::Yes);
    boxes->expect("Global change will occur now. Press 'okay' to begin.", rateCaption, 0);
    boxes->expect("Global change is complete", "", 0);
    // Comes last: the save of the card is reported only after the global change has finished or
    // been cancelled.
    boxes->expect("Update completed", "Employer Maintenance", Information);
    click(w.get(), "cmdT7Apply");
    {
        auto d = db();
        for (int eeno : {10, 11}) {
            auto ee = d.selectOne(QStringLiteral("SELECT * FROM EE WHERE EENO = %1").arg(eeno), {}, "EE");
            ASSERT_TRUE(ee.has_value());
            EXPECT_EQ(ee->text("SUI_FLG"), "Y");
            EXPECT_EQ(ee->text("SUI_WHFLG"), "Y");
            EXPECT_EQ(ee->rate("SUI_PCT"), *Rate::parse("0.012345"));
            EXPECT_EQ(ee->money("SUI_UPL"), *Money::parse("7000"));
            EXPECT_NE(ee->text("SIT_FLG"), "Y");  // groups not ticked are left alone
        }
    }
    // The rate is also kept on the employer's own row, as the default shown on the card.
    EXPECT_EQ(employerRow(1).rate("EE_SUI_PCT"), *Rate::parse("0.012345"));
    EXPECT_FALSE(isChecked(w.get(), "cbResetSUI"));

    // Only local 2 ticked: named "Local Tax 2"; No stops the change, the card stays saved.
    inner->setCurrentIndex(2);
    boxes->answer(MsgResult::Yes);
    click(w.get(), "cbResetLO2");
    setText(w.get(), "ioT7EE_LO2_PCT", "0.010000");
    // Yes was for the tick and this No is for the global change itself, so the second question
    // still gives a way out.
    boxes->answer(MsgResult::No);
    boxes->expect("Global change is cancelled.", rateCaption, 0);
    boxes->expect("Update completed", "Employer Maintenance", Information);
    click(w.get(), "cmdT7Apply");
    // The last three boxes are the question, the cancellation and the completed save, so the
    // question is third from the end.
    EXPECT_TRUE(boxes.boxes()[boxes.boxes().size() - 3].text.contains(
        "the rates shown on the Local Tax 2 tab(s) will be applied"));
    EXPECT_EQ(employerRow(1).rate("EE_LO2_PCT"), *Rate::parse("0.01"));
    auto d = db();
    // No employee may have received the local rate, although the employer's row now holds it.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM EE WHERE LO2_PCT <> 0").toInt(), 0);
}

TEST_F(WindowFixture, LongStreetsAreMarkedAndWarnedOnce) {
    addEmployee(12, 1, "Carter", "R", "222334444", "1234567890123456789012");   // 22: fits
    addEmployee(13, 1, "Dean", "R", "333445555", "12345678901234567890123");    // 23
    addEmployee(14, 1, "Evans", "R", "444556666", "123 Very Long Street Name Apt 4");
    ScriptedMessages boxes;
    // Queued before the window is opened, because the warning comes up during opening. The count
    // is set in two places, so there are two blanks before the 2.
    boxes->expect(" If this account is exported to O&V W2, the Street field will be truncated for  2 employees. The "
                  "Street field should not contain more than 22 characters. Employees with more than 22 characters in "
                  "the Street field are marked with an 'X' in the first column. ",
                  "Employee Maintenance is required", Warning);
    auto w = open(1);
    auto* grid = controlAs<ui::Grid>(w.get(), "sfEmployee");
    // Two employees come from the fixture and three were added above.
    ASSERT_EQ(grid->rows(), 5);
    QStringList marks;
    for (int r = 0; r < grid->rows(); ++r) marks << grid->field(r, "LN").trimmed() + "=" + grid->field(r, "MARK");
    // Dean's street has 23 characters and is marked, while Carter's 22 still fit. The list is in
    // alphabetic order.
    EXPECT_EQ(marks, QStringList({"Able=", "Baker=", "Carter=", "Dean=X", "Evans=X"}));
    EXPECT_TRUE(isVisible(w.get(), "lblStreetLegend"));
    // Reloading the list (another order, the Employees card again) does not warn again.
    click(w.get(), "SortSSN");
    card(w.get(), 7);
    click(w.get(), "cmdT7Next");
    EXPECT_EQ(grid->rows(), 5);
}

TEST_F(WindowFixture, StateCardShowsTheFieldsOfTheTaxingState) {
    addEmployer(3, "Jersey", "333333333", "NJ");
    // New York's withholding number is kept in the column NJREGISTRATION, so the two states share
    // a column but have different controls.
    addEmployer(4, "Empire", "444444444", "NY", "R", [](data::RowValues& r) { r.set("NJREGISTRATION", "NY-WH-1"); });
    ScriptedMessages boxes;
    // Brings the State card to the front first, since controls on a hidden card do not count as
    // visible, and then lists the state fields that can be seen.
    auto shows = [](QWidget* w) {
        card(w, 2);
        QStringList on;
        for (const char* c : {"ioT2STUIC_ID", "ioT2NJREGISTRATION", "ioT2NJWKLYBASE", "ioT2NYWHID"})
            if (isVisible(w, c)) on << QString::fromLatin1(c).mid(4);
        return on;
    };
    auto w = open(3);
    EXPECT_EQ(shows(w.get()), QStringList({"NJREGISTRATION", "NJWKLYBASE"}));
    w->close();
    w = open(4);
    EXPECT_EQ(shows(w.get()), QStringList({"STUIC_ID", "NYWHID"}));
    EXPECT_EQ(text(w.get(), "ioT2NYWHID"), "NY-WH-1");
    // Typed into the New York control, but it must be saved in the shared column NJREGISTRATION.
    setText(w.get(), "ioT2NYWHID", "NY-WH-2");
    boxes->expect("Update completed", "Employer Maintenance", Information);
    click(w.get(), "cmdT2Apply");
    EXPECT_EQ(employerRow(4).text("NJREGISTRATION").trimmed(), "NY-WH-2");
    // Another taxing state typed on the General card switches the State card.
    card(w.get(), 0);
    setText(w.get(), "ioT0STFILE_1", "NJ");
    EXPECT_EQ(shows(w.get()), QStringList({"NJREGISTRATION", "NJWKLYBASE"}));
    // A state with no fields of its own keeps only the general unemployment field, which New
    // Jersey does not show.
    setText(w.get(), "ioT0STFILE_1", "OH");
    EXPECT_EQ(shows(w.get()), QStringList({"STUIC_ID"}));
    // The printer choice is left to the preview: the menu item does nothing.
    click(w.get(), "SetPrint");
    EXPECT_TRUE(documents.empty());

    // The new-employer window follows the taxing state chosen in its list.
    EmployerAddWindow a;
    a.load();
    a.show();
    // Before a taxing state is chosen, the new-employer window shows the same single field as for
    // Ohio.
    EXPECT_EQ(shows(&a), QStringList({"STUIC_ID"}));
    card(&a, 0);
    setText(&a, "ioT0STFILE_1", "NY");
    EXPECT_EQ(shows(&a), QStringList({"STUIC_ID", "NYWHID"}));
}

TEST_F(WindowFixture, StateListsKeepTheOrderOfTheirWindow) {
    ScriptedMessages boxes;
    auto items = [](QWidget* w, const char* name) {
        QStringList out;
        auto* combo = controlAs<QComboBox>(w, name);
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    };
    const QStringList common = QString("AL AK AR AZ CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA ME MD MA MI MN MS MO "
                                       "MT NE NV NH NJ NM NY NC ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY")
                                   .split(' ');
    // Differs from the list above only in the place of MA: here it follows LA, there it follows
    // MD. The two lists must not be merged into one.
    const QStringList adding = QString("AL AK AR AZ CA CO CT DE DC FL GA HI ID IL IN IA KS KY LA MA ME MD MI MN MS MO "
                                       "MT NE NV NH NJ NM NY NC ND OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY")
                                   .split(' ');
    EmployerAddWindow add;
    // Loading alone fills the lists, so these windows need not be shown.
    add.load();
    EXPECT_EQ(items(&add, "ioT0ST_STATE"), adding);
    EXPECT_EQ(items(&add, "ioT0STFILE_1"), adding);
    StateConfigWindow config;
    config.load();
    EXPECT_EQ(items(&config, "comboTaxst"), common);
    auto w = open(1);
    EXPECT_EQ(items(w.get(), "ioT0STFILE_1"), common);
}

TEST_F(WindowFixture, NewEmployerChecksFieldsWhenLeftOnceActive) {
    ScriptedMessages boxes;
    EmployerAddWindow w;
    w.load();
    w.show();
    // While nothing has been left yet, a zero tax ID passes unremarked.
    setText(&w, "ioT0EIN", "000000000");
    // Leaving the name the first time checks the tax ID instead of the name.
    boxes->expect("Tax Id cannot be zero", "Employer Maintenance", Information);
    setText(&w, "ioT0N1", "");
    // From the second time on, leaving the name field checks the name, so the tax ID is corrected
    // here to keep its message out of the way.
    setText(&w, "ioT0EIN", "123456789");
    boxes->expect("Name must not be blank", "Employer Maintenance", Warning);
    setText(&w, "ioT0N1", "");
    boxes->expect("Street must not be blank - this field is required for W2s ", "Employer Maintenance", Warning);
    // A street made up of blanks counts as empty.
    setText(&w, "ioT0STR", " ");
    boxes->expect("ZIP must contain five digits", "Employer Maintenance", Warning);
    // Four digits and a blank have the right length but are not five digits, so length alone does
    // not satisfy the check.
    setText(&w, "ioT0ZIP", "1234 ");
    setText(&w, "ioT0ZIP", "");  // blank is accepted
    boxes->expect("ZIP4 must contain four digits", "Employer Maintenance", Warning);
    // Four characters again, but one is a letter.
    setText(&w, "ioT0ZIP4", "12a4");
    boxes->expect("State code not valid", "Employer Maintenance", Warning);
    setText(&w, "ioT0ST_STATE", "XX");
    boxes->expect("Code entered for Tax State not valid", "Employer Maintenance", Warning);
    setText(&w, "ioT0STFILE_1", "QQ");
    // The kind of employer sits on the General card, Regular by default.
    card(&w, 0);
    EXPECT_TRUE(isVisible(&w, "optRegular"));
    EXPECT_TRUE(isChecked(&w, "optRegular"));
    // This label is looked up by its own caption, so the check is really that a control of that
    // name exists and shows the text.
    EXPECT_EQ(text(&w, "Employee's W2 Box 16 [A]"), "Employee's W2 Box 16 [A]");
    EXPECT_EQ(text(&w, "lbl_ioT0STIDNO"), "State Employer ID no.");
    auto d = db();
    // Leaving fields only checks them; the table still holds just the fixture's two employers.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM ER").toInt(), 2);
}

// Every control of every card lies inside its window and every frame is wide
// enough for its caption (no button cut off at the bottom, no caption cut).
TEST_F(WindowFixture, EveryControlFitsItsWindow) {
    ScriptedMessages boxes;
    auto check = [](QWidget* win, const QString& where) {
        // Lets Qt finish pending layout and paint events, because positions read too early could
        // still be those of the previous card.
        for (int k = 0; k < 5; ++k) QApplication::processEvents();
        const QRect inside = win->rect();
        for (QWidget* c : win->findChildren<QWidget*>()) {
            // Passes over controls on cards that are not in front, and unnamed children such as
            // the helper widgets Qt makes for itself.
            if (!c->isVisibleTo(win) || c->objectName().isEmpty()) continue;
            if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QGroupBox*>(c) && !qobject_cast<QLineEdit*>(c) &&
                !qobject_cast<QLabel*>(c))
                continue;
            // A control's position is relative to its parent, so it is converted to window
            // coordinates before being compared with the window's rectangle.
            const QRect r(c->mapTo(win, QPoint(0, 0)), c->size());
            EXPECT_TRUE(inside.contains(r)) << where.toStdString() << ": " << c->objectName().toStdString();
            if (auto* g = qobject_cast<QGroupBox*>(c)) {
                // Asks for the width of the caption in the frame's own font plus 8 pixels to
                // spare.
                EXPECT_GE(g->width(), g->fontMetrics().horizontalAdvance(g->title()) + 8)
                    << where.toStdString() << ": caption of " << g->objectName().toStdString();
            }
            if (auto* b = qobject_cast<QPushButton*>(c)) {
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8)
                    << where.toStdString() << ": " << b->objectName().toStdString();
            }
        }
    };
    auto w = open(1);
    auto* tabs = controlAs<QTabWidget>(w.get(), "EmployerTabs");
    // When the titles need more room than the tab widget has, some cards can be reached only by
    // scrolling the tab bar.
    EXPECT_FALSE(tabs->tabBar()->sizeHint().width() > tabs->width()) << "card titles need scrolling";
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        check(w.get(), QStringLiteral("EMPLOYER card %1").arg(i));
    }
    // Card 7 holds three inner pages, and only the page in front gets measured, so each one is
    // turned up in its own pass.
    tabs->setCurrentIndex(7);
    for (int i = 0; i < 3; ++i) {
        controlAs<QTabWidget>(w.get(), "EmployeeDefaultTabs")->setCurrentIndex(i);
        check(w.get(), QStringLiteral("EMPLOYER defaults page %1").arg(i));
    }
    EmployerAddWindow a;
    a.load();
    a.show();
    auto* addTabs = controlAs<QTabWidget>(&a, "EmployerTabs");
    for (int i = 0; i < addTabs->count(); ++i) {
        addTabs->setCurrentIndex(i);
        check(&a, QStringLiteral("EMPLOYERADD card %1").arg(i));
    }
    auto* instructions = controlAs<QLabel>(&a, "lblInstructions");
    // The instructions wrap, so the height needed depends on the label's width; a lower label
    // would lose its last line.
    EXPECT_GE(instructions->height(), instructions->heightForWidth(instructions->width()));
    StateConfigWindow s;
    s.load();
    s.show();
    // A state is reviewed first, so that the window is measured with a state loaded.
    setText(&s, "comboTaxst", "TX");
    click(&s, "cmdReview");
    check(&s, QStringLiteral("STATECONFIG"));
}

// Pictures of every card for a look at the layout; runs only when asked
// (OVAFT_SHOT_DIR set). The test main runs on the offscreen platform, so the
// windows draw themselves into the pictures.
TEST_F(WindowFixture, CardScreenshots) {
    const QString dir = qEnvironmentVariable("OVAFT_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    // How many boxes come up does not matter here, so plenty of answers are queued and the unused
    // ones are allowed. Nothing is checked about their texts.
    for (int i = 0; i < 20; ++i) boxes->answer(MsgResult::Ok);
    auto w = open(1);
    w->move(0, 0);
    auto shoot = [&](QWidget* win, const QString& name) {
        // Gives the window time to draw the new card; otherwise the picture could still show the
        // one before.
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        win->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    };
    for (int i = 0; i < 8; ++i) {
        card(w.get(), i);
        shoot(w.get(), QStringLiteral("employer-card%1").arg(i));
    }
    card(w.get(), 7);
    for (int i = 0; i < 3; ++i) {
        controlAs<QTabWidget>(w.get(), "EmployeeDefaultTabs")->setCurrentIndex(i);
        shoot(w.get(), QStringLiteral("employer-card7-%1").arg(i));
    }
    w->close();
    StateConfigWindow s;
    s.load();
    s.show();
    s.move(0, 0);
    setText(&s, "comboTaxst", "TX");
    click(&s, "cmdReview");
    for (int k = 0; k < 10; ++k) QApplication::processEvents();
    s.grab().save(QDir(dir).filePath("stateconfig.png"));
    s.close();
    EmployerAddWindow a;
    a.load();
    a.show();
    a.move(0, 0);
    // The new-employer window has seven cards, and its employee defaults are on card 4, not on
    // card 7 as in the employer window.
    for (int i = 0; i < 7; ++i) {
        card(&a, i);
        shoot(&a, QStringLiteral("employeradd-card%1").arg(i));
    }
    card(&a, 4);
    for (int i = 0; i < 3; ++i) {
        controlAs<QTabWidget>(&a, "EmployeeDefaultTabs")->setCurrentIndex(i);
        shoot(&a, QStringLiteral("employeradd-card4-%1").arg(i));
    }
}

}  // namespace
}  // namespace ovaft::employers
