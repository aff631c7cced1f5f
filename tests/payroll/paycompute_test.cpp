/*
 * Checks the payroll arithmetic on hand-worked amounts: capping wages at a yearly limit, computing
 * a whole pay record, adding up quarter and year totals, and limiting later records again. The
 * helpers build a usual employee and records for a given day, and each table row changes just what
 * it is about. In the main table, `setup` alters the inputs, computePayRecord() works on them, and
 * the named expectations plus an optional further check look at the result. Amounts are Money
 * values parsed from text, so comparisons are exact to the cent.
 */
#include "payroll/paycompute.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ovaft;
using namespace ovaft::payroll;

namespace {

// The parse result is used without a check, so the text has to be a valid amount; the same holds
// for r().
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
Rate r(const char* text) { return *Rate::parse(QString::fromLatin1(text)); }

// Four decimals make a fraction of a cent visible in a failure message, where two would show
// equal-looking amounts.
std::string show(Money v) { return v.toString(4).toStdString(); }

// Social security and Medicare withheld at the usual rates; nothing else.
EmployeeTaxSettings usualEmployee() {
    // The braces hold, in order: subject, withheld, rate, upper limit. An empty limit is 0 and
    // means none. FUTA wages are therefore counted up to 7000.00 but nothing is withheld from the
    // employee.
    EmployeeTaxSettings ee;
    ee.fit = {true, true, {}, {}};
    ee.sst = {true, true, r("0.062"), m("142800.00")};
    ee.med = {true, true, r("0.0145"), {}};
    ee.fut = {true, false, {}, m("7000.00")};
    return ee;
}

// Quarter and year are derived from the pay date, so a test that wants them to disagree has to
// overwrite them afterwards. The default state, NY, is one where weeks are not counted.
PayRecord recordOn(int y, int mo, int d, const char* state = "NY") {
    PayRecord rec;
    rec.employee = 1;
    rec.payDate = QDate(y, mo, d);
    rec.quarter = quarterOf(rec.payDate);
    rec.year = yearOf(rec.payDate);
    rec.taxState = QString::fromLatin1(state);
    return rec;
}

}  // namespace

TEST(UpperLimit, FiveCases) {
    struct Case {
        const char* name;
        const char* w;
        const char* limit;
        const char* prior;
        const char* taxable;
        bool reached;
    };
    // The taxable part is the limit less the prior wages, held between 0 and the new wages. For
    // 5000.00 after 140000.00 that is 142800.00 - 140000.00 = 2800.00. Meeting the limit exactly
    // already counts as reached, as 2800.00 shows; one cent less does not.
    const Case cases[] = {
        {"no limit", "5000.00", "0", "900000.00", "5000.00", false},
        {"prior already at the limit", "5000.00", "142800.00", "142800.00", "0", true},
        {"prior above the limit", "5000.00", "142800.00", "150000.00", "0", true},
        {"wages alone reach the limit", "150000.00", "142800.00", "100.00", "142700.00", true},
        {"wages and prior pass the limit", "5000.00", "142800.00", "140000.00", "2800.00", true},
        {"wages and prior reach it exactly", "2800.00", "142800.00", "140000.00", "2800.00", true},
        {"below the limit", "2799.99", "142800.00", "140000.00", "2799.99", false},
    };
    for (const Case& c : cases) {
        const Limited l = limitWages(m(c.w), m(c.limit), m(c.prior));
        EXPECT_EQ(l.taxable, m(c.taxable)) << c.name << ": " << show(l.taxable);
        EXPECT_EQ(l.limitReached, c.reached) << c.name;
    }
}

TEST(QuarterOfDate, MonthsToQuartersAndYears) {
    // The first and last months of the quarters are what can go wrong here. The last date shows
    // that the quarter does not depend on the year.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2021, 1, 1), "1"},  {QDate(2021, 3, 31), "1"},  {QDate(2021, 4, 1), "2"},
        {QDate(2021, 6, 30), "2"}, {QDate(2021, 7, 1), "3"},   {QDate(2021, 9, 30), "3"},
        {QDate(2021, 10, 1), "4"}, {QDate(2021, 12, 31), "4"}, {QDate(2022, 3, 31), "1"},
    };
    for (const auto& [d, q] : cases) EXPECT_EQ(quarterOf(d), QString::fromLatin1(q)) << d.toString().toStdString();
    EXPECT_EQ(yearOf(QDate(2022, 3, 31)), "2022");
}

