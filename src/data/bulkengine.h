// What an engine supplies to the bulk path (private to the data layer).
#pragma once

#include "data/bulk.h"

namespace ovaft::data {

class Bulk::Engine {
public:
    virtual ~Engine() = default;
    // A prepared statement whose rows have `shape`, with `params` bound.
    virtual std::unique_ptr<BulkReader> reader(const QString& sql, RowShape shape, const std::vector<Cell>& params,
                                               const QString& action) = 0;
    // A prepared INSERT or UPDATE whose ? marks take the row's cells in order.
    virtual std::unique_ptr<BulkWriter> writer(const QString& sql, RowShape shape, const QString& action) = 0;
    // Rows added to a table; an engine with a faster way of loading rows
    // than one INSERT per row uses it here.
    virtual std::unique_ptr<BulkWriter> inserter(const Table& table, RowShape shape, const QString& action);
    // Bulk::copyTable; the plain way reads the pages one after another.
    virtual qint64 copyTable(const Table& table, const QStringList& columns, const Bulk::RowEncoder& encode,
                             const std::function<void(const std::string&)>& take);
};

// The engine of an SQLite connection, or nullptr when `db` is on another engine.
std::unique_ptr<Bulk::Engine> sqliteBulkEngine(Database& db);
// The engine of a PostgreSQL connection, or nullptr.
std::unique_ptr<Bulk::Engine> serverBulkEngine(Database& db);

// Before any other statement on a server connection: ends the COPY of rows
// the bulk path may have open there and reports its failure as DbError (or,
// with `discard`, drops its rows and any failure: the transaction is being
// undone). Costs nothing while no bulk inserter is alive.
void settleServerBulk(Database& db, bool discard);

// Statement texts shared by every engine.
QString insertSql(const Table& table, const QStringList& columns);

}  // namespace ovaft::data
