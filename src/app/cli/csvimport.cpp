/*
 * Turns parsed CSV records into rows of ER, EE or PR, as one transaction that is committed only
 * when no error was reported. importCsv picks the rules for the columns, readHeader checks the
 * header and sorts the cells into rows, and one of three import functions checks and stores those
 * rows. They share an Issues object that collects errors and warnings in the report, and a current
 * line number that places a database failure in the file. Checking goes on after a bad row, so one
 * run reports as many problems as it can. Pay records take a second pass, because each one builds
 * on the employee's record before it.
 */
#include "app/cli/csvimport.h"

#include "data/newrecorddefaults.h"
#include "core/dates.h"
#include "core/fixedtext.h"
#include "payroll/payrecords.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <set>

namespace ovaft::cli {

using data::Column;
using data::ColumnType;
using data::Database;
using data::Row;
using data::RowValues;

// Takes the word in any case and with blanks around it, so " Pay " gives ImportKind::Pay. Any
// other word, the singular "employee" included, gives nothing.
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

// With one refused row among 40 employees this reads "employees: 0 of 40 rows stored (1 error;
// nothing of the file was stored)". The 0 comes from importCsv, which resets the count when there
// are errors.
QString ImportReport::summary() const {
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
    // Not owned: it points into the column list of the data layer's table.
    const Column* column = nullptr;
    QString text;  // as read (unquoted fields already without surrounding blanks)
};

// One data line of the file. `line` is the line number given by the CSV reader and is what the
// messages name.
struct FileRow {
    int line = 0;
    std::vector<Cell> cells;  // the non-empty cells, in header order

