/*
 * Checks how an employer row turns into the texts of its cards and how edited texts go back into
 * the row. A database test adds an employer through the fixture, loads a card as texts keyed by
 * column name, changes some and saves them. It then fetches the row again, so that it judges what
 * was stored and not the texts still in memory. The outcome of a save tells a stored card from a
 * bad value and from a missing employer. The last two tests need no database and check the column
 * lists and the plain text checks.
 */
#include "fixture.h"
#include "windows/employers/employerrecord.h"

namespace ovaft::employers {
namespace {

using testing::DbFixture;

// One row of the precision table: the integer put into the column and the text the card has to
// make of it.
struct PrecisionCase {
    const char* column;
    Card card;
    long long storedUnits;  // rate ten-millionths or money ten-thousandths
    const char* shown;
};

class CardPrecision : public DbFixture, public ::testing::WithParamInterface<PrecisionCase> {};

// The value is cut, not rounded, to one decimal more than the card shows, and then rounded half
// up. 123449 is 0.0123449: cut to 0.012344 it shows 0.01234, while rounding twice would go through
// 0.012345 to 0.01235.
TEST_P(CardPrecision, ReadsOneDecimalMoreAndRoundsHalfUp) {
    const PrecisionCase& c = GetParam();
    addEmployer(1, "Acme", "123456789", "PA", "R", [&](data::RowValues& r) {
        // Works in storage units, so the row can hold digits finer than the card is able to show.
        r.setStored(QString::fromLatin1(c.column), QVariant::fromValue<qlonglong>(c.storedUnits));
    });
    EXPECT_EQ(loadCard(c.card, employerRow(1)).value(QString::fromLatin1(c.column)), QString::fromLatin1(c.shown));
}

// The pairs lie on both sides of a half, such as 60500 against 60499. The number of decimals
// depends on the column: four for ER_FUT_PCT, five for ER_SDI_PCT, six for ER_SUI_PCT and two for
// money.
INSTANTIATE_TEST_SUITE_P(
    Rates, CardPrecision,
    ::testing::Values(PrecisionCase{"ER_FUT_PCT", Card::Federal, 620000, "0.0620"},
                      PrecisionCase{"ER_FUT_PCT", Card::Federal, 60500, "0.0061"},     // 0.00605
                      PrecisionCase{"ER_FUT_PCT", Card::Federal, 60499, "0.0060"},     // 0.0060499: 5th decimal 4
                      PrecisionCase{"ER_SDI_PCT", Card::State, 123450, "0.01235"},     // 0.012345
                      PrecisionCase{"ER_SDI_PCT", Card::State, 123449, "0.01234"},     // 7th decimal is dropped first
                      PrecisionCase{"ER_SUI_PCT", Card::State, 1234565, "0.123457"},
                      PrecisionCase{"EE_LO2_PCT", Card::EmployeeSettings, 1234564, "0.123456"},
                      PrecisionCase{"EE_SIT_PCT", Card::EmployeeSettings, 150000, "0.01500"},
                      PrecisionCase{"ER_SST_UPL", Card::Federal, 10001250, "1000.13"},  // 1000.125
                      PrecisionCase{"ER_SST_UPL", Card::Federal, 10001249, "1000.12"},  // 1000.1249
                      PrecisionCase{"NJWKLYBASE", Card::State, 1650050, "165.01"}));

// An emptied number box, whether it holds nothing or just a space, is stored as 0, and an emptied
// text box as blanks over the full width of the column.
TEST_F(DbFixture, EmptyBoxesAreStoredAsZeroAndBlanks) {
    addEmployer(1, "Acme", "123456789", "PA", "R", [](data::RowValues& r) {
        r.set("ER_FUT_PCT", Rate::fromUnits(60000)).set("ER_FUT_UPL", Money::fromDollars(7000)).set("N2", "Second");
    });
    CardTexts federal = loadCard(Card::Federal, employerRow(1));
    federal["ER_FUT_PCT"] = "";
    federal["ER_FUT_UPL"] = " ";
    CardTexts general = loadCard(Card::General, employerRow(1));
    general["N2"] = "";
    auto d = db();
    EXPECT_EQ(saveCard(d, 1, Card::Federal, federal, {"PA"}).outcome, CardSave::Outcome::Saved);
    EXPECT_EQ(saveCard(d, 1, Card::General, general, {"PA"}).outcome, CardSave::Outcome::Saved);
    const data::Row row = employerRow(1);
    EXPECT_EQ(row.raw("ER_FUT_PCT").toLongLong(), 0);
    EXPECT_EQ(row.raw("ER_FUT_UPL").toLongLong(), 0);
    // A null would also read as 0 through toLongLong, so this check is what proves that a real
    // zero was written.
    EXPECT_FALSE(row.raw("ER_FUT_UPL").isNull());
    EXPECT_EQ(row.text("N2"), QString(30, u' '));
    // N1 was not edited; saving its card must write the name back unchanged, padded to 30
    // characters.
    EXPECT_EQ(row.text("N1"), padText("Acme", 30));
}

TEST_F(DbFixture, SavedValuesReadBackAsTyped) {
    addEmployer(1, "Acme", "123456789");
    CardTexts es = loadCard(Card::EmployeeSettings, employerRow(1));
    // The texts are typed just as the card shows them, with six decimals for the rate and two for
    // the money, because the reloaded card is compared as a whole, untouched boxes included.
    es["EE_SUI_FLG"] = "Y";
    es["EE_SUI_PCT"] = "0.034567";
    es["EE_SUI_UPL"] = "12000.50";
    auto d = db();
    ASSERT_EQ(saveCard(d, 1, Card::EmployeeSettings, es, {"PA"}).outcome, CardSave::Outcome::Saved);
    const CardTexts again = loadCard(Card::EmployeeSettings, employerRow(1));
    EXPECT_EQ(again, es);
}

TEST_F(DbFixture, ABoxThatIsNotANumberStoresNothingOfTheCard) {
    addEmployer(1, "Acme", "123456789", "PA", "R", [](data::RowValues& r) { r.set("ER_FUT_FLG", "N"); });
    CardTexts federal = loadCard(Card::Federal, employerRow(1));
    // A good change that travels with the bad one. If the save wrote column by column, this Y
    // would be in the row at the end; the N found there shows that a card is stored whole or not
    // at all.
    federal["ER_FUT_FLG"] = "Y";
    auto d = db();
    // Letters, a negative rate, three digits before the point, and five decimals in a box that
    // shows four. The last is refused and not rounded.
    for (const char* bad : {"abc", "-0.01", "123.062", "0.06201"}) {
        federal["ER_FUT_PCT"] = bad;
        const CardSave r = saveCard(d, 1, Card::Federal, federal, {"PA"});
        EXPECT_EQ(r.outcome, CardSave::Outcome::BadValue) << bad;
        EXPECT_EQ(r.badKey, "ER_FUT_PCT");
    }
    EXPECT_EQ(employerRow(1).text("ER_FUT_FLG"), "N");
}

TEST_F(DbFixture, SavingACardOfAMissingEmployerSavesNothing) {
    auto d = db();
    EXPECT_EQ(saveCard(d, 7, Card::Contact, {{"CNAME", "X"}}, {"PA"}).outcome, CardSave::Outcome::NotFound);
}

TEST_F(DbFixture, NjRegistrationComesFromTheBoxTheTaxingStateShows) {
    addEmployer(1, "Acme", "123456789", "NJ", "R", [](data::RowValues& r) { r.set("NJREGISTRATION", "KEEP"); });
    CardTexts state = loadCard(Card::State, employerRow(1));
    EXPECT_EQ(state.value("NJREGISTRATION"), "KEEP");
    // Both boxes are filled with different texts, so a save that picks the wrong one is noticed.
    state["NJREGISTRATION"] = "NJ-123";
    state[kNyWithholdingId] = "NY-999";
    struct Case {
        const char* taxState;
        const char* stored;
    };
    auto d = db();
    d.exec("UPDATE ER SET NJREGISTRATION = 'KEEP'");
    // Neither NJ nor NY: the column stays as it was.
    ASSERT_EQ(saveCard(d, 1, Card::State, state, {"PA"}).outcome, CardSave::Outcome::Saved);
    EXPECT_EQ(employerRow(1).text("NJREGISTRATION").trimmed(), "KEEP");
    // Both cases save to the same row. The NY case starts with NJ-123 in the column, so it passes
    // only if the save really replaces it.
    for (const Case& c : {Case{"NJ", "NJ-123"}, Case{"NY", "NY-999"}}) {
        ASSERT_EQ(saveCard(d, 1, Card::State, state, {c.taxState}).outcome, CardSave::Outcome::Saved);
        EXPECT_EQ(employerRow(1).text("NJREGISTRATION").trimmed(), c.stored) << c.taxState;
    }
}

// Either card writes SIC_CODE when it is saved, so the card saved last decides its value.
TEST(EmployerCards, TheTwoSicCodeBoxesWriteOneColumn) {
    EXPECT_TRUE(findCardValue(Card::Federal, "SIC_CODE"));
    EXPECT_TRUE(findCardValue(Card::Local, "SIC_CODE"));
    EXPECT_TRUE(cardColumns(Card::Federal).contains("SIC_CODE"));
    EXPECT_TRUE(cardColumns(Card::Local).contains("SIC_CODE"));
    // Display values are never stored.
    EXPECT_FALSE(cardColumns(Card::EmployeeSettings).contains("OT_NAME"));
    EXPECT_FALSE(cardColumns(Card::General).contains("TPYR"));
}

// The dash does not count towards the length of a tax id: 12-3456789 has ten characters and
// passes, while ten digits are too long. An empty input mask counts as zero.
TEST(EmployerChecks, TaxIdZipAndStates) {
    EXPECT_EQ(checkTaxId("12-3456789"), TaxIdProblem::None);
    EXPECT_EQ(checkTaxId("1234567890"), TaxIdProblem::TooLong);
    EXPECT_EQ(checkTaxId("00-0000000"), TaxIdProblem::Zero);
    EXPECT_EQ(checkTaxId("  -       "), TaxIdProblem::Zero);
    EXPECT_TRUE(zipValid(""));
    EXPECT_TRUE(zipValid("12345"));
    // An empty ZIP is allowed, but a started one needs five digits, and a space does not stand in
    // for one.
    EXPECT_FALSE(zipValid("1234 "));
    EXPECT_FALSE(zipValid("1234"));
    EXPECT_FALSE(zipValid("12a45"));
    EXPECT_TRUE(zip4Valid("    "));
    EXPECT_FALSE(zip4Valid("123"));
    EXPECT_TRUE(isStateCode("wy"));
    EXPECT_FALSE(isStateCode("PR"));
    EXPECT_EQ(stateCodeList().size(), 51);
    EXPECT_EQ(stateCodeList().first(), "AL");
    // Pins the list's own order, which is neither by code, where AK would come first, nor by state
    // name, where AZ would be at index 2.
    EXPECT_EQ(stateCodeList().at(3), "AZ");
    EXPECT_EQ(formatTaxId("123456789", "1"), "12-3456789");
    // The second argument picks the grouping of the same nine digits: "1" gives 2-7 and "2" gives
    // 3-2-4.
    EXPECT_EQ(formatTaxId("123456789", "2"), "123-45-6789");
    EXPECT_EQ(employerKindText("H"), "Household [1040-H]");
    EXPECT_EQ(employerKindText("X"), "Undetermined !!!");
}

}  // namespace
}  // namespace ovaft::employers
