// What the pay detail window does, without the window: the look/add/change
// modes, the employees of a payroll run, the pay date checks, the record
// inserted when its date is accepted, the entered-amount checks, Apply/Save,
// Exit/Close, the walk through an employee's records and the pay data sheet.
//
// Questions and messages go through an Asker, which shows the box and returns
// the answer (MsgResult::Yes, MsgResult::No, MsgResult::Ok); the window passes one that
// uses its message presenter, tests pass a scripted one. Every computation of
// wages, withholding and totals goes through the payroll core.
#pragma once

#include "data/database.h"
#include "payroll/payrecords.h"
#include "printing/document.h"
#include "windows/payroll/paydetailmessages.h"
#include "windows/payroll/paydetailvalues.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace ovaft::paydetail {

using Asker = std::function<int(const MessageText&)>;

enum class Mode { Look, Add, Change };
// What the window does after a handler.
enum class Next { Stay, Close, NextEmployee };

struct PayrollEmployee {
    int key = 0;
    QString lastName, firstName, ssn;
    bool active = true;
};

// An employee is active while the separation date means no date.
bool isActiveSeparationDate(const QDate& separation);

// The employees of a payroll run: the employer's employees of the given type
// in the given order ("A" last name, "S" SSN, "E" employee number).
std::vector<PayrollEmployee> payrollEmployees(data::Database& db, int employer, const QString& employerType,
                                              const QString& order);

// Weeks or hours as typed: thousandths, or nothing when it is not a number the
// field holds (weeks one decimal up to 99.9, hours two decimals up to 999.99).
std::optional<long long> parseWorkCount(const QString& text, payroll::WorkCount kind);
// The field's text for a stored count.
QString workCountText(long long thousandths, payroll::WorkCount kind);

class PayDetailSession {
public:
    PayDetailSession(data::Database& db, PayDetailValues& values, Asker ask);

    // The entry routine: mode, payroll run, start question, first employee.
    // Close: the window closes at once.
    Next open();

    Mode mode() const { return mode_; }
    bool fromEmployer() const { return fromEmployer_; }
    int employee() const { return employee_; }
    const data::Row& employeeRow() const { return employeeRow_; }
    const payroll::PayContext& context() const { return context_; }
    payroll::WorkCount workCount() const { return payroll::workCountOf(taxState_); }
    const std::vector<PayrollEmployee>& runEmployees() const { return run_; }
    // The date field's text when the window (or the next employee) starts.
    QString preloadDate() const;

    // ---- add mode: leaving the pay date
    struct DateResult {
        Next next = Next::Stay;
        bool accepted = false;
        QString shown;  // the typed date with its separators, when it was a date
    };
    DateResult leavePayDate(const QString& typed);

    bool hasRecord() const { return record_.has_value(); }
    const payroll::PayRecord& record() const { return *record_; }
    const payroll::PayRecord* previous() const { return previous_ ? &*previous_ : nullptr; }
    // The totals the record starts from (the "prior QTD"/"prior YTD" frames).
    payroll::PriorTotals prior() const;

    // ---- entered amounts (each shows its own message and returns nothing when refused)
    std::optional<Money> amount(const QString& text);
    // False (after the warning) when a positive federal withholding reaches the wages.
    bool federalWithholdingOk(Money withheld, Money wages);
    std::optional<long long> workCountValue(const QString& text);
    struct SubS {
        Money amount;
        bool inStateWages = false;
    };
    // The questions of a positive Sub-S amount; No to the first keeps 0.
    SubS confirmSubS(Money amount);

    // Wages, withholding and totals of the shown record for what is typed.
    // Throws payroll::AmountTooLarge.
    payroll::PayComputation compute(const payroll::PayEntry& entry) const;
    // The record to save, computed inside the hold from the earlier records
    // as they are stored then.
    payroll::PayRecord computedOnStored(const payroll::PayEntry& entry) const;

    // ---- buttons
    Next applySave(const payroll::PayEntry& entry);
    Next exit();
    void enableChange();

    // ---- looking
    const std::vector<payroll::PayRecord>& records() const { return records_; }
    // Moves to the next (forward) or previous record; "No more pay records" past the
    // ends. In change mode it asks "Cancel changes?" first and stays on No.
    bool stepRecord(bool forward);

    // ---- printing
    printing::Document payDataSheet(const payroll::PayRecord& shown, const QDateTime& printed) const;

private:
    bool loadEmployee(int key);
    bool moveToActive(int from);   // payroll run: first active employee from position `from`
    Next nextEmployee();           // after a record: "Continue to next employee?" and moving on
    void loadRecords();
    void showRecordAt(int index);
    int ask(Msg id) const { return ask_(messageText(id)); }
    // Apply/Save of a changed record: the record's own columns are compared
    // with the row as this window read it, and a change by another seat is
    // put to the person before anything is written.
    Next saveChange(const payroll::PayEntry& entry);
    // Shows the record of `date` among the freshly read records (the one
    // before it, or the first, when it is gone); Look mode.
    void showDate(const QDate& date);

    data::Database& db_;
    PayDetailValues& values_;
    Asker ask_;
    Mode mode_ = Mode::Look;
    bool fromEmployer_ = false;
    bool employerDateStored_ = false;
    int employee_ = 0;
    data::Row employeeRow_;
    payroll::PayContext context_;
    QString taxState_;
    std::vector<PayrollEmployee> run_;
    int runPosition_ = -1;
    std::optional<payroll::PayRecord> record_;
    std::optional<payroll::PayRecord> previous_;
    std::vector<payroll::PayRecord> records_;
    std::vector<data::LoadedRow> loadedRows_;  // each record's row as read, beside records_
    data::LoadedRow loaded_;                   // the shown record's row as read
    int recordIndex_ = -1;
};

}  // namespace ovaft::paydetail
