// Registers the state report windows.
#pragma once

namespace ovaft::state {

// STATERPTSEL, PRINTSTATE and TX.
void registerStateWindows();

}  // namespace ovaft::state
