/*
 * Stores a few employers, employees and pay records in a small database, extracts report figures
 * from it, composes them into a printing::Document and checks which text sits at which inch
 * position. Rows whose height depends on what precedes them are found by their label first, and
 * the value is then read at a fixed X on the same Y. The print time is a constant, so headings
 * never depend on the clock. Records must be stored before extraction, and an extract must be
 * refreshed before composing if the database has changed since.
 */
#include "fixture.h"
#include "reports/liabilitypages.h"
#include "reports/reportpages.h"
#include "reports/withheldpages.h"

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;

// Fixed so that the printed date can be compared as a literal: the liability heading must show
// 01/20/22.
const QDateTime kPrinted(QDate(2022, 1, 20), QTime(14, 5, 9));

// Turns the null pointer for an empty position into visible text, so a misplaced value shows up as
// a failed comparison rather than a crash.
QString textAt(const printing::Page& p, double x, double y) {
    const printing::PlacedText* t = p.at(x, y);
    return t ? t->text : QStringLiteral("<nothing>");
}

// The Y of the first text placed exactly as `text`, or -1.
double yOf(const printing::Page& p, const QString& text) {
    // Compares the whole text, padding and dots included, so a label passed here must match the
    // report's spacing exactly. A label that was not printed gives -1, and the textAt lookup that
    // uses it then fails its comparison.
    const auto found = p.find(text);
    return found.empty() ? -1 : found.front()->yInch;
}

TEST(LiabilityPages, ThreePagesWithHeadingsBlocksAndStatistics) {
    ReportDb db;
    db.addEmployer(QStringLiteral("TX"), {{"OT_NAME", QStringLiteral("WCF")}});
    db.addEmployee(Person{});
    payroll::PayAmounts a = ReportDb::wages(usd("1000.00"));
    a.fitwh = usd("120.00");
    db.addPay(1, QDate(2021, 1, 15), a);
    auto d = db.open();
    // Starts on the pay date itself: the single record is still inside the range, while the start
    // is not the first day of a quarter, which the note expected on page three depends on.
    const ReportRange range{QDate(2021, 1, 15), QDate(2021, 3, 31)};
    const TaxLiability t = *extractTaxLiability(d, 1, range, EmployeeSequence::Entry);
    const printing::Document doc = composeTaxLiabilityReport(*loadReportEmployer(d, 1), t, kPrinted);

    EXPECT_EQ(doc.title, QStringLiteral("Print Tax Liability Report"));
    // Stops the test on a wrong page count, because the pages are indexed directly below.
    ASSERT_EQ(doc.pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const printing::Page& p = doc.pages[static_cast<size_t>(i)];
        // The three heading rows lie 0.175 inch apart, at 0.5, 0.675 and 0.85, and must repeat
        // unchanged on all three pages except for the page number.
        EXPECT_EQ(textAt(p, 0.5, 0.5), QStringLiteral("Tax Liability Report"));
        EXPECT_EQ(textAt(p, 2.5, 0.5), QStringLiteral("Acme Tools"));
        EXPECT_EQ(textAt(p, 5.8, 0.5), QStringLiteral("12-3456789"));
        EXPECT_EQ(textAt(p, 7.3, 0.5), QString::number(i + 1));
        EXPECT_EQ(textAt(p, 1.0, 0.675), QStringLiteral("01/15/21"));
        EXPECT_EQ(textAt(p, 5.8, 0.675), QStringLiteral("99-1234"));
        EXPECT_EQ(textAt(p, 4.0, 0.85), QStringLiteral("01/20/22"));
        EXPECT_EQ(p.texts.front().font, QStringLiteral("Courier New"));
        EXPECT_EQ(p.texts.front().size, 10);
    }
    const printing::Page& p1 = doc.pages[0];
    EXPECT_EQ(textAt(p1, 0.5, 1.5), QStringLiteral("Federal income tax"));
    EXPECT_EQ(textAt(p1, 5.7, 1.5), QStringLiteral("Employer          Employee"));
    // Federal income tax: the employees' rate is the "(variable)" marker, never 10.0000.
    const double rateY = yOf(p1, QStringLiteral("Contribution rate ......................:"));
    EXPECT_EQ(textAt(p1, 7.0, rateY), QStringLiteral("(variable)"));
    EXPECT_TRUE(p1.find(QStringLiteral("10.0000")).empty());
    const double grossY = yOf(p1, QStringLiteral("Gross tax ..............................:"));
    // The single record withheld 120.00, so that is the gross tax. Going through printedAmount
    // makes the expected text carry the same padding as the printed one.
    EXPECT_EQ(textAt(p1, 6.7, grossY), printedAmount(usd("120.00")));
    EXPECT_FALSE(p1.find(QStringLiteral("Excess wages ...(rate is 0.0235)........:")).empty());
    for (const char* title : {"FUTA", "Social security", "Medicare", "State income tax"})
        EXPECT_FALSE(p1.find(QString::fromLatin1(title)).empty()) << title;
    EXPECT_FALSE(doc.pages[1].find(QStringLiteral("Other state tax WCF")).empty());
    EXPECT_FALSE(doc.pages[1].find(QStringLiteral("Local 2 tax")).empty());

    const printing::Page& p3 = doc.pages[2];
    const double netY = yOf(p3, QStringLiteral("Total Net liabilities on report ........:"));
    // The last extracted row holds the report total, so the printed figure is checked against the
    // extraction instead of a literal.
    EXPECT_EQ(textAt(p3, 5.2, netY), printedAmount(t.rows.back().net));
    const double countY = yOf(p3, QStringLiteral("Number of pay records used to produce this report ..................:"));
    EXPECT_EQ(textAt(p3, 6.7, countY).trimmed(), QStringLiteral("1"));
    // From is not a quarter start: the note says why the counts are zero.
    EXPECT_FALSE(p3.find(QStringLiteral("Values for the statistics on this page are zero when the  ")).empty());
}

