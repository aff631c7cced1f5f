/*
 * Turns a message id into the text, caption and style of its box, and builds the messages whose
 * wording depends on a card, date, amount or tax. Nothing is shown here: callers pass the result
 * to whatever asks the user and act on the button that comes back. The button set in the style
 * therefore has to match the answers the caller tests for, as the pay record validation does with
 * Yes, No and Cancel.
 */
#include "windows/employees/employeemessages.h"

namespace ovaft::employees {

namespace {
// These captions are built during static initialisation, so messageText must not be called from
// another file's static initialiser, where they could still be empty.
const QString kMaintenance = QStringLiteral("Employee Maintenance");
// Shared by the two messages about a street longer than 22 characters.
const QString kRequired = QStringLiteral("Employee Maintenance is required");
const QString kValidation = QStringLiteral("Pay Record Validation");
// The icon alone, with no button flags; questions combine an icon with YesNo, OkCancel or
// YesNoCancel instead.
constexpr int kWarning = MsgStyle::Warning;
constexpr int kInfo = MsgStyle::Information;
}  // namespace

MessageText messageText(Msg id) {
    // There is no default case, so a compiler that checks enum switches can point out a new Msg
    // that has no text yet.
    switch (id) {
    // Only informs, since it offers no choice; StreetQuestion covers the same limit but lets the
    // user decide.
    case Msg::StreetTooLongOnOpen:
        return {QStringLiteral("The Street field contains more than 22 characters - truncation of this field will "
                               "occur when this employee's information is exported to O&V W2."),
                kRequired, kWarning};
    case Msg::DatabaseCannotOpen:
        return {QStringLiteral("The Employee database cannot be opened. Either the database does not exist, or "
                               "Microsoft Access 2000 is not properly installed."),
                QString(), MsgStyle::Ok};
    case Msg::QueryFailed:
        return {QStringLiteral("Coding error - a field was requested that does not exit in this file"), QString(),
                MsgStyle::Ok};
    case Msg::RecordDeleted: return {QStringLiteral("Record has been deleted by another user!"), QString(), MsgStyle::Ok};
    // Differs from EmployeeNotFoundOnSave only by the blanks around the text, which is why the two
    // ids are not merged.
    case Msg::EmployeeNotFound: return {QStringLiteral(" Employee not found "), kMaintenance, kWarning};
    case Msg::EmployeeNotFoundOnSave: return {QStringLiteral("Employee not found "), kMaintenance, kWarning};
    case Msg::SelectDiExemption: return {QStringLiteral("Select type of DI exemption"), QString(), MsgStyle::Ok};
    case Msg::SelectOnlyOneDiExemption:
        return {QStringLiteral("Select only one type of DI exemption"), QString(), MsgStyle::Ok};
    case Msg::NameBlank: return {QStringLiteral("Name must not be blank"), kMaintenance, kWarning};
    case Msg::SsnDigits:
        return {QStringLiteral("Social Security Number must contain nine digits"), kMaintenance, kWarning};
    // checkZip accepts a blank or all-zero ZIP, so this appears for a partly filled or non-numeric
    // one.
    case Msg::ZipDigits: return {QStringLiteral("ZIP must contain five digits"), kMaintenance, kWarning};
    case Msg::Zip4Digits: return {QStringLiteral("ZIP4 must contain four digits"), kMaintenance, kWarning};
    case Msg::StateCodeNotValid: return {QStringLiteral("State code not valid"), kMaintenance, kWarning};
    // This and ForeignZipBlank can both apply to one address; foreignAddressProblems returns them
    // in this order.
    case Msg::ForeignStateBlank:
        return {QStringLiteral("Foreign State/Provence Name must not be blank"), kMaintenance, kWarning};
    case Msg::ForeignZipBlank: return {QStringLiteral("Foreign Postal Code must not be blank"), kMaintenance, kWarning};
    // Refuses text that cannot be read as a date. A readable date that lies ahead has its own
    // question, HireDateFuture, which can be answered Yes.
    case Msg::HireDateNotValid:
        return {QStringLiteral("Date of hire not valid. Format is mm/dd/yy."), kMaintenance, kWarning};
    case Msg::SeparationDateNotValid:
        return {QStringLiteral("Invalid date for separation date. mm/dd/yy."), kMaintenance, kWarning};
    // The limit of 22 matches streetExceedsW2, which looks for text from the 23rd character on.
    // Change both together.
    case Msg::StreetQuestion:
        return {QStringLiteral(" If this account is exported to O&V W2, the Street field will be truncated for this "
                               "employee. Content of the Street field should not exceed 22 characters. Use this "
                               "address anyway? "),
                kRequired, MsgStyle::YesNo | MsgStyle::Warning};
    // Same request as AddSpecifyGender, but with surrounding blanks; checkGender returns the other
    // one.
    case Msg::SpecifyGender: return {QStringLiteral(" Please specify gender. "), kMaintenance, kWarning};
    case Msg::HireDateFuture:
        return {QStringLiteral("Date of hire is in the future. Continue? "), kMaintenance,
                MsgStyle::YesNo | MsgStyle::Question};
    case Msg::SeparationBeforeHire:
        return {QStringLiteral("Separation date cannot precede date of hire."), kMaintenance, kWarning};
    case Msg::UpdateCompleted: return {QStringLiteral(" Update completed "), kMaintenance, kInfo};
    case Msg::SelectToShow:
        return {QStringLiteral(" Please select the employee you want to display. "), kMaintenance, kInfo};
    case Msg::SelectToDelete: return {QStringLiteral("Select the pay record you want to delete"), kMaintenance, kWarning};
    case Msg::PayRecordNotFound: return {QStringLiteral(" Pay record not found "), kMaintenance, kWarning};
    // Ends the validation at once: validatePayRecords shows it and returns without any closing
    // message.
    case Msg::NoPayRecordsToValidate:
        return {QStringLiteral(" No pay records exist for this employee."), kValidation, kInfo};
    // The closing message when no amount above zero was met for a tax the employee is not subject
    // to.
    case Msg::ValidationCleanComplete:
        return {QStringLiteral(" Pay record validation is complete. No discrepancies were found. "), kValidation, kInfo};
    case Msg::ValidationCleanCancelled:
        return {QStringLiteral(" Pay record validation cancelled; no updates were made. "), kValidation, kInfo};
    // Chosen when at least one record was corrected and the run reached the last record.
    case Msg::ValidationCorrectedComplete:
        return {QStringLiteral(" Pay record validation is complete. Discrepancies were found and corrected. Please "
                               "re-run this validation to ensure all potential problems have been found."),
                kValidation, kInfo};
    // Chosen when the user cancels after an earlier record was corrected. Those earlier
    // corrections are still saved, so the text must not say that nothing was updated.
    case Msg::ValidationCorrectedCancelled:
        return {QStringLiteral(" Pay record validation was cancelled and is NOT complete. Discrepancies were found and "
                               "some were corrected, but others may exist. Re-run this validation to ensure all "
                               "potential problems have been found."),
                kValidation, kInfo};
    // Chosen when amounts were found and the user answered No to each of them.
    case Msg::ValidationFoundNotCorrected:
        return {QStringLiteral(" Pay record validation is complete. Discrepancies were found, but no updates were "
                               "made. To see the discrepancies again, re-run this validation. "),
                kValidation, kInfo};
    // Chosen when the user cancels before any record was completed. A Yes given earlier within the
    // cancelled record is dropped, so the statement that no updates were made still holds.
    case Msg::ValidationFoundCancelled:
        return {QStringLiteral(" Pay record validation cancelled. No updates were made. "), kValidation, kInfo};
    // The first two help pages carry a Cancel button because showValidationHelp stops on Cancel;
    // the third is the last page and needs none.
    case Msg::ValidationHelp1:
        return {QStringLiteral("Pay record validation identifies pay records for an employee that may be in error. It "
                               "examines each pay record for this employee, looking for amounts in the 'wages subject "
                               "to tax' field where the employee is NOT subject to that particular tax. If a pay "
                               "record is found, a message asks if you want the amount to be set to zero. NO = no "
                               "action is taken. YES = the pay period wage amount for the particular tax is set to "
                               "zero and all quarter-to-date and year-to-date amounts in this and in all ensuing pay "
                               "records for this employee are updated accordingly. (Click OK for more information.)"),
                QStringLiteral("Help regarding Pay Record Validation - 1 of 3"), MsgStyle::OkCancel | kInfo};
    case Msg::ValidationHelp2:
        return {QStringLiteral("The condition can occur when an employee WAS subject to a tax but due to changes in "
                               "age or marital status, the employee is no longer subject to the tax. In these cases, "
                               "having the wages in the older records is correct and the fields should NOT be reset. "
                               "In other cases, the amounts may have been entered incorrectly and the fields SHOULD "
                               "be reset. (Click OK for more information.)"),
                QStringLiteral("Help regarding Pay Record Validation - 2 of 3"), MsgStyle::OkCancel | kInfo};
    case Msg::ValidationHelp3:
        return {QStringLiteral("When this condition exists, the Employer's tax liability for that tax category may be "
                               "overstated by this wage amount. This circumstance has no impact on the Employee's "
                               "withholdings, just on the Employer's liability that is calculated on this amount. "
                               "(The wage field is used in calculations of the Tax Liability Report and in "
                               "calculations of various federal and state reports.)"),
                QStringLiteral("Help regarding Pay Record Validation - 3 of 3"), kInfo};
    case Msg::EndOfEmployees: return {QStringLiteral(" End of employees! "), kMaintenance, kInfo};
    case Msg::FirstEmployee: return {QStringLiteral(" This is the first employee "), kMaintenance, kInfo};
    case Msg::AddSpecifyGender: return {QStringLiteral("Please specify gender."), kMaintenance, kWarning};
    // A question rather than a refusal: Yes allows a second employee with the same number.
    case Msg::AddDuplicateSsn:
        return {QStringLiteral("An employee with this Social Security Number already exists! Do you want to add this "
                               "employee anyway? "),
                QStringLiteral("Duplicate record found..."), MsgStyle::YesNo | MsgStyle::Question};
    // Same text as SeparationBeforeHire; only the caption differs, naming the add window.
    case Msg::AddSeparationBeforeHire:
        return {QStringLiteral("Separation date cannot precede date of hire."), QStringLiteral("Employee Adds"),
                kWarning};
    case Msg::AddFutaNotNumeric:
        return {QStringLiteral("The employer's FUTA rate or wage base is not a number. Correct it on the employer's "
                               "Federal card, then add the employee."),
                QStringLiteral("Employee Adds"), kWarning};
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

// Offers Yes and No but no Cancel, so the caller cannot learn from the answer that the user wants
// to stay on the card.
MessageText saveCardQuestion(const QString& card) {
    return {QStringLiteral(" Save the changes you made on the ") + card + QStringLiteral(" card? "), kMaintenance,
            MsgStyle::YesNo | MsgStyle::Question};
}

// The wording, style and button labels come from the shared conflict helpers; only the two nouns
// and the caption belong to the employee windows. The answer must be read by the meaning of those
// custom buttons, not as Yes or No.
MessageText saveConflictQuestion(const QString& card) {
    return {cardConflictText(card, QStringLiteral("employee"), QStringLiteral("pay record list")), kMaintenance,
            kConflictStyle, conflictButtons()};
}

// Confirmed with OK, not Yes, so a caller must test for the OK result. The date is inserted as
// given and has to be formatted beforehand.
MessageText deletePayRecordQuestion(const QString& shownDate) {
    return {QStringLiteral(" Delete Pay record dated ") + shownDate + QStringLiteral("?"), kMaintenance,
            MsgStyle::OkCancel | MsgStyle::Question};
}

// The three buttons map to the three branches in validatePayRecords: Yes zeroes the amount, No
// leaves it and goes on, and Cancel ends the run.
MessageText validationQuestion(const QString& shownDate, const QString& amount, const QString& taxName) {
    return {QStringLiteral(" The pay record dated ") + shownDate + QStringLiteral(" contains ") +
                amount.rightJustified(12) + QStringLiteral(" in the taxable wages field for ") + taxName +
                QStringLiteral(". This employee is NOT subject to this tax. Do you want to reset this pay record so "
                               "that the pay period wages for this tax is set to zero?  NOTE: If you reply 'YES' the "
                               "update will be made. IT CAN NOT BE UNDONE!"),
            kValidation, MsgStyle::YesNoCancel | MsgStyle::Question};
}

// The line is the box 14 line both lists chose, 1 or 2, and the holder is the list that already
// has it, for example "Reselect - Box14A-1 is already in use by SDI".
MessageText box14InUse(int line, const QString& holder) {
    return {QStringLiteral("Reselect - Box14A-") + QString::number(line) + QStringLiteral(" is already in use by ") +
                holder,
            kMaintenance, kInfo};
}

// Passes text and caption through unchanged, so the caller must supply wording fit for the user.
MessageText databaseFailed(const QString& text, const QString& caption) { return {text, caption, MsgStyle::Stop}; }

}  // namespace ovaft::employees
