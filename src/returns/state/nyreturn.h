// The New York combined quarterly return NYS-45-MN (unemployment insurance
// in Part A, withholding tax in Part B, the employees in Part C) and its
// attachment NYS-45-ATT-MN, computed by the quarter engine from the New
// York description.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/common/preparerid.h"
#include "returns/state/stateengine.h"

#include <array>
#include <optional>

namespace ovaft::state {

const StateDescription& newYorkDescription();

// One listed employee of Part C with its withholding for Part B.
struct NyEmployee {
    int eeno = 0;
    QString ssn, last, first, middleInitial;
    Money c;  // QTD_SUI of the last record in the range
    Money d;  // its YTD_SUI (quarter 4 without a record in the range: the last record before it)
    Money e;  // YTD_SITWH + YTD_LO1WH + YTD_LO2WH of that same record
    Money stateWithheld, cityWithheld, yonkersWithheld;  // QTD_SITWH, QTD_LO1WH, QTD_LO2WH of the last record in the range
};
std::vector<NyEmployee> nyEmployees(const StateComputation& computation, int quarter);

struct Nys45 {
    QString uiId;  // STUIC_ID
    QString whId;  // NJREGISTRATION
    std::array<int, 3> months{};
    Money line1, line2, line3;
    Rate rate;  // ER_SUI_PCT half up to 5 decimals
    Money line4, line5, line6, line7, line8, line9, line10;
    bool line11 = false;  // enabled exactly when ticked by the rule
    bool healthBenefits = false, seasonal = false;
    Money line12, line13, line14, line15, line16, line17, line18, line19, line20;
    bool line20a = false, line20b = false;
    Money line21;
    QString signerName, signerTitle, phone, signatureDate;
    Money totalC, totalD, totalE;
    bool original = true;  // else "Amended Return"
    bool otherOnly = false;
};

Nys45 nyStart(const StateEmployer& employer);
// Lines 1 to 21, month counts and Part C totals after a computation.
void applyNyComputation(Nys45& form, const StateComputation& computation, const std::vector<NyEmployee>& employees,
                        const StateEmployer& employer);
// A product of lines 4 and 5: cut to 3 decimals, then half up to cents.
Money nyProduct(Money amount, Rate rate);

enum class NyLine { L6, L8, L16, L17 };
// 6 and 8 -> 7, 9, 10, 11 and then 18 to 21; 16 and 17 -> 18 to 21.
void leaveNyLine(Nys45& form, NyLine line);

// The rate boxes: the percent's whole digit and its three decimals
// ("4", "025" for 0.04025); nothing for a rate of 10 % or more.
std::optional<std::pair<QString, QString>> nyRateBoxes(Rate rate);
MessageText nyRateRefusal();

// The identification numbers as the form's boxes take them, from their
// digits: UI 7-1, withholding 9-2-1; missing digits are blanks.
std::array<QString, 2> nyUiIdParts(const QString& id);
std::array<QString, 3> nyWhIdParts(const QString& id);

// Part E and the paid preparer as page 2 prints them.
struct NyPage2 {
    bool line22 = false;  // "Check if you want line 22 tro print."
    bool line22Preparer = false;
    bool careOf = false, attention = false;
    QString name, name2, street, city, state, zip;
    QString line23Date;  // mm/dd/yy
    bool line24Yes = false, inWhole = false, inPart = false;
    QString transferDate, legalName, firmEin, address;
    bool printPreparer = false;
    returns::PreparerInfo preparer;
    QString preparerDate;
    QString preparerCityState;  // the "City, St" field
    bool showSsn = true;        // the SSN field shown (else the PTIN)
    QString payrollName, payrollEin;
};

struct NyPrint {
    const Nys45* form = nullptr;
    const std::vector<NyEmployee>* employees = nullptr;
    const StateEmployer* employer = nullptr;
    const NyPage2* page2 = nullptr;
    const ProgramValues* values = nullptr;
    int quarter = 1;
    bool formImages = true;  // PrtFormOption; PrtDataOption prints the data alone
};

// The amount lines, rate boxes and check boxes of page 1, by the JSON labels
// ("4" the dollars, "4_cents" the cents; lines 1 to 3 in whole dollars).
const returns::FormLayout& nys45Layout();
// Pages 1 and 2 of the NYS-45-MN; nothing when the rate does not fit its boxes.
std::optional<printing::Document> composeNys45(const NyPrint& print);
printing::Document composeNys45Att(const NyPrint& print);

returns::JsonObject nyJson(const Nys45& form, const std::vector<NyEmployee>& employees);

}  // namespace ovaft::state
