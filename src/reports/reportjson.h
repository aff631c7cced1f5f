// The reports as JSON for the command line: the window's grids cell for
// cell, keyed by their heads, amounts as texts with 2 decimals.
#pragma once

#include "reports/taxliability.h"
#include "reports/withheldtax.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ovaft::reports {

// A grid's rows as objects; employee grids also carry "name".
QJsonArray tableJson(const ReportTable& table);

QJsonObject liabilityJson(const ReportEmployer& employer, const TaxLiability& t);
// `summary` is given for the tax summary and the payroll audit.
QJsonObject withheldJson(const ReportEmployer& employer, const WithheldReport& r, const WithheldSummary* summary);

}  // namespace ovaft::reports
