/*
 * Checks a parsed CSV file against a column table and turns its rows into new ER, EE or PR
 * records. importCsv() opens one transaction after readHeader() has accepted the header, and the
 * row function of the kind then checks, completes and writes the rows, sharing its state through
 * Run. Findings go through Issues into the ImportReport, and checking goes on after a refused row
 * so that one run reports as much as it can. The commit comes last and needs an empty error list,
 * so rows written along the way are undone when another row fails.
 */
#include "interchange/csv/csvimport.h"

#include "data/newrecorddefaults.h"
#include "core/dates.h"
#include "core/fixedtext.h"
#include "payroll/payrecords.h"
#include "windows/employees/employeemessages.h"
#include "windows/employees/employeerecord.h"
#include "windows/employees/newemployee.h"
#include "windows/employers/employermessages.h"
#include "windows/employers/employerwindowvalues.h"
#include "windows/employers/newemployer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <set>

namespace ovaft::csv {

using data::Column;
using data::ColumnType;
using data::Database;
using data::Row;
using data::RowValues;

// Case and surrounding blanks do not matter. An unknown word gives nullopt, which runImport()
// turns into an error line.
std::optional<ImportKind> importKindOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("employers")) return ImportKind::Employers;
    if (w == QLatin1String("employees")) return ImportKind::Employees;
    if (w == QLatin1String("pay")) return ImportKind::Pay;
    return std::nullopt;
}

QString tableOf(ImportKind kind) {
    switch (kind) {
    case ImportKind::Employers: return QStringLiteral("ER");
    case ImportKind::Employees: return QStringLiteral("EE");
    case ImportKind::Pay: return QStringLiteral("PR");
    }
    return {};
}

// The wording for summaries, which differs from the command word for pay: importKindOf() takes
// "pay", while this gives "pay records".
static QString kindWord(ImportKind kind) {
    switch (kind) {
    case ImportKind::Employers: return QStringLiteral("employers");
    case ImportKind::Employees: return QStringLiteral("employees");
    case ImportKind::Pay: return QStringLiteral("pay records");
    }
    return {};
}

QString issueText(const ImportIssue& issue) {
    QString where = issue.line > 0 ? QStringLiteral("line %1").arg(issue.line) : QStringLiteral("file");
    if (!issue.column.isEmpty()) where += QStringLiteral(", column ") + issue.column;
    return where + QStringLiteral(": ") + issue.message;
}

// The wording for a checked-only run is used when there are no errors. With errors, importCsv()
// has already set rowsStored to 0, so a file of 12 rows with 2 errors reads "0 of 12 rows stored
// (2 errors; nothing of the file was stored)".
QString ImportReport::summary() const {
    if (checkedOnly && errors.empty())
        return kindWord(kind) + QStringLiteral(": %1 of %2 rows checked and computed; nothing was stored (checked only)")
                                    .arg(rowsStored)
                                    .arg(rowsInFile);
    QString s = kindWord(kind) + QStringLiteral(": %1 of %2 rows stored").arg(rowsStored).arg(rowsInFile);
    if (!errors.empty()) {
        s += errors.size() == 1 ? QStringLiteral(" (1 error; nothing of the file was stored)")
                                : QStringLiteral(" (%1 errors; nothing of the file was stored)").arg(errors.size());
    }
    return s;
}

namespace {

// ---------------------------------------------------------------- the file

struct Cell {
    // Borrowed from the column table, not owned. It is not null in a row, because readHeader()
    // builds rows after it has refused headers with unknown names.
    const Column* column = nullptr;
    QString text;  // as read (unquoted fields already without surrounding blanks)
};

// Blank cells are left out, so a null from find() means either that the header lacks the column or
// that this row leaves it empty. Both cases let the default of a new record stand, and code that
// needs a value must test for null.
struct FileRow {
    int line = 0;
    std::vector<Cell> cells;  // the non-empty cells, in header order

