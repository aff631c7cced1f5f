/*
 * Composes a three-page report from tax liability rows already computed: two pages of five tax
 * blocks, then a page of totals and employment statistics. Rows are found by position, 0 to 4 on
 * the first page, 5 to 9 on the second and 10 for the totals, so the title lists must keep the
 * order of the rows. Each page starts with pageHeading(), which begins the page and leaves the
 * composer at a fixed height. From there text goes on the current line and advance() moves on, so
 * the order of the calls is the order of the printed lines.
 */
#include "reports/liabilitypages.h"

#include "printing/plainreport.h"
#include "reports/reportpages.h"

namespace ovaft::reports {

namespace {

using printing::PageComposer;

// Both blocks and totals use these positions. The rates start 0.3 further right than the amounts
// above and below them: 5.5 against 5.2, and 7.0 against 6.7.
constexpr double kEmployerAt = 5.2;
constexpr double kEmployeeAt = 6.7;
constexpr double kEmployerRateAt = 5.5;
constexpr double kEmployeeRateAt = 7.0;

// An id of nine characters with idt "1" is split after the second one, so 123456789 prints as
// 12-3456789. Anything else, including an idt "1" id of another length, goes through printedSsn().
QString printedTaxId(const ReportEmployer& er) {
    const QString d = er.tid.trimmed();
    if (er.idt == QLatin1String("1") && d.size() == 9) return d.left(2) + QLatin1Char('-') + d.mid(2);
    return printedSsn(d);
}

// A variable rate has no single figure to show, so words take its place; other rates print with
// four decimals.
QString printedRate(Rate r) { return isVariableRate(r) ? QStringLiteral("(variable)") : r.toString(4); }

// Begins the page itself, so callers must not begin one first. The page number is read from the
// composer after that, which saves passing a counter around.
void pageHeading(PageComposer& c, const ReportEmployer& er, const TaxLiability& t, const QDateTime& at) {
    printing::beginPlainReportPage(c, 0.5);
    const int page = c.pageCount();
    placeAt(c, 0.5, QStringLiteral("Tax Liability Report"));
    placeAt(c, 2.5, er.name.trimmed());
    placeAt(c, 5.25, QStringLiteral("TaxId:"));
    placeAt(c, 5.8, printedTaxId(er));
    placeAt(c, 6.8, QStringLiteral("Page "));
    placeAt(c, 7.3, QString::number(page));
    advance(c);
    placeAt(c, 0.5, QStringLiteral("From: "));
    placeAt(c, 1.0, printedDate(t.range.from));
    placeAt(c, 2.5, QStringLiteral("Taxing State:"));
    placeAt(c, 3.7, er.taxingState);
    placeAt(c, 5.0, QStringLiteral("State Id:"));
    placeAt(c, 5.8, er.stateId.trimmed());
    advance(c);
    placeAt(c, 0.5, QStringLiteral("  To:"));
    placeAt(c, 1.0, printedDate(t.range.to));
    placeAt(c, 2.5, QStringLiteral("Date/Time printed: "));
    placeAt(c, 4.0, printedDate(at.date()));
    placeAt(c, 4.9, printedTime(at));
    advance(c);
    // The rule is made of two runs of asterisks that start at different positions, not of one long
    // string.
    placeAt(c, 0.5, QString(61, QLatin1Char('*')));
    placeAt(c, 4.5, QString(28, QLatin1Char('*')));
    // The body starts at the same place on each page, however far the heading lines moved the
    // composer.
    c.moveTo(0.5, 1.5);
}

// In a row the A figures are the employer's and the B figures the employee's. A block takes the
// same number of lines whatever its values, so blocks stand at the same heights on both pages.
void block(PageComposer& c, const QString& title, const LiabilityRow& r, bool medicare) {
    placeAt(c, 0.5, title);
    placeAt(c, 5.7, QStringLiteral("Employer          Employee"));
    advance(c);
    const auto amounts = [&](const QString& label, Money a, Money b) {
        placeAt(c, 0.5, label);
        placeAt(c, kEmployerAt, printedAmount(a));
        placeAt(c, kEmployeeAt, printedAmount(b));
        advance(c);
    };
    amounts(QStringLiteral("Maximum taxable wages per individual ...:"), r.maxA, r.maxB);
    amounts(QStringLiteral("Total wages ............................:"), r.totalA, r.totalB);
    amounts(QStringLiteral("Taxable wages ..........................:"), r.taxableA, r.taxableB);
    // Only the Medicare block has a rate in this label. It is fixed text and does not follow rateA
    // or rateB.
    amounts(medicare ? QStringLiteral("Excess wages ...(rate is 0.0235)........:")
                     : QStringLiteral("Excess wages ...........................:"),
            r.excessA, r.excessB);
    placeAt(c, 0.5, QStringLiteral("Contribution rate ......................:"));
    placeAt(c, kEmployerRateAt, printedRate(r.rateA));
    placeAt(c, kEmployeeRateAt, printedRate(r.rateB));
    advance(c);
    amounts(QStringLiteral("Gross tax ..............................:"), r.grossA, r.grossB);
    // The row has one net figure, which is printed in the employee column alone.
    placeAt(c, 0.5, QStringLiteral("Net liability ..........................:"));
    placeAt(c, kEmployeeAt, printedAmount(r.net));
    // The larger step together with the plain one leaves the gap before the next block.
    advanceBy(c, printing::kReportLargeLineStep);
    advance(c);
}

}  // namespace

printing::Document composeTaxLiabilityReport(const ReportEmployer& er, const TaxLiability& t,
                                             const QDateTime& printedAt) {
    PageComposer c;
    printing::beginPlainReport(c, QStringLiteral("Print Tax Liability Report"));
    // A row that is not there is replaced by a default one, so the layout keeps its ten blocks and
    // the totals. With seven rows, for example, row(7) prints default values under its title.
    const auto row = [&](int i) { return i < static_cast<int>(t.rows.size()) ? t.rows[i] : LiabilityRow{}; };

    pageHeading(c, er, t, printedAt);
    const QString firstTitles[] = {QStringLiteral("Federal income tax"), QStringLiteral("FUTA"),
                                   QStringLiteral("Social security"), QStringLiteral("Medicare"),
                                   QStringLiteral("State income tax")};
    // Index 3 is Medicare in firstTitles; moving that title means changing this test too.
    for (int i = 0; i < 5; ++i) block(c, firstTitles[i], row(i), i == 3);

    pageHeading(c, er, t, printedAt);
    const QString secondTitles[] = {QStringLiteral("State disability insurance"),
                                    QStringLiteral("State unemployment insurance"),
                                    QStringLiteral("Other state tax ") + er.otherName.trimmed(),
                                    QStringLiteral("Local 1 tax") + er.local1Name.trimmed(),
                                    QStringLiteral("Local 2 tax") + er.local2Name.trimmed()};
    // The second page continues at row 5, so i = 2, the other state tax, prints row 7.
    for (int i = 0; i < 5; ++i) block(c, secondTitles[i], row(5 + i), false);

    pageHeading(c, er, t, printedAt);
    const LiabilityRow total = row(10);
    // A null value means a line of text alone, and then the position is not used; that is why
    // notes pass QString() and 0. An empty string that is not null would still be placed.
    const auto line = [&](const QString& label, const QString& value, double at) {
        placeAt(c, 0.5, label);
        if (!value.isNull()) placeAt(c, at, value);
        advance(c);
    };
    // The three totals stand under each other in one column, the employee total included.
    line(QStringLiteral("Total Employer liabilities on report ...:"), printedAmount(total.grossA), kEmployerAt);
    line(QStringLiteral("Total Employee liabilities on report ...:"), printedAmount(total.grossB), kEmployerAt);
    line(QStringLiteral("Total Net liabilities on report ........:"), printedAmount(total.net), kEmployerAt);
    advanceBy(c, printing::kReportLargeLineStep);
    advance(c);
    const LiabilityStatistics& s = t.statistics;
    // Padding on the left to six characters lines up the last digits: 42 gets four spaces in
    // front. A longer number is not cut.
    const auto count = [&](const QString& label, int n) { line(label, QString::number(n).rightJustified(6), 6.7); };
    line(QStringLiteral("EMPLOYMENT STATISTICS: post to your state return as appropriate."), QString(), 0);
    advance(c);
    count(QStringLiteral("Employees employed on the 12th day of the first month ..............:"), s.month1);
    count(QStringLiteral("Employees employed on the 12th day of the second month .............:"), s.month2);
    count(QStringLiteral("Employees employed on the 12th day of the third month ..............:"), s.month3);
    count(QStringLiteral("Women employed on the 12th day of the third month ..................:"), s.month3Women);
    count(QStringLiteral("Employees with private insurance on the 12th day of the third month :"), s.month3Insured);
    count(QStringLiteral("Number of pay records used to produce this report ..................:"), s.payRecords);
    count(QStringLiteral("Number of employees active this quarter ............................:"), s.active);
    count(QStringLiteral("Employees employed last day of quarter .............................:"), s.lastDay);
    line(QStringLiteral("(Active employees minus employees separated this quarter) "), QString(), 0);
    // The zeros above could be read as real counts, so the note explains them when the statistics
    // do not apply to the dates.
    if (!s.apply) {
        advance(c);
        line(QStringLiteral("Values for the statistics on this page are zero when the  "), QString(), 0);
        line(QStringLiteral("From and To dates are not valid Quarter Start and/or Quarter End dates."), QString(), 0);
    }
    return c.endJob();
}

}  // namespace ovaft::reports
