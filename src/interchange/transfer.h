// The transfer from last year: this year's employers, employees, pay records
// and state settings replaced by last year's, renumbered and re-linked, with
// this year's wage base and rates. Every check runs before anything is
// deleted; the change itself is one transaction.
#pragma once

#include "core/programvalues.h"
#include "interchange/search.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ovaft::interchange {

namespace transfermsg {
inline constexpr const char* kCaption = "OVAFT Setup - Transfer data from Prior Year";
MessageText foundQuestion();
MessageText notFound();
MessageText foundAfterDialog();
MessageText notNamed();  // the path does not name last year's database
MessageText copyFailed();
MessageText connectionFailed(const ProgramValues& pv);
MessageText recordsetFailed(const QString& what);  // "Employer", "Employee", "Payroll", "State Configuration"
MessageText tooMany(const QString& what);          // "employers", "employees"
MessageText savedRowsQuestion(const QString& tablesAndRows);
MessageText blankIdentification(const QString& searchedFor);
MessageText failed(const QString& why);
MessageText complete(const ProgramValues& pv);
MessageText reminder(const ProgramValues& pv);
}  // namespace transfermsg

// "C:\Program Files (x86)\OVAFT-2020\OVAFT-2020\" + last year's name + ".MDB".
QString defaultLastYearPath(const ProgramValues& pv);
QString lastYearFileName(const ProgramValues& pv);  // "DEDEZUZI0.MDB"
QString lastYearDialogTitle(const ProgramValues& pv);
QString lastYearDialogFilter(const ProgramValues& pv);
// The window's texts.
QString transferIntroText(const ProgramValues& pv);
QString transferCaption(const ProgramValues& pv);

// Whether a path holds a database file of this program's engine.
bool lastYearOpens(const QString& path);
DatabaseSearch lastYearSearch();

// The private copy of a found file in `tempFolder`: checks that the path
// names last year's database (either separator, any case) and copies the
// folder's file, replacing an older copy. The copy's path, or the message.
struct CopyResult {
    QString copy;
    std::optional<MessageText> refusal;
};
CopyResult copyLastYear(const QString& foundPath, const QString& tempFolder, const ProgramValues& pv);

struct TransferJob {
    QString databasePath;  // this year's
    QString lastYearCopy;  // the private copy
    ProgramValues values;
    // Everything is done and then undone: what would be taken over, dropped and erased.
    bool dryRun = false;
    // Called after each of the steps 3 to 8 inside the transaction (tests stop the process there).
    std::function<void(int step)> afterStep;
};

struct TransferCounts {
    long long employers = 0;
    long long employeesCopied = 0, employeesKept = 0;
    long long payRecordsInFile = 0, payRecordsBeforeYear = 0, payRecordsWithoutEmployee = 0,
              payRecordsOfAnotherYear = 0, payRecordsKept = 0;
    long long states = 0;
    QStringList erased;  // "F941: 2 rows"
};

enum class TransferOutcome { Completed, Declined, Refused, Failed };

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    TransferCounts counts;
};

// Steps 1 to 9: the checks, the question about saved returns, the steps in
// one transaction (rolled back on a failure or for a dry run), the final messages.
TransferResult transferFromLastYear(const TransferJob& job, FrontEnd& ui);

// Last year's identification numbers: while the ninth character is blank the
// number moves right behind a "0", at most three times; a blank one stays blank.
QString padIdentification(const QString& id);

}  // namespace ovaft::interchange
