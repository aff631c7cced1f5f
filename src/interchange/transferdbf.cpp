/*
 * Runs the yearly takeover from a single window. The control table names the widgets, and the
 * constructor looks them up under the same names, so a renamed entry must change in both places. A
 * click passes the path shown in Label2 through search, private copy and transfer in that order,
 * and each stage starts only when the one before it succeeded. Another working folder has to be
 * set before load(), which remakes whatever folder is set at that moment.
 */
#include "interchange/transferdbf.h"

#include "backup/backupset.h"
#include "backup/fileops.h"
#include "backup/workingfiles.h"
#include "core/programvalues.h"
#include "interchange/dbfexport.h"
#include "interchange/interchangewindows.h"
#include "interchange/transfer.h"
#include "ui/messages.h"
#include "interchange/windowfrontend.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ovaft::interchange {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

// The message label and the progress bar start hidden. The click handler hands both to the front
// end, along with the headline label and the button.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec big{QStringLiteral("Times New Roman"), 21.75, true};
    ControlSpec msg{QStringLiteral("ImportMsg"), ControlKind::Label, {}, {360, 3780, 6660, 270}};
    msg.visible = false;
    ControlSpec bar{QStringLiteral("PBar"), ControlKind::Progress, {}, {360, 4110, 4770, 180}};
    bar.visible = false;
    return {
        {QStringLiteral("Label1"), ControlKind::Label, transferIntroText(programValues()), {180, 90, 6795, 900}},
        {QStringLiteral("Label4"), ControlKind::Label,
         QStringLiteral("Click \"Transfer\". The default path to last year's product is shown below; you can change "
                        "it after clicking."),
         {180, 1080, 6795, 450}},
        {QStringLiteral("Label2"), ControlKind::Label, {}, {360, 1620, 6660, 270}},
        {QStringLiteral("Label3"), ControlKind::Label, QStringLiteral("Setup this year using last year's files"),
         {360, 1980, 6660, 1710}, {}, big},
        msg,
        bar,
        {QStringLiteral("cmdButton"), ControlKind::Button, QStringLiteral("Transfer"), {3690, 4500, 1440, 450}},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {6210, 4950, 990, 360}},
    };
}

}  // namespace

TransferDbfWindow::TransferDbfWindow(QWidget* parent) : ui::Window(QStringLiteral("TRANSFERDBF"), parent) {
    setTwipsSize(7470, 5865);
    build(controlTable());
    control<QLabel>(QStringLiteral("Label1"))->setWordWrap(true);
    control<QLabel>(QStringLiteral("Label4"))->setWordWrap(true);
    label2_ = control<QLabel>(QStringLiteral("Label2"));
    label3_ = control<QLabel>(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    importMsg_ = control<QLabel>(QStringLiteral("ImportMsg"));
    pBar_ = control<QProgressBar>(QStringLiteral("PBar"));
    cmdButton_ = control<QPushButton>(QStringLiteral("cmdButton"));
    auto* cancel = control<QPushButton>(QStringLiteral("cmdCancel"));
    setEscapeButton(cancel);
    connect(cmdButton_, &QPushButton::clicked, this, &TransferDbfWindow::cmdButtonClick);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Defaults for normal use; setWorkingFiles() replaces both.
    databasePath_ = backup::workingDatabasePath();
    tempFolder_ = backup::workingTempFolder();
}

void TransferDbfWindow::setWorkingFiles(const QString& databasePath, const QString& tempFolder) {
    databasePath_ = databasePath;
    tempFolder_ = tempFolder;
}

// A failure to remake the folder is only reported; the window still opens and shows the default
// path.
void TransferDbfWindow::load() {
    setCaptionFromTitle();
    if (!backup::remakePrivateFolder(tempFolder_)) ui::message(backup::messages::tempFolderFailed(), this);
    label2_->setText(defaultLastYearPath(programValues()));
}

void TransferDbfWindow::cmdButtonClick() {
    const ProgramValues& pv = programValues();
    WindowFrontEnd front(this, label3_, importMsg_, pBar_, cmdButton_);
    // Label2 is both input and output: the search starts from its text, and this callback writes a
    // new path back, so a second click starts from the last path set.
    front.setPathField([this](const QString& path) { label2_->setText(path); });
    ui::FileDialogRequest dialog;
    dialog.title = lastYearDialogTitle(pv);
    dialog.startFolder = ui::driveCFolder();
    dialog.filter = ui::anyCaseFileFilter(lastYearDialogFilter(pv));
    front.setFileDialog(dialog);

    const SearchResult found = findDatabase(lastYearSearch(), label2_->text(), front);
    // Any other outcome ends the click before a file is copied.
    if (found.outcome != SearchOutcome::Found) return;
    const CopyResult copy = copyLastYear(found.path, tempFolder_, pv);
    if (copy.refusal) {
        front.show(*copy.refusal);
        return;
    }
    front.setHeadline(QStringLiteral("Setting up this year using last year's files"));
    TransferJob job;
    job.databasePath = databasePath_;
    // The transfer reads the private copy, not the file that was found.
    job.lastYearCopy = copy.copy;
    job.values = pv;
    // The result needs no handling here, because the transfer shows its own closing messages
    // through the front end. dryRun keeps its default of false, so a completed run is kept.
    transferFromLastYear(job, front);
}

// Registers the export window as well, so one call covers both.
void registerInterchangeWindows() {
    registerDbfExportWindow();
    ui::registerWindowClass<TransferDbfWindow>(QStringLiteral("TRANSFERDBF"));
}

}  // namespace ovaft::interchange
