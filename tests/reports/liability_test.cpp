/*
 * Checks how wages are divided at a wage base and how those parts become the rows, rates, totals
 * and statistics of the tax liability report. The tests write an employer, employees and pay
 * records into a fresh database, run extractTaxLiability() for a date range and compare the result
 * with amounts worked out by hand. Pay records must be added in date order, because the fixture
 * carries quarter and year totals from one to the next. The date checks and the JSON key rule at
 * the end need no database.
 */
#include "fixture.h"
#include "reports/taxliability.h"

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;

// Covers splitWages() alone. In each case taxable plus excess equals the wages, and the third
// argument carries the wages already counted from one call to the next. With a base of 7000.00 and
// 6500.00 counted, 500.00 of room is left, so 800.00 splits into 500.00 and 300.00.
TEST(WageSplit, CasesOfTheBase) {
    struct Case {
        const char* wages;
        const char* base;
        const char* counted;
        const char* taxable;
        const char* excess;
        const char* countedAfter;
    } cases[] = {
        {"500.00", "0", "9999.00", "500.00", "0.00", "10499.00"},   // no base: all taxable
        {"500.00", "7000.00", "7000.00", "0.00", "500.00", "7000.00"},   // already at the base
        {"500.00", "7000.00", "8000.00", "0.00", "500.00", "8000.00"},   // past the base
        {"8000.00", "7000.00", "0.00", "7000.00", "1000.00", "7000.00"}, // one period reaches it
        {"800.00", "7000.00", "6500.00", "500.00", "300.00", "7000.00"}, // crosses it
        {"500.00", "7000.00", "6500.00", "500.00", "0.00", "7000.00"},   // meets it exactly
        {"400.00", "7000.00", "6500.00", "400.00", "0.00", "6900.00"},   // below
    };
    for (const Case& c : cases) {
        // A new variable for each case, because the call changes it. It stops at the base once
        // that is reached, stays as it is when already past it, and keeps growing when there is no
        // base.
        Money counted = usd(c.counted);
        const Split s = splitWages(usd(c.wages), usd(c.base), counted);
        EXPECT_EQ(s.taxable, usd(c.taxable)) << c.wages << " " << c.base << " " << c.counted;
        EXPECT_EQ(s.excess, usd(c.excess)) << c.wages << " " << c.base << " " << c.counted;
        EXPECT_EQ(counted, usd(c.countedAfter)) << c.wages << " " << c.base << " " << c.counted;
    }
}

class Liability : public ::testing::Test {
protected:
    // Opens the database anew on each call, so records added since the last call are seen.
    // Employer 1 is the number addEmployer() gives by default.
    TaxLiability run(const QDate& from, const QDate& to) {
        auto d = db.open();
        return *extractTaxLiability(d, 1, {from, to}, EmployeeSequence::Entry);
    }
    // Finds a row by its printed label. The reference points into t, so t must be a variable that
    // outlives it and not a temporary result. An unknown label throws, which gtest reports as a
    // failed test.
    const LiabilityRow& row(const TaxLiability& t, const QString& tax) {
        for (const LiabilityRow& r : t.rows)
            if (r.tax == tax) return r;
        throw std::logic_error("no row");
    }
    ReportDb db;
};

TEST_F(Liability, SocialSecurityBaseReachedBeforeFromLeavesOnlyExcess) {
    db.addEmployer();
    db.addEmployee(Person{});
    // This record lies before From and is not reported itself, yet it uses up the whole base of
    // 142800.00. Without it the 1000.00 paid in April would be fully taxable.
    db.addPay(1, QDate(2021, 3, 1), ReportDb::wages(usd("142800.00")));
    db.addPay(1, QDate(2021, 4, 15), ReportDb::wages(usd("1000.00")));
    const TaxLiability t = run(QDate(2021, 4, 1), QDate(2021, 6, 30));
    ASSERT_EQ(t.employees.size(), 1u);
    EXPECT_EQ(t.employees[0].ee.ssTaxable, Money());
    EXPECT_EQ(t.employees[0].ee.ssExcess, usd("1000.00"));
    // FUTA: its base was reached in the first quarter too.
    EXPECT_EQ(t.employees[0].er.futaTaxable, Money());
    // The FUTA base is 7000.00 in the fixture, far below the 142800.00 paid in March.
    EXPECT_EQ(t.employees[0].er.futaExcess, usd("1000.00"));
    EXPECT_EQ(row(t, QStringLiteral("Soc Sec")).grossA, Money());
}

