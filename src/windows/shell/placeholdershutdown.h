// Stand-in for the shutdown window while the build has none: "End Session"
// ends the program, "Return to Payroll" and the close box go back to the main
// window.
#pragma once

#include "ui/window.h"

namespace ovaft::shell {

class PlaceholderShutdown : public ui::Window {
    Q_OBJECT
public:
    explicit PlaceholderShutdown(QWidget* parent = nullptr);
    void load() override;
};

}  // namespace ovaft::shell
