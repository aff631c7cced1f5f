// NC: the North Carolina quarterly report window (NCUI 101 and 101-B) on
// four tabs, over the quarter engine and the North Carolina items.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/ncreport.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class NcWindow : public ui::Window {
    Q_OBJECT
public:
    NcWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const NorthCarolinaReport& lines() const { return report_; }
    const StateComputation& computation() const { return computation_; }
    returns::JsonObject json() const;
    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void print(bool continuation);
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
    NorthCarolinaReport report_;
    int computedQuarter_ = 1;
};

void registerNcWindow();

}  // namespace ovaft::state