    const Cell* find(const QString& column) const {
        // The length first: most names differ in it, and it is cheap.
        for (const Cell& c : cells)
            if (c.column->name.size() == column.size() && c.column->name.compare(column, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};

// The header keeps the order of the file, so entry n names field n of each record. has() also
// counts refused columns, which readHeader() needs to notice a name given twice.
struct ParsedFile {
    std::vector<FileRow> rows;
    std::vector<const Column*> header;
    // Header entries of unknown names are nullptr.
    bool has(const QString& column) const {
        return std::any_of(header.begin(), header.end(), [&](const Column* c) {
            return c && c->name.compare(column, Qt::CaseInsensitive) == 0;
        });
    }
};

// Collects errors and warnings into the report it refers to, which must outlive it. The row
// functions compare count() before and after checking a row to learn whether it was refused, so
// anything that must stop a row has to go through error(), while warning() lets it pass.
class Issues {
public:
    explicit Issues(ImportReport& report) : report_(report) {}
    // One error per cell: a refused cell leaves its column at the default,
    // and a later check of that column would only restate the refusal.
    void error(int line, const QString& column, const QString& message) {
        // The search goes back from the newest error and stops at the first one of another line,
        // which is enough because a row's errors are added together. An error without a column is
        // never held back, so a general message still appears beside one for a cell.
        for (auto e = report_.errors.rbegin(); e != report_.errors.rend() && e->line == line; ++e)
            if (!column.isEmpty() && e->column.compare(column, Qt::CaseInsensitive) == 0) return;
        report_.errors.push_back({line, column, message});
    }
    void warning(int line, const QString& column, const QString& message) {
        report_.warnings.push_back({line, column, message});
    }
    size_t count() const { return report_.errors.size(); }

private:
    ImportReport& report_;
};

// Why a column may not appear in a file of this kind (empty: it may).
using ColumnRule = std::function<QString(const Column&)>;

bool readHeader(const CsvContent& content, const data::Table& table, const ColumnRule& refuse,
                const QStringList& required, ParsedFile& file, Issues& issues) {
    // Returns false when the header cannot be used, and the import then ends before a transaction
    // is opened. A data row with the wrong number of fields is reported and left out, but the
    // result is still true, so the other rows get checked.
    if (content.records.empty()) {
        issues.error(0, {}, QStringLiteral("the file is empty; the first line must name the columns"));
        return false;
    }
    const CsvRecord& head = content.records.front();
    // The number of errors so far, compared after the whole header has been read so that its
    // faults are reported together.
    const size_t before = issues.count();
    for (const QString& raw : head.fields) {
        const QString name = raw.trimmed();
        const Column* c = table.find(name);
        // Tested before the unknown-name case, since an empty name is not found either and would
        // get a less helpful message.
        if (name.isEmpty()) {
            issues.error(head.line, {}, QStringLiteral("a column of the header has no name"));
        } else if (!c) {
            QString message = QStringLiteral("table %1 has no column of this name").arg(table.name);
            if (name.contains(u';') || name.contains(u'\t'))
                message += QStringLiteral(" (the fields of a line must be separated by commas, not by semicolons "
                                          "or tabs)");
            issues.error(head.line, name, message);
        } else if (file.has(c->name)) {
            issues.error(head.line, c->name, QStringLiteral("the column is named twice"));
        } else if (const QString why = refuse(*c); !why.isEmpty()) {
            issues.error(head.line, c->name, why);
        }
        // Pushed even when the column was refused, so positions still match the fields and a later
        // repeat is noticed. A required column that was refused also counts as present and is not
        // reported a second time as missing.
        file.header.push_back(c);
    }
    for (const QString& r : required) {
        if (!file.has(r)) issues.error(head.line, r, QStringLiteral("the file must have this column"));
    }
    // Rows must not be built from a refused header: an unknown name has a null column there, and
    // FileRow::find() reads the column of each cell without testing it.
    if (issues.count() != before) return false;

    for (size_t i = 1; i < content.records.size(); ++i) {
        const CsvRecord& rec = content.records[i];
        // Short rows are not filled up. With a comma missing, the later values would sit one
        // column too far left and could pass as values of the wrong column.
        if (rec.fields.size() != static_cast<qsizetype>(file.header.size())) {
            issues.error(rec.line, {},
                         QStringLiteral("the row has %1 fields; the header names %2 columns")
                             .arg(rec.fields.size())
                             .arg(file.header.size()));
            continue;
        }
        FileRow row;
        row.line = rec.line;
        for (size_t f = 0; f < file.header.size(); ++f) {
            const QString& text = rec.fields.at(static_cast<qsizetype>(f));
            if (!text.trimmed().isEmpty()) row.cells.push_back({file.header[f], text});
        }
        file.rows.push_back(std::move(row));
    }
    return true;
}

// One import as it runs: what every kind of row needs.
struct Run {
    // The references are borrowed from importCsv(), so a Run must not outlive that call.
    // currentLine has to be moved on before work on a row begins, because an exception that ends
    // the import is reported on the line it holds.
    Database& db;
    const ParsedFile& file;
    const ImportOptions& options;
    const ProgramValues& pv;
    ImportReport& report;
    Issues& issues;
    int currentLine = 0;  // the line a failure of the engine is reported on
    ProgressCounter counter;
};

// ---------------------------------------------------------------- values

bool isStateCode(const QString& code) {
    // The comparison is exact, so callers pass the code trimmed and in capitals.
    for (const data::StateName& s : data::states())
        if (code == QLatin1String(s.code)) return true;
    return false;
}

// The shape of a date a file may give: runs of digits with `separator`
// between them, each run as long as its mask allows (bit n: n digits).
bool digitRuns(const QString& t, QChar separator, std::initializer_list<unsigned> lengths) {
    // Checks the shape alone; whether the digits make a real day is left to the date parsers. The
    // position moves over a separator, then over a run of digits, and must stand at the end of the
    // text when the masks are used up.
    qsizetype at = 0;
    bool first = true;
    for (const unsigned allowed : lengths) {
        if (!first && (at >= t.size() || t[at++] != separator)) return false;
        first = false;
        const qsizetype start = at;
        while (at < t.size() && t[at] >= u'0' && t[at] <= u'9') ++at;
        const qsizetype n = at - start;
        // The limit of 8 is tested first so that the shift stays small. An empty run has length 0,
        // and no mask here has bit 0 set, so "3//24" is refused. A year of 3 digits fails as well,
        // since bit 3 is not in kTwoOrFour.
        if (n > 8 || !(allowed & (1u << n))) return false;
    }
    return at == t.size();
}

// Bit n allows n digits, which makes this mask 2 + 4 = 6 and the next one 4 + 16 = 20. For
// "3/15/2024" the runs are 1, 2 and 4 digits long, and each finds its bit.
constexpr unsigned kOneOrTwo = (1u << 1) | (1u << 2);
constexpr unsigned kTwoOrFour = (1u << 2) | (1u << 4);

// mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd.
std::optional<QDate> parseFileDate(const QString& text) {
    // The shape decides which parser is asked, so a text of mixed or other form, such as
    // 2024/03/15, never reaches one. Nullopt means either a wrong shape or a refusal by the
    // parser.
    const QString t = text.trimmed();
    if (digitRuns(t, u'/', {kOneOrTwo, kOneOrTwo, kTwoOrFour})) return parseDateText(t);
    if (digitRuns(t, u'-', {1u << 4, 1u << 2, 1u << 2})) return parseIsoDate(t);
    return std::nullopt;
}

const QString kDateFormats = QStringLiteral("mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd");

// One-character text columns that hold "Y" or "N" like flags do (only "Y"
// is on, so a "y" or "yes" in a file would silently read as No).
bool holdsYesNo(const Column& c) {
    // Tested by the table's own spelling of the column name, not the file's, so exact comparison
    // is enough. A text column counts when it is one character wide and either ends in _FLG or
    // _FLAG or is in the list below.
    if (c.type == ColumnType::Flag) return true;
    if (c.type != ColumnType::Text || c.width != 1) return false;
    static const QStringList boxes = {"US_ADDRESS", "CTRY_CODE", "EMSTAT",   "STAT_EMP", "DECEASED", "PEN_PLAN",
                                      "LEG_REP",    "HSE_EMP",   "PRVT_INS", "DEF_COMP", "SEASONAL"};
    return c.name.endsWith(QLatin1String("_FLG")) || c.name.endsWith(QLatin1String("_FLAG")) ||
           boxes.contains(c.name);
}

// The storage form of a cell for its column, or the reason it does not fit.
std::optional<QVariant> storedValue(const Column& c, const QString& text, QString& why) {
    // Expects a cell that is not blank, as readHeader() drops blank ones. The result is a QString
    // or a whole number in storage units, the two forms RowWriter tells apart; on nullopt, `why`
    // holds the message for the user.
    const QString t = text.trimmed();
    if (holdsYesNo(c)) {
        const QString f = t.toUpper();
        if (f == QLatin1String("Y") || f == QLatin1String("N")) return QVariant(f);
        why = QStringLiteral("must be Y or N");
        return std::nullopt;
    }
    switch (c.type) {
    case ColumnType::Text:
        // A window's one-line box takes no line break or tab; stored, one would
        // break the fixed-length records of the wage files and the printed forms.
        if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.category() == QChar::Other_Control; })) {
            why = QStringLiteral("a line break, tab or other control character cannot be stored in a text column");
            return std::nullopt;
        }
        // The text as read is used, not the trimmed copy, so blanks kept by quotes in the file are
        // stored too. A width of 0 means no cutting.
        return QVariant(c.width > 0 ? cutText(text, c.width) : text);
    case ColumnType::Flag: {
        const QString f = t.toUpper();
        if (f == QLatin1String("Y") || f == QLatin1String("N")) return QVariant(f);
        why = QStringLiteral("must be Y or N");
        return std::nullopt;
    }
    case ColumnType::Mark: {
        const QString m = t.toUpper();
        if (m == QLatin1String("X")) return QVariant(m);
        why = QStringLiteral("must be X or empty");
        return std::nullopt;
    }
    case ColumnType::Money: {
        const auto m = Money::parse(t);
        if (!m) {
            why = QStringLiteral("not an amount");
            return std::nullopt;
        }
        // Stored in ten-thousandths of a dollar: 12.34 becomes 123400.
        return QVariant::fromValue<qlonglong>(m->units());
    }
    case ColumnType::Rate: {
        const auto r = Rate::parse(t);
        if (!r) {
            why = QStringLiteral("not a rate");
            return std::nullopt;
        }
        // Catches percentages typed as such. 0.062 is kept as 620000 ten-millionths, while 6.2
        // lies above one whole and is refused; exactly 1 still passes.
        if (r->units() < 0 || r->units() > Rate::kUnitsPerOne) {
            why = QStringLiteral("a rate is a decimal fraction: 0.062 for 6.2 %");
            return std::nullopt;
        }
        return QVariant::fromValue<qlonglong>(r->units());
    }
    case ColumnType::Date: {
        const auto d = parseFileDate(t);
        if (!d) {
            why = QStringLiteral("not a date (") + kDateFormats + u')';
            return std::nullopt;
        }
        return QVariant(formatIsoDate(*d));
    }
    case ColumnType::Int:
    case ColumnType::Number: {
        // The column goes along so that its kind and number of decimals can steer the conversion.
        // The reason is filled in just for a failure, and the empty result is then passed on as it
        // is.
        const auto v = data::storageOf(c, t);
        if (!v) {
            why = c.type == ColumnType::Int ? QStringLiteral("not a whole number")
                                            : QStringLiteral("not a number with at most %1 decimals").arg(c.decimals);
        }
        return v;
    }
    }
    return std::nullopt;
}

// Searches the values one by one without regard to case. A column that is not there gives an
// invalid QVariant, which reads as an empty text or as 0, so a caller cannot tell it from an empty
// value.
QVariant valueOf(const RowValues& row, const QString& column) {
    for (const auto& [name, value] : row.values())
        if (name.compare(column, Qt::CaseInsensitive) == 0) return value;
    return {};
}
QString textOf(const RowValues& row, const QString& column) { return valueOf(row, column).toString(); }

// A tax ID or SSN as a file may give it: digits, with or without the dashes
// and blanks of its printed form.
bool typeableDigits(const QString& text) {
    // True for an empty text as well, so a missing number passes here and is left to the rules
    // that follow.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'-' || c == u' ' || (c >= u'0' && c <= u'9'); });
}

QString digitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

// Puts the cells of a row into `values`; the columns in `handled` are left to
// the caller. False when a cell does not fit its column.
bool applyCells(const FileRow& row, RowValues& values, const QStringList& handled, Issues& issues) {
    // Goes on after a cell that does not fit, so the other cells of the row are still checked. The
    // refused column keeps its default, which does no harm because the row functions skip a row
    // with errors before writing it.
    bool ok = true;
    for (const Cell& cell : row.cells) {
        if (handled.contains(cell.column->name, Qt::CaseInsensitive)) continue;
        QString why;
        const auto v = storedValue(*cell.column, cell.text, why);
        if (!v) {
            issues.error(row.line, cell.column->name, why);
            ok = false;
            continue;
        }
        // storedValue() has already given the storage form, so the value goes in through
        // setStored(); money, rates and dates held as typed objects go through set() elsewhere.
        values.setStored(cell.column->name, *v);
        // A text too long for its column does not stop the import: the shortened form is stored
        // and shown in the warning, so the user can find the row.
        if (cell.column->type == ColumnType::Text && cell.column->width > 0 && cell.text.size() > cell.column->width)
            issues.warning(row.line, cell.column->name,
                           QStringLiteral("cut to %1 characters: \"%2\"").arg(cell.column->width).arg(v->toString()));
    }
    return ok;
}

// Rows of one table written through one statement prepared once, each from
// the values a new record starts with and the file gave (RowValues already
// hold every value in its storage form).
class RowWriter {
public:
    // Bound to one open database and one table. It is created once per import, before the loop
    // over the rows, so the statement is reused for all of them.
    RowWriter(Database& db, const data::Table& table) : bulk_(db), writer_(bulk_.insert(table)) {}

