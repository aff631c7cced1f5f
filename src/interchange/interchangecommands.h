// The export to the W-2 program and the transfer from last year without a
// window: the windows' checks become errors with their texts and a non-zero
// exit status.
#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

namespace ovaft::interchange {

// Exports employer `employer` (only employee `employee` when given) into the
// W-2 program's files in `w2Folder`. Returns 0 when done, 1 otherwise.
int runExportW2Command(const QString& dbPath, int employer, std::optional<int> employee, const QString& w2Folder,
                       QTextStream& out, QTextStream& err);

// Sets this year's database up from last year's file. Without `yes` it only
// shows what would be taken over, dropped and erased, and returns 2.
// Returns 0 when done, 1 otherwise.
int runTransferCommand(const QString& dbPath, const QString& lastYearFile, bool yes, QTextStream& out,
                       QTextStream& err);

}  // namespace ovaft::interchange
