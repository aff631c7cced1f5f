/*
 * Holds the column tables of the fixed-width records and moves values in and out of record bytes
 * through them. Small builder functions make the table for each record and state, and the public
 * layout functions keep them as statics, so a reference to one stays valid while the program runs.
 * A Record points to such a table; its setters look a field up by name, convert the value and
 * store it through put, and its getters read the same columns back. Columns count from 1, so each
 * access to the bytes subtracts 1.
 */
#include "returns/state/wagefile/wagefilefields.h"

#include <cstring>
#include <stdexcept>

namespace ovaft::wagefile {

namespace {
using K = FieldKind;

// The length comes from the text itself: "UTAX" at 15 covers 15-18. Constants have an empty name,
// since they are never looked up by name.
Field c(int start, const char* value) { return {"", start, static_cast<int>(std::strlen(value)), K::Constant, value}; }
Field t(const char* name, int start, int length) { return {name, start, length, K::Text}; }
Field n(const char* name, int start, int length) { return {name, start, length, K::Number}; }
Field a(const char* name, int start, int length) { return {name, start, length, K::Amount}; }

RecordLayout transmitter(Variant v) {
    RecordLayout l{v == Variant::MA ? "A (MA)" : "A (TX)", kIcesaLength,
                   {c(1, "A"), n("year", 2, 4), n("ein", 6, 9), c(15, "UTAX"), t("name", 24, 50), t("street", 74, 40),
                    t("city", 114, 25), t("state", 139, 2), t("zip", 154, 5), t("zipDash", 159, 1), t("zip4", 160, 4),
                    t("contact", 164, 30), t("phone", 194, 10), t("extension", 204, 4)}};
    if (v == Variant::TX) {
        l.fields.push_back(c(214, "Y"));
        l.fields.push_back(n("created", 243, 8));
    }
    return l;
}

// Both states share most columns; the parts that only one of them has are added in between, which
// keeps the table in column order.
RecordLayout employer(Variant v) {
    const bool ma = v == Variant::MA;
    RecordLayout l{ma ? "E (MA)" : "E (TX)", kIcesaLength, {c(1, "E"), n("year", 2, 4), n("taxId", 6, 9)}};
    if (ma) l.fields.push_back(c(17, "N"));
    // Here the dash and zip4 come before the zip (149, 150-153, 154-158), while the A record has
    // the zip first (154-158, 159, 160-163). Copying columns from one record to the other would
    // mix them up.
    for (Field f : {t("name", 24, 50), t("street", 74, 40), t("city", 114, 25), t("state", 139, 2),
                    t("zipDash", 149, 1), t("zip4", 150, 4), t("zip", 154, 5), c(167, "UTAX"), c(171, ma ? "25" : "48")})
        l.fields.push_back(f);
    if (!ma) {
        l.fields.push_back(t("account", 173, 9));
        l.fields.push_back(t("taxArea", 182, 6));
    }
    l.fields.push_back(n("month", 188, 2));
    if (!ma) l.fields.push_back(c(190, "1"));
    return l;
}

// The wages do not share a column: MA has them at 50-63, right after a two-digit month and year,
// and TX at 64-77. Code that reads an S record therefore needs the layout of the right variant.
RecordLayout employee(Variant v) {
    const bool ma = v == Variant::MA;
    RecordLayout l{ma ? "S (MA)" : "S (TX)", kIcesaLength,
                   {c(1, "S"), n("ssn", 2, 9), t("last", 11, 20), t("first", 31, 12), t("middle", 43, 1),
                    c(44, ma ? "25" : "48")}};
    if (ma) {
        for (Field f : {n("month", 46, 2), n("year", 48, 2), a("wages", 50, 14), c(130, "13"), c(143, "UTAX")})
            l.fields.push_back(f);
    } else {
        for (Field f : {a("wages", 64, 14), a("taxable", 92, 14), c(143, "UTAX"), t("account", 147, 9),
                        t("taxArea", 156, 6), n("period", 215, 6)})
            l.fields.push_back(f);
    }
    return l;
}

// The count covers columns 2-8 in both variants, but MA fixes the first two as "00" and leaves
// five for the number. 42 employees give 0000042 either way; 100000 fit in TX only.
RecordLayout total(Variant v) {
    if (v == Variant::MA)
        return {"T (MA)", kIcesaLength, {c(1, "T"), c(2, "00"), n("employees", 4, 5), c(9, "UTAX"), a("wages", 13, 14)}};
    return {"T (TX)",
            kIcesaLength,
            {c(1, "T"), n("employees", 2, 7), c(9, "UTAX"), a("wages", 27, 14), a("taxable", 55, 14), t("rate", 82, 6),
             a("taxDue", 88, 13), n("month1", 227, 7), n("month2", 234, 7), n("month3", 241, 7), t("county", 248, 3),
             n("outside", 251, 7)}};
}

// Wages stand at 26-40 for MA and at 41-55 for TX, so a total read with the other variant's table
// comes from the wrong columns.
RecordLayout final(Variant v) {
    RecordLayout l{v == Variant::MA ? "F (MA)" : "F (TX)", kIcesaLength,
                   {c(1, "F"), n("employees", 2, 10), n("employers", 12, 10), c(22, "UTAX")}};
    if (v == Variant::MA) {
        l.fields.push_back(a("wages", 26, 15));
    } else {
        l.fields.push_back(a("wages", 41, 15));
        l.fields.push_back(a("taxable", 71, 15));
    }
    return l;
}
}  // namespace

// Constants are skipped, so they can't be fetched or overwritten by name. The pointer leads into
// `fields` and holds only as long as that vector is unchanged; an unknown name gives null.
const Field* RecordLayout::field(const char* wanted) const {
    for (const Field& f : fields)
        if (f.kind != K::Constant && std::strcmp(f.name, wanted) == 0) return &f;
    return nullptr;
}

QString variantCode(Variant v) { return v == Variant::MA ? QStringLiteral("MA") : QStringLiteral("TX"); }

// Both variants are built on the first call and then kept. Returning a reference matters because
// Record stores the address of its layout.
const RecordLayout& transmitterLayout(Variant v) {
    static const RecordLayout ma = transmitter(Variant::MA), tx = transmitter(Variant::TX);
    return v == Variant::MA ? ma : tx;
}
const RecordLayout& authorizationLayout() {
    static const RecordLayout l{"B (TX)",
                                kIcesaLength,
                                {c(1, "B"), n("year", 2, 4), n("ein", 6, 9), c(15, "STDWINPC"), c(28, "ASC"),
                                 c(35, "UTAX"), t("name", 147, 44), t("street", 191, 35), t("city", 226, 20),
                                 t("state", 246, 2), t("zip", 253, 5), t("zipDash", 258, 1), t("zip4", 259, 4)}};
    return l;
}
const RecordLayout& employerLayout(Variant v) {
    static const RecordLayout ma = employer(Variant::MA), tx = employer(Variant::TX);
    return v == Variant::MA ? ma : tx;
}
const RecordLayout& employeeLayout(Variant v) {
    static const RecordLayout ma = employee(Variant::MA), tx = employee(Variant::TX);
    return v == Variant::MA ? ma : tx;
}
const RecordLayout& totalLayout(Variant v) {
    static const RecordLayout ma = total(Variant::MA), tx = total(Variant::TX);
    return v == Variant::MA ? ma : tx;
}
const RecordLayout& finalLayout(Variant v) {
    static const RecordLayout ma = final(Variant::MA), tx = final(Variant::TX);
    return v == Variant::MA ? ma : tx;
}
// Columns 110-114 belong to no field and stay blank. The authorization number fills 124-127, the
// end of the record.
const RecordLayout& njEmployerLayout() {
    static const RecordLayout l{"NJ employer",
                                kNjEmployerLength,
                                {c(1, "A"), n("njId", 2, 12), t("name", 14, 36), t("street", 50, 35), t("city", 85, 20),
                                 t("state", 105, 5), t("zip", 115, 9), n("authorization", 124, 4)}};
    return l;
}
// Money is split into two Number fields here instead of one Amount: 1234.50 is 000000001234 in
// `dollars` and 50 in `cents`, so the caller sets both parts.
const RecordLayout& wr30MasterLayout() {
    // 123-128 is one zero-filled count of wage rows.
    static const RecordLayout l{"WR-30 M",
                                kWr30Length,
                                {c(1, "M"), n("njId", 2, 12), t("name", 16, 36), t("street", 52, 35), t("city", 87, 20),
                                 t("state", 107, 5), t("zip", 112, 9), n("quarter", 121, 1), n("yearDigit", 122, 1),
                                 c(123, "0"), n("rows", 124, 5), n("dollars", 129, 12), n("cents", 141, 2),
                                 n("taxId", 143, 9), n("authorization", 152, 4)}};
    return l;
}
// The row's dollars have ten digits against twelve in the M record, and `weeks` has room for 99 at
// most.
const RecordLayout& wr30EmployeeLayout() {
    static const RecordLayout l{"WR-30 B",
                                kWr30Length,
                                {c(1, "B"), n("ssn", 2, 9), t("name", 11, 30), n("dollars", 41, 10), n("cents", 51, 2),
                                 n("weeks", 53, 2)}};
    return l;
}

// Each character gives one byte, except a separate combining mark, which gives none, so an accent
// typed apart from its letter does not shift the rest of the field.
std::string toAscii(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x7f) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        if (ch.isMark()) continue;  // a combining accent typed apart from its letter
        // The plain letter under an accent: the first character of the decomposed form.
        const QString plain = QString(ch).normalized(QString::NormalizationForm_KD);
        const char16_t base = plain.isEmpty() ? 0 : plain.at(0).unicode();
        // The original must be a letter too: a trademark sign decomposes to "TM" but is a symbol
        // and becomes a blank. A letter without a plain base, such as the German sharp s, becomes
        // a blank as well.
        out.push_back(ch.isLetter() && base < 0x7f && QChar(base).isLetter() ? static_cast<char>(base) : ' ');
    }
    return out;
}

