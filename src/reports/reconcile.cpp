/*
 * Reconciles one regular employer: figures are worked out again from its pay records and compared
 * with the stored running totals, saved returns, W-2 amounts and state report. readInputs() loads
 * the employees and records once, and the check functions share that data without changing it.
 * Each check gathers its findings in a Check object and gives back a CheckResult.
 * reconcileEmployer() runs them in a fixed order, and the result can then become JSON, a summary
 * line or a printed document. Several checks stop early or rely on neighbouring records, so each
 * employee's records must stay in pay date order.
 */
#include "reports/reconcile.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "data/bulk.h"
#include "interchange/w2amounts.h"
#include "payroll/payrecords.h"
#include "printing/plainreport.h"
#include "reports/reportpages.h"
#include "returns/common/payperiod.h"
#include "returns/common/returnperiod.h"
#include "returns/federal/consolidated941.h"
#include "returns/federal/form940.h"
#include "returns/federal/form941.h"
#include "returns/federal/scheduleb.h"
#include "returns/state/statedispatch.h"
#include "returns/state/stateengine.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace ovaft::reports {

namespace {

using payroll::PayAmounts;
using payroll::PayRecord;

// The federal FUTA wage base for one employee in a year. checkForm940() uses it for the year's
// sum, while checkLimits() uses the limit in the employee's own settings.
const Money kFutaWageBase = Money::fromDollars(7000);

// The order of `records` matters: checkRecords() takes each record's predecessor from it, and
// payDateLiabilities() stops at the first date past the quarter.
struct EmployeeData {
    data::Row ee;
    payroll::EmployeeTaxSettings settings;
    std::vector<PayRecord> records;  // by pay date
    std::optional<data::Row> w2Source;  // the record whose YTD_ columns the W-2 takes
};

struct Inputs {
    data::Row er;
    returns::EmployerHeading heading;
    std::vector<EmployeeData> employees;
};

// Pads with zeros to four digits: 37 becomes 0037, and 12345 stays as it is.
QString keyText(int key) { return QStringLiteral("%1").arg(key, 4, 10, QLatin1Char('0')); }

// Throws ReconcileError when the employer does not exist or is not of type R, before any employee
// is read.
Inputs readInputs(data::Database& db, int employer) {
    Inputs in;
    const auto er = returns::readEmployer(db, employer);
    if (!er) throw ReconcileError(QStringLiteral("Employer %1 not found.").arg(keyText(employer)));
    in.er = *er;
    in.heading = returns::employerHeadingOf(*er);
    if (in.heading.type.trimmed() != QLatin1String("R"))
        throw ReconcileError(
            QStringLiteral("Employer %1 is not a regular employer; only regular employers are reconciled.")
                .arg(keyText(employer)));
    const QString key = QString::number(employer);
    // Maps an EENO to a position in in.employees. Positions are kept instead of pointers because
    // the vector moves its elements as it grows.
    std::unordered_map<int, size_t> index;
    for (data::Row& ee : db.select(QStringLiteral("SELECT * FROM EE WHERE ERNO = %1 ORDER BY EENO").arg(key), {},
                                   QStringLiteral("EE"), QStringLiteral("Reading the employees"))) {
        EmployeeData e;
        // The settings and the EENO are taken from the row before it is moved into `e`; after the
        // move it no longer holds them.
        e.settings = payroll::employeeTaxSettings(ee);
        index[static_cast<int>(ee.integer(QStringLiteral("EENO")))] = in.employees.size();
        e.ee = std::move(ee);
        in.employees.push_back(std::move(e));
    }
    // Every pay record in one pass of the bulk path, every column.
    data::PayRecordQuery q;
    q.employers = {employer};
    q.columns = {QStringLiteral("TAXST"), QStringLiteral("QNO"), QStringLiteral("QYR"), QStringLiteral("PP_NJWKS"),
                 QStringLiteral("QTD_NJWKS")};
    // The column list follows amountFields(), three columns for each field, so a field added there
    // is read here as well.
    for (const payroll::AmountField& f : payroll::amountFields())
        for (const char* family : {"PP_", "QTD_", "YTD_"}) q.columns << QLatin1String(family) + QLatin1String(f.suffix);
    // The mapping needs the shape of a row, so it is made when the first one arrives and used
    // again for the rest.
    std::optional<payroll::PayRecordMapping> mapping;
    data::Bulk(db).readPayRecords(q, [&](const data::BulkRow& row) {
        // Column 1 is the employee number. A row whose employee is not among those read above is
        // passed over.
        const auto it = index.find(static_cast<int>(row.integer(1)));
        if (it == index.end()) return;
        if (!mapping) mapping.emplace(row.shape());
        in.employees[it->second].records.push_back(mapping->read(row));
    });
    // The W-2 source record of each employee: the last one on or before the
    // year end (the W-2 rule then takes it or, of another year, none).
    const ProgramValues& pv = programValues();
    // Entries 0 to 3 are the ends of the four quarters, so entry 3 is the year end. It goes into
    // the query as ISO text.
    const QString yearEnd = pv.quarterEndDate[3].toString(Qt::ISODate);
    // The inner query finds each employee's latest pay date up to the year end, and the join
    // fetches the whole record of that date. An employee without such a record keeps an empty
    // w2Source and is passed over by checkW2().
    for (data::Row& pr : db.select(
             QStringLiteral("SELECT PR.* FROM PR JOIN (SELECT P.EENO AS E, MAX(P.PDATE) AS D FROM PR P JOIN EE ON "
                            "EE.EENO = P.EENO WHERE EE.ERNO = %1 AND P.PDATE <= '%2' GROUP BY P.EENO) L "
                            "ON PR.EENO = L.E AND PR.PDATE = L.D")
                 .arg(key, yearEnd),
             {}, QStringLiteral("PR"), QStringLiteral("Reading the pay records of the year end"))) {
        const auto it = index.find(static_cast<int>(pr.integer(QStringLiteral("EENO"))));
        if (it != index.end()) in.employees[it->second].w2Source = std::move(pr);
    }
    return in;
}

// Collects the outcome of one check. compare() and notAbove() count a comparison and record it
// when it fails. flag() only records, so its caller must also call counted() or the number
// compared would be too low.
class Check {
public:
    Check(QString key, QString title) { r_.key = std::move(key); r_.title = std::move(title); }
    void compare(Money expected, Money found, const QString& line, int employee = 0, const QDate& payDate = {}) {
        // Counted whether or not the amounts agree. Equality is exact: 100.00 against 99.99 is a
        // difference. Employee 0 and an invalid date mean that the line belongs to the employer as
        // a whole, and the outputs leave those parts blank.
        ++r_.compared;
        if (expected != found) r_.differences.push_back({employee, payDate, line, expected, found});
    }
    // A limit: `found` above `limit` is a difference against the limit.
    void notAbove(Money found, Money limit, const QString& line, int employee, const QDate& payDate = {}) {
        ++r_.compared;
        // An amount equal to the limit passes.
        if (found > limit) r_.differences.push_back({employee, payDate, line, limit, found});
    }
    void flag(Money bound, Money found, const QString& line, int employee, const QDate& payDate) {
        r_.differences.push_back({employee, payDate, line, bound, found});
    }
    void counted() { ++r_.compared; }
    // Only adds a reason. Differences already recorded stay, so a check can be skipped in part and
    // still disagree.
    void skip(const QString& why) { r_.skipped = why; }
    // Moves the result out, so this must be the last call on the object.
    CheckResult take() { return std::move(r_); }

private:
    CheckResult r_;
};

// ---------------------------------------------------------------- records

// The QTD_ and YTD_ column names in the order of payroll::amountFields().
struct TotalColumns {
    std::vector<QString> qtd, ytd;
    // All three vectors run parallel to amountFields(), so one index gives the field, its column
    // names and whether it is FX1, which has its own rule in checkRecords().
    std::vector<bool> fx1;
    TotalColumns() {
        for (const payroll::AmountField& f : payroll::amountFields()) {
            const QString suffix = QString::fromLatin1(f.suffix);
            qtd.push_back(QStringLiteral("QTD_") + suffix);
            ytd.push_back(QStringLiteral("YTD_") + suffix);
            fx1.push_back(suffix == QLatin1String("FX1"));
        }
    }
};

// A stored total should equal the total carried into the record plus the pay period's own amount.
// With 1,000.00 carried in and 500.00 paid, a QTD column of 1,450.00 is reported as expected
// 1,500.00, found 1,450.00. This is done for each amount field, for the quarter and for the year.
CheckResult checkRecords(const Inputs& in) {
    Check c(QStringLiteral("records"), QStringLiteral("Pay record totals"));
    static const TotalColumns columns;
    const auto& fields = payroll::amountFields();
    for (const EmployeeData& e : in.employees) {
        // Starts empty for each employee, so totals do not run on from one employee to the next.
        const PayRecord* previous = nullptr;
        for (const PayRecord& rec : e.records) {
            const payroll::PriorTotals prior = payroll::priorTotals(rec, previous);
            for (size_t i = 0; i < fields.size(); ++i) {
                // The same member picks the field out of the prior totals, the pay period and the
                // stored totals.
                const auto member = fields[i].member;
                // An empty QTD_FX1/YTD_FX1 carries the prior total by design.
                if (!(columns.fx1[i] && rec.qtdFx1Empty))
                    c.compare(prior.qtd.*member + rec.pp.*member, rec.qtd.*member, columns.qtd[i], rec.employee,
                              rec.payDate);
                if (!(columns.fx1[i] && rec.ytdFx1Empty))
                    c.compare(prior.ytd.*member + rec.pp.*member, rec.ytd.*member, columns.ytd[i], rec.employee,
                              rec.payDate);
            }
            previous = &rec;
        }
    }
    return c.take();
}

// A limit of zero or less is taken as no limit and is not compared. The others are held against
// the year-to-date wages of each record, so one excess is reported again on later records that
// still carry it.
CheckResult checkLimits(const Inputs& in) {
    Check c(QStringLiteral("limits"), QStringLiteral("Wage limits and withholding"));
    for (const EmployeeData& e : in.employees) {
        for (const PayRecord& rec : e.records) {
            // Looked up for the record's own year, since an employee's records can span several.
            const Money ssLimit = payroll::socialSecurityLimit(e.settings, rec.year);
            if (ssLimit > Money()) c.notAbove(rec.ytd.ss, ssLimit, QStringLiteral("YTD_SS"), rec.employee, rec.payDate);
            if (e.settings.fut.upperLimit > Money())
                c.notAbove(rec.ytd.futa, e.settings.fut.upperLimit, QStringLiteral("YTD_FUTA"), rec.employee, rec.payDate);
            if (e.settings.sui.upperLimit > Money())
                c.notAbove(rec.ytd.sui, e.settings.sui.upperLimit, QStringLiteral("YTD_SUI"), rec.employee, rec.payDate);
            // The pay window refuses federal withholding that equals or exceeds the wages.
            c.counted();
            // Without the test for wages, a record with no wages and no withholding would be
            // flagged, as 0 >= 0. Wages of 500.00 with 500.00 withheld are flagged; 499.99
            // withheld passes.
            if (rec.pp.fit > Money() && rec.pp.fitwh >= rec.pp.fit)
                c.flag(rec.pp.fit, rec.pp.fitwh, QStringLiteral("PP_FITWH"), rec.employee, rec.payDate);
        }
    }
    return c.take();
}

// ---------------------------------------------------------------- quarters

const QStringList& extractedLabels() {
    static const QStringList labels = {"1", "2", "3", "5a_1", "5b_1", "5c_1", "5d_1", "16_month1", "16_month2",
                                       "16_month3"};
    return labels;
}

// Wider than extractedLabels(): it includes derived lines such as 5a_2 and 5e, so a saved form
// whose own arithmetic does not hold also shows up.
const QStringList& comparedLabels() {
    static const QStringList labels = {"1",  "2",  "3",  "5a_1", "5a_2", "5b_1", "5b_2", "5c_1", "5c_2",
                                       "5d_1", "5d_2", "5e", "6",   "7",    "8",    "9",    "10",   "11a",
                                       "11b", "11c", "11d", "11e", "11f",  "11g",  "12",   "13a",  "16_month1",
                                       "16_month2", "16_month3", "16_total"};
    return labels;
}

Money amountOf(const federal::Form941& f, const QString& label) {
    const federal::Form941Field* field = federal::form941Field(label);
    if (!field) return {};
    // The field holds one of several kinds of member pointer, and get_if() gives null for the
    // kinds it does not hold. `m` points to that member pointer, hence the two stars.
    if (const auto* m = std::get_if<Money federal::Form941::*>(&field->member)) return f.**m;
    // A count of 12 becomes 12.00, so Check needs no second kind of value. An unknown label gives
    // zero.
    if (const auto* n = std::get_if<long long federal::Form941::*>(&field->member))
        return Money::fromDollars(f.**n);  // a count, compared as a whole number
    return {};
}

// An unknown label leaves `to` unchanged. At most one of the two branches applies, since the field
// holds one kind of pointer.
void copyLine(federal::Form941& to, const federal::Form941& from, const QString& label) {
    const federal::Form941Field* field = federal::form941Field(label);
    if (!field) return;
    if (const auto* m = std::get_if<Money federal::Form941::*>(&field->member)) to.**m = from.**m;
    if (const auto* n = std::get_if<long long federal::Form941::*>(&field->member)) to.**n = from.**n;
}

QString quarterName(int programQuarter) { return QStringLiteral("Q%1").arg(programQuarter); }

void compareForms(Check& c, const federal::Form941& expected, const federal::Form941& found, const QString& prefix) {
    for (const QString& label : comparedLabels()) {
        // A line without a column is derived again at every opening: nothing saved to differ.
        const federal::Form941Field* field = federal::form941Field(label);
        if (!field || field->column.isEmpty()) continue;
        c.compare(amountOf(expected, label), amountOf(found, label), prefix + QStringLiteral(" line ") + label);
    }
}

// The liabilities of the quarter's pay dates, walked as Schedule B walks
// them: an employee's records carrying the quarter, or dated on its last day,
// up to that day.
federal::ScheduleB payDateLiabilities(const Inputs& in, const returns::ReportPeriod& period) {
    federal::ScheduleB s;
    const QDate end = period.quarterEnd;
    const QString quarter = period.quarterText();
    for (const EmployeeData& e : in.employees) {
        // Employees of another type than the employer's are not part of its return.
        if (e.ee.text(QStringLiteral("TPYR")).trimmed() != in.heading.type.trimmed()) continue;
        for (const PayRecord& r : e.records) {
            if (!r.payDate.isValid()) continue;
            // The quarter marked on the record decides, not its date; the last day of the quarter
            // is the exception and counts whatever the mark says.
            if (!(r.year == period.year && r.quarter == quarter) && r.payDate != end) continue;
            // Records are in date order, so nothing after this one can belong to the quarter.
            if (r.payDate > end) break;
            const Money liability = returns::liabilityOf(r.pp);
            // Days are filed under month 1 to 3 of the quarter, not under the calendar month.
            const int month = returns::monthOfQuarter(r.payDate.month());
            // The day, its month and the quarter grow together, so the totals match the sum of the
            // days.
            s.day(month, r.payDate.day()) += liability;
            s.monthTotal(month) += liability;
            s.quarterTotal += liability;
            if (r.payDate == end) break;
        }
    }
    return s;
}

// The three checks share one pass over the quarters and are returned together.
struct QuarterChecks {
    CheckResult form941, scheduleB, consolidated;
};

// For each quarter the saved form is copied, its pay record lines are replaced by fresh ones, the
// derived lines are worked out again, and the result is compared with the saved form. Schedule B
// is looked at only when the quarter has a saved Form 941, because its total is compared with that
// form. A quarter with nothing saved adds no comparison.
QuarterChecks checkQuarters(data::Database& db, const Inputs& in, const std::function<void()>& step) {
    Check f941(QStringLiteral("form941"), QStringLiteral("Form 941 against the pay records"));
    Check schedB(QStringLiteral("scheduleb"), QStringLiteral("Schedule B against Form 941 and the pay dates"));
    Check c941(QStringLiteral("consolidated941"), QStringLiteral("Consolidated 941 against the copies of the EIN"));
    const ProgramValues& pv = programValues();
    const QString state = state::taxingStateOf(in.heading.taxingState);
    // Counts the regular employer rows with this EIN. A consolidated form is looked for only when
    // there is more than one.
    const auto group = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ER WHERE TID = ? AND TPYR = 'R'"),
                                 {in.heading.tid});
    const bool perEin = group.toInt() > 1;
    int saved941 = 0, savedB = 0, savedC = 0;
    // Five program quarters are covered here; the annual checks stop at the fourth, index 3.
    for (int q = 0; q < 5; ++q) {
        const QDate end = pv.quarterEndDate[static_cast<size_t>(q)];
        const QString name = quarterName(q + 1);
        const auto saved = federal::loadForm941(db, federal::CopyTable::F941, in.heading.key, end);
        const auto period = returns::reportPeriodOf(end);
        if (saved && period) {
            ++saved941;
            federal::Form941Context ctx{in.heading, *period, in.heading.type, state};
            const federal::Extraction941 fresh = federal::extractForm941(db, ctx);
            federal::Form941 expected = *saved;
            for (const QString& label : extractedLabels()) copyLine(expected, fresh.form, label);
            federal::deriveForm941(expected, federal::editionOf(*period));
            compareForms(f941, expected, *saved, QStringLiteral("941 ") + name);

            if (const auto b = federal::loadScheduleB(db, in.heading.key, end)) {
                ++savedB;
                const QString prefix = QStringLiteral("Schedule B ") + name;
                // The total is checked against the saved Form 941, while the days and months below
                // are checked against the pay records. A difference in one and not the other shows
                // which of the two is out of step.
                schedB.compare(saved->monthTotal, b->quarterTotal, prefix + QStringLiteral(" total against 941 line 16"));
                const federal::ScheduleB freshB = payDateLiabilities(in, *period);
                for (int m = 1; m <= 3; ++m) {
                    for (int d = 1; d <= 31; ++d) {
                        const Money want = freshB.months[m - 1][d - 1];
                        const Money have = b->months[m - 1][d - 1];
                        // The first of the month, used for the month's length and for the date of
                        // each difference.
                        const QDate day(period->year.toInt(), period->month(m), 1);
                        // Each month has 31 slots; those past its end are not compared, such as
                        // day 31 of June.
                        if (d > day.daysInMonth()) continue;
                        schedB.compare(want, have, prefix + QStringLiteral(" month %1 day %2").arg(m).arg(d), 0,
                                       QDate(day.year(), day.month(), d));
                    }
                    schedB.compare(freshB.monthTotal(m), b->monthTotal(m),
                                   prefix + QStringLiteral(" month %1 total").arg(m));
                }
            }
        }
        if (perEin) {
            if (const auto savedCopy = federal::loadForm941(db, federal::CopyTable::C941, in.heading.key, end)) {
                ++savedC;
                // Here the fresh lines come from the forms added up for the EIN, not from this
                // employer's pay records.
                federal::Consolidation sum = federal::consolidate941(db, in.heading.tid, end);
                federal::Form941 expected = *savedCopy;
                for (const QString& label : extractedLabels()) copyLine(expected, sum.total, label);
                // The edition depends on the period. Without one nothing is derived, and only the
                // copied lines can differ.
                if (period) federal::deriveForm941(expected, federal::editionOf(*period));
                compareForms(c941, expected, *savedCopy, QStringLiteral("C941 ") + name);
            }
        }
        // Outside the conditions, so progress moves on for quarters with nothing saved too.
        if (step) step();
    }
    // A reason is given only when no quarter had a saved form; one saved quarter is enough for the
    // check to count as done.
    if (!saved941) f941.skip(QStringLiteral("no saved Form 941"));
    if (!savedB) schedB.skip(QStringLiteral("no saved Schedule B"));
    if (!perEin) c941.skip(QStringLiteral("the EIN has one regular employer row"));
    else if (!savedC) c941.skip(QStringLiteral("no saved consolidated 941"));
    return {f941.take(), schedB.take(), c941.take()};
}

