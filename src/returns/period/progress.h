// How far a progress bar moves per employee. The count comes from the
// opener and can be stale, so the bar never goes past its maximum.
#pragma once

namespace ovaft::period {

struct ProgressStep {
    int step = 100;
    int maximum = 100;
};

// 0 < count < 100: 100 div count of 100; count >= 100: 1 of count;
// count <= 0: 100 of 100.
ProgressStep progressStep(int count);

// A bar's value as employees are done.
class ProgressMeter {
public:
    explicit ProgressMeter(int count) : step_(progressStep(count)) {}
    int maximum() const { return step_.maximum; }
    int value() const { return value_; }
    // One employee done; the new value, held at the maximum.
    int advance();

private:
    ProgressStep step_;
    int value_ = 0;
};

}  // namespace ovaft::period
