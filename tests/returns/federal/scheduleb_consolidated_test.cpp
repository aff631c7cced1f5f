/*
 * Tests Schedule B from pay records to the printed page, and the consolidated 941 built from
 * several employers' saved copies. For Schedule B, extraction adds each accepted pay record's
 * liability to a cell chosen by month of the quarter and day, and the totals follow from the
 * cells. Consolidation reads no payroll here: the standard copies must already be in F941, and the
 * sum is then kept in C941. Both parts start from the employer that the fixture's SetUp enters.
 */
#include "returns/federal/consolidated941.h"
#include "returns/federal/scheduleb.h"

#include "fixture.h"

using namespace ovaft;
using namespace ovaft::federal;
using namespace ovaft::federal::test;

namespace {

// One record's liability is the income tax withheld plus both halves of the two other taxes:
// 100.00 + 2 x 62.00 + 2 x 14.50 = 253.00. The wages of 1000.00 give the same 124.00 and 29.00 at
// 12.4% and 2.9%.
const std::map<QString, const char*> kRecord = {
    {"PP_FITWH", "100.00"}, {"PP_SSWH", "62.00"}, {"PP_SS", "1000.00"}, {"PP_MCWH", "14.50"}, {"PP_MC", "1000.00"}};

class ScheduleBTest : public FederalDb {
protected:
    void SetUp() override {
        FederalDb::SetUp();
        // The consolidation test counts on this employer as its first contributor and adds only
        // numbers 2 to 5 itself.
        employer(1, "741234567");
    }
    ExtractionB extract(const char* end) {
        ScheduleBContext ctx;
        ctx.employer.key = 1;
        ctx.period = *returns::reportPeriodOf(QString::fromLatin1(end));
        ctx.employeeType = "R";
        return extractScheduleB(*db, ctx);
    }
};

}  // namespace

TEST_F(ScheduleBTest, DayCellsAndWhereTheWalkStops) {
    employee(1, 1, "100000001");
    employee(2, 1, "100000002");
    pay(1, "2021-05-14", kRecord);  // 253.00 on day 14 of month 2
    pay(2, "2021-05-14", {{"PP_FITWH", "10.00"}});  // the same day: added into the same cell
    pay(2, "2021-06-30", {{"PP_FITWH", "1.00"}});   // on the quarter end: counted
    // Past the quarter end, though it claims the quarter: the walk has stopped.
    pay(2, "2021-07-02", {{"PP_FITWH", "500.00"}}, "2", "2021");
    // The date lies inside the quarter, but the record is marked as quarter 1, so it is passed
    // over and day 1 of month 1 stays zero.
    pay(1, "2021-04-01", {{"PP_FITWH", "7.00"}}, "1", "2021");  // another quarter's record
    const ExtractionB x = extract("06/30/21");
    ASSERT_TRUE(x.refusal.empty());
    ScheduleB s = x.schedule;
    EXPECT_EQ(s.day(2, 14), m("263.00"));
    EXPECT_EQ(s.monthTotal(2), m("263.00"));
    EXPECT_EQ(s.day(3, 30), m("1.00"));
    EXPECT_EQ(s.day(1, 1), Money());
    EXPECT_EQ(s.quarterTotal, m("264.00"));
    EXPECT_EQ(x.employees, 2);

    // Refresh Total adds the month's days and the three months.
    s.day(1, 31) = m("5.00");
    refreshTotal(s, 1);
    EXPECT_EQ(s.monthTotal(1), m("5.00"));
    EXPECT_EQ(s.quarterTotal, m("269.00"));

    // Uses the extracted schedule, not the copy s changed above, so the total is still 264.00.
    const returns::JsonObject j = scheduleBJson(x.schedule);
    EXPECT_EQ(j.raw("m2_14"), "\"263.00\"");
    EXPECT_EQ(j.raw("m3_31"), "\"0.00\"");
    EXPECT_EQ(j.raw("quarter_total"), "\"264.00\"");
}

