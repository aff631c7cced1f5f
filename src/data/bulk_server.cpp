// The bulk path on a PostgreSQL server: statements of the client library run
// on the connection Qt Sql opened, so they share its transaction. Results come
// whole in text form and are turned into cells once; integers stay exact.
//
// Rows added to a table and whole tables read go through COPY in its text
// form, so that the server converts every value with the same input and
// output rules as for the text parameters and results of a statement. While
// a COPY into a table is open, the connection can run nothing else: every
// other statement on it, ours or the Database's, first ends that COPY (see
// settleServerBulk).
#include "data/bulkengine.h"
#include "data/database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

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

// The text form of a cell, as a parameter or a COPY field takes it. The
// client library ends a parameter at its first zero byte; a COPY field ends
// there too, so that both ways store the same text.
void appendValue(const Cell& c, std::string& out) {
    switch (c.kind) {
    case CellKind::Null: break;
    case CellKind::Integer: {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, c.integer);
        out.append(digits, r.ptr);
        break;
    }
    case CellKind::Real: out += std::to_string(c.real); break;
    case CellKind::Text:
    case CellKind::Blob: {
        const size_t zero = c.bytes.find('\0');
        out.append(c.bytes.data(), zero == std::string_view::npos ? c.bytes.size() : zero);
        break;
    }
    }
}

