// The values PRINTSTATE receives by reference, in their order and widths.
#pragma once

#include "core/fixedtext.h"

namespace ovaft::state {

struct GenericReportValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
    FixedText<22> street;
    FixedText<22> city;
    FixedText<5> zip;
    FixedText<4> zip4;
    FixedText<8> reportDate;   // mm/dd/yy
    FixedText<2> reportStyle;  // "13", "16" or "ST"
};

}  // namespace ovaft::state
