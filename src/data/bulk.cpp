/*
 * Moves many rows between the program and its database as typed cells, through an engine chosen
 * once for the kind of database. A read works out its column names, builds the SQL and gives both
 * to the engine's reader, whose rows are then decoded cell by cell by BulkRow. A write goes the
 * other way: RowBuffer turns values into cells, in the order of the marks in the INSERT or UPDATE
 * built here. RowShape ties the two directions together, as it gives each position its name and,
 * where the table knows it, its column with type and width.
 */
#include "data/bulk.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "data/bulkengine.h"
#include "data/database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ovaft::data {

bool Cell::operator==(const Cell& o) const {
    // Cells of different kinds differ even when they read alike: the integer 1 is not equal to the
    // text "1".
    if (kind != o.kind) return false;
    switch (kind) {
    case CellKind::Null: return true;
    case CellKind::Integer: return integer == o.integer;
    // Compared bit by bit, so a NaN equals a NaN with the same bits, while 0.0 and -0.0 differ.
    case CellKind::Real: return std::memcmp(&real, &o.real, sizeof real) == 0;
    case CellKind::Text:
    case CellKind::Blob: return bytes == o.bytes;
    }
    return false;
}

// ---------------------------------------------------------------- shape

RowShape::RowShape(const Table* table, QStringList names) : table_(table), names_(std::move(names)) {
    columns_.reserve(static_cast<size_t>(names_.size()));
    positions_.reserve(static_cast<size_t>(names_.size()));
    for (qsizetype i = 0; i < names_.size(); ++i) {
        // Without a table, or for a name the table lacks, the column is null. Such a cell can
        // still be read, but its text is not cut to a width.
        columns_.push_back(table_ ? table_->find(names_[i]) : nullptr);
        // A name that comes twice keeps its first position, since emplace() does not overwrite.
        positions_.emplace(names_[i], static_cast<int>(i));
    }
}

int RowShape::indexOf(const QString& name) const {
    const auto it = positions_.find(name);
    return it == positions_.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- reading a row

static bool isTextColumn(const Column* c) {
    // Decides whether a text is cut to the column's width; a null column or a width of 0 means no
    // cut.
    return c && c->width > 0 &&
           (c->type == ColumnType::Text || c->type == ColumnType::Flag || c->type == ColumnType::Mark);
}

// Gives 0 for Null and Blob cells as well as for text that is not a number, so a caller who must
// tell those from a stored 0 has to look elsewhere.
long long BulkRow::number(int i) const {
    const Cell& c = cells_[i];
    switch (c.kind) {
    case CellKind::Integer: return c.integer;
    case CellKind::Text: {
        // A number some other program stored as text reads as that number.
        std::string_view s = c.bytes;
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        long long v = 0;
        const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text has to be used up: " 42 " gives 42, but "12a" gives 0, and so does "+5",
        // as from_chars takes no plus sign.
        return err == std::errc() && end == s.data() + s.size() ? v : 0;
    }
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    case CellKind::Real:
        // Not a value this program writes; read as the nearest whole unit.
        return std::llround(c.real);
    default: return 0;
    }
}

// Reads exactly n digits; -1 marks any other character, which cannot be mistaken for a value
// because a sign is not accepted.
static int digits(const char* p, int n) {
    int v = 0;
    for (int k = 0; k < n; ++k) {
        if (p[k] < '0' || p[k] > '9') return -1;
        v = v * 10 + (p[k] - '0');
    }
    return v;
}

// An invalid date stands for every failure alike: a cell that is not text, a text that is no date,
// and a day that does not exist, such as 2023-02-30.
QDate BulkRow::date(int i) const {
    const Cell& c = cells_[i];
    if (c.kind != CellKind::Text) return {};
    const std::string_view s = c.bytes;
    // The stored form yyyy-mm-dd, read without a detour through QString.
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(s.data(), 4), m = digits(s.data() + 5, 2), d = digits(s.data() + 8, 2);
        if (y < 0 || m < 0 || d < 0) return {};
        const QDate date(y, m, d);
        return date.isValid() ? date : QDate();
    }
    // Text in another form gets a second chance with the general parser.
    const auto d = parseIsoDate(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    return d ? *d : QDate();
}

// The bytes as they are stored: unlike text(), this does not cut to the column's width, and a
// number gives an empty view rather than its digits.
std::string_view BulkRow::bytes(int i) const {
    const Cell& c = cells_[i];
    return c.kind == CellKind::Text || c.kind == CellKind::Blob ? c.bytes : std::string_view();
}

// Null gives a null QString. The width is counted in characters after decoding, so a letter that
// takes several UTF-8 bytes is not split.
QString BulkRow::text(int i) const {
    const Cell& c = cells_[i];
    QString s;
    switch (c.kind) {
    case CellKind::Null: return {};
    case CellKind::Integer: s = QString::number(c.integer); break;
    case CellKind::Real: s = QString::number(c.real); break;
    case CellKind::Text:
    case CellKind::Blob: s = QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())); break;
    }
    const Column* col = shape_->column(i);
    return isTextColumn(col) ? cutText(s, col->width) : s;
}

