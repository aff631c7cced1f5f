// The pieces the return windows share on screen: the "Set/Reset" frames of
// the third party designee and the paid preparer (saved to the PrepID row and
// the program-wide values), and the frame of a locked copy.
#pragma once

#include "returns/common/preparerid.h"
#include "ui/window.h"

#include <QObject>

#include <functional>

class QGroupBox;
class QPushButton;

namespace ovaft::returns {

// Both frames, built hidden on `window` at `at` (twips of the client area).
// "Apply/Save" writes the PrepID row (starting it when missing) and the
// program-wide values, hides the frame and calls the window back so that it
// refills its own fields; a PrepID that cannot be had gives
// " Database table missing for Preparer ID" (caption "Feneral Forms Select").
class PrepFrames : public QObject {
    Q_OBJECT
public:
    PrepFrames(ui::Window* window, int leftTwips, int topTwips, std::function<data::Database()> openDatabase);

    void showDesignee();   // the designee's "Set/Reset"
    void showPreparer();   // the preparer's "Set/Reset"
    bool shown() const;

    void tpdSaveClick();
    void tpdCancelClick();
    void pprepSaveClick();
    void pprepCancelClick();

signals:
    void designeeSaved();
    void preparerSaved();

private:
    void prepIdMissing();
    ui::Window* window_;
    std::function<data::Database()> openDatabase_;
    QGroupBox* designeeFrame_ = nullptr;
    QGroupBox* preparerFrame_ = nullptr;
};

// The frame "Form is locked" with "Unlock Form" (cmdUnlock), hidden at first.
QGroupBox* buildLockFrame(ui::Window* window, int leftTwips, int topTwips, const std::function<void()>& unlock);

}  // namespace ovaft::returns
