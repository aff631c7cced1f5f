// Form 940: the employer's annual FUTA return for the whole EIN, with its
// Schedule A and the line 10 worksheet. Extraction, the derived lines, the
// saved copy in F940 and the JSON form; the pages are in form940pages.h.
#pragma once

#include "core/decimal.h"
#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "returns/federal/annualcommon.h"
#include "returns/federal/annualpay.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ovaft::returns {

struct ScheduleARow {
    QString state;
    bool active = false;
    Money wages;
    Rate rate;
    Money amount;
    bool operator==(const ScheduleARow&) const = default;
};
// The 53 rows in the order of the 2021 Schedule A, inactive, amounts 0, with
// the year's credit reduction rates.
std::vector<ScheduleARow> freshScheduleA();
// Rows 1-27 print in the left column, 28-53 in the right.
inline constexpr int kScheduleALeftRows = 27;

struct WorksheetSlot {
    QString state;  // blank when the slot is empty
    Rate rate;      // assigned experience rate
    Money wages;    // taxable state unemployment wages at that rate
    bool operator==(const WorksheetSlot&) const = default;
};
inline constexpr int kWorksheetSlots = 5;

// Which of the Part 3 notes applies, from the employees' indications.
enum class Part3Note {
    AllSubject,    // every employee with FUTA wages also has state unemployment wages
    SomeExcluded,  // some have, some have not
    AllExcluded,   // none has: line 9 = line 7 x 0.054, line 10 not used
};
// The two lines of the note.
std::pair<QString, QString> part3NoteTexts(Part3Note note);

struct Form940 {
    int employer = 0;
    QString year;          // "2021" or "2022"
    QString employerState; // the single state of line 1a

    bool amended = false, successor = false, noPayments = false, finalReturn = false;
    QString line1a;
    bool line1b = false;
    bool line2 = false;
    Money line3, line4;
    std::array<bool, 5> line4Boxes{};  // 4a .. 4e
    Money line5, line6, line7, line8, line9, line10, line11, line12, line13, line14, line15;
    bool applyToNext = false, refund = false;
    std::array<Money, 4> line16{};  // 16a .. 16d
    Money line17;

    // The line 10 worksheet as entered and extracted.
    Money worksheetLine2;
    std::array<WorksheetSlot, kWorksheetSlots> stateSlots{};
    Money worksheetLine5b;

    std::vector<ScheduleARow> scheduleA = freshScheduleA();

    bool printVoucher = false;
    Money voucherAmount;
    ReturnParties parties;
    bool locked = false;

    // From the extraction (kept for the notes; not stored).
    int employeesWithSui = 0;     // FUTA wages and state unemployment wages
    int employeesWithoutSui = 0;  // FUTA wages but no state unemployment wages
    QStringList statesWithoutSlot;  // a sixth state and beyond

    int slotsOpened() const;
    Part3Note part3Note() const;
    bool operator==(const Form940&) const = default;
};

// The worksheet's figures computed from the form.
struct Worksheet940 {
    Money line7Of940;  // io100
    Money line1, line2;
    std::array<Rate, kWorksheetSlots> computationRate{};
    std::array<Money, kWorksheetSlots> credit{};
    Money line3, line4, line5a, line5b, line5c, line5d, line6, line7;
    bool line4CoversLine1 = false;
};
Worksheet940 computeWorksheet(const Form940& f);
// Shown when line 5b is edited while line 4 covers line 1.
MessageText worksheetLine4Message();
// "Apply/Save" of the worksheet: its line 7 (not below 0) to line 10, then derive.
void applyWorksheet(Form940& f);

// The derived lines (products truncated to cents), the Part 3 rule on lines 9
// and 10, line 11 from Schedule A and lines 1a/1b from the stateSlots.
void derive940(Form940& f);

// Line 17 differs from line 12 while line 12 is above 500.00.
bool liabilityMismatch(const Form940& f);
MessageText liabilityMismatchMessage();
QString liabilityMismatchLabel();

struct Extraction940 {
    std::optional<Form940> form;            // nothing when there is no employee at all
    std::vector<MessageText> notices;       // shown in turn, the extraction goes on
    std::optional<MessageText> refusal;     // "No employees found!": the window closes
};

// An employer record of the EIN and the state unemployment wage base its
// employees are limited to on the worksheet.
struct GroupEmployer {
    int number = 0;
    Money suiWageBase;  // ER_SUI_UPL; 0 = no limit
};
// The employers of the EIN in RNO order.
std::vector<GroupEmployer> employerGroup(data::Database& db, const QString& ein);

// Extracts the year's figures from the pay records of every employer of the
// EIN; nothing is written.
Extraction940 extractForm940(data::Database& db, const QString& ein, int employer, const QString& year,
                             const QString& employerState);
// The same over records already read (the group's employees in list order).
Form940 extractForm940(const std::vector<AnnualEmployee>& employees, const std::vector<GroupEmployer>& group,
                       int employer, const QString& year, const QString& employerState,
                       std::vector<MessageText>* notices = nullptr);

// "X" locked without line 2, "Z" locked with it, "Y" line 2 only, " " neither.
QString packLocked(bool locked, bool line2);
void unpackLocked(const QString& stored, bool& locked, bool& line2);

// The saved copy: every column of F940 for the employer and year.
bool hasForm940(data::Database& db, int employer, const QString& year);
// True when the employer has F940 rows, but not of this year.
bool hasOtherYearsOnly940(data::Database& db, int employer, const QString& year);
std::optional<Form940> loadForm940(data::Database& db, int employer, const QString& year,
                                   const QString& employerState);
// Inserts the row when there is none, then writes every column, in one transaction.
void saveForm940(data::Database& db, const Form940& f);
// Clears the lock and saves it (the lock column only).
void unlockForm940(data::Database& db, int employer, const QString& year);

JsonObject form940Json(const Form940& f);

}  // namespace ovaft::returns

namespace ovaft::returns {

// What opening the return finds: the saved copy, or a new one extracted (and
// saved when `saveNew`), or the refusal that closes the window.
struct Opened940 {
    std::optional<EmployerHeading> heading;
    std::optional<Form940> form;
    QString status;                     // "Working copy" / "New copy"
    std::vector<MessageText> notices;   // shown in turn before the window
    std::optional<MessageText> refusal; // shown, then the window closes
};
Opened940 openForm940(data::Database& db, const ProgramValues& values, int employer, const QString& year,
                      bool saveNew);
// Reset: a fresh extraction over the same copy, keeping its parties; saved.
Extraction940 resetForm940(data::Database& db, const Form940& current, const EmployerHeading& heading);

}  // namespace ovaft::returns
