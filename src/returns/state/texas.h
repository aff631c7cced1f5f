// The Texas quarterly report: Form C-3 (the report and its contribution),
// C-3V (the payment voucher) and C-4 (the continuation sheet of employees),
// computed by the quarter engine from the Texas description.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/period/rowpager.h"
#include "printing/pagecomposer.h"
#include "returns/state/stateengine.h"

#include <QStringList>

#include <array>

namespace ovaft::state {

const StateDescription& texasDescription();

// The 254 counties as the county lists show them ("Anderson - 001" ...
// "Zavala - 507"); only the code, the last three characters, is printed or filed.
const QStringList& texasCounties();
QString countyCode(const QString& entry);

// The fields of the report, as the window holds them.
struct TexasC3 {
    QString account;        // item 1, the TWC account (digits)
    int county = -1;        // item 2, index into texasCounties(); -1: none chosen
    QString phone;          // item 9 (digits)
    int mostCounty = -1;    // item 11
    QString outsideCounty;  // item 12, 3 digits
    std::array<int, 3> months{};
    Money line13a, line13b, line14;
    bool line14a = false;
    Money line15, line16, line17, line18, line19;
    Money remittance;
    Rate rate;       // ER_SUI_PCT half up to 5 decimals
    Money wageBase;  // ER_SUI_UPL
    // Preparer fields of the printed C-3 and the unit number of the C-4.
    QString signerTitle, signatureDate, preparerName, preparerPhone, unitNumber;
};

// The opening values from the employer row (account, phone, title).
TexasC3 texasStart(const StateEmployer& employer);
// Lines 13a to 19, month counts, rate and base after a computation; the
// preparer fields start again from the employer row.
void applyTexasComputation(TexasC3& c3, const StateComputation& computation, const StateEmployer& employer);

// Line 15: line 14 x rate, cut to 3 decimals, then half up to cents.
Money texasTaxDue(Money line14, Rate rate);

// The lines whose leaving recomputes others.
enum class TexasLine { L13a, L13b, L14, L15, L16, L17, L18 };
// 13b -> 14, 15, 19; 14 -> 15, 19; 16, 17, 18 -> 19; 13a and 15 -> nothing.
void leaveTexasLine(TexasC3& c3, TexasLine line);

// Where the printed pages say which quarter and which employer.
struct TexasPrint {
    const TexasC3* c3 = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;  // the C-4 grid
    int quarter = 1;
    const ProgramValues* values = nullptr;
};

// The fixed fields of the C-3 and the C-3V page, and what each label prints.
const returns::FormLayout& texasC3Layout();
const returns::FormLayout& texasC3VLayout();
returns::FieldValue texasPrintedValue(const TexasPrint& print, const QString& label);

// Composers of the three forms, each one job ("Print Texas Form C-3",
// "Print TX C-4 Continuation"). The C-3 prints the grid's rows when asked
// (five or fewer employees).
printing::Document composeTexasC3(const TexasPrint& print, bool withRows);
printing::Document composeTexasC3V(const TexasPrint& print);
printing::Document composeTexasC4(const TexasPrint& print);

// Edited texts of the printed forms, each after one leading blank.
QString texasAccountText(const QString& digits);  // " NN-NNNNNN-N"
QString texasPhoneText(const QString& digits);    // " (NNN)-NNN-NNNN"
QString texasSignatureDate(const QString& shown); // " M-DD-YY" with the month's leading zero blank; " " for none
QString texasRateDigits(Rate rate, int digits);   // "02700" (five) or "0270" (four)

// The report as JSON: the C-3's line labels and "employees".
returns::JsonObject texasJson(const TexasC3& c3, const StateComputation& computation);
// One grid row by the engine's keys; without the taxable column and the
// month flags for the grids that do not show them.
returns::JsonObject stateRowJson(const EmployeeRow& row, bool taxableAndMonths = true);

// The address block of the state forms from `firstY` at `x`, 0.168 apart:
// the employer name; N2 and ADDR1 when not blank (a blank ADDR1 starts the
// block one step lower); STR; the city line.
void placeStateAddressBlock(printing::PageComposer& composer, const StateEmployer& employer, double x,
                            period::InchUnits firstY);
// CITY, two blanks, ST_STATE, three blanks, ZIP, and " " + ZIP4 when there is
// one (an empty city, state or ZIP counts as one blank).
QString stateCityLine(const StateEmployer& employer);

}  // namespace ovaft::state
