#include "returns/federal/registerfederal.h"

namespace ovaft::federal {

void registerFederalWindows() {
    // One line per window unit.
}

}  // namespace ovaft::federal
