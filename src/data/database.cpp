#include "data/database.h"

#include "core/buildconstants.h"
#include "core/dates.h"
#include "core/fixedtext.h"
#include "data/bulkengine.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

namespace ovaft::data {

// ---------------------------------------------------------------- errors

DbError::DbError(QString action, QString detail)
    : std::runtime_error((action + QStringLiteral(": ") + detail).toStdString()),
      action_(std::move(action)),
      detail_(std::move(detail)) {}

QString DbError::userText() const {
    return action_ + QStringLiteral(" failed: ") + detail_;
}

static QString openFailureText(OpenFailure why) {
    switch (why) {
    case OpenFailure::Missing: return QStringLiteral("the file does not exist");
    case OpenFailure::NotAFile: return QStringLiteral("the path is not a file");
    case OpenFailure::ReadOnly: return QStringLiteral("the file or its folder is read-only");
    case OpenFailure::NotADatabase: return QStringLiteral("the file is not a database of this program");
    case OpenFailure::Other: break;
    }
    return QStringLiteral("the database could not be opened");
}

OpenError::OpenError(OpenFailure why, QString path, QString detail)
    : DbError(QStringLiteral("Opening the database ") + Database::displayLocation(path),
              detail.isEmpty() ? openFailureText(why) : openFailureText(why) + QStringLiteral(" (") + detail + u')'),
      why_(why),
      path_(std::move(path)) {}

KeyExhausted::KeyExhausted(QString counter)
    : DbError(QStringLiteral("Allocating a new ") + counter + QStringLiteral(" number"),
              QStringLiteral("all 9999 numbers have been given out; no new number can be assigned")) {}

// ---------------------------------------------------------------- rows

static const Column* columnOf(const Table* t, const QString& name) { return t ? t->find(name) : nullptr; }

const Column* Row::column(const QString& name) const { return columnOf(table_, name); }

// Where each column of a statement's result was when the statement first
// ran: a guess for the rows of later runs, checked on every use, since a
// change of the tables may move the columns of the same statement text.
struct ResultColumns {
    explicit ResultColumns(const QSqlRecord& record) : count(record.count()) {
        positions.reserve(static_cast<size_t>(count));
        // The first of two columns of one name wins, as QSqlRecord::indexOf finds it.
        for (int i = 0; i < count; ++i) positions.emplace(record.fieldName(i), i);
    }
    int count;
    std::unordered_map<QString, int, CaseFreeHash, CaseFreeEqual> positions;
};

int Row::position(const QString& name) const {
    // A name with a dot may be "table.column", which only the record resolves.
    if (columns_ && !name.contains(u'.')) {
        const auto it = columns_->positions.find(name);
        if (it != columns_->positions.end()) {
            const int i = it->second;
            if (i < record_.count() && record_.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        }
    }
    return record_.indexOf(name);
}

QVariant Row::raw(const QString& column) const {
    const int i = position(column);
    if (i < 0) throw std::logic_error(("no column " + column).toStdString());
    return record_.value(i);
}

QString Row::text(const QString& name) const {
    const QVariant v = raw(name);
    if (v.isNull()) return {};
    QString s = v.toString();
    if (const Column* c = column(name); c && c->width > 0 &&
        (c->type == ColumnType::Text || c->type == ColumnType::Flag || c->type == ColumnType::Mark)) {
        s = cutText(s, c->width);
    }
    return s;
}

QString Row::padded(const QString& name, int width) const { return padText(text(name), width); }

Money Row::money(const QString& name) const {
    const QVariant v = raw(name);
    return v.isNull() ? Money() : Money::fromUnits(v.toLongLong());
}

Rate Row::rate(const QString& name) const {
    const QVariant v = raw(name);
    return v.isNull() ? Rate() : Rate::fromUnits(v.toLongLong());
}

long long Row::integer(const QString& name) const {
    const QVariant v = raw(name);
    if (v.isNull()) return 0;
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok ? n : 0;
}

QDate Row::date(const QString& name) const {
    const QVariant v = raw(name);
    if (v.isNull()) return {};
    auto d = parseIsoDate(v.toString());
    return d ? *d : QDate();
}

// ---------------------------------------------------------------- values

const Column& RowValues::require(const QString& name, std::initializer_list<ColumnType> allowed) const {
    const Column* c = table_->find(name);
    if (!c) throw std::logic_error(("table " + table_->name + " has no column " + name).toStdString());
    for (ColumnType t : allowed)
        if (c->type == t) return *c;
    throw std::logic_error(("column " + table_->name + "." + name + " does not take this kind of value").toStdString());
}

RowValues& RowValues::put(const Column& c, QVariant v) {
    // `c` is one of the table's own columns (require/find), so its place in
    // the table says whether it was set before.
    const Column* first = table_->columns.data();
    const Column* end = first + table_->columns.size();
    const std::less<const Column*> before;
    if (!before(&c, first) && before(&c, end)) {
        if (placeOf_.empty()) placeOf_.assign(table_->columns.size(), 0);
        int& place = placeOf_[static_cast<size_t>(&c - first)];
        if (place > 0) {
            values_[static_cast<size_t>(place - 1)].second = std::move(v);
        } else {
            values_.emplace_back(c.name, std::move(v));
            place = static_cast<int>(values_.size());
        }
        return *this;
    }
    for (auto& [n, val] : values_) {
        if (n.compare(c.name, Qt::CaseInsensitive) == 0) {
            val = std::move(v);
            return *this;
        }
    }
    values_.emplace_back(c.name, std::move(v));
    return *this;
}

RowValues& RowValues::set(const QString& column, const QString& text) {
    const Column& c = require(column, {ColumnType::Text, ColumnType::Flag, ColumnType::Mark});
    return put(c, c.width > 0 ? cutText(text, c.width) : text);
}
RowValues& RowValues::set(const QString& column, Money amount) {
    return put(require(column, {ColumnType::Money}), QVariant::fromValue<qlonglong>(amount.units()));
}
RowValues& RowValues::set(const QString& column, Rate rate) {
    return put(require(column, {ColumnType::Rate}), QVariant::fromValue<qlonglong>(rate.units()));
}
RowValues& RowValues::set(const QString& column, const QDate& date) {
    const Column& c = require(column, {ColumnType::Date});
    return put(c, date.isValid() ? QVariant(formatIsoDate(date)) : QVariant());
}
RowValues& RowValues::set(const QString& column, long long number) {
    return put(require(column, {ColumnType::Int, ColumnType::Number}), QVariant::fromValue<qlonglong>(number));
}
RowValues& RowValues::setNull(const QString& column) {
    const Column* c = table_->find(column);
    if (!c) throw std::logic_error(("table " + table_->name + " has no column " + column).toStdString());
    return put(*c, QVariant());
}
RowValues& RowValues::setStored(const QString& column, const QVariant& stored) {
    const Column* c = table_->find(column);
    if (!c) throw std::logic_error(("table " + table_->name + " has no column " + column).toStdString());
    return put(*c, stored);
}

std::optional<QVariant> storageOf(const Column& c, const QString& text) {
    const QString t = text.trimmed();
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::Flag:
    case ColumnType::Mark:
        return QVariant(c.width > 0 ? cutText(text, c.width) : text);
    case ColumnType::Money: {
        auto m = Money::parse(t);
        if (!m) return std::nullopt;
        return QVariant::fromValue<qlonglong>(m->units());
    }
    case ColumnType::Rate: {
        auto r = Rate::parse(t);
        if (!r) return std::nullopt;
        return QVariant::fromValue<qlonglong>(r->units());
    }
    case ColumnType::Date: {
        if (t.isEmpty()) return QVariant();
        auto d = parseAnyDate(t);
        if (!d) return std::nullopt;
        return QVariant(formatIsoDate(*d));
    }
    case ColumnType::Int: {
        if (t.isEmpty()) return QVariant::fromValue<qlonglong>(0);
        bool ok = false;
        const long long n = t.toLongLong(&ok);
        if (!ok) return std::nullopt;
        return QVariant::fromValue<qlonglong>(n);
    }
    case ColumnType::Number: {
        auto v = detail::parseScaled(t, c.decimals);
        if (!v) return std::nullopt;
        return QVariant::fromValue<qlonglong>(static_cast<long long>(*v));
    }
    }
    return std::nullopt;
}

QString displayOf(const Column& c, const QVariant& stored) {
    switch (c.type) {
    case ColumnType::Money: return Money::fromUnits(stored.isNull() ? 0 : stored.toLongLong()).toString(2);
    case ColumnType::Rate: return Rate::fromUnits(stored.isNull() ? 0 : stored.toLongLong()).toString(Rate::kScale);
    case ColumnType::Number:
        return detail::formatScaled(stored.isNull() ? 0 : stored.toLongLong(), c.decimals, c.decimals);
    case ColumnType::Int: return QString::number(stored.isNull() ? 0 : stored.toLongLong());
    case ColumnType::Date: {
        if (stored.isNull()) return {};
        auto d = parseIsoDate(stored.toString());
        return d ? formatLongDate(*d) : QString();
    }
    default: return stored.isNull() ? QString() : stored.toString();
    }
}

// ---------------------------------------------------------------- loaded rows

namespace {

// A stored value as two reads of it compare: engines hand the same column
// back as differently typed variants, and a null reads as blanks or zero.
QVariant comparable(const Table* t, const QString& column, const QVariant& v) {
    const Column* c = columnOf(t, column);
    const bool numeric = c && (c->type == ColumnType::Money || c->type == ColumnType::Rate ||
                               c->type == ColumnType::Int || c->type == ColumnType::Number);
    if (numeric) return QVariant::fromValue<qlonglong>(v.isNull() ? 0 : v.toLongLong());
    return QVariant(v.isNull() ? QString() : v.toString());
}

}  // namespace

LoadedRow::LoadedRow(const Row& row) : table_(row.table()) {
    const QSqlRecord& r = row.record();
    for (int i = 0; i < r.count(); ++i) {
        const QString name = r.fieldName(i);
        values_.emplace(name, comparable(table_, name, r.value(i)));
    }
}

QStringList LoadedRow::changedIn(const Row& now, const QStringList& columns) const {
    QStringList changed;
    for (const QString& column : columns) {
        const auto it = values_.find(column);
        if (it == values_.end() || !now.has(column) ||
            comparable(table_, column, now.raw(column)) != it->second)
            changed << column;
    }
    return changed;
}

void LoadedRow::refresh(const Row& now, const QStringList& written) {
    if (!table_) table_ = now.table();
    for (const QString& column : written)
        if (now.has(column)) values_[column] = comparable(table_, column, now.raw(column));
}

QStringList columnsOf(const RowValues& values) {
    QStringList names;
    for (const auto& [name, value] : values.values()) names << name;
    return names;
}

// ---------------------------------------------------------------- database

static QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ovaft-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

enum class OpenMode { Create, ReadWrite, ReadOnly };

static QSqlDatabase connect(const QString& path, const QString& name, OpenMode mode) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (mode == OpenMode::Create) {
        db.setDatabaseName(path);
    } else {
        // mode=rw: SQLite would otherwise create a missing file; mode=ro opens
        // it without ever taking a write lock or making a journal beside it.
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(mode == OpenMode::ReadOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(mode == OpenMode::ReadOnly
                                 ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                 : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    return db;
}

static QString busyText() {
    return QStringLiteral("the database is busy: another user is changing it. Wait a moment and try again.");
}

// What a failed statement says to the user. Another seat holding the rows
// past the wait (SQLite's busy timeout, the server's lock timeout) is said in
// words rather than as the engine's code.
static QString failureText(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes; lock_not_available.
    const bool busy = code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("261") ||
                      code == QLatin1String("517") || code == QLatin1String("262") || code == QLatin1String("55P03");
    return busy ? busyText() : e.text();
}

// ---------------------------------------------------------------- server databases

bool Database::isServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Database::displayLocation(const QString& location) {
    if (!isServerLocation(location)) return location;
    QUrl url(location);
    url.setPassword(QString());
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString(QUrl::RemovePassword);
}

// The URL's parts as the driver takes them; everything in the query (host for
// a socket folder, sslmode, service, ...) goes to the client library as it is.
static QSqlDatabase connectServer(const QString& location, const QString& name) {
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) throw OpenError(OpenFailure::Other, location, QStringLiteral("the URL is not valid"));
    const QUrlQuery query(url);
    if (!url.password().isEmpty() || query.hasQueryItem(QStringLiteral("password")))
        throw OpenError(OpenFailure::Other, location,
                        QStringLiteral("a password is not taken in the URL; put it in ~/.pgpass, the file "
                                       "PGPASSFILE names, or a service file"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw OpenError(OpenFailure::Other, location,
                        QStringLiteral("the PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql)"));
    }
    if (!url.host().isEmpty()) db.setHostName(url.host());
    if (url.port() > 0) db.setPort(url.port());
    if (!url.userName().isEmpty()) db.setUserName(url.userName());
    const QString database = url.path().mid(1);
    if (!database.isEmpty()) db.setDatabaseName(database);
    QStringList options;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("user")) db.setUserName(value);
        else if (key == QLatin1String("dbname")) db.setDatabaseName(value);
        else if (key == QLatin1String("port")) db.setPort(value.toInt());
        else if (key == QLatin1String("host")) db.setHostName(value);
        else options << key + QLatin1Char('=') + value;
    }
    // Several seats: a lock held by another seat is waited for a while, not forever.
    options << QStringLiteral("options='-c lock_timeout=10000'");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return db;
}

static void dropConnection(QSqlDatabase& db, const QString& name) {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

static Database openServer(const QString& location, const QString& name, bool create,
                           const std::function<Database(const QString&, const QString&)>& make) {
    {
        QSqlDatabase db = connectServer(location, name);
        if (!db.open()) {
            // The server's reason, which never holds the password.
            const QString why = db.lastError().databaseText().trimmed().isEmpty() ? db.lastError().text()
                                                                                   : db.lastError().databaseText();
            dropConnection(db, name);
            throw OpenError(OpenFailure::Other, location, why.trimmed());
        }
        QSqlQuery probe(db);
        // Names as the server folds unquoted identifiers.
        QStringList ours;
        for (const Table& t : allTables()) ours << QLatin1Char('\'') + t.name.toLower() + QLatin1Char('\'');
        const QString sql = QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                           "current_schema() AND table_name IN (%1)")
                                .arg(ours.join(QLatin1Char(',')));
        if (!probe.exec(sql) || !probe.next()) {
            const QString why = probe.lastError().text();
            probe = QSqlQuery();
            dropConnection(db, name);
            throw OpenError(OpenFailure::NotADatabase, location, why);
        }
        const int present = probe.value(0).toInt();
        probe = QSqlQuery();
        if (create && present > 0) {
            dropConnection(db, name);
            throw DbError(QStringLiteral("Creating the database ") + Database::displayLocation(location),
                          QStringLiteral("the database already holds tables of this program"));
        }
        if (!create && present == 0) {
            dropConnection(db, name);
            throw OpenError(OpenFailure::NotADatabase, location,
                            QStringLiteral("the database holds none of this program's tables"));
        }
    }
    return make(location, name);
}

// Opens the connection `name` on an existing file and makes sure it is a
// database; a read-write open also makes sure the engine can write it.
static void openExisting(const QString& path, const QString& name, OpenMode mode) {
    const QFileInfo info(path);
    if (!info.exists()) throw OpenError(OpenFailure::Missing, path, {});
    if (!info.isFile()) throw OpenError(OpenFailure::NotAFile, path, {});
    // The owner's write permission is the file's read-only flag; checked by bits
    // so that it holds for every user, the administrator included.
    if (mode == OpenMode::ReadWrite &&
        (!(info.permissions() & QFileDevice::WriteOwner) || !QFileInfo(info.absolutePath()).isWritable())) {
        throw OpenError(OpenFailure::ReadOnly, path, {});
    }
    QSqlDatabase db = connect(path, name, mode);
    const auto fail = [&](OpenFailure why, const QString& detail) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw OpenError(why, path, detail);
    };
    if (!db.open()) fail(OpenFailure::Other, db.lastError().text());
    QString why;
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            why = probe.lastError().text();
        } else if (mode == OpenMode::ReadWrite &&
                   // A file the engine can only read (a read-only mount, say) fails here.
                   (!probe.exec(QStringLiteral("BEGIN IMMEDIATE")) || !probe.exec(QStringLiteral("ROLLBACK")))) {
            // Another seat writing past the busy wait is not a read-only file.
            const QString detail = failureText(probe.lastError());
            probe = QSqlQuery();
            fail(detail == busyText() ? OpenFailure::Other : OpenFailure::ReadOnly, detail);
        }
    }
    if (!why.isEmpty()) fail(OpenFailure::NotADatabase, why);
}

