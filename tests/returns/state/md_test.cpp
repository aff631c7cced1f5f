/*
 * Checks the Maryland quarterly report without a window or a database: the arithmetic that runs
 * when a line is left, the placed text of the OUI 15 and OUI 16 printouts, and the JSON. The tests
 * start from computed(), a finished report whose lines agree with one another, and then change
 * fields or pass it to the function under test. rows() and employer() supply what the printouts
 * need besides the report. Printed text is looked up by its position in inches, and some documents
 * are also compared whole with golden files.
 */
#include "returns/state/mdreport.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// The rate is a fraction, so "0.02" is 2 %. The text must be a valid rate, because the parse
// result is used directly.
Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

MarylandReport computed() {
    MarylandReport r;
    r.rate = rate("0.02");
    r.line10 = usd("10000.60");
    r.line11 = usd("0.40");
    r.line12 = usd("10000.20");
    r.line14 = usd("200.00");
    r.line15 = usd("3.00");
    r.line16 = usd("35.00");
    r.line17 = usd("10.00");
    r.line18 = usd("5.00");
    r.line19 = usd("243.00");
    r.months = {3, 4, 5};
    r.monthTotal = 12;
    refreshPrintedValues(r);
    return r;
}

TEST(Maryland, PrintedValuesAreWholeDollarsWithLine12TheirDifference) {
    const MarylandReport r = computed();
    EXPECT_EQ(r.printed[0], usd("10001"));
    EXPECT_EQ(r.printed[1], usd("0"));
    EXPECT_EQ(r.printed[2], usd("10001"));
}

TEST(Maryland, LeavingALineRecomputesTheLinesAfterIt) {
    struct Case {
        MdLine left;
        const char *l12, *l14, *l15, *l19, *p12;
        int monthTotal;
        const char* what;
    } cases[] = {
        // 10 with cents: 12 = 10000.20, 14 = 200.004 cut to 200.00
        {MdLine::L10, "10000.20", "200.00", "0.00", "240.00", "10001", 12, "line 10: from line 12 with cents"},
        // 11: from the whole-dollar 12 (10001 x 0.02 = 200.02)
        {MdLine::L11, "10000.20", "200.02", "0.00", "240.02", "10001", 12, "line 11: from the printed line 12"},
        {MdLine::L15, "10000.20", "200.00", "3.00", "243.00", "10001", 12, "line 15: only 19"},
        {MdLine::L18, "10000.20", "200.00", "3.00", "243.00", "10001", 12, "line 18: only 19"},
        {MdLine::Month, "10000.20", "200.00", "3.00", "243.00", "10001", 13, "a month count: its total"},
    };
    for (const Case& c : cases) {
        MarylandReport r = computed();
        r.months[2] = 6;  // typed, seen only by the month rule
        leaveMarylandLine(r, c.left);
        EXPECT_EQ(r.line12, usd(c.l12)) << c.what;
        EXPECT_EQ(r.line14, usd(c.l14)) << c.what;
        EXPECT_EQ(r.line15, usd(c.l15)) << c.what;
        EXPECT_EQ(r.line19, usd(c.l19)) << c.what;
        EXPECT_EQ(r.printed[2], usd(c.p12)) << c.what;
        // 3 + 4 + 6 = 13 appears only when a month is left. The other cases keep the stored 12,
        // which shows that the money lines do not touch the total.
        EXPECT_EQ(r.monthTotal, c.monthTotal) << c.what;
    }
    // Line 16 typed then left: 19 takes it in.
    MarylandReport r = computed();
    r.line16 = usd("70.00");
    leaveMarylandLine(r, MdLine::L16);
    EXPECT_EQ(r.line19, usd("278.00"));
}

// The SSN takes the index padded to five digits, so each has nine: the first is 123400000.
std::vector<EmployeeRow> rows(int n) {
    std::vector<EmployeeRow> out;
    for (int i = 0; i < n; ++i) {
        EmployeeRow r;
        r.eeno = i + 1;
        r.ssn = QStringLiteral("1234%1").arg(i, 5, 10, QLatin1Char('0'));
        r.lastName = QStringLiteral("LAST%1").arg(i + 1);
        r.firstName = QStringLiteral("FIRST");
        r.quarterWages = usd("1000.50");  // prints 1001
        out.push_back(r);
    }
    return out;
}

StateEmployer employer(bool n2, bool addr1) {
    StateEmployer e;
    e.n1 = QStringLiteral("CHESAPEAKE CRAB CO");
    e.n2 = n2 ? QStringLiteral("DBA CRAB SHACK") : QString();
    e.addr1 = addr1 ? QStringLiteral("SUITE 4") : QString();
    e.str = QStringLiteral("1 HARBOR PL");
    e.city = QStringLiteral("BALTIMORE");
    e.state = QStringLiteral("MD");
    e.zip = QStringLiteral("21202");
    e.idt = QStringLiteral("1");
    e.tid = QStringLiteral("521234567");
    return e;
}

