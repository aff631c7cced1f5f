#include "returns/state/register.h"

#include "returns/state/printstate.h"
#include "returns/state/staterptsel.h"
#include "returns/state/tx.h"
#include "returns/state/md.h"

namespace ovaft::state {

void registerStateWindows() {
    registerStateReportSelection();
    registerPrintStateWindow();
    registerTxWindow();
    registerMdWindow();
}

}  // namespace ovaft::state
