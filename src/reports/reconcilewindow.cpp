/*
 * Shows the reconciliation of the current employer as a summary and a grid of differences, and
 * prints it or saves it as PDF. load() picks the employer and sets runWhenShown_; the next
 * showEvent() then queues cmdGoClick(), the same slot the Reconcile button uses. The outcome is
 * kept in result_, from which the print and save slots compose their pages, so neither runs the
 * checks again.
 */
#include "reports/reconcilewindow.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/render.h"
#include "reports/reportwindow.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/windowcall.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ovaft::reports {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

const QString kCaption = QStringLiteral(" Year-end reconciliation ");

// Positions and sizes are in twips, 1440 to the inch, as left, top, width and height. The
// constructor looks the controls up by these names, so a name must change in both places. The
// progress label and bar start hidden because cmdGoClick() shows them just for the length of a
// run.
std::vector<ControlSpec> controlTable() {
    ControlSpec bar{QStringLiteral("pbProgress"), ControlKind::Progress, {}, {2400, 7380, 4800, 240}};
    bar.visible = false;
    ControlSpec progress{QStringLiteral("lblProgress"), ControlKind::Label, {}, {240, 7380, 2100, 270}};
    progress.visible = false;
    return {
        {QStringLiteral("lblEmployer"), ControlKind::Label, {}, {240, 120, 11520, 270}, {}, {QStringLiteral("MS Sans Serif"), 9.75, true}},
        {QStringLiteral("lblSummary"), ControlKind::Label, {}, {240, 480, 11520, 2460}, {}, {QStringLiteral("Courier New"), 9}},
        {QStringLiteral("sfDifferences"), ControlKind::Grid, {}, {240, 3000, 11520, 4260}},
        progress,
        bar,
        {QStringLiteral("cmdGo"), ControlKind::Button, QStringLiteral("Reconcile"), {7440, 7320, 1320, 390}},
        {QStringLiteral("cmdPrint"), ControlKind::Button, QStringLiteral("Print"), {8880, 7320, 900, 390}},
        {QStringLiteral("cmdSavePdf"), ControlKind::Button, QStringLiteral("Save as PDF"), {9900, 7320, 1260, 390}},
        {QStringLiteral("cmdQuit"), ControlKind::Button, QStringLiteral("Exit/Close"), {11280, 7320, 1080, 390}},
    };
}

// Pads a number to four digits, so 12 becomes "0012". Zero gives an empty text, which leaves the
// grid cell blank for a difference that belongs to no single employee.
QString eenoText(int eeno) { return eeno ? QStringLiteral("%1").arg(eeno, 4, 10, QLatin1Char('0')) : QString(); }

}  // namespace

