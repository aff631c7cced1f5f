/*
 * Describes each employer card as a table of values and uses those tables to convert between
 * database columns and the texts in the boxes. loadCard() turns a stored row into display texts,
 * and collectCard() checks typed texts and turns them back into column values. Both walk the same
 * table from cardValues(), so a field's width, digits and kind are set in one place for both
 * directions. The remaining functions are small checks and formats for tax IDs, ZIP codes, state
 * codes and SSNs, and they keep no state between calls apart from tables built once.
 */
#include "windows/employers/employercards.h"

#include "core/fixedtext.h"
#include "data/schema.h"

namespace ovaft::employers {

namespace {

using K = ValueKind;

// These helpers cover the usual case, where the key of the box and the column have the same name.
// Entries that differ, or that need another kind, are written out in full in the tables below.
CardValue text(const char* column, int width) { return {QString::fromLatin1(column), QString::fromLatin1(column), K::Text, width}; }
CardValue digits(const char* column, int width) {
    return {QString::fromLatin1(column), QString::fromLatin1(column), K::Digits, width};
}
CardValue flag(const char* column) { return {QString::fromLatin1(column), QString::fromLatin1(column), K::Flag, 1}; }
// boxDigits counts all digits, decimals included. rate(..., 6, 4) leaves 6 - 4 = 2 whole digits,
// so the largest entry is 99.9999.
CardValue rate(const char* column, int boxDigits, int decimals) {
    return {QString::fromLatin1(column), QString::fromLatin1(column), K::Rate, 0, boxDigits, decimals};
}
// Nine digits with two decimals allow amounts up to 9999999.99.
CardValue base(const char* column) { return {QString::fromLatin1(column), QString::fromLatin1(column), K::Money, 0, 9, 2}; }

// TPYR is of kind Display: loadCard() shows it, but collectCard() never writes it.
std::vector<CardValue> general() {
    return {text("N1", 30),
            text("N2", 30),
            text("ADDR1", 22),
            text("STR", 22),
            text("CITY", 22),
            text("ST_STATE", 2),
            text("ZIP", 5),
            text("ZIP4", 4),
            {QStringLiteral("IDT"), QStringLiteral("IDT"), K::TaxIdType, 1},
            digits("TID", 9),
            {QStringLiteral("TPYR"), QStringLiteral("TPYR"), K::Display, 1},
            text("STFILE_1", 2),
            text("STIDNO", 15)};
}

std::vector<CardValue> federal() {
    return {flag("ER_FUT_FLG"), rate("ER_FUT_PCT", 6, 4), base("ER_FUT_UPL"),
            flag("ER_SST_FLG"), rate("ER_SST_PCT", 6, 4), base("ER_SST_UPL"),
            flag("ER_MED_FLG"), rate("ER_MED_PCT", 6, 4), text("SIC_CODE", 4)};
}

// Two boxes here share the column NJREGISTRATION, one under its own name and one under
// kNyWithholdingId. The keys must differ because card texts are stored by key; collectCard()
// decides which box is saved.
std::vector<CardValue> state() {
    return {flag("ER_SIT_FLG"),
            flag("ER_SDI_FLG"), rate("ER_SDI_PCT", 7, 5), base("ER_SDI_UPL"),
            flag("ER_SUI_FLG"), rate("ER_SUI_PCT", 8, 6), base("ER_SUI_UPL"),
            text("STUIC_ID", 12),
            text("NJREGISTRATION", 14),
            {QStringLiteral("NJWKLYBASE"), QStringLiteral("NJWKLYBASE"), K::Money, 0, 5, 2},
            {kNyWithholdingId, QStringLiteral("NJREGISTRATION"), K::Text, 14},
            flag("ER_SX1_FLG"), rate("ER_SX1_PCT", 8, 6), base("ER_SX1_UPL"),
            text("OT_NAME", 8)};
}

std::vector<CardValue> local() {
    return {flag("ER_LO1_FLG"), rate("ER_LO1_PCT", 8, 6), base("ER_LO1_UPL"), text("L1_NAME", 8),
            flag("ER_LO2_FLG"), rate("ER_LO2_PCT", 8, 6), base("ER_LO2_UPL"), text("L2_NAME", 8),
            text("COUNTY_CD", 7), text("MUNI_CD", 6), text("TAX_AREA", 7), text("SIC_CODE", 4)};
}

std::vector<CardValue> contact() {
    return {text("SNAME", 20), text("STITLE", 20), text("CNAME", 25),
            digits("CPHONE", 10), digits("CFAX", 10), text("EMAIL", 40)};
}

std::vector<CardValue> foreign() { return {flag("US_ADDRESS"), text("FSTATE", 23), text("FZIP", 15), text("FCC", 2)}; }

// The three Display entries show names whose columns are edited on the State and Local cards.
// Being Display, they cannot overwrite those columns when this card is saved.
std::vector<CardValue> employeeSettings() {
    return {flag("EE_FIT_FLG"),
            flag("EE_SST_FLG"), rate("EE_SST_PCT", 6, 4), base("EE_SST_UPL"),
            flag("EE_MED_FLG"), rate("EE_MED_PCT", 6, 4),
            flag("EE_SIT_FLG"), rate("EE_SIT_PCT", 7, 5), base("EE_SIT_UPL"),
            flag("EE_SDI_FLG"), rate("EE_SDI_PCT", 7, 5), base("EE_SDI_UPL"),
            flag("EE_SUI_FLG"), rate("EE_SUI_PCT", 8, 6), base("EE_SUI_UPL"),
            flag("EE_SX1_FLG"), rate("EE_SX1_PCT", 8, 6), base("EE_SX1_UPL"),
            {kDefaultOtherName, QStringLiteral("OT_NAME"), K::Display, 8},
            flag("EE_LO1_FLG"), rate("EE_LO1_PCT", 8, 6), base("EE_LO1_UPL"),
            {kDefaultLocal1Name, QStringLiteral("L1_NAME"), K::Display, 8},
            flag("EE_LO2_FLG"), rate("EE_LO2_PCT", 8, 6), base("EE_LO2_UPL"),
            {kDefaultLocal2Name, QStringLiteral("L2_NAME"), K::Display, 8}};
}

// Only blanks on the right are removed, so blanks at the start of a stored text survive.
QString trimRight(QString s) {
    while (!s.isEmpty() && s.back() == u' ') s.chop(1);
    return s;
}

// A typed number that fits a box of `boxDigits` digits of which `decimals`
// are decimals; nothing for anything else (letters, a sign, too many digits).
std::optional<QString> boxNumber(const QString& typed, int boxDigits, int decimals) {
    const QString t = typed.trimmed();
    // An emptied box counts as zero and is not an error.
    if (t.isEmpty()) return QStringLiteral("0");
    // Only the first point splits the number. In "1.2.3" the fraction becomes "2.3", whose point
    // then fails the digit test.
    const int point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    const QString frac = point < 0 ? QString() : t.mid(point + 1);
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9') return false;
        return true;
    };
    if (!allDigits(whole) || !allDigits(frac)) return std::nullopt;
    // This refuses a lone point, while ".5" and "5." both pass.
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    // Leading zeros do not use up places. In a box of 6 digits with 4 decimals, "007.25" passes
    // with one whole digit, while "123.5" fails because three exceed the two allowed.
    QString significant = whole;
    while (significant.startsWith(u'0')) significant.remove(0, 1);
    if (significant.size() > boxDigits - decimals || frac.size() > decimals) return std::nullopt;
    return t;
}

}  // namespace

