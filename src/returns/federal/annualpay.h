// The pay records an annual return reads: the employees of one or more
// employers with every pay record of each, in one query.
#pragma once

#include "data/database.h"
#include "payroll/paycompute.h"

#include <QString>

#include <vector>

namespace ovaft::returns {

struct AnnualEmployee {
    int employer = 0;  // ERNO
    int employee = 0;  // EENO
    QString type;      // TPYR
    QString lastName, firstName, middleName, ssn, taxState;
    QString futaFlag;  // FUT_FLG as stored
    QString suiFlag;   // SUI_FLG as stored
    std::vector<payroll::PayRecord> records;  // PDATE order
};

// Employees of `employers` (in that order; within an employer by SSN, then
// EENO) with their pay records up to `lastDate` (invalid: all), read through
// the bulk path: the employees per employer, the pay records in one pass.
// Only the amounts the annual returns use are read (the others stay 0),
// rounded to cents. `type` not empty: only employees of that TPYR.
std::vector<AnnualEmployee> readAnnualPay(data::Database& db, const std::vector<int>& employers,
                                          const QString& type = {}, const QDate& lastDate = {});

// Walks an employee's records of `year` up to `yearEnd` in date order: records
// before the year end of that year count, one on the year end counts and ends
// the walk, the first one after it ends the walk. Returns the counted records.
std::vector<const payroll::PayRecord*> countedRecords(const AnnualEmployee& e, const QString& year,
                                                      const QDate& yearEnd);

// "12/31/" + the last two digits of the year, as a date.
QDate yearEndOf(const QString& year);

}  // namespace ovaft::returns
