/*
 * Checks the arithmetic behind the state reports on two levels. Tables of amounts and dates first
 * try the base and month rules as plain functions; the EngineTest cases then store pay records and
 * let computeQuarter turn them into employee rows, sums and month counts. Wages paid in From's
 * year but before From count as prior wages, so the dates of the pay calls decide how much of the
 * base is left. What differs between states is set in a StateDescription: a test copies the
 * default one, changes a setting and runs the same data again.
 */
#include "returns/state/stateengine.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// The columns are the record's wages, the wages before it, the base and the expected taxable part;
// a base of 0 means no base. That is looked at before the sign, so -50 stays -50 without a base
// while -100 below a base gives 0. A record that crosses the base is taxed up to it: 9000 - 8800 =
// 200 of the 400.
TEST(StateRules, PerRecordLimitInItsTestOrder) {
    struct Case {
        const char *w, *p, *b, *taxable;
    } cases[] = {
        {"500", "0", "0", "500"},          // no base: everything
        {"-50", "0", "0", "-50"},          // ... a negative record too
        {"300", "9000", "9000", "0"},      // base already reached
        {"9500", "0", "9000", "9000"},     // one record above the base
        {"300", "8500", "9000", "300"},    // below
        {"400", "8800", "9000", "200"},    // reaches the base mid-quarter
        {"200", "8800", "9000", "200"},    // exactly to the base
        {"-100", "500", "9000", "0"},      // negative below the base: not taxable
        {"-100", "9500", "9000", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(perRecordTaxable(usd(c.w), usd(c.p), usd(c.b)), usd(c.taxable)) << c.w << " " << c.p << " " << c.b;
    }
}

// The first two columns are the quarter's wages and the year's wages including that quarter, so
// the prior wages are their difference. The two rules part when the quarter is negative: for -200
// and 8800 the prior wages are 9000 and the year-to-date rule finds the base used up, while the
// split sees a year below the base and keeps -200 taxable. In every row the split's taxable and
// excess add up to the quarter.
TEST(StateRules, YearToDateRuleAndTheGenericSplitDifferForANegativeQuarter) {
    struct Case {
        const char *q, *y, *b, *ytdTaxable, *splitTaxable, *splitExcess;
    } cases[] = {
        {"1000", "1000", "0", "1000", "1000", "0"},       // no base
        {"1000", "10000", "9000", "0", "0", "1000"},      // prior exactly the base
        {"1000", "9000", "9000", "1000", "1000", "0"},    // year exactly the base
        {"1000", "9500", "9000", "500", "500", "500"},    // base reached this quarter
        {"300", "5000", "9000", "300", "300", "0"},
        {"-200", "8800", "9000", "0", "-200", "0"},       // negative quarter: earlier wages reach the base, the split keeps it taxable
        {"-200", "9100", "9000", "0", "0", "-200"},       // ... above the base: excess lowered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.q) + " " + c.y + " " + c.b);
        EXPECT_EQ(yearToDateTaxable(usd(c.q), usd(c.y), usd(c.b)), usd(c.ytdTaxable));
        const WageSplit s = splitQuarterAtBase(usd(c.q), usd(c.y), usd(c.b));
        EXPECT_EQ(s.taxable, usd(c.splitTaxable));
        EXPECT_EQ(s.excess, usd(c.splitExcess));
    }
}

TEST(StateRules, TwelfthOfTheMonth) {
    ProgramValues v;
    fillProgramValues(v);
    using M = std::array<bool, 3>;
    const QDate none;
    // Unset from and to stand for the first quarter of 2021. A month counts when the employee was
    // hired before its 12th and not separated before its 12th, so the 12th itself counts for a
    // separation but not for a hire: hired January 20 and separated March 1 leaves February alone.
    // 1940-01-01 and 0001-01-01 mean no separation and 2039-12-31 means no hire date, while
    // 1940-01-02 and 2039-12-30 are taken as real dates.
    struct Case {
        QDate hired, separated, from, to;
        M months;
        const char* what;
    } q1[] = {
        {none, none, {}, {}, {true, true, true}, "no dates"},
        {QDate(2021, 1, 12), none, {}, {}, {false, true, true}, "hired on the first 12th"},
        {QDate(2021, 1, 11), none, {}, {}, {true, true, true}, "hired the day before"},
        {QDate(2021, 3, 12), none, {}, {}, {false, false, false}, "hired on the last 12th"},
        {QDate(2020, 12, 1), none, {}, {}, {true, true, true}, "hired before From"},
        {QDate(2021, 4, 2), none, {}, {}, {false, false, false}, "hired after To"},
        {none, QDate(2021, 2, 11), {}, {}, {true, false, false}, "separated before the second 12th"},
        {none, QDate(2021, 2, 12), {}, {}, {true, true, false}, "separated on the second 12th"},
        {none, QDate(2021, 4, 5), {}, {}, {true, true, true}, "separated after To"},
        {none, QDate(2020, 12, 15), {}, {}, {false, false, false}, "separated before From"},
        {QDate(2021, 1, 20), QDate(2021, 3, 1), {}, {}, {false, true, false}, "hired and separated inside"},
        {none, QDate(1940, 1, 1), {}, {}, {true, true, true}, "separation sentinel 1940-01-01"},
        {none, QDate(1940, 1, 2), {}, {}, {false, false, false}, "a real separation after it"},
        {none, QDate(1, 1, 1), {}, {}, {true, true, true}, "separation 0001-01-01"},
        {QDate(2039, 12, 31), none, {}, {}, {true, true, true}, "hire sentinel 2039-12-31"},
        {QDate(2039, 12, 30), none, {}, {}, {false, false, false}, "a real hire before it, after To"},
        {QDate(2022, 2, 1), none, QDate(2022, 1, 1), QDate(2022, 3, 31), {false, true, true}, "quarter 5"},
        {QDate(2021, 11, 12), none, QDate(2021, 10, 1), QDate(2021, 12, 31), {false, false, true}, "quarter 4"},
    };
    for (const Case& c : q1) {
        const QDate from = c.from.isValid() ? c.from : QDate(2021, 1, 1);
        const QDate to = c.to.isValid() ? c.to : QDate(2021, 3, 31);
        EXPECT_EQ(countedMonths(c.hired, c.separated, from, to, v), c.months) << c.what;
    }
}

class EngineTest : public ovaft::testing::StateDbTest {
protected:
    // An unset date falls back to the selected quarter's own limit, and without d the member
    // description is used.
    StateComputation run(int rno, int quarter, QDate from = {}, QDate to = {},
                         const StateDescription* d = nullptr) {
        const StateDescription& desc = d ? *d : description;
        const auto employer = readStateEmployer(*db, rno);
        EXPECT_TRUE(employer.has_value());
        const StateInput input = readStateInput(*db, rno, period::EmployeeSequence::Entry, desc);
        StateQuarter q{quarter, from, to};
        if (!from.isValid()) q.from = period::quarterStart(values, quarter);
        if (!to.isValid()) q.to = period::quarterEnd(values, quarter);
        return computeQuarter(desc, *employer, QStringLiteral("R"), input, q, values);
    }
    StateDescription description = [] {
        StateDescription d;
        d.state = QStringLiteral("TX");
        d.caption = QStringLiteral("Texas Form C - 3");
        return d;
    }();
};

TEST_F(EngineTest, BaseReachedMidQuarterSplitsTheRecordThatCrossesIt) {
    const int rno = addEmployer("9000");
    const int e = addEmployee(rno);
    pay(e, QDate(2021, 3, 15), "8500");
    pay(e, QDate(2021, 4, 15), "300");
    pay(e, QDate(2021, 5, 15), "400");
    // The 8500 from March leaves 500 of the base. The 300 record is taxable in full, and of the
    // 400 record 200 is taxable and 200 excess.
    const StateComputation r = run(rno, 2);
    ASSERT_EQ(r.rows.size(), 1u);
    const EmployeeRow& row = r.rows[0];
    EXPECT_EQ(row.gross, usd("700"));
    EXPECT_EQ(row.taxable, usd("500"));
    EXPECT_EQ(row.excess, usd("200"));
    EXPECT_EQ(row.quarterWages, usd("700"));
    EXPECT_EQ(row.yearWages, usd("9200"));
    EXPECT_EQ(row.rowTaxable, usd("500"));
    EXPECT_EQ(r.gross, usd("700"));
    EXPECT_EQ(r.excess, usd("200"));
    EXPECT_EQ(r.taxable, usd("500"));
}

TEST_F(EngineTest, PriorWagesComeFromFromsYearInEveryQuarter) {
    // A range inside the first quarter still counts January's wages toward the base.
    const int rno = addEmployer("9000");
    const int e = addEmployee(rno);
    pay(e, QDate(2021, 1, 15), "8800");
    pay(e, QDate(2021, 2, 15), "400");
    // January's 8800 lies before From but in its year, so 200 of the 400 paid in February is still
    // under the base.
    const StateComputation r = run(rno, 1, QDate(2021, 2, 1), QDate(2021, 3, 31));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.taxable, usd("200"));
    EXPECT_EQ(r.excess, usd("200"));
    // The fifth quarter starts a new year: last year's wages are not prior wages.
    pay(e, QDate(2022, 1, 14), "500");
    // Were 2021's 9200 carried over, the base of 9000 would be used up and nothing of the 500
    // would be taxable.
    const StateComputation q5 = run(rno, 5);
    ASSERT_EQ(q5.rows.size(), 1u);
    EXPECT_EQ(q5.taxable, usd("500"));
    EXPECT_EQ(q5.rows[0].yearWages, usd("500"));
}

