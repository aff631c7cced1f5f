/*
 * Runs the reconciliation for one employer or for each regular one, and turns the result into text
 * or JSON on `out` plus an exit code. With `all` set, the loop prints a summary line per employer
 * and returns before the PDF and JSON options are looked at. For a single employer a requested PDF
 * is written first, then the JSON or the plain listing. Refusals and database errors leave through
 * the catch blocks with code 2.
 */
#include "reports/reconcilecommand.h"

#include "printing/render.h"
#include "reports/reconcile.h"

namespace ovaft::reports {

int runReconcile(const QString& dbPath, const ReconcileRequest& request, QTextStream& out, QTextStream& err) {
    try {
        data::Database db = data::Database::open(dbPath);
        if (request.all) {
            bool differences = false;
            for (int employer : regularEmployers(db)) {
                const Reconciliation r = reconcileEmployer(db, employer);
                // The flag carries over from employer to employer, so one disagreement makes the
                // whole run return 1.
                differences = differences || !r.agrees();
                out << summaryLine(r) << '\n';
            }
            return differences ? 1 : 0;
        }
        const Reconciliation r = reconcileEmployer(db, request.employer);
        if (!request.pdf.isEmpty()) {
            const printing::RenderResult written = printing::renderPdf(composeReconciliation(r), request.pdf);
            // Returning here keeps `out` empty when the PDF fails.
            if (!written.ok) {
                err << "ovaft-cli: writing " << request.pdf << " failed: " << written.error << '\n';
                return 2;
            }
        }
        if (request.json) {
            out << reconciliationJson(r).toJson() << '\n';
        } else {
            out << summaryLine(r) << '\n';
            for (const CheckResult& c : r.checks) {
                out << "  " << c.title << ": " << checkState(c) << '\n';
                for (const Difference& d : c.differences) {
                    out << "    ";
                    // Padded to four digits: employee 12 prints as "0012".
                    if (d.employee) out << QStringLiteral("employee %1 ").arg(d.employee, 4, 10, QLatin1Char('0'));
                    if (d.payDate.isValid()) out << d.payDate.toString(QStringLiteral("MM/dd/yy")) << ' ';
                    out << d.line << ": expected " << d.expected.toString(2) << ", found " << d.found.toString(2)
                        << ", difference " << d.difference().toString(2) << '\n';
                }
            }
        }
        return r.agrees() ? 0 : 1;
    } catch (const ReconcileError& e) {
        err << "ovaft-cli: " << e.text() << '\n';
        return 2;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 2;
    }
}

}  // namespace ovaft::reports
