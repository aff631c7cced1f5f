// Exact fixed-point amounts and rates.
//
// Money counts ten-thousandths of a dollar (the precision the database keeps),
// Rate counts ten-millionths (0.062 is 620000). A product of the two is kept
// exactly in a 128-bit Product until one of the named rounding rules turns it
// back into Money. Nothing here ever goes through floating point.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ovaft {

enum class Rounding {
    TowardZero,        // truncate
    HalfAwayFromZero,  // 0.005 -> 0.01, -0.005 -> -0.01
    HalfUp,            // 0.005 -> 0.01, -0.005 -> 0.00 (halves go toward +infinity)
};

namespace detail {
// Keeps `decimals` of the `scale` fraction digits of `value` and drops the rest
// under `mode`; the result is still in units of 10^-scale.
__int128 applyDecimals(__int128 value, int scale, int decimals, Rounding mode);
__int128 pow10(int n);
// Parses "[-]digits[.digits]" (blank is zero, thousands commas allowed, a leading
// "$" or "+" tolerated) into units of 10^-scale; more fraction digits than the
// scale or any other character refuses the text.
std::optional<__int128> parseScaled(const QString& text, int scale);
QString formatScaled(__int128 value, int scale, int decimals);
}  // namespace detail

class Rate;
class Product;

class Money {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kUnitsPerDollar = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) { Money m; m.units_ = units; return m; }
    static constexpr Money fromCents(int64_t cents) { return fromUnits(cents * 100); }
    static constexpr Money fromDollars(int64_t dollars) { return fromUnits(dollars * kUnitsPerDollar); }

    // The text a person typed: blank is 0, anything that is not a number is refused.
    static std::optional<Money> parse(const QString& text);

    constexpr int64_t units() const { return units_; }
    // Whole cents, truncated toward zero (amounts are kept at cents almost everywhere).
    constexpr int64_t cents() const { return units_ / 100; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    Money abs() const { return fromUnits(units_ < 0 ? -units_ : units_); }

    Money truncated(int decimals) const;
    Money roundedHalfAwayFromZero(int decimals) const;
    Money roundedHalfUp(int decimals) const;
    Money applied(int decimals, Rounding mode) const;

    // Plain "1234.56" (no grouping), rounded half away from zero to `decimals`.
    QString toString(int decimals = 2) const;
    // "1,234.56" with thousands separators.
    QString toGroupedString(int decimals = 2) const;

    constexpr Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    constexpr Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    int64_t units_ = 0;
};

class Rate {
public:
    static constexpr int kScale = 7;
    static constexpr int64_t kUnitsPerOne = 10000000;

    constexpr Rate() = default;
    static constexpr Rate fromUnits(int64_t units) { Rate r; r.units_ = units; return r; }
    static std::optional<Rate> parse(const QString& text);

    constexpr int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    Rate truncated(int decimals) const;
    Rate roundedHalfAwayFromZero(int decimals) const;
    Rate roundedHalfUp(int decimals) const;

    // "0.0620000" style with the given number of decimals (rounded half away).
    QString toString(int decimals = kScale) const;

    constexpr auto operator<=>(const Rate&) const = default;

private:
    int64_t units_ = 0;
};

// Money x Rate, exact: units of 10^-11 dollar.
class Product {
public:
    static constexpr int kScale = Money::kScale + Rate::kScale;

    constexpr explicit Product(__int128 v) : value_(v) {}
    constexpr __int128 raw() const { return value_; }

    // Turns the exact product into Money with `decimals` fraction digits kept.
    Money toMoney(int decimals, Rounding mode) const;
    Money truncated(int decimals) const { return toMoney(decimals, Rounding::TowardZero); }
    Money roundedHalfAwayFromZero(int decimals) const { return toMoney(decimals, Rounding::HalfAwayFromZero); }
    Money roundedHalfUp(int decimals) const { return toMoney(decimals, Rounding::HalfUp); }

private:
    __int128 value_;
};

inline Product operator*(Money m, Rate r) { return Product(static_cast<__int128>(m.units()) * r.units()); }
inline Product operator*(Rate r, Money m) { return m * r; }

}  // namespace ovaft
