/*
 * Checks the Ohio report from its arithmetic to its printed boxes. The first tests build reports
 * by hand and look at recomputed lines and at texts recorded by a page composer, which are read
 * back by position in inches. The page tests run the composers over generated rows, checking page
 * breaks directly and whole layouts against golden files. The last test goes through a database:
 * pay records are stored, read back and computed for one quarter.
 */
#include "returns/state/ohreport.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid rate.
Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

TEST(Ohio, LeavingLines22To24RecomputesTheTotalDue) {
    StateComputation c;
    c.taxable = usd("10000");
    c.gross = usd("12000");
    StateEmployer er;
    er.suiRate = rate("0.027");
    OhioReport r;
    r.line24 = usd("25.00");
    applyOhioComputation(r, c, er);
    EXPECT_EQ(r.line21, usd("270.00"));
    EXPECT_EQ(r.line25, usd("245.00"));  // the credits kept through the computation
    struct Case {
        OhLine left;
        const char *l22, *l23, *l24, *l25;
    } cases[] = {
        {OhLine::L24, "0", "0", "25.00", "245.00"},
        {OhLine::L22, "10.00", "0", "25.00", "255.00"},  // a typed forfeiture is in the total due
        {OhLine::L23, "0", "4.50", "25.00", "249.50"},
    };
    for (const Case& k : cases) {
        OhioReport x = r;
        x.line22 = usd(k.l22);
        x.line23 = usd(k.l23);
        x.line24 = usd(k.l24);
        leaveOhioLine(x, k.left);
        EXPECT_EQ(x.line25, usd(k.l25));
    }
}

TEST(Ohio, BoxWriterStepsBackBeforeAPointAndTheEditedBlanks) {
    printing::PageComposer c;
    c.beginJob(QStringLiteral("t"));
    c.beginPage();
    placeBoxes(c, QStringLiteral("12.34"), 1.0, 2.0, 0.2);
    // With the last argument true, blanks step back 0.05 as the point does. The leading blank
    // lands at 0.95 instead of 1.0, and the one after the 7 at 2.595 + 0.235 - 0.05 = 2.78. Later
    // boxes count on from the shifted place.
    placeBoxes(c, ohioAccountBoxes(QStringLiteral("1234567891")), 1.0, 3.0, 0.235, true);
    placeBoxes(c, QStringLiteral("A B"), 1.0, 4.0, 0.2);  // a name: its blank is a box like any other
    const printing::Document d = c.endJob();
    const printing::Page& p = d.pages[0];
    EXPECT_EQ(p.at(1.0, 2.0)->text, QStringLiteral("1"));
    EXPECT_EQ(p.at(1.2, 2.0)->text, QStringLiteral("2"));
    EXPECT_EQ(p.at(1.35, 2.0)->text, QStringLiteral(" "));  // the point: 0.05 left, a blank
    EXPECT_EQ(p.at(1.55, 2.0)->text, QStringLiteral("3"));
    EXPECT_EQ(p.at(1.75, 2.0)->text, QStringLiteral("4"));
    EXPECT_EQ(ohioAccountBoxes(QStringLiteral("1234567891")), QStringLiteral(" 1234567 89 1"));
    EXPECT_EQ(ohioAccountText(QStringLiteral("1234567891")), QStringLiteral("1234567-89-1"));
    EXPECT_EQ(ohioTaxIdBoxes(QStringLiteral("311234567")), QStringLiteral(" 31 1234567"));
    EXPECT_EQ(p.at(0.95, 3.0)->text, QStringLiteral(" "));  // the leading blank
    EXPECT_EQ(p.at(1.185, 3.0)->text, QStringLiteral("1"));
    EXPECT_EQ(p.at(2.78, 3.0)->text, QStringLiteral(" "));
    EXPECT_EQ(p.at(3.015, 3.0)->text, QStringLiteral("8"));
    EXPECT_EQ(p.at(1.2, 4.0)->text, QStringLiteral(" "));
    EXPECT_EQ(p.at(1.4, 4.0)->text, QStringLiteral("B"));
}

// Every row earns 100.00, so a page's total is 100 times its row count. Weeks are in hundredths,
// so 1250 is 12.5 weeks.
std::vector<EmployeeRow> rows(int n) {
    std::vector<EmployeeRow> out;
    for (int i = 0; i < n; ++i) {
        EmployeeRow r;
        r.eeno = i + 1;
        r.ssn = QStringLiteral("3456%1").arg(i, 5, 10, QLatin1Char('0'));
        r.lastName = QStringLiteral("BUCKEYE%1").arg(i + 1);
        r.firstName = QStringLiteral("OLIVE");
        r.quarterWages = usd("100.00");
        r.qtdWeeks = 1250;
        out.push_back(r);
    }
    return out;
}