// The fifth quarter follows the dates: 2021 records leave no starting point
// for 2022, the 2022 base is 147,000.00 whatever the employee's own says.
TEST_F(Liability, FifthQuarterByDatesStartsAgainWithTheNextYearBase) {
    db.addEmployer();
    db.addEmployee(Person{});
    db.addPay(1, QDate(2021, 12, 15), ReportDb::wages(usd("142800.00")));
    db.addPay(1, QDate(2022, 1, 15), ReportDb::wages(usd("146000.00")));
    db.addPay(1, QDate(2022, 2, 15), ReportDb::wages(usd("2000.00")));
    const TaxLiability q5 = run(QDate(2022, 1, 1), QDate(2022, 3, 31));
    // January takes 146000.00 of the 147000.00, which leaves 1000.00 of room. February's 2000.00
    // then splits into 1000.00 taxable and 1000.00 excess. Had the December wages been carried
    // over, nothing would be taxable.
    EXPECT_EQ(q5.employees[0].ee.ssTaxable, usd("147000.00"));
    EXPECT_EQ(q5.employees[0].ee.ssExcess, usd("1000.00"));
    const LiabilityRow& ss = row(q5, QStringLiteral("Soc Sec"));
    EXPECT_EQ(ss.maxA, usd("147000.00"));
    EXPECT_EQ(ss.maxB, usd("147000.00"));
    EXPECT_EQ(ss.rateB, programValues().nextYearQ1EmployeeSocialSecurityRate);

    // Across the year change the 2022 records start from 0 again.
    const TaxLiability across = run(QDate(2021, 12, 1), QDate(2022, 3, 31));
    // December fills the 2021 base on its own and the 2022 records fill the 2022 base, so the
    // taxable wages are the sum of two bases. The excess is still only February's 1000.00.
    EXPECT_EQ(across.employees[0].ee.ssTaxable, usd("142800.00") + usd("147000.00"));
    EXPECT_EQ(across.employees[0].ee.ssExcess, usd("1000.00"));
    // The row has room for a single base, and for a range that opens in 2021 it shows that year's,
    // even though the amounts used both.
    EXPECT_EQ(row(across, QStringLiteral("Soc Sec")).maxB, usd("142800.00"));
}

TEST_F(Liability, AdditionalMedicareStartsFromTheWagesBeforeFrom) {
    db.addEmployer();
    db.addEmployee(Person{});
    db.addPay(1, QDate(2021, 3, 1), ReportDb::wages(usd("199000.00")));
    db.addPay(1, QDate(2021, 4, 15), ReportDb::wages(usd("3000.00")));
    const TaxLiability t = run(QDate(2021, 4, 1), QDate(2021, 6, 30));
    // 199000.00 is already counted before From, so 1000.00 is left up to 200000.00 and the other
    // 2000.00 lies above it. The two fields do not overlap: the wages above the limit are not part
    // of mcWages.
    EXPECT_EQ(t.employees[0].ee.mcWages, usd("1000.00"));
    EXPECT_EQ(t.employees[0].ee.mcOver200k, usd("2000.00"));
    const LiabilityRow& mc = row(t, QStringLiteral("Medicare"));
    EXPECT_EQ(mc.totalA, usd("3000.00"));
    EXPECT_EQ(mc.taxableA, usd("3000.00"));
    // The employer pays the plain rate on everything, 3000.00 x 0.0145 = 43.50. The higher rate
    // above the limit is only on the employee side.
    EXPECT_EQ(mc.grossA, usd("43.50"));
    // 1000.00 x 0.0145 + 2000.00 x 0.0235
    EXPECT_EQ(mc.grossB, usd("14.50") + usd("47.00"));
}

