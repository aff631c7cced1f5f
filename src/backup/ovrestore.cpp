/*
 * Builds the restore window and hands the chosen set to restoreDatabase, and also supplies the
 * default working paths and the registration for both backup windows. The path in the edit field
 * comes from load, from typing, from Browse or from the running job, which can set the field and
 * open the file dialog through two callbacks. notFoundShown_ is shared with the job by pointer, so
 * it carries over from one click to the next until load clears it.
 */
#include "backup/ovrestore.h"

#include "backup/backupset.h"
#include "backup/ovbackup.h"
#include "backup/windowfrontend.h"
#include "backup/workingfiles.h"
#include "core/programvalues.h"
#include "ui/messages.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ovaft::backup {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

// The letters mmddyy are literal text, so this is a pattern for the user to edit or to replace
// through Browse.
const QString kDefaultPath = QStringLiteral("A:\\OVBKUPmmddyy\\EMPLOYER.RST");

// As in the backup window, the names are the keys the constructor looks up. The control named
// label2 is an edit field, and ioMsg and PBar start hidden.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec big{QStringLiteral("Times New Roman"), 21.75, true};
    ControlSpec msg{QStringLiteral("ioMsg"), ControlKind::Label, {}, {360, 3960, 4770, 270}};
    msg.visible = false;
    ControlSpec bar{QStringLiteral("PBar"), ControlKind::Progress, {}, {360, 4230, 4770, 180}};
    bar.visible = false;
    return {
        {QStringLiteral("Label1"), ControlKind::Label,
         QStringLiteral("This restore utility initializes the OVAFT database by reloading into it the Employers, "
                        "Employees, and Pay Records from a previously Backed Up copy of the current product's "
                        "database.  Note: Any records that may already exist in the product are erased by this "
                        "process. "),
         {180, 90, 6795, 630}},
        {QStringLiteral("lblDBFs"), ControlKind::Label,
         QStringLiteral("Enter the path or browse to the backed up file set and Click \"Restore.\" "),
         {180, 810, 6660, 270}},
        {QStringLiteral("label2"), ControlKind::Edit, {}, {360, 1170, 4770, 360}},
        {QStringLiteral("cmdBrowse"), ControlKind::Button, QStringLiteral("Browse"), {4140, 1530, 990, 360}},
        {QStringLiteral("Label3"), ControlKind::Label,
         QStringLiteral("Restore the database from a saved set of backup files"), {360, 1890, 4770, 1980}, {}, big},
        msg,
        bar,
        {QStringLiteral("cmdButton"), ControlKind::Button, QStringLiteral("Restore"), {3690, 4500, 1440, 450}},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {6210, 4950, 990, 360}},
    };
}

}  // namespace

// build must run before the first control call, since the pointers are taken from the controls it
// makes. The two working paths set at the end are defaults that setWorkingFiles can replace.
OvrestoreWindow::OvrestoreWindow(QWidget* parent) : ui::Window(QStringLiteral("OVRESTORE"), parent) {
    setTwipsSize(7470, 5865);
    setWindowTitle(QStringLiteral("Restore database from Backup "));
    build(controlTable());
    label2_ = control<QLineEdit>(QStringLiteral("label2"));
    cmdButton_ = control<QPushButton>(QStringLiteral("cmdButton"));
    cmdCancel_ = control<QPushButton>(QStringLiteral("cmdCancel"));
    setEscapeButton(cmdCancel_);  // Esc is Exit/Close
    label3_ = control<QLabel>(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    control<QLabel>(QStringLiteral("Label1"))->setWordWrap(true);
    ioMsg_ = control<QLabel>(QStringLiteral("ioMsg"));
    pBar_ = control<QProgressBar>(QStringLiteral("PBar"));

    connect(control<QPushButton>(QStringLiteral("cmdBrowse")), &QPushButton::clicked, this,
            &OvrestoreWindow::cmdBrowseClick);
    connect(cmdButton_, &QPushButton::clicked, this, &OvrestoreWindow::cmdButtonClick);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { closeWindow(); });
    databasePath_ = workingDatabasePath();
    tempFolder_ = workingTempFolder();
}

// Call this before load, so that load prepares the folder given here and not the default one.
void OvrestoreWindow::setWorkingFiles(const QString& databasePath, const QString& tempFolder) {
    databasePath_ = databasePath;
    tempFolder_ = tempFolder;
}

// A temporary folder that cannot be prepared is reported, yet the window stays usable. The path
// and the not-found flag start afresh with each load.
void OvrestoreWindow::load() {
    if (!prepareTempFolder(tempFolder_)) {
        const Message m = messages::tempFolderFailed();
        ui::message(m.text, m.caption, m.style, this);
    }
    label2_->setText(kDefaultPath);
    notFoundShown_ = false;
}

// Used by the Browse button and, through the front end, by a running restore job. The result is
// empty when no file was chosen.
std::optional<QString> OvrestoreWindow::askForSet() {
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogRequest::Kind::Open;
    request.title = QString::fromLatin1(kRestoreFileDialogTitle);
    request.startFolder = ui::driveCFolder();
    request.filter = ui::anyCaseFileFilter(QString::fromLatin1(kRestoreFileDialogFilter));
    return ui::askForFile(request, this);
}

void OvrestoreWindow::cmdBrowseClick() {
    // Without a choice the typed path is kept.
    if (auto chosen = askForSet()) label2_->setText(*chosen);
}

void OvrestoreWindow::cmdButtonClick() {
    WindowFrontEnd front(this, label3_, ioMsg_, pBar_, cmdButton_);
    // Both callbacks capture this window, and front is local to the click, so they are used only
    // while restoreDatabase runs.
    front.setPathField([this](const QString& path) { label2_->setText(path); });
    front.setFileChooser([this] { return askForSet(); });
    RestoreJob job;
    job.databasePath = databasePath_;
    job.tempFolder = tempFolder_;
    job.restorePath = label2_->text();
    // The job gets the address of the member, not a copy: what it records there is still known at
    // the next click.
    job.notFoundShown = &notFoundShown_;
    restoreDatabase(job, front);
}

// ---------------------------------------------------------------- working files

QString workingDatabasePath() {
    return databaseLocation();
}

// The current folder is read at each call. The windows call this in their constructors, so a later
// change of folder does not move the path they hold.
QString workingTempFolder() { return QDir::current().filePath(QString::fromLatin1(kTempFolderName)); }

// The names are the same ones the two constructors pass to ui::Window; registration has to come
// before a window is asked for by name.
void registerBackupWindows() {
    ui::registerWindowClass<OvbackupWindow>(QStringLiteral("OVBACKUP"));
    ui::registerWindowClass<OvrestoreWindow>(QStringLiteral("OVRESTORE"));
}

}  // namespace ovaft::backup
