#include "interchange/csv/csvexport.h"

#include "interchange/csv/csvfile.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDatabase>
#include <QSqlError>

namespace ovaft::csv {

namespace {

bool hasColumn(const data::Table& t, const char* name) { return t.find(QString::fromLatin1(name)) != nullptr; }

// The condition that keeps one employer's rows of a table, or nothing when the
// table has no way to tell.
std::optional<QString> employerCondition(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral("RNO = ?");
    for (const char* c : {"ERNO", "F941_ERNO", "C941_ERNO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" = ?");
    for (const char* c : {"EENO", "PDEENO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" IN (SELECT EENO FROM EE WHERE ERNO = ?)");
    return std::nullopt;
}

std::optional<QString> employeeCondition(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral("RNO IN (SELECT ERNO FROM EE WHERE EENO = ?)");
    for (const char* c : {"EENO", "PDEENO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" = ?");
    return std::nullopt;
}

QString orderOf(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral(" ORDER BY RNO");
    if (t.name == QLatin1String("EE")) return QStringLiteral(" ORDER BY EENO");
    if (t.name == QLatin1String("PR")) return QStringLiteral(" ORDER BY EENO, PDATE");
    return QStringLiteral(" ORDER BY rowid");
}

}  // namespace

qint64 exportTable(data::Database& db, const QString& tableName, const ExportFilter& filter, QTextStream& out,
                   ProgressSink* progress) {
    const data::Table* table = data::findTable(tableName);
    if (!table) throw ExportError(QStringLiteral("there is no table ") + tableName);

    QStringList conditions;
    QVariantList params;
    if (filter.employer) {
        const auto c = employerCondition(*table);
        if (!c) throw ExportError(QStringLiteral("table ") + table->name + QStringLiteral(" has no employer column"));
        conditions << *c;
        params << *filter.employer;
    }
    if (filter.employee) {
        const auto c = employeeCondition(*table);
        if (!c) throw ExportError(QStringLiteral("table ") + table->name + QStringLiteral(" has no employee column"));
        conditions << *c;
        params << *filter.employee;
    }

    QStringList names;
    for (const data::Column& c : table->columns) names << c.name;
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QString sql =
        QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table->name + where +
        orderOf(*table);

    ProgressCounter counter(progress);
    if (progress) {
        const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM ") + table->name + where, params,
                                       QStringLiteral("Counting the rows of ") + table->name)
                                 .toLongLong();
        counter.begin(QStringLiteral("Exporting ") + table->name, total);
    }

    // Read row by row rather than through Database::select, so that a large
    // table is not held in memory at once.
    QSqlQuery q(QSqlDatabase::database(db.connectionName(), false));
    q.setForwardOnly(true);
    const QString action = QStringLiteral("Reading table ") + table->name;
    if (!q.prepare(sql)) throw data::DbError(action, q.lastError().text());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw data::DbError(action, q.lastError().text());

    out << csvLine(names);
    qint64 rows = 0;
    QStringList fields;
    while (q.next()) {
        fields.clear();
        for (int i = 0; i < static_cast<int>(table->columns.size()); ++i) {
            fields << data::displayOf(table->columns[static_cast<size_t>(i)], q.value(i));
        }
        out << csvLine(fields);
        ++rows;
        counter.step();
    }
    if (q.lastError().isValid()) throw data::DbError(action, q.lastError().text());
    return rows;
}

}  // namespace ovaft::csv