// One record computed from typed amounts, a prior record and the settings;
// every expectation that a case sets is checked.
TEST(ComputePayRecord, EdgeCases) {
    // A field left unset is not checked, so each row names just the amounts it is about. The first
    // line holds wages, the second withholdings and the typed federal tax and tips.
    struct Expect {
        std::optional<Money> fit, ss, mc, futa, sit, sdi, sui, lo1;
        std::optional<Money> sswh, mcwh, sitwh, sdiwh, suiwh, lo1wh, fitwh, tips;
        std::optional<LimitFlags> limits;
    };
    struct Case {
        const char* name;
        // Changes the inputs in place before the computation. `base` is the record being computed,
        // with any amounts already stored in it; `prior` is the one before it, whose totals are
        // carried on.
        std::function<void(PayContext&, PayEntry&, PayRecord& base, PayRecord& prior)> setup;
        Expect expect;
        // Further checks of the result (totals, prior totals, quarter texts).
        std::function<void(const PayComputation&)> also;
    };
    // Flags that are not named stay at their defaults, so a comparison also fails when some other
    // limit is reported.
    const auto limitsWith = [](bool sst, bool fut = false, bool sdi = false) {
        LimitFlags f;
        f.sst = sst;
        f.fut = fut;
        f.sdi = sdi;
        return f;
    };

    const Case cases[] = {
        {"social security limit reached: 2800.00 taxable, 173.60 withheld",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord& p) {
             // Social security has 142800.00 - 140000.00 = 2800.00 left, and 2800.00 x 0.062 =
             // 173.60. Medicare has no limit, so all 5000.00 count and give 72.50. FUTA is already
             // at its 7000.00 and takes nothing.
             e.taxableWages = m("5000.00");
             p.ytd.ss = m("140000.00");
             p.ytd.futa = m("7000.00");
         },
         {.ss = m("2800.00"), .mc = m("5000.00"), .futa = m("0"), .sswh = m("173.60"), .mcwh = m("72.50"),
          .limits = limitsWith(true, true)}},
        {"prior year-to-date exactly at 142800.00",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord& p) {
             e.taxableWages = m("1000.00");
             p.ytd.ss = m("142800.00");
         },
         {.ss = m("0"), .sswh = m("0"), .limits = limitsWith(true)}},
        {"a 2022 record uses the 2022 base whatever SST_UPL says",
         [](PayContext& c, PayEntry& e, PayRecord& b, PayRecord& p) {
             // The year of the record decides which base applies. With 145000.00 before it,
             // 2000.00 taxable means a base of 147000.00, and 2000.00 x 0.062 = 124.00; the
             // 142800.00 set next would have left nothing.
             b = recordOn(2022, 2, 4);
             p = recordOn(2022, 1, 28);
             c.employee.sst.upperLimit = m("142800.00");
             e.taxableWages = m("5000.00");
             p.ytd.ss = m("145000.00");
         },
         {.ss = m("2000.00"), .sswh = m("124.00"), .limits = limitsWith(true)}},
        {"a 2021 record uses SST_UPL, even one above the 2022 base",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // 150000.00 - 147000.00 leaves 3000.00. Under the 2022 base the same prior wages
             // would leave 0, so the row shows that this base is not applied to 2021.
             c.employee.sst.upperLimit = m("150000.00");
             e.taxableWages = m("5000.00");
             p.ytd.ss = m("147000.00");
         },
         {.ss = m("3000.00"), .limits = limitsWith(true)}},
        {"SST_UPL 0 in 2021 means no limit",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             c.employee.sst.upperLimit = Money();
             e.taxableWages = m("5000.00");
             p.ytd.ss = m("900000.00");
         },
         {.ss = m("5000.00"), .limits = limitsWith(false)}},
        {"additional Medicare: 14.50 + 4.50 = 19.00",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord& p) {
             // The prior wages and these reach 200500.00, so 500.00 lie above 200000.00 and carry
             // a further 0.009: 4.50 on top of 1000.00 x 0.0145 = 14.50.
             e.taxableWages = m("1000.00");
             p.ytd.mc = m("199500.00");
             p.ytd.ss = m("142800.00");
         },
         {.mc = m("1000.00"), .mcwh = m("19.00")}},
        {"prior Medicare exactly 200000.00: 1.45 + 0.90 = 2.35",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord& p) {
             // Exactly at 200000.00 no wages are left below the threshold, so the whole 100.00
             // carries both rates.
             e.taxableWages = m("100.00");
             p.ytd.mc = m("200000.00");
         },
         {.mcwh = m("2.35")}},
        {"prior Medicare above 200000.00: 0.0235 on all",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord& p) {
             // One cent past the threshold the two rates are applied as one: 1000.00 x 0.0235 =
             // 23.50.
             e.taxableWages = m("1000.00");
             p.ytd.mc = m("200000.01");
         },
         {.mcwh = m("23.50")}},
        {"Medicare truncates 0.4832 to 0.48, social security rounds 2.066 to 2.07",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord&) { e.taxableWages = m("33.33"); },
         {.sswh = m("2.07"), .mcwh = m("0.48")}},
        {"Medicare truncates where rounding would go up: 36.55 x 0.0145 = 0.529975 -> 0.52",
         [](PayContext&, PayEntry& e, PayRecord&, PayRecord&) { e.taxableWages = m("36.55"); },
         {.sswh = m("2.27"), .mcwh = m("0.52")}},
        {"0.06255 is 0.0626 for social security and 0.06255 for disability",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // The social security rate is rounded to four decimals before it is used, so 1000.00
             // gives 62.60; disability keeps the fifth decimal and gives 62.55. Equal rates on
             // equal wages make the difference visible.
             c.employee.sst.rate = r("0.06255");
             c.employee.sdi = {true, true, r("0.06255"), {}};
             c.switches.sdi = true;
             e.taxableWages = m("1000.00");
         },
         {.sdi = m("1000.00"), .sswh = m("62.60"), .sdiwh = m("62.55")}},
        {"state income tax rate 0.06255 is 0.0626 too; a rate of 0 withholds nothing",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // State income tax rounds its rate to four decimals as social security does. The
             // unemployment part has its switch and both flags on, so the 0 withheld comes from
             // the rate alone while the wages are still stored.
             c.employee.sit = {true, true, r("0.06255"), {}};
             c.employee.sui = {true, true, Rate(), {}};
             c.switches.sui = true;
             e.taxableWages = m("1000.00");
         },
         {.sit = m("1000.00"), .sui = m("1000.00"), .sitwh = m("62.60"), .suiwh = m("0")}},
        {"non-taxable compensation counts for social security and Medicare, not state income tax",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // The state switches choose which wage bases take in the non-taxable amount. With
             // `fic` on, both bases become 1100.00, giving 68.20 and 15.95; state income tax and
             // FUTA stay at 1000.00.
             c.state.fic = true;
             c.state.sit = false;
             c.employee.sit = {true, true, r("0.05"), {}};
             e.taxableWages = m("1000.00");
             e.nonTaxableComp = m("100.00");
         },
         {.fit = m("1000.00"), .ss = m("1100.00"), .mc = m("1100.00"), .futa = m("1000.00"), .sit = m("1000.00"),
          .sswh = m("68.20"), .mcwh = m("15.95"), .sitwh = m("50.00")}},
        {"a negative non-taxable amount is never added",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // The switch is on, so the amount is left out because of its sign and not because of
             // the setting.
             c.state.fic = true;
             e.taxableWages = m("1000.00");
             e.nonTaxableComp = m("-100.00");
         },
         {.ss = m("1000.00"), .mc = m("1000.00")}},
        {"FIT_FLG off leaves PP_FIT at 0; TIPS_FLAG off drops the tips",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // Being not subject clears the stored federal wages, and being not withheld drops the
             // typed 99.00. Social security still uses the full 1000.00, so it does not depend on
             // the cleared amount.
             c.employee.fit = {false, false, {}, {}};
             e.taxableWages = m("1000.00");
             e.tips = m("50.00");
             e.federalWithheld = m("99.00");
         },
         {.fit = m("0"), .ss = m("1000.00"), .fitwh = m("0"), .tips = m("0")}},
        {"only \"Y\" is on: Medicare withheld but not reported stores no wages and still withholds",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // Subject decides what is stored and withheld decides what is deducted, each for
             // itself: 1000.00 x 0.0145 = 14.50 is taken although the stored wages are 0. The
             // typed federal tax is kept here, as that tax is withheld.
             c.employee.med.subject = false;
             e.taxableWages = m("1000.00");
             e.tips = m("50.00");
             e.federalWithheld = m("120.00");
         },
         {.mc = m("0"), .mcwh = m("14.50"), .fitwh = m("120.00"), .tips = m("0")}},
        {"social security not withheld: no wages, no withholding, no limit",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // The prior wages are at the limit, yet no limit is reported: without withholding it
             // is not looked at.
             c.employee.sst.withheld = false;
             e.taxableWages = m("1000.00");
             p.ytd.ss = m("142800.00");
         },
         {.ss = m("0"), .sswh = m("0"), .limits = limitsWith(false)}},
        {"disability limited for withholding only, full base stored",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // 1500.00 - 1000.00 leaves 500.00 to withhold on, and 500.00 x 0.01 = 5.00. Unlike
             // social security, the stored wages are not cut to the limited part.
             c.employee.sdi = {true, true, r("0.01"), m("1500.00")};
             c.switches.sdi = true;
             e.taxableWages = m("1000.00");
             p.ytd.sdi = m("1000.00");
         },
         {.sdi = m("1000.00"), .sdiwh = m("5.00"), .limits = limitsWith(false, false, true)}},
        {"disability not withheld: no limit applied and nothing withheld",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // The same amounts as in the row before, with withholding off: the limit flag goes
             // away together with the deduction.
             c.employee.sdi = {true, false, r("0.01"), m("1500.00")};
             c.switches.sdi = true;
             e.taxableWages = m("1000.00");
             p.ytd.sdi = m("1000.00");
         },
         {.sdi = m("1000.00"), .sdiwh = m("0"), .limits = limitsWith(false)}},
        {"a tax switch that is off keeps the stored wages and withholds nothing",
         [](PayContext& c, PayEntry& e, PayRecord& b, PayRecord&) {
             c.employee.lo1 = {true, true, r("0.01"), {}};
             c.switches.lo1 = false;
             // The amount already stored in the record survives because the switch is off; the
             // 1000.00 typed now does not replace it.
             b.pp.lo1 = m("777.00");
             e.taxableWages = m("1000.00");
         },
         {.lo1 = m("777.00"), .lo1wh = m("0")}},
        {"Sub-S amount included in state wages, limited with SIT_UPL",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // The Sub-S amount joins the base first and the limit comes after: 1200.00 is cut to
             // 10000.00 - 9000.00 = 1000.00, and the cut amount is what is stored.
             c.employee.sit = {true, true, r("0.05"), m("10000.00")};
             e.taxableWages = m("1000.00");
             e.subS = m("200.00");
             e.subSInStateWages = true;
             p.ytd.sit = m("9000.00");
         },
         {.sit = m("1000.00"), .sitwh = m("50.00")}},
        {"Sub-S amount included in state wages below the limit",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             c.employee.sit = {true, true, r("0.05"), m("10000.00")};
             e.taxableWages = m("1000.00");
             e.subS = m("200.00");
             e.subSInStateWages = true;
         },
         {.sit = m("1200.00"), .sitwh = m("60.00")}},
        {"Sub-S amount not included: state wages are the base, withheld on the limited part",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // Without the Sub-S amount the stored wages keep the full 1000.00. The limit of
             // 10000.00 - 9500.00 = 500.00 acts on the withholding alone: 500.00 x 0.05 = 25.00.
             c.employee.sit = {true, true, r("0.05"), m("10000.00")};
             e.taxableWages = m("1000.00");
             e.subS = m("200.00");
             p.ytd.sit = m("9500.00");
         },
         {.sit = m("1000.00"), .sitwh = m("25.00")}},
        {"a typed withholding replaces a computed 0 only where withheld",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // Unemployment computes 0 from its zero rate and takes the typed 12.34. Disability is
             // not withheld, so its typed 5.00 is ignored although its switch is on.
             c.employee.sui = {true, true, Rate(), {}};
             c.employee.sdi = {true, false, r("0.01"), {}};
             c.switches.sui = c.switches.sdi = true;
             e.taxableWages = m("1000.00");
             e.withheldOverride.sui = m("12.34");
             e.withheldOverride.sdi = m("5.00");
         },
         {.sdiwh = m("0"), .suiwh = m("12.34")}},
        {"zero and negative wages withhold nothing",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // A correction may make wages negative; they are stored with their sign, but no
             // negative tax comes out.
             c.employee.sit = {true, true, r("0.05"), {}};
             e.taxableWages = m("-100.00");
         },
         {.ss = m("-100.00"), .sswh = m("0"), .mcwh = m("0"), .sitwh = m("0")}},
        {"tips are stored and totalled but not added to the social security wages at the limit",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // Social security gets 2800.00 from the wages alone; the 500.00 in tips does not
             // enter that base or Medicare's. Tips have totals of their own: 100.00 + 500.00 for
             // the quarter and 300.00 + 500.00 for the year.
             c.employee.tips = true;
             e.taxableWages = m("5000.00");
             e.tips = m("500.00");
             p.ytd.ss = m("140000.00");
             p.qtd.tips = m("100.00");
             p.ytd.tips = m("300.00");
         },
         {.ss = m("2800.00"), .mc = m("5000.00"), .futa = m("5000.00"), .sswh = m("173.60"), .mcwh = m("72.50"),
          .tips = m("500.00"), .limits = limitsWith(true)},
         [](const PayComputation& out) {
             EXPECT_EQ(out.record.qtd.tips, m("600.00"));
             EXPECT_EQ(out.record.ytd.tips, m("800.00"));
             EXPECT_EQ(out.record.ytd.ss, m("142800.00"));
         }},
        {"FUTA limit crossed within the record, non-taxable compensation counted for FUTA only",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // The FUTA base is 1000.00 + 200.00 = 1200.00, but 7000.00 - 6500.00 leaves 500.00.
             // The totals add that limited part, and the non-taxable amount is totalled separately
             // in `dc`.
             c.state.fut = true;
             e.taxableWages = m("1000.00");
             e.nonTaxableComp = m("200.00");
             p.qtd.futa = m("2500.00");
             p.ytd.futa = m("6500.00");
         },
         {.ss = m("1000.00"), .mc = m("1000.00"), .futa = m("500.00"), .sswh = m("62.00"),
          .limits = limitsWith(false, true)},
         [](const PayComputation& out) {
             EXPECT_EQ(out.record.qtd.futa, m("3000.00"));
             EXPECT_EQ(out.record.ytd.futa, m("7000.00"));
             EXPECT_EQ(out.record.ytd.dc, m("200.00"));
         }},
        {"unemployment switch off: stored wages kept and totalled, no limit checked, nothing withheld",
         [](PayContext& c, PayEntry& e, PayRecord& b, PayRecord& p) {
             // The prior 9000.00 is above the limit of 7000.00, yet no limit is reported because
             // the switch is off. The stored wages of 321.00 stay and enter the totals, while the
             // stored withholding of 10.91 is replaced by 0.
             c.employee.sui = {true, true, r("0.034"), m("7000.00")};
             c.employee.sdi = {true, true, r("0.01"), {}};
             c.switches.sui = false;
             c.switches.sdi = true;
             b.pp.sui = m("321.00");
             b.pp.suiwh = m("10.91");
             e.taxableWages = m("1000.00");
             p.qtd.sui = m("1000.00");
             p.ytd.sui = m("9000.00");
         },
         {.sdi = m("1000.00"), .sui = m("321.00"), .sdiwh = m("10.00"), .suiwh = m("0"),
          .limits = limitsWith(false)},
         [](const PayComputation& out) {
             EXPECT_EQ(out.record.qtd.sui, m("1321.00"));
             EXPECT_EQ(out.record.ytd.sui, m("9321.00"));
             // The 321.00 came from the stored record, so the wages worked out in this computation
             // must be 0.
             EXPECT_TRUE(out.computed.sui.isZero());
         }},
        {"disability wage base reached with a 7-decimal rate rounded to 6: 1298.00 x 0.012346 = 16.03",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // The rate becomes 0.012346 before it is used: 1298.00 x 0.012346 = 16.025108, which
             // rounds to 16.03. With all seven decimals the product would be 16.024459 and give
             // 16.02.
             c.employee.sdi = {true, true, r("0.0123455"), m("128298.00")};
             c.switches.sdi = true;
             c.state.sdi = true;
             e.taxableWages = m("2000.00");
             e.nonTaxableComp = m("100.00");
             p.ytd.sdi = m("127000.00");
         },
         {.ss = m("2000.00"), .sdi = m("2100.00"), .sdiwh = m("16.03"), .limits = limitsWith(false, false, true)},
         [](const PayComputation& out) { EXPECT_EQ(out.wages.forWithholding.sdi, m("1298.00")); }},
        {"additional Medicare crossed within one record, each part truncated: 870.00 + 90.00",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // 60000.55 x 0.0145 = 870.007975 and, on the part above 200000.00, 10000.55 x 0.009 =
             // 90.00495. Each is cut to the cent before adding, giving 960.00; cutting the sum of
             // 960.012925 would give 960.01.
             c.state.fic = true;
             e.taxableWages = m("60000.00");
             e.nonTaxableComp = m("0.55");
             p.ytd.mc = m("150000.00");
         },
         {.ss = m("60000.55"), .mc = m("60000.55"), .sswh = m("3720.03"), .mcwh = m("960.00")},
         [](const PayComputation& out) { EXPECT_EQ(out.record.ytd.mc, m("210000.55")); }},
        {"a negative adjustment after the limits were reached: no taxable part, limits reported",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord& p) {
             // At a reached limit the taxable part is 0 and does not turn negative, so the year's
             // social security total stays at 142800.00. Medicare has no limit, so there the
             // -500.00 lowers both totals.
             c.employee.sit = {true, true, r("0.05"), {}};
             e.taxableWages = m("-500.00");
             p.ytd.ss = m("142800.00");
             p.ytd.futa = m("7000.00");
             p.qtd.mc = m("10000.00");
             p.ytd.mc = m("200000.00");
         },
         {.fit = m("-500.00"), .ss = m("0"), .mc = m("-500.00"), .futa = m("0"), .sit = m("-500.00"),
          .sswh = m("0"), .mcwh = m("0"), .sitwh = m("0"), .limits = limitsWith(true, true)},
         [](const PayComputation& out) {
             EXPECT_EQ(out.record.qtd.mc, m("9500.00"));
             EXPECT_EQ(out.record.ytd.mc, m("199500.00"));
             EXPECT_EQ(out.record.ytd.ss, m("142800.00"));
         }},
        {"12/31/21 to 01/07/22: every prior total starts from 0, the 2022 base and no additional Medicare",
         [](PayContext&, PayEntry& e, PayRecord& b, PayRecord& p) {
             // The prior record lies in another year, so its totals must not be used: social
             // security is taxed in full although the old year had reached the limit, and the old
             // 250000.00 brings no additional Medicare.
             p = recordOn(2021, 12, 31);
             b = recordOn(2022, 1, 7);
             p.qtd.ss = m("30000.00");
             p.ytd.ss = m("142800.00");
             p.ytd.futa = m("7000.00");
             p.ytd.mc = m("250000.00");
             p.ytd.mcwh = m("4000.00");
             e.taxableWages = m("5000.00");
         },
         {.ss = m("5000.00"), .mc = m("5000.00"), .futa = m("5000.00"), .sswh = m("310.00"), .mcwh = m("72.50"),
          .limits = limitsWith(false)},
         [](const PayComputation& out) {
             EXPECT_EQ(out.record.quarter, "1");
             EXPECT_EQ(out.record.year, "2022");
             EXPECT_EQ(out.prior.ytd, PayAmounts());
             EXPECT_EQ(out.record.qtd.ss, m("5000.00"));
             EXPECT_EQ(out.record.ytd.ss, m("5000.00"));
             EXPECT_EQ(out.record.ytd.mcwh, m("72.50"));
         }},
        {"Sub-S in state wages adds the non-taxable amount whenever TDC_SIT is on, even a negative one",
         [](PayContext& c, PayEntry& e, PayRecord&, PayRecord&) {
             // 1000.00 + 200.00 - 100.00 = 1100.00, and 5 percent of it is 55.00. The rule that
             // leaves out a negative non-taxable amount for social security does not hold on this
             // path. The wages are stored although state income tax is marked as not subject.
             c.employee.sit = {false, true, r("0.05"), {}};
             c.state.sit = true;
             e.taxableWages = m("1000.00");
             e.nonTaxableComp = m("-100.00");
             e.subS = m("200.00");
             e.subSInStateWages = true;
         },
         {.sit = m("1100.00"), .sitwh = m("55.00")}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State switches and tax switches start out at their defaults; a row turns on the ones it
        // needs.
        PayContext ctx{usualEmployee(), {}, {}};
        PayEntry entry;
        // Both records lie in the same quarter and year, so the prior totals count unless a row
        // moves the dates.
        PayRecord base = recordOn(2021, 6, 4);
        PayRecord prior = recordOn(2021, 5, 28);
        c.setup(ctx, entry, base, prior);
        const PayComputation out = computePayRecord(ctx, entry, base, &prior);
        const PayAmounts& pp = out.record.pp;
        const Expect& x = c.expect;
        // Skips amounts the row leaves unset and names the column, since the row's name alone
        // would not tell which amount failed.
        const auto check = [](const std::optional<Money>& want, Money got, const char* what) {
            if (want) {
                EXPECT_EQ(got, *want) << what << " = " << show(got);
            }
        };
        check(x.fit, pp.fit, "PP_FIT");
        check(x.ss, pp.ss, "PP_SS");
        check(x.mc, pp.mc, "PP_MC");
        check(x.futa, pp.futa, "PP_FUTA");
        check(x.sit, pp.sit, "PP_SIT");
        check(x.sdi, pp.sdi, "PP_SDI");
        check(x.sui, pp.sui, "PP_SUI");
        check(x.lo1, pp.lo1, "PP_LO1");
        check(x.sswh, pp.sswh, "PP_SSWH");
        check(x.mcwh, pp.mcwh, "PP_MCWH");
        check(x.sitwh, pp.sitwh, "PP_SITWH");
        check(x.sdiwh, pp.sdiwh, "PP_SDIWH");
        check(x.suiwh, pp.suiwh, "PP_SUIWH");
        check(x.lo1wh, pp.lo1wh, "PP_LO1WH");
        check(x.fitwh, pp.fitwh, "PP_FITWH");
        check(x.tips, pp.tips, "PP_TIPS");
        if (x.limits) {
            EXPECT_EQ(out.limits(), *x.limits);
        }
        // No row sets a gross amount, so the computation must not fill one in.
        EXPECT_TRUE(pp.gross.isZero());
        if (c.also) c.also(out);
    }
}