// Shares one database and one extract between the steps of a test. Composing reads x through
// print(), so x has to be filled first, either by build() or by an extraction in the test itself.
class WithheldPages : public ::testing::Test {
protected:
    // Gives each employee the same weekly pay of 100.00 with 10.00 federal withholding, then
    // extracts the first quarter of 2021. Employees added after this call are missing from x until
    // it is extracted again.
    void build(const QString& state, int employees, int recordsEach) {
        db.addEmployer(state);
        for (int e = 1; e <= employees; ++e) {
            Person p;
            p.eeno = e;
            p.last = QStringLiteral("Name%1").arg(e);
            // Pads the number to two digits to keep nine in total: employee 1 becomes 123456701.
            p.ssn = QStringLiteral("1234567%1").arg(e, 2, 10, QLatin1Char('0'));
            db.addEmployee(p);
            for (int r = 0; r < recordsEach; ++r) {
                payroll::PayAmounts a = ReportDb::wages(usd("100.00"));
                a.fitwh = usd("10.00");
                // Dates step by a week from 8 January: r = 1 is 15 January, which the audit case
                // relies on, and r = 11 is 26 March, the last such date inside the extracted
                // quarter.
                db.addPay(e, QDate(2021, 1, 8).addDays(7 * r), a, 1000);
            }
        }
        auto d = db.open();
        x = *extractWithheld(d, 1, {QDate(2021, 1, 1), QDate(2021, 3, 31)}, EmployeeSequence::Entry);
    }
    // Hands out pointers into x, not copies, so the result is valid only while x lives and shows
    // whatever x holds when the report is composed.
    WithheldPrint print() const {
        return {&x.employer, &x.report, &x.records, EmployeeSequence::Entry, PayRecordOrder::NewestFirst, kPrinted};
    }
    ReportDb db;
    WithheldExtract x;
};

