/*
 * Carries a North Carolina quarter from the employer record and the engine's computation to
 * figures, printed pages and JSON. A report starts with northCarolinaStart, which sets identity
 * and rate, and applyNorthCarolinaComputation then fills the items; leaveNorthCarolinaItem
 * recomputes what depends on an amount that was changed by hand. The print functions work from a
 * NorthCarolinaPrint, a set of plain pointers whose targets must outlive the call. The employee
 * rows are split by position: indexes 0 to 9 go on the NCUI 101, the rest on the continuation.
 * runNorthCarolinaCommand runs the same chain without a window.
 */
#include "returns/state/ncreport.h"

#include "core/dates.h"
#include "printing/formformats.h"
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
using returns::FieldFormat;
using returns::FieldValue;

// Built once, on the first call, and then shared by reference. Fields not set here keep the
// defaults of StateDescription.
const StateDescription& northCarolinaDescription() {
    static const StateDescription d = [] {
        StateDescription n;
        n.state = QStringLiteral("NC");
        n.caption = QStringLiteral("NC Form NCUI 101 Employer's Quarterly Tax and Wage Report");
        return n;
    }();
    return d;
}

// Sets who is reporting and at what rate; the amounts and month counts wait for
// applyNorthCarolinaComputation. The phone is reduced to digits because signerPhone picks its
// parts by position. signatureDate stays empty and prints as a blank until one is entered.
NorthCarolinaReport northCarolinaStart(const StateEmployer& employer) {
    NorthCarolinaReport r;
    r.account = employer.stuicId.trimmed();
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.wageBase = employer.suiBase;
    r.signerName = employer.cname.trimmed();
    r.signerPhone = digitsOf(employer.cphone);
    r.signerTitle = employer.stitle.trimmed();
    return r;
}

namespace {
// The one place where item 9 is summed, so a fresh computation and a changed item cannot arrive at
// different totals.
void remittance(NorthCarolinaReport& r) { r.item9 = r.item5 + r.item6 + r.item7 + r.item8; }
}  // namespace

// Replaces every amount but leaves the account, signer and signature date alone, so those survive
// a recalculation. Items 6 to 8 have no source in the computation and go back to zero, which drops
// amounts typed earlier. The order matters: item 5 reads item 4 and the rate, and the sum in item
// 9 reads items 5 to 8.
void applyNorthCarolinaComputation(NorthCarolinaReport& r, const StateComputation& c, const StateEmployer& employer) {
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.wageBase = employer.suiBase;
    r.months = c.monthCounts;
    r.item2 = c.gross;
    r.item3 = c.excess;
    r.item4 = c.taxable;
    r.item5 = texasTaxDue(r.item4, r.rate);
    r.item6 = r.item7 = r.item8 = Money();
    remittance(r);
}

namespace {

// The items that can be recomputed. Items 6, 7 and 8 are missing because they are inputs with no
// formula.
enum class Derived { Item4, Item5, Item9 };
// Each list runs in dependency order: item 5 reads item 4, and item 9 reads item 5. Item 4 is not
// in its own list, so an amount typed there stands until item 3 is left or the quarter is computed
// again.
const LeaveRule<NcItem, Derived> kLeaveRules[] = {
    {NcItem::I3, {Derived::Item4, Derived::Item5, Derived::Item9}},
    {NcItem::I4, {Derived::Item5, Derived::Item9}},
    {NcItem::I6, {Derived::Item9}},
    {NcItem::I7, {Derived::Item9}},
    {NcItem::I8, {Derived::Item9}},
};

}  // namespace

// Recomputes what follows from the item just left. With item 2 at 50,000.00 and 12,000.00 entered
// in item 3, item 4 becomes 38,000.00, then item 5 is taken from that at the current rate and item
// 9 is summed again. Leaving item 7 changes item 9 alone.
void leaveNorthCarolinaItem(NorthCarolinaReport& r, NcItem item) {
    applyLeaveRules(kLeaveRules, item, [&r](Derived d) {
        switch (d) {
        case Derived::Item4: r.item4 = r.item2 - r.item3; break;
        case Derived::Item5: r.item5 = texasTaxDue(r.item4, r.rate); break;
        case Derived::Item9: remittance(r); break;
        }
    });
}

QString northCarolinaRatePercent(Rate rate) {
    // Units of 1e-7 of a fraction are 1e-5 of a percent; half up to hundredths of a percent.
    const Money percent = Money::fromUnits(rate.units() / 10).roundedHalfUp(2);
    return percent.toString(2);
}

