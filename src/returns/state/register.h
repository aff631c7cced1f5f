// Registers the state report windows.
#pragma once

namespace ovaft::state {

// STATERPTSEL, PRINTSTATE and the state windows.
void registerStateWindows();

}  // namespace ovaft::state
