// The pay records of a return's period, read in one pass, and the amounts the
// federal returns make of them: products of an amount and a rate under the
// form's rounding rule, and the tax liability of one pay record.
#pragma once

#include "core/decimal.h"
#include "data/database.h"
#include "payroll/paycompute.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ovaft::returns {

// ---------------------------------------------------------------- products

// How a form turns amount x rate into cents.
enum class ProductRule { Rounded, Truncated };
Money productOf(Money amount, Rate rate, ProductRule rule = ProductRule::Rounded);
// A rate written as a decimal text ("0.124").
Rate rateOf(const char* decimalText);

// ---------------------------------------------------------------- liability

// Where the employer's social security share of a pay record comes from.
enum class EmployerShare {
    FromWages,         // PP_SS x 0.062 (Forms 941, 944 and Schedule B)
    TwiceWithholding,  // PP_SSWH again: the employer's share taken as equal to the employee's
                       // withholding, so the record adds 2 x PP_SSWH in all
};

struct LiabilityRule {
    EmployerShare share = EmployerShare::FromWages;
    ProductRule products = ProductRule::Rounded;
};

// The deposit liability of one pay record: PP_FITWH + PP_SSWH + the employer
// share + PP_MCWH + PP_MC x 0.0145, each term in cents before adding.
Money liabilityOf(const payroll::PayAmounts& pp, LiabilityRule rule = {});

// ---------------------------------------------------------------- employees

struct ReturnEmployee {
    int key = 0;  // EENO
    QString tpyr, ln, fn, mn, ssn, qualified;
    QDate hired;
};

// The employer's EE rows ordered by SSN (then EENO), each with its type.
std::vector<ReturnEmployee> readReturnEmployees(data::Database& db, int employerKey);

// ---------------------------------------------------------------- pay records

// One pay record as the returns read it: identity, period and the amounts
// asked for (the others stay 0).
struct PeriodRecord {
    int employee = 0;
    QDate payDate;  // invalid for a record without a date
    QString quarter;
    QString year;
    payroll::PayAmounts pp, qtd, ytd;
    bool qtdFx1Empty = false;
    bool ytdFx1Empty = false;
};

// Which records and which columns a return reads.
struct PeriodQuery {
    int employerKey = 0;
    QString year;              // QYR
    QString quarter;           // QNO; empty for the whole year
    QDate alsoOn;              // a record dated on this day is read whatever its QNO/QYR
    QStringList amounts;       // PP_/QTD_/YTD_ columns, e.g. "PP_FITWH", "QTD_MC"
};

// The records of the employer's employees that match the query, ordered by
// employee and pay date, read with one statement (never one per employee).
// Amounts are rounded to cents as read. Every return reads its pay records
// through this function.
std::vector<PeriodRecord> readPeriodRecords(data::Database& db, const PeriodQuery& query);

// Hands each employee's run of records (consecutive in `records`) to `visit`.
void forEachEmployeeRun(const std::vector<PeriodRecord>& records,
                        const std::function<void(int employee, const PeriodRecord* first, size_t count)>& visit);

}  // namespace ovaft::returns
