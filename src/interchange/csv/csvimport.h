// Imports of employers, employees and pay records from CSV files.
//
// The header row names columns of ER, EE or PR (any case). A column a file
// leaves out, and an empty cell, gets what the add window would give it.
// Employer and employee numbers are allocated in file order. Pay records go
// through the same computation as the pay window, each employee's records in
// date order. A file is imported in one transaction: one refused row and
// nothing of the file is stored.
#pragma once

#include "interchange/csv/csvfile.h"
#include "core/programvalues.h"
#include "core/progress.h"
#include "data/database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace ovaft::csv {

enum class ImportKind { Employers, Employees, Pay };

// "employers", "employees" or "pay" (any case).
std::optional<ImportKind> importKindOf(const QString& word);
// The table a kind of file fills: "ER", "EE" or "PR".
QString tableOf(ImportKind kind);

struct ImportIssue {
    int line = 0;     // line of the file (0: the file as a whole)
    QString column;   // the column name as the header spells it; empty for the row as a whole
    QString message;  // the window's own text where the window has one
};
// "line 4, column PDATE: <message>"
QString issueText(const ImportIssue& issue);

struct ImportOptions {
    const ProgramValues* values = nullptr;  // nullptr: programValues()
    QDate today;                            // invalid: the current date
    // The new-employee window asks before adding a second employee with the
    // same SSN under one employer; a file says Yes to it with this switch.
    bool allowDuplicateSsn = false;
    // Runs every check and the computation, then rolls back: the report says
    // what an import would store, and the database is left as it was.
    bool checkOnly = false;
    // Counts the rows of the file as they are checked and stored.
    ProgressSink* progress = nullptr;
};

struct ImportReport {
    ImportKind kind = ImportKind::Employers;
    int rowsInFile = 0;
    int rowsStored = 0;  // checked only: the rows an import would store
    bool checkedOnly = false;
    std::vector<ImportIssue> errors;    // any error: nothing was stored
    std::vector<ImportIssue> warnings;  // stored anyway
    bool ok() const { return errors.empty(); }
    // One line: how many rows were stored (or why none were).
    QString summary() const;
};

ImportReport importCsv(data::Database& db, ImportKind kind, const CsvContent& content, const ImportOptions& options = {});
ImportReport importFile(data::Database& db, ImportKind kind, const QString& path, const ImportOptions& options = {});

}  // namespace ovaft::csv