TEST_F(EngineTest, NotSubjectWagesGoToTheExcessOnlyWhereTheStateSaysSo) {
    const int rno = addEmployer("9000");
    const int subject = addEmployee(rno);
    const int exempt = addEmployee(rno, {.ln = QStringLiteral("ROE"), .ssn = QStringLiteral("987654321"), .subject = false});
    pay(subject, QDate(2021, 2, 1), "1000");
    pay(exempt, QDate(2021, 2, 1), "250");
    // The exempt 250 enters the excess but not the gross, so gross less excess, 750, is not the
    // taxable amount here; taxable stays 1000.
    const StateComputation tx = run(rno, 1);
    EXPECT_EQ(tx.gross, usd("1000"));
    EXPECT_EQ(tx.excess, usd("250"));
    EXPECT_EQ(tx.taxable, usd("1000"));
    EXPECT_EQ(tx.rows.size(), 2u);  // listed by its quarter wages all the same

    StateDescription kept = description;
    kept.notSubjectWagesInExcess = false;
    const StateComputation other = run(rno, 1, {}, {}, &kept);
    EXPECT_EQ(other.excess, Money());
    EXPECT_EQ(other.gross, usd("1000"));
}

TEST_F(EngineTest, FourthQuarterListsWagesEarlierInTheYear) {
    const int rno = addEmployer("9000");
    const int e = addEmployee(rno);
    pay(e, QDate(2021, 5, 1), "1200");
    // The fourth quarter lists an employee on year wages alone; the same records give the third
    // quarter no row.
    const StateComputation q4 = run(rno, 4);
    ASSERT_EQ(q4.rows.size(), 1u);
    EXPECT_EQ(q4.rows[0].quarterWages, Money());
    EXPECT_EQ(q4.rows[0].yearWages, usd("1200"));
    EXPECT_EQ(q4.rows[0].months, (std::array<bool, 3>{}));  // no record in the range: no month
    EXPECT_TRUE(run(rno, 3).rows.empty());
}

