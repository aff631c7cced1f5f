/*
 * Turns the quarter engine's results per employee into California's quarterly figures, and lays
 * these out as printed forms and as JSON. californiaDescription tells the engine which extra
 * columns to read and how to add up the SDI and PIT sums; computeCaReport runs the engine, and
 * buildCaReport splits its rows by variant and picks out the new hires. de9Of then works out the
 * tax items from the totals. The compose functions and caJson only read the CaReport and the De9,
 * so both must be filled before anything is printed or exported.
 */
#include "returns/state/careports.h"

#include "core/dates.h"
#include "printing/pagecomposer.h"
#include "returns/common/formlayout.h"
#include "returns/period/heading.h"
#include "returns/period/quarters.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateformat.h"

#include <algorithm>

namespace ovaft::state {

using period::digitsOf;
using period::inches;
using period::InchUnits;
using printing::Align;
using printing::PageComposer;

namespace {

// The employee columns read besides the engine's, in this order.
enum EeColumn { kFlagV, kFlagR, kFlagS, kFlagT, kSdiWithheld, kSdiBase, kSitWithheld, kAddr1, kStreet, kCity,
                kState, kZip };
// The pay record columns, in this order.
enum PrColumn { kPpSit, kPpSitWh, kPpSdi, kYtdSdi };
// The description's own sums.
enum OwnSum { kSdiPrior, kSdiTaxable, kPitWages, kPitWithheld, kOwnSums };

// Only a capital Y counts as yes. A column position beyond the values read gives an empty string
// and so counts as no.
bool yes(const StateEmployee& e, int column) { return e.extra.value(column).trimmed() == QLatin1String("Y"); }

// The first match wins: an employee flagged both V and R is Voluntary, and the R then leaves no
// exemption mark in buildCaReport.
CaVariant variantOf(const StateEmployee& e) {
    if (yes(e, kFlagV)) return CaVariant::Voluntary;
    if (yes(e, kFlagR) || yes(e, kFlagS) || yes(e, kFlagT)) return CaVariant::Exemption;
    return CaVariant::Standard;
}

// SDI_UPL is a money column read among texts: its text is the stored count.
Money employeeSdiBase(const StateEmployee& e) { return Money::fromUnits(e.extra.value(kSdiBase).toLongLong()); }

}  // namespace

// Built once by the lambda and then shared by reference. The callbacks capture nothing; what they
// need comes in through the employee, the pay line and the row.
const StateDescription& californiaDescription() {
    static const StateDescription d = [] {
        StateDescription t;
        t.state = QStringLiteral("CA");
        t.caption = QStringLiteral("California Reports");
        t.monthCounts = MonthCountScope::ListedOnly;
        t.notSubjectWagesInExcess = false;
        // The print checks guard the range instead of a warning here.
        t.warnOutsideQuarter = false;
        // The order must match EeColumn, because the values are fetched by position. A name added
        // here without its enumerator would shift the columns after it, so that the city, for
        // instance, would be read as the state.
        t.extraEmployeeColumns = {QStringLiteral("SDIEXMV_FLAG"), QStringLiteral("SDIEXMR_FLAG"),
                                  QStringLiteral("SDIEXMS_FLAG"), QStringLiteral("SDIEXMT_FLAG"),
                                  QStringLiteral("SDI_WHFLG"),    QStringLiteral("SDI_UPL"),
                                  QStringLiteral("SIT_WHFLG"),    QStringLiteral("ADDR1"),
                                  QStringLiteral("STR"),          QStringLiteral("CITY"),
                                  QStringLiteral("ST_STATE"),     QStringLiteral("ZIP")};
        // The same rule holds for PrColumn: r.extra[kYtdSdi] is the fourth name here.
        t.extraPayColumns = {QStringLiteral("PP_SIT"), QStringLiteral("PP_SITWH"), QStringLiteral("PP_SDI"),
                             QStringLiteral("YTD_SDI")};
        // kOwnSums is the last enumerator and therefore the number of sums, 4. A new sum has to be
        // inserted before it.
        t.ownSums = kOwnSums;
        // The group number is the CaVariant value itself. buildCaReport casts it back and also
        // uses it as the index into totals and groups, so the enum values must fit those arrays.
        t.groupOf = [](const StateEmployee& e) { return static_cast<int>(variantOf(e)); };
        t.onPriorRecord = [](const PayLine& r, const StateEmployee&, EmployeeRow& row) {
            // An assignment and not a sum: YTD_SDI is a running figure, so the last earlier record
            // seen leaves the starting point for the records of the period.
            row.ownSums[kSdiPrior] = r.extra[kYtdSdi];
        };
        t.onRecord = [](const PayLine& r, const StateEmployee& e, EmployeeRow& row) {
            auto& own = row.ownSums;
            // SDI taxable wages build up for Standard employees alone; in the other two variants
            // kSdiTaxable stays zero.
            if (row.group == static_cast<int>(CaVariant::Standard) && yes(e, kSdiWithheld)) {
                // perRecordTaxable gets the wage in whole cents, the wages counted so far and the
                // employee's base.
                const Money part = perRecordTaxable(r.extra[kPpSdi].roundedHalfUp(2), own[kSdiPrior], employeeSdiBase(e));
                // The granted part must also go into kSdiPrior, or the next record would be
                // measured against an outdated total. With 900.00 counted so far and 100.00
                // granted, the next record starts from 1,000.00.
                own[kSdiPrior] += part;
                own[kSdiTaxable] += part;
            }
            // The PIT sums depend on the withholding flag but not on the variant, and no base
            // limits them. Rounding each record first makes the sum agree with the single records
            // in cents.
            if (yes(e, kSitWithheld)) {
                own[kPitWages] += r.extra[kPpSit].roundedHalfUp(2);
                own[kPitWithheld] += r.extra[kPpSitWh].roundedHalfUp(2);
            }
        };
        t.listed = [](const EmployeeRow& row, int) {
            const Money zero;
            // One figure above zero is enough to list the employee. Figures at or below zero do
            // not count, so a row where all five are zero or negative is left out.
            return row.gross > zero || row.taxable > zero || row.ownSums[kSdiTaxable] > zero ||
                   row.ownSums[kPitWages] > zero || row.ownSums[kPitWithheld] > zero;
        };
        return t;
    }();
    return d;
}

std::optional<CaEmployer> readCaEmployer(data::Database& db, int rno) {
    const auto er = readStateEmployer(db, rno);
    if (!er) return std::nullopt;
    CaEmployer ca;
    ca.er = *er;
    const QString stidno = er->stidno;
    // The first eight characters are the account, the ninth is skipped as a separator and the next
    // three are the branch: "12345678-001" gives "12345678" and "001". A number without the last
    // part gives an empty branch.
    ca.account = stidno.left(8).trimmed();
    ca.branch = stidno.mid(9, 3).trimmed();
    // The rates and the SDI base are read here in a second query. If it finds no row, the three
    // fields keep their initial values.
    if (const auto row = db.selectOne(QStringLiteral("SELECT ER_SX1_PCT, EE_SDI_PCT, EE_SDI_UPL FROM ER WHERE RNO = ?;"),
                                      {rno}, QStringLiteral("ER"))) {
        ca.ettRate = row->rate(QStringLiteral("ER_SX1_PCT"));
        ca.sdiRate = row->rate(QStringLiteral("EE_SDI_PCT"));
        ca.sdiBase = row->money(QStringLiteral("EE_SDI_UPL"));
    }
    return ca;
}

std::pair<QString, QString> splitStreet(const QString& street) {
    const int blank = street.indexOf(u' ');
    // The split goes by position and not by digits: the first blank must be among the first six
    // characters. "123 Main St" has it at index 3 and gives "123" and "Main St"; "Broadway 12" has
    // it at index 8 and goes whole into the street name.
    if (blank >= 0 && blank + 1 <= 6) return {street.left(blank + 1).trimmed(), street.mid(blank + 1).trimmed()};
    return {QString(), street.trimmed()};
}

// A single pass over the engine's rows fills the groups, the totals and the new hires. An employee
// who is not among c.rows therefore cannot reach the DE 34 either.
CaReport buildCaReport(const StateComputation& c, const StateQuarter& period) {
    CaReport out;
    out.period = period;
    out.noEmployees = c.noEmployees;
    out.months = c.monthCounts;
    struct Hired {
        QString key;
        CaNewEmployee row;
    };
    // The hires are collected apart, because they have to be sorted while the groups keep the
    // order of the rows.
    std::vector<Hired> hired;
    for (const EmployeeRow& row : c.rows) {
        const StateEmployee& e = *row.employee;
        CaEmployee ce;
        ce.variant = static_cast<CaVariant>(row.group);
        if (ce.variant == CaVariant::Exemption) {
            const int flags[] = {kFlagR, kFlagS, kFlagT};
            // exemptionType holds one letter, that of the last flag set, whereas the marks collect
            // each flag for the page heading. An employee with R and T gets the type "T", but both
            // marks 0 and 2 are set.
            for (int k = 0; k < 3; ++k) {
                if (!yes(e, flags[k])) continue;
                ce.exemptionType = QStringLiteral("RST").mid(k, 1);
                out.exemptionMarks[k] = true;
            }
        }
        ce.eeno = row.eeno;
        // Stored as digits only; ssnBlanks puts the gaps back in when a form is printed.
        ce.ssn = digitsOf(row.ssn);
        ce.first = row.firstName.trimmed();
        ce.middle = e.mn.trimmed();
        ce.last = row.lastName.trimmed();
        ce.subject = row.gross;
        ce.uiTaxable = row.taxable;
        ce.sdiTaxable = row.ownSums[kSdiTaxable];
        ce.pitWages = row.ownSums[kPitWages];
        ce.pitWithheld = row.ownSums[kPitWithheld];
        // A reference, so that the additions below land in the report. Each row is added to its
        // own group only, and no total over the variants is kept.
        CaGroupTotals& t = out.totals[row.group];
        t.subject += ce.subject;
        t.pitWages += ce.pitWages;
        t.pitWithheld += ce.pitWithheld;
        t.uiTaxable += ce.uiTaxable;
        t.sdiTaxable += ce.sdiTaxable;
        out.groups[row.group].push_back(ce);

        // The test for a missing date comes first, so that a stored date meaning "none" cannot
        // count as a hire. The first and the last day of the period both count, and the variant
        // plays no part.
        if (!meansNoDate(e.hireDate, NoDateRule::OutsideWorkingRange) && e.hireDate >= period.from &&
            e.hireDate <= period.to) {
            CaNewEmployee n;
            // Kept as text, which is also the sort key and the JSON value; composeDe34 parses it
            // back into a date.
            n.hired = formatShortDate(e.hireDate);
            n.last = ce.last;
            n.first = ce.first;
            n.middle = ce.middle;
            n.suffix = e.suf.trimmed();
            n.ssn = ce.ssn;
            n.unit = e.extra.value(kAddr1).trimmed();
            std::tie(n.streetNumber, n.streetName) = splitStreet(e.extra.value(kStreet));
            n.city = e.extra.value(kCity).trimmed();
            n.state = e.extra.value(kState).trimmed();
            n.zip = e.extra.value(kZip).trimmed();
            n.eeno = row.eeno;
            hired.push_back({n.hired, n});
        }
    }
    // The sort is stable, so people hired on the same day stay in the order of the engine's rows.
    std::stable_sort(hired.begin(), hired.end(), [](const Hired& a, const Hired& b) { return a.key < b.key; });
    for (Hired& h : hired) out.newEmployees.push_back(std::move(h.row));
    return out;
}

CaReport computeCaReport(data::Database& db, const CaEmployer& employer, const QString& kind, const StateQuarter& period,
                         period::EmployeeSequence sequence, const ProgramValues& values, const EmployeeDone& done) {
    const StateDescription& d = californiaDescription();
    const StateInput input = readStateInput(db, employer.er.rno, sequence, d);
    // The report copies its names and amounts out of the rows, so it stays valid after input and
    // the computation are gone.
    return buildCaReport(computeQuarter(d, employer.er, kind, input, period, values, done), period);
}

De9 de9Of(const CaReport& r, const CaEmployer& employer) {
    // Only the Standard totals enter the DE 9. Wages of the Voluntary and Exemption groups show up
    // on their own DE 9C and in the JSON.
    const CaGroupTotals& t = r.totals[static_cast<int>(CaVariant::Standard)];
    // Turns a fraction into a percentage by scaling the stored count: 0.034 becomes 3.4.
    auto percent = [](Rate rate) { return Rate::fromUnits(rate.units() * 100); };
    De9 d;
    // The UI rate is rounded before it is used for both d1 and d3, so the printed percentage and
    // the tax agree. 0.0345 becomes 0.035, which shows as 3.5 percent and gives 350.00 on
    // 10,000.00 of taxable wages.
    const Rate uiRate = employer.er.suiRate.roundedHalfUp(3);
    d.c = t.subject;
    d.d = employer.er.suiBase;
    d.d1 = percent(uiRate);
    d.d2 = t.uiTaxable;
    d.d3 = (d.d2 * uiRate).roundedHalfUp(2);
    d.e1 = percent(employer.ettRate).roundedHalfUp(3);
    // Unlike the UI rate, the ETT rate is multiplied as stored, and rounding applies only to the
    // percentage in e1. The SDI items below work the same way, with four decimals.
    d.e2 = (d.d2 * employer.ettRate).roundedHalfUp(2);
    d.f = employer.sdiBase;
    d.f1 = percent(employer.sdiRate).roundedHalfUp(4);
    d.f2 = t.sdiTaxable;
    d.f3 = (d.f2 * employer.sdiRate).roundedHalfUp(2);
    d.g = t.pitWithheld;
    // The three taxes are already rounded to cents, so H equals the sum of the amounts as printed.
    d.h = d.d3 + d.e2 + d.f3 + d.g;
    d.i = Money();
    d.j = d.h - d.i;
    return d;
}

void leaveDe9ItemI(De9& d) { d.j = d.h - d.i; }

// ------------------------------------------------------------------ formats

QString caAmount(Money amount) {
    // Gives a fixed pattern of nine dollar digits and two cent digits in blank-separated groups,
    // without a decimal point. 1,234.56 becomes the digits 00000123456, then "000 001 234 56", and
    // ends as "1 234 56" with blanks in front.
    const Money cents = amount.roundedHalfUp(2);
    const bool negative = cents < Money();
    // The sign is taken off first, so that the padding zeros do not end up in front of a minus.
    // Dividing the units by 100 leaves whole cents, and eleven digits hold up to 999,999,999.99.
    const QString digits = QString::number((negative ? -cents : cents).units() / 100).rightJustified(11, u'0').right(11);
    QString out = digits.mid(0, 3) + u' ' + digits.mid(3, 3) + u' ' + digits.mid(6, 3) + u' ' + digits.mid(9, 2);
    // Leading zeros of the dollars print as blanks; the last dollar digit and the cents always show.
    int firstShown = 10;
    for (int i = 0; i < 8; ++i) {
        // Skips the blanks between the groups: the fourth digit, i = 3, stands at position 4, and
        // the seventh, i = 6, at position 8. The loop stops before the ninth digit, at position
        // 10, which is the last dollar digit.
        const int at = i + i / 3;
        if (out[at] != u'0') {
            firstShown = at;
            break;
        }
        out[at] = u' ';
    }
    if (negative) {
        // With nine dollar digits there is no blank left for the minus, so the text grows by one
        // character. Otherwise the minus replaces the blank just before the first digit: for
        // -1,234.56 the 1 is at position 6 and the minus goes to position 5.
        if (firstShown == 0) return u'-' + out;
        out[firstShown - 1] = u'-';
    }
    return out;
}

QString caDate(const QDate& date) {
    // An invalid date prints as one blank, so a form with an unreadable date can still be
    // composed. For a valid one the month is padded with a blank and the day with a zero: April 5,
    // 2024 gives " 4 05 24".
    if (!date.isValid()) return QStringLiteral(" ");
    const QString month = QString::number(date.month()).rightJustified(2, u' ');
    return month + u' ' + date.toString(QStringLiteral("dd")) + u' ' + date.toString(QStringLiteral("yy"));
}

QString caQuarterMark(const ProgramValues& v, int quarter, int blanks) {
    const QString year = endYearShort(v, quarter);
    // Quarter 5 prints as 1, while its year is still looked up under 5. With year "24" and three
    // blanks, quarter 2 gives "24   2".
    return year + QString(blanks, u' ') + QString::number(quarter == 5 ? 1 : quarter);
}

QString caExemptionHeading(const std::array<bool, 3>& m) {
    const bool r = m[0], s = m[1], t = m[2];
    // The test for all three must come first, because the pairs below would match as well. Its
    // text stops at the comma, and composeDe9c places the remaining words as a second piece
    // further right.
    if (r && s && t) return QStringLiteral("RELIGIOUS, SOLE STOCKHOLDER,");
    if (r && s) return QStringLiteral("RELIGIOUS & SOLE STOCKHOLDER Exemptions");
    if (r && t) return QStringLiteral("RELIGIOUS and THIRD PARTY SICK Exemptions");
    if (r) return QStringLiteral("RELIGIOUS Exemptions");
    if (s && t) return QStringLiteral("SOLE STOCKHOLDER and THIRD PARTY SICK Exemptions");
    if (s) return QStringLiteral("SOLE STOCKHOLDER Exemptions");
    if (t) return QStringLiteral("THIRD PARTY SICK Exemptions");
    // No mark set gives an empty heading.
    return {};
}

std::optional<MessageText> caRangeRefusal(const QString& form, int quarter, const QDate& from, const QDate& to,
                                          const ProgramValues& v) {
    // No value means the form may print. Both ends must match exactly, so a shorter range inside
    // the quarter is refused too.
    if (from == period::quarterStart(v, quarter) && to == period::quarterEnd(v, quarter)) return std::nullopt;
    const QString ending = quarter == 1 ? QStringLiteral(".") : quarter == 2 ? QStringLiteral(" ") : QStringLiteral(". ");
    // Quarters count from 1 and the tables from 0, hence quarter - 1 here and in the compose
    // functions; a quarter of 0 would read before the start.
    return MessageText{QStringLiteral(" Print range not valid for ") + form + QStringLiteral(". Date range must be from ") +
                           v.quarterStartShort[quarter - 1] + QStringLiteral(" to ") + v.quarterEndShort[quarter - 1] +
                           ending,
                       QStringLiteral("California Reports - ") + form, MsgStyle::Information};
}

MessageText caChangedDatesQuestion(const QDate& from, const QDate& to) {
    // Only builds the question; asking it and acting on the answer is up to the caller.
    return {QStringLiteral(" From/To dates have changed since the last extract. Print report for date range from ") +
                formatShortDate(from) + QStringLiteral(" to ") + formatShortDate(to) + QStringLiteral(" ?"),
            QStringLiteral("California Reports"), MsgStyle::YesNo};
}

// ------------------------------------------------------------------ pages

namespace {

const QString kJob = QStringLiteral("Print California Reports");
const QString kLayout = QStringLiteral("vfca.tfl");

QString taxIdText(const StateEmployer& e) {
    const QString d = digitsOf(e.tid);
    // A tax id with type "1" is split 2-7, as in "12 3456789"; with another type it is split
    // 3-2-4, as in "123 45 6789".
    if (e.idt.trimmed() == QLatin1String("1")) return d.left(2) + u' ' + d.mid(2, 7);
    return d.left(3) + u' ' + d.mid(3, 2) + u' ' + d.mid(5, 4);
}

QString ssnBlanks(const QString& ssn) {
    // Reduces the input to digits first, so numbers with and without dashes come out alike.
    const QString d = digitsOf(ssn);
    return d.left(3) + u' ' + d.mid(3, 2) + u' ' + d.mid(5, 4);
}

QString cityLine(const StateEmployer& e) {
    QString line = e.city.trimmed() + QStringLiteral(", ") + e.state.trimmed() + QStringLiteral("   ") + e.zip;
    // The dash appears only when there is a ZIP+4 part: "Sacramento, CA   95814-1234", or without
    // it "Sacramento, CA   95814".
    if (!e.zip4.trimmed().isEmpty()) line += u'-' + e.zip4.trimmed();
    return line;
}

// Text that is no date becomes an invalid QDate, which caDate turns into a blank.
QDate dateOf(const QString& text) { return parseDateText(text).value_or(QDate()); }

void placeAmount(PageComposer& c, double x, double y, Money amount) { c.placeText(x, y, caAmount(amount), Align::Right); }

QString percentText(Rate percent, int decimals) { return percent.toString(decimals) + u'%'; }

}  // namespace

using returns::FieldFormat;

const returns::FormLayout& de9Layout() {
    constexpr double L = 0.5;
    // Each label here must also be known to de9PrintedValue, or its place gets an empty value. The
    // positions belong to the captions and underlines that composeDe9 draws, so the two have to be
    // moved together.
    static const returns::FormLayout layout{{
        {QStringLiteral("to"), 1, L + 1.1, 1.5, FieldFormat::Text},
        {QStringLiteral("next_quarter"), 1, L + 2.6, 1.5, FieldFormat::Text},
        {QStringLiteral("due"), 1, L + 4.8, 1.5, FieldFormat::Text},
        {QStringLiteral("quarter"), 1, L + 6.7, 1.5, FieldFormat::Text},
        {QStringLiteral("account"), 1, L + 5.8, 2.0, FieldFormat::Text},
        {QStringLiteral("branch"), 1, L + 6.73, 2.0, FieldFormat::Text},
        {QStringLiteral("date_out_of_business"), 1, 6.43, 4.37, FieldFormat::Text},
        {QStringLiteral("ein"), 1, 1.5, 4.0, FieldFormat::Text},
        {QStringLiteral("c"), 1, 6.0, 4.85, FieldFormat::RightText},
        {QStringLiteral("d"), 1, 3.9, 5.2, FieldFormat::RightText},
        {QStringLiteral("d1"), 1, 1.6, 5.51, FieldFormat::Text},
        {QStringLiteral("d2"), 1, 2.85, 5.51, FieldFormat::RightText},
        {QStringLiteral("d3"), 1, 6.0, 5.51, FieldFormat::RightText},
        {QStringLiteral("e1"), 1, 1.6, 6.2, FieldFormat::Text},
        {QStringLiteral("e2"), 1, 6.0, 6.2, FieldFormat::RightText},
        {QStringLiteral("f1"), 1, 1.6, 7.0, FieldFormat::Text},
        {QStringLiteral("f2"), 1, 2.85, 7.0, FieldFormat::RightText},
        {QStringLiteral("f3"), 1, 6.0, 7.0, FieldFormat::RightText},
        {QStringLiteral("g"), 1, 6.0, 7.45, FieldFormat::RightText},
        {QStringLiteral("h"), 1, 6.0, 7.95, FieldFormat::RightText},
        {QStringLiteral("i"), 1, 6.0, 8.45, FieldFormat::RightText},
        {QStringLiteral("j"), 1, 6.0, 8.95, FieldFormat::RightText},
    }};
    return layout;
}

returns::FieldValue de9PrintedValue(const CaPrint& p, const De9& d, const QString& label) {
    using returns::FieldValue;
    const ProgramValues& v = *p.values;
    auto text = [](const QString& t) { return FieldValue::of(t); };
    // Ties each money label to its De9 member, so one loop prints all the amounts in the same
    // pattern. A new amount needs an entry both here and in de9Layout.
    const struct {
        const char* label;
        Money De9::*item;
    } amounts[] = {{"c", &De9::c},   {"d", &De9::d},   {"d2", &De9::d2}, {"d3", &De9::d3}, {"e2", &De9::e2},
                   {"f2", &De9::f2}, {"f3", &De9::f3}, {"g", &De9::g},   {"h", &De9::h},   {"i", &De9::i},
                   {"j", &De9::j}};
    for (const auto& a : amounts)
        if (label == QLatin1String(a.label)) return text(caAmount(d.*(a.item)));
    if (label == QLatin1String("to")) return text(caDate(p.to));
    if (label == QLatin1String("next_quarter")) return text(caDate(dateOf(v.nextQuarterStart[p.quarter - 1])));
    if (label == QLatin1String("due")) return text(caDate(dateOf(v.quarterDueDate[p.quarter - 1])));
    if (label == QLatin1String("quarter")) return text(caQuarterMark(v, p.quarter, 3));
    if (label == QLatin1String("account")) return text(p.employer->account);
    if (label == QLatin1String("branch")) return text(p.employer->branch);
    if (label == QLatin1String("ein")) return text(taxIdText(p.employer->er));
    // The decimals of the three percentages are at least those de9Of rounds to, so nothing is cut
    // off here: a UI rate of 3.5 prints as "3.50%".
    if (label == QLatin1String("d1")) return text(percentText(d.d1, 2));
    if (label == QLatin1String("e1")) return text(percentText(d.e1, 3));
    if (label == QLatin1String("f1")) return text(percentText(d.f1, 4));
    if (label == QLatin1String("date_out_of_business")) {
        // Month, day, "20" and the year, only with item B ticked.
        const auto out = parseDateText(d.outOfBusinessDate);
        // Item B ticked without a readable date prints nothing, and so does a date without the
        // tick.
        if (!d.outOfBusiness || !out) return text(QString());
        // March 9, 2024 gives " 3 09 2024".
        return text(QString::number(out->month()).rightJustified(2, u' ') + u' ' + out->toString(QStringLiteral("dd")) +
                    QStringLiteral(" 20") + out->toString(QStringLiteral("yy")));
    }
    // A label that matches nothing gets a default FieldValue and no error.
    return {};
}

printing::Document composeDe9(const CaPrint& p, const De9& d) {
    const StateEmployer& e = p.employer->er;
    constexpr double L = 0.5;
    PageComposer c;
    c.beginJob(kJob);
    c.beginPage(printing::kDefaultFont, 12);
    c.setBackground(QStringLiteral("vfcade9.wmf"), kLayout);
    c.placeText(L + 0.2, 0.7, QStringLiteral("DE 9"), Align::Left);
    c.placeText(L + 2.2, 0.7, QStringLiteral("EDD 11274"), Align::Left);
    c.placeText(L + 0.2, 1.5, QStringLiteral("QTR ENDED___________DUE____________DELINQUENT___________"), Align::Left);
    InchUnits y = 26500;
    // The five lines keep their places even when one is blank, so an empty second name leaves a
    // gap in the address.
    for (const QString& line : {e.n1.trimmed(), e.n2.trimmed(), e.addr1.trimmed(), e.str.trimmed(), cityLine(e)}) {
        c.placeText(1.1, inches(y), line, Align::Left);
        y += 1650;
    }
    // The composer keeps the font size until it is set again. Size 8 covers items A and B and the
    // wage limit caption, and has to go back to 12 before the captions and values below.
    c.setFontSize(8);
    if (d.noWages) {
        c.placeText(3.3, 3.8, QStringLiteral("A. NO WAGES"), Align::Left);
        c.placeText(5.1, 3.8, QStringLiteral("  X"), Align::Left);
    }
    if (d.outOfBusiness) {
        c.placeText(5.73, 3.8, QStringLiteral("B. OUT OF BUSINESS"), Align::Left);
        c.placeText(7.55, 3.8, QStringLiteral("  X"), Align::Left);
        // Only the caption is placed here; the date beside it comes from the layout field
        // date_out_of_business.
        c.placeText(5.65, 4.185, QStringLiteral("B1"), Align::Left);
    }
    c.placeText(3.35, 5.2, QStringLiteral("(Wages up to $________)"), Align::Left);
    c.setFontSize(12);
    const struct {
        double y;
        const char* caption;
    } captions[] = {{4.85, "C. TOTAL SUBJECT WAGES PAID THIS QUARTER"},
                    {5.2, "D. UNEMPLOYMENT INSURANCE"},
                    {5.82, "E. EMPLOYMENT TRAINING TAX"},
                    {6.5, "F. STATE DISABLITY INSURANCE"},
                    {7.45, "G. CALIFORNIA PIT WITHHELD"},
                    {7.95, "H. SUBTOTAL"},
                    {8.45, "I. LESS: PREVIOUS PAYMENTS"},
                    {8.95, "J. TOTAL TAXES DUE OR OVERPAID"}};
    for (const auto& caption : captions) c.placeText(0.7, caption.y, QString::fromLatin1(caption.caption), Align::Left);
    // The values go over the captions in the same size 12. The lambda holds p and d by reference,
    // which is fine because it is used only during this call.
    returns::composeLayoutPage(c, de9Layout(), 1, [&](const QString& label) { return de9PrintedValue(p, d, label); });
    c.setFontSize(8);
    c.placeText(1.6, 10.0, QStringLiteral("I declare that the information herein is correct"), Align::Left);
    c.placeText(4.8, 10.0, QStringLiteral(" to the best of my knowledge and belief."), Align::Left);
    c.placeText(1.6, 10.3, QString(48, u'_'), Align::Left);
    c.placeText(4.8, 10.3, QString(39, u'_'), Align::Left);
    c.placeText(2.0, 10.4, QStringLiteral("Signature"), Align::Left);
    c.placeText(3.8, 10.4, QStringLiteral("Title"), Align::Left);
    c.placeText(5.3, 10.4, QStringLiteral("Phone"), Align::Left);
    c.placeText(6.6, 10.4, QStringLiteral("Date"), Align::Left);
    c.setFontSize(12);
    return c.endJob();
}

std::vector<const CaEmployee*> de9cRows(const CaReport& r, CaVariant variant) {
    // The result points into r, so the report must outlive it and its groups must not change in
    // the meantime.
    std::vector<const CaEmployee*> rows;
    for (const CaEmployee& e : r.groups[static_cast<int>(variant)]) {
        // A Standard employee may be listed for withheld tax alone; without subject or PIT wages
        // he gets no row here, but stays in r.totals and in the JSON. The other two variants keep
        // all their rows.
        if (variant == CaVariant::Standard && !(e.subject > Money() || e.pitWages > Money())) continue;
        rows.push_back(&e);
    }
    return rows;
}

printing::Document composeDe9c(const CaPrint& p, CaVariant variant) {
    const StateEmployer& e = p.employer->er;
    const ProgramValues& v = *p.values;
    const CaReport& r = *p.report;
    const std::vector<const CaEmployee*> rows = de9cRows(r, variant);
    constexpr int kRowsPerPage = 7;
    // Counted in advance because the first page already prints "PAGE 1 OF n": 15 rows at 7 a page
    // make 3 pages. The pager below must use the same kRowsPerPage, or this number and the
    // footer's test for the last page would be off.
    const int pages = period::RowPager::pageCount(static_cast<int>(rows.size()), kRowsPerPage);
    // The line height for the employee block; a row takes four steps, with the amounts two steps
    // below the name.
    const InchUnits step = variant == CaVariant::Standard ? 1685 : 1650;
    constexpr double L = 0.5;
    constexpr double R = 1.1;
    PageComposer c;
    c.beginJob(kJob);
    // Running sums of the current page, shared by the row loop, which adds to them, and the
    // footer, which prints and clears them.
    Money pageSubject, pageWages, pageWithheld;
    auto heading = [&](int page) {
        c.beginPage(printing::kDefaultFont, 12);
        c.placeText(L + 0.2, 0.7, QStringLiteral("DE 9C"), Align::Left);
        c.placeText(L + 2.2, 0.7, QStringLiteral("EDD 11259"), Align::Left);
        c.placeText(L + 0.6, 1.0, QStringLiteral("PAGE __ OF __"), Align::Left);
        c.placeText(L + 1.0, 1.0, QString::number(page), Align::Left);
        c.placeText(L + 1.6, 1.0, QString::number(pages), Align::Left);
        c.placeText(L + 5.4, 1.0, QStringLiteral("B09C0111"), Align::Left);
        c.placeText(L + 0.2, 1.35, QStringLiteral("QTR ENDED___________ DUE___________ DELINQUENT_________"), Align::Left);
        c.placeText(L + 1.1, 1.35, caDate(p.to), Align::Left);
        c.placeText(L + 2.6, 1.35, caDate(dateOf(v.nextQuarterStart[p.quarter - 1])), Align::Left);
        c.placeText(L + 4.8, 1.35, caDate(dateOf(v.quarterDueDate[p.quarter - 1])), Align::Left);
        c.placeText(L + 6.8, 1.35, caQuarterMark(v, p.quarter, 2), Align::Left);
        c.placeText(L + 6.3, 1.85, p.employer->account, Align::Left);
        c.placeText(L + 7.23, 1.85, p.employer->branch, Align::Left);
        if (variant == CaVariant::Exemption) {
            c.placeText(L + 0.2, 2.1, caExemptionHeading(r.exemptionMarks), Align::Left);
            // Second half of the heading for the case in which caExemptionHeading returns only the
            // first two names and a comma.
            if (r.exemptionMarks[0] && r.exemptionMarks[1] && r.exemptionMarks[2])
                c.placeText(L + 3.0, 2.1, QStringLiteral("and THIRD PARTY SICK Exemptions"), Align::Left);
        }
        InchUnits y = 27000;
        QStringList lines{e.n1.trimmed(), e.n2.trimmed()};
        // An empty addr1 is dropped here and the following lines move up, unlike on the DE 9.
        if (!e.addr1.trimmed().isEmpty()) lines << e.addr1.trimmed();
        lines << e.str.trimmed();
        for (const QString& line : lines) {
            c.placeText(L + 0.6, inches(y), line, Align::Left);
            y += 1650;
        }
        c.placeText(L + 0.6, inches(y), cityLine(e), Align::Left);
        const double monthX[] = {L + 5.1, L + 5.9, L + 6.8};
        // The month counts stand at the height of the city line, where y ends up after the loop.
        // They come from the whole report and are the same for each variant.
        for (int m = 0; m < 3; ++m) c.placeText(monthX[m], inches(y), QString::number(r.months[m]), Align::Left);
        if (variant == CaVariant::Voluntary) {
            // Only the X is set in size 9; the size must return to 12 for the text after it.
            c.setFontSize(9);
            c.placeText(L + 0.75, 3.7, QStringLiteral("X"), Align::Left);
            c.setFontSize(12);
            c.placeText(L + 1.05, 3.7, QStringLiteral("VOLUNTARY PLAN DI"), Align::Left);
        }
        if (p.noPayroll) {
            c.setFontSize(9);
            c.placeText(L + 4.75, 3.7, QStringLiteral("X"), Align::Left);
            c.setFontSize(12);
            c.placeText(L + 4.95, 3.7, QStringLiteral("No Payroll"), Align::Left);
        }
    };
    // Taken from the report and not added up from the pages, since the Exemption and Voluntary
    // forms need the grand total as early as page 1.
    const CaGroupTotals& grand = r.totals[static_cast<int>(variant)];
    auto grandTotals = [&] {
        placeAmount(c, 1.3, 9.45, grand.subject);
        placeAmount(c, 3.6, 9.45, grand.pitWages);
        placeAmount(c, 6.0, 9.45, grand.pitWithheld);
        c.setFontSize(8);
        c.placeText(1.6, 9.9, QStringLiteral("I declare that the information herein is correct"), Align::Left);
        c.placeText(4.8, 9.9, QStringLiteral(" to the best of my knowledge and belief."), Align::Left);
        c.placeText(1.6, 10.22, QStringLiteral("Signature____________________________________"), Align::Left);
        c.placeText(4.6, 10.22, QStringLiteral("Title__________________________________________"), Align::Left);
        c.placeText(1.6, 10.4, QStringLiteral("Date_____________________________Phone_________"), Align::Left);
        c.placeText(4.6, 10.4, QString(47, u'_'), Align::Left);
        c.setFontSize(12);
    };
    auto footer = [&](int page) {
        placeAmount(c, 1.4, 8.95, pageSubject);
        placeAmount(c, 3.8, 8.95, pageWages);
        placeAmount(c, 6.3, 8.95, pageWithheld);
        // Cleared after printing, or page 2 would include the sums of page 1.
        pageSubject = pageWages = pageWithheld = Money();
        const bool first = page == 1, last = page == pages;
        // The page with the grand total and signature depends on the variant. With three pages,
        // Standard has it on page 3, Exemption on page 1, and Voluntary on pages 1 and 3; with a
        // single page the three rules come to the same.
        const bool grandHere = variant == CaVariant::Standard    ? last
                               : variant == CaVariant::Exemption ? first
                                                                 : first || last;
        if (grandHere) grandTotals();
    };
    period::RowPager pager({41500, 4 * step, 0, 0, kRowsPerPage}, heading, footer);
    for (const CaEmployee* row : rows) {
        // Must come before anything of the row is placed, because it may close the full page and
        // begin a new one.
        const InchUnits y = pager.nextRow();
        c.placeText(R, inches(y), ssnBlanks(row->ssn), Align::Left);
        c.placeText(R + 1.7, inches(y), row->first, Align::Left);
        c.placeText(R + 3.7, inches(y), row->middle.left(1), Align::Left);
        c.placeText(R + 3.9, inches(y), row->last, Align::Left);
        // For a Standard row at 41500 the amounts stand at 41500 + 2 * 1685 = 44870.
        const double amounts = inches(y + 2 * step);
        placeAmount(c, R + 0.3, amounts, row->subject);
        placeAmount(c, R + 2.7, amounts, row->pitWages);
        placeAmount(c, R + 5.2, amounts, row->pitWithheld);
        // Added only after nextRow, which may run the footer of the page before. Adding earlier
        // would put this employee's amounts into that page's totals.
        pageSubject += row->subject;
        pageWages += row->pitWages;
        pageWithheld += row->pitWithheld;
    }
    // Closes the last page with its footer, so it has to run before endJob; the loop alone cannot
    // tell which row is the last.
    pager.finish();
    return c.endJob();
}

printing::Document composeDe34(const CaPrint& p) {
    const StateEmployer& e = p.employer->er;
    constexpr double L = 0.75;
    constexpr InchUnits kStep = 1685;
    PageComposer c;
    c.beginJob(kJob);
    // Repeated on each page in full, so the employer block also appears on continuation pages. The
    // page number is ignored because the form shows none.
    auto heading = [&](int) {
        c.beginPage(printing::kDefaultFont, 12);
        c.setBackground(QStringLiteral("vfcade34.wmf"), kLayout);
        c.placeText(L + 0.1, 0.8, QStringLiteral("DE 34"), Align::Left);
        c.placeText(L + 2.0, 0.8, QStringLiteral("EDD 08098"), Align::Left);
        c.placeText(L, 1.45, p.today.toString(QStringLiteral("MMddyy")), Align::Left);
        c.placeText(L + 2.0, 1.45, p.employer->account, Align::Left);
        c.placeText(L + 3.6, 1.45, p.employer->branch, Align::Left);
        c.placeText(L + 4.4, 1.45, taxIdText(e), Align::Left);
        // The name line falls at 14500 + 5100 = 19600 and the street line at 14500 + 8500 = 23000,
        // counted in lines of 1700 from the same start.
        const double nameY = inches(14500 + 3 * 1700), streetY = inches(14500 + 5 * 1700);
        c.placeText(L + 0.1, nameY, e.n1.trimmed(), Align::Left);
        c.placeText(L + 3.2, nameY, p.contact.trimmed(), Align::Left);
        c.placeText(L + 5.8, nameY, p.phone.trimmed(), Align::Left);
        c.placeText(L + 0.1, streetY, e.str.trimmed(), Align::Left);
        c.placeText(L + 3.2, streetY, e.city.trimmed(), Align::Left);
        c.placeText(L + 5.1, streetY, e.state.trimmed(), Align::Left);
        c.placeText(L + 6.15, streetY, e.zip, Align::Left);
    };
    // Six people to a page, each block 8 * 1685 = 13480 high. There is no footer, since this form
    // carries no totals.
    period::RowPager pager({28000, 8 * kStep, 0, 0, 6}, heading, {});
    for (const CaNewEmployee& n : p.report->newEmployees) {
        const InchUnits y = pager.nextRow();
        c.placeText(L + 0.1, inches(y), n.first, Align::Left);
        c.placeText(L + 2.9, inches(y), n.middle.left(1), Align::Left);
        c.placeText(L + 3.5, inches(y), n.last, Align::Left);
        // Each person takes three printed lines: the name at y, number and street two steps (3370)
        // below, and city and hire date four steps (6740) below.
        const double y2 = inches(y + 2 * kStep), y3 = inches(y + 4 * kStep);
        c.placeText(L, y2, ssnBlanks(n.ssn), Align::Left);
        c.placeText(L + 2.05, y2, n.streetNumber, Align::Left);
        c.placeText(L + 2.9, y2, n.streetName, Align::Left);
        c.placeText(L + 6.6, y2, n.unit, Align::Left);
        c.placeText(L + 0.1, y3, n.city, Align::Left);
        c.placeText(L + 4.5, y3, n.state, Align::Left);
        // Five digits only: "95814-1234" prints as "95814".
        c.placeText(L + 5.0, y3, digitsOf(n.zip).left(5), Align::Left);
        // Reads back the text stored by buildCaReport to print it as six digits without
        // separators; text that does not parse leaves the field empty.
        const auto hired = parseDateText(n.hired);
        c.placeText(L + 6.2, y3, hired ? hired->toString(QStringLiteral("MMddyy")) : QString(), Align::Left);
    }
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject caJson(const CaReport& r, const De9& d) {
    returns::JsonObject o;
    // Percentages go out as text with a fixed number of decimals, the same as on the printed form
    // but without the percent sign.
    o.check(QStringLiteral("a"), d.noWages)
        .check(QStringLiteral("b"), d.outOfBusiness)
        .text(QStringLiteral("date_out_of_business"), d.outOfBusinessDate.trimmed())
        .amount(QStringLiteral("c"), d.c)
        .amount(QStringLiteral("d"), d.d)
        .text(QStringLiteral("d1"), d.d1.toString(2))
        .amount(QStringLiteral("d2"), d.d2)
        .amount(QStringLiteral("d3"), d.d3)
        .text(QStringLiteral("e1"), d.e1.toString(3))
        .amount(QStringLiteral("e2"), d.e2)
        .amount(QStringLiteral("f"), d.f)
        .text(QStringLiteral("f1"), d.f1.toString(4))
        .amount(QStringLiteral("f2"), d.f2)
        .amount(QStringLiteral("f3"), d.f3)
        .amount(QStringLiteral("g"), d.g)
        .amount(QStringLiteral("h"), d.h)
        .amount(QStringLiteral("i"), d.i)
        .amount(QStringLiteral("j"), d.j);
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("month%1").arg(m + 1), r.months[m]);
    // The suffix is the variant's value plus one, so the keys run from 1 and match the "variant"
    // number of the employee rows below.
    for (int g = 0; g < kCaVariants; ++g) {
        o.amount(QStringLiteral("m_%1").arg(g + 1), r.totals[g].subject)
            .amount(QStringLiteral("n_%1").arg(g + 1), r.totals[g].pitWages)
            .amount(QStringLiteral("o_%1").arg(g + 1), r.totals[g].pitWithheld);
    }
    std::vector<returns::JsonObject> rows;
    for (int g = 0; g < kCaVariants; ++g) {
        // Goes through the groups themselves and not through de9cRows, so it includes the Standard
        // employees who get no DE 9C row.
        for (const CaEmployee& e : r.groups[g]) {
            returns::JsonObject j;
            j.count(QStringLiteral("variant"), g + 1);
            // The key is present only for the Exemption variant, so a reader must expect it to be
            // missing.
            if (e.variant == CaVariant::Exemption) j.text(QStringLiteral("exemption_type"), e.exemptionType);
            j.text(QStringLiteral("e_ssn"), e.ssn)
                .text(QStringLiteral("f_first"), e.first)
                .text(QStringLiteral("middle"), e.middle)
                .text(QStringLiteral("last_name"), e.last)
                .amount(QStringLiteral("g_subject_wages"), e.subject)
                .amount(QStringLiteral("sui_taxable"), e.uiTaxable)
                .amount(QStringLiteral("sdi_taxable"), e.sdiTaxable)
                .amount(QStringLiteral("h_pit_wages"), e.pitWages)
                .amount(QStringLiteral("i_pit_w_h"), e.pitWithheld)
                .count(QStringLiteral("eeno"), e.eeno);
            rows.push_back(j);
        }
    }
    o.array(QStringLiteral("employees"), std::move(rows));
    std::vector<returns::JsonObject> hired;
    // Keeps the order set in buildCaReport. Suffix and employee number go out here although
    // composeDe34 does not place them.
    for (const CaNewEmployee& n : r.newEmployees) {
        returns::JsonObject j;
        j.text(QStringLiteral("date_of_hire"), n.hired)
            .text(QStringLiteral("last_name"), n.last)
            .text(QStringLiteral("first"), n.first)
            .text(QStringLiteral("middle"), n.middle)
            .text(QStringLiteral("suffix"), n.suffix)
            .text(QStringLiteral("ssn"), n.ssn)
            .text(QStringLiteral("unit_apt"), n.unit)
            .text(QStringLiteral("street"), n.streetNumber)
            .text(QStringLiteral("street_name"), n.streetName)
            .text(QStringLiteral("city"), n.city)
            .text(QStringLiteral("state"), n.state)
            .text(QStringLiteral("zip"), n.zip)
            .count(QStringLiteral("eeno"), n.eeno);
        hired.push_back(j);
    }
    o.array(QStringLiteral("new_employees"), std::move(hired));
    return o;
}

}  // namespace ovaft::state
