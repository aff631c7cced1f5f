// LOCALPA: the local tax report window (and, for New York employers, the
// MTA-305 return) over the logic of localtax.h and localpages.h.
#pragma once

#include "returns/local/localpages.h"
#include "returns/period/sequencemenu.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <memory>
#include <optional>

class QAction;
class QTabWidget;

namespace ovaft::ui {
class MaskedEdit;
}

namespace ovaft::period {
class CalculatingDisplay;
}

namespace ovaft::reports {
class PayDetailsFrame;
}

namespace ovaft::returns {
class PrepFrames;
}

namespace ovaft::local {

class LocalPaWindow : public ui::Window {
    Q_OBJECT
public:
    LocalPaWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    ~LocalPaWindow() override;
    void load() override;

    const std::optional<LocalExtract>& result() const { return result_; }
    const MctmtFigures& figures() const { return figures_; }

private:
    void buildControls();
    void buildMta305(QWidget* page);
    bool newYork() const;
    ui::MaskedEdit* box(const QString& name) const;

    // The From/To checks; the failing box gets the focus with its text selected.
    std::optional<LocalRange> checkedRange();
    bool calculate();
    void recalculateClicked();
    void printReport();
    void showMta305();
    void hideMta305();
    void printMta305();
    void togglePayDetails();
    void tabChanged(int index);

    // The MCTMT figures from the last calculation, with the typed payments.
    void refreshFigures();
    void showFigures();
    void line1Edited();
    void dueEdited();
    void fillPrepFields();
    Mta305 mta305Values() const;
    std::optional<Category> chosenCategory() const;

    employers::EmployerReportValues* values_;
    std::optional<LocalEmployer> employer_;
    std::optional<LocalExtract> result_;
    MctmtFigures figures_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* mtaTabs_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    QAction* newest_ = nullptr;
    QAction* oldest_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    reports::PayDetailsFrame* details_ = nullptr;
    returns::PrepFrames* prepFrames_ = nullptr;
    int lastTab_ = 0;
    bool columnsHinted_ = false;
};

void registerLocalPaWindow();

}  // namespace ovaft::local
