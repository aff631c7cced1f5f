// What a new employer and a new employee start with: the values the add
// windows show when they open and write when nothing is changed. The add
// windows and the command-line import both build their rows from here, so a
// record added either way gets the same defaults.
#pragma once

#include "core/decimal.h"
#include "core/programvalues.h"
#include "data/database.h"

#include <QDate>

namespace ovaft::records {

// Every column the new-employer window writes, with its opening value: a
// regular employer with an EIN and a U.S. address that remits FUTA, social
// security and Medicare at the program-wide rates and wage bases; employees
// by default have federal income tax, social security and Medicare withheld;
// every other switch off, every other rate and wage base 0, every text blank
// (the name, tax ID, street and states are for the person to fill in).
// RNO is not included: it is allocated when the row is added.
data::RowValues newEmployerDefaults(const ProgramValues& values);

// Every column the new-employee window writes for an employee of `employer`
// (an ER row read with all its columns), with its opening value: the
// employer's identity (ERNO, IDT, TID, TPYR), taxing state and state ID; the
// taxes the employer remits switched on with the employer's employee defaults
// (rates and wage bases as the employer window shows them, stored with the
// employee precision); the taxes it does not remit off with 0; the FUTA rate
// and wage base always the employer's; W-2 boxes "N", U.S. address, no dates
// (hire 1940-01-01, separation 2039-12-31) and `today` as the date last
// maintained. Names, SSN and address are blank. EENO is not included.
data::RowValues newEmployeeDefaults(const data::Row& employer, const QDate& today);

// A rate as the employer window shows it in a box of `shownDecimals`: read
// with one decimal more and rounded half up.
Rate employerBoxRate(Rate stored, int shownDecimals);
// A wage base as the windows show it: read with 3 decimals, rounded half up to 2.
Money boxWageBase(Money stored);

// Decimals the employee window keeps when it stores a rate of the tax with
// the given code ("SST", "MED", "SIT", "SDI": 5; "SUI", "SX1", "LO1", "LO2": 6).
int employeeRateDecimals(const QString& taxCode);

}  // namespace ovaft::records
