// What the three annual return windows share on screen: their fields as a
// table (name, caption, tab page, place, and which member of the form it
// shows), built on the tab pages, filled from the form and read back.
#pragma once

#include "printing/document.h"
#include "data/database.h"
#include "returns/common/returncopy.h"
#include "ui/masks.h"
#include "ui/window.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class QTabWidget;

namespace ovaft::returns {

enum class FieldKind { Amount, Check, Text, Date, Count, Phone };

template <typename F>
struct FormField {
    QString name;     // the control name (io3, cb4a, ...)
    QString caption;  // the label beside it
    int page = 0;     // tab page
    int column = 0;   // 0 or 1
    int row = 0;
    FieldKind kind = FieldKind::Amount;
    std::function<Money&(F&)> amount = {};
    std::function<bool&(F&)> check = {};
    std::function<QString&(F&)> text = {};
    std::function<QDate&(F&)> date = {};
    std::function<int&(F&)> count = {};
    bool readOnly = false;  // derived lines
    int width = 0;          // Text: characters
};

// One row of a form's field table: FORM_AMOUNT(Form940, "io3", "3. Total payments", page, column, row, f.line3, false).
#define FORM_AMOUNT(Form, n, c, p, col, r, expr, ro)                                                              \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Amount,                      \
            [](Form& f) -> Money& { return expr; }, {}, {}, {}, {}, ro                                             \
    }
#define FORM_CHECK(Form, n, c, p, col, r, expr)                                                                   \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Check, {},                   \
            [](Form& f) -> bool& { return expr; }                                                                  \
    }
#define FORM_TEXT(Form, n, c, p, col, r, expr, w)                                                                 \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Text, {}, {},                \
            [](Form& f) -> QString& { return expr; }, {}, {}, false, w                                             \
    }
#define FORM_PHONE(Form, n, c, p, col, r, expr)                                                                   \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Phone, {}, {},               \
            [](Form& f) -> QString& { return expr; }                                                               \
    }
#define FORM_DATE(Form, n, c, p, col, r, expr)                                                                    \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Date, {}, {}, {},            \
            [](Form& f) -> QDate& { return expr; }                                                                 \
    }
#define FORM_COUNT(Form, n, c, p, col, r, expr)                                                                   \
    ::ovaft::returns::FormField<Form> {                                                                            \
        QStringLiteral(n), QStringLiteral(c), p, col, r, ::ovaft::returns::FieldKind::Count, {}, {}, {}, {},       \
            [](Form& f) -> int& { return expr; }                                                                   \
    }

// The designee's fields (check, name, phone, PIN) and the signer's (check,
// name, title, date, phone) that every annual return shows in column 0 of
// `page`, from `row` on; the form names their check boxes and captions.
template <typename F>
void appendDesigneeAndSigner(std::vector<FormField<F>>& v, int page, int row, const QString& designeeCaption,
                             const QString& signerCheck, const QString& signerCaption) {
    using K = FieldKind;
    v.push_back({QStringLiteral("cbTPYN"), designeeCaption, page, 0, row, K::Check, {},
                 [](F& f) -> bool& { return f.parties.designee.on; }});
    v.push_back({QStringLiteral("ioTPName"), QStringLiteral("Designee's name"), page, 0, row + 1, K::Text, {}, {},
                 [](F& f) -> QString& { return f.parties.designee.name; }, {}, {}, false, 20});
    v.push_back({QStringLiteral("ioTPPhone"), QStringLiteral("Phone"), page, 0, row + 2, K::Phone, {}, {},
                 [](F& f) -> QString& { return f.parties.designee.phone; }});
    v.push_back({QStringLiteral("ioTPPIN"), QStringLiteral("Personal identification number (PIN)"), page, 0, row + 3,
                 K::Text, {}, {}, [](F& f) -> QString& { return f.parties.designee.pin; }, {}, {}, false, 5});
    v.push_back({signerCheck, signerCaption, page, 0, row + 4, K::Check, {},
                 [](F& f) -> bool& { return f.parties.signer.on; }});
    v.push_back({QStringLiteral("ioName"), QStringLiteral("Print your name here"), page, 0, row + 5, K::Text, {}, {},
                 [](F& f) -> QString& { return f.parties.signer.name; }, {}, {}, false, 20});
    v.push_back({QStringLiteral("ioTitle"), QStringLiteral("Print your title here"), page, 0, row + 6, K::Text, {}, {},
                 [](F& f) -> QString& { return f.parties.signer.title; }, {}, {}, false, 20});
    v.push_back({QStringLiteral("ioSigDate"), QStringLiteral("Date"), page, 0, row + 7, K::Date, {}, {}, {},
                 [](F& f) -> QDate& { return f.parties.signer.date; }});
    v.push_back({QStringLiteral("ioPhone"), QStringLiteral("Best daytime phone"), page, 0, row + 8, K::Phone, {}, {},
                 [](F& f) -> QString& { return f.parties.signer.phone; }});
}

