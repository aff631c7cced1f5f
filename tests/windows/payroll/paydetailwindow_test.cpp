/*
 * Drives the pay window through its named controls, as a person would, and checks its fields,
 * message boxes and stored pay records. Each message box is scripted before the action that raises
 * it, so the order of the expect and answer calls is the order of the dialogue. The values object
 * and the test database outlive the window, which works through a pointer to the values. The last
 * test runs a full quarter of payroll for two employees and compares each stored record with the
 * computing core's own result.
 */
#include "windows/payroll/paydetail.h"

#include "windows/employees/employeeadd.h"

#include "fixture.h"
#include "payroll/payrecords.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ovaft::paydetail {
namespace {

using testing::EmployeeSpec;
using testing::payDetailForPayroll;
using testing::payDetailFromEmployee;
using testing::TestDatabase;
using testing::dollars;
namespace MsgResult = ui::MsgResult;
namespace MsgStyle = ui::MsgStyle;
namespace drive = ui::test;

// Only the opening words of the date hint are kept, because the quarter test matches that box with
// startsWith and leaves the rest of its text open.
const QString kDateIntroStart = QStringLiteral("Please enter date for payroll adds.");

class PayDetailWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory belongs to the whole process, so the old one is remembered here
        // and put back in TearDown; otherwise later tests would start in this test's folder.
        previous_ = QDir::currentPath();
        QDir::setCurrent(tdb.folder());
        tdb.addEmployer(1);
        tdb.addEmployee(EmployeeSpec{});
    }
    void TearDown() override { QDir::setCurrent(previous_); }
    // Members are destroyed after TearDown has run, so the process has already left the folder
    // when the database object goes away.
    TestDatabase tdb;
    QString previous_;
};

// Walks one add from rejected dates to a cancelled record. An accepted date inserts the record at
// once, so the row count tells at each stage whether the window has written anything.
TEST_F(PayDetailWindowTest, PayDateEdgeCasesAndCancelAdd) {
    drive::ScriptedMessages boxes;
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    // The window keeps the address of v, so v must be declared first and live longer than the
    // window.
    PayDetailWindow w(&v);
    w.load();
    ASSERT_FALSE(w.closeRequested());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Details for employee of Acme Tools "));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("01/01/21"));
    // Until a date is accepted the totals shown are those before the new record, hence the
    // different frame title from the one an existing record gets.
    EXPECT_EQ(drive::text(&w, QStringLiteral("frameQTD")), QStringLiteral("prior QTD"));
    boxes->expect(
        QStringLiteral("Date not valid. Format is mm/dd/yy. You may enter the date separators, but you do not need to do "
                       "so. The separators will be inserted automatically when you press the \"tab\" or \"enter\" key. "
                       "Also, you do not need to backspace over or delete the date that is shown - just start keying in "
                       "the date you want. As soon as you start keying you will overwrite the previous date."),
        QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning);
    // There is no month 13, so this fails as a date and gets the format message, not the range
    // message.
    drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("13/01/21"));
    // Both values lie one day outside the range: 12/31/20 is the day before 01/01/21 and 040122 is
    // the day after 03/31/22. The second is typed without separators, so that form reaches the
    // range check too.
    for (const char* outside : {"12/31/20", "040122"}) {
        boxes->expect(QStringLiteral("Date must be in range from 01/01/21 to 03/31/22"),
                      QStringLiteral("Date out of range for reporting in 2021 ..."), MsgStyle::Warning);
        drive::setText(&w, QStringLiteral("ioPDATE"), QString::fromLatin1(outside));
    }
    // Three refused dates must leave no row behind, since the insert waits for a valid one.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PR")), 0);

    // The last allowed day is accepted, so the upper limit is inclusive. The field then shows the
    // separators that were not typed.
    drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("033122"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("03/31/22"));
    // Once the record exists under this date, the date can no longer be edited.
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("ioPDATE")));
    {
        auto db = tdb.open();
        // A separate connection sees the row, so it is already stored before any amount is typed.
        // Quarter and year come from the pay date: 03/31/22 gives quarter 1 of 2022, although 2021
        // is the reporting year.
        const auto r = db.selectOne(QStringLiteral("SELECT QNO, QYR FROM PR WHERE EENO = 1"), {}, QStringLiteral("PR"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text(QStringLiteral("QNO")), QStringLiteral("1"));
        EXPECT_EQ(r->text(QStringLiteral("QYR")), QStringLiteral("2022"));
    }

    // The federal withholding may not reach the wages.
    drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("500"));
    // Derived as soon as the wages are entered: 500.00 x 0.062 = 31.00.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_SSWH")), QStringLiteral("31.00"));
    boxes->expect(QStringLiteral(" Withholding equals or exceeds base pay "), QStringLiteral("Payroll add"),
                  MsgStyle::Warning);
    // Exactly the 500.00 of wages, the smallest withholding that is refused; equality counts as
    // too much.
    drive::setText(&w, QStringLiteral("ioPP_FITWH"), QStringLiteral("500.00"));
    boxes->expect(QStringLiteral(" Entry must be numeric "), QStringLiteral("Payroll add"), MsgStyle::Warning);
    // The second character is the letter o, so the entry looks like 50 but is not a number.
    drive::setText(&w, QStringLiteral("ioPP_DC"), QStringLiteral("5o"));

    // A row was inserted for the accepted date, so leaving needs a confirmation. No keeps the
    // window open with the add still pending.
    boxes->expect(QStringLiteral("Cancel add?"), QStringLiteral("Payroll adds"), MsgStyle::YesNo | MsgStyle::Question,
                  MsgResult::No);
    drive::click(&w, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(w.closeRequested());
    // The close box asks the same.
    boxes->expect(QStringLiteral("Cancel add?"), QStringLiteral("Payroll adds"), MsgStyle::YesNo | MsgStyle::Question,
                  MsgResult::Yes);
    w.close();
    EXPECT_TRUE(w.closeRequested());
    // Yes removes the row that the accepted date had inserted, which brings the count back to
    // zero.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PR")), 0);
}

