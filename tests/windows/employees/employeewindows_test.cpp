/*
 * Drives the new-employee and employee maintenance windows through their named controls, then
 * checks the database, the values handed back and the windows they open. The windows are built
 * directly and load() is called by hand, so no modal loop runs. A message box is answered inside
 * the click or load that raises it, so it has to be scripted beforehand. The fixture makes the
 * test database's folder current and fixes today's date for each test.
 */
#include "windows/employees/employee.h"
#include "windows/employees/employeeadd.h"

#include "../payroll/fixture.h"
#include "payroll/payrecords.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"
#include "windows/payroll/paydetailvalues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace ovaft::employees {
namespace {

using testing::EmployeeSpec;
using testing::TestDatabase;
using testing::dollars;
namespace MsgResult = ui::MsgResult;
namespace MsgStyle = ui::MsgStyle;
namespace drive = ui::test;

// The state is a parameter because it changes the window: New Jersey asks for a gender and Texas
// does not. State income tax is remitted but not withheld, unlike the other remitted taxes that
// have a withholding switch here.
EmployeeAddValues addValues(const QString& state) {
    EmployeeAddValues v;
    v.employerName = QStringLiteral("Acme Tools");
    v.idt = QStringLiteral("1");
    v.tid = QStringLiteral("123456789");
    v.tpyr = QStringLiteral("R");
    v.taxingState = state;
    v.stateTaxId = QStringLiteral("ST-55");
    v.employerKey = QStringLiteral("0001");
    for (auto* f : {&v.remitsFuta, &v.remitsFit, &v.remitsSst, &v.remitsMed, &v.remitsSit, &v.remitsSui})
        *f = QStringLiteral("1");
    for (auto* f : {&v.remitsSdi, &v.remitsOther, &v.remitsLocal1, &v.remitsLocal2}) *f = QStringLiteral("0");
    v.futaRate = QStringLiteral(".006");
    v.futaBase = QStringLiteral("7000.00");
    v.fitWithheld = QStringLiteral("1");
    v.sstWithheld = QStringLiteral("1");
    v.sstRate = QStringLiteral(".062");
    v.sstBase = QStringLiteral("142800.00");
    v.medWithheld = QStringLiteral("1");
    v.medRate = QStringLiteral(".0145");
    v.sitWithheld = QStringLiteral("0");
    v.suiWithheld = QStringLiteral("1");
    v.suiRate = QStringLiteral(".003825");
    v.suiBase = QStringLiteral("36200.00");
    return v;
}

// The employee number is padded to the width of its key, so 1 becomes 0001. Passing "0" for
// remitsSst gives an employer that does not remit social security, and a blank streetMark opens
// the window without the street warning.
EmployeeValues maintenanceValues(int eeno, const QString& remitsSst = QStringLiteral("1")) {
    EmployeeValues v;
    v.employeeOrder = QStringLiteral("E");
    v.employerKey = QStringLiteral("0001");
    v.employeeKey = zeroPad(eeno, 4);
    v.employerName = QStringLiteral("Acme Tools");
    v.employerType = QStringLiteral("R");
    for (auto* f : {&v.remitsFuta, &v.remitsFit, &v.remitsMed, &v.remitsSit, &v.remitsSui}) *f = QStringLiteral("1");
    v.remitsSst = remitsSst;
    for (auto* f : {&v.remitsSdi, &v.remitsOther, &v.remitsLocal1, &v.remitsLocal2}) *f = QStringLiteral("0");
    v.streetMark = QStringLiteral(" ");
    return v;
}

class EmployeeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        // The windows get no database path from the tests, so the folder has to be current before
        // one of them loads.
        QDir::setCurrent(tdb.folder());
        tdb.addEmployer(1);
    }
    // The current folder belongs to the whole process and would otherwise carry over into later
    // tests.
    void TearDown() override { QDir::setCurrent(previous_); }
    TestDatabase tdb;
    QString previous_;
    // Lives as long as the fixture, so dates stamped by a window can be checked exactly.
    drive::FixedToday today{QDate(2021, 5, 4)};
};

