/*
 * Works out the Colorado lines from the engine's computation, recomputes them after an edit and
 * turns them into two printed forms and a JSON object. coStart gives the opening state for an
 * employer, applyCoComputation fills in the quarter, and leaveCoLine carries an edited line down
 * to the total. Item 10 is kept as a negative amount, so it is added to item 9 and not subtracted.
 * The composers and coJson only read CoUitr and so put out the lines as last edited, while the
 * employee rows come from the computation.
 */
#include "returns/state/couitr.h"

#include "core/dates.h"
#include "printing/formformats.h"
#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateformat.h"
#include "returns/state/texas.h"

namespace ovaft::state {

using period::digitsOf;
using period::inches;
using printing::Align;

// Only an "N", with or without blanks around it, counts as not seasonal; a blank flag or any other
// letter makes the employee seasonal.
bool isSeasonal(const StateEmployee& e) { return e.seasonal.trimmed() != QLatin1String("N"); }

// Both descriptions are built once and live until the program ends, so the returned reference
// stays valid when the choice changes. They differ only in the include filter, which is left unset
// when seasonal employees are reported.
const StateDescription& coloradoDescription(bool includeSeasonal) {
    auto make = [](bool seasonal) {
        StateDescription d;
        d.state = QStringLiteral("CO");
        d.caption = QStringLiteral("Colorado UITR-1 Unemployment Insurance Quarterly Report");
        // An employee not subject to the tax has no excess either: items 9 and
        // 10 then add up to the chargeable wages of the subject ones.
        d.notSubjectWagesInExcess = false;
        if (!seasonal) d.include = [](const StateEmployee& e) { return !isSeasonal(e); };
        return d;
    };
    static const StateDescription without = make(false);
    static const StateDescription with = make(true);
    return includeSeasonal ? with : without;
}

// Keeps items 9 and 10 from adding up to less than zero. With gross 5,000 and excess -6,000 the
// sum is -1,000, so the excess becomes -5,000 and the result is true. A sum of exactly zero is
// left alone.
bool clampNegativeExcess(Money gross, Money& excess) {
    if ((gross + excess).isNegative()) {
        excess = -gross;
        return true;
    }
    return false;
}

// Sets only what is known before a computation; the months and the amounts keep the defaults of
// CoUitr. Account and telephones are reduced to their digits, the form in which the edits and the
// page texts use them.
CoUitr coStart(const StateEmployer& employer, const QString& preparerName, const QString& preparerPhone) {
    CoUitr co;
    co.account = digitsOf(employer.stuicId);
    co.rate = employer.suiRate.roundedHalfUp(5);
    co.wageBase = employer.suiBase;
    co.phone = digitsOf(employer.cphone);
    co.preparerName = preparerName.trimmed();
    co.preparerPhone = digitsOf(preparerPhone);
    return co;
}

namespace {
void coTotal(CoUitr& co) { co.total = co.item12 + co.item13 + co.item14; }
}  // namespace

// Item 11 is the engine's taxable amount, not the sum of items 9 and 10; it is set to zero only
// when the excess had to be clamped, which keeps it equal to that sum. Items 13 and 14 start again
// at zero, so interest and penalty typed earlier do not survive a recalculation. The total comes
// last because it needs items 12 to 14.
void applyCoComputation(CoUitr& co, const StateComputation& computation, const StateEmployer& employer) {
    co.rate = employer.suiRate.roundedHalfUp(5);
    co.wageBase = employer.suiBase;
    co.months = computation.monthCounts;
    co.item9 = computation.gross;
    co.item10 = -computation.excess;
    co.item11 = computation.taxable;
    if (clampNegativeExcess(co.item9, co.item10)) co.item11 = Money();
    co.item12 = texasTaxDue(co.item11, co.rate);
    co.item13 = Money();
    co.item14 = Money();
    coTotal(co);
    co.seasonalLeftOut = computation.passedOver;
}

// The cases fall through so that an edit recomputes what depends on it. With item 9 at 10,000,
// leaving item 10 at -4,000 sets item 11 to 6,000, then item 12 and the total; at -12,000 item 10
// becomes -10,000 and item 11 zero. Leaving item 11 keeps its typed value and starts at item 12.
// Leaving the total replaces whatever was typed there with the sum.
void leaveCoLine(CoUitr& co, CoLine line) {
    switch (line) {
    case CoLine::Item10:
        clampNegativeExcess(co.item9, co.item10);
        co.item11 = co.item9 + co.item10;
        [[fallthrough]];
    case CoLine::Item11:
        co.item12 = texasTaxDue(co.item11, co.rate);
        [[fallthrough]];
    case CoLine::Item13:
    case CoLine::Item14:
    case CoLine::Total: coTotal(co); break;
    default: break;  // items 9 and 12 recompute nothing
    }
}

// The empty text for a count of zero also clears a note left from the computation before.
QString seasonalLeftOutText(int count) {
    return count > 0 ? QStringLiteral("Seasonal employees left out: ") + QString::number(count) : QString();
}

// ------------------------------------------------------------------ edited texts

QString coAccountText(const QString& digits) {
    // Groups the digits 6-2-1-rest: 1234567890 becomes " 123456-78-9-0" and 1234567 becomes "
    // 123456-7". The length -1 takes everything that remains.
    const QString d = digitsOf(digits);
    if (d.isEmpty()) return QStringLiteral(" ");
    QString out = u' ' + d.left(6);
    // A hyphen only where more digits follow.
    for (const auto& [at, length] : {std::pair{6, 2}, std::pair{8, 1}, std::pair{9, -1}}) {
        if (d.size() <= at) break;
        out += u'-' + d.mid(at, length);
    }
    return out;
}

// 3035551234 becomes " (303) 555-1234"; digits after the tenth are dropped, and no digits at all
// give a single blank.
QString statePhoneText(const QString& digits) {
    const QString d = digitsOf(digits);
    if (d.isEmpty()) return QStringLiteral(" ");
    return QStringLiteral(" (") + d.left(3) + QStringLiteral(") ") + d.mid(3, 3) + u'-' + d.mid(6, 4);
}

// A month below 10 is padded with a blank, so March 5, 2024 gives two blanks and "3/05/2024". A
// text that is no date prints as a blank.
QString stateLongDate(const QString& shown) {
    const auto d = parseDateText(shown);
    if (!d) return QStringLiteral(" ");
    const QString month = d->month() < 10 ? u' ' + QString::number(d->month()) : QString::number(d->month());
    return u' ' + month + d->toString(QStringLiteral("/dd/yyyy"));
}

// ------------------------------------------------------------------ pages

namespace {

QString amount(Money m) { return printing::stateAmount(m); }

// A telephone, or a blank when its exchange is all zeros.
QString phoneOrBlank(const QString& digits) {
    // The exchange is digits 4 to 6, so 3030001234 prints as a blank. An empty number passes this
    // test and becomes a blank in statePhoneText.
    const QString d = digitsOf(digits);
    return d.mid(3, 3) == QLatin1String("000") ? QStringLiteral(" ") : statePhoneText(d);
}

// Quarter 5 is shown as quarter 1, but the year is still asked for with 5, so the two must not be
// reduced together.
QString quarterSlashYear(const ProgramValues& v, int q) {
    return QString::number(q == 5 ? 1 : q) + u'/' + endYearShort(v, q);
}

QString coDueDate(const ProgramValues& v, int q) {
    // One entry for each quarter from 1 to 5; the fifth repeats the day of the first.
    static const char* const dues[] = {"04/30/", "07/31/", "10/31/", "01/31/", "04/30/"};
    return quarterDueText(dues, v, q);
}

QString taxId(const StateEmployer& e) { return u' ' + period::taxIdShown(e.idt, e.tid).text; }

}  // namespace

printing::Document composeUitr1(const CoPrint& p) {
    const CoUitr& co = *p.co;
    const ProgramValues& v = *p.values;
    const int q = p.quarter;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print UITR-1 QUARTERLY REPORT"));
    c.beginPage(printing::kDefaultFont, 12);
    // These texts replace what the state's preprinted form would already carry, so they appear
    // only on request. The counts, amounts and preparer's lines below are printed either way.
    if (co.printName) {
        c.placeText(0.8, 2.19, coAccountText(co.account), Align::Left);
        c.placeText(3.4, 2.19, quarterSlashYear(v, q), Align::Left);
        c.placeText(5.5, 2.19, coDueDate(v, q), Align::Left);
        c.placeText(5.4, 2.84, taxId(*p.employer), Align::Left);
        placeStateAddressBlock(c, *p.employer, 1.1, 28400);
        c.placeText(2.8, 4.79, QStringLiteral("X"), Align::Left);
        static const char* const months[] = {"JANUARY     FEBRUARY    MARCH", "APRIL       MAY         JUNE",
                                             "JULY        AUGUST    SEPTEMBER", "OCTOBER     NOVEMBER  DECEMBER"};
        static const char* const fifths[] = {" 3/05/", " 6/05/", " 9/05/", "12/05/"};
        // Both tables have four entries, so quarter 5 has to be mapped to the first one.
        const int m = q == 5 ? 0 : q - 1;
        c.placeText(3.9, 5.19, QString::fromLatin1(months[m]), Align::Left);
        c.placeText(7.2, 5.19, QString::fromLatin1(fifths[m]) + endYearShort(v, q), Align::Left);
        c.placeText(1.8, 6.89, u'$' + co.wageBase.roundedHalfAwayFromZero(0).toString(0), Align::Left);
        c.placeText(2.4, 7.54, u'.' + texasRateDigits(co.rate, 4), Align::Left);
    }
    const double monthX[] = {4.2, 5.4, 6.5};
    for (int m = 0; m < 3; ++m) c.placeText(monthX[m], 5.54, QString::number(co.months[m]), Align::Left);
    // The heights are those of the form's rows: the wage base at 6.89 and the rate at 7.54 above
    // share the rows of items 10 and 12.
    const struct {
        double y;
        Money CoUitr::*line;
    } lines[] = {{6.54, &CoUitr::item9},  {6.89, &CoUitr::item10}, {7.19, &CoUitr::item11}, {7.54, &CoUitr::item12},
                 {7.89, &CoUitr::item13}, {8.19, &CoUitr::item14}, {8.9, &CoUitr::total}};
    for (const auto& l : lines) c.placeText(8.05, l.y, amount(co.*(l.line)), Align::Right);
    c.placeText(2.7, 9.77, co.preparerName.trimmed().isEmpty() ? QStringLiteral(" ") : co.preparerName.trimmed(),
                Align::Left);
    c.placeText(6.75, 9.77, stateLongDate(co.signatureDate), Align::Left);
    c.placeText(6.6, 10.0, phoneOrBlank(co.preparerPhone), Align::Left);
    c.placeText(6.6, 10.25, phoneOrBlank(co.phone), Align::Left);
    return c.endJob();
}

printing::Document composeUitr1a(const CoPrint& p) {
    const CoUitr& co = *p.co;
    const ProgramValues& v = *p.values;
    const std::vector<EmployeeRow> none;
    const std::vector<EmployeeRow>& rows = p.rows ? *p.rows : none;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print UITR-1a Report of Workers Wages"));
    // Shared with the footer by reference: it prints the page total and clears it for the next
    // page, while the grand total runs on.
    Money pageTotal, grandTotal;
    bool lastPage = false;
    auto heading = [&](int) {
        // The page is begun before the check, since the rows need one even when no heading texts
        // are wanted.
        c.beginPage(printing::kDefaultFont, 12);
        if (!co.printName) return;
        c.placeText(0.8, 2.15, coAccountText(co.account), Align::Left);
        c.placeText(3.4, 2.15, quarterSlashYear(v, p.quarter), Align::Left);
        placeStateAddressBlock(c, *p.employer, 1.1, 27000);
        c.placeText(5.5, 2.22, coDueDate(v, p.quarter), Align::Left);
        c.placeText(5.4, 2.87, taxId(*p.employer), Align::Left);
    };
    auto footer = [&](int) {
        c.placeText(8.0, 9.81, amount(pageTotal), Align::Right);
        if (lastPage) c.placeText(3.45, 9.81, amount(grandTotal), Align::Right);
        pageTotal = Money();
    };
    // Rows 0.334 apart from 5.14; before a further row, a page whose Y has reached 9.4 ends.
    period::RowPager pager({51400, 3340, 94000, 0, 0}, heading, footer);
    for (const EmployeeRow& row : rows) {
        // nextRow may end the page and run the footer, so the wages are added only afterwards;
        // added earlier, a row that opens a new page would count in the total of the page before.
        const double y = inches(pager.nextRow());
        c.placeText(0.4, y, u' ' + period::ssnText(row.ssn), Align::Left);
        c.placeText(2.1, y, row.firstName.trimmed() + u' ' + row.lastName.trimmed(), Align::Left);
        c.placeText(8.0, y, amount(row.quarterWages), Align::Right);
        pageTotal += row.quarterWages;
        grandTotal += row.quarterWages;
    }
    // Has to be set before finish, whose closing footer then prints the grand total beside the
    // page total.
    lastPage = true;
    pager.finish();
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject coJson(const CoUitr& co, const StateComputation& computation) {
    // The keys are the item numbers of the form. Rate and wage base go out as texts with 5 and 0
    // decimals, matching what the window shows.
    returns::JsonObject o;
    for (int m = 0; m < 3; ++m) o.count(QStringLiteral("8_month%1").arg(m + 1), co.months[m]);
    o.amount(QStringLiteral("9"), co.item9)
        .amount(QStringLiteral("10"), co.item10)
        .amount(QStringLiteral("11"), co.item11)
        .amount(QStringLiteral("12"), co.item12)
        .amount(QStringLiteral("13"), co.item13)
        .amount(QStringLiteral("14"), co.item14)
        .amount(QStringLiteral("total"), co.total)
        .text(QStringLiteral("rate"), co.rate.toString(5))
        .text(QStringLiteral("wage_base"), co.wageBase.roundedHalfAwayFromZero(0).toString(0))
        .count(QStringLiteral("seasonal_left_out"), co.seasonalLeftOut);
    std::vector<returns::JsonObject> rows;
    for (const EmployeeRow& row : computation.rows) rows.push_back(stateRowJson(row));
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