const std::vector<Card>& recordCards() {
    // Card::Employees is left out because it has no columns in the employer row.
    static const std::vector<Card> cards = {Card::General, Card::Federal, Card::State, Card::Local,
                                            Card::Contact, Card::Foreign, Card::EmployeeSettings};
    return cards;
}

QString cardName(Card card) {
    switch (card) {
    case Card::General: return QStringLiteral("General");
    case Card::Federal: return QStringLiteral("Federal");
    case Card::State: return QStringLiteral("State");
    case Card::Local: return QStringLiteral("Local");
    case Card::Employees: return QStringLiteral("Employees");
    case Card::Contact: return QStringLiteral("Contact/Signature");
    case Card::Foreign: return QStringLiteral("Foreign Address");
    case Card::EmployeeSettings: return QStringLiteral("Employee Defaults");
    }
    return {};
}

// The index is the number of the enum value, so reordering the Card enum changes it.
int cardIndex(Card card) { return static_cast<int>(card); }

const std::vector<CardValue>& cardValues(Card card) {
    // Built on the first call and kept until the program ends, so the references returned here and
    // the pointers from findCardValue() stay valid.
    static const std::vector<CardValue> g = general(), f = federal(), s = state(), l = local(), c = contact(),
                                        fo = foreign(), e = employeeSettings(), none;
    switch (card) {
    case Card::General: return g;
    case Card::Federal: return f;
    case Card::State: return s;
    case Card::Local: return l;
    case Card::Contact: return c;
    case Card::Foreign: return fo;
    case Card::EmployeeSettings: return e;
    case Card::Employees: break;
    }
    return none;
}

