// Form 943: the annual return of an agricultural employer. Extraction from the
// year's pay records, the derived lines, the saved copy in F943 and its JSON.
#pragma once

#include "core/decimal.h"
#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "returns/federal/annualcommon.h"
#include "returns/federal/annualpay.h"

#include <array>
#include <optional>
#include <vector>

namespace ovaft::returns {

struct Form943 {
    int employer = 0;
    QString year;
    bool finalReturn = false;  // cbFuture
    int line1 = 0;             // employees in the pay period that includes March 12
    Money line2, line3, line2a, line3a, line2b, line3b, line4, line5, line6, line7, line8, line9, line10, line11;
    Money line12a, line12b, line12c, line12d, line12e;
    QString line12f;  // io11b, 4 characters
    Money line12g, line13;
    Money line14a, line14b, line14c, line14d, line14e, line14f, line14g, line14h, line14i, line14j;
    Money line15, line16;
    bool applied = false, refunded = false;
    bool semiweekly = false, monthly = false;
    std::array<Money, 12> months{};  // line 17 A .. L
    Money monthsTotal;               // line 17 M
    ReturnParties parties;
    QString preparerAddress;  // the one 52-character address text of the form
    bool printVoucher = false;
    Money voucherAmount;
    bool locked = false;
    bool operator==(const Form943&) const = default;
};

// Street, three blanks, city, ", ", state, two blanks, ZIP; 52 characters at most.
QString preparerAddress943(const PaidPreparer& p);

// The derived lines, products truncated to cents; the monthly-depositor box
// follows line 13 above 2,500.
void derive943(Form943& f);

struct Extraction943 {
    std::optional<Form943> form;
    std::vector<MessageText> notices;
    std::optional<MessageText> refusal;
};
// The pure half over records already read (the employer's employees in SSN order).
Form943 extractForm943(const std::vector<AnnualEmployee>& employees, int employer, const QString& year,
                       const ProgramValues& values);
Extraction943 extractForm943(data::Database& db, int employer, const QString& year, const QString& employerType,
                             const ProgramValues& values);

// " Cancelled. Form 943 cannot be used. Type of Employer is Regular. " and the
// like; nothing for an agricultural employer.
std::optional<MessageText> employerRefusal943(const QString& type);

std::optional<Form943> loadForm943(data::Database& db, int employer, const QString& year);
void saveForm943(data::Database& db, const Form943& f);
void unlockForm943(data::Database& db, int employer, const QString& year);

struct Opened943 {
    std::optional<EmployerHeading> heading;
    std::optional<Form943> form;
    QString status;
    std::vector<MessageText> notices;
    std::optional<MessageText> refusal;
};
Opened943 openForm943(data::Database& db, const ProgramValues& values, int employer, const QString& year,
                      bool saveNew);
MessageText resetQuestion943();

JsonObject form943Json(const Form943& f);

}  // namespace ovaft::returns
