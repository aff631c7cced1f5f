// Form 941, the employer's quarterly federal tax return: its lines as one
// value struct, the extraction from the quarter's pay records, the derived
// lines, the saved copy in F941 (and the consolidated copy in C941), the
// printed pages and the JSON form. One mapping table (line label, column,
// window field, member) drives saving, loading, the JSON and the window.
#pragma once

#include "data/database.h"
#include "printing/document.h"
#include "returns/common/formcommand.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/common/returncopy.h"
#include "returns/common/returnperiod.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace ovaft::federal {

struct Form941 {
    long long line1 = 0;  // number of employees
    Money line2, line3;
    bool line4 = false;
    Money line5a1, line5a2, line5ai1, line5ai2, line5aii1, line5aii2, line5b1, line5b2, line5c1, line5c2, line5d1,
        line5d2, line5e, line5f;
    Money line6;
    Money line7, line8, line9, adjustments;  // adjustments = 7 + 8 + 9 (F941_LINE7D)
    Money line10;
    Money line11a, line11b, line11c, line11d, line11e, line11f, line11g;
    Money line12;
    Money line13a, line13b, line13c, line13d, line13e, line13f, line13g, line13h, line13i;
    Money line14, line15;
    bool applyToNext = false, refund = false;
    QString line16State;
    bool box16a = false, box16b = false, box16c = false;
    Money month1, month2, month3, monthTotal;
    Money month3With5f;  // shown only
    bool closed = false;
    QDate finalWageDate;  // invalid: none
    bool seasonal = false;
    Money line19, line20, line21, line22, line23, line24, line25, line26, line27, line28;
    Money hiddenLine11;  // F941_LINE11, no line of the 2021 form
    // Part 4
    bool designee = false;
    QString designeeName, designeePhone, designeePin;
    // Part 5
    bool signature = false;
    QString signerName, signerTitle, signerPhone;
    QDate signDate;
    // paid preparer
    bool preparer = false;
    QString preparerName, preparerFirm, preparerStreet, preparerCity, preparerState, preparerZip, preparerPhone,
        preparerEin, preparerSsn;
    QDate preparerSignDate;
    bool preparerSelfEmployed = false;
    // payment voucher
    bool voucher = false;
    Money voucherAmount;
    bool locked = false;

    bool operator==(const Form941&) const = default;
};

// ---------------------------------------------------------------- mapping

using Form941Member = std::variant<Money Form941::*, long long Form941::*, bool Form941::*, QString Form941::*,
                                   QDate Form941::*>;

struct Form941Field {
    QString label;    // the JSON key: the 2021 form's line label ("5a_1", "16_box", ...)
    QString column;   // without the F941_/C941_ prefix; empty when not stored
    QString control;  // the window field
    Form941Member member;
};

// Every line in form order.
const std::vector<Form941Field>& form941Fields();
const Form941Field* form941Field(const QString& label);

// ---------------------------------------------------------------- extraction

struct Form941Context {
    returns::EmployerHeading employer;
    returns::ReportPeriod period;
    QString employeeType;  // the employer type argument
    QString depositState;  // the employer state argument (line 16)
};

// Refusal texts of the extraction.
inline const QString kNoEmployeesForEmployer = QStringLiteral("No employees found for this employer.");
inline const QString kNoEmployeesFound = QStringLiteral("No employees found!");

struct Extraction941 {
    std::vector<MessageText> refusal;  // nothing extracted when not empty (the last closes the window)
    Form941 form;
};

// The quarter's figures from the pay records (amounts and boxes cleared
// first; the designee, signature and preparer boxes on unless the program's
// values are still the built-in sample).
Extraction941 extractForm941(data::Database& db, const Form941Context& ctx);

// The program-wide preparer values from the PrepID row when none are loaded
// yet (the command line; the form selection loads them for the windows).
void loadPrepValuesIfNone(data::Database& db);

// The designee, signature and preparer boxes of a new copy or a Reset.
void setReturnBoxes(Form941& form);

// The preparer and designee fields from the program-wide values, and the
// signer from the employer.
void fillPreparerFields(Form941& form, const returns::EmployerHeading& employer);

// ---------------------------------------------------------------- derived lines

// The 2022 edition (report year 2022) reserves lines the 2021 one uses.
enum class Edition941 { Y2021, Y2022 };
Edition941 editionOf(const returns::ReportPeriod& period);
// Whether a line's box is reserved (disabled, printed empty) in the edition.
bool isReserved(Edition941 edition, const QString& label);

// Recomputes every derived line.
void deriveForm941(Form941& form, Edition941 edition);
// Line 14 is due (line 15 then 0 and disabled; the voucher may be chosen).
inline bool balanceDue(const Form941& f) { return f.line12 - f.line13i >= Money(); }

// "Line 10 is less than $2500. " refusal of unticking 16a below 2,500.00.
bool mayUntickUnder2500(const Form941& form);
// Ticks exactly one of the three boxes of line 16 ('a', 'b' or 'c').
void chooseDepositBox(Form941& form, char box);

// ---------------------------------------------------------------- saved copy

enum class CopyTable { F941, C941 };
QString tableName(CopyTable t);

// The saved row of the employer and quarter end, or nothing.
std::optional<Form941> loadForm941(data::Database& db, CopyTable table, int employer, const QDate& quarterEnd);
bool hasCopy(data::Database& db, CopyTable table, int employer, const QDate& quarterEnd);
// Inserts the row with every column at once (a new copy).
void insertForm941(data::Database& db, CopyTable table, int employer, const QDate& quarterEnd, const Form941& form);
// Writes every column into the existing row; false when there is no row.
bool updateForm941(data::Database& db, CopyTable table, int employer, const QDate& quarterEnd, const Form941& form);
// Removes a copy (a new copy that could not be made).
void deleteForm941(data::Database& db, CopyTable table, int employer, const QDate& quarterEnd);

// ---------------------------------------------------------------- open (window and command line)

struct Opened941 {
    std::vector<MessageText> refusal;  // shown in order; the window then closes
    Form941Context context;
    Form941 form;
    returns::CopyState state = returns::CopyState::New;
};

// The employer, its type (regular only) and the quarter, with Form 941's captions.
returns::ReturnOpening openForm941Heading(data::Database& db, int employer, const QDate& quarterEnd);

// Reads the employer (type check), then the saved copy or a new extraction.
// With `storeNew`, a new copy is inserted with its figures (the window);
// without, nothing is written (the command line without --save).
Opened941 openForm941(data::Database& db, int employer, const QString& employeeType, const QString& depositState,
                      const QDate& quarterEnd, bool storeNew);

// The rules of the copy: Reset question, designee checks, exit question, lock.
const returns::CopyRules& form941Rules();
const returns::CopyRules& consolidated941Rules();

// ---------------------------------------------------------------- JSON and pages

returns::JsonObject form941Json(const Form941& form);
// The four pages (form pages 1-3 and the voucher) in one job.
printing::Document composeForm941(const Form941& form, const Form941Context& ctx, bool consolidated = false);
// The layout of an edition (positions in inches on the official pages).
const returns::FormLayout& form941Layout(Edition941 edition);

// The command-line rows.
returns::FormEntry form941Entry();

}  // namespace ovaft::federal
