/*
 * Finds a grid column by its exact head and derives JSON keys from heads.
 */
#include "reports/reporttable.h"

namespace ovaft::reports {

int ReportTable::columnOf(const QString& head) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].head == head) return static_cast<int>(i);
    return -1;
}

QString jsonKeyOf(const QString& head) {
    QString h = head.toLower();
    // Must come before the scan, or the slash would split "FIT w/h" into "fit_w_h".
    h.replace(QStringLiteral("w/h"), QStringLiteral("wh"));
    QString out;
    bool gap = false;
    for (const QChar c : h) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            // Written only when another letter or digit follows, so "TAX " gives "tax".
            if (gap && !out.isEmpty()) out += QLatin1Char('_');
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

QString rateCellText(Rate r) { return r.toString(6); }

}  // namespace ovaft::reports
