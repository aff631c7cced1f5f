// MD: the Maryland unemployment insurance window (DLLR/OUI 15 and 16) on
// three tabs, over the quarter engine and the Maryland lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/mdreport.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class MdWindow : public ui::Window {
    Q_OBJECT
public:
    MdWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const MarylandReport& lines() const { return report_; }
    const StateComputation& computation() const { return computation_; }
    returns::JsonObject json() const;
    void recalculate();

    // The password leaves with the window.
    void done(int result) override;

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void print(bool oui15);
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
    MarylandReport report_;
    QDate computedTo_;
};

void registerMdWindow();

}  // namespace ovaft::state
