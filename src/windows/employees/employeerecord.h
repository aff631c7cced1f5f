// The employee window's work without the window: field checks, the W-2
// box 14 rule, the pay record list and its order, deleting a pay record with
// the re-totalling of the later ones, the pay record validation, walking the
// employer's employees, saving a card's columns and the employee data sheet.
#pragma once

#include "data/database.h"
#include "printing/document.h"
#include "windows/employees/employeemessages.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ovaft::employees {

// Shows a box and returns the answer (MsgResult::Yes, MsgResult::Ok, ...).
using Asker = std::function<int(const MessageText&)>;

// The ten taxes in the order of the employer-remits switches.
inline constexpr int kTaxCount = 10;
const std::array<QString, kTaxCount>& taxCodes();  // "FUT", "FIT", "SST", "MED", "SIT", "SDI", "SUI", "SX1", "LO1", "LO2"

// ---------------------------------------------------------------- field checks

std::optional<Msg> checkLastName(const QString& lastName);
std::optional<Msg> checkSsn(const QString& digits);
// A postal code or +4 as it will be stored ("00000"/"0000" become blank), or the refusal.
struct CheckedText {
    QString value;
    std::optional<Msg> refusal;
};
CheckedText checkZip(const QString& digits);
CheckedText checkZip4(const QString& digits);
std::optional<Msg> checkStateCode(const QString& code);
// A foreign address needs its state or province and its postal code: the
// refusals, in the window's order, each with the EE column it is about
// (none for a U.S. address).
struct FieldRefusal {
    QString column;
    Msg msg;
};
std::vector<FieldRefusal> foreignAddressProblems(bool usAddress, const QString& foreignState,
                                                 const QString& foreignZip);
// An employee taxed in NJ needs a gender ("F" or "M"); other states none.
std::optional<Msg> checkGender(const QString& taxingState, const QString& sex);
// Characters 23 to 40 of the street hold something the W-2 program drops.
bool streetExceedsW2(const QString& street);

// A date box as it will be stored: "00/00/00" (or blank) is 1940-01-01 for
// the date of hire and 2039-12-31 for the separation date.
struct CheckedDate {
    QDate date;
    std::optional<Msg> refusal;
};
CheckedDate hireDateOf(const QString& shown);
CheckedDate separationDateOf(const QString& shown);
inline const QDate kNoHireDate{1940, 1, 1};
inline const QDate kNoSeparationDate{2039, 12, 31};

// ---------------------------------------------------------------- W-2 options

// The four option lists and their lines; the stored code is the position.
const QStringList& deferredCompOptions();
const QStringList& sdiSuiOptions();
const QStringList& otherOptions();

enum class W2List { DeferredComp, Sdi, Sui, Other };
struct W2Choices {
    int deferredComp = 0, sdi = 0, sui = 0, other = 0;
};
// The message when the box 14 line just chosen in `changed` is held by
// another list (the list then goes back to "None"); nothing when it is free.
std::optional<MessageText> box14Refusal(W2List changed, const W2Choices& choices);

// ---------------------------------------------------------------- pay records

// The stored pay record order: "N" newest first or "O" oldest first; any
// other value reads "N" and is written back as "N".
QString payRecordOrder(data::Database& db);
void setPayRecordOrder(data::Database& db, const QString& order);
std::vector<QDate> payRecordDates(data::Database& db, int employee, const QString& order);

// Deletes the employee's pay record of the date with its deduction rows, and
// re-totals the later records, all in one transaction. Throws
// payroll::PayrollError (" Pay record not found ") when there is none.
int deleteEmployeePayRecord(data::Database& db, int employee, const QDate& payDate);

// The pay record validation: for each record (in date order) and each tax the
// employee is not subject to (`subject`, in taxCodes() order) with taxable
// wages above 0, asks whether to zero them; corrected records are saved and
// the totals rebuilt, all in one transaction. Shows every box itself.
struct ValidationOutcome {
    bool found = false, corrected = false, cancelled = false;
    int recordsChanged = 0;
};
ValidationOutcome validatePayRecords(data::Database& db, int employee, const std::array<bool, kTaxCount>& subject,
                                     const Asker& ask);
// The three help boxes (Cancel on the first two ends them).
void showValidationHelp(const Asker& ask);

// ---------------------------------------------------------------- employees

// The employer's employees of `kind`, in the order "A" last name, "S" SSN, "E" number.
std::vector<int> employeeNumbers(data::Database& db, int employer, const QString& kind, const QString& order);
struct StepResult {
    std::optional<int> employee;  // the one to show
    std::optional<Msg> refusal;   // " End of employees! " or " This is the first employee "
};
StepResult stepEmployee(const std::vector<int>& list, int current, bool forward);

// Writes the columns of one card to the employee's row; false when the row is gone.
bool updateEmployee(data::Database& db, int employee, const data::RowValues& values);
// The same, in a transaction of its own, only while the columns written
// still hold what the window read (`loaded`), unless `guard` says Overwrite.
data::GuardedSave saveEmployee(data::Database& db, int employee, const data::RowValues& values,
                               const data::LoadedRow& loaded, data::SaveGuard guard);

// ---------------------------------------------------------------- data sheet

struct SheetTax {
    QString subject = QStringLiteral("-"), withheld = QStringLiteral("-"), rate = QStringLiteral("-"),
            base = QStringLiteral("-"), jurisdiction = QStringLiteral("-");
};
struct EmployeeSheet {
    QString employerName, lastName, firstName, middleName, suffix, ssnShown;
    bool tips = false;
    QString addr1, street, city, state, zip, zip4, department, hireDate, separationDate, gender, taxState, stateId;
    QString foreignState, foreignZip, foreignCountry;
    std::array<bool, 8> w2Boxes{};  // Active, Statutory, Deceased, Pension, Legal rep, Deferred comp, Seasonal, Private ins
    bool usAddress = true;
    QString dcOption, sdiOption, suiOption, otherOption;
    std::array<SheetTax, kTaxCount> taxes;  // taxCodes() order
};
printing::Document employeeDataSheet(const EmployeeSheet& sheet, const QDateTime& printed);

}  // namespace ovaft::employees