    // Gives nullptr both when the header lacks the column and when this row's cell is blank. The
    // import functions therefore treat the two alike: the default stays, or a required value is
    // missing. The pointer is into `cells` and holds while that vector is unchanged.
    const Cell* find(const QString& column) const {
        for (const Cell& c : cells)
            if (c.column->name.compare(column, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
};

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

// Writes into the report it was given, so the report must outlive it. The import functions compare
// count() before and after a row's checks to learn whether that row may be stored.
class Issues {
public:
    explicit Issues(ImportReport& report) : report_(report) {}
    // One error per cell: a refused cell leaves its column at the default,
    // and a later check of that column would only restate the refusal.
    void error(int line, const QString& column, const QString& message) {
        // Walks back over the newest errors while they belong to the same line, which works
        // because a line's errors are added together. If N1 was refused for a tab, the later "Name
        // must not be blank" for N1 is dropped. Errors without a column are not dropped.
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

// Returns false when the header itself is wrong, after collecting the problems of all its columns;
// no data row is looked at then. A data row with the wrong number of fields is reported and left
// out, but the result is still true, so that the other rows get their checks too.
bool readHeader(const CsvContent& content, const data::Table& table, const ColumnRule& refuse,
                const QStringList& required, ParsedFile& file, Issues& issues) {
    if (content.records.empty()) {
        issues.error(0, {}, QStringLiteral("the file is empty; the first line must name the columns"));
        return false;
    }
    const CsvRecord& head = content.records.front();
    const size_t before = issues.count();
    for (const QString& raw : head.fields) {
        const QString name = raw.trimmed();
        const Column* c = table.find(name);
        if (name.isEmpty()) {
            issues.error(head.line, {}, QStringLiteral("a column of the header has no name"));
        } else if (!c) {
            QString message = QStringLiteral("table %1 has no column of this name").arg(table.name);
            if (name.contains(u';') || name.contains(u'\t'))
                message += QStringLiteral(" (the fields of a line must be separated by commas, not by semicolons "
                                          "or tabs)");
            issues.error(head.line, name, message);
        } else if (file.has(c->name)) {
            // The column is added to the header after this test, so the first mention passes and
            // the second is reported.
            issues.error(head.line, c->name, QStringLiteral("the column is named twice"));
        } else if (const QString why = refuse(*c); !why.isEmpty()) {
            issues.error(head.line, c->name, why);
        }
        // Added even when the name is unknown, to keep the header's positions equal to the field
        // positions. The nullptr does not reach a cell, because an unknown name is an error and
        // the function returns before the rows are read.
        file.header.push_back(c);
    }
    for (const QString& r : required) {
        if (!file.has(r)) issues.error(head.line, r, QStringLiteral("the file must have this column"));
    }
    if (issues.count() != before) return false;

    for (size_t i = 1; i < content.records.size(); ++i) {
        const CsvRecord& rec = content.records[i];
        // With three columns named, a row of four fields is refused as a whole, since it is not
        // known which field is the extra one. An unquoted comma inside a name or an amount leads
        // here.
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
            // A blank cell is not kept, so it leaves the column at its default and does not clear
            // it.
            if (!text.trimmed().isEmpty()) row.cells.push_back({file.header[f], text});
        }
        file.rows.push_back(std::move(row));
    }
    return true;
}

// ---------------------------------------------------------------- values

bool isStateCode(const QString& code) {
    for (const data::StateName& s : data::states())
        if (code == QLatin1String(s.code)) return true;
    return false;
}

// mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd.
std::optional<QDate> parseFileDate(const QString& text) {
    static const QRegularExpression slashed(QStringLiteral("^\\d{1,2}/\\d{1,2}/(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString t = text.trimmed();
    if (slashed.match(t).hasMatch()) return parseDateText(t);
    if (iso.match(t).hasMatch()) return parseIsoDate(t);
    return std::nullopt;
}

const QString kDateFormats = QStringLiteral("mm/dd/yy, mm/dd/yyyy or yyyy-mm-dd");

// One-character text columns that hold "Y" or "N" like flags do (only "Y"
// is on, so a "y" or "yes" in a file would silently read as No).
bool holdsYesNo(const Column& c) {
    if (c.type == ColumnType::Flag) return true;
    if (c.type != ColumnType::Text || c.width != 1) return false;
    static const QStringList boxes = {"US_ADDRESS", "CTRY_CODE", "EMSTAT",   "STAT_EMP", "DECEASED", "PEN_PLAN",
                                      "LEG_REP",    "HSE_EMP",   "PRVT_INS", "DEF_COMP", "SEASONAL"};
    return c.name.endsWith(QLatin1String("_FLG")) || c.name.endsWith(QLatin1String("_FLAG")) ||
           boxes.contains(c.name);
}

// The storage form of a cell for its column, or the reason it does not fit.
std::optional<QVariant> storedValue(const Column& c, const QString& text, QString& why) {
    const QString t = text.trimmed();
    if (holdsYesNo(c)) {
        const QString f = t.toUpper();
        if (f == QLatin1String("Y") || f == QLatin1String("N")) return QVariant(f);
        why = QStringLiteral("must be Y or N");
        return std::nullopt;
    }
    switch (c.type) {
    // Tests and stores the text as read, not the trimmed copy, so blanks inside quotes are kept
    // and a line break at the very end is refused as well. A width of 0 means no cutting.
    case ColumnType::Text:
        // A window's one-line box takes no line break or tab; stored, one would
        // break the fixed-length records of the wage files and the printed forms.
        if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.category() == QChar::Other_Control; })) {
            why = QStringLiteral("a line break, tab or other control character cannot be stored in a text column");
            return std::nullopt;
        }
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
        return QVariant::fromValue<qlonglong>(m->units());
    }
    case ColumnType::Rate: {
        const auto r = Rate::parse(t);
        if (!r) {
            why = QStringLiteral("not a rate");
            return std::nullopt;
        }
        // Both ends are allowed: 0 and 1 pass. 6.2, typed as a percentage, is refused, where 0.062
        // is right.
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
        // A cell of 03/01/2021 is stored as 2021-03-01.
        return QVariant(formatIsoDate(*d));
    }
    case ColumnType::Int:
    case ColumnType::Number: {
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

// Gives a null value when the column was not set. textOf turns that into an empty string, so the
// checks for blank fields treat an unset column like an empty one.
QVariant valueOf(const RowValues& row, const QString& column) {
    for (const auto& [name, value] : row.values())
        if (name.compare(column, Qt::CaseInsensitive) == 0) return value;
    return {};
}
QString textOf(const RowValues& row, const QString& column) { return valueOf(row, column).toString(); }

// Digits of a tax ID or SSN as typed with or without its dashes and blanks;
// nothing when another character is in it.
std::optional<QString> digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c == u'-' || c == u' ') continue;
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
        digits += c;
    }
    return digits;
}

// Needs exactly `count` characters, each from 0 to 9; a sign, a blank or a digit of another script
// fails.
bool allDigits(const QString& s, int count) {
    if (s.size() != count) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The ZIP and ZIP+4 checks of the address cards; "00000"/"0000" mean none.
void checkZip(RowValues& values, int line, Issues& issues, bool clearZeros) {
    const QString zip = textOf(values, QStringLiteral("ZIP")).trimmed();
    const QString zip4 = textOf(values, QStringLiteral("ZIP4")).trimmed();
    if (clearZeros && zip == QLatin1String("00000")) {
        values.set(QStringLiteral("ZIP"), QString());
    } else if (!zip.isEmpty() && !allDigits(zip, 5)) {
        issues.error(line, QStringLiteral("ZIP"), QStringLiteral("ZIP must contain five digits"));
    }
    if (clearZeros && zip4 == QLatin1String("0000")) {
        values.set(QStringLiteral("ZIP4"), QString());
    } else if (!zip4.isEmpty() && !allDigits(zip4, 4)) {
        issues.error(line, QStringLiteral("ZIP4"), QStringLiteral("ZIP4 must contain four digits"));
    }
}

// Puts the cells of a row into `values`; the columns in `handled` are left to
// the caller. False when a cell does not fit its column.
bool applyCells(const FileRow& row, RowValues& values, const QStringList& handled, Issues& issues) {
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
        values.setStored(cell.column->name, *v);
        // Compares the length as read: 25 characters for a column of width 20 are stored as the
        // first 20 and give a warning. A warning does not stop the import.
        if (cell.column->type == ColumnType::Text && cell.column->width > 0 && cell.text.size() > cell.column->width)
            issues.warning(row.line, cell.column->name,
                           QStringLiteral("cut to %1 characters: \"%2\"").arg(cell.column->width).arg(v->toString()));
    }
    return ok;
}

// ---------------------------------------------------------------- employers

void importEmployerRows(Database& db, const ParsedFile& file, const ProgramValues& pv, ImportReport& report,
                        Issues& issues, int& currentLine) {
    for (const FileRow& row : file.rows) {
        currentLine = row.line;
        const size_t before = issues.count();
        RowValues values = records::newEmployerDefaults(pv);
        // These three are left out because they have checks of their own below, which also put
        // them into their stored form.
        applyCells(row, values, {QStringLiteral("TID"), QStringLiteral("TPYR"), QStringLiteral("IDT")}, issues);

        // The checks of the new-employer window, in its order.
        if (textOf(values, QStringLiteral("N1")).trimmed().isEmpty())
            issues.error(row.line, QStringLiteral("N1"), QStringLiteral("Name must not be blank"));

        const Cell* tidCell = row.find(QStringLiteral("TID"));
        // A missing or blank cell becomes empty text here and is then reported by the branch for a
        // zero ID. The branch for other characters must stay first, since the ones after it read
        // the digits.
        const auto tid = digitsOf(tidCell ? tidCell->text.trimmed() : QString());
        bool tidOk = false;
        if (!tid) {
            issues.error(row.line, QStringLiteral("TID"), QStringLiteral("Tax Id must contain digits only"));
        } else if (tid->size() > 9) {
            issues.error(row.line, QStringLiteral("TID"), QStringLiteral("Tax Id has more then 9 digits"));
        } else if (tid->isEmpty() || std::all_of(tid->begin(), tid->end(), [](QChar c) { return c == u'0'; })) {
            issues.error(row.line, QStringLiteral("TID"), QStringLiteral("Tax Id cannot be zero"));
        } else {
            values.set(QStringLiteral("TID"), *tid);
            tidOk = true;
        }

        if (textOf(values, QStringLiteral("STR")).trimmed().isEmpty())
            issues.error(row.line, QStringLiteral("STR"),
                         QStringLiteral("Street must not be blank - this field is required for W2s "));
        checkZip(values, row.line, issues, false);

        const QString state = textOf(values, QStringLiteral("ST_STATE")).trimmed().toUpper();
        values.set(QStringLiteral("ST_STATE"), state);
        if (!isStateCode(state))
            issues.error(row.line, QStringLiteral("ST_STATE"), QStringLiteral("State code not valid"));
        const QString taxState = textOf(values, QStringLiteral("STFILE_1")).trimmed().toUpper();
        values.set(QStringLiteral("STFILE_1"), taxState);
        const bool taxStateOk = isStateCode(taxState);
        if (!taxStateOk)
            issues.error(row.line, QStringLiteral("STFILE_1"), QStringLiteral("Code entered for Tax State not valid"));

        // Asked only when both values are good. The query runs inside the import's transaction, so
        // it also finds an employer inserted from an earlier line of this file; two lines with the
        // same tax ID and state give an error at the second.
        if (tidOk && taxStateOk) {
            const QVariant same = db.scalar(QStringLiteral("SELECT count(*) FROM ER WHERE TID = ? AND STFILE_1 = ?"),
                                            {*tid, taxState}, QStringLiteral("Looking for the same employer"));
            if (same.toInt() > 0)
                issues.error(row.line, QStringLiteral("TID"),
                             QStringLiteral("Employer already on file with same Tax ID and Taxing State."));
        }

        // Without a cell the default stays and there is no error; the same holds for IDT below.
        if (const Cell* kind = row.find(QStringLiteral("TPYR"))) {
            const QString k = kind->text.trimmed().toUpper();
            if (k == QLatin1String("R") || k == QLatin1String("A") || k == QLatin1String("H"))
                values.set(QStringLiteral("TPYR"), k);
            else
                issues.error(row.line, QStringLiteral("TPYR"),
                             QStringLiteral("Select Type of Employer") + QStringLiteral(" (R, A or H)"));
        }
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
            // Taken from the cell and not from `values`, where the text may already have been cut
            // to the column's width. "(512) 555-0100" becomes 5125550100, ten digits.
            QString digits = cell->text;
            digits.remove(QRegularExpression(QStringLiteral("[\\s()./-]")));
            if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
                digits.size() > 10)
                issues.error(row.line, column, QStringLiteral("a phone number has at most 10 digits"));
            else
                values.set(column, digits);
        }

        // The number is taken after this test, so a refused row does not ask for one.
        if (issues.count() != before) continue;
        values.set(QStringLiteral("RNO"), db.allocateKey(data::KeyCounter::Employer));
        db.insert(values, QStringLiteral("Adding the employer of line %1").arg(row.line));
        ++report.rowsStored;
    }
}

// ---------------------------------------------------------------- employees

const char* const kEmployeeTaxes[] = {"FUT", "SST", "MED", "SIT", "SDI", "SUI", "SX1", "LO1", "LO2"};

// Works like the import of employers, with one more step in front: the employer's row must be
// found first, because the defaults and the tax checks are taken from it. A row without a usable
// employer is skipped at once, with none of its other cells checked.
void importEmployeeRows(Database& db, const ParsedFile& file, const ImportOptions& options, ImportReport& report,
                        Issues& issues, int& currentLine) {
    // Remembers each employer number asked for, including those not found, so a wrong number
    // repeated on 500 lines costs one query.
    std::map<long long, std::optional<Row>> employers;
    // The caller can fix the day, which gives repeatable results; otherwise the computer's date is
    // used. It enters the defaults and the warning about a future hire date.
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();

    for (const FileRow& row : file.rows) {
        currentLine = row.line;
        const size_t before = issues.count();

        const Cell* ernoCell = row.find(QStringLiteral("ERNO"));
        if (!ernoCell) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral("the employer number is missing"));
            continue;
        }
        bool numeric = false;
        const long long erno = ernoCell->text.trimmed().toLongLong(&numeric);
        if (!numeric || erno <= 0) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral("not an employer number"));
            continue;
        }
        auto found = employers.find(erno);
        if (found == employers.end()) {
            found = employers
                        .emplace(erno, db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?"), {erno},
                                                    QStringLiteral("ER"), QStringLiteral("Reading the employer")))
                        .first;
        }
        if (!found->second) {
            issues.error(row.line, QStringLiteral("ERNO"), QStringLiteral(" Employer not found "));
            continue;
        }
        // The reference stays good while the map grows: std::map does not move its entries.
        const Row& employer = *found->second;

        RowValues values = records::newEmployeeDefaults(employer, today);
        // These columns are set from their cells further down, apart from ERNO, which already
        // served to find the employer.
        const QStringList handled = {QStringLiteral("ERNO"), QStringLiteral("SSN"), QStringLiteral("DOH"),
                                     QStringLiteral("SEPDATE"), QStringLiteral("SEX")};
        applyCells(row, values, handled, issues);

        // Rates and wage bases are kept with the precision the employee window stores.
        for (const char* code : kEmployeeTaxes) {
            const QString c = QString::fromLatin1(code);
            if (c == QLatin1String("FUT")) continue;
            // Only a rate given by the file is shortened; one that came from the defaults is left
            // as it is. The cell was stored as whole units, so it is turned back into a Rate
            // before its decimals are cut off.
            if (row.find(c + QStringLiteral("_PCT"))) {
                const Rate r = Rate::fromUnits(valueOf(values, c + QStringLiteral("_PCT")).toLongLong());
                values.set(c + QStringLiteral("_PCT"), r.truncated(records::employeeRateDecimals(c)));
            }
            if (row.find(c + QStringLiteral("_UPL"))) {
                const Column* col = data::table(QStringLiteral("EE")).find(c + QStringLiteral("_UPL"));
                // Cut to cents, and only where the column is an amount; a _UPL column of another
                // type keeps what applyCells stored.
                if (col && col->type == ColumnType::Money) {
                    const Money m = Money::fromUnits(valueOf(values, c + QStringLiteral("_UPL")).toLongLong());
                    values.set(c + QStringLiteral("_UPL"), m.truncated(2));
                }
            }
        }

        if (textOf(values, QStringLiteral("LN")).trimmed().isEmpty())
            issues.error(row.line, QStringLiteral("LN"), QStringLiteral("Name must not be blank"));

        const Cell* ssnCell = row.find(QStringLiteral("SSN"));
        const auto ssn = digitsOf(ssnCell ? ssnCell->text.trimmed() : QString());
        // `ssn` is tested first because it is empty when the cell holds a character other than
        // digits, dashes and blanks. 123-45-678 gets past digitsOf but fails here with eight
        // digits.
        const bool ssnOk = ssn && allDigits(*ssn, 9);
        if (ssnOk)
            values.set(QStringLiteral("SSN"), *ssn);
        else
            issues.error(row.line, QStringLiteral("SSN"), QStringLiteral("Social Security Number must contain nine digits"));

        checkZip(values, row.line, issues, true);
        const QString state = textOf(values, QStringLiteral("ST_STATE")).trimmed().toUpper();
        values.set(QStringLiteral("ST_STATE"), state);
        if (!state.isEmpty() && !isStateCode(state))
            issues.error(row.line, QStringLiteral("ST_STATE"), QStringLiteral("State code not valid"));

        // The taxing state is the employer's unless the file names another.
        QString taxState = textOf(values, QStringLiteral("TAXST")).trimmed().toUpper();
        values.set(QStringLiteral("TAXST"), taxState);
        // STFILE_1 follows TAXST when the file gives only TAXST. When it gives both, STFILE_1
        // keeps its own value.
        if (row.find(QStringLiteral("TAXST")) && !row.find(QStringLiteral("STFILE_1")))
            values.set(QStringLiteral("STFILE_1"), taxState);
        if (!isStateCode(taxState))
            issues.error(row.line, QStringLiteral("TAXST"), QStringLiteral("State code not valid"));

        // Outside NJ the cell is ignored and SEX is stored empty, even when the file gives a
        // value; in NJ a missing or other value is an error.
        if (taxState == QLatin1String("NJ")) {
            const Cell* sex = row.find(QStringLiteral("SEX"));
            const QString s = sex ? sex->text.trimmed().toUpper() : QString();
            if (s == QLatin1String("F") || s == QLatin1String("M"))
                values.set(QStringLiteral("SEX"), s);
            else
                issues.error(row.line, QStringLiteral("SEX"), QStringLiteral("Please specify gender."));
        } else {
            values.set(QStringLiteral("SEX"), QString());
        }

        // Read after the cells were applied, so without a CTRY_CODE cell the default decides. A
        // foreign address needs its state and postal code, while a U.S. address may not carry any
        // of the foreign fields.
        const bool usAddress = isFlagOn(textOf(values, QStringLiteral("CTRY_CODE")));
        if (!usAddress) {
            if (textOf(values, QStringLiteral("FSTATE")).trimmed().isEmpty())
                issues.error(row.line, QStringLiteral("FSTATE"),
                             QStringLiteral("Foreign State/Provence Name must not be blank"));
            if (textOf(values, QStringLiteral("FZIP")).trimmed().isEmpty())
                issues.error(row.line, QStringLiteral("FZIP"), QStringLiteral("Foreign Postal Code must not be blank"));
        } else {
            for (const char* f : {"FSTATE", "FZIP", "FCC"}) {
                if (row.find(QString::fromLatin1(f)))
                    issues.error(row.line, QString::fromLatin1(f),
                                 QStringLiteral("a foreign address needs CTRY_CODE N (CTRY_CODE Y is a U.S. address)"));
            }
        }

        // Dates: "00/00/00" or none means no date of hire (1940-01-01) and
        // no separation (2039-12-31).
        QDate hired(1940, 1, 1);
        QDate separated(2039, 12, 31);
        // Keeps the comparison below from running on a placeholder date: when one date could not
        // be read, only that is reported and not also a wrong order.
        bool datesOk = true;
        if (const Cell* c = row.find(QStringLiteral("DOH")); c && c->text.trimmed() != QLatin1String("00/00/00")) {
            const auto d = parseFileDate(c->text);
            if (d) hired = *d;
            else {
                issues.error(row.line, QStringLiteral("DOH"), QStringLiteral("Date of hire not valid. Format is mm/dd/yy."));
                datesOk = false;
            }
        }
        if (const Cell* c = row.find(QStringLiteral("SEPDATE")); c && c->text.trimmed() != QLatin1String("00/00/00")) {
            const auto d = parseFileDate(c->text);
            if (d) separated = *d;
            else {
                issues.error(row.line, QStringLiteral("SEPDATE"),
                             QStringLiteral("Invalid date for separation date. mm/dd/yy."));
                datesOk = false;
            }
        }
        // The same day is allowed: hired and separated on 03/01/2021 passes, separated on
        // 02/28/2021 does not.
        if (datesOk && separated < hired)
            issues.error(row.line, QStringLiteral("SEPDATE"), QStringLiteral("Separation date cannot precede date of hire."));
        if (datesOk && hired > today)
            issues.warning(row.line, QStringLiteral("DOH"), QStringLiteral("Date of hire is in the future."));
        values.set(QStringLiteral("DOH"), hired).set(QStringLiteral("SEPDATE"), separated);

        // An employee can be subject to a tax only when the employer remits it.
        for (const char* code : kEmployeeTaxes) {
            const QString c = QString::fromLatin1(code);
            if (employer.flag(QStringLiteral("ER_") + c + QStringLiteral("_FLG"))) continue;
            // Looks only at flags the file gives. A flag that is on by default raises no error
            // here, and an N in the file passes whatever the employer does.
            for (const QString& f : {c + QStringLiteral("_FLG"), c + QStringLiteral("_WHFLG")}) {
                if (row.find(f) && isFlagOn(textOf(values, f)))
                    issues.error(row.line, f,
                                 QStringLiteral("the employer does not remit this tax (ER_%1_FLG is N)").arg(c));
            }
        }

        if (issues.count() != before) continue;

        if (ssnOk) {
            // Within one employer only. The query sees employees inserted earlier in this
            // transaction, so a number repeated in the file is found at its second line, unless
            // the first was refused and so not inserted.
            const QVariant same = db.scalar(QStringLiteral("SELECT count(*) FROM EE WHERE ERNO = ? AND SSN = ?"),
                                            {erno, *ssn}, QStringLiteral("Looking for the same employee"));
            if (same.toInt() > 0 && !options.allowDuplicateSsn) {
                issues.error(row.line, QStringLiteral("SSN"),
                             QStringLiteral("An employee with this Social Security Number already exists! "
                                            "(--allow-duplicate-ssn adds it anyway)"));
                continue;
            }
        }

        values.set(QStringLiteral("EENO"), db.allocateKey(data::KeyCounter::Employee));
        db.insert(values, QStringLiteral("Adding the employee of line %1").arg(row.line));
        ++report.rowsStored;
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

