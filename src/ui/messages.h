// Message boxes with the Win32 style and result numbers, through one
// replaceable presenter so tests can script the answers and record every box.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace ovaft::ui {

// Style = icon + buttons (add them: Stop | OkCancel).
namespace MsgStyle {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Stop = 16;
inline constexpr int Question = 32;
inline constexpr int Warning = 48;
inline constexpr int Information = 64;
}  // namespace MsgStyle

namespace MsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace MsgResult

struct MessageBoxRequest {
    QString text;
    QString caption;
    int style = 0;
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

}  // namespace ovaft::ui
