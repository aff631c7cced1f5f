/*
 * Registers three window classes under their names; only EMPLOYER is given a values type as well,
 * so the other two are registered without one.
 */
#include "windows/employers/employer.h"
#include "windows/employers/employeradd.h"
#include "windows/employers/stateconfig.h"

namespace ovaft::employers {

void registerEmployerWindows() {
    ui::registerWindowClass<EmployerWindow, shell::EmployerWindowValues>(QStringLiteral("EMPLOYER"));
    ui::registerWindowClass<EmployerAddWindow>(QStringLiteral("EMPLOYERADD"));
    ui::registerWindowClass<StateConfigWindow>(QStringLiteral("STATECONFIG"));
}

}  // namespace ovaft::employers
