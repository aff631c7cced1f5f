#include "windows/shell/ovmain.h"

#include "core/programvalues.h"
#include "ui/window.h"
#include "windows/shell/ovstartup.h"
#include "windows/shell/ovatfp.h"
#include "windows/shell/startupcheck.h"

namespace ovaft::shell {

void registerShellWindows() {
    ui::registerWindowClass<OvStartup>(QStringLiteral("OVSTARTUP"));
    registerShellMainWindows();
}

void runMain() {
    ProgramValues& pv = programValues();
    fillProgramValues(pv);
    pv.endProgram = false;

    // A database that cannot be used: the start-up window says why, then the program ends.
    if (checkDatabase(databasePath()) != StartupProblem::None) {
        ui::openWindow(QStringLiteral("OVSTARTUP"));
        pv.endProgram = true;
        return;
    }

    ui::openWindow(QStringLiteral("OVSTARTUP"));
    while (!pv.endProgram) {
        ui::openWindow(QStringLiteral("OVATFP"));
        ui::openWindow(QStringLiteral("OVSHUTDOWN"));
    }
}

}  // namespace ovaft::shell
