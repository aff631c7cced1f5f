/*
 * Builds the screen side of an annual return: the frame of buttons, the fields on the tab pages,
 * and the functions that show or read one field by its control name. The window's control registry
 * ties these together. Building adds each control under its name, and showing, reading and
 * connecting look it up there, so the controls must be built first. The rest handles closing,
 * locking, the preparer data and handing a composed document to the preview or to a sink set in
 * its place.
 */
#include "returns/federal/annualwindow.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/previewdialog.h"
#include "returns/common/prepframes.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::returns {

namespace {
constexpr int kRowStep = 330;
constexpr int kFieldWidth = 1600;
// Column 0 has the long line captions; column 1 the boxes beside them.
constexpr int kColumnLeft[] = {120, 7000};
// An edit starts 60 after its label: in column 0 at 120 + 5000 + 60 = 5180, ending at 6780, which
// clears column 1 at 7000.
constexpr int kLabelWidth[] = {5000, 2300};

ui::DisplayMask maskOf(FieldKind kind, int width) {
    switch (kind) {
    case FieldKind::Amount: return ui::DisplayMask::money(14, 2);
    case FieldKind::Date: return ui::DisplayMask::shortDate();
    case FieldKind::Phone: return ui::DisplayMask::phone();
    case FieldKind::Count: return ui::DisplayMask::digits(3);
    default: return ui::DisplayMask::text(width > 0 ? width : 40);
    }
}

// One sink for the whole program, empty until set; returned by reference so that the setter can
// replace it.
DocumentSink& sink() {
    static DocumentSink s;
    return s;
}
}  // namespace

// The vectors are parallel: index i describes the same field in each, so all must be as long as
// `names`.
void buildFieldControls(ui::Window* window, QTabWidget* tabs, const QStringList& pages,
                        const std::vector<QString>& names, const std::vector<QString>& captions,
                        const std::vector<int>& pageOf, const std::vector<int>& columnOf, const std::vector<int>& rowOf,
                        const std::vector<FieldKind>& kinds, const std::vector<int>& widths,
                        const std::vector<bool>& readOnly) {
    std::vector<QWidget*> pageWidgets;
    for (int i = 0; i < pages.size(); ++i)
        pageWidgets.push_back(ui::addTabPage(tabs, QStringLiteral("tab%1").arg(i), pages[i]));
    for (size_t i = 0; i < names.size(); ++i) {
        // at() throws for a page number that has no tab.
        QWidget* page = pageWidgets.at(static_cast<size_t>(pageOf[i]));
        const int column = columnOf[i] == 0 ? 0 : 1;
        const int left = kColumnLeft[column];
        const int top = 120 + rowOf[i] * kRowStep;
        std::vector<ui::ControlSpec> t;
        if (kinds[i] == FieldKind::Check) {
            t.push_back({names[i], ui::ControlKind::CheckBox, captions[i], {left, top, column == 0 ? 6700 : 4600, 285}});
        } else {
            // The prefix keeps the label's name apart from the edit, which owns the plain name
            // used for showing and reading.
            t.push_back({QStringLiteral("lbl_") + names[i], ui::ControlKind::Label, captions[i],
                         {left, top + 30, kLabelWidth[column], 285}});
            ui::ControlSpec e{names[i], ui::ControlKind::Edit, {}, {left + kLabelWidth[column] + 60, top, kFieldWidth, 285}};
            e.mask = maskOf(kinds[i], widths[i]);
            e.enabled = !readOnly[i];
            if (kinds[i] == FieldKind::Amount) e.align = ui::Align::Right;
            t.push_back(e);
        }
        ui::Controls built;
        ui::buildControls(page, t, built);
        // Each control is registered with the window too, since lookups by name go through the
        // window and not the tab page.
        for (auto it = built.all().begin(); it != built.all().end(); ++it) window->controls().add(it.key(), it.value());
    }
}

