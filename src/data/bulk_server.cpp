// The bulk path on a PostgreSQL server: statements of the client library run
// on the connection Qt Sql opened, so they share its transaction. Results come
// whole in text form and are turned into cells once; integers stay exact.
#include "data/bulkengine.h"
#include "data/database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <atomic>
#include <charconv>
#include <cstring>
#include <string>

namespace ovaft::data {

namespace {

// Type numbers of the server's integer types.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kBytea = 17;

QString serverText(PGconn* c) { return QString::fromUtf8(PQerrorMessage(c)).trimmed(); }

// Our statements mark parameters with ?; the server numbers them ($1, $2, ...).
// A ? inside a quoted literal is left alone.
std::string numberedMarks(const QString& sql) {
    const QByteArray in = sql.toUtf8();
    std::string out;
    out.reserve(static_cast<size_t>(in.size()) + 16);
    int n = 0;
    char quote = 0;
    for (char ch : in) {
        if (quote) {
            if (ch == quote) quote = 0;
            out += ch;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
            out += ch;
        } else if (ch == '?') {
            out += '$' + std::to_string(++n);
        } else {
            out += ch;
        }
    }
    return out;
}

// Parameter values in text form, kept alive for one call.
class Params {
public:
    void set(const Cell* cells, int n) {
        texts_.assign(static_cast<size_t>(n), std::string());
        pointers_.assign(static_cast<size_t>(n), nullptr);
        for (int i = 0; i < n; ++i) {
            const Cell& c = cells[i];
            std::string& t = texts_[static_cast<size_t>(i)];
            switch (c.kind) {
            case CellKind::Null: continue;
            case CellKind::Integer: t = std::to_string(c.integer); break;
            case CellKind::Real: t = std::to_string(c.real); break;
            case CellKind::Text:
            case CellKind::Blob: t.assign(c.bytes.data(), c.bytes.size()); break;
            }
            pointers_[static_cast<size_t>(i)] = t.c_str();
        }
    }
    int count() const { return static_cast<int>(pointers_.size()); }
    const char* const* values() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

class Result {
public:
    explicit Result(PGresult* r = nullptr) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(Result&& o) noexcept {
        std::swap(r_, o.r_);
        return *this;
    }
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

void check(PGconn* c, const Result& r, const QString& action) {
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        const QString why = r.get() ? QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed() : serverText(c);
        throw DbError(action, why);
    }
}

class ServerReader final : public BulkReader {
public:
    ServerReader(PGconn* c, const QString& sql, RowShape shape, const std::vector<Cell>& params, const QString& action)
        : shape_(std::move(shape)), row_(&shape_, nullptr) {
        Params p;
        p.set(params.data(), static_cast<int>(params.size()));
        const std::string text = numberedMarks(sql);
        result_ = Result(PQexecParams(c, text.c_str(), p.count(), nullptr, p.values(), nullptr, nullptr, 0));
        check(c, result_, action);
        rows_ = PQntuples(result_.get());
        int fields = PQnfields(result_.get());
        // A statement of any columns: the result names them. The rowid column
        // the server's tables keep last stands for SQLite's hidden rowid and
        // is not one of the row's columns ("SELECT *" leaves it out there).
        if (shape_.size() == 0 && fields > 0) {
            if (std::strcmp(PQfname(result_.get(), fields - 1), "rowid") == 0) --fields;
            QStringList names;
            for (int i = 0; i < fields; ++i) names << QString::fromUtf8(PQfname(result_.get(), i));
            shape_ = RowShape(shape_.table(), names);
        } else if (shape_.size() != fields) {
            throw DbError(action, QStringLiteral("the statement has %1 columns, not %2").arg(fields).arg(shape_.size()));
        }
        cells_.resize(static_cast<size_t>(fields));
        row_ = BulkRow(&shape_, cells_.data());
        types_.resize(static_cast<size_t>(fields));
        for (int i = 0; i < fields; ++i) types_[static_cast<size_t>(i)] = PQftype(result_.get(), i);
    }

