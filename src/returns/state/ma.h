// MA: the Massachusetts DET Form 1 window on three tabs, over the quarter
// engine and the DET lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/madet.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class MaWindow : public ui::Window {
    Q_OBJECT
public:
    MaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const MaDet& lines() const { return det_; }
    int formQuarter() const { return quarter_; }
    returns::JsonObject json() const;
    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void applyQuarterRule();
    void showLines();
    void takeLines();
    void printDet();
    void disableAllButExit();

    employers::EmployerReportValues* values_;
    QTabWidget* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    period::QuarterFrame* frame_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::optional<StateEmployer> employer_;
    StateComputation computation_;
    MaDet det_;
    int quarter_ = 1;  // the To date's quarter of the last computation
};

void registerMaWindow();

}  // namespace ovaft::state
