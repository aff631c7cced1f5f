// Form 944: the annual return of a small employer, from year-to-date totals,
// kept in the year-end F941 row and M101-M112 of the year-end F941B row.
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

struct Form944 {
    int employer = 0;
    QDate yearEnd;
    QString year;
    Money line1, line2;
    bool line3 = false;  // no wages subject to social security or Medicare tax
    Money line4a1, line4a2, line4ai1, line4ai2, line4aii1, line4aii2, line4b1, line4b2, line4c1, line4c2;
    Money line4d1, line4d2, line4e, line5, line6, line7;
    Money line8a, line8b, line8c, line8d, line8e, line8f, line8g, line9;
    Money line10a, line10d, line10e, line10f, line10g, line10h, line10i, line10j;
    Money line11, line12;
    bool applyToNext = false, refund = false;
    QString depositState;  // stored, not printed
    bool line13a = false;  // cb15a: line 9 under 2,500
    bool line13b = false;  // cb15b: the monthly summary follows
    std::array<Money, 12> months{};  // 13a .. 13l
    Money line13m;
    bool businessClosed = false;
    QDate finalWageDate;
    ReturnParties parties;
    bool printVoucher = false;
    Money voucherAmount;
    bool locked = false;
    bool operator==(const Form944&) const = default;
};

// The derived lines, every product rounded half away from zero.
void derive944(Form944& f);
// The months' total differs from line 9 while the monthly summary is ticked.
bool monthsMismatch(const Form944& f);
QString monthsMismatchLabel();
MessageText monthsMismatchPrintMessage();

struct Extraction944 {
    std::optional<Form944> form;
    std::vector<MessageText> notices;
    std::optional<MessageText> refusal;
};
Form944 extractForm944(const std::vector<AnnualEmployee>& employees, int employer, const QDate& yearEnd);
Extraction944 extractForm944(data::Database& db, int employer, const QDate& yearEnd, const QString& employerType);

std::optional<MessageText> employerRefusal944(const QString& type);

// The warning before the first save over a year-end row that a fourth-quarter
// Form 941 or Schedule B of the employer also uses; nothing when it is 944's alone.
std::optional<MessageText> sharedRowWarning944(data::Database& db, int employer, const QDate& yearEnd);
// The same fact in a sentence without the question (for the command line).
std::optional<QString> sharedRowUse944(data::Database& db, int employer, const QDate& yearEnd);

std::optional<Form944> loadForm944(data::Database& db, int employer, const QDate& yearEnd);
// Writes the F941 columns of the form and M101-M112 of the F941B row (each row
// inserted when missing), in one transaction. A stored row that is locked is
// never written: false then.
bool saveForm944(data::Database& db, const Form944& f);
void unlockForm944(data::Database& db, int employer, const QDate& yearEnd);

struct Opened944 {
    std::optional<EmployerHeading> heading;
    std::optional<Form944> form;
    QString status;
    std::vector<MessageText> notices;
    std::optional<MessageText> refusal;
};
Opened944 openForm944(data::Database& db, const ProgramValues& values, int employer, const QDate& yearEnd,
                      bool saveNew);

JsonObject form944Json(const Form944& f);

}  // namespace ovaft::returns