// Does the work of text() without a string of its own, for callers that collect many fields in one
// buffer, as TextRows::addWith() does. Null adds nothing.
void BulkRow::appendText(int i, QString& to) const {
    const Cell& c = cells_[i];
    const qsizetype start = to.size();
    switch (c.kind) {
    case CellKind::Null: return;
    case CellKind::Integer: {
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, c.integer);
        to.append(QLatin1StringView(digits, end - digits));
        break;
    }
    case CellKind::Real: to.append(QString::number(c.real)); break;
    case CellKind::Text:
    case CellKind::Blob: {
        const std::string_view b = c.bytes;
        // Plain ASCII (nearly every text) widens straight into `to`.
        if (std::all_of(b.begin(), b.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            to.append(QLatin1StringView(b.data(), static_cast<qsizetype>(b.size())));
        else
            to.append(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
        break;
    }
    }
    const Column* col = shape_->column(i);
    // Measured from `start`, so that what `to` already held is spared: with 10 characters before,
    // a width of 5 and a value of 8, the 18 characters are cut to 15.
    if (isTextColumn(col) && to.size() - start > col->width) to.truncate(start + col->width);
}

// Exactly "Y" counts as set; "y", "Y " with a blank, Null and the integer 1 all read as false.
bool BulkRow::flag(int i) const {
    const Cell& c = cells_[i];
    return c.kind == CellKind::Text && c.bytes == "Y";
}

// For names that must be there: where indexOf() answers -1, this throws, so a misspelled name
// never becomes an index into the cells.
int BulkRow::at(const QString& name) const {
    const int i = shape_->indexOf(name);
    if (i < 0) throw std::logic_error(("no column " + name + " in this row").toStdString());
    return i;
}

// ---------------------------------------------------------------- a row to write

RowBuffer::RowBuffer(const RowShape* shape)
    : shape_(shape), cells_(static_cast<size_t>(shape->size())), texts_(static_cast<size_t>(shape->size())) {}

// Only the cells are reset. The strings in texts_ stay, so the next row can reuse their memory.
void RowBuffer::clear() {
    for (Cell& c : cells_) c = Cell();
}

// An invalid date is stored as Null. The digits are written by hand into the column's own string,
// which spares a QString for each date in a long run of rows.
RowBuffer& RowBuffer::set(int i, const QDate& date) {
    if (!date.isValid()) return setNull(i);
    std::string& s = texts_[static_cast<size_t>(i)];
    s.resize(10);
    const int y = date.year(), m = date.month(), d = date.day();
    // The arithmetic below yields four digits, so a year outside 0 to 9999 goes through the
    // general formatter and the text overload instead.
    if (y < 0 || y > 9999) return set(i, formatIsoDate(date));
    // For 2024: 2024 / 1000 = 2, 20 % 10 = 0, 202 % 10 = 2 and 2024 % 10 = 4.
    s[0] = char('0' + y / 1000), s[1] = char('0' + y / 100 % 10), s[2] = char('0' + y / 10 % 10), s[3] = char('0' + y % 10);
    s[4] = '-', s[5] = char('0' + m / 10), s[6] = char('0' + m % 10);
    s[7] = '-', s[8] = char('0' + d / 10), s[9] = char('0' + d % 10);
    return setCell(i, Cell::ofText(s));
}

RowBuffer& RowBuffer::set(int i, const QString& text) {
    const Column* col = shape_->column(i);
    std::string& s = texts_[static_cast<size_t>(i)];
    // The cut comes before the conversion to UTF-8, so the width counts characters and the stored
    // bytes may be more than the width.
    s = (isTextColumn(col) ? cutText(text, col->width) : text).toStdString();
    return setCell(i, Cell::ofText(s));
}

// Stores UTF-8 without a detour through QString where it can. An empty text stays an empty text
// and does not become Null.
RowBuffer& RowBuffer::setText(int i, std::string_view utf8) {
    const Column* col = shape_->column(i);
    std::string& s = texts_[static_cast<size_t>(i)];
    // Plain ASCII is cut by bytes; anything else by characters, as set() does.
    bool ascii = true;
    for (char ch : utf8) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    // Columns without a text width take the bytes unchanged, whether ASCII or not. In ASCII one
    // byte is one character, so with a width of 3 "abcd" can be cut to "abc" by bytes; "é" has two
    // bytes, and a cut by bytes could split it.
    if (!isTextColumn(col) || (ascii && utf8.size() <= static_cast<size_t>(col->width))) {
        s.assign(utf8);
    } else if (ascii) {
        s.assign(utf8.substr(0, static_cast<size_t>(col->width)));
    } else {
        return set(i, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    return setCell(i, Cell::ofText(s));
}

// ---------------------------------------------------------------- statements

QString insertSql(const Table& table, const QStringList& columns) {
    QString marks;
    // One mark for each column, in the same order, so cell i of a row belongs to mark i: columns A
    // and B give "(A, B) VALUES (?, ?)".
    for (qsizetype i = 0; i < columns.size(); ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks + QStringLiteral(")");
}

std::unique_ptr<BulkWriter> Bulk::Engine::inserter(const Table& table, RowShape shape, const QString& action) {
    // The names have to be read before the next line moves the shape away.
    const QString sql = insertSql(table, shape.names());
    return writer(sql, std::move(shape), action);
}

// Reads the table in rowid order and hands it on in pages of encoded rows. `encode` has to append
// to the page, which may already hold earlier rows. The page is cleared after each `take`, so
// `take` must have used or copied it by the time it returns.
qint64 Bulk::Engine::copyTable(const Table& table, const QStringList& columns, const Bulk::RowEncoder& encode,
                               const std::function<void(const std::string&)>& take) {
    constexpr size_t kPageBytes = 4 << 20;
    auto rows = reader(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           table.name + QStringLiteral(" ORDER BY rowid"),
                       RowShape(&table, columns), {}, QStringLiteral("Reading the table ") + table.name);
    std::string page;
    // The extra 64 KB leave room for the row that crosses the limit, so the page seldom has to
    // grow.
    page.reserve(kPageBytes + (64 << 10));
    while (rows->next()) {
        encode(rows->row(), page);
        // Checked after a whole row, so a row is never split between two pages, and a page can
        // exceed 4 MB by part of its last row.
        if (page.size() >= kPageBytes) {
            take(page);
            page.clear();
        }
    }
    // The last, partly filled page; an empty table gives no page at all.
    if (!page.empty()) take(page);
    return rows->rowsRead();
}

// The names go to the engine as given, without the check of columnsOf() and without its reading of
// an empty list as every column.
qint64 Bulk::copyTable(const Table& table, const QStringList& columns, const RowEncoder& encode,
                       const std::function<void(const std::string&)>& take) {
    return engine_->copyTable(table, columns, encode, take);
}

// The column table's names for `columns` (their documented spelling), every
// column when empty; an unknown name is a programming error.
static QStringList columnsOf(const Table& table, const QStringList& columns) {
    QStringList out;
    if (columns.isEmpty()) {
        for (const Column& c : table.columns) out << c.name;
        return out;
    }
    for (const QString& n : columns) {
        const Column* c = table.find(n);
        if (!c) throw std::logic_error(("table " + table.name + " has no column " + n).toStdString());
        // The caller's order is kept, since it decides the position of each cell in a row.
        out << c->name;
    }
    return out;
}

Bulk::Bulk(Database& db) : engine_(db.onServer() ? serverBulkEngine(db) : sqliteBulkEngine(db)) {
    if (!engine_) throw DbError(QStringLiteral("Reading and writing many rows"),
                                QStringLiteral("this kind of database has no bulk path"));
}
// Defaulted here, where data/bulkengine.h has made Engine a complete type, which destroying the
// engine needs.
Bulk::~Bulk() = default;
Bulk::Bulk(Bulk&&) noexcept = default;

// `where` and `orderBy` are SQL without their keywords, and empty ones are left out. Values for
// the ? marks in `where` come from `params`, in the order of the marks.
std::unique_ptr<BulkReader> Bulk::select(const Table& table, const QStringList& columns, const QString& where,
                                         const QString& orderBy, const std::vector<Cell>& params) {
    const QStringList names = columnsOf(table, columns);
    QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table.name;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    return engine_->reader(sql, RowShape(&table, names), params, QStringLiteral("Reading the table ") + table.name);
}

// For statements written by the caller. `table` may be null; without an `action` the wording is
// then "Reading rows".
std::unique_ptr<BulkReader> Bulk::query(const QString& sql, const Table* table, const std::vector<Cell>& params,
                                        const QString& action) {
    // The engine knows the result's column names once it has prepared it.
    return engine_->reader(sql, RowShape(table, {}), params,
                           action.isEmpty() ? QStringLiteral("Reading ") + (table ? table->name : QStringLiteral("rows"))
                                            : action);
}

std::unique_ptr<BulkWriter> Bulk::insert(const Table& table, const QStringList& columns) {
    const QStringList names = columnsOf(table, columns);
    return engine_->inserter(table, RowShape(&table, names), QStringLiteral("Adding rows to ") + table.name);
}

// A row to write holds the new values first and the keys after them, as the marks stand in the
// statement: setting A and B by key K gives "SET A = ?, B = ? WHERE K = ?", so the key is cell 2.
// A column in both lists has two cells, and its name finds the first.
std::unique_ptr<BulkWriter> Bulk::update(const Table& table, const QStringList& set, const QStringList& keys) {
    const QStringList setNames = columnsOf(table, set);
    const QStringList keyNames = columnsOf(table, keys);
    if (setNames.isEmpty() || keyNames.isEmpty()) throw std::logic_error("an update needs columns and keys");
    QStringList assignments;
    for (const QString& n : setNames) assignments << n + QStringLiteral(" = ?");
    QStringList conditions;
    for (const QString& n : keyNames) conditions << n + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE ") + table.name + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                        conditions.join(QStringLiteral(" AND "));
    return engine_->writer(sql, RowShape(&table, setNames + keyNames), QStringLiteral("Saving rows of ") + table.name);
}

// ---------------------------------------------------------------- the returns' reads

static QString marksFor(size_t n) {
    QString marks;
    for (size_t i = 0; i < n; ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return marks;
}

static QString isoOf(const QDate& d) { return formatIsoDate(d); }

qint64 Bulk::readPayRecords(const PayRecordQuery& q, const std::function<void(const BulkRow&)>& each) {
    // No employers means no records. Going on would build an empty IN list.
    if (q.employers.empty()) return 0;
    const Table& pr = table(QStringLiteral("PR"));
    QStringList wanted = columnsOf(pr, q.columns);
    QStringList selected;
    // These three stand first whatever the caller asks for, so cells 0 to 2 are ERNO, EENO and
    // PDATE, and the wanted columns start at 3.
    selected << QStringLiteral("EE.ERNO") << QStringLiteral("PR.EENO") << QStringLiteral("PR.PDATE");
    QStringList names{QStringLiteral("ERNO"), QStringLiteral("EENO"), QStringLiteral("PDATE")};
    for (const QString& n : wanted) {
        selected << QStringLiteral("PR.") + n;
        names << n;
    }
    std::vector<Cell> params;
    QString sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO IN (") +
                  marksFor(q.employers.size()) + QStringLiteral(")");
    // The parameters must follow the order of the marks: employers 3 and 5 with employee 12 give
    // "IN (?, ?)", then "IN (?)", and the values 3, 5, 12.
    for (int e : q.employers) params.push_back(Cell::ofInteger(e));
    // Here an empty list means no restriction, so every employee of the chosen employers is read.
    if (!q.employees.empty()) {
        sql += QStringLiteral(" AND PR.EENO IN (") + marksFor(q.employees.size()) + QStringLiteral(")");
        for (int e : q.employees) params.push_back(Cell::ofInteger(e));
    }
    // Dates are written by code in the stored form; no person's text goes here.
    if (q.from.isValid()) sql += QStringLiteral(" AND PR.PDATE >= '") + isoOf(q.from) + QStringLiteral("'");
    if (q.to.isValid()) sql += QStringLiteral(" AND PR.PDATE <= '") + isoOf(q.to) + QStringLiteral("'");
    // Keeps each employee's records together and in date order, so `each` can total one employee
    // at a time. Employers are not grouped.
    sql += QStringLiteral(" ORDER BY PR.EENO, PR.PDATE");

    RowShape shape(&pr, names);
    // ERNO is the employee's, not a PR column.
    auto reader = engine_->reader(sql, std::move(shape), params, QStringLiteral("Reading the pay records"));
    while (reader->next()) each(reader->row());
    return reader->rowsRead();
}

qint64 Bulk::readEmployees(int employer, const QStringList& columns, EmployeeOrder order,
                           const std::function<void(const BulkRow&)>& each) {
    const Table& ee = table(QStringLiteral("EE"));
    QString orderBy;
    // Each order ends in EENO, so employees with the same name or SSN still come in a fixed order.
    switch (order) {
    case EmployeeOrder::Number: orderBy = QStringLiteral("EENO"); break;
    case EmployeeOrder::Name: orderBy = QStringLiteral("LN COLLATE NOCASE, FN COLLATE NOCASE, EENO"); break;
    case EmployeeOrder::Ssn: orderBy = QStringLiteral("SSN, EENO"); break;
    }
    auto reader = select(ee, columns, QStringLiteral("ERNO = ?"), orderBy, {Cell::ofInteger(employer)});
    while (reader->next()) each(reader->row());
    return reader->rowsRead();
}

}  // namespace ovaft::data