// ---------------------------------------------------------------- year

// The employee's records of the tax year up to its last day, as the year's
// four quarters count them.
PayAmounts yearSums(const EmployeeData& e, const QString& year, const QDate& yearEnd) {
    PayAmounts s;
    for (const PayRecord& r : e.records) {
        // Both tests must hold: a record marked with another year is left out even when its date
        // falls before the year end.
        if (r.year != year || r.payDate > yearEnd) continue;
        // Adds up the pay period amounts, not the stored year-to-date ones, so the sums do not
        // depend on the running totals that checkRecords() examines.
        for (const payroll::AmountField& f : payroll::amountFields()) s.*f.member += r.pp.*f.member;
    }
    return s;
}

// The employees as the annual returns read them, in their order (by SSN, then EENO).
std::vector<returns::AnnualEmployee> annualEmployees(const Inputs& in) {
    std::vector<returns::AnnualEmployee> out;
    for (const EmployeeData& e : in.employees) {
        returns::AnnualEmployee a;
        a.employer = in.heading.key;
        a.employee = static_cast<int>(e.ee.integer(QStringLiteral("EENO")));
        a.type = e.ee.text(QStringLiteral("TPYR"));
        a.lastName = e.ee.text(QStringLiteral("LN"));
        a.firstName = e.ee.text(QStringLiteral("FN"));
        a.middleName = e.ee.text(QStringLiteral("MN"));
        a.ssn = e.ee.text(QStringLiteral("SSN"));
        a.taxState = e.ee.text(QStringLiteral("TAXST"));
        a.futaFlag = e.ee.text(QStringLiteral("FUT_FLG"));
        a.suiFlag = e.ee.text(QStringLiteral("SUI_FLG"));
        // A copy, because the later checks still need the records in `in`.
        a.records = e.records;
        out.push_back(std::move(a));
    }
    std::stable_sort(out.begin(), out.end(), [](const returns::AnnualEmployee& x, const returns::AnnualEmployee& y) {
        // SSNs are compared as text, and employees with the same SSN are put in order of their
        // number.
        return x.ssn != y.ssn ? x.ssn < y.ssn : x.employee < y.employee;
    });
    return out;
}

