/*
 * Hands a running operation's display calls to the wrapped backup front end and adds an optional
 * second progress line.
 */
#include "interchange/windowfrontend.h"

#include <QApplication>
#include <QLabel>

namespace ovaft::interchange {

WindowFrontEnd::WindowFrontEnd(QWidget* window, QLabel* headline, QLabel* progressText, QProgressBar* bar,
                               QWidget* action, QLabel* detailText)
    : window_(window), inner_(window, headline, progressText, bar, action), detail_(detailText) {}

void WindowFrontEnd::setProgressShown(bool shown) {
    if (detail_) detail_->setVisible(shown);
    inner_.setProgressShown(shown);
}

void WindowFrontEnd::setDetailText(const QString& t) {
    if (!detail_) return;
    detail_->setText(t);
    // Repaints in mid-operation; clicks and keys stay queued, so none can start a handler here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowFrontEnd::setFileDialog(const ui::FileDialogRequest& request) {
    // The request is copied because the chooser runs after this call returns.
    inner_.setFileChooser([request, this] { return ui::askForFile(request, window_); });
}

}  // namespace ovaft::interchange
