// The columns of the pay details frame: an employee's pay records in a
// range, with the pay period figures alone or with the quarter- and
// year-to-date ones. Shared by the reports that show pay details.
#pragma once

#include "reports/reportdata.h"
#include "reports/reporttable.h"

namespace ovaft::reports {

enum class PayDetailsColumns {
    PayPeriod,        // "FIT wages", "FIT w/h", ... "Deferred Comp", "Tips"
    PeriodAndToDate,  // "PP FIT wages", "QTD FIT wages", "YTD FIT wages", ... "QTD Hrs/Wks Worked"
};

// `oldestFirst` false lists the newest record first.
ReportTable payDetailsTable(const std::vector<ReportPayRecord>& records, const ReportRange& range,
                            PayDetailsColumns columns, bool oldestFirst = true);

}  // namespace ovaft::reports
