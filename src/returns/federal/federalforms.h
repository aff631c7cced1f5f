// The federal forms the companion's `form` and `print-all` commands know: one
// row per form, each added by the form's own logic.
#pragma once

#include "returns/common/formcommand.h"

#include <vector>

namespace ovaft::federal {

const std::vector<returns::FormEntry>& federalForms();

}  // namespace ovaft::federal