Database Database::open(const QString& path) {
    if (isServerLocation(path))
        return openServer(path, newConnectionName(), false,
                          [](const QString& p, const QString& n) { return Database(p, n); });
    const QString name = newConnectionName();
    openExisting(path, name, OpenMode::ReadWrite);
    return Database(path, name);
}

Database Database::openReadOnly(const QString& path) {
    // A server database has no read-only file; the work that changes nothing runs as usual.
    if (isServerLocation(path)) return open(path);
    const QString name = newConnectionName();
    openExisting(path, name, OpenMode::ReadOnly);
    Database opened(path, name);
    opened.readOnly_ = true;
    return opened;
}

Database Database::create(const QString& path) {
    if (isServerLocation(path))
        return openServer(path, newConnectionName(), true,
                          [](const QString& p, const QString& n) { return Database(p, n); });
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("Creating the database ") + path,
                                               QStringLiteral("the file already exists"));
    const QString name = newConnectionName();
    {
        QSqlDatabase db = connect(path, name, OpenMode::Create);
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(QStringLiteral("Creating the database ") + path, why);
        }
    }
    return Database(path, name);
}

// ---------------------------------------------------------------- prepared statements

struct Database::Statement {
    Statement(QString text, const QSqlDatabase& db) : sql(std::move(text)), query(db) {}

