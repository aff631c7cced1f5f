// The local tax report of one employer: each employee's sums over a date
// range, the report rows of one tax category grouped by taxing jurisdiction,
// and the New York MCTMT figures of the MTA-305. No window code: the window
// and the command line both compute through here.
#pragma once

#include "core/decimal.h"
#include "data/database.h"
#include "reports/reporttable.h"
#include "returns/period/sequence.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ovaft::local {

using period::EmployeeSequence;

struct LocalRange {
    QDate from, to;
};

struct LocalEmployer {
    int rno = 0;
    QString name;         // N1
    QString idt;          // "1": the tax ID is an EIN
    QString tid;
    QString tpyr;
    QString taxingState;  // STFILE_1
    QString street, city, state, zip;
};
std::optional<LocalEmployer> loadLocalEmployer(data::Database& db, int rno);
// The tax ID as the heading shows it: "12-3456789" or "123-45-6789".
QString shownTaxId(const LocalEmployer& e);

// The 22 sums of an employee (or the 21 amounts of one pay record, whose
// MCTMT figure is only ever a sum).
struct LocalSums {
    Money fit, fitwh, ss, sswh, mc, mcwh, mctmt, sit, sitwh, sdi, sdiwh, sui, suiwh, other, otherwh, lo1, lo1wh, lo2,
        lo2wh, dc, tips, eic;
};

struct LocalPayRecord {
    QDate payDate;
    LocalSums amounts;  // each rounded to cents; mctmt stays 0
};

struct LocalEmployee {
    int eeno = 0;
    QString tpyr, ln, fn, mn, suf, ssn;
    QString otherName, local1Name, local2Name;  // EEOT_NAME, EEL1_NAME, EEL2_NAME
    bool mctmtFlag = false;                     // FX1_FLG "Y"
    QString addr1, street, city, state, zip;
    LocalSums sums;
};

// Employees in the sequence, with everything the report reads.
std::vector<LocalEmployee> loadLocalEmployees(data::Database& db, int rno, EmployeeSequence sequence);
// Employee number -> the records dated From through To, oldest first.
using LocalPayRecords = std::map<int, std::vector<LocalPayRecord>>;
LocalPayRecords loadLocalPayRecords(data::Database& db, int rno, const LocalRange& range, int employee = 0);

// A stored amount to cents, half away from zero, before it is added.
Money cents(Money stored);

// The sums of the employees of the employer's kind, in the order given; the
// others are skipped. `step` is called once per employee read (kind or not).
std::vector<LocalEmployee> sumEmployees(std::vector<LocalEmployee> employees, const QString& employerKind,
                                        const LocalPayRecords& records, const std::function<void()>& step = {});

struct LocalTotals {
    bool noEmployees = false;       // the employer has no employee at all
    std::vector<LocalEmployee> rows;  // the grid, one row per employee of the kind
};

// ------------------------------------------------------------------ categories
enum class Category { Other, Local1, Local2, Mctmt };
// "other", "local1", "local2", "mctmt".
std::optional<Category> categoryOf(const QString& word);
// What the page heading calls it: "\"OTHER\" STATE TAX", "LOCAL 1", "LOCAL 2", "MCTMT Wages".
QString categoryTitle(Category c);

struct ReportRow {
    const LocalEmployee* employee = nullptr;
    QString jurisdiction;  // as stored, trimmed ("MCTMT" for that category)
    Money wages, tax;
    Money runningWages, runningTax;  // of the jurisdiction, this row included
};
struct JurisdictionGroup {
    QString name;  // blank when not established
    std::vector<ReportRow> rows;
    Money wages, tax;  // every row's, zero-pay rows included
};
struct CategoryReport {
    Category category = Category::Other;
    std::vector<JurisdictionGroup> groups;
    Money grandWages, grandTax;
    bool empty() const { return groups.empty(); }
};

// The rows of a category from employees in the employee sequence: by the
// category's jurisdiction name (blank first, names without regard to case),
// then in that sequence; MCTMT in the sequence only.
CategoryReport categoryReport(const std::vector<LocalEmployee>& employees, Category category);

// "(name not established)" for a blank jurisdiction.
QString jurisdictionLabel(const QString& name);

// ------------------------------------------------------------------ MCTMT
// The quarter's payroll expense is subject only over 312,500.00, and each
// higher rate starts over its threshold: the thresholds themselves stay in
// the lower tier.
Rate mctmtRate(Money payrollExpense);

struct MctmtFigures {
    Money line1;        // payroll expense subject to the MCTMT
    int employees = 0;  // with MCTMT wages above 0
    Rate rate;
    Money line2;        // MCTMT due, cut to cents
    Money line3;        // payments, as entered
    Money line4;        // amount due
    Money line5;        // overpaid
};
// Line 1 and the count from the grid rows, line 3 kept, the rest derived.
MctmtFigures mctmtFigures(const std::vector<LocalEmployee>& rows, Money payments);
// After line 1 is edited: the rate, line 2, then lines 4 and 5.
void deriveFromLine1(MctmtFigures& f);
// After line 2 or line 3 is edited: lines 4 and 5.
void deriveDue(MctmtFigures& f);

// The first and last day of the To date's quarter when From/To are exactly
// those, else nothing.
struct QuarterBounds {
    QDate start, end;
    int quarter = 0;  // 1..5
};
QuarterBounds quarterOfTo(const QDate& to);
bool isWholeQuarter(const LocalRange& range);
// " Print range not valid for MTA-305. Date range must be from ... to ...."
QString notWholeQuarterText(const LocalRange& range);

// ------------------------------------------------------------------ grid
// The employee grid's columns and cells; the JSON keys come from its heads.
reports::ReportTable employeeTable(const std::vector<LocalEmployee>& rows);
// An employee's pay records (pay date and the 21 amounts), newest first
// unless `oldestFirst`.
reports::ReportTable payDetailsTable(const std::vector<LocalPayRecord>& records, bool oldestFirst);
// "Last, First   Middle" cut to 30, as the report prints it.
QString reportName(const LocalEmployee& e);
// ADDR1 (when there is one), street and city, then ",  " state and ZIP.
QString reportAddress(const LocalEmployee& e);

// Everything one calculation gives: the window's and the command line's answer.
struct LocalExtract {
    LocalEmployer employer;
    LocalRange range;
    LocalTotals totals;
    LocalPayRecords records;
};
std::optional<LocalExtract> extractLocal(data::Database& db, int rno, const LocalRange& range,
                                         EmployeeSequence sequence, const std::function<void()>& step = {});

}  // namespace ovaft::local
