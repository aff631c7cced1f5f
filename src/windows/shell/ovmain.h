// OVMAIN: the main unit. Fills the program-wide values, checks the database,
// shows the start-up window and runs the main loop (main window, then the
// shutdown window) until the program ends.
#pragma once

namespace ovaft::shell {

// Registers the start-up window, and stand-ins for the main and shutdown
// windows where no real one has registered yet (so register those first).
void registerShellWindows();

// The whole run; returns when the program ends.
void runMain();

}  // namespace ovaft::shell
