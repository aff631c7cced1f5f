// The printed Form 940: page 1, page 2 and the voucher in one job, and
// Schedule A on its own page.
#pragma once

#include "printing/document.h"
#include "returns/federal/annualcommon.h"
#include "returns/federal/form940.h"

namespace ovaft::returns {

// "Print 940": page 1 over vf021.wmf, page 2 over vf0b21.wmf, the voucher page
// over vf0v21.wmf only when the voucher box is ticked.
printing::Document composeForm940(const Form940& f, const EmployerHeading& er, const QString& formsFolder = {});
// "Print Schedule A": the active rows, 1-27 in the left column and 28-53 in the right.
printing::Document composeScheduleA(const Form940& f, const EmployerHeading& er, const QString& formsFolder = {});

}  // namespace ovaft::returns