    void write(const RowValues& values, const QString& action) {
        data::RowBuffer& row = writer_->row();
        // The buffer is the same for all rows, so without this a column missing from the current
        // values would keep what the row before had put there.
        row.clear();
        for (const auto& [name, value] : values.values()) {
            const int at = writer_->shape().indexOf(name);
            if (at < 0) continue;
            // Three cases are enough: null, text, and whole numbers. Anything that is not a
            // QString is read as an integer, so a new kind of value in RowValues would need its
            // own branch here.
            if (value.isNull()) row.setNull(at);
            else if (value.typeId() == QMetaType::QString) row.set(at, value.toString());
            else row.set(at, value.toLongLong());
        }
        try {
            writer_->write();
        } catch (const data::DbError& e) {
            // Thrown again with an action that names the line of the file; the detail of the
            // engine is kept.
            throw data::DbError(action, e.detail());
        }
    }

private:
    // Must stay declared before writer_, which is created from it in the constructor and has to be
    // destroyed first.
    data::Bulk bulk_;
    std::unique_ptr<data::BulkWriter> writer_;
};

// ---------------------------------------------------------------- employers

void importEmployerRows(Run& run) {
    // Each row starts from the defaults of a new employer, takes the cells of the file, and then
    // passes the same rules as the window. TID, TPYR and IDT are handled apart because their text
    // needs cleaning or has a fixed set of values. A row that raised an error is neither numbered
    // nor written, but the loop goes on.
    Database& db = run.db;
    Issues& issues = run.issues;
    run.counter.begin(QStringLiteral("Importing employers"), static_cast<std::int64_t>(run.file.rows.size()));
    RowWriter writer(db, data::table(QStringLiteral("ER")));
    for (const FileRow& row : run.file.rows) {
        run.currentLine = row.line;
        run.counter.step();
        const size_t before = issues.count();
        RowValues values = records::newEmployerDefaults(run.pv);
        applyCells(row, values, {QStringLiteral("TID"), QStringLiteral("TPYR"), QStringLiteral("IDT")}, issues);

        // A file may give the tax ID with its dashes and blanks, but no other
        // character: the window's masked box takes nothing else.
        const Cell* tidCell = row.find(QStringLiteral("TID"));
        const QString tidText = tidCell ? tidCell->text.trimmed() : QString();
        const bool tidTypeable = typeableDigits(tidText);
        if (!tidTypeable)
            issues.error(row.line, QStringLiteral("TID"), QStringLiteral("Tax Id must contain digits only"));

        // A file without TPYR gives an employer of type R. A value other than R, A or H is not
        // reported here: it sets typesChosen to 0 below, so the window's own rule for a missing
        // choice raises the error.
        QString kind = QStringLiteral("R");
        bool kindOk = true;
        if (const Cell* k = row.find(QStringLiteral("TPYR"))) {
            kind = k->text.trimmed().toUpper();
            kindOk = kind == QLatin1String("R") || kind == QLatin1String("A") || kind == QLatin1String("H");
        }

        // The checks of the new-employer window, from the same rules.
        employers::NewEmployerFields fields;
        fields.name = textOf(values, QStringLiteral("N1"));
        fields.taxId = tidText;
        fields.street = textOf(values, QStringLiteral("STR"));
        fields.addressState = textOf(values, QStringLiteral("ST_STATE"));
        fields.zip = textOf(values, QStringLiteral("ZIP"));
        fields.zip4 = textOf(values, QStringLiteral("ZIP4"));
        fields.taxingState = textOf(values, QStringLiteral("STFILE_1"));
        fields.typesChosen = kindOk ? 1 : 0;
        fields.usAddress = textOf(values, QStringLiteral("US_ADDRESS"));
        for (const employers::NewEmployerProblem& p : employers::newEmployerProblems(db, fields)) {
            // The wrong characters were reported above, so a further complaint about the same tax
            // ID is dropped.
            if (p.column == QLatin1String("TID") && !tidTypeable) continue;
            QString text = employers::messageText(p.msg).text;
            if (p.msg == employers::Msg::AddSelectType) text += QStringLiteral(" (R, A or H)");
            issues.error(row.line, p.column, text);
        }
        // Set after the checks, in capitals and without blanks. A refused row gets these values
        // too, but it is skipped before the write.
        values.set(QStringLiteral("ST_STATE"), fields.addressState.trimmed().toUpper())
            .set(QStringLiteral("STFILE_1"), fields.taxingState.trimmed().toUpper())
            .set(QStringLiteral("TID"), employers::storedTaxId(tidText))
            .set(QStringLiteral("TPYR"), kind);

        if (const Cell* idt = row.find(QStringLiteral("IDT"))) {
            const QString k = idt->text.trimmed();
            if (k == QLatin1String("1") || k == QLatin1String("2"))
                values.set(QStringLiteral("IDT"), k);
            else
                issues.error(row.line, QStringLiteral("IDT"), QStringLiteral("must be 1 (EIN) or 2 (SSN)"));
        }

        // Phone and fax are kept as their digits, as the masked boxes give them.
        for (const char* name : {"CPHONE", "CFAX"}) {
            const QString column = QString::fromLatin1(name);
            const Cell* cell = row.find(column);
            if (!cell) continue;
            QString digits = cell->text;
            // Whitespace, parentheses, dots, slashes and hyphens are removed, so "(201) 555-0123"
            // becomes 2015550123 with 10 digits. A leading plus sign is not removed and makes the
            // number fail the digit test.
            digits.remove(QRegularExpression(QStringLiteral("[\\s()./-]")));
            if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
                digits.size() > 10)
                issues.error(row.line, column, QStringLiteral("a phone number has at most 10 digits"));
            else
                values.set(column, digits);
        }

        // Placed before allocateKey(), so a refused row takes no employer number.
        if (issues.count() != before) continue;
        values.set(QStringLiteral("RNO"), db.allocateKey(data::KeyCounter::Employer));
        writer.write(values, QStringLiteral("Adding the employer of line %1").arg(row.line));
        ++run.report.rowsStored;
    }
}

