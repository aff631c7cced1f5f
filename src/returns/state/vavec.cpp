/*
 * Computes the nine lines of the Virginia report in a VaVec, prints its two forms and writes it as
 * JSON. vaStart sets the employer's details, applyVaComputation fills the lines from a computed
 * quarter, and leaveVaLine brings dependent lines up to date after an edit. The excess is held as
 * a negative amount throughout, so taxable wages are a sum and not a difference. The compose
 * functions and vaJson read the stored lines without recomputing them, so the lines must be up to
 * date before they are called.
 */
#include "returns/state/vavec.h"

#include "printing/formformats.h"
#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/period/rowpager.h"
#include "returns/state/couitr.h"
#include "returns/state/texas.h"

namespace ovaft::state {

using period::digitsOf;
using period::inches;
using printing::Align;

// The description is built once, on the first call, and later calls return the same object, so the
// reference stays valid while the program runs.
const StateDescription& virginiaDescription() {
    static const StateDescription d = [] {
        StateDescription v;
        v.state = QStringLiteral("VA");
        v.caption = QStringLiteral("Virginia Forms VEC-FC-20 and 21  -  Employer's Quarterly Tax Report ");
        // As in Colorado: no excess for an employee not subject to the tax.
        v.notSubjectWagesInExcess = false;
        return v;
    }();
    return d;
}

// Sets the identity and contact fields, the rate and the wage base. The month counts and amounts
// keep their initial values until applyVaComputation runs.
VaVec vaStart(const StateEmployer& employer, const QString& preparerPhone) {
    VaVec va;
    va.account = employer.stuicId.trimmed();
    va.rate = employer.suiRate.roundedHalfUp(5);
    va.wageBase = employer.suiBase;
    va.preparerPhone = digitsOf(preparerPhone);
    va.title = employer.stitle.trimmed();
    va.phone = digitsOf(employer.cphone);
    va.email = employer.email.trimmed();
    return va;
}

namespace {
void totalDue(VaVec& va) { va.totalDue = va.taxDue + va.balance + va.interest + va.penalty; }
}  // namespace

// Replaces the amounts as a whole, so figures typed by hand are lost at a recomputation. The rate
// and wage base are read again as well, so a change in the employer's record takes effect. An
// engine excess of 2000.00 is stored as -2000.00.
void applyVaComputation(VaVec& va, const StateComputation& computation, const StateEmployer& employer) {
    va.rate = employer.suiRate.roundedHalfUp(5);
    va.wageBase = employer.suiBase;
    va.months = computation.monthCounts;
    va.totalWages = computation.gross;
    va.excess = -computation.excess;
    va.taxable = computation.taxable;
    // Must come before the tax line: when the clamp reports true, the engine's taxable amount is
    // replaced by zero, and the tax has to be worked out from that zero.
    if (clampNegativeExcess(va.totalWages, va.excess)) va.taxable = Money();
    va.taxDue = texasTaxDue(va.taxable, va.rate);
    // The engine supplies no figures for these three lines, so they start at zero for the user to
    // fill in, and the total that follows equals the tax due.
    va.balance = va.interest = va.penalty = Money();
    totalDue(va);
    va.enclosed = Money();
}

// The switch enters at the edited line and falls through to the lines that depend on it, so the
// order of the cases is the order of calculation. Nothing upstream is touched: a taxable amount
// typed by hand stays until the excess line is left, and a tax due typed by hand survives an edit
// of the balance or penalty. A total typed by hand is replaced by the sum.
void leaveVaLine(VaVec& va, VaLine line) {
    switch (line) {
    case VaLine::Excess:
        clampNegativeExcess(va.totalWages, va.excess);
        // A sum, because the excess is negative: 10000.00 + -2000.00 = 8000.00.
        va.taxable = va.totalWages + va.excess;
        [[fallthrough]];
    case VaLine::Taxable:
        va.taxDue = texasTaxDue(va.taxable, va.rate);
        [[fallthrough]];
    case VaLine::Balance:
    case VaLine::Interest:
    case VaLine::Penalty:
    case VaLine::TotalDue: totalDue(va); break;
    default: break;  // total wages, tax due and the amount enclosed recompute nothing
    }
}

// ------------------------------------------------------------------ pages

namespace {

QString amount(Money m) { return printing::stateAmount(m, true); }

// Quarter 5 stands for the first quarter of the following year, so it takes the next year's
// digits.
QString shortYear(const ProgramValues& v, int q) { return q == 5 ? v.nextYearShort.text() : v.taxYearShort.text(); }

// q must be 1 to 5, as it indexes the table unchecked. The leading blank keeps one-digit months as
// wide as "12".
QString quarterEnd(const ProgramValues& v, int q) {
    static const char* const ends[] = {" 3/31/", " 6/30/", " 9/30/", "12/31/", " 3/31/"};
    return QString::fromLatin1(ends[q - 1]) + shortYear(v, q);
}

// The year changes one quarter earlier than in quarterEnd: quarter 4 ends in the tax year but is
// due on 1/31 of the next, hence the test q < 4.
QString dueDate(const ProgramValues& v, int q) {
    static const char* const dues[] = {" 4/30/", " 7/31/", "10/31/", " 1/31/", " 4/30/"};
    return QString::fromLatin1(dues[q - 1]) + (q < 4 ? v.taxYearShort.text() : v.nextYearShort.text());
}

QString taxId(const StateEmployer& e) { return u' ' + period::taxIdShown(e.idt, e.tid).text; }
QString orBlank(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral(" ") : s.trimmed(); }

constexpr double kDateSize = 14;

}  // namespace

// The va, employer and values pointers must be set; rows is not used here. The font goes to 14 for
// the two dates and must be put back to 12 for the fields after them.
printing::Document composeVecFc20(const VaPrint& p) {
    const VaVec& va = *p.va;
    const ProgramValues& v = *p.values;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print VEC-FC-20"));
    c.beginPage(printing::kDefaultFont, 12);
    c.setBackground(QStringLiteral("VECFC20.wmf"), QStringLiteral("VECFC20.tfl"));
    placeStateAddressBlock(c, *p.employer, 0.9, 24000);
    c.setFontSize(kDateSize);
    c.placeText(1.1, 3.95, quarterEnd(v, p.quarter), Align::Left);
    c.placeText(6.1, 3.95, dueDate(v, p.quarter), Align::Left);
    c.setFontSize(12);
    c.placeText(2.55, 4.48, orBlank(va.account), Align::Left);
    c.placeText(5.8, 4.48, taxId(*p.employer), Align::Left);
    c.placeText(7.6, 4.48, texasRateDigits(va.rate, 5), Align::Left);
    const double monthX[] = {6.1, 6.9, 7.8};
    for (int m = 0; m < 3; ++m) c.placeText(monthX[m], 4.9, QString::number(va.months[m]), Align::Left);
    // Pairs each amount with its height on the form background. The gaps are uneven, so every line
    // carries its own position.
    const struct {
        double y;
        Money VaVec::*line;
    } lines[] = {{5.45, &VaVec::totalWages}, {5.95, &VaVec::excess},   {6.2, &VaVec::taxable},
                 {6.4, &VaVec::taxDue},      {6.85, &VaVec::balance},  {7.23, &VaVec::interest},
                 {7.45, &VaVec::penalty},    {7.77, &VaVec::totalDue}, {8.1, &VaVec::enclosed}};
    for (const auto& l : lines) c.placeText(7.9, l.y, amount(va.*(l.line)), Align::Right);
    c.placeText(4.3, 9.25, orBlank(va.title), Align::Left);
    c.placeText(6.7, 9.25, stateLongDate(va.signatureDate), Align::Left);
    c.placeText(0.5, 9.85, statePhoneText(va.phone), Align::Left);
    // Reduced to digits again because takeLines stores whatever the control's value() gives. A
    // number whose fourth to sixth digits are 000, such as 8040001234, prints as a blank.
    const QString prep = digitsOf(va.preparerPhone);
    c.placeText(2.6, 9.85, prep.mid(3, 3) == QLatin1String("000") ? QStringLiteral(" ") : statePhoneText(prep),
                Align::Left);
    c.placeText(5.0, 9.85, orBlank(va.email), Align::Left);
    return c.endJob();
}

// A null rows pointer is treated as an empty list. The va, employer and values pointers must be
// set.
printing::Document composeVecFc21(const VaPrint& p) {
    const VaVec& va = *p.va;
    const std::vector<EmployeeRow> none;
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print VEC-FC-21 Continuation"));
    // Shared by the row loop, which adds to it, and the footer, which prints it and sets it back
    // to zero for the next page.
    Money pageTotal;
    auto heading = [&](int) {
        c.beginPage(printing::kDefaultFont, 12);
        c.setBackground(QStringLiteral("VECFC21.wmf"));
        c.placeText(3.6, 1.05, orBlank(va.account), Align::Left);
        c.placeText(6.2, 1.05, taxId(*p.employer), Align::Left);
        placeStateAddressBlock(c, *p.employer, 0.4, 10500);
        c.setFontSize(kDateSize);
        c.placeText(4.7, 1.3, quarterEnd(*p.values, p.quarter), Align::Left);
        c.setFontSize(12);
    };
    auto footer = [&](int) {
        c.placeText(7.4, 10.3, amount(pageTotal), Align::Right);
        pageTotal = Money();
    };
    // Rows 0.4 apart from 2.35; before a further row, a page whose Y has reached 9.9 ends.
    period::RowPager pager({23500, 4000, 99000, 0, 0}, heading, footer);
    // Rows 1 to 19 stand from 2.35 to 9.55. After the 19th the position is 9.95, past the limit of
    // 9.9, so a 20th row opens a new page.
    for (const EmployeeRow& row : rows) {
        // nextRow may end the page and run the footer, so it must come before the row's wages are
        // added; otherwise the first row of a new page would count in the previous page's total.
        const double y = inches(pager.nextRow());
        c.placeText(1.2, y, u' ' + period::ssnText(row.ssn), Align::Left);
        c.placeText(3.1, y, row.firstName.trimmed().left(1), Align::Left);
        c.placeText(3.4, y, row.lastName.trimmed(), Align::Left);
        c.placeText(7.4, y, amount(row.quarterWages), Align::Right);
        pageTotal += row.quarterWages;
    }
    // Closes the last page, whose total no further row would cause to be printed.
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject vaJson(const VaVec& va, const StateComputation& computation) {
    returns::JsonObject o;
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), va.months[m]);
    o.amount(QStringLiteral("1"), va.totalWages)
        .amount(QStringLiteral("2"), va.excess)
        .amount(QStringLiteral("3"), va.taxable)
        .amount(QStringLiteral("4"), va.taxDue)
        .amount(QStringLiteral("5"), va.balance)
        .amount(QStringLiteral("6"), va.interest)
        .amount(QStringLiteral("7"), va.penalty)
        .amount(QStringLiteral("8"), va.totalDue)
        .amount(QStringLiteral("9"), va.enclosed)
        .text(QStringLiteral("rate"), va.rate.toString(5))
        .text(QStringLiteral("wage_base"), va.wageBase.roundedHalfAwayFromZero(0).toString(0));
    std::vector<returns::JsonObject> rows;
    for (const EmployeeRow& row : computation.rows) rows.push_back(stateRowJson(row));
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
