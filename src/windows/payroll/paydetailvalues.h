// The 22 values PAYDETAIL is opened with: the struct the employer window
// declares (the employee window fills the same one).
#pragma once

#include "windows/employers/employerwindowvalues.h"

namespace ovaft::paydetail {
using PayDetailValues = employers::PayDetailValues;
}  // namespace ovaft::paydetail
