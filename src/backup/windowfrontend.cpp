/*
 * Carries an operation's messages and progress to the widgets of a window. Message boxes go
 * through ui::message(), while the headline and progress setters change a widget and then run the
 * event loop briefly, since the work keeps the handler busy. The busy flag ties show(), ask() and
 * setBusy() together, so that the hourglass is lifted for a box and put back after it.
 */
#include "backup/windowfrontend.h"

#include "ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace ovaft::backup {

WindowFrontEnd::WindowFrontEnd(QWidget* window, QLabel* headline, QLabel* progressText, QProgressBar* bar,
                               QWidget* action)
    : window_(window), headline_(headline), progressText_(progressText), bar_(bar), action_(action) {}

// An operation that ends early would otherwise leave the hourglass on for the whole application.
WindowFrontEnd::~WindowFrontEnd() { setBusy(false); }

void WindowFrontEnd::show(const Message& m) {
    // A box over the hourglass shows the normal pointer while it waits.
    if (busy_) QApplication::restoreOverrideCursor();
    ui::message(m.text, m.caption, m.style, window_);
    if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool WindowFrontEnd::ask(const Message& m) {
    if (busy_) QApplication::restoreOverrideCursor();
    const bool yes = ui::message(m.text, m.caption, m.style, window_) == ui::MsgResult::Yes;
    if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
}

void WindowFrontEnd::setHeadline(const QString& text) {
    headline_->setText(text);
    repaint();
}

void WindowFrontEnd::setBusy(bool busy) {
    // Qt stacks override cursors, so a second setBusy(true) would push one that a single restore
    // leaves behind.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void WindowFrontEnd::setActionVisible(bool visible) { action_->setVisible(visible); }

void WindowFrontEnd::setProgressShown(bool shown) {
    progressText_->setVisible(shown);
    bar_->setVisible(shown);
    repaint();
}

void WindowFrontEnd::setProgressText(const QString& text) {
    progressText_->setText(text);
    repaint();
}

void WindowFrontEnd::setProgressValue(int value) {
    bar_->setValue(std::clamp(value, 0, 100));
    repaint();
}

void WindowFrontEnd::setPathText(const QString& text) {
    if (pathSetter_) pathSetter_(text);
}

// The window is modal and the work runs in the handler: let the new texts show.
void WindowFrontEnd::repaint() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace ovaft::backup
