// Every message box of the employee windows in one place: an id gives the
// text, the caption and the style (icon + buttons). Texts are kept exactly as
// the users know them, blanks included.
#pragma once

#include "core/messagestyle.h"

#include <QString>

namespace ovaft::employees {

enum class Msg {
    StreetTooLongOnOpen,
    DatabaseCannotOpen,
    QueryFailed,
    RecordDeleted,
    EmployeeNotFound,        // " Employee not found "
    EmployeeNotFoundOnSave,  // "Employee not found "
    SelectDiExemption,
    SelectOnlyOneDiExemption,
    NameBlank,
    SsnDigits,
    ZipDigits,
    Zip4Digits,
    StateCodeNotValid,
    ForeignStateBlank,
    ForeignZipBlank,
    HireDateNotValid,
    SeparationDateNotValid,
    StreetQuestion,
    SpecifyGender,           // " Please specify gender. " (maintenance)
    HireDateFuture,
    SeparationBeforeHire,
    UpdateCompleted,
    SelectToShow,
    SelectToDelete,
    PayRecordNotFound,
    NoPayRecordsToValidate,
    ValidationCleanComplete,
    ValidationCleanCancelled,
    ValidationCorrectedComplete,
    ValidationCorrectedCancelled,
    ValidationFoundNotCorrected,
    ValidationFoundCancelled,
    ValidationHelp1,
    ValidationHelp2,
    ValidationHelp3,
    EndOfEmployees,
    FirstEmployee,
    // new employee
    AddSpecifyGender,        // "Please specify gender."
    AddDuplicateSsn,
    AddSeparationBeforeHire,
    AddFutaNotNumeric,       // the employer's FUTA rate or wage base as handed over
};

MessageText messageText(Msg id);

// " Save the changes you made on the <card> card? "
MessageText saveCardQuestion(const QString& card);
// A card save found the card's columns changed by another user since the
// window read them (buttons "Keep theirs", "Keep mine", "Reload").
MessageText saveConflictQuestion(const QString& card);
// " Delete Pay record dated <mm/dd/yy>?"
MessageText deletePayRecordQuestion(const QString& shownDate);
// The question of the pay record validation for one amount.
MessageText validationQuestion(const QString& shownDate, const QString& amount, const QString& taxName);
// "Reselect - Box14A-<line> is already in use by <holder>"
MessageText box14InUse(int line, const QString& holder);
// A database step that failed.
MessageText databaseFailed(const QString& text, const QString& caption);

}  // namespace ovaft::employees
