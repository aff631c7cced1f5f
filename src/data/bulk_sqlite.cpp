// The bulk path on SQLite: statements of the engine's own interface, prepared
// once and stepped on the connection Qt Sql opened, so they share its
// transaction, its busy timeout and its view of the file.
#include "data/bulkengine.h"
#include "data/database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace ovaft::data {

namespace {

// SQLite keeps one error message per connection and may overwrite it on the next call, so this
// copies it at once. Callers ask for it right after the call that failed.
QString engineText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The connection's own (recursive) lock, held across many calls.
class ConnectionLock {
public:
    // The mutex is null for a connection opened without one, as the helper connections in
    // copyTable are, and entering or leaving a null mutex does nothing. The same reader code thus
    // serves both kinds.
    explicit ConnectionLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;  // nullptr (and no locking) in a single-threaded build
};

// One prepared statement, finalized however its user ends.
class Statement {
public:
    // A constructor that throws gets no destructor call, so the failure branch finalizes by hand,
    // after taking the message. SQLite keeps its own copy of the SQL, which lets the UTF-8 buffer
    // go when this returns.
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
    // Must run while the failed call's message is still the connection's current one.
    [[noreturn]] void fail() const { throw DbError(action_, engineText(db_)); }

    // Cells are counted from 0 and SQLite's parameters from 1, hence i + 1: cell 0 fills the first
    // question mark. Numbers are copied into the statement, while text and blobs are bound by
    // pointer.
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

// Steps one query and shows each row through the same cells. Text and blob cells point into
// SQLite's own memory, so a row is good only until the next call of next() or the end of the
// reader; whoever needs it longer has to copy the bytes.
class SqliteReader final : public BulkReader {
public:
    SqliteReader(sqlite3* db, const QString& sql, RowShape shape, const std::vector<Cell>& params,
                 const QString& action)
        : st_(db, sql, action), shape_(std::move(shape)), row_(&shape_, nullptr) {
        const int n = sqlite3_column_count(st_.get());
        // An empty shape means the caller leaves the columns open, and their names are taken from
        // the statement. A shape that names columns must match the statement's count exactly,
        // since next() fills one cell per column by position.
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
        // Text and blob parameters are read while the query is stepped, so the bytes behind them
        // must stay alive as long as rows are being read, not just during construction.
        for (size_t i = 0; i < params.size(); ++i) st_.bind(static_cast<int>(i), params[i]);
        cells_.resize(static_cast<size_t>(shape_.size()));
        // The row can point at the cells only once they have their final size. It holds addresses
        // inside this object and its vector, so neither may be resized or moved afterwards.
        row_ = BulkRow(&shape_, cells_.data());
    }

