// The bulk path on SQLite: statements of the engine's own interface, prepared
// once and stepped on the connection Qt Sql opened, so they share its
// transaction, its busy timeout and its view of the file.
#include "data/bulkengine.h"
#include "data/database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace ovaft::data {

namespace {

QString engineText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// One prepared statement, finalized however its user ends.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& action) : db_(db), action_(action) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                               &st_, nullptr) != SQLITE_OK) {
            const QString why = engineText(db_);
            sqlite3_finalize(st_);
            throw DbError(action_, why);
        }
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return st_; }
    sqlite3* db() const { return db_; }
    [[noreturn]] void fail() const { throw DbError(action_, engineText(db_)); }

    void bind(int i, const Cell& c) {
        int rc = SQLITE_OK;
        switch (c.kind) {
        case CellKind::Null: rc = sqlite3_bind_null(st_, i + 1); break;
        case CellKind::Integer: rc = sqlite3_bind_int64(st_, i + 1, c.integer); break;
        case CellKind::Real: rc = sqlite3_bind_double(st_, i + 1, c.real); break;
        // The bytes outlive the step that uses them: the caller's cells stay put until then.
        case CellKind::Text:
            rc = sqlite3_bind_text(st_, i + 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_STATIC);
            break;
        case CellKind::Blob:
            rc = sqlite3_bind_blob(st_, i + 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) fail();
    }

private:
    sqlite3* db_;
    QString action_;
    sqlite3_stmt* st_ = nullptr;
};

class SqliteReader final : public BulkReader {
public:
    SqliteReader(sqlite3* db, const QString& sql, RowShape shape, const std::vector<Cell>& params,
                 const QString& action)
        : st_(db, sql, action), shape_(std::move(shape)), row_(&shape_, nullptr) {
        const int n = sqlite3_column_count(st_.get());
        if (shape_.size() == 0 && n > 0) {
            QStringList names;
            for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(st_.get(), i));
            shape_ = RowShape(shape_.table(), names);
        } else if (shape_.size() != n) {
            throw DbError(action, QStringLiteral("the statement has %1 columns, not %2").arg(n).arg(shape_.size()));
        }
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(st_.get()))
            throw DbError(action, QStringLiteral("the statement takes %1 values, not %2")
                                      .arg(sqlite3_bind_parameter_count(st_.get()))
                                      .arg(params.size()));
        for (size_t i = 0; i < params.size(); ++i) st_.bind(static_cast<int>(i), params[i]);
        cells_.resize(static_cast<size_t>(shape_.size()));
        row_ = BulkRow(&shape_, cells_.data());
    }

    bool next() override {
        if (done_) return false;
        sqlite3_stmt* st = st_.get();
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) st_.fail();
        const int n = static_cast<int>(cells_.size());
        for (int i = 0; i < n; ++i) {
            Cell& c = cells_[static_cast<size_t>(i)];
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                c.kind = CellKind::Integer;
                c.integer = sqlite3_column_int64(st, i);
                break;
            case SQLITE_TEXT: {
                c.kind = CellKind::Text;
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                c.bytes = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
                break;
            }
            case SQLITE_FLOAT:
                c.kind = CellKind::Real;
                c.real = sqlite3_column_double(st, i);
                break;
            case SQLITE_BLOB: {
                c.kind = CellKind::Blob;
                const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
                c.bytes = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
                break;
            }
            default: c = Cell(); break;
            }
        }
        ++rows_;
        return true;
    }

    const BulkRow& row() const override { return row_; }
    const RowShape& shape() const override { return shape_; }
    qint64 rowsRead() const override { return rows_; }

private:
    Statement st_;
    RowShape shape_;
    std::vector<Cell> cells_;
    BulkRow row_;
    qint64 rows_ = 0;
    bool done_ = false;
};

class SqliteWriter final : public BulkWriter {
public:
    SqliteWriter(sqlite3* db, const QString& sql, RowShape shape, const QString& action)
        : BulkWriter(std::move(shape)), st_(db, sql, action) {
        if (sqlite3_bind_parameter_count(st_.get()) != row_.size())
            throw DbError(action, QStringLiteral("the statement takes %1 values, not %2")
                                      .arg(sqlite3_bind_parameter_count(st_.get()))
                                      .arg(row_.size()));
    }

    void write() override {
        sqlite3_stmt* st = st_.get();
        const Cell* cells = row_.cells();
        const int n = row_.size();
        for (int i = 0; i < n; ++i) st_.bind(i, cells[i]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            sqlite3_reset(st);
            st_.fail();
        }
        changed_ = sqlite3_changes(st_.db());
        sqlite3_reset(st);
        ++written_;
    }
    int changed() const override { return changed_; }

private:
    Statement st_;
    int changed_ = 0;
};

class SqliteEngine final : public Bulk::Engine {
public:
    explicit SqliteEngine(sqlite3* db) : db_(db) {}

    std::unique_ptr<BulkReader> reader(const QString& sql, RowShape shape, const std::vector<Cell>& params,
                                       const QString& action) override {
        return std::make_unique<SqliteReader>(db_, sql, std::move(shape), params, action);
    }
    std::unique_ptr<BulkWriter> writer(const QString& sql, RowShape shape, const QString& action) override {
        return std::make_unique<SqliteWriter>(db_, sql, std::move(shape), action);
    }

private:
    sqlite3* db_;
};

}  // namespace

std::unique_ptr<Bulk::Engine> sqliteBulkEngine(Database& db) {
    const QSqlDatabase qdb = QSqlDatabase::database(db.connectionName(), false);
    if (!qdb.isValid() || !qdb.isOpen() || !qdb.driver()) return nullptr;
    const QVariant handle = qdb.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
    if (!raw) return nullptr;
    return std::make_unique<SqliteEngine>(raw);
}

}  // namespace ovaft::data
