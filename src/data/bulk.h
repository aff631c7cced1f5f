// The bulk path: whole rows read and written through one prepared statement,
// value by value in the engine's own types, without a QVariant per value.
// Backup, restore, imports, exports, re-totalling and the returns' reads of
// pay records go through here; everything else keeps to Database.
//
// The interface is the same for every engine; the engine that holds the
// connection supplies the implementation (SQLite steps its own statements on
// the connection Qt opened). Nothing outside the data layer sees the engine.
//
// Reading (every pay record of two employers in the first quarter):
//
//     data::Bulk bulk(db);
//     data::PayRecordQuery q;
//     q.employers = {12, 31};
//     q.from = QDate(2021, 1, 1);
//     q.to = QDate(2021, 3, 31);
//     q.columns = {"PP_SS", "PP_MC", "QTD_SS"};        // empty: every PR column
//     bulk.readPayRecords(q, [&](const data::BulkRow& r) {
//         // employee, then pay date; columns as asked, after ERNO, EENO, PDATE
//         total += r.money(3);                           // PP_SS
//     });
//
// A reader of any table by column table, with a condition of its own:
//
//     auto rd = bulk.select(data::table("EE"), {"EENO", "LN", "SSN"}, "ERNO = ?", "EENO",
//                           {data::Cell::ofInteger(12)});
//     while (rd->next()) use(rd->row().integer(0), rd->row().text(1));
//
// Writing (all rows in the caller's Transaction, the statement prepared once):
//
//     data::Transaction tx = db.transaction();
//     auto w = bulk.insert(data::table("PR"), {"EENO", "PDATE", "PP_FIT"});
//     for (...) {
//         w->row().set(0, 17LL).set(1, payDate).set(2, wages);
//         w->write();
//     }
//     tx.commit();
//
// An update names the columns it sets and then the key columns of its WHERE;
// the row holds the values in that order:
//
//     auto u = bulk.update(data::table("PR"), {"PP_SS", "QTD_SS"}, {"EENO", "PDATE"});
//     u->row().set(0, ss).set(1, qtd).set(2, 17LL).set(3, payDate);
//     u->write();   // u->changed() rows changed by this write
//
// A Bulk, its readers and its writers use the Database's connection: they
// end before the Database does. A reader that is not stepped to its end
// holds the engine's read lock until it is destroyed.
//
// Errors throw DbError with the action named. Values of texts are cut to the
// column's width when set through the typed setters; raw cells (setCell) are
// written as they are, for a copy of what the engine held.
#pragma once

#include "core/decimal.h"
#include "data/schema.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovaft::data {

class Database;

// What kind of value the engine holds in a cell.
enum class CellKind : std::uint8_t { Null, Integer, Real, Text, Blob };

// One value as the engine holds it. The bytes of a text (UTF-8) or a blob
// belong to whoever made the cell: the engine until its next step, a
// RowBuffer until it is set again, a file buffer. A real is only what some
// other program stored that way; no amount or rate of ours is ever one.
struct Cell {
    CellKind kind = CellKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;

    static Cell null() { return {}; }
    static Cell ofInteger(std::int64_t v) { Cell c; c.kind = CellKind::Integer; c.integer = v; return c; }
    static Cell ofReal(double v) { Cell c; c.kind = CellKind::Real; c.real = v; return c; }
    static Cell ofText(std::string_view s) { Cell c; c.kind = CellKind::Text; c.bytes = s; return c; }
    static Cell ofBlob(std::string_view s) { Cell c; c.kind = CellKind::Blob; c.bytes = s; return c; }

    bool isNull() const { return kind == CellKind::Null; }
    bool operator==(const Cell& o) const;
};

// The columns of a statement's rows: the column table's column where the name
// is one (nullptr for anything else, such as EE.ERNO beside PR's columns).
class RowShape {
public:
    RowShape() = default;
    RowShape(const Table* table, QStringList names);

    int size() const { return static_cast<int>(names_.size()); }
    const QString& name(int i) const { return names_[i]; }
    const Column* column(int i) const { return columns_[static_cast<size_t>(i)]; }
    const QStringList& names() const { return names_; }
    const Table* table() const { return table_; }
    // Position of a column by name (any case), or -1.
    int indexOf(const QString& name) const;

private:
    const Table* table_ = nullptr;
    QStringList names_;
    std::vector<const Column*> columns_;
    // Positions by name (any case); the first of two same names wins.
    std::unordered_map<QString, int, CaseFreeHash, CaseFreeEqual> positions_;
};

