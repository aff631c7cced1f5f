// The export of one employer, its employees and their W-2 amounts into the
// W-2 program's files: the search's texts, the checks of both files before
// anything is written, the payer and payee matching and the counters.
#pragma once

#include "interchange/search.h"
#include "interchange/w2amounts.h"

#include <QString>

namespace ovaft::interchange {

namespace exportmsg {
inline constexpr const char* kSearchCaption = "OVAFT Export to O&V W2";
inline constexpr const char* kCaption = "Export payroll to O&V W2 ";
MessageText foundQuestion();
MessageText notFound();
MessageText foundAfterDialog();
MessageText notW2Database();  // the path does not name vizaro.mdb
MessageText idsCannotBeOpened();
MessageText idsTablesCannotBeOpened();
MessageText payerCannotBeOpened();
MessageText payeeCannotBeOpened();
MessageText detailCannotBeOpened();
MessageText payerTablesCannotBeOpened();  // the payee table too
MessageText detailTablesCannotBeOpened();
MessageText employerNotFound();
MessageText employeeNotFound();
MessageText employerRefused(const QString& taxId, const QString& name);
MessageText employeeRefused(const QString& ssn, const QString& lastName);
MessageText employerNumbersUsedUp();
MessageText employeeNumbersUsedUp();
MessageText box14Full(const QString& lastName, const QString& description);
MessageText exportFailed(const QString& why);
MessageText complete();
}  // namespace exportmsg

inline constexpr const char* kDefaultW2Path = "C:\\Program Files (x86)\\Corvane\\OV1099W2_21\\vizaro.mdb";
inline constexpr const char* kW2DialogTitle =
    "Open the OV1099W2_21 folder, highlight VIZARO.MDB and click Open";
inline constexpr const char* kW2DialogFilter = "O&V W2 Database|vizaro.mdb";

// The W-2 database path chosen last in this run of the program (not stored);
// the default path until one is chosen.
QString& rememberedW2Path();

// Whether `path` is a W-2 database file that opens (the search's test).
bool w2DatabaseOpens(const QString& path);
// The search of the "Export" button.
DatabaseSearch w2Search();
// The W-2 program's folder of a found path: the part before "\VIZARO.MDB".
std::optional<QString> w2FolderOf(const QString& path);

enum class ExportMode { AllEmployees = 1, OneEmployee = 2 };

struct ExportRequest {
    QString databasePath;  // this program's database
    QString w2Folder;      // the folder of vizaro.mdb and DB1099_ID.mdb
    ExportMode mode = ExportMode::AllEmployees;
    int employer = 0;
    int employee = 0;       // OneEmployee
    int employeeCount = 0;  // paces the progress bar
    QDate yearEnd;          // the fourth quarter's end
    QString taxYear;
};

struct ExportCounts {
    int employersAdded = 0, employersUpdated = 0;
    int employeesAdded = 0, employeesUpdated = 0;
    int amountsAdded = 0, amountsUpdated = 0;
    int employeesSkipped = 0;        // mode 1: another employer identity or taxing state
    int employeesRefused = 0;        // a refused insert or no number left
    int employeesWithoutAmounts = 0; // no pay record of the year
    int box14NotExported = 0;
};

enum class ExportOutcome { Completed, Refused, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Failed;
    ExportCounts counts;
    int w2EmployerNo = 0;
};

// Runs the export (the steps after the search) in one transaction over both
// W-2 files, committed before the completion message: a refusal or failure
// leaves both files as they were.
ExportResult exportToW2(const ExportRequest& request, FrontEnd& ui);

}  // namespace ovaft::interchange
