/*
 * Holds the employee rules that need no window: field checks, the W-2 box 14 rule, pay record
 * upkeep, stepping and saving employees, and the printed data sheet. Checks hand back a message id
 * or a cleaned value, and the validation talks to the user through the callback it is given. Taxes
 * are addressed by position, 0 to 9, and the code table, the validation table, the caller's
 * subject flags and the sheet's tax columns must all keep the same order. Deletions and employee
 * saves commit their transaction as the last database step, after their checks and changes have
 * succeeded.
 */
#include "windows/employees/employeerecord.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "payroll/payrecords.h"
#include "printing/pagecomposer.h"

#include <QRegularExpression>

namespace ovaft::employees {

using data::Database;
using data::Row;
using data::RowValues;

// The position is the tax index used throughout: 0 is FUT, 4 is SIT, 9 is LO2. Reordering this
// list alone would pair codes with another tax's flags and amounts.
const std::array<QString, kTaxCount>& taxCodes() {
    static const std::array<QString, kTaxCount> codes = {
        QStringLiteral("FUT"), QStringLiteral("FIT"), QStringLiteral("SST"), QStringLiteral("MED"),
        QStringLiteral("SIT"), QStringLiteral("SDI"), QStringLiteral("SUI"), QStringLiteral("SX1"),
        QStringLiteral("LO1"), QStringLiteral("LO2")};
    return codes;
}

namespace {

bool allDigits(const QString& s, int count) {
    // The length test comes first, so empty text and short entries fail before any character is
    // looked at.
    if (s.size() != count) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

const QStringList& stateList() {
    // Filled by the lambda on the first call and reused afterwards, so the state table is
    // converted only once.
    static const QStringList codes = [] {
        QStringList l;
        for (const auto& s : data::states()) l << QString::fromLatin1(s.code);
        return l;
    }();
    return codes;
}

CheckedDate dateOf(const QString& shown, const QDate& none, Msg refusal) {
    const QString t = shown.trimmed();
    if (t.isEmpty() || t == QLatin1String("00/00/00") || t == QLatin1String("00/00/0000")) return {none, {}};
    const auto d = parseDateText(t);
    if (!d) return {{}, refusal};
    return {*d, {}};
}

}  // namespace

std::optional<Msg> checkLastName(const QString& lastName) {
    if (lastName.trimmed().isEmpty()) return Msg::NameBlank;
    return std::nullopt;
}

// Blank is refused here, unlike in the ZIP checks, because "no SSN" is not an accepted entry.
std::optional<Msg> checkSsn(const QString& digits) {
    if (!allDigits(digits.trimmed(), 9)) return Msg::SsnDigits;
    return std::nullopt;
}

// Returns the text to keep along with any refusal. Blank and "00000" both become empty text and
// are accepted; "1234" comes back trimmed with ZipDigits.
CheckedText checkZip(const QString& digits) {
    const QString t = digits.trimmed();
    if (t.isEmpty() || t == QLatin1String("00000")) return {QString(), {}};
    if (!allDigits(t, 5)) return {t, Msg::ZipDigits};
    return {t, {}};
}

// Follows checkZip with four digits, so "0000" also becomes empty text.
CheckedText checkZip4(const QString& digits) {
    const QString t = digits.trimmed();
    if (t.isEmpty() || t == QLatin1String("0000")) return {QString(), {}};
    if (!allDigits(t, 4)) return {t, Msg::Zip4Digits};
    return {t, {}};
}

std::optional<Msg> checkStateCode(const QString& code) {
    // Trimming and upper-casing serve the comparison only: " ny " passes, but the caller's text is
    // not changed and has to be normalised before it is stored.
    if (!stateList().contains(code.trimmed().toUpper())) return Msg::StateCodeNotValid;
    return std::nullopt;
}

// Collects both problems instead of stopping at the first, state before postal code, each with its
// field name so the caller can return the focus. For a US address the foreign fields are not
// looked at and the list is empty.
std::vector<FieldRefusal> foreignAddressProblems(bool usAddress, const QString& foreignState,
                                                 const QString& foreignZip) {
    std::vector<FieldRefusal> problems;
    if (usAddress) return problems;
    if (foreignState.trimmed().isEmpty()) problems.push_back({QStringLiteral("FSTATE"), Msg::ForeignStateBlank});
    if (foreignZip.trimmed().isEmpty()) problems.push_back({QStringLiteral("FZIP"), Msg::ForeignZipBlank});
    return problems;
}

// Gender is demanded only when the taxing state is NJ; for other states even an empty value
// passes. Both arguments are compared without regard to case or outer blanks.
std::optional<Msg> checkGender(const QString& taxingState, const QString& sex) {
    if (taxingState.trimmed().toUpper() != QLatin1String("NJ")) return std::nullopt;
    const QString s = sex.trimmed().toUpper();
    if (s == QLatin1String("F") || s == QLatin1String("M")) return std::nullopt;
    return Msg::AddSpecifyGender;
}

// Position 22 is the 23rd character and 18 more reach the 40th. A street of exactly 22 characters
// passes, and so does one followed only by blanks.
bool streetExceedsW2(const QString& street) { return !street.mid(22, 18).trimmed().isEmpty(); }

// Hire and separation dates have separate "no date" constants; swapping them would make an empty
// field read back wrongly.
CheckedDate hireDateOf(const QString& shown) { return dateOf(shown, kNoHireDate, Msg::HireDateNotValid); }
CheckedDate separationDateOf(const QString& shown) {
    return dateOf(shown, kNoSeparationDate, Msg::SeparationDateNotValid);
}

// ---------------------------------------------------------------- W-2 options

const QStringList& deferredCompOptions() {
    // The position in the list is the choice code, and box14Line depends on it: 0 is none, 7 is
    // Box14-1 and 8 is Box14-2. Inserting an entry before those two would break the box 14 rule.
    static const QStringList l = {QStringLiteral(" None  "),
                                  QStringLiteral(" Box12 'D' SEC 401(k) contribution       "),
                                  QStringLiteral(" Box12 'E' SEC 403(b) contribution       "),
                                  QStringLiteral(" Box12 'F' SEC 408(k)(6) contribution    "),
                                  QStringLiteral(" Box12 'G' SEC 457(b) contribution       "),
                                  QStringLiteral(" Box12 'H' 501 (c)(18)(D) contribution   "),
                                  QStringLiteral(" Box12 'S' SEC 408(p) SIMPLE contribution"),
                                  QStringLiteral(" Box14-1"),
                                  QStringLiteral(" Box14-2")};
    return l;
}
const QStringList& sdiSuiOptions() {
    // Shared by SDI and SUI. Codes 1 and 2 are the box 14 lines themselves.
    static const QStringList l = {QStringLiteral("None   "), QStringLiteral("Box14-1"), QStringLiteral("Box14-2")};
    return l;
}
const QStringList& otherOptions() {
    // Code 3, Box14-3, is offered only in this list, so it cannot collide and box14Line reports 0
    // for it.
    static const QStringList l = {QStringLiteral("None   "), QStringLiteral("Box14-1"), QStringLiteral("Box14-2"),
                                  QStringLiteral("Box14-3")};
    return l;
}

namespace {
// Box 14 line (1 or 2) a list's choice takes; 0 for none of the two.
int box14Line(W2List list, int code) {
    // Deferred compensation reaches the same two lines through codes 7 and 8, so codes cannot be
    // compared directly between lists; they are first reduced to a line number.
    if (list == W2List::DeferredComp) return code == 7 ? 1 : code == 8 ? 2 : 0;
    return code == 1 ? 1 : code == 2 ? 2 : 0;
}
int choiceOf(W2List list, const W2Choices& c) {
    switch (list) {
    case W2List::DeferredComp: return c.deferredComp;
    case W2List::Sdi: return c.sdi;
    case W2List::Sui: return c.sui;
    case W2List::Other: return c.other;
    }
    return 0;
}
QString holderName(W2List list) {
    switch (list) {
    case W2List::DeferredComp: return QStringLiteral("Deferred Comp");
    case W2List::Sdi: return QStringLiteral("SDI");
    case W2List::Sui: return QStringLiteral("SUI");
    case W2List::Other: return QStringLiteral("State \"other\"");
    }
    return {};
}
}  // namespace

std::optional<MessageText> box14Refusal(W2List changed, const W2Choices& choices) {
    const int line = box14Line(changed, choiceOf(changed, choices));
    if (line == 0) return std::nullopt;
    for (W2List other : {W2List::DeferredComp, W2List::Sdi, W2List::Sui, W2List::Other}) {
        // The changed list would otherwise match its own line and be refused every time.
        if (other == changed) continue;
        if (box14Line(other, choiceOf(other, choices)) == line) return box14InUse(line, holderName(other));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- pay records

QString payRecordOrder(Database& db) {
    // Reading can also write: when the stored value is neither N nor O, including empty, N is
    // saved and returned, so later reads find a valid order.
    const QString stored = db.scalar(QStringLiteral("SELECT Prseq FROM NextID")).toString().trimmed().toUpper();
    if (stored == QLatin1String("N") || stored == QLatin1String("O")) return stored;
    setPayRecordOrder(db, QStringLiteral("N"));
    return QStringLiteral("N");
}

void setPayRecordOrder(Database& db, const QString& order) {
    // The condition matches every row because the setting belongs to the table as a whole, not to
    // an employee.
    db.update(RowValues(QStringLiteral("NextID")).set(QStringLiteral("Prseq"), order), QStringLiteral("1 = 1"), {},
              QStringLiteral("Saving the pay record order"));
}

std::vector<QDate> payRecordDates(Database& db, int employee, const QString& order) {
    // Only O gives oldest first; any other text falls back to newest first.
    const bool oldest = order.trimmed().toUpper() == QLatin1String("O");
    const auto rows = db.select(QStringLiteral("SELECT PDATE FROM PR WHERE EENO = ? ORDER BY PDATE") +
                                    (oldest ? QString() : QStringLiteral(" DESC")),
                                {employee}, QStringLiteral("PR"), QStringLiteral("Reading the pay records"));
    std::vector<QDate> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.push_back(r.date(QStringLiteral("PDATE")));
    return out;
}

// Deletes the pay record and its deductions in one transaction, which is handed to
// payroll::deletePayRecord so its work joins in. The result is that function's count and does not
// include the deduction rows.
int deleteEmployeePayRecord(Database& db, int employee, const QDate& payDate) {
    data::Transaction tx = db.transaction();
    const int n = payroll::deletePayRecord(db, employee, payDate, &tx);
    // Deductions are tied to the pay record by employee and date alone. Leaving them behind would
    // attach them to a later pay record with the same date.
    db.exec(QStringLiteral("DELETE FROM PRDED WHERE PDEENO = ? AND PDDATE = ?"), {employee, formatIsoDate(payDate)},
            QStringLiteral("Deleting the deductions of the pay record"));
    tx.commit();
    return n;
}

// ---------------------------------------------------------------- validation

namespace {
// A pointer to member lets one loop reach the wage amount of any tax by index.
struct CheckedTax {
    Money payroll::PayAmounts::*member;
    const char* name;
};
// The order must match taxCodes and the `subject` array, because validatePayRecords uses one index
// for both the flag and the amount.
const std::array<CheckedTax, kTaxCount>& checkedTaxes() {
    using A = payroll::PayAmounts;
    static const std::array<CheckedTax, kTaxCount> t = {{
        {&A::futa, "FUTA"},
        {&A::fit, "Federal Income Tax"},
        {&A::ss, "Social Security"},
        {&A::mc, "Medicare"},
        {&A::sit, "State Income Tax"},
        {&A::sdi, "State Disability Insurance"},
        {&A::sui, "State Unemployment Insurance"},
        {&A::sx1, "Other State Tax"},
        {&A::lo1, "Local Tax 1"},
        {&A::lo2, "Local Tax 2"},
    }};
    return t;
}
// The running totals of these ten wage amounts; the rest stay as stored.
const std::array<Money payroll::PayAmounts::*, kTaxCount>& rebuiltTotals() {
    using A = payroll::PayAmounts;
    static const std::array<Money A::*, kTaxCount> t = {&A::futa, &A::fit, &A::ss,  &A::mc,  &A::sit,
                                                       &A::sdi,  &A::sui, &A::sx1, &A::lo1, &A::lo2};
    return t;
}
}  // namespace

// Works in two phases: first it asks about each positive wage amount of a tax the employee is not
// subject to, changing records in memory only; then it rebuilds the running totals and saves. The
// records must be in pay date order, since each total builds on the record before it.
ValidationOutcome validatePayRecords(Database& db, int employee, const std::array<bool, kTaxCount>& subject,
                                     const Asker& ask) {
    ValidationOutcome out;
    std::vector<payroll::PayRecord> records = payroll::payRecordsOf(db, employee);
    if (records.empty()) {
        ask(messageText(Msg::NoPayRecordsToValidate));
        return out;
    }
    std::vector<bool> changedRows(records.size(), false);
    for (size_t i = 0; i < records.size() && !out.cancelled; ++i) {
        // Answers change a copy, so cancelling halfway through a record leaves the one in the list
        // untouched.
        payroll::PayRecord candidate = records[i];
        bool changed = false;
        for (int t = 0; t < kTaxCount && !out.cancelled; ++t) {
            if (subject[t]) continue;
            // A reference into the copy, so setting it to zero below changes the candidate record
            // itself.
            Money& amount = candidate.pp.*(checkedTaxes()[t].member);
            // Zero and negative amounts are passed over without a question.
            if (amount <= Money()) continue;
            out.found = true;
            const int a = ask(validationQuestion(shortDateOrZeros(candidate.payDate), amount.toString(2),
                                                 QString::fromLatin1(checkedTaxes()[t].name)));
            if (a == MsgResult::Yes) {
                amount = Money();
                // No sets nothing, so a record answered only with No is not counted as changed.
                changed = true;
            } else if (a != MsgResult::No) {
                // Any answer other than Yes or No stops both loops through their conditions.
                out.cancelled = true;
            }
        }
        // A record changed and then cancelled keeps what it had.
        if (changed && !out.cancelled) {
            records[i] = candidate;
            changedRows[i] = true;
            out.corrected = true;
            ++out.recordsChanged;
        }
    }

    // Tests `corrected`, not `cancelled`: records finished before a cancel are still saved. All
    // records are rewritten, not only the changed ones, because one zeroed amount lowers the
    // totals that follow it.
    if (out.corrected) {
        data::Transaction tx = db.transaction();
        const payroll::PayRecord* previous = nullptr;
        for (payroll::PayRecord& rec : records) {
            // Gives the totals to carry forward, with no previous record for the first. If two
            // records of 500 in the same quarter and year had totals 500 and 1000 and the first is
            // set to zero, they become 0 and 500.
            const payroll::PriorTotals prior = payroll::priorTotals(rec, previous);
            for (auto member : rebuiltTotals()) {
                rec.qtd.*member = prior.qtd.*member + rec.pp.*member;
                rec.ytd.*member = prior.ytd.*member + rec.pp.*member;
            }
            db.update(payroll::payRecordValues(rec), QStringLiteral("EENO = ? AND PDATE = ?"),
                      {rec.employee, formatIsoDate(rec.payDate)}, QStringLiteral("Saving the corrected pay records"));
            // The next round must see the totals just rebuilt, not the stored ones. The pointer
            // stays valid because the vector does not change size in this loop.
            previous = &rec;
        }
        tx.commit();
    }

    Msg final = Msg::ValidationCleanComplete;
    if (!out.found) final = out.cancelled ? Msg::ValidationCleanCancelled : Msg::ValidationCleanComplete;
    else if (out.corrected) final = out.cancelled ? Msg::ValidationCorrectedCancelled : Msg::ValidationCorrectedComplete;
    else final = out.cancelled ? Msg::ValidationFoundCancelled : Msg::ValidationFoundNotCorrected;
    // The closing message comes after the commit, so it does not claim corrections before they are
    // saved.
    ask(messageText(final));
    return out;
}

void showValidationHelp(const Asker& ask) {
    // Cancel on either of the first two pages ends the help; any other answer moves on.
    if (ask(messageText(Msg::ValidationHelp1)) == MsgResult::Cancel) return;
    if (ask(messageText(Msg::ValidationHelp2)) == MsgResult::Cancel) return;
    ask(messageText(Msg::ValidationHelp3));
}

// ---------------------------------------------------------------- employees

std::vector<int> employeeNumbers(Database& db, int employer, const QString& kind, const QString& order) {
    // S sorts by SSN and E by employee number; anything else sorts by last name. The employee
    // number breaks ties, so employees with equal names or SSNs keep a fixed place when stepping
    // through the list.
    const QString o = order.trimmed().toUpper();
    QString orderBy = o == QLatin1String("S")   ? QStringLiteral("ORDER BY EE.SSN, EE.EENO")
                      : o == QLatin1String("E") ? QStringLiteral("ORDER BY EE.EENO")
                                                : data::orderByNames({QStringLiteral("EE.LN")}, QStringLiteral("EE.EENO"));
    // The ORDER BY text is one of the fixed clauses above; the employer and kind are bound as
    // parameters.
    const auto rows = db.select(QStringLiteral("SELECT TPYR, EENO FROM EE WHERE ERNO = ? AND TPYR = ? ") + orderBy,
                                {employer, kind}, QStringLiteral("EE"), QStringLiteral("Reading the employees"));
    std::vector<int> out;
    for (const Row& r : rows) out.push_back(static_cast<int>(r.integer(QStringLiteral("EENO"))));
    return out;
}

// With 10, 20, 30 and current 20, forward gives 30 and back gives 10. Going back from 10 gives
// FirstEmployee, and forward from 30 gives EndOfEmployees.
StepResult stepEmployee(const std::vector<int>& list, int current, bool forward) {
    const auto it = std::find(list.begin(), list.end(), current);
    // A current employee who is no longer in the list, or an empty list, reports the end in both
    // directions.
    if (it == list.end()) return {std::nullopt, Msg::EndOfEmployees};
    const auto i = static_cast<size_t>(it - list.begin());
    if (forward) {
        if (i + 1 >= list.size()) return {std::nullopt, Msg::EndOfEmployees};
        return {list[i + 1], std::nullopt};
    }
    // Tested before subtracting, because the index is unsigned and 0 - 1 would wrap to a huge
    // position.
    if (i == 0) return {std::nullopt, Msg::FirstEmployee};
    return {list[i - 1], std::nullopt};
}

// Looks the employee up within the transaction, so false means the row was gone and nothing was
// written. An empty set of values skips the update but still returns true for an existing
// employee.
bool updateEmployee(Database& db, int employee, const RowValues& values) {
    data::Transaction tx = db.transaction();
    if (!db.selectOne(QStringLiteral("SELECT EENO FROM EE WHERE EENO = ?"), {employee}, QStringLiteral("EE"))) return false;
    if (!values.empty()) db.update(values, QStringLiteral("EENO = ?"), {employee}, QStringLiteral("Saving the employee"));
    tx.commit();
    return true;
}

// Compares against the row as it was loaded, under the given guard. The outcome goes back to the
// caller, which must check it, since a return does not by itself mean the data was saved.
data::GuardedSave saveEmployee(Database& db, int employee, const RowValues& values, const data::LoadedRow& loaded,
                               data::SaveGuard guard) {
    data::Transaction tx = db.transaction();
    data::GuardedSave g = db.saveLoadedRow(values, QStringLiteral("EENO = ?"), {employee}, loaded, guard, {},
                                           QStringLiteral("Saving the employee"));
    // Any outcome other than Saved leaves the transaction uncommitted.
    if (g.outcome == data::GuardedSave::Outcome::Saved) tx.commit();
    return g;
}

// ---------------------------------------------------------------- data sheet

printing::Document employeeDataSheet(const EmployeeSheet& s, const QDateTime& printed) {
    // The vertical position `y` is carried by hand through the whole sheet: kStep moves down one
    // line, and kSmall adds a little space between blocks. A new line must advance `y` or the next
    // text prints over it.
    constexpr double kStep = 0.175;
    constexpr double kSmall = 0.085;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print Employee Listing "));
    c.beginPage(QStringLiteral("Courier New"), 10);
    c.setLeftOrigin(0.5);
    c.setLineStep(kStep);

    double y = 1.0;
    c.placeText(1.0, y, QStringLiteral(" - EMPLOYEE DATA SHEET - "));
    c.placeText(5.0, y, QStringLiteral("Date/Time printed: "));
    c.placeText(6.4, y, formatShortDate(printed.date()));
    c.placeText(7.6, y, printed.time().toString(QStringLiteral("hh:mm:ss")));
    y += 2 * kStep;

    QString name = s.lastName.trimmed() + QStringLiteral(", ") + s.firstName.trimmed();
    if (!s.middleName.trimmed().isEmpty()) name += QStringLiteral(", ") + s.middleName.trimmed();
    // Gives for example "Doe, Ann, Lee  Jr."; without a suffix the two separating blanks are
    // removed by the trim that follows.
    name += QStringLiteral("  ") + s.suffix.trimmed();
    name = name.trimmed();
    c.placeText(1.0, y, QStringLiteral("Employer..............:"));
    c.placeText(3.0, y, s.employerName.trimmed());
    y += kStep;
    c.placeText(1.0, y, QStringLiteral("Employee Name.........:"));
    c.placeText(3.0, y, name);
    y += kStep;
    c.placeText(1.0, y, QStringLiteral("Social Security Number:"));
    c.placeText(2.9, y, s.ssnShown);
    c.placeText(5.0, y, QStringLiteral("TIPS Reported..:"));
    c.placeText(6.4, y, s.tips ? QStringLiteral("Yes") : QStringLiteral("No"));
    y += kStep + kSmall;

    QString cityLine = s.city.trimmed() + QStringLiteral(", ") + s.state.trimmed() + QStringLiteral("  ") + s.zip.trimmed();
    // The hyphen is added only with a ZIP4, so a five-digit ZIP does not end in a dangling "-".
    if (!s.zip4.trimmed().isEmpty()) cityLine += u'-' + s.zip4.trimmed();
    const std::pair<QString, QString> left[] = {
        {QStringLiteral("       Address line 1.:"), s.addr1},
        {QStringLiteral("       Street.........:"), s.street},
        {QStringLiteral("       City/State/Zip.:"), cityLine},
        {QStringLiteral("       Department.....:"), s.department},
        {QStringLiteral("       Date of Hire...:"), s.hireDate},
        {QStringLiteral("       Separation date:"), s.separationDate},
        {QStringLiteral("       Gender.........:"), s.gender},
        {QStringLiteral("       Taxing State...:"), s.taxState},
        {QStringLiteral("       St1 tax id.....:"), s.stateId},
        {QStringLiteral("      -Foreign Address-"), QString()},
        {QStringLiteral("       State/Province.:"), s.foreignState},
        {QStringLiteral("       Postal code....:"), s.foreignZip},
        {QStringLiteral("       Country code...:"), s.foreignCountry},
    };
    // Paired by position with s.w2Boxes, so the eight labels must keep the order of those flags.
    const char* boxLabels[] = {"Active.........:", "Statutory......:", "Deceased.......:", "Pension plan...:",
                               "Legal Rep......:", "Deferred comp..:", "Seasonal.......:", "Private Ins....:"};
    std::vector<std::pair<QString, QString>> right;
    right.emplace_back(QStringLiteral("--- W2 CODES ---"), QString());
    for (int i = 0; i < 8; ++i)
        right.emplace_back(QString::fromLatin1(boxLabels[i]), s.w2Boxes[i] ? QStringLiteral("Y") : QStringLiteral(" "));
    right.emplace_back(QStringLiteral("US Address ....:"), s.usAddress ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The two columns share their lines and the longer one sets the count: 13 on the left against
    // 1 + 8 + 1 = 10 on the right, so the last three lines have no right-hand text.
    const int lines = static_cast<int>(std::max(std::size(left), right.size()));
    for (int i = 0; i < lines; ++i) {
        if (i < static_cast<int>(std::size(left))) {
            c.placeText(0.5, y, left[i].first);
            if (!left[i].second.trimmed().isEmpty()) c.placeText(2.5, y, left[i].second.trimmed());
        }
        if (i < static_cast<int>(right.size())) {
            c.placeText(5.0, y, right[i].first);
            if (!right[i].second.isEmpty()) c.placeText(6.4, y, right[i].second);
        }
        y += kStep;
    }
    y += kSmall;

    c.placeText(0.5, y, QStringLiteral("      - W2 reporting options for deferred comp -"));
    y += kStep;
    const std::pair<QString, QString> options[] = {
        {QStringLiteral("       Federal Income Tax (FIT)......:"), s.dcOption},
        {QStringLiteral("       State Disability Ins. (SDI)...:"), s.sdiOption},
        {QStringLiteral("       State Unemployment Ins. (SUI).:"), s.suiOption},
        {QStringLiteral("       Other.........................:"), s.otherOption},
    };
    for (const auto& [label, value] : options) {
        c.placeText(0.5, y, label);
        c.placeText(4.0, y, value);
        y += kStep;
    }
    y += kSmall;

    c.placeText(0.5, y, QStringLiteral("      Employee-paid taxes "));
    y += kStep;
    // Four positions, so one table can hold at most four taxes.
    const double columnsX[] = {3.6, 4.6, 5.6, 6.6};
    // Captures `y` by reference, so each call continues below the previous table. Headings and tax
    // indexes are paired by position and need equal length.
    auto table = [&](const QStringList& heads, const std::vector<int>& taxes, bool withJurisdiction) {
        for (int i = 0; i < heads.size(); ++i) c.placeText(columnsX[i], y, heads[i]);
        y += kStep;
        const QString labels[] = {QStringLiteral("Subject to tax(1)..:"), QStringLiteral("Tax is withheld....:"),
                                  QStringLiteral("Withholding rate...:"), QStringLiteral("Maximum wage base..:"),
                                  QStringLiteral("Taxing Jurisdiction:")};
        // The jurisdiction line is last in the labels, so the federal table drops it simply by
        // stopping after four rows.
        const int rows = withJurisdiction ? 5 : 4;
        for (int r = 0; r < rows; ++r) {
            c.placeText(1.5, y, labels[r]);
            for (size_t i = 0; i < taxes.size(); ++i) {
                const SheetTax& t = s.taxes[taxes[i]];
                // The row number picks the field, in the same order as the labels above.
                const QString v = r == 0 ? t.subject : r == 1 ? t.withheld : r == 2 ? t.rate : r == 3 ? t.base : t.jurisdiction;
                c.placeText(columnsX[i], y, v);
            }
            y += kStep;
        }
        y += kSmall;
    };
    // The numbers are tax indexes in taxCodes order: 0 to 3 are federal, 4 to 7 state and 8 to 9
    // local.
    table({QStringLiteral("FUTA"), QStringLiteral("FIT"), QStringLiteral("Soc Sec"), QStringLiteral("Medicare")},
          {0, 1, 2, 3}, false);
    table({QStringLiteral("St Inc"), QStringLiteral("SDI"), QStringLiteral("SUI"), QStringLiteral("Other")}, {4, 5, 6, 7},
          true);
    table({QStringLiteral("local 1"), QStringLiteral("local 2")}, {8, 9}, true);

    c.placeText(0.5, y, QStringLiteral("(1) Employer-paid taxes may apply. See employer data sheet."));
    y += kStep;
    c.placeText(0.5, y, QStringLiteral("* end of report for ") + name);
    y += 2 * kStep;
    for (const char* line : {"legend:", "[SDI]-State Disability Insurance", "[St Inc]-State Income Tax",
                             "[SUI]-State Unemployment Insurance"}) {
        c.placeText(0.5, y, QString::fromLatin1(line));
        y += kStep;
    }
    return c.endJob();
}

}  // namespace ovaft::employees
