// The program's small icon, shown by the start-up and the closing window.
#pragma once

#include <QPixmap>
#include <QSize>

namespace ovaft::shell {

// A ledger page with a dollar sign, drawn at `size`.
QPixmap programIcon(const QSize& size);

}  // namespace ovaft::shell