TEST_F(Liability, EmployerWageFigureFallsBackToFederalWages) {
    db.addEmployer();
    Person p;
    p.mcWithheld = false;
    db.addEmployee(p);
    payroll::PayAmounts noMedicare;
    // The first record has no Social Security or Medicare wages and the second no FUTA wages.
    // Neither sets state wages, so a state wage figure can only come from another field of the
    // record.
    noMedicare.fit = noMedicare.futa = usd("2500.00");
    db.addPay(1, QDate(2021, 2, 1), noMedicare);
    payroll::PayAmounts noFuta = ReportDb::wages(usd("300.00"));
    noFuta.futa = Money();
    db.addPay(1, QDate(2021, 2, 15), noFuta);
    const TaxLiability t = run(QDate(2021, 1, 1), QDate(2021, 3, 31));
    const EmployerSide& er = t.employees[0].er;
    EXPECT_EQ(er.futaTaxable, usd("2500.00"));
    // The two records together are 2800.00 and stay below the base of 7000.00, so this excess does
    // not come from reaching the base.
    EXPECT_EQ(er.futaExcess, usd("300.00"));  // a record without FUTA wages adds only excess
    // Both records count in full, 2500.00 + 300.00, although no state wages were entered.
    EXPECT_EQ(er.sitWages, usd("2800.00"));
    // The second record does carry 300.00 of Medicare wages; the employee's own withholding flag
    // keeps them out.
    EXPECT_EQ(t.employees[0].ee.mcWages, Money());  // not withheld: no Medicare wages
    // Only the taxable part is charged: 2500.00 x 0.006 = 15.00.
    EXPECT_EQ(row(t, QStringLiteral("FUTA")).grossA, usd("15.00"));
}

TEST_F(Liability, OtherKindLeftOutAndCountsKept) {
    db.addEmployer();
    db.addEmployee(Person{});
    Person other;
    other.eeno = 2;
    // The employer is of kind "R". The fixture writes "R" on every pay record, so this employee
    // can only be left out by the kind on the employee's own record, and the 900.00 goes with it.
    other.type = QStringLiteral("A");
    db.addEmployee(other);
    db.addPay(1, QDate(2021, 1, 15), ReportDb::wages(usd("100.00")));
    db.addPay(1, QDate(2021, 4, 15), ReportDb::wages(usd("100.00")));
    db.addPay(2, QDate(2021, 1, 15), ReportDb::wages(usd("900.00")));
    const TaxLiability t = run(QDate(2021, 1, 1), QDate(2021, 3, 31));
    ASSERT_EQ(t.employees.size(), 1u);
    EXPECT_EQ(t.eeTotals.fitWages, usd("100.00"));
    // One record remains: the April one is after To, and the other employee's record does not
    // count.
    EXPECT_EQ(t.statistics.payRecords, 1);
    EXPECT_EQ(t.statistics.active, 1);
}