ReconcileWindow::ReconcileWindow(QWidget* parent) : ui::Window(QStringLiteral("RECONCILE"), parent) {
    setTwipsSize(12600, 8250);
    build(controlTable());
    lblEmployer_ = control<QLabel>(QStringLiteral("lblEmployer"));
    lblSummary_ = control<QLabel>(QStringLiteral("lblSummary"));
    lblSummary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProgress_ = control<QLabel>(QStringLiteral("lblProgress"));
    pbProgress_ = control<QProgressBar>(QStringLiteral("pbProgress"));
    sfDifferences_ = control<ui::Grid>(QStringLiteral("sfDifferences"));
    // The order of these seven columns must match the cells that showResult() puts into each row.
    sfDifferences_->setColumns({{QStringLiteral("CHECK"), 13, QStringLiteral("Check")},
                                {QStringLiteral("EENO"), 5, QStringLiteral("Empl")},
                                {QStringLiteral("PDATE"), 8, QStringLiteral("Pay date")},
                                {QStringLiteral("LINE"), 28, QStringLiteral("Line")},
                                {QStringLiteral("EXPECTED"), 11, QStringLiteral("Pay records")},
                                {QStringLiteral("FOUND"), 11, QStringLiteral("Found")},
                                {QStringLiteral("DIFF"), 11, QStringLiteral("Difference")}});
    cmdPrint_ = control<QPushButton>(QStringLiteral("cmdPrint"));
    cmdSavePdf_ = control<QPushButton>(QStringLiteral("cmdSavePdf"));
    auto* quit = control<QPushButton>(QStringLiteral("cmdQuit"));
    setEscapeButton(quit);
    connect(control<QPushButton>(QStringLiteral("cmdGo")), &QPushButton::clicked, this, &ReconcileWindow::cmdGoClick);
    connect(cmdPrint_, &QPushButton::clicked, this, &ReconcileWindow::cmdPrintClick);
    connect(cmdSavePdf_, &QPushButton::clicked, this, &ReconcileWindow::cmdSavePdfClick);
    connect(quit, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void ReconcileWindow::load() {
    setCaptionFromTitle();
    // toInt() yields 0 for an empty or non-numeric key, and the label then shows no number.
    employer_ = programValues().currentEmployerKey.trimmed().toInt();
    lblEmployer_->setText(QStringLiteral("Employer %1").arg(eenoText(employer_)));
    cmdPrint_->setEnabled(false);
    cmdSavePdf_->setEnabled(false);
    runWhenShown_ = true;
}

void ReconcileWindow::showEvent(QShowEvent* event) {
    ui::Window::showEvent(event);
    // Runs once the window is on the screen, so the progress bar is seen.
    if (!runWhenShown_) return;
    // Cleared before the call is queued, so showing the window again does not start another run
    // until load() sets the flag again.
    runWhenShown_ = false;
    // A queued call waits for the event loop, so this handler returns before the reconciliation
    // begins.
    QMetaObject::invokeMethod(this, &ReconcileWindow::cmdGoClick, Qt::QueuedConnection);
}

void ReconcileWindow::cmdGoClick() {
    ui::BusyPointer busy;
    lblProgress_->setText(QStringLiteral("Reconciling ..."));
    lblProgress_->setVisible(true);
    pbProgress_->setValue(0);
    pbProgress_->setVisible(true);
    try {
        data::Database db = data::Database::open(reportDatabasePath());
        // result_ is assigned when the call returns. An exception would leave the result of an
        // earlier run in place, which is why both handlers reset it.
        result_ = reconcileEmployer(db, employer_, [this](int done, int of) {
            // Multiplied before dividing, since the integer quotient done / of would stay 0 until
            // the last step. With 3 of 8 done, 300 / 8 sets the bar to 37.
            pbProgress_->setValue(done * 100 / of);
            // The run blocks the event loop, so pending events are handled here to repaint the
            // bar. User input is held back; otherwise a click on Reconcile could start a second
            // run inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        showResult(*result_);
    } catch (const ReconcileError& e) {
        result_.reset();
        ui::message(e.text(), kCaption, MsgStyle::Warning, this);
    } catch (const data::DbError& e) {
        result_.reset();
        ui::message(e.userText(), kCaption, MsgStyle::Stop, this);
    }
    // Placed after the handlers, so the progress controls are hidden and the buttons set whether
    // the run succeeded or was refused.
    lblProgress_->setVisible(false);
    pbProgress_->setVisible(false);
    cmdPrint_->setEnabled(result_.has_value());
    cmdSavePdf_->setEnabled(result_.has_value());
}

void ReconcileWindow::showResult(const Reconciliation& r) {
    // The first arg() fills %1 to %3 in one pass; the two counts then take %4 and %5 in turn.
    lblEmployer_->setText(QStringLiteral("Employer %1 %2, EIN %3: %4 employees, %5 pay records")
                              .arg(eenoText(r.employer), r.name, r.tid)
                              .arg(r.employees)
                              .arg(r.payRecords));
    QStringList summary;
    std::vector<QStringList> rows;
    for (const CheckResult& c : r.checks) {
        QString state = checkState(c);
        // The title is padded to 48 characters and the count to 6, which lines up in the label's
        // fixed-pitch font. A count of 42 gets four leading spaces.
        summary << QStringLiteral("%1 %2 compared, %3").arg(c.title.leftJustified(48), QString::number(c.compared).rightJustified(6), state);
        // A check that agrees adds its summary line but no rows. The last cell is found minus
        // expected: 100.00 expected and 98.50 found gives a difference of -1.50.
        for (const Difference& d : c.differences)
            rows.push_back({c.key, eenoText(d.employee), d.payDate.isValid() ? formatShortDate(d.payDate) : QString(),
                            d.line, d.expected.toGroupedString(2), d.found.toGroupedString(2),
                            d.difference().toGroupedString(2)});
    }
    lblSummary_->setText(summary.join(QLatin1Char('\n')));
    sfDifferences_->setRows(std::move(rows));
}

void ReconcileWindow::cmdPrintClick() {
    if (result_) previewReport(composeReconciliation(*result_), this);
}

void ReconcileWindow::cmdSavePdfClick() {
    if (!result_) return;
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save the reconciliation as PDF");
    request.filter = QStringLiteral("PDF files (*.pdf)");
    // Named after the employer in the stored result, for example "reconcile-0012.pdf" for employer
    // 12.
    request.proposedName = QStringLiteral("reconcile-%1.pdf").arg(eenoText(result_->employer));
    const std::optional<QString> path = ui::askForFile(request, this);
    // No path means the dialog gave no file, so nothing is written and no message appears.
    if (!path) return;
    const printing::RenderResult written = printing::renderPdf(composeReconciliation(*result_), *path);
    if (!written.ok)
        ui::message(QStringLiteral("Saving the reconciliation as PDF failed: ") + written.error, kCaption, MsgStyle::Stop,
                    this);
}

// The name here is the same one the constructor hands to ui::Window; keep the two alike.
void registerReconcileWindow() { ui::registerWindowClass<ReconcileWindow>(QStringLiteral("RECONCILE")); }

}  // namespace ovaft::reports
