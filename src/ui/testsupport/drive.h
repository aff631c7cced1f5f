// Finding and driving a window's controls by their documented names, as a
// user would: click, type and leave a field, choose, and act on the next
// modal window once it shows.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;

namespace ovaft::ui::test {

// The control `name` below `root` as a T; fails the test (and returns
// nullptr) when there is none of that kind.
QWidget* control(const QWidget* root, const QString& name);
template <typename T>
T* controlAs(const QWidget* root, const QString& name) {
    return qobject_cast<T*>(control(root, name));
}

// Clicks a button, check box or option button, or triggers a menu item.
// Fails the test when the control is missing, hidden or disabled.
void click(const QWidget* root, const QString& name);
// Types into a text field (or an editable list) and leaves it, so the
// field's leave handler and mask run.
void setText(const QWidget* root, const QString& name, const QString& text);
// The shown text of a text field, label, button, check box or list.
QString text(const QWidget* root, const QString& name);
bool isChecked(const QWidget* root, const QString& name);
bool isEnabled(const QWidget* root, const QString& name);
bool isVisible(const QWidget* root, const QString& name);
// Selects item `index` of a list or combo box (as the user would).
void choose(const QWidget* root, const QString& name, int index);

// Runs `action` on the next modal window that shows after this call (the
// window a handler is about to open), from inside that window's loop. Fails
// the test when none shows within `timeoutMs`.
void whenModalShows(std::function<void(QWidget* window)> action, int timeoutMs = 5000);
// Closes a window with its close box.
void closeWithCloseBox(QWidget* window);

}  // namespace ovaft::ui::test
