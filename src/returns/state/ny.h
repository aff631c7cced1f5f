// NY: the New York combined quarterly return window (NYS-45-MN and its
// attachment) on six tabs, over the quarter engine and the New York lines.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/nyreturn.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QAction;
class QTabWidget;

namespace ovaft::returns {
class PrepFrames;
}
namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

// The class declares no destructor, so destroying the window frees what calculating_ holds but
// deletes none of the raw pointers itself. Widgets among them go with whatever Qt parent they were
// given.
class NyWindow : public ui::Window {
    Q_OBJECT
public:
    NyWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    // Both accessors return references into the window, so a caller sees later changes to the form
    // and the list and must not keep them past the window's life.
    const Nys45& form() const { return form_; }
    const std::vector<NyEmployee>& employees() const { return employees_; }
    returns::JsonObject json() const;

    void recalculate();

private:
    void buildTabs();
    void buildPartAB(QWidget* a, QWidget* b);
    void buildPreparerAndPartE(QWidget* prep, QWidget* e);
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showLines();
    void takeLines();
    void leaveLine(NyLine line);
    void showPreparer();
    void partEChanged();
    void preparerAddressClicked(bool on);
    NyPage2 page2() const;
    NyPrint printOf(const NyPage2& page2) const;
    void printNys45();
    void printAttachment();

    employers::EmployerReportValues* values_;
    QTabWidget* tabs_ = nullptr;
    ui::Grid* grid_ = nullptr;
    period::QuarterFrame* quarter_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    returns::PrepFrames* prepFrames_ = nullptr;
    QAction* formOption_ = nullptr;
    QAction* dataOption_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    // Empty until an employer has been assigned, so test it before dereferencing.
    std::optional<StateEmployer> employer_;
    StateComputation computation_;
    std::vector<NyEmployee> employees_;
    Nys45 form_;
    // Starts at 1. The print code also takes a quarter 5, for which it marks the box of quarter 1.
    int computedQuarter_ = 1;
};

void registerNyWindow();

}  // namespace ovaft::state
