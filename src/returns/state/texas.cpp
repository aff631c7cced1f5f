/*
 * Works out the lines of the Texas Form C-3 and turns them into printed pages and JSON.
 * texasStart() takes the opening values from the employer row, applyTexasComputation() lays a
 * computation over them, and leaveTexasLine() recomputes the lines that hang on one the user has
 * left. The compose functions read a TexasPrint, which points to those lines, the employer, the
 * program values and the employee rows. The C-3 and C-3V pages go through layout tables whose
 * labels texasPrintedValue() turns into text, while the C-4 places its heading directly and lets a
 * pager break its rows into pages.
 */
#include "returns/state/texas.h"

#include "core/dates.h"
#include "printing/formformats.h"
#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/period/quarters.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateformat.h"


namespace ovaft::state {

using period::digitsOf;
using period::inches;
using period::InchUnits;
using printing::Align;
using printing::PageComposer;

const StateDescription& texasDescription() {
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // reference. Members not set here keep their defaults.
    static const StateDescription d = [] {
        StateDescription t;
        t.state = QStringLiteral("TX");
        t.caption = QStringLiteral("Texas Form C - 3");
        return t;
    }();
    return d;
}

TexasC3 texasStart(const StateEmployer& employer) {
    TexasC3 c3;
    // Account and phones are held as bare digits; the hyphens and brackets are added only when a
    // text is printed.
    c3.account = digitsOf(employer.stuicId);
    c3.phone = digitsOf(employer.cphone);
    c3.signerTitle = employer.stitle.trimmed().isEmpty() ? QStringLiteral(" ") : employer.stitle;
    c3.preparerName = employer.cname;
    c3.preparerPhone = digitsOf(employer.cphone);
    c3.rate = employer.suiRate.roundedHalfUp(5);
    c3.wageBase = employer.suiBase;
    return c3;
}

// Cuts the product to three decimals, then rounds to cents. 1000.30 at 0.025 gives 25.0075, cut to
// 25.007, and so 25.01. For a positive amount the cut cannot change the cent, since the third
// decimal alone decides it.
Money texasTaxDue(Money line14, Rate rate) { return (line14 * rate).truncated(3).roundedHalfUp(2); }

namespace {
void totalDue(TexasC3& c) { c.line19 = c.line15 + c.line16 + c.line17 + c.line18; }
}  // namespace

void applyTexasComputation(TexasC3& c3, const StateComputation& computation, const StateEmployer& employer) {
    c3.wageBase = employer.suiBase;
    c3.rate = employer.suiRate.roundedHalfUp(5);
    c3.signerTitle = employer.stitle.trimmed().isEmpty() ? QStringLiteral(" ") : employer.stitle;
    c3.phone = digitsOf(employer.cphone);
    c3.preparerName = employer.cname;
    c3.preparerPhone = digitsOf(employer.cphone);
    c3.months = computation.monthCounts;
    c3.line13a = computation.gross;
    c3.line13b = computation.excess;
    c3.line14 = computation.taxable;
    c3.line15 = texasTaxDue(c3.line14, c3.rate);
    c3.line16 = Money();
    c3.line17 = Money();
    totalDue(c3);
}

namespace {

// What leaving a line recomputes, in order.
enum class Derived { Line14, Line15, Line19 };
const LeaveRule<TexasLine, Derived> kLeaveRules[] = {
    {TexasLine::L13a, {}},
    {TexasLine::L13b, {Derived::Line14, Derived::Line15, Derived::Line19}},
    {TexasLine::L14, {Derived::Line15, Derived::Line19}},
    {TexasLine::L15, {}},
    {TexasLine::L16, {Derived::Line19}},
    {TexasLine::L17, {Derived::Line19}},
    {TexasLine::L18, {Derived::Line19}},
};

void derive(TexasC3& c, Derived line) {
    switch (line) {
    case Derived::Line14: c.line14 = c.line13a - c.line13b; break;
    case Derived::Line15: c.line15 = texasTaxDue(c.line14, c.rate); break;
    case Derived::Line19: totalDue(c); break;
    }
}

}  // namespace

void leaveTexasLine(TexasC3& c, TexasLine line) {
    applyLeaveRules(kLeaveRules, line, [&c](Derived d) { derive(c, d); });
}

// ------------------------------------------------------------------ edited texts

QString texasAccountText(const QString& digits) {
    // "123456789" becomes " 12-345678-9". Digits past the ninth are dropped, and no digits at all
    // give a single space.
    const QString d = digitsOf(digits);
    if (d.isEmpty()) return QStringLiteral(" ");
    return u' ' + d.left(2) + u'-' + d.mid(2, 6) + u'-' + d.mid(8, 1);
}

QString texasPhoneText(const QString& digits) {
    // "5125550100" becomes " (512)-555-0100"; digits past the tenth are dropped.
    const QString d = digitsOf(digits);
    if (d.isEmpty()) return QStringLiteral(" ");
    return QStringLiteral(" (") + d.left(3) + QStringLiteral(")-") + d.mid(3, 3) + u'-' + d.mid(6, 4);
}

QString texasSignatureDate(const QString& shown) {
    const auto d = parseDateText(shown);
    if (!d) return QStringLiteral(" ");
    // The month is padded with a space but the day with a zero: March 7, 2024 becomes "  3-07-24".
    // A text that is no date gives one space.
    const QString month = d->month() < 10 ? u' ' + QString::number(d->month()) : QString::number(d->month());
    return u' ' + month + d->toString(QStringLiteral("-dd-yy"));
}

QString texasRateDigits(Rate rate, int digits) {
    // Turns the rate into a whole number of hundred-thousandths. 0.027 gives 2700, padded to
    // "02700"; the C-4 asks for four digits and gets "0270". The padding keeps the leading zero
    // that the number itself loses.
    const long long fiveDecimals = rate.roundedHalfUp(5).units() / 100;
    return QString::number(fiveDecimals).rightJustified(5, u'0').left(digits);
}

// ------------------------------------------------------------------ pages

namespace {

constexpr double kC3Amounts = 5.7;

QString taxIdText(const StateEmployer& e) { return u' ' + period::taxIdShown(e.idt, e.tid).text; }

QString countyOf(int index) {
    const QStringList& list = texasCounties();
    // An index outside the list, such as -1, gives an empty text, so nothing is printed for the
    // county.
    return index >= 0 && index < list.size() ? countyCode(list[index]) : QString();
}

QString orBlank(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral(" ") : s.trimmed(); }


void beginTexasPage(PageComposer& c) { c.beginPage(printing::kDefaultFont, 12); }

// A grid row as the C-3 and C-4 print it.
void placeRow(PageComposer& c, const EmployeeRow& row, double y) {
    c.placeText(0.6, y, u' ' + period::ssnText(row.ssn), Align::Left);
    c.placeText(2.1, y, row.firstName.trimmed().left(1), Align::Left);
    c.placeText(2.4, y, row.middleInitial, Align::Left);
    c.placeText(2.7, y, row.lastName.trimmed(), Align::Left);
    // Right-aligned at 5.7 inches, the same edge as the totals of the C-3 and the C-4. Moving one
    // means moving the others.
    c.placeText(5.7, y, printing::stateAmount(row.quarterWages), Align::Right);
}

// Both tables use the same index, so an entry here and the one below it belong to the same
// quarter. The due date of the quarter ending 12-31 falls in the following calendar year. The
// fifth entry repeats the first.
const char* const kQuarterEnds[] = {" 3-31-", " 6-30-", " 9-30-", "12-31-", " 3-31-"};
const char* const kQuarterDues[] = {" 4-30-", " 7-31-", "10-31-", " 1-31-", " 4-30-"};

}  // namespace

using returns::FieldFormat;

const returns::FormLayout& texasC3Layout() {
    // Each row holds a label, the page, x and y in inches and a format; for RightText, x is the
    // right edge. A label needs a branch in texasPrintedValue(), otherwise its place gets the
    // empty value.
    static const returns::FormLayout layout{{
        {QStringLiteral("1"), 1, 0.4, 1.2, FieldFormat::Text},
        {QStringLiteral("2"), 1, 1.9, 1.2, FieldFormat::Text},
        {QStringLiteral("rate"), 1, 3.3, 1.2, FieldFormat::Text},
        {QStringLiteral("ein"), 1, 4.8, 1.2, FieldFormat::Text},
        {QStringLiteral("quarter"), 1, 6.1, 1.2, FieldFormat::Text},
        {QStringLiteral("9"), 1, 6.0, 2.6, FieldFormat::Text},
        {QStringLiteral("mark"), 1, 0.55, 3.95, FieldFormat::Text},
        {QStringLiteral("quarter_end"), 1, 2.8, 3.95, FieldFormat::Text},
        {QStringLiteral("due"), 1, 7.1, 3.95, FieldFormat::Text},
        {QStringLiteral("month1"), 1, 1.3, 4.35, FieldFormat::Text},
        {QStringLiteral("month2"), 1, 2.5, 4.35, FieldFormat::Text},
        {QStringLiteral("month3"), 1, 3.7, 4.35, FieldFormat::Text},
        {QStringLiteral("11"), 1, 5.5, 4.35, FieldFormat::Text},
        {QStringLiteral("12"), 1, 7.9, 4.35, FieldFormat::Text},
        {QStringLiteral("14a"), 1, 6.2, 4.8, FieldFormat::RightText},
        // Line 13b is shown on the screen, never printed.
        {QStringLiteral("13a"), 1, 5.7, 4.95, FieldFormat::RightText},
        {QStringLiteral("14"), 1, 5.7, 5.285, FieldFormat::RightText},
        {QStringLiteral("15"), 1, 5.7, 5.62, FieldFormat::RightText},
        {QStringLiteral("16"), 1, 5.7, 7.0, FieldFormat::RightText},
        {QStringLiteral("17"), 1, 5.7, 7.335, FieldFormat::RightText},
        {QStringLiteral("18"), 1, 5.7, 7.67, FieldFormat::RightText},
        {QStringLiteral("19"), 1, 5.7, 8.005, FieldFormat::RightText},
        {QStringLiteral("title"), 1, 6.2, 8.57, FieldFormat::Text},
        {QStringLiteral("signature_date"), 1, 7.4, 8.57, FieldFormat::Text},
        {QStringLiteral("preparer"), 1, 6.2, 8.905, FieldFormat::Text},
        {QStringLiteral("preparer_phone"), 1, 6.2, 9.24, FieldFormat::Text},
    }};
    return layout;
}

const returns::FormLayout& texasC3VLayout() {
    // "1" and "quarter" are also labels of the C-3 layout, so both pages get the same text from
    // texasPrintedValue() and differ only in its place.
    static const returns::FormLayout layout{{
        {QStringLiteral("1"), 1, 1.0, 1.9, FieldFormat::Text},
        {QStringLiteral("quarter"), 1, 2.9, 1.9, FieldFormat::Text},
        {QStringLiteral("name"), 1, 1.1, 3.1, FieldFormat::Text},
        {QStringLiteral("remittance"), 1, 3.75, 4.0, FieldFormat::RightText},
    }};
    return layout;
}

returns::FieldValue texasPrintedValue(const TexasPrint& p, const QString& label) {
    using returns::FieldValue;
    // The lines, the program values and the employer must be set in `p`, as they are used without
    // a test. The rows are not read here and may be null.
    const TexasC3& c3 = *p.c3;
    const ProgramValues& v = *p.values;
    auto text = [](const QString& t) { return FieldValue::of(t); };
    auto amount = [](Money m) { return FieldValue::of(printing::stateAmount(m)); };
    if (label == QLatin1String("1")) return text(texasAccountText(c3.account));
    if (label == QLatin1String("2")) return text(countyOf(c3.county));
    if (label == QLatin1String("rate")) return text(texasRateDigits(c3.rate, 5));
    if (label == QLatin1String("ein")) return text(taxIdText(*p.employer));
    if (label == QLatin1String("quarter")) return text(period::quarterMark(v, p.quarter));
    if (label == QLatin1String("9")) return text(texasPhoneText(c3.phone));
    if (label == QLatin1String("mark")) return text(QStringLiteral("XXX"));
    if (label == QLatin1String("quarter_end")) return text(quarterEndText(kQuarterEnds, v, p.quarter));
    if (label == QLatin1String("due")) return text(quarterDueText(kQuarterDues, v, p.quarter));
    for (int m = 0; m < 3; ++m)
        if (label == QStringLiteral("month%1").arg(m + 1)) return text(QString::number(c3.months[m]));
    if (label == QLatin1String("11")) return text(countyOf(c3.mostCounty));
    if (label == QLatin1String("12")) return text(c3.outsideCounty.trimmed());
    if (label == QLatin1String("14a")) return text(c3.line14a ? QStringLiteral("X") : QString());
    if (label == QLatin1String("13a")) return amount(c3.line13a);
    if (label == QLatin1String("14")) return amount(c3.line14);
    if (label == QLatin1String("15")) return amount(c3.line15);
    if (label == QLatin1String("16")) return amount(c3.line16);
    if (label == QLatin1String("17")) return amount(c3.line17);
    if (label == QLatin1String("18")) return amount(c3.line18);
    if (label == QLatin1String("19")) return amount(c3.line19);
    if (label == QLatin1String("title")) return text(orBlank(c3.signerTitle));
    if (label == QLatin1String("signature_date")) return text(texasSignatureDate(c3.signatureDate));
    if (label == QLatin1String("preparer")) return text(c3.preparerName.trimmed());
    if (label == QLatin1String("preparer_phone")) {
        // No telephone printed when its exchange is all zeros.
        const QString d = digitsOf(c3.preparerPhone);
        // "5120000100" has "000" as its fourth to sixth digits and prints nothing. A number with
        // fewer than six digits cannot match and goes on to texasPhoneText().
        return text(d.mid(3, 3) == QLatin1String("000") ? QString() : texasPhoneText(d));
    }
    if (label == QLatin1String("name")) return text(p.employer->n1.trimmed());
    if (label == QLatin1String("remittance")) return amount(c3.remittance);
    return {};
}

QString stateCityLine(const StateEmployer& e) {
    // Blank parts become one space, so the gaps between the parts stay. Austin, TX and 78701 give
    // "Austin  TX   78701", and a zip4 follows after one more space.
    QString line = orBlank(e.city) + QStringLiteral("  ") + orBlank(e.state) + QStringLiteral("   ") + orBlank(e.zip);
    if (!e.zip4.trimmed().isEmpty()) line += u' ' + e.zip4.trimmed();
    return line;
}

void placeStateAddressBlock(PageComposer& c, const StateEmployer& e, double x, InchUnits firstY) {
    // Ten thousand units make an inch, so the address lines are 0.168 inch apart.
    constexpr InchUnits kAddressStep = 1680;
    InchUnits y = firstY;
    // Without addr1 the block starts one line lower, so the city line lands at the same height as
    // it would with addr1 present. A missing n2 is not made up for and moves the later lines up.
    if (e.addr1.trimmed().isEmpty()) y += kAddressStep;
    auto addressLine = [&](const QString& text) {
        c.placeText(x, inches(y), text, Align::Left);
        y += kAddressStep;
    };
    addressLine(e.n1.trimmed());
    if (!e.n2.trimmed().isEmpty()) addressLine(e.n2.trimmed());
    if (!e.addr1.trimmed().isEmpty()) addressLine(e.addr1.trimmed());
    addressLine(e.str.trimmed());
    addressLine(stateCityLine(e));
}

printing::Document composeTexasC3(const TexasPrint& p, bool withRows) {
    const StateEmployer& e = *p.employer;
    PageComposer c;
    c.beginJob(QStringLiteral("Print Texas Form C-3"));
    beginTexasPage(c);
    returns::composeLayoutPage(c, texasC3Layout(), 1, [&p](const QString& label) { return texasPrintedValue(p, label); });

    placeStateAddressBlock(c, e, 1.2, 20900);

    if (withRows && p.rows) {
        // Rows start at 8.8 inches and go down by 0.335. Five rows end at 10.14, above the total
        // at 10.5, while a sixth would stand at 10.475. Nothing here starts a new page, so a
        // longer list belongs on the C-4, with withRows false.
        InchUnits rowY = 88000;
        Money total;
        for (const EmployeeRow& row : *p.rows) {
            placeRow(c, row, inches(rowY));
            total += row.quarterWages;
            rowY += 3350;
        }
        c.placeText(kC3Amounts, 10.5, printing::stateAmount(total), Align::Right);
    }
    return c.endJob();
}

printing::Document composeTexasC3V(const TexasPrint& p) {
    PageComposer c;
    c.beginJob(QStringLiteral("Print Texas Form C-3"));
    beginTexasPage(c);
    returns::composeLayoutPage(c, texasC3VLayout(), 1, [&p](const QString& label) { return texasPrintedValue(p, label); });
    return c.endJob();
}

printing::Document composeTexasC4(const TexasPrint& p) {
    constexpr int kRowsPerPage = 23;
    const std::vector<EmployeeRow> none;
    // A null row pointer counts as an empty list. `none` is a named local so that it lives as long
    // as the reference bound to it.
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    // Counted beforehand because each heading prints the number of pages before the later ones
    // exist. kRowsPerPage has to agree with the pager's measures below, or the printed count would
    // not match the pages made.
    const int pages = period::RowPager::pageCount(static_cast<int>(rows.size()), kRowsPerPage);
    PageComposer c;
    c.beginJob(QStringLiteral("Print TX C-4 Continuation"));
    Money pageTotal;
    auto heading = [&](int page) {
        beginTexasPage(c);
        c.placeText(0.4, 1.15, texasAccountText(p.c3->account), Align::Left);
        c.placeText(1.9, 1.15, countyOf(p.c3->county), Align::Left);
        // Four digits of the rate here, where the C-3 prints five.
        c.placeText(3.3, 1.15, texasRateDigits(p.c3->rate, 4), Align::Left);
        c.placeText(4.8, 1.15, taxIdText(*p.employer), Align::Left);
        c.placeText(6.1, 1.15, period::quarterMark(*p.values, p.quarter), Align::Left);
        const double y = inches(11500 + 4 * 1660);
        c.placeText(1.0, y, p.employer->n1.trimmed(), Align::Left);
        c.placeText(5.1, y, QString::number(page), Align::Left);
        c.placeText(5.7, y, QString::number(pages), Align::Left);
        c.placeText(6.2, y, p.c3->unitNumber.trimmed(), Align::Left);
        c.placeText(0.6, 2.15, QStringLiteral("XXX"), Align::Left);
    };
    auto footer = [&](int) {
        c.placeText(5.7, 10.45, printing::stateAmount(pageTotal), Align::Right);
        // Starts the next page's sum at zero, so each page shows only the wages of its own rows.
        pageTotal = Money();
    };
    // Rows 0.334 apart; before a further row, a page whose Y has reached 10.3 ends.
    period::RowPager pager({28000, 3340, 103000, 0, 0}, heading, footer);
    for (const EmployeeRow& row : rows) {
        // nextRow() may end the page and print its footer, so the row's wages are added only after
        // it. Added earlier, they would count in the total of the page before.
        placeRow(c, row, inches(pager.nextRow()));
        pageTotal += row.quarterWages;
    }
    // Ends the last page, whose total no further row would bring out.
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json


returns::JsonObject stateRowJson(const EmployeeRow& row, bool taxableAndMonths) {
    returns::JsonObject o;
    // The one-letter keys are the letters in the grid's captions, such as "(a) SSN" and "(c) QTD
    // UI Wages".
    o.text(QStringLiteral("a"), digitsOf(row.ssn))
        .text(QStringLiteral("b"), row.lastName.trimmed())
        .text(QStringLiteral("first"), row.firstName.trimmed())
        .text(QStringLiteral("middle_init"), row.middleInitial)
        .amount(QStringLiteral("c"), row.quarterWages)
        .amount(QStringLiteral("d"), row.yearWages);
    // Without the flag these keys are left out altogether, not written as zero or unchecked.
    if (taxableAndMonths) {
        o.amount(QStringLiteral("f"), row.rowTaxable)
            .check(QStringLiteral("m01"), row.months[0])
            .check(QStringLiteral("m02"), row.months[1])
            .check(QStringLiteral("m03"), row.months[2]);
    }
    o.count(QStringLiteral("eeno"), row.eeno);
    return o;
}

returns::JsonObject texasJson(const TexasC3& c3, const StateComputation& computation) {
    returns::JsonObject o;
    o.text(QStringLiteral("1"), c3.account)
        .text(QStringLiteral("2"), countyOf(c3.county))
        .text(QStringLiteral("9"), c3.phone)
        .text(QStringLiteral("11"), countyOf(c3.mostCounty))
        .text(QStringLiteral("12"), c3.outsideCounty.trimmed());
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), c3.months[m]);
    o.amount(QStringLiteral("13a"), c3.line13a)
        .amount(QStringLiteral("13b"), c3.line13b)
        .amount(QStringLiteral("14"), c3.line14)
        .check(QStringLiteral("14a"), c3.line14a)
        .amount(QStringLiteral("15"), c3.line15)
        .amount(QStringLiteral("16"), c3.line16)
        .amount(QStringLiteral("17"), c3.line17)
        .amount(QStringLiteral("18"), c3.line18)
        .amount(QStringLiteral("19"), c3.line19)
        .text(QStringLiteral("rate"), c3.rate.toString(5))
        .amount(QStringLiteral("remittance"), c3.remittance);
    std::vector<returns::JsonObject> rows;
    // The rows come from the computation and the lines from `c3`, so amounts the user has typed
    // since then need not agree with the sums of the rows.
    for (const EmployeeRow& row : computation.rows) rows.push_back(stateRowJson(row));
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
