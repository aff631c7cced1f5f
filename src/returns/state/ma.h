// MA: the Massachusetts DET Form 1 window on three tabs, over the quarter
// engine and the DET lines.
#pragma once

#include "returns/state/madet.h"
#include "returns/state/statereportwindow.h"

namespace ovaft::state {

class MaWindow : public StateReportWindow {
    Q_OBJECT
public:
    MaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    const MaDet& lines() const { return det_; }
    int formQuarter() const { return quarter_; }
    returns::JsonObject json() const { return maJson(det_, computation_); }

protected:
    const StateDescription& description() const override { return massachusettsDescription(); }
    void startLines(const StateEmployer& employer) override;
    void applyComputation(const StateQuarter& range) override;
    void showLines() override;
    void takeLines() override;

private:
    void buildTabs();
    void applyQuarterRule();

    MaDet det_;
    int quarter_ = 1;  // the To date's quarter of the last computation
};

void registerMaWindow();

}  // namespace ovaft::state