// Works in two parts. The FUTA wages of each employee are held against the wage base whether or
// not a form is saved; the saved form is then compared with fresh lines.
CheckResult checkForm940(data::Database& db, const Inputs& in) {
    Check c(QStringLiteral("form940"), QStringLiteral("Form 940 against the four quarters"));
    const ProgramValues& pv = programValues();
    const QString year = pv.taxYear.trimmed();
    const QDate yearEnd = pv.quarterEndDate[3];
    for (const EmployeeData& e : in.employees) {
        // An employee without records has no wages to test, and front() below needs at least one.
        if (e.records.empty()) continue;
        c.notAbove(yearSums(e, year, yearEnd).futa, kFutaWageBase, QStringLiteral("FUTA wages of the year"),
                   e.records.front().employee);
    }
    const QString state = state::taxingStateOf(in.heading.taxingState);
    const auto saved = returns::loadForm940(db, in.heading.key, year, state);
    if (!saved) {
        // The wage comparisons made above remain in the result beside this reason.
        c.skip(QStringLiteral("no saved Form 940"));
        return c.take();
    }
    // One employer row of the EIN: the extraction over the records already read.
    const std::vector<returns::GroupEmployer> group = returns::employerGroup(db, in.heading.tid);
    std::optional<returns::Form940> fresh;
    // The records in memory cover this employer only. When the EIN has other rows, the extraction
    // must read the database for the whole group.
    if (group.size() == 1 && group.front().number == in.heading.key) {
        fresh = returns::extractForm940(annualEmployees(in), group, in.heading.key, year, state);
    } else {
        fresh = returns::extractForm940(db, in.heading.tid, in.heading.key, year, state).form;
    }
    if (!fresh) return c.take();
    returns::Form940 expected = *saved;
    expected.line3 = fresh->line3;
    expected.line4 = fresh->line4;
    expected.line5 = fresh->line5;
    returns::derive940(expected);
    const std::pair<const char*, Money returns::Form940::*> lines[] = {
        {"3", &returns::Form940::line3}, {"4", &returns::Form940::line4}, {"5", &returns::Form940::line5},
        {"6", &returns::Form940::line6}, {"7", &returns::Form940::line7}, {"8", &returns::Form940::line8},
        {"12", &returns::Form940::line12}};
    for (const auto& [label, member] : lines)
        c.compare(expected.*member, (*saved).*member, QStringLiteral("940 line ") + QLatin1String(label));
    return c.take();
}

