// Access to the program's database file: one connection per Database object,
// statements with bound parameters, rows read and written by column name
// through the column tables, transactions and key allocation.
#pragma once

#include "core/decimal.h"
#include "data/schema.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ovaft::data {

struct ResultColumns;

// A statement or connection that failed. `action` says what the program was
// doing in words a bookkeeper understands; `detail` is the engine's own text.
class DbError : public std::runtime_error {
public:
    DbError(QString action, QString detail);
    const QString& action() const { return action_; }
    const QString& detail() const { return detail_; }
    // "<action> failed: <detail>" for a message box.
    QString userText() const;

private:
    QString action_;
    QString detail_;
};

enum class OpenFailure { Missing, NotAFile, ReadOnly, NotADatabase, Other };

class OpenError : public DbError {
public:
    OpenError(OpenFailure why, QString path, QString detail);
    OpenFailure why() const { return why_; }
    const QString& path() const { return path_; }

private:
    OpenFailure why_;
    QString path_;
};

// A key counter ran out (employer and employee numbers have 4 digits).
class KeyExhausted : public DbError {
public:
    explicit KeyExhausted(QString counter);
};

// One row of a result, read by column name (any case). Texts are cut to the
// column's width; a null reads as blanks, zero or no date.
class Row {
public:
    Row() = default;
    Row(QSqlRecord record, const Table* table) : record_(std::move(record)), table_(table) {}

    bool has(const QString& column) const { return position(column) >= 0; }
    QVariant raw(const QString& column) const;

    QString text(const QString& column) const;          // cut to width, not padded
    QString padded(const QString& column, int width) const;  // cut and padded to width
    Money money(const QString& column) const;
    Rate rate(const QString& column) const;
    long long integer(const QString& column) const;
    QDate date(const QString& column) const;             // invalid QDate when null/blank
    bool flag(const QString& column) const { return isOn(text(column)); }
    // Number column in units of 10^-decimals (e.g. weeks with 3 decimals).
    long long scaled(const QString& column) const { return integer(column); }

    const QSqlRecord& record() const { return record_; }
    // The column table the row was read with, if any.
    const Table* table() const { return table_; }

private:
    friend class Database;
    Row(QSqlRecord record, const Table* table, std::shared_ptr<const ResultColumns> columns)
        : record_(std::move(record)), table_(table), columns_(std::move(columns)) {}
    static bool isOn(const QString& s) { return s == QLatin1String("Y"); }
    const Column* column(const QString& name) const;
    int position(const QString& name) const;
    QSqlRecord record_;
    const Table* table_ = nullptr;
    // Where the statement's columns are by name, shared by its rows; checked on use.
    std::shared_ptr<const ResultColumns> columns_;
};

// Column values to write, in the order they are set, converted to their
// storage form by the column table (texts cut to width).
class RowValues {
public:
    explicit RowValues(const Table& table) : table_(&table) {}
    explicit RowValues(const QString& tableName) : table_(&data::table(tableName)) {}

    RowValues& set(const QString& column, const QString& text);
    RowValues& set(const QString& column, const char* text) { return set(column, QString::fromUtf8(text)); }
    RowValues& set(const QString& column, Money amount);
    RowValues& set(const QString& column, Rate rate);
    RowValues& set(const QString& column, const QDate& date);
    RowValues& set(const QString& column, long long number);
    RowValues& set(const QString& column, int number) { return set(column, static_cast<long long>(number)); }
    RowValues& setNull(const QString& column);
    // A value already in storage form (as read from another row of the same column).
    RowValues& setStored(const QString& column, const QVariant& stored);

    const Table& table() const { return *table_; }
    const std::vector<std::pair<QString, QVariant>>& values() const { return values_; }
    bool empty() const { return values_.empty(); }

private:
    const Column& require(const QString& column, std::initializer_list<ColumnType> allowed) const;
    RowValues& put(const Column& c, QVariant v);
    const Table* table_;
    std::vector<std::pair<QString, QVariant>> values_;
    // Per column of the table: 1 + its place in values_, 0 while not set.
    std::vector<int> placeOf_;
};