    // The column positions for a result of this statement, kept from run to run.
    const std::shared_ptr<const ResultColumns>& columnsOf(const QSqlRecord& record) {
        if (!columns || columns->count != record.count()) columns = std::make_shared<const ResultColumns>(record);
        return columns;
    }

    QString sql;
    QSqlQuery query;
    std::shared_ptr<const ResultColumns> columns;
};

// The prepared statements of one connection by their text, the most recently
// used first. Preparing costs more than running a short statement, and the
// program runs the same few texts over and over. Every statement is finished
// after use, so a cached one holds no lock and no rows.
class Database::Statements {
public:
    static constexpr int kCapacity = 64;

    // The statement for `sql`, made the most recent; nullptr when not cached.
    Statement* find(const QString& sql) {
        const auto it = bySql_.find(sql);
        if (it == bySql_.end()) return nullptr;
        lru_.splice(lru_.begin(), lru_, it.value());
        return &lru_.front();
    }

    // Prepares `sql` and keeps it; a statement that does not prepare is not kept.
    Statement& prepare(const QString& sql, const QSqlDatabase& db, const QString& action) {
        lru_.emplace_front(sql, db);
        QSqlQuery& q = lru_.front().query;
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            const QString why = q.lastError().text();
            lru_.pop_front();
            throw DbError(action, why);
        }
        bySql_.insert(sql, lru_.begin());
        if (lru_.size() > static_cast<size_t>(kCapacity)) {
            bySql_.remove(lru_.back().sql);
            lru_.pop_back();
        }
        return lru_.front();
    }

    // A statement run once and not kept (see cacheable()); it lives until the next one.
    Statement& prepareOnce(const QString& sql, const QSqlDatabase& db, const QString& action) {
        once_.reset();
        once_.emplace(sql, db);
        QSqlQuery& q = once_->query;
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            const QString why = q.lastError().text();
            once_.reset();
            throw DbError(action, why);
        }
        return *once_;
    }

    // A statement the engine cannot prepare (a server prepares only queries
    // and row changes), run from its text.
    Statement& direct(const QString& sql, const QSqlDatabase& db) {
        once_.reset();
        once_.emplace(sql, db);
        once_->query.setForwardOnly(true);
        return *once_;
    }

    void remove(const QString& sql) {
        const auto it = bySql_.find(sql);
        if (it == bySql_.end()) return;
        lru_.erase(it.value());
        bySql_.erase(it);
    }

    int size() const { return static_cast<int>(lru_.size()); }