// Returns null when the card has no value with this key.
const CardValue* findCardValue(Card card, const QString& key) {
    for (const CardValue& v : cardValues(card))
        if (v.key == key) return &v;
    return nullptr;
}

// Column names are compared without regard to case. A column that was not set gives an invalid
// QVariant, which the readers below turn into an empty text or zero.
QVariant ValuesReader::stored(const QString& c) const {
    for (const auto& [name, value] : values_.values())
        if (name.compare(c, Qt::CaseInsensitive) == 0) return value;
    return {};
}
QString ValuesReader::text(const QString& c) const { return stored(c).toString(); }
// Amounts and rates are held as whole numbers of units, not as decimal text, hence fromUnits().
Money ValuesReader::money(const QString& c) const { return Money::fromUnits(stored(c).toLongLong()); }
Rate ValuesReader::rate(const QString& c) const { return Rate::fromUnits(stored(c).toLongLong()); }

// Cuts to one decimal more than is shown, then rounds half up. With 4 decimals, 6.212567 is cut to
// 6.21256 and shown as 6.2126.
QString shownRate(Rate stored, int decimals) {
    return stored.truncated(decimals + 1).roundedHalfUp(decimals).toString(decimals);
}

QString shownMoney(Money stored, int decimals) {
    return stored.truncated(decimals + 1).roundedHalfUp(decimals).toString(decimals);
}

// Each kind is put into the form its box expects, so odd stored contents are normalised and not
// reported. Digits "12-3456789" become "123456789", and any tax ID type other than "2" is shown as
// "1".
CardTexts loadCard(Card card, const ColumnReader& row) {
    CardTexts out;
    for (const CardValue& v : cardValues(card)) {
        switch (v.kind) {
        case K::Text:
        case K::Display: out[v.key] = trimRight(cutText(row.text(v.column), v.width)); break;
        case K::Digits: out[v.key] = digitsOf(row.text(v.column)).left(v.width); break;
        case K::Flag: out[v.key] = flagText(isFlagOn(row.text(v.column))); break;
        case K::TaxIdType:
            out[v.key] = row.text(v.column).trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
            break;
        case K::Rate: out[v.key] = shownRate(row.rate(v.column), v.decimals); break;
        case K::Money: out[v.key] = shownMoney(row.money(v.column), 2); break;
        }
    }
    return out;
}

