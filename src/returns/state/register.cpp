#include "returns/state/register.h"

#include "returns/state/ca.h"
#include "returns/state/ny.h"
#include "returns/state/printstate.h"
#include "returns/state/staterptsel.h"
#include "returns/state/tx.h"
#include "returns/state/ma.h"
#include "returns/state/co.h"
#include "returns/state/va.h"
#include "returns/state/md.h"
#include "returns/state/nc.h"
#include "returns/state/oh.h"

namespace ovaft::state {

void registerStateWindows() {
    registerStateReportSelection();
    registerPrintStateWindow();
    registerTxWindow();
    registerMaWindow();
    registerCoWindow();
    registerVaWindow();
    registerCaWindow();
    registerNyWindow();
    registerMdWindow();
    registerNcWindow();
    registerOhWindow();
}

}  // namespace ovaft::state
