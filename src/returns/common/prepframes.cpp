/*
 * Builds two hidden group boxes on a window, one for the designee and one for the paid preparer,
 * and separately a frame for locked forms. Showing a box hides the other and fills its edits from
 * the program-wide values. Saving collects the edits, writes the PrepID row, and only after that
 * succeeds updates the program-wide values, hides the box and emits a signal. If the write fails,
 * a message appears and the box stays open with what was typed.
 */
#include "returns/common/prepframes.h"

#include "core/programvalues.h"
#include "returns/common/starterprep.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace ovaft::returns {

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent) {
    return ControlSpec{name, ControlKind::Label, caption, at, parent};
}
ControlSpec edit(const QString& name, ui::Twips at, DisplayMask mask, const QString& parent) {
    ControlSpec s{name, ControlKind::Edit, {}, at, parent};
    s.mask = mask;
    return s;
}
ControlSpec button(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return ControlSpec{name, ControlKind::Button, caption, at, parent};
}

const QString kDesignee = QStringLiteral("fraTPDesignee");
const QString kPreparer = QStringLiteral("fraPaidPreparer");

// Trims on reading, as setEdit does on writing, so blanks that pad fixed-width columns do not
// travel through the edits.
QString editValue(const ui::Window* w, const char* name) {
    return w->control<ui::MaskedEdit>(QString::fromLatin1(name))->value().trimmed();
}
void setEdit(const ui::Window* w, const char* name, const QString& value) {
    w->control<ui::MaskedEdit>(QString::fromLatin1(name))->setValue(value.trimmed());
}

}  // namespace

