// PRINTSTATE: the generic state wage report window: the employees and
// their quarter's wages as they will print, and the print job of the
// chosen style.
#pragma once

#include "returns/period/periodwidgets.h"
#include "returns/state/genericreport.h"
#include "returns/state/statewindowvalues.h"
#include "ui/window.h"

#include <memory>

namespace ovaft::ui {
class Grid;
}

namespace ovaft::state {

class PrintStateWindow : public ui::Window {
    Q_OBJECT
public:
    PrintStateWindow(GenericReportValues* values, QWidget* parent = nullptr);
    void load() override;
    const GenericReport& report() const { return report_; }

private:
    void print();
    // MAEFT or NJEFT over this report's rows.
    void openWageFile(const QString& unit);
    GenericReportValues* values_;
    ui::Grid* grid_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> loading_;
    GenericReport report_;
};

void registerPrintStateWindow();

}  // namespace ovaft::state