// Typed reading of one row's cells. The rules are Row's: a null reads as
// blanks, zero or no date; texts are cut to their column's width.
class BulkRow {
public:
    BulkRow(const RowShape* shape, const Cell* cells) : shape_(shape), cells_(cells) {}

    int size() const { return shape_->size(); }
    const RowShape& shape() const { return *shape_; }
    const Cell& cell(int i) const { return cells_[i]; }
    const Cell* cells() const { return cells_; }
    bool isNull(int i) const { return cells_[i].isNull(); }

    Money money(int i) const { return Money::fromUnits(number(i)); }
    Rate rate(int i) const { return Rate::fromUnits(number(i)); }
    long long integer(int i) const { return number(i); }
    QDate date(int i) const;             // invalid when null, blank or no date
    QString text(int i) const;           // cut to width, not padded
    // text(i) appended to `to`, without a QString of its own (lists that
    // keep thousands of rows of texts in one buffer).
    void appendText(int i, QString& to) const;
    std::string_view bytes(int i) const;  // the text's UTF-8 bytes as stored
    bool flag(int i) const;              // the text is "Y"

    // The same by name (any case); a name the row does not have is a
    // programming error (std::logic_error). Find the position once with
    // shape().indexOf() where a loop reads many rows.
    int at(const QString& name) const;
    Money money(const QString& name) const { return money(at(name)); }
    Rate rate(const QString& name) const { return rate(at(name)); }
    long long integer(const QString& name) const { return integer(at(name)); }
    QDate date(const QString& name) const { return date(at(name)); }
    QString text(const QString& name) const { return text(at(name)); }
    bool flag(const QString& name) const { return flag(at(name)); }

private:
    long long number(int i) const;
    const RowShape* shape_;
    const Cell* cells_;
};

// The values of one row to write, in storage form, in the order of the
// writer's columns. Texts set through set() are kept here; raw cells keep
// pointing where they point.
class RowBuffer {
public:
    explicit RowBuffer(const RowShape* shape);

    int size() const { return shape_->size(); }
    const RowShape& shape() const { return *shape_; }
    const Cell* cells() const { return cells_.data(); }

    RowBuffer& set(int i, Money amount) { return setCell(i, Cell::ofInteger(amount.units())); }
    RowBuffer& set(int i, Rate rate) { return setCell(i, Cell::ofInteger(rate.units())); }
    RowBuffer& set(int i, long long number) { return setCell(i, Cell::ofInteger(number)); }
    RowBuffer& set(int i, int number) { return set(i, static_cast<long long>(number)); }
    RowBuffer& set(int i, const QDate& date);             // invalid: null
    RowBuffer& set(int i, const QString& text);           // cut to the column's width
    RowBuffer& set(int i, const char* text) { return set(i, QString::fromUtf8(text)); }
    RowBuffer& setText(int i, std::string_view utf8);     // copied, cut to width
    RowBuffer& setNull(int i) { return setCell(i, Cell::null()); }
    RowBuffer& setCell(int i, const Cell& raw) {
        cells_[static_cast<size_t>(i)] = raw;
        return *this;
    }
    // Every cell null again.
    void clear();

    BulkRow view() const { return BulkRow(shape_, cells_.data()); }

private:
    const RowShape* shape_;
    std::vector<Cell> cells_;
    std::vector<std::string> texts_;  // per column, the text a set() made
};

// Steps through the rows of one prepared SELECT.
class BulkReader {
public:
    virtual ~BulkReader() = default;
    // Moves to the next row; false after the last one. Throws DbError.
    virtual bool next() = 0;
    // The current row; its cells are valid until next() is called again.
    virtual const BulkRow& row() const = 0;
    virtual const RowShape& shape() const = 0;
    virtual qint64 rowsRead() const = 0;
};

