// The column tables: every table of the database, declared once, in the
// documented column order. They drive the delivered empty database, reading and
// writing rows by name, backup, restore and the transfer from last year.
#pragma once

#include <QString>

#include <unordered_map>
#include <vector>

namespace ovaft::data {

enum class ColumnType {
    Text,    // TEXT, at most `width` characters
    Int,     // INTEGER whole number of at most `width` digits
    Money,   // INTEGER ten-thousandths of a dollar
    Rate,    // INTEGER ten-millionths
    Date,    // TEXT yyyy-mm-dd
    Flag,    // TEXT(1) "Y"/"N"
    Mark,    // TEXT(1) "X"/blank
    Number,  // INTEGER in units of 10^-decimals (weeks with 3 decimals, and the like)
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;     // characters for texts, digits for whole numbers
    int decimals = 0;  // for Number
};

// Hash and equality of names compared without regard to case, the same
// comparison as QString::compare(..., Qt::CaseInsensitive).
struct CaseFreeHash {
    size_t operator()(const QString& name) const noexcept;
};
struct CaseFreeEqual {
    bool operator()(const QString& a, const QString& b) const noexcept {
        // Names are mostly asked for as they are spelled; the exact test is the quick one.
        return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
    }
};

// Column positions by name (any case) for Table::find. Filled once for the
// tables of allTables(); a copy starts empty, so an index never outlives the
// columns it was made from (an empty index means a search column by column).
class ColumnIndex {
public:
    ColumnIndex() = default;
    ColumnIndex(const ColumnIndex&) {}
    ColumnIndex& operator=(const ColumnIndex&) {
        positions_.clear();
        return *this;
    }
    ColumnIndex(ColumnIndex&&) noexcept = default;
    ColumnIndex& operator=(ColumnIndex&&) noexcept = default;

    void build(const std::vector<Column>& columns);
    bool built() const { return !positions_.empty(); }
    // Position of the column, or -1.
    int find(const QString& name) const {
        const auto it = positions_.find(name);
        return it == positions_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<QString, int, CaseFreeHash, CaseFreeEqual> positions_;
};

struct Table {
    QString name;
    std::vector<Column> columns;

    // Column by name, compared without regard to case; nullptr when unknown.
    const Column* find(const QString& columnName) const;
    int indexOf(const QString& columnName) const;

    ColumnIndex index;  // filled by allTables()
};

// Every table, in the order backup and restore walk them.
const std::vector<Table>& allTables();
// A table by name (any case); nullptr when there is no such table.
const Table* findTable(const QString& name);
// A table by name that must exist (a programming error otherwise).
const Table& table(const QString& name);

// The SQLite statements that create one table / the whole delivered schema.
QString createTableSql(const Table& t);
// The same table on a database server: 64-bit integers, texts as they are.
QString createServerTableSql(const Table& t);

// The 51 states in the order of every state list, with their names.
struct StateName {
    const char* code;
    const char* name;
};
const std::vector<StateName>& states();

}  // namespace ovaft::data