// Fills the General card of the new-employee window and saves it.
void typeNewEmployee(EmployeeAddWindow& w, const QString& last, const QString& ssn) {
    // Leaves the gender and the click on cmdUpdateEe to the caller, which can first script the
    // boxes it expects.
    drive::setText(&w, QStringLiteral("ioLN"), last);
    drive::setText(&w, QStringLiteral("ioFN"), QStringLiteral("Pat"));
    drive::setText(&w, QStringLiteral("ioSSN"), ssn);
    drive::setText(&w, QStringLiteral("ioSTR"), QStringLiteral("12 Main St"));
    drive::setText(&w, QStringLiteral("ioCITY"), QStringLiteral("Newark"));
    drive::setText(&w, QStringLiteral("ioZIP"), QStringLiteral("07102"));
}

TEST_F(EmployeeWindowsTest, NewEmployeeOpenAndCloseWritesNothing) {
    // Nothing is queued in it, so any message box fails this test.
    drive::ScriptedMessages boxes;
    EmployeeAddValues v = addValues(QStringLiteral("TX"));
    EmployeeAddWindow w(&v);
    w.load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Add employee to Acme Tools "));
    EXPECT_FALSE(drive::isVisible(&w, QStringLiteral("frameGender")));
    // The employer does not remit this tax, so its switch cannot be used.
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cbSDI_FLG")));
    EXPECT_TRUE(drive::isChecked(&w, QStringLiteral("cbSUI_WHFLG")));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioSUI_PCT")), QStringLiteral("0.003825"));
    drive::click(&w, QStringLiteral("cmdCancel"));
    // The window was never shown, so the request to close is what can be checked.
    EXPECT_TRUE(w.closeRequested());
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM EE")), 0);
    // count() returns the number a query yields, here the counter itself. Opening and cancelling
    // must not use up an employee number.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT NextENo FROM NextID")), 0);
}

TEST_F(EmployeeWindowsTest, NewEmployeeNeedsGenderInNewJerseyAndKeepsTheDefaults) {
    drive::ScriptedMessages boxes;
    EmployeeAddValues v = addValues(QStringLiteral("NJ"));
    // Differs from the "1" in addValues, to show that the box follows the employer and is not
    // simply ticked.
    v.fitWithheld = QStringLiteral("0");
    EmployeeAddWindow w(&v);
    w.load();
    EXPECT_FALSE(drive::isChecked(&w, QStringLiteral("cbFIT_WHFLG")));  // the employer's default
    typeNewEmployee(w, QStringLiteral("Young"), QStringLiteral("111223333"));
    drive::choose(&w, QStringLiteral("W2_SUI_Combo"), 1);
    boxes->expect(QStringLiteral("Please specify gender."), QStringLiteral("Employee Maintenance"), MsgStyle::Warning);
    drive::click(&w, QStringLiteral("cmdUpdateEe"));
    // The refusal leaves the window open with its contents, so the second try below needs only the
    // gender.
    EXPECT_FALSE(w.closeRequested());
    drive::click(&w, QStringLiteral("optFemale"));
    drive::click(&w, QStringLiteral("cmdUpdateEe"));
    // Stops here if nothing was saved, since addedEmployee() is needed to find the row.
    ASSERT_TRUE(w.closeRequested());
    auto db = tdb.open();
    const auto ee = db.selectOne(QStringLiteral("SELECT * FROM EE WHERE EENO = ?"), {w.addedEmployee()}, QStringLiteral("EE"));
    ASSERT_TRUE(ee);
    EXPECT_EQ(ee->text(QStringLiteral("SEX")), QStringLiteral("F"));
    EXPECT_EQ(ee->text(QStringLiteral("FIT_WHFLG")), QStringLiteral("N"));
    EXPECT_EQ(ee->rate(QStringLiteral("SUI_PCT")), *Rate::parse(QStringLiteral("0.003825")));
    // Handed over as .006 and stored as the same number.
    EXPECT_EQ(ee->rate(QStringLiteral("FUT_PCT")), *Rate::parse(QStringLiteral("0.006")));
    // A tax that is not remitted is stored as "N" for both its switches, not left empty.
    EXPECT_EQ(ee->text(QStringLiteral("SDI_FLG")), QStringLiteral("N"));
    EXPECT_EQ(ee->text(QStringLiteral("SDI_WHFLG")), QStringLiteral("N"));
    EXPECT_EQ(ee->text(QStringLiteral("W2_SUI_Code")), QStringLiteral("1"));
    // Nobody touched this list, and its preset entry is stored too.
    EXPECT_EQ(ee->text(QStringLiteral("W2_DC_Code")), QStringLiteral("1"));
    EXPECT_EQ(ee->text(QStringLiteral("HSE_EMP")), QStringLiteral("N"));
    EXPECT_EQ(ee->date(QStringLiteral("DTLMT")), QDate(2021, 5, 4));
    // Both dates were left open and are stored as the far ends of the range, as in the field
    // checks of the employee rules.
    EXPECT_EQ(ee->date(QStringLiteral("DOH")), QDate(1940, 1, 1));
    EXPECT_EQ(ee->date(QStringLiteral("SEPDATE")), QDate(2039, 12, 31));
    EXPECT_EQ(ee->text(QStringLiteral("TAXST")), QStringLiteral("NJ"));

    // The same SSN again asks first; No adds nothing.
    EmployeeAddWindow again(&v);
    again.load();
    typeNewEmployee(again, QStringLiteral("Young"), QStringLiteral("111223333"));
    drive::click(&again, QStringLiteral("optMale"));
    boxes->expect(QStringLiteral("An employee with this Social Security Number already exists! Do you want to add this "
                                 "employee anyway? "),
                  QStringLiteral("Duplicate record found..."), MsgStyle::YesNo | MsgStyle::Question, MsgResult::No);
    drive::click(&again, QStringLiteral("cmdUpdateEe"));
    // No returns to the open window, where the number can still be corrected.
    EXPECT_FALSE(again.closeRequested());
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM EE")), 1);
}

