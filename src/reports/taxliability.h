// The tax liability report: for one employer and a range of pay dates, the
// employee side and the employer side of every tax per employee, the
// liability per tax and the employment statistics of the quarter.
//
// Each employee's records are read once in date order. Two running sets of
// taxable wages are kept: the employee side against the employee's own
// wage bases, the employer side against the employer's. Both start from the
// year-to-date figures of the employee's last record before From in the same
// year, and start again from 0 when the range crosses into the next year.
#pragma once

#include "reports/reportdata.h"
#include "reports/reportperiod.h"
#include "reports/reporttable.h"

#include <functional>
#include <optional>

namespace ovaft::reports {

// One split of this period's wages against a wage base. `counted` is the
// taxable wages already counted for the year; the taxable part is added to it.
struct Split {
    Money taxable;
    Money excess;
};
Split splitWages(Money wages, Money wageBase, Money& counted);

// The rate that stands for "the employees' rates vary".
inline constexpr Rate kVariableRate = Rate::fromUnits(99999990);
inline bool isVariableRate(Rate r) { return r == kVariableRate; }

struct TaxedWages {
    Money taxable, withheld, excess;
};
struct LimitedWages {
    Money taxable, excess;
};

struct EmployeeSide {
    Money fitWages, fitWithheld, ssTaxable, ssExcess, mcWages, mcOver200k;
    TaxedWages sit, sdi, sui, sx1, lo1, lo2;
    Money dc, tips;
    void add(const EmployeeSide& o);
};

struct EmployerSide {
    Money fitWages, futaTaxable, futaExcess, ssTaxable, ssExcess, mcWages, sitWages;
    LimitedWages sdi, sui, sx1, lo1, lo2;
    Money dc, tips;
    void add(const EmployerSide& o);
};

struct ContributionRow {
    int eeno = 0;
    QString ln, fn, mn, suf, ssn;
    EmployeeSide ee;
    EmployerSide er;
};

// One row of the liability grid: A is the employer, B the employees.
struct LiabilityRow {
    QString tax;
    Money maxA, totalA, taxableA, excessA;
    Rate rateA;
    Money grossA;
    Money maxB, totalB, taxableB, excessB;
    Rate rateB;
    Money grossB;
    Money net;
};

struct LiabilityStatistics {
    bool apply = false;  // From is the first day of To's quarter
    int month1 = 0, month2 = 0, month3 = 0, month3Women = 0, month3Insured = 0;
    int payRecords = 0, active = 0, lastDay = 0;
};

struct TaxLiability {
    ReportRange range;
    bool noEmployees = false;  // the employer has no employees at all
    std::vector<ContributionRow> employees;
    EmployeeSide eeTotals;
    EmployerSide erTotals;
    std::vector<LiabilityRow> rows;  // the 10 taxes, then "Total liability"
    LiabilityStatistics statistics;
};

using ProgressStep = std::function<void(int done, int total)>;

// `records` holds the records of the range (their pay period amounts), `starts`
// the last record before From in From's year per employee (its YTD figures).
TaxLiability computeTaxLiability(const ReportEmployer& employer, const std::vector<ReportEmployee>& employees,
                                 const PayRecordsByEmployee& records, const PayRecordsByEmployee& starts,
                                 const ReportRange& range, const ProgressStep& progress = {});
// The reads computeTaxLiability needs, two queries for the whole employer.
struct LiabilityRecords {
    PayRecordsByEmployee records, starts;
};
LiabilityRecords loadLiabilityRecords(data::Database& db, int employer, const ReportRange& range);
// Reads what the report needs and computes it; nothing when there is no such employer.
std::optional<TaxLiability> extractTaxLiability(data::Database& db, int employer, const ReportRange& range,
                                                EmployeeSequence order, const ProgressStep& progress = {});

// The three grids as the window shows them.
ReportTable liabilityTable(const TaxLiability& t);
ReportTable employeeContributionsTable(const TaxLiability& t);
ReportTable employerContributionsTable(const TaxLiability& t);
// The statistics boxes by name (ioMonth1 ... ioLastDayCount) and their values.
std::vector<std::pair<QString, int>> statisticsBoxes(const LiabilityStatistics& s);

}  // namespace ovaft::reports
