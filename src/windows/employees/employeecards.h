// The field tables of the employee cards (General, Federal, State, Local),
// shared by the maintenance and the new-employee windows.
#pragma once

#include "ui/card.h"

namespace ovaft::employees {

enum class EmployeeCard { General, Federal, State, Local };

// `forAdd`: the new-employee window's variant (its own card titles, no
// "State Employer ID no." box and no "MTA-305 " frame).
const ui::CardSpec& employeeCardSpec(EmployeeCard card, bool forAdd);

// The tax row of each tax code (taxCodes() order) and the card it is on.
QString taxRowName(int tax);
EmployeeCard taxRowCard(int tax);

}  // namespace ovaft::employees
