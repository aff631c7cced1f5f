// What the program's QApplication needs before its first window.
#pragma once

class QApplication;

namespace ovaft::ui {

// Windows follow one another as separate modal loops, so closing the last
// visible one must not quit the application; also installs the font
// substitutions and the default window font (MS Sans Serif 8.25 pt).
void prepareApplication(QApplication& app);

}  // namespace ovaft::ui
