// VA: the Virginia quarterly report window (Forms VEC-FC-20 and VEC-FC-21) on
// four tabs, over the quarter engine and the Virginia lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/vavec.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class VaWindow : public ui::Window {
    Q_OBJECT
public:
    VaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const VaVec& lines() const { return va_; }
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
    period::QuarterFrame* frame_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::optional<StateEmployer> employer_;
    StateComputation computation_;
    VaVec va_;
    int computedQuarter_ = 1;
};

void registerVaWindow();

}  // namespace ovaft::state
