// Pay records in the database: reading PR/EE/QTRST rows into the typed
// structs of paycompute.h, saving a computed record and re-totalling the
// employee's later records, each change in one transaction.
//
// Callers:
//   - The pay-detail window: on an accepted pay date, insertNewPayRecord();
//     on leaving the wage fields, computePayRecord(ctx, entry, rec, previous)
//     with loadPayContext()/previousPayRecord(); on Apply/Save,
//     savePayRecord(db, computation.record); "Cancel add?" Yes,
//     deletePayRecord(); "Cancel changes?" Yes, retotalFollowing().
//   - The employee window, "Delete Pay Record": deletePayRecord(), which
//     re-totals the later records in the same transaction.
//   - An import: enterPayRecord() per line, all inside one Transaction the
//     import opened itself (pass it as `open`), so a refused line undoes the lot.
// Every function that changes the database takes `open`: nullptr starts and
// commits a transaction of its own; a caller's open transaction (on the same
// Database) is used as it is and left for the caller to commit.
// Failures throw: data::DbError (a statement failed), AmountTooLarge (a total
// would not fit), PayrollError (no such employee or record, a date outside the
// pay dates of the year, a duplicate). Nothing is saved then.
#pragma once

#include "data/bulk.h"
#include "data/database.h"
#include "payroll/paycompute.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace ovaft::payroll {

// A refusal with a message for the person ("Employee 0012 not found", ...).
class PayrollError : public std::runtime_error {
public:
    explicit PayrollError(QString text);
    const QString& userText() const { return text_; }

private:
    QString text_;
};

// ---------------------------------------------------------------- rows <-> structs

// EE row -> tax settings (amounts rounded to cents, only "Y" is on).
EmployeeTaxSettings employeeTaxSettings(const data::Row& eeRow);
// QTRST row -> its TDC_ switches.
StateSwitches stateSwitches(const data::Row& qtrstRow);
// ER row -> the five tax switches (ER_SDI_FLG ... ER_LO2_FLG = "Y").
TaxSwitches employerTaxSwitches(const data::Row& erRow);

// PR row -> record (amounts rounded to cents; NULL amounts read 0, NULL
// QTD_FX1/YTD_FX1 set the *Fx1Empty marks).
PayRecord payRecordFromRow(const data::Row& prRow);
// PR rows of the bulk path (data::Bulk::readPayRecords and the like) ->
// records, by the same rules; columns that are not PR columns of a record are
// passed over. Made once per reader from its shape.
class PayRecordMapping {
public:
    explicit PayRecordMapping(const data::RowShape& shape);
    PayRecord read(const data::BulkRow& row) const;

private:
    std::vector<std::pair<int, int>> columns_;  // position in the row, place in the record's column list
};

// Every column this module owns, for an UPDATE of the row or the fill after
// INSERT INTO PR (EENO, PDATE): identity, TAXST, QNO, QYR, PP_/QTD_/YTD_, weeks.
data::RowValues payRecordValues(const PayRecord& record);

// Records -> whole PR rows of a bulk writer (data::Bulk::insert of PR), each
// value in the stored form payRecordValues() gives it. Made once per writer
// from its shape; columns that are not the record's are left as they are.
// The identity texts (names, SSN, tax ID) change only with the employee:
// identity() sets them, amounts() the rest.
class PayRecordFill {
public:
    explicit PayRecordFill(const data::RowShape& shape);
    // The PR columns a record has (the others it leaves empty).
    static QStringList columns();
    void identity(const PayRecord& record, data::RowBuffer& out) const;
    void amounts(const PayRecord& record, data::RowBuffer& out) const;

private:
    std::vector<std::pair<int, const void*>> identity_, amounts_;  // position in the row, its column
};

// A new record of an employee (EE row) on a date: identity copied from the
// employee, QNO/QYR from the date, every amount 0. Nothing is written.
PayRecord newPayRecord(const data::Row& eeRow, const QDate& payDate, const QString& taxState);

// ---------------------------------------------------------------- reading

std::optional<data::Row> findEmployeeRow(data::Database& db, int employee);
// The QTRST switches of a state; a state without a row has every switch off.
StateSwitches loadStateSwitches(data::Database& db, const QString& state);
// The five tax switches of an employer (ER row by RNO); throws PayrollError
// when there is no such employer.
TaxSwitches loadEmployerTaxSwitches(data::Database& db, int employer);
// Employee settings + the record's state switches + the five tax switches.
// Throws PayrollError when the employee does not exist.
PayContext loadPayContext(data::Database& db, int employee, const QString& taxState, const TaxSwitches& switches);

std::optional<PayRecord> findPayRecord(data::Database& db, int employee, const QDate& payDate);
// The record just before `payDate` (PDATE order), or nothing.
std::optional<PayRecord> previousPayRecord(data::Database& db, int employee, const QDate& payDate);
// Every record of the employee in PDATE order.
std::vector<PayRecord> payRecordsOf(data::Database& db, int employee);

// ---------------------------------------------------------------- changing

struct SaveOutcome {
    PayRecord saved;       // as written (totals set against the stored previous record)
    int retotalled = 0;    // later records re-totalled
    LimitFlags limits;     // set by enterPayRecord: the limits the record reached
};

// Step 5 of the pay window's date: inserts the employee's new record for the
// date with every amount 0 and its totals carried from the previous record
// (so the employee's totals stay whole even if the entry is abandoned). The
// caller checks the date range; a record of that date already there throws
// PayrollError ("A pay record for this date already exists! ").
PayRecord insertNewPayRecord(data::Database& db, const data::Row& eeRow, const QDate& payDate,
                             const QString& taxState, data::Transaction* open = nullptr);

// Writes the record (UPDATE of its EENO+PDATE row, or INSERT when there is
// none), with its totals re-accumulated against the stored previous record,
// then re-totals every later record of the employee; all in one transaction.
// A stored row whose QTD_FX1/YTD_FX1 is empty gets the prior total there.
SaveOutcome savePayRecord(data::Database& db, const PayRecord& record, data::Transaction* open = nullptr);

// Deletes the employee's record of the date (throws PayrollError when there
// is none) and re-totals the later records, in one transaction.
int deletePayRecord(data::Database& db, int employee, const QDate& payDate, data::Transaction* open = nullptr);

// Re-totals every record of the employee after `payDate` (an invalid date:
// every record from the first) in PDATE order, each against the one before it,
// and saves them, in one transaction. Returns the number of records written.
int retotalFollowing(data::Database& db, int employee, const QDate& payDate, data::Transaction* open = nullptr);

// The whole Apply/Save of the pay window for one pay date, for callers without
// a window: computes the record for `entry` (the existing record of the date,
// or a new one) against the stored previous record and saves it with
// savePayRecord(). A date outside the year's pay dates or an unknown employee
// throws PayrollError. `taxState` empty: the employee's TAXST.
SaveOutcome enterPayRecord(data::Database& db, int employee, const QDate& payDate, const PayEntry& entry,
                           const TaxSwitches& switches, const QString& taxState = {},
                           data::Transaction* open = nullptr);

}  // namespace ovaft::payroll
