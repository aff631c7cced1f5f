// The withheld tax report: per employee and for the employer, the sums of
// the pay records in a range; and, for the tax summary and the payroll audit,
// the most current pay record of each employee with its period,
// quarter-to-date and year-to-date figures.
#pragma once

#include "reports/reportdata.h"
#include "reports/reportperiod.h"
#include "reports/reporttable.h"
#include "reports/taxliability.h"

#include <optional>
#include <vector>

namespace ovaft::reports {

enum class PayRecordOrder { NewestFirst, OldestFirst };

struct WithheldRow {
    int eeno = 0;
    QString ln, fn, mn, suf, ssn;
    payroll::PayAmounts sums;
    long long weeks = 0;  // hundredths
    int records = 0;      // pay records in the range
};

struct WithheldReport {
    ReportRange range;
    bool noEmployees = false;
    std::vector<WithheldRow> rows;
    payroll::PayAmounts totals;
    long long totalWeeks = 0;
    Money totalWithheld;  // the nine withheld totals
    Money estimatedNet;   // FIT wages less the total withheld
    int payRecords = 0;
};

WithheldReport computeWithheld(const ReportEmployer& employer, const std::vector<ReportEmployee>& employees,
                               const PayRecordsByEmployee& records, const ReportRange& range,
                               const ProgressStep& progress = {});

// The employee's record the summary and the audit use.
struct CurrentRecord {
    bool found = false;
    QDate payDate;
    bool notPaidThisQuarter = false;
    payroll::PayAmounts cur, qtd, ytd;
    long long curWeeks = 0, qtdWeeks = 0;  // hundredths
};
// `quarter` is the selected quarter option (0: none). Records oldest first.
CurrentRecord mostCurrentRecord(const std::vector<ReportPayRecord>& records, const ReportRange& range, int quarter);

struct SummaryTotals {
    payroll::PayAmounts cur, qtd, ytd;
    long long curWeeks = 0, qtdWeeks = 0;
};
struct WithheldSummary {
    std::vector<CurrentRecord> perRow;  // one per row of the report
    SummaryTotals totals;
};
WithheldSummary summarize(const WithheldReport& report, const PayRecordsByEmployee& records, int quarter);

struct WithheldExtract {
    ReportEmployer employer;
    WithheldReport report;
    PayRecordsByEmployee records;  // the range's records
    int parts = AllParts;          // what they hold: the sums need only the pay period
};
// `parts`: PayPeriod for the withheld tax report, AllParts for the summary and the audit.
std::optional<WithheldExtract> extractWithheld(data::Database& db, int employer, const ReportRange& range,
                                               EmployeeSequence order, int parts = AllParts,
                                               const ProgressStep& progress = {});

// The employee grid and the employer totals boxes (box name, JSON key, amount).
ReportTable withheldTable(const WithheldReport& r);
struct TotalsBox {
    QString box;
    QString key;
    Money amount;
};
std::vector<TotalsBox> withheldTotalsBoxes(const WithheldReport& r);
// Hundredths of a week shown with one decimal, the second dropped.
QString workedCellText(long long hundredths);

// ------------------------------------------------------------------ summary dates
// The checks the summary date boxes run when they are left.
std::optional<MessageText> checkSummaryFrom(const QString& fromText, int quarter);
struct SummaryToCheck {
    std::optional<MessageText> refusal;  // the To box keeps the focus
    std::vector<MessageText> moved;      // one box per quarter the option moved on
    int quarter = 0;                     // the option selected afterwards
};
SummaryToCheck checkSummaryTo(const QString& toText, int quarter);
MessageText noQuarterMessage();
// The warning when the summary does not start on January 1; nothing when it does.
std::optional<MessageText> summaryStartWarning(const QString& fromText, const QString& toText);
// The payroll date the audit starts with: DTLMT when it is a pay date of the year, else the first.
QDate auditStartDate(const QDate& lastPayDate);

}  // namespace ovaft::reports
