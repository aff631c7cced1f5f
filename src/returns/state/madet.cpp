#include "returns/state/madet.h"

#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/state/texas.h"

namespace ovaft::state {

using period::digitsOf;
using printing::Align;
using returns::FieldFormat;
using returns::FieldValue;

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const StateDescription& massachusettsDescription() {
    static const StateDescription d = [] {
        StateDescription m;
        m.state = QStringLiteral("MA");
        m.caption = QStringLiteral("MA DET Form 1");
        m.lineDecimals = 0;
        // The form's quarter is the To date's; a range across quarters is the user's choice.
        m.warnOutsideQuarter = false;
        return m;
    }();
    return d;
}

// The order matters: maStart takes entry 1 as the default and the window preselects the same
// index.
const QStringList& maOrganisationTypes() {
    static const QStringList types = [] {
        QStringList t;
        for (const char* name : {"Individual", "Corporation", "Estate", "Partnership", "Trust", "Other"})
            t << QString::fromLatin1(name).leftJustified(13);
        return t;
    }();
    return types;
}

namespace {

Money dollars(Money m) { return m.roundedHalfUp(0); }

// Parsed from decimal text when the program starts. The result is dereferenced unchecked, so the
// literal must stay a valid rate.
const Rate kDeferralShare = *Rate::parse(QStringLiteral("0.34"));

// J: H less the credit, never below 0.
void paymentDue(MaDet& m) { m.j = m.i > m.h ? Money() : m.h - m.i; }

// D and E both start from C but use different rates, the training fund's and the employer's own.
// This has to run before deferral and grossDue, which read the results.
void contributions(MaDet& m) {
    m.d = maContribution(m.c, m.trainingRate);
    m.e = maContribution(m.c, m.rate);
}

// The F and G columns of the quarter table.
void deferral(MaDet& m, int quarter) {
    // F is cleared only where it is locked; in quarters 2 and 3 a typed amount survives.
    const MaQuarterRule& rule = maQuarterRule(quarter);
    if (!rule.fEditable) m.f = Money();
    // With E at 1,000 and F at 200, quarter 2 gives G = 1,200 x 0.34 = 408, while quarters 1 and 5
    // leave F out and give 340. Quarters 3 and 4 allow no deferral, so G becomes 0.
    if (!rule.gEditable) m.g = Money();
    else if (quarter == 2) m.g = ((m.e + m.f) * kDeferralShare).roundedHalfUp(0);
    else m.g = (m.e * kDeferralShare).roundedHalfUp(0);
}

// The H column from the current D, E, F and G.
void grossDue(MaDet& m, int quarter) {
    // Each case matches the hText caption of its quarter. With D 10, E 1,000, F 200 and G 408,
    // quarter 2 gives 802; quarter 3, which has no deferral to subtract, gives 1,210.
    switch (quarter) {
    case 2: m.h = m.d + m.e + m.f - m.g; break;
    case 3: m.h = m.d + m.e + m.f; break;
    case 4: m.h = m.d + m.e; break;
    default: m.h = m.d + m.e - m.g; break;  // quarters 1 and 5
    }
    m.h = dollars(m.h);
}

}  // namespace

// C of 20,089 at 0.00056 is 11.24984, cut to 11.249 and rounded to 11. For a positive product the
// cut cannot change the dollar, since anything from .5 upward stays at .5 or more.
Money maContribution(Money c, Rate rate) { return (c * rate).truncated(3).roundedHalfUp(0); }

// Quarter 5 and any number outside 1 to 4 get the row of quarter 1, so the index stays within the
// table.
const MaQuarterRule& maQuarterRule(int quarter) {
    static const QString fWas0 = QStringLiteral("Previous Quarter Deferral Amount was 0");
    static const QString fEnter = QStringLiteral("Enter Previous Quarter Deferral Amount");
    static const QString gNone = QStringLiteral("Deferral amount not available");
    // One row per quarter, in order. The two flags do more than lock the window's fields: deferral
    // also uses them to decide which amounts are forced to 0.
    static const MaQuarterRule rules[] = {
        {false, true, fWas0, QStringLiteral("Maximum deferral amount [multiply Line E by 0.34]"),
         QStringLiteral("Add Lines D and E and subtract Line G")},
        {true, true, fEnter, QStringLiteral("Maximum deferral amount [Add Line E and F and multiply by 0.34]"),
         QStringLiteral("Add Lines D, E, and F and subtract Line G")},
        {true, false, fEnter, gNone, QStringLiteral("Add Lines D, E, and F")},
        {false, false, fWas0, gNone, QStringLiteral("Add Lines D and E")},
    };
    return rules[quarter >= 1 && quarter <= 4 ? quarter - 1 : 0];
}

// A rate of 0.00056 becomes "0.0005600" at seven decimals, then "0.00056" without the closing
// zeros, and ".00056" once the leading zero goes.
QString maTrainingCaption(Rate trainingRate) {
    // The rate as a decimal fraction without its leading zero: .00056.
    QString digits = trainingRate.toString(7);
    while (digits.endsWith(u'0')) digits.chop(1);
    if (digits.startsWith(QLatin1String("0."))) digits.remove(0, 1);
    return QStringLiteral("Workforce Training Fund contribution (Line C x ") + digits + u')';
}

// Lines A to J, the month counts and the signature date keep their empty defaults here; the
// amounts and counts arrive with applyMaComputation.
MaDet maStart(const StateEmployer& employer, const ProgramValues& values) {
    MaDet m;
    m.account = digitsOf(employer.stuicId);
    m.organisation = maOrganisationTypes()[1];
    m.rate = employer.suiRate.roundedHalfUp(5);
    m.wageBase = dollars(employer.suiBase);
    m.trainingRate = values.workforceTrainingFundRate;
    m.title = employer.stitle.trimmed();
    m.phone = digitsOf(employer.cphone);
    return m;
}

// Takes the rate, wage base, title and phone from the employer row again, so edits to title and
// phone are replaced. The account, organisation, training rate and signature date are left as they
// are.
void applyMaComputation(MaDet& m, const StateComputation& computation, const StateEmployer& employer, int quarter) {
    m.wageBase = dollars(employer.suiBase);
    m.rate = employer.suiRate.roundedHalfUp(5);
    m.title = employer.stitle.trimmed();
    m.phone = digitsOf(employer.cphone);
    m.months = computation.monthCounts;
    m.a = computation.gross;
    m.b = computation.excess;
    m.c = computation.taxable;
    contributions(m);
    // F must be emptied before deferral runs, because quarter 2 counts it into G and would
    // otherwise defer on the amount of an earlier computation.
    m.f = Money();
    deferral(m, quarter);
    grossDue(m, quarter);
    // The credit is not carried over to a new computation, so J starts out as H, or 0 when H is
    // negative.
    m.i = Money();
    paymentDue(m);
}

void leaveMaLine(MaDet& m, MaLine line, int quarter) {
    switch (line) {
    case MaLine::B:
        // B drives the whole chain: A of 50,000 with B of 20,000 makes C 30,000, then D and E
        // follow, and G is set anew even if it had been typed over.
        m.c = dollars(m.a - m.b);
        contributions(m);
        deferral(m, quarter);
        // H follows, so that it always says what its caption says and J what is due.
        grossDue(m, quarter);
        paymentDue(m);
        break;
    case MaLine::F:
    case MaLine::G:
        grossDue(m, quarter);
        paymentDue(m);
        break;
    // H cannot be overridden: leaving it restores the sum of its lines and drops the credit. A
    // large typed G can make H negative, for instance 10 + 1,000 - 1,200 = -190 in quarter 1, and
    // J is then 0.
    case MaLine::H:
        grossDue(m, quarter);
        m.i = Money();
        m.j = m.h.isNegative() ? Money() : m.h;
        break;
    case MaLine::I: paymentDue(m); break;
    default: break;  // A, C, D, E and J recompute nothing
    }
}

// ------------------------------------------------------------------ the page

QString maAccountText(const QString& digits) {
    const QString d = digitsOf(digits);
    // The dashes are added whatever the length, so without this test an account with no digits
    // would print as two bare dashes. Eight digits such as 12345678 give " 12-34567-8".
    if (d.isEmpty()) return QStringLiteral(" ");
    return u' ' + d.left(2) + u'-' + d.mid(2, 5) + u'-' + d.mid(7, 1);
}

const returns::FormLayout& maDetLayout() {
    // Each entry gives label, page, distance across and down, and format. maPrintedValue has to
    // know every label used here, since one it does not recognise gets an empty value.
    static const returns::FormLayout layout{{
        {QStringLiteral("account"), 1, 6.95, 1.05, FieldFormat::Text},
        {QStringLiteral("ein"), 1, 6.95, 1.31, FieldFormat::Text},
        {QStringLiteral("month1"), 1, 5.8, 3.19, FieldFormat::Text},
        {QStringLiteral("month2"), 1, 6.9, 3.19, FieldFormat::Text},
        {QStringLiteral("month3"), 1, 8.0, 3.19, FieldFormat::Text},
        {QStringLiteral("a"), 1, 7.7, 3.8, FieldFormat::RightText},
        {QStringLiteral("b"), 1, 7.7, 4.2, FieldFormat::RightText},
        {QStringLiteral("c"), 1, 7.7, 4.6, FieldFormat::RightText},
        {QStringLiteral("d"), 1, 7.7, 5.05, FieldFormat::RightText},
        {QStringLiteral("rate"), 1, 3.2, 5.35, FieldFormat::RightText},
        {QStringLiteral("e"), 1, 7.7, 5.42, FieldFormat::RightText},
        {QStringLiteral("f"), 1, 7.7, 6.0, FieldFormat::RightText},
        {QStringLiteral("g"), 1, 7.7, 6.58, FieldFormat::RightText},
        {QStringLiteral("h"), 1, 7.72, 7.15, FieldFormat::RightText},
        {QStringLiteral("i"), 1, 7.7, 7.55, FieldFormat::RightText},
        {QStringLiteral("j"), 1, 7.7, 7.9, FieldFormat::RightText},
        {QStringLiteral("title"), 1, 4.5, 8.5, FieldFormat::Text},
        {QStringLiteral("phone_area"), 1, 6.0, 8.5, FieldFormat::Text},
        {QStringLiteral("phone_exchange"), 1, 6.3, 8.5, FieldFormat::Text},
        {QStringLiteral("phone_number"), 1, 6.6, 8.5, FieldFormat::Text},
        {QStringLiteral("signature_date"), 1, 7.2, 8.5, FieldFormat::Text},
        {QStringLiteral("org_I"), 1, 3.2, 8.8, FieldFormat::Text},
        {QStringLiteral("org_C"), 1, 3.9, 8.8, FieldFormat::Text},
        {QStringLiteral("org_E"), 1, 4.75, 8.8, FieldFormat::Text},
        {QStringLiteral("org_P"), 1, 5.25, 8.8, FieldFormat::Text},
        {QStringLiteral("org_T"), 1, 6.1, 8.8, FieldFormat::Text},
        {QStringLiteral("org_other"), 1, 6.65, 8.8, FieldFormat::Text},
    }};
    return layout;
}

namespace {

// Whole dollars, the sign directly before the first digit.
QString wholeDollars(Money m) { return dollars(m).toString(0); }

// A telephone group, or a blank when it is all zeros.
QString phoneGroup(const QString& group) {
    return group.isEmpty() || group.count(u'0') == group.size() ? QStringLiteral(" ") : group;
}

// Matches the first letter in upper case, so the padding of the list entries does not matter.
// "Other" is not among the five letters and falls through to the last return, as does an empty
// text, whose null character matches none of them.
QString organisationKey(const QString& shown) {
    const QChar first = shown.trimmed().isEmpty() ? QChar() : shown.trimmed().at(0).toUpper();
    for (const char* letter : {"I", "C", "E", "P", "T"})
        if (first == QLatin1Char(*letter)) return QString::fromLatin1(letter);
    return QStringLiteral("other");
}

}  // namespace

FieldValue maPrintedValue(const MaPrint& p, const QString& label) {
    const MaDet& m = *p.det;
    auto text = [](const QString& t) { return FieldValue::of(t); };
    if (label == QLatin1String("account")) return text(maAccountText(m.account));
    if (label == QLatin1String("ein")) return text(u' ' + period::taxIdShown(p.employer->idt, p.employer->tid).text);
    for (int k = 0; k < 3; ++k)
        if (label == QStringLiteral("month%1").arg(k + 1)) return text(QString::number(m.months[k]));
    // F and G are missing from this table because whether they print at all depends on the
    // quarter; they are handled below.
    const struct {
        const char* label;
        Money MaDet::*line;
    } amounts[] = {{"a", &MaDet::a}, {"b", &MaDet::b}, {"c", &MaDet::c}, {"d", &MaDet::d}, {"e", &MaDet::e},
                   {"h", &MaDet::h}, {"i", &MaDet::i}, {"j", &MaDet::j}};
    for (const auto& a : amounts)
        if (label == QLatin1String(a.label)) return text(wholeDollars(m.*(a.line)));
    // These quarters repeat the editable flags of maQuarterRule, with 5 treated like 1. A change
    // to that table has to be made here too, or an open line would print blank.
    if (label == QLatin1String("f")) return text(p.quarter == 2 || p.quarter == 3 ? wholeDollars(m.f) : QStringLiteral(" "));
    if (label == QLatin1String("g"))
        return text(p.quarter == 1 || p.quarter == 2 || p.quarter == 5 ? wholeDollars(m.g) : QStringLiteral(" "));
    if (label == QLatin1String("rate")) return text(texasRateDigits(m.rate, 4));
    if (label == QLatin1String("title")) return text(m.title.trimmed().isEmpty() ? QStringLiteral(" ") : m.title.trimmed());
    // The digits split by position into 3, 3 and 4. A short number leaves the later groups empty,
    // and phoneGroup turns those into blanks.
    const QString phone = digitsOf(m.phone);
    if (label == QLatin1String("phone_area")) return text(phoneGroup(phone.left(3)));
    if (label == QLatin1String("phone_exchange")) return text(phoneGroup(phone.mid(3, 3)));
    if (label == QLatin1String("phone_number")) return text(phoneGroup(phone.mid(6, 4)));
    if (label == QLatin1String("signature_date")) return text(m.signatureDate);
    // The part after "org_" is compared with the key of the chosen type, so exactly one of the six
    // boxes gets the X.
    if (label.startsWith(QLatin1String("org_")))
        return text(label.mid(4) == organisationKey(m.organisation) ? QStringLiteral("X") : QString());
    return {};
}

printing::Document composeMaDet(const MaPrint& p) {
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print MA DET"));
    c.beginPage(printing::kDefaultFont, 12);
    returns::composeLayoutPage(c, maDetLayout(), 1, [&p](const QString& label) { return maPrintedValue(p, label); });
    // Every line of the address block is placed, blank or not.
    const StateEmployer& e = *p.employer;
    // The address is not part of the layout and is placed line by line. The step is added for
    // blank lines too, so the city line keeps its position when the second name line is empty.
    const QString lines[] = {e.n1.trimmed(), e.n2.trimmed(), e.addr1.trimmed(), e.str.trimmed(), stateCityLine(e)};
    period::InchUnits y = 15700;
    for (const QString& line : lines) {
        c.placeText(1.0, period::inches(y), line.isEmpty() ? QStringLiteral(" ") : line, Align::Left);
        y += 1680;
    }
    return c.endJob();
}

// ------------------------------------------------------------------ json

returns::JsonObject maJson(const MaDet& m, const StateComputation& computation) {
    // Amounts are written as the record holds them, including an F or G that the printed page
    // would leave blank for the quarter.
    returns::JsonObject o;
    for (int k = 0; k < 3; ++k) o.count(QStringLiteral("month%1").arg(k + 1), m.months[k]);
    o.amount(QStringLiteral("a"), m.a)
        .amount(QStringLiteral("b"), m.b)
        .amount(QStringLiteral("c"), m.c)
        .amount(QStringLiteral("d"), m.d)
        .amount(QStringLiteral("e"), m.e)
        .amount(QStringLiteral("f"), m.f)
        .amount(QStringLiteral("g"), m.g)
        .amount(QStringLiteral("h"), m.h)
        .amount(QStringLiteral("i"), m.i)
        .amount(QStringLiteral("j"), m.j)
        .text(QStringLiteral("rate"), m.rate.toString(5))
        .text(QStringLiteral("wage_base"), m.wageBase.toString(0));
    std::vector<returns::JsonObject> rows;
    for (const EmployeeRow& row : computation.rows) rows.push_back(stateRowJson(row, false));
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
