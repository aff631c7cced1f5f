// The display-only heading both employee windows show above their cards:
// the employee's names and SSN, and the taxing-state frame.
#pragma once

#include "ui/controls.h"

#include <vector>

namespace ovaft::ui {
class Window;
}

namespace ovaft::employees {

class EmployeeCardsView;

// Appends the heading's controls (iohdgFN ... iohdgSSN, the frame with ioTAXST
// and ioSTIDNO1) to a window's control table. The two windows word the middle
// name label and the frame caption differently.
void addEmployeeHeading(std::vector<ui::ControlSpec>& table, const QString& middleNameCaption,
                        const QString& frameCaption);
// After the table is built: the heading is never typed into.
void lockEmployeeHeading(const ui::Window& window);
// Shows the names as the General card holds them now (and the SSN when `withSsn`).
void showHeadingNames(const ui::Window& window, const EmployeeCardsView& cards, bool withSsn);

}  // namespace ovaft::employees
