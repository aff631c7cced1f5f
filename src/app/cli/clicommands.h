// The subcommands of ovaft-cli, each returning the process exit status
// (0 done, 1 refused or failed) and writing its messages to `out`/`err`.
// main.cpp only parses the command line and calls these.
#pragma once

#include "app/cli/csvexport.h"
#include "app/cli/csvimport.h"

#include <QString>
#include <QTextStream>

namespace ovaft::cli {

// Writes the delivered empty database at `dbPath`; never overwrites a file.
int runInit(const QString& dbPath, QTextStream& out, QTextStream& err);

// Imports one CSV file ("employers", "employees" or "pay") in one transaction.
int runImport(const QString& dbPath, const QString& kind, const QString& csvPath, const ImportOptions& options,
              QTextStream& out, QTextStream& err);

// Writes a table as CSV to `outputPath`, or to `out` when it is empty.
int runExport(const QString& dbPath, const QString& table, const ExportFilter& filter, const QString& outputPath,
              QTextStream& out, QTextStream& err);

}  // namespace ovaft::cli