// Which bases and rates the liability rows show, by flag, base and rate.
TEST_F(Liability, RowsShowBasesAndRatesByTheirFlags) {
    // The same flag, base and rate are given to the employer and the employee side. With the flag
    // on and a rate of 0 the two differ: the employer shows 0.000000, while the employee shows
    // 9.999999, the mark for a variable rate. With the flag off, base and rate are shown as zero
    // whatever is stored.
    struct Case {
        const char* flag;
        const char* base;
        const char* pct;
        const char* maxShown;
        const char* erRate;
        const char* eeRate;
    } cases[] = {
        {"Y", "9000.00", "0.027", "9000.00", "0.027000", "0.027000"},
        {"Y", "0", "0.027", "0.00", "0.027000", "0.027000"},
        {"Y", "9000.00", "0", "9000.00", "0.000000", "9.999999"},
        {"N", "9000.00", "0.027", "0.00", "0.000000", "0.000000"},
    };
    for (const Case& c : cases) {
        // A database for each case, because the settings belong to employer 1 and each case needs
        // that employer with other values.
        ReportDb fresh;
        const QString flag = QString::fromLatin1(c.flag), base = QString::fromLatin1(c.base),
                      pct = QString::fromLatin1(c.pct);
        fresh.addEmployer(QStringLiteral("TX"), {{"ER_SUI_FLG", flag}, {"ER_SUI_UPL", base}, {"ER_SUI_PCT", pct},
                                                 {"EE_SUI_FLG", flag}, {"EE_SUI_UPL", base}, {"EE_SUI_PCT", pct}});
        fresh.addEmployee(Person{});
        payroll::PayAmounts a = ReportDb::wages(usd("1000.00"));
        a.sui = usd("1000.00");
        fresh.addPay(1, QDate(2021, 1, 15), a);
        auto d = fresh.open();
        const TaxLiability t = *extractTaxLiability(d, 1, {QDate(2021, 1, 1), QDate(2021, 3, 31)}, EmployeeSequence::Entry);
        const ReportTable table = liabilityTable(t);
        // The row is taken by position, and the label is asserted next so that a changed row order
        // fails here and not in the amounts. The same index is used for t.rows below.
        const QStringList& sui = table.rows[6];
        ASSERT_EQ(sui[0], QStringLiteral("St Unemp."));
        EXPECT_EQ(sui[table.columnOf(QStringLiteral("A. Max Wages"))], QLatin1String(c.maxShown)) << c.flag << c.base << c.pct;
        EXPECT_EQ(sui[table.columnOf(QStringLiteral("B. Max Wages"))], QLatin1String(c.maxShown)) << c.flag << c.base << c.pct;
        EXPECT_EQ(sui[table.columnOf(QStringLiteral("A. Rate"))], QLatin1String(c.erRate)) << c.flag << c.base << c.pct;
        EXPECT_EQ(sui[table.columnOf(QStringLiteral("B. Rate * "))], QLatin1String(c.eeRate)) << c.flag << c.base << c.pct;
        // The employer owes the tax only with the flag on and a rate above zero: 1000.00 x 0.027 =
        // 27.00. This compares text, so a zero rate in the cases must be written exactly as "0".
        const bool erOn = flag == QLatin1String("Y") && pct != QLatin1String("0");
        EXPECT_EQ(t.rows[6].grossA, erOn ? usd("27.00") : Money()) << c.flag << c.base << c.pct;
        EXPECT_EQ(t.rows[6].taxableA, erOn ? usd("1000.00") : Money()) << c.flag << c.base << c.pct;
    }
}

TEST_F(Liability, TotalRowAddsEveryGross) {
    db.addEmployer();
    db.addEmployee(Person{});
    payroll::PayAmounts a = ReportDb::wages(usd("1000.00"));
    // Federal income tax is the only withheld amount on the record. The employees' 62.00 and 14.50
    // in the total are therefore worked out from wages and rates and not read from it.
    a.fitwh = usd("100.00");
    db.addPay(1, QDate(2021, 1, 15), a);
    const TaxLiability t = run(QDate(2021, 1, 1), QDate(2021, 3, 31));
    ASSERT_EQ(t.rows.size(), 11u);
    const LiabilityRow& total = t.rows.back();
    EXPECT_EQ(total.tax, QStringLiteral("Total liability"));
    // FUTA 6.00 + SS 62.00 + MC 14.50 for the employer; FIT 100.00 + SS 62.00 + MC 14.50 for the employees
    EXPECT_EQ(total.grossA, usd("82.50"));
    EXPECT_EQ(total.grossB, usd("176.50"));
    // The net is both sides together, 82.50 + 176.50.
    EXPECT_EQ(total.net, usd("259.00"));
    // The first row is federal income tax, which has no single rate because its amount comes from
    // the records.
    EXPECT_TRUE(isVariableRate(t.rows[0].rateB));
}