    bool next() override {
        if (at_ + 1 >= rows_) {
            at_ = rows_;
            return false;
        }
        ++at_;
        PGresult* r = result_.get();
        for (size_t i = 0; i < types_.size(); ++i) {
            const int col = static_cast<int>(i);
            Cell& cell = cells_[i];
            if (PQgetisnull(r, at_, col)) {
                cell = Cell::null();
                continue;
            }
            const char* v = PQgetvalue(r, at_, col);
            const int len = PQgetlength(r, at_, col);
            switch (types_[i]) {
            case kInt8:
            case kInt4:
            case kInt2: {
                std::int64_t n = 0;
                std::from_chars(v, v + len, n);
                cell = Cell::ofInteger(n);
                break;
            }
            case kFloat4:
            case kFloat8: cell = Cell::ofReal(std::strtod(v, nullptr)); break;
            case kBytea: cell = Cell::ofBlob(std::string_view(v, static_cast<size_t>(len))); break;
            default: cell = Cell::ofText(std::string_view(v, static_cast<size_t>(len))); break;
            }
        }
        ++read_;
        return true;
    }
    const BulkRow& row() const override { return row_; }
    const RowShape& shape() const override { return shape_; }
    qint64 rowsRead() const override { return read_; }

private:
    RowShape shape_;
    std::vector<Cell> cells_;
    BulkRow row_;
    Result result_;
    std::vector<Oid> types_;
    int rows_ = 0;
    int at_ = -1;
    qint64 read_ = 0;
};

class ServerWriter final : public BulkWriter {
public:
    ServerWriter(PGconn* c, const QString& sql, RowShape shape, const QString& action)
        : BulkWriter(std::move(shape)), c_(c), action_(action) {
        static std::atomic<int> counter{0};
        name_ = "ovaft_bulk_" + std::to_string(counter.fetch_add(1));
        const std::string text = numberedMarks(sql);
        Result r(PQprepare(c_, name_.c_str(), text.c_str(), 0, nullptr));
        check(c_, r, action_);
    }
    ~ServerWriter() override {
        // A failed statement inside a transaction leaves it unable to run
        // anything until rolled back; the caller's Transaction does that.
        const std::string drop = "DEALLOCATE " + name_;
        PQclear(PQexec(c_, drop.c_str()));
    }

    void write(const Cell* cells) override {
        params_.set(cells, row_.size());
        Result r(PQexecPrepared(c_, name_.c_str(), params_.count(), params_.values(), nullptr, nullptr, 0));
        check(c_, r, action_);
        changed_ = std::atoi(PQcmdTuples(r.get()));
        ++written_;
    }
    int changed() const override { return changed_; }

private:
    PGconn* c_;
    QString action_;
    std::string name_;
    Params params_;
    int changed_ = 0;
};

class ServerEngine final : public Bulk::Engine {
public:
    explicit ServerEngine(PGconn* c) : c_(c) {}
    std::unique_ptr<BulkReader> reader(const QString& sql, RowShape shape, const std::vector<Cell>& params,
                                       const QString& action) override {
        return std::make_unique<ServerReader>(c_, sql, std::move(shape), params, action);
    }
    std::unique_ptr<BulkWriter> writer(const QString& sql, RowShape shape, const QString& action) override {
        return std::make_unique<ServerWriter>(c_, sql, std::move(shape), action);
    }

private:
    PGconn* c_;
};

}  // namespace

std::unique_ptr<Bulk::Engine> serverBulkEngine(Database& db) {
    const QSqlDatabase qdb = QSqlDatabase::database(db.connectionName(), false);
    if (!qdb.isValid() || !qdb.isOpen() || !qdb.driver()) return nullptr;
    const QVariant handle = qdb.driver()->handle();
    // Qt names the type by libpq's struct tag.
    if (!handle.isValid() || (std::strcmp(handle.typeName(), "PGconn*") != 0 &&
                              std::strcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    PGconn* c = *static_cast<PGconn* const*>(handle.data());
    return c ? std::make_unique<ServerEngine>(c) : nullptr;
}

}  // namespace ovaft::data
