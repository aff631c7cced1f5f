/*
 * Runs the wage file windows step by step over a values object that the windows point to but never
 * delete. The Massachusetts and Texas window stacks two frames in one place: load() fills the
 * transmitter frame, its buttons lead to the employer frame, and create() writes the employer's
 * side file, merges it into the quarter's file and offers a copy. The A record passes between
 * these steps in transmitterRead_ and transmitterBuilt_. The New Jersey window has one frame,
 * which must pass a check before anything is written. A failed write shows its message and closes
 * the window.
 */
#include "returns/state/wagefile/icesadialog.h"

#include "core/programvalues.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>

namespace ovaft::wagefile {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {
// Control names pass through here as plain literals, so a name in build() and its later
// control<>() lookup must match letter for letter; the compiler cannot tell when they differ.
QString s(const char* latin1) { return QString::fromLatin1(latin1); }

ControlSpec label(const char* name, const char* caption, ui::Twips at, const QString& frame) {
    return {s(name), ControlKind::Label, s(caption), at, frame};
}
// The width belongs to the text mask and is separate from the box size in twips. The New Jersey
// ID, for example, gets 12 to match the "12 digits" of its label.
ControlSpec edit(const char* name, ui::Twips at, int width, const QString& frame) {
    ControlSpec c{s(name), ControlKind::Edit, {}, at, frame};
    c.mask = DisplayMask::text(width);
    return c;
}
ControlSpec button(const char* name, const char* caption, ui::Twips at, const QString& frame) {
    return {s(name), ControlKind::Button, s(caption), at, frame};
}

// For notices that need no answer; the yes/no questions call ui::message directly because they
// need its result.
void say(const QString& text, QWidget* parent) { ui::message(text, QString(), MsgStyle::Ok, parent); }

// An empty folder setting means the working directory of the process. It is looked up again at
// each call, so that directory must not change between the steps of one run.
fs::path folderOf(const QString& folder) {
    return (folder.isEmpty() ? QDir::currentPath() : folder).toStdString();
}

// The save dialog; a start folder that does not exist becomes the working folder.
std::optional<QString> askSave(const QString& title, QString start, const QString& filter, const QString& proposed,
                               const fs::path& working, QWidget* parent) {
    // The start folder can be a fixed path, such as the desktop folder create() proposes for
    // Texas, which a given machine need not have.
    if (!QDir(start).exists()) start = QString::fromStdString(working.string());
    // An empty result means no target was chosen. Callers treat that as skipping the copy, not as
    // a failure.
    return ui::askForFile({ui::FileDialogRequest::Kind::Save, title, start, filter, proposed}, parent);
}
}  // namespace

// One class serves both states: the kind picks the window name here and, through tx(), the frame
// names, captions and button names. The pointer is read before the body runs, so it must not be
// null, and it is kept, so the values must outlive the window.
IcesaDialog::IcesaDialog(WageFileDialogValues* values, QWidget* parent)
    : ui::Window(values->kind == WageFileKind::TX ? s("TXEFT") : s("MAEFT"), parent), values_(values) {
    setCaptionFromTitle();
    setTwipsSize(8760, 4560);
    const bool texas = tx();
    const QString t = frameName(true), e = frameName(false);
    const char* tCaption = texas ? "Enter TRANSMITTER Information for Texas WFC magnetic media file"
                                 : "Enter TRANSMITTER Information as you want it to appear in the WR-1 file";
    const char* eCaption = texas ? "Enter EMLOYER Information for Texas WFC magnetic media file"
                                 : "Enter Employer Information as you want it appear in the WR-1 file";
    build({
        {t, ControlKind::Group, s(tCaption), {120, 120, 8400, 4200}},
        label("lblTEIN", "Transmitter's  EIN", {240, 360, 2400, 255}, t),
        edit("ioTEIN", {2760, 330, 1500, 315}, 10, t),
        label("lblTName", "Name", {240, 780, 2400, 255}, t),
        edit("ioTName", {2760, 750, 5400, 315}, 50, t),
        label("lblTStreet", "Street", {240, 1200, 2400, 255}, t),
        edit("ioTStreet", {2760, 1170, 5400, 315}, 40, t),
        label("lblTCity", "City / State", {240, 1620, 2400, 255}, t),
        edit("ioTCity", {2760, 1590, 3600, 315}, 25, t),
        edit("ioTState", {6480, 1590, 600, 315}, 2, t),
        label("lblTZip", "Zip Code [5 digits]", {240, 2040, 2400, 255}, t),
        edit("ioTZip", {2760, 2010, 900, 315}, 5, t),
        label("lblTZip4", "+4", {3780, 2040, 300, 255}, t),
        edit("ioTZip4", {4140, 2010, 720, 315}, 4, t),
        label("lblTContact", "Contact Name and Title", {240, 2460, 2400, 255}, t),
        edit("ioTContact", {2760, 2430, 4200, 315}, 30, t),
        label("lblTPhone", "Phone Number + ext (4 digits]", {240, 2880, 2400, 255}, t),
        edit("ioTPhone", {2760, 2850, 1900, 315}, 14, t),
        edit("ioTExt", {4780, 2850, 720, 315}, 4, t),
        button(texas ? "cmdTXMITRUpdate" : "cmdMAEftUpdate",
               texas ? "Update/Replace TX Transmitter Information" : "Update/Replace Transmitter Information",
               {240, 3480, 4200, 420}, t),
        button("cmdTCancel", "Cancel", {6840, 3480, 1320, 420}, t),

        {e, ControlKind::Group, s(eCaption), {120, 120, 8400, 4200}},
        label("lblEEIN", "Employer's FEIN ", {240, 360, 2400, 255}, e),
        edit("ioEEIN", {2760, 330, 1500, 315}, 10, e),
        label("lblEName", "Name", {240, 780, 2400, 255}, e),
        edit("ioEName", {2760, 750, 5400, 315}, 50, e),
        label("lblEStreet", "Street", {240, 1200, 2400, 255}, e),
        edit("ioEStreet", {2760, 1170, 5400, 315}, 40, e),
        label("lblECity", "City / State", {240, 1620, 2400, 255}, e),
        edit("ioECity", {2760, 1590, 3600, 315}, 25, e),
        edit("ioEState", {6480, 1590, 600, 315}, 2, e),
        label("lblEZip", "Zip Code [9 digits]", {240, 2040, 2400, 255}, e),
        edit("ioEZip", {2760, 2010, 900, 315}, 5, e),
        edit("ioEZip4", {3780, 2010, 720, 315}, 4, e),
        button(texas ? "cmdTXUpdateEft" : "CmdMAUPdateEFT",
               texas ? "Create/Replace TX Magnetic Media/Text file" : "Create/Replace Magnetic Media/Text file",
               {240, 3480, 4200, 420}, e),
        button("cmdECancel", "Cancel", {6840, 3480, 1320, 420}, e),
    });
    // Both groups were given the same rectangle, so only one may be visible at a time. The
    // employer frame waits hidden until showEmployerFrame() swaps them.
    control<QGroupBox>(e)->hide();
    // The update and create buttons carry different names per state, so each lookup has to repeat
    // the choice made in build().
    connect(control<QPushButton>(texas ? s("cmdTXMITRUpdate") : s("cmdMAEftUpdate")), &QPushButton::clicked, this,
            &IcesaDialog::updateTransmitter);
    connect(control<QPushButton>(s("cmdTCancel")), &QPushButton::clicked, this, &IcesaDialog::cancelTransmitter);
    connect(control<QPushButton>(texas ? s("cmdTXUpdateEft") : s("CmdMAUPdateEFT")), &QPushButton::clicked, this,
            &IcesaDialog::create);
    connect(control<QPushButton>(s("cmdECancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    // Escape follows the visible frame: showEmployerFrame() moves it to cmdECancel, as it would
    // otherwise stay with a button in the hidden frame.
    setEscapeButton(control<QPushButton>(s("cmdTCancel")));
}

QString IcesaDialog::frameName(bool transmitter) const {
    if (transmitter) return tx() ? s("TXMITRFrame") : s("MAUserFrame");
    return tx() ? s("TXErFrame") : s("MAErFrame");
}

fs::path IcesaDialog::folder() const { return folderOf(values_->folder); }

// Kept apart from the constructor, since it can show messages and close the window. A failed open
// and a missing preparer ID end the run here; with another read status the window goes on with the
// frame startTransmitter() supplied, after showing its message if there is one.
void IcesaDialog::load() {
    const TransmitterStart start = startTransmitter(*values_, folder());
    if (!start.read.message.isEmpty()) say(start.read.message, this);
    if (start.read.status == OpenFailed) {
        closeWindow();
        return;
    }
    if (start.prepIdMissing) {
        ui::message(s(prepIdMissingText()), s("Texas C3 Magnetic Media"), MsgStyle::Warning, this);
        closeWindow();
        return;
    }
    // Set only after a complete read, so an empty string later means that no A record came from
    // the file. cancelTransmitter() relies on that.
    if (start.read.status == ReadOk) transmitterRead_ = start.read.record;
    showTransmitterFrame(start.frame);
}

void IcesaDialog::showTransmitterFrame(const TransmitterFrame& f) {
    const auto set = [this](const char* name, const QString& value) { control<ui::MaskedEdit>(s(name))->setValue(value); };
    set("ioTEIN", f.ein);
    set("ioTName", f.name);
    set("ioTStreet", f.street);
    set("ioTCity", f.city);
    set("ioTState", f.state);
    set("ioTZip", f.zip);
    set("ioTZip4", f.zip4);
    set("ioTContact", f.contact);
    set("ioTPhone", f.phone);
    set("ioTExt", f.extension);
    control<ui::MaskedEdit>(s("ioTEIN"))->setFocus();
}

// The values are listed in the order of the fields of TransmitterFrame. All of them are QStrings,
// so a swapped pair would still compile and put, say, the city into the street.
TransmitterFrame IcesaDialog::transmitterShown() const {
    const auto get = [this](const char* name) { return control<ui::MaskedEdit>(s(name))->value().trimmed(); };
    return {get("ioTEIN"), get("ioTName"), get("ioTStreet"), get("ioTCity"), get("ioTState"),
            get("ioTZip"), get("ioTZip4"), get("ioTContact"), get("ioTPhone"), get("ioTExt")};
}

// On failure the window is already closing when this returns, so a caller must return at once on
// false and leave the remaining steps undone.
bool IcesaDialog::passed(const StepResult& r) {
    if (r.ok()) return true;
    say(r.message, this);
    closeWindow();
    return false;
}

// The record is kept only after writeTransmitter() succeeded, so after an update the quarterly
// file gets the same A record that the step returned.
void IcesaDialog::updateTransmitter() {
    const IcesaEmployer& e = values_->employer;
    const StepResult r = writeTransmitter(folder(), e.variant, transmitterShown(), e.year, ui::today());
    if (!passed(r)) return;
    transmitterBuilt_ = r.record;
    showEmployerFrame();
}

// Cancel means different things here. For Massachusetts it ends the whole run; for Texas it only
// skips rewriting the transmitter file and goes on to the employer frame.
void IcesaDialog::cancelTransmitter() {
    if (!tx()) {
        closeWindow();
        return;
    }
    // The quarterly file still needs an A record: the one read, else the frame as it stands.
    if (transmitterRead_.empty())
        transmitterBuilt_ = buildTransmitter(Variant::TX, transmitterShown(), values_->employer.year, ui::today());
    showEmployerFrame();
}

// This step goes one way: no code brings the transmitter frame back. The employer's starting
// values are fetched now and not in load(), and a failed open closes the window before the frame
// is shown.
void IcesaDialog::showEmployerFrame() {
    control<QGroupBox>(frameName(true))->hide();
    const EmployerStart start = startEmployer(*values_, folder());
    if (!start.read.message.isEmpty()) say(start.read.message, this);
    if (start.read.status == OpenFailed) {
        closeWindow();
        return;
    }
    const EmployerFrame& f = start.frame;
    const auto set = [this](const char* name, const QString& value) { control<ui::MaskedEdit>(s(name))->setValue(value); };
    set("ioEEIN", f.ein);
    set("ioEName", f.name);
    set("ioEStreet", f.street);
    set("ioECity", f.city);
    set("ioEState", f.state);
    set("ioEZip", f.zip);
    set("ioEZip4", f.zip4);
    control<QGroupBox>(frameName(false))->show();
    setEscapeButton(control<QPushButton>(s("cmdECancel")));
    control<ui::MaskedEdit>(s("ioEEIN"))->setFocus();
}

// The side file has to be written first: writeQuarterlyFile() is handed the tax ID but no wage
// rows. Each later step runs only if the one before it succeeded, and the offered copy comes last
// because it copies the quarterly file.
void IcesaDialog::create() {
    // Works on a copy, so the address typed into the frame does not change the caller's values.
    IcesaEmployer e = values_->employer;
    const auto get = [this](const char* name) { return control<ui::MaskedEdit>(s(name))->value().trimmed(); };
    // The EIN comes from e.taxId and not from the box, because the survey and the merge below look
    // for this employer under that same ID.
    e.frame = {e.taxId, get("ioEName"), get("ioEStreet"), get("ioECity"), get("ioEState"), get("ioEZip"), get("ioEZip4")};
    if (!passed(writeEmployerSide(folder(), e))) return;

    // others() leaves this employer out of the count when its E record is found: a total of 3
    // gives 2 if it is among them and 3 if it is not.
    const Survey survey = surveyFolder(folder(), e.quarter, e.taxId);
    // Without other employers there is nothing to keep, so no question is asked and the file
    // starts afresh. Otherwise only a Yes drops the other groups; any other answer keeps them.
    bool afresh = true;
    if (survey.others() > 0)
        afresh = ui::message(mergeQuestion(e.variant, e.quarter, survey.others()), QString(),
                             MsgStyle::YesNo + MsgStyle::Question, this) == MsgResult::Yes;
    // A record built in this run takes precedence over the one read. The read one is used after a
    // Texas cancel that found a record, since that path builds nothing.
    const std::string& a = transmitterBuilt_.empty() ? transmitterRead_ : transmitterBuilt_;
    if (!passed(writeQuarterlyFile(folder(), e.variant, e.quarter, a, afresh, e.taxId))) return;
    // The quarterly file is complete in the working folder at this point, so closing the save
    // dialog below without a choice loses no data.
    say(completionMessage(e.variant, e.quarter), this);

    // Texas starts at the desktop folder with the ICE filter first and a name without an
    // extension; Massachusetts starts in the working folder with a .txt name.
    const auto target = tx() ? askSave(saveDialogTitle(e.quarter), ui::driveCFolder() + s("/windows/desktop"),
                                       s("ICE|*.ICE|ice|*.ice|txt|*.txt|TXT|*.TXT|"), s("TWCWAGES"), folder(), this)
                             : askSave(saveDialogTitle(e.quarter), QString::fromStdString(folder().string()),
                                       s("txt|*.txt"), s("QTRWAGE.txt"), folder(), this);
    // Only a failed copy holds back the final message. When no target was chosen, the run still
    // ends as complete.
    if (target && !passed(copyQuarterlyFile(folder(), e.variant, e.quarter, target->toStdString()))) return;
    say(finalMessage(e.variant), this);
    closeWindow();
}

// ------------------------------------------------------------------ New Jersey

NjDialog::NjDialog(WageFileDialogValues* values, QWidget* parent) : ui::Window(s("NJEFT"), parent), values_(values) {
    setCaptionFromTitle();
    setTwipsSize(8760, 3900);
    const QString f = s("NJFrame");
    // There is a single frame and a single cancel button, so Escape keeps its target for the life
    // of this window.
    build({
        {f, ControlKind::Group, s("Enter Employer Information exactly as shown on the WR30 State Authorization Letter"),
         {120, 120, 8400, 3540}},
        label("lblDANJID", "FEIN + NJ suffix [12 digits] ", {240, 360, 2640, 255}, f),
        edit("ioDANJID", {2880, 330, 1800, 315}, 12, f),
        label("lblDAName", "Name", {240, 780, 2400, 255}, f),
        edit("ioDAName", {2880, 750, 5280, 315}, 36, f),
        label("lblDAStreet", "Street", {240, 1200, 2400, 255}, f),
        edit("ioDAStreet", {2880, 1170, 5280, 315}, 35, f),
        label("lblDACity", "City / State", {240, 1620, 2400, 255}, f),
        edit("ioDACity", {2880, 1590, 3000, 315}, 20, f),
        edit("ioDAState", {6000, 1590, 900, 315}, 5, f),
        label("lblDAZip", "Zip Code [9 digits]", {240, 2040, 2400, 255}, f),
        edit("ioDAZip", {2880, 2010, 1500, 315}, 9, f),
        label("lblDAAuthId", "Magnetic Authorization Number", {240, 2460, 2640, 255}, f),
        edit("ioDAAuthId", {2880, 2430, 900, 315}, 4, f),
        button("CmdNJUpdateEFT", "Create/Replace Magnetic Media/Text file", {240, 2940, 4200, 420}, f),
        button("cmdNJCancel", "Cancel", {6840, 2940, 1320, 420}, f),
    });
    connect(control<QPushButton>(s("CmdNJUpdateEFT")), &QPushButton::clicked, this, &NjDialog::create);
    connect(control<QPushButton>(s("cmdNJCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    setEscapeButton(control<QPushButton>(s("cmdNJCancel")));
}

fs::path NjDialog::folder() const { return folderOf(values_->folder); }

// Only a failed open closes the window. With other statuses, such as a file that does not exist
// yet, the user gets the frame that startNewJersey() returned.
void NjDialog::load() {
    const NjStart start = startNewJersey(*values_, folder());
    if (!start.read.message.isEmpty()) say(start.read.message, this);
    if (start.read.status == OpenFailed) {
        closeWindow();
        return;
    }
    const NjFrame& f = start.frame;
    const auto set = [this](const char* name, const QString& value) { control<ui::MaskedEdit>(s(name))->setValue(value); };
    set("ioDANJID", f.njId);
    set("ioDAName", f.name);
    set("ioDAStreet", f.street);
    set("ioDACity", f.city);
    set("ioDAState", f.state);
    set("ioDAZip", f.zip);
    set("ioDAAuthId", f.authorization);
    control<ui::MaskedEdit>(s("ioDANJID"))->setFocus();
}

// As with the transmitter frame, the order must match the fields of NjFrame, because seven strings
// in a wrong order would still compile.
NjFrame NjDialog::frameShown() const {
    const auto get = [this](const char* name) { return control<ui::MaskedEdit>(s(name))->value().trimmed(); };
    return {get("ioDANJID"), get("ioDAName"), get("ioDAStreet"), get("ioDACity"), get("ioDAState"), get("ioDAZip"),
            get("ioDAAuthId")};
}

// A problem in the typed frame keeps the window open and writes nothing. From the first write on,
// a failure closes the window instead, and the steps after it are not run.
void NjDialog::create() {
    const NjFrame f = frameShown();
    if (const auto problem = njFrameProblem(f, values_->nj.taxId)) {
        say(*problem, this);  // nothing written, the frame stays for a correction
        return;
    }
    // Written before the question below, so answering No still leaves the employer record on disk
    // and skips only the WR-30 file.
    const StepResult employer = writeNjEmployerFile(folder(), f, values_->nj.taxId);
    if (!employer.ok()) {
        say(employer.message, this);
        closeWindow();
        return;
    }
    if (ui::message(s("Create/replace external media txt file?"), s("Create magnetic media/txt file"),
                    MsgStyle::YesNo + MsgStyle::Question, this) != MsgResult::Yes) {
        closeWindow();
        return;
    }
    const StepResult wr30 = writeWr30File(folder(), f, values_->nj);
    if (!wr30.ok()) {
        say(wr30.message, this);
        closeWindow();
        return;
    }
    // The number serves the message, the proposed name and the lookup of the file to copy, so all
    // three must use the same trimmed text. With 1234 the proposed name is MR1234.txt.
    const QString auth = f.authorization.trimmed();
    say(njCompletionMessage(auth), this);
    const auto target = askSave(s("Copy and Save Magnetic Media Txt File "), QString::fromStdString(folder().string()),
                                s("txt|*.txt"), s("MR") + auth + s(".txt"), folder(), this);
    if (target) {
        const StepResult copy = copyWr30File(folder(), auth, target->toStdString());
        if (!copy.ok()) {
            say(copy.message, this);
            closeWindow();
            return;
        }
    }
    say(s("WR30 Magnetic Media file creation process is complete."), this);
    closeWindow();
}

// Has to run before one of these windows is opened by name. MAEFT and TXEFT share a class whose
// constructor looks only at the kind in the values, so that kind must agree with the name asked
// for.
void registerWageFileDialogs() {
    ui::registerWindowClass<IcesaDialog, WageFileDialogValues>(s("MAEFT"));
    ui::registerWindowClass<IcesaDialog, WageFileDialogValues>(s("TXEFT"));
    ui::registerWindowClass<NjDialog, WageFileDialogValues>(s("NJEFT"));
}

}  // namespace ovaft::wagefile