TEST_F(EmployeeWindowsTest, NewEmployeeRefusesANonNumericFutaTextAndPadsNames) {
    drive::ScriptedMessages boxes;
    EmployeeAddValues v = addValues(QStringLiteral("TX"));
    // The letter o in the middle makes the text unreadable as a number.
    v.futaRate = QStringLiteral(".0o6");
    EmployeeAddWindow w(&v);
    w.load();
    typeNewEmployee(w, QStringLiteral("Young"), QStringLiteral("111223333"));
    // A FUTA rate that is not a number is refused, not stored as 0.
    boxes->expect(QStringLiteral("The employer's FUTA rate or wage base is not a number. Correct it on the employer's "
                                 "Federal card, then add the employee."),
                  QStringLiteral("Employee Adds"), MsgStyle::Warning);
    drive::click(&w, QStringLiteral("cmdUpdateEe"));
    EXPECT_FALSE(w.closeRequested());
    // The refusal comes before a number is drawn, so the counter stays at 0.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT NextENo FROM NextID")), 0);
    // The window keeps the pointer to v and reads this rate when saving, so a change made after
    // load() is enough for the next click to succeed.
    v.futaRate = QStringLiteral(".006");
    // Typed in small letters into the list's box and left.
    auto* state = drive::controlAs<QComboBox>(&w, QStringLiteral("comboState1"));
    state->lineEdit()->setText(QStringLiteral("tx"));
    // Leaving the field is what turns the letters into capitals, and setText alone does not signal
    // that.
    emit state->lineEdit()->editingFinished();
    EXPECT_EQ(state->currentText(), QStringLiteral("TX"));
    drive::click(&w, QStringLiteral("cmdUpdateEe"));
    ASSERT_TRUE(w.closeRequested());
    auto db = tdb.open();
    // Reads one column as stored, without trimming, so that padding shows. The column name is put
    // into the statement because SQL parameters can only carry values.
    const auto raw = [&](const char* column) {
        return db.scalar(QStringLiteral("SELECT %1 FROM EE WHERE EENO = ?").arg(QString::fromLatin1(column)),
                         {w.addedEmployee()})
            .toString();
    };
    EXPECT_EQ(raw("ST_STATE"), QStringLiteral("TX"));
    // Empty boxes are blanks, as the maintenance window writes them.
    EXPECT_EQ(raw("MN"), QString(15, u' '));
    EXPECT_EQ(raw("SUF"), QString(4, u' '));
    // The name is padded to 20 characters as well, so comparisons with the column must trim or
    // pad.
    EXPECT_EQ(raw("LN"), QStringLiteral("Young").leftJustified(20));
}

