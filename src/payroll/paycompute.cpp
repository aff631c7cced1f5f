/*
 * Turns the amounts typed for one pay period into taxable wages, withholding and running totals.
 * The main path is computePayRecord: it settles the prior totals first, since the wage limits are
 * measured against them, then derives the wages, applies the rates, lets typed withholdings
 * replace computed ones and adds the period to the priors. Checking the amounts against the column
 * size is the last step, so a refusal comes after the record has been filled. relimitAndRetotal is
 * the shorter path for a record whose predecessor changed, and shares the limit and total steps
 * with the main one.
 */
#include "payroll/paycompute.h"

#include "core/dates.h"
#include "core/programvalues.h"

namespace ovaft::payroll {

namespace {

// Thresholds and rates of the additional Medicare tax.
constexpr Money kMedicareThreshold = Money::fromDollars(200000);            // 200,000.00
// Compared with a strict less-than, so a total of exactly 200,000.00 still takes the ordinary rate
// alone.
constexpr Money kMedicareThresholdNextCent = Money::fromCents(20000001);    // 200,000.01
// Already contains the 0.009 of the next constant, so the two are not used together.
constexpr Rate kMedicareRateAboveThreshold = Rate::fromUnits(235000);       // 0.0235
constexpr Rate kAdditionalMedicareRate = Rate::fromUnits(90000);            // 0.009

// Non-taxable compensation counts here only when it is positive: 1,000.00 with 50.00 and the
// switch on gives 1,050.00, but with -50.00 it stays 1,000.00.
Money wageBase(Money wages, Money nonTaxable, bool nonTaxableCounts) {
    return nonTaxableCounts && nonTaxable > Money() ? wages + nonTaxable : wages;
}

// Rate used for social security, Medicare and state income tax: 5 decimals
// kept, then rounded half up to 4 (0.06255 -> 0.0626).
Rate fourDecimalRate(Rate r) { return r.truncated(5).roundedHalfUp(4); }
// Rate used for the other state and local taxes: 7 kept, half up to 6.
Rate sixDecimalRate(Rate r) { return r.truncated(7).roundedHalfUp(6); }

// Amount x rate with 3 decimals kept, then rounded half away to cents.
Money productToCents(Money wages, Rate rate) { return (wages * rate).truncated(3).roundedHalfAwayFromZero(2); }

}  // namespace

// Totalling, checking and the column names of the pay-record table all loop over this list. An
// amount added to PayAmounts but not here would be neither totalled, checked nor stored.
const std::array<AmountField, 23>& amountFields() {
    // Built on the first call, so that code running during static initialization elsewhere can
    // already use it.
    static const std::array<AmountField, 23> fields = {{
        {"FUTA", &PayAmounts::futa},   {"FIT", &PayAmounts::fit},     {"FITWH", &PayAmounts::fitwh},
        {"GROSS", &PayAmounts::gross}, {"SS", &PayAmounts::ss},       {"SSWH", &PayAmounts::sswh},
        {"TIPS", &PayAmounts::tips},   {"MC", &PayAmounts::mc},       {"MCWH", &PayAmounts::mcwh},
        {"FX1", &PayAmounts::fx1},     {"SIT", &PayAmounts::sit},     {"SITWH", &PayAmounts::sitwh},
        {"SDI", &PayAmounts::sdi},     {"SDIWH", &PayAmounts::sdiwh}, {"SUI", &PayAmounts::sui},
        {"SUIWH", &PayAmounts::suiwh}, {"SX1", &PayAmounts::sx1},     {"SX1WH", &PayAmounts::sx1wh},
        {"LO1", &PayAmounts::lo1},     {"LO1WH", &PayAmounts::lo1wh}, {"LO2", &PayAmounts::lo2},
        {"LO2WH", &PayAmounts::lo2wh}, {"DC", &PayAmounts::dc},
    }};
    return fields;
}

// ---------------------------------------------------------------- refusal

static QString tooLargeText(const QString& column, const QDate& payDate, Money value) {
    // All four texts go in through one arg call, which fills the places in a single pass. A
    // percent sign inside a value is therefore not taken for another place.
    return QStringLiteral("The amount %1 in %2 of the pay record dated %3 is beyond the largest amount a pay "
                          "record can hold (%4). Nothing was saved.")
        .arg(value.toGroupedString(2), column, shortDateOrZeros(payDate), kLargestAmount.toGroupedString(2));
}

// The base class is built first and reads the parameter before it is moved into column_. text_ is
// then made from the members, which relies on its being declared after the other three.
AmountTooLarge::AmountTooLarge(QString column, QDate payDate, Money value)
    : std::runtime_error(tooLargeText(column, payDate, value).toStdString()),
      column_(std::move(column)),
      payDate_(payDate),
      value_(value),
      text_(tooLargeText(column_, payDate_, value_)) {}

QString AmountTooLarge::caption() { return QStringLiteral("Pay record not saved"); }

// Stops at the first amount out of range, so the message names one column even when several are
// too large. The period amounts are looked at before the totals they feed.
void checkAmounts(const PayRecord& record) {
    struct Family {
        const char* prefix;
        const PayAmounts* amounts;
    };
    const Family families[] = {{"PP_", &record.pp}, {"QTD_", &record.qtd}, {"YTD_", &record.ytd}};
    for (const Family& f : families) {
        for (const AmountField& field : amountFields()) {
            const Money v = f.amounts->*field.member;
            // Both ends are allowed: 9,999,999.99 passes, while 10,000,000.00 and -10,000,000.00
            // throw.
            if (v > kLargestAmount || v < -kLargestAmount) {
                throw AmountTooLarge(QLatin1String(f.prefix) + QLatin1String(field.suffix), record.payDate, v);
            }
        }
    }
}

// ---------------------------------------------------------------- settings

TaxSwitches TaxSwitches::fromTexts(const QString& sdi, const QString& sui, const QString& sx1, const QString& lo1,
                                   const QString& lo2) {
    // The text has to be exactly "1"; an empty text, "Y" or a padded " 1" leaves the tax off.
    const auto on = [](const QString& s) { return s == QLatin1String("1"); };
    return TaxSwitches{on(sdi), on(sui), on(sx1), on(lo1), on(lo2)};
}

// Integer division groups the months: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1 = 2. An invalid
// date has month 0 and also gives "1".
QString quarterOf(const QDate& d) { return QString::number((d.month() - 1) / 3 + 1); }

// The zero padding keeps the years in order when priorTotals compares them as texts.
QString yearOf(const QDate& d) { return QString::number(d.year()).rightJustified(4, u'0'); }

// The code is trimmed but compared with its case, so "fl" counts nothing. None makes
// computePayRecord store 0 weeks and accumulateTotals carry the count unchanged.
WorkCount workCountOf(const QString& taxState) {
    static const QStringList weeks = {QStringLiteral("FL"), QStringLiteral("MT"), QStringLiteral("NJ"),
                                      QStringLiteral("OH"), QStringLiteral("OK"), QStringLiteral("PA")};
    static const QStringList hours = {QStringLiteral("WA"), QStringLiteral("MN")};
    const QString s = taxState.trimmed();
    if (weeks.contains(s)) return WorkCount::Weeks;
    if (hours.contains(s)) return WorkCount::Hours;
    return WorkCount::None;
}

// ---------------------------------------------------------------- limits

Limited limitWages(Money w, Money upperLimit, Money priorYtd) {
    // A limit of 0 is "no limit", so the flag stays off however high the wages go.
    if (upperLimit.isZero()) return {w, false};
    // Tested before the subtractions below, which would turn negative once the prior total is past
    // the limit.
    if (priorYtd >= upperLimit) return {Money(), true};
    if (w >= upperLimit) return {upperLimit - priorYtd, true};
    // With a limit of 7,000.00, a prior of 6,500.00 and wages of 800.00, 500.00 is taxable. Wages
    // of exactly 500.00 are taxed in full and still set the flag.
    if (w + priorYtd >= upperLimit) return {upperLimit - priorYtd, true};
    return {w, false};
}

// Both year texts are trimmed before they are compared. A year other than the next one, earlier
// years included, gets the employee's own limit, where 0 again means none.
Money socialSecurityLimit(const EmployeeTaxSettings& ee, const QString& recordYear) {
    const ProgramValues& pv = programValues();
    if (recordYear.trimmed() == pv.nextYear.trimmed()) return pv.nextYearSocialSecurityWageBase;
    return ee.sst.upperLimit;
}

// ---------------------------------------------------------------- wages

DerivedWages deriveWages(const EmployeeTaxSettings& ee, const StateSwitches& state, const TaxSwitches& switches,
                         const EnteredWages& entered, const PayAmounts& priorYtd, const QString& recordYear,
                         const TaxWages& storedBefore) {
    const Money w = entered.taxableWages;
    const Money dc = entered.nonTaxableComp;
    // Starts at 0 throughout, so a tax skipped by its flag below ends with no wages and no limit
    // flag.
    DerivedWages out;

    if (ee.fit.subject) out.fit = w;

    // Social security goes by the withholding flag, FUTA below by the subject flag.
    // relimitAndRetotal tests the same two, so the two places have to change together.
    if (ee.sst.withheld) {
        const Limited l = limitWages(wageBase(w, dc, state.fic), socialSecurityLimit(ee, recordYear), priorYtd.ss);
        out.stored.ss = l.taxable;
        out.forWithholding.ss = l.taxable;
        out.limits.sst = l.limitReached;
    }

    // Nothing goes to forWithholding, because computeWithholding has no FUTA amount to work out.
    if (ee.fut.subject) {
        const Limited l = limitWages(wageBase(w, dc, state.fut), ee.fut.upperLimit, priorYtd.futa);
        out.stored.futa = l.taxable;
        out.limits.fut = l.limitReached;
    }

    // Medicare wages are not limited. The subject flag decides what is stored, while the
    // withholding is worked out on the full base either way.
    if (ee.med.withheld) {
        const Money base = wageBase(w, dc, state.fic);
        out.stored.mc = ee.med.subject ? base : Money();
        out.forWithholding.mc = base;
    }

    if (ee.sit.withheld) {
        const Money base = wageBase(w, dc, state.sit);
        out.stored.sit = ee.sit.subject ? base : Money();
        // The stored state wages stay whole and only the wages for withholding are cut: limit
        // 10,000.00, prior 9,500.00 and wages 800.00 store 800.00 and withhold on 500.00.
        out.forWithholding.sit = limitWages(base, ee.sit.upperLimit, priorYtd.sit).taxable;
        // A confirmed Sub-S amount counted in the state wages: stored limited.
        // Here the non-taxable amount counts whenever TDC_SIT is on, whatever its sign.
        if (entered.subSInStateWages && entered.subS > Money()) {
            // Written out instead of calling wageBase, which would drop a negative amount:
            // 1,000.00 with -50.00 and a Sub-S amount of 200.00 gives 1,150.00.
            const Money withSubS = w + (state.sit ? dc : Money()) + entered.subS;
            const Limited l = limitWages(withSubS, ee.sit.upperLimit, priorYtd.sit);
            // Replaces both values set above, so in this case the stored wages no longer depend on
            // the subject flag.
            out.stored.sit = l.taxable;
            out.forWithholding.sit = l.taxable;
        }
    }

    // One row per state or local tax. The member pointers let a single loop read the prior, write
    // the wages and set the flag of whichever tax the row names.
    struct StateTax {
        bool used;
        bool nonTaxableCounts;
        const TaxSetting& setting;
        Money PayAmounts::*prior;
        Money TaxWages::*wages;
        bool LimitFlags::*flag;
    };
    // Every row has to name the same tax in all six places; a mixed row would compile and put one
    // tax's wages into another's column.
    const StateTax stateTaxes[] = {
        {switches.sdi, state.sdi, ee.sdi, &PayAmounts::sdi, &TaxWages::sdi, &LimitFlags::sdi},
        {switches.sui, state.sui, ee.sui, &PayAmounts::sui, &TaxWages::sui, &LimitFlags::sui},
        {switches.sx1, state.sx1, ee.sx1, &PayAmounts::sx1, &TaxWages::sx1, &LimitFlags::sx1},
        {switches.lo1, state.lo1, ee.lo1, &PayAmounts::lo1, &TaxWages::lo1, &LimitFlags::lo1},
        {switches.lo2, state.lo2, ee.lo2, &PayAmounts::lo2, &TaxWages::lo2, &LimitFlags::lo2},
    };
    for (const StateTax& t : stateTaxes) {
        // The stored wages survive, but the wages for withholding stay 0, so the tax withholds
        // nothing.
        if (!t.used) {
            out.stored.*t.wages = storedBefore.*t.wages;
            continue;
        }
        const Money base = wageBase(w, dc, t.nonTaxableCounts);
        out.stored.*t.wages = t.setting.subject ? base : Money();
        if (t.setting.withheld) {
            // The prior is a total of stored wages, which are not cut for these taxes and can pass
            // the limit. With a limit of 9,000.00 and a prior of 9,400.00 the result is 0.
            const Limited l = limitWages(base, t.setting.upperLimit, priorYtd.*t.prior);
            out.forWithholding.*t.wages = l.taxable;
            out.limits.*t.flag = l.limitReached;
        }
    }
    return out;
}

// ---------------------------------------------------------------- withholding

Money socialSecurityWithholding(Money wages, Rate rate) {
    if (wages <= Money()) return {};
    // At a rate of 0.062, wages of 123.47 give 7.65514, kept as 7.655 and rounded to 7.66.
    return productToCents(wages, fourDecimalRate(rate));
}

Money medicareWithholding(Money wages, Rate rate, Money priorYtdMedicare) {
    if (wages <= Money()) return {};
    const Rate r = fourDecimalRate(rate);
    const Money total = priorYtdMedicare + wages;
    // Medicare cents are cut, not rounded: 100.60 x 0.0145 is 1.4587 and withholds 1.45.
    if (total < kMedicareThresholdNextCent) return (wages * r).truncated(2);
    // The prior alone is past the threshold, so the combined rate applies to all of the wages and
    // the employee's own rate is not used: 1,000.00 withholds 23.50.
    if (priorYtdMedicare > kMedicareThreshold) return (wages * kMedicareRateAboveThreshold).truncated(2);
    // This pay crosses the threshold. A prior of 199,000.00 and wages of 3,000.00 at 0.0145 give
    // 43.50 plus 0.009 of the 2,000.00 above it, 18.00, so 61.50. A prior of exactly 200,000.00
    // also comes here, with all its wages above. Each part is cut to cents by itself.
    return (wages * r).truncated(2) + ((total - kMedicareThreshold) * kAdditionalMedicareRate).truncated(2);
}

Money stateIncomeTaxWithholding(Money wages, Rate rate) {
    if (wages <= Money()) return {};
    const Rate r = fourDecimalRate(rate);
    // Tested after the rounding: a rate of 0.00004 has become 0.0000 and withholds nothing.
    if (r.isZero()) return {};
    return productToCents(wages, r);
}

Money stateOrLocalWithholding(Money wages, Rate rate) {
    if (wages <= Money()) return {};
    // The finer rate matters on large wages: 0.0012345 becomes 0.001235 and takes 12.35 from
    // 10,000.00, where four decimals would take 12.00.
    const Rate r = sixDecimalRate(rate);
    if (r.isZero()) return {};
    return productToCents(wages, r);
}

// Expects wages that are already limited, as none of the single rules applies a limit.
Withholding computeWithholding(const EmployeeTaxSettings& ee, const TaxWages& s, Money priorYtdMedicare) {
    Withholding out;
    if (ee.sst.withheld) out.ss = socialSecurityWithholding(s.ss, ee.sst.rate);
    if (ee.med.withheld) out.mc = medicareWithholding(s.mc, ee.med.rate, priorYtdMedicare);
    if (ee.sit.withheld) out.sit = stateIncomeTaxWithholding(s.sit, ee.sit.rate);
    if (ee.sdi.withheld) out.sdi = stateOrLocalWithholding(s.sdi, ee.sdi.rate);
    if (ee.sui.withheld) out.sui = stateOrLocalWithholding(s.sui, ee.sui.rate);
    if (ee.sx1.withheld) out.sx1 = stateOrLocalWithholding(s.sx1, ee.sx1.rate);
    if (ee.lo1.withheld) out.lo1 = stateOrLocalWithholding(s.lo1, ee.lo1.rate);
    if (ee.lo2.withheld) out.lo2 = stateOrLocalWithholding(s.lo2, ee.lo2.rate);
    return out;
}

// ---------------------------------------------------------------- totals

PriorTotals priorTotals(const PayRecord& record, const PayRecord* previous) {
    PriorTotals prior;
    if (!previous) return prior;
    prior.qtd = previous->qtd;
    prior.ytd = previous->ytd;
    prior.qtdWeeks = previous->qtdWeeks;
    // Texts compared as texts: "2022" > "2021", "2" > "1".
    if (record.year > previous->year) {
        // The year is tested first because a new year usually starts at a lower quarter, "1" after
        // "4", which the quarter test would miss. Year totals, quarter totals and weeks all
        // restart.
        prior = PriorTotals();
    } else if (record.quarter > previous->quarter) {
        // Only the quarter restarts; the year-to-date totals carry on.
        prior.qtd = PayAmounts();
        prior.qtdWeeks = 0;
    }
    return prior;
}

// The totals are set from the prior ones, not added to the record's own, so a second run gives the
// same result. The exception is an empty Sub-S total, whose flag the first run clears.
void accumulateTotals(PayRecord& record, const PayRecord* previous) {
    const PriorTotals prior = priorTotals(record, previous);
    for (const AmountField& f : amountFields()) {
        record.qtd.*f.member = prior.qtd.*f.member + record.pp.*f.member;
        record.ytd.*f.member = prior.ytd.*f.member + record.pp.*f.member;
    }
    // Overrides what the loop has just added: with a prior of 100.00 and a period amount of 50.00,
    // the total stays 100.00.
    if (record.qtdFx1Empty) record.qtd.fx1 = prior.qtd.fx1;
    if (record.ytdFx1Empty) record.ytd.fx1 = prior.ytd.fx1;
    record.qtdFx1Empty = false;
    record.ytdFx1Empty = false;
    // Only the weeks/hours states count work; elsewhere the quarter's count carries.
    record.qtdWeeks = prior.qtdWeeks + (workCountOf(record.taxState) != WorkCount::None ? record.ppWeeks : 0);
    // The record is already changed when this throws, so a caller that catches it must not go on
    // using the record.
    checkAmounts(record);
}

// ---------------------------------------------------------------- one record

PayComputation computePayRecord(const PayContext& ctx, const PayEntry& entry, const PayRecord& base,
                                const PayRecord* previous) {
    const EmployeeTaxSettings& ee = ctx.employee;
    PayComputation out;
    out.record = base;
    // Refers to the record inside the result, so everything set below is returned while `base`
    // stays untouched.
    PayRecord& rec = out.record;
    out.prior = priorTotals(rec, previous);

    const EnteredWages entered{entry.taxableWages, entry.nonTaxableComp, entry.subS, entry.subSInStateWages};
    // Taken before the PP_ wages are overwritten below, since switched-off taxes get these values
    // back. The order has to follow the members of TaxWages.
    const TaxWages storedBefore{rec.pp.ss,  rec.pp.futa, rec.pp.mc,  rec.pp.sit, rec.pp.sdi,
                                rec.pp.sui, rec.pp.sx1,  rec.pp.lo1, rec.pp.lo2};
    out.wages = deriveWages(ee, ctx.state, ctx.switches, entered, out.prior.ytd, rec.year, storedBefore);
    out.computed = computeWithholding(ee, out.wages.forWithholding, out.prior.ytd.mc);

    PayAmounts& pp = rec.pp;
    pp.fit = out.wages.fit;
    pp.tips = ee.tips ? entry.tips : Money();
    pp.dc = entry.nonTaxableComp;
    pp.fx1 = entry.subS;
    pp.gross = Money();
    pp.ss = out.wages.stored.ss;
    pp.futa = out.wages.stored.futa;
    pp.mc = out.wages.stored.mc;
    pp.sit = out.wages.stored.sit;
    pp.sdi = out.wages.stored.sdi;
    pp.sui = out.wages.stored.sui;
    pp.sx1 = out.wages.stored.sx1;
    pp.lo1 = out.wages.stored.lo1;
    pp.lo2 = out.wages.stored.lo2;

    // There is no else: without federal withholding the amount already in `base` stays.
    if (ee.fit.withheld) pp.fitwh = entry.federalWithheld;
    const auto& o = entry.withheldOverride;
    // A typed 0.00 is a value and wins over a computed 62.00; only an unset one takes the computed
    // amount. With the flag off, even a typed amount is dropped.
    const auto pick = [](bool withheld, const std::optional<Money>& typed, Money computed) {
        return withheld ? typed.value_or(computed) : Money();
    };
    pp.sswh = pick(ee.sst.withheld, o.ss, out.computed.ss);
    pp.mcwh = pick(ee.med.withheld, o.mc, out.computed.mc);
    pp.sitwh = pick(ee.sit.withheld, o.sit, out.computed.sit);
    pp.sdiwh = pick(ee.sdi.withheld, o.sdi, out.computed.sdi);
    pp.suiwh = pick(ee.sui.withheld, o.sui, out.computed.sui);
    pp.sx1wh = pick(ee.sx1.withheld, o.sx1, out.computed.sx1);
    pp.lo1wh = pick(ee.lo1.withheld, o.lo1, out.computed.lo1);
    pp.lo2wh = pick(ee.lo2.withheld, o.lo2, out.computed.lo2);

    rec.ppWeeks = workCountOf(rec.taxState) != WorkCount::None ? entry.weeks : 0;

    // Has to come last, as it adds up the PP_ amounts and weeks set above.
    accumulateTotals(rec, previous);
    return out;
}

void relimitAndRetotal(PayRecord& record, const PayRecord* previous, const EmployeeTaxSettings& ee,
                       const StateSwitches& state) {
    // Without FIT_FLG the record's PP_FIT is 0 and says nothing about its wages:
    // its stored social security and FUTA wages stand.
    if (ee.fit.subject) {
        // The limits need the prior totals, and a changed predecessor moves them, so the same
        // wages may now fit more or less under the limit.
        const PriorTotals prior = priorTotals(record, previous);
        // deriveWages stores the typed wages here uncut, which is what allows the limits to be
        // worked out again without the original entry.
        const Money w = record.pp.fit;
        const Money dc = record.pp.dc;
        if (ee.sst.withheld) {
            record.pp.ss = limitWages(wageBase(w, dc, state.fic), socialSecurityLimit(ee, record.year), prior.ytd.ss)
                               .taxable;
        }
        if (ee.fut.subject) {
            record.pp.futa = limitWages(wageBase(w, dc, state.fut), ee.fut.upperLimit, prior.ytd.futa).taxable;
        }
    }
    // Outside the condition, because the totals must follow the predecessor even when the wages
    // are kept.
    accumulateTotals(record, previous);
}

}  // namespace ovaft::payroll
