/*
 * Builds the closing window and carries out its three buttons. The constructor lays out
 * controlTable() and connects the buttons; load() then fills in the version text and clears the
 * temporary folder. The user's answer goes back through the shared programValues().endProgram,
 * which runMain() tests after the window: "End Session" sets it, "Return to Payroll" clears it,
 * and the close box leaves it as it was. Backup and restore open windows of their own and do not
 * touch the flag.
 */
#include "windows/shell/ovshutdown.h"

#include "core/programvalues.h"
#include "ui/controls.h"
#include "ui/messages.h"

#include "windows/shell/programicon.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include <exception>

namespace ovaft::shell {

namespace {

using ui::Align;
using ui::ControlKind;
using ui::ControlSpec;
namespace MsgStyle = ui::MsgStyle;

const QString kBackupQuestion = QStringLiteral("Do you want to backup your files now?");
const QString kRestoreQuestion =
    QStringLiteral("Do you want to restore your files from a previously saved backup file set?");
const QString kBackupCaption = QStringLiteral("OVAFT Backup/Restore");

const QColor kLightYellow(255, 255, 128);
const QColor kTeal(64, 128, 128);

// The tax year is read while the table is built, so programValues() must be filled before the
// window is constructed. "RELNO" stands in lblRelease until load() puts the version text there.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec big = ui::arialBold(14.25);
    const QString frame = QStringLiteral("Frame1");
    const QString year = programValues().taxYear.text();
    std::vector<ControlSpec> t = {
        {QStringLiteral("Frame1"), ControlKind::Group, QStringLiteral("Ovalis After the Fact Payroll for Tax Year ") + year,
         {720, 450, 8730, 5940}},
        {QStringLiteral("Label1"), ControlKind::Label, QStringLiteral("Thank you for using"), {180, 1440, 1620, 270}, frame},
        {QStringLiteral("Label4"), ControlKind::Label, QStringLiteral("Ovalis After the Fact Payroll"),
         {540, 2250, 7650, 450}, frame, big, Align::Center},
        {QStringLiteral("Label6"), ControlKind::Label, QStringLiteral("for Tax Year ") + year, {540, 2790, 7650, 450},
         frame, big, Align::Center},
        {QStringLiteral("lblRelease"), ControlKind::Label, QStringLiteral("RELNO"), {3600, 3420, 1710, 270}, frame, {},
         Align::Center},
        {QStringLiteral("Image1"), ControlKind::Picture, {}, {7740, 1440, 630, 450}, frame},
        {QStringLiteral("Label5"), ControlKind::Label, QStringLiteral("Save your files now! "), {6300, 5940, 2175, 270},
         {}, {}, Align::Center},
        {QStringLiteral("Label2"), ControlKind::Label, {}, {5310, 6480, 4140, 540}},
        {QStringLiteral("cmdQuit"), ControlKind::Button, QStringLiteral("End Session"), {1080, 6570, 1530, 360}},
        {QStringLiteral("cmdReturn"), ControlKind::Button, QStringLiteral("Return to Payroll"), {3150, 6570, 1530, 360}},
        {QStringLiteral("cmdBackup"), ControlKind::Button, QStringLiteral("Backup Files/Restore Files"),
         {5580, 6570, 3600, 360}},
    };
    // Colours are matched by control name, so a renamed control loses its colour without an error.
    // Label2 is the band behind cmdBackup: it spans 5310 to 9450 across and the button 5580 to
    // 9180, which leaves 270 twips of teal at either side.
    for (ControlSpec& s : t) {
        if (s.name == QLatin1String("Label5")) s.background = kLightYellow;
        if (s.name == QLatin1String("Label2") || s.name == QLatin1String("cmdBackup")) s.background = kTeal;
    }
    return t;
}

}  // namespace

// Worked out afresh at each call, also as the default argument of removeTemporaryFolder(), so it
// follows a change of the working folder.
QString temporaryFolderPath() { return QDir::current().filePath(QStringLiteral("OVAFTTEMP")); }

void removeTemporaryFolder(const QString& path) {
    QDir dir(path);
    if (dir.exists()) dir.removeRecursively();
}

OvshutdownWindow::OvshutdownWindow(QWidget* parent) : ui::Window(QStringLiteral("OVSHUTDOWN"), parent) {
    setTwipsSize(10605, 8200);
    build(controlTable());

    // The program's small icon, as the start-up window shows it.
    auto* image = control<QLabel>(QStringLiteral("Image1"));
    // Keeps the icon at 4:3 unless the label is too narrow for that: a label of 42 by 30 pixels
    // gives min(42, 30 * 4 / 3) = 40, so the icon is 40 by 30.
    image->setPixmap(programIcon(QSize(std::min(image->width(), image->height() * 4 / 3), image->height())));

    auto* quit = control<QPushButton>(QStringLiteral("cmdQuit"));
    auto* back = control<QPushButton>(QStringLiteral("cmdReturn"));
    auto* backup = control<QPushButton>(QStringLiteral("cmdBackup"));
    // The teal band lies behind the backup button.
    backup->raise();
    connect(quit, &QPushButton::clicked, this, [this] { cmdQuitClick(); });
    connect(back, &QPushButton::clicked, this, [this] { cmdReturnClick(); });
    connect(backup, &QPushButton::clicked, this, [this] { cmdBackupClick(); });
}

void OvshutdownWindow::applyDocumentedTabOrder() {
    auto* quit = control<QPushButton>(QStringLiteral("cmdQuit"));
    auto* back = control<QPushButton>(QStringLiteral("cmdReturn"));
    // setTabOrder() places its second widget right after its first, so the pairs are chained:
    // quit, return, backup.
    setTabOrder(quit, back);
    setTabOrder(back, control<QPushButton>(QStringLiteral("cmdBackup")));
}

// The folder is removed whenever the window loads, before the user has chosen, so it is gone after
// "Return to Payroll" as well.
void OvshutdownWindow::load() {
    setCaptionFromTitle();
    control<QLabel>(QStringLiteral("lblRelease"))->setText(programValues().versionText);
    removeTemporaryFolder();
}

void OvshutdownWindow::cmdQuitClick() {
    // Set before closing, because the loop in runMain() decides by this flag once the window is
    // gone.
    programValues().endProgram = true;
    closeWindow();
}

void OvshutdownWindow::cmdReturnClick() {
    programValues().endProgram = false;
    closeWindow();
}

// Asks about backup first and about restore only if that is declined. Declining both changes
// nothing and leaves the window open.
void OvshutdownWindow::cmdBackupClick() {
    const int style = MsgStyle::Question | MsgStyle::YesNo;
    QString unit;
    if (ui::message(kBackupQuestion, kBackupCaption, style, this) == ui::MsgResult::Yes) {
        unit = QStringLiteral("OVBACKUP");
    } else if (ui::message(kRestoreQuestion, kBackupCaption, style, this) == ui::MsgResult::Yes) {
        unit = QStringLiteral("OVRESTORE");
    } else {
        return;
    }
    // Runs inside a button's click handler, and Qt does not support exceptions that escape into
    // its event loop. A window that fails to open is therefore reported here, and the user can
    // still quit or return.
    try {
        ui::openWindow(unit, static_cast<QWidget*>(this));
    } catch (const std::exception& e) {
        ui::message(QStringLiteral("'%1' could not be opened: %2").arg(unit, QString::fromUtf8(e.what())), QString(),
                    MsgStyle::Stop, this);
    }
}

}  // namespace ovaft::shell
