/*
 * Checks how pay records become the withheld tax report: rows and sums for a date range, the most
 * current record per employee, the pay details table, and the date checks made before a report is
 * run. The fixture seeds one employer and one employee; a test adds pay, calls run() and passes
 * the resulting report and records on to withheldTable, summarize or payDetailsTable. The date
 * tests use no database but fill the program values first, since the checks are given no program
 * year. Money is stored in ten-thousandths of a dollar and weeks in thousandths.
 */
#include "fixture.h"
#include "reports/paydetails.h"
#include "reports/withheldtax.h"

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;

class Withheld : public ::testing::Test {
protected:
    void SetUp() override {
        db.addEmployer(QStringLiteral("NJ"));
        db.addEmployee(Person{});
    }
    // Opens the database anew for each extract, so pay must be added before the call. The result
    // is dereferenced at once: use this only with ranges for which an extract is expected.
    WithheldExtract run(const QDate& from, const QDate& to) {
        auto d = db.open();
        return *extractWithheld(d, 1, {from, to}, EmployeeSequence::Entry);
    }
    ReportDb db;
};

// Amounts are rounded to cents before they are combined: 10.01 - 10.00 gives 0.01 withheld, where
// the raw 10.005 - 10.005 would give 0.00. The net follows as 100.00 - 0.01 = 99.99.
TEST_F(Withheld, SumsTheRangeRoundedHalfUp) {
    payroll::PayAmounts a = ReportDb::wages(usd("100.00"));
    a.fitwh = Money::fromUnits(100050);  // 10.005 stored: read as 10.01
    a.sitwh = Money::fromUnits(-100050);  // -10.005: half up is -10.00
    db.addPay(1, QDate(2021, 3, 31), a, 1255);  // 1.255 weeks: 1.26
    db.addPay(1, QDate(2021, 3, 15), ReportDb::wages(usd("50.00")), 1000);
    // One day past both ranges; 999.00 in a sum would mean that the To date was overrun.
    db.addPay(1, QDate(2021, 4, 1), ReportDb::wages(usd("999.00")));
    // From and To on the same day still find that day's record, so both ends belong to the range.
    const WithheldExtract day = run(QDate(2021, 3, 31), QDate(2021, 3, 31));
    ASSERT_EQ(day.report.rows.size(), 1u);
    EXPECT_EQ(day.report.rows[0].sums.fit, usd("100.00"));
    EXPECT_EQ(day.report.rows[0].sums.fitwh, usd("10.01"));
    EXPECT_EQ(day.report.rows[0].sums.sitwh, usd("-10.00"));
    EXPECT_EQ(day.report.rows[0].weeks, 126);
    EXPECT_EQ(day.report.totalWithheld, usd("0.01"));
    EXPECT_EQ(day.report.estimatedNet, usd("99.99"));

    const WithheldExtract q1 = run(QDate(2021, 1, 1), QDate(2021, 3, 31));
    EXPECT_EQ(q1.report.rows[0].sums.fit, usd("150.00"));
    EXPECT_EQ(q1.report.payRecords, 2);
    // The grid drops the worked figure's second decimal.
    const ReportTable t = withheldTable(q1.report);
    // The two records come to 2.26 weeks. Cutting gives 2.2, where rounding to one decimal would
    // give 2.3.
    EXPECT_EQ(t.rows[0][t.columnOf(QStringLiteral("Hrs/Wks worked "))], QStringLiteral("2.2"));
    EXPECT_EQ(t.rows[0][t.columnOf(QStringLiteral("FIT wages"))], QStringLiteral("150.00"));
}

// Employee 2, of type A, is dropped together with the 100.00. Employee 1 has no pay at all yet
// keeps a row, with a total of zero.
TEST_F(Withheld, OtherKindLeftOut) {
    Person other;
    other.eeno = 2;
    other.type = QStringLiteral("A");
    db.addEmployee(other);
    db.addPay(2, QDate(2021, 2, 1), ReportDb::wages(usd("100.00")));
    const WithheldExtract x = run(QDate(2021, 1, 1), QDate(2021, 12, 31));
    ASSERT_EQ(x.report.rows.size(), 1u);
    EXPECT_EQ(x.report.rows[0].eeno, 1);
    EXPECT_EQ(x.report.totals.fit, Money());
}

