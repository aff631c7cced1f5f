// The ICESA wage files of Massachusetts (WR-1) and Texas: the transmitter
// record, each employer's side file and the quarterly file of all employers.
#pragma once

#include "returns/state/wagefile/wagefilecheck.h"

#include <QDate>

#include <functional>

namespace ovaft::wagefile {

struct TransmitterFrame {
    QString ein, name, street, city, state, zip, zip4, contact, phone, extension;
};

struct EmployerFrame {
    QString ein, name, street, city, state, zip, zip4;
};

struct IcesaEmployee {
    QString ssn, last, first, middle;
    Money wages;    // MA: the row's total wages; TX: the QTD UI wages
    Money taxable;  // TX: the QTD UI taxable wages
};

struct IcesaEmployer {
    Variant variant = Variant::MA;
    QString taxId;          // as received by the window
    int quarter = 1;        // 1..5
    QString year;           // taxYear, nextYear for quarter 5
    QString reportDate;     // MA: mm/dd/yy, its month is written
    QString account, taxArea;  // TX: STUIC_ID, TAX_AREA
    QString rateText;       // TX: six characters, such as ".02457"
    long long month1 = 0, month2 = 0, month3 = 0;  // TX month counts
    QString countyCode;     // TX item 11 (3 characters, blank for none)
    long long outsideCounty = 0;                   // TX item 12
    EmployerFrame frame;
    std::vector<IcesaEmployee> rows;
};

QString transmitterFileName(Variant v);          // "MAUSERID.txt"
QString sideFileName(Variant v, const QString& taxId);  // "MA" + tax ID + ".txt"
QString quarterlyFileName(int quarter);          // "Q1QTRWAGE.txt"

// The Texas rate as the T record carries it: the five decimals without the
// leading zero (0.02457 -> ".02457").
QString texasRateText(Rate rate);

// Building fails with a message the user can act on.
struct Built {
    std::vector<std::string> records;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

std::string buildTransmitter(Variant v, const TransmitterFrame& frame, const QString& year, const QDate& today);
std::string buildAuthorization(const TransmitterFrame& frame, const QString& year);
TransmitterFrame transmitterFromRecord(const std::string& record);
// The A record as the quarterly file takes it back into a frame (for the B record).
EmployerFrame employerFrameFromRecord(const std::string& record);

// E, one S per row, T.
Built buildEmployerRecords(const IcesaEmployer& employer);

struct Survey {
    bool found = false;  // an E record carries this tax ID
    long long employers = 0;  // of the F record
    long long others() const { return found && employers > 0 ? employers - 1 : employers; }
};
Survey surveyQuarterly(const std::vector<std::string>& quarterly, const QString& taxId);

// The quarterly file: A, (B), the kept groups of other employers (none when
// starting afresh), this employer's E and S, its T and F.
Built mergeQuarterly(Variant v, const std::string& transmitter, const std::vector<std::string>& quarterly,
                     bool startAfresh, const std::vector<std::string>& side, const QString& taxId);

// The question asked when the quarterly file holds other employers.
QString mergeQuestion(Variant v, int quarter, long long others);
QString completionMessage(Variant v, int quarter);
QString saveDialogTitle(int quarter);
QString finalMessage(Variant v);

// The text of a negative or too wide amount.
QString amountMessage(const IcesaEmployee& row, Money amount);

}  // namespace ovaft::wagefile
