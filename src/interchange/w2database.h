// The W-2 program's two database files: "vizaro.mdb" with its payers,
// payees and W-2 amounts, and "DB1099_ID.mdb" with the two counters of the
// numbers it has given out. Their tables are declared here once; the export
// writes them and the build writes an empty pair for tests.
#pragma once

#include "core/messagestyle.h"
#include "data/database.h"
#include "data/schema.h"

#include <QString>

#include <optional>
#include <vector>

namespace ovaft::interchange {

inline constexpr const char* kW2DatabaseFile = "vizaro.mdb";
inline constexpr const char* kW2CounterFile = "DB1099_ID.mdb";

// Payers, payees and amounts in vizaro.mdb; the counters in DB1099_ID.mdb.
const data::Table& w2Employers();   // Employers
const data::Table& w2Employees();   // Employees
const data::Table& w2Dollars();     // W2DOLLARS
const data::Table& w2EmployerIds(); // Employers_ID
const data::Table& w2EmployeeIds(); // Employees_ID

// The tables of each file, in the order the export opens them.
std::vector<const data::Table*> w2DatabaseTables();
std::vector<const data::Table*> w2CounterTables();

// CREATE TABLE for one of the tables above, with its primary key: the
// employer number of Employers, (EmployerNo, EmployeeNo) of the other two.
QString createW2TableSql(const data::Table& t);

// Writes an empty pair into `folder` (neither file may exist), the two
// counters at 0.
void createEmptyW2Pair(const QString& folder);

// ---------------------------------------------------------------- database files

// Whether `path` starts like a file of the desktop database engine the
// W-2 program and last year's program were once written for ("Standard Jet
// DB" or "Standard ACE DB" at byte 4).
bool isDesktopDatabaseFile(const QString& path);
// Whether `path` is a file that starts like a database of this program's engine.
bool looksLikeOurDatabase(const QString& path);

// "This file is a desktop database of another engine, ..." with `caption`.
MessageText desktopDatabaseMessage(const QString& caption);

// Texts as the W-2 program keeps them: right-trimmed, an empty one a blank.
QString w2Text(const QString& text);
// Digits right-aligned in `width` with leading zeros ("12345678" ->
// "012345678"); what is not a digit is dropped; blank stays one blank.
QString zeroFilled(const QString& text, int width);
// A number of the W-2 program as its 4-character text ("0007").
QString w2Number(int number);

}  // namespace ovaft::interchange
