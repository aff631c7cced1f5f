#include "interchange/windowfrontend.h"

#include <QApplication>
#include <QDir>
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
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowFrontEnd::setFileDialog(const ui::FileDialogRequest& request) {
    inner_.setFileChooser([request, this] { return ui::askForFile(request, window_); });
}

QString anyCaseFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(u'|');
    QString pattern;
    for (const QChar c : filter.mid(bar + 1)) {
        if (c.isLetter()) pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else pattern += c;
    }
    return filter.left(bar) + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

QString searchDialogStart() {
#if defined(Q_OS_WIN)
    return QStringLiteral("C:");
#else
    return QDir::homePath();
#endif
}

}  // namespace ovaft::interchange
