// The reports as JSON for the command line: the window's grids cell for
// cell, keyed by their heads, members in the grids' order, amounts as texts
// with 2 decimals.
#pragma once

#include "reports/taxliability.h"
#include "reports/withheldtax.h"
#include "returns/common/formjson.h"

namespace ovaft::reports {

// A grid's rows as objects; employee grids also carry "name".
std::vector<returns::JsonObject> tableJson(const ReportTable& table);

returns::JsonObject liabilityJson(const ReportEmployer& employer, const TaxLiability& t);
// `summary` is given for the tax summary and the payroll audit.
returns::JsonObject withheldJson(const ReportEmployer& employer, const WithheldReport& r, const WithheldSummary* summary);

}  // namespace ovaft::reports