// Employment statistics: hire and separation against the three 12ths and To.
TEST_F(Liability, StatisticsByHireAndSeparation) {
    // The first three numbers say whether the employee counts on the 12th of January, February and
    // March, and the last one whether on 03/31. Both ends are included: hired on the 12th counts,
    // and so does separated on the 12th. An invalid QDate is stored by the fixture as 01/01/0001
    // and has to be read as no date.
    struct Case {
        QDate hired, separated;
        int m1, m2, m3, lastDay;
    } cases[] = {
        {QDate(2015, 1, 1), QDate(), 1, 1, 1, 1},               // there all quarter
        {QDate(), QDate(), 1, 1, 1, 1},                         // no dates at all
        {QDate(2021, 2, 12), QDate(), 0, 1, 1, 1},              // hired on the second 12th
        {QDate(2021, 2, 13), QDate(), 0, 0, 1, 1},
        {QDate(2021, 3, 31), QDate(), 0, 0, 0, 1},              // hired on the last day
        {QDate(2021, 4, 1), QDate(), 0, 0, 0, 0},               // hired after To
        {QDate(2015, 1, 1), QDate(2021, 2, 11), 1, 0, 0, 0},    // separated before the second 12th
        {QDate(2015, 1, 1), QDate(2021, 3, 12), 1, 1, 1, 0},    // separated on the third 12th
        {QDate(2015, 1, 1), QDate(2020, 12, 31), 0, 0, 0, 0},   // separated before From
        {QDate(2015, 1, 1), QDate(2021, 4, 2), 1, 1, 1, 1},     // separated after To
    };
    int n = 0;
    for (const Case& c : cases) {
        ReportDb fresh;
        fresh.addEmployer();
        Person p;
        p.hired = c.hired;
        p.separated = c.separated;
        // With sex "F" and insured "Y" set, the women's and insured counts of the third month must
        // follow the plain count in each case. No pay record is added, so these counts rest on the
        // employee's dates alone.
        p.sex = QStringLiteral("F");
        p.insured = QStringLiteral("Y");
        fresh.addEmployee(p);
        auto d = fresh.open();
        const TaxLiability t = *extractTaxLiability(d, 1, {QDate(2021, 1, 1), QDate(2021, 3, 31)}, EmployeeSequence::Entry);
        const LiabilityStatistics& s = t.statistics;
        EXPECT_TRUE(s.apply);
        EXPECT_EQ(s.month1, c.m1) << "case " << n;
        EXPECT_EQ(s.month2, c.m2) << "case " << n;
        EXPECT_EQ(s.month3, c.m3) << "case " << n;
        EXPECT_EQ(s.month3Women, c.m3) << "case " << n;
        EXPECT_EQ(s.month3Insured, c.m3) << "case " << n;
        EXPECT_EQ(s.lastDay, c.lastDay) << "case " << n;
        // Stays 1 even for the employee separated before From, so this count does not follow the
        // two dates.
        EXPECT_EQ(s.active, 1);
        ++n;
    }
}

TEST_F(Liability, StatisticsDoNotApplyOffAQuarterStart) {
    db.addEmployer();
    db.addEmployee(Person{});
    db.addPay(1, QDate(2021, 2, 1), ReportDb::wages(usd("10.00")));
    // From is two weeks into the quarter, so the monthly counts are switched off and stay 0. The
    // pay record count and the active count are still filled.
    const TaxLiability off = run(QDate(2021, 1, 15), QDate(2021, 3, 31));
    EXPECT_FALSE(off.statistics.apply);
    EXPECT_EQ(off.statistics.month1 + off.statistics.month3 + off.statistics.lastDay, 0);
    EXPECT_EQ(off.statistics.payRecords, 1);
    EXPECT_EQ(off.statistics.active, 1);
    // To is not the end of a quarter here, yet the statistics apply: the start date decides. The
    // fifth quarter counts as a quarter start too.
    const TaxLiability q5 = run(QDate(2022, 1, 1), QDate(2022, 2, 28));
    EXPECT_TRUE(q5.statistics.apply);
    EXPECT_EQ(q5.statistics.month1, 1);
}

