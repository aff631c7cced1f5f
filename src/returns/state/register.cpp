#include "returns/state/register.h"

#include "returns/state/ca.h"
#include "returns/state/ny.h"
#include "returns/state/printstate.h"
#include "returns/state/staterptsel.h"
#include "returns/state/tx.h"

namespace ovaft::state {

void registerStateWindows() {
    registerStateReportSelection();
    registerPrintStateWindow();
    registerTxWindow();
    registerCaWindow();
    registerNyWindow();
}

}  // namespace ovaft::state
