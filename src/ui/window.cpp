#include "ui/window.h"

#include "core/programvalues.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

namespace ovaft::ui {

namespace {
// What a desktop window's frame takes from its outer size: borders on both
// sides and the caption bar.
constexpr int kFrameWidthPx = 8;
constexpr int kFrameHeightPx = 31;
}  // namespace

Window::Window(const QString& unit, QWidget* parent) : QDialog(parent), unit_(unit), client_(new QWidget(this)) {
    setObjectName(unit);
    client_->setObjectName(QStringLiteral("client"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(toFont(FontSpec{}));
}

void Window::setTwipsSize(int width, int height) {
    clientSize_ = QSize(std::max(1, twipsToPixels(width) - kFrameWidthPx), std::max(1, twipsToPixels(height) - kFrameHeightPx));
    placeClient();
}

QMenuBar* Window::menuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setObjectName(QStringLiteral("menuBar"));
        menuBar_->setNativeMenuBar(false);
        // The bar's height is known once it has menus: place the client again then.
        menuBar_->installEventFilter(this);
        placeClient();
    }
    return menuBar_;
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar_ && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved ||
                                event->type() == QEvent::FontChange)) {
        placeClient();
        QTimer::singleShot(0, this, &Window::placeClient);  // once the bar has taken the change
    }
    return QDialog::eventFilter(watched, event);
}

int Window::menuHeight() const {
    if (!menuBar_) return 0;
    // Before the bar has laid out its first menu its size hint is still empty.
    return std::max(menuBar_->sizeHint().height(), menuBar_->fontMetrics().height() + 8);
}

void Window::placeClient() {
    const int top = menuHeight();
    if (clientSize_.isValid()) {
        setFixedSize(clientSize_.width(), clientSize_.height() + top);
    }
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), top);
    client_->setGeometry(0, top, width(), height() - top);
}

void Window::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int top = menuHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), top);
    client_->setGeometry(0, top, width(), height() - top);
}

void Window::setCaptionFromTitle() { setWindowTitle(programValues().programTitle); }

void Window::closeWindow() {
    closeRequested_ = true;
    if (running_) done(QDialog::Accepted);
}

int Window::run() {
    closeRequested_ = false;
    load();
    if (closeRequested_) return QDialog::Rejected;
    running_ = true;
    emit aboutToShow();
    // The flag may have been set by a handler of aboutToShow.
    const int result = closeRequested_ ? QDialog::Accepted : exec();
    running_ = false;
    return result;
}

void Window::closeEvent(QCloseEvent* event) {
    if (closeRequested_ || closeBoxPressed()) {
        closeRequested_ = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void Window::keyPressEvent(QKeyEvent* event) {
    // Escape closes a window only where a window gives a button that role.
    if (event->key() == Qt::Key_Escape) {
        if (event->modifiers() == Qt::NoModifier && escapeButton_ && escapeButton_->isEnabled() &&
            escapeButton_->isVisibleTo(this)) {
            escapeButton_->click();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ovaft::ui