// ---------------------------------------------------------------- employees

const char* const kEmployeeTaxes[] = {"FUT", "SST", "MED", "SIT", "SDI", "SUI", "SX1", "LO1", "LO2"};

// Works like the employer import, but a row first needs its employer: the defaults, the taxing
// state and the taxes allowed all come from there. Without a usable ERNO the row is left at once,
// since no later check would have anything to go by. The other checks collect their errors, and
// the row is dropped before a number is taken if there were any.
void importEmployeeRows(Run& run) {
    Database& db = run.db;
    Issues& issues = run.issues;
    struct Employer {
        Row row;
        // The taxes a new employee of this employer may be subject to, as the
        // new-employee window enables them (taxCodes() order).
        std::array<bool, employees::kTaxCount> allowed{};
    };
    // Employers already looked up, by number. An empty optional records that the employer does not
    // exist, so a wrong number repeated on many rows costs one query, while each of those rows
    // still gets its error.
    std::map<long long, std::optional<Employer>> employerRows;
    // The caller may fix the day through the options; otherwise the clock of the computer gives
    // it. It feeds the defaults and the warning about a hire date in the future.
    const QDate today = run.options.today.isValid() ? run.options.today : QDate::currentDate();
    const auto text = [](employees::Msg m) { return employees::messageText(m).text; };

    run.counter.begin(QStringLiteral("Importing employees"), static_cast<std::int64_t>(run.file.rows.size()));
    RowWriter writer(db, data::table(QStringLiteral("EE")));
    for (const FileRow& row : run.file.rows) {
        run.currentLine = row.line;
        run.counter.step();
        const size_t before = issues.count();

        const Cell* ernoCell = row.find(QStringLiteral("ERNO"));
        if (!ernoCell) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral("the employer number is missing"));
            continue;
        }
        bool numeric = false;
        const long long erno = ernoCell->text.trimmed().toLongLong(&numeric);
        // The conversion reports failure through `numeric`, so a text that is no number is told
        // apart from 0; both are refused, as are negative numbers.
        if (!numeric || erno <= 0) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral("not an employer number"));
            continue;
        }
        auto found = employerRows.find(erno);
        if (found == employerRows.end()) {
            std::optional<Employer> employer;
            if (auto er = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?"), {erno}, QStringLiteral("ER"),
                                       QStringLiteral("Reading the employer"))) {
                employer.emplace();
                employer->row = *er;
                const employees::NewEmployeeStart start =
                    employees::newEmployeeStart(employers::employeeAddValues(employers::employerShownOf(*er)));
                // Worked out once for each employer and kept with its row, as the check near the
                // end of the loop asks for it on every employee.
                for (int t = 0; t < employees::kTaxCount; ++t) employer->allowed[t] = start.taxes[t].allowed;
            }
            found = employerRows.emplace(erno, std::move(employer)).first;
        }
        if (!found->second) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral(" Employer not found "));
            continue;
        }
        // The reference stays good while further employers are added, because std::map does not
        // move its elements.
        const Employer& employer = *found->second;

        RowValues values = records::newEmployeeDefaults(employer.row, today);
        // These columns are left out of applyCells() because each has its own check and message
        // below.
        const QStringList handled = {QStringLiteral("ERNO"), QStringLiteral("SSN"), QStringLiteral("DOH"),
                                     QStringLiteral("SEPDATE"), QStringLiteral("SEX")};
        applyCells(row, values, handled, issues);

        // Rates and wage bases are kept with the precision the employee window stores.
        for (const char* code : kEmployeeTaxes) {
            const QString c = QString::fromLatin1(code);
            if (c == QLatin1String("FUT")) continue;
            // Applies to rates the file gave; defaults are left alone. The value is read back in
            // storage units, cut to the decimals employeeRateDecimals() names for this tax, and
            // set again. It is cut, not rounded.
            if (row.find(c + QStringLiteral("_PCT"))) {
                const Rate r = Rate::fromUnits(valueOf(values, c + QStringLiteral("_PCT")).toLongLong());
                values.set(c + QStringLiteral("_PCT"), r.truncated(records::employeeRateDecimals(c)));
            }
            if (row.find(c + QStringLiteral("_UPL"))) {
                const Column* col = data::table(QStringLiteral("EE")).find(c + QStringLiteral("_UPL"));
                // The type is looked up because this step holds for money columns alone; with
                // another type the value stays as applyCells() stored it. A wage base of 7000.129
                // becomes 7000.12.
                if (col && col->type == ColumnType::Money) {
                    const Money m = Money::fromUnits(valueOf(values, c + QStringLiteral("_UPL")).toLongLong());
                    values.set(c + QStringLiteral("_UPL"), m.truncated(2));
                }
            }
        }

        // The field checks of the new-employee window, from the same rules.
        if (auto m = employees::checkLastName(textOf(values, QStringLiteral("LN"))))
            issues.error(row.line, QStringLiteral("LN"), text(*m));

        const Cell* ssnCell = row.find(QStringLiteral("SSN"));
        const QString ssnText = ssnCell ? ssnCell->text.trimmed() : QString();
        // Dashes and blanks are taken out when the text holds nothing else besides digits. Any
        // other text goes to checkSsn() unchanged, so that a stray letter is not silently dropped
        // and the rest taken for a number.
        const QString ssn = typeableDigits(ssnText) ? digitsOnly(ssnText) : ssnText;
        const bool ssnOk = !employees::checkSsn(ssn);
        if (ssnOk)
            values.set(QStringLiteral("SSN"), ssn);
        else
            issues.error(row.line, QStringLiteral("SSN"), text(*employees::checkSsn(ssn)));

        for (const char* column : {"ZIP", "ZIP4"}) {
            const QString c = QString::fromLatin1(column);
            const QString typed = textOf(values, c);
            // The checks return either a refusal or the text to store, so the value kept is the
            // checker's and not the one typed.
            const employees::CheckedText checked =
                c == QLatin1String("ZIP") ? employees::checkZip(typed) : employees::checkZip4(typed);
            if (checked.refusal)
                issues.error(row.line, c, text(*checked.refusal));
            else
                values.set(c, checked.value);
        }
        const QString state = textOf(values, QStringLiteral("ST_STATE")).trimmed().toUpper();
        values.set(QStringLiteral("ST_STATE"), state);
        // An empty address state is let through here, unlike the taxing state below, which is
        // checked even when it is empty.
        if (!state.isEmpty())
            if (auto m = employees::checkStateCode(state)) issues.error(row.line, QStringLiteral("ST_STATE"), text(*m));

        // The taxing state is the employer's unless the file names another.
        const QString taxState = textOf(values, QStringLiteral("TAXST")).trimmed().toUpper();
        values.set(QStringLiteral("TAXST"), taxState);
        // STFILE_1 follows a TAXST given by the file, unless the file gives STFILE_1 itself.
        // Without this the record would keep the default STFILE_1 beside a different TAXST.
        if (row.find(QStringLiteral("TAXST")) && !row.find(QStringLiteral("STFILE_1")))
            values.set(QStringLiteral("STFILE_1"), taxState);
        if (auto m = employees::checkStateCode(taxState)) issues.error(row.line, QStringLiteral("TAXST"), text(*m));

        const Cell* sexCell = row.find(QStringLiteral("SEX"));
        const QString sex = sexCell ? sexCell->text.trimmed().toUpper() : QString();
        if (auto m = employees::checkGender(taxState, sex))
            issues.error(row.line, QStringLiteral("SEX"), text(*m));
        // The check above sees what the file gave, but the value is kept for NJ alone; for any
        // other taxing state the column is stored empty.
        values.set(QStringLiteral("SEX"), taxState == QLatin1String("NJ") ? sex : QString());

        const bool usAddress = isFlagOn(textOf(values, QStringLiteral("CTRY_CODE")));
        for (const employees::FieldRefusal& p : employees::foreignAddressProblems(
                 usAddress, textOf(values, QStringLiteral("FSTATE")), textOf(values, QStringLiteral("FZIP"))))
            issues.error(row.line, p.column, text(p.msg));
        // With a U.S. address a filled foreign column is reported as a contradiction, one error
        // per cell, instead of being stored where it has no meaning.
        if (usAddress) {
            for (const char* f : {"FSTATE", "FZIP", "FCC"}) {
                if (row.find(QString::fromLatin1(f)))
                    issues.error(row.line, QString::fromLatin1(f),
                                 QStringLiteral("a foreign address needs CTRY_CODE N (CTRY_CODE Y is a U.S. address)"));
            }
        }

        // Dates: "00/00/00" or none means no date of hire (1940-01-01) and
        // no separation (2039-12-31).
        QDate hired = employees::kNoHireDate;
        QDate separated = employees::kNoSeparationDate;
        bool datesOk = true;
        if (const Cell* c = row.find(QStringLiteral("DOH")); c && c->text.trimmed() != QLatin1String("00/00/00")) {
            const auto d = parseFileDate(c->text);
            if (d) hired = *d;
            else {
                issues.error(row.line, QStringLiteral("DOH"), text(employees::Msg::HireDateNotValid));
                datesOk = false;
            }
        }
        if (const Cell* c = row.find(QStringLiteral("SEPDATE")); c && c->text.trimmed() != QLatin1String("00/00/00")) {
            const auto d = parseFileDate(c->text);
            if (d) separated = *d;
            else {
                issues.error(row.line, QStringLiteral("SEPDATE"), text(employees::Msg::SeparationDateNotValid));
                datesOk = false;
            }
        }
        if (datesOk && separated < hired)
            issues.error(row.line, QStringLiteral("SEPDATE"), text(employees::Msg::AddSeparationBeforeHire));
        if (datesOk && hired > today)
            issues.warning(row.line, QStringLiteral("DOH"), QStringLiteral("Date of hire is in the future."));
        values.set(QStringLiteral("DOH"), hired).set(QStringLiteral("SEPDATE"), separated);

        // An employee can be subject to a tax only where the window lets the
        // switches be ticked: the taxes the employer remits.
        for (int t = 0; t < employees::kTaxCount; ++t) {
            // Both switches of a tax the employer does not remit are looked at, the liability flag
            // and the withholding flag. An N in the file is accepted, so the columns can be filled
            // in for all employees alike.
            if (employer.allowed[t]) continue;
            const QString c = employees::taxCodes()[t];
            for (const QString& f : {c + QStringLiteral("_FLG"), c + QStringLiteral("_WHFLG")}) {
                if (row.find(f) && isFlagOn(textOf(values, f)))
                    issues.error(row.line, f,
                                 QStringLiteral("the employer does not remit this tax (ER_%1_FLG is N)").arg(c));
            }
        }

        if (issues.count() != before) continue;

        // Needs a query, so it comes after the row has passed all the checks above. The search is
        // limited to the same employer, so one person may work for two of them.
        if (ssnOk && employees::ssnExists(db, static_cast<int>(erno), ssn) && !run.options.allowDuplicateSsn) {
            issues.error(row.line, QStringLiteral("SSN"),
                         QStringLiteral("An employee with this Social Security Number already exists! "
                                        "(--allow-duplicate-ssn adds it anyway)"));
            continue;
        }

        // The number is taken at the last moment, after the duplicate check too, so a refused row
        // uses none up.
        values.set(QStringLiteral("EENO"), db.allocateKey(data::KeyCounter::Employee));
        writer.write(values, QStringLiteral("Adding the employee of line %1").arg(row.line));
        ++run.report.rowsStored;
    }
}

