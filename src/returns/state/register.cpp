/*
 * Gathers the registration of the state report windows in a single call; a new state window has to
 * be added to registerStateWindows() to be registered with the others.
 */
#include "returns/state/register.h"

#include "returns/state/ca.h"
#include "returns/state/ny.h"
#include "returns/state/printstate.h"
#include "returns/state/staterptsel.h"
#include "returns/state/tx.h"
#include "returns/state/ma.h"
#include "returns/state/co.h"
#include "returns/state/va.h"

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
}

}  // namespace ovaft::state
