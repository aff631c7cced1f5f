// Every message box of the employer windows, in one place: an id gives the
// text, the caption and the style (icon + buttons, as ui/messages.h numbers
// them). Texts are kept exactly as the users know them, blanks included.
#pragma once

#include "core/messagestyle.h"

#include <QString>
#include <QStringList>

namespace ovaft::employers {

// Style numbers of the message presenter (this half has no window code).
namespace style = ovaft::MsgStyle;

enum class Msg {
    // ---- EMPLOYER
    EmployerNotFoundOnLoad,      // " Employer not found "
    EmployerNotFoundOnSave,      // "Employer not found "
    UpdateCompleted,
    TaxIdGuard,
    StateCodeNotValid,
    TaxIdTooLongMaintenance,     // "... more than 9 digits"
    TaxIdZero,
    StreetBlank,
    TaxStateNotValid,
    NameBlank,
    ZipNotFiveDigits,
    Zip4NotFourDigits,
    TaxIdTypeChangeQuestion,
    TaxIdResetQuestion,
    TaxIdGlobalCancelled,
    TaxIdGlobalBegins,
    TaxIdNoEmployees,
    RateResetTickQuestion,
    RateGlobalCancelled,
    RateGlobalBegins,
    RateNoEmployees,
    RateGlobalComplete,
    NoEmployeesActionCancelled,
    SelectEmployeeToDelete,
    CannotDeletePayRecords,
    EmployeeRecordNotFound,
    DeleteEmployeeQuestion,      // text built with the last name
    PennsylvaniaOnly,
    SelectEmployeeToShow,
    NoEmployeesPayroll,
    LastEmployer,
    FirstEmployer,
    NoEmployersOnFile,
    EmployeeDefaultsInfo,
    NoEmployeesToList,
    StreetTooLongWarning,        // text built with the count
    // ---- EMPLOYERADD
    AddTaxIdTooLong,             // "... more then 9 digits"
    AddDuplicate,
    AddSelectType,
    AddSelectOnlyOneType,
    AddUsAddressMissing,
    AddConfirm,
    AddCancelled,
    AddInsertRefused,            // text built with the engine's words
    AddCardUpdateFailed,         // text built with the card and the engine's words
    AddEmployerNotFound,
    AddEmployeeDefaultsInfo,
    // ---- STATECONFIG
    StateNotValid,
    StateSaveChangesQuestion,    // text built with the state
    StateOverprint,
    StateForm9413Warning,
    StateUpdateQuestion,         // text built with the state
    StateUpdateCancelled,
    // ---- any: a database step failed
    DatabaseFailed,              // text built with the failure
};

struct MessageText {
    QString text;
    QString caption;
    int style = 0;
    QStringList buttons = {};  // own captions of Yes, No and Cancel
};

// The fixed box of `id` (for the built texts, the part around the inserted words).
MessageText messageText(Msg id);

// The boxes whose text carries a value.
MessageText deleteEmployeeQuestion(const QString& lastName);
MessageText streetTooLongWarning(int marked);
MessageText addInsertRefused(const QString& detail);
MessageText addCardUpdateFailed(const QString& card, const QString& detail);
MessageText stateSaveChangesQuestion(const QString& state);
MessageText stateUpdateQuestion(const QString& state);
MessageText rateGlobalQuestion(const QString& groupList);
MessageText databaseFailed(const QString& userText);
// " Save the changes you made on the <card> card? "
MessageText saveCardQuestion(const QString& cardName);
// A card save found the card's columns changed by another user since the
// window read them (buttons "Keep theirs", "Keep mine", "Reload").
MessageText saveConflictQuestion(const QString& cardName);

}  // namespace ovaft::employers