TEST_F(EmployeeWindowsTest, MaintenanceLoadsEveryEmployeeWhole) {
    tdb.addEmployee(EmployeeSpec{1, 1, QStringLiteral("Adams"), QStringLiteral("Ann"), QStringLiteral("111111111")});
    tdb.addEmployee(EmployeeSpec{2, 1, QStringLiteral("Baker"), QStringLiteral("Bob"), QStringLiteral("222222222")});
    {
        auto db = tdb.open();
        // Gives the first employee entries that the second one lacks. Anything not cleared when
        // stepping forward would then show up below.
        db.exec(QStringLiteral("UPDATE EE SET DECEASED = 'Y', EEL1_NAME = 'CITYTAX', W2_DC_Code = '2' WHERE EENO = 1"));
    }
    drive::ScriptedMessages boxes;
    EmployeeValues v = maintenanceValues(1, QStringLiteral("0"));
    EmployeeWindow w(&v);
    w.load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Details for employee of Acme Tools "));
    EXPECT_TRUE(drive::isChecked(&w, QStringLiteral("chkDECEASED")));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioLocal1J")), QStringLiteral("CITYTAX"));
    // The employer does not remit social security: the switch is off and disabled.
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cbSST_FLG")));
    EXPECT_FALSE(drive::isChecked(&w, QStringLiteral("cbSST_FLG")));
    auto* tabs = drive::controlAs<QTabWidget>(&w, QStringLiteral("EmployeeTabs"));
    // Nothing has been changed yet, so switching cards asks no question.
    tabs->setCurrentIndex(1);
    boxes->expect(QStringLiteral(" Update completed "), QStringLiteral("Employee Maintenance"), MsgStyle::Information);
    drive::click(&w, QStringLiteral("cmdT1Apply"));
    {
        auto db = tdb.open();
        const auto ee = db.selectOne(QStringLiteral("SELECT * FROM EE WHERE EENO = 1"), {}, QStringLiteral("EE"));
        // Saving stores the switches as they are shown, so the disabled ones are written as "N".
        EXPECT_EQ(ee->text(QStringLiteral("SST_FLG")), QStringLiteral("N"));
        EXPECT_EQ(ee->text(QStringLiteral("SST_WHFLG")), QStringLiteral("N"));
    }

    // A changed card is offered for saving before the next employee replaces it.
    drive::setText(&w, QStringLiteral("ioCITY"), QStringLiteral("Austin"));
    // One click on cmdGoForward raises both boxes in this order: the question, then the
    // confirmation of the save. Only after that does the window move on.
    boxes->expect(QStringLiteral(" Save the changes you made on the General card? "), QStringLiteral("Employee Maintenance"),
                  MsgStyle::YesNo | MsgStyle::Question, MsgResult::Yes);
    boxes->expect(QStringLiteral(" Update completed "), QStringLiteral("Employee Maintenance"), MsgStyle::Information);
    drive::click(&w, QStringLiteral("cmdGoForward"));
    // Read over a new connection, so the change has really reached the database.
    EXPECT_EQ(tdb.open().scalar(QStringLiteral("SELECT CITY FROM EE WHERE EENO = 1")).toString().trimmed(),
              QStringLiteral("Austin"));
    EXPECT_EQ(w.currentEmployee(), 2);
    EXPECT_EQ(drive::text(&w, QStringLiteral("iohdgLN")), QStringLiteral("Baker"));
    // From here on, each control must show the second employee's empty or preset entry, not what
    // the first one left behind.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioCITY")), QString());
    EXPECT_FALSE(drive::isChecked(&w, QStringLiteral("chkDECEASED")));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioLocal1J")), QString());
    EXPECT_EQ(drive::text(&w, QStringLiteral("W2_DC_Combo")), QStringLiteral(" None  "));
    boxes->expect(QStringLiteral(" End of employees! "), QStringLiteral("Employee Maintenance"), MsgStyle::Information);
    drive::click(&w, QStringLiteral("cmdGoForward"));
    // The refusal at the end of the list leaves the current employee in place.
    EXPECT_EQ(w.currentEmployee(), 2);

    // A changed card asks when another card is chosen; No puts it back.
    tabs->setCurrentIndex(0);
    drive::setText(&w, QStringLiteral("ioCITY"), QStringLiteral("Elsewhere"));
    boxes->expect(QStringLiteral(" Save the changes you made on the General card? "), QStringLiteral("Employee Maintenance"),
                  MsgStyle::YesNo | MsgStyle::Question, MsgResult::No);
    // Changing the index raises the question at once, inside this call, just as a click on the tab
    // would.
    tabs->setCurrentIndex(1);
    // No discards the typed city and restores the loaded one, which was empty.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioCITY")), QString());
    tabs->setCurrentIndex(0);

    // A separation date before the hire date is refused.
    drive::setText(&w, QStringLiteral("ioSEPDATE"), QStringLiteral("01/01/10"));
    boxes->expect(QStringLiteral("Separation date cannot precede date of hire."), QStringLiteral("Employee Maintenance"),
                  MsgStyle::Warning);
    drive::click(&w, QStringLiteral("cmdT0Apply"));
    // Closes without a question although the refused date is still on the card; a question here
    // would fail the test.
    drive::click(&w, QStringLiteral("cmdCancel"));
    // The key is written back, so the opener learns which employee was shown last, not which one
    // it asked for.
    EXPECT_EQ(v.employeeKey.text(), QStringLiteral("0002"));
}

