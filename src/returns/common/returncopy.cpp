/*
 * Turns the state of a saved return copy into what its window shows and does: the status line, the
 * stored lock mark, the first designee problem before a save and the action on exit. The functions
 * share no state and display nothing themselves. The caller shows the returned message, and on
 * ExitAction::Ask it puts the question and hands the result to exitAnswer.
 */
#include "returns/common/returncopy.h"

namespace ovaft::returns {

QString copyStatusText(CopyState state) {
    switch (state) {
    case CopyState::New: return QStringLiteral("New copy");
    case CopyState::Working: return QStringLiteral("Working copy");
    case CopyState::Saved: return QStringLiteral("Form Saved");
    case CopyState::Unlocked: return QStringLiteral("Form unlocked");
    }
    return {};
}

QString lockText(LockEncoding encoding, bool locked) {
    if (encoding == LockEncoding::Flag) return locked ? QStringLiteral("Y") : QStringLiteral("N");
    return locked ? QStringLiteral("X") : QStringLiteral(" ");
}

bool isLockedText(LockEncoding encoding, const QString& stored) {
    // Trimming makes the single space that lockText writes for an unlocked mark compare as empty,
    // and lets a padded "X" or "Y" still count as locked. Any other text is unlocked.
    return stored.trimmed() == (encoding == LockEncoding::Flag ? QLatin1String("Y") : QLatin1String("X"));
}

std::optional<MessageText> designeeProblem(const DesigneeChecks& checks, const QString& caption,
                                           const DesigneeFields& d) {
    if (!d.ticked) return std::nullopt;
    const int info = MsgStyle::Information;
    if (checks.name && d.name.trimmed().isEmpty())
        return MessageText{QStringLiteral("Name for Third Party Designee is blank"), caption, info};
    if (checks.pin && d.pin.trimmed() == QLatin1String("*****"))
        return MessageText{QStringLiteral("PIN not entered for Third Party Designee "), caption, info};
    if (checks.pin && d.pin.trimmed().isEmpty())
        return MessageText{QStringLiteral("PIN for Third Party Designee cannot be blank"), caption, info};
    if (checks.phone) {
        QString digits;
        for (const QChar c : d.phone)
            if (c.isDigit()) digits += c;
        // Stays true when the phone holds no digits at all, so a blank phone is refused just like
        // "000-0000".
        bool allZero = true;
        for (const QChar c : digits) allZero = allZero && c == u'0';
        if (allZero)
            return MessageText{QStringLiteral("Phone number not entered for Third Party Designee "), caption, info};
    }
    return std::nullopt;
}

ExitAction exitAction(const CopyRules& rules, CopyState state, bool changed) {
    if (rules.exit == ExitRule::CloseWithoutAsking) return ExitAction::Close;
    // A new copy has not been written with its figures by anybody yet: it is
    // kept, changed or not, so that what was extracted is there next time.
    if (state == CopyState::New) return ExitAction::SaveAndClose;
    return changed ? ExitAction::Ask : ExitAction::Close;
}

ExitAnswer exitAnswer(int result) {
    // Only Yes saves; every other result of the question, Cancel included, discards the changes.
    if (result == MsgResult::Yes) return ExitAnswer::Save;
    return ExitAnswer::Discard;
}

}  // namespace ovaft::returns
