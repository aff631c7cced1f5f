// A report grid as texts: its heads and the shown text of every cell. The
// windows fill their grids from it and the command line writes it as JSON,
// so both show the same cells.
#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ovaft::reports {

struct ReportColumn {
    QString head;   // the shown heading, blanks kept
    int width = 12; // characters
    enum class Kind { Text, Ssn, Amount, Rate, Count, Date } kind = Kind::Amount;
};

struct ReportTable {
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows;
    int columnOf(const QString& head) const;
};

// The JSON key of a head: lower case, "w/h" as "wh", every run of other
// characters one "_", none at either end ("MC wages GT 200K" -> "mc_wages_gt_200k").
QString jsonKeyOf(const QString& head);

// Cell texts.
inline QString amountText(Money m) { return m.toString(2); }
QString rateCellText(Rate r);  // 6 decimals

}  // namespace ovaft::reports
