/*
 * Pins how typed dates are read, how dates are written out, and which dates count as no date at
 * all. The three belong together: a two-digit year is placed between 1940 and 2039, and the first
 * day of that span doubles as a mark for no date.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

using namespace ovaft;

TEST(Dates, TypedWithAndWithoutSeparators) {
    struct Case {
        const char* text;
        QDate expected;  // invalid: refused
    };
    // The century turns between 39 and 40: 12/31/39 is in 2039, 01/01/40 in 1940. Days that the
    // calendar lacks are refused, not moved to the next month, and so are mixed separators, seven
    // digits and a one-digit year.
    const Case cases[] = {
        {"01/15/21", QDate(2021, 1, 15)},
        {"1/5/21", QDate(2021, 1, 5)},
        {"01152021", QDate(2021, 1, 15)},
        {"011521", QDate(2021, 1, 15)},
        {"03/31/2022", QDate(2022, 3, 31)},
        {"03-31-22", QDate(2022, 3, 31)},
        {"12/31/39", QDate(2039, 12, 31)},
        {"01/01/40", QDate(1940, 1, 1)},
        {"06/30/99", QDate(1999, 6, 30)},
        {"02/29/24", QDate(2024, 2, 29)},
        {"13/01/21", QDate()},
        {"02/29/21", QDate()},
        {"00/10/21", QDate()},
        {"04/31/21", QDate()},
        {"1/1/1", QDate()},
        {"0115211", QDate()},
        {"01/15-21", QDate()},
        {"", QDate()},
        {"ab/cd/ef", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parseDateText(QString::fromLatin1(c.text));
        if (c.expected.isValid()) {
            // Stops here when nothing was parsed, since the next line reads the value.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
}

TEST(Dates, FormatsAndStoredForm) {
    const QDate d(2022, 3, 5);
    EXPECT_EQ(formatShortDate(d), "03/05/22");
    EXPECT_EQ(formatLongDate(d), "03/05/2022");
    EXPECT_EQ(formatIsoDate(d), "2022-03-05");
    EXPECT_EQ(parseAnyDate("2022-03-05"), d);
    EXPECT_EQ(parseAnyDate("03/05/2022"), d);
    EXPECT_FALSE(parseIsoDate("2022-02-30").has_value());
}

TEST(Dates, MeansNoDate) {
    EXPECT_TRUE(meansNoDate(QDate()));
    EXPECT_TRUE(meansNoDate(QDate(1, 1, 1)));
    EXPECT_TRUE(meansNoDate(QDate(1940, 1, 1)));
    EXPECT_FALSE(meansNoDate(QDate(1939, 6, 1)));
    // By default an early or late date is still a date. Under OutsideWorkingRange, below, June 1,
    // 1939 and December 31, 2039 both mean none, so the last day of 2039 is itself outside.
    EXPECT_FALSE(meansNoDate(QDate(2039, 12, 31)));
    EXPECT_TRUE(meansNoDate(QDate(1939, 6, 1), NoDateRule::OutsideWorkingRange));
    EXPECT_TRUE(meansNoDate(QDate(2039, 12, 31), NoDateRule::OutsideWorkingRange));
    EXPECT_TRUE(meansNoDate(QDate(2045, 1, 1), NoDateRule::OutsideWorkingRange));
    EXPECT_FALSE(meansNoDate(QDate(2021, 6, 30), NoDateRule::OutsideWorkingRange));
    EXPECT_TRUE(meansNoDate(std::optional<QDate>()));
    EXPECT_EQ(shortDateOrZeros(QDate(1, 1, 1)), "00/00/00");
    EXPECT_EQ(shortDateOrZeros(QDate(2021, 7, 4)), "07/04/21");
}
