/*
 * Builds the backup window and turns what the user enters into one createBackup call. The
 * constructor lays out the controls from a table and connects their signals; load then prepares
 * the temporary folder and proposes a location and a name. Leaving the name field and pressing the
 * create button both run fieldsFilled, and they share checking_ so that a message box opened by
 * one check does not start another. createBackup reports its progress through a WindowFrontEnd
 * wrapped around this window's labels, bar and button.
 */
#include "backup/ovbackup.h"

#include "backup/backupset.h"
#include "backup/fileops.h"
#include "backup/windowfrontend.h"
#include "backup/workingfiles.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>

namespace ovaft::backup {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

// Positions and sizes are left, top, width and height in the units of setTwipsSize: cmdCancel ends
// at 7920 + 990 = 8910, inside the window's 9135. The constructor looks controls up by the names
// given here, so a name must be changed in both places. ioMsg and PBar start hidden.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec big{QStringLiteral("Times New Roman"), 21.75, true};
    ControlSpec msg{QStringLiteral("ioMsg"), ControlKind::Label, {}, {2520, 5220, 4770, 270}};
    msg.visible = false;
    ControlSpec bar{QStringLiteral("PBar"), ControlKind::Progress, {}, {2520, 5580, 4770, 180}};
    bar.visible = false;
    ControlSpec drive{QStringLiteral("ioDrive"), ControlKind::Combo, {}, {90, 3240, 2160, 360}};
    // The list holds only drives or mount points, so typing must be possible for a folder below
    // one of them. An editable combo box also has the line edit that fieldsFilled selects.
    drive.editable = true;
    return {
        {QStringLiteral("Label1"), ControlKind::Label,
         QStringLiteral("This utility backs up all the Employers, Employees, and the Payroll data from the OVAFT "
                        "Product into a new directory. This new directory is created at a location you specify. The "
                        "default name for the new directory is OVBKUP, concatenated with todays date.   "),
         {90, 90, 8640, 630}},
        {QStringLiteral("Label5"), ControlKind::Label,
         QStringLiteral("The device you use for backup should support removable media, such as the diskette drive "
                        "A: or an Iomega  ZIP drive.       If your system has a CD Writer, you can save the data to "
                        "a writable CD. "),
         {90, 720, 8640, 540}},
        {QStringLiteral("text2"), ControlKind::Label,
         QStringLiteral("In the Backup Location field select the drive where you want the backup saved. If you want "
                        "the new directory to be created as a sub directory of an existing folder, enter the full "
                        "path to the existing directory - for example, \"F:\\BACKUPFILES\\CLIENTS\".  Or you can use "
                        "the browse button and select the location. The new directory will be created as a sub "
                        "directory of the existing folder. The default name for the new backup directory is shown. "
                        "You can change the name if you want to.  "),
         {90, 1260, 8640, 990}},
        {QStringLiteral("Label7"), ControlKind::Label,
         QStringLiteral("Note: The path where you want to create this new folder must exist!"), {90, 2340, 6840, 210}},
        {QStringLiteral("Label6"), ControlKind::Label, QStringLiteral("Click \"Create Backup\""), {90, 2610, 1710, 270}},
        {QStringLiteral("Label4"), ControlKind::Label, QStringLiteral("Backup Location:"), {90, 2970, 2160, 270}},
        drive,
        {QStringLiteral("cmdBrowse"), ControlKind::Button, QStringLiteral("Browse"), {1260, 3600, 990, 360}},
        {QStringLiteral("Label2"), ControlKind::Label, QStringLiteral("Name for Backup:"), {90, 4050, 1800, 270}},
        {QStringLiteral("ioPath"), ControlKind::Edit, {}, {90, 4320, 1800, 360}},
        {QStringLiteral("cmdCreate"), ControlKind::Button, QStringLiteral("Create Backup"), {90, 4770, 1800, 450}},
        {QStringLiteral("Label3"), ControlKind::Label, QStringLiteral("Backup your files NOW "), {2520, 2700, 4770, 2430},
         {}, big},
        msg,
        bar,
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {7920, 5400, 990, 360}},
    };
}

// Where drive letters exist the list offers them; elsewhere the mounted
// file systems a backup can go to, and the home folder first.
QStringList locationChoices() {
#if defined(Q_OS_WIN)
    QStringList drives;
    // All 26 letters are offered without asking whether the drive exists or holds a disk. The
    // first, A:, becomes the proposed location in load.
    for (char c = 'A'; c <= 'Z'; ++c) drives << QString(QLatin1Char(c)) + QLatin1Char(':');
    return drives;
#else
    // The first entry matters: load proposes it as the location.
    QStringList places{QDir::homePath()};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || s.isReadOnly()) continue;
        if (!s.device().startsWith("/dev/")) continue;  // no pseudo file systems
        if (s.isRoot()) continue;
        // A home folder that is a mount point of its own is in the list already, and a device
        // mounted twice at one path would repeat; neither is added again.
        if (!places.contains(s.rootPath())) places << s.rootPath();
    }
    return places;
#endif
}

}  // namespace