private:
    std::list<Statement> lru_;
    QHash<QString, std::list<Statement>::iterator> bySql_;
    std::optional<Statement> once_;
};

// Whether a statement may be kept prepared. The engine prepares a kept
// statement again by itself after a change of the tables, and a "*" may then
// stand for more columns than the driver made room for when it was first
// run; so only statements whose result columns are fixed by their text are
// kept ("count(*)" is fixed; any other "*" counts as a star, to be safe).
static bool cacheable(const QString& sql) {
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1)) {
        if (i > 0 && i + 1 < sql.size() && sql[i - 1] == u'(' && sql[i + 1] == u')') continue;
        return false;
    }
    return true;
}

namespace {

// Finishes a statement however its reading ends.
class Finished {
public:
    explicit Finished(QSqlQuery& q) : q_(q) {}
    ~Finished() { q_.finish(); }
    Finished(const Finished&) = delete;
    Finished& operator=(const Finished&) = delete;

private:
    QSqlQuery& q_;
};

}  // namespace

Database::Database(QString path, QString connection)
    : path_(std::move(path)),
      connection_(std::move(connection)),
      server_(QSqlDatabase::database(connection_, false).driverName() == QLatin1String("QPSQL")) {}

Database::Database(Database&& o) noexcept
    : path_(std::move(o.path_)),
      connection_(std::move(o.connection_)),
      readOnly_(o.readOnly_),
      lastChanged_(o.lastChanged_),
      server_(o.server_),
      statements_(std::move(o.statements_)) {
    o.connection_.clear();
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        path_ = std::move(o.path_);
        connection_ = std::move(o.connection_);
        readOnly_ = o.readOnly_;
        lastChanged_ = o.lastChanged_;
        server_ = o.server_;
        statements_ = std::move(o.statements_);
        o.connection_.clear();
    }
    return *this;
}

