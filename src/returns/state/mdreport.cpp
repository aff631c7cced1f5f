#include "returns/state/mdreport.h"

#include "core/dates.h"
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

// The description is built once, on the first call, and the same object is returned by reference
// afterwards. Fields not set here keep the defaults of StateDescription.
const StateDescription& marylandDescription() {
    static const StateDescription d = [] {
        StateDescription m;
        m.state = QStringLiteral("MD");
        m.caption = QStringLiteral("MD UI Reports");
        return m;
    }();
    return d;
}

namespace {

QString shortDue(const ProgramValues& v, int quarter) {
    // Quarters count from 1 and the array from 0. Joining the first six and the last two
    // characters drops the century: "04/30/2024" becomes "04/30/24".
    const QString d = v.quarterDueDate[static_cast<size_t>(quarter - 1)];
    return d.left(6) + d.right(2);
}

void totalDue(MarylandReport& r) { r.line19 = r.line14 + r.line15 + r.line16 + r.line17 - r.line18; }
void monthTotal(MarylandReport& r) { r.monthTotal = r.months[0] + r.months[1] + r.months[2]; }

}  // namespace

MarylandReport marylandStart(const StateEmployer& employer, const ProgramValues& values) {
    MarylandReport r;
    r.account = employer.stuicId.trimmed();
    r.oldPhone = digitsOf(employer.cphone);
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.wageBase = employer.suiBase;
    // The quarter is not known here, so the due date starts as that of the first quarter. A caller
    // working on another quarter has to replace it, as runMarylandCommand() does.
    r.dueDate = shortDue(values, 1);
    return r;
}

void refreshPrintedValues(MarylandReport& r) {
    r.printed[0] = r.line10.roundedHalfUp(0);
    r.printed[1] = r.line11.roundedHalfUp(0);
    r.printed[2] = r.printed[0] - r.printed[1];
}

void applyMarylandComputation(MarylandReport& r, const StateComputation& c, const StateEmployer& employer) {
    r.wageBase = employer.suiBase;
    r.rate = employer.suiRate.roundedHalfUp(5);
    r.months = c.monthCounts;
    monthTotal(r);
    r.line10 = c.gross;
    r.line11 = c.excess;
    r.line12 = c.taxable;
    r.line14 = texasTaxDue(r.line12, r.rate);
    r.line15 = Money();
    totalDue(r);
    refreshPrintedValues(r);
}

namespace {

enum class Derived { Line12, Line14, Line14FromPrinted, Line15, Line19, Printed, MonthTotal };
const LeaveRule<MdLine, Derived> kLeaveRules[] = {
    {MdLine::L10, {Derived::Line12, Derived::Line14, Derived::Line15, Derived::Line19, Derived::Printed}},
    {MdLine::L11,
     {Derived::Line12, Derived::Printed, Derived::Line14FromPrinted, Derived::Line15, Derived::Line19}},
    {MdLine::L15, {Derived::Line19, Derived::Printed}},
    {MdLine::L16, {Derived::Line19, Derived::Printed}},
    {MdLine::L17, {Derived::Line19, Derived::Printed}},
    {MdLine::L18, {Derived::Line19, Derived::Printed}},
    {MdLine::Month, {Derived::MonthTotal}},
};

void derive(MarylandReport& r, Derived d) {
    switch (d) {
    case Derived::Line12: r.line12 = r.line10 - r.line11; break;
    case Derived::Line14: r.line14 = texasTaxDue(r.line12, r.rate); break;
    case Derived::Line14FromPrinted: r.line14 = texasTaxDue(r.printed[2], r.rate); break;
    case Derived::Line15: r.line15 = Money(); break;
    case Derived::Line19: totalDue(r); break;
    case Derived::Printed: refreshPrintedValues(r); break;
    case Derived::MonthTotal: monthTotal(r); break;
    }
}

}  // namespace

void leaveMarylandLine(MarylandReport& r, MdLine line) {
    applyLeaveRules(kLeaveRules, line, [&r](Derived d) { derive(r, d); });
}

// ------------------------------------------------------------------ pages

QString marylandDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MMddyy")) : QString(); }

