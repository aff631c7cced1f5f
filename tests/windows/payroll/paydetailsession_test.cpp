/*
 * Drives the pay detail session without a window, from opening it through date entry, amounts,
 * saving and exit, against a fresh database per test. A test builds the window's values, hands the
 * session a Boxes asker, then checks both the boxes shown and the rows left in the database.
 * Answers must be queued before the call that asks for them. Sessions opened for a payroll run ask
 * where to start, while those opened for one employee go straight to the date or record.
 */
#include "windows/payroll/paydetailsession.h"

#include "fixture.h"
#include "payroll/payrecords.h"

#include <gtest/gtest.h>

#include <deque>

namespace ovaft::paydetail {
namespace {

using testing::Boxes;
using testing::payDetailForPayroll;
using testing::payDetailFromEmployee;
using testing::EmployeeSpec;
using testing::TestDatabase;
using testing::dollars;

// Sets only the taxable wages and the federal withholding; the other fields of the entry keep
// their defaults.
payroll::PayEntry wages(const char* w, const char* fitwh = "0") {
    payroll::PayEntry e;
    e.taxableWages = dollars(w);
    e.federalWithheld = dollars(fitwh);
    return e;
}

class PayDetailSessionTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so records from one test never reach another.
    // Employee 1 belongs to employer 1, which is why the employer goes in first.
    void SetUp() override {
        tdb.addEmployer(1);
        tdb.addEmployee(EmployeeSpec{});
    }
    TestDatabase tdb;
};

TEST_F(PayDetailSessionTest, PayDateChecks) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* message;  // first words of the box, "" for none
    };
    // The order matters: the fourth case is accepted and adds a record for 03/31/22, and the fifth
    // is refused only because that record is then on file. The rows also probe both ends of the
    // range, one day before 01/01/21 and one day after 03/31/22.
    const Case cases[] = {
        {"13/01/21", false, "Date not valid. Format is mm/dd/yy."},
        {"12/31/20", false, "Date must be in range from 01/01/21 to 03/31/22"},
        {"04/01/22", false, "Date must be in range from 01/01/21 to 03/31/22"},
        {"033122", true, ""},
        {"03/31/22", false, "A pay record for this date already exists! "},
    };
    auto db = tdb.open();
    for (const Case& c : cases) {
        PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
        Boxes boxes;
        PayDetailSession s(db, v, boxes.asker());
        // Opening for a single employee asks nothing, so the box counted below comes from leaving
        // the date field.
        ASSERT_EQ(s.open(), Next::Stay);
        const auto r = s.leavePayDate(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.accepted, c.accepted) << c.typed;
        // An empty message means no box is expected. Such a case must also show the typed "033122"
        // back with its slashes.
        if (*c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
            EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromLatin1(c.message))) << boxes.shown[0].text.toStdString();
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.typed;
            EXPECT_EQ(r.shown, QStringLiteral("03/31/22"));
        }
    }
    // The record exists as soon as the date is accepted, before any amounts are saved. The count
    // of 1 shows that neither the refused dates nor the duplicate added a row.
    const auto rec = payroll::findPayRecord(db, 1, QDate(2022, 3, 31));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->quarter, QStringLiteral("1"));
    EXPECT_EQ(rec->year, QStringLiteral("2022"));
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PR")), 1);

    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    s.open();
    // The caption names the reporting year, 2021, and not the year of the typed date, which is
    // 2020.
    s.leavePayDate(QStringLiteral("12/31/20"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Date out of range for reporting in 2021 ..."));
}

TEST_F(PayDetailSessionTest, AbandonedAddCarriesPriorTotalsAndCancelAddDeletes) {
    auto db = tdb.open();
    payroll::TaxSwitches sw;
    // Entered before the session opens, so that the new record has earlier totals in the same
    // quarter and year to carry.
    payroll::enterPayRecord(db, 1, QDate(2021, 1, 8), wages("1000.00", "100.00"), sw);

    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    s.open();
    ASSERT_TRUE(s.leavePayDate(QStringLiteral("01/15/21")).accepted);
    // Left behind as it is, the record still carries the quarter's totals.
    const auto left = payroll::findPayRecord(db, 1, QDate(2021, 1, 15));
    ASSERT_TRUE(left);
    // The pay period's own amount starts at zero, while quarter and year already hold the 1000.00
    // wages and 100.00 withholding of January 8.
    EXPECT_EQ(left->pp.fit, Money());
    EXPECT_EQ(left->qtd.fit, dollars("1000.00"));
    EXPECT_EQ(left->ytd.fitwh, dollars("100.00"));
    EXPECT_EQ(s.prior().qtd.fit, dollars("1000.00"));

    // Assigning replaces whatever is left in the queue. With No the session stays open and the
    // added record is kept.
    boxes.answers = {MsgResult::No};
    EXPECT_EQ(s.exit(), Next::Stay);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Cancel add?"));
    EXPECT_TRUE(payroll::findPayRecord(db, 1, QDate(2021, 1, 15)));

    // Yes removes just the record this session added, January 15; the one from January 8 must
    // survive.
    boxes.answers = {MsgResult::Yes};
    EXPECT_EQ(s.exit(), Next::Close);
    EXPECT_FALSE(payroll::findPayRecord(db, 1, QDate(2021, 1, 15)));
    EXPECT_TRUE(payroll::findPayRecord(db, 1, QDate(2021, 1, 8)));
}

TEST_F(PayDetailSessionTest, FederalWithholdingWarningOnlyAboveZero) {
    auto db = tdb.open();
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    s.open();
    // Withholding comes first and base pay second. Zero against zero passes although the two are
    // equal, 99.99 against 100.00 passes, and 100.00 against 100.00 is refused.
    EXPECT_TRUE(s.federalWithholdingOk(Money(), Money()));
    EXPECT_TRUE(s.federalWithholdingOk(dollars("99.99"), dollars("100.00")));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(s.federalWithholdingOk(dollars("100.00"), dollars("100.00")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral(" Withholding equals or exceeds base pay "));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Payroll add"));

    // Text that isn't a number gives no value and a box. An empty entry counts as zero, and a
    // thousands comma is accepted, so "1,234.5" becomes 1234.50.
    EXPECT_FALSE(s.amount(QStringLiteral("12x")));
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral(" Entry must be numeric "));
    EXPECT_EQ(*s.amount(QStringLiteral("")), Money());
    EXPECT_EQ(*s.amount(QStringLiteral("1,234.5")), dollars("1234.50"));
}

TEST_F(PayDetailSessionTest, WorkCounts) {
    using payroll::WorkCount;
    // Counts are held as whole thousandths, so 12.5 weeks is 12500. Weeks take one decimal and are
    // refused at 100; hours take two decimals and are refused at 1000. A refused text gives no
    // value, which differs from a count of zero.
    EXPECT_EQ(parseWorkCount(QStringLiteral("12.5"), WorkCount::Weeks), 12500);
    EXPECT_FALSE(parseWorkCount(QStringLiteral("12.55"), WorkCount::Weeks));
    EXPECT_FALSE(parseWorkCount(QStringLiteral("100"), WorkCount::Weeks));
    EXPECT_EQ(parseWorkCount(QStringLiteral("999.99"), WorkCount::Hours), 999990);
    EXPECT_FALSE(parseWorkCount(QStringLiteral("1000"), WorkCount::Hours));
    EXPECT_FALSE(parseWorkCount(QStringLiteral("-1"), WorkCount::Hours));
    EXPECT_FALSE(parseWorkCount(QStringLiteral("abc"), WorkCount::Weeks));
    // Going back to text drops trailing zeros: 12500 thousandths gives "12.5", not "12.500".
    EXPECT_EQ(workCountText(12500, WorkCount::Weeks), QStringLiteral("12.5"));
    EXPECT_EQ(workCountText(40250, WorkCount::Hours), QStringLiteral("40.25"));
}

TEST_F(PayDetailSessionTest, WeeksAndHoursMessagesShareTheZeroQuestionsCaption) {
    auto db = tdb.open();
    struct Case {
        const char* state;
        const char* notNumeric;
        const char* zero;
    };
    const Case cases[] = {
        {"NJ", " Entry for Number of weeks worked must be numeric ", "Warning - Number of weeks worked is zero. Is this okay? "},
        {"WA", " Entry for Number of hours worked must be numeric ", "Warning - Number of hours worked is zero. Is this okay? "},
    };
    for (const Case& c : cases) {
        PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("A"));
        // The state in the window's values decides which count is asked for, weeks for NJ and
        // hours for WA. The employee's row in the database still says TX.
        v.taxingState = QString::fromLatin1(c.state);
        Boxes boxes;
        PayDetailSession s(db, v, boxes.asker());
        s.open();
        // Adds the first box, the numeric message; no answer is queued, so it gets OK.
        EXPECT_FALSE(s.workCountValue(QStringLiteral("4x")));
        boxes.answers = {MsgResult::No};
        // A zero needs confirming. No gives no value, while Yes below lets the zero through, and
        // an empty entry is treated as zero too.
        EXPECT_FALSE(s.workCountValue(QStringLiteral("0")));
        boxes.answers = {MsgResult::Yes};
        EXPECT_EQ(s.workCountValue(QStringLiteral("")), 0);
        ASSERT_EQ(boxes.shown.size(), 3u) << c.state;
        EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.notNumeric));
        EXPECT_EQ(boxes.shown[1].text, QString::fromLatin1(c.zero));
        for (const auto& m : boxes.shown) EXPECT_EQ(m.caption, QStringLiteral("Payroll adds")) << m.text.toStdString();
    }
}