Database::~Database() { close(); }

void Database::close() {
    // The statements belong to the connection and go before it.
    statements_.reset();
    if (connection_.isEmpty()) return;
    if (server_) settleServerBulk(*this, true);
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

static QString describe(const QString& action, const QString& sql) {
    if (!action.isEmpty()) return action;
    return QStringLiteral("The database statement \"") + sql.left(60) + QStringLiteral("\"");
}

// Whether a server prepares `sql`: only queries and row changes.
static bool serverPreparable(const QString& sql) {
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    static const QStringList kinds = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                      QStringLiteral("DELETE"), QStringLiteral("WITH"), QStringLiteral("VALUES")};
    return kinds.contains(head);
}

Database::Statement& Database::run(const QString& sql, const QVariantList& params, const QString& action) {
    if (connection_.isEmpty()) throw DbError(describe(action, sql), QStringLiteral("the database is not open"));
    if (server_) settleServerBulk(*this, sql == QLatin1String("ROLLBACK"));
    if (!statements_) statements_ = std::make_unique<Statements>();
    if (server_ && params.isEmpty() && !serverPreparable(sql)) {
        Statement& st = statements_->direct(sql, QSqlDatabase::database(connection_, false));
        if (!st.query.exec(sql)) throw DbError(describe(action, sql), failureText(st.query.lastError()));
        return st;
    }
    Statement* st = statements_->find(sql);
    // Values bound on an earlier run stay bound; a run with fewer of them
    // starts from a fresh statement so that none is left over.
    if (st && st->query.boundValues().size() > params.size()) {
        statements_->remove(sql);
        st = nullptr;
    }
    if (!st) {
        const QSqlDatabase db = QSqlDatabase::database(connection_, false);
        st = cacheable(sql) ? &statements_->prepare(sql, db, describe(action, sql))
                            : &statements_->prepareOnce(sql, db, describe(action, sql));
    }
    QSqlQuery& q = st->query;
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) {
        const QString why = failureText(q.lastError());
        forget(sql);
        throw DbError(describe(action, sql), why);
    }
    return *st;
}

