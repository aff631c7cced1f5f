/*
 * Routes an employer to a report by its taxing state. load() either opens the state's own window
 * and closes this one, or sets up the style buttons and the quarter list; go() then checks the
 * choice and opens PRINTSTATE or, for one Massachusetts style, the MA window. Each opening copies
 * the caller's values into a local struct, hands over its address and puts the normal pointer back
 * afterwards. state_ is set in load() and read again in go(), so load() has to run first.
 */
#include "returns/state/staterptsel.h"

#include "core/programvalues.h"
#include "returns/state/statedispatch.h"
#include "returns/state/statewindowvalues.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace ovaft::state {

using ui::ControlKind;

namespace {
QString s(const char* latin1) { return QString::fromLatin1(latin1); }
}  // namespace

// changeOverrideCursor() replaces the top of Qt's override stack and does not pop it, so whoever
// set the override still has to remove it. With no override set, nothing happens.
void restoreNormalPointer() {
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

StateRptSelWindow::StateRptSelWindow(employers::StateSelectionValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("STATERPTSEL"), parent), values_(values) {
    setWindowTitle(s("State Report Select"));
    setTwipsSize(5910, 5445);
    menuBar();  // the empty menu bar mnuForm1 of the window
    menuBar()->setObjectName(s("mnuForm1"));
    build({
        {s("frameStateRptSel"), ControlKind::Group, s("Chose Report Style"), {900, 810, 4140, 1620}},
        {s("btn9413"), ControlKind::Option, s("Form 9413"), {450, 360, 1440, 270}, s("frameStateRptSel")},
        {s("btn9416"), ControlKind::Option, s("Form 9416 "), {450, 720, 1440, 270}, s("frameStateRptSel")},
        {s("btnSpecific"), ControlKind::Option, s("State Specific"), {450, 1080, 1440, 255}, s("frameStateRptSel")},
        {s("Frame10"), ControlKind::Group, s("Date Quarter Ended   (Report date for Form)"), {900, 2970, 3690, 900}},
        {s("reportdatelist"), ControlKind::Combo, QString(), {900, 360, 1080, 360}, s("Frame10")},
        {s("cmdGO"), ControlKind::Button, s("Continue"), {3510, 4500, 990, 360}},
        {s("cmdCancel"), ControlKind::Button, s("Exit/Close"), {4590, 4500, 990, 360}},
    });
    connect(control<QPushButton>(s("cmdGO")), &QPushButton::clicked, this, &StateRptSelWindow::go);
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, &StateRptSelWindow::cancel);
    auto* list = control<QComboBox>(s("reportdatelist"));
    // activated comes from a choice by the user, not from changes in code, so filling the list in
    // load() does not raise this message.
    connect(list, qOverload<int>(&QComboBox::activated), this, [this, list] {
        if (list->currentText().trimmed().isEmpty())
            ui::message(s(" Select quarter end date for the report"), s(" Print State Reports "), MsgStyle::Warning, this);
    });
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

// The new window gets this window's parent and not this window itself, because both callers close
// this one straight after the call.
void StateRptSelWindow::openStateWindow(const QString& unit) {
    employers::EmployerReportValues six;
    six.employerKey = values_->employerKey.text();
    six.employerName = values_->employerName.text();
    six.employerType = values_->employerType.text();
    six.tid = values_->tid.text();
    six.taxingState = values_->taxingState.text();
    six.employeeCount = values_->employeeCount.text();
    ui::openWindow(unit, &six, parentWidget());
    restoreNormalPointer();
}

void StateRptSelWindow::load() {
    // Trimmed and in capitals, so " ma" still matches the "MA" tested below and in go().
    state_ = values_->taxingState.trimmed().toUpper();
    if (const auto unit = directStateWindow(state_)) {
        openStateWindow(*unit);
        closeWindow();
        return;
    }
    // Only the captions change for Massachusetts. btn9413 still yields style "13" as "MA WR-1",
    // while btn9416 as "MA DET" makes go() open the MA window instead of PRINTSTATE.
    if (state_ == QLatin1String("MA")) {
        control<QRadioButton>(s("btn9413"))->setText(s("MA WR-1"));
        control<QRadioButton>(s("btn9416"))->setText(s("MA DET"));
        control<QRadioButton>(s("btnSpecific"))->hide();
        control<QRadioButton>(s("btn9413"))->setFocus();
    } else if (state_ == QLatin1String("NJ")) {
        auto* nj = control<QRadioButton>(s("btn9413"));
        nj->setText(s("NJ WR-30"));
        // New Jersey has one style left and its frame is hidden, so the button is checked here.
        // Otherwise go() would stop at " Select report style" with nothing on screen to select.
        nj->setChecked(true);
        control<QRadioButton>(s("btn9416"))->hide();
        control<QRadioButton>(s("btnSpecific"))->hide();
        control<QGroupBox>(s("frameStateRptSel"))->hide();
        setWindowTitle(s("NJ WR-30: Specify Quarter"));
        auto* frame = control<QGroupBox>(s("Frame10"));
        // Moves the quarter frame up from 2970 to 540 twips, into the space of the hidden style
        // frame.
        frame->move(frame->x(), ui::twipsToPixels(540));
        nj->setFocus();
    }
    auto* list = control<QComboBox>(s("reportdatelist"));
    list->clear();
    for (const QString& end : programValues().quarterEndShort) list->addItem(end);
    list->setCurrentIndex(0);
}

void StateRptSelWindow::go() {
    const bool b13 = control<QRadioButton>(s("btn9413"))->isChecked();
    const bool b16 = control<QRadioButton>(s("btn9416"))->isChecked();
    const bool bst = control<QRadioButton>(s("btnSpecific"))->isChecked();
    if (!b13 && !b16 && !bst) {
        ui::message(s(" Select report style"), s(" Print State Reports "), MsgStyle::Warning, this);
        return;
    }
    GenericReportValues eleven;
    // The test above guarantees that one button is checked, so the last case can only be
    // btnSpecific.
    eleven.reportStyle = b13 ? s("13") : b16 ? s("16") : s("ST");
    // Comes before the date is looked at, because openStateWindow() passes no quarter; a date
    // chosen here has no effect on the MA window.
    if (b16 && state_ == QLatin1String("MA")) {
        openStateWindow(s("MA"));
        closeWindow();
        return;
    }
    eleven.reportDate = control<QComboBox>(s("reportdatelist"))->currentText();
    if (eleven.reportDate.trimmed().isEmpty()) {
        ui::message(s(" Select quarter end date for the report"), s(" Print State Reports"), MsgStyle::Warning, this);
    } else {
        eleven.employerKey = values_->employerKey.text();
        eleven.employerName = values_->employerName.text();
        eleven.employerType = values_->employerType.text();
        eleven.tid = values_->tid.text();
        eleven.taxingState = values_->taxingState.text();
        eleven.street = values_->street.text();
        eleven.city = values_->city.text();
        eleven.zip = values_->zip.text();
        eleven.zip4 = values_->zip4.text();
        // Here this window is the parent, so it is closed only after the call has returned.
        ui::openWindow(s("PRINTSTATE"), &eleven, this);
        restoreNormalPointer();
    }
    closeWindow();
}

void StateRptSelWindow::cancel() {
    ui::message(s("Selection cancelled."), QString(), MsgStyle::Ok, this);
    closeWindow();
}

void registerStateReportSelection() {
    ui::registerWindowClass<StateRptSelWindow, employers::StateSelectionValues>(QStringLiteral("STATERPTSEL"));
}

}  // namespace ovaft::state
