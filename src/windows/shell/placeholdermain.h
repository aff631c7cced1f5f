// Stand-in for the main window while the build has none: it only lets the
// user leave, so the main loop runs as it will with the real one.
#pragma once

#include "ui/window.h"

namespace ovaft::shell {

class PlaceholderMain : public ui::Window {
    Q_OBJECT
public:
    explicit PlaceholderMain(QWidget* parent = nullptr);
    void load() override;
};

}  // namespace ovaft::shell