// ---------------------------------------------------------------- pay records

// The columns a pay file may give; everything else of PR is computed.
const QStringList kPayColumns = {
    QStringLiteral("EENO"),     QStringLiteral("PDATE"),    QStringLiteral("PP_FIT"),   QStringLiteral("PP_TIPS"),
    QStringLiteral("PP_DC"),    QStringLiteral("PP_FX1"),   QStringLiteral("PP_FITWH"), QStringLiteral("PP_NJWKS"),
    QStringLiteral("TAXST"),    QStringLiteral("PP_SITWH"), QStringLiteral("PP_SDIWH"), QStringLiteral("PP_SUIWH"),
    QStringLiteral("PP_SX1WH"), QStringLiteral("PP_LO1WH"), QStringLiteral("PP_LO2WH"),
};

// Ties a column of the file to the employee's flag prefix and to two member pointers, one to the
// computed amount and one to the override of the entry. Both passes can then treat the six taxes
// in one loop.
struct StateWithholding {
    const char* column;
    const char* code;  // employee column prefix
    Money payroll::Withholding::*computed;
    std::optional<Money> payroll::PayEntry::Overrides::*override;
};
// The position in this list is also the index into PayLine::typed, which has room for 6 entries. A
// tax added here needs that array enlarged.
const StateWithholding kStateWithholding[] = {
    {"PP_SITWH", "SIT", &payroll::Withholding::sit, &payroll::PayEntry::Overrides::sit},
    {"PP_SDIWH", "SDI", &payroll::Withholding::sdi, &payroll::PayEntry::Overrides::sdi},
    {"PP_SUIWH", "SUI", &payroll::Withholding::sui, &payroll::PayEntry::Overrides::sui},
    {"PP_SX1WH", "SX1", &payroll::Withholding::sx1, &payroll::PayEntry::Overrides::sx1},
    {"PP_LO1WH", "LO1", &payroll::Withholding::lo1, &payroll::PayEntry::Overrides::lo1},
    {"PP_LO2WH", "LO2", &payroll::Withholding::lo2, &payroll::PayEntry::Overrides::lo2},
};

// What the first pass over a pay file keeps of a line that had no errors, and all that the second
// pass reads of it. An empty entry in `typed` means the file gave no amount, which differs from a
// typed 0.
struct PayLine {
    int line = 0;
    int employee = 0;
    QDate date;
    QString taxState;
    payroll::PayEntry entry;
    // typed state/local withholding, by index of kStateWithholding
    std::array<std::optional<Money>, 6> typed;
};

// Holds copies of the employee's and the employer's rows together with the tax settings derived
// from them, so the second pass need not derive them again for each date. People fills it by
// position, so the order of the fields matters.
struct EmployeeInfo {
    Row ee;
    Row er;
    payroll::TaxSwitches switches;
    payroll::EmployeeTaxSettings settings;
    // What every line of the employee asks.
    long long employer = 0;
    bool reportsTips = false;      // TIPS_FLAG
    bool federalWithheld = false;  // FIT_WHFLG
};

