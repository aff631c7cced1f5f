// The printed tax liability report: two pages of liability blocks and a
// page of totals and employment statistics.
#pragma once

#include "printing/document.h"
#include "reports/taxliability.h"

#include <QDateTime>

namespace ovaft::reports {

printing::Document composeTaxLiabilityReport(const ReportEmployer& employer, const TaxLiability& t,
                                             const QDateTime& printedAt);

}  // namespace ovaft::reports
