// `ovaft-cli report ...`: the tax liability report, the withheld tax report,
// the tax summary and the payroll audit, computed as the windows compute them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>

namespace ovaft::reports {

struct ReportRequest {
    QString kind;        // liability, withheld, summary, audit
    int employer = 0;
    QString from, to;    // empty: the window's opening values
    int quarter = 0;     // 0: none
    QString date;        // audit; empty: the employer's last pay date
    QString order = QStringLiteral("entry");
    bool json = false;
    QString pdf;         // write the printed report here
    bool oldest = false;
    QString detail = QStringLiteral("full");
};

// 0 done, 1 refused or failed; the windows' messages go to `err`.
int runReport(const QString& dbPath, const ReportRequest& request, QTextStream& out, QTextStream& err,
              const QDateTime& printedAt = QDateTime::currentDateTime());

}  // namespace ovaft::reports
