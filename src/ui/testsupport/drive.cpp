/*
 * Lets a test act on a window through control names, reporting each failed lookup or refused
 * action as a gtest failure. The failures are non-fatal, so a helper returns to the test, with an
 * empty or false result where it has one. Names are resolved afresh on each call, so nothing is
 * cached between calls. Modal windows block their opener, so whenModalShows() has to be armed
 * before the call that opens one.
 */
#include "ui/testsupport/drive.h"

#include "ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace ovaft::ui::test {

QWidget* control(const QWidget* root, const QString& name) {
    QWidget* w = findControl(root, name);
    if (!w) ADD_FAILURE() << "no control named " << name.toStdString();
    return w;
}

void click(const QWidget* root, const QString& name) {
    // findControl() is used directly because control() would already fail the test before the menu
    // items are searched.
    if (QWidget* w = findControl(root, name)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b) {
            ADD_FAILURE() << name.toStdString() << " is not a button";
            return;
        }
        // Visibility is measured against the window, so this also works while the window itself is
        // not yet shown. QAbstractButton::click() silently ignores a disabled button, which would
        // let a test pass without having clicked.
        if (!b->isEnabled() || !b->isVisibleTo(b->window())) {
            ADD_FAILURE() << name.toStdString() << " cannot be clicked (disabled or hidden)";
            return;
        }
        b->click();
        return;
    }
    if (QAction* a = findMenuItem(root, name)) {
        if (!a->isEnabled()) {
            ADD_FAILURE() << "menu item " << name.toStdString() << " is disabled";
            return;
        }
        a->trigger();
        return;
    }
    ADD_FAILURE() << "no control or menu item named " << name.toStdString();
}

void setText(const QWidget* root, const QString& name, const QString& value) {
    QWidget* w = control(root, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->isEnabled() || e->isReadOnly()) {
            ADD_FAILURE() << name.toStdString() << " cannot be typed into";
            return;
        }
        e->setText(value);
        // QLineEdit::setText() does not emit editingFinished, so it is emitted by hand to run the
        // leave handler.
        emit e->editingFinished();
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
        // A value that matches an item selects it, so the index follows; any other value changes
        // just the edit text and leaves the index alone.
        const int i = c->findText(value);
        if (i >= 0) c->setCurrentIndex(i);
        else c->setEditText(value);
        if (c->lineEdit()) emit c->lineEdit()->editingFinished();
    } else if (w) {
        ADD_FAILURE() << name.toStdString() << " takes no text";
    }
}

QString text(const QWidget* root, const QString& name) {
    QWidget* w = control(root, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    // A list without a current row reads as an empty string.
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
    // Reached for a missing control, already reported by control(), and for a kind without a
    // readable text, which is not reported.
    return {};
}

bool isChecked(const QWidget* root, const QString& name) {
    auto* b = qobject_cast<QAbstractButton*>(findControl(root, name));
    if (b) return b->isChecked();
    if (QAction* a = findMenuItem(root, name)) return a->isChecked();
    ADD_FAILURE() << "no check box, option or menu item named " << name.toStdString();
    return false;
}

bool isEnabled(const QWidget* root, const QString& name) {
    QWidget* w = control(root, name);
    return w && w->isEnabled();
}

bool isVisible(const QWidget* root, const QString& name) {
    QWidget* w = control(root, name);
    // A control on a hidden page or frame counts as hidden, while one in a window that has not
    // been shown yet can still count as visible.
    return w && w->isVisibleTo(w->window());
}

void choose(const QWidget* root, const QString& name, int index) {
    QWidget* w = control(root, name);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which Qt keeps for user choices. Emitting it
        // here also reaches handlers when index was already current.
        emit c->activated(index);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->setCurrentRow(index);
    } else if (w) {
        ADD_FAILURE() << name.toStdString() << " is not a list";
    }
}

void whenModalShows(std::function<void(QWidget*)> action, int timeoutMs) {
    // A modal window that is already up must not be taken for the new one. QPointer turns null if
    // that window is destroyed, so a later window at the same address is still recognised.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer();
    // Shared, because the lambda's own copies are const and the count has to survive from one tick
    // to the next.
    auto waited = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, action, waited, timeoutMs] {
        QWidget* now = QApplication::activeModalWidget();
        if (now && now != before.data() && now->isVisible()) {
            // The timer is stopped before the action runs: the action may start an event loop of
            // its own, where another tick could run it a second time.
            timer->stop();
            timer->deleteLater();
            action(now);
            return;
        }
        *waited += 5;
        // Ticks are counted, not clock time: with 5000 the failure comes at tick 1001, when waited
        // reaches 5005, and a busy event loop stretches the real wait.
        if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no window showed within " << timeoutMs << " ms";
        }
    });
    timer->start();
}

void closeWithCloseBox(QWidget* window) {
    // close() sends a close event, so a Window can still refuse through closeBoxPressed().
    if (window) window->close();
}

}  // namespace ovaft::ui::test