// Covers an employee with a separation date and a date that already has a record. The first is
// only a notice and the add goes on; the second refuses the date.
TEST_F(PayDetailWindowTest, DuplicateDateAndInactiveEmployee) {
    {
        // The braces end this connection's life before the window is created.
        auto db = tdb.open();
        payroll::PayEntry e;
        e.taxableWages = dollars("100.00");
        payroll::enterPayRecord(db, 1, QDate(2021, 2, 5), e, payroll::TaxSwitches{});
        db.exec(QStringLiteral("UPDATE EE SET SEPDATE = '2021-06-30' WHERE EENO = 1"));
    }
    drive::ScriptedMessages boxes;
    // Scripted before load because the notice comes up while the window is loading.
    boxes->expect(QStringLiteral(" This employee is inactive/separated "), QStringLiteral("Add Pay Record"),
                  MsgStyle::Information);
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    PayDetailWindow w(&v);
    w.load();
    boxes->expect(QStringLiteral("A pay record for this date already exists! "), QStringLiteral("Duplicate record found..."),
                  MsgStyle::Warning);
    drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("02/05/21"));
    // A refused duplicate leaves the date open for another try, and no row of this window's own
    // exists yet.
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("ioPDATE")));
    drive::click(&w, QStringLiteral("cmdCancel"));  // nothing inserted: closes without a question
    EXPECT_TRUE(w.closeRequested());
}