TEST_F(ScheduleBTest, SavedCopyAndThePage) {
    ScheduleB s;
    s.day(1, 1) = m("0.50");
    s.day(1, 9) = m("1234.56");
    s.day(3, 31) = m("7.00");
    s.monthTotal(1) = m("1235.06");
    s.quarterTotal = m("1242.06");
    const QDate end(2021, 9, 30);
    // An update with no row to change returns false and adds nothing; the caller has to insert.
    EXPECT_FALSE(updateScheduleB(*db, 1, end, s));
    insertScheduleB(*db, 1, end, s);
    EXPECT_EQ(*loadScheduleB(*db, 1, end), s);

    ScheduleBContext ctx;
    ctx.employer.tid = "741234567";
    ctx.employer.name = "ACME";
    ctx.period = *returns::reportPeriodOf(end);
    const printing::Document d = composeScheduleB(s, ctx);
    ASSERT_EQ(d.pages.size(), 1u);
    const printing::Page& p = d.pages[0];
    EXPECT_EQ(p.background, "vf1b17.wmf");
    EXPECT_EQ(d.title, "Print Schedule B, Form 941");
    EXPECT_EQ(p.at(2.1, 1.455)->text, "7");
    EXPECT_EQ(p.at(5.1, 1.455)->text, "7");
    EXPECT_EQ(p.at(1.9, 1.755)->text, "ACME");
    EXPECT_EQ(p.at(3.125, 2.05)->text, "1");
    EXPECT_EQ(p.at(5.9, 2.3)->text, "X");  // quarter 3
    // Days run down columns of eight, 0.25 apart, so day 9 starts the second column and day 31 is
    // the seventh row of the fourth. Dollars are right-aligned in nine characters, and a blank
    // stands where the decimal point would be.
    EXPECT_EQ(p.at(0.6, 3.8)->text, "        0 50");     // day 1, no blank dollars on Schedule B
    EXPECT_EQ(p.at(2.05, 3.8)->text, "     1234 56");    // day 9
    EXPECT_EQ(p.at(4.925, 8.15 + 6 * 0.25)->text, "        7 00");  // day 31 of month 3
    EXPECT_FALSE(p.at(4.925, 3.8 + 7 * 0.25));          // row 8 has no day 32
    EXPECT_EQ(p.at(6.7, 3.8 + 0.25)->text, "     1235 06");
    EXPECT_EQ(p.at(6.7, 10.35)->text, "     1242 06");
    EXPECT_EQ(p.at(0.6, 5.97)->text, " ");  // a zero prints a single blank
}

TEST_F(ScheduleBTest, ConsolidationSumsRegularCopiesOfTheEinOnly) {
    employer(2, "741234567", "R", "OK");
    employer(3, "741234567", "A", "KS");  // agricultural: ignored
    employer(4, "741234567", "R", "NM");  // no copy for the quarter: nothing
    employer(5, "999999999", "R", "TX");  // another EIN
    const QDate end(2021, 6, 30);
    auto copy = [&](int rno, const char* line2, const char* line5d, const char* line11e, const char* line13c) {
        Form941 f;
        f.line1 = rno;
        f.line2 = m(line2);
        f.line5d1 = m(line5d);
        f.line11e = m(line11e);
        f.line13c = m(line13c);
        f.line19 = m("1.00");
        insertForm941(*db, CopyTable::F941, rno, end, f);
    };
    copy(1, "10000.00", "1234.56", "10.00", "2.00");
    copy(2, "5500.50", "100.10", "5.00", "3.00");
    copy(3, "99.00", "99.00", "99.00", "99.00");
    copy(5, "77.00", "77.00", "77.00", "77.00");
    const Consolidation c = consolidate941(*db, "741234567", end);
    ASSERT_EQ(c.contributions.size(), 2u);
    EXPECT_EQ(c.contributions[1].state, "OK");
    EXPECT_EQ(c.total.line1, 3);
    EXPECT_EQ(c.total.line2, m("15500.50"));
    EXPECT_EQ(c.total.line5d1, m("1334.66"));
    EXPECT_EQ(c.total.line11e, m("15.00"));
    EXPECT_EQ(c.total.line13c, m("5.00"));

    // A saved consolidated copy takes the lines it has no column for from the
    // standard copies again, so a recomputation keeps them.
    OpenedC941 o = openConsolidated941(*db, 1, "TX", end, true);
    ASSERT_TRUE(o.refusal.empty());
    EXPECT_EQ(o.state, returns::CopyState::New);
    EXPECT_EQ(o.form.line11g, m("15.00"));
    EXPECT_EQ(o.form.line13g, m("5.00"));
    // The first opening wrote the C941 row, so this one finds a working copy and must still arrive
    // at the same sums.
    o = openConsolidated941(*db, 1, "TX", end, true);
    EXPECT_EQ(o.state, returns::CopyState::Working);
    EXPECT_EQ(o.form.line13c, m("5.00"));
    EXPECT_EQ(o.form.line19, m("2.00"));
    EXPECT_EQ(o.form.line11e, m("15.00"));
    EXPECT_EQ(o.form.line13i, m("5.00"));
    EXPECT_EQ(count("C941"), 1);

    const QString json = consolidated941Json(o).toJson(false);
    EXPECT_NE(json.indexOf("\"contributors\":[{\"employer\":1,\"state\":\"TX\""), -1) << json.toStdString();
    EXPECT_NE(json.indexOf("{\"name\":\"TOTAL\""), -1);
}