// Compares with '0' to '9' instead of asking Qt for digits, which would let digits of other
// scripts through.
QString digitsOnly(const QString& text) {
    QString out;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') out.append(ch);
    return out;
}

// Blanks are skipped wherever they stand, so "12 " and "1 2" both read as 12, and columns past the
// end of `bytes` count as blanks. Overflow is not tested; the widest numeric field in the tables
// has 15 digits, which fits a long long.
std::optional<long long> readDigits(std::string_view bytes, int start, int length) {
    long long value = 0;
    for (int i = 0; i < length; ++i) {
        const size_t at = static_cast<size_t>(start - 1 + i);
        const char ch = at < bytes.size() ? bytes[at] : ' ';
        if (ch == ' ') continue;
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;  // an all-blank field is 0
}

Record::Record(const RecordLayout& layout) : layout_(&layout), bytes_(static_cast<size_t>(layout.length), ' ') {
    for (const Field& f : layout.fields)
        if (f.kind == K::Constant) put(f, f.constant);
}

// The constants are not put in again, so a wrong constant in the file stays visible to whoever
// compares it with the table.
Record::Record(const RecordLayout& layout, std::string bytes) : layout_(&layout), bytes_(std::move(bytes)) {
    bytes_.resize(static_cast<size_t>(layout.length), ' ');
}

// An unknown name is a mistake in the program, not in the data, so it throws instead of returning
// false like a value that doesn't fit.
const Field& Record::require(const char* name) const {
    const Field* f = layout_->field(name);
    if (!f) throw std::logic_error(std::string("no field ") + name + " in " + layout_->name);
    return *f;
}

// The cell is cut or padded to exactly the field's length before it replaces the old bytes;
// otherwise the later columns would move and the record length would change.
void Record::put(const Field& f, const std::string& value) {
    std::string cell = value.substr(0, static_cast<size_t>(f.length));
    cell.resize(static_cast<size_t>(f.length), ' ');
    bytes_.replace(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length), cell);
}

