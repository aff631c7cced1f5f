// The per-state switches of QTRST that the state setup edits: whether
// deferred compensation counts toward each tax's wages, and the column and
// name options of the generic state wage report.
#pragma once

#include "data/database.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace ovaft::employers {

struct StateSwitch {
    QString column;   // QTRST column
    QString caption;  // frame caption
    bool deferredCompensation = false;  // one of the eight wage-base switches
};
// The fourteen switches in window order: eight deferred compensation, six report options.
const std::vector<StateSwitch>& stateSwitches();

// column -> Yes
using StateSettings = QMap<QString, bool>;

// Nothing when the state has no QTRST row.
std::optional<StateSettings> readStateSettings(data::Database& db, const QString& state);

enum class OptionCheck {
    Ok,
    Overprint,         // weeks worked and separation date together: refused
    Form9413Warning,   // taxable wages with excess wages or separation date: saved with a warning
};
OptionCheck checkReportOptions(const StateSettings& settings);

// Any of the eight deferred compensation switches differs.
bool deferredCompensationChanged(const StateSettings& snapshot, const StateSettings& now);

// Writes the fourteen switches as "Y"/"N" and marks the setup as done
// (cfgstatus "1"), together. False when the state has no row.
bool saveStateSettings(data::Database& db, const QString& state, const StateSettings& settings);

}  // namespace ovaft::employers