// Every employee with its employer, and the states' settings, read once: a
// file names a few thousand employees at most, and one statement a table is
// far quicker than two for each of them.
class People {
public:
    explicit People(Database& db) {
        std::map<long long, Row> employers;
        // The employers come first because each employee below is joined to one of them by ERNO.
        for (Row& er : db.select(QStringLiteral("SELECT * FROM ER"), {}, QStringLiteral("ER"),
                                 QStringLiteral("Reading the employers")))
            employers.emplace(er.integer(QStringLiteral("RNO")), std::move(er));
        for (Row& ee : db.select(QStringLiteral("SELECT * FROM EE"), {}, QStringLiteral("EE"),
                                 QStringLiteral("Reading the employees"))) {
            const auto er = employers.find(ee.integer(QStringLiteral("ERNO")));
            if (er == employers.end()) continue;  // an employee without an employer is not found, as in the window
            const int number = static_cast<int>(ee.integer(QStringLiteral("EENO")));
            // Filled in the order the fields are declared; moving a field of EmployeeInfo means
            // moving its value here.
            EmployeeInfo info{ee,
                              er->second,
                              payroll::employerTaxSwitches(er->second),
                              payroll::employeeTaxSettings(ee),
                              er->first,
                              ee.flag(QStringLiteral("TIPS_FLAG")),
                              ee.flag(QStringLiteral("FIT_WHFLG"))};
            employees_.emplace(number, std::move(info));
        }
        for (const Row& st : db.select(QStringLiteral("SELECT * FROM QTRST"), {}, QStringLiteral("QTRST"),
                                       QStringLiteral("Reading the state settings")))
            states_.emplace(st.text(QStringLiteral("ST_STATE")), payroll::stateSwitches(st));
    }
    const EmployeeInfo* find(int employee) const {
        // The pointer leads into the map and stays good as long as this People exists. Null means
        // an unknown number or an employee whose employer was not found while loading.
        const auto e = employees_.find(employee);
        return e == employees_.end() ? nullptr : &e->second;
    }
    // A state without a row has every switch off.
    payroll::StateSwitches stateSwitches(const QString& state) const {
        const auto s = states_.find(state);
        return s == states_.end() ? payroll::StateSwitches() : s->second;
    }

private:
    std::map<int, EmployeeInfo> employees_;
    std::map<QString, payroll::StateSwitches> states_;
};

const QString kNumeric = QStringLiteral(" Entry must be numeric ");

// An amount of a pay file: numeric, whole cents, within a pay-record column.
std::optional<Money> payAmount(const FileRow& row, const QString& column, Issues& issues) {
    // Has three outcomes: a missing cell gives 0 without an error, a good cell gives its amount,
    // and a refused cell gives nullopt after the error has been reported. Callers can therefore
    // skip a nullopt silently.
    const Cell* c = row.find(column);
    if (!c) return Money();
    const auto m = Money::parse(c->text.trimmed());
    if (!m) {
        issues.error(row.line, column, kNumeric);
        return std::nullopt;
    }
    // More than two decimals are refused and not cut: 12.345 would be cut to 12.34, which differs,
    // so the user has to correct it.
    if (m->truncated(2) != *m) {
        issues.error(row.line, column, QStringLiteral("an amount has at most 2 decimals"));
        return std::nullopt;
    }
    // Compared without the sign, so negative corrections have the same limit.
    if (m->abs() > payroll::kLargestAmount) {
        issues.error(row.line, column, QStringLiteral("an amount is at most 9,999,999.99"));
        return std::nullopt;
    }
    return m;
}

