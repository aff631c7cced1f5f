#include "returns/federal/registerfederal.h"

#include "returns/federal/print940.h"

namespace ovaft::federal {

void registerFederalWindows() {
    // One line per window unit.
    returns::registerPrint940Window();
}

}  // namespace ovaft::federal
