// The printed Local Tax Report (plain pages, one jurisdiction a page run,
// optionally a grand-totals page), the MTA-305 page, and the JSON of both.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/local/localtax.h"

#include <QDateTime>

namespace ovaft::local {

struct ReportOptions {
    bool addresses = false;    // cbPrtAddr
    bool zeroPay = false;      // cbZeroPay
    bool grandTotals = false;  // cbPrtTotals
};

// Employee lines a page holds before the next one starts a new page.
int rowsPerPage(bool addresses);
// Whether a row prints at all.
bool rowPrints(const ReportRow& row, const ReportOptions& options);

printing::Document composeLocalReport(const LocalEmployer& employer, const LocalRange& range,
                                      const CategoryReport& report, const ReportOptions& options,
                                      const QDateTime& printedAt);

// What the MTA-305 tabs hold besides the figures.
struct Mta305 {
    MctmtFigures figures;
    bool amended = false, addressChange = false, refund = false, credit = false;
    QString specialCode, ceasedDate;  // the date as typed (mm/dd/yy); "00/00/00" or blank: none
    QString signerName, signerTitle, signerPhone, signatureDate, signerEmail;
    bool designee = false;
    QString designeeName, designeePhone, designeeEmail, designeePin;
    bool preparer = false;
    QString preparerDate, nytprin, preparerSsnOrPtin, firmName, firmStreet, firmCityState, firmZip, firmEmail, firmEin;
    bool selfEmployed = false;
    QString serviceName, serviceEin;
};

// The designee and preparer as the program-wide values hold them, each box
// ticked unless its values are still the built-in sample (or empty).
void fillPrepValues(Mta305& m);

// One page over "mta305.wmf"; the range must be a whole quarter.
printing::Document composeMta305(const LocalEmployer& employer, const LocalRange& range, const Mta305& m);
// The amount as the form's boxes take it: dollars (10 characters) and cents.
std::pair<QString, QString> mtaAmountParts(Money m);

returns::JsonObject localJson(const LocalExtract& x, const CategoryReport* report, const ReportOptions& options);
returns::JsonObject mta305Json(const LocalExtract& x, const MctmtFigures& f);

}  // namespace ovaft::local
