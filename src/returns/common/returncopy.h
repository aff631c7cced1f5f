// The saved copy of a return as its window handles it: the status line
// ("New copy", "Working copy", ...), locking, the Reset question, the checks
// of the designee before a save, and what Exit/Close does. Each form states
// its own variant in a CopyRules value; the decisions are made here, once.
#pragma once

#include "core/messagestyle.h"

#include <QString>

#include <optional>

namespace ovaft::returns {

enum class CopyState {
    New,       // just extracted, not yet saved by the user
    Working,   // loaded from its saved row
    Saved,     // saved in this session
    Unlocked,  // a locked copy was unlocked (and saved)
};
// "New copy", "Working copy", "Form Saved", "Form unlocked".
QString copyStatusText(CopyState state);

// How a copy's lock column holds "locked": "X" (check-box columns) or "Y".
enum class LockEncoding { Mark, Flag };
QString lockText(LockEncoding encoding, bool locked);
bool isLockedText(LockEncoding encoding, const QString& stored);

// Which designee fields a form checks before it saves.
struct DesigneeChecks {
    bool name = true;
    bool pin = true;
    bool phone = false;  // "Phone number not entered for Third Party Designee " (consolidated 941)
};

// What Exit/Close does with a copy that may have changed.
enum class ExitRule {
    SaveNewAskWorking,  // a new copy is saved at once; a changed working copy asks " Save changes? "
    CloseWithoutAsking, // nothing is saved (Schedule B)
};

struct CopyRules {
    QString formCaption;                      // caption of the save-check messages
    std::optional<MessageText> resetQuestion; // nothing: Reset runs without asking
    MessageText resetCancelled;               // after No to the question
    DesigneeChecks designee;
    ExitRule exit = ExitRule::SaveNewAskWorking;
    MessageText saveChangesQuestion;          // Yes/No/Cancel
    LockEncoding lock = LockEncoding::Mark;
};

// The designee as the form shows it.
struct DesigneeFields {
    bool ticked = false;
    QString name;
    QString pin;
    QString phone;
};

// The first designee problem that stops a save, or nothing.
std::optional<MessageText> designeeProblem(const DesigneeChecks& checks, const QString& caption,
                                           const DesigneeFields& designee);

enum class ExitAction {
    Close,          // close without saving
    SaveAndClose,   // save without asking, then close
    Ask,            // ask the rules' question: Yes saves and closes, No and Cancel close
};
ExitAction exitAction(const CopyRules& rules, CopyState state, bool changed);

// What the answer to " Save changes? " means. A save that its checks refuse
// keeps the window open (the caller's part).
enum class ExitAnswer { Save, Discard };
ExitAnswer exitAnswer(int messageResult);

}  // namespace ovaft::returns
