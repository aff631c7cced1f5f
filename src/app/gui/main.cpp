// The program: one QApplication, the window units registered, then OVMAIN.
#include "backup/workingfiles.h"
#include "interchange/interchangewindows.h"
#include "returns/federal/registerfederal.h"
#include "returns/state/register.h"

#include "ui/application.h"
#include "windows/employees/employee.h"
#include "windows/employees/employeeadd.h"
#include "windows/employers/employer.h"
#include "windows/payroll/paydetail.h"
#include "windows/shell/ovmain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovaft"));
    ovaft::ui::prepareApplication(app);

    // Window units register here; the shell comes last, as it fills the gaps
    // of units not in this build with stand-ins.
    ovaft::backup::registerBackupWindows();
    ovaft::employers::registerEmployerWindows();
    ovaft::employees::registerEmployeeWindow();
    ovaft::employees::registerEmployeeAddWindow();
    ovaft::paydetail::registerPayDetailWindow();
    ovaft::state::registerStateWindows();
    ovaft::federal::registerFederalWindows();
    ovaft::interchange::registerInterchangeWindows();
    ovaft::shell::registerShellWindows();

    ovaft::shell::runMain();
    return 0;
}
