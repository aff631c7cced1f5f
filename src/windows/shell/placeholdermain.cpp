/*
 * Shows a notice and one button in place of the main window. Closing it leaves
 * programValues().endProgram alone, so runMain() goes on to the shutdown window, and the choice
 * between ending and returning is made there.
 */
#include "windows/shell/placeholdermain.h"

#include <QPushButton>

namespace ovaft::shell {

using ui::ControlKind;

PlaceholderMain::PlaceholderMain(QWidget* parent) : ui::Window(QStringLiteral("OVATFP"), parent) {
    setTwipsSize(10620, 8200);
    build({
        {QStringLiteral("LblMain"), ControlKind::Label,
         QStringLiteral("The employer list is not part of this build yet."), {1080, 120, 6570, 600}, {},
         {QStringLiteral("Times New Roman"), 12, true}},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {9450, 6800, 990, 360}},
    });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ui::Window::closeWindow);
}

void PlaceholderMain::load() { setCaptionFromTitle(); }

}  // namespace ovaft::shell
