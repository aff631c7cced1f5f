// CO: the Colorado quarterly report window (Forms UITR-1 and UITR-1a) on
// four tabs, over the quarter engine and the Colorado lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/couitr.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class CoWindow : public ui::Window {
    Q_OBJECT
public:
    CoWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const CoUitr& lines() const { return co_; }
    returns::JsonObject json() const;
    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void print(bool workers);
    void disableAllButExit();

    employers::EmployerReportValues* values_;
    QTabWidget* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    period::QuarterFrame* frame_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::optional<StateEmployer> employer_;
    StateComputation computation_;
    CoUitr co_;
    int computedQuarter_ = 1;
};

void registerCoWindow();

}  // namespace ovaft::state