// Runs one prepared INSERT or UPDATE for one row after another.
class BulkWriter {
public:
    virtual ~BulkWriter() = default;
    BulkWriter(const BulkWriter&) = delete;
    BulkWriter& operator=(const BulkWriter&) = delete;
    RowBuffer& row() { return row_; }
    const RowShape& shape() const { return shape_; }
    // Writes row() and keeps its values (set again what changes). Throws DbError.
    void write() { write(row_.cells()); }
    // Writes row().size() cells from elsewhere (rows read ahead in batches),
    // leaving row() as it is.
    virtual void write(const Cell* cells) = 0;
    // Rows the last write() changed (an UPDATE whose key matched nothing: 0).
    virtual int changed() const = 0;
    qint64 rowsWritten() const { return written_; }

protected:
    explicit BulkWriter(RowShape shape) : shape_(std::move(shape)), row_(&shape_) {}
    RowShape shape_;
    RowBuffer row_;
    qint64 written_ = 0;
};

// Which pay records the returns read.
struct PayRecordQuery {
    std::vector<int> employers;  // ERNO of the employees (EE.ERNO); at least one
    QDate from;                  // first pay date, inclusive (invalid: from the first)
    QDate to;                    // last pay date, inclusive (invalid: to the last)
    std::vector<int> employees;  // only these EENO (empty: every employee)
    QStringList columns;         // PR columns after the first three (empty: every PR column)
};

enum class EmployeeOrder {
    Number,  // EENO
    Name,    // LN, FN without regard to case, then EENO
    Ssn,     // SSN, then EENO
};

// The bulk operations of one open Database, on its connection and inside
// whatever transaction it has open.
class Bulk {
public:
    explicit Bulk(Database& db);
    ~Bulk();
    Bulk(Bulk&&) noexcept;
    Bulk(const Bulk&) = delete;
    Bulk& operator=(const Bulk&) = delete;

    // SELECT of `columns` (empty: every column, in the column table's order)
    // of `table`, with an optional condition and order; `params` bind the
    // condition's ? marks. Keys and dates may be written into the condition
    // by code; a value from a person or a file is always a parameter.
    std::unique_ptr<BulkReader> select(const Table& table, const QStringList& columns = {},
                                       const QString& where = {}, const QString& orderBy = {},
                                       const std::vector<Cell>& params = {});
    // Any statement of ours (joins, "SELECT *"); columns are matched to
    // `table` by name where they are its columns.
    std::unique_ptr<BulkReader> query(const QString& sql, const Table* table = nullptr,
                                      const std::vector<Cell>& params = {}, const QString& action = {});

    // INSERT INTO table (columns) VALUES (?, ...); empty: every column. An
    // engine may gather the rows and load them in batches (a server: COPY);
    // a failure may then be reported by a later write(), by the next other
    // statement on the connection or, at the latest, by the commit, and
    // always before any of the batch's rows count as stored. changed() is 1
    // after each write(); rowsWritten() counts the rows handed over.
    std::unique_ptr<BulkWriter> insert(const Table& table, const QStringList& columns = {});
    // UPDATE table SET set = ?, ... WHERE key = ? AND ...; the row holds the
    // set values first, then the keys.
    std::unique_ptr<BulkWriter> update(const Table& table, const QStringList& set, const QStringList& keys);

    // Every pay record of the query's employers dated from..to, in one pass:
    // ordered by employee number, then pay date. Each row holds EE.ERNO,
    // PR.EENO and PR.PDATE, then the query's columns. Returns the rows read.
    qint64 readPayRecords(const PayRecordQuery& q, const std::function<void(const BulkRow&)>& each);
    // The employees of one employer in the order asked for; `columns` of EE
    // (empty: every column). Returns the rows read.
    qint64 readEmployees(int employer, const QStringList& columns, EmployeeOrder order,
                         const std::function<void(const BulkRow&)>& each);

    // Every row of a whole table, `columns` as the engine holds them, in
    // storage order, turned into bytes page by page (a copy of a table:
    // backup, export). `encode` appends one row's bytes to a page; it may run
    // on several threads at once and must touch nothing shared. `take` gets
    // each page in order, on the calling thread. Inside an open transaction
    // of the Database every page comes from that transaction's state of the
    // table. Returns the rows read.
    using RowEncoder = std::function<void(const BulkRow&, std::string& page)>;
    qint64 copyTable(const Table& table, const QStringList& columns, const RowEncoder& encode,
                     const std::function<void(const std::string& page)>& take);

    class Engine;

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace ovaft::data