// Follows one existing record through looking, printing and changing. The record sits between two
// others, so the test sees both what it builds on and what must be re-totalled after it.
TEST_F(PayDetailWindowTest, LookChangeAndPrint) {
    {
        auto db = tdb.open();
        for (auto [d, wg] : {std::pair{QDate(2021, 1, 8), "1000.00"}, std::pair{QDate(2021, 1, 15), "1000.00"},
                             std::pair{QDate(2021, 1, 22), "1000.00"}}) {
            payroll::PayEntry e;
            e.taxableWages = dollars(wg);
            e.federalWithheld = dollars("50.00");
            payroll::enterPayRecord(db, 1, d, e, payroll::TaxSwitches{});
        }
    }
    drive::ScriptedMessages boxes;
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/15/21"));
    PayDetailWindow w(&v);
    w.load();
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("01/15/21"));
    // Totals run up to and including the record shown: 1000.00 for 01/08 plus 1000.00 for 01/15,
    // without the later 01/22.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioQTD_FIT")), QStringLiteral("2000.00"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("frameQTD")), QStringLiteral("Quarter-to-date"));
    // A record opened for looking offers no save until changing is switched on.
    EXPECT_FALSE(drive::isVisible(&w, QStringLiteral("cmdAddPr")));

    std::optional<printing::Document> printed;
    // The hook receives the document the window prints, so the test can search its pages.
    PayDetailWindow::setPreviewHook([&](const printing::Document& d) { printed = d; });
    drive::click(&w, QStringLiteral("PrintPayroll"));
    // The hook is static and its lambda refers to the local variable printed, so it must be
    // cleared before that variable goes out of scope.
    PayDetailWindow::setPreviewHook({});
    ASSERT_TRUE(printed);
    // Exactly one match: the date must be on the first page and must not be printed twice.
    EXPECT_EQ(printed->pages.at(0).find(QStringLiteral("01/15/21")).size(), 1u);

    drive::click(&w, QStringLiteral("cmdEnableChg"));
    EXPECT_TRUE(drive::isVisible(&w, QStringLiteral("cmdAddPr")));
    drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("1500.00"));
    // Derived against the record before it, not against the record's own totals.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_SSWH")), QStringLiteral("93.00"));
    // Moving on would drop the typed change: No keeps it on the window.
    boxes->expect(QStringLiteral("Cancel changes?"), QStringLiteral("Payroll adds"), MsgStyle::YesNo | MsgStyle::Question,
                  MsgResult::No);
    drive::click(&w, QStringLiteral("GoForwardPay"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("01/15/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_FIT")), QStringLiteral("1500.00"));
    // No more boxes are scripted: saving a change made in this mode closes the window without a
    // question.
    drive::click(&w, QStringLiteral("cmdAddPr"));
    EXPECT_TRUE(w.closeRequested());
    auto db = tdb.open();
    const auto last = payroll::findPayRecord(db, 1, QDate(2021, 1, 22));
    // The later record takes in the change made to the one before it: 1000.00 + 1500.00 + 1000.00
    // = 3500.00.
    EXPECT_EQ(last->qtd.fit, dollars("3500.00"));
    EXPECT_EQ(last->ytd.ss, dollars("3500.00"));
    // Withholding was not edited, so the three amounts of 50.00 still add up to 150.00.
    EXPECT_EQ(last->ytd.fitwh, dollars("150.00"));
}

