/*
 * Shows the start-up window and holds the wording of the start-up messages. When the window loads,
 * it checks the database, reports a problem through startupMessageFor(), and otherwise resets the
 * employers' Social Security rate. The outcome travels in programValues().endProgram: load() sets
 * it first and cmdGoClick() alone clears it here, so runMain() enters its loop only after "Begin".
 * A failed check or a failed reset closes the window with the flag still set.
 */
#include "windows/shell/ovstartup.h"

#include "core/programvalues.h"
#include "ui/messages.h"
#include "windows/shell/programicon.h"

#include <QLabel>
#include <QPushButton>

namespace ovaft::shell {

using ui::ControlKind;
namespace MsgStyle = ui::MsgStyle;

namespace {

// A function and not a constant, because programValues() is filled when runMain() starts, after
// the constants of this unit are set up. Blanks around the name are cut first: "ABC  " gives
// "ABC.MDB".
QString databaseFile() { return programValues().databaseName.trimmed() + QStringLiteral(".MDB"); }

const QString kInitFailure = QStringLiteral("O&V ATF Payroll Initialization Failure");

}  // namespace

// Builds the text anew at each call, so it names the current database file. `detail` is used by
// ResetFailed and ignored by the other messages.
MessageText startupMessage(StartupMsg id, const QString& detail) {
    const QString file = databaseFile();
    switch (id) {
    case StartupMsg::CannotOpen:
        return {QStringLiteral("The startup program cannot access/open the database. This may be caused by any of the "
                               "following:       1) The ") +
                    file +
                    QStringLiteral(" database does not reside in the same folder as the OVAFT2011.exe.    2) The ") +
                    file +
                    QStringLiteral(" database is flagged as 'read-only.'    3) A desktop or program shortcut is being "
                                   "used that does not specifiy that the OVAFT2011.exe must run in it's installed "
                                   "directory.    4) The Microsoft Data Access Components (MDAC and/or MSJET40 ) are "
                                   "not installed. "),
                QStringLiteral("OVAFT Payroll Initialization Failure "), MsgStyle::Stop | MsgStyle::Ok};
    case StartupMsg::BackLevel:
        return {QStringLiteral(" The database cannot be used: The file ") + file +
                    QStringLiteral(" was found but it is a back-level version. "),
                kInitFailure, MsgStyle::Stop | MsgStyle::Ok};
    case StartupMsg::NoVersionRow:
        // An empty NextID table: the file is damaged, so nothing of it is used.
        return {QStringLiteral(" The database cannot be used: The file ") + file +
                    QStringLiteral(" was found but its version row is missing. "),
                kInitFailure, MsgStyle::Stop | MsgStyle::Ok};
    case StartupMsg::WrongVersion:
        return {QStringLiteral(" The database cannot be used: The file ") + file +
                    QStringLiteral(" was found but it is not the correct version. "),
                kInitFailure, MsgStyle::Stop | MsgStyle::Ok};
    case StartupMsg::NoEmployers:
        return {QStringLiteral("There are no employers. Cancelled."), QStringLiteral("Ooups."),
                MsgStyle::Information | MsgStyle::Ok};
    case StartupMsg::ResetFailed:
        return {QStringLiteral(" The database cannot be used: ") + detail + u' ', kInitFailure,
                MsgStyle::Stop | MsgStyle::Ok};
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler that
    // checks enum switches can point out a new message that has no case.
    return {};
}

// Maps the result of checkDatabase() to its message. None gives an empty MessageText, so callers
// test for None before they show anything; a new StartupProblem needs a case here too.
MessageText startupMessageFor(StartupProblem problem) {
    switch (problem) {
    case StartupProblem::CannotOpen: return startupMessage(StartupMsg::CannotOpen);
    case StartupProblem::BackLevel: return startupMessage(StartupMsg::BackLevel);
    case StartupProblem::NoVersionRow: return startupMessage(StartupMsg::NoVersionRow);
    case StartupProblem::WrongVersion: return startupMessage(StartupMsg::WrongVersion);
    case StartupProblem::None: break;
    }
    return {};
}

// Reads the tax year for two of its texts, so programValues() must be filled before the window is
// constructed.
OvStartup::OvStartup(QWidget* parent) : ui::Window(QStringLiteral("OVSTARTUP"), parent) {
    setWindowTitle(QStringLiteral("OVSTARTUP"));
    setTwipsSize(10605, 8200);
    build({
        {QStringLiteral("Frame1"), ControlKind::Group, QStringLiteral("Ovalis After the Fact Payroll for Tax Year ") +
                                                           programValues().taxYear.text(),
         {720, 450, 8730, 5940}},
        {QStringLiteral("Label1"), ControlKind::Label, QStringLiteral("Welcome to "), {450, 1170, 1080, 270},
         QStringLiteral("Frame1")},
        {QStringLiteral("Label3"), ControlKind::Label, QStringLiteral("Ovalis After the Fact Payroll"),
         {540, 1980, 7650, 450}, QStringLiteral("Frame1"), ui::arialBold(14.25)},
        {QStringLiteral("Label4"), ControlKind::Label, QStringLiteral("For Tax Year ") + programValues().taxYear.text(),
         {540, 2520, 7650, 450}, QStringLiteral("Frame1"), ui::arialBold(14.25)},
        {QStringLiteral("lblRelease"), ControlKind::Label, QStringLiteral("RELNO"), {3600, 3150, 1710, 270},
         QStringLiteral("Frame1")},
        {QStringLiteral("Image1"), ControlKind::Picture, {}, {7650, 1170, 630, 450}, QStringLiteral("Frame1")},
        {QStringLiteral("cmdGo"), ControlKind::Button, QStringLiteral("Begin"), {7470, 5310, 990, 360},
         QStringLiteral("Frame1")},
    });
    auto* image = control<QLabel>(QStringLiteral("Image1"));
    // The icon is 4:3 or as wide as the label, whichever is narrower: 42 by 30 pixels gives 40 by
    // 30.
    image->setPixmap(programIcon(QSize(std::min(image->width(), image->height() * 4 / 3), image->height())));
    connect(control<QPushButton>(QStringLiteral("cmdGo")), &QPushButton::clicked, this, &OvStartup::cmdGoClick);
}

// The order matters: the flag is set before anything can fail, the check comes before the reset,
// and the reset writes to the database only after the check has passed.
void OvStartup::load() {
    ProgramValues& pv = programValues();
    // Any way out but "Begin" ends the program.
    pv.endProgram = true;
    setCaptionFromTitle();
    control<QLabel>(QStringLiteral("lblRelease"))->setText(pv.versionText);

    const QString path = databasePath();
    QString serverReason;
    // runMain() has already made this check to choose its path; it is repeated here because the
    // window needs the reason, and the server's words if there are any.
    const StartupProblem problem = checkDatabase(path, &serverReason);
    if (problem != StartupProblem::None) {
        MessageText m = startupMessageFor(problem);
        // A shared database: the program's words, then what the server said.
        if (!serverReason.isEmpty()) m.text += QStringLiteral("   The database server said: ") + serverReason;
        ui::message(m.text, m.caption, m.style, this);
        // endProgram is still true at this point, so closing here ends the program.
        closeWindow();
        return;
    }

    const RateResetResult reset = resetEmployerSocialSecurityRates(path);
    // A database without employers is usable: the user is told and the window stays open, so
    // "Begin" still leads to the main window. A failed reset closes the window instead, which ends
    // the program.
    if (reset.outcome == RateReset::NoEmployers) {
        const MessageText m = startupMessage(StartupMsg::NoEmployers);
        ui::message(m.text, m.caption, m.style, this);
    } else if (reset.outcome == RateReset::Failed) {
        const MessageText m = startupMessage(StartupMsg::ResetFailed, reset.failure);
        ui::message(m.text, m.caption, m.style, this);
        closeWindow();
    }
}

void OvStartup::cmdGoClick() {
    // Undoes the flag that load() set; without this the main loop would not run even once.
    programValues().endProgram = false;
    closeWindow();
}

}  // namespace ovaft::shell