TEST(AccumulateTotals, QuarterAndYearResets) {
    struct Case {
        const char* name;
        PayRecord previous;
        PayRecord record;
        const char* qtdSs;
        const char* ytdSs;
        long long qtdWeeks;
    };
    // Gives the previous record totals that differ for quarter and year, so a mix-up of the two
    // would show.
    const auto withTotals = [](PayRecord rec) {
        rec.qtd.ss = m("3000.00");
        rec.ytd.ss = m("9000.00");
        rec.qtdWeeks = 5000;
        return rec;
    };
    // Sets just the pay period's own amounts; the totals of this record are for accumulateTotals()
    // to fill.
    const auto paid = [](PayRecord rec) {
        rec.pp.ss = m("1000.00");
        rec.ppWeeks = 1000;
        return rec;
    };
    // A new quarter restarts the quarter's total and weeks, and a new year restarts the year's
    // total as well. In the last row the state is NY: the wages are added as usual, but the weeks
    // stay at the prior 5000.
    const Case cases[] = {
        {"same quarter adds to both", withTotals(recordOn(2021, 5, 7, "NJ")), paid(recordOn(2021, 5, 14, "NJ")),
         "4000.00", "10000.00", 6000},
        {"new quarter starts QTD from 0, keeps YTD", withTotals(recordOn(2021, 6, 25, "NJ")),
         paid(recordOn(2021, 7, 2, "NJ")), "1000.00", "10000.00", 1000},
        {"first record of 2022 starts both from 0", withTotals(recordOn(2021, 12, 31, "NJ")),
         paid(recordOn(2022, 1, 7, "NJ")), "1000.00", "1000.00", 1000},
        {"weeks are counted only in the weeks/hours states", withTotals(recordOn(2021, 5, 7, "NY")),
         paid(recordOn(2021, 5, 14, "NY")), "4000.00", "10000.00", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // accumulateTotals() writes into the record, so it works on a copy of the constant row.
        PayRecord rec = c.record;
        accumulateTotals(rec, &c.previous);
        EXPECT_EQ(rec.qtd.ss, m(c.qtdSs)) << show(rec.qtd.ss);
        EXPECT_EQ(rec.ytd.ss, m(c.ytdSs)) << show(rec.ytd.ss);
        EXPECT_EQ(rec.qtdWeeks, c.qtdWeeks);
    }

    // The comparison is on the texts: a QNO that is not greater keeps the QTD.
    PayRecord prev = withTotals(recordOn(2021, 5, 7));
    PayRecord rec = paid(recordOn(2021, 5, 14));
    // The record now says quarter "1" after a previous "2". The text is not greater, so no new
    // quarter begins and 3000.00 + 1000.00 are added up.
    rec.quarter = QStringLiteral("1");
    accumulateTotals(rec, &prev);
    EXPECT_EQ(rec.qtd.ss, m("4000.00"));

    // No previous record: the totals are the pay period's own.
    PayRecord first = paid(recordOn(2021, 1, 1));
    accumulateTotals(first, nullptr);
    EXPECT_EQ(first.qtd.ss, m("1000.00"));
    EXPECT_EQ(first.ytd.ss, m("1000.00"));
}

TEST(AccumulateTotals, EmptySubSTotalsCarryThePriorTotal) {
    PayRecord prev = recordOn(2021, 5, 7);
    prev.qtd.fx1 = m("10.00");
    prev.ytd.fx1 = m("30.00");
    PayRecord rec = recordOn(2021, 5, 14);
    rec.pp.fx1 = m("5.00");
    // An empty quarter total takes over the prior 10.00 without the 5.00 of this period, and the
    // mark is cleared afterwards. The year's total is not marked and adds up as usual: 30.00 +
    // 5.00 = 35.00.
    rec.qtdFx1Empty = true;
    accumulateTotals(rec, &prev);
    EXPECT_EQ(rec.qtd.fx1, m("10.00"));
    EXPECT_EQ(rec.ytd.fx1, m("35.00"));
    EXPECT_FALSE(rec.qtdFx1Empty);
}

// The bound is inclusive: 9999000.00 + 999.99 is accepted, and one cent more is refused. The
// second call starts again from the previous record, so the total already in `rec` is not added
// twice.
TEST(AccumulateTotals, TotalsBeyondTheLargestAmountAreRefused) {
    PayRecord prev = recordOn(2021, 5, 7);
    prev.ytd.mc = m("9999000.00");
    PayRecord rec = recordOn(2021, 5, 14);
    rec.pp.mc = m("999.99");
    accumulateTotals(rec, &prev);  // exactly 9,999,999.99 fits
    EXPECT_EQ(rec.ytd.mc, m("9999999.99"));

    rec.pp.mc = m("1000.00");
    try {
        accumulateTotals(rec, &prev);
        // Reached only when no exception was thrown.
        FAIL() << "a total of 10,000,000.00 was accepted";
    } catch (const AmountTooLarge& e) {
        EXPECT_EQ(e.column(), "YTD_MC");
        EXPECT_EQ(e.value(), m("10000000.00"));
        // The whole sentence is compared because the user reads it: the amounts with thousands
        // separators, the column and the pay date.
        EXPECT_EQ(e.userText(),
                  "The amount 10,000,000.00 in YTD_MC of the pay record dated 05/14/21 is beyond the largest "
                  "amount a pay record can hold (9,999,999.99). Nothing was saved.");
    }
    // The bound holds for negative totals too, and without a previous record.
    rec.pp.mc = m("-10000000.00");
    EXPECT_THROW(accumulateTotals(rec, nullptr), AmountTooLarge);
}

TEST(Relimit, LaterRecordIsLimitedAgainFromItsOwnWages) {
    EmployeeTaxSettings ee = usualEmployee();
    ee.sst.upperLimit = m("10000.00");
    ee.fut.upperLimit = m("7000.00");
    StateSwitches st;
    st.fic = true;  // non-taxable compensation counts for social security, not FUTA

    PayRecord prev = recordOn(2021, 3, 5);
    prev.ytd.ss = m("8000.00");
    prev.ytd.futa = m("6000.00");
    PayRecord rec = recordOn(2021, 3, 12);
    // Starting point for both limits: 3000.00 federal wages and 500.00 non-taxable. With `fic` on,
    // social security sees 3500.00 and has 10000.00 - 8000.00 = 2000.00 left; FUTA sees 3000.00
    // and has 7000.00 - 6000.00 = 1000.00 left.
    rec.pp.fit = m("3000.00");
    rec.pp.dc = m("500.00");
    rec.pp.ss = m("3500.00");
    rec.pp.futa = m("3000.00");
    rec.pp.sswh = m("217.00");
    relimitAndRetotal(rec, &prev, ee, st);
    EXPECT_EQ(rec.pp.ss, m("2000.00"));
    EXPECT_EQ(rec.pp.futa, m("1000.00"));
    EXPECT_EQ(rec.pp.sswh, m("217.00")) << "withholding of a later record is not recomputed";
    EXPECT_EQ(rec.ytd.ss, m("10000.00"));
    EXPECT_EQ(rec.ytd.futa, m("7000.00"));

    // Without FIT_FLG, PP_FIT is 0: the stored wages stand.
    ee.fit.subject = false;
    PayRecord noFit = recordOn(2021, 3, 12);
    noFit.pp.ss = m("1500.00");
    noFit.pp.futa = m("900.00");
    relimitAndRetotal(noFit, &prev, ee, st);
    EXPECT_EQ(noFit.pp.ss, m("1500.00"));
    EXPECT_EQ(noFit.pp.futa, m("900.00"));
    EXPECT_EQ(noFit.ytd.ss, m("9500.00"));
}
