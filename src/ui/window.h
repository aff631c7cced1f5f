// The base of every window unit: a modal dialog of a fixed size in twips,
// built from a control table, with the unit's entry routine run before it
// shows. registerWindowClass() makes a unit openable through openWindow().
#pragma once

#include "ui/controls.h"
#include "ui/windowcall.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <any>
#include <stdexcept>
#include <type_traits>

class QMenuBar;

namespace ovaft::ui {

class Window : public QDialog {
    Q_OBJECT
public:
    explicit Window(const QString& unit, QWidget* parent = nullptr);

    const QString& unit() const { return unit_; }

    // The client area is `width` x `height` twips minus the frame a desktop
    // window draws around it (so a 10605 x 8200 window keeps its controls in
    // place); a menu bar, when the window has one, sits above the client area.
    void setTwipsSize(int width, int height);
    // The area controls are placed on (below the menu bar).
    QWidget* client() const { return client_; }
    // The window's menu bar, made on first use.
    QMenuBar* menuBar();

    // Builds a control table on the client area.
    void build(const std::vector<ControlSpec>& table) { buildControls(client_, table, controls_); }
    const Controls& controls() const { return controls_; }
    Controls& controls() { return controls_; }
    template <typename T>
    T* control(const QString& name) const { return controls_.get<T>(name); }

    // The caption every window takes from the program title.
    void setCaptionFromTitle();

    // The entry routine: fills the window before it is shown. It may call
    // closeWindow(), and the window then does not show at all.
    virtual void load() {}
    // Sets the close flag; a shown window closes once the handler returns.
    void closeWindow();
    bool closeRequested() const { return closeRequested_; }

    // The button Escape clicks (Exit/Close, typically), while it is enabled and
    // shown. Without one, Escape does nothing.
    void setEscapeButton(QAbstractButton* button) { escapeButton_ = button; }

    // load(), then modal until closed. Returns the QDialog result.
    int run();

    // Puts the tab order in layout order: top to bottom, left to right, each
    // frame's controls in the frame's place; then applyDocumentedTabOrder().
    // run() does this before the window first shows.
    void orderTabs();

signals:
    // Emitted when the window is about to show (after load), for tests that drive it.
    void aboutToShow();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The close box (or Alt+F4): true lets the window close. The default lets it.
    virtual bool closeBoxPressed() { return true; }
    // A window whose controls have a documented tab order of their own sets it
    // here; it then stands over the layout order.
    virtual void applyDocumentedTabOrder() {}
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeClient();
    int menuHeight() const;
    QString unit_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QSize clientSize_;
    Controls controls_;
    bool closeRequested_ = false;
    bool running_ = false;
    bool tabsOrdered_ = false;
    QPointer<QAbstractButton> escapeButton_;
};

// Registers `unit` as opened by making a W and running it. W is constructed
// as W(Values* values, QWidget* parent) — or W(QWidget* parent) when Values
// is void — so the window reads and writes the opener's values directly.
template <typename W, typename Values = void>
void registerWindowClass(const QString& unit) {
    registerWindow(unit, [unit](const QString&, std::any values, QWidget* parent) {
        if constexpr (std::is_void_v<Values>) {
            W window(parent);
            window.run();
        } else {
            Values* v = nullptr;
            if (values.has_value()) {
                if (auto p = std::any_cast<Values*>(&values)) v = *p;
                else throw std::logic_error(("window " + unit + " opened with values of another kind").toStdString());
            }
            if (!v) throw std::logic_error(("window " + unit + " needs its values").toStdString());
            W window(v, parent);
            window.run();
        }
    });
}

}  // namespace ovaft::ui