void Database::forget(const QString& sql) {
    if (statements_) statements_->remove(sql);
}

void Database::exec(const QString& sql, const QVariantList& params, const QString& action) {
    QSqlQuery& q = run(sql, params, action).query;
    Finished done(q);
    lastChanged_ = q.numRowsAffected();
}

// The server's driver hands a positive 64-bit number back unsigned; every
// number of ours is signed (an amount may be negative), as the file gives it.
static QVariant signedNumber(const QVariant& v) {
    return v.typeId() == QMetaType::ULongLong ? QVariant::fromValue(static_cast<qlonglong>(v.toULongLong())) : v;
}
static QSqlRecord signedNumbers(QSqlRecord r) {
    for (int i = 0; i < r.count(); ++i)
        if (r.value(i).typeId() == QMetaType::ULongLong) r.setValue(i, signedNumber(r.value(i)));
    return r;
}

std::vector<Row> Database::select(const QString& sql, const QVariantList& params, const QString& tableName,
                                  const QString& action) {
    const Table* t = tableName.isEmpty() ? nullptr : findTable(tableName);
    Statement& st = run(sql, params, action);
    QSqlQuery& q = st.query;
    std::vector<Row> rows;
    QString failure;
    {
        Finished done(q);
        if (q.next()) {
            QSqlRecord first = server_ ? signedNumbers(q.record()) : q.record();
            std::shared_ptr<const ResultColumns> columns = st.columnsOf(first);
            rows.push_back(Row(std::move(first), t, columns));
            while (q.next()) rows.push_back(Row(server_ ? signedNumbers(q.record()) : q.record(), t, columns));
        }
        if (q.lastError().isValid()) failure = q.lastError().text();
    }
    if (!failure.isEmpty()) {
        forget(sql);
        throw DbError(describe(action, sql), failure);
    }
    return rows;
}

std::optional<Row> Database::selectOne(const QString& sql, const QVariantList& params, const QString& tableName,
                                       const QString& action) {
    const Table* t = tableName.isEmpty() ? nullptr : findTable(tableName);
    Statement& st = run(sql, params, action);
    QSqlQuery& q = st.query;
    std::optional<Row> row;
    QString failure;
    {
        Finished done(q);
        if (q.next()) {
            QSqlRecord record = server_ ? signedNumbers(q.record()) : q.record();
            std::shared_ptr<const ResultColumns> columns = st.columnsOf(record);
            row = Row(std::move(record), t, std::move(columns));
        } else if (q.lastError().isValid()) {
            failure = q.lastError().text();
        }
    }
    if (!failure.isEmpty()) {
        forget(sql);
        throw DbError(describe(action, sql), failure);
    }
    return row;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, const QString& action) {
    QSqlQuery& q = run(sql, params, action).query;
    Finished done(q);
    if (q.next()) return server_ ? signedNumber(q.value(0)) : q.value(0);
    return {};
}

