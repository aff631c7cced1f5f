// The year-end reconciliation of one employer: the pay records against their
// own running totals and limits, the saved quarterly returns against a fresh
// extraction of the same quarter, and the year (Form 940, the W-2 amounts and
// the state report) against the four quarters. Nothing is written.
#pragma once

#include "core/decimal.h"
#include "data/database.h"
#include "printing/document.h"
#include "returns/common/formjson.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace ovaft::reports {

// One disagreement and where it is. `expected` is what the pay records give,
// `found` what the record, the saved copy or the hand-over holds.
struct Difference {
    int employee = 0;  // 0: not one employee's
    QDate payDate;     // invalid: not one pay date's
    QString line;      // the column, form line or total
    Money expected, found;
    Money difference() const { return found - expected; }
};

struct CheckResult {
    QString key;    // "records", "limits", "form941", ...
    QString title;  // the report's heading of the check
    int compared = 0;       // amounts compared
    QString skipped;        // why the check did not run (nothing to compare), or empty
    std::vector<Difference> differences;
    bool agrees() const { return differences.empty(); }
};

struct Reconciliation {
    int employer = 0;
    QString name, tid;
    int employees = 0, payRecords = 0;
    std::vector<CheckResult> checks;
    bool agrees() const;
    int differenceCount() const;
};

// A refusal (no such employer, or not a regular one).
class ReconcileError : public std::runtime_error {
public:
    explicit ReconcileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The checks in this order: records, limits, form941, scheduleb,
// consolidated941, form940, w2, state. `progress(done, of)` after each.
Reconciliation reconcileEmployer(data::Database& db, int employer,
                                 const std::function<void(int done, int of)>& progress = {});

// The regular employer rows (TPYR "R") in RNO order.
std::vector<int> regularEmployers(data::Database& db);

// {"employer", "name", "agrees", "checks": [{"check", "title", "compared",
// "agrees", "differences": [...]}]}.
returns::JsonObject reconciliationJson(const Reconciliation& r);
// "agrees", "1 difference", "3 differences", with the reason of a skipped check.
QString checkState(const CheckResult& c);
// The summary line of `--all`: "0001 Acme Tools: agrees" / ": 3 differences".
QString summaryLine(const Reconciliation& r);
// Plain pages: the summary first, then every difference.
printing::Document composeReconciliation(const Reconciliation& r);

}  // namespace ovaft::reports
