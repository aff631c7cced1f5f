// Every window unit of the program, registered once before OVMAIN runs.
#pragma once

namespace ovaft::app {

void registerUnits();

}  // namespace ovaft::app
