/*
 * Carries last year's employers, employees, pay records and state configuration into this year's
 * database, working from a temporary copy of last year's file. The copy is checked first, then the
 * user confirms the loss of saved rows, and the rest runs inside one transaction. Employers and
 * employees are held in memory while they get new numbers and are linked to each other; pay
 * records are too many for that and stream through in pages. The steps must keep their order,
 * since each reads the rows and lookup maps left by those before it. A database error in any of
 * them ends the run as Failed, without a commit.
 */
#include "interchange/transfer.h"

#include "backup/fileops.h"
#include "core/fixedtext.h"
#include "data/bulk.h"
#include "data/casefree.h"
#include "data/database.h"
#include "interchange/w2database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ovaft::interchange {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
MessageText box(const QString& text, const char* caption, int style) { return {text, L(caption), style}; }
QString resultCaption(const ProgramValues& pv) {
    return L(" Transfer of data from ") + pv.priorYear.trimmed() + L(" into tax year ") + pv.taxYear.trimmed() + L(" ");
}
}  // namespace

namespace transfermsg {
MessageText foundQuestion() {
    return box(L("Last year's database was found. Do you want to transfer this data from last year into this year's "
                 "product now?  (Reminder: All existing information in this year's product is erased by this "
                 "process.) "),
               kCaption, MsgStyle::YesNo + MsgStyle::Question);
}
MessageText notFound() {
    return box(L("Last year's files were not found at this location. Please retry."), kCaption, MsgStyle::Information);
}
MessageText foundAfterDialog() {
    MessageText m = foundQuestion();
    m.caption.clear();
    return m;
}
// Differs from notFound by the missing full stop alone. copyLastYear answers with it when the path
// does not contain the expected file name.
MessageText notNamed() {
    return box(L("Last year's files were not found at this location. Please retry"), kCaption, MsgStyle::Information);
}
MessageText copyFailed() { return box(L("Copy Failed"), "", MsgStyle::Ok); }
MessageText connectionFailed(const ProgramValues& pv) {
    return box(L("Connection to ") + pv.priorYearDatabaseName.trimmed() + L(".MDB failed"), "", MsgStyle::Ok);
}
MessageText recordsetFailed(const QString& what) {
    return box(L("Open of ") + what + L(" recordset failed"), "", MsgStyle::Ok);
}
// The limit in the text is the one checkCopy tests, so both have to change together.
MessageText tooMany(const QString& what) {
    return box(L("Last year's file holds more than 9999 ") + what + L("; nothing was changed."), kCaption,
               MsgStyle::Stop);
}
MessageText savedRowsQuestion(const QString& tablesAndRows) {
    return box(L("This year's database also holds saved returns or deductions (") + tablesAndRows +
                   L("), which are erased too. Continue? "),
               kCaption, MsgStyle::YesNo + MsgStyle::Warning);
}
MessageText blankIdentification(const QString& searchedFor) {
    return box(L("Employee's pay records cannot be imported - too many identification fields are blank.  ") +
                   searchedFor,
               "TRANSFER", MsgStyle::Information);
}
MessageText failed(const QString& why) {
    return box(L("The transfer failed and nothing was changed: ") + why, kCaption, MsgStyle::Stop);
}
MessageText complete(const ProgramValues& pv) {
    return {L("End of updates - All Payroll Imports/Upates are Complete!"), resultCaption(pv), MsgStyle::Information};
}
MessageText reminder(const ProgramValues& pv) {
    return {L("Although the State Configuration File from ") + pv.priorYear.trimmed() +
                L(" was transferred, please verify the State Setup Options before adding pay records for ") +
                pv.taxYear.trimmed() + L("."),
            resultCaption(pv), MsgStyle::Warning};
}
}  // namespace transfermsg

QString lastYearFileName(const ProgramValues& pv) { return pv.priorYearDatabaseName.trimmed() + L(".MDB"); }

QString defaultLastYearPath(const ProgramValues& pv) {
    const QString folder = L("OVAFT-") + pv.priorYear.trimmed();
    return L("C:\\Program Files (x86)\\") + folder + L("\\") + folder + L("\\") + lastYearFileName(pv);
}

QString lastYearDialogTitle(const ProgramValues& pv) {
    return L("Open the OVAFT ") + pv.priorYear.trimmed() + L(" folder, highlight ") + lastYearFileName(pv) +
           L(" and click Open");
}
// The part after the bar is the pattern, here the one expected file name instead of a wildcard.
QString lastYearDialogFilter(const ProgramValues& pv) { return L("OVAFT Database|") + lastYearFileName(pv); }

QString transferIntroText(const ProgramValues& pv) {
    const QString year = pv.taxYear.trimmed();
    return L("This setup utility initializes the ") + year +
           L(" product by transfering into it the Employers, Employees, and year ") + year +
           L(" Pay Records from the Windows version of the OVAFT") + pv.priorYear.trimmed() +
           L(" Payroll product.       Note:  Any records that may already exist in the ") + year +
           L(" product are erased by this process. ");
}
QString transferCaption(const ProgramValues& pv) {
    return L("Transfer OVAFT ") + pv.priorYear.trimmed() + L(" to OVAFT ") + pv.taxYear.trimmed();
}

// The file test comes first, so a folder or a missing path is turned down before anything looks
// inside it.
bool lastYearOpens(const QString& path) {
    const QString real = backup::resolvePathAnyCase(path);
    return QFileInfo(real).isFile() && looksLikeOurDatabase(real);
}

DatabaseSearch lastYearSearch() {
    DatabaseSearch s;
    s.foundQuestion = transfermsg::foundQuestion();
    s.notFound = transfermsg::notFound();
    s.foundAfterDialog = transfermsg::foundAfterDialog();
    s.desktopCaption = L(transfermsg::kCaption);
    s.opens = lastYearOpens;
    return s;
}

// Exactly one of the two results is set: `copy` on success, `refusal` otherwise. The folder comes
// from the path that was found, but the file is looked up in it again by its expected name, so a
// database under another name is refused even if it opened.
CopyResult copyLastYear(const QString& foundPath, const QString& tempFolder, const ProgramValues& pv) {
    CopyResult r;
    const std::optional<QString> folder = folderBeforeName(foundPath, pv.priorYearDatabaseName.trimmed());
    if (!folder) {
        r.refusal = transfermsg::notNamed();
        return r;
    }
    // Folder and file are both matched in any letter case, as the path may have been typed for a
    // file system that ignores case.
    const QString source = backup::findFileAnyCase(backup::resolvePathAnyCase(*folder), lastYearFileName(pv));
    const QString copy = QDir(tempFolder).filePath(lastYearFileName(pv));
    // The target is cleared before the new copy is made; an empty `source` means the folder holds
    // no such file and is reported as a failed copy.
    QFile::remove(copy);
    if (source.isEmpty() || !backup::copyPrivately(source, copy, backup::Flush::No)) {
        r.refusal = transfermsg::copyFailed();
        return r;
    }
    r.copy = copy;
    return r;
}