TEST_F(EngineTest, MonthCountsTakeEveryEmployeeOfTheKindListedOrNot) {
    const int rno = addEmployer("9000");
    const int a = addEmployee(rno, {.hired = QDate(2021, 1, 12)});
    const int zero = addEmployee(rno, {.ln = QStringLiteral("ZERO"), .ssn = QStringLiteral("111111111")});
    const int other = addEmployee(rno, {.ln = QStringLiteral("HOUSE"), .ssn = QStringLiteral("222222222"),
                                        .tpyr = QStringLiteral("H")});
    pay(a, QDate(2021, 3, 1), "100");
    pay(zero, QDate(2021, 3, 1), "0");
    pay(other, QDate(2021, 3, 1), "100");
    // The first employee was hired on January 12 and so misses January. The one paid 0 is not
    // listed but has a record in the range and counts in all three months, and the one of type H
    // is left out of rows and counts alike: 1, 2, 2.
    const StateComputation r = run(rno, 1);
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.monthCounts, (std::array<int, 3>{1, 2, 2}));

    StateDescription listedOnly = description;
    listedOnly.monthCounts = MonthCountScope::ListedOnly;
    EXPECT_EQ(run(rno, 1, {}, {}, &listedOnly).monthCounts, (std::array<int, 3>{0, 1, 1}));
}

TEST_F(EngineTest, SumsRoundedAfterEveryAdditionAndFilteredEmployees) {
    const int rno = addEmployer("0");
    const int a = addEmployee(rno);
    const int b = addEmployee(rno, {.ln = QStringLiteral("SEASON"), .ssn = QStringLiteral("333333333"),
                                    .seasonal = QStringLiteral("Y")});
    pay(a, QDate(2021, 2, 1), "10.40");
    pay(b, QDate(2021, 2, 1), "10.40");
    StateDescription dollars = description;
    // sumDecimals rounds the running sum after an addition, whereas lineDecimals, used below,
    // rounds an employee's own total once. With 10.40 + 10.40 for one employee the first gives 20
    // and the second 21.
    dollars.sumDecimals = 0;
    EXPECT_EQ(run(rno, 1, {}, {}, &dollars).gross, usd("20"));  // 10 + 10, not 20.80 rounded to 21
    EXPECT_EQ(run(rno, 1).gross, usd("20.80"));
    // Lines in dollars over sums in cents: 10.40 + 10.40 = 20.80 for one
    // employee is 21; 10.40 for each of two is 10 + 10 = 20.
    StateDescription lines = description;
    lines.lineDecimals = 0;
    EXPECT_EQ(run(rno, 1, {}, {}, &lines).gross, usd("20"));
    pay(a, QDate(2021, 3, 1), "10.40");
    EXPECT_EQ(run(rno, 1, {}, {}, &lines).gross, usd("31"));  // 20.80 -> 21, then 21 + 10.40 -> 31
    EXPECT_EQ(run(rno, 1, {}, {}, &dollars).gross, usd("30"));  // 10 + 10 -> 20, then 20 + 10 -> 30

    StateDescription noSeasonal = description;
    // An employee the filter rejects is counted in passedOver and is missing from the month counts
    // too, even though they otherwise take in employees who are not listed.
    noSeasonal.include = [](const StateEmployee& e) { return e.seasonal == QLatin1String("N"); };
    const StateComputation r = run(rno, 1, {}, {}, &noSeasonal);
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.passedOver, 1);
    EXPECT_EQ(r.monthCounts, (std::array<int, 3>{1, 1, 1}));
}