    bool next() override {
        // Stepping a finished statement again would start the query over, so the end is remembered
        // and later calls keep returning false.
        if (done_) return false;
        sqlite3_stmt* st = st_.get();
        // Each call of the engine's interface takes the connection's lock;
        // held once for the row, the calls inside find it theirs already.
        const ConnectionLock lock(st_.db());
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) st_.fail();
        const int n = static_cast<int>(cells_.size());
        // The value's own accessors need no lock at all.
        for (int i = 0; i < n; ++i) {
            Cell& c = cells_[static_cast<size_t>(i)];
            sqlite3_value* v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                c.kind = CellKind::Integer;
                c.integer = sqlite3_value_int64(v);
                break;
            case SQLITE_TEXT: {
                c.kind = CellKind::Text;
                // The text is fetched before its length: the fetch may convert the value to UTF-8,
                // and the byte count then belongs to that form.
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                c.bytes = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
                break;
            }
            case SQLITE_FLOAT:
                c.kind = CellKind::Real;
                c.real = sqlite3_value_double(v);
                break;
            case SQLITE_BLOB: {
                c.kind = CellKind::Blob;
                const char* p = static_cast<const char*>(sqlite3_value_blob(v));
                // SQLite gives a null pointer for a blob of no bytes. The view then rests on an
                // empty literal and the kind stays Blob, which keeps an empty blob apart from a
                // null.
                c.bytes = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
                break;
            }
            // A null replaces the whole cell, so nothing of the previous row's value is left in
            // it.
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

// Runs one prepared statement again and again, once for each row of cells. Resetting a statement
// keeps its bindings, and boundNull_ records which parameters are known to hold null.
class SqliteWriter final : public BulkWriter {
public:
    SqliteWriter(sqlite3* db, const QString& sql, RowShape shape, const QString& action)
        : BulkWriter(std::move(shape)), st_(db, sql, action), boundNull_(static_cast<size_t>(row_.size()), true) {
        if (sqlite3_bind_parameter_count(st_.get()) != row_.size())
            throw DbError(action, QStringLiteral("the statement takes %1 values, not %2")
                                      .arg(sqlite3_bind_parameter_count(st_.get()))
                                      .arg(row_.size()));
    }

    void write(const Cell* cells) override {
        sqlite3_stmt* st = st_.get();
        const ConnectionLock lock(st_.db());
        const int n = row_.size();
        // A value stays bound from one row to the next: a null after a null
        // (most columns of a wide row, row after row) needs no new binding.
        for (int i = 0; i < n; ++i) {
            // For a column with the values "a", null, null, the first row binds the text, the
            // second binds null and sets the flag, and the third skips the call. Values that are
            // not null are bound anew each time, because the pointer from the row before may no
            // longer be valid.
            const bool null = cells[i].isNull();
            if (null && boundNull_[static_cast<size_t>(i)]) continue;
            boundNull_[static_cast<size_t>(i)] = false;  // unknown should the binding fail
            st_.bind(i, cells[i]);
            boundNull_[static_cast<size_t>(i)] = null;
        }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            // The reset ends the failed run so the statement does not stay active. It reports the
            // step's error again, so the message read by fail() is still the right one.
            sqlite3_reset(st);
            st_.fail();
        }
        // Read while the lock is still held, before another thread's statement on this connection
        // can replace the count.
        changed_ = sqlite3_changes(st_.db());
        sqlite3_reset(st);
        ++written_;
    }
    int changed() const override { return changed_; }

private:
    Statement st_;
    int changed_ = 0;
    std::vector<bool> boundNull_;  // a fresh statement has every parameter null
};

// Connections of our own on the same file, each read by one thread.
class Helpers {
public:
    ~Helpers() {
        // Closing a helper also ends the read transaction it has open. This runs on the early
        // returns of copyTable as well as at its normal end.
        for (sqlite3* h : dbs) sqlite3_close_v2(h);
    }
    std::vector<sqlite3*> dbs;
};

// Makes an SQL identifier of any column name by doubling the quotes inside it: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// What one statement answers in its first row's first columns.
std::vector<std::int64_t> numbersOf(sqlite3* db, const QString& sql, int n) {
    Statement st(db, sql, QStringLiteral("Reading the size of a table"));
    std::vector<std::int64_t> out(static_cast<size_t>(n), 0);
    // Without a row the zeros stay, and a null reads as 0 too. For an empty table min and max are
    // null and the count is 0, which sends copyTable down its plain path.
    if (sqlite3_step(st.get()) == SQLITE_ROW)
        for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = sqlite3_column_int64(st.get(), i);
    return out;
}

QString textOf(sqlite3* db, const QString& sql) {
    Statement st(db, sql, QStringLiteral("Reading a setting of the database"));
    if (sqlite3_step(st.get()) != SQLITE_ROW) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
}

class SqliteEngine final : public Bulk::Engine {
public:
    explicit SqliteEngine(sqlite3* db) : db_(db) {}

