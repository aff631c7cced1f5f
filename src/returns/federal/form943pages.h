// The printed Form 943: three pages, and the payment voucher on its own.
#pragma once

#include "returns/common/formlayout.h"
#include "returns/federal/annualcommon.h"
#include "returns/federal/form943.h"

namespace ovaft::returns {

// The 2021 edition's fields (page, position, format) by label.
const FormLayout& form943Layout();
const FormLayout& voucher943Layout();
printing::Document composeForm943(const Form943& f, const EmployerHeading& er, const QString& formsFolder = {});
printing::Document composeVoucher943(const Form943& f, const EmployerHeading& er, const QString& formsFolder = {});

}  // namespace ovaft::returns