// First compares each employee's W-2 boxes with the sums of the pay periods, then the totals of
// all W-2s with the saved Forms 941. The W-2 side comes from a single record's year-to-date
// columns, so a mismatch points to running totals that do not match the pay periods.
CheckResult checkW2(data::Database& db, const Inputs& in) {
    Check c(QStringLiteral("w2"), QStringLiteral("W-2 amounts against the four quarters"));
    const ProgramValues& pv = programValues();
    const QString year = pv.taxYear.trimmed();
    const QDate yearEnd = pv.quarterEndDate[3];
    interchange::W2Amounts total;
    int w2s = 0;
    for (const EmployeeData& e : in.employees) {
        if (!e.w2Source) continue;
        const auto w2 = interchange::w2AmountsOf(e.ee, {*e.w2Source}, yearEnd, year);
        // Having a source record is not enough: the W-2 rule can still give none, and such an
        // employee is left out of the totals too.
        if (!w2) continue;
        ++w2s;
        const int eeno = e.records.front().employee;
        const PayAmounts s = yearSums(e, year, yearEnd);
        // Boxes 3 and 7 share the social security wages, so tips are capped at them. Wages of
        // 5,000.00 with tips of 800.00 give box 7 = 800.00 and box 3 = 4,200.00. Tips of 6,000.00
        // give 5,000.00 and 0.00, where box 3 would otherwise be negative.
        const Money tips = std::min(s.tips, s.ss);
        // In each pair the first amount is expected, from the pay periods, and the second is found
        // on the W-2. Box 1 takes the FX1 amount on top of the FIT wages.
        const std::pair<const char*, std::pair<Money, Money>> boxes[] = {
            {"box 1", {s.fit + s.fx1, w2->fedWages}},   {"box 2", {s.fitwh, w2->fitWithheld}},
            {"box 3", {s.ss - tips, w2->ssWages}},      {"box 4", {s.sswh, w2->ssTax}},
            {"box 5", {s.mc, w2->medicareWages}},       {"box 6", {s.mcwh, w2->medicareTax}},
            {"box 7", {tips, w2->ssTips}},              {"box 16", {s.sit, w2->stateWages}},
            {"box 17", {s.sitwh, w2->stateTax}}};
        for (const auto& [box, amounts] : boxes)
            c.compare(amounts.first, amounts.second, QStringLiteral("W-2 ") + QLatin1String(box), eeno);
        // Only the boxes that have a matching Form 941 line are totalled.
        total.fedWages += w2->fedWages;
        total.fitWithheld += w2->fitWithheld;
        total.ssWages += w2->ssWages;
        total.ssTips += w2->ssTips;
        total.medicareWages += w2->medicareWages;
    }
    if (!w2s) {
        c.skip(QStringLiteral("no employee has a W-2"));
        return c.take();
    }
    // The W-2 totals against the four saved quarters, when all four are saved.
    federal::Form941 quarters;
    for (int q = 0; q < 4; ++q) {
        const auto saved = federal::loadForm941(db, federal::CopyTable::F941, in.heading.key,
                                                pv.quarterEndDate[static_cast<size_t>(q)]);
        // Three quarters could not be expected to match a full year, so one missing form ends the
        // check here. The box comparisons already made are kept.
        if (!saved) return c.take();
        quarters.line2 += saved->line2;
        quarters.line3 += saved->line3;
        quarters.line5a1 += saved->line5a1;
        quarters.line5b1 += saved->line5b1;
        quarters.line5c1 += saved->line5c1;
    }
    c.compare(quarters.line2, total.fedWages, QStringLiteral("W-2 box 1 total against 941 line 2"));
    c.compare(quarters.line3, total.fitWithheld, QStringLiteral("W-2 box 2 total against 941 line 3"));
    c.compare(quarters.line5a1, total.ssWages, QStringLiteral("W-2 box 3 total against 941 line 5a"));
    c.compare(quarters.line5b1, total.ssTips, QStringLiteral("W-2 box 7 total against 941 line 5b"));
    c.compare(quarters.line5c1, total.medicareWages, QStringLiteral("W-2 box 5 total against 941 line 5c"));
    return c.take();
}

