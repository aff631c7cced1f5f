// Wages, withholding and running totals of pay records.
//
// Everything here is a pure function of typed values: no database, no window.
// The database side (reading PR/EE/QTRST rows into these structs, saving,
// re-totalling later records in one transaction) is in payroll/payrecords.h,
// which includes this header; most callers only need that one.
//
// How the pieces fit (what the pay-detail window does):
//   1. PayRecord rec = newPayRecord(...) or loaded from its PR row;
//      const PayRecord* previous = the employee's record before it by PDATE, or nullptr.
//   2. On leaving the wage fields: PayComputation c = computePayRecord(ctx, entry, rec, previous);
//      show c.record's PP_ amounts, c.limits (the *_UPL_CB boxes) and
//      c.computed (to see which state/local withholding came out 0 and may be typed).
//   3. On Apply/Save: put the typed withholdings into entry.withheldOverride, compute
//      again and save c.record with savePayRecord() (payrecords.h), which re-totals
//      the later records in the same transaction.
// All amounts are Money (ten-thousandths of a dollar, but every stored amount is
// whole cents); rates are Rate. Nothing here uses floating point.
#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

namespace ovaft::payroll {

// ---------------------------------------------------------------- amounts

// One family of pay-record amounts: the PP_ (this pay period), QTD_ or YTD_
// columns. The member names are the column suffixes in lower case.
struct PayAmounts {
    // wages and payments
    Money fit;    // taxable wages & tips (W-2 box 1)
    Money tips;   // social security tips
    Money dc;     // non-taxable (deferred) compensation
    Money fx1;    // Sub-S healthcare amount
    Money ss;     // social security wages (limited)
    Money mc;     // Medicare wages
    Money futa;   // FUTA wages (limited)
    Money sit, sdi, sui, sx1, lo1, lo2;
    // withholding
    Money fitwh, sswh, mcwh, sitwh, sdiwh, suiwh, sx1wh, lo1wh, lo2wh;
    Money gross;  // always 0; carried for the returns that read it

    bool operator==(const PayAmounts&) const = default;
};

// Column suffix ("FIT", "SSWH", ...) and member of every PayAmounts amount, in
// the order of the PR table. PP_/QTD_/YTD_ + suffix names the column.
struct AmountField {
    const char* suffix;
    Money PayAmounts::*member;
};
const std::array<AmountField, 23>& amountFields();

// Largest amount a pay-record column holds: 7 digits and 2 decimals.
inline constexpr Money kLargestAmount = Money::fromCents(999999999);

// A total (or entered amount) that would not fit a pay-record column. The
// record is refused, never cut; a database change that raised it is rolled back.
class AmountTooLarge : public std::runtime_error {
public:
    AmountTooLarge(QString column, QDate payDate, Money value);
    const QString& column() const { return column_; }
    const QDate& payDate() const { return payDate_; }
    Money value() const { return value_; }
    // The message box text and caption.
    const QString& userText() const { return text_; }
    static QString caption();

private:
    QString column_;
    QDate payDate_;
    Money value_;
    QString text_;
};

// ---------------------------------------------------------------- settings

// One tax's four employee columns: X_FLG, X_WHFLG, X_PCT, X_UPL.
struct TaxSetting {
    bool subject = false;   // X_FLG = "Y"
    bool withheld = false;  // X_WHFLG = "Y"
    Rate rate;              // X_PCT (empty reads 0)
    Money upperLimit;       // X_UPL, rounded to cents; 0 = no limit
};

// The employee's tax settings (EE row); only "Y" is on.
struct EmployeeTaxSettings {
    TaxSetting fut, fit, sst, med, sit, sdi, sui, sx1, lo1, lo2;
    bool tips = false;  // TIPS_FLAG: without it PP_TIPS is 0
};

// The QTRST wage-base switches of one state: on = non-taxable compensation is
// part of that tax's wages. fic serves social security and Medicare.
struct StateSwitches {
    bool fut = false, fic = false, sit = false, sdi = false, sui = false, sx1 = false, lo1 = false, lo2 = false;
};

// The five taxes the employer uses (the employer-remits flags of disability,
// unemployment, other state tax, local 1, local 2).
struct TaxSwitches {
    bool sdi = false, sui = false, sx1 = false, lo1 = false, lo2 = false;
    // The window's five one-character values: "1" = used.
    static TaxSwitches fromTexts(const QString& sdi, const QString& sui, const QString& sx1, const QString& lo1,
                                 const QString& lo2);
};

// ---------------------------------------------------------------- record

// A pay record as the computations see it. Identity texts are copied from the
// employee when the record is made and written back unchanged.
struct PayRecord {
    int employee = 0;  // EENO
    QDate payDate;     // PDATE
    QString taxState;  // TAXST: selects the QTRST row and the weeks/hours rule
    QString quarter;   // QNO "1".."4"
    QString year;      // QYR, four digits
    QString idt, tid, tpyr, ln, fn, mn, suf, ssn;

