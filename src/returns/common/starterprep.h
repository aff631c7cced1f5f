// The starter row of table PrepID: the designee and preparer values a new
// PrepID row starts with. They come from the settings file ovaft.ini in the
// working folder (group "starter"), with built-in defaults for every key that
// is not there. No window code: every window that starts the row calls this.
#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

namespace ovaft::returns {

struct StarterPrep {
    QString designeeName;
    QString designeePhone;
    QString designeePin;
    QString preparerFirmName;
    QString preparerPhone;
    QString preparerEin;
    QString preparerName;
};

// The built-in values (used for keys the settings file does not have).
StarterPrep defaultStarterPrep();
// ovaft.ini in the working folder.
QString starterSettingsPath();
// The starter values of the settings file at `iniPath` (keys designeeName,
// designeePhone, designeePin, preparerFirmName, preparerPhone, preparerEin,
// preparerName in group "starter").
StarterPrep readStarterPrep(const QString& iniPath);
inline StarterPrep readStarterPrep() { return readStarterPrep(starterSettingsPath()); }

// Which half of the row a window starts: the designee columns or the preparer ones.
enum class StarterRow { Designee, Preparer };

// The PrepID row (the first one when there are several); nothing when the table is empty.
std::optional<data::Row> readPrepId(data::Database& db);
// Inserts the starter row of `kind` with `values`.
void insertStarterRow(data::Database& db, StarterRow kind, const StarterPrep& values);
// The PrepID row; when there is none, inserts the starter row of `kind` and
// reads again. Nothing when there is still no row. A missing table throws
// data::DbError like any other failed statement.
std::optional<data::Row> readOrStartPrepId(data::Database& db, StarterRow kind, const StarterPrep& values);

}  // namespace ovaft::returns