// The engine's input: its employees read as it reads them, its pay lines made
// from the records already read when every extra column it asks for is an
// amount of theirs.
state::StateInput stateInput(data::Database& db, const Inputs& in, const state::StateDescription& description) {
    // Parallel lists, in the order of description.extraPayColumns: which amount a column is, and
    // which of the three sets it comes from.
    std::vector<Money PayAmounts::*> extra;
    std::vector<int> family;  // 0 PP_, 1 QTD_, 2 YTD_
    for (const QString& column : description.extraPayColumns) {
        bool found = false;
        for (const payroll::AmountField& f : payroll::amountFields()) {
            const QString suffix = QString::fromLatin1(f.suffix);
            for (int k = 0; k < 3 && !found; ++k) {
                // Column names match without regard to case. For example, "qtd_" plus a field's
                // suffix gives that field with k = 1.
                if (column.compare(QStringList{"PP_", "QTD_", "YTD_"}[k] + suffix, Qt::CaseInsensitive) == 0) {
                    extra.push_back(f.member);
                    family.push_back(k);
                    found = true;
                }
            }
        }
        // One column that is not a pay amount is enough to give up this route, since the records
        // in memory do not hold it. The whole input is then read from the database.
        if (!found) return state::readStateInput(db, in.heading.key, period::EmployeeSequence::Entry, description);
    }
    state::StateInput input;
    input.employees = state::readStateEmployees(db, in.heading.key, period::EmployeeSequence::Entry,
                                                description.extraEmployeeColumns);
    std::vector<state::PayLine> lines;
    for (const EmployeeData& e : in.employees) {
        for (const PayRecord& r : e.records) {
            state::PayLine p;
            p.eeno = r.employee;
            p.pdate = r.payDate;
            // Text that is not a number gives 0.
            p.qno = r.quarter.trimmed().toInt();
            p.qyr = r.year.trimmed().toInt();
            p.ppSui = r.pp.sui;
            p.qtdSui = r.qtd.sui;
            p.ytdSui = r.ytd.sui;
            p.qtdWeeks = r.qtdWeeks;
            for (size_t i = 0; i < extra.size(); ++i) {
                const PayAmounts& a = family[i] == 0 ? r.pp : family[i] == 1 ? r.qtd : r.ytd;
                // Pushed in the order of the requested columns, so position i in `extra` is the
                // description's column i.
                p.extra.push_back(a.*extra[i]);
            }
            lines.push_back(std::move(p));
        }
    }
    input.records = state::PayRecords(std::move(lines));
    return input;
}