// Text that does not parse, or a date that the working-range rule treats as no date, gives an
// empty string, so the form field stays blank. "04/30/24" prints as "043024".
QString marylandDate(const QString& shown) {
    const auto d = parseDateText(shown.trimmed());
    return d && !meansNoDate(*d, NoDateRule::OutsideWorkingRange) ? marylandDate(*d) : QString();
}

namespace {

// Whole dollars through a 14-digit field without decimals.
QString dollars(Money m) { return m.roundedHalfUp(0).toString(0).rightJustified(14); }

QString phoneText(const QString& digits) {
    // Digits are cut by position: "4105550123" becomes "(410) 555-0123". Digits after the tenth
    // are dropped, and a shorter number keeps the punctuation, so "410555" gives "(410) 555-".
    const QString d = digitsOf(digits);
    if (d.isEmpty()) return {};
    return u'(' + d.left(3) + QStringLiteral(") ") + d.mid(3, 3) + u'-' + d.mid(6, 4);
}

void beginMarylandPage(PageComposer& c) { c.beginPage(printing::kDefaultFont, 12); }

}  // namespace

const returns::FormLayout& marylandOui15Layout() {
    static const returns::FormLayout layout{{
        {QStringLiteral("email"), 1, 1.3, 1.6, FieldFormat::Text},
        {QStringLiteral("password"), 1, 5.8, 1.86, FieldFormat::Text},
        {QStringLiteral("10"), 1, 4.2, 5.565, FieldFormat::RightText},
        {QStringLiteral("11"), 1, 4.2, 5.945, FieldFormat::RightText},
        {QStringLiteral("12"), 1, 4.2, 6.325, FieldFormat::RightText},
        {QStringLiteral("13"), 1, 4.3, 6.705, FieldFormat::RightText},
        {QStringLiteral("month1"), 1, 7.9, 6.705, FieldFormat::RightText},
        {QStringLiteral("14"), 1, 4.55, 7.073, FieldFormat::RightText},
        {QStringLiteral("month2"), 1, 7.9, 7.073, FieldFormat::RightText},
        {QStringLiteral("15"), 1, 4.55, 7.441, FieldFormat::RightText},
        {QStringLiteral("month3"), 1, 7.9, 7.441, FieldFormat::RightText},
        {QStringLiteral("16"), 1, 4.55, 7.809, FieldFormat::RightText},
        {QStringLiteral("month_total"), 1, 7.9, 7.809, FieldFormat::RightText},
        {QStringLiteral("last_payment"), 1, 2.5, 8.209, FieldFormat::Text},
        {QStringLiteral("17"), 1, 4.55, 8.209, FieldFormat::RightText},
        {QStringLiteral("signature_date"), 1, 8.0, 8.209, FieldFormat::Text},
        {QStringLiteral("18"), 1, 4.55, 8.609, FieldFormat::RightText},
        {QStringLiteral("19"), 1, 4.55, 9.009, FieldFormat::RightText},
    }};
    return layout;
}

FieldValue marylandPrintedValue(const MarylandPrint& p, const QString& label) {
    const MarylandReport& r = *p.report;
    auto text = [](const QString& t) { return FieldValue::of(t); };
    auto shown = [](Money m) { return FieldValue::of(m.toString(2)); };
    if (label == QLatin1String("email")) return text(r.email.trimmed());
    if (label == QLatin1String("password")) return text(r.password);
    if (label == QLatin1String("10")) return text(dollars(r.printed[0]));
    if (label == QLatin1String("11")) return text(dollars(r.printed[1]));
    if (label == QLatin1String("12")) return text(dollars(r.printed[2]));
    if (label == QLatin1String("13")) return text(r.rate.toString(5));
    for (int m = 0; m < 3; ++m)
        if (label == QStringLiteral("month%1").arg(m + 1)) return text(QString::number(r.months[m]));
    if (label == QLatin1String("month_total")) return text(QString::number(r.monthTotal));
    if (label == QLatin1String("14")) return shown(r.line14);
    if (label == QLatin1String("15")) return shown(r.line15);
    if (label == QLatin1String("16")) return shown(r.line16);
    if (label == QLatin1String("17")) return shown(r.line17);
    if (label == QLatin1String("18")) return shown(r.line18);
    if (label == QLatin1String("19")) return shown(r.line19);
    if (label == QLatin1String("last_payment")) return text(marylandDate(r.lastPayment));
    if (label == QLatin1String("signature_date")) return text(marylandDate(r.signatureDate));
    return {};
}