// Ties a file column to the employee's columns for that tax, to the computed amount and to the
// override that replaces it. The member pointers let one loop handle all of these taxes.
struct StateWithholding {
    const char* column;
    const char* code;  // employee column prefix
    Money payroll::Withholding::*computed;
    std::optional<Money> payroll::PayEntry::Overrides::*override;
};
// The position in this table is also the index into PayLine::typed, which has six places. A
// seventh tax needs a larger array there.
const StateWithholding kStateWithholding[] = {
    {"PP_SITWH", "SIT", &payroll::Withholding::sit, &payroll::PayEntry::Overrides::sit},
    {"PP_SDIWH", "SDI", &payroll::Withholding::sdi, &payroll::PayEntry::Overrides::sdi},
    {"PP_SUIWH", "SUI", &payroll::Withholding::sui, &payroll::PayEntry::Overrides::sui},
    {"PP_SX1WH", "SX1", &payroll::Withholding::sx1, &payroll::PayEntry::Overrides::sx1},
    {"PP_LO1WH", "LO1", &payroll::Withholding::lo1, &payroll::PayEntry::Overrides::lo1},
    {"PP_LO2WH", "LO2", &payroll::Withholding::lo2, &payroll::PayEntry::Overrides::lo2},
};

// A line that passed the checks of its own and waits for the computation. An empty place in
// `typed` means no cell was given; a typed 0 is a value and is checked against the computation.
struct PayLine {
    int line = 0;
    int employee = 0;
    QDate date;
    QString taxState;
    payroll::PayEntry entry;
    // typed state/local withholding, by index of kStateWithholding
    std::array<std::optional<Money>, 6> typed;
};