// Compares the unemployment wages summed from the pay records with the gross figure of the
// computed state report, for each of the five program quarters. The report is computed here and
// not loaded, so nothing needs to have been saved.
CheckResult checkStateReport(data::Database& db, const Inputs& in) {
    const QString code = state::taxingStateOf(in.heading.taxingState);
    Check c(QStringLiteral("state"), QStringLiteral("State report (%1) against the pay records").arg(code));
    const auto employer = state::readStateEmployer(db, in.heading.key);
    if (!employer || code.isEmpty()) {
        c.skip(QStringLiteral("no taxing state"));
        return c.take();
    }
    const state::StateDescription& description = state::quarterDescriptionOf(code);
    const state::StateInput input = stateInput(db, in, description);
    const ProgramValues& pv = programValues();
    for (int q = 1; q <= 5; ++q) {
        const QDate to = pv.quarterEndDate[static_cast<size_t>(q - 1)];
        // The quarter starts two months before the month it ends in: an end of June 30 gives April
        // 1.
        const QDate from(to.year(), to.month() - 2, 1);
        const state::StateComputation result =
            state::computeQuarter(description, *employer, in.heading.type, input, {q, from, to}, pv);
        Money wages;
        for (const EmployeeData& e : in.employees) {
            // Only employees of the employer's type with the SUI flag set are expected in the
            // report.
            if (e.ee.text(QStringLiteral("TPYR")).trimmed() != in.heading.type.trimmed()) continue;
            if (!e.ee.flag(QStringLiteral("SUI_FLG"))) continue;
            for (const PayRecord& r : e.records)
                if (r.payDate >= from && r.payDate <= to) wages += r.pp.sui;
        }
        c.compare(wages, result.gross, QStringLiteral("%1 Q%2 unemployment wages").arg(code).arg(q));
    }
    return c.take();
}