void Database::insert(const RowValues& values, const QString& action) {
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const auto& [n, v] : values.values()) {
        names << n;
        marks << QStringLiteral("?");
        params << v;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + values.table().name + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    exec(sql, params, action.isEmpty() ? QStringLiteral("Adding a row to ") + values.table().name : action);
}

int Database::update(const RowValues& values, const QString& where, const QVariantList& whereParams,
                     const QString& action) {
    if (values.empty()) return 0;
    QStringList sets;
    QVariantList params;
    for (const auto& [n, v] : values.values()) {
        sets << n + QStringLiteral(" = ?");
        params << v;
    }
    params << whereParams;
    QString sql = QStringLiteral("UPDATE ") + values.table().name + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    exec(sql, params, action.isEmpty() ? QStringLiteral("Saving ") + values.table().name : action);
    return lastChanged_;
}

bool Database::tableExists(const QString& name) {
    if (onServer())
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() AND table_name = lower(?)"),
                      {name})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {name})
               .toInt() > 0;
}

int Database::allocateKey(KeyCounter counter) {
    const QString column = counter == KeyCounter::Employer ? QStringLiteral("NextRNO") : QStringLiteral("NextENo");
    const QString what = counter == KeyCounter::Employer ? QStringLiteral("employer") : QStringLiteral("employee");
    const QString action = QStringLiteral("Allocating a new ") + what + QStringLiteral(" number");
    // The counter can lag behind the numbers in use (an older NextID row
    // restored or carried over): a number a row still holds is passed over and
    // stays used, so a new row never shares its key with another one.
    const QString inUse = counter == KeyCounter::Employer
                              ? QStringLiteral("SELECT count(*) FROM ER WHERE RNO = ?")
                              : QStringLiteral("SELECT (SELECT count(*) FROM EE WHERE EENO = ?) + "
                                               "(SELECT count(*) FROM PR WHERE EENO = ?)");
    for (;;) {
        const QVariant next = scalar(QStringLiteral("UPDATE NextID SET %1 = COALESCE(%1, 0) + 1 "
                                                    "WHERE COALESCE(%1, 0) < 9999 RETURNING %1")
                                         .arg(column),
                                     {}, action);
        if (!next.isValid() || next.isNull()) break;
        const int key = next.toInt();
        QVariantList params{key};
        if (counter == KeyCounter::Employee) params << key;
        if (scalar(inUse, params, action).toInt() == 0) return key;
    }
    const QVariant rows = scalar(QStringLiteral("SELECT count(*) FROM NextID"), {}, action);
    if (rows.toInt() == 0) throw DbError(action, QStringLiteral("the NextID table has no row"));
    throw KeyExhausted(what);
}

std::optional<Row> Database::lockRow(const QString& tableName, const QString& where, const QVariantList& whereParams,
                                     const QString& action) {
    QString sql = QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE ") + where;
    if (server_) sql += QStringLiteral(" FOR UPDATE");
    return selectOne(sql, whereParams, tableName, action.isEmpty() ? QStringLiteral("Reading ") + tableName : action);
}

GuardedSave Database::checkLoadedRow(const QString& tableName, const QString& where, const QVariantList& whereParams,
                                     const LoadedRow& loaded, SaveGuard guard, const QStringList& compared,
                                     const QString& action) {
    GuardedSave result;
    result.current = lockRow(tableName, where, whereParams, action);
    if (!result.current) {
        result.outcome = GuardedSave::Outcome::Gone;
    } else if (guard == SaveGuard::IfUnchanged) {
        result.changedColumns = loaded.changedIn(*result.current, compared);
        if (!result.changedColumns.isEmpty()) result.outcome = GuardedSave::Outcome::Changed;
    }
    return result;
}

GuardedSave Database::saveLoadedRow(const RowValues& values, const QString& where, const QVariantList& whereParams,
                                    const LoadedRow& loaded, SaveGuard guard, const QStringList& compared,
                                    const QString& action) {
    const QString& tableName = values.table().name;
    GuardedSave result = checkLoadedRow(tableName, where, whereParams, loaded, guard,
                                        compared.isEmpty() ? columnsOf(values) : compared, action);
    if (result.outcome != GuardedSave::Outcome::Saved) return result;
    update(values, where, whereParams, action);
    // The row as written, so the window holds the stored form of its values.
    result.current = selectOne(QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE ") + where,
                               whereParams, tableName, action);
    return result;
}

