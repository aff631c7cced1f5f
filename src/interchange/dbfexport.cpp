/*
 * Turns one click in a window into one run of exportToW2. The caller's ExportValues hold the mode,
 * names and keys as text: load puts them into the heading, and cmdButtonClick parses them into an
 * ExportRequest. The target folder is not read straight from the edit box but derived from the
 * file findDatabase settles on. One WindowFrontEnd serves both the search and the export, so their
 * messages and progress appear in the same controls.
 */
#include "interchange/dbfexport.h"

#include "backup/workingfiles.h"
#include "core/programvalues.h"
#include "interchange/w2export.h"
#include "interchange/windowfrontend.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ovaft::interchange {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

const QString kTitle = QStringLiteral("Export payroll to O&V W2");

// Each box is left, top, width, height in the twips of setTwipsSize, so a right edge such as 360 +
// 6660 = 7020 has to stay below 7470. The names are the keys the constructor looks controls up by;
// change both together.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec big{QStringLiteral("Times New Roman"), 21.75, true};
    ControlSpec msg{QStringLiteral("ExportMsg"), ControlKind::Label, {}, {360, 3690, 6660, 270}};
    msg.visible = false;
    ControlSpec eeMsg{QStringLiteral("ExportEeMsg"), ControlKind::Label, {}, {360, 3960, 6660, 270}};
    eeMsg.visible = false;
    ControlSpec bar{QStringLiteral("PBar"), ControlKind::Progress, {}, {360, 4260, 4770, 180}};
    bar.visible = false;
    return {
        {QStringLiteral("lblHeading"), ControlKind::Label, {}, {180, 90, 6795, 450}},
        {QStringLiteral("lblProducts"), ControlKind::Label,
         QStringLiteral("The export copies the payroll data from this OVAFT product into the O&V W2 product."),
         {180, 630, 6795, 270}},
        {QStringLiteral("lblInstruction"), ControlKind::Label,
         QStringLiteral("Enter the directory where O&V W2 is installed and click \"Export\"."), {180, 990, 6795, 270}},
        {QStringLiteral("label2"), ControlKind::Edit, {}, {360, 1350, 6660, 360}},
        {QStringLiteral("lblTitle"), ControlKind::Label, kTitle, {360, 1890, 6660, 1710}, {}, big},
        msg,
        eeMsg,
        bar,
        {QStringLiteral("cmdButton"), ControlKind::Button, QStringLiteral("Export"), {3690, 4590, 1440, 450}},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {6210, 5040, 990, 360}},
    };
}

}  // namespace

// Keeps the pointer to values without copying, so the object must outlive the window. build has to
// run before the control lookups, which find what it created.
DbfExportWindow::DbfExportWindow(employers::ExportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("DBFEXPORT"), parent), values_(values) {
    setTwipsSize(7470, 5865);
    build(controlTable());
    label2_ = control<QLineEdit>(QStringLiteral("label2"));
    title_ = control<QLabel>(QStringLiteral("lblTitle"));
    title_->setWordWrap(true);
    control<QLabel>(QStringLiteral("lblHeading"))->setWordWrap(true);
    exportMsg_ = control<QLabel>(QStringLiteral("ExportMsg"));
    exportEeMsg_ = control<QLabel>(QStringLiteral("ExportEeMsg"));
    pBar_ = control<QProgressBar>(QStringLiteral("PBar"));
    cmdButton_ = control<QPushButton>(QStringLiteral("cmdButton"));
    auto* cancel = control<QPushButton>(QStringLiteral("cmdCancel"));
    setEscapeButton(cancel);
    connect(cmdButton_, &QPushButton::clicked, this, &DbfExportWindow::cmdButtonClick);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    // A default taken once at construction; setDatabasePath replaces it for later clicks.
    databasePath_ = backup::workingDatabasePath();
}

// Mode "2" means one employee and any other text means all of them, the same test cmdButtonClick
// applies, so heading and export agree.
void DbfExportWindow::load() {
    setCaptionFromTitle();
    const QString name = values_->employerName.trimmed();
    control<QLabel>(QStringLiteral("lblHeading"))
        ->setText(values_->mode.trimmed() == QLatin1String("2")
                      ? QStringLiteral("This utility will export the payroll data for ") + name
                      : QStringLiteral("This utility will export the payroll data for all employees for ") + name);
    label2_->setText(rememberedW2Path());
}

void DbfExportWindow::cmdButtonClick() {
    WindowFrontEnd front(this, title_, exportMsg_, pBar_, cmdButton_, exportEeMsg_);
    front.setPathField([this](const QString& path) { label2_->setText(path); });
    ui::FileDialogRequest dialog;
    dialog.title = QString::fromLatin1(kW2DialogTitle);
    dialog.startFolder = ui::driveCFolder();
    dialog.filter = ui::anyCaseFileFilter(QString::fromLatin1(kW2DialogFilter));
    front.setFileDialog(dialog);

    // The early returns from here on come before the button is hidden, so after a failed search
    // the user can correct the path and click again.
    const SearchResult found = findDatabase(w2Search(), label2_->text(), front);
    if (found.outcome != SearchOutcome::Found) return;
    // Stored before the folder check, so load offers this path again even if no folder can be
    // derived from it.
    rememberedW2Path() = found.path;
    const std::optional<QString> folder = w2FolderOf(found.path);
    if (!folder) {
        front.show(exportmsg::notW2Database());
        return;
    }
    front.setHeadline(QStringLiteral("Exporting payroll to O&V W2"));
    front.setBusy(true);
    front.setActionVisible(false);  // once per opening

    const ProgramValues& pv = programValues();
    ExportRequest r;
    r.databasePath = databasePath_;
    r.w2Folder = *folder;
    r.mode = values_->mode.trimmed() == QLatin1String("2") ? ExportMode::OneEmployee : ExportMode::AllEmployees;
    // toInt yields 0 for empty or non-numeric text and reports nothing here: " 12 " becomes 12, ""
    // becomes 0.
    r.employer = values_->employerKey.trimmed().toInt();
    r.employee = values_->employeeKey.trimmed().toInt();
    r.employeeCount = values_->employeeCount.trimmed().toInt();
    // The array counts from zero, so index 3 is the fourth quarter, whose end closes the year.
    r.yearEnd = pv.quarterEndDate[3];
    r.taxYear = pv.taxYear.trimmed();
    exportToW2(r, front);
    front.setBusy(false);
}

void registerDbfExportWindow() {
    ui::registerWindowClass<DbfExportWindow, employers::ExportValues>(QStringLiteral("DBFEXPORT"));
}

}  // namespace ovaft::interchange
