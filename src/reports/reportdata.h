// What the management reports read: the employer's row, its employees in the
// chosen sequence, and every pay record of those employees in one query.
// Amounts are rounded half up to cents as they are read (weeks and hours to
// two decimals), so every sum below adds whole cents.
#pragma once

#include "data/database.h"
#include "payroll/paycompute.h"
#include "reports/reportperiod.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace ovaft::reports {

// "alpha", "ssn", "entry" (the command line's words); nothing for any other.
std::optional<EmployeeSequence> employeeOrderOf(const QString& word);

// One tax's employer columns: ER_X_FLG, ER_X_PCT, ER_X_UPL (or the EE_
// defaults handed to new employees).
struct EmployerTax {
    bool flag = false;
    Rate rate;
    Money upperLimit;
};

struct ReportEmployer {
    int rno = 0;
    QString name;       // N1
    QString idt;        // "1": the tax ID is an EIN
    QString tid;
    QString tpyr;
    QString taxingState;  // STFILE_1
    QString stateId;      // STUIC_ID
    QString otherName, local1Name, local2Name;  // OT_NAME, L1_NAME, L2_NAME
    QDate lastPayDate;    // DTLMT (invalid when none)
    // The employer's own settings and the employee defaults, by tax code
    // (FUT, SST, MED, SIT, SDI, SUI, SX1, LO1, LO2).
    EmployerTax er(const QString& code) const;
    EmployerTax ee(const QString& code) const;
    std::map<QString, EmployerTax> erTaxes, eeTaxes;
};

struct ReportEmployee {
    int eeno = 0;
    QString tpyr;
    QString ln, fn, mn, suf, ssn;
    QDate hired;      // DOH, invalid when no date
    QDate separated;  // SEPDATE, invalid when no date
    bool woman = false;    // SEX "F"
    bool insured = false;  // PRVT_INS "Y"
    payroll::EmployeeTaxSettings taxes;
};

// One pay record as the reports use it.
struct ReportPayRecord {
    QDate payDate;   // invalid when the stored date means no date
    QChar quarter;   // QNO
    // The Sub-S amount and the gross (always 0) are not read: no report uses them.
    payroll::PayAmounts pp, qtd, ytd;
    long long ppWeeks = 0;   // PP_NJWKS in hundredths
    long long qtdWeeks = 0;  // QTD_NJWKS in hundredths
};

// Employee number -> that employee's records in PDATE order (oldest first).
using PayRecordsByEmployee = std::map<int, std::vector<ReportPayRecord>>;

std::optional<ReportEmployer> loadReportEmployer(data::Database& db, int rno);
std::vector<ReportEmployee> loadReportEmployees(data::Database& db, int rno, EmployeeSequence order);
// Which amounts of a pay record a report reads (the others stay 0).
enum PayRecordPart { PayPeriod = 1, QuarterToDate = 2, YearToDate = 4, AllParts = 7 };

// The pay records of the employer's employees dated From through To, in one
// pass, with the parts asked for. `employee` limits them to one employee.
PayRecordsByEmployee loadEmployerPayRecords(data::Database& db, int rno, const ReportRange& range,
                                            int parts = AllParts, int employee = 0);
// Per employee, the year-to-date figures of the last record before From in
// From's year (where the year's running figures stand when the range starts).
PayRecordsByEmployee loadStartingRecords(data::Database& db, int rno, const QDate& from);

// Half up to cents, and hundredths of a week from the stored thousandths.
Money centsHalfUp(Money m);
long long hundredthsHalfUp(long long thousandths);

// "Last, First   Middle" as the printed headings show it.
QString printedName(const ReportEmployee& e);

}  // namespace ovaft::reports
