/*
 * Turns computed New York payroll figures into the lines of the quarterly return, then prints them
 * or exports them as JSON. nyEmployees reduces the engine's rows to one record per employee,
 * applyNyComputation sums those into an Nys45, and leaveNyLine works out the dependent lines again
 * after an edit. composeNys45, composeNys45Att and nyJson only read the form, so the computation
 * has to come first. The state description and the page layout are built once, on first use, and
 * shared after that.
 */
#include "returns/state/nyreturn.h"

#include "core/dates.h"
#include "printing/pagecomposer.h"
#include "returns/common/formlayout.h"
#include "returns/period/heading.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateformat.h"

namespace ovaft::state {

using period::digitsOf;
using period::inches;
using period::InchUnits;
using printing::Align;
using printing::PageComposer;

namespace {

// Indexes into extra and extraLast. The order must match extraPayColumns in newYorkDescription, or
// the wrong tax is read.
enum PrColumn { kQtdSit, kQtdLo1, kQtdLo2, kYtdSit, kYtdLo1, kYtdLo2 };
// kOwnSums is the count, so a new sum goes in front of it and newYorkDescription then passes on
// the larger size.
enum OwnSum { kPriorYearWithheld, kOwnSums };

// The quarter-to-date columns are running totals, so the last record alone gives the quarter's
// withholding and no sum over records is needed.
Money quarterWithheld(const EmployeeRow& row) {
    return row.extraLast[kQtdSit] + row.extraLast[kQtdLo1] + row.extraLast[kQtdLo2];
}

}  // namespace

const StateDescription& newYorkDescription() {
    static const StateDescription d = [] {
        StateDescription t;
        t.state = QStringLiteral("NY");
        t.caption = QStringLiteral("New York Reports");
        t.monthCounts = MonthCountScope::SubjectOnly;
        t.extraPayColumns = {QStringLiteral("QTD_SITWH"), QStringLiteral("QTD_LO1WH"), QStringLiteral("QTD_LO2WH"),
                             QStringLiteral("YTD_SITWH"), QStringLiteral("YTD_LO1WH"), QStringLiteral("YTD_LO2WH")};
        t.ownSums = kOwnSums;
        // The year's withholding of the last record before the range, for the fourth quarter's fallback.
        t.onPriorRecord = [](const PayLine& r, const StateEmployee&, EmployeeRow& row) {
            // Assigned rather than added, because each record carries a running year figure and a
            // later one replaces it. Records with 300.00 and then 450.00 leave 450.00, not 750.00.
            row.ownSums[kPriorYearWithheld] = r.extra[kYtdSit] + r.extra[kYtdLo1] + r.extra[kYtdLo2];
        };
        // Employees who only had tax withheld report it too.
        t.listed = [](const EmployeeRow& row, int quarter) {
            // Withholding counts in any quarter, year wages only in the fourth. An employee with
            // no quarter wages but 12.00 withheld is listed in quarter 2; one with nothing but
            // 20,000.00 of year wages is listed only in quarter 4.
            return row.quarterWages > Money() || (quarter == 4 && row.yearWages > Money()) ||
                   quarterWithheld(row) > Money();
        };
        return t;
    }();
    return d;
}

// Makes one entry per row, in the order of the computation and with no filter of its own.
std::vector<NyEmployee> nyEmployees(const StateComputation& c, int quarter) {
    std::vector<NyEmployee> out;
    for (const EmployeeRow& row : c.rows) {
        NyEmployee e;
        e.eeno = row.eeno;
        e.ssn = digitsOf(row.ssn);
        e.last = row.lastName.trimmed();
        e.first = row.firstName.trimmed();
        e.middleInitial = row.middleInitial;
        e.c = row.quarterWages;
        e.d = row.yearWages;
        // Column e is the year's withholding, the three withheld amounts are the quarter's. Each
        // is rounded to cents per employee, so the form's totals are sums of rounded amounts and
        // agree with the printed rows.
        if (row.recordsInRange) {
            e.e = (row.extraLast[kYtdSit] + row.extraLast[kYtdLo1] + row.extraLast[kYtdLo2]).roundedHalfUp(2);
            e.stateWithheld = row.extraLast[kQtdSit].roundedHalfUp(2);
            e.cityWithheld = row.extraLast[kQtdLo1].roundedHalfUp(2);
            e.yonkersWithheld = row.extraLast[kQtdLo2].roundedHalfUp(2);
        } else if (quarter == 4) {
            // Year wages alone can list an employee in quarter 4, so the year's withholding then
            // comes from the last earlier record. The quarter's withheld amounts keep their
            // defaults; in other quarters column e does too.
            e.e = row.ownSums[kPriorYearWithheld].roundedHalfUp(2);
        }
        out.push_back(e);
    }
    return out;
}

// Fills only the IDs, rate, signer title and phone; the money lines keep their defaults until
// applyNyComputation runs.
Nys45 nyStart(const StateEmployer& er) {
    Nys45 f;
    f.uiId = er.stuicId.trimmed();
    f.whId = er.njRegistration.trimmed();
    f.rate = er.suiRate.roundedHalfUp(5);
    f.signerTitle = er.stitle.trimmed();
    f.phone = digitsOf(er.cphone);
    return f;
}

// Cuts the product to three decimals before rounding to cents. 12,345.67 at 0.00075 is 9.2592525,
// which is cut to 9.259 and rounded to 9.26.
Money nyProduct(Money amount, Rate rate) { return (amount * rate).truncated(3).roundedHalfUp(2); }

namespace {

void derivePartA(Nys45& f) {
    f.line7 = f.line4 + f.line5 + f.line6;
    f.line9 = f.line7 > f.line8 ? f.line7 - f.line8 : Money();
    f.line10 = f.line8 > f.line7 ? f.line8 - f.line7 : Money();
    f.line11 = f.line10 > Money();
}

void derivePartB(Nys45& f) {
    f.line18 = f.line16 + f.line17;
    f.line19 = f.line15 > f.line18 ? f.line15 - f.line18 : Money();
    f.line20 = f.line18 > f.line15 ? f.line18 - f.line15 : Money();
    f.line20a = f.line20b = f.line20 > Money();
    f.line21 = f.line9 + f.line19;
}

}  // namespace

void applyNyComputation(Nys45& f, const StateComputation& c, const std::vector<NyEmployee>& employees,
                        const StateEmployer& er) {
    f.rate = er.suiRate.roundedHalfUp(5);
    f.months = c.monthCounts;
    f.line1 = c.gross;
    f.line2 = c.excess;
    f.line3 = c.taxable;
    f.line4 = nyProduct(f.line3, f.rate);
    f.line5 = nyProduct(f.line3, *Rate::parse(QStringLiteral("0.00075")));
    f.line6 = f.line8 = Money();
    derivePartA(f);
    // Cleared first because the loop adds to these fields; otherwise a second computation would
    // double them.
    f.line12 = f.line13 = f.line14 = Money();
    f.totalC = f.totalD = f.totalE = Money();
    for (const NyEmployee& e : employees) {
        f.line12 += e.stateWithheld;
        f.line13 += e.cityWithheld;
        f.line14 += e.yonkersWithheld;
        f.totalC += e.c;
        f.totalD += e.d;
        f.totalE += e.e;
    }
    f.line15 = f.line12 + f.line13 + f.line14;
    f.line16 = f.line17 = Money();
    derivePartB(f);
}

void leaveNyLine(Nys45& f, NyLine line) {
    if (line == NyLine::L6 || line == NyLine::L8) derivePartA(f);
    derivePartB(f);
}

// Splits the rate into one digit of whole percent and three decimals. 0.04005 gives 4005, hence
// "4" and "005", where the padding keeps the zeros. 0.1 gives 10000, which needs a second digit,
// so it is refused, as is a negative rate.
std::optional<std::pair<QString, QString>> nyRateBoxes(Rate rate) {
    const long long thousandthsOfPercent = rate.roundedHalfUp(5).units() / 100;
    if (thousandthsOfPercent < 0 || thousandthsOfPercent >= 10000) return std::nullopt;
    return std::pair{QString::number(thousandthsOfPercent / 1000),
                     QString::number(thousandthsOfPercent % 1000).rightJustified(3, u'0')};
}

// Only builds the message. composeNys45 reports a refused rate by an empty result and leaves it to
// the caller to show this.
MessageText nyRateRefusal() {
    return {QStringLiteral("The UI rate does not fit the rate boxes of the form."), QStringLiteral("NYS-45-MN"),
            MsgStyle::Warning};
}

namespace {
// Pads with blanks, so a short or empty ID still yields parts of full width; mid past the end
// gives an empty string.
QString part(const QString& digits, int from, int length) { return digits.mid(from, length).leftJustified(length, u' '); }
}  // namespace

// Takes seven digits and then one; anything after the eighth digit is dropped.
std::array<QString, 2> nyUiIdParts(const QString& id) {
    const QString d = digitsOf(id);
    return {part(d, 0, 7), part(d, 7, 1)};
}

// Splits twelve digits into 9, 2 and 1. An ID of only nine digits leaves the last two parts blank.
std::array<QString, 3> nyWhIdParts(const QString& id) {
    const QString d = digitsOf(id);
    return {part(d, 0, 9), part(d, 9, 2), part(d, 11, 1)};
}

// ------------------------------------------------------------------ pages

using returns::FieldFormat;

// The labels are keys that page1 passes to nys45Value, so a new field needs a match there or its
// value comes back empty.
const returns::FormLayout& nys45Layout() {
    static const returns::FormLayout layout = [] {
        returns::FormLayout l;
        // Two line steps of 0.168 per line from 3.0; lines 9 and 20 sit at 5.64.
        auto y = [](int n) { return n == 8 ? 5.64 : (30000 + n * 2 * 1680) / 10000.0; };
        for (int n = 0; n < 10; ++n) {
            const QString label = QString::number(n + 1);
            l.fields.push_back({label, 1, 2.5, y(n), FieldFormat::RightText});
            if (n >= 3) l.fields.push_back({label + QStringLiteral("_cents"), 1, 3.65, y(n), FieldFormat::RightText});
        }
        l.fields.push_back({QStringLiteral("rate_whole"), 1, 1.05, y(3), FieldFormat::Text});
        l.fields.push_back({QStringLiteral("rate_decimals"), 1, 1.4, y(3), FieldFormat::Text});
        for (int n = 0; n < 9; ++n) {
            const QString label = QString::number(n + 12);
            l.fields.push_back({label, 1, 6.4, y(n), FieldFormat::RightText});
            l.fields.push_back({label + QStringLiteral("_cents"), 1, 7.5, y(n), FieldFormat::RightText});
        }
        l.fields.push_back({QStringLiteral("20a"), 1, 5.75, 5.93, FieldFormat::Check});
        l.fields.push_back({QStringLiteral("20b"), 1, 7.64, 5.93, FieldFormat::Check});
        l.fields.push_back({QStringLiteral("11"), 1, 2.15, 5.93, FieldFormat::Check});
        l.fields.push_back({QStringLiteral("21"), 1, 6.4, 6.4, FieldFormat::RightText});
        l.fields.push_back({QStringLiteral("21_cents"), 1, 7.5, 6.4, FieldFormat::RightText});
        return l;
    }();
    return layout;
}

namespace {

const QString kJob = QStringLiteral("Print NY 45");

// Money counts ten-thousandths, so dividing by 100 gives cents. The sign is written separately
// because the whole part may be zero: -0.50 gives "-0" here and "50" from centsOf. Both round
// first, so 1.996 prints as 2 and 00.
QString dollars(Money m) {
    const Money c = m.roundedHalfUp(2);
    const long long cents = c.units() / 100;
    const long long whole = (cents < 0 ? -cents : cents) / 100;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
}
QString centsOf(Money m) {
    const long long c = m.roundedHalfUp(2).units() / 100;
    return QString::number((c < 0 ? -c : c) % 100).rightJustified(2, u'0');
}
void placeAmount(PageComposer& c, double dollarsX, double centsX, double y, Money m) {
    c.placeText(dollarsX, y, dollars(m), Align::Right);
    c.placeText(centsX, y, centsOf(m), Align::Right);
}

// The quarter must be 1 to 5, because q - 1 indexes the four box positions. Quarter 5 marks the
// first box, while endYearShort still receives the 5.
void quarterBox(PageComposer& c, double y, const std::array<double, 4>& x, double yearX, const NyPrint& p) {
    const int q = p.quarter == 5 ? 1 : p.quarter;
    c.placeText(x[q - 1], y, QStringLiteral("X"), Align::Left);
    c.placeText(yearX, y, endYearShort(*p.values, p.quarter), Align::Left);
}

void whId(PageComposer& c, double y, const std::array<double, 3>& x, const QString& id) {
    const auto parts = nyWhIdParts(id);
    for (int i = 0; i < 3; ++i) c.placeText(x[i], y, parts[i], Align::Left);
}

// An edited EIN, unless its first two digits are 00.
QString einOrBlank(const QString& ein) {
    const QString d = digitsOf(ein);
    if (d.isEmpty() || d.startsWith(QLatin1String("00"))) return QString();
    return period::einText(d);
}

// Pads to ten digits with zeros and then blanks a group made only of zeros, so an empty phone
// leaves the three boxes blank instead of showing 000.
void phoneParts(PageComposer& c, double y, const std::array<double, 3>& x, const QString& phone) {
    const QString d = digitsOf(phone).leftJustified(10, u'0');
    const QString parts[] = {d.left(3), d.mid(3, 3), d.mid(6, 4)};
    for (int i = 0; i < 3; ++i)
        c.placeText(x[i], y, parts[i].count(u'0') == parts[i].size() ? QStringLiteral(" ") : parts[i], Align::Left);
}

// A date counts as filled in when its first two characters read as a number above zero. "03/31"
// passes; empty text, "00/00" or bare slashes give 0 from toInt and print nothing.
QString shownDate(const QString& text) {
    const QString t = text.trimmed();
    return t.left(2).toInt() > 0 ? t : QString();
}

// Money lines of page 1 in the order of their fields.
const struct {
    const char* label;
    Money Nys45::*line;
} kPage1Lines[] = {{"1", &Nys45::line1},   {"2", &Nys45::line2},   {"3", &Nys45::line3},   {"4", &Nys45::line4},
                   {"5", &Nys45::line5},   {"6", &Nys45::line6},   {"7", &Nys45::line7},   {"8", &Nys45::line8},
                   {"9", &Nys45::line9},   {"10", &Nys45::line10}, {"12", &Nys45::line12}, {"13", &Nys45::line13},
                   {"14", &Nys45::line14}, {"15", &Nys45::line15}, {"16", &Nys45::line16}, {"17", &Nys45::line17},
                   {"18", &Nys45::line18}, {"19", &Nys45::line19}, {"20", &Nys45::line20}, {"21", &Nys45::line21}};

// Rate and check labels are compared first; the rest are line numbers, once the six characters of
// "_cents" are cut off. "20_cents" becomes "20" and prints the cents of line20. An unknown label
// gives an empty value, not an error.
returns::FieldValue nys45Value(const Nys45& f, const std::pair<QString, QString>& rateBoxes, const QString& label) {
    using returns::FieldValue;
    if (label == QLatin1String("rate_whole")) return FieldValue::of(rateBoxes.first);
    if (label == QLatin1String("rate_decimals")) return FieldValue::of(rateBoxes.second);
    if (label == QLatin1String("11")) return FieldValue::ofCheck(f.line11);
    if (label == QLatin1String("20a")) return FieldValue::ofCheck(f.line20a);
    if (label == QLatin1String("20b")) return FieldValue::ofCheck(f.line20b);
    const bool cents = label.endsWith(QLatin1String("_cents"));
    const QString line = cents ? label.chopped(6) : label;
    for (const auto& l : kPage1Lines)
        if (line == QLatin1String(l.label)) return FieldValue::of(cents ? centsOf(f.*(l.line)) : dollars(f.*(l.line)));
    return {};
}

void page1(PageComposer& c, const NyPrint& p, const std::pair<QString, QString>& rateBoxes) {
    const Nys45& f = *p.form;
    c.beginPage(printing::kDefaultFont, 12);
    if (p.formImages) c.setBackground(QStringLiteral("vfny119.wmf"), QStringLiteral("vfny112.tfl"));
    const auto ui = nyUiIdParts(f.uiId);
    c.placeText(1.9, 1.125, ui[0], Align::Left);
    c.placeText(2.74, 1.125, ui[1], Align::Left);
    quarterBox(c, 1.31, {4.04, 4.64, 5.3, 5.86}, 6.37, p);
    whId(c, 1.461, {1.9, 3.08, 3.42}, f.whId);
    c.placeText(3.42, 1.615, QStringLiteral("X"), Align::Left);
    c.placeText(f.healthBenefits ? 6.04 : 6.48, 1.615, QStringLiteral("X"), Align::Left);
    c.placeText(0.5, 1.82, p.employer->n1.trimmed(), Align::Left);
    if (f.seasonal) c.placeText(6.24, 1.85, QStringLiteral("X"), Align::Left);
    const double monthX[] = {3.7, 5.0, 6.2};
    for (int m = 0; m < 3; ++m) c.placeText(monthX[m], 2.3, QString::number(f.months[m]), Align::Left);

    returns::composeLayoutPage(c, nys45Layout(), 1, [&](const QString& label) { return nys45Value(f, rateBoxes, label); });
    const std::vector<NyEmployee>& rows = *p.employees;
    // Only up to five employees are listed on the page itself; with six or more, the rows and
    // their totals are left out here.
    if (rows.size() < 6) {
        // Positions count ten-thousandths of an inch. The first row is at 7.868 and the step is
        // 0.336, so the fifth sits at 9.212; a sixth would reach 9.548 and collide with the totals
        // at 9.55.
        InchUnits y = 77000 + 1680;
        Money tc, td, te;
        for (const NyEmployee& e : rows) {
            QString name = e.last + QStringLiteral(", ") + e.first;
            if (!e.middleInitial.isEmpty()) name += QStringLiteral(", ") + e.middleInitial;
            c.placeText(0.59, inches(y), e.ssn, Align::Left);
            c.placeText(1.9, inches(y), name, Align::Left);
            placeAmount(c, 4.3, 5.4, inches(y), e.c);
            placeAmount(c, 5.85, 6.85, inches(y), e.d);
            placeAmount(c, 6.95, 7.94, inches(y), e.e);
            tc += e.c;
            td += e.d;
            te += e.e;
            y += 2 * 1680;
        }
        placeAmount(c, 4.3, 5.4, 9.55, tc);
        placeAmount(c, 5.85, 6.85, 9.55, td);
        placeAmount(c, 6.95, 7.95, 9.55, te);
    }
    c.placeText(4.0, 10.0, f.signerName.trimmed(), Align::Left);
    c.placeText(6.25, 10.0, f.signerTitle.trimmed(), Align::Left);
    const double below = inches(100000 + 2 * 1680);
    c.placeText(0.7, below, shownDate(f.signatureDate), Align::Left);
    phoneParts(c, below, {2.0, 2.5, 3.1}, f.phone);
}

void page2(PageComposer& c, const NyPrint& p) {
    // Stands in when there is no page2, so the code below needs no null checks. It must live as
    // long as the reference e.
    const NyPage2 none;
    const NyPage2& e = p.page2 ? *p.page2 : none;
    c.beginPage(printing::kDefaultFont, 12);
    if (p.formImages) c.setBackground(QStringLiteral("vfny219.wmf"), QStringLiteral("vfny112.tfl"));
    whId(c, 0.625, {2.5, 3.9, 4.275}, p.form->whId);
    c.setFontSize(10);
    if (e.line22) {
        c.placeText(4.4, 5.07, p.employer->n1.trimmed(), Align::Left);
        if (e.line22Preparer) {
            const QString cityState = e.preparerCityState.trimmed();
            c.placeText(4.54, 5.3, QStringLiteral("X"), Align::Left);
            c.placeText(4.4, 5.42, e.preparer.firmName.trimmed(), Align::Left);
            c.placeText(4.4, 5.74, e.preparer.street.trimmed(), Align::Left);
            c.placeText(4.4, 6.1, cityState, Align::Left);
            // The state box takes the last two characters of the combined text: "Albany, NY" puts
            // NY here, while the whole text goes in the city position.
            c.placeText(6.1, 6.1, cityState.right(2), Align::Left);
            c.placeText(6.4, 6.1, e.preparer.zip.trimmed(), Align::Left);
            c.placeText(7.5, 6.4, QStringLiteral("X"), Align::Left);
        } else {
            if (e.careOf) c.placeText(4.54, 5.3, QStringLiteral("X"), Align::Left);
            if (e.attention) c.placeText(5.1, 5.3, QStringLiteral("X"), Align::Left);
            c.placeText(4.4, 5.42, e.name2.trimmed(), Align::Left);
            c.placeText(4.4, 5.74, e.street.trimmed(), Align::Left);
            c.placeText(4.4, 6.1, e.city.trimmed(), Align::Left);
            c.placeText(6.1, 6.1, e.state.trimmed().left(2), Align::Left);
            c.placeText(6.4, 6.1, e.zip.trimmed(), Align::Left);
        }
    }
    c.placeText(6.3, 5.1, shownDate(e.line23Date), Align::Left);
    if (e.line24Yes) {
        if (e.inWhole) c.placeText(2.8, 5.6, QStringLiteral("X"), Align::Left);
        if (e.inPart) c.placeText(3.65, 5.6, QStringLiteral("X"), Align::Left);
        c.placeText(6.3, 5.8, shownDate(e.transferDate), Align::Left);
        c.placeText(0.7, 6.45, e.legalName.trimmed(), Align::Left);
        c.placeText(6.3, 6.45, period::einText(e.firmEin), Align::Left);
        c.placeText(0.7, 6.75, e.address.trimmed(), Align::Left);
    }
    c.setFontSize(10);
    if (e.printPreparer) {
        const returns::PreparerInfo& pp = e.preparer;
        if (pp.selfEmployed) c.placeText(7.97, 7.73, QStringLiteral("X"), Align::Left);
        c.placeText(3.65, 7.85, shownDate(e.preparerDate), Align::Left);
        // With showSsn the number is formatted as an SSN; otherwise it prints as entered, apart
        // from trimming, which keeps a PTIN intact.
        c.placeText(6.05, 7.85, e.showSsn ? period::ssnText(pp.ssnOrPtin) : pp.ssnOrPtin.trimmed(), Align::Left);
        // Padded to 40 so that both halves exist. A 30-character name prints its first 20 with a
        // hyphen and the other 10 on the line below; characters past the fortieth are not printed.
        const QString firm = pp.firmName.leftJustified(40, u' ');
        const bool more = !firm.mid(20, 20).trimmed().isEmpty();
        c.placeText(1.0, 8.1, firm.left(20).trimmed() + (more ? QStringLiteral("-") : QString()), Align::Left);
        c.placeText(3.3, 8.1, pp.street.trimmed(), Align::Left);
        c.placeText(5.5, 8.16, einOrBlank(pp.ein), Align::Left);
        c.placeText(1.0, 8.22, firm.mid(20, 20).trimmed(), Align::Left);
        // A ZIP of 00000 counts as not entered and is left off, like an empty one.
        const QString zip = pp.zip.trimmed();
        c.placeText(3.3, 8.22,
                    e.preparerCityState.trimmed() + (zip == QLatin1String("00000") || zip.isEmpty() ? QString() : u' ' + zip),
                    Align::Left);
        phoneParts(c, 8.22, {7.1, 7.4, 7.73}, pp.phone);
        c.placeText(0.7, 8.5, e.payrollName.trimmed(), Align::Left);
        c.placeText(6.0, 8.5, einOrBlank(e.payrollEin), Align::Left);
    }
}

}  // namespace

// Checks the rate before the job begins, so a refusal leaves no partial document. The form,
// employer, employees and values pointers must be set; page2 may be null.
std::optional<printing::Document> composeNys45(const NyPrint& p) {
    const auto boxes = nyRateBoxes(p.form->rate);
    if (!boxes) return std::nullopt;
    PageComposer c;
    c.beginJob(kJob);
    page1(c, p, *boxes);
    page2(c, p);
    return c.endJob();
}

printing::Document composeNys45Att(const NyPrint& p) {
    const Nys45& f = *p.form;
    const std::vector<NyEmployee>& rows = *p.employees;
    constexpr int kRowsPerPage = 16;
    // Needed before the first row, because the footer of page 1 already prints the number of
    // pages.
    const int pages = period::RowPager::pageCount(static_cast<int>(rows.size()), kRowsPerPage);
    PageComposer c;
    c.beginJob(kJob);
    // Totals of the current page: the row loop adds to them, the footer prints and clears them.
    Money pc, pd, pe;
    auto amounts = [&](double y, Money a, Money b, Money d) {
        placeAmount(c, 4.35, 5.35, y, a);
        placeAmount(c, 5.7, 6.7, y, b);
        placeAmount(c, 6.8, 7.8, y, d);
    };
    auto heading = [&](int) {
        c.beginPage(printing::kDefaultFont, 12);
        if (p.formImages) c.setBackground(QStringLiteral("vfny319.wmf"), QStringLiteral("vfny312.tfl"));
        c.placeText(f.original ? 5.83 : 7.52, 1.275, QStringLiteral("X"), Align::Left);
        whId(c, 1.4, {0.8, 2.15, 2.54}, f.whId);
        quarterBox(c, 1.55, {5.345, 5.95, 6.6, 7.2}, 7.69, p);
        c.placeText(0.6, 1.9, p.employer->n1.trimmed(), Align::Left);
        if (f.otherOnly) c.placeText(7.55, 1.98, QStringLiteral("X"), Align::Left);
        if (f.seasonal) c.placeText(7.55, 2.32, QStringLiteral("X"), Align::Left);
    };
    auto footer = [&](int page) {
        c.placeText(1.0, 8.7, QString::number(page), Align::Left);
        c.placeText(1.5, 8.7, QString::number(pages), Align::Left);
        amounts(8.7, pc, pd, pe);
        pc = pd = pe = Money();
        // The totals of the whole list go on page 1 only. They come from the form, since the rows
        // of later pages have not been added when this footer is drawn, so applyNyComputation must
        // have run on the same employees.
        if (page == 1) amounts(9.1, f.totalC, f.totalD, f.totalE);
    };
    // Rows start at 3.5 inches and are 0.33 apart, so row 16 lands at 8.45, just above the footer
    // at 8.7.
    period::RowPager pager({35000, 3300, 0, 0, kRowsPerPage}, heading, footer);
    for (const NyEmployee& e : rows) {
        // Has to come before anything is placed for this row, as it may close a full page and open
        // the next one.
        const double y = inches(pager.nextRow());
        QString name = e.last + QStringLiteral(", ") + e.first;
        // The initial follows a space and ends in a period here, whereas page 1 sets it off with a
        // comma.
        if (!e.middleInitial.isEmpty()) name += u' ' + e.middleInitial + u'.';
        c.placeText(0.6, y, e.ssn, Align::Left);
        c.placeText(2.1, y, name, Align::Left);
        amounts(y, e.c, e.d, e.e);
        // Added after nextRow, so that the footer of a page just filled does not include this row.
        // With 17 employees, the last one counts toward page 2.
        pc += e.c;
        pd += e.d;
        pe += e.e;
    }
    // Closes the last page, whose footer and page totals would otherwise be missing from the
    // document.
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject nyJson(const Nys45& f, const std::vector<NyEmployee>& employees) {
    // The keys are mostly the form's line numbers. Amounts go out as the form holds them, so the
    // derived lines must be up to date before the call. The IDs, signer, phone and option flags
    // are not exported.
    returns::JsonObject o;
    o.amount(QStringLiteral("1"), f.line1)
        .amount(QStringLiteral("2"), f.line2)
        .amount(QStringLiteral("3"), f.line3)
        .text(QStringLiteral("rate"), f.rate.toString(5))
        .amount(QStringLiteral("4"), f.line4)
        .amount(QStringLiteral("5"), f.line5)
        .amount(QStringLiteral("6"), f.line6)
        .amount(QStringLiteral("7"), f.line7)
        .amount(QStringLiteral("8"), f.line8)
        .amount(QStringLiteral("9"), f.line9)
        .amount(QStringLiteral("10"), f.line10)
        .check(QStringLiteral("11"), f.line11);
    // months counts from zero and the keys from one, so months[0] becomes month1.
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), f.months[m]);
    o.amount(QStringLiteral("12"), f.line12)
        .amount(QStringLiteral("13"), f.line13)
        .amount(QStringLiteral("14"), f.line14)
        .amount(QStringLiteral("15"), f.line15)
        .amount(QStringLiteral("16"), f.line16)
        .amount(QStringLiteral("17"), f.line17)
        .amount(QStringLiteral("18"), f.line18)
        .amount(QStringLiteral("19"), f.line19)
        .amount(QStringLiteral("20"), f.line20)
        .check(QStringLiteral("20a"), f.line20a)
        .check(QStringLiteral("20b"), f.line20b)
        .amount(QStringLiteral("21"), f.line21)
        .amount(QStringLiteral("total_c"), f.totalC)
        .amount(QStringLiteral("total_d"), f.totalD)
        .amount(QStringLiteral("total_e"), f.totalE);
    std::vector<returns::JsonObject> rows;
    for (const NyEmployee& e : employees) {
        returns::JsonObject j;
        j.text(QStringLiteral("a"), e.ssn)
            .text(QStringLiteral("b"), e.last)
            .text(QStringLiteral("first"), e.first)
            .text(QStringLiteral("middle_init"), e.middleInitial)
            .amount(QStringLiteral("c"), e.c)
            .amount(QStringLiteral("d"), e.d)
            .amount(QStringLiteral("e"), e.e)
            .count(QStringLiteral("eeno"), e.eeno);
        rows.push_back(j);
    }
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
