// What the state report windows built on the quarter engine share: the
// heading, the tab control with its "Next ->" buttons, the quarter frame on
// the first tab, the "Employee Sequence" menu, "Calculating ..." with its
// bar, "Exit/Close", the employee grid, and the run of an opening, a
// recalculation and a print. A state window adds its tabs and its lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/stateengine.h"
#include "ui/grid.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::state {

struct StateWindowOptions {
    QString unit;      // "MA"
    QString title;     // the window's caption
    QString tabsName;  // "MATabs"
    QStringList tabCaptions;
    bool prepIdStep = true;
    bool gridTaxableAndMonths = true;
    // The pages' object names; "tab0", "tab1", ... when empty.
    QStringList tabNames;
    // Tab captions with a little padding, so long captions fit.
    bool paddedTabs = true;
    // A computation reads the employer row again (a changed base or rate).
    bool refreshEmployer = true;
    // The fields are taken before the pay records are read; otherwise only
    // once the computation stands, so a failed read leaves the lines alone.
    bool takeLinesFirst = true;
    // Changes to the heading and frame rows before the window is built.
    std::function<void(std::vector<ui::ControlSpec>&)> adjustControls;
};

class StateReportWindow : public ui::Window {
    Q_OBJECT
public:
    StateReportWindow(employers::EmployerReportValues* values, StateWindowOptions options, QWidget* parent);
    void load() override;
    // Recalculate (cmdReset): the date checks, then the computation.
    void recalculate();
    const StateComputation& computation() const { return computation_; }

protected:
    // The description of the next computation (after takeLines()).
    virtual const StateDescription& description() const = 0;
    // The lines' opening values from the employer row.
    virtual void startLines(const StateEmployer& employer) = 0;
    // The lines from computation_ over `range`.
    virtual void applyComputation(const StateQuarter& range) = 0;
    virtual void showLines() = 0;
    virtual void takeLines() = 0;
    // The employee grid's columns and one computed row of it.
    virtual std::vector<ui::GridColumn> gridColumns() const;
    virtual QStringList gridRow(const EmployeeRow& row) const;

    QWidget* tabPage(int index) const { return pages_.at(index); }
    // The quarter frame on the first tab; the controls of every tab, the grid
    // sfEEC among them, are built before finishTabs() wires them up and
    // names the outputs a quarter click hides.
    void addQuarterFrame();
    void addQuarterFrame(const period::QuarterFrameOptions& options);
    // The quarter frame with the due date, where every state window has it.
    period::QuarterFrameOptions quarterFrameOptions() const;
    void finishTabs(QList<QWidget*> outputs);
    // Leaving `field` takes the fields, applies `rule` and shows the lines.
    void onLeave(const QString& field, std::function<void()> rule);
    // A print button: the fields taken, the document composed and previewed.
    void print(const std::function<printing::Document()>& compose);
    // The month counts in ioMonth1 to ioMonth3.
    void showMonthCounts(const std::array<int, 3>& months);
    void takeMonthCounts(std::array<int, 3>& months);

    employers::EmployerReportValues* values_;
    StateWindowOptions options_;
    QTabWidget* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    period::QuarterFrame* frame_ = nullptr;
    std::optional<StateEmployer> employer_;
    // The rows of computation_ point into the employees read for it.
    std::shared_ptr<const StateInput> input_;
    StateComputation computation_;
    int computedQuarter_ = 1;

private:
    void compute(const StateQuarter& range);
    void disableAllButExit();

    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::vector<QWidget*> pages_;
};

}  // namespace ovaft::state