printing::Document composeMarylandOui15(const MarylandPrint& p) {
    const MarylandReport& r = *p.report;
    const StateEmployer& e = *p.employer;
    PageComposer c;
    c.beginJob(QStringLiteral("Print MD UI Reports"));
    beginMarylandPage(c);
    returns::composeLayoutPage(c, marylandOui15Layout(), 1,
                               [&p](const QString& label) { return marylandPrintedValue(p, label); });

    // The address block: each blank N2 or ADDR1 moves it a step lower, so the
    // street and city always stand on the same lines.
    constexpr InchUnits kStep = 1680;
    // Heights are in ten-thousandths of an inch, so 20800 is 2.08 inches. With N2 and ADDR1
    // filled, the name lines stand at 20800, 22480 and 24160. With both blank, y moves down twice
    // first and N1 alone stands at 24160.
    InchUnits y = 20800;
    QStringList nameLines{e.n1.trimmed()};
    for (const QString& line : {e.n2, e.addr1}) {
        if (line.trimmed().isEmpty()) y += kStep;
        else nameLines << line.trimmed();
    }
    for (qsizetype i = 0; i < nameLines.size(); ++i) {
        c.placeText(1.0, inches(y), nameLines[i], Align::Left);
        if (i + 1 < nameLines.size()) y += kStep;
    }
    // y is now at the last name line, 24160 in each case, and the loop above adds no step after
    // that line. The account, the date and everything below depend on this fixed height.
    c.placeText(6.0, inches(y), r.account, Align::Left);
    c.placeText(7.65, inches(y), marylandDate(p.quarterEnd), Align::Left);
    y += kStep;
    c.placeText(1.0, inches(y), e.str.trimmed(), Align::Left);
    y += kStep;
    c.placeText(1.0, inches(y), stateCityLine(e), Align::Left);
    y += kStep;
    c.placeText(6.1, inches(y), period::taxIdShown(e.idt, e.tid).text, Align::Left);
    c.placeText(7.65, inches(y), marylandDate(r.dueDate), Align::Left);
    y += 3 * 2600 + 840;
    // The other two choices, None and NoChange, leave both boxes empty.
    if (r.nameChange == MdNameChange::SameOwnership) c.placeText(6.35, inches(y), QStringLiteral("X"), Align::Left);
    if (r.nameChange == MdNameChange::NewOwnership) c.placeText(8.15, inches(y), QStringLiteral("X"), Align::Left);
    y += 2 * 2600;
    if (!r.oldPhone.trimmed().isEmpty()) c.placeText(2.4, inches(y), phoneText(r.oldPhone), Align::Left);
    if (!r.newPhone.trimmed().isEmpty()) c.placeText(7.2, inches(y), phoneText(r.newPhone), Align::Left);
    y += 4280;
    c.placeText(6.4, inches(y), marylandDate(r.lastWagesDate), Align::Left);
    if (r.acquired) c.placeText(7.25, inches(y), QStringLiteral("X"), Align::Left);
    return c.endJob();
}

