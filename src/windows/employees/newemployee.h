// A new employee of an employer: what the new-employee window starts with
// (from the values the employer window hands over), the duplicate SSN test,
// and the add itself (number from NextID, then the row, in the documented
// order of its parts).
#pragma once

#include "data/database.h"
#include "windows/employees/employeerecord.h"
#include "windows/employers/employerwindowvalues.h"

#include <array>

namespace ovaft::employees {

using EmployeeAddValues = employers::EmployeeAddValues;

// One tax as the window shows it when it opens.
struct NewTaxStart {
    bool allowed = false;   // the employer remits it
    bool subject = false;
    bool withheld = false;
    QString rate, base;     // box texts ("0" when the employer does not remit)
    QString name;           // jurisdiction (other, local 1, local 2)
};

struct NewEmployeeStart {
    QString taxState, stateId;
    bool askGender = false;                    // taxing state "NJ"
    std::array<NewTaxStart, kTaxCount> taxes;  // taxCodes() order
    int deferredCompOption = 1;                // " Box12 'D' SEC 401(k) contribution       "
    int sdiOption = 0, suiOption = 0, otherOption = 0;
};

// The employer's defaults: a tax the employer remits starts subject, withheld
// as the employer's default says (federal income tax, social security and
// Medicare included), with the default rate and wage base; a tax it does not
// remit starts off with 0. Federal income tax is always allowed. The FUTA rate
// and wage base are the employer's either way.
NewEmployeeStart newEmployeeStart(const EmployeeAddValues& values);

// A rate or wage base as handed over ("" and "." read 0); nothing when it is not a number.
std::optional<Rate> handedRate(const QString& text);
std::optional<Money> handedAmount(const QString& text);

// Withheld implies subject: every X_WHFLG is "N" where X_FLG is "N".
void withheldOnlyWhenSubject(data::RowValues& values);

// An employee of the current employer with these nine SSN digits exists.
bool ssnExists(data::Database& db, int employer, const QString& ssn);

struct NewEmployeeRow {
    QString lastName, firstName, middleName, suffix, ssn;
    data::RowValues general{QStringLiteral("EE")};  // the General card's columns
    data::RowValues federal{QStringLiteral("EE")};  // the Federal card's columns
    data::RowValues stateLocal{QStringLiteral("EE")};  // the State and Local cards' columns
};

// Takes the next employee number from NextID (consumed even when the rest
// fails; numbers already held by an employee or a pay record are passed
// over), then inserts the row and writes its General, Federal and State/Local
// columns in one transaction, so a refused step leaves no half-made employee.
// Returns the new number. Throws data::DbError (data::KeyExhausted past 9999).
int addEmployee(data::Database& db, const EmployeeAddValues& values, const NewEmployeeRow& row);

}  // namespace ovaft::employees
