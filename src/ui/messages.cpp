/*
 * Shows message boxes and translates between Win32 style numbers and Qt buttons. The message
 * overloads pack their arguments into a request and hand it to the presenter that current() holds,
 * which is the QMessageBox one until setMessagePresenter puts in another. That one blocks until
 * its box closes.
 */
#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

namespace ovaft::ui {

namespace {

class QtMessagePresenter final : public MessagePresenter {
public:
    int present(const MessageBoxRequest& box, QWidget* parent) override {
        QMessageBox mb(parent);
        mb.setWindowTitle(box.caption);
        mb.setText(box.text);
        // The style is one number with two parts: the upper half of the low byte picks the icon,
        // the lower half the buttons. A Win32 style of 0x23 splits into 0x20, the question icon,
        // and 3, Yes/No/Cancel.
        switch (box.style & 0xF0) {
        case MsgStyle::Stop: mb.setIcon(QMessageBox::Critical); break;
        case MsgStyle::Question: mb.setIcon(QMessageBox::Question); break;
        case MsgStyle::Warning: mb.setIcon(QMessageBox::Warning); break;
        case MsgStyle::Information: mb.setIcon(QMessageBox::Information); break;
        default: mb.setIcon(QMessageBox::NoIcon); break;
        }
        switch (box.style & 0x0F) {
        case MsgStyle::OkCancel:
            mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            mb.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgStyle::YesNoCancel:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            mb.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgStyle::YesNo:
            // No escape button is named here; Qt takes the single button with the No role, so
            // Escape answers No.
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            mb.setStandardButtons(QMessageBox::Ok);
            mb.setEscapeButton(QMessageBox::Ok);
            break;
        }
        if ((box.style & 0x0F) == MsgStyle::YesNoCancel) {
            const QMessageBox::StandardButton order[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            // Captions go by position. A short list leaves the remaining buttons with their
            // standard texts, and a fourth caption is ignored.
            for (int i = 0; i < box.buttons.size() && i < 3; ++i)
                if (QAbstractButton* b = mb.button(order[i])) {
                    b->setText(box.buttons[i]);
                    b->setIcon(QIcon());  // the standard button's icon would say something else
                }
        }
        // The field being typed in gets the keyboard back once the box is gone,
        // also where the window manager would hand it to another window.
        QPointer<QWidget> focused = QApplication::focusWidget();
        mb.exec();
        // exec() runs its own event loop, so the field may have been deleted, hidden or disabled
        // meanwhile; the QPointer turns null on deletion.
        if (focused && focused->isVisible() && focused->isEnabled()) {
            focused->window()->activateWindow();
            focused->setFocus(Qt::OtherFocusReason);
        }
        // Without a clicked button this gives NoButton, which falls through to the second switch.
        switch (mb.standardButton(mb.clickedButton())) {
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Ok: return MsgResult::Ok;
        default: break;
        }
        // Closed without a button: what Escape means for these buttons.
        switch (box.style & 0x0F) {
        case MsgStyle::OkCancel:
        case MsgStyle::YesNoCancel: return MsgResult::Cancel;
        case MsgStyle::YesNo: return MsgResult::No;
        default: return MsgResult::Ok;
        }
    }
};

std::unique_ptr<MessagePresenter>& current() {
    // Built on the first call and returned by reference, so setMessagePresenter can swap what it
    // holds.
    static std::unique_ptr<MessagePresenter> p = std::make_unique<QtMessagePresenter>();
    return p;
}

}  // namespace

MessagePresenter& messagePresenter() { return *current(); }

std::unique_ptr<MessagePresenter> setMessagePresenter(std::unique_ptr<MessagePresenter> presenter) {
    // Moved out before the assignment, which would otherwise destroy the old presenter. The caller
    // owns the result and can pass it back later to reinstate it; dropping it ends any reference
    // taken from messagePresenter().
    std::unique_ptr<MessagePresenter> previous = std::move(current());
    current() = presenter ? std::move(presenter) : std::make_unique<QtMessagePresenter>();
    return previous;
}

int message(const QString& text, const QString& caption, int style, QWidget* parent) {
    return messagePresenter().present(MessageBoxRequest{text, caption, style}, parent);
}

int message(const QString& text, const QString& caption, int style, const QStringList& buttons, QWidget* parent) {
    return messagePresenter().present(MessageBoxRequest{text, caption, style, buttons}, parent);
}

int message(const MessageText& msg, QWidget* parent) {
    return message(msg.text, msg.caption, msg.style, msg.buttons, parent);
}

}  // namespace ovaft::ui
