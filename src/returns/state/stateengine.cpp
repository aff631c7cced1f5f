/*
 * Computes one quarter's unemployment wages for an employer's employees. computeQuarter walks the
 * employees and, for each, the pay records in date order: records before the range set the year's
 * starting wages, records in it are split into taxable and excess at the wage base, and the
 * finished row feeds the month counts and, if listed, the employer's totals. The description's
 * callbacks decide filtering, grouping and listing and can keep sums of their own. readStateInput
 * supplies the data and must run first.
 */
#include "returns/state/stateengine.h"

#include "core/dates.h"
#include "returns/period/quarters.h"

#include <algorithm>

namespace ovaft::state {

// With base 7000, prior 6500 and wages 900, the sum 7400 passes the base and 500 is taxable.
Money perRecordTaxable(Money w, Money p, Money b) {
    if (b.isZero()) return w;
    Money t;
    if (p >= b) t = Money();
    else if (w >= b || p + w >= b) t = b - p;
    else t = w;
    return t > Money() ? t : Money();
}

// With q 3000, y 9000 and b 7000, earlier wages are 6000, which leaves room for 1000 of the
// quarter.
Money yearToDateTaxable(Money q, Money y, Money b) {
    if (b.isZero()) return q;
    const Money earlier = y - q;
    if (earlier >= b) return Money();
    const Money room = b - earlier;
    return room > q ? q : room;
}

// The two parts add up to q in each branch: q 3000, y 9000 and b 7000 give 1000 taxable and 2000
// excess.
WageSplit splitQuarterAtBase(Money q, Money y, Money b) {
    const Money prior = y - q;
    if (b.isZero()) return {q, Money()};
    if (y < b) return {q, Money()};
    if (prior >= b) return {Money(), q};
    return {b - prior, y - b};
}

std::array<bool, 3> countedMonths(const QDate& hireDate, const QDate& separationDate, const QDate& from,
                                  const QDate& to, const ProgramValues& values) {
    const bool noSeparation = meansNoDate(separationDate, NoDateRule::OutsideWorkingRange) || separationDate > to;
    const bool noHire = meansNoDate(hireDate, NoDateRule::OutsideWorkingRange) || hireDate < from;
    if (noSeparation && noHire) return {true, true, true};
    if ((!noSeparation && separationDate < from) || (!noHire && hireDate > to)) return {false, false, false};
    const int q = period::quarterOf(values, to);
    if (q == 0) return {false, false, false};
    const auto twelfths = period::twelfthsOf(values, q);
    std::array<bool, 3> counted{};
    // The hire date must come before the month's twelfth and the separation date must not. Hired
    // on February 20 with no separation, an employee counts in the first quarter for March alone.
    // A separation before one twelfth also rules out the later months, hence the break.
    for (int m = 0; m < 3; ++m) {
        if (!noSeparation && separationDate < twelfths[m]) break;
        counted[m] = noHire || hireDate < twelfths[m];
    }
    return counted;
}

bool withinSelectedQuarter(const StateQuarter& p, const ProgramValues& values) {
    const QDate start = period::quarterStart(values, p.quarter);
    const QDate end = period::quarterEnd(values, p.quarter);
    return p.from >= start && p.from <= end && p.to >= start && p.to <= end;
}

MessageText outsideQuarterWarning(const StateDescription& d) {
    return {QStringLiteral("From/To dates are not within the selected quarter. The forms will show the selected quarter."),
            d.caption, MsgStyle::Warning};
}

StateInput readStateInput(data::Database& db, int rno, period::EmployeeSequence sequence,
                          const StateDescription& description) {
    StateInput in;
    in.employees = readStateEmployees(db, rno, sequence, description.extraEmployeeColumns);
    if (!in.employees.empty()) in.records = readPayRecords(db, rno, description.extraPayColumns);
    return in;
}

namespace {

// In quarter 4 an employee paid earlier in the year is listed even with no wages in the quarter.
bool defaultListing(const EmployeeRow& row, int quarter) {
    return row.quarterWages > Money() || (quarter == 4 && row.yearWages > Money());
}

}  // namespace

StateComputation computeQuarter(const StateDescription& d, const StateEmployer& employer, const QString& employerKind,
                                const StateInput& input, const StateQuarter& period, const ProgramValues& values,
                                const EmployeeDone& employeeDone) {
    StateComputation out;
    if (input.employees.empty()) {
        out.noEmployees = true;
        return out;
    }
    const Money base = employer.suiBase;
    const int priorYear = period.from.year();
    const size_t extras = static_cast<size_t>(d.extraPayColumns.size());
    auto addRounded = [&d](Money& sum, Money amount) { sum = (sum + amount).roundedHalfUp(d.sumDecimals); };
    // Rounding after each addition makes the steps matter: with 0 line decimals, 10.50 and 10.50
    // give 11 and then 22, not 21.
    auto addToLine = [&d](Money& line, Money amount) {
        line = (line + amount).roundedHalfUp(std::min(d.sumDecimals, d.lineDecimals));
    };

    for (const StateEmployee& e : input.employees) {
        ++out.employeesRead;
        if (employeeDone) employeeDone();
        if (e.tpyr.trimmed() != employerKind.trimmed()) continue;
        if (d.include && !d.include(e)) {
            ++out.passedOver;
            continue;
        }
        EmployeeRow row;
        // The row points into input.employees, so the input must outlive the returned rows.
        row.employee = &e;
        row.eeno = e.eeno;
        row.ssn = e.ssn;
        row.lastName = e.ln;
        row.firstName = e.fn;
        row.middleInitial = e.mn.trimmed().left(1);
        row.group = d.groupOf ? d.groupOf(e) : 0;
        row.extraSums.assign(extras, Money());
        row.extraLast.assign(extras, Money());
        row.ownSums.assign(static_cast<size_t>(d.ownSums), Money());
        Money prior;

        for (const PayLine& r : input.records.of(e.eeno)) {
            if (r.pdate < period.from) {
                // The year so far: the last record before the range in From's year.
                if (r.qyr == priorYear) {
                    // Records come in date order, so each earlier one is overwritten by the next
                    // and the latest before the range remains as the starting point.
                    prior = r.ytdSui;
                    if (period.quarter == 4) row.yearWages = r.ytdSui.roundedHalfUp(2);
                    if (d.onPriorRecord) d.onPriorRecord(r, e, row);
                }
                continue;
            }
            if (r.pdate > period.to) continue;
            row.recordsInRange = true;
            const Money wages = r.ppSui.roundedHalfUp(2);
            Money taxable;
            // An employee not subject to the tax keeps taxable at 0, so the full wages reach the
            // excess sum when the description wants them there.
            if (e.suiSubject) {
                addRounded(row.gross, wages);
                taxable = perRecordTaxable(wages, prior, base);
            }
            // Only the taxable part uses up the base: with base 7000 and 6500 to start, two
            // records of 400 give 400 taxable, then 100 taxable and 300 excess.
            prior += taxable;
            if (e.suiSubject || d.notSubjectWagesInExcess) addRounded(row.excess, wages - taxable);
            addRounded(row.taxable, taxable);
            row.quarterWages = r.qtdSui.roundedHalfUp(2);
            row.yearWages = r.ytdSui.roundedHalfUp(2);
            row.rowTaxable = yearToDateTaxable(row.quarterWages, row.yearWages, base);
            for (size_t i = 0; i < extras && i < r.extra.size(); ++i) {
                row.extraSums[i] += r.extra[i];
                row.extraLast[i] = r.extra[i];
            }
            if (d.onRecord) d.onRecord(r, e, row);
        }
        if (row.recordsInRange) row.months = countedMonths(e.hireDate, e.separationDate, period.from, period.to, values);

        const bool listed = d.listed ? d.listed(row, period.quarter) : defaultListing(row, period.quarter);
        // Months may count for a row that is not listed, so this is settled apart from the totals.
        const bool counts = d.monthCounts == MonthCountScope::EveryEmployee ||
                            (d.monthCounts == MonthCountScope::ListedOnly && listed) ||
                            (d.monthCounts == MonthCountScope::SubjectOnly && e.suiSubject);
        if (counts)
            for (int m = 0; m < 3; ++m) out.monthCounts[m] += row.months[m] ? 1 : 0;
        if (listed) {
            addToLine(out.gross, row.gross);
            addToLine(out.excess, row.excess);
            addToLine(out.taxable, row.taxable);
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

}  // namespace ovaft::state
