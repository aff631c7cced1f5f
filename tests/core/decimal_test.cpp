/*
 * Pins the fixed-point arithmetic for amounts and rates: parsing, exact products, the ways of
 * rounding, and formatting. Amounts carry four decimals and rates seven; a product keeps all
 * eleven until a caller picks a rounding. The modes differ on negative values, so most cases come
 * with their negative twin.
 */
#include "core/decimal.h"

#include <gtest/gtest.h>

using namespace ovaft;

namespace {
// For literals known to parse: the result is read without a check, so refused texts must go
// through parse directly.
Money m(const char* s) { return *Money::parse(QString::fromLatin1(s)); }
Rate r(const char* s) { return *Rate::parse(QString::fromLatin1(s)); }
}  // namespace

struct RoundCase {
    const char* value;
    int decimals;
    const char* truncated;
    const char* halfAway;
    const char* halfUp;
};

// The two half modes part only on exact negative ties: -2.5 becomes -3 away from zero but -2 half
// up. Past the tie they agree, as -0.0051 gives -0.01 in both. Truncation drops digits towards
// zero.
TEST(Money, RoundingPrimitivesOnATableOfCases) {
    const RoundCase cases[] = {
        {"0.005", 2, "0.00", "0.01", "0.01"},
        {"-0.005", 2, "0.00", "-0.01", "0.00"},
        {"0.0049", 2, "0.00", "0.00", "0.00"},
        {"-0.0051", 2, "0.00", "-0.01", "-0.01"},
        {"1.2345", 3, "1.234", "1.235", "1.235"},
        {"-1.2345", 3, "-1.234", "-1.235", "-1.234"},
        {"173.5999", 2, "173.59", "173.60", "173.60"},
        {"2.3499", 0, "2", "2", "2"},
        {"2.5", 0, "2", "3", "3"},
        {"-2.5", 0, "-2", "-3", "-2"},
        {"100", 2, "100.00", "100.00", "100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Money v = m(c.value);
        EXPECT_EQ(v.truncated(c.decimals), m(c.truncated));
        EXPECT_EQ(v.roundedHalfAwayFromZero(c.decimals), m(c.halfAway));
        EXPECT_EQ(v.roundedHalfUp(c.decimals), m(c.halfUp));
    }
}

TEST(Money, ProductsWithRatesAreExactUntilRounded) {
    // The largest amount a field holds times a 7-decimal rate, to the last digit.
    const Product big = m("9999999.99") * r("0.0765432");
    // Amount in ten-thousandths times rate in ten-millionths gives units of 10^-11:
    // 76543199923456800 stands for 765431.999234568.
    EXPECT_EQ(big.raw(), static_cast<__int128>(99999999900LL) * 765432);
    EXPECT_EQ(big.truncated(2), m("765431.99"));          // 765431.9992345...
    EXPECT_EQ(big.roundedHalfAwayFromZero(2), m("765432.00"));
    EXPECT_EQ(big.truncated(3), m("765431.999"));

    // 2800.00 x 0.062 = 173.6 exactly; 1234.57 x 0.0145 = 17.901265
    EXPECT_EQ((m("2800.00") * r("0.062")).roundedHalfAwayFromZero(2), m("173.60"));
    EXPECT_EQ((m("1234.57") * r("0.0145")).truncated(2), m("17.90"));
    // The exact product is -75.125, a tie, so the two modes give different cents.
    EXPECT_EQ((m("-150.25") * r("0.5")).roundedHalfAwayFromZero(2), m("-75.13"));
    EXPECT_EQ((m("-150.25") * r("0.5")).roundedHalfUp(2), m("-75.12"));
}

TEST(Money, ParsingTypedAmounts) {
    // Blank text is a valid zero, not a refusal.
    EXPECT_EQ(Money::parse(""), Money());
    EXPECT_EQ(Money::parse("   "), Money());
    EXPECT_EQ(Money::parse("12"), Money::fromCents(1200));
    EXPECT_EQ(Money::parse(" 1,234.5 "), Money::fromCents(123450));
    EXPECT_EQ(Money::parse("-0.07"), Money::fromCents(-7));
    EXPECT_EQ(Money::parse(".5"), Money::fromCents(50));
    EXPECT_EQ(Money::parse("$3.00"), Money::fromCents(300));
    // More than four decimals are refused, not rounded, and a blank is accepted around the number
    // but not inside it.
    for (const char* bad : {"abc", "12a", "1.2.3", "--1", "1.23456", "-", ".", "1 000", ",5"}) {
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(Money, FormattingWithTwoDecimals) {
    EXPECT_EQ(Money().toString(), "0.00");
    EXPECT_EQ(m("0.07").toString(), "0.07");
    EXPECT_EQ(m("-150.25").toString(), "-150.25");
    // Formatting rounds to cents, though the amount itself keeps its third decimal.
    EXPECT_EQ(m("12.345").toString(), "12.35");
    EXPECT_EQ(m("9999999.99").toGroupedString(), "9,999,999.99");
    EXPECT_EQ(m("-1234.5").toGroupedString(), "-1,234.50");
    EXPECT_EQ(m("999.99").toGroupedString(), "999.99");
}

TEST(Rate, TruncateThenRoundHalfUp) {
    // a rate typed with more decimals than the rule keeps
    EXPECT_EQ(r("0.0625549").truncated(5), r("0.06255"));
    // The order matters: 0.0625549 is cut to 0.06255, a tie that rounds up to 0.0626, while
    // 0.0625499 is cut to 0.06254 and ends at 0.0625.
    EXPECT_EQ(r("0.06255").roundedHalfUp(4), r("0.0626"));
    EXPECT_EQ(r("0.0625499").truncated(5).roundedHalfUp(4), r("0.0625"));
    EXPECT_EQ(r("0.062").toString(), "0.0620000");
    EXPECT_EQ(r("0.0145").toString(4), "0.0145");
    // Eight decimals are one more than a rate holds, so the text is refused and not cut.
    EXPECT_FALSE(Rate::parse("0.12345678").has_value());
}
