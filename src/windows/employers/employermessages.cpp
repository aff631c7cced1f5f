/*
 * Holds the wording, caption and box style of the messages for the employer windows, so that a
 * window names a message and gets back what it needs to show it. messageText() turns an id into a
 * MessageText through one switch; messages that carry a name, a count or a reason have a builder
 * of their own further down, and some of those builders can also be reached by id, with the value
 * left empty. Nothing is displayed or remembered here: each call builds its result from its
 * arguments and fixed texts.
 */
#include "windows/employers/employermessages.h"

namespace ovaft::employers {

namespace {
// Captions shared by several messages. They are QString objects built during static
// initialisation, so no static initialiser in another source file may call messageText().
const QString kMaint = QStringLiteral("Employer Maintenance");
const QString kMaintBlanks = QStringLiteral(" Employer Maintenance ");
const QString kTaxIdCaption = QStringLiteral("Employer maintenance - reset tax IDs for all employees");
const QString kRateCaption = QStringLiteral("Employer maintenance - reset tax rates for all employees");
const QString kStateCaption = QStringLiteral("State configuration update ");
}  // namespace

// Each result lists the text, the caption and the style in that order. The style joins an icon
// with a button set by |, and a plain Warning or Information names no buttons. For an id whose
// builder needs a value the text comes back with that value missing, so code that has the value
// calls the builder instead.
MessageText messageText(Msg id) {
    using namespace style;
    // There is no default label, so a compiler that checks switches over an enum can point out an
    // id added without a case.
    switch (id) {
    case Msg::EmployerNotFoundOnLoad: return {QStringLiteral(" Employer not found "), kMaint, Warning};
    case Msg::EmployerNotFoundOnSave: return {QStringLiteral("Employer not found "), kMaint, Warning};
    case Msg::UpdateCompleted: return {QStringLiteral("Update completed"), kMaint, Information};
    case Msg::TaxIdGuard:
        return {QStringLiteral("Tax Id will only change if the 'reset all employees' button is also checked."), kMaint,
                Information};
    case Msg::StateCodeNotValid: return {QStringLiteral("State code not valid"), kMaint, Warning};
    case Msg::TaxIdTooLongMaintenance: return {QStringLiteral("Tax Id has more than 9 digits"), kMaint, Information};
    case Msg::TaxIdZero: return {QStringLiteral("Tax Id cannot be zero"), kMaint, Information};
    case Msg::StreetBlank:
        return {QStringLiteral("Street must not be blank - this field is required for W2s "), kMaint, Warning};
    case Msg::TaxStateNotValid: return {QStringLiteral("Code entered for Tax State not valid"), kMaint, Warning};
    case Msg::NameBlank: return {QStringLiteral("Name must not be blank"), kMaint, Warning};
    case Msg::ZipNotFiveDigits: return {QStringLiteral("ZIP must contain five digits"), kMaint, Warning};
    case Msg::Zip4NotFourDigits: return {QStringLiteral("ZIP4 must contain four digits"), kMaint, Warning};
    case Msg::TaxIdTypeChangeQuestion:
        // The adjacent literals join into one text with nothing between them, so each piece has to
        // end with its own blank; the same goes for the other split texts below.
        return {QStringLiteral(
                    "Whoa, partner! This is a significant change! Changing the tax Id type reflects a legal change in "
                    "ownership for this business. Because employee records exist, the new employer ID type shown on "
                    "the general tab will be applied to all employee records that exist for this employer, and all "
                    "their pay records. This is a global change to all employees for this employer.  Previous history "
                    "of pay records for the 'before' business entity will be lost! These prior records will now exist "
                    "and be associated only with the 'after' employer. If you need to preserve the prior pay history, "
                    "ADD a new employer rather than apply this change. If you do not have a current backup of your "
                    "files, cancel this process and backup your files now, before continuing with this update. Are "
                    "you certain you want these new values propagated into the records of all existing employees "
                    "now? "),
                QStringLiteral("Employer maintenance - change tax ID type"), Question | YesNo};
    // The text says that the reset button is checked, so it fits only when that is the case. A
    // change of the ID type has the separate question above, which also warns that the earlier pay
    // history will be tied to the new entity.
    case Msg::TaxIdResetQuestion:
        return {QStringLiteral(
                    "Because the 'reset all employee records?' button is checked, the new employer ID number shown on "
                    "the general tab will be applied to all employee records that exist for this employer, and all "
                    "their pay records. This is a global change to all employees for this employer.  If you do not "
                    "have a current backup of your files, cancel this process and backup your files now, before "
                    "continuing with this update. Are you certain you want these new values propagated into the "
                    "records of all existing employees now? "),
                QStringLiteral("Employer maintenance - reset state and federal tax IDs for all employees"),
                Question | YesNo};
    case Msg::TaxIdGlobalCancelled: return {QStringLiteral("Global change is cancelled."), kTaxIdCaption, Ok};
    // Announces a change that has not started yet. Its style offers only Ok, so the last chance to
    // back out is the question asked before it.
    case Msg::TaxIdGlobalBegins:
        return {QStringLiteral("Global change will occur now. Press 'okay' to begin. "), kTaxIdCaption, Ok};
    case Msg::TaxIdNoEmployees:
        return {QStringLiteral("This employer has no employees. Global change cancelled."), kTaxIdCaption,
                Information};
    // Belongs to the moment the button is ticked: it tells what a later Apply/Save will do.
    // rateGlobalQuestion() is the counterpart for the save itself and names the tabs concerned.
    case Msg::RateResetTickQuestion:
        return {QStringLiteral(
                    "If this 'reset all employee records?' button is checked, when you click 'Apply/Save' the rates "
                    "shown on this tab will be applied to all employee records that exist for this employer. Any pay "
                    "records that exist for these employees are NOT updated/recalculated to reflect these new rates.  "
                    "If this button is NOT checked, the rates shown on this tab are used only as the default value "
                    "when adding a new employee record. Are you certain you want these new values propagated into "
                    "the records of all existing employees? "),
                QStringLiteral("Employer maintenance - reset employee tax rates"), Question | YesNo};
    case Msg::RateGlobalCancelled: return {QStringLiteral("Global change is cancelled."), kRateCaption, Ok};
    case Msg::RateGlobalBegins:
        return {QStringLiteral("Global change will occur now. Press 'okay' to begin."), kRateCaption, Ok};
    case Msg::RateNoEmployees:
        return {QStringLiteral("This employer has no employees. Global change cancelled."), kRateCaption, Information};
    case Msg::RateGlobalComplete: return {QStringLiteral("Global change is complete"), QString(), Ok};
    case Msg::NoEmployeesActionCancelled:
        return {QStringLiteral(" Requested action cancelled. There are no employees on file for this employer."),
                kMaintBlanks, Information};
    case Msg::SelectEmployeeToDelete:
        return {QStringLiteral("Select the employer you want to delete"), kMaint, Information};
    case Msg::CannotDeletePayRecords: return {QStringLiteral("Cannot delete - Pay Records Exist."), kMaint, Warning};
    case Msg::EmployeeRecordNotFound: return {QStringLiteral("Employee record not found "), kMaint, Warning};
    // Without a name the text reads " Delete Employee ?"; call deleteEmployeeQuestion() with the
    // last name to get the full question.
    case Msg::DeleteEmployeeQuestion: return deleteEmployeeQuestion(QString());
    case Msg::PennsylvaniaOnly:
        return {QStringLiteral(" Requested action cancelled. Option is for Pennsylvania Only."), kMaintBlanks,
                Information};
    case Msg::SelectEmployeeToShow:
        return {QStringLiteral("Please select the employer that you want to be displayed!"), kMaint, Information};
    case Msg::NoEmployeesPayroll:
        return {QStringLiteral("There are no employees. Payroll processing cancelled. "), kMaint, Information};
    case Msg::LastEmployer: return {QStringLiteral("This is the last Employer "), kMaint, Information};
    case Msg::FirstEmployer: return {QStringLiteral("This is the first Employer"), kMaint, Information};
    case Msg::NoEmployersOnFile:
        return {QStringLiteral(
                    "There are no employers on file. You must add an employer record before you can display it."),
                kMaint, Information};
    // Two ids describe the default tabs. This one stresses that a change does not reach employees
    // already on file; AddEmployeeDefaultsInfo, for a new employer, explains that the defaults
    // save typing later.
    case Msg::EmployeeDefaultsInfo:
        return {QStringLiteral(
                    " The values shown on these Employee Default Tabs are the default values that are used when you "
                    "add a new record of an employee into the database. The values appear 'pre-loaded' into the "
                    "Employee Add displays. You can change the value for the employee as you add each record, or you "
                    "can change the default values here.  The changes you make here are for the defaults for new "
                    "additions only; the change is NOT automatically applied back into records that already exist in "
                    "the database. "),
                QStringLiteral("Employer Maintenance - Employee Default Tabs"), Information};
    case Msg::NoEmployeesToList: return {QStringLiteral("No employees found!"), QStringLiteral("Employee List"), Warning};
    // With a count of 0 the text speaks of " 0 employees."; the true count goes in by calling
    // streetTooLongWarning() directly.
    case Msg::StreetTooLongWarning: return streetTooLongWarning(0);
    case Msg::AddTaxIdTooLong: return {QStringLiteral("Tax Id has more then 9 digits"), kMaint, Information};
    case Msg::AddDuplicate:
        return {QStringLiteral("Employer already on file with same Tax ID and Taxing State."),
                QStringLiteral("Employer Maintenance "), Warning};
    case Msg::AddSelectType: return {QStringLiteral("Select Type of Employer"), kMaint, Warning};
    case Msg::AddSelectOnlyOneType: return {QStringLiteral("Select only one Type of Employer"), kMaint, Warning};
    case Msg::AddUsAddressMissing:
        return {QStringLiteral("US Address not specified on Foreign Address card"), kMaint, Warning};
    case Msg::AddConfirm: return {QStringLiteral("Add this employer to database? "), kMaint, Question | OkCancel};
    case Msg::AddCancelled: return {QStringLiteral("Add is cancelled"), kMaint, Warning};
    case Msg::AddInsertRefused: return addInsertRefused(QString());
    case Msg::AddCardUpdateFailed: return addCardUpdateFailed(QString(), QString());
    case Msg::AddEmployerNotFound: return {QStringLiteral("Employer not found "), kMaint, Warning};
    case Msg::AddEmployeeDefaultsInfo:
        return {QStringLiteral(
                    " The values shown on these Employee Default Tabs are the default values that are used later when "
                    "you add a new record of an employee into the database. The values will appear 'pre-loaded' into "
                    "the Employee Add displays. You can change the value for the employee as you add each record, or "
                    "you can change the default values here.  The purpose of these displays is to save you from "
                    "having to key these values for each employee as you add the employee records. "),
                QStringLiteral("Employer Maintenance - Employee Default Tabs"), Information};
    case Msg::StateNotValid: return {QStringLiteral("Code entered for State not valid"), QString(), Warning};
    case Msg::StateSaveChangesQuestion: return stateSaveChangesQuestion(QString());
    case Msg::StateOverprint:
        return {QStringLiteral("The report options you chose will overprint. Choose either Weeks Worked or "
                               "Separation Date"),
                QString(), Warning};
    // Says that the changes have been applied, so it is right only after the save has gone
    // through. StateOverprint above makes no mention of a saved change.
    case Msg::StateForm9413Warning:
        return {QStringLiteral(
                    "Your changes have been applied, however the report options you chose may overprint with FORM "
                    "9413. The option selected is valid for FORM 9416. FORM 9413 allows printing of State Taxable "
                    "Wages  - or -  Excess Wages  - or -  Separation Date. FORMS 9416 does allow printing of either "
                    "Taxable Wages and Excess wages, or Taxable Wages and Separation Date."),
                QString(), Warning};
    case Msg::StateUpdateQuestion: return stateUpdateQuestion(QString());
    case Msg::StateUpdateCancelled: return {QStringLiteral("Update cancelled."), QString(), Warning};
    case Msg::DatabaseFailed: return databaseFailed(QString());
    }
    return {};
}

// Drops the padding blanks at the end so that the question mark follows the name: "DOE   " gives "
// Delete Employee DOE?". The loop works on a copy, and a name of nothing but blanks ends up empty.
MessageText deleteEmployeeQuestion(const QString& lastName) {
    QString name = lastName;
    while (name.endsWith(u' ')) name.chop(1);
    return {QStringLiteral(" Delete Employee ") + name + QStringLiteral("?"), kMaint, style::Question | style::OkCancel};
}

// Only words the warning: the caller counts the streets, and the limit of 22 characters exists
// here merely as text, so it must be kept equal to the limit used for the count.
MessageText streetTooLongWarning(int marked) {
    // The count is padded to two characters, and the singular has its blank typed in: 1 gives " 1
    // employee.", 5 gives " 5 employees." and 12 gives "12 employees.". rightJustified() does not
    // cut here, so 123 is printed in full.
    const QString count = marked == 1 ? QStringLiteral(" 1 employee.")
                                      : QString::number(marked).rightJustified(2, u' ') + QStringLiteral(" employees.");
    return {QStringLiteral(" If this account is exported to O&V W2, the Street field will be truncated for ") + count +
                QStringLiteral(" The Street field should not contain more than 22 characters. Employees with more "
                               "than 22 characters in the Street field are marked with an 'X' in the first column. "),
            QStringLiteral("Employee Maintenance is required"), style::Warning};
}

MessageText addInsertRefused(const QString& detail) {
    return {QStringLiteral("The employer could not be added to the database: ") + detail, kMaint, style::Stop};
}

// The detail lands inside parentheses with a full stop after them, so it reads best as a short
// phrase without its own stop. The text also promises that the employer was not added; by the time
// it is shown, no inserted row may be left behind.
MessageText addCardUpdateFailed(const QString& card, const QString& detail) {
    return {QStringLiteral("The employer was not added: the values of the ") + card +
                QStringLiteral(" card could not be stored (") + detail +
                QStringLiteral("). Correct them and click Apply/Save again."),
            kMaint, style::Stop};
}

// With "NJ" it asks "Save changes to NJ values?". Through its id, without a state, the text has
// two blanks in that place.
MessageText stateSaveChangesQuestion(const QString& state) {
    return {QStringLiteral("Save changes to ") + state + QStringLiteral(" values?"), kStateCaption,
            style::Question | style::YesNo};
}

MessageText stateUpdateQuestion(const QString& state) {
    return {QStringLiteral("Updating cofiguration for ") + state +
                QStringLiteral(". The pay records you may already have on file will NOT be changed to reflect these "
                               "new choices. To update exisitng pay records, you will need to delete and re-add each "
                               "reccord. Continue with update?"),
            kStateCaption, style::Question | style::YesNo};
}

// The group list is put before " tab(s)" as it comes, so the caller joins several tab names
// itself: "Federal, State" gives "the rates shown on the Federal, State tab(s)". The style is Stop
// with Yes and No, unlike the tax ID questions in the switch, which use Question.
MessageText rateGlobalQuestion(const QString& groupList) {
    return {QStringLiteral("Because the 'reset all employee records?' button is checked, the rates shown on the ") +
                groupList +
                QStringLiteral(" tab(s) will be applied to all employee records that exist for this employer. This is "
                               "a global change to all employees for this employer. Any pay records that exist for "
                               "these employees are NOT updated/recalculated to reflect these new rates. If you do "
                               "not have a current backup of your files, cancel this process and backup your files "
                               "now, before continuing with this update. Are you certain you want these new values "
                               "propagated into the records of all existing employees now? "),
            kRateCaption, style::Stop | style::YesNo};
}

// Shows the given text unchanged and adds no lead-in, so it has to be a complete message for the
// user.
MessageText databaseFailed(const QString& userText) { return {userText, kMaint, style::Stop}; }

// Expects the name alone, without the word card: "Federal" gives " Save the changes you made on
// the Federal card? ".
MessageText saveCardQuestion(const QString& cardName) {
    return {QStringLiteral(" Save the changes you made on the ") + cardName + QStringLiteral(" card? "),
            QStringLiteral("Employee Maintenance"), style::Question | style::YesNo};
}

// The wording, style and buttons come from the shared helpers for save conflicts; only the caption
// and the names filled in are chosen here. The fourth member carries the buttons, which the other
// messages in this file leave at its default.
MessageText saveConflictQuestion(const QString& cardName) {
    return {cardConflictText(cardName, QStringLiteral("employer"), QStringLiteral("employee list")),
            QStringLiteral("Employer Maintenance"), kConflictStyle, conflictButtons()};
}

}  // namespace ovaft::employers