// The rows and tax switches that the lines of one employee share, read once per import.
struct EmployeeInfo {
    Row ee;
    Row er;
    payroll::TaxSwitches switches;
};

const QString kNumeric = QStringLiteral(" Entry must be numeric ");

// An amount of a pay file: numeric, whole cents, within a pay-record column.
std::optional<Money> payAmount(const FileRow& row, const QString& column, Issues& issues) {
    const Cell* c = row.find(column);
    if (!c) return Money();
    const auto m = Money::parse(c->text.trimmed());
    if (!m) {
        issues.error(row.line, column, kNumeric);
        return std::nullopt;
    }
    // 12.345 cut to two decimals is 12.34, which differs, so it is refused rather than rounded.
    // 12.340 passes.
    if (m->truncated(2) != *m) {
        issues.error(row.line, column, QStringLiteral("an amount has at most 2 decimals"));
        return std::nullopt;
    }
    // The limit applies to the size without the sign, so negative corrections pass down to the
    // same amount.
    if (m->abs() > payroll::kLargestAmount) {
        issues.error(row.line, column, QStringLiteral("an amount is at most 9,999,999.99"));
        return std::nullopt;
    }
    return m;
}

// INSERTs of many rows with the same columns through one prepared statement
// (preparing a statement of 170 columns costs more than running it).
class RepeatedInsert {
public:
    explicit RepeatedInsert(Database& db) : db_(db) {}