Transaction Database::transaction() { return Transaction(*this); }

void Database::holdEmployee(int employee) {
    if (server_)
        exec(QStringLiteral("SELECT EENO FROM EE WHERE EENO = ? FOR UPDATE"), {employee},
             QStringLiteral("Reserving the employee's pay records"));
}

void Database::expectLargeChange() {
    if (!server_) exec(QStringLiteral("PRAGMA cache_size = -262144"));
}

Transaction::Transaction(Database& db) : db_(&db) {
    // SQLite takes the write lock at once, so two writers never deadlock half-way.
    db_->exec(db_->onServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {},
              QStringLiteral("Starting a database transaction"));
    open_ = true;
}

Transaction::~Transaction() {
    if (open_) {
        try {
            db_->exec(QStringLiteral("ROLLBACK"), {}, QStringLiteral("Undoing an unfinished change"));
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (!open_) return;
    db_->exec(QStringLiteral("COMMIT"), {}, QStringLiteral("Saving the change"));
    open_ = false;
}

ReadSnapshot::ReadSnapshot(Database& db, const QString& action) : db_(db) {
    // The file engine keeps its read lock, and so one state, from the first
    // read to the end of the transaction; a server's plain transaction would
    // let each statement see what was committed just before it.
    db_.exec(db_.onServer() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY") : QStringLiteral("BEGIN"),
             {}, action);
}

ReadSnapshot::~ReadSnapshot() {
    try {
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

QString orderByNames(const QStringList& nameColumns, const QString& keyColumn) {
    QStringList parts;
    for (const QString& c : nameColumns) parts << c + QStringLiteral(" COLLATE NOCASE");
    parts << keyColumn;
    return QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- delivered database

void createTable(Database& db, const Table& t) {
    db.exec(db.onServer() ? createServerTableSql(t) : createTableSql(t), {}, QStringLiteral("Creating table ") + t.name);
}

void createDeliveredDatabase(const QString& path) {
    Database db = Database::create(path);
    Transaction tx = db.transaction();
    if (db.onServer()) {
        // Our statements say COLLATE NOCASE and IFNULL as SQLite does; the
        // server's database gets a collation and a function of those names,
        // so each statement has one text on both engines.
        db.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS nocase (provider = icu, "
                               "locale = 'und-u-ks-level2', deterministic = false)"),
                {}, QStringLiteral("Creating the case-free order"));
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ifnull(anyelement, anyelement) RETURNS anyelement "
                               "LANGUAGE sql IMMUTABLE AS 'SELECT COALESCE($1, $2)'"),
                {}, QStringLiteral("Creating the function IFNULL"));
    }
    for (const Table& t : allTables()) createTable(db, t);

    RowValues next(table(QStringLiteral("NextID")));
    next.set(QStringLiteral("NextRNO"), 0LL)
        .set(QStringLiteral("NextENo"), 0LL)
        .set(QStringLiteral("cfgstatus"), QStringLiteral("0"))
        .set(QStringLiteral("versionid"), QString::fromLatin1(build::kDatabaseVersion))
        .set(QStringLiteral("screensize"), QStringLiteral("0"))
        .set(QStringLiteral("Erseq"), QStringLiteral("A"))
        .set(QStringLiteral("Eeseq"), QStringLiteral("A"))
        .set(QStringLiteral("Prseq"), QStringLiteral("O"));
    db.insert(next);

    const Table& qtrst = table(QStringLiteral("QTRST"));
    for (const StateName& s : states()) {
        RowValues row(qtrst);
        row.set(QStringLiteral("ST_STATE"), QString::fromLatin1(s.code));
        row.set(QStringLiteral("ST_NAME"), QString::fromLatin1(s.name));
        for (const Column& c : qtrst.columns) {
            if (c.type == ColumnType::Flag) row.set(c.name, QStringLiteral("N"));
        }
        // No state's own form comes with the program (SUPPORT "N"); whether a
        // state takes the generic wage listings is not known here, so Form 9413
        // and 9416 are "possibly accepted" ("*") rather than refused outright.
        // SPECIAL and TOTAL_W are read by nothing that decides; "*" says unknown.
        row.set(QStringLiteral("SUPPORT"), QStringLiteral("N"));
        for (const char* unknown : {"SPECIAL", "FORM9413", "FORM9416", "TOTAL_W"})
            row.set(QString::fromLatin1(unknown), QStringLiteral("*"));
        db.insert(row);
    }
    tx.commit();
}

}  // namespace ovaft::data