// The most current record in the range, and "not paid this quarter" by the
// selected quarter.
TEST_F(Withheld, MostCurrentRecordByQuarter) {
    db.addPay(1, QDate(2021, 1, 15), ReportDb::wages(usd("100.00")));
    db.addPay(1, QDate(2021, 3, 15), ReportDb::wages(usd("200.00")));
    db.addPay(1, QDate(2021, 7, 15), ReportDb::wages(usd("400.00")));
    // quarter is the selected option: 1 to 4 within 2021, 5 for the first quarter of 2022, while 0
    // leaves the not-paid test off. For 01/01 to 06/30 the same 03/15 record is therefore "not
    // paid" under option 2 but not under option 0.
    struct Case {
        QDate from, to;
        int quarter;
        bool found;
        QDate date;
        bool notPaid;
    } cases[] = {
        {QDate(2021, 1, 1), QDate(2021, 3, 31), 1, true, QDate(2021, 3, 15), false},
        {QDate(2021, 1, 1), QDate(2021, 6, 30), 2, true, QDate(2021, 3, 15), true},
        {QDate(2021, 1, 1), QDate(2021, 6, 30), 0, true, QDate(2021, 3, 15), false},
        {QDate(2021, 1, 1), QDate(2021, 9, 30), 3, true, QDate(2021, 7, 15), false},
        {QDate(2021, 4, 1), QDate(2021, 6, 30), 2, false, QDate(), false},  // the record before From means none
        {QDate(2022, 1, 1), QDate(2022, 3, 31), 5, false, QDate(), false},
    };
    for (const Case& c : cases) {
        const WithheldExtract x = run(c.from, c.to);
        const WithheldSummary s = summarize(x.report, x.records, c.quarter);
        ASSERT_EQ(s.perRow.size(), 1u);
        const CurrentRecord& r = s.perRow[0];
        EXPECT_EQ(r.found, c.found) << c.to.toString() << " q" << c.quarter;
        // Without a record there is no date or amount to compare.
        if (!c.found) continue;
        EXPECT_EQ(r.payDate, c.date);
        EXPECT_EQ(r.notPaidThisQuarter, c.notPaid) << c.to.toString() << " q" << c.quarter;
        // An employee not paid in the selected quarter shows zero here, although a record was
        // found.
        EXPECT_EQ(r.cur.fit, c.notPaid ? Money() : (c.date.month() == 7 ? usd("400.00") : usd("200.00")));
        // Up to 03/15 the quarter holds 100.00 + 200.00; 07/15 opens a new quarter with 400.00
        // alone.
        EXPECT_EQ(r.qtd.fit, c.notPaid ? Money() : (c.date.month() == 7 ? usd("400.00") : usd("300.00")));
        // The year to date survives a quarter without pay: option 2 still shows 300.00. By 07/15
        // it has grown to 700.00.
        EXPECT_EQ(r.ytd.fit, c.date.month() == 7 ? usd("700.00") : usd("300.00"));
        EXPECT_EQ(s.totals.ytd.fit, r.ytd.fit);
    }
}

// The pay details frame: pay period and to-date columns, in the Pay Record Sequence.
TEST_F(Withheld, PayDetailsColumnsAndOrder) {
    db.addPay(1, QDate(2021, 1, 15), ReportDb::wages(usd("100.00")), 1500);
    db.addPay(1, QDate(2021, 2, 15), ReportDb::wages(usd("200.00")), 1000);
    db.addPay(1, QDate(2021, 4, 15), ReportDb::wages(usd("400.00")), 1000);
    const WithheldExtract x = run(QDate(2021, 1, 1), QDate(2021, 3, 31));
    // Records are looked up by employee number. The reference points into x, which has to stay
    // alive while the tables are built.
    const auto& records = x.records.at(1);
    // The final false puts the newest record first; left out, as for the period table below, the
    // oldest leads.
    const ReportTable newest = payDetailsTable(records, x.report.range, PayDetailsColumns::PeriodAndToDate, false);
    ASSERT_EQ(newest.rows.size(), 2u);
    EXPECT_EQ(newest.rows[0][0], QStringLiteral("02/15/21"));
    const QStringList heads = [&] {
        QStringList h;
        for (const auto& c : newest.columns) h << c.head;
        return h;
    }();
    // In this stretch FIT wages alone have a year-to-date column; FIT w/h and the SS columns stop
    // at the quarter.
    EXPECT_EQ(heads.mid(0, 10), (QStringList{"Pay Date", "PP FIT wages", "QTD FIT wages", "YTD FIT wages", "PP FIT w/h",
                                             "QTD FIT w/h", "PP SS wages", "QTD SS wages", "PP SS w/h", "QTD SS w/h"}));
    EXPECT_EQ(heads.last(), QStringLiteral("QTD Hrs/Wks Worked"));
    // To-date figures run up to the row's own record: 100.00 + 200.00, and 1.5 + 1.0 weeks in the
    // next check.
    EXPECT_EQ(newest.rows[0][newest.columnOf(QStringLiteral("QTD FIT wages"))], QStringLiteral("300.00"));
    EXPECT_EQ(newest.rows[0][newest.columnOf(QStringLiteral("QTD Hrs/Wks Worked"))], QStringLiteral("2.5"));
    const ReportTable period = payDetailsTable(records, x.report.range, PayDetailsColumns::PayPeriod);
    EXPECT_EQ(period.rows[0][0], QStringLiteral("01/15/21"));
    EXPECT_EQ(period.columns.size(), 21u);
    EXPECT_EQ(period.columns[13].head, QStringLiteral("\"Other\" wages"));
    // No records give a table without rows, not a failure.
    EXPECT_TRUE(payDetailsTable({}, x.report.range, PayDetailsColumns::PayPeriod).rows.empty());
}

