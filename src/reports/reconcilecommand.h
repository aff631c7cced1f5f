// `ovaft-cli reconcile`: the year-end reconciliation of one employer or of
// every regular employer.
#pragma once

#include <QString>
#include <QTextStream>

namespace ovaft::reports {

struct ReconcileRequest {
    int employer = 0;  // 0 with `all`
    bool all = false;
    bool json = false;
    QString pdf;
};

// 0 everything agrees, 1 differences, 2 an error (the reason on `err`).
int runReconcile(const QString& dbPath, const ReconcileRequest& request, QTextStream& out, QTextStream& err);

}  // namespace ovaft::reports