// Fills an ID of up to nine characters with at most three leading zeros and drops trailing blanks.
// paddedValue does the same for stored values, so a change to one belongs in the other too.
QString padIdentification(const QString& id) {
    if (id.trimmed().isEmpty()) return id;
    QString s = padText(id, 9);
    // A round drops the last blank and puts a zero in front: "1234567" takes two rounds to
    // "001234567", while "12345" stops after three at "00012345", still one short of nine.
    for (int i = 0; i < 3 && s[8] == u' '; ++i) s = u'0' + s.left(8);
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

namespace {

using data::Bulk;
using data::Cell;
using data::CellKind;
using data::Database;

// A value kept after its reader has moved on.
struct Value {
    CellKind kind = CellKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;

    static Value of(const Cell& c) {
        Value v;
        v.kind = c.kind;
        v.integer = c.integer;
        v.real = c.real;
        // Text and blob bytes are copied into the Value, since the reader may reuse the storage
        // behind a cell for its next row.
        if (c.kind == CellKind::Text || c.kind == CellKind::Blob) v.bytes.assign(c.bytes);
        return v;
    }
    static Value ofInteger(std::int64_t n) {
        Value v;
        v.kind = CellKind::Integer;
        v.integer = n;
        return v;
    }
    static Value ofText(std::string s) {
        Value v;
        v.kind = CellKind::Text;
        v.bytes = std::move(s);
        return v;
    }
    // Use the cell while this Value is alive: a cell's bytes can lie in storage owned by something
    // else, as PageReader::cell shows.
    Cell cell() const {
        switch (kind) {
        case CellKind::Null: return Cell::null();
        case CellKind::Integer: return Cell::ofInteger(integer);
        case CellKind::Real: return Cell::ofReal(real);
        case CellKind::Text: return Cell::ofText(bytes);
        case CellKind::Blob: return Cell::ofBlob(bytes);
        }
        return Cell::null();
    }
};

// The text of a stored value as a comparison of texts sees it; a null is empty.
std::string textOf(const Cell& c) {
    switch (c.kind) {
    case CellKind::Null: return {};
    case CellKind::Integer: return std::to_string(c.integer);
    // Fifteen digits without trailing zeros make a real 12.0 read "12", the same as an integer 12,
    // so an ID compares equal however its number was stored.
    case CellKind::Real: return QByteArray::number(c.real, 'g', 15).toStdString();
    case CellKind::Text:
    case CellKind::Blob: return std::string(c.bytes);
    }
    return {};
}

// UTF-8 bytes of the form 10xxxxxx carry on a character begun earlier. Masking with 0xC0 keeps the
// top two bits, so 0xA9, the second byte of "é", gives 0x80.
bool isContinuation(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// The bytes of the first `n` characters of a UTF-8 text.
size_t firstChars(std::string_view s, int n) {
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(s[i])) continue;
        // Tested at the first byte of a character, so the cut cannot split one: for "Müller" and n
        // = 2 the result is 3, as "ü" takes two bytes.
        if (chars == n) return i;
        ++chars;
    }
    // A text of `n` characters or fewer is taken whole.
    return s.size();
}
int charCount(std::string_view s) {
    int n = 0;
    for (const char ch : s) n += isContinuation(ch) ? 0 : 1;
    return n;
}
// Cuts blanks alone, not tabs or other white space. The result points into `s`, so the text behind
// it must outlive it.
std::string_view rtrimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
bool blank(std::string_view s) { return rtrimmed(s).empty(); }

// A stored text cut to its column's width (characters; a blob by bytes);
// anything else as it is.
Cell cutTo(const data::Column& c, const Cell& v) {
    // Other column types are passed through without a look at the width, and a width of 0 or less
    // sets no limit.
    const bool text = c.type == data::ColumnType::Text || c.type == data::ColumnType::Flag ||
                      c.type == data::ColumnType::Mark;
    // No more bytes than the width: no more characters either.
    if (!text || c.width <= 0 || v.bytes.size() <= size_t(c.width)) return v;
    // The byte test above is a quick way out only. "Zoë" in a column of width 3 has four bytes and
    // gets here, but firstChars counts three characters and keeps all of it.
    if (v.kind == CellKind::Text) return Cell::ofText(v.bytes.substr(0, firstChars(v.bytes, c.width)));
    if (v.kind == CellKind::Blob) return Cell::ofBlob(v.bytes.substr(0, std::min(v.bytes.size(), size_t(c.width))));
    return v;
}

// padIdentification on a stored value: a blank one (or none) stays as it is.
Value paddedValue(const Value& v) {
    const std::string s = textOf(v.cell());
    // Null and blank values leave unchanged, so a missing ID does not turn into "000".
    if (blank(s)) return v;
    const std::string_view nine = rtrimmed(std::string_view(s).substr(0, firstChars(s, 9)));
    // Five characters would need four zeros and get three; seven get two; nine get none. The
    // result is a text even when the ID was stored as a number.
    const int zeros = std::clamp(9 - charCount(nine), 0, 3);
    return Value::ofText(std::string(static_cast<size_t>(zeros), '0') + std::string(nine));
}

// The order of a key column: none first, then numbers, texts, other bytes.
int rank(const Value& v) {
    // Integers and reals share a rank because `before` compares them by value with each other.
    switch (v.kind) {
    case CellKind::Null: return 0;
    case CellKind::Integer:
    case CellKind::Real: return 1;
    case CellKind::Text: return 2;
    case CellKind::Blob: return 3;
    }
    return 4;
}
// A strict ordering, as std::stable_sort needs: equal values are not before each other in either
// direction, which leaves them in the order they were read.
bool before(const Value& a, const Value& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    if (ra == 1) {
        // Two integers are compared as integers, because a double cannot tell neighbouring values
        // apart beyond 2^53. A mixed pair goes through double, so 2 < 2.5 < 3.
        if (a.kind == CellKind::Integer && b.kind == CellKind::Integer) return a.integer < b.integer;
        const double x = a.kind == CellKind::Integer ? double(a.integer) : a.real;
        const double y = b.kind == CellKind::Integer ? double(b.integer) : b.real;
        return x < y;
    }
    // Two nulls get here as well; with empty bytes on both sides neither comes first.
    return a.bytes < b.bytes;
}

// A key column's value as a map key: equal values, equal keys; none has none.
std::optional<std::string> keyOf(const Cell& c) {
    // The leading letter keeps the kinds apart, so the text "7" and the number 7 do not meet.
    // Callers must allow for a null, which yields no key and can match nothing.
    switch (c.kind) {
    case CellKind::Null: return std::nullopt;
    case CellKind::Integer: return "i" + std::to_string(c.integer);
    case CellKind::Real:
        // A whole real takes the integer's key, so 7.0 and 7 both give "i7". The bound lies just
        // under 2^53, where whole numbers are still exact in a double and fit the cast.
        if (c.real == std::floor(c.real) && std::abs(c.real) < 9e15)
            return "i" + std::to_string(static_cast<std::int64_t>(c.real));
        // Seventeen digits are enough to tell any two doubles apart.
        return "r" + QByteArray::number(c.real, 'g', 17).toStdString();
    case CellKind::Text: return "t" + std::string(c.bytes);
    case CellKind::Blob: return "b" + std::string(c.bytes);
    }
    return std::nullopt;
}

// Parts of a key of several texts, each with its length so no two keys run together.
void addPart(std::string& key, std::string_view part) {
    // With the length in front, "AB" then "C" gives a different key from "A" then "BC", though the
    // letters run the same.
    const auto n = static_cast<std::uint32_t>(part.size());
    key.append(reinterpret_cast<const char*>(&n), sizeof n);
    key.append(part);
}
void addCaseFreePart(std::string& key, std::string_view part) { addPart(key, data::caseFree(part)); }

// Rows of one of this year's tables, held until they are written.
struct Rows {
    const data::Table* table = nullptr;
    QStringList columns;
    std::vector<std::vector<Value>> rows;

    // Gives -1 for a column last year's file did not have; `key` reads that as an empty text,
    // other callers must check.
    int at(const QString& name) const {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    // The column's place, added (empty in every row) when it was not read.
    int require(const QString& name) {
        // The name must belong to this year's table, because the result of `find` below is used
        // unchecked. Adding a column lengthens the rows but moves no earlier column, so places
        // looked up before stay valid.
        const int i = at(name);
        if (i >= 0) return i;
        columns << table->find(name)->name;
        for (auto& r : rows) r.emplace_back();
        return static_cast<int>(columns.size() - 1);
    }
    // Overwrites what last year held, and fills the column even when last year's file lacked it.
    void setAll(const QString& name, const Value& v) {
        const int i = require(name);
        for (auto& r : rows) r[static_cast<size_t>(i)] = v;
    }
    // A text as the statements compared them: right-trimmed, none as empty.
    std::string key(const std::vector<Value>& row, int column) const {
        // A missing column gives the same text as a blank one, so a file of an older make can
        // still be compared.
        return column < 0 ? std::string() : std::string(rtrimmed(textOf(row[static_cast<size_t>(column)].cell())));
    }
};

QVariant units(qint64 n) { return QVariant::fromValue<qlonglong>(n); }

// Runs `work`, a failure named as `action`.
template <typename F>
auto named(const QString& action, F&& work) {
    // Puts the name of the running step into the error while keeping its detail. Exceptions of
    // other types pass through untouched.
    try {
        return work();
    } catch (const data::DbError& e) {
        throw data::DbError(action, e.detail());
    }
}

// One list serves both the question to the user and the deletion in `employers`, so the rows
// erased from these tables are the ones that were counted.
const char* const kSavedTables[] = {"F940", "F941", "F941B", "C941", "F943", "ERDED", "EEDED", "PRDED"};

// Which taxes an employee's pay record keeps.
enum Subject { Fut, Sst, Med, Sit, Sdi, SdiWh, Sui, SuiWh, Sx1, Sx1Wh, Lo1, Lo1Wh, Lo2, Lo2Wh, kSubjects };
// The order is tied to Subject: entry x belongs to Sdi + 2 * x for the wages and SdiWh + 2 * x for
// the withholding. For LO2, x = 4 leads to Lo2 and Lo2Wh.
const char* const kOtherTaxes[] = {"SDI", "SUI", "SX1", "LO1", "LO2"};

// How a pay record's column is taken over.
struct PayColumn {
    // Copy cuts to the column's width, Tid and Ssn take the padded IDs from the Link, CappedSs
    // limits wages to the wage base, and KeptIf passes the amount on. The last two write 0 when
    // the employee is not subject to the tax.
    enum Kind { Copy, Tid, Ssn, CappedSs, KeptIf } kind = Copy;
    int from = 0;  // place in the row read
    // Gives the width for Copy; the other kinds do not use it.
    const data::Column* column = nullptr;
    Subject subject = Fut;
};

// Where a pay record goes: its employee, with the IDs it takes along.
struct Link {
    // This year's number, counted from 1, which leaves 0 free to mean none.
    int employee = 0;    // 0: none
    bool blank = false;  // none, as too many of the fields are blank
    // Padded as the employees' IDs are. They are written in place of the record's own, so a record
    // and its employee show the same form.
    std::string tid, ssn;
};

// What becomes of a pay record, the first byte of its entry in a page.
constexpr char kBeforeYear = 'B', kNoEmployee = 'N', kBlankIdentification = 'I', kAnotherYear = 'Y', kTaken = 'T';

// Entries of a page: lengths and numbers in this machine's own byte order
// (the page never leaves the process).
void putBytes(std::string& page, std::string_view bytes) {
    // The length goes ahead of the bytes because a text may contain any byte, so no end mark could
    // be relied on. PageReader::bytes reads the same four-byte length.
    const auto n = static_cast<std::uint32_t>(bytes.size());
    page.append(reinterpret_cast<const char*>(&n), sizeof n);
    page.append(bytes);
}
// One byte for the kind, then the number or the counted bytes; a null is its kind byte alone.
// PageReader::cell must be changed along with this.
void putCell(std::string& page, const Cell& c) {
    page += static_cast<char>(c.kind);
    switch (c.kind) {
    case CellKind::Null: break;
    case CellKind::Integer: page.append(reinterpret_cast<const char*>(&c.integer), sizeof c.integer); break;
    case CellKind::Real: page.append(reinterpret_cast<const char*>(&c.real), sizeof c.real); break;
    case CellKind::Text:
    case CellKind::Blob: putBytes(page, c.bytes); break;
    }
}

// Walks a page in the order it was written. Entries carry no total length, so whoever reads a tag
// has to take everything that belongs to it, or the next tag is read from the wrong place.
class PageReader {
public:
    explicit PageReader(std::string_view page) : rest_(page) {}
    bool done() const { return rest_.empty(); }
    char tag() { return take(1)[0]; }
    std::string_view bytes() {
        std::uint32_t n = 0;
        // Copied with memcpy because numbers lie in the page at any offset, not at the alignment
        // their type needs.
        std::memcpy(&n, take(sizeof n).data(), sizeof n);
        return take(n);
    }
    // A cell whose bytes stay in the page.
    Cell cell() {
        Cell c;
        c.kind = static_cast<CellKind>(tag());
        switch (c.kind) {
        case CellKind::Null: break;
        case CellKind::Integer: std::memcpy(&c.integer, take(sizeof c.integer).data(), sizeof c.integer); break;
        case CellKind::Real: std::memcpy(&c.real, take(sizeof c.real).data(), sizeof c.real); break;
        case CellKind::Text:
        case CellKind::Blob: c.bytes = bytes(); break;
        }
        return c;
    }

private:
    // `n` must not exceed what is left, as remove_prefix requires; the matching order of writer
    // and reader ensures it.
    std::string_view take(size_t n) {
        const std::string_view part = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return part;
    }
    std::string_view rest_;
};

// Holds the state of a single run: the two databases, the rows waiting to be written, and the maps
// from old numbers and identifications to new ones. It refers to the job and the window without
// owning them, so both must outlive it.
class Transfer {
public:
    Transfer(const TransferJob& job, FrontEnd& ui) : job_(job), pv_(job.values), ui_(ui) {}

    // Gives the result in every case, with the outcome set by whichever stage ended the run, and
    // clears the busy state before returning. Refusals and the declined question come before the
    // transaction, so they have nothing to undo.
    TransferResult run() {
        ui_.setBusy(true);
        ui_.setProgressShown(true);
        step(L("Please wait - Verifying path ... "), 5);
        if (!checkCopy() || !openThisYear()) {
            ui_.setBusy(false);
            return result_;
        }
        step(L("Please wait - Preparing Payroll files for import ... "), 10);
        // Asked before the transaction starts, so the database is not held while the user thinks.
        if (!askAboutSavedRows()) {
            ui_.setBusy(false);
            return result_;
        }
        try {
            data::Transaction tx = db_->transaction();
            // The order is fixed: employees need the employers' new numbers, the lookups need the
            // employees that were kept, and the pay records need the lookups.
            employers();
            employees();
            linkEmployees();
            payRecords();
            linkPayRecords();
            states();
            // A dry run does the same work, which gives it true counts, and then lets the
            // transaction end without a commit.
            if (!job_.dryRun) tx.commit();
        } catch (const data::DbError& e) {
            ui_.setBusy(false);
            ui_.show(transfermsg::failed(e.userText()));
            result_.outcome = TransferOutcome::Failed;
            // The counts gathered so far describe rows that were not kept, so they are cleared.
            result_.counts = {};
            return result_;
        }
        ui_.setProgressValue(100);
        ui_.setBusy(false);
        result_.outcome = TransferOutcome::Completed;
        // The closing messages and the changed window belong to a real transfer; a dry run hands
        // back its counts alone.
        if (job_.dryRun) return result_;
        ui_.show(transfermsg::complete(pv_));
        ui_.show(transfermsg::reminder(pv_));
        ui_.setProgressText(L("File Imports are complete. "));
        ui_.setHeadline(L("Setup of this year using last year's files is complete!"));
        ui_.setActionVisible(false);
        return result_;
    }

private:
    void step(const QString& text, int value) {
        ui_.setProgressText(text);
        ui_.setProgressValue(value);
    }
    // The numbers passed run from 3 for the employers to 8 for the states, two above the step
    // named in the progress text.
    void stepDone(int n) {
        if (job_.afterStep) job_.afterStep(n);
    }
    // The false it returns lets a check show its message, set the outcome and stop the run in one
    // statement.
    bool refuse(const MessageText& m) {
        ui_.show(m);
        result_.outcome = TransferOutcome::Refused;
        return false;
    }

    // The copy opens (for reading only) and its tables are readable; nothing is changed before.
    bool checkCopy() {
        // A missing file and one that is not a database of this program get the same message as a
        // failed open.
        if (!QFileInfo(job_.lastYearCopy).isFile() || !looksLikeOurDatabase(job_.lastYearCopy))
            return refuse(transfermsg::connectionFailed(pv_));
        try {
            last_.emplace(Database::openReadOnly(job_.lastYearCopy));
        } catch (const data::DbError&) {
            return refuse(transfermsg::connectionFailed(pv_));
        }
        // The second name is the one shown to the user if the table cannot be read.
        const std::pair<const char*, const char*> tables[] = {
            {"ER", "Employer"}, {"EE", "Employee"}, {"PR", "Payroll"}, {"QTRST", "State Configuration"}};
        for (const auto& [table, what] : tables) {
            try {
                // Last year's file may be of an older make, with fewer columns: its first row names them.
                Bulk in(*last_);
                auto rows = in.query(L("SELECT * FROM ") + L(table), &data::table(L(table)), {},
                                     L("Reading last year's ") + L(table));
                // Called for its effect on the shape, not for the row, so its answer is not looked
                // at.
                rows->next();
                // `shared` looks tables up here with map::at, which throws for an unknown one, so
                // a further table in the transfer needs an entry in the list above.
                lastColumns_[L(table)] = rows->shape().names();
            } catch (const data::DbError&) {
                return refuse(transfermsg::recordsetFailed(L(what)));
            }
        }
        try {
            // 9999 rows pass and 10000 are refused, before this year's database is even opened.
            if (last_->scalar(L("SELECT count(*) FROM ER")).toLongLong() > 9999) return refuse(transfermsg::tooMany(L("employers")));
            if (last_->scalar(L("SELECT count(*) FROM EE")).toLongLong() > 9999) return refuse(transfermsg::tooMany(L("employees")));
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        return true;
    }

    bool openThisYear() {
        try {
            db_.emplace(Database::open(job_.databasePath));
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        return true;
    }

    bool askAboutSavedRows() {
        QStringList held;
        try {
            for (const char* t : kSavedTables) {
                const long long rows = db_->scalar(L("SELECT count(*) FROM ") + L(t)).toLongLong();
                // Builds pieces such as "F941: 1 row" and "PRDED: 12 rows", which the question
                // joins with commas.
                if (rows > 0) held << L(t) + L(": ") + QString::number(rows) + (rows == 1 ? L(" row") : L(" rows"));
            }
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        // Stored ahead of the question, so a dry run reports what would be erased without asking.
        result_.counts.erased = held;
        if (held.isEmpty() || job_.dryRun) return true;
        if (ui_.ask(transfermsg::savedRowsQuestion(held.join(L(", "))))) return true;
        // Set here and not through `refuse`, because the user has just answered and needs no
        // further message.
        result_.outcome = TransferOutcome::Declined;
        return false;
    }

    long long count(const QString& sql) { return db_->scalar(sql).toLongLong(); }

    // The columns this year's table and last year's have both, in this year's order, but `skip`.
    QStringList shared(const QString& table, const QString& skip) const {
        QStringList out;
        // Columns that only last year had are dropped, and those new this year are left out of the
        // list, so the insert does not name them.
        const QStringList& theirs = lastColumns_.at(table);
        for (const data::Column& c : data::table(table).columns) {
            if (c.name.compare(skip, Qt::CaseInsensitive) == 0) continue;
            if (theirs.contains(c.name, Qt::CaseInsensitive)) out << c.name;
        }
        return out;
    }

    // Last year's rows of `table` (its `key` and the shared columns, texts cut
    // to this year's widths) under new numbers 1, 2, 3 ... in the order of
    // last year's `key`, ties in storage order. `firstNew` gets the first new
    // number of each old one.
    Rows renumbered(const QString& table, const QString& key, std::unordered_map<std::string, int>& firstNew) {
        Rows out;
        out.table = &data::table(table);
        // The key goes first, whatever its place in the table; the sort and the numbering below
        // count on finding it at index 0.
        out.columns = QStringList{key} + shared(table, key);
        std::vector<const data::Column*> columns;
        for (const QString& n : out.columns) columns.push_back(out.table->find(n));
        std::vector<std::vector<Value>> read;
        named(L("Numbering last year's ") + table, [&] {
            Bulk in(*last_);
            // Reading by rowid gives the storage order that the stable sort then keeps among equal
            // keys.
            auto rows = in.select(*out.table, out.columns, {}, L("rowid"));
            while (rows->next()) {
                std::vector<Value> r;
                r.reserve(columns.size());
                for (size_t i = 0; i < columns.size(); ++i)
                    r.push_back(Value::of(cutTo(*columns[i], rows->row().cell(int(i)))));
                read.push_back(std::move(r));
            }
        });
        // Places are sorted instead of the rows themselves, so `read` stays as it is while the
        // comparison looks into it.
        std::vector<size_t> order(read.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&read](size_t a, size_t b) { return before(read[a][0], read[b][0]); });
        out.rows.reserve(read.size());
        int next = 0;
        for (size_t i : order) {
            std::vector<Value>& r = read[i];
            ++next;
            // emplace leaves an existing entry alone. Old keys 5, 5, 8 become 1, 2, 3, and the map
            // holds 5 -> 1 and 8 -> 3. A row without a key is numbered too but cannot be found by
            // an old number.
            if (auto k = keyOf(r[0].cell())) firstNew.emplace(std::move(*k), next);
            // Must follow the line above, which still needs the old key.
            r[0] = Value::ofInteger(next);
            out.rows.push_back(std::move(r));
        }
        return out;
    }

    void write(const Rows& rows) {
        named(L("Copying last year's ") + rows.table->name, [&] {
            Bulk out(*db_);
            auto w = out.insert(*rows.table, rows.columns);
            for (const auto& r : rows.rows) {
                // A row's values stand in the order of `rows.columns`, the same list the insert
                // was opened with.
                for (size_t i = 0; i < r.size(); ++i) w->row().setCell(int(i), r[i].cell());
                w->write();
            }
        });
    }

    void employers() {
        step(L("Please wait - Importing Employers (Step 1 of 6)"), 20);
        // This year's rows go before any are written, or the new numbers starting at 1 would meet
        // old ones.
        for (const char* t : {"ER", "EE", "PR"}) db_->exec(L("DELETE FROM ") + L(t));
        for (const char* t : kSavedTables) db_->exec(L("DELETE FROM ") + L(t));
        er_ = renumbered(L("ER"), L("RNO"), erFirstNew_);
        // Wage base and rates are this year's and replace last year's on every employer, in the
        // whole units the columns store.
        const Value base = Value::ofInteger(pv_.socialSecurityWageBase.units());
        er_.setAll(L("ER_SST_UPL"), base);
        er_.setAll(L("EE_SST_UPL"), base);
        er_.setAll(L("EE_SST_PCT"), Value::ofInteger(pv_.employeeSocialSecurityRate.units()));
        er_.setAll(L("ER_FUT_PCT"), Value::ofInteger(pv_.futaRate.units()));
        const size_t tid = size_t(er_.require(L("TID")));
        // Employees' IDs are padded in the same way, which linkEmployees relies on when it
        // compares the two.
        for (auto& r : er_.rows) r[tid] = paddedValue(r[tid]);
        write(er_);
        result_.counts.employers = count(L("SELECT count(*) FROM ER"));
        stepDone(3);
    }

    void employees() {
        // Numbers the employees and sets this year's limits, but writes none of them yet:
        // linkEmployees first drops those without an employer.
        step(L("Please wait - Importing Employees (Step 2 of 6)"), 35);
        ee_ = renumbered(L("EE"), L("EENO"), eeFirstNew_);
        ee_.setAll(L("SST_UPL"), Value::ofInteger(pv_.socialSecurityWageBase.units()));
        ee_.setAll(L("SST_PCT"), Value::ofInteger(pv_.employeeSocialSecurityRate.units()));
        for (const char* id : {"TID", "SSN"}) {
            const size_t i = size_t(ee_.require(L(id)));
            for (auto& r : ee_.rows) r[i] = paddedValue(r[i]);
        }
        result_.counts.employeesCopied = static_cast<long long>(ee_.rows.size());
        // Set from the employees copied, not from those kept. Dropping an employee does not
        // renumber the rest: with 10 copied and 2 dropped, number 10 may still be in use.
        db_->exec(L("UPDATE NextID SET NextRNO = ?, NextENo = ?"),
                  {units(result_.counts.employers), units(result_.counts.employeesCopied)}, L("Setting the next numbers"));
        // An UPDATE that meets no row is no error to the database, so it is turned into one here
        // and the whole transfer fails.
        if (db_->changedRows() == 0)
            throw data::DbError(L("Setting the next numbers"), L("this year's NextID table has no row"));
        stepDone(4);
    }

    // An employee's employer: last year's own when it has the employee's
    // type, ID and taxing state, else the first that has; none drops the employee.
    void linkEmployees() {
        step(L("Please wait - Linking Employers and Employees (Step 3 of 6)"), 50);
        const auto erKey = [this](const std::vector<Value>& r) {
            std::string k;
            for (const char* c : {"TPYR", "TID", "STFILE_1"}) addCaseFreePart(k, er_.key(r, er_.at(L(c))));
            return k;
        };
        // One longer than the employers, so that it can be indexed by employer number; entry 0
        // stays unused.
        std::vector<std::string> keyOfEmployer(er_.rows.size() + 1);
        std::unordered_map<std::string, int> firstWithKey;
        for (size_t i = 0; i < er_.rows.size(); ++i) {
            // Row i has number i + 1, because `renumbered` hands out numbers in the order of its
            // rows.
            keyOfEmployer[i + 1] = erKey(er_.rows[i]);
            // The first employer with a key stays, which is the one with the lowest new number.
            firstWithKey.emplace(keyOfEmployer[i + 1], int(i + 1));
        }
        // Comes before the columns are copied to `kept`, since it may add ERNO to them.
        const int erno = ee_.require(L("ERNO"));
        const int tpyr = ee_.at(L("TPYR")), tid = ee_.at(L("TID")), st = ee_.at(L("TAXST"));
        Rows kept;
        kept.table = ee_.table;
        kept.columns = ee_.columns;
        for (auto& r : ee_.rows) {
            // The parts must follow the order used in `erKey`; the employee's TAXST stands against
            // the employer's STFILE_1.
            std::string k;
            addCaseFreePart(k, ee_.key(r, tpyr));
            addCaseFreePart(k, ee_.key(r, tid));
            addCaseFreePart(k, ee_.key(r, st));
            Value& link = r[size_t(erno)];
            int employer = 0;
            if (const auto old = keyOf(link.cell())) {
                const auto own = erFirstNew_.find(*old);
                // The old link counts only if that employer also matches in type, ID and state. An
                // employee pointing to an employer of another state falls through to the search by
                // key.
                if (own != erFirstNew_.end() && keyOfEmployer[size_t(own->second)] == k) employer = own->second;
            }
            if (employer == 0) {
                const auto first = firstWithKey.find(k);
                if (first != firstWithKey.end()) employer = first->second;
            }
            if (employer == 0) continue;
            // Written while the row is still in place, since `link` refers into `r`, which the
            // next line moves away.
            link = Value::ofInteger(employer);
            kept.rows.push_back(std::move(r));
        }
        ee_ = std::move(kept);
        write(ee_);
        result_.counts.employeesKept = count(L("SELECT count(*) FROM EE"));
        stepDone(5);
    }

    // The rules that find a pay record's employee, in their order; the fields are
    // type, ID, last name, first name, SSN and taxing state.
    enum Field { Tpyr, Tid, Ln, Fn, SsnF, St, kFields };
    // Tried from the strictest on: with all six fields, then without the last name, then without
    // the first. linkFor picks the rules by their index here, so a new or moved rule must be
    // matched there.
    static const std::vector<std::vector<Field>>& rules() {
        static const std::vector<std::vector<Field>> r{{Tpyr, Tid, Ln, Fn, SsnF, St},
                                                       {Tpyr, Tid, Fn, SsnF, St},
                                                       {Tpyr, Tid, Ln, SsnF, St},
                                                       {Tpyr, Tid, SsnF, St},        // a name blank
                                                       {Tpyr, Tid, Ln, Fn, St}};     // the SSN blank
        return r;
    }
    using Fields = std::array<std::string, kFields>;
    // Uses addPart and not addCaseFreePart, as the fields passed in are case-free already.
    static std::string ruleKey(const Fields& f, const std::vector<Field>& rule) {
        std::string k;
        for (Field x : rule) addPart(k, f[x]);
        return k;
    }

    // The employees' identifications (case-free) and what each is subject to.
    void payRecords() {
        // Reads no pay record beyond their count. It builds the tables that linkPayRecords
        // searches, which must be complete by then because reading threads use them without a
        // lock.
        step(L("Please wait - Importing Pay Records (Step 4 of 6)"), 70);
        result_.counts.payRecordsInFile = last_->scalar(L("SELECT count(*) FROM PR")).toLongLong();
        // In the order of Field, as the enum's values index this array.
        const char* const names[kFields] = {"TPYR", "TID", "LN", "FN", "SSN", "TAXST"};
        int at[kFields];
        for (int f = 0; f < kFields; ++f) at[f] = ee_.at(L(names[f]));
        const int eeno = ee_.at(L("EENO"));
        employeeFields_.assign(ee_.rows.size() + 1, Fields{});
        subject_.assign(ee_.rows.size() + 1, {});
        firstByRule_.assign(rules().size(), {});
        // The flags by their text as stored: "Y" is on; for the wages of the other taxes, anything but "N".
        const auto flag = [this](const std::vector<Value>& r, const QString& column) {
            // A flag column that is missing reads as empty. That switches off the flags that need
            // "Y", yet leaves the wages of the other taxes on, since empty is not "N".
            const int i = ee_.at(column);
            return i < 0 ? std::string() : textOf(r[size_t(i)].cell());
        };
        present_.assign(ee_.rows.size() + 1, false);
        for (const auto& r : ee_.rows) {
            const size_t no = size_t(r[size_t(eeno)].integer);
            // Dropped employees leave gaps, so a number can exceed the count of rows: 8 rows make
            // 9 places, and employee 10 needs 11.
            if (no >= employeeFields_.size()) {
                employeeFields_.resize(no + 1);
                subject_.resize(no + 1);
                present_.resize(no + 1);
            }
            // Numbers in the gaps stay false, which keeps isEmployee from accepting a dropped
            // employee.
            present_[no] = true;
            Fields& f = employeeFields_[no];
            for (int x = 0; x < kFields; ++x) f[size_t(x)] = data::caseFree(ee_.key(r, at[x]));
            for (size_t rule = 0; rule < rules().size(); ++rule)
                firstByRule_[rule].emplace(ruleKey(f, rules()[rule]), int(no));
            auto& s = subject_[no];
            s[Fut] = flag(r, L("FUT_FLG")) == "Y";
            s[Sst] = flag(r, L("SST_WHFLG")) == "Y";
            s[Med] = flag(r, L("MED_WHFLG")) == "Y";
            s[Sit] = flag(r, L("SIT_WHFLG")) == "Y";
            for (int x = 0; x < 5; ++x) {
                // x = 1 reads SUI_FLG into Sui and SUI_WHFLG into SuiWh.
                s[size_t(Sdi + 2 * x)] = flag(r, L(kOtherTaxes[x]) + L("_FLG")) != "N";
                s[size_t(SdiWh + 2 * x)] = flag(r, L(kOtherTaxes[x]) + L("_WHFLG")) == "Y";
            }
        }
        stepDone(6);
    }

    // In ISO form, such as 2024-01-01, dates sort as texts in the order of the calendar, so
    // `encode` can compare bytes.
    QString firstDay() const { return pv_.firstPayDate().toString(Qt::ISODate); }

    // Each rule preferring last year's own employee, then the first that meets it.
    int employeeFor(const Fields& f, int own, size_t rule) const {
        // When several employees share an identification, the one last year's record pointed to
        // wins if it meets the rule; otherwise the lowest number does. 0 means that nobody meets
        // it.
        const auto& fields = rules()[rule];
        if (isEmployee(own)) {
            bool meets = true;
            for (Field x : fields) meets = meets && employeeFields_[size_t(own)][x] == f[x];
            if (meets) return own;
        }
        const auto it = firstByRule_[rule].find(ruleKey(f, fields));
        return it == firstByRule_[rule].end() ? 0 : it->second;
    }
    // Also the bounds check for the tables indexed by employee number.
    bool isEmployee(int no) const { return no > 0 && size_t(no) < present_.size() && present_[size_t(no)]; }

    // Last year's pay records in storage order, each linked through its
    // identification (with last year's employee number) and written with
    // this year's values.
    void linkPayRecords() {
        step(L("Please wait - Linking Employees and Pay Records (Step 5 of 6)"), 85);
        const data::Table& pr = data::table(L("PR"));
        // Holds more than is written: the fields needed to judge a record are added below if
        // `shared` did not list them, so `place` finds them all.
        QStringList read = shared(L("PR"), QString());
        const char* const identity[] = {"EENO", "TPYR", "TID", "LN", "FN", "SSN", "TAXST"};
        for (const char* c : {"EENO", "TPYR", "TID", "LN", "FN", "SSN", "TAXST", "PDATE", "QYR"})
            if (!read.contains(L(c), Qt::CaseInsensitive)) read << L(c);
        const auto place = [&read](const char* c) {
            for (qsizetype i = 0; i < read.size(); ++i)
                if (read[i].compare(L(c), Qt::CaseInsensitive) == 0) return int(i);
            return -1;
        };
        // linkFor reads these places by index, so `identity` must keep its order: 2 is the ID and
        // 5 the SSN.
        int idAt[7];
        for (int i = 0; i < 7; ++i) idAt[i] = place(identity[i]);
        const int pdate = place("PDATE"), qyr = place("QYR");

        // EENO leads and has no entry in `plan`, because its value is the new employee number.
        // Column i + 1 of `written` therefore belongs to plan[i].
        QStringList written{L("EENO")};
        std::vector<PayColumn> plan;
        for (const QString& name : shared(L("PR"), L("EENO"))) {
            written << name;
            PayColumn p;
            p.from = int(read.indexOf(name));
            p.column = pr.find(name);
            const QString n = name.toUpper();
            // True for the three amounts of a tax: for "SSWH" these are PP_SSWH, QTD_SSWH and
            // YTD_SSWH. The whole name must match, so "SS" does not catch them.
            const auto amountOf = [&n](const QString& tax) {
                for (const char* prefix : {"PP_", "QTD_", "YTD_"})
                    if (n == L(prefix) + tax) return true;
                return false;
            };
            const auto keptIf = [&p](Subject s) {
                p.kind = PayColumn::KeptIf;
                p.subject = s;
            };
            if (n == QLatin1String("TID")) p.kind = PayColumn::Tid;
            else if (n == QLatin1String("SSN")) p.kind = PayColumn::Ssn;
            else if (amountOf(L("SS"))) p.kind = PayColumn::CappedSs, p.subject = Sst;
            else if (amountOf(L("SSWH"))) keptIf(Sst);
            else if (amountOf(L("FUTA"))) keptIf(Fut);
            else if (amountOf(L("MC")) || amountOf(L("MCWH"))) keptIf(Med);
            else if (amountOf(L("SIT")) || amountOf(L("SITWH"))) keptIf(Sit);
            else {
                // A column that matches nothing here either keeps the kind Copy.
                for (int x = 0; x < 5; ++x) {
                    if (amountOf(L(kOtherTaxes[x]))) keptIf(Subject(Sdi + 2 * x));
                    else if (amountOf(L(kOtherTaxes[x]) + L("WH"))) keptIf(Subject(SdiWh + 2 * x));
                }
            }
            plan.push_back(p);
        }

        const std::string from = firstDay().toStdString();
        const std::string year = pv_.taxYear.trimmed().toStdString();
        const std::int64_t base = pv_.socialSecurityWageBase.units();

        // On the reading threads: what becomes of each record, and the record
        // as this year takes it. Only what is read-only by now is touched.
        const auto encode = [&](const data::BulkRow& r, std::string& page) {
            // The order of the tests decides the counts. A record is judged by date, then by
            // employee, then by year, and falls into the first group that fits; one of another
            // year thus still counts as linked.
            const Cell& date = r.cell(pdate);
            // Before the first day of the year (dates are texts; none counts as in the year).
            if (date.kind == CellKind::Integer || date.kind == CellKind::Real ||
                (date.kind == CellKind::Text && date.bytes < from)) {
                page += kBeforeYear;
                return;
            }
            Fields shown;
            // `shown` is filled even when no employee is found, as the message about blank fields
            // needs it.
            const Link link = linkFor(r, idAt, shown);
            if (link.employee == 0) {
                if (!link.blank) {
                    page += kNoEmployee;
                    return;
                }
                page += kBlankIdentification;
                for (const std::string& f : shown) putBytes(page, f);
                return;
            }
            // A year stored as a number or missing counts as another year, since the comparison is
            // made on text.
            const Cell& quarterYear = r.cell(qyr);
            if ((quarterYear.kind != CellKind::Text && quarterYear.kind != CellKind::Blob) ||
                rtrimmed(quarterYear.bytes) != year) {
                page += kAnotherYear;
                return;
            }
            const auto& subject = subject_[size_t(link.employee)];
            page += kTaken;
            // Comes first to match EENO at the head of `written`.
            putCell(page, Cell::ofInteger(link.employee));
            for (const PayColumn& p : plan) {
                const Cell& v = r.cell(p.from);
                switch (p.kind) {
                case PayColumn::Copy: putCell(page, cutTo(*p.column, v)); break;
                // A missing ID is written as an empty text, not as null, because linkFor has
                // turned it into text.
                case PayColumn::Tid: putCell(page, Cell::ofText(link.tid)); break;
                case PayColumn::Ssn: putCell(page, Cell::ofText(link.ssn)); break;
                case PayColumn::CappedSs:
                    // The wage base applies to employees subject to the tax; for others the amount
                    // becomes 0, a null one included.
                    putCell(page, subject[p.subject] ? capped(v, base) : Cell::ofInteger(0));
                    break;
                case PayColumn::KeptIf: putCell(page, subject[p.subject] ? v : Cell::ofInteger(0)); break;
                }
            }
        };

        // On this thread, in storage order: the counts, the blank
        // identifications (told once each, case-free, in the order first met)
        // and the records written.
        long long dated = 0, linked = 0;
        // Keys already reported, so many records with the same blank identification lead to one
        // message.
        std::unordered_set<std::string> told;
        std::vector<Fields> blanks;
        named(L("Copying last year's pay records"), [&] {
            Bulk in(*last_);
            Bulk out(*db_);
            auto w = out.insert(pr, written);
            // One cell for each written column, which is also the number of cells `encode` puts
            // after kTaken.
            std::vector<Cell> cells(size_t(written.size()));
            // Read as of one moment: a table copy then reads every page from
            // one state of the table, and may read several pages at once.
            const data::ReadSnapshot together(*last_, L("Reading last year's copy"));
            in.copyTable(pr, read, encode, [&](const std::string& page) {
                PageReader at(page);
                while (!at.done()) {
                    const char what = at.tag();
                    if (what == kBeforeYear) continue;
                    // Counted once the date has passed, whatever becomes of the record afterwards.
                    ++dated;
                    if (what == kNoEmployee) continue;
                    if (what == kBlankIdentification) {
                        Fields f;
                        std::string key;
                        for (std::string& x : f) {
                            x = std::string(at.bytes());
                            // The key ignores case while the field keeps it, so "Smith" and
                            // "SMITH" are reported once, in the spelling met first.
                            addCaseFreePart(key, x);
                        }
                        if (told.insert(key).second) blanks.push_back(std::move(f));
                        continue;
                    }
                    // Stands ahead of the year test so that records of another year are included;
                    // the count at the end tells them apart.
                    ++linked;
                    if (what == kAnotherYear) continue;
                    // The cells point into the page, so they are written before the page is let
                    // go.
                    for (Cell& c : cells) c = at.cell();
                    w->write(cells.data());
                }
            });
        });
        // Shown after the copy, so that no message box holds up the threads reading pages.
        for (const Fields& f : blanks)
            ui_.show(transfermsg::blankIdentification(
                L("Type: ") + text(f[Tpyr]) + L(", ID: ") + text(f[Tid]) + L(", Last name: ") + text(f[Ln]) +
                L(", First name: ") + text(f[Fn]) + L(", SSN: ") + text(f[SsnF]) + L(", State: ") + text(f[St])));

        // With 100 in the file, 90 dated, 80 linked and 70 written, there are 10 before the year,
        // 10 without an employee and 10 of another year. Together with those kept they make up the
        // file's total.
        result_.counts.payRecordsBeforeYear = result_.counts.payRecordsInFile - dated;
        result_.counts.payRecordsWithoutEmployee = dated - linked;
        result_.counts.payRecordsKept = count(L("SELECT count(*) FROM PR"));
        result_.counts.payRecordsOfAnotherYear = linked - result_.counts.payRecordsKept;
        stepDone(7);
    }

    static QString text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

    // Social security wages above the wage base become the base; none stays none.
    static Cell capped(const Cell& v, std::int64_t base) {
        // The result is in the same whole units as `base`. An amount equal to the base passes
        // unchanged.
        switch (v.kind) {
        case CellKind::Null: return v;
        case CellKind::Integer: return v.integer <= base ? v : Cell::ofInteger(base);
        case CellKind::Real: return v.real <= double(base) ? v : Cell::ofInteger(base);
        default: return Cell::ofInteger(base);  // a text is no amount
        }
    }

    // A pay record's employee by the rules; `shown` gets its identification
    // right-trimmed, as a message shows it.
    Link linkFor(const data::BulkRow& r, const int* idAt, Fields& shown) const {
        Link link;
        const auto textAt = [&r](int i) { return textOf(r.cell(i)); };
        // Padded before the comparison, because the employees' IDs were padded before their lookup
        // was built; "1234567" would not meet "001234567".
        link.tid = textOf(paddedValue(Value::ofText(textAt(idAt[2]))).cell());
        link.ssn = textOf(paddedValue(Value::ofText(textAt(idAt[5]))).cell());
        shown[Tpyr] = rtrimmed(textAt(idAt[1]));
        shown[Tid] = rtrimmed(link.tid);
        shown[Ln] = rtrimmed(textAt(idAt[3]));
        shown[Fn] = rtrimmed(textAt(idAt[4]));
        shown[SsnF] = rtrimmed(link.ssn);
        shown[St] = rtrimmed(textAt(idAt[6]));
        Fields f;
        // The match ignores case, while `shown` keeps the spelling for the message.
        for (int x = 0; x < kFields; ++x) f[size_t(x)] = data::caseFree(shown[size_t(x)]);
        int own = 0;
        if (const auto old = keyOf(r.cell(idAt[0]))) {
            const auto it = eeFirstNew_.find(*old);
            // May be the number of an employee dropped since; employeeFor checks that before using
            // it.
            if (it != eeFirstNew_.end()) own = it->second;
        }
        // These rules apply whether or not fields are blank, and the first to find an employee
        // ends the search.
        for (size_t rule = 0; rule < 3 && link.employee == 0; ++rule) link.employee = employeeFor(f, own, rule);
        if (link.employee != 0) return link;
        // Type, ID and state do not count here; every rule needs them.
        const int blankCount = int(f[Fn].empty()) + int(f[Ln].empty()) + int(f[SsnF].empty());
        // Two or three blanks leave too little to go by. With one, a blank name is left to rule 3,
        // which ignores both names, and a blank SSN to rule 4, which ignores the SSN. With none
        // blank, the record stays without an employee.
        if (blankCount >= 2) link.blank = true;
        else if (f[Fn].empty() || f[Ln].empty()) link.employee = employeeFor(f, own, 3);
        else if (f[SsnF].empty()) link.employee = employeeFor(f, own, 4);
        return link;
    }

    // Replaces the whole table. Its rows need no new numbers and no links, so they go straight
    // from reader to writer without being held.
    void states() {
        step(L("Please wait - Updating State Configuration file (Step 6 of 6)"), 95);
        db_->exec(L("DELETE FROM QTRST"));
        const data::Table& qtrst = data::table(L("QTRST"));
        const QStringList columns = shared(L("QTRST"), QString());
        // Runs parallel to `columns`, so the width for cell i is found without a search by name in
        // every row.
        std::vector<const data::Column*> cut;
        for (const QString& n : columns) cut.push_back(qtrst.find(n));
        named(L("Copying last year's state configuration"), [&] {
            Bulk in(*last_);
            Bulk out(*db_);
            auto rows = in.select(qtrst, columns, {}, L("rowid"));
            auto w = out.insert(qtrst, columns);
            while (rows->next()) {
                for (int i = 0; i < columns.size(); ++i)
                    w->row().setCell(i, cutTo(*cut[size_t(i)], rows->row().cell(i)));
                w->write();
            }
        });
        result_.counts.states = count(L("SELECT count(*) FROM QTRST"));
        stepDone(8);
    }

    const TransferJob& job_;
    const ProgramValues& pv_;
    // Declared after `job_` and `pv_`, in the order the constructor fills them; `pv_` refers into
    // `job_`.
    FrontEnd& ui_;
    std::optional<Database> last_;  // last year's copy, read only
    std::optional<Database> db_;    // this year's
    // Column names as last year's file has them, filled by checkCopy and read by `shared`.
    std::map<QString, QStringList> lastColumns_;
    // Employers stay after writing, for the links. The employees shrink to those kept in
    // linkEmployees, and payRecords must see that smaller set.
    Rows er_, ee_;
    // Last year's employer and employee numbers: the first new number each became.
    std::unordered_map<std::string, int> erFirstNew_, eeFirstNew_;
    // By this year's employee number.
    std::vector<Fields> employeeFields_;
    // Indexed by Subject; decides in `encode` whether an amount is kept or set to 0.
    std::vector<std::array<bool, kSubjects>> subject_;
    std::vector<bool> present_;
    // Per rule: the first employee with each identification.
    std::vector<std::unordered_map<std::string, int>> firstByRule_;
    TransferResult result_;
};

}  // namespace

// A new Transfer for each call, so no numbers or counts carry over from an earlier run, such as a
// dry run made first.
TransferResult transferFromLastYear(const TransferJob& job, FrontEnd& ui) { return Transfer(job, ui).run(); }

}  // namespace ovaft::interchange