// The stored values of one row as a window read it. A save compares them
// with the row as it stands then, to tell whether another seat changed it
// in the meantime; no version column is needed for that.
class LoadedRow {
public:
    LoadedRow() = default;
    // Every column the row was read with (a SELECT * gives the whole row).
    explicit LoadedRow(const Row& row);

    bool empty() const { return values_.empty(); }
    // The columns of `columns` whose stored value in `now` differs from the
    // one read here (a column not read here counts as changed).
    QStringList changedIn(const Row& now, const QStringList& columns) const;
    // After this window wrote `written` (and read the row back as `now`):
    // those columns are what the window holds now. The other columns stay
    // as first read, so a change another seat made to them is still seen.
    void refresh(const Row& now, const QStringList& written);

private:
    const Table* table_ = nullptr;
    std::unordered_map<QString, QVariant, CaseFreeHash, CaseFreeEqual> values_;
};

// What came of a save guarded by the values the window loaded.
struct GuardedSave {
    enum class Outcome {
        Saved,    // written
        Changed,  // another seat changed a compared column since: nothing written
        Gone,     // another seat deleted the row: nothing written
    } outcome = Outcome::Saved;
    QStringList changedColumns;  // Changed: the compared columns that differ
    std::optional<Row> current;  // the row as it stands now (after the write when Saved)
};

enum class SaveGuard {
    IfUnchanged,  // write only while the compared columns hold what was loaded
    Overwrite,    // write whatever the row holds now (the person chose their own values over the other seat's)
};

// The names of the columns `values` sets, in order.
QStringList columnsOf(const RowValues& values);

enum class KeyCounter { Employer, Employee };

class Transaction;

class Database {
public:
    // Opens an existing database file for reading and writing. Never creates a
    // file; a missing, read-only or unreadable file throws OpenError.
    static Database open(const QString& path);
    // Opens an existing database file for work that changes nothing (an
    // export, a printed return): the engine is told so, so the file, its
    // folder and its times stay as they are, and the file may sit on a
    // read-only medium or be held read-only by another program. Every
    // statement that would write fails. Throws OpenError like open().
    static Database openReadOnly(const QString& path);
    // Creates a new file (for the build tool, the companion and tests). On a
    // server, connects to an existing database that holds none of our tables.
    static Database create(const QString& path);
    // Whether `location` names a database on a server (a postgresql:// URL)
    // rather than a file. A password in the URL is refused: the server's
    // client library finds it in ~/.pgpass, PGPASSFILE or a service file.
    static bool isServerLocation(const QString& location);
    // `location` as it may be shown: a server URL without any password.
    static QString displayLocation(const QString& location);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    // Whether this connection is to a database server (see isServerLocation).
    bool onServer() const { return server_; }

    // Runs one statement with bound parameters; `action` names it for the user.
    void exec(const QString& sql, const QVariantList& params = {}, const QString& action = {});
    // Rows of a query; `tableName` (optional) lets rows cut texts to their widths.
    std::vector<Row> select(const QString& sql, const QVariantList& params = {}, const QString& tableName = {},
                            const QString& action = {});
    std::optional<Row> selectOne(const QString& sql, const QVariantList& params = {}, const QString& tableName = {},
                                 const QString& action = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {}, const QString& action = {});
    // Rows changed by the last exec().
    int changedRows() const { return lastChanged_; }

    void insert(const RowValues& values, const QString& action = {});
    // UPDATE <table> SET ... WHERE <where>; returns the rows changed.
    int update(const RowValues& values, const QString& where, const QVariantList& whereParams = {},
               const QString& action = {});

    bool tableExists(const QString& name);

    // Next employer or employee number, in one statement. Refuses past 9999
    // (KeyExhausted) and leaves the counter as it was.
    int allocateKey(KeyCounter counter);