// Works in two passes. The first checks each line alone and keeps the good ones; the second goes
// through them by employee and date, because a pay record is computed from the one before it.
// Lines refused in the first pass do not keep the others from being computed, so errors of both
// passes can appear in one report. The transaction is passed on to savePayRecord().
void importPayRows(Run& run, data::Transaction& tx) {
    Database& db = run.db;
    const ParsedFile& file = run.file;
    const ProgramValues& pv = run.pv;
    ImportReport& report = run.report;
    Issues& issues = run.issues;
    int& currentLine = run.currentLine;
    std::optional<People> people;  // read at the first line that names an employee
    std::vector<PayLine> lines;
    const QString notValid = QStringLiteral(
        "Date not valid. Format is mm/dd/yy. You may enter the date separators, but you do not need to do so. The "
        "separators will be inserted automatically when you press the \"tab\" or \"enter\" key. Also, you do not "
        "need to backspace over or delete the date that is shown - just start keying in the date you want. As soon "
        "as you start keying you will overwrite the previous date.");
    const QString outOfRange = QStringLiteral("Date must be in range from ") + pv.quarterStartShort[0] +
                               QStringLiteral(" to ") + pv.quarterEndShort[4];

    // The file's employees are held for the whole import, before any of their
    // records is read, so another seat's pay for them waits (in number order,
    // the same for every seat, so two imports never wait on each other).
    std::set<int> held;
    for (const FileRow& row : file.rows) {
        bool numeric = false;
        const Cell* eeno = row.find(QStringLiteral("EENO"));
        // Lines with a missing or unusable number are passed over without a word here; the first
        // pass below reports them.
        const int employee = eeno ? eeno->text.trimmed().toInt(&numeric) : 0;
        if (numeric && employee > 0) held.insert(employee);
    }
    // The set has sorted the numbers and removed repeats, so each employee is held once.
    for (int employee : held) db.holdEmployee(employee);

    // First the checks of each line on its own, as the window makes them
    // field by field.
    run.counter.begin(QStringLiteral("Checking pay records"), static_cast<std::int64_t>(file.rows.size()));
    for (const FileRow& row : file.rows) {
        currentLine = row.line;
        run.counter.step();
        const size_t before = issues.count();
        PayLine pay;
        pay.line = row.line;

        const Cell* eeno = row.find(QStringLiteral("EENO"));
        bool numeric = false;
        const int employee = eeno ? eeno->text.trimmed().toInt(&numeric) : 0;
        if (!eeno) {
            issues.error(row.line, QStringLiteral("EENO"), QStringLiteral("the employee number is missing"));
            continue;
        }
        if (!numeric || employee <= 0) {
            issues.error(row.line, QStringLiteral("EENO"), QStringLiteral("not an employee number"));
            continue;
        }
        // Loaded after the holds above, so the rows are read while they are in force. A file
        // without one usable employee number never causes the load.
        if (!people) people.emplace(db);
        const EmployeeInfo* found = people->find(employee);
        if (!found) {
            issues.error(row.line, QStringLiteral("EENO"), QStringLiteral(" Employee not found "));
            continue;
        }
        const EmployeeInfo& info = *found;
        pay.employee = employee;

        const Cell* dateCell = row.find(QStringLiteral("PDATE"));
        const auto date = dateCell ? parseFileDate(dateCell->text) : std::nullopt;
        if (!date) {
            // The line is not left here, so its amounts are still checked and reported in the same
            // run. Its date stays invalid, but a line with an error is not kept.
            issues.error(row.line, QStringLiteral("PDATE"), notValid);
        } else if (*date < pv.firstPayDate() || *date > pv.lastPayDate()) {
            issues.error(row.line, QStringLiteral("PDATE"), outOfRange);
        } else {
            pay.date = *date;
        }

        // The employer's first filing state is the starting value. The check against the list of
        // states applies to a code the file gives, after it has been put in capitals.
        pay.taxState = info.er.text(QStringLiteral("STFILE_1")).trimmed();
        if (const Cell* st = row.find(QStringLiteral("TAXST"))) {
            pay.taxState = st->text.trimmed().toUpper();
            if (!isStateCode(pay.taxState))
                issues.error(row.line, QStringLiteral("TAXST"), QStringLiteral("State code not valid"));
        }

        const auto wages = payAmount(row, QStringLiteral("PP_FIT"), issues);
        const auto tips = payAmount(row, QStringLiteral("PP_TIPS"), issues);
        const auto dc = payAmount(row, QStringLiteral("PP_DC"), issues);
        const auto fx1 = payAmount(row, QStringLiteral("PP_FX1"), issues);
        const auto fitwh = payAmount(row, QStringLiteral("PP_FITWH"), issues);
        if (wages) pay.entry.taxableWages = *wages;
        if (tips) {
            // A zero is accepted for anyone, so a file may fill the column for employees without
            // tips.
            if (!tips->isZero() && !info.reportsTips)
                issues.error(row.line, QStringLiteral("PP_TIPS"),
                             QStringLiteral("this employee reports no tips (TIPS_FLAG is N)"));
            pay.entry.tips = *tips;
        }
        if (dc) pay.entry.nonTaxableComp = *dc;
        if (fx1) pay.entry.subS = *fx1;
        if (fitwh) {
            // The comparison needs readable wages, so a refused PP_FIT does not cause a second
            // error here. With wages of 500.00, a withholding of 500.00 is refused and 499.99
            // passes.
            if (!fitwh->isZero() && !info.federalWithheld)
                issues.error(row.line, QStringLiteral("PP_FITWH"),
                             QStringLiteral("federal income tax is not withheld from this employee (FIT_WHFLG is N)"));
            else if (wages && *fitwh > Money() && *fitwh >= *wages)  // as the window: a negative correction passes
                issues.error(row.line, QStringLiteral("PP_FITWH"), QStringLiteral(" Withholding equals or exceeds base pay "));
            pay.entry.federalWithheld = *fitwh;
        }

        for (size_t i = 0; i < std::size(kStateWithholding); ++i) {
            const StateWithholding& s = kStateWithholding[i];
            const QString column = QString::fromLatin1(s.column);
            // Without this test payAmount() would return 0 for a missing cell, and that 0 would
            // count as typed. In the second pass it would then clash with any amount the program
            // computes.
            if (!row.find(column)) continue;
            const auto typed = payAmount(row, column, issues);
            if (!typed) continue;
            if (!typed->isZero() && !info.ee.flag(QString::fromLatin1(s.code) + QStringLiteral("_WHFLG"))) {
                issues.error(row.line, column,
                             QStringLiteral("this tax is not withheld from this employee (%1_WHFLG is N)")
                                 .arg(QString::fromLatin1(s.code)));
                continue;
            }
            pay.typed[i] = *typed;
        }

        if (const Cell* weeks = row.find(QStringLiteral("PP_NJWKS"))) {
            const payroll::WorkCount kind = payroll::workCountOf(pay.taxState);
            // Read in thousandths, the unit in which the entry keeps the count: 12.5 becomes
            // 12500.
            const auto value = detail::parseScaled(weeks->text.trimmed(), 3);
            if (kind == payroll::WorkCount::None) {
                // For a state that keeps no count, a 0 is tolerated and ignored, and anything else
                // is an error.
                if (!value || *value != 0)
                    issues.error(row.line, QStringLiteral("PP_NJWKS"),
                                 QStringLiteral("weeks or hours worked are kept only for FL, MT, NJ, OH, OK, PA "
                                                "(weeks) and WA, MN (hours)"));
            } else {
                const bool weeksState = kind == payroll::WorkCount::Weeks;
                const int decimals = weeksState ? 1 : 2;
                // Parsed a second time with the decimals this kind allows, 1 for weeks and 2 for
                // hours, to test the form. The value kept is the first one, in thousandths, and
                // the limits 99900 and 999990 stand for 99.9 weeks and 999.99 hours.
                const auto typed = detail::parseScaled(weeks->text.trimmed(), decimals);
                const __int128 largest = weeksState ? 99900 : 999990;  // thousandths
                if (!typed || *value < 0 || *value > largest) {
                    issues.error(row.line, QStringLiteral("PP_NJWKS"),
                                 weeksState ? QStringLiteral(" Entry for Number of weeks worked must be numeric ")
                                            : QStringLiteral(" Entry for Number of hours worked must be numeric "));
                } else {
                    pay.entry.weeks = static_cast<long long>(*value);
                }
            }
        }

        // Lines with an error end here, so the second pass may rely on a valid date, a known
        // employee and readable amounts.
        if (issues.count() == before) lines.push_back(std::move(pay));
    }

    // Each employee's records in date order, whatever the order of the file;
    // a date named twice is a duplicate at its later line.
    {
        // Sorted through their places: a line of the file is too big to move around.
        std::vector<std::uint32_t> order(lines.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
            const PayLine& a = lines[x];
            const PayLine& b = lines[y];
            if (a.employee != b.employee) return a.employee < b.employee;
            if (a.date != b.date) return a.date < b.date;
            // The line number settles equal dates, so the earlier line is the one that gets stored
            // and the later one is reported as the duplicate.
            return a.line < b.line;
        });
        std::vector<PayLine> sorted;
        sorted.reserve(lines.size());
        for (std::uint32_t i : order) sorted.push_back(std::move(lines[i]));
        lines = std::move(sorted);
    }

    // Kept by employee and taxing state, since a context joins the employee's settings with the
    // switches of the state, and a file may name different states for one employee.
    std::map<std::pair<int, QString>, payroll::PayContext> contexts;
    // The pay window entered from the employer keeps the date just used in
    // the employer's DTLMT, and the next payroll run starts from it: after an
    // import that is the latest pay date stored for each employer.
    std::map<long long, QDate> lastPayDate;
    run.counter.begin(QStringLiteral("Computing and storing pay records"), static_cast<std::int64_t>(lines.size()));
    // What follows reads the first and last line and relies on `people` having been loaded, and
    // both need at least one good line.
    if (lines.empty()) return;

    // The pay dates already stored for the file's employees, in one pass.
    std::map<int, std::set<QDate>> storedDates;
    data::Bulk bulk(db);
    {
        // The lines are sorted, so the first and last hold the lowest and highest employee number.
        // The range may also bring in employees the file does not name; their dates are collected
        // but not looked at.
        const auto reader = bulk.select(data::table(QStringLiteral("PR")), {QStringLiteral("EENO"), QStringLiteral("PDATE")},
                                        QStringLiteral("EENO >= ? AND EENO <= ?"), {},
                                        {data::Cell::ofInteger(lines.front().employee),
                                         data::Cell::ofInteger(lines.back().employee)});
        while (reader->next()) storedDates[static_cast<int>(reader->row().integer(0))].insert(reader->row().date(1));
    }
    // Every record goes in through one statement, prepared once.
    const std::unique_ptr<data::BulkWriter> insert =
        bulk.insert(data::table(QStringLiteral("PR")), payroll::PayRecordFill::columns());
    // Built from the shape of the insert statement, so it can be used only with rows of that
    // writer.
    const payroll::PayRecordFill fill(insert->shape());

    // Takes one employee at a time: `end` is moved to the first line of the next employee, and the
    // loop goes on from there.
    for (size_t first = 0; first < lines.size();) {
        size_t end = first;
        while (end < lines.size() && lines[end].employee == lines[first].employee) ++end;
        const int employee = lines[first].employee;
        const EmployeeInfo& info = *people->find(employee);
        // Set before the queries for this employee, so that a failure in them is reported on the
        // employee's first line.
        currentLine = lines[first].line;

        std::set<QDate>& stored = storedDates[employee];
        // The employee's records of the file come after every stored one (the
        // usual case): each record's previous one is the record just made.
        // Otherwise every record is saved through the re-totalling of the
        // stored records after it.
        const bool appending = stored.empty() || *stored.rbegin() < lines[first].date;
        if (!appending)
            issues.warning(lines[first].line, QStringLiteral("PDATE"),
                           QStringLiteral("employee %1 already has pay records after this date: their totals are "
                                          "re-totalled, but their withholding is not recomputed")
                               .arg(employee));
        std::optional<payroll::PayRecord> previous;
        // The one read from the database the appending path needs; after that the previous record
        // is the one just computed.
        if (appending && !stored.empty()) previous = payroll::previousPayRecord(db, employee, lines[first].date);
        bool identitySet = false;
        // What a new record of the employee starts with; only its date changes.
        payroll::PayRecord blank = payroll::newPayRecord(info.ee, lines[first].date, lines[first].taxState);

        for (size_t i = first; i < end; ++i) {
            const PayLine& pay = lines[i];
            currentLine = pay.line;
            run.counter.step();
            // Both tests are needed. `stored` knows the dates in the database and those added in
            // this loop, while the comparison with the line before also catches a repeat of a date
            // whose first line was refused and so never got into `stored`.
            if ((i > first && lines[i - 1].date == pay.date) || stored.count(pay.date)) {
                issues.error(pay.line, QStringLiteral("PDATE"), QStringLiteral("A pay record for this date already exists! "));
                continue;
            }
            const auto key = std::make_pair(employee, pay.taxState);
            auto ctx = contexts.find(key);
            if (ctx == contexts.end())
                ctx = contexts.emplace(key, payroll::PayContext{info.settings, people->stateSwitches(pay.taxState),
                                                                info.switches})
                          .first;

            try {
                // Read again for each line, because stored records may lie between two dates of
                // the file.
                if (!appending) previous = payroll::previousPayRecord(db, employee, pay.date);
                payroll::PayRecord& base = blank;
                // The template is reused, so all fields that depend on the date or the state must
                // be set again for each line.
                base.payDate = pay.date;
                base.taxState = pay.taxState;
                base.quarter = payroll::quarterOf(pay.date);
                base.year = payroll::yearOf(pay.date);
                payroll::PayEntry entry = pay.entry;
                // Points into `previous`, which must not change before the second computation
                // below has used it.
                const payroll::PayRecord* before = previous ? &*previous : nullptr;
                // Computed first without the typed state and local amounts, since it is the result
                // that shows whether they are allowed.
                payroll::PayComputation c = payroll::computePayRecord(ctx->second, entry, base, before);

                // A state or local withholding may be given only where the
                // computation gives 0, as the window lets a person type it.
                bool typedAny = false;
                bool refused = false;
                for (size_t t = 0; t < std::size(kStateWithholding); ++t) {
                    if (!pay.typed[t]) continue;
                    const StateWithholding& s = kStateWithholding[t];
                    const Money computed = c.computed.*(s.computed);
                    // When the tax computes to 0, a typed 12.00 becomes an override. When it
                    // computes to 8.50, a typed 8.50 agrees and changes nothing, while 9.00 is an
                    // error.
                    if (computed.isZero()) {
                        entry.withheldOverride.*(s.override) = *pay.typed[t];
                        typedAny = true;
                    } else if (computed != *pay.typed[t]) {
                        issues.error(pay.line, QString::fromLatin1(s.column),
                                     QStringLiteral("the withholding computes to %1; an amount can be given only where "
                                                    "it computes to 0")
                                         .arg(computed.toString(2)));
                        refused = true;
                    }
                }
                // Left after the loop and not inside it, so that all refused amounts of the line
                // are reported.
                if (refused) continue;
                // Computed again so that everything in the record which depends on the withholding
                // takes the typed amounts into account.
                if (typedAny) c = payroll::computePayRecord(ctx->second, entry, base, before);

                if (appending) {
                    // The insert row is reused, so the identity part is filled once per employee
                    // and the amounts for each record.
                    if (!identitySet) fill.identity(c.record, insert->row());
                    identitySet = true;
                    fill.amounts(c.record, insert->row());
                    try {
                        insert->write();
                    } catch (const data::DbError& e) {
                        throw data::DbError(QStringLiteral("Adding the pay record of line %1").arg(pay.line), e.detail());
                    }
                    // Moved after the write, as the record is not needed here any more; the next
                    // line of the employee is computed from it.
                    previous = std::move(c.record);
                } else {
                    payroll::savePayRecord(db, c.record, &tx);
                }
                // Done after the record has been saved, so a line that failed does not count as
                // stored.
                stored.insert(pay.date);
                ++report.rowsStored;
                QDate& last = lastPayDate[info.employer];
                // A date not yet set is invalid and is replaced by the first one; after that the
                // later date wins, across all employees of the employer.
                if (!last.isValid() || pay.date > last) last = pay.date;
            } catch (const payroll::AmountTooLarge& e) {
                issues.error(pay.line, e.column(), e.userText());
            } catch (const payroll::PayrollError& e) {
                // A payroll error costs this line alone, and the loop goes on with the next date.
                // A database error is not caught here and ends the whole import in importCsv().
                issues.error(pay.line, {}, e.userText());
            }
        }
        first = end;
    }
    // With errors the transaction will not be committed, so the employers need no update.
    if (issues.count() > 0) return;
    for (const auto& [employer, date] : lastPayDate)
        db.update(RowValues(QStringLiteral("ER")).set(QStringLiteral("DTLMT"), date), QStringLiteral("RNO = ?"),
                  {employer}, QStringLiteral("Saving the employer's last pay date"));
}

}  // namespace