    // `line` names the row of the file in a failure.
    void insert(const RowValues& values, int line) {
        const auto action = [line] { return QStringLiteral("Adding the pay record of line %1").arg(line); };
        QStringList names;
        for (const auto& [name, value] : values.values()) names << name;
        // The statement is kept as long as the column names and their order stay the same, because
        // the values are bound by position. A record with other columns gets a new statement.
        if (!query_ || names != names_) {
            // Uses the connection that `db_` already has; false tells Qt not to open it. Sharing
            // the connection is what puts these inserts into the import's transaction.
            query_.emplace(QSqlDatabase::database(db_.connectionName(), false));
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            const QString sql = QStringLiteral("INSERT INTO ") + values.table().name + QStringLiteral(" (") +
                                names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                marks.join(QStringLiteral(", ")) + u')';
            if (!query_->prepare(sql)) {
                const QString why = query_->lastError().text();
                // Without the reset a later call with the same names as the last good statement
                // would find a query here and run the one that failed to prepare.
                query_.reset();
                throw data::DbError(action(), why);
            }
            names_ = names;
        }
        int i = 0;
        for (const auto& [name, value] : values.values()) query_->bindValue(i++, value);
        if (!query_->exec()) throw data::DbError(action(), query_->lastError().text());
    }

private:
    Database& db_;
    std::optional<QSqlQuery> query_;
    QStringList names_;
};

