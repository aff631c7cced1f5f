// A small company for the reconciliation: employers 1 and 2 of one EIN in
// Texas, Adams (0001) and Baker (0002) with employer 1, Clark (0003) with
// employer 2, each paid 1000.00 with 100.00 withheld on 01/15, 02/15 and
// 03/15/21; every return of the first quarter and the year saved as the
// windows save it (both 941s and Schedule Bs, the consolidated 941 of
// employer 1, the Form 940).
#pragma once

#include "fixture.h"
#include "returns/federal/consolidated941.h"
#include "returns/federal/form940.h"
#include "returns/federal/form941.h"
#include "returns/federal/scheduleb.h"

#include <stdexcept>

namespace ovaft::reports::testing {

inline const QDate kQ1End(2021, 3, 31);

inline void addReconcileSample(ReportDb& db) {
    db.addEmployer(QStringLiteral("TX"));
    db.addEmployer(QStringLiteral("TX"), {}, 2);
    const char* names[] = {"Adams", "Baker", "Clark"};
    for (int e = 1; e <= 3; ++e) {
        Person p;
        p.eeno = e;
        p.last = QString::fromLatin1(names[e - 1]);
        p.ssn = QStringLiteral("12345678%1").arg(e);
        db.addEmployee(p, e == 3 ? 2 : 1);
        payroll::PayAmounts pay = ReportDb::wages(usd("1000.00"));
        pay.fitwh = usd("100.00");
        pay.sswh = usd("62.00");
        pay.mcwh = usd("14.50");
        for (int month = 1; month <= 3; ++month) db.addPay(e, QDate(2021, month, 15), pay);
    }
    auto d = db.open();
    d.exec(QStringLiteral("UPDATE EE SET FIT_FLG = 'Y', FIT_WHFLG = 'Y', SST_FLG = 'Y', MED_FLG = 'Y'"));
    bool refused = false;
    for (int er = 1; er <= 2; ++er) {
        refused |= !federal::openForm941(d, er, "R", "TX", kQ1End, true).refusal.empty();
        refused |= !federal::openScheduleB(d, er, "R", kQ1End, true).refusal.empty();
    }
    refused |= !federal::openConsolidated941(d, 1, "TX", kQ1End, true).refusal.empty();
    refused |= returns::openForm940(d, programValues(), 1, "2021", true).refusal.has_value();
    if (refused) throw std::runtime_error("the sample's returns could not be saved");
}

}  // namespace ovaft::reports::testing