// The window is the QObject parent, so it deletes this object with itself. The openDatabase
// function is kept and called afresh for each save, so whatever it captures must stay valid as
// long as the frames do.
PrepFrames::PrepFrames(ui::Window* window, int left, int top, std::function<data::Database()> openDatabase)
    : QObject(window), window_(window), openDatabase_(std::move(openDatabase)) {
    // Both groups get the same left and top and would cover each other, which is why the show
    // methods hide one before showing the other. Each control names its group as parent, so hiding
    // the group hides its contents. The text lengths of the edits match the widths that
    // saveDesignee and savePreparer pad to.
    std::vector<ControlSpec> t = {
        ControlSpec{kDesignee, ControlKind::Group, QStringLiteral("Third Party Designee"), {left, top, 4500, 2400}},
        label(QStringLiteral("lblTPDname"), QStringLiteral("Designee's name [20 char]"), {120, 270, 3000, 255},
              kDesignee),
        edit(QStringLiteral("ioTPDname"), {120, 525, 3360, 315}, DisplayMask::text(20), kDesignee),
        label(QStringLiteral("lblTPDPhone"), QStringLiteral("Phone number"), {120, 930, 1800, 255}, kDesignee),
        edit(QStringLiteral("ioTPDPhone"), {120, 1185, 1800, 315}, DisplayMask::phone(), kDesignee),
        label(QStringLiteral("lblTPDPin"), QStringLiteral("PIN [5 char]"), {2160, 930, 1200, 255}, kDesignee),
        edit(QStringLiteral("ioTPDPin"), {2160, 1185, 900, 315}, DisplayMask::text(5), kDesignee),
        button(QStringLiteral("cmdTPDSave"), QStringLiteral("Apply/Save"), {600, 1800, 1500, 360}, kDesignee),
        button(QStringLiteral("cmdTPDCancel"), QStringLiteral("Exit/Close"), {2400, 1800, 1500, 360}, kDesignee),

        ControlSpec{kPreparer, ControlKind::Group, QStringLiteral("Paid Preparer"), {left, top, 4770, 4500}},
        label(QStringLiteral("lblPPrepName"), QStringLiteral("Paid preparer's name  [30 char]"), {120, 270, 3000, 255},
              kPreparer),
        edit(QStringLiteral("ioPPrepName"), {120, 525, 4500, 315}, DisplayMask::text(30), kPreparer),
        label(QStringLiteral("lblPPrepFirmName"), QStringLiteral("Firm's name [40 char]"), {120, 900, 3000, 255},
              kPreparer),
        edit(QStringLiteral("ioPPrepFirmName"), {120, 1155, 4500, 315}, DisplayMask::text(40), kPreparer),
        label(QStringLiteral("lblPPrepStreet"), QStringLiteral("Street"), {120, 1530, 3000, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepStreet"), {120, 1785, 4500, 315}, DisplayMask::text(40), kPreparer),
        label(QStringLiteral("lblPPrepCity"), QStringLiteral("City"), {120, 2160, 2700, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepCity"), {120, 2415, 2700, 315}, DisplayMask::text(25), kPreparer),
        label(QStringLiteral("lblPPrepStateCd"), QStringLiteral("State"), {2940, 2160, 540, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepStateCd"), {2940, 2415, 540, 315}, DisplayMask::text(2), kPreparer),
        label(QStringLiteral("lblPPrepZip"), QStringLiteral("ZIP "), {3600, 2160, 1020, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepZip"), {3600, 2415, 1020, 315}, DisplayMask::digits(5), kPreparer),
        label(QStringLiteral("lblPPrepEIN"), QStringLiteral("EIN"), {120, 2790, 1500, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepEIN"), {120, 3045, 1500, 315}, DisplayMask::ein(), kPreparer),
        label(QStringLiteral("lblPPrepPhone"), QStringLiteral("Phone"), {1800, 2790, 1900, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepPhone"), {1800, 3045, 1900, 315}, DisplayMask::phone(), kPreparer),
        label(QStringLiteral("lblPPrepSSN"), QStringLiteral("SSN or PTIN"), {120, 3420, 1500, 255}, kPreparer),
        edit(QStringLiteral("ioPPrepSSN"), {120, 3675, 1500, 315}, DisplayMask::text(9), kPreparer),
        ControlSpec{QStringLiteral("ioPPrepSelfYN"), ControlKind::CheckBox, QStringLiteral("Check if self- employed."),
                    {1800, 3675, 2800, 285}, kPreparer},
        button(QStringLiteral("cmdPPrepSave"), QStringLiteral("Apply/Save"), {600, 4050, 1500, 360}, kPreparer),
        button(QStringLiteral("cmdPPrepCancel"), QStringLiteral("Exit/Close"), {2520, 4050, 1500, 360}, kPreparer),
    };
    // The designee group must stay the first entry for this index to hold. The preparer group is
    // found by name, since its position shifts whenever a control is added before it.
    t[0].visible = false;
    for (ControlSpec& s : t)
        if (s.name == kPreparer) s.visible = false;
    window_->build(t);
    // The lookups work only after build() has created the controls.
    designeeFrame_ = window_->control<QGroupBox>(kDesignee);
    preparerFrame_ = window_->control<QGroupBox>(kPreparer);
    // The boxes lie over the window's other controls: the filled background keeps those from
    // showing through, and raising puts the boxes in front of them.
    for (QGroupBox* f : {designeeFrame_, preparerFrame_}) {
        f->setAutoFillBackground(true);
        f->raise();
    }
    // Ties a button to a member function. The inner lambda copies the handler pointer, as the
    // local one is gone by the time of a click, and using this object as context ends the
    // connection when it is destroyed.
    auto on = [this](const char* name, void (PrepFrames::*handler)()) {
        connect(window_->control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    on("cmdTPDSave", &PrepFrames::tpdSaveClick);
    on("cmdTPDCancel", &PrepFrames::tpdCancelClick);
    on("cmdPPrepSave", &PrepFrames::pprepSaveClick);
    on("cmdPPrepCancel", &PrepFrames::pprepCancelClick);
}

// isVisibleTo() asks whether a box would show if the window did, so the answer does not change
// while the window itself is hidden.
bool PrepFrames::shown() const { return designeeFrame_->isVisibleTo(window_) || preparerFrame_->isVisibleTo(window_); }

// The edits are refilled at each opening, so text left behind by a cancelled edit does not come
// back.
void PrepFrames::showDesignee() {
    preparerFrame_->hide();
    const DesigneeInfo d = programDesignee(programValues());
    setEdit(window_, "ioTPDname", d.name);
    setEdit(window_, "ioTPDPhone", d.phone);
    setEdit(window_, "ioTPDPin", d.pin);
    designeeFrame_->show();
    designeeFrame_->raise();
}

// Loads from the program-wide values, not from the database, so it shows what was last loaded or
// saved in this run.
void PrepFrames::showPreparer() {
    designeeFrame_->hide();
    const PreparerInfo p = programPreparer(programValues());
    setEdit(window_, "ioPPrepName", p.name);
    setEdit(window_, "ioPPrepFirmName", p.firmName);
    setEdit(window_, "ioPPrepStreet", p.street);
    setEdit(window_, "ioPPrepCity", p.city);
    setEdit(window_, "ioPPrepStateCd", p.state);
    setEdit(window_, "ioPPrepZip", p.zip);
    setEdit(window_, "ioPPrepEIN", p.ein);
    setEdit(window_, "ioPPrepPhone", p.phone);
    setEdit(window_, "ioPPrepSSN", p.ssnOrPtin);
    window_->control<QCheckBox>(QStringLiteral("ioPPrepSelfYN"))->setChecked(p.selfEmployed);
    preparerFrame_->show();
    preparerFrame_->raise();
}

// Both save handlers come here for every failure they catch, be it a missing row or a database
// error.
void PrepFrames::prepIdMissing() {
    ui::message(QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"),
                MsgStyle::Warning, window_);
}

// The edits are read into the struct before the database is opened, and the same struct later goes
// to the program-wide values, so both receive the same texts.
void PrepFrames::tpdSaveClick() {
    DesigneeInfo d{editValue(window_, "ioTPDname"), editValue(window_, "ioTPDPhone"), editValue(window_, "ioTPDPin")};
    bool saved = false;
    try {
        // The database object lives only inside the try block, so it is gone before a message or
        // signal follows. A DbError while opening, reading or writing leaves saved false.
        data::Database db = openDatabase_();
        // The row has to be there first: saveDesignee only updates, and returns false without one.
        if (readOrStartPrepId(db, StarterRow::Designee, readStarterPrep())) saved = saveDesignee(db, d);
    } catch (const data::DbError&) {
    }
    if (!saved) {
        prepIdMissing();
        return;
    }
    // Reached only after the row is written, so the program-wide values do not run ahead of the
    // database.
    setProgramDesignee(programValues(), d);
    designeeFrame_->hide();
    // Emitted last, so a directly connected slot already finds the new values set and the box
    // hidden.
    emit designeeSaved();
}

// Nothing is written or reset here; the next showDesignee() overwrites the edits.
void PrepFrames::tpdCancelClick() { designeeFrame_->hide(); }

// Follows the same order as tpdSaveClick: collect, write, then publish. A field added to
// PreparerInfo needs a line here, in showPreparer(), and in the functions that load, save and copy
// the struct.
void PrepFrames::pprepSaveClick() {
    PreparerInfo p;
    p.name = editValue(window_, "ioPPrepName");
    p.firmName = editValue(window_, "ioPPrepFirmName");
    p.street = editValue(window_, "ioPPrepStreet");
    p.city = editValue(window_, "ioPPrepCity");
    p.state = editValue(window_, "ioPPrepStateCd");
    p.zip = editValue(window_, "ioPPrepZip");
    p.ein = editValue(window_, "ioPPrepEIN");
    p.phone = editValue(window_, "ioPPrepPhone");
    p.ssnOrPtin = editValue(window_, "ioPPrepSSN");
    p.selfEmployed = window_->control<QCheckBox>(QStringLiteral("ioPPrepSelfYN"))->isChecked();
    bool saved = false;
    try {
        data::Database db = openDatabase_();
        if (readOrStartPrepId(db, StarterRow::Preparer, readStarterPrep())) saved = savePreparer(db, p);
    } catch (const data::DbError&) {
    }
    // Returning early keeps the box open with its edits, so the user can try again or close it.
    if (!saved) {
        prepIdMissing();
        return;
    }
    setProgramPreparer(programValues(), p);
    preparerFrame_->hide();
    emit preparerSaved();
}

void PrepFrames::pprepCancelClick() { preparerFrame_->hide(); }

// The frame starts hidden and is returned for the caller to show; it belongs to the window. A
// click only calls unlock, so hiding the frame again is left to that function or the caller.
QGroupBox* buildLockFrame(ui::Window* window, int left, int top, const std::function<void()>& unlock) {
    const QString frame = QStringLiteral("fraLocked");
    std::vector<ControlSpec> t = {
        ControlSpec{frame, ControlKind::Group, QStringLiteral("Form is locked"), {left, top, 4000, 1500}},
        label(QStringLiteral("lblLocked"),
              QStringLiteral("This copy was locked as filed. It can be printed; unlock it to change it."),
              {120, 270, 3760, 600}, frame),
        button(QStringLiteral("cmdUnlock"), QStringLiteral("Unlock Form"), {1200, 960, 1500, 360}, frame),
    };
    t[0].visible = false;
    window->build(t);
    // The lambda holds its own copy of unlock, so the caller's function object may go away. With
    // the window as context, the connection ends when the window does.
    QObject::connect(window->control<QPushButton>(QStringLiteral("cmdUnlock")), &QPushButton::clicked, window,
                     [unlock] { unlock(); });
    return window->control<QGroupBox>(frame);
}

}  // namespace ovaft::returns