// Returns an empty string on success, or the key of the first value that does not fit so that the
// caller can point to it. Values are gathered in a separate set first, and `into` is not touched
// unless the whole card is good.
QString collectCard(Card card, const CardTexts& texts, const SaveContext& context, data::RowValues& into) {
    data::RowValues collected(into.table());
    const QString taxState = context.taxingState.trimmed().toUpper();
    for (const CardValue& v : cardValues(card)) {
        const QString typed = texts.value(v.key);
        if (v.column == QLatin1String("NJREGISTRATION")) {
            // Two boxes share the column: the one the taxing state shows is stored.
            const bool fromThis = (v.key == kNyWithholdingId) ? taxState == QLatin1String("NY")
                                                              : taxState == QLatin1String("NJ");
            // When the taxing state is neither NJ nor NY, both boxes are skipped and the column
            // keeps whatever `into` already holds. Without this test the later box in the table
            // would overwrite the earlier one.
            if (!fromThis) continue;
        }
        switch (v.kind) {
        case K::Display: break;
        // A text of blanks only is stored as an empty field. Otherwise the text is passed on as
        // typed, including any blanks at its start.
        case K::Text: collected.set(v.column, padText(typed.trimmed().isEmpty() ? QString() : typed, v.width)); break;
        case K::Digits: {
            const QString d = digitsOf(typed);
            // Too many digits are refused, not cut, because a shortened number would look like a
            // valid entry.
            if (d.size() > v.width) return v.key;
            collected.set(v.column, padText(d, v.width));
            break;
        }
        case K::Flag: collected.set(v.column, flagText(isFlagOn(typed))); break;
        case K::TaxIdType:
            collected.set(v.column, typed.trimmed() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
            break;
        case K::Rate: {
            // boxNumber() applies the limits of the box and parse() makes the value. A failure in
            // either reports this field.
            auto n = boxNumber(typed, v.digits, v.decimals);
            auto r = n ? Rate::parse(*n) : std::nullopt;
            if (!r) return v.key;
            collected.set(v.column, *r);
            break;
        }
        case K::Money: {
            auto n = boxNumber(typed, v.digits, v.decimals);
            auto m = n ? Money::parse(*n) : std::nullopt;
            if (!m) return v.key;
            collected.set(v.column, *m);
            break;
        }
        }
    }
    // Reached only when no value was refused. Columns that this card does not own are left alone.
    for (const auto& [column, value] : collected.values()) into.setStored(column, value);
    return {};
}

// Lists the columns a card can write: Display values are left out, and NJREGISTRATION appears once
// although the State card has two boxes for it.
QStringList cardColumns(Card card) {
    QStringList out;
    for (const CardValue& v : cardValues(card))
        if (v.kind != K::Display && !out.contains(v.column)) out << v.column;
    return out;
}

// Accepts only the characters 0 to 9. Digits of other scripts, which QChar::isDigit() would let
// through, are dropped with the punctuation.
QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

const QStringList& stateCodeList() {
    // The codes are copied from the schema's state table on the first call and reused afterwards.
    static const QStringList codes = [] {
        QStringList l;
        for (const data::StateName& s : data::states()) l << QString::fromLatin1(s.code);
        return l;
    }();
    return codes;
}

// Blanks around the code and lower case are accepted, so a caller that needs the plain code must
// trim and upper-case it itself.
bool isStateCode(const QString& code) { return stateCodeList().contains(code.trimmed().toUpper()); }

TaxIdProblem checkTaxId(const QString& typed) {
    const QString d = digitsOf(typed);
    // Length is tested first because toLongLong() returns 0 on overflow, and a very long number
    // would then be reported as zero. Fewer than nine digits are not refused here.
    if (d.size() > 9) return TaxIdProblem::TooLong;
    if (d.isEmpty() || d.toLongLong() == 0) return TaxIdProblem::Zero;
    return TaxIdProblem::None;
}

// The digits must start at the first character, and only blanks may follow them. With a count of
// 5, "12345  " passes, while " 12345", "1234" and "123456" fail.
static bool blankOrDigits(const QString& s, int count) {
    if (s.trimmed().isEmpty()) return true;
    if (s.size() < count) return false;
    for (int i = 0; i < count; ++i)
        if (s[i] < u'0' || s[i] > u'9') return false;
    return s.mid(count).trimmed().isEmpty();
}
bool zipValid(const QString& zip) { return blankOrDigits(zip, 5); }
bool zip4Valid(const QString& zip4) { return blankOrDigits(zip4, 4); }

// The letters are compared in upper case only; any other content, blank included, gives the last
// text.
QString employerKindText(const QString& tpyr) {
    const QString k = tpyr.trimmed();
    if (k == QLatin1String("R")) return QStringLiteral("Regular [941]");
    if (k == QLatin1String("H")) return QStringLiteral("Household [1040-H]");
    if (k == QLatin1String("A")) return QStringLiteral("Agricultural [943]");
    return QStringLiteral("Undetermined !!!");
}

// The number is padded to nine first so that the split falls at a fixed place. "123456789" gives
// "12-3456789", or "123-45-6789" when the type is "2".
QString formatTaxId(const QString& tid, const QString& idt) {
    const QString d = padText(digitsOf(tid), 9);
    if (idt.trimmed() == QLatin1String("2")) return formatSsn(d);
    return d.left(2) + u'-' + d.mid(2);
}

QString formatSsn(const QString& ssn) {
    QString out;
    appendFormattedSsn(out, ssn);
    return out;
}

void appendFormattedSsn(QString& to, QStringView ssn) {
    // The SSN without blanks around it, cut or blank-padded to 9, as nnn-nn-nnnn.
    const QStringView d = ssn.trimmed().left(9);
    // Runs over all nine places whatever the input length, so exactly 11 characters are appended
    // and printed columns line up. "123456" gives "123-45-6" followed by three blanks.
    for (qsizetype k = 0; k < 9; ++k) {
        if (k == 3 || k == 5) to += u'-';
        to += k < d.size() ? d.at(k) : QChar(u' ');
    }
}

}  // namespace ovaft::employers
