// The quarter engine every state report runs on: one pass over the
// employer's employees and their pay records for a From/To range, giving the
// listed employees with their wages, taxable and excess sums, and the
// monthly employee counts. A state is described by a StateDescription (plain
// data: its listing, month-count scope, rounding, filters, groups and extra
// sums); the engine itself knows no state.
#pragma once

#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "returns/state/statedata.h"

#include <array>
#include <functional>
#include <vector>

namespace ovaft::state {

// The taxable part of one record's wages `w`, given the taxable wages `prior`
// already counted this year and the wage base `base` (0: no base), in this
// test order: base 0 -> w; prior >= base -> 0; w >= base or prior + w >= base
// -> base - prior; else w. Below the first test a result under 0 is 0.
Money perRecordTaxable(Money wages, Money prior, Money base);

// The quarter's taxable wages of one employee from the quarter and year
// totals of its last record: base 0 -> q; earlier wages e = y - q; e >= base
// -> 0; else the smaller of q and base - e.
Money yearToDateTaxable(Money quarterWages, Money yearWages, Money base);

// The generic wage report's split of a quarter at the base, from the
// quarter and year totals of the record used.
struct WageSplit {
    Money taxable;
    Money excess;
};
WageSplit splitQuarterAtBase(Money quarterWages, Money yearWages, Money base);

// Months 1 to 3 of the To date's quarter in which the employee counts:
// employed on the 12th. Hire and separation dates on or before 01/01/1940,
// on or after 12/31/2039, invalid or 0001-01-01 mean none; so does a
// separation after To and a hire before From.
std::array<bool, 3> countedMonths(const QDate& hireDate, const QDate& separationDate, const QDate& from,
                                  const QDate& to, const ProgramValues& values);

// The progress of a computation, one call per employee read.
using EmployeeDone = std::function<void()>;

struct EmployeeRow {
    const StateEmployee* employee = nullptr;
    int eeno = 0;
    QString ssn, lastName, firstName, middleInitial;
    Money quarterWages;  // (c): QTD_SUI of the last record in the range
    Money yearWages;     // (d): its YTD_SUI (quarter 4: the last record before the range, without one in it)
    Money rowTaxable;    // (f): the year-to-date rule on (c) and (d)
    Money gross, excess, taxable;  // sums over the records in the range
    std::array<bool, 3> months{};
    bool recordsInRange = false;
    int group = 0;
    // The description's extra sums, one per extra pay column: the values of
    // the records in the range added up, and those of the last one.
    std::vector<Money> extraSums;
    std::vector<Money> extraLast;
    // Sums of the description's own (StateDescription::ownSums of them, at 0),
    // kept by its onRecord and onPriorRecord: a second limited wage, sums of
    // amounts rounded its own way, values of the last record before the range.
    std::vector<Money> ownSums;
};

enum class MonthCountScope {
    EveryEmployee,  // every employee of the kind worked through, listed or not
    ListedOnly,
    SubjectOnly,  // employees with SUI_FLG "Y"
};

struct StateDescription {
    QString state;    // "TX"
    QString caption;  // caption of the window's messages (missing employer, warnings, database errors)
    MonthCountScope monthCounts = MonthCountScope::EveryEmployee;
    // Whether the unemployment wages of an employee not subject to the tax go
    // into the excess sum (they never go into gross or taxable).
    bool notSubjectWagesInExcess = true;
    // The sums are rounded half up to this many decimals after every addition.
    int sumDecimals = 2;
    // The employer's lines (gross, excess, taxable) are rounded half up to
    // this many decimals after each listed employee's sums are added to them.
    int lineDecimals = 2;
    // Warn when From and To are not both in the selected quarter.
    bool warnOutsideQuarter = true;
    // More columns to read: EE texts into StateEmployee::extra, PR amounts into PayLine::extra.
    QStringList extraEmployeeColumns;
    QStringList extraPayColumns;
    // How many sums of its own each row carries for the hooks below.
    int ownSums = 0;
    // An employee of the employer's kind is passed over when this says no (a filter).
    std::function<bool(const StateEmployee&)> include;
    // The group an employee's row belongs to (forms by group).
    std::function<int(const StateEmployee&)> groupOf;
    // Whether a row is listed; empty: quarter wages above 0, or in quarter 4 year wages above 0.
    std::function<bool(const EmployeeRow&, int quarter)> listed;
    // Called for every record in the range after the engine applied it, and
    // for every record before the range of From's year, for a state's own sums.
    std::function<void(const PayLine&, const StateEmployee&, EmployeeRow&)> onRecord;
    std::function<void(const PayLine&, const StateEmployee&, EmployeeRow&)> onPriorRecord;
};

struct StateQuarter {
    int quarter = 1;  // the selected quarter, 1 to 5
    QDate from;
    QDate to;
};

// Whether From and To both lie in the selected quarter.
bool withinSelectedQuarter(const StateQuarter& period, const ProgramValues& values);
// "From/To dates are not within the selected quarter. The forms will show the selected quarter."
MessageText outsideQuarterWarning(const StateDescription& description);

struct StateComputation {
    std::vector<EmployeeRow> rows;  // listed employees, in the order read
    std::array<int, 3> monthCounts{};
    Money gross, excess, taxable;  // over the listed rows
    int employeesRead = 0;
    int passedOver = 0;  // left out by the description's filter
    bool noEmployees = false;
};

struct StateInput {
    std::vector<StateEmployee> employees;
    PayRecords records;
};
// One query on EE and one on PR for the whole employer.
StateInput readStateInput(data::Database& db, int rno, period::EmployeeSequence sequence,
                          const StateDescription& description);

// The pass. `employerKind` is the TPYR the window received; employees of
// another kind are passed over.
StateComputation computeQuarter(const StateDescription& description, const StateEmployer& employer,
                                const QString& employerKind, const StateInput& input, const StateQuarter& period,
                                const ProgramValues& values, const EmployeeDone& employeeDone = {});

}  // namespace ovaft::state
