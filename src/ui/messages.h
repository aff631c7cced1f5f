// Message boxes with the Win32 style and result numbers, through one
// replaceable presenter so tests can script the answers and record every box.
#pragma once

#include "core/messagestyle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace ovaft::ui {

namespace MsgStyle = ovaft::MsgStyle;
namespace MsgResult = ovaft::MsgResult;

struct MessageBoxRequest {
    QString text;
    QString caption;
    int style = 0;
    // Own captions of the Yes, No and Cancel buttons (empty: the standard ones).
    QStringList buttons = {};
};

// Shows a box and returns the button pressed (MsgResult).
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int present(const MessageBoxRequest& box, QWidget* parent) = 0;
};

// The presenter in use (a real QMessageBox one unless replaced).
MessagePresenter& messagePresenter();
// Replaces the presenter; returns the previous one. Passing nullptr restores the real one.
std::unique_ptr<MessagePresenter> setMessagePresenter(std::unique_ptr<MessagePresenter> presenter);

// The one call every window uses.
int message(const QString& text, const QString& caption, int style, QWidget* parent = nullptr);
// A Yes/No/Cancel box whose buttons carry the captions `buttons` (in that order).
int message(const QString& text, const QString& caption, int style, const QStringList& buttons,
            QWidget* parent = nullptr);
// A message worded by a unit's logic.
int message(const MessageText& msg, QWidget* parent = nullptr);

}  // namespace ovaft::ui
