// MD: the Maryland unemployment insurance window (DLLR/OUI 15 and 16) on
// three tabs, over the quarter engine and the Maryland lines.
#pragma once

#include "returns/state/mdreport.h"
#include "returns/state/statereportwindow.h"

namespace ovaft::state {

class MdWindow : public StateReportWindow {
    Q_OBJECT
public:
    MdWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const MarylandReport& lines() const { return report_; }
    returns::JsonObject json() const { return marylandJson(report_, computation_); }

    // The password leaves with the window.
    void done(int result) override;

protected:
    const StateDescription& description() const override { return marylandDescription(); }
    void startLines(const StateEmployer& employer) override;
    void applyComputation(const StateQuarter& range) override;
    void showLines() override;
    void takeLines() override;
    std::vector<ui::GridColumn> gridColumns() const override;
    QStringList gridRow(const EmployeeRow& row) const override;

private:
    void buildTabs();
    void print(bool oui15);

    MarylandReport report_;
    QDate computedTo_;
};

void registerMdWindow();

}  // namespace ovaft::state
