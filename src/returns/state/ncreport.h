// The North Carolina quarterly tax and wage report: Form NCUI 101 (items 1
// to 9, the first ten employees) and its continuation NCUI 101-B, from the
// quarter engine.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/state/statecommand.h"
#include "returns/state/stateengine.h"

#include <array>

namespace ovaft::state {

const StateDescription& northCarolinaDescription();

struct NorthCarolinaReport {
    QString account;  // STUIC_ID as plain text
    std::array<int, 3> months{};  // item 1
    Money item2, item3, item4, item5, item6, item7, item8, item9;
    Rate rate;  // ER_SUI_PCT half up to 5 decimals
    Money wageBase;
    // The signer of the NCUI 101.
    QString signerName, signerPhone, signerTitle, signatureDate;
    bool printNameAndAddress = true;
};

NorthCarolinaReport northCarolinaStart(const StateEmployer& employer);
void applyNorthCarolinaComputation(NorthCarolinaReport& report, const StateComputation& computation,
                                   const StateEmployer& employer);

enum class NcItem { I3, I4, I6, I7, I8 };
// 3 -> 4, 5, 9; 4 -> 5, 9; 6, 7, 8 -> 9.
void leaveNorthCarolinaItem(NorthCarolinaReport& report, NcItem item);

// "1.00" for 0.01000: the rate in percent, half up to 2 decimals.
QString northCarolinaRatePercent(Rate rate);
// LAST, FIRST M. cut to 23 characters.
QString northCarolinaName(const EmployeeRow& row);
bool isSeasonal(const EmployeeRow& row);

struct NorthCarolinaPrint {
    const NorthCarolinaReport* report = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;
    int quarter = 1;
    const ProgramValues* values = nullptr;
};

const returns::FormLayout& northCarolina101Layout();
returns::FieldValue northCarolinaPrintedValue(const NorthCarolinaPrint& print, const QString& label);
// "Print NC Form 101" over NCUI_101.wmf, one page.
printing::Document composeNcui101(const NorthCarolinaPrint& print);
// "Print NCUI 101-B Continuation" over NCUI101B.wmf: rows from the 11th, 22 a
// page, numbered from 2; a heading-only page with a total of 0 without any.
printing::Document composeNcui101B(const NorthCarolinaPrint& print);

returns::JsonObject northCarolinaJson(const NorthCarolinaReport& report, const StateComputation& computation);

int runNorthCarolinaCommand(const StateCommandArgs& args, const ProgramValues& values, data::Database& db,
                            QTextStream& out, QTextStream& err);

}  // namespace ovaft::state