    // A large table is read in pages of rowids by several connections at
    // once, each on a thread of its own, and the pages are handed on in
    // order. They all see the state of our open transaction: it holds the
    // file's shared lock, so no change can be committed until it ends, and
    // the other connections read what is committed. Anything else (no open
    // transaction, a write-ahead log, a small table, one processor) reads
    // on our own connection.
    qint64 copyTable(const Table& table, const QStringList& columns, const Bulk::RowEncoder& encode,
                     const std::function<void(const std::string&)>& take) override {
        constexpr std::int64_t kRowsPerPage = 40000;
        // One processor is left for the calling thread: 3 processors give 2 readers, 8 give the
        // cap of 4. An unknown count is reported as 0 and gives -1, which the next test turns
        // away.
        const int threads = std::min(4, static_cast<int>(std::thread::hardware_concurrency()) - 1);
        const char* file = sqlite3_db_filename(db_, "main");
        // Autocommit is on when no transaction is open, and the file name is empty for a database
        // in memory or a temporary one, which a second connection could not open.
        if (threads < 2 || sqlite3_get_autocommit(db_) || !file || !*file)
            return Engine::copyTable(table, columns, encode, take);
        const QString mode = textOf(db_, QStringLiteral("PRAGMA journal_mode")).toLower();
        if (mode == QLatin1String("wal") || mode == QLatin1String("memory") || mode == QLatin1String("off"))
            return Engine::copyTable(table, columns, encode, take);
        // Reading the extent takes our shared lock, if it is not held yet.
        const auto extent = numbersOf(db_, QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM ") + table.name, 3);
        const std::int64_t first = extent[0], last = extent[1], count = extent[2];
        if (count < 2 * kRowsPerPage) return Engine::copyTable(table, columns, encode, take);

        Helpers helpers;
        for (int i = 0; i < threads; ++i) {
            sqlite3* h = nullptr;
            const int rc = sqlite3_open_v2(file, &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            // A failed open can still hand back a connection that needs closing, so it is stored
            // before the result is checked.
            if (h) helpers.dbs.push_back(h);
            // BEGIN takes no lock yet; the helper's first page does. From then on all its pages
            // are read in one transaction and see one state of the file.
            if (rc != SQLITE_OK || sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
                return Engine::copyTable(table, columns, encode, take);
            sqlite3_busy_timeout(h, 5000);
        }

        QStringList names;
        for (const QString& c : columns) names << quoted(c);
        const QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            table.name + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
        const QString action = QStringLiteral("Reading the table ") + table.name;
        // Rowids may be spread over the whole 64-bit range: the page spans are
        // worked out where they cannot overflow.
        const __int128 range = static_cast<__int128>(last) - first + 1;
        // The span stretches with the gaps, so a page holds about kRowsPerPage rows on average.
        // With rowids 1 to 100000 and no gaps it is 100000 * 40000 / 100000 + 1 = 40001, giving 3
        // pages: 1 to 40001, 40002 to 80002 and 80003 to 100000.
        const std::int64_t span = static_cast<std::int64_t>(std::min<__int128>(
            std::max<__int128>(1, range * kRowsPerPage / count + 1), std::numeric_limits<std::int64_t>::max()));
        const std::int64_t pageCount = static_cast<std::int64_t>((range - 1) / span + 1);
        // Limits the encoded pages kept in memory when take is slower than the readers. With 4
        // threads, pages 0 to 7 may be started before page 0 is taken, and page 8 only after it.
        const std::int64_t inFlight = 2 * threads;

        std::mutex m;
        std::condition_variable cv;
        std::vector<std::optional<std::string>> pages(static_cast<size_t>(pageCount));
        std::int64_t nextPage = 0, taken = 0, rows = 0;
        QString failure;
        bool stop = false;
        // Runs on each helper thread. The mutex guards the page counters, the slots, the row total
        // and the failure, but reading and encoding happen outside it. encode is therefore called
        // from several threads at once and must allow that.
        auto work = [&](sqlite3* h) {
            for (;;) {
                std::int64_t page;
                {
                    std::unique_lock lock(m);
                    cv.wait(lock, [&] { return stop || nextPage >= pageCount || nextPage < taken + inFlight; });
                    if (stop || nextPage >= pageCount) return;
                    page = nextPage++;
                }
                std::string bytes;
                std::int64_t n = 0;
                try {
                    const __int128 lo = static_cast<__int128>(first) + static_cast<__int128>(page) * span;
                    // The last page is cut off at the highest rowid. The sum is formed in 128 bits
                    // because lo + span - 1 may lie beyond the 64-bit range.
                    const __int128 hi = std::min<__int128>(lo + span - 1, last);
                    SqliteReader rd(h, sql, RowShape(&table, columns),
                                    {Cell::ofInteger(static_cast<std::int64_t>(lo)), Cell::ofInteger(static_cast<std::int64_t>(hi))},
                                    action);
                    while (rd.next()) encode(rd.row(), bytes);
                    n = rd.rowsRead();
                } catch (const DbError& e) {
                    std::lock_guard lock(m);
                    // An exception must not leave a thread, so its text is kept for the calling
                    // thread to throw. The first failure wins, and stop makes the other workers
                    // quit before their next page.
                    if (failure.isEmpty()) failure = e.detail();
                    stop = true;
                    cv.notify_all();
                    return;
                }
                std::lock_guard lock(m);
                pages[static_cast<size_t>(page)] = std::move(bytes);
                rows += n;
                // Workers and the calling thread wait on the same condition variable for different
                // things, so all are woken and each checks its own condition.
                cv.notify_all();
            }
        };
        std::vector<std::thread> pool;
        for (sqlite3* h : helpers.dbs) pool.emplace_back(work, h);
        // Needed on every way out once the threads run: they use this function's locals by
        // reference, and destroying a thread that was not joined ends the program.
        auto joinAll = [&] {
            {
                std::lock_guard lock(m);
                stop = true;
            }
            cv.notify_all();
            for (std::thread& t : pool) t.join();
            pool.clear();
        };
        try {
            for (std::int64_t page = 0; page < pageCount; ++page) {
                std::string bytes;
                {
                    std::unique_lock lock(m);
                    cv.wait(lock, [&] { return stop || pages[static_cast<size_t>(page)].has_value(); });
                    // At this point stop means a worker failed. Pages already finished are still
                    // handed on in order, up to the first one missing.
                    if (!pages[static_cast<size_t>(page)]) break;
                    bytes = std::move(*pages[static_cast<size_t>(page)]);
                    pages[static_cast<size_t>(page)].reset();
                    // Counting the page as taken opens room for one more, which the notification
                    // below tells the waiting workers.
                    ++taken;
                }
                cv.notify_all();
                // take runs on the calling thread without the lock, so slow output does not hold
                // up the readers. A page that fell into a gap of the rowids has no bytes and is
                // passed over.
                if (!bytes.empty()) take(bytes);
            }
        } catch (...) {
            joinAll();
            throw;
        }
        joinAll();
        // The workers have ended, so their results can be read without the lock. The failure is
        // tested first, because a broken-off read would also leave the row total short.
        if (!failure.isEmpty()) throw DbError(action, failure);
        if (rows != count) throw DbError(action, QStringLiteral("the table changed while it was read"));
        return rows;
    }

    std::unique_ptr<BulkReader> reader(const QString& sql, RowShape shape, const std::vector<Cell>& params,
                                       const QString& action) override {
        return std::make_unique<SqliteReader>(db_, sql, std::move(shape), params, action);
    }
    std::unique_ptr<BulkWriter> writer(const QString& sql, RowShape shape, const QString& action) override {
        return std::make_unique<SqliteWriter>(db_, sql, std::move(shape), action);
    }

private:
    // Borrowed from the Qt connection and not closed here. The engine, and the readers and writers
    // it makes, must be gone before that connection is closed.
    sqlite3* db_;
};

}  // namespace

// Returns nullptr when the connection is not open or not SQLite, so the caller must check for it.
// The false argument keeps Qt from opening a closed connection as a side effect.
std::unique_ptr<Bulk::Engine> sqliteBulkEngine(Database& db) {
    const QSqlDatabase qdb = QSqlDatabase::database(db.connectionName(), false);
    if (!qdb.isValid() || !qdb.isOpen() || !qdb.driver()) return nullptr;
    const QVariant handle = qdb.driver()->handle();
    // The variant's data is an untyped pointer, and other drivers keep handles of other types, so
    // the type name must match before the cast. The variant stores the pointer itself, which is
    // why the cast yields a pointer to a pointer.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
    if (!raw) return nullptr;
    return std::make_unique<SqliteEngine>(raw);
}

}  // namespace ovaft::data