// Problems with the file, its rows or the database come back as errors in the report. The order is
// fixed: a parse error or a refused header returns before a transaction exists, the row function
// then runs inside it, and the commit decision comes after the last row.
ImportReport importCsv(Database& db, ImportKind kind, const CsvContent& content, const ImportOptions& options) {
    ImportReport report;
    report.kind = kind;
    Issues issues(report);
    // Records read before the fault are not used, as a broken quote may have shifted everything
    // after it.
    if (content.error) {
        issues.error(content.error->line, {}, content.error->message);
        return report;
    }
    // The header is not counted: a file of 13 records has 12 rows. Rows later left out for a wrong
    // number of fields are included.
    report.rowsInFile = content.records.empty() ? 0 : static_cast<int>(content.records.size()) - 1;
    const ProgramValues& pv = options.values ? *options.values : programValues();
    const data::Table& table = data::table(tableOf(kind));

    // Returns the reason a column is refused, or an empty text when it may appear. Employers and
    // employees name what is forbidden, while pay names what is allowed, so a new PR column is
    // refused until it is added to kPayColumns.
    ColumnRule refuse;
    QStringList required;
    switch (kind) {
    case ImportKind::Employers:
        refuse = [](const Column& c) {
            return c.name == QLatin1String("RNO")
                       ? QStringLiteral("employer numbers are given out by the program; leave this column out")
                       : QString();
        };
        break;
    case ImportKind::Employees:
        refuse = [](const Column& c) {
            if (c.name == QLatin1String("EENO"))
                return QStringLiteral("employee numbers are given out by the program; leave this column out");
            if (c.name == QLatin1String("IDT") || c.name == QLatin1String("TID") || c.name == QLatin1String("TPYR"))
                return QStringLiteral("this column comes from the employer (ERNO); leave it out");
            return QString();
        };
        required = {QStringLiteral("ERNO")};
        break;
    case ImportKind::Pay:
        refuse = [](const Column& c) {
            return kPayColumns.contains(c.name, Qt::CaseInsensitive)
                       ? QString()
                       : QStringLiteral("this column is computed by the program; leave it out");
        };
        required = {QStringLiteral("EENO"), QStringLiteral("PDATE"), QStringLiteral("PP_FIT")};
        break;
    }

    ParsedFile file;
    if (!readHeader(content, table, refuse, required, file, issues)) return report;

    // Filled by position; the 0 is currentLine, so a failure before the first row is reported for
    // the file as a whole.
    Run run{db, file, options, pv, report, issues, 0, ProgressCounter(options.progress)};
    try {
        // Lives inside the try block, so an exception has already rolled it back when the handlers
        // below run.
        data::Transaction tx = db.transaction();
        switch (kind) {
        case ImportKind::Employers: importEmployerRows(run); break;
        case ImportKind::Employees: importEmployeeRows(run); break;
        case ImportKind::Pay: importPayRows(run, tx); break;
        }
        run.counter.end();
        // Without a commit the transaction rolls back as it goes.
        if (report.errors.empty() && !options.checkOnly) tx.commit();
    } catch (const data::DbError& e) {
        issues.error(run.currentLine, {}, e.userText());
    } catch (const payroll::PayrollError& e) {
        issues.error(run.currentLine, {}, e.userText());
    }
    report.checkedOnly = options.checkOnly;
    if (!report.errors.empty()) {
        // The row functions counted rows as they wrote them, but those writes were undone, so the
        // count goes back to 0.
        report.rowsStored = 0;
        // The second pass over pay records reports by employee and date, not by line. A stable
        // sort restores the order of the file and keeps the errors of one line in the order they
        // were found.
        std::stable_sort(report.errors.begin(), report.errors.end(),
                         [](const ImportIssue& a, const ImportIssue& b) { return a.line < b.line; });
    }
    return report;
}

ImportReport importFile(Database& db, ImportKind kind, const QString& path, const ImportOptions& options) {
    return importCsv(db, kind, readCsvFile(path), options);
}

}  // namespace ovaft::csv
