// OH: the Ohio JFS 20125 window (quarterly summary and wage detail) on
// four tabs, over the quarter engine and the Ohio lines.
#pragma once

#include "returns/state/ohreport.h"
#include "returns/state/statereportwindow.h"

namespace ovaft::state {

class OhWindow : public StateReportWindow {
    Q_OBJECT
public:
    OhWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    const OhioReport& lines() const { return report_; }
    returns::JsonObject json() const { return ohioJson(report_, computation_); }

protected:
    const StateDescription& description() const override { return ohioDescription(); }
    void startLines(const StateEmployer& employer) override { report_ = ohioStart(employer); }
    void applyComputation(const StateQuarter&) override;
    void showLines() override;
    void takeLines() override;
    std::vector<ui::GridColumn> gridColumns() const override;
    QStringList gridRow(const EmployeeRow& row) const override;

private:
    void buildTabs();
    void print(bool wageDetail);

    OhioReport report_;
};

void registerOhWindow();

}  // namespace ovaft::state