TEST_F(WithheldPages, LevelsOfDetail) {
    build(QStringLiteral("TX"), 2, 2);
    const printing::Document full = composeWithheldReport(print(), WithheldDetail::Full);
    const printing::Document employees = composeWithheldReport(print(), WithheldDetail::EmployeeTotals);
    const printing::Document employer = composeWithheldReport(print(), WithheldDetail::EmployerTotals);
    // Adds up exact matches over all pages, so the expected counts do not depend on where the page
    // breaks fall.
    const auto count = [](const printing::Document& d, const QString& text) {
        size_t n = 0;
        for (const auto& p : d.pages) n += p.find(text).size();
        return n;
    };
    EXPECT_EQ(full.title, QStringLiteral("Print Withheld Tax Report"));
    // Two employees with two records each give four pay periods; the employee totals level drops
    // them but keeps one row of asterisks per employee.
    EXPECT_EQ(count(full, QStringLiteral("   Pay period:")), 4u);
    EXPECT_EQ(count(employees, QStringLiteral("   Pay period:")), 0u);
    EXPECT_EQ(count(full, QString(62, QLatin1Char('*'))), 2u);
    EXPECT_EQ(count(employees, QString(62, QLatin1Char('*'))), 2u);
    EXPECT_EQ(count(employer, QStringLiteral("ssn: ")), 0u);
    // The employer totals always start on a page of their own.
    for (const printing::Document* d : {&full, &employees, &employer}) {
        const printing::Page& last = d->pages.back();
        EXPECT_FALSE(last.find(QStringLiteral("REPORT TOTALS:  Total taxes withheld for each tax category")).empty());
        EXPECT_TRUE(last.find(QStringLiteral("ssn: ")).empty());
        // Holds for the employer-only level too, whose totals do not share the first page.
        EXPECT_GE(d->pages.size(), 2u);
    }
    const printing::Page& totals = full.pages.back();
    EXPECT_EQ(textAt(totals, 4.0, yOf(totals, QStringLiteral("   Level of detail: "))), QStringLiteral("Full Report"));
    EXPECT_EQ(textAt(totals, 4.0, yOf(totals, QStringLiteral(" Print pay records: "))),
              QStringLiteral("Newest records first"));
    // Four records of 100.00 less 10.00 withheld: 4 * 90.00 = 360.00.
    EXPECT_EQ(textAt(totals, 4.3, yOf(totals, QStringLiteral("Estimated net wages  . . . . . . . . . . . :"))),
              printedAmount(usd("360.00")));
    EXPECT_EQ(textAt(totals, 5.3, yOf(totals, QStringLiteral("Number of pay records used to accumulate report totals: "))),
              QStringLiteral("4"));
    EXPECT_EQ(textAt(employer.pages.back(), 4.0, yOf(employer.pages.back(), QStringLiteral("   Level of detail: "))),
              QStringLiteral("Employer totals only (no employee detail)"));
    // With no employees listed, their order is left out of the report's settings.
    EXPECT_TRUE(employer.pages.back().find(QStringLiteral("Print employees in: ")).empty());
    // Texas counts neither weeks nor hours.
    EXPECT_EQ(count(full, QStringLiteral("Weeks worked:")), 0u);
    EXPECT_EQ(count(full, QStringLiteral("Hours worked:")), 0u);
}

TEST_F(WithheldPages, NewPageBeyondNinePointFourWithItsHeading) {
    build(QStringLiteral("NJ"), 1, 13);
    const printing::Document full = composeWithheldReport(print(), WithheldDetail::Full);
    // One employee's records must overflow the first page, and the totals take another page, hence
    // at least three.
    ASSERT_GE(full.pages.size(), 3u);
    const printing::Page& second = full.pages[1];
    EXPECT_EQ(textAt(second, 0.5, 0.5), QStringLiteral("Withheld Taxes Liability Report: "));
    EXPECT_EQ(textAt(second, 7.3, 0.5), QStringLiteral("2"));
    for (const printing::PlacedText& t : full.pages[0].texts)
        if (t.text == QLatin1String("ssn: ")) {
            // Positions are floating-point inches, so the limit allows a tiny rounding error.
            EXPECT_LE(t.yInch, 9.4 + 0.0001);
        }
    // New Jersey prints weeks: 1.0 per record, 13.0 for the employee.
    const auto weeks = full.pages[0].find(QStringLiteral("Weeks worked:"));
    ASSERT_FALSE(weeks.empty());
    EXPECT_EQ(textAt(full.pages[0], 6.9, weeks.front()->yInch), QStringLiteral("1.0"));
}