TEST(SummaryDates, FromChecks) {
    fillProgramValues(programValues());
    // February 30 has the right format but is no calendar day.
    EXPECT_EQ(checkSummaryFrom(QStringLiteral("02/30/21"), 1)->text, QStringLiteral("Date not valid. Format is mm/dd/yy."));
    const auto early = checkSummaryFrom(QStringLiteral("12/31/20"), 1);
    ASSERT_TRUE(early);
    // Messages are compared character for character, leading blanks included, so a change of
    // wording has to be made here as well.
    EXPECT_EQ(early->text, QStringLiteral(" The start date cannot be earlier than 01/01/21"));
    EXPECT_EQ(early->caption, QStringLiteral(" Withhled Tax Report - date selection"));
    EXPECT_EQ(early->style, MsgStyle::Ok);
    // The same date is refused for option 5, which starts on 01/01/22, and accepted for option 4
    // below.
    EXPECT_EQ(checkSummaryFrom(QStringLiteral("12/01/21"), 5)->text,
              QStringLiteral(" The start date for this quarter cannot be earlier than 01/01/22"));
    EXPECT_FALSE(checkSummaryFrom(QStringLiteral("12/01/21"), 4));
}

// A To beyond the selected quarter moves the option on, one box per quarter passed.
TEST(SummaryDates, ToCascadesThroughTheQuarters) {
    fillProgramValues(programValues());
    // 11/15/21 lies past the ends of quarters 1, 2 and 3, so three boxes lead to option 4. The
    // blank in front of the date is accepted.
    const SummaryToCheck moved = checkSummaryTo(QStringLiteral(" 11/15/21"), 1);
    EXPECT_FALSE(moved.refusal);
    EXPECT_EQ(moved.quarter, 4);
    ASSERT_EQ(moved.moved.size(), 3u);
    EXPECT_EQ(moved.moved[0].text, QStringLiteral(" The end date you entered was for a diffent quarter. "));
    EXPECT_EQ(moved.moved[0].caption, QStringLiteral(" Withhled Tax Report - Quarter end date selection"));

    const SummaryToCheck intoFifth = checkSummaryTo(QStringLiteral("02/01/22"), 3);
    EXPECT_EQ(intoFifth.quarter, 5);
    EXPECT_EQ(intoFifth.moved.size(), 2u);
    EXPECT_FALSE(intoFifth.refusal);

    // Option 5 is the last one. After a single move the date still exceeds 03/31/22, so the result
    // carries both the move and a refusal.
    const SummaryToCheck beyond = checkSummaryTo(QStringLiteral("04/01/22"), 4);
    EXPECT_EQ(beyond.moved.size(), 1u);
    ASSERT_TRUE(beyond.refusal);
    EXPECT_EQ(beyond.refusal->text, QStringLiteral("\"To\" date cannot exceed 03/31/22"));

    // One day before quarter 2 begins: a To that is too early is refused, and the option does not
    // move back.
    const SummaryToCheck before = checkSummaryTo(QStringLiteral("03/31/21"), 2);
    ASSERT_TRUE(before.refusal);
    EXPECT_EQ(before.refusal->text, QStringLiteral("From Date must be earlier than To date."));
    EXPECT_EQ(before.refusal->caption, QStringLiteral("Withheld tax report - Summary Report Option"));
    EXPECT_EQ(before.refusal->style, MsgStyle::Information);
    EXPECT_EQ(checkSummaryTo(QStringLiteral("12/31/21"), 5).refusal->text,
              QStringLiteral("\"From\" date cannot be earlier than 01/01/22"));
    EXPECT_TRUE(checkSummaryTo(QStringLiteral("13/31/21"), 2).refusal);
}

TEST(SummaryDates, StartWarningAndAuditDate) {
    fillProgramValues(programValues());
    EXPECT_FALSE(summaryStartWarning(QStringLiteral(" 01/01/21"), QStringLiteral(" 03/31/21")));
    // A From of 02/01/21 shuts out January's pay, so a warning is due. The blanks before the two
    // dates do not reach the text.
    const auto w = summaryStartWarning(QStringLiteral(" 02/01/21"), QStringLiteral(" 03/31/21"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->text, QStringLiteral(" The report you requested will list all employees who received pay between "
                                      "02/01/21 and 03/31/21. But the report will NOT include QTD/YTD dollars for "
                                      "employees who were not paid within this period but who may have been paid "
                                      "prior to 02/01/21. "));
    EXPECT_EQ(w->caption, QStringLiteral(" Withheld Tax Report - Summary option "));
    // The last pay date when it is one of the year's, else the first day.
    EXPECT_EQ(auditStartDate(QDate(2021, 2, 5)), QDate(2021, 2, 5));
    // The first quarter of the next year still counts, as it does for option 5.
    EXPECT_EQ(auditStartDate(QDate(2022, 3, 31)), QDate(2022, 3, 31));
    EXPECT_EQ(auditStartDate(QDate(2020, 12, 31)), QDate(2021, 1, 1));
    // A null date is handled like one before the year.
    EXPECT_EQ(auditStartDate(QDate()), QDate(2021, 1, 1));
}

}  // namespace
}  // namespace ovaft::reports