// The counterpart of answering No: with Yes the window moves, and the typed 1500.00 reaches
// neither the field nor the database.
TEST_F(PayDetailWindowTest, MovingOffAChangedRecordDropsTheChangeOnlyAfterYes) {
    {
        auto db = tdb.open();
        for (const QDate& d : {QDate(2021, 1, 8), QDate(2021, 1, 15)}) {
            payroll::PayEntry e;
            e.taxableWages = dollars("1000.00");
            payroll::enterPayRecord(db, 1, d, e, payroll::TaxSwitches{});
        }
    }
    drive::ScriptedMessages boxes;
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/15/21"));
    PayDetailWindow w(&v);
    w.load();
    drive::click(&w, QStringLiteral("cmdEnableChg"));
    drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("1500.00"));
    boxes->expect(QStringLiteral("Cancel changes?"), QStringLiteral("Payroll adds"), MsgStyle::YesNo | MsgStyle::Question,
                  MsgResult::Yes);
    drive::click(&w, QStringLiteral("GoBackwardPay"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("01/08/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_FIT")), QStringLiteral("1000.00"));
    // Moving also ends the change mode, so the save button is hidden again.
    EXPECT_FALSE(drive::isVisible(&w, QStringLiteral("cmdAddPr")));
    // Looking again: moving asks nothing.
    drive::click(&w, QStringLiteral("GoForwardPay"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_FIT")), QStringLiteral("1000.00"));
    auto db = tdb.open();
    // Read through a fresh connection to prove that the stored record, and not just the display,
    // kept its old wages.
    EXPECT_EQ(payroll::findPayRecord(db, 1, QDate(2021, 1, 15))->pp.fit, dollars("1000.00"));
}

// With FIT_FLG at N the wages count for social security but not as federal wages. The window must
// keep the typed figure as the input of each derivation, and only the stored record gets zero.
TEST_F(PayDetailWindowTest, TypedWagesStayWhenTheyAreNotReportedAsFederalWages) {
    {
        auto db = tdb.open();
        db.exec(QStringLiteral("UPDATE EE SET FIT_FLG = 'N' WHERE EENO = 1"));
    }
    drive::ScriptedMessages boxes;
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    PayDetailWindow w(&v);
    w.load();
    drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("020521"));
    drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("500"));
    // If the field took over the reported zero, the next derivation would start from nothing and
    // lose the wages.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_FIT")), QStringLiteral("500.00"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_SS")), QStringLiteral("500.00"));
    // A second derivation still starts from the typed wages.
    drive::setText(&w, QStringLiteral("ioPP_DC"), QStringLiteral("0"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_SSWH")), QStringLiteral("31.00"));
    drive::click(&w, QStringLiteral("cmdAddPr"));
    EXPECT_TRUE(w.closeRequested());
    auto db = tdb.open();
    const auto saved = payroll::findPayRecord(db, 1, QDate(2021, 2, 5));
    ASSERT_TRUE(saved);
    // Only here does the flag take effect on the federal wages; the social security wages and the
    // tax on them are stored in full.
    EXPECT_EQ(saved->pp.fit, Money());
    EXPECT_EQ(saved->pp.ss, dollars("500.00"));
    EXPECT_EQ(saved->pp.sswh, dollars("31.00"));
}

// Checks what carries over between two employees of one run: the date is offered again, the
// amounts are not.
TEST_F(PayDetailWindowTest, NextEmployeeOfAPayrollRunStartsFromTheDateJustUsed) {
    tdb.addEmployee(EmployeeSpec{2, 1, QStringLiteral("Baker"), QStringLiteral("Bob"), QStringLiteral("222222222")});
    drive::ScriptedMessages boxes;
    PayDetailValues v = payDetailForPayroll(1, QStringLiteral("E"));
    PayDetailWindow w(&v);
    // answer() gives only the reply, with no check of the box's text, unlike expect(). Both
    // replies are needed before load, which raises the two boxes.
    boxes->answer(MsgResult::Yes);  // start with Adams
    boxes->answer(MsgResult::Ok);   // the date hint
    w.load();
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("01/01/21"));
    drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("020521"));
    drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("100"));
    boxes->expect(QStringLiteral("Continue to next employee?"), QStringLiteral("Payroll adds"),
                  MsgStyle::YesNo | MsgStyle::Question, MsgResult::Yes);
    drive::click(&w, QStringLiteral("cmdAddPr"));
    // The window writes its move back into the caller's values, so the key there follows the
    // employee shown.
    EXPECT_EQ(v.employeeKey.text(), QStringLiteral("0002"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("iohdgLN")), QStringLiteral("Baker"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("ioPDATE")));
    // The date is only proposed. The field stays enabled because no record exists for Baker yet.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPDATE")), QStringLiteral("02/05/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_FIT")), QStringLiteral("0.00"));
    // Entering the proposed date again is what accepts it and inserts Baker's record.
    drive::setText(&w, QStringLiteral("ioPDATE"), drive::text(&w, QStringLiteral("ioPDATE")));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("ioPDATE")));
    auto db = tdb.open();
    // The row is there although the add button was not pressed for this employee.
    EXPECT_TRUE(payroll::findPayRecord(db, 2, QDate(2021, 2, 5)));
}