TEST_F(WithheldPages, SummaryAndAuditVariants) {
    build(QStringLiteral("WA"), 2, 2);
    Person unpaid;
    unpaid.eeno = 3;
    unpaid.last = QStringLiteral("Unpaid");
    db.addEmployee(unpaid);
    auto d = db.open();
    // The unpaid employee was added after build() had extracted, so x must be read again to
    // include that person.
    x = *extractWithheld(d, 1, {QDate(2021, 1, 1), QDate(2021, 3, 31)}, EmployeeSequence::Entry);
    const WithheldSummary s = summarize(x.report, x.records, 1);
    const printing::Document summary = composeSummaryReport(print(), s, SummaryVariant::TaxSummary);
    EXPECT_EQ(summary.title, QStringLiteral("Print Withheld Tax Report - Summary Version"));
    const printing::Page& p1 = summary.pages[0];
    EXPECT_EQ(textAt(p1, 0.5, 0.5), QStringLiteral("Withheld Taxes Summary Report: "));
    // Only the two paid employees have a latest record; the third gets the "no pay records" line
    // instead, counted below over all pages.
    EXPECT_EQ(p1.find(QStringLiteral("Date of most current pay record within date range:")).size(), 2u);
    size_t none = 0;
    for (const auto& p : summary.pages)
        none += p.find(QStringLiteral("     No pay records for this employee found within date range ")).size();
    EXPECT_EQ(none, 1u);
    // A summary block starts a new page when it would begin below 7.5 inches.
    ASSERT_GE(summary.pages.size(), 3u);
    for (const auto& p : summary.pages)
        for (const printing::PlacedText* t : p.find(QStringLiteral("ssn: "))) EXPECT_LE(t->yInch, 7.5 + 0.0001);
    // Two of the three blocks fit on page one, so the third stands alone on page two and the
    // totals follow.
    EXPECT_EQ(summary.pages[1].find(QStringLiteral("ssn: ")).size(), 1u);
    // Washington counts hours: the label and Cur/QTD values at 5.5.
    const auto hours = p1.find(QStringLiteral("Hours worked"));
    ASSERT_EQ(hours.size(), 2u);
    // The current values are one 0.175 inch row below the label and the quarter's another row
    // down: 1.00 for the newest record, 2.00 for both.
    const double curY = hours.front()->yInch + 0.175;
    EXPECT_EQ(textAt(p1, 0.5, curY), QStringLiteral("Cur:"));
    EXPECT_EQ(textAt(p1, 5.5, curY), QStringLiteral("1.00"));
    EXPECT_EQ(textAt(p1, 5.5, curY + 0.175), QStringLiteral("2.00"));
    const printing::Page& totals = summary.pages.back();
    EXPECT_FALSE(totals.find(QStringLiteral("EMPLOYER TOTALS:  Total taxes withheld for each tax category")).empty());
    EXPECT_FALSE(totals.find(QStringLiteral("within date range.")).empty());
    EXPECT_TRUE(totals.find(QStringLiteral("ssn: ")).empty());

    // The audit: one pay date, "Payroll run date:" with it.
    x = *extractWithheld(d, 1, {QDate(2021, 1, 15), QDate(2021, 1, 15)}, EmployeeSequence::Entry);
    // print() now points at the one-day extract just assigned to x; the summary composed earlier
    // is a separate document and is not read again.
    const printing::Document audit =
        composeSummaryReport(print(), summarize(x.report, x.records, 0), SummaryVariant::PayrollAudit);
    EXPECT_EQ(audit.title, QStringLiteral("Print Payroll Audit Report"));
    EXPECT_EQ(textAt(audit.pages[0], 0.5, 0.5), QStringLiteral("Payroll Audit Report: "));
    EXPECT_EQ(textAt(audit.pages[0], 2.0, 0.675), QStringLiteral("01/15/21"));
    // The second weekly record of both paid employees falls on 15 January, giving two pay dates;
    // the unpaid employee adds none.
    EXPECT_EQ(audit.pages[0].find(QStringLiteral("Pay date: ")).size(), 2u);
    EXPECT_FALSE(audit.pages.back().find(QStringLiteral("pay period end date only.")).empty());
}

// Pay on 15 March lies inside a range that runs to 30 June but not in its last quarter, so the
// employee has a record and still gets the note.
TEST_F(WithheldPages, SummaryNotPaidThisQuarterNote) {
    db.addEmployer(QStringLiteral("TX"));
    db.addEmployee(Person{});
    db.addPay(1, QDate(2021, 3, 15), ReportDb::wages(usd("100.00")));
    auto d = db.open();
    x = *extractWithheld(d, 1, {QDate(2021, 1, 1), QDate(2021, 6, 30)}, EmployeeSequence::Entry);
    const WithheldSummary s = summarize(x.report, x.records, 2);
    const printing::Document doc = composeSummaryReport(print(), s, SummaryVariant::TaxSummary);
    const printing::Page& p = doc.pages[0];
    EXPECT_EQ(p.find(QStringLiteral("*** Employee was not paid this quarter")).size(), 1u);
    const double curY = p.find(QStringLiteral("Cur:")).front()->yInch;
    // The current row is zero because nothing was paid in the second quarter, while the row two
    // steps lower still carries the 100.00 from March.
    EXPECT_EQ(textAt(p, 1.25, curY), printedAmount(Money()));
    EXPECT_EQ(textAt(p, 1.25, curY + 2 * 0.175), printedAmount(usd("100.00")));
}

}  // namespace
}  // namespace ovaft::reports