TEST_F(EngineTest, RangeOutsideTheSelectedQuarterIsNoticed) {
    EXPECT_TRUE(withinSelectedQuarter({1, QDate(2021, 1, 1), QDate(2021, 3, 31)}, values));
    EXPECT_TRUE(withinSelectedQuarter({1, QDate(2021, 2, 1), QDate(2021, 2, 28)}, values));
    EXPECT_FALSE(withinSelectedQuarter({1, QDate(2021, 1, 1), QDate(2021, 4, 1)}, values));
    EXPECT_FALSE(withinSelectedQuarter({2, QDate(2021, 1, 1), QDate(2021, 3, 31)}, values));
    const MessageText w = outsideQuarterWarning(description);
    EXPECT_EQ(w.text, QStringLiteral("From/To dates are not within the selected quarter. The forms will show the selected quarter."));
    EXPECT_EQ(w.caption, QStringLiteral("Texas Form C - 3"));
    EXPECT_EQ(w.style, MsgStyle::Warning);
}

TEST_F(EngineTest, AStateAddsItsOwnColumnsSumsGroupsAndListingWithoutEngineCode) {
    // A disability limit of the state's own, as another state's description does it.
    const int rno = addEmployer("9000");
    const int a = addEmployee(rno, {.seasonal = QStringLiteral("Y")});
    const int b = addEmployee(rno, {.ln = QStringLiteral("NOPAY"), .ssn = QStringLiteral("555555555")});
    pay(a, QDate(2021, 3, 1), "100");
    pay(a, QDate(2021, 4, 1), "200");
    pay(a, QDate(2021, 5, 1), "300");
    pay(b, QDate(2021, 4, 1), "0");
    // Runs after the pay calls because the update reaches just the rows that exist by then. It
    // makes both SDI columns twice the SUI ones, which gives the expected values below.
    db->exec("UPDATE PR SET PP_SDI = PP_SUI * 2, YTD_SDI = YTD_SUI * 2;");
    StateDescription d = description;
    // The order of the names fixes the indexes used later: 0 is PP_SDI and 1 is YTD_SDI in extra,
    // extraSums and extraLast.
    d.extraPayColumns = {QStringLiteral("PP_SDI"), QStringLiteral("YTD_SDI")};
    d.extraEmployeeColumns = {QStringLiteral("SEASONAL")};
    d.groupOf = [](const StateEmployee& e) { return e.extra.value(0) == QLatin1String("Y") ? 2 : 1; };
    Money priorSdi;
    // Called for records before From, here the March one: its YTD_SDI is 100 x 2 = 200. priorSdi
    // is captured by reference and must outlive run.
    d.onPriorRecord = [&](const PayLine& r, const StateEmployee&, EmployeeRow&) { priorSdi = r.extra[1]; };
    d.listed = [](const EmployeeRow& row, int) { return row.recordsInRange; };  // every employee paid in the range
    const StateComputation r = run(rno, 2, {}, {}, &d);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].group, 2);
    EXPECT_EQ(r.rows[1].group, 1);
    EXPECT_EQ(r.rows[0].extraSums[0], usd("1000"));  // 400 + 600
    // extraLast keeps the value of the last record instead of a sum: (100 + 200 + 300) x 2 = 1200.
    EXPECT_EQ(r.rows[0].extraLast[1], usd("1200"));
    EXPECT_EQ(priorSdi, usd("200"));
}

TEST_F(EngineTest, NoEmployeesAndNoRecordsInRange) {
    const int rno = addEmployer();
    // noEmployees tells an employer without employees from one whose employees have no pay in the
    // range; the second case gives empty rows and zero month counts without setting it.
    EXPECT_TRUE(run(rno, 1).noEmployees);
    const int e = addEmployee(rno);
    pay(e, QDate(2021, 7, 1), "100");
    const StateComputation r = run(rno, 1);
    EXPECT_FALSE(r.noEmployees);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.monthCounts, (std::array<int, 3>{}));
}

}  // namespace
