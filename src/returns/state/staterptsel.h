// STATERPTSEL: sends an employer to its state's report. The eight states
// with a window of their own open it at once; the others choose a report
// style and a quarter here for the generic wage report.
#pragma once

#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

class QComboBox;

namespace ovaft::state {

class StateRptSelWindow : public ui::Window {
    Q_OBJECT
public:
    StateRptSelWindow(employers::StateSelectionValues* values, QWidget* parent = nullptr);
    void load() override;

private:
    void go();
    void cancel();
    // A state window with the first six values; then the normal pointer.
    void openStateWindow(const QString& unit);

    employers::StateSelectionValues* values_;
    QString state_;
};

// The opener shows the busy pointer while a report runs; a state window's
// return puts the normal one back.
void restoreNormalPointer();

void registerStateReportSelection();

}  // namespace ovaft::state