    Transaction transaction();
    // Before a transaction that changes whole tables (a restore): room for
    // the changed pages, so the file engine does not write them out (and
    // sync its journal) before the commit. A server needs nothing.
    void expectLargeChange();
    // Inside a transaction: holds employee `employee` until it ends, so that
    // two seats re-totalling one employee's pay records run one after the
    // other. (The file engine lets one writer in at a time anyway.)
    void holdEmployee(int employee);

    // Inside a transaction: reads the one row of `tableName` that `where`
    // selects and keeps it from other seats until the transaction ends
    // (SELECT ... FOR UPDATE on a server; the file engine's transaction
    // already holds its only write lock).
    std::optional<Row> lockRow(const QString& tableName, const QString& where, const QVariantList& whereParams = {},
                               const QString& action = {});
    // Inside a transaction: locks the row `where` selects and tells whether
    // a save may go on: Gone, Changed (IfUnchanged and one of `compared` no
    // longer holds what `loaded` has) or Saved (nothing is written here).
    GuardedSave checkLoadedRow(const QString& tableName, const QString& where, const QVariantList& whereParams,
                               const LoadedRow& loaded, SaveGuard guard, const QStringList& compared,
                               const QString& action = {});
    // Inside a transaction: locks the row `where` selects, and writes
    // `values` into it unless it is gone or (IfUnchanged) one of the columns
    // `compared` (every column written, when empty) no longer holds what
    // `loaded` has. The caller commits on Saved.
    GuardedSave saveLoadedRow(const RowValues& values, const QString& where, const QVariantList& whereParams,
                              const LoadedRow& loaded, SaveGuard guard, const QStringList& compared = {},
                              const QString& action = {});

    // The Qt connection name (for code that needs QSqlQuery itself).
    const QString& connectionName() const { return connection_; }

private:
    friend class Transaction;
    class Statements;
    struct Statement;
    Database(QString path, QString connection);
    void close();
    // A prepared statement for `sql`, from the cache or newly prepared, run
    // with `params`; the caller reads it and then finishes it.
    Statement& run(const QString& sql, const QVariantList& params, const QString& action);
    // Drops the cached statement for `sql` (after it failed).
    void forget(const QString& sql);
    QString path_;
    QString connection_;
    bool readOnly_ = false;
    int lastChanged_ = 0;
    bool server_ = false;
    std::unique_ptr<Statements> statements_;
};

// Commits on commit(); rolls back when destroyed without it (an exception, a
// refusal), so a multi-row change is all or nothing.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(Transaction&& o) noexcept : db_(o.db_), open_(o.open_) { o.open_ = false; }
    Transaction(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database* db_;
    bool open_ = false;
};

// A read of several tables as of one moment, for work that changes nothing
// (a backup, a copy of last year's tables): every statement on the
// connection until it ends sees the same state of the database, whatever
// other seats commit meanwhile. Ends (rolls back) when destroyed.
class ReadSnapshot {
public:
    ReadSnapshot(Database& db, const QString& action);
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    ~ReadSnapshot();

private:
    Database& db_;
};

// "ORDER BY" text for a list ordered by names without regard to case, with
// the key as the last tie-breaker.
QString orderByNames(const QStringList& nameColumns, const QString& keyColumn);

// Storage form of a typed or file-read text for a column (amounts, rates,
// dates in any accepted form, numbers); nothing when the text does not fit the type.
std::optional<QVariant> storageOf(const Column& c, const QString& text);
// The text form of a stored value: amounts with 2 decimals, rates with 7,
// dates mm/dd/yyyy, texts as stored.
QString displayOf(const Column& c, const QVariant& stored);

// Creates the table `t` in `db` as the delivered database holds its tables
// (with the engine's storage order), e.g. a table rebuilt with its columns
// in another order.
void createTable(Database& db, const Table& t);

// Writes the delivered empty database at `path` (which must not exist).
void createDeliveredDatabase(const QString& path);

}  // namespace ovaft::data
