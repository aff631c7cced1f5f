// The Colorado unemployment insurance quarterly report: Form UITR-1 (items 8
// to 14 and the total due) and Form UITR-1a (the workers' wages), computed by
// the quarter engine from the Colorado description. Item 10 carries the
// excess wages with a minus sign; Virginia's report follows the same rule.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/state/stateengine.h"

#include <array>

namespace ovaft::state {

// Seasonal employees (SEASONAL other than "N", a blank included) are passed
// over unless the report includes them.
const StateDescription& coloradoDescription(bool includeSeasonal);
bool isSeasonal(const StateEmployee& employee);

// A negative excess never larger in size than the gross: when gross + excess
// is below 0 the excess becomes -gross. True when it did.
bool clampNegativeExcess(Money gross, Money& excess);

struct CoUitr {
    QString account;  // digits
    bool includeSeasonal = false;
    bool printName = false;
    std::array<int, 3> months{};  // item 8
    Money item9, item10, item11, item12, item13, item14, total;
    Rate rate;       // ER_SUI_PCT half up to 5 decimals
    Money wageBase;  // ER_SUI_UPL
    QString preparerName, preparerPhone, signatureDate, phone;
    int seasonalLeftOut = 0;  // passed over by the last computation
};

CoUitr coStart(const StateEmployer& employer, const QString& preparerName, const QString& preparerPhone);
void applyCoComputation(CoUitr& co, const StateComputation& computation, const StateEmployer& employer);

enum class CoLine { Item9, Item10, Item11, Item12, Item13, Item14, Total };
// 10 -> the clamp, 11, 12, total; 11 -> 12, total; 13, 14, total -> total.
void leaveCoLine(CoUitr& co, CoLine line);

// "Seasonal employees left out: 2"; empty when nobody was.
QString seasonalLeftOutText(int count);

struct CoPrint {
    const CoUitr* co = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;
    int quarter = 1;
    const ProgramValues* values = nullptr;
};
// "Print UITR-1 QUARTERLY REPORT", one page; "Print UITR-1a Report of Workers
// Wages", 13 rows a page with page totals and the grand total on the last.
printing::Document composeUitr1(const CoPrint& print);
printing::Document composeUitr1a(const CoPrint& print);

// Edited texts: " 123456-78-9" (hyphens after the 6th, 8th and 9th digit),
// " (NNN) NNN-NNNN", " 4/15/2021" (the month's leading zero a blank; " " for none).
QString coAccountText(const QString& digits);
QString statePhoneText(const QString& digits);
QString stateLongDate(const QString& shown);

returns::JsonObject coJson(const CoUitr& co, const StateComputation& computation);

}  // namespace ovaft::state