void showAmount(ui::Window* w, const QString& name, Money m) {
    w->control<ui::MaskedEdit>(name)->setValue(ui::moneyText(m, 2));
}
void showCheck(ui::Window* w, const QString& name, bool on) {
    QCheckBox* c = w->control<QCheckBox>(name);
    // Setting the box from code would otherwise emit toggled and run the callback of
    // onFieldsEdited while the form is being filled.
    const QSignalBlocker block(c);
    c->setChecked(on);
}
void showText(ui::Window* w, const QString& name, const QString& t) {
    if (auto* e = qobject_cast<ui::MaskedEdit*>(w->controls().find(name))) e->setValue(t);
    else if (auto* l = qobject_cast<QLabel*>(w->controls().find(name))) l->setText(t);
}
void showDate(ui::Window* w, const QString& name, const QDate& d) {
    w->control<ui::MaskedEdit>(name)->setValue(shortDateOrZeros(d.isValid() ? d : QDate()));
}
// Text that is no amount gives zero with *ok false, so `ok` is the one way to tell it from an
// entered zero. readFields stops there, with the fields before it already stored in the form.
Money readAmount(ui::Window* w, const QString& name, bool* ok) {
    const auto m = ui::moneyOfText(w->control<ui::MaskedEdit>(name)->text());
    if (ok) *ok = m.has_value();
    return m.value_or(Money());
}
bool readCheck(ui::Window* w, const QString& name) { return w->control<QCheckBox>(name)->isChecked(); }
QString readText(ui::Window* w, const QString& name) { return w->control<ui::MaskedEdit>(name)->value().trimmed(); }
// Unlike a bad amount, a date that cannot be parsed or that means no date is not reported; both
// come back as an invalid QDate.
QDate readDate(ui::Window* w, const QString& name) {
    const auto d = parseDateText(w->control<ui::MaskedEdit>(name)->text().trimmed());
    return d && !meansNoDate(*d) ? *d : QDate();
}

// editingFinished comes on Enter or loss of focus, not at each keystroke. With `w` as context, the
// connections end when the window is destroyed.
void onFieldsEdited(ui::Window* w, const std::vector<QString>& names, const std::function<void()>& changed) {
    for (const QString& n : names) {
        QWidget* c = w->controls().find(n);
        if (auto* e = qobject_cast<QLineEdit*>(c)) QObject::connect(e, &QLineEdit::editingFinished, w, changed);
        else if (auto* b = qobject_cast<QCheckBox*>(c)) QObject::connect(b, &QCheckBox::toggled, w, changed);
    }
}

std::vector<ui::ControlSpec> returnFrameControls(const QString& tabsName, const std::vector<FrameButton>& printButtons) {
    using ui::ControlKind;
    const ui::FontSpec bold{QStringLiteral("MS Sans Serif"), 8.25, true};
    std::vector<ui::ControlSpec> t{
        {QStringLiteral("lblHeading"), ControlKind::Label, {}, {120, 60, 8000, 285}, {}, bold},
        {QStringLiteral("lblStatus"), ControlKind::Label, {}, {8400, 60, 3400, 285}, {}, bold},
        {tabsName, ControlKind::Tabs, {}, {60, 420, 11820, 6900}},
        {QStringLiteral("cmdExtract"), ControlKind::Button, QStringLiteral("Reset"), {120, 7500, 1300, 405}},
        {QStringLiteral("cmdSave"), ControlKind::Button, QStringLiteral("Apply/Save"), {1560, 7500, 1300, 405}},
    };
    // Print buttons run rightward from 3000 and the lock box follows them. Two buttons of 1300 sit
    // at 3000 and 4440 and leave 5880, so the box starts at 5940. It is 2400 wide and cmdQuit
    // stays at 10500, so `left` may reach 8040 before the two overlap.
    int left = 3000;
    for (const FrameButton& b : printButtons) {
        t.push_back({b.name, ControlKind::Button, b.caption, {left, 7500, b.width, 405}});
        left += b.width + 140;
    }
    t.push_back({QStringLiteral("cbLocked"), ControlKind::CheckBox, QStringLiteral("Lock this copy as filed"),
                 {left + 60, 7560, 2400, 285}});
    t.push_back({QStringLiteral("cmdQuit"), ControlKind::Button, QStringLiteral("Exit/Close"), {10500, 7500, 1300, 405}});
    return t;
}

