/*
 * Turns tables of control descriptions into live Qt widgets, and supplies the menu, tab page,
 * progress and wait-cursor helpers that go with them. buildControls walks a table in order: it
 * looks up the parent, has makeControl create the widget, applies name, font, place, colour and
 * state, and then registers it, so a container's row must come before the rows placed inside it.
 * Positions pass from twips to pixels at the screen's DPI, and fonts pass through the family
 * substitution. Widgets belong to their Qt parents; Controls holds plain pointers to them by name.
 */
#include "ui/controls.h"

#include "ui/grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <cmath>

namespace ovaft::ui {

// Rounds to the nearest pixel, not down: 100 twips at 96 DPI is 6.67 and gives 7; 1000 twips at
// 120 DPI is 83.33 and gives 83.
int twipsToPixels(int twips, qreal logicalDpi) {
    // 1440 twips an inch: at 96 DPI that is 15 twips a pixel.
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

qreal screenLogicalDpi() {
    if (QGuiApplication::instance()) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
    }
    return 96.0;
}

int twipsToPixels(int twips) { return twipsToPixels(twips, screenLogicalDpi()); }

// Each of the four numbers is rounded on its own, so edges can differ by a pixel from a rounded
// sum: at 96 DPI, left 100 and width 100 give 7 + 7 = 14, while 200 twips alone give 13.
QRect pixelRect(const Twips& t) {
    const qreal dpi = screenLogicalDpi();
    return QRect(twipsToPixels(t.left, dpi), twipsToPixels(t.top, dpi), twipsToPixels(t.width, dpi),
                 twipsToPixels(t.height, dpi));
}

// Matching ignores case and surrounding blanks; a family without a substitute is returned exactly
// as it was passed.
QString substituteFontFamily(const QString& family) {
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("ms sans serif") || f == QLatin1String("arial") || f == QLatin1String("microsoft sans serif"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("times new roman")) return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new")) return QStringLiteral("Liberation Mono");
    return family;
}

QFont toFont(const FontSpec& spec) {
    QFont font(substituteFontFamily(spec.family));
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

namespace {

Qt::Alignment alignmentOf(Align a) {
    switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget* makeControl(const ControlSpec& s, QWidget* parent) {
    switch (s.kind) {
    case ControlKind::Label: {
        auto* l = new QLabel(s.caption, parent);
        l->setAlignment(alignmentOf(s.align) | Qt::AlignTop);
        l->setWordWrap(true);
        return l;
    }
    case ControlKind::Button: {
        auto* b = new QPushButton(s.caption, parent);
        // In a dialog an auto-default button takes over Enter when it gets the focus; with that
        // off, Enter stays with the button marked isDefault.
        b->setAutoDefault(false);
        b->setDefault(s.isDefault);
        return b;
    }
    case ControlKind::Edit: {
        auto* e = new MaskedEdit(s.mask, parent);
        e->setText(s.caption);
        // Left leaves the edit's own alignment untouched.
        if (s.align != Align::Left) e->setAlignment(alignmentOf(s.align));
        return e;
    }
    case ControlKind::CheckBox: return new QCheckBox(s.caption, parent);
    case ControlKind::Option: return new QRadioButton(s.caption, parent);
    case ControlKind::Combo: {
        auto* c = new QComboBox(parent);
        c->setEditable(s.editable);
        c->addItems(s.items);
        return c;
    }
    case ControlKind::List: {
        auto* l = new QListWidget(parent);
        l->addItems(s.items);
        return l;
    }
    case ControlKind::Group: return new QGroupBox(s.caption, parent);
    case ControlKind::Panel: return new QWidget(parent);
    case ControlKind::Picture: {
        auto* l = new QLabel(parent);
        if (!s.picture.isEmpty()) {
            QPixmap pm(s.picture);
            // A picture that cannot be loaded leaves the label blank without an error. Otherwise
            // it is fitted into the box with its proportions kept: a 200 x 100 image in a 100 x
            // 100 box is drawn 100 x 50.
            if (!pm.isNull()) l->setPixmap(pm.scaled(pixelRect(s.at).size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    case ControlKind::Grid: return new Grid(parent);
    case ControlKind::Tabs: return new QTabWidget(parent);
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        return p;
    }
    }
    return new QWidget(parent);
}

}  // namespace

// An unknown parent throws std::logic_error; the controls made before it stay on the window and in
// `into`. Because `into` may already hold controls from an earlier build, a table can also place
// its rows inside those. When a name occurs twice, both widgets exist but lookups return the later
// one.
Controls& buildControls(QWidget* window, const std::vector<ControlSpec>& table, Controls& into) {
    for (const ControlSpec& s : table) {
        QWidget* parent = window;
        if (!s.parent.isEmpty()) {
            parent = into.find(s.parent);
            if (!parent) throw std::logic_error(("control " + s.name + " names an unknown parent " + s.parent).toStdString());
        }
        QWidget* w = makeControl(s, parent);
        w->setObjectName(s.name);
        w->setFont(toFont(s.font));
        w->setGeometry(pixelRect(s.at));
        // The wrapped height depends on both font and width, so this check has to follow setFont
        // and setGeometry. Masking to the horizontal part drops the vertical-centre flag that
        // alignmentOf adds.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap() && l->heightForWidth(l->width()) > l->height()) {
            // Text that needs more lines than the box holds keeps its first lines rather than being centred.
            l->setAlignment((l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        }
        if (s.background.isValid()) {
            // A child widget does not paint its own background unless told to. The colour goes
            // into both the Window and the Button role because different widgets draw from
            // different roles.
            w->setAutoFillBackground(true);
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, s.background);
            pal.setColor(QPalette::Button, s.background);
            w->setPalette(pal);
        }
        w->setEnabled(s.enabled);
        w->setVisible(s.visible);
        into.add(s.name, w);
    }
    return into;
}

// Searches below `root` only; `root` itself is not a match.
QWidget* findControl(const QWidget* root, const QString& name) {
    if (!root) return nullptr;
    return root->findChild<QWidget*>(name);
}

QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    // The menu's own action carries the same name, so findMenuItem can return the entry that opens
    // the menu.
    m->menuAction()->setObjectName(name);
    return m;
}

QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& title) {
    QMenu* m = menu->addMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& text, bool checkable, bool checked) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    // The action has to be checkable before a check mark can take effect.
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

// Null entries are skipped. With a null `chosen`, or one outside the group, every action of the
// group ends up unmarked.
void markOnly(QAction* chosen, std::initializer_list<QAction*> group) {
    for (QAction* a : group) {
        if (!a) continue;
        a->setCheckable(true);
        a->setChecked(a == chosen);
    }
}

QAction* findMenuItem(const QWidget* root, const QString& name) {
    if (!root) return nullptr;
    for (QMenu* m : root->findChildren<QMenu*>()) {
        for (QAction* a : m->actions())
            if (a->objectName() == name) return a;
    }
    // Reached for actions listed in no QMenu, such as a menu bar title's own action, which is a
    // child of its menu.
    return root->findChild<QAction*>(name);
}

QWidget* addTabPage(QTabWidget* tabs, const QString& name, const QString& title) {
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, title);
    return page;
}

// The bar goes back to 0 before it appears, so the value of an earlier run is not shown. Either
// the bar or the label may be null.
void Progress::show(const QString& text) {
    if (bar_) {
        bar_->setValue(0);
        bar_->show();
    }
    if (label_) {
        label_->setText(text);
        label_->show();
    }
}

void Progress::set(int percent, const QString& text) {
    set(percent);
    if (label_) label_->setText(text);
}

// Values outside the range are clamped, so 130 shows as 100. Pending events are then run so that
// the bar repaints while the caller is still busy; clicks and keys stay queued until later, but
// timers and other events do run inside this call, and the caller must be ready for that.
void Progress::set(int percent) {
    if (bar_) bar_->setValue(std::clamp(percent, 0, 100));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Progress::hide() {
    if (bar_) bar_->hide();
    if (label_) label_->hide();
}

int Progress::value() const { return bar_ ? bar_->value() : 0; }
QString Progress::text() const { return label_ ? label_->text() : QString(); }

// Qt keeps override cursors on a stack, so nested objects each push one and pop one. Without a
// QApplication, as in a console run, nothing is pushed.
BusyPointer::BusyPointer() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Tests the same condition as the constructor to keep pushes and pops paired; the application
// object must therefore outlive this one.
BusyPointer::~BusyPointer() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
}

}  // namespace ovaft::ui