// Starts with an employer and no employees, because the test has to create them through the
// window.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(tdb.folder());
        tdb.addEmployer(1);
    }
    void TearDown() override { QDir::setCurrent(previous_); }
    // Adds an employee through the new-employee window, as the employer window opens it.
    int addThroughWindow(const QString& last, const QString& first, const QString& ssn) {
        // A fresh script for each call, so no reply is left over for the next employee.
        drive::ScriptedMessages boxes;
        employees::EmployeeAddValues v;
        v.employerName = QStringLiteral("Acme Tools");
        v.idt = QStringLiteral("1");
        v.tid = QStringLiteral("123456789");
        v.tpyr = QStringLiteral("R");
        v.taxingState = QStringLiteral("TX");
        v.employerKey = QStringLiteral("0001");
        // The switches are texts, 1 for on and 0 for off, as the window expects them from its
        // caller.
        for (auto* f : {&v.remitsFuta, &v.remitsFit, &v.remitsSst, &v.remitsMed, &v.remitsSui, &v.fitWithheld,
                        &v.sstWithheld, &v.medWithheld})
            *f = QStringLiteral("1");
        for (auto* f : {&v.remitsSit, &v.remitsSdi, &v.remitsOther, &v.remitsLocal1, &v.remitsLocal2, &v.suiWithheld})
            *f = QStringLiteral("0");
        v.futaRate = QStringLiteral(".006");
        v.futaBase = QStringLiteral("7000.00");
        v.sstRate = QStringLiteral(".062");
        v.sstBase = QStringLiteral("142800.00");
        v.medRate = QStringLiteral(".0145");
        v.suiBase = QStringLiteral("9000.00");
        employees::EmployeeAddWindow w(&v);
        w.load();
        drive::setText(&w, QStringLiteral("ioLN"), last);
        drive::setText(&w, QStringLiteral("ioFN"), first);
        drive::setText(&w, QStringLiteral("ioSSN"), ssn);
        drive::setText(&w, QStringLiteral("ioDOH"), QStringLiteral("03/01/15"));
        drive::click(&w, QStringLiteral("cmdUpdateEe"));
        // EXPECT and not ASSERT, since an ASSERT can only be used in a function that returns void.
        // The returned key lets the caller stop if the add failed.
        EXPECT_TRUE(w.closeRequested());
        return w.addedEmployee();
    }
    TestDatabase tdb;
    QString previous_;
};