TEST_F(EmployeeWindowsTest, StreetMarkOpensOnTheGeneralCardWithTheWarning) {
    tdb.addEmployee(EmployeeSpec{});
    // 38 characters, of which the first 22 fit.
    const QString street = QStringLiteral("1234 Long Industrial Parkway Suite 900");
    {
        auto db = tdb.open();
        db.exec(QStringLiteral("UPDATE EE SET STR = ? WHERE EENO = 1"), {street});
    }
    drive::ScriptedMessages boxes;
    // Scripted before the window is built, because load() raises this box.
    boxes->expect(QStringLiteral("The Street field contains more than 22 characters - truncation of this field will occur "
                                 "when this employee's information is exported to O&V W2."),
                  QStringLiteral("Employee Maintenance is required"), MsgStyle::Warning);
    EmployeeValues v = maintenanceValues(1);
    v.streetMark = QStringLiteral("X");
    EmployeeWindow w(&v);
    w.load();
    EXPECT_EQ(drive::controlAs<QTabWidget>(&w, QStringLiteral("EmployeeTabs"))->currentIndex(), 0);
    // The part that would be lost is selected, here the 16 characters "arkway Suite 900".
    EXPECT_EQ(drive::controlAs<QLineEdit>(&w, QStringLiteral("ioSTR"))->selectedText(), street.mid(22));
}

