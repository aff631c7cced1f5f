/*
 * Wording, captions and styles for the pay detail window's message boxes, kept apart from the
 * logic that decides when to show them. The session passes an id to messageText, or calls one of
 * three builders when the text needs a name, a date range or an error. Each returns a MessageText
 * value and shows nothing itself. The style matters beyond looks: where it carries Yes and No, the
 * session branches on the answer, so changing a style here changes what the calling code can get
 * back.
 */
#include "windows/payroll/paydetailmessages.h"

namespace ovaft::paydetail {

namespace {
// Used for each box whose answer the session compares with Yes. Any other answer counts as a
// refusal there, so a text with this style must be worded so that Yes means going on.
constexpr int kQuestion = MsgStyle::YesNo | MsgStyle::Question;
// Two captions that differ only in the final s; both are in use below, so merging them would
// change what some boxes show.
const QString kPayrollAdd = QStringLiteral("Payroll add");
const QString kPayrollAdds = QStringLiteral("Payroll adds");
const QString kProcessing = QStringLiteral("Payroll processing...");
}  // namespace

// Has one case for each id and no default, so a compiler that warns about unhandled enum values
// can point out an id added without a text.
MessageText messageText(Msg id) {
    switch (id) {
    // The three choices explained in the text correspond to the KeepTheirs, KeepMine and Reload
    // branches of PayDetailSession::saveChange. Text, buttons and branches have to be changed
    // together, because the user decides from this wording whose values survive.
    case Msg::ChangedByOther:
        return {QStringLiteral("Another user has changed this pay record since you opened it.\n\n"
                               "Keep theirs: show the pay record as it is now stored; your changes are dropped.\n"
                               "Keep mine: save your values over theirs and re-total the later pay records.\n"
                               "Reload: read the employee and all of the employee's pay records again; "
                               "your changes are dropped."),
                QStringLiteral("Pay details"), kConflictStyle, conflictButtons()};
    // Only a notice. The session ignores the answer, reads the employee's records again and shows
    // the nearest one left, or closes if there is none.
    case Msg::DeletedByOther:
        return {QStringLiteral("Another user has deleted this pay record since you opened it. Nothing was saved."),
                QStringLiteral("Pay details"), MsgStyle::Warning};
    case Msg::NoEmployees: return {QStringLiteral("No employees found!"), kProcessing, MsgStyle::Information};
    // Asked once for a whole stretch of inactive employees: after Yes, moveToActive skips any
    // further inactive ones without asking again.
    case Msg::EmployeeInactive:
        return {QStringLiteral("This employee is inactive! Continue to next active employee?"), kProcessing, kQuestion};
    case Msg::DateIntro:
        return {QStringLiteral("Please enter date for payroll adds. Format is mm/dd/yy. You may enter the date "
                               "separators, but you do not need to do so. The separators will be inserted "
                               "automatically when you press the \"tab\" or \"enter\" key. Also, you do not need to "
                               "backspace over the preloaded date that is shown - just key in the date you want. As "
                               "soon as you start keying you will overwrite the preloaded date. "),
                QStringLiteral("Payroll processing initialization..."), MsgStyle::Information};
    case Msg::InactiveSeparated:
        return {QStringLiteral(" This employee is inactive/separated "), QStringLiteral("Add Pay Record"),
                MsgStyle::Information};
    case Msg::DateNotValid:
        return {QStringLiteral("Date not valid. Format is mm/dd/yy. You may enter the date separators, but you do not "
                               "need to do so. The separators will be inserted automatically when you press the "
                               "\"tab\" or \"enter\" key. Also, you do not need to backspace over or delete the date "
                               "that is shown - just start keying in the date you want. As soon as you start keying "
                               "you will overwrite the previous date."),
                QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning};
    case Msg::EmployerNotFound:
        return {QStringLiteral(" Employer not found "), QStringLiteral("Employer Retrieval from Payroll Adds"),
                MsgStyle::Warning};
    // Shown both when the lookup finds a record of that date and when the insert itself is refused
    // with a PayrollError.
    case Msg::DuplicateDate:
        return {QStringLiteral("A pay record for this date already exists! "), QStringLiteral("Duplicate record found..."),
                MsgStyle::Warning};
    case Msg::NewRecordNotFound: return {QStringLiteral(" New record not found!...GRRR! "), QString(), MsgStyle::Stop};
    // Covers a failed insert as well as a failed read just after it. In the second case the new
    // record may already be stored, which is why the text asks the user to look for it.
    case Msg::NotInitialized:
        return {QStringLiteral("Pay record NOT initialized. Please recheck the pay records for this employee for this "
                               "date. An invalid record may exist. If so, please delete it and re-add the record with "
                               "correct values. "),
                QStringLiteral("Payroll Adds "), MsgStyle::Stop};
    case Msg::NotNumeric: return {QStringLiteral(" Entry must be numeric "), kPayrollAdd, MsgStyle::Warning};
    case Msg::WithholdingExceeds:
        return {QStringLiteral(" Withholding equals or exceeds base pay "), kPayrollAdd, MsgStyle::Warning};
    case Msg::WeeksNotNumeric:
        return {QStringLiteral(" Entry for Number of weeks worked must be numeric "), kPayrollAdds, MsgStyle::Warning};
    case Msg::HoursNotNumeric:
        return {QStringLiteral(" Entry for Number of hours worked must be numeric "), kPayrollAdds, MsgStyle::Warning};
    // Answering anything but Yes here makes workCountValue return no value, just as an unreadable
    // entry does.
    case Msg::WeeksZero:
        return {QStringLiteral("Warning - Number of weeks worked is zero. Is this okay? "), kPayrollAdds, kQuestion};
    case Msg::HoursZero:
        return {QStringLiteral("Warning - Number of hours worked is zero. Is this okay? "), kPayrollAdds, kQuestion};
    case Msg::SubSOnly:
        return {QStringLiteral(" This amount is reportable for Subchapter S Corporations only. Continue? "),
                kPayrollAdd, kQuestion};
    case Msg::SubSInState:
        return {QStringLiteral(" Include this amount in State Taxable wages? "), kPayrollAdd, kQuestion};
    // Shown by applySave when no pay record is held or the held one is no longer stored, which is
    // the state a second press meets after a finished add.
    case Msg::DoubleClick:
        return {QStringLiteral("Please - Don't double-click the add button. Slow down! "), kPayrollAdds,
                MsgStyle::Warning};
    case Msg::ContinueNext: return {QStringLiteral("Continue to next employee?"), kPayrollAdds, kQuestion};
    case Msg::EndOfEmployees:
        return {QStringLiteral(" End of Employees. Payroll Processing complete! "),
                QStringLiteral("Payroll processing ..."), MsgStyle::Information};
    case Msg::CancelChanges: return {QStringLiteral("Cancel changes?"), kPayrollAdds, kQuestion};
    case Msg::CancelAdd: return {QStringLiteral("Cancel add?"), kPayrollAdds, kQuestion};
    case Msg::NoMoreRecords: return {QStringLiteral("No more pay records"), QStringLiteral("Pay details"), MsgStyle::Information};
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller then
    // gets a default MessageText.
    return {};
}

// The name parts and number are joined in as given, with no trimming here; payrollEmployees has
// already trimmed them. Yes starts the run at the named employee, any other answer at the first
// one in the list.
MessageText startQuestion(const QString& lastName, const QString& firstName, const QString& ssn) {
    return {QStringLiteral("If you select 'yes' to this prompt, payroll processing will start with the employee "
                           "named in this message. If you select 'no', payroll processing will start with the first "
                           "employee on file for this employer.        Start payroll processing with employee ") +
                lastName + QStringLiteral(",") + firstName + QStringLiteral(" SSN ") + ssn + QStringLiteral("?"),
            QStringLiteral("Payroll Process Initialization ..."), kQuestion};
}

// All three values arrive as finished text, so the caller is responsible for passing the same
// limits it tested the date against. The year goes into the caption, not into the message.
MessageText outOfRange(const QString& firstDate, const QString& lastDate, const QString& taxYear) {
    return {QStringLiteral("Date must be in range from ") + firstDate + QStringLiteral(" to ") + lastDate,
            QStringLiteral("Date out of range for reporting in ") + taxYear + QStringLiteral(" ..."), MsgStyle::Warning};
}

// Takes the text unchanged, so callers pass wording meant for the user, such as a DbError's
// userText.
MessageText failure(const QString& text) { return {text, QStringLiteral("Pay details"), MsgStyle::Stop}; }

}  // namespace ovaft::paydetail
