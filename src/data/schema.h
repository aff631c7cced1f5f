// The column tables: every table of the database, declared once, in the
// documented column order. They drive the delivered empty database, reading and
// writing rows by name, backup, restore and the transfer from last year.
#pragma once

#include <QString>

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

struct Table {
    QString name;
    std::vector<Column> columns;

    // Column by name, compared without regard to case; nullptr when unknown.
    const Column* find(const QString& columnName) const;
    int indexOf(const QString& columnName) const;
};

// Every table, in the order backup and restore walk them.
const std::vector<Table>& allTables();
// A table by name (any case); nullptr when there is no such table.
const Table* findTable(const QString& name);
// A table by name that must exist (a programming error otherwise).
const Table& table(const QString& name);

// The SQLite statements that create one table / the whole delivered schema.
QString createTableSql(const Table& t);

// The 51 states in the order of every state list, with their names.
struct StateName {
    const char* code;
    const char* name;
};
const std::vector<StateName>& states();

}  // namespace ovaft::data
