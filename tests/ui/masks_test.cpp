/*
 * Checks the display masks in both directions, and the line edit built on them. A table formats a
 * raw string with maskText and reads the formatted string back with unmaskText, so a row pins both
 * what the user sees and what comes out. The other tests cover turning box text into numbers,
 * reformatting when editing ends, and the validator and length limit a money mask puts on its
 * edit.
 */
#include "ui/masks.h"

#include <QValidator>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::ui;

namespace {

// value can differ from raw because reading starts from the shown text: money 1234.5 is shown as
// 1234.50 and reads back as 1234.50.
struct MaskCase {
    DisplayMask mask;
    const char* raw;
    const char* shown;
    const char* value;  // what reading the shown text gives
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTable, ShowsAndReadsBack) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(maskText(c.mask, QString::fromUtf8(c.raw)).toStdString(), c.shown);
    // Reads the expected text rather than the result above, so a formatting error does not also
    // fail the reading check.
    EXPECT_EQ(unmaskText(c.mask, QString::fromUtf8(c.shown)).toStdString(), c.value);
}

// Six phone digits still fill the whole pattern, with four blanks that reading drops again, while
// empty input stays empty. Money drops the grouping comma and rounds -7.005 to -7.01. A rate gains
// its leading zero and is padded to the second argument, so .062 with 4 becomes 0.0620.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTable,
    ::testing::Values(
        MaskCase{DisplayMask::phone(), "5249835797", "(524) 983-5797", "5249835797"},
        MaskCase{DisplayMask::phone(), "(524) 983-5797", "(524) 983-5797", "5249835797"},
        MaskCase{DisplayMask::phone(), "524983", "(524) 983-    ", "524983"},
        MaskCase{DisplayMask::phone(), "", "", ""},
        MaskCase{DisplayMask::phone(), "524983579712", "(524) 983-5797", "5249835797"},  // extra digits cut
        MaskCase{DisplayMask::ein(), "123456789", "12-3456789", "123456789"},
        MaskCase{DisplayMask::ssn(), "123456789", "123-45-6789", "123456789"},
        MaskCase{DisplayMask::ssn(), "123-45-6789", "123-45-6789", "123456789"},
        MaskCase{DisplayMask::digits(5), "0210a9x", "02109", "02109"},
        MaskCase{DisplayMask::money(9, 2), "1234.5", "1234.50", "1234.50"},
        MaskCase{DisplayMask::money(9, 2), "1,234.5", "1234.50", "1234.50"},
        MaskCase{DisplayMask::money(9, 2), "", "", ""},
        MaskCase{DisplayMask::money(9, 2), "142800", "142800.00", "142800.00"},
        MaskCase{DisplayMask::money(9, 2), "-7.005", "-7.01", "-7.01"},
        MaskCase{DisplayMask::money(9, 2), "abc", "abc", "abc"},  // not a number: left for the check to refuse
        MaskCase{DisplayMask::rate(6, 4), ".062", "0.0620", "0.0620"},
        MaskCase{DisplayMask::rate(8, 6), "0.0034", "0.003400", "0.003400"},
        MaskCase{DisplayMask::shortDate(), "2021-03-31", "03/31/21", "03/31/21"},
        MaskCase{DisplayMask::shortDate(), "3/5/2022", "03/05/22", "03/05/22"},
        MaskCase{DisplayMask::shortDate(), "00/00/00", "00/00/00", "00/00/00"},
        MaskCase{DisplayMask::shortDate(), "13/45/21", "13/45/21", "13/45/21"},
        MaskCase{DisplayMask::text(5), "ABCDEFG", "ABCDE", "ABCDE"}));

// Empty text counts as zero, but text that does not parse as a whole gives no value, so callers
// must test before dereferencing. A rate of 0.0620 is 620000 units, which makes one unit
// 0.0000001.
TEST(Masks, NumbersOfBoxTexts) {
    EXPECT_EQ(moneyOfText(QString())->units(), 0);
    EXPECT_EQ(moneyOfText(QStringLiteral("1,234.56"))->cents(), 123456);
    EXPECT_FALSE(moneyOfText(QStringLiteral("12x")).has_value());
    EXPECT_EQ(rateOfText(QStringLiteral("0.0620"))->units(), 620000);
    EXPECT_FALSE(rateOfText(QStringLiteral("6.2%")).has_value());
}

TEST(Masks, EditShowsThroughTheMaskAndReadsTheNumber) {
    MaskedEdit edit(DisplayMask::phone());
    edit.setValue(QStringLiteral("5249835797"));
    EXPECT_EQ(edit.text(), QStringLiteral("(524) 983-5797"));
    EXPECT_EQ(edit.value(), QStringLiteral("5249835797"));

    // Typed digits get their punctuation when the user leaves the field.
    edit.setText(QStringLiteral("8005551212"));
    // Setting text from code does not emit editingFinished, so the test emits it.
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("(800) 555-1212"));

    // A tax ID box switches from EIN to SSN and keeps the number.
    MaskedEdit tid(DisplayMask::ein());
    tid.setValue(QStringLiteral("123456789"));
    // The same nine digits are regrouped, from 12-3456789 to 123-45-6789.
    tid.setMask(DisplayMask::ssn());
    EXPECT_EQ(tid.text(), QStringLiteral("123-45-6789"));
}

TEST(Masks, EditRefusesWhatTheMaskCannotHold) {
    MaskedEdit money(DisplayMask::money(9, 2));
    const QValidator* v = money.validator();
    ASSERT_NE(v, nullptr);
    int pos = 0;
    QString letters = QStringLiteral("12a");
    EXPECT_EQ(v->validate(letters, pos), QValidator::Invalid);
    QString number = QStringLiteral("1234.56");
    // Intermediate is as good as Acceptable here: either lets the user go on typing.
    EXPECT_NE(v->validate(number, pos), QValidator::Invalid);
    EXPECT_EQ(money.maxLength(), 9);
}

}  // namespace
