// OH: the Ohio JFS 20125 window (quarterly summary and wage detail) on
// four tabs, over the quarter engine and the Ohio lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/ohreport.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class OhWindow : public ui::Window {
    Q_OBJECT
public:
    OhWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const OhioReport& lines() const { return report_; }
    const StateComputation& computation() const { return computation_; }
    returns::JsonObject json() const;
    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void print(bool wageDetail);
    void disableAllButExit();

    employers::EmployerReportValues* values_;
    QTabWidget* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    period::QuarterFrame* quarter_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::optional<StateEmployer> employer_;
    std::shared_ptr<const StateInput> input_;
    StateComputation computation_;
    OhioReport report_;
    int computedQuarter_ = 1;
};

void registerOhWindow();

}  // namespace ovaft::state
