// CA: the California reports window (DE 9, the three DE 9C variants and the
// DE 34) over the quarter engine and the California reports.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "returns/state/careports.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class CaWindow : public ui::Window {
    Q_OBJECT
public:
    CaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    void load() override;

    const CaReport& report() const { return report_; }
    const De9& de9() const { return de9_; }
    returns::JsonObject json() const;

    void recalculate();

private:
    void buildTabs();
    void connectHandlers();
    void compute(const StateQuarter& range);
    void showResults();
    void showDe9();
    void takeDe9();
    void tabChanged(int index);
    void printMain();
    void printDe9();
    void printDe9c(CaVariant variant);
    void printDe34();
    // The range check and the changed-dates question before a DE 9 or DE 9C.
    bool quarterFormMayPrint(const QString& form);
    CaPrint printOf();
    void preview(const printing::Document& doc);

    employers::EmployerReportValues* values_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* de9cTabs_ = nullptr;
    ui::Grid* grids_[kCaVariants] = {};
    ui::Grid* newGrid_ = nullptr;
    period::QuarterFrame* quarter_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    std::optional<CaEmployer> employer_;
    CaReport report_;
    De9 de9_;
    bool computed_ = false;
};

void registerCaWindow();

}  // namespace ovaft::state
