// CO: the Colorado quarterly report window (Forms UITR-1 and UITR-1a) on
// four tabs, over the quarter engine and the Colorado lines.
#pragma once

#include "returns/state/couitr.h"
#include "returns/state/statereportwindow.h"

namespace ovaft::state {

class CoWindow : public StateReportWindow {
    Q_OBJECT
public:
    CoWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    const CoUitr& lines() const { return co_; }
    returns::JsonObject json() const { return coJson(co_, computation_); }

protected:
    const StateDescription& description() const override { return coloradoDescription(co_.includeSeasonal); }
    void startLines(const StateEmployer& employer) override;
    void applyComputation(const StateQuarter& range) override;
    void showLines() override;
    void takeLines() override;

private:
    void buildTabs();
    CoPrint printOf() const { return {&co_, &*employer_, &computation_.rows, computedQuarter_, &programValues()}; }

    CoUitr co_;
};

void registerCoWindow();

}  // namespace ovaft::state