// The member pointers are filled from the built controls, so build must come before the first
// control call, and the slots connected below rely on those pointers.
OvbackupWindow::OvbackupWindow(QWidget* parent) : ui::Window(QStringLiteral("OVBACKUP"), parent) {
    setTwipsSize(9135, 6345);
    setWindowTitle(QStringLiteral("OVAFT File Backup"));
    build(controlTable());
    ioDrive_ = control<QComboBox>(QStringLiteral("ioDrive"));
    ioPath_ = control<QLineEdit>(QStringLiteral("ioPath"));
    cmdCreate_ = control<QPushButton>(QStringLiteral("cmdCreate"));
    cmdCancel_ = control<QPushButton>(QStringLiteral("cmdCancel"));
    setEscapeButton(cmdCancel_);  // Esc is Exit/Close
    label3_ = control<QLabel>(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    ioMsg_ = control<QLabel>(QStringLiteral("ioMsg"));
    pBar_ = control<QProgressBar>(QStringLiteral("PBar"));
    for (const char* name : {"Label1", "Label5", "text2"}) control<QLabel>(QString::fromLatin1(name))->setWordWrap(true);

    // editingFinished comes on Return as well as when the field loses the focus, so either one
    // runs the blank check.
    connect(ioPath_, &QLineEdit::editingFinished, this, &OvbackupWindow::ioPathLeave);
    connect(control<QPushButton>(QStringLiteral("cmdBrowse")), &QPushButton::clicked, this,
            &OvbackupWindow::cmdBrowseClick);
    connect(cmdCreate_, &QPushButton::clicked, this, &OvbackupWindow::cmdCreateClick);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { closeWindow(); });
    // These are defaults only; setWorkingFiles replaces both.
    databasePath_ = workingDatabasePath();
    tempFolder_ = workingTempFolder();
}

// Call this before load, which prepares the temporary folder named at that moment; a folder set
// afterwards is not prepared by this window.
void OvbackupWindow::setWorkingFiles(const QString& databasePath, const QString& tempFolder) {
    databasePath_ = databasePath;
    tempFolder_ = tempFolder;
}

void OvbackupWindow::load() {
    // A failure is reported but does not stop the window: the fields below are filled all the
    // same.
    if (!prepareTempFolder(tempFolder_)) {
        const Message m = messages::tempFolderFailed();
        ui::message(m.text, m.caption, m.style, this);
    }
    ioDrive_->clear();
    const QStringList places = locationChoices();
    ioDrive_->addItems(places);
    ioDrive_->setCurrentIndex(0);
    // value(0) gives an empty text for an empty list, where indexing would be out of range.
    ioDrive_->setEditText(places.value(0));
    ioPath_->setText(defaultBackupName(ui::today()));
}

// Answers true only when both fields are filled, and shows one message for each blank one. Blank
// means empty or a single space.
bool OvbackupWindow::fieldsFilled() {
    // Both fields are checked, the name first, so the cursor ends in the
    // last blank one.
    auto blank = [](const QString& s) { return s.isEmpty() || s == QLatin1String(" "); };
    bool filled = true;
    if (blank(ioPath_->text())) {
        const Message m = messages::nameBlank();
        ui::message(m.text, m.caption, m.style, this);
        ioPath_->selectAll();
        ioPath_->setFocus();
        filled = false;
    }
    if (blank(ioDrive_->currentText())) {
        const Message m = messages::locationBlank();
        ui::message(m.text, m.caption, m.style, this);
        if (ioDrive_->lineEdit()) ioDrive_->lineEdit()->selectAll();
        ioDrive_->setFocus();
        filled = false;
    }
    return filled;
}

void OvbackupWindow::ioPathLeave() {
    // The box takes the focus away from the field; that is no second leaving.
    if (checking_) return;
    // Held while the box is up and the focus is moved: both can make the field emit
    // editingFinished again, and without the guard a second box would open over the first.
    checking_ = true;
    fieldsFilled();
    checking_ = false;
}

// Shows a hint, then a save dialog that starts at the typed location with the typed name. Only the
// location field can change; the backup name stays as it is.
void OvbackupWindow::cmdBrowseClick() {
    const Message hint = messages::browseHint();
    ui::message(hint.text, hint.caption, hint.style, this);
    ui::FileDialogRequest request;
    // A dialog that takes a name not there yet: the user goes to the parent
    // folder and accepts the proposed backup name.
    request.kind = ui::FileDialogRequest::Kind::Save;
    request.title = QString::fromLatin1(kBackupFileDialogTitle);
    request.startFolder = ioDrive_->currentText();
    request.proposedName = ioPath_->text();
    const std::optional<QString> chosen = ui::askForFile(request, this);
    if (!chosen) return;
    // The name goes along with the chosen path so that the location can be worked out from the
    // two. When that gives no location, the field keeps its text.
    if (auto location = locationFromChosenPath(*chosen, ioPath_->text())) ioDrive_->setEditText(*location);
}

void OvbackupWindow::cmdCreateClick() {
    // A click that arrives while the check of the name field is still showing its box is dropped,
    // as that check already reports the blank field.
    if (checking_) return;
    checking_ = true;
    const bool filled = fieldsFilled();
    // The guard covers the check alone and is released on both outcomes, before the early return,
    // so the next click or field exit is checked again.
    checking_ = false;
    if (!filled) return;
    // The front end is a local object and lives only as long as this call, so createBackup must
    // not keep a reference to it after returning.
    WindowFrontEnd front(this, label3_, ioMsg_, pBar_, cmdCreate_);
    // Spaces at the ends are dropped from what is passed on, so " F:\CLIENTS " goes in as
    // "F:\CLIENTS", while the fields keep the text as typed.
    createBackup({databasePath_, tempFolder_, ioDrive_->currentText().trimmed(), ioPath_->text().trimmed()}, front);
}

}  // namespace ovaft::backup