// An employer, two employees added through the new-employee window and a
// quarter of weekly payroll adds through the pay window, against the
// computing core's own chain for the same inputs.
TEST_F(EndToEndTest, QuarterOfWeeklyPayrollAddsMatchesTheCore) {
    ASSERT_EQ(addThroughWindow(QStringLiteral("Adams"), QStringLiteral("Ann"), QStringLiteral("123456789")), 1);
    ASSERT_EQ(addThroughWindow(QStringLiteral("Baker"), QStringLiteral("Bob"), QStringLiteral("222222222")), 2);
    struct Pay {
        const char* wages;
        const char* fitwh;
    };
    // 12000.00 a week makes 132000.00 after 11 weeks and 144000.00 after 12, past the base of
    // 142800.00. The first employee stays far below it.
    const Pay pay[2] = {{"1234.56", "150.00"}, {"12000.00", "2400.00"}};  // the second one passes the wage base

    std::vector<QDate> weeks;
    // 01/01/21 plus 12 steps of 7 days is 03/26/21, so the loop yields 13 dates, all in the first
    // quarter.
    for (QDate d(2021, 1, 1); d <= QDate(2021, 3, 26); d = d.addDays(7)) weeks.push_back(d);
    ASSERT_EQ(weeks.size(), 13u);
    for (const QDate& d : weeks) {
        // Each week is a payroll run of its own, with a new script and a new window that starts
        // again at the first employee.
        drive::ScriptedMessages boxes;
        PayDetailValues v = payDetailForPayroll(1, QStringLiteral("E"));
        PayDetailWindow w(&v);
        boxes->answer(MsgResult::Yes);  // start with Adams
        boxes->answer(MsgResult::Ok);   // the date hint
        w.load();
        ASSERT_FALSE(w.closeRequested());
        // Box 0 is the question about the first employee, so the date hint is at index 1.
        ASSERT_TRUE(boxes.boxes()[1].text.startsWith(kDateIntroStart));
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(v.employeeKey.text(), zeroPad(e + 1, 4));
            // The slashes are taken out to type the date as digits only: 01/08/21 becomes 010821.
            drive::setText(&w, QStringLiteral("ioPDATE"), formatShortDate(d).remove(u'/'));
            drive::setText(&w, QStringLiteral("ioPP_FIT"), QString::fromLatin1(pay[e].wages));
            drive::setText(&w, QStringLiteral("ioPP_FITWH"), QString::fromLatin1(pay[e].fitwh));
            // The box after a save depends on whether another employee follows, so it is chosen
            // before the click that raises it.
            if (e == 0) boxes->expect(QStringLiteral("Continue to next employee?"), QStringLiteral("Payroll adds"),
                                      MsgStyle::YesNo | MsgStyle::Question, MsgResult::Yes);
            else boxes->expect(QStringLiteral(" End of Employees. Payroll Processing complete! "),
                               QStringLiteral("Payroll processing ..."), MsgStyle::Information);
            drive::click(&w, QStringLiteral("cmdAddPr"));
        }
        EXPECT_TRUE(w.closeRequested());
    }

    auto db = tdb.open();
    for (int e = 0; e < 2; ++e) {
        // The core must be given the same state, switches and employee row as the window used, or
        // the comparison below would measure different inputs.
        const payroll::PayContext ctx = payroll::loadPayContext(db, e + 1, QStringLiteral("TX"),
                                                                payroll::TaxSwitches::fromTexts("0", "1", "0", "0", "0"));
        const auto eeRow = payroll::findEmployeeRow(db, e + 1);
        const auto stored = payroll::payRecordsOf(db, e + 1);
        ASSERT_EQ(stored.size(), weeks.size());
        // Empty for the first week, when the core gets a null pointer and starts the totals from
        // nothing.
        std::optional<payroll::PayRecord> previous;
        for (size_t i = 0; i < weeks.size(); ++i) {
            payroll::PayEntry en;
            en.taxableWages = dollars(pay[e].wages);
            en.federalWithheld = dollars(pay[e].fitwh);
            const payroll::PayRecord base = payroll::newPayRecord(*eeRow, weeks[i], QStringLiteral("TX"));
            const auto expected = payroll::computePayRecord(ctx, en, base, previous ? &*previous : nullptr).record;
            EXPECT_EQ(stored[i].pp, expected.pp) << "employee " << e + 1 << " week " << i;
            EXPECT_EQ(stored[i].qtd, expected.qtd) << "employee " << e + 1 << " week " << i;
            EXPECT_EQ(stored[i].ytd, expected.ytd) << "employee " << e + 1 << " week " << i;
            // The chain continues from the computed record, not the stored one, so a wrong stored
            // total cannot slip into the expected values of later weeks.
            previous = expected;
        }
    }
    // The second employee reached the social security wage base in week 12.
    const auto bob = payroll::payRecordsOf(db, 2);
    // Week 12 had only 142800.00 - 132000.00 = 10800.00 left to count, and week 13 has nothing
    // left.
    EXPECT_EQ(bob.back().ytd.ss, dollars("142800.00"));
    EXPECT_EQ(bob.back().pp.ss, Money());
    // The first 12000.00 already exceeds the 7000.00 base, so the whole base is used up in week 1.
    EXPECT_EQ(bob[0].pp.futa, dollars("7000.00"));

    // Changing an early record through the window re-totals the later ones.
    {
        drive::ScriptedMessages boxes;
        PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/08/21"));
        PayDetailWindow w(&v);
        w.load();
        drive::click(&w, QStringLiteral("cmdEnableChg"));
        drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("2234.56"));
        drive::click(&w, QStringLiteral("cmdAddPr"));
        EXPECT_TRUE(w.closeRequested());
    }
    const auto ann = payroll::payRecordsOf(db, 1);
    // The change from 1234.56 to 2234.56 adds 1000.00, or 100000 cents, once to the 13 weeks:
    // 1604928 + 100000 = 1704928 cents.
    EXPECT_EQ(ann.back().ytd.fit, Money::fromCents(123456 * 13 + 100000));
    EXPECT_EQ(ann.back().qtd.ss, Money::fromCents(123456 * 13 + 100000));
}

}  // namespace
}  // namespace ovaft::paydetail
