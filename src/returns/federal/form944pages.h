// The printed Form 944: three pages, and the voucher when it is ticked.
#pragma once

#include "returns/common/formlayout.h"
#include "returns/federal/annualcommon.h"
#include "returns/federal/form944.h"

namespace ovaft::returns {

const FormLayout& form944Layout();
const FormLayout& voucher944Layout();
// Pages over vf4p121.wmf, vf4p221.wmf and vf4p321.wmf, then the voucher over
// vf4v21.wmf when its box is ticked. The deposit state has no box on the 2021 form.
printing::Document composeForm944(const Form944& f, const EmployerHeading& er, const QString& formsFolder = {});

}  // namespace ovaft::returns
