#include "ui/window.h"

#include "core/programvalues.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ovaft::ui {

namespace {
// What a desktop window's frame takes from its outer size: borders on both
// sides and the caption bar.
constexpr int kFrameWidthPx = 8;
constexpr int kFrameHeightPx = 31;
// Widgets that take typed text: Enter there is the field's own business.
bool takesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

// The widgets Tab stops at below `root`, in layout order.
void collectTabStops(QWidget* root, std::vector<QWidget*>& into) {
    std::vector<QWidget*> children;
    for (QObject* o : root->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Controls whose tops are this close stand on one line and go left to right.
    constexpr int kSameLinePx = 8;
    for (std::size_t i = 0; i < children.size();) {
        std::size_t j = i + 1;
        while (j < children.size() && children[j]->y() - children[i]->y() <= kSameLinePx) ++j;
        std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(i), children.begin() + static_cast<std::ptrdiff_t>(j),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        i = j;
    }
    for (QWidget* w : children) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            into.push_back(tabs);
            for (int p = 0; p < tabs->count(); ++p) collectTabStops(tabs->widget(p), into);
        } else if (w->focusPolicy() & Qt::TabFocus) {
            into.push_back(w);
        } else {
            collectTabStops(w, into);
        }
    }
}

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

void Window::orderTabs() {
    std::vector<QWidget*> stops;
    collectTabStops(client_, stops);
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
    applyDocumentedTabOrder();
    tabsOrdered_ = true;
}

int Window::run() {
    closeRequested_ = false;
    load();
    if (closeRequested_) return QDialog::Rejected;
    if (!tabsOrdered_) orderTabs();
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused push button is pressed by Enter; in a field that takes text
        // Enter does what that field does with it and presses nothing else.
        QWidget* focused = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focused)) {
            if (button->isEnabled() && button->isVisibleTo(this)) button->click();
            event->accept();
            return;
        }
        if (takesText(focused)) {
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ovaft::ui
