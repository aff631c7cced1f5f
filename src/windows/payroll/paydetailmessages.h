// Every message box of the pay detail window in one place: an id gives the
// text, the caption and the style (icon + buttons). Texts are kept exactly as
// the users know them, blanks included.
#pragma once

#include "core/messagestyle.h"

#include <QString>

namespace ovaft::paydetail {

enum class Msg {
    NoEmployees,
    EmployeeInactive,
    DateIntro,
    InactiveSeparated,
    DateNotValid,
    EmployerNotFound,
    DuplicateDate,
    NewRecordNotFound,
    NotInitialized,
    NotNumeric,
    WithholdingExceeds,
    WeeksNotNumeric,
    HoursNotNumeric,
    WeeksZero,
    HoursZero,
    SubSOnly,
    SubSInState,
    DoubleClick,
    ContinueNext,
    EndOfEmployees,
    CancelChanges,
    CancelAdd,
    NoMoreRecords,
    ChangedByOther,   // Apply/Save of a changed record that another user changed meanwhile
    DeletedByOther,   // ... or deleted meanwhile
};

MessageText messageText(Msg id);
// The start question of payroll adds, naming the employee the run would start with.
MessageText startQuestion(const QString& lastName, const QString& firstName, const QString& ssn);
// The pay date outside the year's pay dates.
MessageText outOfRange(const QString& firstDate, const QString& lastDate, const QString& taxYear);
// A database step that failed, or a total that would not fit.
MessageText failure(const QString& text);

}  // namespace ovaft::paydetail
