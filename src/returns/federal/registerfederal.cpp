#include "returns/federal/registerfederal.h"

#include "returns/federal/print941.h"

namespace ovaft::federal {

void registerFederalWindows() {
    // One line per window unit (or per group of units).
    registerForm941Windows();
}

}  // namespace ovaft::federal