    PayAmounts pp, qtd, ytd;
    // PP_NJWKS and QTD_NJWKS in thousandths of a week or an hour.
    long long ppWeeks = 0;
    long long qtdWeeks = 0;
    // QTD_FX1/YTD_FX1 read as empty (NULL): totalling then carries the prior
    // total unchanged. Cleared once the totals have been set.
    bool qtdFx1Empty = false;
    bool ytdFx1Empty = false;
};

// QNO of a date: "1" for January-March ... "4" for October-December.
QString quarterOf(const QDate& d);
// QYR of a date: its four-digit year.
QString yearOf(const QDate& d);
// States whose pay records count weeks (FL MT NJ OH OK PA) or hours (WA MN) in PP_NJWKS.
enum class WorkCount { None, Weeks, Hours };
WorkCount workCountOf(const QString& taxState);

// ---------------------------------------------------------------- limits

struct Limited {
    Money taxable;
    bool limitReached = false;
};
// Taxable part of this period's wages w against the upper limit (0 = none)
// and the prior year-to-date wages p of the tax.
Limited limitWages(Money w, Money upperLimit, Money priorYtd);

// The social security wage base of a record year: the next year's base when
// `recordYear` is the next year, else the employee's SST_UPL.
Money socialSecurityLimit(const EmployeeTaxSettings& ee, const QString& recordYear);

// The seven limit check boxes of the pay window.
struct LimitFlags {
    bool fut = false, sst = false, sdi = false, sui = false, sx1 = false, lo1 = false, lo2 = false;
    bool any() const { return fut || sst || sdi || sui || sx1 || lo1 || lo2; }
    bool operator==(const LimitFlags&) const = default;
};

// ---------------------------------------------------------------- wages

// What the person typed that the wage derivation uses.
struct EnteredWages {
    Money taxableWages;       // W, "Taxable wages & tips"
    Money nonTaxableComp;     // DC
    Money subS;               // Sub-S healthcare amount (PP_FX1)
    // The person confirmed a positive Sub-S amount and answered Yes to
    // "Include this amount in State Taxable wages?" (only with SIT withheld).
    bool subSInStateWages = false;
};

struct TaxWages {
    Money ss, futa, mc, sit, sdi, sui, sx1, lo1, lo2;
    bool operator==(const TaxWages&) const = default;
};

struct DerivedWages {
    Money fit;            // PP_FIT: W when FIT_FLG is on, else 0
    TaxWages stored;      // the PP_ wage columns
    TaxWages forWithholding;  // the wages each withholding is computed on (futa unused)
    LimitFlags limits;
};

// Wage derivation for one pay period. `priorYtd` are the prior year-to-date
// totals after the quarter/year reset; `storedBefore` are the record's current
// PP_ wages, kept for a state/local tax whose switch is off (a new record has 0).
DerivedWages deriveWages(const EmployeeTaxSettings& ee, const StateSwitches& state, const TaxSwitches& switches,
                         const EnteredWages& entered, const PayAmounts& priorYtd, const QString& recordYear,
                         const TaxWages& storedBefore = {});

// ---------------------------------------------------------------- withholding

struct Withholding {
    Money ss, mc, sit, sdi, sui, sx1, lo1, lo2;
    bool operator==(const Withholding&) const = default;
};

// Employee withholding of every percentage tax whose withholding flag is on,
// from the wages for withholding and the prior YTD Medicare wages.
Withholding computeWithholding(const EmployeeTaxSettings& ee, const TaxWages& forWithholding, Money priorYtdMedicare);

// The single rules, for callers that show or test one of them.
Money socialSecurityWithholding(Money wages, Rate rate);
Money medicareWithholding(Money wages, Rate rate, Money priorYtdMedicare);
Money stateIncomeTaxWithholding(Money wages, Rate rate);
Money stateOrLocalWithholding(Money wages, Rate rate);  // SDI, SUI, SX1, LO1, LO2

// ---------------------------------------------------------------- totals

// The prior totals of `record`: the previous record's QTD/YTD (all 0 without
// one), reset for a new year (QYR greater) or a new quarter (QNO greater); the
// comparisons are on the texts.
struct PriorTotals {
    PayAmounts qtd, ytd;
    long long qtdWeeks = 0;
};
PriorTotals priorTotals(const PayRecord& record, const PayRecord* previous);

// Sets the record's QTD_/YTD_ (and QTD_NJWKS) from its previous record.
// Throws AmountTooLarge when any amount or total would exceed 9,999,999.99.
void accumulateTotals(PayRecord& record, const PayRecord* previous);

// Refuses a record any of whose amounts is beyond 9,999,999.99 either way.
void checkAmounts(const PayRecord& record);

// ---------------------------------------------------------------- one record

// Everything the computation of one record needs besides the record itself.
struct PayContext {
    EmployeeTaxSettings employee;
    StateSwitches state;  // QTRST row of the record's own TAXST
    TaxSwitches switches;
};

// The amounts the person typed for one pay period.
struct PayEntry {
    Money taxableWages;    // -> PP_FIT (when FIT_FLG is on)
    Money tips;            // -> PP_TIPS (when TIPS_FLAG is on)
    Money nonTaxableComp;  // -> PP_DC
    Money subS;            // -> PP_FX1
    bool subSInStateWages = false;
    Money federalWithheld;  // -> PP_FITWH when FIT_WHFLG is on (else the record keeps its value)
    long long weeks = 0;    // -> PP_NJWKS, thousandths (used in weeks/hours states)
    // Withholding amounts as they stand in the window (typed over, or a state
    // or local tax the computation left at 0). Unset: the computed amount.
    // Only used for taxes whose withholding flag is on; others store 0.
    struct Overrides {
        std::optional<Money> ss, mc, sit, sdi, sui, sx1, lo1, lo2;
    } withheldOverride;
};

struct PayComputation {
    PayRecord record;       // PP_ amounts and QTD_/YTD_ totals set, ready to save
    DerivedWages wages;
    Withholding computed;   // before the overrides
    PriorTotals prior;      // what the "prior QTD"/"prior YTD" frames show
    LimitFlags limits() const { return wages.limits; }
};

// Computes `base` anew from the entered amounts against `previous` (the
// employee's record before it by PDATE, or nullptr): wages, withholding, then
// totals. Throws AmountTooLarge for amounts that do not fit.
PayComputation computePayRecord(const PayContext& ctx, const PayEntry& entry, const PayRecord& base,
                                const PayRecord* previous);

// A later record re-totalled after an earlier one changed: social security and
// FUTA wages limited again from its own PP_FIT and PP_DC against `previous`
// (kept as stored when FIT_FLG is off, since PP_FIT is then 0), totals rebuilt;
// withholding is not recomputed. `state` is the QTRST row of the record's TAXST.
void relimitAndRetotal(PayRecord& record, const PayRecord* previous, const EmployeeTaxSettings& ee,
                       const StateSwitches& state);

}  // namespace ovaft::payroll
