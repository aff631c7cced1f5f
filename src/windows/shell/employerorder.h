// The order and the kind filter of the employer list. The main window stores
// its order in Erseq as "A" (name), "E" (EIN), "F" (entry); the employer
// window takes the same orders as "A", "S", "E". Both spellings are
// translated here and nowhere else.
#pragma once

#include "data/database.h"

#include <QString>

#include <optional>

namespace ovaft::shell {

enum class EmployerOrder { ByName, ByEin, ByEntry };

// The code stored in Erseq and used by the main window.
inline QString mainOrderCode(EmployerOrder order) {
    switch (order) {
    case EmployerOrder::ByEin: return QStringLiteral("E");
    case EmployerOrder::ByEntry: return QStringLiteral("F");
    case EmployerOrder::ByName: break;
    }
    return QStringLiteral("A");
}

inline std::optional<EmployerOrder> orderOfMainCode(const QString& code) {
    if (code == QLatin1String("A")) return EmployerOrder::ByName;
    if (code == QLatin1String("E")) return EmployerOrder::ByEin;
    if (code == QLatin1String("F")) return EmployerOrder::ByEntry;
    return std::nullopt;
}

// The code the employer window receives and hands back.
inline QString employerWindowOrderCode(EmployerOrder order) {
    switch (order) {
    case EmployerOrder::ByEin: return QStringLiteral("S");
    case EmployerOrder::ByEntry: return QStringLiteral("E");
    case EmployerOrder::ByName: break;
    }
    return QStringLiteral("A");
}

inline std::optional<EmployerOrder> orderOfEmployerWindowCode(const QString& code) {
    if (code == QLatin1String("A")) return EmployerOrder::ByName;
    if (code == QLatin1String("S")) return EmployerOrder::ByEin;
    if (code == QLatin1String("E")) return EmployerOrder::ByEntry;
    return std::nullopt;
}

// The ORDER BY of the employer list in either window, so Next/Previous in the
// employer window walks the main window's order exactly.
inline QString employerListOrderBy(EmployerOrder order) {
    switch (order) {
    case EmployerOrder::ByEin:
        return data::orderByNames({QStringLiteral("TID"), QStringLiteral("STFILE_1")}, QStringLiteral("RNO"));
    case EmployerOrder::ByEntry: return QStringLiteral("ORDER BY RNO");
    case EmployerOrder::ByName: break;
    }
    return data::orderByNames({QStringLiteral("N1"), QStringLiteral("STFILE_1")}, QStringLiteral("RNO"));
}

enum class EmployerTypeFilter { All, Regular, Agricultural };

// "T" all kinds, "R" regular (941), "A" agricultural (943).
inline QString filterCode(EmployerTypeFilter filter) {
    switch (filter) {
    case EmployerTypeFilter::Regular: return QStringLiteral("R");
    case EmployerTypeFilter::Agricultural: return QStringLiteral("A");
    case EmployerTypeFilter::All: break;
    }
    return QStringLiteral("T");
}

// Household employers ("H") and any other kind show only under All.
inline bool passesFilter(EmployerTypeFilter filter, const QString& employerType) {
    switch (filter) {
    case EmployerTypeFilter::All: return true;
    case EmployerTypeFilter::Regular: return employerType == QLatin1String("R");
    case EmployerTypeFilter::Agricultural: return employerType == QLatin1String("A");
    }
    return false;
}

}  // namespace ovaft::shell
