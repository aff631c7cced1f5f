#include "fixture.h"

#include "interchange/w2database.h"

#include <QSqlRecord>

namespace interchangetest {

using namespace ovaft;

QStringList dumpFile(const QString& path) {
    data::Database db = data::Database::open(path);
    QStringList out;
    for (const data::Row& t :
         db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString name = t.raw(QStringLiteral("name")).toString();
        out << QStringLiteral("table ") + name;
        for (const data::Row& r : db.select(QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" ORDER BY rowid"))) {
            QStringList cells;
            for (int i = 0; i < r.record().count(); ++i)
                cells << r.record().fieldName(i) + u'=' +
                             (r.record().isNull(i) ? QStringLiteral("NULL") : r.record().value(i).toString());
            out << cells.join(u'|');
        }
    }
    return out;
}

QByteArray hashFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

std::map<QString, QByteArray> folderState(const QString& folder) {
    std::map<QString, QByteArray> state;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        state[name] = hashFile(QDir(folder).filePath(name));
    return state;
}

Workspace::Workspace() {
    fillProgramValues(programValues());
    db_.emplace(dir_.path());
    QDir().mkpath(w2Folder());
    interchange::createEmptyW2Pair(w2Folder());
}

static QString fileOr(const Workspace& w, const QString& file) { return file.isEmpty() ? w.db() : file; }

void Workspace::add(const QString& table, const Values& values, const QString& file) {
    data::Database d = data::Database::open(fileOr(*this, file));
    QStringList names, marks;
    QVariantList params;
    for (const auto& [n, v] : values) {
        names << n;
        marks << QStringLiteral("?");
        // Amounts are given as texts with a point and stored in ten-thousandths.
        if (v.typeId() == QMetaType::QString && data::findTable(table) && data::findTable(table)->find(n) &&
            data::findTable(table)->find(n)->type == data::ColumnType::Money)
            params << QVariant::fromValue<qlonglong>(Money::parse(v.toString())->units());
        else
            params << v;
    }
    d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), params);
}

void Workspace::exec(const QString& sql, const QString& file) { data::Database::open(fileOr(*this, file)).exec(sql); }

QVariant Workspace::scalar(const QString& sql, const QString& file) {
    return data::Database::open(fileOr(*this, file)).scalar(sql);
}

}  // namespace interchangetest
