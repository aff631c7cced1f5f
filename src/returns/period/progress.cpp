/*
 * Scales a progress bar to an employee count: 40 employees give steps of 100 / 40 = 2, and 250
 * give steps of 1 up to 250.
 */
#include "returns/period/progress.h"

#include <algorithm>

namespace ovaft::period {

ProgressStep progressStep(int count) {
    if (count <= 0) return {100, 100};
    if (count < 100) return {100 / count, 100};
    return {1, count};
}

int ProgressMeter::advance() {
    value_ = std::min(step_.maximum, value_ + step_.step);
    return value_;
}

}  // namespace ovaft::period