// The cut comes last, so a long name loses its initial first and then the end of the first name:
// MONTGOMERY-WILLIAMS, ALEXANDER J. prints as "MONTGOMERY-WILLIAMS, AL". The period is added only
// together with an initial.
QString northCarolinaName(const EmployeeRow& row) {
    QString name = row.lastName.trimmed() + QStringLiteral(", ") + row.firstName.trimmed();
    if (!row.middleInitial.trimmed().isEmpty()) name += u' ' + row.middleInitial.trimmed() + u'.';
    return name.left(23);
}

// A row without an employee record counts as not seasonal. Blanks and case are ignored, so " y "
// counts as yes, and any other text as no.
bool isSeasonal(const EmployeeRow& row) {
    return row.employee && row.employee->seasonal.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// ------------------------------------------------------------------ pages

namespace {

QString amountText(Money m) { return printing::stateAmount(m, true); }

// The fifth entry repeats the month and day of the first, for the first quarter of the next year.
// The leading blank keeps one-digit months as wide as two-digit ones. The fourth quarter is due in
// January, so its due date falls in a later year than its quarter end.
const char* const kQuarterEnds[] = {" 3/31/20", " 6/30/20", " 9/30/20", "12/31/20", " 3/31/20"};
const char* const kQuarterDues[] = {" 4/30/20", " 7/31/20", "10/31/20", " 1/31/20", " 4/30/20"};

// Quarter digit, "/", two-digit year ("1/22" for the fifth quarter).
QString quarterSlash(const ProgramValues& v, int q) { return period::quarterMark(v, q).replace(u'-', u'/'); }

// Gives " (919) 555-0123" for 9195550123. Fewer than ten digits, or 000 in the middle group, print
// as one blank rather than as a partial number; digits after the tenth are dropped.
QString signerPhone(const QString& digits) {
    const QString d = digitsOf(digits);
    if (d.size() < 10 || d.mid(3, 3) == QLatin1String("000")) return QStringLiteral(" ");
    return QStringLiteral(" (") + d.left(3) + QStringLiteral(") ") + d.mid(3, 3) + u'-' + d.mid(6, 4);
}

// Text that is no date, or a date outside the working range, prints as a blank. The month is
// padded with a blank and the day with a zero, so March 5, 2021 becomes " 3/05/21".
QString signatureDate(const QString& shown) {
    const auto d = parseDateText(shown.trimmed());
    if (!d || meansNoDate(*d, NoDateRule::OutsideWorkingRange)) return QStringLiteral(" ");
    const QString month = d->month() < 10 ? u' ' + QString::number(d->month()) : QString::number(d->month());
    return month + d->toString(QStringLiteral("/dd/yy"));
}

// Shared by both forms, so their employee columns stay at the same horizontal positions. The
// caller supplies the height in inches.
void placeNcRow(PageComposer& c, const EmployeeRow& row, double y) {
    c.placeText(2.3, y, period::ssnText(row.ssn), Align::Left);
    c.placeText(3.95, y, northCarolinaName(row), Align::Left);
    if (isSeasonal(row)) c.placeText(6.3, y, QStringLiteral("X"), Align::Left);
    c.placeText(7.7, y, amountText(row.quarterWages), Align::Right);
}

}  // namespace

// The labels are keys: northCarolinaPrintedValue must know each one, as a label it does not match
// yields an empty value. Items 2 to 9 are right-aligned on 7.7, the edge that the wage column and
// page total also use.
const returns::FormLayout& northCarolina101Layout() {
    static const returns::FormLayout layout{{
        {QStringLiteral("quarter_end"), 1, 4.4, 1.2, FieldFormat::Text},
        {QStringLiteral("due"), 1, 5.66, 1.2, FieldFormat::Text},
        {QStringLiteral("account"), 1, 6.8, 1.2, FieldFormat::Text},
        {QStringLiteral("rate"), 1, 5.55, 1.57, FieldFormat::Text},
        {QStringLiteral("quarter"), 1, 7.7, 1.57, FieldFormat::Text},
        {QStringLiteral("1_month1"), 1, 6.2, 1.95, FieldFormat::Text},
        {QStringLiteral("1_month2"), 1, 7.0, 1.95, FieldFormat::Text},
        {QStringLiteral("1_month3"), 1, 7.7, 1.95, FieldFormat::Text},
        {QStringLiteral("2"), 1, 7.7, 2.55, FieldFormat::RightText},
        {QStringLiteral("3"), 1, 7.7, 2.9, FieldFormat::RightText},
        {QStringLiteral("4"), 1, 7.7, 3.25, FieldFormat::RightText},
        {QStringLiteral("5"), 1, 7.7, 3.6, FieldFormat::RightText},
        {QStringLiteral("6"), 1, 7.7, 3.95, FieldFormat::RightText},
        {QStringLiteral("7"), 1, 7.7, 4.3, FieldFormat::RightText},
        {QStringLiteral("8"), 1, 7.7, 4.62, FieldFormat::RightText},
        {QStringLiteral("9"), 1, 7.7, 4.95, FieldFormat::RightText},
        {QStringLiteral("ein"), 1, 5.0, 5.33, FieldFormat::Text},
        {QStringLiteral("signer"), 1, 0.4, 10.17, FieldFormat::Text},
        {QStringLiteral("title"), 1, 2.8, 10.17, FieldFormat::Text},
        {QStringLiteral("phone"), 1, 4.9, 10.17, FieldFormat::Text},
        {QStringLiteral("signature_date"), 1, 7.2, 10.17, FieldFormat::Text},
    }};
    return layout;
}

// Looks up the value for one label of the layout. The report and values pointers are followed at
// once and must be set; the employer pointer is needed only for "ein".
FieldValue northCarolinaPrintedValue(const NorthCarolinaPrint& p, const QString& label) {
    const NorthCarolinaReport& r = *p.report;
    const ProgramValues& v = *p.values;
    auto text = [](const QString& t) { return FieldValue::of(t); };
    auto amount = [](Money m) { return FieldValue::of(amountText(m)); };
    if (label == QLatin1String("quarter_end")) return text(quarterEndText(kQuarterEnds, v, p.quarter));
    if (label == QLatin1String("due")) return text(quarterDueText(kQuarterDues, v, p.quarter));
    if (label == QLatin1String("account")) return text(r.account);
    if (label == QLatin1String("rate")) return text(northCarolinaRatePercent(r.rate));
    if (label == QLatin1String("quarter")) return text(quarterSlash(v, p.quarter));
    for (int m = 0; m < 3; ++m)
        if (label == QStringLiteral("1_month%1").arg(m + 1)) return text(QString::number(r.months[m]));
    // The position in this table is the item number less 2, so the order must not change: label
    // "5" matches at i = 3 and reads item5.
    const Money NorthCarolinaReport::*items[] = {&NorthCarolinaReport::item2, &NorthCarolinaReport::item3,
                                                 &NorthCarolinaReport::item4, &NorthCarolinaReport::item5,
                                                 &NorthCarolinaReport::item6, &NorthCarolinaReport::item7,
                                                 &NorthCarolinaReport::item8, &NorthCarolinaReport::item9};
    for (int i = 0; i < 8; ++i)
        if (label == QString::number(i + 2)) return amount(r.*items[i]);
    if (label == QLatin1String("ein")) return text(period::taxIdShown(p.employer->idt, p.employer->tid).text);
    if (label == QLatin1String("signer")) return text(r.signerName.trimmed());
    if (label == QLatin1String("title")) return text(r.signerTitle.trimmed().isEmpty() ? QStringLiteral(" ") : r.signerTitle.trimmed());
    if (label == QLatin1String("phone")) return text(signerPhone(r.signerPhone));
    if (label == QLatin1String("signature_date")) return text(signatureDate(r.signatureDate));
    return {};
}

// Fills the form from the layout, then lists the first ten employees below it. Further rows are
// left to composeNcui101B, and a null rows pointer is treated as an empty list.
printing::Document composeNcui101(const NorthCarolinaPrint& p) {
    PageComposer c;
    c.beginJob(QStringLiteral("Print NC Form 101"));
    c.beginPage(printing::kDefaultFont, 12);
    c.setBackground(QStringLiteral("NCUI_101.wmf"), QStringLiteral("NCUI_101.tfl"));
    returns::composeLayoutPage(c, northCarolina101Layout(), 1,
                               [&p](const QString& label) { return northCarolinaPrintedValue(p, label); });
    if (p.report->printNameAndAddress) placeStateAddressBlock(c, *p.employer, 1.2, 15000);
    Money total;
    // Rows start at 62000 and step by 3400, which puts the tenth at 92600; inches() converts the
    // height just before a row is placed.
    InchUnits y = 62000;
    const std::vector<EmployeeRow> none;
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    for (size_t i = 0; i < rows.size() && i < 10; ++i) {
        placeNcRow(c, rows[i], inches(y));
        total += rows[i].quarterWages;
        y += 3400;
    }
    // The sum of the rows listed on this page, not item 2: with more than ten employees the
    // remainder appears in the totals of the continuation pages.
    c.placeText(7.7, 9.6, amountText(total), Align::Right);
    return c.endJob();
}

// The pager calls heading and footer as pages open and close, and both work on locals captured by
// reference. Forty employees leave 30 rows here: 22 on page 2 and 8 on page 3.
printing::Document composeNcui101B(const NorthCarolinaPrint& p) {
    const std::vector<EmployeeRow> none;
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    PageComposer c;
    c.beginJob(QStringLiteral("Print NCUI 101-B Continuation"));
    Money pageTotal;
    auto heading = [&](int page) {
        c.beginPage(printing::kDefaultFont, 12);
        c.setBackground(QStringLiteral("NCUI101B.wmf"));
        c.placeText(0.6, 1.15, p.employer->n1.trimmed(), Align::Left);
        // The NCUI 101 is page 1.
        c.placeText(5.8, 1.4, QString::number(page + 1), Align::Left);
        c.placeText(6.7, 1.4, p.report->account, Align::Left);
        c.placeText(1.2, 2.05, quarterSlash(*p.values, p.quarter), Align::Left);
    };
    auto footer = [&](int) {
        c.placeText(7.7, 9.7, amountText(pageTotal), Align::Right);
        // Cleared for the next page, so each continuation page shows its own sum.
        pageTotal = Money();
    };
    period::RowPager pager({20700, 3500, 0, 0, 22}, heading, footer);
    for (size_t i = 10; i < rows.size(); ++i) {
        // nextRow comes before the addition because it may close a full page first; wages added
        // earlier would be counted in that page's total.
        placeNcRow(c, rows[i], inches(pager.nextRow()));
        pageTotal += rows[i].quarterWages;
    }
    // Closes the last page, whose total would otherwise not be printed.
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject northCarolinaJson(const NorthCarolinaReport& r, const StateComputation& computation) {
    returns::JsonObject o;
    // The keys "1_month1" to "1_month3" and "2" to "9" are the same as the labels of the print
    // layout.
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("1_month%1").arg(m + 1), r.months[m]);
    o.amount(QStringLiteral("2"), r.item2)
        .amount(QStringLiteral("3"), r.item3)
        .amount(QStringLiteral("4"), r.item4)
        .amount(QStringLiteral("5"), r.item5)
        .amount(QStringLiteral("6"), r.item6)
        .amount(QStringLiteral("7"), r.item7)
        .amount(QStringLiteral("8"), r.item8)
        .amount(QStringLiteral("9"), r.item9)
        .text(QStringLiteral("rate"), r.rate.toString(5));
    std::vector<returns::JsonObject> rows;
    // Puts all employees in one array, without the split after ten that the printed forms need.
    for (const EmployeeRow& row : computation.rows) {
        returns::JsonObject e = stateRowJson(row);
        e.check(QStringLiteral("seasonal"), isSeasonal(row));
        rows.push_back(std::move(e));
    }
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

// Returns 1 when the quarter cannot be prepared or the PDF cannot be written, otherwise 0. The
// JSON goes out first, so it has already been written if the PDF then fails.
int runNorthCarolinaCommand(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                            QTextStream& err) {
    auto q = commandQuarter(a, v, db, QStringLiteral("NC"), QStringLiteral("North Carolina"),
                            northCarolinaDescription(), err);
    if (!q) return 1;
    NorthCarolinaReport r = northCarolinaStart(q->employer);
    applyNorthCarolinaComputation(r, q->computation, q->employer);
    if (a.json) out << northCarolinaJson(r, q->computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        // Holds pointers to r, q, and the caller's values, so both documents are composed while
        // these are still in scope. The continuation is joined on even for ten or fewer employees.
        const NorthCarolinaPrint p{&r, &q->employer, &q->computation.rows, a.quarter, &v};
        if (!writeStatePdf(joinedDocuments({composeNcui101(p), composeNcui101B(p)}), a.pdfPath, out, err)) return 1;
    }
    return 0;
}

}  // namespace ovaft::state
