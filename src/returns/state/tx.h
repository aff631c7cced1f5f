// TX: the Texas quarterly report window (Forms C-3, C-3V and C-4) on four
// tabs, over the quarter engine and the Texas lines.
#pragma once

#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/period/periodwidgets.h"
#include "returns/state/texas.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class TxWindow : public ui::Window {
    Q_OBJECT
public:
    TxWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    // What the window shows now, for the command line's comparison and tests.
    const TexasC3& lines() const { return c3_; }
    const StateComputation& computation() const { return computation_; }
    returns::JsonObject json() const;

    // Recalculate (cmdReset): the date checks, then the computation.
    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void leaveLine(TexasLine line);
    void printC3();
    void printC3V();
    void printC4();
    TexasPrint printOf() const;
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
    TexasC3 c3_;
    int computedQuarter_ = 1;
};

void registerTxWindow();

}  // namespace ovaft::state