// Builds each field's label and control on its tab page.
void buildFieldControls(ui::Window* window, QTabWidget* tabs, const QStringList& pages,
                        const std::vector<QString>& names, const std::vector<QString>& captions,
                        const std::vector<int>& pageOf, const std::vector<int>& columnOf, const std::vector<int>& rowOf,
                        const std::vector<FieldKind>& kinds, const std::vector<int>& widths,
                        const std::vector<bool>& readOnly);

template <typename F>
void buildFields(ui::Window* window, QTabWidget* tabs, const QStringList& pages, const std::vector<FormField<F>>& fields) {
    std::vector<QString> names, captions;
    std::vector<int> pageOf, columnOf, rowOf, widths;
    std::vector<FieldKind> kinds;
    std::vector<bool> readOnly;
    for (const FormField<F>& f : fields) {
        names.push_back(f.name);
        captions.push_back(f.caption);
        pageOf.push_back(f.page);
        columnOf.push_back(f.column);
        rowOf.push_back(f.row);
        kinds.push_back(f.kind);
        widths.push_back(f.width);
        readOnly.push_back(f.readOnly);
    }
    buildFieldControls(window, tabs, pages, names, captions, pageOf, columnOf, rowOf, kinds, widths, readOnly);
}

// Shown text of one field / its value.
void showAmount(ui::Window* w, const QString& name, Money m);
void showCheck(ui::Window* w, const QString& name, bool on);
void showText(ui::Window* w, const QString& name, const QString& t);
void showDate(ui::Window* w, const QString& name, const QDate& d);
Money readAmount(ui::Window* w, const QString& name, bool* ok);
bool readCheck(ui::Window* w, const QString& name);
QString readText(ui::Window* w, const QString& name);
QDate readDate(ui::Window* w, const QString& name);

template <typename F>
void fillFields(ui::Window* w, const std::vector<FormField<F>>& fields, F& form) {
    for (const FormField<F>& f : fields) {
        switch (f.kind) {
        case FieldKind::Amount: showAmount(w, f.name, f.amount(form)); break;
        case FieldKind::Check: showCheck(w, f.name, f.check(form)); break;
        case FieldKind::Text:
        case FieldKind::Phone: showText(w, f.name, f.text(form)); break;
        case FieldKind::Date: showDate(w, f.name, f.date(form)); break;
        case FieldKind::Count: showText(w, f.name, QString::number(f.count(form))); break;
        }
    }
}

// Reads the editable fields into the form; false (and the field named in
// `bad`) when an amount is not a number.
template <typename F>
bool readFields(ui::Window* w, const std::vector<FormField<F>>& fields, F& form, QString* bad = nullptr) {
    for (const FormField<F>& f : fields) {
        if (f.readOnly) continue;
        switch (f.kind) {
        case FieldKind::Amount: {
            bool ok = true;
            const Money m = readAmount(w, f.name, &ok);
            if (!ok) {
                if (bad) *bad = f.caption;
                return false;
            }
            f.amount(form) = m;
            break;
        }
        case FieldKind::Check: f.check(form) = readCheck(w, f.name); break;
        case FieldKind::Text:
        case FieldKind::Phone: f.text(form) = readText(w, f.name); break;
        case FieldKind::Date: f.date(form) = readDate(w, f.name); break;
        case FieldKind::Count: f.count(form) = readText(w, f.name).toInt(); break;
        }
    }
    return true;
}

// Calls `changed` when the user leaves an edited field or ticks a box.
void onFieldsEdited(ui::Window* w, const std::vector<QString>& names, const std::function<void()>& changed);

// The frame every annual return window has: heading and status labels, the
// tabs, Reset, Apply/Save, the form's own print buttons, the lock box and
// Exit/Close, in one row along the bottom.
struct FrameButton {
    QString name;
    QString caption;
    int width = 1300;
};
std::vector<ui::ControlSpec> returnFrameControls(const QString& tabsName, const std::vector<FrameButton>& printButtons);
// A locked copy shows only its lock frame and the print buttons.
void showLockedCopy(ui::Window* w, QWidget* tabs, QWidget* lockFrame, bool locked);
// What Exit/Close does under the form's copy rules; true when the copy is to be saved.
bool exitWantsSave(ui::Window* w, const CopyRules& rules, bool isNew, bool changed);

// The PrepID step of opening: the row (started with the starter values when
// missing) into the program-wide values. False, after " Database table
// missing for Preparer ID", when there is no row to be had.
bool readPrepValues(ui::Window* w, data::Database& db);
// The "Set/Reset" buttons beside the designee and the paid preparer (cmdTPSet,
// cmdPPSet on `page`, at the rows given in twips), and the two frames they
// open; `refill` runs after either frame saved.
void addPrepButtons(ui::Window* w, QWidget* page, int designeeLeft, int designeeTop, int preparerLeft,
                    int preparerTop, const std::function<void()>& refill);

// Where the windows hand a composed job: the preview, or a test's sink.
using DocumentSink = std::function<void(const printing::Document&, QWidget*)>;
void setAnnualDocumentSink(DocumentSink sink);
void showAnnualDocument(const printing::Document& doc, QWidget* parent);

// The program's database file in the working folder.
QString annualDatabaseFile();

}  // namespace ovaft::returns
