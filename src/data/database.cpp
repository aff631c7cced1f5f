#include "data/database.h"

#include "core/buildconstants.h"
#include "core/dates.h"
#include "core/fixedtext.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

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
    : DbError(QStringLiteral("Opening the database ") + path,
              detail.isEmpty() ? openFailureText(why) : openFailureText(why) + QStringLiteral(" (") + detail + u')'),
      why_(why),
      path_(std::move(path)) {}

KeyExhausted::KeyExhausted(QString counter)
    : DbError(QStringLiteral("Allocating a new ") + counter + QStringLiteral(" number"),
              QStringLiteral("all 9999 numbers have been given out; no new number can be assigned")) {}

// ---------------------------------------------------------------- rows

static const Column* columnOf(const Table* t, const QString& name) { return t ? t->find(name) : nullptr; }

const Column* Row::column(const QString& name) const { return columnOf(table_, name); }

QVariant Row::raw(const QString& column) const {
    const int i = record_.indexOf(column);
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

// ---------------------------------------------------------------- database

static QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ovaft-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

static QSqlDatabase connect(const QString& path, const QString& name, bool create) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (create) {
        db.setDatabaseName(path);
    } else {
        // mode=rw: SQLite would otherwise create a missing file.
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    return db;
}

Database Database::open(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw OpenError(OpenFailure::Missing, path, {});
    if (!info.isFile()) throw OpenError(OpenFailure::NotAFile, path, {});
    // The owner's write permission is the file's read-only flag; checked by bits
    // so that it holds for every user, the administrator included.
    if (!(info.permissions() & QFileDevice::WriteOwner) ||
        !QFileInfo(info.absolutePath()).isWritable()) {
        throw OpenError(OpenFailure::ReadOnly, path, {});
    }
    const QString name = newConnectionName();
    {
        QSqlDatabase db = connect(path, name, false);
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw OpenError(OpenFailure::Other, path, why);
        }
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QString why = probe.lastError().text();
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw OpenError(OpenFailure::NotADatabase, path, why);
        }
        // A file the engine can only read (a read-only mount, say) fails here.
        if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE")) || !probe.exec(QStringLiteral("ROLLBACK"))) {
            const QString why = probe.lastError().text();
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw OpenError(OpenFailure::ReadOnly, path, why);
        }
    }
    return Database(path, name);
}

Database Database::create(const QString& path) {
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("Creating the database ") + path,
                                               QStringLiteral("the file already exists"));
    const QString name = newConnectionName();
    {
        QSqlDatabase db = connect(path, name, true);
        if (!db.open()) {
            const QString why = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(QStringLiteral("Creating the database ") + path, why);
        }
    }
    return Database(path, name);
}

Database::Database(Database&& o) noexcept
    : path_(std::move(o.path_)), connection_(std::move(o.connection_)), lastChanged_(o.lastChanged_) {
    o.connection_.clear();
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        path_ = std::move(o.path_);
        connection_ = std::move(o.connection_);
        lastChanged_ = o.lastChanged_;
        o.connection_.clear();
    }
    return *this;
}

Database::~Database() { close(); }

void Database::close() {
    if (connection_.isEmpty()) return;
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

static QSqlQuery run(const QString& connection, const QString& sql, const QVariantList& params,
                     const QString& action) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw DbError(describe(action, sql), q.lastError().text());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw DbError(describe(action, sql), q.lastError().text());
    return q;
}

void Database::exec(const QString& sql, const QVariantList& params, const QString& action) {
    QSqlQuery q = run(connection_, sql, params, action);
    lastChanged_ = q.numRowsAffected();
}

std::vector<Row> Database::select(const QString& sql, const QVariantList& params, const QString& tableName,
                                  const QString& action) {
    QSqlQuery q = run(connection_, sql, params, action);
    const Table* t = tableName.isEmpty() ? nullptr : findTable(tableName);
    std::vector<Row> rows;
    while (q.next()) rows.emplace_back(q.record(), t);
    if (q.lastError().isValid()) throw DbError(describe(action, sql), q.lastError().text());
    return rows;
}

std::optional<Row> Database::selectOne(const QString& sql, const QVariantList& params, const QString& tableName,
                                       const QString& action) {
    QSqlQuery q = run(connection_, sql, params, action);
    const Table* t = tableName.isEmpty() ? nullptr : findTable(tableName);
    if (q.next()) return Row(q.record(), t);
    if (q.lastError().isValid()) throw DbError(describe(action, sql), q.lastError().text());
    return std::nullopt;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, const QString& action) {
    QSqlQuery q = run(connection_, sql, params, action);
    if (q.next()) return q.value(0);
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
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {name})
               .toInt() > 0;
}

int Database::allocateKey(KeyCounter counter) {
    const QString column = counter == KeyCounter::Employer ? QStringLiteral("NextRNO") : QStringLiteral("NextENo");
    const QString what = counter == KeyCounter::Employer ? QStringLiteral("employer") : QStringLiteral("employee");
    const QString action = QStringLiteral("Allocating a new ") + what + QStringLiteral(" number");
    const QVariant next = scalar(QStringLiteral("UPDATE NextID SET %1 = COALESCE(%1, 0) + 1 "
                                                "WHERE COALESCE(%1, 0) < 9999 RETURNING %1")
                                     .arg(column),
                                 {}, action);
    if (next.isValid() && !next.isNull()) return next.toInt();
    const QVariant rows = scalar(QStringLiteral("SELECT count(*) FROM NextID"), {}, action);
    if (rows.toInt() == 0) throw DbError(action, QStringLiteral("the NextID table has no row"));
    throw KeyExhausted(what);
}

Transaction Database::transaction() { return Transaction(*this); }

Transaction::Transaction(Database& db) : db_(&db) {
    db_->exec(QStringLiteral("BEGIN IMMEDIATE"), {}, QStringLiteral("Starting a database transaction"));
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

QString orderByNames(const QStringList& nameColumns, const QString& keyColumn) {
    QStringList parts;
    for (const QString& c : nameColumns) parts << c + QStringLiteral(" COLLATE NOCASE");
    parts << keyColumn;
    return QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- delivered database

void createDeliveredDatabase(const QString& path) {
    Database db = Database::create(path);
    Transaction tx = db.transaction();
    for (const Table& t : allTables()) db.exec(createTableSql(t), {}, QStringLiteral("Creating table ") + t.name);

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
        db.insert(row);
    }
    tx.commit();
}

}  // namespace ovaft::data