printing::Document composeMarylandOui16(const MarylandPrint& p) {
    constexpr int kRowsPerPage = 22;
    const std::vector<EmployeeRow> none;
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    const int rowCount = static_cast<int>(rows.size());
    // Rounds up: 22 rows make one page and 23 make two. The constant has to agree with the pager's
    // spacing: from 23900 in steps of 3750, the 22nd row stands at 102650, and the next position,
    // 106400, is past the limit of 104000.
    const int pages = (rowCount + kRowsPerPage - 1) / kRowsPerPage;
    PageComposer c;
    c.beginJob(QStringLiteral("Print MD UI Reports"));
    Money pageTotal;
    bool lastPage = false;
    auto heading = [&](int) {
        beginMarylandPage(c);
        c.placeText(0.7, 1.85, p.employer->n1.trimmed(), Align::Left);
        c.placeText(4.7, 1.85, period::taxIdShown(p.employer->idt, p.employer->tid).text, Align::Left);
        c.placeText(6.35, 1.85, marylandDate(p.quarterEnd), Align::Left);
        c.placeText(7.6, 1.85, marylandDate(p.report->dueDate), Align::Left);
    };
    auto footer = [&](int page) {
        c.placeText(7.55, 10.65, pageTotal.toString(0), Align::Right);
        c.placeText(2.5, 10.67, QString::number(page), Align::Left);
        // The last footer shows its own page number as the total. The calculated count would be 0
        // for an empty employee list.
        c.placeText(2.9, 10.67, QString::number(lastPage ? page : pages), Align::Left);
        pageTotal = Money();
    };
    // Rows 0.375 apart; before a further row, a page whose Y has reached 10.4 ends.
    period::RowPager pager({23900, 3750, 104000, 0, 0}, heading, footer);
    for (const EmployeeRow& row : rows) {
        // Asking for the row comes before adding its wages, because the pager may first close the
        // full page, and its footer prints and clears pageTotal.
        const InchUnits y = pager.nextRow();
        // Each wage is rounded before it is summed, so the page total matches the printed figures:
        // two wages of 100.50 print as 101 each and total 202, not 201.
        const Money wages = row.quarterWages.roundedHalfUp(0);
        c.placeText(3.0, inches(y), period::ssnText(row.ssn), Align::Left);
        c.placeText(3.85, inches(y), row.firstName.trimmed(), Align::Left);
        c.placeText(5.35, inches(y), row.lastName.trimmed(), Align::Left);
        c.placeText(7.55, inches(y), wages.toString(0), Align::Right);
        pageTotal += wages;
    }
    // The footer reads this flag by reference, so it must be set before finish() closes the last
    // page.
    lastPage = true;
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject marylandJson(const MarylandReport& r, const StateComputation& computation) {
    returns::JsonObject o;
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), r.months[m]);
    o.count(QStringLiteral("month_total"), r.monthTotal)
        .amount(QStringLiteral("10"), r.line10)
        .amount(QStringLiteral("11"), r.line11)
        .amount(QStringLiteral("12"), r.line12)
        .text(QStringLiteral("13"), r.rate.toString(5))
        .amount(QStringLiteral("14"), r.line14)
        .amount(QStringLiteral("15"), r.line15)
        .amount(QStringLiteral("16"), r.line16)
        .amount(QStringLiteral("17"), r.line17)
        .amount(QStringLiteral("18"), r.line18)
        .amount(QStringLiteral("19"), r.line19);
    for (int i = 0; i < 3; ++i) o.amount(QStringLiteral("printed_%1").arg(10 + i), r.printed[static_cast<size_t>(i)]);
    std::vector<returns::JsonObject> rows;
    for (const EmployeeRow& row : computation.rows) rows.push_back(stateRowJson(row));
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

int runMarylandCommand(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                       QTextStream& err) {
    auto q = commandQuarter(a, v, db, QStringLiteral("MD"), QStringLiteral("Maryland"), marylandDescription(), err);
    if (!q) return 1;
    MarylandReport r = marylandStart(q->employer, v);
    // Replaces the first-quarter date that marylandStart() put in.
    r.dueDate = shortDue(v, a.quarter);
    applyMarylandComputation(r, q->computation, q->employer);
    // The JSON is written before the PDF is attempted, so it may already be in the output when a
    // failed PDF makes the command return 1.
    if (a.json) out << marylandJson(r, q->computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        // Holds pointers into r and q, which both have to outlive the two composers.
        const MarylandPrint p{&r, &q->employer, &q->computation.rows, q->period.to};
        if (!writeStatePdf(joinedDocuments({composeMarylandOui15(p), composeMarylandOui16(p)}), a.pdfPath, out, err))
            return 1;
    }
    return 0;
}

}  // namespace ovaft::state
