// The database checks of start-up and the employer Social Security rate
// reset: plain logic, shared by OVMAIN and the OVSTARTUP window.
#pragma once

#include <QString>

namespace ovaft::shell {

// Why the database cannot be used.
enum class StartupProblem {
    None,
    CannotOpen,    // missing, read-only or not a database of this program
    BackLevel,     // the NextID table cannot be read (an older layout)
    NoVersionRow,  // NextID has no row
    WrongVersion,  // versionid is not exactly the version of this build
};

// The working database: the location chosen at start-up, else the program's
// database name + ".mdb" in the working folder.
QString databasePath();

// Opens the database, reads its NextID row and closes it again; writes nothing.
// `serverReason` (when given) receives what a database server said when it
// could not be reached or used; it stays empty for a file.
StartupProblem checkDatabase(const QString& path, QString* serverReason = nullptr);

enum class RateReset { Done, NoEmployers, Failed };
struct RateResetResult {
    RateReset outcome = RateReset::Done;
    int employers = 0;
    QString failure;  // what went wrong, for the message
};
// Sets ER_SST_PCT of every employer to the employer Social Security rate of
// the build, all rows or none.
RateResetResult resetEmployerSocialSecurityRates(const QString& path);

}  // namespace ovaft::shell
