// The California reports: Form DE 9 (the quarterly contribution return), the
// three variants of Form DE 9C (the wage report of the employees) and Form
// DE 34 (the new employees), computed by the quarter engine from the
// California description.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/state/stateengine.h"

#include <array>
#include <optional>

namespace ovaft::state {

// The DE 9C variants, in the order of their tabs and numbers ("1. Standard
// DE 9C", "2. Voluntary Plan DI Wages Only", "3. DI Special Exemptions").
enum class CaVariant { Standard = 0, Voluntary = 1, Exemption = 2 };
inline constexpr int kCaVariants = 3;

const StateDescription& californiaDescription();

// What the reports read of the employer beyond the engine's employer row.
struct CaEmployer {
    StateEmployer er;
    QString account;  // characters 1-8 of STIDNO
    QString branch;   // characters 10-12
    Rate ettRate;     // ER_SX1_PCT
    Rate sdiRate;     // EE_SDI_PCT
    Money sdiBase;    // EE_SDI_UPL
};
std::optional<CaEmployer> readCaEmployer(data::Database& db, int rno);

// One listed employee with the five amounts of its group.
struct CaEmployee {
    CaVariant variant = CaVariant::Standard;
    QString exemptionType;  // "R", "S" or "T" in the exemption variant: the last of its flags set
    int eeno = 0;
    QString ssn, first, middle, last;
    Money subject, uiTaxable, sdiTaxable, pitWages, pitWithheld;
};

struct CaGroupTotals {
    Money subject;      // M
    Money pitWages;     // N
    Money pitWithheld;  // O
    Money uiTaxable, sdiTaxable;
};

// One row of the DE 34.
struct CaNewEmployee {
    QString hired;  // mm/dd/yy
    QString last, first, middle, suffix, ssn, unit, streetNumber, streetName, city, state, zip;
    int eeno = 0;
};

// The street number and name of STR: with the first blank at position p
// (1 to 6) the first p characters and the rest after the blank; else no
// number and the whole street.
std::pair<QString, QString> splitStreet(const QString& street);

struct CaReport {
    StateQuarter period;
    bool noEmployees = false;
    std::array<std::vector<CaEmployee>, kCaVariants> groups;
    std::array<CaGroupTotals, kCaVariants> totals;
    // Exemption types named by the exemption DE 9C heading: every one of
    // R, S, T that a listed exemption employee has set.
    std::array<bool, 3> exemptionMarks{};
    std::array<int, 3> months{};
    std::vector<CaNewEmployee> newEmployees;  // by the hire date's mm/dd/yy text, ties in reading order
};

CaReport buildCaReport(const StateComputation& computation, const StateQuarter& period);
// Reads the employees and pay records and computes the report.
CaReport computeCaReport(data::Database& db, const CaEmployer& employer, const QString& employerKind,
                         const StateQuarter& period, period::EmployeeSequence sequence, const ProgramValues& values,
                         const EmployeeDone& employeeDone = {});

// The DE 9 items as the window holds them.
struct De9 {
    bool noWages = false;        // A
    bool outOfBusiness = false;  // B
    QString outOfBusinessDate;   // mm/dd/yy
    Money c, d;
    Rate d1;  // percent: 100 x ER_SUI_PCT rounded half up to 3 decimals
    Money d2, d3;
    Rate e1;  // percent, half up to 3 decimals
    Money e2, f;
    Rate f1;  // percent, half up to 4 decimals
    Money f2, f3, g, h, i, j;
};
// The items from the standard group's totals; I is 0.
De9 de9Of(const CaReport& report, const CaEmployer& employer);
// Leaving item I: J := H - I.
void leaveDe9ItemI(De9& de9);

// What the printed pages say which quarter, range and employer.
struct CaPrint {
    const CaReport* report = nullptr;
    const CaEmployer* employer = nullptr;
    const ProgramValues* values = nullptr;
    int quarter = 1;  // of the computation printed
    QDate to;         // its To date
    bool noPayroll = false;
    QString contact, phone;  // of the DE 34
    QDate today;
};

// The DE 9's filled-in fields (captions and marks are fixed texts), by the JSON labels.
const returns::FormLayout& de9Layout();
printing::Document composeDe9(const CaPrint& print, const De9& de9);
// The rows the variant prints: the standard one skips rows without subject or PIT wages.
std::vector<const CaEmployee*> de9cRows(const CaReport& report, CaVariant variant);
printing::Document composeDe9c(const CaPrint& print, CaVariant variant);
printing::Document composeDe34(const CaPrint& print);

// Printed formats: 11 digits in groups 3-3-3-2 with leading zeros blank;
// dates "MM DD YY" with the month's leading zero blank; the quarter mark.
QString caAmount(Money amount);
QString caDate(const QDate& date);
QString caQuarterMark(const ProgramValues& values, int quarter, int blanks);
QString caExemptionHeading(const std::array<bool, 3>& marks);

// The DE 9C range check: From and To must be the selected quarter's start and end.
std::optional<MessageText> caRangeRefusal(const QString& form, int quarter, const QDate& from, const QDate& to,
                                          const ProgramValues& values);
// " From/To dates have changed since the last extract. Print report for date range from ... to ... ?"
MessageText caChangedDatesQuestion(const QDate& from, const QDate& to);

returns::JsonObject caJson(const CaReport& report, const De9& de9);

}  // namespace ovaft::state
