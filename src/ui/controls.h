// Control tables: a window's controls as a small declarative table (name,
// kind, caption, position in twips, font), built by one helper. Every control
// carries its documented name as objectName(), so handlers, tests and
// screenshots find `cmdGo` by name.
#pragma once

#include "ui/masks.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <stdexcept>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QProgressBar;
class QLabel;
class QTabWidget;

namespace ovaft::ui {

// ------------------------------------------------------------------ geometry
// Twips to pixels: 15 twips a pixel at 96 DPI, scaled by the logical DPI.
int twipsToPixels(int twips, qreal logicalDpi);
// The same at the primary screen's logical DPI (96 when there is no screen).
int twipsToPixels(int twips);
qreal screenLogicalDpi();

struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
};
QRect pixelRect(const Twips& t);

// ------------------------------------------------------------------ fonts
// The family that stands in for a documented one: "MS Sans Serif" and "Arial"
// -> "Liberation Sans", "Times New Roman" -> "Liberation Serif", "Courier New"
// -> "Liberation Mono"; any other family is kept.
QString substituteFontFamily(const QString& family);

struct FontSpec {
    QString family = QStringLiteral("MS Sans Serif");
    qreal points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The Qt font for a documented font (family substituted, same size).
QFont toFont(const FontSpec& spec);
inline FontSpec arialBold(qreal points) { return {QStringLiteral("Arial"), points, true}; }

// ------------------------------------------------------------------ tables
enum class ControlKind {
    Label,     // QLabel
    Button,    // QPushButton
    Edit,      // MaskedEdit (mask below; a plain text box when none)
    CheckBox,  // QCheckBox
    Option,    // QRadioButton (options with the same parent are exclusive)
    Combo,     // QComboBox (editable when `editable`), `items` added
    List,      // QListWidget, `items` added
    Group,     // QGroupBox with the caption as title; a parent for others
    Panel,     // plain QWidget (a band or a container without a border)
    Picture,   // QLabel showing `picture` (a resource or file path)
    Grid,      // ui::Grid
    Tabs,      // QTabWidget
    Progress,  // QProgressBar 0..100
};

enum class Align { Left, Center, Right };

struct ControlSpec {
    QString name;
    ControlKind kind = ControlKind::Label;
    QString caption;
    Twips at;
    QString parent;  // name of the containing Group/Panel; empty for the window
    FontSpec font = {};
    Align align = Align::Left;
    bool visible = true;
    bool enabled = true;
    QColor background = {};  // invalid: the default
    DisplayMask mask = {};   // Edit
    QStringList items = {};  // Combo, List
    bool editable = false;   // Combo
    QString picture = {};    // Picture
    bool isDefault = false;  // Button: Enter presses it
};

// The controls one build made, by name.
class Controls {
public:
    QWidget* find(const QString& name) const { return byName_.value(name, nullptr); }
    // The control `name`, which must exist and be a T (a programming error otherwise).
    template <typename T>
    T* get(const QString& name) const {
        T* w = qobject_cast<T*>(find(name));
        if (!w) throw std::logic_error(("no control " + name + " of the asked kind").toStdString());
        return w;
    }
    void add(const QString& name, QWidget* w) { byName_.insert(name, w); }
    const QHash<QString, QWidget*>& all() const { return byName_; }

private:
    QHash<QString, QWidget*> byName_;
};

// Builds the table's controls on `window` in table order; a control whose
// parent is named goes into that Group/Panel, positioned inside it. Adds the
// built controls to `into` and returns them.
Controls& buildControls(QWidget* window, const std::vector<ControlSpec>& table, Controls& into);

// A child control by objectName anywhere below `root` (nullptr when none).
QWidget* findControl(const QWidget* root, const QString& name);

// ------------------------------------------------------------------ menus
// A menu with its documented name; items get theirs. Check marks are the
// action's checked state (setChecked / isChecked).
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& title);
QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& title);
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& text, bool checkable = false,
                     bool checked = false);
// Marks `chosen` and unmarks the others of the group.
void markOnly(QAction* chosen, std::initializer_list<QAction*> group);
// A menu item by name anywhere in the window's menus (nullptr when none).
QAction* findMenuItem(const QWidget* root, const QString& name);

// ------------------------------------------------------------------ tab pages
// Adds a page named `name` with the tab title `title` and returns it.
QWidget* addTabPage(QTabWidget* tabs, const QString& name, const QString& title);

// ------------------------------------------------------------------ progress
// A progress bar (0 to 100) with its text label, shown and hidden together.
class Progress {
public:
    Progress(QProgressBar* bar, QLabel* label) : bar_(bar), label_(label) {}
    void show(const QString& text = {});
    void set(int percent, const QString& text);
    void set(int percent);
    void hide();
    int value() const;
    QString text() const;

private:
    QProgressBar* bar_;
    QLabel* label_;
};

// ------------------------------------------------------------------ busy pointer
// The hourglass while a handler works; nests, and is put back on every way out.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace ovaft::ui
