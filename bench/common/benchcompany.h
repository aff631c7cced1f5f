// The company the import benchmarks load: two employers, a number of
// employees imported through the companion's own path, and a pay file of
// weekly records for each of them.
#pragma once

#include "core/dates.h"
#include "interchange/csv/csvimport.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace ovaft::bench {

inline void loadCsv(data::Database& db, csv::ImportKind kind, const QByteArray& csv) {
    csv::ImportOptions options;
    options.today = QDate(2022, 4, 15);
    const csv::ImportReport r = csv::importCsv(db, kind, csv::parseCsv(csv), options);
    if (!r.ok()) {
        std::fprintf(stderr, "setting up: %s\n", qPrintable(csv::issueText(r.errors.front())));
        std::abort();
    }
}

// Loads the employers and `employees` employees into `db` (which has given
// out no numbers yet) and returns the pay file: `weeks` Fridays from the
// first of January for each employee.
inline QByteArray loadCompany(data::Database& db, int employees, int weeks) {
    loadCsv(db, csv::ImportKind::Employers,
            "N1,TID,STR,ST_STATE,STFILE_1,ER_SUI_FLG,ER_SUI_PCT,ER_SUI_UPL\n"
            "Bench Texas,111111111,1 Main St,TX,TX,Y,0.027,9000\n"
            "Bench New York,222222222,2 State St,NY,NY,Y,0.041,11800\n");
    QByteArray people = "ERNO,LN,FN,SSN\n";
    for (int i = 0; i < employees; ++i)
        people += QStringLiteral("%1,Employee%2,Test,%3\n").arg(i % 2 + 1).arg(i).arg(900000000 + i).toUtf8();
    loadCsv(db, csv::ImportKind::Employees, people);

    QByteArray pay = "EENO,PDATE,PP_FIT,PP_FITWH\n";
    pay.reserve(employees * weeks * 32);
    for (int e = 1; e <= employees; ++e) {
        QDate friday(2021, 1, 1);
        for (int w = 0; w < weeks; ++w, friday = friday.addDays(7)) {
            const int cents = 50000 + (e * 37 + w * 11) % 400000;
            pay += QStringLiteral("%1,%2,%3.%4,%5.00\n")
                       .arg(e)
                       .arg(formatLongDate(friday))
                       .arg(cents / 100)
                       .arg(cents % 100, 2, 10, QLatin1Char('0'))
                       .arg(cents / 1000)
                       .toUtf8();
        }
    }
    return pay;
}

}  // namespace ovaft::bench
