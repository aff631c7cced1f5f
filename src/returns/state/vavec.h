// The Virginia employer's quarterly tax report: Form VEC-FC-20 and its
// employee continuation VEC-FC-21, computed by the quarter engine from the
// Virginia description, with the excess wages carried as a negative amount
// as on the Colorado report.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/state/stateengine.h"

#include <array>

namespace ovaft::state {

const StateDescription& virginiaDescription();

struct VaVec {
    QString account;  // VEC account number, as typed
    std::array<int, 3> months{};
    Money totalWages;  // 1
    Money excess;      // 2, a negative amount or 0
    Money taxable;     // 3
    Money taxDue;      // 4
    Money balance;     // 5, account balance
    Money interest;    // 6
    Money penalty;     // 7
    Money totalDue;    // 8
    Money enclosed;    // 9
    Rate rate;         // ER_SUI_PCT half up to 5 decimals
    Money wageBase;    // ER_SUI_UPL
    QString preparerPhone, title, signatureDate, phone, email;
};

VaVec vaStart(const StateEmployer& employer, const QString& preparerPhone);
void applyVaComputation(VaVec& va, const StateComputation& computation, const StateEmployer& employer);

enum class VaLine { TotalWages, Excess, Taxable, TaxDue, Balance, Interest, Penalty, TotalDue, Enclosed };
// Excess -> the clamp, taxable, tax due, total due; taxable -> tax due, total
// due; balance, interest, penalty, total due -> total due.
void leaveVaLine(VaVec& va, VaLine line);

struct VaPrint {
    const VaVec* va = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;
    int quarter = 1;
    const ProgramValues* values = nullptr;
};
// "Print VEC-FC-20" over VECFC20.wmf, one page; "Print VEC-FC-21
// Continuation" over VECFC21.wmf, 19 rows a page with page totals.
printing::Document composeVecFc20(const VaPrint& print);
printing::Document composeVecFc21(const VaPrint& print);

// Lines "1" to "9" in field order, months, rate, wage base and employees.
returns::JsonObject vaJson(const VaVec& va, const StateComputation& computation);

}  // namespace ovaft::state