// Zero means no employee and gives an empty text. Employer numbers are printed through this too.
QString employeeText(int eeno) { return eeno ? QStringLiteral("%1").arg(eeno, 4, 10, QLatin1Char('0')) : QString(); }

}  // namespace

bool Reconciliation::agrees() const {
    for (const CheckResult& c : checks)
        if (!c.agrees()) return false;
    return true;
}

int Reconciliation::differenceCount() const {
    int n = 0;
    for (const CheckResult& c : checks) n += static_cast<int>(c.differences.size());
    return n;
}

// Selects the same type that readInputs() insists on, so its type test does not reject these
// employers.
std::vector<int> regularEmployers(data::Database& db) {
    std::vector<int> out;
    for (const data::Row& r : db.select(QStringLiteral("SELECT RNO FROM ER WHERE TPYR = 'R' ORDER BY RNO")))
        out.push_back(static_cast<int>(r.integer(QStringLiteral("RNO"))));
    return out;
}

Reconciliation reconcileEmployer(data::Database& db, int employer, const std::function<void(int, int)>& progress) {
    constexpr int kSteps = 10;
    int done = 0;
    // Also handed to checkQuarters(), which reports after each quarter. An empty `progress` is
    // allowed and ignored.
    const auto step = [&] {
        if (progress) progress(++done, kSteps);
    };
    federal::loadPrepValuesIfNone(db);
    const Inputs in = readInputs(db, employer);
    Reconciliation r;
    r.employer = employer;
    r.name = in.heading.name.trimmed();
    r.tid = in.heading.tid.trimmed();
    r.employees = static_cast<int>(in.employees.size());
    for (const EmployeeData& e : in.employees) r.payRecords += static_cast<int>(e.records.size());
    // The order of these calls is the order of the checks in the JSON and in the printed document.
    r.checks.push_back(checkRecords(in));
    r.checks.push_back(checkLimits(in));
    step();
    QuarterChecks q = checkQuarters(db, in, step);
    r.checks.push_back(std::move(q.form941));
    r.checks.push_back(std::move(q.scheduleB));
    r.checks.push_back(std::move(q.consolidated));
    r.checks.push_back(checkForm940(db, in));
    step();
    r.checks.push_back(checkW2(db, in));
    step();
    r.checks.push_back(checkStateReport(db, in));
    step();
    return r;
}