TEST_F(PayDetailSessionTest, DateLastMaintainedTakesFirstAcceptedDate) {
    auto db = tdb.open();
    PayDetailValues v = payDetailForPayroll(1, QStringLiteral("A"));
    Boxes boxes;
    boxes.answers = {MsgResult::Yes};  // start with Adams
    PayDetailSession s(db, v, boxes.asker());
    ASSERT_EQ(s.open(), Next::Stay);
    // The refused date comes first to show that it leaves no trace in DTLMT; only the accepted
    // 02/05/21 may end up there.
    s.leavePayDate(QStringLiteral("04/01/22"));  // out of range: not taken
    ASSERT_TRUE(s.leavePayDate(QStringLiteral("02/05/21")).accepted);
    EXPECT_EQ(db.selectOne(QStringLiteral("SELECT DTLMT FROM ER WHERE RNO = 1"), {}, QStringLiteral("ER"))
                  ->date(QStringLiteral("DTLMT")),
              QDate(2021, 2, 5));
}

TEST_F(PayDetailSessionTest, ActiveAndInactiveEmployeesInAPayrollRun) {
    // The type is left off and stays "R", the type the run asks for. The separation date is what
    // makes Baker inactive.
    tdb.addEmployee(EmployeeSpec{2, 1, QStringLiteral("Baker"), QStringLiteral("Bob"), QStringLiteral("222222222"),
                                 QStringLiteral("TX"), QDate(2021, 6, 30)});
    tdb.addEmployee(EmployeeSpec{3, 1, QStringLiteral("Clark"), QStringLiteral("Cy"), QStringLiteral("333333333")});
    auto db = tdb.open();
    // The list keeps inactive employees and marks them, so all three are returned; the session
    // does the skipping.
    const auto run = payrollEmployees(db, 1, QStringLiteral("R"), QStringLiteral("A"));
    ASSERT_EQ(run.size(), 3u);
    EXPECT_TRUE(run[0].active);   // separation 2039-12-31 means none
    EXPECT_FALSE(run[1].active);  // separated 2021-06-30

    PayDetailValues v = payDetailForPayroll(2, QStringLiteral("A"));
    Boxes boxes;
    // The first answer accepts Baker as the starting point, and the second moves on from Baker,
    // who is inactive, to Clark. The date prompt that follows finds the queue empty and gets OK.
    boxes.answers = {MsgResult::Yes, MsgResult::Yes};  // start with Baker; go on to the next active
    PayDetailSession s(db, v, boxes.asker());
    ASSERT_EQ(s.open(), Next::Stay);
    // At least three, since the checks below read the first three boxes and don't rule out more.
    ASSERT_GE(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral(
        "If you select 'yes' to this prompt, payroll processing will start with the employee named in this message. "
        "If you select 'no', payroll processing will start with the first employee on file for this employer.        "
        "Start payroll processing with employee Baker,Bob SSN 222222222?"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("This employee is inactive! Continue to next active employee?"));
    EXPECT_TRUE(boxes.shown[2].text.startsWith(QStringLiteral("Please enter date for payroll adds.")));
    EXPECT_EQ(s.employee(), 3);
    // The session writes the employee it moved to back into the caller's values, so v must outlive
    // the session.
    EXPECT_EQ(v.employeeKey.text(), QStringLiteral("0003"));

    PayDetailValues none = payDetailForPayroll(1, QStringLiteral("A"));
    // No employer 9 was added, so the run is empty. The session closes with a single box and never
    // asks where to start.
    none.employerKey = QStringLiteral("0009");
    Boxes b2;
    PayDetailSession empty(db, none, b2.asker());
    EXPECT_EQ(empty.open(), Next::Close);
    EXPECT_EQ(b2.texts(), QStringList{QStringLiteral("No employees found!")});
}

TEST_F(PayDetailSessionTest, ChangeModeDerivesFromThePreviousRecordsTotals) {
    auto db = tdb.open();
    payroll::TaxSwitches sw;
    // The March record lies in the first quarter and the two April records in the second, so
    // changing the first April record tests a quarter boundary and a later record together.
    payroll::enterPayRecord(db, 1, QDate(2021, 3, 26), wages("2000.00"), sw);
    payroll::enterPayRecord(db, 1, QDate(2021, 4, 2), wages("1000.00"), sw);
    payroll::enterPayRecord(db, 1, QDate(2021, 4, 9), wages("1000.00"), sw);

    // Mode "S" opens an existing record, picked by this pay date. It has to be turned to change
    // mode with enableChange before editing.
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("04/02/21"));
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    ASSERT_EQ(s.open(), Next::Stay);
    ASSERT_TRUE(s.hasRecord());
    EXPECT_EQ(s.record().payDate, QDate(2021, 4, 2));
    s.enableChange();
    EXPECT_EQ(s.mode(), Mode::Change);
    // A new quarter: QTD starts from 0, YTD from the March record.
    const auto c = s.compute(wages("1500.00"));
    EXPECT_EQ(c.prior.qtd.fit, Money());
    EXPECT_EQ(c.prior.ytd.fit, dollars("2000.00"));
    EXPECT_EQ(c.record.qtd.fit, dollars("1500.00"));
    EXPECT_EQ(c.record.ytd.fit, dollars("3500.00"));

    // Saving also carries the new totals into later records. April 9 keeps its own 1000.00, so its
    // quarter becomes 1500.00 + 1000.00 = 2500.00 and its year 3500.00 + 1000.00 = 4500.00.
    EXPECT_EQ(s.applySave(wages("1500.00")), Next::Close);
    const auto later = payroll::findPayRecord(db, 1, QDate(2021, 4, 9));
    EXPECT_EQ(later->qtd.fit, dollars("2500.00"));
    EXPECT_EQ(later->ytd.fit, dollars("4500.00"));
}

