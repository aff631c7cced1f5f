/*
 * Computes one employer's tax liability over a range of pay dates and lays the result out as grids
 * of text. extractTaxLiability loads the data, and computeTaxLiability walks each employee's
 * records in date order, splitting wages at the wage bases with running counts that carry from one
 * record to the next. The employee's sums are then copied to the employer side where both share
 * them, and added to the totals. The liability rows are built last because they read only those
 * totals. The table functions work on the finished result and calculate no tax themselves.
 */
#include "reports/taxliability.h"

#include "core/programvalues.h"
#include "core/dates.h"

namespace ovaft::reports {

namespace {

// Applied to the wages above the threshold in place of the normal employee rate, not on top of it:
// the Medicare row multiplies the two parts separately.
const Rate kAdditionalMedicareRate = *Rate::parse(QStringLiteral("0.0235"));
const Money kAdditionalMedicareThreshold = Money::fromDollars(200000);

void addTaxed(TaxedWages& a, const TaxedWages& b) {
    a.taxable += b.taxable;
    a.withheld += b.withheld;
    a.excess += b.excess;
}
void addLimited(LimitedWages& a, const LimitedWages& b) {
    a.taxable += b.taxable;
    a.excess += b.excess;
}

// The taxable wages counted so far in the year, per side and tax.
struct Counted {
    Money eeSs, eeMc, eeSit, eeSdi, eeSui, eeSx1, eeLo1, eeLo2;
    Money erFuta, erSdi, erSui, erSx1, erLo1, erLo2;
};

// The starting points a record dated before From leaves behind.
Counted startingPoints(const payroll::PayAmounts& ytd) {
    // Employee and employer counts start from the same figure for a shared tax but are kept apart
    // afterwards, because each side is split at its own wage base and one side may have the tax
    // switched off.
    Counted c;
    c.eeSs = ytd.ss;
    c.eeMc = ytd.mc;
    c.eeSit = ytd.sit;
    c.eeSdi = c.erSdi = ytd.sdi;
    c.eeSui = c.erSui = ytd.sui;
    c.eeSx1 = c.erSx1 = ytd.sx1;
    c.eeLo1 = c.erLo1 = ytd.lo1;
    c.eeLo2 = c.erLo2 = ytd.lo2;
    c.erFuta = ytd.futa;
    return c;
}

// Rounds once, on the total of all employees, so the result can differ by cents from a sum of
// amounts rounded per employee. Taxable 1,234.56 at 0.062 is 76.54272 and gives 76.54.
Money gross(Money taxable, Rate rate) { return (taxable * rate).roundedHalfUp(2); }
Rate sixDecimals(Rate r) { return r.roundedHalfAwayFromZero(6); }

// The employee-default rate column: the rate when set, the marker when the
// tax is on with no rate (each employee has his own), else 0.
Rate defaultEmployeeRate(const EmployerTax& t) {
    if (!t.flag) return Rate();
    return t.rate > Rate() ? sixDecimals(t.rate) : kVariableRate;
}
// A base of 0 means no limit to splitWages, so 0 is shown both for an unlimited tax and for one
// that is switched off.
Money shownBase(const EmployerTax& t) { return t.flag && t.upperLimit > Money() ? t.upperLimit : Money(); }
Rate employerRate(const EmployerTax& t) { return t.flag && t.rate > Rate() ? sixDecimals(t.rate) : Rate(); }

// Adds one pay record to the employee's row and moves the running counts in c forward. Records
// must arrive in date order, since the split of each one depends on what the earlier ones have
// used of the wage base.
void accumulate(const ReportEmployee& e, const ReportEmployer& er, const ReportPayRecord& r, Counted& c,
                ContributionRow& row) {
    const payroll::PayAmounts& pp = r.pp;
    const payroll::EmployeeTaxSettings& t = e.taxes;
    EmployeeSide& ee = row.ee;
    EmployerSide& es = row.er;

    ee.fitWages += pp.fit;
    ee.fitWithheld += pp.fitwh;
    if (t.sst.withheld) {
        const ProgramValues& pv = programValues();
        // The base is chosen by each record's own pay date, so a range that crosses the year end
        // splits its later records at next year's base.
        const Money base = r.payDate.year() > pv.firstPayDate().year() ? pv.nextYearSocialSecurityWageBase : t.sst.upperLimit;
        // Medicare wages are what is split here, while the count they are held against starts from
        // the year-to-date ss figure.
        const Split s = splitWages(pp.mc, base, c.eeSs);
        ee.ssTaxable += s.taxable;
        ee.ssExcess += s.excess;
    }
    if (t.med.withheld) {
        // With 190,000 counted and 15,000 paid, 10,000 goes to mcWages and 5,000 to mcOver200k.
        // The two always have to be added to get the full Medicare wages.
        const Split s = splitWages(pp.mc, kAdditionalMedicareThreshold, c.eeMc);
        ee.mcWages += s.taxable;
        ee.mcOver200k += s.excess;
    }
    // Handles one state or local tax of the employee side. The count is passed by reference and
    // has to be the member belonging to that tax, or two taxes would use up each other's wage
    // base.
    const auto eeTax = [&](const payroll::TaxSetting& setting, Money wages, Money withheld, Money& counted,
                           TaxedWages& into) {
        if (setting.withheld) {
            const Split s = splitWages(wages, setting.upperLimit, counted);
            into.taxable += s.taxable;
            into.excess += s.excess;
        }
        // Outside the condition on purpose of the totals: an amount withheld in the record is
        // reported even when the employee's setting is now off and no wages are counted.
        into.withheld += withheld;
    };
    eeTax(t.sit, pp.sit, pp.sitwh, c.eeSit, ee.sit);
    eeTax(t.sdi, pp.sdi, pp.sdiwh, c.eeSdi, ee.sdi);
    eeTax(t.sui, pp.sui, pp.suiwh, c.eeSui, ee.sui);
    eeTax(t.sx1, pp.sx1, pp.sx1wh, c.eeSx1, ee.sx1);
    eeTax(t.lo1, pp.lo1, pp.lo1wh, c.eeLo1, ee.lo1);
    eeTax(t.lo2, pp.lo2, pp.lo2wh, c.eeLo2, ee.lo2);
    ee.dc += pp.dc;
    ee.tips += pp.tips;

    // The employer side's wage figure is the Medicare wages, or the federal
    // wages of a record without Medicare wages (an employee not subject to
    // Medicare still has FUTA and state wages).
    es.fitWages += pp.fit;
    const Money figure = pp.mc.isZero() ? pp.fit : pp.mc;
    // pp.futa only decides whether the record is subject to the tax; the amount split is the wage
    // figure above. A record with zero futa puts its whole figure into excess and leaves the count
    // alone.
    if (!pp.futa.isZero()) {
        const Split s = splitWages(figure, er.er(QStringLiteral("FUT")).upperLimit, c.erFuta);
        es.futaTaxable += s.taxable;
        es.futaExcess += s.excess;
    } else {
        es.futaExcess += figure;
    }
    // No wage base is applied here, so the employer's state income wages have no excess part.
    es.sitWages += figure;
    const auto erTax = [&](const QString& code, Money wages, Money& counted, LimitedWages& into) {
        const EmployerTax tax = er.er(code);
        // A tax that is off or has no positive rate adds neither taxable nor excess wages, so its
        // employer total stays 0 even when employees have wages for it.
        if (!tax.flag || !(tax.rate > Rate())) return;
        const Split s = splitWages(wages, tax.upperLimit, counted);
        into.taxable += s.taxable;
        into.excess += s.excess;
    };
    erTax(QStringLiteral("SDI"), pp.sdi, c.erSdi, es.sdi);
    erTax(QStringLiteral("SUI"), pp.sui, c.erSui, es.sui);
    erTax(QStringLiteral("SX1"), pp.sx1, c.erSx1, es.sx1);
    erTax(QStringLiteral("LO1"), pp.lo1, c.erLo1, es.lo1);
    erTax(QStringLiteral("LO2"), pp.lo2, c.erLo2, es.lo2);
    es.dc += pp.dc;
    es.tips += pp.tips;
}

// Employer side figures taken over from the employee side once the employee is done.
void shareEmployeeFigures(ContributionRow& row) {
    // Has to run after the last record and before the row is added to the totals. Until then these
    // three employer fields are still 0, as accumulate does not fill them.
    row.er.ssTaxable = row.ee.ssTaxable;
    row.er.ssExcess = row.ee.ssExcess;
    // The employer side has no 200,000 threshold, so both parts are joined again.
    row.er.mcWages = row.ee.mcWages + row.ee.mcOver200k;
}

bool onOrBefore(const QDate& a, const QDate& b) { return a <= b; }

// Adds one employee to the quarter's head counts. A missing hire date counts as hired before the
// range, and a missing separation date as still employed. Someone separated exactly on the last
// day counts as separated, so he is left out of lastDay.
void countStatistics(const ReportEmployee& e, const ReportRange& range, int quarter, LiabilityStatistics& s) {
    const QDate& from = range.from;
    const QDate& to = range.to;
    const bool notSeparated = !e.separated.isValid() || e.separated > to;
    const bool hiredBefore = !e.hired.isValid() || onOrBefore(e.hired, from);
    if (notSeparated && (!e.hired.isValid() || onOrBefore(e.hired, to))) ++s.lastDay;
    // Employed through the whole range, so he is in all three months and the month dates need not
    // be looked at.
    if (notSeparated && hiredBefore) {
        ++s.month1;
        ++s.month2;
        ++s.month3;
        if (e.woman) ++s.month3Women;
        if (e.insured) ++s.month3Insured;
        return;
    }
    // Gone before the range or hired after it, so no month can apply.
    if ((e.separated.isValid() && e.separated < from) || (e.hired.isValid() && e.hired > to)) return;
    const auto twelfths = period::twelfthsOf(programValues(), quarter);
    for (int m = 0; m < 3; ++m) {
        const QDate twelfth = twelfths[static_cast<size_t>(m)];
        // The dates ascend, so someone separated before this one is gone for the later ones too.
        // Separation on the date itself still counts.
        if (e.separated.isValid() && e.separated < twelfth) break;
        // With month dates of Jan 12, Feb 12 and Mar 12, an employee hired Feb 5 and still
        // employed is counted in months 2 and 3 only.
        if (hiredBefore || onOrBefore(e.hired, twelfth)) {
            if (m == 0) {
                ++s.month1;
            } else if (m == 1) {
                ++s.month2;
            } else {
                ++s.month3;
                if (e.woman) ++s.month3Women;
                if (e.insured) ++s.month3Insured;
            }
        }
    }
}

// Builds the grid from the totals, which must be complete. Income tax and the employee side of
// state and local taxes show what was really withheld; Social Security and Medicare are calculated
// from taxable wages and a rate, as is the employer side throughout.
std::vector<LiabilityRow> liabilityRows(const ReportEmployer& er, const TaxLiability& t) {
    const ProgramValues& pv = programValues();
    const EmployeeSide& ee = t.eeTotals;
    const EmployerSide& es = t.erTotals;
    // From's year alone decides which Social Security base and rate the row shows.
    const bool nextYear = t.range.from.year() > pv.firstPayDate().year();
    std::vector<LiabilityRow> rows;

    LiabilityRow fit{QStringLiteral("Fed Income")};
    fit.totalB = fit.taxableB = ee.fitWages;
    // No single rate applies to federal income tax, so the marker is shown and the gross is the
    // sum withheld.
    fit.rateB = kVariableRate;
    fit.grossB = ee.fitWithheld;
    rows.push_back(fit);

    LiabilityRow futa{QStringLiteral("FUTA")};
    futa.maxA = er.er(QStringLiteral("FUT")).flag && pv.futaWageBase > Money() ? pv.futaWageBase : Money();
    futa.totalA = es.futaTaxable + es.futaExcess;
    futa.taxableA = es.futaTaxable;
    futa.excessA = es.futaExcess;
    futa.rateA = sixDecimals(pv.futaRate);
    futa.grossA = gross(futa.taxableA, futa.rateA);
    rows.push_back(futa);

    LiabilityRow ss{QStringLiteral("Soc Sec")};
    EmployerTax erSs = er.er(QStringLiteral("SST"));
    EmployerTax eeSs = er.ee(QStringLiteral("SST"));
    // Changes only these local copies, which feed the shown maximum. The wages were already split
    // record by record in accumulate.
    if (nextYear) erSs.upperLimit = eeSs.upperLimit = pv.nextYearSocialSecurityWageBase;
    ss.maxA = shownBase(erSs);
    ss.maxB = shownBase(eeSs);
    // Both sides use the employee figures, so A and B can differ only in maximum, rate and gross
    // tax.
    ss.totalA = ss.totalB = ee.ssTaxable + ee.ssExcess;
    ss.taxableA = ss.taxableB = ee.ssTaxable;
    ss.excessA = ss.excessB = ee.ssExcess;
    ss.rateA = sixDecimals(erSs.rate);
    ss.rateB = sixDecimals(nextYear ? pv.nextYearQ1EmployeeSocialSecurityRate : pv.employeeSocialSecurityRate);
    ss.grossA = gross(ss.taxableA, ss.rateA);
    ss.grossB = gross(ss.taxableB, ss.rateB);
    rows.push_back(ss);

    LiabilityRow mc{QStringLiteral("Medicare")};
    mc.totalA = mc.totalB = ee.mcWages + ee.mcOver200k;
    // The employer pays one rate on everything, so A has no excess while B is cut at the
    // threshold.
    mc.taxableA = mc.totalA;
    mc.taxableB = ee.mcWages;
    mc.excessB = ee.mcOver200k;
    mc.rateA = sixDecimals(er.er(QStringLiteral("MED")).rate);
    mc.rateB = sixDecimals(er.ee(QStringLiteral("MED")).rate);
    mc.grossA = gross(mc.taxableA, mc.rateA);
    // For one employee with 250,000 and a normal rate of 0.0145: 200,000 gives 2,900.00 and 50,000
    // at 0.0235 gives 1,175.00, together 4,075.00.
    mc.grossB = gross(mc.taxableB, mc.rateB) + gross(mc.excessB, kAdditionalMedicareRate);
    rows.push_back(mc);

    LiabilityRow sit{QStringLiteral("State Income")};
    const EmployerTax eeSit = er.ee(QStringLiteral("SIT"));
    sit.maxB = shownBase(eeSit);
    sit.totalB = ee.sit.taxable + ee.sit.excess;
    sit.taxableB = ee.sit.taxable;
    sit.excessB = ee.sit.excess;
    sit.rateB = defaultEmployeeRate(eeSit);
    sit.grossB = ee.sit.withheld;
    rows.push_back(sit);

    // Pairs each code with its employer and employee totals. The pointers refer to t, which
    // outlives this table.
    const struct {
        const char* tax;
        const char* code;
        const LimitedWages* a;
        const TaxedWages* b;
    } locals[] = {{"St Disab", "SDI", &es.sdi, &ee.sdi},      {"St Unemp.", "SUI", &es.sui, &ee.sui},
                  {"State Other", "SX1", &es.sx1, &ee.sx1},   {"Local 1", "LO1", &es.lo1, &ee.lo1},
                  {"Local 2", "LO2", &es.lo2, &ee.lo2}};
    for (const auto& l : locals) {
        const QString code = QString::fromLatin1(l.code);
        const EmployerTax a = er.er(code);
        const EmployerTax b = er.ee(code);
        LiabilityRow r{QString::fromLatin1(l.tax)};
        r.maxA = shownBase(a);
        r.maxB = shownBase(b);
        r.totalA = l.a->taxable + l.a->excess;
        r.taxableA = l.a->taxable;
        r.excessA = l.a->excess;
        r.rateA = employerRate(a);
        r.grossA = gross(r.taxableA, r.rateA);
        r.totalB = l.b->taxable + l.b->excess;
        r.taxableB = l.b->taxable;
        r.excessB = l.b->excess;
        r.rateB = defaultEmployeeRate(b);
        r.grossB = l.b->withheld;
        rows.push_back(r);
    }

    // Added to rows only after the loop, or it would be summed into itself. Only the gross and net
    // columns are filled; wages are not totalled because the same pay appears under several taxes.
    LiabilityRow total{QStringLiteral("Total liability")};
    for (LiabilityRow& r : rows) {
        r.net = r.grossA + r.grossB;
        total.grossA += r.grossA;
        total.grossB += r.grossB;
    }
    total.net = total.grossA + total.grossB;
    rows.push_back(total);
    return rows;
}

}  // namespace

// Cuts wages at what is left of the wage base and raises counted by the taxable part. Base
// 168,600, counted 160,000 and wages 10,000 give 8,600 taxable and 1,400 excess, and counted
// reaches 168,600; the next record is then all excess.
Split splitWages(Money wages, Money wageBase, Money& counted) {
    // A base of 0 means no limit: everything is taxable, and the count still grows.
    if (wageBase.isZero()) {
        counted += wages;
        return {wages, Money()};
    }
    Money t;
    // Tested first because a starting figure may already lie above the base, and base minus
    // counted would then be negative.
    if (counted >= wageBase) t = Money();
    else if (wages >= wageBase || counted + wages >= wageBase) t = wageBase - counted;
    else t = wages;
    const Split s{t > Money() ? t : Money(), wages - t};
    counted += s.taxable;
    return s;
}

// Sums field by field, so a new amount must be added here as well or it will show per employee but
// be missing from the totals and from the liability rows.
void EmployeeSide::add(const EmployeeSide& o) {
    fitWages += o.fitWages;
    fitWithheld += o.fitWithheld;
    ssTaxable += o.ssTaxable;
    ssExcess += o.ssExcess;
    mcWages += o.mcWages;
    mcOver200k += o.mcOver200k;
    addTaxed(sit, o.sit);
    addTaxed(sdi, o.sdi);
    addTaxed(sui, o.sui);
    addTaxed(sx1, o.sx1);
    addTaxed(lo1, o.lo1);
    addTaxed(lo2, o.lo2);
    dc += o.dc;
    tips += o.tips;
}

// The same holds here: an employer field left out would read 0 in erTotals.
void EmployerSide::add(const EmployerSide& o) {
    fitWages += o.fitWages;
    futaTaxable += o.futaTaxable;
    futaExcess += o.futaExcess;
    ssTaxable += o.ssTaxable;
    ssExcess += o.ssExcess;
    mcWages += o.mcWages;
    sitWages += o.sitWages;
    addLimited(sdi, o.sdi);
    addLimited(sui, o.sui);
    addLimited(sx1, o.sx1);
    addLimited(lo1, o.lo1);
    addLimited(lo2, o.lo2);
    dc += o.dc;
    tips += o.tips;
}

TaxLiability computeTaxLiability(const ReportEmployer& employer, const std::vector<ReportEmployee>& employees,
                                 const PayRecordsByEmployee& records, const PayRecordsByEmployee& starts,
                                 const ReportRange& range, const ProgressStep& progress) {
    TaxLiability t;
    t.range = range;
    t.noEmployees = employees.empty();
    const int quarter = reportQuarterOf(range.to);
    // Only From is compared, so To may be any day of the quarter. The test for quarter 0 comes
    // first, which keeps quarterRange from being asked for a quarter that does not exist.
    t.statistics.apply = quarter > 0 && range.from == quarterRange(quarter).from;
    // Gives employees without records something to refer to, so the map's vectors are not copied.
    // Such an employee still gets a row of zeros and counts as active.
    static const std::vector<ReportPayRecord> none;
    int done = 0;
    for (const ReportEmployee& e : employees) {
        // Called before the employee is worked on, so done runs from 0 to one less than the total.
        if (progress) progress(done++, static_cast<int>(employees.size()));
        // Employees whose tpyr differs from the employer's get no row and enter no total or
        // statistic, though progress still counts them.
        if (e.tpyr != employer.tpyr) continue;
        ContributionRow row{e.eeno, e.ln, e.fn, e.mn, e.suf, e.ssn};
        const auto found = records.find(e.eeno);
        const std::vector<ReportPayRecord>& mine = found == records.end() ? none : found->second;

        const ReportPayRecord* lastBefore = nullptr;
        if (const auto s = starts.find(e.eeno); s != starts.end() && !s->second.empty()) lastBefore = &s->second.back();
        Counted counted;
        int countedYear = 0;
        for (const ReportPayRecord& r : mine) {
            if (!r.payDate.isValid()) continue;
            if (r.payDate < range.from) continue;
            // Relies on ascending pay dates: leaving here would lose records if a later entry fell
            // back into the range.
            if (r.payDate > range.to) break;
            // Starting points come only from a record of the same year; a new
            // year starts every running figure again.
            if (countedYear != r.payDate.year()) {
                counted = lastBefore && countedYear == 0 && lastBefore->payDate.year() == r.payDate.year()
                              ? startingPoints(lastBefore->ytd)
                              : Counted{};
                countedYear = r.payDate.year();
            }
            accumulate(e, employer, r, counted, row);
            ++t.statistics.payRecords;
        }
        shareEmployeeFigures(row);
        t.eeTotals.add(row.ee);
        t.erTotals.add(row.er);
        ++t.statistics.active;
        if (t.statistics.apply) countStatistics(e, range, quarter, t.statistics);
        t.employees.push_back(std::move(row));
    }
    if (!t.statistics.apply) {
        LiabilityStatistics& s = t.statistics;
        s.month1 = s.month2 = s.month3 = s.month3Women = s.month3Insured = s.lastDay = 0;
    }
    t.rows = liabilityRows(employer, t);
    return t;
}

// Rows come out in the order the employees are loaded in. Without employees the pay record queries
// are skipped, but the calculation still runs, so the caller gets noEmployees set and a full grid
// of zeros.
std::optional<TaxLiability> extractTaxLiability(data::Database& db, int employer, const ReportRange& range,
                                                EmployeeSequence order, const ProgressStep& progress) {
    const auto er = loadReportEmployer(db, employer);
    if (!er) return std::nullopt;
    const auto employees = loadReportEmployees(db, employer, order);
    const LiabilityRecords r = employees.empty() ? LiabilityRecords{} : loadLiabilityRecords(db, employer, range);
    return computeTaxLiability(*er, employees, r.records, r.starts, range, progress);
}

LiabilityRecords loadLiabilityRecords(data::Database& db, int employer, const ReportRange& range) {
    // Both members have the same type, so swapping them would compile and quietly exchange range
    // records and starting points.
    return {loadEmployerPayRecords(db, employer, range, PayPeriod), loadStartingRecords(db, employer, range.from)};
}

// ------------------------------------------------------------------ tables

namespace {

using Kind = ReportColumn::Kind;

std::vector<ReportColumn> nameColumns() {
    return {{QStringLiteral("Last Name"), 20, Kind::Text}, {QStringLiteral("First"), 15, Kind::Text},
            {QStringLiteral("Middle"), 15, Kind::Text},    {QStringLiteral("Suffix"), 4, Kind::Text},
            {QStringLiteral("SSN"), 11, Kind::Ssn}};
}
QStringList nameCells(const ContributionRow& r) {
    return {r.ln.trimmed(), r.fn.trimmed(), r.mn.trimmed(), r.suf.trimmed(), r.ssn.trimmed()};
}
// Pads to 4 digits, so 7 becomes "0007"; a longer number is kept whole.
QString eenoText(int eeno) { return QString::number(eeno).rightJustified(4, QLatin1Char('0')); }

}  // namespace

// Heads and cells are matched by position alone: the 14 heads must stay in the order of the 14
// cells added for each row.
ReportTable liabilityTable(const TaxLiability& t) {
    ReportTable out;
    const QStringList heads = {QStringLiteral("TAX "),          QStringLiteral("A. Max Wages"),
                               QStringLiteral("A. Total Wages"), QStringLiteral("A. Taxable Wages"),
                               QStringLiteral("A. Excess Wages"), QStringLiteral("A. Rate"),
                               QStringLiteral("A. Gross Tax"),   QStringLiteral("B. Max Wages"),
                               QStringLiteral("B. Total Wages"), QStringLiteral("B. Taxable Wages"),
                               QStringLiteral("B. Excess Wages "), QStringLiteral("B. Rate * "),
                               QStringLiteral("B. Gross Tax"),   QStringLiteral("Net Liability")};
    for (const QString& h : heads) {
        // The kind follows from the head's text, and case matters: "TAX " is text, while "A.
        // Taxable Wages" falls through to an amount.
        const Kind k = h.startsWith(QLatin1String("TAX")) ? Kind::Text
                       : h.contains(QLatin1String("Rate")) ? Kind::Rate
                                                           : Kind::Amount;
        out.columns.push_back({h, k == Kind::Text ? 15 : 13, k});
    }
    for (const LiabilityRow& r : t.rows) {
        out.rows.push_back({r.tax, amountText(r.maxA), amountText(r.totalA), amountText(r.taxableA),
                            amountText(r.excessA), rateCellText(r.rateA), amountText(r.grossA), amountText(r.maxB),
                            amountText(r.totalB), amountText(r.taxableB), amountText(r.excessB),
                            rateCellText(r.rateB), amountText(r.grossB), amountText(r.net)});
    }
    return out;
}

ReportTable employeeContributionsTable(const TaxLiability& t) {
    ReportTable out;
    out.columns = nameColumns();
    QStringList heads = {QStringLiteral("FIT wages"),      QStringLiteral("FIT w/h"),
                         QStringLiteral("SS taxable"),     QStringLiteral("SS excess"),
                         QStringLiteral("MC Total wages"), QStringLiteral("MC wages GT 200K")};
    // Six taxes with three parts each give 18 columns. The cell loop below must go through taxes
    // and parts in this same order; "Other" holds sx1.
    for (const char* x : {"SIT", "SDI", "SUI", "Other", "LO1", "LO2"})
        for (const char* part : {" taxable", " w/h", " excess"})
            heads << QLatin1String(x) + QLatin1String(part);
    heads << QStringLiteral("Deferred Comp") << QStringLiteral("Tips");
    for (const QString& h : heads) out.columns.push_back({h, 12, Kind::Amount});
    out.columns.push_back({QStringLiteral("EENO"), 4, Kind::Text});
    for (const ContributionRow& r : t.employees) {
        const EmployeeSide& e = r.ee;
        QStringList cells = nameCells(r);
        for (Money m : {e.fitWages, e.fitWithheld, e.ssTaxable, e.ssExcess, e.mcWages, e.mcOver200k})
            cells << amountText(m);
        for (const TaxedWages* w : {&e.sit, &e.sdi, &e.sui, &e.sx1, &e.lo1, &e.lo2})
            cells << amountText(w->taxable) << amountText(w->withheld) << amountText(w->excess);
        cells << amountText(e.dc) << amountText(e.tips) << eenoText(r.eeno);
        out.rows.push_back(cells);
    }
    return out;
}

ReportTable employerContributionsTable(const TaxLiability& t) {
    ReportTable out;
    out.columns = nameColumns();
    QStringList heads = {QStringLiteral("FIT wages"),  QStringLiteral("FUTA taxable"), QStringLiteral("FUTA excess"),
                         QStringLiteral("SS taxable"), QStringLiteral("SS excess"),    QStringLiteral("MC wages"),
                         QStringLiteral("SIT taxable")};
    // The employer side withholds nothing, so each tax has two parts here instead of three.
    for (const char* x : {"SDI", "SUI", "Other", "LO1", "LO2"})
        for (const char* part : {" taxable", " excess"}) heads << QLatin1String(x) + QLatin1String(part);
    heads << QStringLiteral("Deferred Comp") << QStringLiteral("Tips");
    for (const QString& h : heads) out.columns.push_back({h, 12, Kind::Amount});
    out.columns.push_back({QStringLiteral("EENO"), 4, Kind::Text});
    for (const ContributionRow& r : t.employees) {
        const EmployerSide& e = r.er;
        QStringList cells = nameCells(r);
        for (Money m : {e.fitWages, e.futaTaxable, e.futaExcess, e.ssTaxable, e.ssExcess, e.mcWages, e.sitWages})
            cells << amountText(m);
        for (const LimitedWages* w : {&e.sdi, &e.sui, &e.sx1, &e.lo1, &e.lo2})
            cells << amountText(w->taxable) << amountText(w->excess);
        cells << amountText(e.dc) << amountText(e.tips) << eenoText(r.eeno);
        out.rows.push_back(cells);
    }
    return out;
}

// When the statistics do not apply, the month counts and lastDay are 0, while payRecords and
// active still hold real counts. A caller has to look at apply to tell the two cases apart.
std::vector<std::pair<QString, int>> statisticsBoxes(const LiabilityStatistics& s) {
    return {{QStringLiteral("ioMonth1"), s.month1},          {QStringLiteral("ioMonth2"), s.month2},
            {QStringLiteral("ioMonth3"), s.month3},          {QStringLiteral("ioMonth3W"), s.month3Women},
            {QStringLiteral("ioMonth3pins"), s.month3Insured}, {QStringLiteral("ioPayCount"), s.payRecords},
            {QStringLiteral("ioActiveCount"), s.active},     {QStringLiteral("ioLastDayCount"), s.lastDay}};
}

}  // namespace ovaft::reports