// Built from the inside out: the differences of a check, then the check, then the employer.
// Employee, pay date and skip reason are left out when they are not set, but the differences array
// is written even when empty, so a reader can count on it.
returns::JsonObject reconciliationJson(const Reconciliation& r) {
    std::vector<returns::JsonObject> checks;
    for (const CheckResult& c : r.checks) {
        std::vector<returns::JsonObject> diffs;
        for (const Difference& d : c.differences) {
            returns::JsonObject o;
            o.text(QStringLiteral("check"), c.key);
            if (d.employee) o.text(QStringLiteral("employee"), employeeText(d.employee));
            if (d.payDate.isValid()) o.text(QStringLiteral("pay_date"), formatShortDate(d.payDate));
            o.text(QStringLiteral("line"), d.line)
                .amount(QStringLiteral("expected"), d.expected)
                .amount(QStringLiteral("found"), d.found)
                .amount(QStringLiteral("difference"), d.difference());
            diffs.push_back(std::move(o));
        }
        returns::JsonObject o;
        o.text(QStringLiteral("check"), c.key).text(QStringLiteral("title"), c.title)
            .count(QStringLiteral("compared"), c.compared).check(QStringLiteral("agrees"), c.agrees());
        if (!c.skipped.isEmpty()) o.text(QStringLiteral("skipped"), c.skipped);
        o.array(QStringLiteral("differences"), std::move(diffs));
        checks.push_back(std::move(o));
    }
    returns::JsonObject o;
    o.text(QStringLiteral("employer"), employeeText(r.employer)).text(QStringLiteral("name"), r.name)
        .text(QStringLiteral("ein"), r.tid).count(QStringLiteral("employees"), r.employees)
        .count(QStringLiteral("pay_records"), r.payRecords).check(QStringLiteral("agrees"), r.agrees())
        .array(QStringLiteral("checks"), std::move(checks));
    return o;
}

namespace {
QString differencesText(int n) {
    return n == 1 ? QStringLiteral("1 difference") : QStringLiteral("%1 differences").arg(n);
}
}  // namespace

// Gives texts such as "agrees (no saved Schedule B)" or "2 differences (no saved Form 940)"; a
// reason and differences can appear together.
QString checkState(const CheckResult& c) {
    QString state = c.agrees() ? QStringLiteral("agrees") : differencesText(static_cast<int>(c.differences.size()));
    if (!c.skipped.isEmpty()) state += QStringLiteral(" (") + c.skipped + QLatin1Char(')');
    return state;
}

QString summaryLine(const Reconciliation& r) {
    const int n = r.differenceCount();
    // All three texts go into one arg() call, which fills the places in a single pass. A name that
    // contains a percent sign and a digit is therefore not taken for a place.
    return QStringLiteral("%1 %2: %3").arg(employeeText(r.employer), r.name,
                                          n == 0 ? QStringLiteral("agrees") : differencesText(n));
}

// A summary of all checks comes first, then the details of each check that disagrees, starting on
// a page of its own.
printing::Document composeReconciliation(const Reconciliation& r) {
    printing::PageComposer c;
    printing::beginPlainReport(c, QStringLiteral("Year-end reconciliation"));
    constexpr int kLinesPerPage = 54;
    constexpr double kTopMargin = 0.5;
    int lines = 0;
    const auto line = [&](const QString& text) {
        if (lines == kLinesPerPage) {
            printing::beginPlainReportPage(c, kTopMargin);
            lines = 0;
        }
        c.placeText(c.leftOrigin(), c.currentY(), text);
        advance(c, 1);
        ++lines;
    };
    printing::beginPlainReportPage(c, kTopMargin);
    line(QStringLiteral("Year-end reconciliation of employer %1 %2, EIN %3").arg(employeeText(r.employer), r.name, r.tid));
    line(QStringLiteral("%1 employees, %2 pay records").arg(r.employees).arg(r.payRecords));
    line(QString());
    for (const CheckResult& ch : r.checks) {
        const QString state = ch.agrees() ? QStringLiteral("agrees") : differencesText(static_cast<int>(ch.differences.size()));
        // Fixed widths of 48 and 7 characters put the counts and results of all checks under each
        // other.
        line(QStringLiteral("%1 %2 compared, %3")
                 .arg(ch.title.leftJustified(48), QString::number(ch.compared).rightJustified(7), state));
        if (!ch.skipped.isEmpty()) line(QStringLiteral("    (") + ch.skipped + QLatin1Char(')'));
    }
    for (const CheckResult& ch : r.checks) {
        if (ch.agrees()) continue;
        printing::beginPlainReportPage(c, kTopMargin);
        // The count must be reset with each page begun outside line(), or the next break would
        // come too early.
        lines = 0;
        line(ch.title);
        line(QStringLiteral("Empl  Pay date  %1    Expected       Found  Difference").arg(QStringLiteral("Line").leftJustified(40)));
        // Long line names are cut to 40 characters and short ones padded, to match the heading and
        // keep the amounts in their columns. An employer-wide difference has an empty employee
        // cell, padded to the same width.
        for (const Difference& d : ch.differences)
            line(QStringLiteral("%1  %2  %3%4%5%6")
                     .arg(employeeText(d.employee).leftJustified(4), printedDate(d.payDate).leftJustified(8),
                          d.line.left(40).leftJustified(40), printedAmount(d.expected), printedAmount(d.found),
                          printedAmount(d.difference())));
    }
    return c.endJob();
}

}  // namespace ovaft::reports
