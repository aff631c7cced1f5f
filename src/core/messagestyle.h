// The style and result numbers of message boxes (the Win32 values), and a
// message as a unit's logic describes it; the window toolkit shows it. Logic
// that runs without windows words its messages with these.
#pragma once

#include <QString>

namespace ovaft {

// Style = icon + buttons (add them: Stop + OkCancel).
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

struct MessageText {
    QString text;
    QString caption;
    int style = MsgStyle::Ok;
};

}  // namespace ovaft
