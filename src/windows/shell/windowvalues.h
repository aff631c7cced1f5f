// Values the main window hands to the windows it opens, by reference, in
// their documented order and widths.
#pragma once

#include "core/fixedtext.h"
#include "windows/shell/employerorder.h"

namespace ovaft::shell {

// EMPLOYER: opened for the employer picked in the main list.
struct EmployerWindowValues {
    int listPosition = 0;          // row of the main list, from 0; moved by Next/Previous
    FixedText<4> employerKey;      // RNO as 4 digits; on return the employer last shown
    FixedText<1> listOrder;        // employerWindowOrderCode(): "A", "S" or "E"
    FixedText<1> typeFilter;       // "T", "R" or "A"
    FixedText<1> employerType;     // TPYR of the selected employer
    FixedText<1> taxIdChange;      // set to "N" by the employer window when it opens
};

}  // namespace ovaft::shell
