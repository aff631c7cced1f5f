/*
 * Checks the lines A to J of the Massachusetts form, from the single contribution up to the
 * printed page and the JSON. A form goes through fixed steps: maStart takes over the employer's
 * values, applyMaComputation fills the lines for a quarter, entries are written straight into the
 * MaDet, and leaveMaLine then recalculates what depends on the line left. The quarter decides
 * which of F and G may be typed and how H is added up. The first tests work on forms made in
 * memory, while MaReportTest reads its figures from a database.
 */
#include "returns/state/madet.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// The parse result is used without a check, so t must be a text that Rate::parse accepts.
Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

// Gets the key order from the text itself. A parsed QJsonObject returns its keys sorted, so it
// could not show the order in which they were written.
std::vector<QString> topKeys(const QString& json) {
    std::vector<QString> keys;
    // Top-level keys are indented by exactly two blanks. The quote must follow at once, so the
    // deeper keys of the employee rows do not match, and the multiline option lets ^ match at the
    // start of each line.
    static const QRegularExpression topKey(QStringLiteral("^  \"([^\"]+)\":"), QRegularExpression::MultilineOption);
    for (auto it = topKey.globalMatch(json); it.hasNext();) keys.push_back(it.next().captured(1));
    return keys;
}

TEST(MaDet, ContributionsCutToThreeDecimalsThenWholeDollars) {
    ProgramValues v;
    fillProgramValues(v);
    const Rate wtf = v.workforceTrainingFundRate;
    // A null rate stands for the training fund rate of .00056. For example 6250 x .00056 = 3.5
    // gives 4, and 18518 x 0.027 = 499.986 gives 500.
    struct Case {
        const char *c, *rate, *expected;
    } cases[] = {
        {"6250", nullptr, "4"},     // 3.5 half up
        {"23456", nullptr, "13"},   // 13.13536
        {"2500", nullptr, "1"},     // 1.4
        {"100000", nullptr, "56"},
        {"100000", "0.027", "2700"},
        {"18518", "0.027", "500"},  // 499.986
        {"0", "0.027", "0"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(maContribution(usd(k.c), k.rate ? rate(k.rate) : wtf), usd(k.expected)) << k.c;
    EXPECT_EQ(maTrainingCaption(wtf), QStringLiteral("Workforce Training Fund contribution (Line C x .00056)"));
}

// Quarter 5 has the same rule as quarter 1. The wording of H names F and G just where they count:
// quarter 2 uses both, quarter 3 uses F alone and quarter 4 uses neither.
TEST(MaDet, QuarterTableCaptionsAndLockedFields) {
    struct Case {
        int quarter;
        bool f, g;
        const char *fText, *gText, *hText;
    } cases[] = {
        {1, false, true, "Previous Quarter Deferral Amount was 0", "Maximum deferral amount [multiply Line E by 0.34]",
         "Add Lines D and E and subtract Line G"},
        {2, true, true, "Enter Previous Quarter Deferral Amount",
         "Maximum deferral amount [Add Line E and F and multiply by 0.34]", "Add Lines D, E, and F and subtract Line G"},
        {3, true, false, "Enter Previous Quarter Deferral Amount", "Deferral amount not available", "Add Lines D, E, and F"},
        {4, false, false, "Previous Quarter Deferral Amount was 0", "Deferral amount not available", "Add Lines D and E"},
        {5, false, true, "Previous Quarter Deferral Amount was 0", "Maximum deferral amount [multiply Line E by 0.34]",
         "Add Lines D and E and subtract Line G"},
    };
    for (const Case& k : cases) {
        const MaQuarterRule& r = maQuarterRule(k.quarter);
        EXPECT_EQ(r.fEditable, k.f) << k.quarter;
        EXPECT_EQ(r.gEditable, k.g) << k.quarter;
        EXPECT_EQ(r.fText, QString::fromLatin1(k.fText)) << k.quarter;
        EXPECT_EQ(r.gText, QString::fromLatin1(k.gText)) << k.quarter;
        EXPECT_EQ(r.hText, QString::fromLatin1(k.hText)) << k.quarter;
    }
    const QStringList& types = maOrganisationTypes();
    ASSERT_EQ(types.size(), 6);
    // The trailing blanks are part of the entry: both names compared here are filled up to 13
    // characters.
    EXPECT_EQ(types[1], QStringLiteral("Corporation  "));
    EXPECT_EQ(types[5], QStringLiteral("Other        "));
}

// A computed form of C = 100000 at 0.027 in `quarter`, then the user's typing:
// B 10000, F 500 and G 800 where the quarter lets them be typed, H 9999, I 100.
MaDet typedForm(int quarter) {
    ProgramValues v;
    fillProgramValues(v);
    StateEmployer er;
    // The rate and the base must be set before maStart, which takes the form's own copies from the
    // employer.
    er.suiRate = rate("0.027");
    er.suiBase = usd("15000");
    MaDet m = maStart(er, v);
    StateComputation comp;
    comp.gross = usd("100000");
    comp.taxable = usd("100000");
    applyMaComputation(m, comp, er, quarter);
    m.b = usd("10000");
    // A locked line keeps its computed value: F stays 0, and G stays 918 in no quarter here but is
    // 0 in quarters 3 and 4, where it cannot be typed.
    if (maQuarterRule(quarter).fEditable) m.f = usd("500");
    if (maQuarterRule(quarter).gEditable) m.g = usd("800");
    m.h = usd("9999");
    m.i = usd("100");
    return m;
}

// For C = 100000 the lines are D = 56, E = 2700 and G = 2700 x 0.34 = 918, so H = 56 + 2700 - 918
// = 1838. Quarters 3 and 4 allow no deferral, and H is 2756.
TEST(MaDet, ComputedLinesByQuarter) {
    struct Case {
        int quarter;
        const char *d, *e, *f, *g, *h, *j;
    } cases[] = {
        {1, "56", "2700", "0", "918", "1838", "1838"}, {2, "56", "2700", "0", "918", "1838", "1838"},
        {3, "56", "2700", "0", "0", "2756", "2756"},   {4, "56", "2700", "0", "0", "2756", "2756"},
        {5, "56", "2700", "0", "918", "1838", "1838"},
    };
    for (const Case& k : cases) {
        ProgramValues v;
        fillProgramValues(v);
        StateEmployer er;
        er.suiRate = rate("0.027");
        MaDet m = maStart(er, v);
        m.i = usd("5");
        StateComputation comp;
        comp.gross = comp.taxable = usd("100000");
        applyMaComputation(m, comp, er, k.quarter);
        EXPECT_EQ(m.d, usd(k.d)) << k.quarter;
        EXPECT_EQ(m.e, usd(k.e)) << k.quarter;
        EXPECT_EQ(m.f, usd(k.f)) << k.quarter;
        EXPECT_EQ(m.g, usd(k.g)) << k.quarter;
        EXPECT_EQ(m.h, usd(k.h)) << k.quarter;
        EXPECT_EQ(m.i, Money()) << k.quarter;
        EXPECT_EQ(m.j, usd(k.j)) << k.quarter;
    }
}

TEST(MaDet, LeavingALineByQuarter) {
    // Leaving B works the form through again. In quarter 2, C = 100000 - 10000 = 90000, D = 50 and
    // E = 2430. G = (2430 + 500) x 0.34 = 996.2, so 996, which replaces the typed 800. H = 50 +
    // 2430 + 500 - 996 = 1984, and J = 1984 - 100 = 1884.
    struct Case {
        int quarter;
        // Leaving F or G keeps the typed G. In quarter 2, H = 56 + 2700 + 500 - 800 = 2456 and J =
        // 2356.
        MaLine left;
        // A typed H of 9999 is overwritten where H is recalculated and shows unchanged where it is
        // not. J is never typed, so 1838 or 2756 in the last two cases is still the computed
        // value.
        const char *c, *f, *g, *h, *i, *j;
    } cases[] = {
        // B: C, D, E, the F and G columns, and then H and J from them (I kept).
        {1, MaLine::B, "90000", "0", "826", "1654", "100", "1554"},
        {2, MaLine::B, "90000", "500", "996", "1984", "100", "1884"},
        {3, MaLine::B, "90000", "500", "0", "2980", "100", "2880"},
        {4, MaLine::B, "90000", "0", "0", "2480", "100", "2380"},
        {5, MaLine::B, "90000", "0", "826", "1654", "100", "1554"},
        // F: H by the table from the current D, E, F and G; J := H - I.
        {2, MaLine::F, "100000", "500", "800", "2456", "100", "2356"},
        {3, MaLine::F, "100000", "500", "0", "3256", "100", "3156"},
        // G likewise.
        {1, MaLine::G, "100000", "0", "800", "1956", "100", "1856"},
        {2, MaLine::G, "100000", "500", "800", "2456", "100", "2356"},
        {5, MaLine::G, "100000", "0", "800", "1956", "100", "1856"},
        // H: a typed H does not survive; I back to 0.
        {1, MaLine::H, "100000", "0", "800", "1956", "0", "1956"},
        {3, MaLine::H, "100000", "500", "0", "3256", "0", "3256"},
        {4, MaLine::H, "100000", "0", "0", "2756", "0", "2756"},
        // I: J from the H as it stands.
        {1, MaLine::I, "100000", "0", "800", "9999", "100", "9899"},
        {4, MaLine::I, "100000", "0", "0", "9999", "100", "9899"},
        // A, C, D, E and J recompute nothing.
        {2, MaLine::A, "100000", "500", "800", "9999", "100", "1838"},
        {3, MaLine::J, "100000", "500", "0", "9999", "100", "2756"},
    };
    for (const Case& k : cases) {
        // A new form for each case, since leaveMaLine changes the form it is given.
        MaDet m = typedForm(k.quarter);
        leaveMaLine(m, k.left, k.quarter);
        const std::string at = "quarter " + std::to_string(k.quarter) + " line " + std::to_string(static_cast<int>(k.left));
        EXPECT_EQ(m.c, usd(k.c)) << at;
        EXPECT_EQ(m.f, usd(k.f)) << at;
        EXPECT_EQ(m.g, usd(k.g)) << at;
        EXPECT_EQ(m.h, usd(k.h)) << at;
        EXPECT_EQ(m.i, usd(k.i)) << at;
        EXPECT_EQ(m.j, usd(k.j)) << at;
    }
    // A credit above H leaves nothing due; leaving H then drops the credit.
    MaDet m = typedForm(1);
    // Puts H at 56 + 2700 - 800 = 1956. The credit of 5000 entered next is larger, and J stops at
    // 0 instead of going to -3044.
    leaveMaLine(m, MaLine::H, 1);
    m.i = usd("5000");
    leaveMaLine(m, MaLine::I, 1);
    EXPECT_EQ(m.j, Money());
    leaveMaLine(m, MaLine::H, 1);
    EXPECT_EQ(m.i, Money());
    EXPECT_EQ(m.j, usd("1956"));
}

// Takes an employer from the database through the whole calculation and keeps the outcome in its
// members, where the tests can type into det before they print it.
class MaReportTest : public ovaft::testing::StateDbTest {
protected:
    // Starts the form afresh on each call, so anything typed for an earlier quarter is gone. The
    // employer must exist, since the result of the read is used without a check.
    void compute(int rno, int quarter) {
        employer = *readStateEmployer(*db, rno);
        det = maStart(employer, values);
        const StateInput input = readStateInput(*db, rno, period::EmployeeSequence::Entry, massachusettsDescription());
        result = computeQuarter(massachusettsDescription(), employer, QStringLiteral("R"), input,
                                {quarter, period::quarterStart(values, quarter), period::quarterEnd(values, quarter)},
                                values);
        applyMaComputation(det, result, employer, quarter);
        // The parameter hides the member of the same name. print() takes the member, and it must
        // be the quarter the lines were computed for.
        this->quarter = quarter;
    }
    // Holds the addresses of the fixture's members, so a change to det made after compute() shows
    // on the next page composed.
    MaPrint print() { return {&det, &employer, quarter}; }
    int employer2() {
        const int rno = addEmployer("15000", "0.0242", QStringLiteral("MA"));
        db->exec("UPDATE ER SET N2 = 'DBA HARBOR', ADDR1 = 'SUITE 5', STUIC_ID = '12345678' WHERE RNO = " +
                 QString::number(rno) + ";");
        const int a = addEmployee(rno, {.ln = QStringLiteral("ADAMS"), .ssn = QStringLiteral("111223333")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("BAKER"), .ssn = QStringLiteral("222334444")});
        // Pay falls in February, May, August and November. By the third quarter ADAMS has 18001.20
        // and has passed the base of 15000, while BAKER is far below it with 6001.20.
        for (int q = 0; q < 4; ++q) {
            pay(a, QDate(2021, 3 * q + 2, 15), "6000.40");
            pay(b, QDate(2021, 3 * q + 2, 15), "2000.40");
        }
        pay(a, QDate(2022, 2, 15), "6000.40");
        return rno;
    }
    StateEmployer employer;
    MaDet det;
    StateComputation result;
    int quarter = 1;
};

TEST_F(MaReportTest, LinesRoundedToDollarsAfterEveryAddition) {
    compute(employer2(), 1);
    // 6000.40 -> 6000, then 6000 + 2000.40 -> 8000 (the exact sum 8000.80 would give 8001).
    EXPECT_EQ(det.a, usd("8000"));
    EXPECT_EQ(det.c, usd("8000"));
    EXPECT_EQ(det.b, Money());
    EXPECT_EQ(det.d, usd("4"));    // 4.48
    EXPECT_EQ(det.e, usd("194"));  // 193.6
    EXPECT_EQ(det.g, usd("66"));   // 65.96
    // Added up from lines already rounded: 4 + 194 - 66 = 132.
    EXPECT_EQ(det.h, usd("132"));
    EXPECT_EQ(det.rate, rate("0.0242"));
    EXPECT_EQ(det.wageBase, usd("15000"));
    compute(employer2(), 3);
    // Quarter 3: ADAMS is past the base by 3001.20 (18001.20 - 15000), rounded after adding: 3001.
    EXPECT_EQ(det.b, usd("3001"));
    // 2999.20 -> 2999, then 2999 + 2000.40 -> 4999; the exact sum 4999.60 would give 5000.
    EXPECT_EQ(det.c, usd("4999"));
}

TEST_F(MaReportTest, GoldenPagesOfQuartersOneThreeAndFour) {
    const int rno = employer2();
    compute(rno, 1);
    // Typed after compute(), which would otherwise replace it along with the rest of det.
    det.signatureDate = QStringLiteral("04/12/21");
    ovaft::testing::expectGolden(composeMaDet(print()), QStringLiteral("ma_det_q1"));
    compute(rno, 3);
    det.f = usd("25");
    // Writing F alone would leave H and J without the 25; leaving the line brings them up to date
    // before the page is made.
    leaveMaLine(det, MaLine::F, 3);
    det.phone = QStringLiteral("0005551234");
    det.organisation = maOrganisationTypes()[5];
    ovaft::testing::expectGolden(composeMaDet(print()), QStringLiteral("ma_det_q3"));
    compute(rno, 4);
    det.title.clear();
    det.organisation = maOrganisationTypes()[0];
    ovaft::testing::expectGolden(composeMaDet(print()), QStringLiteral("ma_det_q4"));
}

TEST_F(MaReportTest, PrintedFieldsThatDependOnTheQuarterAndTheEntries) {
    compute(employer2(), 2);
    det.f = usd("-40");
    // Composes the page again on each call, so it shows det as it stands at that moment.
    const auto page = [&] { return composeMaDet(print()).pages.at(0); };
    ASSERT_NE(page().at(7.7, 6.0), nullptr);
    EXPECT_EQ(page().at(7.7, 6.0)->text, QStringLiteral("-40"));  // the sign right before the digits
    // The rate 0.0242 prints as its decimals alone, without the zero and the point.
    EXPECT_EQ(page().at(3.2, 5.35)->text, QStringLiteral("0242"));
    EXPECT_EQ(page().at(6.95, 1.05)->text, QStringLiteral(" 12-34567-8"));
    EXPECT_NE(page().at(3.9, 8.8), nullptr);  // Corporation
    for (const auto& [shown, x] : {std::pair{"Trust", 6.1}, std::pair{"estate", 4.75}, std::pair{"Nonprofit", 6.65}}) {
        det.organisation = QString::fromLatin1(shown);
        // The page is kept in a variable because at() points into it, and the pointer is used over
        // several statements.
        const printing::Page p = page();
        ASSERT_NE(p.at(x, 8.8), nullptr) << shown;
        EXPECT_EQ(p.at(x, 8.8)->text, QStringLiteral("X"));
        // The mark has to move: the place for Corporation, marked before the loop, must now be
        // empty.
        EXPECT_EQ(p.at(3.9, 8.8), nullptr) << shown;
    }
    det.phone = QStringLiteral("6170000000");
    // The number is printed in three parts, and a part made up of zeros is left out: 617 appears,
    // while 000 and 0000 do not.
    EXPECT_EQ(page().at(6.0, 8.5)->text, QStringLiteral("617"));
    EXPECT_EQ(page().at(6.3, 8.5), nullptr);
    EXPECT_EQ(page().at(6.6, 8.5), nullptr);
}

TEST_F(MaReportTest, JsonKeysInFormOrder) {
    compute(employer2(), 5);
    const QString text = maJson(det, result).toJson();
    const std::vector<QString> expected{"month1", "month2", "month3", "a", "b", "c", "d", "e", "f", "g",
                                        "h",      "i",      "j",      "rate", "wage_base", "employees"};
    EXPECT_EQ(topKeys(text), expected);
    const QJsonObject j = QJsonDocument::fromJson(text.toUtf8()).object();
    // ADAMS alone is paid in early 2022, and 6000.40 is rounded to whole dollars. E is then 6000 x
    // 0.0242 = 145.2, so 145, and 145 x 0.34 = 49.3 gives the 49 checked next.
    EXPECT_EQ(j.value("a").toString(), QStringLiteral("6000.00"));
    EXPECT_EQ(j.value("g").toString(), QStringLiteral("49.00"));  // quarter 5 as quarter 1: 145 x 0.34
    EXPECT_EQ(j.value("rate").toString(), QStringLiteral("0.02420"));
    EXPECT_EQ(j.value("wage_base").toString(), QStringLiteral("15000"));
    const QJsonObject row = j.value("employees").toArray().at(0).toObject();
    EXPECT_EQ(row.keys().size(), 7);
    EXPECT_FALSE(row.contains("f"));
    // The employee rows keep their cents, though the form's lines are in whole dollars.
    EXPECT_EQ(row.value("c").toString(), QStringLiteral("6000.40"));
}

}  // namespace