// Works in two passes: the first checks each line and gathers the good ones, the second computes
// and stores them employee by employee in date order. The order matters because each record's
// totals continue from the one before it. The second pass runs even when the first found errors,
// so the good lines still show theirs.
void importPayRows(Database& db, data::Transaction& tx, const ParsedFile& file, const ProgramValues& pv,
                   ImportReport& report, Issues& issues, int& currentLine) {
    std::map<int, std::optional<EmployeeInfo>> employees;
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
    // Lines without a usable number are passed over silently here; the pass below reports them.
    // currentLine is still 0, so a failure while holding an employee is reported for the file and
    // not for a line.
    for (const FileRow& row : file.rows) {
        bool numeric = false;
        const Cell* eeno = row.find(QStringLiteral("EENO"));
        const int employee = eeno ? eeno->text.trimmed().toInt(&numeric) : 0;
        if (numeric && employee > 0) held.insert(employee);
    }
    // The set gives each employee once, in rising order, however often and in whatever order the
    // file names them.
    for (int employee : held) db.holdEmployee(employee);

    // First the checks of each line on its own, as the window makes them
    // field by field.
    for (const FileRow& row : file.rows) {
        currentLine = row.line;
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
        auto found = employees.find(employee);
        if (found == employees.end()) {
            std::optional<EmployeeInfo> info;
            // The entry stays empty when the employee or the employer's row is missing. Both cases
            // are then reported as an employee not found, and later lines of the same number do
            // not query again.
            if (auto ee = payroll::findEmployeeRow(db, employee)) {
                auto er = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?"), {ee->integer(QStringLiteral("ERNO"))},
                                       QStringLiteral("ER"), QStringLiteral("Reading the employer"));
                if (er) info = EmployeeInfo{*ee, *er, payroll::employerTaxSwitches(*er)};
            }
            found = employees.emplace(employee, std::move(info)).first;
        }
        if (!found->second) {
            issues.error(row.line, QStringLiteral("EENO"), QStringLiteral(" Employee not found "));
            continue;
        }
        const EmployeeInfo& info = *found->second;
        pay.employee = employee;

        const Cell* dateCell = row.find(QStringLiteral("PDATE"));
        const auto date = dateCell ? parseFileDate(dateCell->text) : std::nullopt;
        // A bad date leaves pay.date unset, but it also raises the error count, so the line does
        // not get into `lines` and the second pass does not meet an unset date.
        if (!date) {
            issues.error(row.line, QStringLiteral("PDATE"), notValid);
        } else if (*date < pv.firstPayDate() || *date > pv.lastPayDate()) {
            issues.error(row.line, QStringLiteral("PDATE"), outOfRange);
        } else {
            pay.date = *date;
        }

        // The employer's state unless the line names another. It can differ between lines of one
        // employee, which is why the second pass keys its contexts by employee and state.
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
            if (!tips->isZero() && !info.ee.flag(QStringLiteral("TIPS_FLAG")))
                issues.error(row.line, QStringLiteral("PP_TIPS"),
                             QStringLiteral("this employee reports no tips (TIPS_FLAG is N)"));
            pay.entry.tips = *tips;
        }
        if (dc) pay.entry.nonTaxableComp = *dc;
        if (fx1) pay.entry.subS = *fx1;
        if (fitwh) {
            if (!fitwh->isZero() && !info.ee.flag(QStringLiteral("FIT_WHFLG")))
                issues.error(row.line, QStringLiteral("PP_FITWH"),
                             QStringLiteral("federal income tax is not withheld from this employee (FIT_WHFLG is N)"));
            else if (wages && *fitwh > Money() && *fitwh >= *wages)  // as the window: a negative correction passes
                issues.error(row.line, QStringLiteral("PP_FITWH"), QStringLiteral(" Withholding equals or exceeds base pay "));
            pay.entry.federalWithheld = *fitwh;
        }

        for (size_t i = 0; i < std::size(kStateWithholding); ++i) {
            const StateWithholding& s = kStateWithholding[i];
            const QString column = QString::fromLatin1(s.column);
            // Skipped when no cell is given, because payAmount would return zero and that would
            // count as a typed 0.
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
            // The value kept is in thousandths, so 2.5 weeks become 2500. For a state without such
            // a count just a zero is accepted, and it is not stored.
            const auto value = detail::parseScaled(weeks->text.trimmed(), 3);
            if (kind == payroll::WorkCount::None) {
                if (!value || *value != 0)
                    issues.error(row.line, QStringLiteral("PP_NJWKS"),
                                 QStringLiteral("weeks or hours worked are kept only for FL, MT, NJ, OH, OK, PA "
                                                "(weeks) and WA, MN (hours)"));
            } else {
                const bool weeksState = kind == payroll::WorkCount::Weeks;
                const int decimals = weeksState ? 1 : 2;
                // Used only to test the number of decimals: 2.5 weeks pass and 2.55 do not, while
                // hours may have two. The range is checked on the thousandths, with a largest
                // entry of 99.9 weeks or 999.99 hours.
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

        // Only lines without any error go on; the checks above could continue after an error
        // because of this test.
        if (issues.count() == before) lines.push_back(std::move(pay));
    }

    // Each employee's records in date order, whatever the order of the file;
    // a date named twice is a duplicate at its later line.
    std::stable_sort(lines.begin(), lines.end(), [](const PayLine& a, const PayLine& b) {
        if (a.employee != b.employee) return a.employee < b.employee;
        if (a.date != b.date) return a.date < b.date;
        return a.line < b.line;
    });

    std::map<std::pair<int, QString>, payroll::PayContext> contexts;
    // Lives until this function returns, so its prepared statement is gone before importCsv
    // commits.
    RepeatedInsert inserter(db);
    for (size_t first = 0; first < lines.size();) {
        size_t end = first;
        while (end < lines.size() && lines[end].employee == lines[first].employee) ++end;
        const int employee = lines[first].employee;
        const EmployeeInfo& info = *employees.at(employee);
        currentLine = lines[first].line;

        std::set<QDate> stored;
        for (const Row& r : db.select(QStringLiteral("SELECT PDATE FROM PR WHERE EENO = ?"), {employee}, QStringLiteral("PR"),
                                      QStringLiteral("Reading the pay records")))
            stored.insert(r.date(QStringLiteral("PDATE")));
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
        if (appending) previous = payroll::previousPayRecord(db, employee, lines[first].date);

        for (size_t i = first; i < end; ++i) {
            const PayLine& pay = lines[i];
            currentLine = pay.line;
            // Comparing with the line before also catches a repeated date whose first record was
            // refused and so did not get into `stored`.
            if ((i > first && lines[i - 1].date == pay.date) || stored.count(pay.date)) {
                issues.error(pay.line, QStringLiteral("PDATE"), QStringLiteral("A pay record for this date already exists! "));
                continue;
            }
            const auto key = std::make_pair(employee, pay.taxState);
            auto ctx = contexts.find(key);
            // Loaded once for each pair of employee and state, as most lines of an employee would
            // ask for the same context.
            if (ctx == contexts.end())
                ctx = contexts.emplace(key, payroll::loadPayContext(db, employee, pay.taxState, info.switches)).first;

            try {
                // Read again for each record, because the one before this date may be a stored
                // record or one just saved from the file.
                if (!appending) previous = payroll::previousPayRecord(db, employee, pay.date);
                const payroll::PayRecord base = payroll::newPayRecord(info.ee, pay.date, pay.taxState);
                payroll::PayEntry entry = pay.entry;
                const payroll::PayRecord* before = previous ? &*previous : nullptr;
                payroll::PayComputation c = payroll::computePayRecord(ctx->second, entry, base, before);

                // A state or local withholding may be given only where the
                // computation gives 0, as the window lets a person type it.
                bool typedAny = false;
                bool refused = false;
                for (size_t t = 0; t < std::size(kStateWithholding); ++t) {
                    if (!pay.typed[t]) continue;
                    const StateWithholding& s = kStateWithholding[t];
                    const Money computed = c.computed.*(s.computed);
                    // When 12.00 was typed, a computed 0 takes it as an override, a computed 12.00
                    // is fine as it is, and a computed 10.00 refuses the line. A typed 0 is
                    // refused in the same way when the tax computes to another amount.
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
                if (refused) continue;
                // Computed a second time so that the record is made with the typed amounts in it;
                // the first result was needed to see where they are allowed.
                if (typedAny) c = payroll::computePayRecord(ctx->second, entry, base, before);

                if (appending) {
                    RowValues values = payroll::payRecordValues(c.record);
                    values.set(QStringLiteral("EENO"), static_cast<long long>(employee))
                        .set(QStringLiteral("PDATE"), pay.date);
                    inserter.insert(values, pay.line);
                    // Kept in memory for the next line, which saves reading it back. A refused
                    // line does not get here, so the next one continues from the last good record.
                    previous = c.record;
                } else {
                    // Gets the import's own transaction, so these changes are committed or dropped
                    // with the rest of the file.
                    payroll::savePayRecord(db, c.record, &tx);
                }
                stored.insert(pay.date);
                ++report.rowsStored;
            } catch (const payroll::AmountTooLarge& e) {
                issues.error(pay.line, e.column(), e.userText());
            } catch (const payroll::PayrollError& e) {
                issues.error(pay.line, {}, e.userText());
            }
        }
        first = end;
    }
}

}  // namespace

