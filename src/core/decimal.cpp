/*
 * Does the fixed-point arithmetic behind Money, Rate and Product on 128-bit integers. Text enters
 * through parseScaled(), whose result the two parse() methods narrow to 64 bits. All rounding goes
 * through applyDecimals(), which formatScaled() also uses before it prints digits. Rounding leaves
 * a value in the same units, so only Product::toMoney() has to change scale.
 */
#include "core/decimal.h"

#include <stdexcept>

namespace ovaft {
namespace detail {

__int128 pow10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

__int128 applyDecimals(__int128 value, int scale, int decimals, Rounding mode) {
    // Nothing to drop. Returning here also keeps the exponent below from being zero or negative.
    if (decimals >= scale) return value;
    if (decimals < 0) throw std::invalid_argument("negative number of decimals");
    // At scale 4 with 2 decimals the step is 100, so 12350 (1.2350) splits into kept 123 and rest
    // 50.
    const __int128 step = pow10(scale - decimals);
    __int128 kept = value / step;  // C++ division truncates toward zero
    const __int128 rest = value % step;  // same sign as value
    if (rest != 0 && mode != Rounding::TowardZero) {
        const __int128 twice = rest < 0 ? -rest * 2 : rest * 2;
        if (mode == Rounding::HalfAwayFromZero) {
            if (twice >= step) kept += (value < 0 ? -1 : 1);
        } else {  // HalfUp: toward +infinity on a half
            // The two tests differ only on an exact half: 12350 goes up to 12400, but -12350 stays
            // at -12300, where HalfAwayFromZero gives -12400.
            if (value > 0 && twice >= step) kept += 1;
            if (value < 0 && twice > step) kept -= 1;
        }
    }
    return kept * step;
}

std::optional<__int128> parseScaled(const QString& text, int scale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return __int128(0);
    int i = 0;
    bool negative = false;
    // The sign comes before the dollar sign: "-$5" is read, "$-5" is refused.
    if (t[i] == u'-' || t[i] == u'+') {
        negative = t[i] == u'-';
        ++i;
    }
    if (i < t.size() && t[i] == u'$') ++i;
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - u'0';
            if (point) {
                // Trailing zeros count too, so "1.00000" is refused at scale 4.
                if (++fracDigits > scale) return std::nullopt;
                frac = frac * 10 + d;
            } else {
                whole = whole * 10 + d;
                // Checked after each digit, so the next multiplication, and the scaling at the
                // end, stay well inside 128 bits.
                if (whole > pow10(20)) return std::nullopt;
            }
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u',' && !point && digits > 0) {
            // thousands separator: tolerated, carries no value
        } else {
            return std::nullopt;
        }
    }
    // A lone sign, "$" or "." is refused here, although blank text was taken as zero above.
    if (digits == 0) return std::nullopt;
    // The fraction is scaled by the digits it lacks: "1,234.5" at scale 4 gives 1234 * 10000 + 5 *
    // 1000 = 12345000.
    __int128 v = whole * pow10(scale) + frac * pow10(scale - fracDigits);
    return negative ? -v : v;
}

QString formatScaled(__int128 value, int scale, int decimals) {
    if (decimals > scale) decimals = scale;
    const __int128 rounded = applyDecimals(value, scale, decimals, Rounding::HalfAwayFromZero);
    // The sign is taken after rounding, so -0.001 at two decimals prints as "0.00" and not
    // "-0.00".
    const bool negative = rounded < 0;
    __int128 mag = negative ? -rounded : rounded;
    mag /= pow10(scale - decimals);
    const __int128 unit = pow10(decimals);
    __int128 whole = mag / unit;
    __int128 frac = mag % unit;
    QString w;
    // The body runs at least once, which gives amounts below one their leading "0".
    do {
        w.prepend(QChar(u'0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    QString f;
    for (int k = 0; k < decimals; ++k) {
        f.prepend(QChar(u'0' + static_cast<int>(frac % 10)));
        frac /= 10;
    }
    QString out = negative ? QStringLiteral("-") + w : w;
    if (decimals > 0) out += u'.' + f;
    return out;
}

}  // namespace detail

std::optional<Money> Money::parse(const QString& text) {
    auto v = detail::parseScaled(text, kScale);
    if (!v) return std::nullopt;
    // The range is checked before the cast, which would otherwise change the value without notice.
    if (*v > INT64_MAX || *v < INT64_MIN) return std::nullopt;
    return fromUnits(static_cast<int64_t>(*v));
}

Money Money::applied(int decimals, Rounding mode) const {
    return fromUnits(static_cast<int64_t>(detail::applyDecimals(units_, kScale, decimals, mode)));
}
Money Money::truncated(int decimals) const { return applied(decimals, Rounding::TowardZero); }
Money Money::roundedHalfAwayFromZero(int decimals) const { return applied(decimals, Rounding::HalfAwayFromZero); }
Money Money::roundedHalfUp(int decimals) const { return applied(decimals, Rounding::HalfUp); }

QString Money::toString(int decimals) const { return detail::formatScaled(units_, kScale, decimals); }

QString Money::toGroupedString(int decimals) const {
    QString plain = toString(decimals);
    const bool negative = plain.startsWith(u'-');
    // With the sign left in place, "-123.00" would become "-,123.00".
    if (negative) plain.remove(0, 1);
    int point = plain.indexOf(u'.');
    if (point < 0) point = plain.size();
    // Works from right to left so that an insertion does not shift the positions still to come:
    // 1234567.89 gets commas at 4, then at 1.
    for (int pos = point - 3; pos > 0; pos -= 3) plain.insert(pos, u',');
    return negative ? u'-' + plain : plain;
}

std::optional<Rate> Rate::parse(const QString& text) {
    auto v = detail::parseScaled(text, kScale);
    if (!v) return std::nullopt;
    if (*v > INT64_MAX || *v < INT64_MIN) return std::nullopt;
    return fromUnits(static_cast<int64_t>(*v));
}

Rate Rate::truncated(int decimals) const {
    return fromUnits(static_cast<int64_t>(detail::applyDecimals(units_, kScale, decimals, Rounding::TowardZero)));
}
Rate Rate::roundedHalfAwayFromZero(int decimals) const {
    return fromUnits(static_cast<int64_t>(detail::applyDecimals(units_, kScale, decimals, Rounding::HalfAwayFromZero)));
}
Rate Rate::roundedHalfUp(int decimals) const {
    return fromUnits(static_cast<int64_t>(detail::applyDecimals(units_, kScale, decimals, Rounding::HalfUp)));
}
QString Rate::toString(int decimals) const { return detail::formatScaled(units_, kScale, decimals); }

Money Product::toMoney(int decimals, Rounding mode) const {
    // Without this cap, digits past the fourth would survive the rounding and then be cut off by
    // the division below, whatever the mode.
    if (decimals > Money::kScale) decimals = Money::kScale;
    const __int128 applied = detail::applyDecimals(value_, kScale, decimals, mode);
    // Goes from 11 fraction digits to Money's 4. $100.10 at 0.062 is 620620000000 raw; rounded
    // half away to cents it is 621000000000, and this division leaves 62100 units, or $6.21.
    const __int128 units = applied / detail::pow10(Rate::kScale);
    if (units > INT64_MAX || units < INT64_MIN) throw std::overflow_error("amount out of range");
    return Money::fromUnits(static_cast<int64_t>(units));
}

}  // namespace ovaft
