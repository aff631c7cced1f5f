/*
 * Checks the Texas quarterly report from its arithmetic to its printed forms. Plain tests cover
 * the tax rounding, the recomputation on leaving a line, the county list and the edited texts. The
 * fixture below runs the full path: employer and pay records are stored, read back, computed for a
 * quarter and applied to the C-3 lines, which then go to the JSON export or the form composers.
 * Its compute() must come before print() and before any line is set by hand, since it starts the
 * report afresh.
 */
#include "printing/formformats.h"
#include "returns/state/texas.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// The text must be a valid rate, as the parse result is dereferenced unchecked.
Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

// Two steps: 1234.56 x 0.02457 = 30.3331392 is cut to 30.333 and rounded to 30.33. Half up goes
// towards the larger number, so -2.705 becomes -2.70.
TEST(Texas, TaxDueCutToThreeDecimalsThenHalfUp) {
    struct Case {
        const char *line14, *rate, *due;
    } cases[] = {
        {"10000.00", "0.027", "270.00"},
        {"10000.00", "0.02457", "245.70"},
        {"1234.56", "0.02457", "30.33"},
        {"-100.21", "0.027", "-2.70"},  // -2.70567: cut to -2.705 first, so not -2.71
        {"0", "0.027", "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(texasTaxDue(usd(c.line14), rate(c.rate)), usd(c.due)) << c.line14;
    StateEmployer er;
    er.suiRate = rate("0.024567");
    // The starting rate is rounded to five decimals; cutting would give 0.02456.
    EXPECT_EQ(texasStart(er).rate, rate("0.02457"));
}

TEST(Texas, LeavingALineRecomputesTheLinesAfterIt) {
    // The figures agree with each other: 10000 x 0.027 = 270, and 270 + 5 + 6 - 1 = 280. Each case
    // takes a fresh copy.
    auto start = [] {
        TexasC3 c;
        c.rate = rate("0.027");
        c.line13a = usd("10000");
        c.line13b = usd("0");
        c.line14 = usd("10000");
        c.line15 = usd("270");
        c.line16 = usd("5");
        c.line17 = usd("6");
        c.line18 = usd("-1");
        c.line19 = usd("280");
        return c;
    };
    // Leaving 13b carries through the chain: 10000 - 2000 = 8000, 8000 x 0.027 = 216, and 216 + 5
    // + 6 - 1 = 226. Leaving 14 or 16 starts further down, so the typed 13b has no effect on 14 or
    // 15 there.
    struct Case {
        TexasLine left;
        const char* line13b;  // typed before leaving
        const char *l14, *l15, *l19;
    } cases[] = {
        {TexasLine::L13b, "2000", "8000", "216", "226"},
        {TexasLine::L14, "2000", "10000", "270", "280"},  // 13b typed but not left: 14 stays
        {TexasLine::L16, "2000", "10000", "270", "280"},
        {TexasLine::L13a, "2000", "10000", "270", "280"},
    };
    for (const Case& c : cases) {
        TexasC3 t = start();
        t.line13b = usd(c.line13b);
        t.line19 = usd("0");  // so that even a recomputation to the same total shows
        if (c.left == TexasLine::L13a) t.line19 = usd("280");
        leaveTexasLine(t, c.left);
        EXPECT_EQ(t.line14, usd(c.l14)) << static_cast<int>(c.left);
        EXPECT_EQ(t.line15, usd(c.l15)) << static_cast<int>(c.left);
        EXPECT_EQ(t.line19, usd(c.l19)) << static_cast<int>(c.left);
    }
    TexasC3 t = start();
    t.line15 = usd("999");
    t.line19 = usd("0");
    leaveTexasLine(t, TexasLine::L15);
    EXPECT_EQ(t.line19, usd("0"));  // leaving 15 recomputes nothing
}

TEST(Texas, CountyListWithItsOwnSpellings) {
    const QStringList& c = texasCounties();
    // The entries below are reached by index, so a wrong size must end the test here.
    ASSERT_EQ(c.size(), 254);
    EXPECT_EQ(c.front(), QStringLiteral("Anderson - 001"));
    EXPECT_EQ(c[1], QStringLiteral("Andrews - 003"));
    EXPECT_EQ(c.back(), QStringLiteral("Zavala - 507"));
    for (const char* entry : {"Austin COUNTY - 015", "Cameron -  061", "DeWitt - 123", "Hale - 189",
                              "Houston COUNTY - 225", "Presido - 377", "Tyler COUNTY - 457", "Van Zant - 467"}) {
        // Only an exact match is found, so the spelling and even the double blank in the Cameron
        // entry count.
        const int at = c.indexOf(QString::fromLatin1(entry));
        ASSERT_GE(at, 0) << entry;
        // Codes are the odd numbers in list order: index 0 is 001, index 94 is 189 and index 253
        // is 507. A dropped or misplaced entry would shift the codes expected after it.
        EXPECT_EQ(countyCode(c[at]), QStringLiteral("%1").arg(2 * (at + 1) - 1, 3, 10, QLatin1Char('0'))) << entry;
    }
    EXPECT_EQ(countyCode(QStringLiteral("Hale - 189")), QStringLiteral("189"));
}

TEST(Texas, EditedTextsOfThePrintedForms) {
    // Account, phone and date texts begin with a blank. A month below ten has its zero blanked
    // too, so the date keeps its nine characters, while an all-zero date becomes a single blank.
    EXPECT_EQ(texasAccountText("123456789"), QStringLiteral(" 12-345678-9"));
    EXPECT_EQ(texasPhoneText("5125551234"), QStringLiteral(" (512)-555-1234"));
    EXPECT_EQ(texasSignatureDate("03/05/21"), QStringLiteral("  3-05-21"));
    EXPECT_EQ(texasSignatureDate("11/30/21"), QStringLiteral(" 11-30-21"));
    EXPECT_EQ(texasSignatureDate("00/00/00"), QStringLiteral(" "));
    // These are the decimals without the point, filled with zeros or rounded to the asked length:
    // 0.024567 to five places gives 02457.
    EXPECT_EQ(texasRateDigits(rate("0.027"), 5), QStringLiteral("02700"));
    EXPECT_EQ(texasRateDigits(rate("0.027"), 4), QStringLiteral("0270"));
    EXPECT_EQ(texasRateDigits(rate("0.024567"), 5), QStringLiteral("02457"));
    // Amounts: 13 characters of the box's text with a blank (or the point) before the cents.
    EXPECT_EQ(printing::stateAmount(usd("1234.56")), QStringLiteral("      1234 56"));
    EXPECT_EQ(printing::stateAmount(usd("-12000")), QStringLiteral("    -12000 00"));
    EXPECT_EQ(printing::stateAmount(usd("0.05"), true), QStringLiteral("         0.05"));
    // At most five digits are kept, and a shorter ZIP is not padded. Text without digits gives
    // five zeros.
    EXPECT_EQ(zipDigits(QStringLiteral("78701-1234")), QStringLiteral("78701"));
    EXPECT_EQ(zipDigits(QStringLiteral("787")), QStringLiteral("787"));
    EXPECT_EQ(zipDigits(QStringLiteral("  ")), QStringLiteral("00000"));
    EXPECT_EQ(zipDigits(QStringLiteral("ABC")), QStringLiteral("00000"));
}

class TexasReportTest : public ovaft::testing::StateDbTest {
protected:
    // Computes the report of `quarter` as the window's Recalculate does.
    void compute(int rno, int quarter) {
        // The employer must exist, as the result is dereferenced unchecked.
        employer = *readStateEmployer(*db, rno);
        // A new report replaces whatever c3 held, so counties, typed amounts and dates have to be
        // set after compute().
        c3 = texasStart(employer);
        const StateInput input = readStateInput(*db, rno, period::EmployeeSequence::Entry, texasDescription());
        result = computeQuarter(texasDescription(), employer, QStringLiteral("R"), input,
                                {quarter, period::quarterStart(values, quarter), period::quarterEnd(values, quarter)},
                                values);
        // The computed amounts go into the report only after the start values, such as the rate,
        // are in place.
        applyTexasComputation(c3, result, employer);
        // The parameter hides the member of the same name, hence the explicit this.
        this->quarter = quarter;
    }
    // Holds addresses of the fixture's members, not copies, so later changes to c3 or result.rows
    // show in the next form composed.
    TexasPrint print() { return {&c3, &employer, &result.rows, quarter, &values}; }
    // n employees paid in the quarter, the i-th 100 x (i + 1).
    int employees(int n) {
        const int rno = addEmployer("9000");
        for (int i = 0; i < n; ++i) {
            // The two-digit number keeps names in numeric order when sorted as text. The SSN ends
            // in i + 10, which gives nine digits for up to 90 employees.
            const int e = addEmployee(rno, {.ln = QStringLiteral("WORKER%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                            .fn = QStringLiteral("ALEX"), .mn = QStringLiteral("Q"),
                                            .ssn = QStringLiteral("4500000%1").arg(i + 10)});
            // The payment falls in August, so callers compute quarter 3. The temporary byte array
            // lives until the call returns, which keeps the pointer valid.
            pay(e, QDate(2021, 8, 2), QByteArray::number(100 * (i + 1)).constData());
        }
        return rno;
    }
    StateEmployer employer;
    TexasC3 c3;
    StateComputation result;
    int quarter = 1;
};

TEST_F(TexasReportTest, LinesAfterTheComputation) {
    const int rno = addEmployer("9000", "0.027");
    const int a = addEmployee(rno);
    const int b = addEmployee(rno, {.ln = QStringLiteral("ROE"), .ssn = QStringLiteral("987654321"), .subject = false});
    pay(a, QDate(2021, 4, 9), "5000");
    pay(a, QDate(2021, 5, 9), "5000");
    pay(b, QDate(2021, 5, 9), "300");
    compute(rno, 2);
    EXPECT_EQ(c3.line13a, usd("10000"));
    EXPECT_EQ(c3.line13b, usd("1300"));
    EXPECT_EQ(c3.line14, usd("9000"));
    EXPECT_EQ(c3.line15, usd("243"));
    EXPECT_EQ(c3.line19, usd("243"));
    // Both employees count in each month, though neither has a pay record in June and one is not
    // subject.
    EXPECT_EQ(c3.months, (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(c3.account, QStringLiteral("123456789"));
    EXPECT_EQ(c3.signerTitle, QStringLiteral("OWNER"));

    const QString text = texasJson(c3, result).toJson();
    // The members in form order: the top-level keys as written.
    std::vector<QString> keys;
    // Order is checked on the raw text because a parsed QJsonObject sorts its keys. Exactly two
    // blanks of indentation pick the top level and pass over the keys inside the employees array.
    static const QRegularExpression topKey(QStringLiteral("^  \"([^\"]+)\":"), QRegularExpression::MultilineOption);
    for (auto it = topKey.globalMatch(text); it.hasNext();) keys.push_back(it.next().captured(1));
    const std::vector<QString> expected{"1",   "2",   "9",   "11",  "12",  "month1", "month2", "month3",
                                        "13a", "13b", "14",  "14a", "15",  "16",     "17",     "18",
                                        "19",  "rate", "remittance", "employees"};
    EXPECT_EQ(keys, expected);
    const QJsonObject j = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(j.value("14").toString(), QStringLiteral("9000.00"));
    EXPECT_EQ(j.value("rate").toString(), QStringLiteral("0.02700"));
    EXPECT_EQ(j.value("month1").toInt(), 2);
    // Rows are read in entry sequence, so element 0 is the first employee added, with 10000 in
    // wages and 9000 of it within the base.
    const QJsonObject first = j.value("employees").toArray().at(0).toObject();
    EXPECT_EQ(first.value("a").toString(), QStringLiteral("123456789"));
    EXPECT_EQ(first.value("c").toString(), QStringLiteral("10000.00"));
    EXPECT_EQ(first.value("f").toString(), QStringLiteral("9000.00"));
    EXPECT_TRUE(first.value("m03").toBool());
}

TEST_F(TexasReportTest, GoldenC3WithAndWithoutRowsAndTheVoucher) {
    compute(employees(3), 3);
    // The report stores the position in the county list, not the county code: Hale is 94, not 189.
    c3.county = texasCounties().indexOf(QStringLiteral("Hale - 189"));
    c3.mostCounty = texasCounties().indexOf(QStringLiteral("Travis - 453"));
    c3.outsideCounty = QStringLiteral("2");
    c3.line14a = true;
    c3.line18 = usd("-12.50");
    leaveTexasLine(c3, TexasLine::L18);
    c3.signatureDate = QStringLiteral("10/05/21");
    c3.remittance = usd("4.12");
    ovaft::testing::expectGolden(composeTexasC3(print(), false), QStringLiteral("tx_c3"));
    ovaft::testing::expectGolden(composeTexasC3(print(), true), QStringLiteral("tx_c3_rows"));
    ovaft::testing::expectGolden(composeTexasC3V(print()), QStringLiteral("tx_c3v"));
}

TEST_F(TexasReportTest, C4HoldsTwentyThreeRowsAPage) {
    compute(employees(24), 3);
    c3.unitNumber = QStringLiteral("7");
    const printing::Document two = composeTexasC4(print());
    ASSERT_EQ(two.pages.size(), 2u);
    ovaft::testing::expectGolden(two, QStringLiteral("tx_c4_two_pages"));
    // Removing one row from the computed result brings it to exactly 23, the most one page holds.
    // The report lines are not computed again and still cover 24 employees.
    result.rows.pop_back();
    const printing::Document one = composeTexasC4(print());
    ASSERT_EQ(one.pages.size(), 1u);
    EXPECT_NE(one.pages[0].at(5.7, 1.814), nullptr);
    EXPECT_EQ(one.pages[0].at(5.7, 1.814)->text, QStringLiteral("1"));  // number of pages
}

// Without employees the form still has one page. Its total is a zero in the full 13 characters,
// and nothing is placed where a row would stand.
TEST_F(TexasReportTest, EmptyGridOnTheC3ShowsOnlyATotalOfZero) {
    compute(addEmployer(), 1);
    const printing::Document d = composeTexasC3(print(), true);
    ASSERT_EQ(d.pages.size(), 1u);
    const auto* total = d.pages[0].at(5.7, 10.5);
    // Ends the test before a missing total could be dereferenced.
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, QStringLiteral("         0 00"));
    EXPECT_EQ(d.pages[0].at(0.6, 8.8), nullptr);
}

}  // namespace
