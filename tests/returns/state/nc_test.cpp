/*
 * Checks the North Carolina report on its own: the items recomputed when one is left, the rate and
 * name formats, and the paging of form NCUI 101 and its continuation 101-B. rows() makes employees
 * with equal wages, so a page total follows from its row count. NcFixture holds a filled report
 * and employer and hands out print arguments that point into itself. Both compose functions take
 * the same arguments and the full list, and each picks out its own share of the rows.
 */
#include "returns/state/ncreport.h"

#include "statefixture.h"

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

// Item 4 is 2 - 3, item 5 is item 4 x rate, and item 9 adds the penalty in 8 to item 5. Leaving an
// item recomputes only those after it, so a typed value is not overwritten by the items before it.
TEST(NorthCarolina, LeavingAnItemRecomputesTheItemsAfterIt) {
    auto start = [] {
        NorthCarolinaReport r;
        r.rate = rate("0.012");
        r.item2 = usd("10000");
        r.item3 = usd("0");
        r.item4 = usd("10000");
        r.item5 = usd("120");
        r.item9 = usd("120");
        return r;
    };
    struct Case {
        NcItem left;
        const char *i4, *i5, *i9;
    } cases[] = {
        {NcItem::I3, "8000", "96", "121"},     // 3 typed 2000: 4, 5 and 9
        {NcItem::I4, "10000", "120", "145"},   // 4 left as it was: 5 and 9, the penalty of 8 kept
        {NcItem::I8, "10000", "120", "145"},
        {NcItem::I6, "10000", "120", "145"},
    };
    for (const Case& c : cases) {
        NorthCarolinaReport r = start();
        // Item 3 is changed in each case but reaches item 4 only when 3 itself is left: 10000 -
        // 2000 = 8000, 8000 x 0.012 = 96, and 96 + 25 = 121. In the other cases 4 stays 10000, and
        // 9 is 120 + 25 = 145.
        r.item3 = usd("2000");
        r.item8 = usd("25");  // a penalty typed before
        leaveNorthCarolinaItem(r, c.left);
        EXPECT_EQ(r.item4, usd(c.i4));
        EXPECT_EQ(r.item5, usd(c.i5));
        EXPECT_EQ(r.item9, usd(c.i9));
    }
    // 3 typed, then 4: the penalty still counts.
    NorthCarolinaReport r = start();
    r.item8 = usd("25");
    r.item4 = usd("5000");
    leaveNorthCarolinaItem(r, NcItem::I4);
    // 5000 x 0.012 = 60, plus the penalty of 25.
    EXPECT_EQ(r.item9, usd("85"));
}

TEST(NorthCarolina, RateBoxAndNames) {
    EXPECT_EQ(northCarolinaRatePercent(rate("0.01000")), QStringLiteral("1.00"));
    // The percentage is rounded half up to two decimals: 2.345 becomes 2.35.
    EXPECT_EQ(northCarolinaRatePercent(rate("0.02345")), QStringLiteral("2.35"));
    EXPECT_EQ(northCarolinaRatePercent(rate("0.00060")), QStringLiteral("0.06"));
    EmployeeRow a;
    a.lastName = QStringLiteral("SMITH");
    a.firstName = QStringLiteral("JOHN");
    a.middleInitial = QStringLiteral("Q");
    // The period belongs to the middle initial and goes away with it.
    EXPECT_EQ(northCarolinaName(a), QStringLiteral("SMITH, JOHN Q."));
    a.middleInitial.clear();
    EXPECT_EQ(northCarolinaName(a), QStringLiteral("SMITH, JOHN"));
    a.lastName = QStringLiteral("MONTGOMERY-WILLIAMSON");
    a.firstName = QStringLiteral("ALEXANDRA");
    a.middleInitial = QStringLiteral("B");
    EXPECT_EQ(northCarolinaName(a), QStringLiteral("MONTGOMERY-WILLIAMSON, "));  // 23 characters, clear of 6.3
}

// At namespace scope because the rows keep pointers to them, which must stay valid as long as any
// list is in use.
StateEmployee seasonal, regular;

std::vector<EmployeeRow> rows(int n) {
    seasonal.seasonal = QStringLiteral("Y");
    regular.seasonal = QStringLiteral("N");
    std::vector<EmployeeRow> out;
    for (int i = 0; i < n; ++i) {
        EmployeeRow r;
        // The first row and each fifth after it are seasonal, so a page shows both marks.
        r.employee = i % 5 == 0 ? &seasonal : &regular;
        r.eeno = i + 1;
        r.ssn = QStringLiteral("2345%1").arg(i, 5, 10, QLatin1Char('0'));
        r.lastName = QStringLiteral("TAR%1").arg(i + 1);
        r.firstName = QStringLiteral("HEEL");
        r.quarterWages = usd("100.25");
        out.push_back(r);
    }
    return out;
}

