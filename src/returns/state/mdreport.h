// The Maryland unemployment insurance reports: the quarterly contribution
// report DLLR/OUI 15 (lines 10 to 19) and the quarterly employment report
// DLLR/OUI 16 (the employees), from the quarter engine.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/state/statecommand.h"
#include "returns/state/stateengine.h"

#include <array>

namespace ovaft::state {

const StateDescription& marylandDescription();

enum class MdNameChange { None, SameOwnership, NewOwnership, NoChange };

// The fields of the window. The e-mail address and the password are printed
// on the DLLR/OUI 15 and kept nowhere else.
struct MarylandReport {
    QString account;  // 2. State Employer Number (STUIC_ID)
    MdNameChange nameChange = MdNameChange::None;
    QString oldPhone, newPhone;  // digits
    QString lastWagesDate;       // mm/dd/yy as typed
    bool acquired = false;
    QString email;
    QString password;
    QString dueDate;  // mm/dd/yy
    std::array<int, 3> months{};
    int monthTotal = 0;
    Money line10, line11, line12;
    Rate rate;  // line 13, ER_SUI_PCT half up to 5 decimals
    Money line14, line15, line16, line17, line18, line19;
    Money wageBase;
    std::array<Money, 3> printed{};  // lines 10, 11 and 12 in whole dollars
    QString lastPayment;  // mm/dd/yy as typed
    QString signatureDate;
};

MarylandReport marylandStart(const StateEmployer& employer, const ProgramValues& values);
// Lines 10 to 19, the month counts and the printed values after a computation.
void applyMarylandComputation(MarylandReport& report, const StateComputation& computation,
                              const StateEmployer& employer);

// Lines 10, 11 half up to dollars and line 12 as their difference.
void refreshPrintedValues(MarylandReport& report);

enum class MdLine { L10, L11, L15, L16, L17, L18, Month };
// What leaving a field recomputes: 10 -> 12, 14 (from 12 with cents), 15 := 0,
// 19, printed values; 11 -> 12, printed values, 14 (from the whole-dollar
// printed 12), 15 := 0, 19; 15 to 18 -> 19, printed values; a month count ->
// the total of the three.
void leaveMarylandLine(MarylandReport& report, MdLine line);

struct MarylandPrint {
    const MarylandReport* report = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;
    QDate quarterEnd;  // the To date
};

// Dates as the forms print them: six digits MMDDYY ("" for none).
QString marylandDate(const QString& shown);
QString marylandDate(const QDate& date);

const returns::FormLayout& marylandOui15Layout();
returns::FieldValue marylandPrintedValue(const MarylandPrint& print, const QString& label);
// Job "Print MD UI Reports": the DLLR/OUI 15 (one page), the DLLR/OUI 16
// (22 employees a page).
printing::Document composeMarylandOui15(const MarylandPrint& print);
printing::Document composeMarylandOui16(const MarylandPrint& print);

// The report's lines as JSON; never the password or the e-mail address.
returns::JsonObject marylandJson(const MarylandReport& report, const StateComputation& computation);

int runMarylandCommand(const StateCommandArgs& args, const ProgramValues& values, data::Database& db,
                       QTextStream& out, QTextStream& err);

}  // namespace ovaft::state
