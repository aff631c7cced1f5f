/*
 * Checks the helpers that put amounts, digits, check marks, phone numbers and plain reports into
 * the shape a form expects. Those that only return text are compared directly, blanks included,
 * because the column a digit lands in depends on them. Those that place text write into a
 * PageComposer, and the Document from endJob shows where each piece went.
 */
#include "printing/formformats.h"
#include "printing/plainreport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ovaft::printing {
namespace {

// The parse result is dereferenced unchecked, so only text that parses as an amount may be passed.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// One row of the table: an amount, the style of the form's box, and the exact text with its
// padding.
struct AmountCase {
    const char* amount;
    AmountBoxStyle style;
    const char* expected;
};

// Dollars are right-aligned in nine columns, followed by the style's gap and two digits of cents.
// For 12345.67 on Form 941 that is four blanks, five digits, two blanks and 67, thirteen
// characters in all. Zero gives a single blank in each style. A minus sign takes up one of the
// padding blanks, so -150.25 is still thirteen long; without dollars it sits directly before the
// cents.
TEST(BoxAmount, TableOfCases) {
    const std::vector<AmountCase> cases = {
        // Form 941: two blanks between dollars and cents
        {"0", kForm941Amounts, " "},
        {"0.07", kForm941Amounts, "           07"},
        {"0.99", kForm941Amounts, "           99"},
        {"1.00", kForm941Amounts, "        1  00"},
        {"12345.67", kForm941Amounts, "    12345  67"},
        {"9999999.99", kForm941Amounts, "  9999999  99"},
        // Form 940: one blank
        {"0", kForm940Amounts, " "},
        {"0.07", kForm940Amounts, "          07"},
        {"0.99", kForm940Amounts, "          99"},
        {"1.00", kForm940Amounts, "        1 00"},
        {"12345.67", kForm940Amounts, "    12345 67"},
        {"9999999.99", kForm940Amounts, "  9999999 99"},
        // Schedule B keeps the zero dollars below 1.00
        {"0", kScheduleBAmounts, " "},
        {"0.07", kScheduleBAmounts, "        0 07"},
        {"0.99", kScheduleBAmounts, "        0 99"},
        {"1.00", kScheduleBAmounts, "        1 00"},
        {"12345.67", kScheduleBAmounts, "    12345 67"},
        // cents are rounded half away from zero; what rounds to 0 is blank
        {"0.0049", kForm941Amounts, " "},
        {"0.005", kForm941Amounts, "           01"},
        {"0.995", kForm941Amounts, "        1  00"},
        {"999999999.99", kForm941Amounts, "999999999  99"},
        {"1234567890.12", kForm941Amounts, "1234567890  12"},  // wider than the box: never cut
        // negative: the magnitude's format with "-" right before the digits
        {"-150.25", kForm941Amounts, "     -150  25"},
        {"-150.25", kForm940Amounts, "     -150 25"},
        {"-1.00", kForm941Amounts, "       -1  00"},
        {"-0.07", kForm941Amounts, "          -07"},
        {"-0.07", kForm940Amounts, "         -07"},
        {"-0.07", kScheduleBAmounts, "       -0 07"},
        {"-999999999.99", kForm941Amounts, "-999999999  99"},
    };
    for (const AmountCase& c : cases) {
        EXPECT_EQ(boxAmount(money(c.amount), c.style), QString::fromLatin1(c.expected))
            << c.amount << " gap " << c.style.gap;
    }
}

// Whatever the amount, its cents land in the same columns of the fixed-pitch field.
TEST(BoxAmount, CentsKeepTheirColumn) {
    // The amounts are chosen so that dollars and sign fit the nine columns. A wider one such as
    // -999999999.99 lengthens the text, and the size check would not hold.
    for (const AmountBoxStyle style : {kForm941Amounts, kForm940Amounts, kScheduleBAmounts}) {
        for (const char* amount : {"0.01", "0.50", "1.00", "42.42", "100000.10", "999999999.99", "-0.30", "-77.70"}) {
            const QString text = boxAmount(money(amount), style);
            EXPECT_EQ(text.size(), 9 + style.gap + 2) << amount;
            EXPECT_EQ(text.right(2), boxAmount(money(amount).abs(), style).right(2)) << amount;
        }
    }
}

TEST(FormFormats, EinDigitsAtTheirBoxes) {
    // Page X of each digit box as the forms' position tables give them.
    struct EinCase {
        const char* form;
        // A view that owns nothing: it refers to the form's own table of box positions.
        std::span<const double> boxes;
        // Added to each entry of the table. Form 941 lists offsets, so its first digit lands at
        // 2.0 + 0.24 = 2.24; the other two tables already hold page positions and use 0.
        double origin;
        std::array<double, 9> expectedX;
    };
    const std::vector<EinCase> cases = {
        {"941", kForm941EinOffsets, 2.0, {2.24, 2.59, 3.14, 3.49, 3.84, 4.19, 4.55, 4.89, 5.24}},
        {"940", kForm940EinBoxes, 0, {2.2, 2.55, 3.1, 3.45, 3.8, 4.15, 4.5, 4.85, 5.2}},
        {"Schedule B", kScheduleBEinBoxes, 0, {2.1, 2.45, 3.0, 3.35, 3.7, 4.05, 4.4, 4.75, 5.1}},
    };
    // One composer serves all the forms, since endJob leaves it empty for the next beginJob.
    PageComposer composer(QStringLiteral("/nonexistent"));
    for (const EinCase& c : cases) {
        composer.beginJob(QStringLiteral("EIN"));
        composer.beginPage();
        // The hyphen is skipped and uses no box: ten characters go in, nine digits are placed, and
        // the return value counts the digits.
        EXPECT_EQ(placeDigits(composer, QStringLiteral("12-3456789"), c.origin, 1.5, c.boxes), 9) << c.form;
        const Document doc = composer.endJob();
        const std::vector<PlacedText>& texts = doc.pages.at(0).texts;
        ASSERT_EQ(texts.size(), 9u) << c.form;
        for (int i = 0; i < 9; ++i) {
            // The digits of 12-3456789 run from 1 to 9 in order, so the text in box i is '1' + i.
            EXPECT_EQ(texts[i].text, QString(QChar(u'1' + i))) << c.form;
            EXPECT_NEAR(texts[i].xInch, c.expectedX[i], 1e-9) << c.form << " digit " << i + 1;
            EXPECT_DOUBLE_EQ(texts[i].yInch, 1.5);
            EXPECT_EQ(texts[i].align, Align::Left);
        }
    }

    // More digits than boxes: only the boxes are filled.
    composer.beginJob(QStringLiteral("EIN"));
    composer.beginPage();
    const std::array<double, 3> three{0.1, 0.2, 0.3};
    // The boxes take 9, 8 and 7; the surplus 6 and 5 are dropped from the end, and the return
    // value is 3.
    EXPECT_EQ(placeDigits(composer, QStringLiteral("98765"), 0, 0, three), 3);
    EXPECT_EQ(composer.endJob().pages.at(0).texts.back().text, QStringLiteral("7"));
}

TEST(FormFormats, ChecksPhonesAndPageImageByYear) {
    PageComposer composer(QStringLiteral("/nonexistent"));
    composer.beginJob(QStringLiteral("Checks"));
    composer.beginPage();
    // Set to right on purpose: the mark must still come out left-aligned, whatever the composer
    // was using before.
    composer.setAlignment(Align::Right);
    placeCheck(composer, 1.0, 2.0, true);
    // An unchecked box places nothing at all, not even a blank, so only two texts are expected
    // below.
    placeCheck(composer, 1.0, 2.5, false);
    placeCheck(composer, 3.0, 2.0, true, QStringLiteral("XXX"));
    const Document doc = composer.endJob();
    ASSERT_EQ(doc.pages[0].texts.size(), 2u);
    EXPECT_EQ(doc.pages[0].texts[0].text, QStringLiteral("X"));
    EXPECT_EQ(doc.pages[0].texts[0].align, Align::Left);
    EXPECT_EQ(doc.pages[0].texts[1].text, QStringLiteral("XXX"));

    EXPECT_EQ(phoneText(QStringLiteral("801"), QStringLiteral("555-1212")), QStringLiteral("(801)555-1212"));
    // Blanks around both parts are trimmed, but no hyphen is put in where the number has none.
    EXPECT_EQ(phoneText(QStringLiteral("801 "), QStringLiteral("5551212   ")), QStringLiteral("(801)5551212"));
    // When both parts are blank the result is empty, not a bare pair of parentheses.
    EXPECT_EQ(phoneText(QStringLiteral("   "), QStringLiteral("  ")), QString());

    // For 2022 the first image is taken, for 2021 the second.
    EXPECT_EQ(choosePageImage(QStringLiteral("2022"), QStringLiteral("vf1p122C.wmf"), QStringLiteral("vf1p1216.wmf")),
              QStringLiteral("vf1p122C.wmf"));
    EXPECT_EQ(choosePageImage(QStringLiteral("2021"), QStringLiteral("vf1p122C.wmf"), QStringLiteral("vf1p1216.wmf")),
              QStringLiteral("vf1p1216.wmf"));
    EXPECT_EQ(choosePageImage(QStringLiteral("2022"), QStringLiteral("vf1v22.wmf"), QStringLiteral("vf1v21.wmf")),
              QStringLiteral("vf1v22.wmf"));
}

TEST(PlainReport, StartsJobWithReportConventions) {
    PageComposer composer(QStringLiteral("/nonexistent"));
    beginPlainReport(composer, QStringLiteral("Print Tax Liability Report"));
    beginPlainReportPage(composer, 0.5);
    composer.placeText(QStringLiteral("Tax Liability Report"));
    composer.lineAdvance();
    // Changed between the two advances, so the first still moves by the earlier step and only the
    // second by the large one.
    composer.setLineStep(kReportLargeLineStep);
    composer.lineAdvance();
    const Document doc = composer.endJob();
    EXPECT_EQ(doc.title, QStringLiteral("Print Tax Liability Report"));
    EXPECT_EQ(doc.previewZoom, 95);
    const Page& page = doc.pages.at(0);
    EXPECT_EQ(page.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(page.fontSize, 10);
    EXPECT_TRUE(page.background.isEmpty());
    // The heading plus one blank for each of the two advances.
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_DOUBLE_EQ(page.texts[0].xInch, 0.5);
    EXPECT_EQ(page.texts[0].font, QStringLiteral("Courier New"));
    EXPECT_EQ(page.texts[0].size, 10);
    // From the start at 0.5 the normal step of 0.175 leads to 0.675, and the large step of 0.3
    // from there to 0.975.
    EXPECT_NEAR(page.texts[1].yInch, 0.675, 1e-9);
    EXPECT_NEAR(page.texts[2].yInch, 0.975, 1e-9);
}

}  // namespace
}  // namespace ovaft::printing
