// The printed withheld tax report in its three variants: the withheld tax
// report (full, employee totals or employer totals), the tax summary and the
// payroll audit.
#pragma once

#include "printing/document.h"
#include "reports/withheldtax.h"

#include <QDateTime>

namespace ovaft::reports {

enum class WithheldDetail { Full, EmployeeTotals, EmployerTotals };
// "full", "employees", "employer"; nothing for any other word.
std::optional<WithheldDetail> withheldDetailOf(const QString& word);

struct WithheldPrint {
    const ReportEmployer* employer = nullptr;
    const WithheldReport* report = nullptr;
    const PayRecordsByEmployee* records = nullptr;
    EmployeeSequence employeeOrder = EmployeeSequence::Entry;
    PayRecordOrder recordOrder = PayRecordOrder::NewestFirst;
    QDateTime printedAt;
};

printing::Document composeWithheldReport(const WithheldPrint& p, WithheldDetail detail);
enum class SummaryVariant { TaxSummary, PayrollAudit };
printing::Document composeSummaryReport(const WithheldPrint& p, const WithheldSummary& summary, SummaryVariant variant);

}  // namespace ovaft::reports
