// VA: the Virginia quarterly report window (Forms VEC-FC-20 and VEC-FC-21)
// on four tabs, over the quarter engine and the Virginia lines.
#pragma once

#include "returns/state/statereportwindow.h"
#include "returns/state/vavec.h"

namespace ovaft::state {

class VaWindow : public StateReportWindow {
    Q_OBJECT
public:
    VaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    const VaVec& lines() const { return va_; }
    returns::JsonObject json() const { return vaJson(va_, computation_); }

protected:
    const StateDescription& description() const override { return virginiaDescription(); }
    void startLines(const StateEmployer& employer) override;
    void applyComputation(const StateQuarter& range) override;
    void showLines() override;
    void takeLines() override;

private:
    void buildTabs();
    VaPrint printOf() const { return {&va_, &*employer_, &computation_.rows, computedQuarter_, &programValues()}; }

    VaVec va_;
};

void registerVaWindow();

}  // namespace ovaft::state
