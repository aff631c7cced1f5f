// PRINT941B: Schedule B of Form 941, the 93 day cells of the quarter on
// three month tabs.
#pragma once

#include "returns/common/returnperiod.h"
#include "returns/federal/scheduleb.h"
#include "ui/window.h"

class QTabWidget;

namespace ovaft::ui {
class MaskedEdit;
class Progress;
}  // namespace ovaft::ui

namespace ovaft::federal {

class Print941BWindow : public ui::Window {
    Q_OBJECT
public:
    Print941BWindow(returns::FederalReturnValues* values, QWidget* parent = nullptr);
    ~Print941BWindow() override;
    void load() override;

    void refreshTotalClick(int month);
    void cmdApplyClick();
    void cmdExtractClick();
    void cmdCancelClick();
    void cmdPrintClick();

    const ScheduleB& schedule() const { return schedule_; }

private:
    void buildWindow();
    void readCells();
    void writeCells();
    bool saveSchedule();  // writes the row; false (and says so) when there is none
    ui::MaskedEdit* cell(int month, int cell) const;

    returns::FederalReturnValues* values_;
    ScheduleBContext context_;
    ScheduleB schedule_;
    QDate quarterEnd_;
    int employer_ = 0;
    QTabWidget* tabs_ = nullptr;
    std::unique_ptr<ui::Progress> progress_;
};

}  // namespace ovaft::federal