// The text placed from box X on, read back one box at a time.
QString boxesAt(const printing::Page& page, double x, double y, int count, double step) {
    QString out;
    for (int i = 0; i < count; ++i) {
        const auto* t = page.at(x + i * step, y);
        // An empty place reads as "?", so a missing box shows up in the comparison instead of
        // dereferencing null.
        out += t ? t->text : QStringLiteral("?");
    }
    return out;
}

// A page takes ten rows. No rows still give one page with a count of 0, 110 rows fill eleven pages
// exactly, and row 111 opens a twelfth.
TEST(Ohio, WageDetailPages) {
    constexpr double L = 0.53;
    OhioReport r;
    r.account = QStringLiteral("1234567891");
    StateEmployer e;
    e.n1 = QStringLiteral("BUCKEYE FARMS");
    e.tid = QStringLiteral("311234567");
    ProgramValues v;
    fillProgramValues(v);
    struct Case {
        int rows;
        std::vector<int> onPage;
    } cases[] = {
        {0, {0}}, {10, {10}}, {11, {10, 1}}, {110, std::vector<int>(11, 10)}, {111, [] {
             std::vector<int> v(11, 10);
             v.push_back(1);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        const auto list = rows(c.rows);
        const printing::Document d = composeOhioWageDetail({&r, &e, &list, 2, &v});
        // This must stop the test on a mismatch, because the loop below indexes onPage by page
        // number.
        ASSERT_EQ(d.pages.size(), c.onPage.size()) << c.rows;
        const QString of = QString::number(c.onPage.size()).rightJustified(4);
        for (size_t p = 0; p < d.pages.size(); ++p) {
            const printing::Page& page = d.pages[p];
            EXPECT_EQ(boxesAt(page, L + 5.1, 5.02, 4, 0.235), QString::number(p + 1).rightJustified(4)) << c.rows;
            EXPECT_EQ(boxesAt(page, L + 5.85, 5.02, 4, 0.235), of) << c.rows << " page " << p + 1;
            EXPECT_EQ(boxesAt(page, L + 2.25, 9.18, 2, 0.2), QString::number(c.onPage[p]).rightJustified(2)) << c.rows;
            // The page total, 13 boxes with the point's step back.
            const QString total = Money::fromDollars(100LL * c.onPage[p]).toString(2).rightJustified(13);
            // With two decimals the point is at index 10 of the 13 characters, so index 9 is the
            // last digit before it. That box comes before the step back and still lies at a plain
            // multiple of 0.2.
            EXPECT_EQ(page.at(L + 4.4 + 9 * 0.2, 9.18)->text, total.mid(9, 1)) << c.rows;
        }
        if (c.rows > 0) EXPECT_EQ(boxesAt(d.pages[0], L + 7.1, 6.17, 2, 0.2), QStringLiteral("12"));  // 12.5 weeks
    }
    const auto eleven = rows(11);
    ovaft::testing::expectGolden(composeOhioWageDetail({&r, &e, &eleven, 5, &v}), QStringLiteral("oh_wage_detail_q5"));
    // These figures agree with the eleven rows: 11 x 100.00 = 1100.00, and 1100.00 x 0.027 =
    // 29.70.
    r.line19 = usd("1100.00");
    r.line20 = usd("1100.00");
    r.rate = rate("0.02700");
    r.line21 = usd("29.70");
    r.line25 = usd("29.70");
    ovaft::testing::expectGolden(composeOhioSummary({&r, &e, &eleven, 4, &v}), QStringLiteral("oh_summary"));
}

class OhioListingTest : public ovaft::testing::StateDbTest {};

// EARLY is paid only in May and has no wages in the fourth quarter, so the listing must leave that
// employee out although the year has pay.
TEST_F(OhioListingTest, FourthQuarterListsOnlyQuarterWages) {
    const int rno = addEmployer("9000", "0.027", QStringLiteral("OH"));
    const int early = addEmployee(rno, {.ln = QStringLiteral("EARLY")});
    const int now = addEmployee(rno, {.ln = QStringLiteral("NOW"), .ssn = QStringLiteral("987654321")});
    pay(early, QDate(2021, 5, 15), "500");
    pay(now, QDate(2021, 11, 15), "700", "12.5");
    const auto employer = readStateEmployer(*db, rno);
    const StateInput in = readStateInput(*db, rno, period::EmployeeSequence::Entry, ohioDescription());
    const StateQuarter q{4, QDate(2021, 10, 1), QDate(2021, 12, 31)};
    const StateComputation c = computeQuarter(ohioDescription(), *employer, QStringLiteral("R"), in, q, values);
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_EQ(c.rows[0].lastName, QStringLiteral("NOW"));
    // The 12.5 weeks paid are cut to 12, not rounded up.
    EXPECT_EQ(ohioWeeks(c.rows[0]), 12);
}

}  // namespace