TEST_F(EmployeeWindowsTest, PayRecordsShowDeleteExportAndDataSheet) {
    tdb.addEmployee(EmployeeSpec{});
    {
        auto db = tdb.open();
        // Three equal records make the running totals easy to follow: 1,000.00, 2,000.00 and
        // 3,000.00.
        for (const QDate& d : {QDate(2021, 1, 8), QDate(2021, 1, 15), QDate(2021, 1, 22)}) {
            payroll::PayEntry e;
            e.taxableWages = dollars("1000.00");
            payroll::enterPayRecord(db, 1, d, e, payroll::TaxSwitches{});
        }
        db.exec(QStringLiteral("INSERT INTO PRDED (PDEENO, PDDATE, PDID) VALUES (1, '2021-01-08', 'A')"));
        db.exec(QStringLiteral("UPDATE NextID SET Prseq = 'X'"));  // neither order: newest first, stored as "N"
    }
    drive::ScriptedMessages boxes;
    drive::RecordingWindows opened;
    // Filled by the handlers below with copies, since the structs belong to the window that opens
    // the other one and need not last beyond the call.
    std::optional<paydetail::PayDetailValues> shown;
    std::optional<employers::ExportValues> exported;
    // The handler replaces the pay record window, so nothing is shown and the click returns
    // straight away.
    opened.onOpen(QStringLiteral("PAYDETAIL"), [&](const drive::RecordingWindows::Call& c, QWidget*) {
        shown = *c.valuesAs<paydetail::PayDetailValues>();
    });
    opened.onOpen(QStringLiteral("DBFEXPORT"), [&](const drive::RecordingWindows::Call& c, QWidget*) {
        exported = *c.valuesAs<employers::ExportValues>();
    });
    EmployeeValues v = maintenanceValues(1);
    EmployeeWindow w(&v);
    w.load();
    auto* grid = drive::controlAs<ui::Grid>(&w, QStringLiteral("sfPayrecs"));
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->field(0, QStringLiteral("PDATE")), QStringLiteral("01/22/21"));  // newest first
    EXPECT_TRUE(drive::isChecked(&w, QStringLiteral("SortNewest")));
    EXPECT_EQ(tdb.open().scalar(QStringLiteral("SELECT Prseq FROM NextID")).toString(), QStringLiteral("N"));

    boxes->expect(QStringLiteral(" Please select the employee you want to display. "), QStringLiteral("Employee Maintenance"),
                  MsgStyle::Information);
    // No row is selected yet, so this only brings up the message. The count of one opening after
    // the next click confirms it.
    drive::click(&w, QStringLiteral("cmdShowPrV"));
    // With the newest first, row 1 is January 15.
    grid->selectRow(1);
    drive::click(&w, QStringLiteral("cmdShowPrV"));
    ASSERT_EQ(opened.count(QStringLiteral("PAYDETAIL")), 1);
    // Back from the pay record the list is read again and keeps that record selected.
    EXPECT_EQ(grid->selectedRow(), 1);
    ASSERT_TRUE(shown);
    const auto* pv = &*shown;
    EXPECT_EQ(pv->mode.text(), QStringLiteral("S"));
    EXPECT_EQ(pv->payDate.text(), QStringLiteral("01/15/21"));
    EXPECT_EQ(pv->callerCode.text(), QStringLiteral("EE"));
    EXPECT_EQ(pv->ssn.text(), QStringLiteral("123456789"));
    EXPECT_EQ(pv->remitsSui.text(), QStringLiteral("1"));
    EXPECT_EQ(pv->remitsSdi.text(), QStringLiteral("0"));
    EXPECT_EQ(pv->employeeKey.text(), QStringLiteral("0001"));
    EXPECT_EQ(pv->employerName.trimmed(), QStringLiteral("Acme Tools"));
    // These two carry the names of database columns rather than the tax names themselves.
    EXPECT_EQ(pv->otherNameField.text(), QStringLiteral("EEOTNAME"));
    EXPECT_EQ(pv->local2NameField.text(), QStringLiteral("EEL2NAME"));
    EXPECT_EQ(pv->lastName.trimmed(), QStringLiteral("Adams"));
    EXPECT_EQ(pv->firstName.trimmed(), QStringLiteral("Ann"));
    EXPECT_EQ(pv->taxingState.text(), QStringLiteral("TX"));
    // Values this caller does not supply arrive as blanks of the field's full width, so a test for
    // empty text would miss them.
    EXPECT_EQ(pv->employerKey.text(), QStringLiteral("    "));
    EXPECT_EQ(pv->employeeOrder.text(), QStringLiteral(" "));
    EXPECT_EQ(pv->employerType.text(), QStringLiteral(" "));

    drive::click(&w, QStringLiteral("SortOldest"));
    EXPECT_EQ(grid->field(0, QStringLiteral("PDATE")), QStringLiteral("01/08/21"));
    // The order has been turned round, so the same row index now means January 8.
    grid->selectRow(0);
    boxes->expect(QStringLiteral(" Delete Pay record dated 01/08/21?"), QStringLiteral("Employee Maintenance"),
                  MsgStyle::OkCancel | MsgStyle::Question, MsgResult::Ok);
    drive::click(&w, QStringLiteral("cmdDeletePr"));
    EXPECT_EQ(grid->rows(), 2);
    {
        auto db = tdb.open();
        // January 22 stood at 3,000.00 and loses the 1,000.00 of the deleted record before it.
        EXPECT_EQ(payroll::findPayRecord(db, 1, QDate(2021, 1, 22))->ytd.fit, dollars("2000.00"));
    }
    // The deduction entered for January 8 went with its pay record.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PRDED")), 0);

    drive::click(&w, QStringLiteral("cmdExport"));
    ASSERT_EQ(opened.count(QStringLiteral("DBFEXPORT")), 1);
    ASSERT_TRUE(exported);
    const auto* ev = &*exported;
    EXPECT_EQ(ev->employeeCount.text(), QStringLiteral("0001"));
    EXPECT_EQ(ev->employerKey.text(), QStringLiteral("0001"));
    EXPECT_EQ(ev->employeeKey.text(), QStringLiteral("0001"));
    EXPECT_EQ(ev->mode.text(), QStringLiteral("2"));
    // For the export of one employee, this field carries the employee's name instead of the
    // employer's.
    EXPECT_EQ(ev->employerName.trimmed(), QStringLiteral("Adams, Ann"));

    // Two records that both show "00/00/00": the first in date order goes.
    {
        auto db = tdb.open();
        // Both dates are shown as zeros, so the text in the grid cannot tell which record is
        // meant.
        for (const char* d : {"0001-01-01", "1940-01-01"})
            db.exec(QStringLiteral("INSERT INTO PR (EENO, PDATE, QNO, QYR) VALUES (1, ?, '1', '2021')"),
                    {QString::fromLatin1(d)});
    }
    // This order is already chosen, but the click reads the list again and brings in the rows just
    // inserted.
    drive::click(&w, QStringLiteral("SortOldest"));
    ASSERT_EQ(grid->field(0, QStringLiteral("PDATE")), QStringLiteral("00/00/00"));
    grid->selectRow(0);
    boxes->expect(QStringLiteral(" Delete Pay record dated 00/00/00?"), QStringLiteral("Employee Maintenance"),
                  MsgStyle::OkCancel | MsgStyle::Question, MsgResult::Ok);
    drive::click(&w, QStringLiteral("cmdDeletePr"));
    // The row on the first line is the one deleted, and the other record with the same text stays.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PR WHERE PDATE = '0001-01-01'")), 0);
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PR WHERE PDATE = '1940-01-01'")), 1);

    std::optional<printing::Document> sheet;
    // Hands the finished document to the test. The hook is static, so it applies to every
    // EmployeeWindow until it is reset.
    EmployeeWindow::setPreviewHook([&](const printing::Document& d) { sheet = d; });
    drive::click(&w, QStringLiteral("PrintEe"));
    // Has to come before the check below, which may leave the test early: the hook holds a
    // reference to the local sheet.
    EmployeeWindow::setPreviewHook({});
    ASSERT_TRUE(sheet);
    const printing::Page& page = sheet->pages.at(0);
    EXPECT_EQ(sheet->title, QStringLiteral("Print Employee Listing "));
    EXPECT_EQ(page.at(1.0, 1.0)->text, QStringLiteral(" - EMPLOYEE DATA SHEET - "));
    // Exactly one match each, so an entry that is missing fails the test and so does one printed
    // twice.
    EXPECT_EQ(page.find(QStringLiteral("Adams, Ann")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("123-45-6789")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("0.0620")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("142800.00")).size(), 1u);
}

}  // namespace
}  // namespace ovaft::employees