// Checks the header before it opens a transaction, so a file with wrong columns is refused without
// touching the rows in the database. Problems come back in the report; database and payroll errors
// thrown during the import are turned into entries there.
ImportReport importCsv(Database& db, ImportKind kind, const CsvContent& content, const ImportOptions& options) {
    ImportReport report;
    report.kind = kind;
    Issues issues(report);
    if (content.error) {
        issues.error(content.error->line, {}, content.error->message);
        return report;
    }
    // The header line is not counted; an empty file counts as 0 rows and not as -1.
    report.rowsInFile = content.records.empty() ? 0 : static_cast<int>(content.records.size()) - 1;
    const ProgramValues& pv = options.values ? *options.values : programValues();
    const data::Table& table = data::table(tableOf(kind));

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
        // Refuses what the program sets itself, so that a file cannot contradict the employer's
        // row or the key counter.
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
        // Works the other way round from the two above: a column is refused unless it is listed,
        // so a column newly added to PR is refused until kPayColumns names it.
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

    // Still 0 when opening the transaction fails, which makes issueText say "file". After the last
    // row it keeps that row's number, so a failed commit is reported at that line.
    int currentLine = 0;
    try {
        data::Transaction tx = db.transaction();
        switch (kind) {
        case ImportKind::Employers: importEmployerRows(db, file, pv, report, issues, currentLine); break;
        case ImportKind::Employees: importEmployeeRows(db, file, options, report, issues, currentLine); break;
        case ImportKind::Pay: importPayRows(db, tx, file, pv, report, issues, currentLine); break;
        }
        // With any error the transaction goes out of scope uncommitted, including the rows that
        // were good.
        if (report.errors.empty()) tx.commit();
    } catch (const data::DbError& e) {
        issues.error(currentLine, {}, e.userText());
    } catch (const payroll::PayrollError& e) {
        issues.error(currentLine, {}, e.userText());
    }
    if (!report.errors.empty()) {
        // The import functions counted rows as they inserted them; none of these remain, so the
        // count must not show them.
        report.rowsStored = 0;
        // The second pass over pay records reports by employee and date, so its errors can be out
        // of file order. The stable sort keeps the order of errors within one line.
        std::stable_sort(report.errors.begin(), report.errors.end(),
                         [](const ImportIssue& a, const ImportIssue& b) { return a.line < b.line; });
    }
    return report;
}

// A file that cannot be read comes back as an error inside the content, which importCsv reports
// before it does anything else.
ImportReport importFile(Database& db, ImportKind kind, const QString& path, const ImportOptions& options) {
    return importCsv(db, kind, readCsvFile(path), options);
}

}  // namespace ovaft::cli