// A page holds 22 rows, the 23rd opens another, and an empty list still gives one page with a
// total of 0. Each page totals its own rows in printed dollars: 22 x 1001 = 22022, where the exact
// wages would give 22 x 1000.50 = 22011.
TEST(Maryland, Oui16PagesAtTwentyTwoRows) {
    const MarylandReport r = computed();
    const StateEmployer e = employer(false, false);
    struct Case {
        int rows;
        std::vector<int> perPage;
        std::vector<QString> counts;  // "of" on each page
        std::vector<QString> totals;
    } cases[] = {
        {0, {0}, {QStringLiteral("1")}, {QStringLiteral("0")}},
        {22, {22}, {QStringLiteral("1")}, {QStringLiteral("22022")}},
        {23, {22, 1}, {QStringLiteral("2"), QStringLiteral("2")}, {QStringLiteral("22022"), QStringLiteral("1001")}},
    };
    for (const Case& c : cases) {
        const auto list = rows(c.rows);
        const printing::Document d = composeMarylandOui16({&r, &e, &list, QDate(2021, 3, 31)});
        // Has to stop the test on a mismatch, because the loop indexes the expected values by
        // page.
        ASSERT_EQ(d.pages.size(), c.perPage.size()) << c.rows;
        EXPECT_EQ(d.title, QStringLiteral("Print MD UI Reports"));
        for (size_t p = 0; p < d.pages.size(); ++p) {
            const printing::Page& page = d.pages[p];
            int placed = 0;
            // Each employee row has one text at x = 3.0, so counting those counts the rows. The
            // comparison is exact, and any other text placed at that x would be counted too.
            for (const printing::PlacedText& t : page.texts) placed += t.xInch == 3.0 ? 1 : 0;
            EXPECT_EQ(placed, c.perPage[p]) << c.rows << " page " << p + 1;
            ASSERT_NE(page.at(2.5, 10.67), nullptr);
            EXPECT_EQ(page.at(2.5, 10.67)->text, QString::number(p + 1));
            EXPECT_EQ(page.at(2.9, 10.67)->text, c.counts[p]) << c.rows;
            EXPECT_EQ(page.at(7.55, 10.65)->text, c.totals[p]) << c.rows;
        }
    }
}

// The name prints at 2.08 when both optional lines are there and at 2.416 when neither is, so one
// step is 0.168 inch.
TEST(Maryland, Oui15AddressBlockStepsDownForEachBlankName) {
    MarylandReport r = computed();
    r.account = QStringLiteral("12345678");
    r.email = QStringLiteral("books@crab.example");
    r.password = QStringLiteral("s3cret");
    r.nameChange = MdNameChange::NewOwnership;
    r.oldPhone = QStringLiteral("4105551234");
    r.lastWagesDate = QStringLiteral("03/15/21");
    r.acquired = true;
    r.dueDate = QStringLiteral("04/30/21");
    r.signatureDate = QStringLiteral("04/02/21");
    const StateEmployer full = employer(true, true), bare = employer(false, false);
    const printing::Document withBoth = composeMarylandOui15({&r, &full, nullptr, QDate(2021, 3, 31)});
    const printing::Document without = composeMarylandOui15({&r, &bare, nullptr, QDate(2021, 3, 31)});
    // The name goes two steps lower; street, city and what follows stay put.
    ASSERT_NE(withBoth.pages[0].at(1.0, 2.08), nullptr);
    ASSERT_NE(without.pages[0].at(1.0, 2.416), nullptr);
    EXPECT_EQ(without.pages[0].at(1.0, 2.416)->text, QStringLiteral("CHESAPEAKE CRAB CO"));
    EXPECT_EQ(without.pages[0].at(6.0, 2.416)->text, QStringLiteral("12345678"));
    // Dates print as bare digits: the quarter end as 033121, the due date as 043021.
    EXPECT_EQ(without.pages[0].at(7.65, 2.416)->text, QStringLiteral("033121"));
    EXPECT_EQ(without.pages[0].at(7.65, 2.92)->text, QStringLiteral("043021"));
    EXPECT_EQ(without.pages[0].at(5.8, 1.86)->text, QStringLiteral("s3cret"));
    // The blanks that pad the amount on the left are part of the placed text.
    EXPECT_EQ(without.pages[0].at(4.2, 5.565)->text, QStringLiteral("         10001"));
    ovaft::testing::expectGolden(withBoth, QStringLiteral("md_oui15_n2_addr1"));
    ovaft::testing::expectGolden(without, QStringLiteral("md_oui15"));
    const auto list = rows(23);
    ovaft::testing::expectGolden(composeMarylandOui16({&r, &full, &list, QDate(2021, 3, 31)}),
                                 QStringLiteral("md_oui16_two_pages"));
}

TEST(Maryland, JsonNeverCarriesThePasswordOrTheEmail) {
    MarylandReport r = computed();
    r.password = QStringLiteral("s3cret");
    r.email = QStringLiteral("books@crab.example");
    const QString json = marylandJson(r, {}).toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(json.contains(QStringLiteral("books@")));
    EXPECT_TRUE(json.contains(QStringLiteral("\"printed_12\": \"10001.00\""))) << json.toStdString();
}

}  // namespace
