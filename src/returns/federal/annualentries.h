// The rows of Forms 940, 943 and 944 in the companion's form table.
#pragma once

#include "returns/common/formcommand.h"

namespace ovaft::returns {

FormEntry form940Entry();
FormEntry form943Entry();
FormEntry form944Entry();

}  // namespace ovaft::returns
