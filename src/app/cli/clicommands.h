// The subcommands of ovaft-cli that belong to no logic library, each returning the process exit status
// (0 done, 1 refused or failed) and writing its messages to `out`/`err`.
// main.cpp only parses the command line and calls these.
#pragma once

#include <QString>
#include <QTextStream>

namespace ovaft::cli {

// Writes the delivered empty database at `dbPath`; never overwrites a file.
int runInit(const QString& dbPath, QTextStream& out, QTextStream& err);

}  // namespace ovaft::cli
