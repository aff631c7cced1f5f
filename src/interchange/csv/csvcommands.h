// The import and export commands of the companion program: open the
// database the way the work needs (read-only for an export), run the
// interchange, and turn the outcome into lines and an exit status
// (0 done, 1 refused or failed). The command line only parses its options
// and calls these.
#pragma once

#include "core/progress.h"
#include "interchange/csv/csvexport.h"
#include "interchange/csv/csvimport.h"

#include <QString>
#include <QTextStream>

namespace ovaft::csv {

// Imports one CSV file ("employers", "employees" or "pay") in one transaction.
int runImport(const QString& dbPath, const QString& kind, const QString& csvPath, const ImportOptions& options,
              QTextStream& out, QTextStream& err);

// Writes a table as CSV to `outputPath`, or to `out` when it is empty. The
// database is opened read-only: the file is never changed, and may be on a
// read-only medium.
int runExport(const QString& dbPath, const QString& table, const ExportFilter& filter, const QString& outputPath,
              QTextStream& out, QTextStream& err, ProgressSink* progress = nullptr);

// The line for a database that cannot be opened for `command` ("import"...):
// a read-only file is named as such, with what can still be done with it.
QString openFailureLine(const data::DbError& e, const QString& command);

}  // namespace ovaft::csv