// Report, employer and program values for one printout. The amounts agree: 12345.67 x 0.01 =
// 123.4567, rounded to 123.46 in items 5 and 9.
struct NcFixture {
    NorthCarolinaReport report;
    StateEmployer employer;
    ProgramValues values;
    NcFixture() {
        fillProgramValues(values);
        employer.n1 = QStringLiteral("PIEDMONT MILLS");
        employer.addr1 = QStringLiteral("BLDG 2");
        employer.str = QStringLiteral("9 MILL RD");
        employer.city = QStringLiteral("DURHAM");
        employer.state = QStringLiteral("NC");
        employer.zip = QStringLiteral("27701");
        employer.idt = QStringLiteral("1");
        employer.tid = QStringLiteral("561234567");
        report.account = QStringLiteral("0012345");
        report.rate = rate("0.01");
        report.months = {8, 9, 10};
        report.item2 = usd("12345.67");
        report.item4 = usd("12345.67");
        report.item5 = usd("123.46");
        report.item9 = usd("123.46");
        report.signerName = QStringLiteral("ANN OWNER");
        report.signerPhone = QStringLiteral("9195551234");
        report.signatureDate = QStringLiteral("04/05/21");
    }
    // Returns pointers to the fixture and to the caller's list, so both must outlive the result. A
    // later change to the report is seen by the next compose call.
    NorthCarolinaPrint print(const std::vector<EmployeeRow>& rows, int quarter = 1) {
        return {&report, &employer, &rows, quarter, &values};
    }
};

// Counts employee rows by the one text each has at x = 2.3. The comparison is exact, so moving
// that column means changing this value.
int rowsOn(const printing::Page& page) {
    int n = 0;
    for (const printing::PlacedText& t : page.texts) n += t.xInch == 2.3 ? 1 : 0;
    return n;
}

// The form takes the first 10 rows and each continuation page up to 22 more, so 60 rows split into
// 10 + 22 + 22 + 6. With 10 or fewer there is still one continuation page, empty and with a total
// of 0.00. Totals cover one page only.
TEST(NorthCarolina, FormAndContinuationPaging) {
    struct Case {
        int rows;
        int onForm;
        std::vector<int> continuation;  // rows on each 101-B page, numbered from 2
        const char* formTotal;
    } cases[] = {
        {8, 8, {0}, "802.00"},
        {10, 10, {0}, "1002.50"},
        {11, 10, {1}, "1002.50"},
        {32, 10, {22}, "1002.50"},
        {33, 10, {22, 1}, "1002.50"},
        {60, 10, {22, 22, 6}, "1002.50"},
    };
    for (const Case& c : cases) {
        NcFixture f;
        const auto list = rows(c.rows);
        const printing::Document form = composeNcui101(f.print(list));
        ASSERT_EQ(form.pages.size(), 1u);
        EXPECT_EQ(rowsOn(form.pages[0]), c.onForm) << c.rows;
        EXPECT_EQ(form.pages[0].at(7.7, 9.6)->text.trimmed(), QString::fromLatin1(c.formTotal)) << c.rows;
        const printing::Document cont = composeNcui101B(f.print(list));
        ASSERT_EQ(cont.pages.size(), c.continuation.size()) << c.rows;
        for (size_t p = 0; p < cont.pages.size(); ++p) {
            EXPECT_EQ(rowsOn(cont.pages[p]), c.continuation[p]) << c.rows;
            // The form itself is page 1, so the continuation starts at 2.
            EXPECT_EQ(cont.pages[p].at(5.8, 1.4)->text, QString::number(p + 2)) << c.rows;
            // Worked out in cents to stay exact: 22 rows give 22 x 10025 = 220550, or 2205.50.
            EXPECT_EQ(cont.pages[p].at(7.7, 9.7)->text.trimmed(),
                      Money::fromCents(10025LL * c.continuation[p]).toString(2))
                << c.rows;
        }
    }
}

TEST(NorthCarolina, GoldenFormsWithAndWithoutTheAddress) {
    NcFixture f;
    // Twelve rows put 10 on the form and 2 on the continuation, so both golden files have
    // employees.
    const auto list = rows(12);
    ovaft::testing::expectGolden(composeNcui101(f.print(list)), QStringLiteral("nc_101_address"));
    f.report.printNameAndAddress = false;
    const printing::Document bare = composeNcui101(f.print(list));
    EXPECT_EQ(bare.pages[0].at(1.2, 1.668), nullptr);
    ovaft::testing::expectGolden(bare, QStringLiteral("nc_101"));
    ovaft::testing::expectGolden(composeNcui101B(f.print(list, 5)), QStringLiteral("nc_101b_q5"));
    EXPECT_EQ(bare.pages[0].background, QStringLiteral("NCUI_101.wmf"));
}

}  // namespace
