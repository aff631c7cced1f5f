/*
 * Turns a computed quarter into the Ohio report lines and from them makes the printed summary, the
 * wage detail and the JSON. ohioStart takes the employer's data, applyOhioComputation fills the
 * lines, and leaveOhioLine renews the total after an edit. The composers read the finished report
 * through the pointers in OhioPrint and change nothing in it. runOhioCommand takes the same path
 * without a window, so both ways share the arithmetic and the page layout.
 */
#include "returns/state/ohreport.h"

#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/period/quarters.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateformat.h"
#include "returns/state/texas.h"

namespace ovaft::state {

using period::digitsOf;
using period::inches;
using period::InchUnits;
using printing::Align;
using printing::PageComposer;

// Built once, on the first call, and shared afterwards. The listed rule keeps employees whose
// quarter wages are above zero; a row with zero or negative wages is left out, whatever the
// quarter.
const StateDescription& ohioDescription() {
    static const StateDescription d = [] {
        StateDescription o;
        o.state = QStringLiteral("OH");
        o.caption = QStringLiteral("Ohio JFS 20125 Quarterly Summary and Wage Detail ");
        o.listed = [](const EmployeeRow& row, int) { return row.quarterWages > Money(); };
        return o;
    }();
    return d;
}

// The rate is rounded here to the five decimals that the screen and the JSON show, so the tax is
// worked out with the rate the user sees.
OhioReport ohioStart(const StateEmployer& employer) {
    OhioReport r;
    r.account = employer.stuicId.trimmed();
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.wageBase = employer.suiBase;
    r.signerTitle = employer.stitle.trimmed();
    return r;
}

namespace {
void totalDue(OhioReport& r) { r.line25 = r.line21 + r.line22 + r.line23 - r.line24; }
}  // namespace

void applyOhioComputation(OhioReport& r, const StateComputation& c, const StateEmployer& employer) {
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.wageBase = employer.suiBase;
    r.months = c.monthCounts;
    r.line19 = c.gross;
    r.line20 = c.taxable;
    r.line21 = texasTaxDue(r.line20, r.rate);
    r.line22 = r.line23 = Money();
    totalDue(r);
    r.line26 = Money();
}

void leaveOhioLine(OhioReport& r, OhLine line) {
    switch (line) {
    case OhLine::L22:
    case OhLine::L23:
    case OhLine::L24: totalDue(r); break;
    }
}

// qtdWeeks counts hundredths of a week, and the fraction is cut off, not rounded: 1250 gives 12
// and 99 gives 0.
int ohioWeeks(const EmployeeRow& row) { return static_cast<int>(row.qtdWeeks / 100); }

// Prints one character per box. A point takes 0.05 inch less than a full step, and with
// blanksShift so does a blank, which moves all later characters left. From 1.00 with step 0.2,
// "1.2" puts the 1 at 1.00, a blank at 1.15 and the 2 at 1.35. The point itself is not printed.
// Without blanksShift a padding blank uses up a whole box.
void placeBoxes(PageComposer& c, const QString& text, double x, double y, double step, bool blanksShift) {
    // Positions in ten-thousandths, so a long run of boxes adds up exactly.
    InchUnits at = static_cast<InchUnits>(x * period::kUnitsPerInch + (x < 0 ? -0.5 : 0.5));
    // Adding 0.5 before the cast keeps a step such as 0.235 at 2350 units, even if the
    // floating-point product falls just below it.
    const InchUnits by = static_cast<InchUnits>(step * period::kUnitsPerInch + 0.5);
    for (const QChar ch : text) {
        if (ch == u'.' || (blanksShift && ch == u' ')) {
            at -= 500;
            c.placeText(inches(at), y, QStringLiteral(" "), Align::Left);
        } else {
            c.placeText(inches(at), y, QString(ch), Align::Left);
        }
        at += by;
    }
}

// Groups the digits 7-2-1, so 1234567890 becomes 1234567-89-0. Other characters in the account are
// dropped first, digits after the tenth are ignored, and the dashes stay even when digits are
// missing.
QString ohioAccountText(const QString& account) {
    const QString d = digitsOf(account);
    return d.left(7) + u'-' + d.mid(7, 2) + u'-' + d.mid(9, 1);
}

// Same 7-2-1 grouping, with blanks for placeBoxes to shift on. The leading blank counts too: with
// a step of 0.235 the first digit stands 0.185 inch right of the given position.
QString ohioAccountBoxes(const QString& account) {
    const QString d = digitsOf(account);
    return u' ' + d.left(7) + u' ' + d.mid(7, 2) + u' ' + d.mid(9, 1);
}

// Groups the tax number 2-7 in the same way: 123456789 becomes " 12 3456789".
QString ohioTaxIdBoxes(const QString& tid) {
    const QString d = digitsOf(tid);
    return u' ' + d.left(2) + u' ' + d.mid(2, 7);
}

// Rounds up at ten rows a page: 10 rows need 1 page, 11 need 2 and 25 need 3. No rows still count
// as one page. The pager in composeOhioWageDetail works with the same ten, so the two must change
// together.
int ohioWageDetailPages(int rows) { return rows <= 10 ? 1 : (rows + 9) / 10; }

namespace {

// The summary's amounts: the first 12 characters of the screen text (two
// decimals, no thousands separators, right-aligned).
QString summaryAmount(Money m) { return m.toString(2).rightJustified(12).left(12); }
// The wage detail's: a 13-character edited amount field.
QString detailAmount(Money m) { return m.toString(2).rightJustified(13); }

// Quarter 5 prints as 1. The year is fetched with the unchanged number, so callers must not
// convert it beforehand.
QString quarterDigit(int q) { return QString::number(q == 5 ? 1 : q); }

}  // namespace

// A single page, with all positions measured from the left offset L. Amounts are padded to 12
// characters so that the cents fall in the same boxes whatever the size: 9000.00 gets five blanks
// in front, and its 9 lands in the sixth box.
printing::Document composeOhioSummary(const OhioPrint& p) {
    constexpr double L = 0.98;
    const OhioReport& r = *p.report;
    PageComposer c;
    c.beginJob(QStringLiteral("Print JFS 20125 QUARTERLY SUMMARY REPORT"));
    c.beginPage(printing::kDefaultFont, 12);
    c.placeText(L - 0.7, 8.87, ohioAccountText(r.account), Align::Left);
    c.placeText(L + 1.5, 8.87, quarterDigit(p.quarter), Align::Left);
    c.placeText(L + 2.2, 8.87, endYearShort(*p.values, p.quarter), Align::Left);
    c.placeText(L - 0.6, 9.17, p.employer->n1.trimmed(), Align::Left);
    c.placeText(L + 2.4, 9.17, u'.' + texasRateDigits(r.rate, 4), Align::Left);
    placeBoxes(c, summaryAmount(r.line19), L + 0.57, 9.55, 0.2);
    placeBoxes(c, summaryAmount(r.line20), L + 0.57, 9.92, 0.2);
    placeBoxes(c, summaryAmount(r.line21), L + 0.57, 10.3, 0.2);
    placeBoxes(c, summaryAmount(r.line22), L + 4.53, 8.82, 0.2);
    placeBoxes(c, summaryAmount(r.line23), L + 4.53, 9.22, 0.2);
    placeBoxes(c, summaryAmount(r.line24), L + 4.53, 9.57, 0.2);
    placeBoxes(c, summaryAmount(r.line25), L + 4.53, 9.97, 0.2);
    placeBoxes(c, summaryAmount(r.line26), L + 4.355, 10.32, 0.22);
    return c.endJob();
}

// The heading and footer are callbacks for the pager, and they share the running page total and
// row count with the row loop by reference.
printing::Document composeOhioWageDetail(const OhioPrint& p) {
    constexpr double L = 0.53;
    const OhioReport& r = *p.report;
    const StateEmployer& e = *p.employer;
    const std::vector<EmployeeRow> none;
    // A null row list is treated as an empty one; none has to live as long as the reference that
    // may be bound to it.
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    const int rowCount = static_cast<int>(rows.size());
    const int pages = ohioWageDetailPages(rowCount);
    auto four = [](int n) { return QString::number(n).rightJustified(4); };
    PageComposer c;
    c.beginJob(QStringLiteral("Print JFS 20125 WAGE DETAIL"));
    Money pageTotal;
    auto heading = [&](int page) {
        c.beginPage(printing::kDefaultFont, 12);
        placeBoxes(c, ohioAccountBoxes(r.account), L, 1.72, 0.235, true);
        placeBoxes(c, ohioTaxIdBoxes(e.tid), L + 2.9, 1.72, 0.235, true);
        c.placeText(L + 5.7, 1.72, quarterDigit(p.quarter), Align::Left);
        placeBoxes(c, endYearShort(*p.values, p.quarter), L + 6.3, 1.72, 0.235);
        placeBoxes(c, e.n1.trimmed().left(29), L + 0.185, 2.17, 0.24);
        const QString street = e.addr1.trimmed().isEmpty() ? e.str.trimmed() : e.addr1.trimmed() + u' ' + e.str.trimmed();
        placeBoxes(c, street.left(29), L + 0.185, 2.47, 0.24);
        const QString city = e.city.trimmed() + QStringLiteral(", ") + e.state.trimmed() + QStringLiteral("  ") + e.zip;
        placeBoxes(c, city.left(29), L + 0.185, 2.82, 0.24);
        placeBoxes(c, four(pages), L + 0.185, 3.39, 0.235);
        placeBoxes(c, four(rowCount), L + 2.7, 3.39, 0.235);
        placeBoxes(c, detailAmount(r.line19), L + 4.4, 3.39, 0.21);
        if (r.noWorkers) c.placeText(L + 3.75, 3.87, QStringLiteral("X"), Align::Left);
        placeBoxes(c, four(r.months[0]), L + 0.42, 4.08, 0.235);
        placeBoxes(c, four(r.months[1]), L + 1.54, 4.08, 0.235);
        placeBoxes(c, four(r.months[2]), L + 2.62, 4.08, 0.235);
        if (r.otherState) c.placeText(L + 3.75, 4.3, QStringLiteral("X"), Align::Left);
        placeBoxes(c, four(page), L + 5.1, 5.02, 0.235);
        placeBoxes(c, four(pages), L + 5.85, 5.02, 0.235);
    };
    int onPage = 0;
    // Prints the count and wages of the page being closed, then clears both so the next page
    // starts from zero.
    auto footer = [&](int) {
        placeBoxes(c, QString::number(onPage).rightJustified(2), L + 2.25, 9.18, 0.2);
        placeBoxes(c, detailAmount(pageTotal), L + 4.4, 9.18, 0.2);
        pageTotal = Money();
        onPage = 0;
    };
    period::RowPager pager({61700, 3000, 0, 0, 10}, heading, footer);
    for (const EmployeeRow& row : rows) {
        // Ask for the row before adding to the totals: if the page is full, the pager closes it
        // here, and its footer must not yet include this employee.
        const double y = inches(pager.nextRow());
        placeBoxes(c, digitsOf(row.ssn).left(9), L, y, 0.2);
        placeBoxes(c, row.lastName.trimmed().left(10), L + 1.95, y, 0.2);
        c.placeText(L + 4.12, y, row.firstName.trimmed().left(1), Align::Left);
        c.placeText(L + 4.43, y, row.middleInitial.left(1), Align::Left);
        placeBoxes(c, detailAmount(row.quarterWages), L + 4.4, y, 0.2);
        placeBoxes(c, QString::number(ohioWeeks(row)).rightJustified(2), L + 7.1, y, 0.2);
        pageTotal += row.quarterWages;
        ++onPage;
    }
    // Closes the last page with its footer, so it has to come before endJob.
    pager.finish();
    return c.endJob();
}

// Keys are the line numbers of the form. Each employee is the common state row with the whole
// weeks added, so weeks agree with the printed detail.
returns::JsonObject ohioJson(const OhioReport& r, const StateComputation& computation) {
    returns::JsonObject o;
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), r.months[m]);
    o.amount(QStringLiteral("19"), r.line19)
        .amount(QStringLiteral("20"), r.line20)
        .amount(QStringLiteral("21"), r.line21)
        .amount(QStringLiteral("22"), r.line22)
        .amount(QStringLiteral("23"), r.line23)
        .amount(QStringLiteral("24"), r.line24)
        .amount(QStringLiteral("25"), r.line25)
        .amount(QStringLiteral("26"), r.line26)
        .text(QStringLiteral("rate"), r.rate.toString(5))
        .text(QStringLiteral("wage_base"), r.wageBase.roundedHalfUp(0).toString(0))
        .check(QStringLiteral("10a"), r.noWorkers)
        .check(QStringLiteral("10b"), r.otherState);
    std::vector<returns::JsonObject> rows;
    for (const EmployeeRow& row : computation.rows) {
        returns::JsonObject e = stateRowJson(row);
        e.count(QStringLiteral("weeks"), ohioWeeks(row));
        rows.push_back(std::move(e));
    }
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

// Returns 1 when the quarter cannot be computed or the PDF cannot be written, otherwise 0. JSON
// goes out first, so it has already been written if the PDF then fails. The PDF holds the summary
// followed by the wage detail.
int runOhioCommand(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                   QTextStream& err) {
    auto q = commandQuarter(a, v, db, QStringLiteral("OH"), QStringLiteral("Ohio"), ohioDescription(), err);
    if (!q) return 1;
    OhioReport r = ohioStart(q->employer);
    applyOhioComputation(r, q->computation, q->employer);
    if (a.json) out << ohioJson(r, q->computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const OhioPrint p{&r, &q->employer, &q->computation.rows, a.quarter, &v};
        if (!writeStatePdf(joinedDocuments({composeOhioSummary(p), composeOhioWageDetail(p)}), a.pdfPath, out, err))
            return 1;
    }
    return 0;
}

}  // namespace ovaft::state
