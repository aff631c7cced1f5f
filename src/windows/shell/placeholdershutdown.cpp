/*
 * Offers the choice between ending the session and going back, without the backup, restore and
 * temporary folder work of OvshutdownWindow. Both buttons write programValues().endProgram and
 * then close the window, and runMain() reads the flag afterwards.
 */
#include "windows/shell/placeholdershutdown.h"

#include "core/programvalues.h"

#include <QLabel>
#include <QPushButton>

namespace ovaft::shell {

using ui::ControlKind;

PlaceholderShutdown::PlaceholderShutdown(QWidget* parent) : ui::Window(QStringLiteral("OVSHUTDOWN"), parent) {
    setTwipsSize(10605, 8200);
    build({
        {QStringLiteral("Label1"), ControlKind::Label, QStringLiteral("Thank you for using"), {900, 1890, 1620, 270}},
        {QStringLiteral("lblRelease"), ControlKind::Label, {}, {4320, 3870, 1710, 270}, {}, {}, ui::Align::Center},
        {QStringLiteral("cmdQuit"), ControlKind::Button, QStringLiteral("End Session"), {1080, 6570, 1530, 360}},
        {QStringLiteral("cmdReturn"), ControlKind::Button, QStringLiteral("Return to Payroll"), {3150, 6570, 1530, 360}},
    });
    // The flag is written before the window closes, since runMain() tests it next. The close box
    // writes nothing, so the false that let the loop run stays in force and the main window opens
    // again.
    connect(control<QPushButton>(QStringLiteral("cmdQuit")), &QPushButton::clicked, this, [this] {
        programValues().endProgram = true;
        closeWindow();
    });
    connect(control<QPushButton>(QStringLiteral("cmdReturn")), &QPushButton::clicked, this, [this] {
        programValues().endProgram = false;
        closeWindow();
    });
}

void PlaceholderShutdown::load() {
    setCaptionFromTitle();
    // The label is built empty and gets its text here, when the window loads.
    control<QLabel>(QStringLiteral("lblRelease"))->setText(programValues().versionText);
}

}  // namespace ovaft::shell
