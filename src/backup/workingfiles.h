// The working folder's database and temporary folder, as the windows use them.
#pragma once

#include <QString>

namespace ovaft::backup {

// The program's database name + ".mdb" in the working folder.
QString workingDatabasePath();
// ".\OVAFTTEMP": the temporary folder in the working folder.
QString workingTempFolder();

// Makes OVBACKUP and OVRESTORE openable through openWindow().
void registerBackupWindows();

}  // namespace ovaft::backup
