// What every federal return window receives and works out first: the six
// values handed over by the form selection, the report quarter and year of a
// quarter end date, and the employer record with the type check.
#pragma once

#include "core/fixedtext.h"
#include "core/messagestyle.h"
#include "data/database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace ovaft::returns {

// The values of PRINT941, PRINT941B, PRINTC941, PRINT940, PRINT943 and
// PRINT944 (6 each): the five of the form selection, then the period
// (mm/dd/yy quarter end, or a four-digit year).
struct FederalReturnValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
    FixedText<8> period;
};

// The quarter of a report and the year its pay records carry (QNO / QYR).
struct ReportPeriod {
    QDate quarterEnd;
    int quarter = 0;     // 1..4
    QString year;        // "2021", or "2022" for the quarter ending 03/31/22
    // First, second and third month of the quarter (1..12).
    int month(int which) const { return (quarter - 1) * 3 + which; }
    QString quarterText() const { return QString::number(quarter); }
    // The quarter number of the program-wide tables (1..5; 5 is January-March of the next year).
    int programQuarter() const;
    bool isNextYear() const;
};

// The quarter of a quarter end date compared with the program's quarter end
// dates; nothing for a date after the last one or not a date at all.
std::optional<ReportPeriod> reportPeriodOf(const QDate& quarterEnd);
std::optional<ReportPeriod> reportPeriodOf(const QString& quarterEndText);  // mm/dd/yy or mm/dd/yyyy

// Which of the three months of its quarter a calendar month is (1..3).
inline int monthOfQuarter(int calendarMonth) { return (calendarMonth - 1) % 3 + 1; }

// The employer row (SELECT * FROM ER WHERE RNO = key); nothing when missing.
std::optional<data::Row> readEmployer(data::Database& db, int employerKey);

// The employer as a return's heading and printed pages show it.
struct EmployerHeading {
    int key = 0;
    QString name, tradeName;           // N1, N2
    QString suite, street, city, state, zip, zip4;  // ADDR1, STR, CITY, ST_STATE, ZIP ("00000" when blank), ZIP4
    QString idt, tid, type, taxingState;            // IDT, TID, TPYR, STFILE_1
    QString signerName, signerTitle, phone;         // SNAME, STITLE, CPHONE
};
EmployerHeading employerHeadingOf(const data::Row& er);

// " Cancelled. Form 941 cannot be used. Type of Employer is " + the type's
// name, for a type the form does not take ("Agricultural", "Household" or a
// blank); nothing when `type` is one of `accepted`.
std::optional<QString> employerTypeRefusal(const QString& formName, const QString& type, const QString& accepted);
QString employerTypeName(const QString& type);

// The first steps of opening a quarterly return: the employer (missing:
// " Employer not found "), its type, and the quarter of the end date. The
// captions are the form's own.
struct ReturnOpeningCaptions {
    QString notFound;
    QString typeRefused;
    QString noQuarter;
};
struct ReturnOpening {
    std::vector<MessageText> refusal;  // the window closes after showing them
    EmployerHeading employer;
    ReportPeriod period;
};
ReturnOpening openQuarterlyReturn(data::Database& db, int employerKey, const QString& formName,
                                  const QString& acceptedTypes, const QDate& quarterEnd,
                                  const ReturnOpeningCaptions& captions);

// The EIN as the heading shows it: "12-3456789" for an EIN (IDT "1"),
// "123-45-6789" for a social security number (IDT "0").
QString headingIdNumber(const QString& tid, const QString& idt);

}  // namespace ovaft::returns
