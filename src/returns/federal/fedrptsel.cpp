/*
 * Shows the choice of federal return and period, then opens the window of the chosen return. The
 * constructor builds the controls with 941 preselected; load reads the employer data into start_
 * and closes the window on a refusal. A click on a report switches the period frames, and Continue
 * checks the period, may ask about a consolidated 941 and passes control to openReturn, which
 * closes this window once the opening call is back.
 */
#include "returns/federal/fedrptsel.h"

#include "core/programvalues.h"
#include "returns/common/returnperiod.h"
#include "returns/common/returnwindow.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace ovaft::federal {

namespace {

using ui::ControlKind;
using ui::ControlSpec;

const QString kCaption = QStringLiteral("Federal Forms Select");

}  // namespace

FedRptSelWindow::FedRptSelWindow(employers::FederalSelectionValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("FEDRPTSEL"), parent), values_(values) {
    setObjectName(QStringLiteral("FedRptSelect"));
    setWindowTitle(QStringLiteral("Federal Report Select"));
    setTwipsSize(6000, 4200);
    const ProgramValues& v = programValues();
    QStringList quarters;
    for (const QString& q : v.quarterEndShort) quarters << q;
    const QString choose = QStringLiteral("fraChoose");
    // The order matters: the lines after the table reach the list, the year frame, the year box
    // and the Continue button by index, 7 to 10. A control inserted before them shifts those
    // indexes.
    std::vector<ControlSpec> t = {
        ControlSpec{choose, ControlKind::Group, QStringLiteral("Choose Report "), {240, 120, 2400, 2400}},
        ControlSpec{QStringLiteral("btn940"), ControlKind::Option, QStringLiteral("940"), {240, 300, 1900, 300}, choose},
        ControlSpec{QStringLiteral("btn941"), ControlKind::Option, QStringLiteral("941"), {240, 700, 1900, 300}, choose},
        ControlSpec{QStringLiteral("btn941b"), ControlKind::Option, QStringLiteral("941 Schedule B"),
                    {240, 1100, 1900, 300}, choose},
        ControlSpec{QStringLiteral("btn943"), ControlKind::Option, QStringLiteral("943"), {240, 1500, 1900, 300}, choose},
        ControlSpec{QStringLiteral("btn944"), ControlKind::Option, QStringLiteral("944"), {240, 1900, 1900, 300}, choose},
        ControlSpec{QStringLiteral("fraQuarter"), ControlKind::Group, QStringLiteral("Quarter end date"),
                    {2880, 120, 2800, 1800}},
        ControlSpec{QStringLiteral("reportdatelist"), ControlKind::List, {}, {240, 300, 2300, 1350},
                    QStringLiteral("fraQuarter")},
        ControlSpec{QStringLiteral("fraYear"), ControlKind::Group, QStringLiteral("Reporting Year "),
                    {2880, 120, 2800, 900}},
        ControlSpec{QStringLiteral("ComboBoxYear"), ControlKind::Combo, {}, {240, 360, 2300, 315},
                    QStringLiteral("fraYear")},
        ControlSpec{QStringLiteral("cmdGO"), ControlKind::Button, QStringLiteral("Continue"), {2880, 3000, 1300, 420}},
        ControlSpec{QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"),
                    {4380, 3000, 1300, 420}},
    };
    t[7].items = quarters;
    // The year and quarter frames share the same place, so one of them has to be hidden; 941 is
    // preselected and needs the quarter.
    t[8].visible = false;
    t[9].items = {v.taxYear.trimmed(), v.nextYear.trimmed()};
    t[10].isDefault = true;
    // The controls exist from here on, so the lookups by name have to come after it.
    build(t);
    quarterFrame_ = control<QGroupBox>(QStringLiteral("fraQuarter"));
    yearFrame_ = control<QGroupBox>(QStringLiteral("fraYear"));
    reportdatelist_ = control<QListWidget>(QStringLiteral("reportdatelist"));
    comboBoxYear_ = control<QComboBox>(QStringLiteral("ComboBoxYear"));
    cmdCancel_ = control<QPushButton>(QStringLiteral("cmdCancel"));
    // Preselecting the first quarter and the first year gives Continue a period without a further
    // click.
    reportdatelist_->setCurrentRow(0);
    comboBoxYear_->setCurrentIndex(0);
    // setChecked does not raise clicked, so choiceClick does not run here; the frames are already
    // set up for 941.
    control<QRadioButton>(QStringLiteral("btn941"))->setChecked(true);
    for (const char* b : {"btn940", "btn941", "btn941b", "btn943", "btn944"})
        connect(control<QRadioButton>(QString::fromLatin1(b)), &QRadioButton::clicked, this, [this] { choiceClick(); });
    connect(control<QPushButton>(QStringLiteral("cmdGO")), &QPushButton::clicked, this, [this] { cmdGoClick(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Escape acts as the Exit/Close button.
    setEscapeButton(cmdCancel_);
}

void FedRptSelWindow::load() {
    try {
        data::Database db = returns::openReturnsDatabase();
        // A key that is not a number becomes 0 and is looked up as employer 0.
        start_ = startFederalSelection(db, values_->employerKey.trimmed().toInt(), values_->tid.trimmed());
    } catch (const data::DbError&) {
        // A database error is shown as a missing employer, and the window closes just as for that
        // refusal.
        start_.refusal = {
            {QStringLiteral(" Employer not found "), QStringLiteral("Process Federal Forms"), MsgStyle::Warning}};
    }
    for (const MessageText& m : start_.refusal) returns::say(m, this);
    // Closes after the loop, so the user sees each message first.
    if (!start_.refusal.empty()) closeWindow();
}

FederalChoice FedRptSelWindow::choice() const {
    if (control<QRadioButton>(QStringLiteral("btn940"))->isChecked()) return FederalChoice::F940;
    if (control<QRadioButton>(QStringLiteral("btn941b"))->isChecked()) return FederalChoice::F941B;
    if (control<QRadioButton>(QStringLiteral("btn943"))->isChecked()) return FederalChoice::F943;
    if (control<QRadioButton>(QStringLiteral("btn944"))->isChecked()) return FederalChoice::F944;
    // 941 has no test of its own: it is the answer when none of the other four buttons is checked.
    return FederalChoice::F941;
}

void FedRptSelWindow::choiceClick() {
    const FederalChoice c = choice();
    // For 943 and 944 both frames are hidden, because periodOf takes their period from the
    // program-wide values.
    yearFrame_->setVisible(c == FederalChoice::F940);
    quarterFrame_->setVisible(c == FederalChoice::F941 || c == FederalChoice::F941B);
}

void FedRptSelWindow::cmdGoClick() {
    const FederalChoice c = choice();
    const int info = MsgStyle::Information;
    // A combo box without a selection has the index -1.
    if (c == FederalChoice::F940 && comboBoxYear_->currentIndex() < 0) {
        returns::say({QStringLiteral(" Select Reporting Year for the report"),
                      QStringLiteral(" Peparte Federal Form 940"), info},
                     this);
        return;
    }
    if ((c == FederalChoice::F941 || c == FederalChoice::F941B) && !reportdatelist_->currentItem()) {
        returns::say({QStringLiteral(" Select quarter end date for the report"),
                      c == FederalChoice::F941 ? QStringLiteral(" Print Federal Form 941")
                                               : QStringLiteral(" Print Federal Form 941 Schedule B"),
                      info},
                     this);
        return;
    }
    bool consolidated = false;
    // Asked when at least two regular records share the EIN; with one there is nothing to add
    // together.
    if (c == FederalChoice::F941 && start_.multiState()) {
        const int answer = returns::say(
            {QStringLiteral("You can print a standard 941 or a consolidated 941 for this employer. Do you want to "
                            "prepare a consolidated 941 now? "),
             kCaption, MsgStyle::YesNo + MsgStyle::Question},
            this);
        consolidated = answer == MsgResult::Yes;
        // Declining does not stop the process: after this message the standard 941 opens.
        if (!consolidated)
            returns::say({QStringLiteral("You must prepare a standard 941 for each state in which this employer has "
                                         "employees, and then prepare a consodlidated 941 for filing with the Federal "
                                         "Government. The standard 941 process [for a single state] follows. "),
                          kCaption, info},
                         this);
    }
    openReturn(c, consolidated);
}

void FedRptSelWindow::openReturn(FederalChoice c, bool consolidated) {
    // A local handed over by address, so the pointer is good only until this method returns.
    returns::FederalReturnValues v;
    v.employerKey = values_->employerKey.text();
    v.employerName = values_->employerName.text();
    v.employerType = values_->employerType.text();
    v.tid = values_->tid.text();
    v.taxingState = values_->taxingState.text();
    // May be empty for 940, 943 and 944, whose period does not use it; cmdGoClick has already made
    // sure of a selection for the two 941 choices.
    const QString quarter = reportdatelist_->currentItem() ? reportdatelist_->currentItem()->text() : QString();
    v.period = periodOf(c, quarter, comboBoxYear_->currentText());
    // The button is hidden for the length of the opening call, so this window cannot be closed
    // through it while v is in use.
    cmdCancel_->hide();
    {
        // Lives for this block, so it is gone before the button returns and the window closes.
        ui::BusyPointer busy;
        ui::openWindow(unitOf(c, consolidated), &v, this);
    }
    cmdCancel_->show();
    closeWindow();
}

}  // namespace ovaft::federal
