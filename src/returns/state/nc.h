// NC: the North Carolina quarterly report window (NCUI 101 and 101-B) on
// four tabs, over the quarter engine and the North Carolina items.
#pragma once

#include "returns/state/ncreport.h"
#include "returns/state/statereportwindow.h"

namespace ovaft::state {

class NcWindow : public StateReportWindow {
    Q_OBJECT
public:
    NcWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    const NorthCarolinaReport& lines() const { return report_; }
    returns::JsonObject json() const { return northCarolinaJson(report_, computation_); }

protected:
    const StateDescription& description() const override { return northCarolinaDescription(); }
    void startLines(const StateEmployer& employer) override { report_ = northCarolinaStart(employer); }
    void applyComputation(const StateQuarter&) override;
    void showLines() override;
    void takeLines() override;
    std::vector<ui::GridColumn> gridColumns() const override;
    QStringList gridRow(const EmployeeRow& row) const override;

private:
    void buildTabs();
    void print(bool continuation);

    NorthCarolinaReport report_;
};

void registerNcWindow();

}  // namespace ovaft::state