bool Record::setText(const char* name, const QString& value) {
    const Field& f = require(name);
    if (f.kind == K::Text) {
        put(f, toAscii(value));
        return true;
    }
    // Number and Amount fields take digits only: "12-3456789" is refused, so punctuation has to go
    // through digitsOnly first. "7" in a two-column field becomes "07", and an empty text becomes
    // all zeros. After a refusal the field keeps its old bytes.
    const QString trimmed = value.trimmed();
    if (digitsOnly(trimmed) != trimmed || trimmed.size() > f.length) return false;
    put(f, trimmed.rightJustified(f.length, u'0').toStdString());
    return true;
}

bool Record::setNumber(const char* name, long long value) {
    const Field& f = require(name);
    const QString digits = QString::number(value);
    // A number that is too wide is refused, not cut, since losing digits would change its value
    // without notice.
    if (value < 0 || digits.size() > f.length) return false;
    put(f, digits.rightJustified(f.length, u'0').toStdString());
    return true;
}

// The sign is tested before rounding, so even -0.001 is refused. 1234.565 rounds to 1234.57 and is
// stored in a 14-column field as 00000000123457.
bool Record::setAmount(const char* name, Money amount) {
    if (amount.isNegative()) return false;
    return setNumber(name, amount.roundedHalfAwayFromZero(2).cents());
}

// Both ends are included and `from` must be at least 1. It works on columns, not fields, so it can
// also wipe out constants.
void Record::blank(int from, int to) {
    for (int i = from; i <= to && i <= layout_->length; ++i) bytes_[static_cast<size_t>(i - 1)] = ' ';
}

QString Record::text(const char* name) const {
    const Field& f = require(name);
    return QString::fromLatin1(bytes_.substr(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length))).trimmed();
}

std::optional<long long> Record::number(const char* name) const {
    const Field& f = require(name);
    return readDigits(bytes_, f.start, f.length);
}

// The field holds cents, so 123457 reads back as 1234.57 and a blank field as 0.00.
std::optional<Money> Record::amount(const char* name) const {
    const auto cents = number(name);
    if (!cents) return std::nullopt;
    return Money::fromCents(*cents);
}

}  // namespace ovaft::wagefile
