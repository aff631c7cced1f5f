// The window units of this build, one line each. The shell comes last, as it
// fills the gaps of units not in this build with stand-ins.
#include "app/gui/registerunits.h"

#include "backup/workingfiles.h"
#include "interchange/interchangewindows.h"
#include "returns/federal/registerfederal.h"
#include "windows/employees/employee.h"
#include "windows/employees/employeeadd.h"
#include "windows/employers/employer.h"
#include "windows/payroll/paydetail.h"
#include "windows/shell/ovmain.h"
#include "returns/state/register.h"
#include "returns/state/wagefile/icesadialog.h"
#include "reports/reconcilewindow.h"
#include "reports/taxliabilityreport.h"
#include "reports/withheldtaxreport.h"
#include "returns/local/localpa.h"

namespace ovaft::app {

void registerUnits() {
    ovaft::backup::registerBackupWindows();
    ovaft::employers::registerEmployerWindows();
    ovaft::employees::registerEmployeeWindow();
    ovaft::employees::registerEmployeeAddWindow();
    ovaft::paydetail::registerPayDetailWindow();
    ovaft::state::registerStateWindows();
    ovaft::wagefile::registerWageFileDialogs();
    ovaft::federal::registerFederalWindows();
    ovaft::reports::registerTaxLiabilityReportWindow();
    ovaft::reports::registerWithheldTaxReportWindow();
    ovaft::local::registerLocalPaWindow();
    ovaft::reports::registerReconcileWindow();
    ovaft::interchange::registerInterchangeWindows();
    ovaft::shell::registerShellWindows();
}

}  // namespace ovaft::app
