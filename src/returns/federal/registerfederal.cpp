#include "returns/federal/registerfederal.h"

#include "returns/federal/print940.h"
#include "returns/federal/print943.h"
#include "returns/federal/print944.h"
#include "returns/federal/print941.h"

namespace ovaft::federal {

void registerFederalWindows() {
    // One line per window unit (or per group of units).
    registerForm941Windows();
    returns::registerPrint940Window();
    returns::registerPrint943Window();
    returns::registerPrint944Window();
}

}  // namespace ovaft::federal