TEST(LiabilityDates, ChecksAndCaptions) {
    // No ReportDb is built in this test, and it is the one that otherwise fills these values, so
    // the year limits must be set here first.
    fillProgramValues(programValues());
    // The bad dates lie just outside the limits: 12/31/20 is one day too early and 04/01/22 one
    // day too late. Equal dates are allowed. For an out-of-range From the caption ends in two
    // points and for To in three, so the captions are not to be evened out. A From later than To
    // is blamed on the To box.
    struct Case {
        const char* from;
        const char* to;
        bool ok;
        const char* text;
        const char* caption;
        bool fromBox;
    } cases[] = {
        {"01/01/21", "03/31/21", true, "", "", false},
        {"03/31/21", "03/31/21", true, "", "", false},
        {"13/01/21", "03/31/21", false, "Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct...", true},
        {"01/01/21", "xx", false, "Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct...", false},
        {"12/31/20", "03/31/21", false, "Date must be in range from 01/01/21 to 03/31/22", "Date out of range for reporting in 2021..", true},
        {"01/01/21", "04/01/22", false, "Date must be in range from 01/01/21 to 03/31/22", "Date out of range for reporting in 2021...", false},
        {"03/31/21", "01/01/21", false, "\"From date\" must be earlier than \"To date\" ", "Date out of range for reporting in 2021...", false},
    };
    for (const Case& c : cases) {
        const period::PeriodCheck check = checkLiabilityDates(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(check.ok(), c.ok) << c.from << " " << c.to;
        // Accepted dates end here, as the message and the failed box are only looked at for a
        // refusal.
        if (c.ok) continue;
        EXPECT_EQ(check.message.text, QLatin1String(c.text));
        EXPECT_EQ(check.message.caption, QLatin1String(c.caption));
        EXPECT_EQ(check.message.style, MsgStyle::Warning);
        EXPECT_EQ(*check.failedBox == period::PeriodBox::From, c.fromBox) << c.from << " " << c.to;
    }
    // The withheld report's From caption keeps its three points.
    EXPECT_EQ(checkWithheldDates(QStringLiteral("12/31/20"), QStringLiteral("01/31/21")).message.caption,
              QStringLiteral("Date out of range for reporting in 2021..."));
}

// Letters become lower case, and a run of points and blanks becomes one underscore, so "A. Max"
// gives "a_max". Slashes, quotes and asterisks vanish, and nothing is left at the end: "B. Rate *
// " gives "b_rate". The JSON rows are read by these keys, so changing a column head changes the
// key as well.
TEST(ReportKeys, HeadsBecomeKeys) {
    EXPECT_EQ(jsonKeyOf(QStringLiteral("A. Max Wages")), QStringLiteral("a_max_wages"));
    EXPECT_EQ(jsonKeyOf(QStringLiteral("FIT w/h")), QStringLiteral("fit_wh"));
    EXPECT_EQ(jsonKeyOf(QStringLiteral("MC wages GT 200K")), QStringLiteral("mc_wages_gt_200k"));
    EXPECT_EQ(jsonKeyOf(QStringLiteral("B. Rate * ")), QStringLiteral("b_rate"));
    EXPECT_EQ(jsonKeyOf(QStringLiteral("\"Other\" w/h")), QStringLiteral("other_wh"));
}

}  // namespace
}  // namespace ovaft::reports