// Parameter values in text form, kept alive for one call.
class Params {
public:
    void set(const Cell* cells, int n) {
        texts_.assign(static_cast<size_t>(n), std::string());
        pointers_.assign(static_cast<size_t>(n), nullptr);
        for (int i = 0; i < n; ++i) {
            const Cell& c = cells[i];
            if (c.isNull()) continue;
            std::string& t = texts_[static_cast<size_t>(i)];
            appendValue(c, t);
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

// A value of a result in the server's text form as a cell; `v` stays where it is.
Cell cellOf(Oid type, const char* v, size_t len) {
    switch (type) {
    case kInt8:
    case kInt4:
    case kInt2: {
        std::int64_t n = 0;
        std::from_chars(v, v + len, n);
        return Cell::ofInteger(n);
    }
    case kFloat4:
    case kFloat8: return Cell::ofReal(std::strtod(std::string(v, len).c_str(), nullptr));
    case kBytea: return Cell::ofBlob(std::string_view(v, len));
    default: return Cell::ofText(std::string_view(v, len));
    }
}

// ---------------------------------------------------------------- open COPYs per connection

class CopyInserter;

// The inserters alive on one connection, and the failure of a COPY that
// ended where nobody could be told (a writer's destructor): the next
// statement on the connection reports it, so that a commit never passes over
// rows that did not land.
struct ConnectionBulk {
    std::vector<CopyInserter*> inserters;
    std::optional<DbError> failure;
};

std::mutex registryMutex;
std::unordered_map<PGconn*, ConnectionBulk> registry;
// Connections with an entry; while none has one, statements pay nothing.
std::atomic<int> registered{0};

void enroll(PGconn* c, CopyInserter* w) {
    std::lock_guard lock(registryMutex);
    auto [it, added] = registry.try_emplace(c);
    if (added) registered.fetch_add(1);
    it->second.inserters.push_back(w);
}

void dropEntryIfIdle(std::unordered_map<PGconn*, ConnectionBulk>::iterator it) {
    if (it->second.inserters.empty() && !it->second.failure) {
        registry.erase(it);
        registered.fetch_sub(1);
    }
}

void leave(PGconn* c, CopyInserter* w, std::optional<DbError> failure) {
    std::lock_guard lock(registryMutex);
    const auto it = registry.find(c);
    if (it == registry.end()) return;
    auto& list = it->second.inserters;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (failure && !it->second.failure) it->second.failure = std::move(failure);
    dropEntryIfIdle(it);
}

// Ends every open COPY on `c` but that of `except`, and reports a failure
// left there (nothing of that when `discard`: the transaction is being undone).
void settle(PGconn* c, const CopyInserter* except, bool discard);

// The same where nothing may be thrown: a failure stays for the next statement.
void keepFailure(PGconn* c, const DbError& e) {
    std::lock_guard lock(registryMutex);
    auto [it, added] = registry.try_emplace(c);
    if (added) registered.fetch_add(1);
    if (!it->second.failure) it->second.failure = e;
}

void settleQuietly(PGconn* c, const CopyInserter* except) {
    try {
        settle(c, except, false);
    } catch (const DbError& e) {
        keepFailure(c, e);
    }
}

// ---------------------------------------------------------------- writing one row at a time

class ServerWriter final : public BulkWriter {
public:
    // `owner`: the inserter that writes its first rows through this one, and
    // whose run of rows is not ended by them.
    ServerWriter(PGconn* c, const QString& sql, RowShape shape, const QString& action,
                 const CopyInserter* owner = nullptr)
        : BulkWriter(std::move(shape)), c_(c), action_(action), owner_(owner) {
        static std::atomic<int> counter{0};
        name_ = "ovaft_bulk_" + std::to_string(counter.fetch_add(1));
        settle(c_, owner_, false);
        const std::string text = numberedMarks(sql);
        Result r(PQprepare(c_, name_.c_str(), text.c_str(), 0, nullptr));
        check(c_, r, action_);
    }
    ~ServerWriter() override {
        // Nothing may run beside an open COPY, not even this.
        settleQuietly(c_, owner_);
        // A failed statement inside a transaction leaves it unable to run
        // anything until rolled back; the caller's Transaction does that.
        const std::string drop = "DEALLOCATE " + name_;
        PQclear(PQexec(c_, drop.c_str()));
    }

    void write(const Cell* cells) override {
        settle(c_, owner_, false);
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
    const CopyInserter* owner_;
    std::string name_;
    Params params_;
    int changed_ = 0;
};

// Rows added to a table through COPY ... FROM STDIN. The first rows of a run
// go in one by one through a prepared INSERT, so that a single row among
// other statements (a key taken from NextID for every employee) costs no more
// than before, and its failure names that row. From then on rows are turned
// into the COPY text form and sent in chunks; the server's verdict on
// them comes when the COPY ends: at a later chunk, before the next other
// statement on the connection, or when the writer goes.
class CopyInserter final : public BulkWriter {
public:
    // Rows written one by one before a run of rows goes through COPY.
    static constexpr int kRowsBeforeCopy = 16;
    // A chunk about the size of what the socket holds: the server works on
    // one while the next is made, rather than waiting for a large one.
    static constexpr size_t kChunkBytes = 64 << 10;

    CopyInserter(PGconn* c, const Table& table, RowShape shape, const QString& action)
        : BulkWriter(std::move(shape)), c_(c), action_(action) {
        copySql_ = "COPY " + table.name.toStdString() + " (" + shape_.names().join(QStringLiteral(", ")).toStdString() +
                   ") FROM STDIN";
        insertSql_ = insertSql(table, shape_.names());
        buffer_.reserve(kChunkBytes + (64 << 10));
        enroll(c_, this);
    }
    ~CopyInserter() override {
        std::optional<DbError> failure;
        try {
            end();
        } catch (const DbError& e) {
            failure = e;
        }
        single_.reset();
        leave(c_, this, std::move(failure));
    }

    void write(const Cell* cells) override {
        settle(c_, this, false);
        const int n = row_.size();
        if (!open_ && buffer_.empty() && run_ < kRowsBeforeCopy) {
            if (!single_) single_ = std::make_unique<ServerWriter>(c_, insertSql_, shape_, action_, this);
            single_->write(cells);
            changed_ = single_->changed();
            ++run_;
            ++written_;
            return;
        }
        appendRow(cells, n);
        ++run_;
        ++written_;
        changed_ = 1;
        if (buffer_.size() >= kChunkBytes) send();
    }
    int changed() const override { return changed_; }

    // Ends the COPY (or drops its rows, when the transaction is being undone)
    // so that another statement can run; the next rows start a new run.
    void interrupt(bool discard) {
        run_ = 0;
        if (!discard) {
            end();
            return;
        }
        buffer_.clear();
        if (open_) {
            open_ = false;
            PQputCopyEnd(c_, "the change is being undone");
            while (PGresult* r = PQgetResult(c_)) PQclear(r);
        }
    }
    bool busy() const { return open_ || !buffer_.empty(); }

private:
    // One row in the COPY text form: fields between tabs, "\N" for a null,
    // backslash, tab, newline and carriage return escaped. Written straight
    // into room made for the longest form the row can take.
    void appendRow(const Cell* cells, int n) {
        size_t room = static_cast<size_t>(n) + 1;
        for (int i = 0; i < n; ++i) {
            const Cell& c = cells[i];
            // A real in fixed notation may take some 320 characters; a whole number 20.
            room += c.kind == CellKind::Text || c.kind == CellKind::Blob ? 2 * c.bytes.size()
                    : c.kind == CellKind::Real                          ? 330
                                                                        : 24;
        }
        const size_t at = buffer_.size();
        buffer_.resize(at + room);
        char* out = buffer_.data() + at;
        for (int i = 0; i < n; ++i) {
            if (i) *out++ = '\t';
            const Cell& c = cells[i];
            switch (c.kind) {
            case CellKind::Null:
                *out++ = '\\';
                *out++ = 'N';
                break;
            case CellKind::Integer: out = std::to_chars(out, out + 24, c.integer).ptr; break;
            case CellKind::Real: {
                std::string text;
                appendValue(c, text);
                out = std::copy(text.begin(), text.end(), out);
                break;
            }
            case CellKind::Text:
            case CellKind::Blob:
                for (const char ch : c.bytes) {
                    if (ch == '\0') break;  // a zero byte ends the text, as it would a parameter
                    switch (ch) {
                    case '\\': *out++ = '\\', *out++ = '\\'; break;
                    case '\t': *out++ = '\\', *out++ = 't'; break;
                    case '\n': *out++ = '\\', *out++ = 'n'; break;
                    case '\r': *out++ = '\\', *out++ = 'r'; break;
                    default: *out++ = ch;
                    }
                }
                break;
            }
        }
        *out++ = '\n';
        buffer_.resize(static_cast<size_t>(out - buffer_.data()));
    }

    void start() {
        Result r(PQexec(c_, copySql_.c_str()));
        if (PQresultStatus(r.get()) != PGRES_COPY_IN) {
            buffer_.clear();
            check(c_, r, action_);
            throw DbError(action_, QStringLiteral("the server did not take the rows"));
        }
        open_ = true;
    }

    void send() {
        if (!open_) start();
        if (!buffer_.empty() && PQputCopyData(c_, buffer_.data(), static_cast<int>(buffer_.size())) != 1) {
            // The server refused the rows already sent: its reason comes with the end.
            buffer_.clear();
            finishCopy(nullptr);
        }
        buffer_.clear();
    }

    void end() {
        if (!busy()) return;
        send();
        finishCopy(nullptr);
    }

    void finishCopy(const char* abandon) {
        open_ = false;
        std::optional<QString> why;
        const std::optional<QString> notEnded =
            PQputCopyEnd(c_, abandon) == 1 ? std::nullopt : std::optional<QString>(serverText(c_));
        // The server's own reason, where it gave one, says more than the client's.
        while (PGresult* raw = PQgetResult(c_)) {
            Result r(raw);
            const ExecStatusType s = PQresultStatus(raw);
            if (s != PGRES_COMMAND_OK && !why) why = QString::fromUtf8(PQresultErrorMessage(raw)).trimmed();
        }
        if (!why) why = notEnded;
        if (why) throw DbError(action_, *why);
    }

    PGconn* c_;
    QString action_;
    std::string copySql_;
    QString insertSql_;
    std::unique_ptr<ServerWriter> single_;
    std::string buffer_;
    bool open_ = false;
    int run_ = 0;  // rows written since the connection last ran anything else
    int changed_ = 0;
};

void settle(PGconn* c, const CopyInserter* except, bool discard) {
    if (registered.load(std::memory_order_acquire) == 0) return;
    std::vector<CopyInserter*> others;
    std::optional<DbError> failure;
    {
        std::lock_guard lock(registryMutex);
        const auto it = registry.find(c);
        if (it == registry.end()) return;
        for (CopyInserter* w : it->second.inserters)
            if (w != except) others.push_back(w);
        failure.swap(it->second.failure);
        dropEntryIfIdle(it);
    }
    for (CopyInserter* w : others) {
        if (discard) {
            w->interrupt(true);
            continue;
        }
        try {
            w->interrupt(false);
        } catch (const DbError& e) {
            if (!failure) failure = e;
        }
    }
    if (failure && !discard) throw *failure;
}

// ---------------------------------------------------------------- reading

// The rows come through a cursor, a batch at a time, so a whole table is
// never held here at once (an export of every pay record), while other
// statements may still run on the connection between two batches, as they
// may beside a reader on the file. Outside a transaction the cursor is a
// holdable one: the server keeps the rows of the moment it was opened.
class ServerReader final : public BulkReader {
public:
    ServerReader(PGconn* c, const QString& sql, RowShape shape, const std::vector<Cell>& params, const QString& action)
        : c_(c), action_(action), shape_(std::move(shape)), row_(&shape_, nullptr) {
        static std::atomic<int> counter{0};
        cursor_ = "ovaft_rows_" + std::to_string(counter.fetch_add(1));
        settle(c_, nullptr, false);
        Params p;
        p.set(params.data(), static_cast<int>(params.size()));
        const PGTransactionStatusType status = PQtransactionStatus(c_);
        // (Active, not idle, where a statement of the connection's own was
        // left unread: it is let go as this one starts.)
        const bool hold = status != PQTRANS_INTRANS && status != PQTRANS_INERROR;
        const std::string text = "DECLARE " + cursor_ + " NO SCROLL CURSOR " + (hold ? "WITH HOLD " : "") + "FOR " +
                                 numberedMarks(sql);
        Result declared(PQexecParams(c_, text.c_str(), p.count(), nullptr, p.values(), nullptr, nullptr, 0));
        check(c_, declared, action_);
        open_ = true;
        try {
            fetch();
            describe();
        } catch (...) {
            close();  // no destructor runs for a reader that was never made
            throw;
        }
    }
    ~ServerReader() override {
        if (!open_) return;
        // Not read to its end. The cursor may be gone with the transaction it
        // was opened in, and closing one that is gone would spoil a
        // transaction open now: close it only while it is there.
        settleQuietly(c_, nullptr);
        const char* values[] = {cursor_.c_str()};
        Result there(PQexecParams(c_, "SELECT 1 FROM pg_cursors WHERE name = $1", 1, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(there.get()) == PGRES_TUPLES_OK && PQntuples(there.get()) == 1) close();
    }

    bool next() override {
        if (at_ + 1 >= rows_) {
            if (!open_ || rows_ < kBatch) {
                finish();
                return false;
            }
            fetch();
            if (rows_ == 0) {
                finish();
                return false;
            }
        }
        ++at_;
        PGresult* r = result_.get();
        for (size_t i = 0; i < types_.size(); ++i) {
            const int col = sources_[i];
            cells_[i] = PQgetisnull(r, at_, col)
                            ? Cell::null()
                            : cellOf(types_[i], PQgetvalue(r, at_, col), static_cast<size_t>(PQgetlength(r, at_, col)));
        }
        ++read_;
        return true;
    }
    const BulkRow& row() const override { return row_; }
    const RowShape& shape() const override { return shape_; }
    qint64 rowsRead() const override { return read_; }

private:
    static constexpr int kBatch = 4096;

    // The row's shape from the result's columns.
    void describe() {
        int fields = PQnfields(result_.get());
        // A statement of any columns: the result names them. The rowid column
        // the server's tables keep stands for SQLite's hidden rowid and is not
        // one of the row's columns ("SELECT *" leaves it out there). It is
        // last in a table as made, but a column added later comes after it.
        if (shape_.size() == 0 && fields > 0) {
            QStringList names;
            for (int i = 0; i < fields; ++i) {
                if (std::strcmp(PQfname(result_.get(), i), "rowid") == 0) continue;
                names << QString::fromUtf8(PQfname(result_.get(), i));
                sources_.push_back(i);
            }
            shape_ = RowShape(shape_.table(), names);
        } else if (shape_.size() != fields) {
            throw DbError(action_, QStringLiteral("the statement has %1 columns, not %2").arg(fields).arg(shape_.size()));
        } else {
            for (int i = 0; i < fields; ++i) sources_.push_back(i);
        }
        cells_.resize(sources_.size());
        row_ = BulkRow(&shape_, cells_.data());
        types_.resize(sources_.size());
        for (size_t i = 0; i < sources_.size(); ++i) types_[i] = PQftype(result_.get(), sources_[i]);
    }
    void fetch() {
        settle(c_, nullptr, false);
        const std::string text = "FETCH " + std::to_string(kBatch) + " FROM " + cursor_;
        result_ = Result(PQexec(c_, text.c_str()));
        check(c_, result_, action_);
        rows_ = PQntuples(result_.get());
        at_ = -1;
    }
    // After the last row: the cursor closed.
    void finish() {
        at_ = rows_;
        if (open_) {
            settle(c_, nullptr, false);
            close();
        }
    }
    void close() {
        open_ = false;
        const std::string text = "CLOSE " + cursor_;
        PQclear(PQexec(c_, text.c_str()));
    }

    PGconn* c_;
    QString action_;
    std::string cursor_;
    bool open_ = false;
    RowShape shape_;
    std::vector<Cell> cells_;
    BulkRow row_;
    Result result_;
    std::vector<Oid> types_;
    std::vector<int> sources_;  // per cell, its column of the result
    int rows_ = 0;
    int at_ = -1;
    qint64 read_ = 0;
};

// The rows of a COPY ... TO STDOUT in text form, one line at a time, as cells.
class CopyOutRows {
public:
    CopyOutRows(PGconn* c, std::vector<Oid> types, const QString& action)
        : c_(c), types_(std::move(types)), action_(action), cells_(types_.size()) {}
    ~CopyOutRows() {
        release();
        // Read to the end whatever the caller left, so the connection can go on.
        if (!done_) {
            char* line = nullptr;
            while (PQgetCopyData(c_, &line, 0) > 0) PQfreemem(line);
            while (PGresult* r = PQgetResult(c_)) PQclear(r);
        }
    }
    CopyOutRows(const CopyOutRows&) = delete;
    CopyOutRows& operator=(const CopyOutRows&) = delete;

    // The next row's cells, or nullptr after the last one. Throws DbError.
    const Cell* next() {
        release();
        if (done_) return nullptr;
        const int n = PQgetCopyData(c_, &line_, 0);
        if (n < 0) {
            line_ = nullptr;
            done_ = true;
            std::optional<QString> why;
            if (n == -2) why = serverText(c_);
            while (PGresult* raw = PQgetResult(c_)) {
                Result r(raw);
                if (PQresultStatus(raw) != PGRES_COMMAND_OK && !why)
                    why = QString::fromUtf8(PQresultErrorMessage(raw)).trimmed();
            }
            if (why) throw DbError(action_, *why);
            return nullptr;
        }
        split(line_, static_cast<size_t>(n));
        return cells_.data();
    }

private:
    void release() {
        if (line_) PQfreemem(line_);
        line_ = nullptr;
    }

    // One line: fields between tabs, "\N" for a null, backslash escapes
    // undone in a buffer of our own (fields without one stay in the line).
    void split(char* line, size_t n) {
        if (n > 0 && line[n - 1] == '\n') --n;
        unescaped_.clear();
        unescaped_.reserve(n);
        std::vector<std::pair<size_t, size_t>>& spans = spans_;  // into unescaped_, for fields that needed it
        spans.assign(types_.size(), {std::string::npos, 0});
        size_t field = 0, at = 0;
        while (field < types_.size()) {
            if (at > n) {  // fewer fields than columns: not a line the server sends
                cells_[field++] = Cell::null();
                continue;
            }
            size_t end = at;
            bool escaped = false;
            while (end < n && line[end] != '\t') {
                if (line[end] == '\\') {
                    escaped = true;
                    ++end;
                }
                ++end;
            }
            end = std::min(end, n);
            const std::string_view raw(line + at, end - at);
            if (raw == "\\N") {
                cells_[field] = Cell::null();
            } else if (!escaped) {
                cells_[field] = cellOf(types_[field], raw.data(), raw.size());
            } else {
                const size_t from = unescaped_.size();
                unescape(raw);
                spans[field] = {from, unescaped_.size() - from};
                cells_[field] = Cell::null();  // placed below, once unescaped_ stops moving
            }
            ++field;
            at = end + 1;
        }
        for (size_t i = 0; i < spans.size(); ++i)
            if (spans[i].first != std::string::npos)
                cells_[i] = cellOf(types_[i], unescaped_.data() + spans[i].first, spans[i].second);
    }

    void unescape(std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 >= s.size()) {
                unescaped_ += s[i];
                continue;
            }
            const char e = s[++i];
            switch (e) {
            case 'b': unescaped_ += '\b'; break;
            case 'f': unescaped_ += '\f'; break;
            case 'n': unescaped_ += '\n'; break;
            case 'r': unescaped_ += '\r'; break;
            case 't': unescaped_ += '\t'; break;
            case 'v': unescaped_ += '\v'; break;
            case 'x': {
                int v = 0, k = 0;
                while (k < 2 && i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                    const char h = s[++i];
                    v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                    ++k;
                }
                if (k == 0) unescaped_ += 'x';
                else unescaped_ += static_cast<char>(v);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0', k = 1;
                    while (k < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
                        v = v * 8 + (s[++i] - '0');
                        ++k;
                    }
                    unescaped_ += static_cast<char>(v);
                } else {
                    unescaped_ += e;
                }
            }
        }
    }

    PGconn* c_;
    std::vector<Oid> types_;
    QString action_;
    std::vector<Cell> cells_;
    std::vector<std::pair<size_t, size_t>> spans_;
    std::string unescaped_;
    char* line_ = nullptr;
    bool done_ = false;
};

// Room for the server to put a whole table in storage order in memory
// rather than through files of its own, for one statement: the sort of a
// table's rows by rowid costs as much as reading them when it spills. The
// server takes only what a sort needs, so a small table costs nothing more.
class SortMemory {
public:
    explicit SortMemory(PGconn* c) : c_(c) {
        Result r(PQexec(c_, "SELECT current_setting('work_mem'), set_config('work_mem', '512MB', false) "
                            "WHERE pg_size_bytes(current_setting('work_mem')) < pg_size_bytes('512MB')"));
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) before_ = PQgetvalue(r.get(), 0, 0);
    }
    ~SortMemory() {
        // Inside a transaction that failed meanwhile, its rollback puts the setting back.
        if (before_.empty()) return;
        const char* value = before_.c_str();
        PQclear(PQexecParams(c_, "SELECT set_config('work_mem', $1, false)", 1, nullptr, &value, nullptr, nullptr, 0));
    }
    SortMemory(const SortMemory&) = delete;
    SortMemory& operator=(const SortMemory&) = delete;

private:
    PGconn* c_;
    std::string before_;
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
    std::unique_ptr<BulkWriter> inserter(const Table& table, RowShape shape, const QString& action) override {
        return std::make_unique<CopyInserter>(c_, table, std::move(shape), action);
    }

    // The rows in the order they were stored (the rowid the server's tables
    // keep), read through COPY on our connection and so in our transaction.
    qint64 copyTable(const Table& table, const QStringList& columns, const Bulk::RowEncoder& encode,
                     const std::function<void(const std::string&)>& take) override {
        constexpr size_t kPageBytes = 4 << 20;
        const QString action = QStringLiteral("Reading the table ") + table.name;
        settle(c_, nullptr, false);
        const std::string select = "SELECT " + columns.join(QStringLiteral(", ")).toStdString() + " FROM " +
                                   table.name.toStdString();
        // The server's types of the columns, for the cells' kinds.
        std::vector<Oid> types;
        {
            Result r(PQexec(c_, (select + " LIMIT 0").c_str()));
            check(c_, r, action);
            for (int i = 0; i < PQnfields(r.get()); ++i) types.push_back(PQftype(r.get(), i));
        }
        const SortMemory memory(c_);
        {
            Result r(PQexec(c_, ("COPY (" + select + " ORDER BY rowid) TO STDOUT").c_str()));
            if (PQresultStatus(r.get()) != PGRES_COPY_OUT) {
                check(c_, r, action);
                throw DbError(action, QStringLiteral("the server did not send the rows"));
            }
        }
        const RowShape shape(&table, columns);
        CopyOutRows rows(c_, std::move(types), action);
        std::string page;
        page.reserve(kPageBytes + (64 << 10));
        qint64 count = 0;
        while (const Cell* cells = rows.next()) {
            encode(BulkRow(&shape, cells), page);
            ++count;
            if (page.size() >= kPageBytes) {
                take(page);
                page.clear();
            }
        }
        if (!page.empty()) take(page);
        return count;
    }

private:
    PGconn* c_;
};

PGconn* connectionOf(Database& db) {
    const QSqlDatabase qdb = QSqlDatabase::database(db.connectionName(), false);
    if (!qdb.isValid() || !qdb.isOpen() || !qdb.driver()) return nullptr;
    const QVariant handle = qdb.driver()->handle();
    // Qt names the type by libpq's struct tag.
    if (!handle.isValid() || (std::strcmp(handle.typeName(), "PGconn*") != 0 &&
                              std::strcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.data());
}

}  // namespace

std::unique_ptr<Bulk::Engine> serverBulkEngine(Database& db) {
    PGconn* c = connectionOf(db);
    return c ? std::make_unique<ServerEngine>(c) : nullptr;
}

void settleServerBulk(Database& db, bool discard) {
    if (registered.load(std::memory_order_acquire) == 0) return;
    if (PGconn* c = connectionOf(db)) settle(c, nullptr, discard);
}

}  // namespace ovaft::data
