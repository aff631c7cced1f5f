// Backup and restore without a window, for scheduled backups: the checks and
// messages of the windows become errors and a non-zero exit status.
#pragma once

#include "core/progress.h"

#include <QString>
#include <QTextStream>

namespace ovaft::backup {

// Writes a new set `name` (default: the name of today's set) inside the
// existing folder `parentFolder`. Returns 0 on success, 1 on any failure.
// `progress`, when given, counts the records written.
int runBackupCommand(const QString& dbPath, const QString& parentFolder, const QString& name, QTextStream& out,
                     QTextStream& err, ProgressSink* progress = nullptr);

// Restores the set in `setFolder` (the folder, or its EMPLOYER.RST). Without
// `yes` nothing is changed: it prints what it would do and returns 2.
// Returns 0 when every table was restored, 1 otherwise.
// `progress`, when given, counts the records restored, table by table.
int runRestoreCommand(const QString& dbPath, const QString& setFolder, bool yes, QTextStream& out,
                      QTextStream& err, ProgressSink* progress = nullptr);

}  // namespace ovaft::backup