// cmdQuit and the print buttons are not in the list, so a locked copy can still be printed and
// closed. The three named controls must already be registered with the window.
void showLockedCopy(ui::Window* w, QWidget* tabs, QWidget* lockFrame, bool locked) {
    tabs->setVisible(!locked);
    lockFrame->setVisible(locked);
    for (const char* n : {"cmdExtract", "cmdSave", "cbLocked"}) w->controls().find(QString::fromLatin1(n))->setVisible(!locked);
}

// Saving without a question and the answer Save both give true; any other answer, or a plain
// close, gives false.
bool exitWantsSave(ui::Window* w, const CopyRules& rules, bool isNew, bool changed) {
    switch (exitAction(rules, isNew ? CopyState::New : CopyState::Working, changed)) {
    case ExitAction::SaveAndClose: return true;
    case ExitAction::Ask: return exitAnswer(ui::message(rules.saveChangesQuestion, w)) == ExitAnswer::Save;
    case ExitAction::Close: break;
    }
    return false;
}

bool readPrepValues(ui::Window* w, data::Database& db) {
    std::optional<data::Row> row;
    try {
        row = readOrStartPrepId(db, StarterRow::Designee, readStarterPrep());
    } catch (const data::DbError&) {
        // A PrepID table that cannot be read is as good as missing.
    }
    if (!row) {
        ui::message(QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"),
                    MsgStyle::Ok, w);
        return false;
    }
    // Reached only with a row in hand, so a failed read leaves the program-wide values as they
    // were.
    loadProgramPrepValues(programValues(), *row);
    return true;
}

void addPrepButtons(ui::Window* w, QWidget* page, int designeeLeft, int designeeTop, int preparerLeft,
                    int preparerTop, const std::function<void()>& refill) {
    ui::Controls built;
    ui::buildControls(page,
                      {{QStringLiteral("cmdTPSet"), ui::ControlKind::Button, QStringLiteral("Set/Reset"),
                        {designeeLeft, designeeTop, 1100, 300}},
                       {QStringLiteral("cmdPPSet"), ui::ControlKind::Button, QStringLiteral("Set/Reset"),
                        {preparerLeft, preparerTop, 1100, 300}}},
                      built);
    for (auto it = built.all().begin(); it != built.all().end(); ++it) w->controls().add(it.key(), it.value());
    // The frames receive a function that opens the database, not an open connection.
    auto* frames = new PrepFrames(w, 3000, 1200, [] { return data::Database::open(annualDatabaseFile()); });
    QObject::connect(w->control<QPushButton>(QStringLiteral("cmdTPSet")), &QPushButton::clicked, frames,
                     [frames] { frames->showDesignee(); });
    QObject::connect(w->control<QPushButton>(QStringLiteral("cmdPPSet")), &QPushButton::clicked, frames,
                     [frames] { frames->showPreparer(); });
    QObject::connect(frames, &PrepFrames::designeeSaved, w, refill);
    QObject::connect(frames, &PrepFrames::preparerSaved, w, refill);
}

// Setting an empty function brings the preview back.
void setAnnualDocumentSink(DocumentSink s) { sink() = std::move(s); }
void showAnnualDocument(const printing::Document& doc, QWidget* parent) {
    if (sink()) sink()(doc, parent);
    else printing::showPreview(doc, parent);
}

QString annualDatabaseFile() {
    return databaseLocation();
}

}  // namespace ovaft::returns
