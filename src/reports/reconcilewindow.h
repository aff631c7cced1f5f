// RECONCILE: the year-end reconciliation of the employer selected in the main
// window (currentEmployerKey), its summary and differences, printed or saved.
#pragma once

#include "reports/reconcile.h"
#include "ui/window.h"

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::reports {

class ReconcileWindow : public ui::Window {
    Q_OBJECT
public:
    explicit ReconcileWindow(QWidget* parent = nullptr);

    void load() override;
    // Runs the reconciliation again and fills the summary and the grid.
    void cmdGoClick();
    void cmdPrintClick();
    void cmdSavePdfClick();

    const std::optional<Reconciliation>& result() const { return result_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showResult(const Reconciliation& r);

    int employer_ = 0;
    bool runWhenShown_ = false;
    QLabel* lblEmployer_;
    QLabel* lblSummary_;
    QLabel* lblProgress_;
    QProgressBar* pbProgress_;
    ui::Grid* sfDifferences_;
    QPushButton* cmdPrint_;
    QPushButton* cmdSavePdf_;
    std::optional<Reconciliation> result_;
};

void registerReconcileWindow();

}  // namespace ovaft::reports