TEST_F(PayDetailSessionTest, LookingWalksTheRecords) {
    auto db = tdb.open();
    payroll::TaxSwitches sw;
    payroll::enterPayRecord(db, 1, QDate(2021, 1, 8), wages("100.00"), sw);
    payroll::enterPayRecord(db, 1, QDate(2021, 1, 15), wages("200.00"), sw);
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/15/21"));
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    s.open();
    // True steps to a later record and false to an earlier one. Failing at the last record leaves
    // the position alone, so the step back lands on January 8.
    EXPECT_FALSE(s.stepRecord(true));
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("No more pay records"));
    EXPECT_EQ(boxes.shown.back().caption, QStringLiteral("Pay details"));
    EXPECT_TRUE(s.stepRecord(false));
    EXPECT_EQ(s.record().payDate, QDate(2021, 1, 8));
    // Leaving while only looking closes at once, with no "Cancel add?" answer queued.
    EXPECT_EQ(s.exit(), Next::Close);
}

TEST_F(PayDetailSessionTest, PayDataSheet) {
    auto db = tdb.open();
    payroll::TaxSwitches sw;
    payroll::enterPayRecord(db, 1, QDate(2021, 1, 8), wages("1000.00", "80.00"), sw);
    PayDetailValues v = payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/08/21"));
    // payDetailFromEmployee leaves the name and SSN unset, so they are filled in here for the
    // sheet.
    v.lastName = QStringLiteral("Adams");
    v.firstName = QStringLiteral("Ann");
    v.ssn = QStringLiteral("123456789");
    Boxes boxes;
    PayDetailSession s(db, v, boxes.asker());
    s.open();
    // The print time is passed in, which keeps the date at the top of the page fixed at 05/04/21
    // whenever the test runs.
    const auto doc = s.payDataSheet(s.record(), QDateTime(QDate(2021, 5, 4), QTime(9, 30)));
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& page = doc.pages[0];
    // Checked with ASSERT because the lines below dereference the result.
    ASSERT_TRUE(page.at(1.0, 1.0));
    EXPECT_EQ(page.at(1.0, 1.0)->text, QStringLiteral(" - EMPLOYEE PAY DATA SHEET - "));
    EXPECT_EQ(page.at(1.0, 1.0)->font, QStringLiteral("Courier New"));
    EXPECT_EQ(page.at(1.0, 1.0)->size, 10);
    EXPECT_EQ(page.at(6.4, 1.0)->text, QStringLiteral("05/04/21"));
    EXPECT_EQ(page.find(QStringLiteral("Adams, Ann")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("123-45-6789")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("01/08/21")).size(), 1u);
    // Cur row of the federal wages: 1000.00 taxable, 1000.00 SS, 1000.00 Medicare.
    const QString cur = QStringLiteral("    1000.00       1000.00       1000.00           0.00        0.00");
    EXPECT_EQ(page.find(cur).size(), 3u);  // Cur, QTD and YTD of the first record
    // Withholding of 80.00 as entered, then 1000.00 x 0.062 = 62.00 and 1000.00 x 0.0145 = 14.50.
    // It appears three times because, for a first record, the current, quarter and year amounts
    // are equal. The spaces are part of the column layout being tested.
    EXPECT_EQ(page.find(QStringLiteral("      80.00         62.00         14.50")).size(), 3u);
    EXPECT_EQ(page.find(QStringLiteral("[YTD] Year-to-date")).size(), 1u);
}

}  // namespace
}  // namespace ovaft::paydetail
