// `ovaft-cli local ...` and `ovaft-cli mta305 ...`: the local tax report and
// the MTA-305 figures of one employer, computed as the window computes them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>

namespace ovaft::local {

struct LocalRequest {
    int employer = 0;
    QString from, to;  // mm/dd/yy
    QString category;  // empty: the employee sums only
    bool addresses = false, zeroPay = false, grandTotals = false;
    bool json = false;
    QString pdf;       // needs a category (local) / the MTA-305 page (mta305)
};

// 0 done, 1 refused or failed; the window's messages go to `err`.
int runLocalCommand(const QString& dbPath, const LocalRequest& request, QTextStream& out, QTextStream& err,
                    const QDateTime& printedAt = QDateTime::currentDateTime());
int runMta305Command(const QString& dbPath, const LocalRequest& request, QTextStream& out, QTextStream& err);

}  // namespace ovaft::local
