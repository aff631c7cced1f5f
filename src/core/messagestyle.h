// The style and result numbers of message boxes (the Win32 values), and a
// message as a unit's logic describes it; the window toolkit shows it. Logic
// that runs without windows words its messages with these.
#pragma once

#include <QString>
#include <QStringList>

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
    // Own captions for the buttons of a Yes/No/Cancel box, in that order
    // (the answers stay Yes, No and Cancel); empty: the standard ones.
    QStringList buttons = {};
};

// The question a save asks when another seat changed the row since the
// window read it: a Yes/No/Cancel box whose buttons say what they do.
enum class ConflictChoice { KeepTheirs, KeepMine, Reload };

inline QStringList conflictButtons() {
    return {QStringLiteral("Keep theirs"), QStringLiteral("Keep mine"), QStringLiteral("Reload")};
}
inline constexpr int kConflictStyle = MsgStyle::YesNoCancel | MsgStyle::Question;
// The question's words for one card of a maintenance window: `whose` is what
// the window shows ("employer"), `list` the list Reload reads again with it.
inline QString cardConflictText(const QString& card, const QString& whose, const QString& list) {
    return QStringLiteral("Another user has changed the ") + card + QStringLiteral(" card of this ") + whose +
           QStringLiteral(" since you opened it.\n\n"
                          "Keep theirs: show their values on this card; your changes to it are dropped.\n"
                          "Keep mine: save your values over theirs.\n"
                          "Reload: read the ") +
           whose + QStringLiteral(" again on every card, and the ") + list +
           QStringLiteral("; changes you have not saved are dropped.");
}
// The answer of that box; a box closed without a choice (Escape) reloads,
// which writes nothing.
inline ConflictChoice conflictChoiceOf(int result) {
    if (result == MsgResult::Yes) return ConflictChoice::KeepTheirs;
    if (result == MsgResult::No) return ConflictChoice::KeepMine;
    return ConflictChoice::Reload;
}

}  // namespace ovaft
