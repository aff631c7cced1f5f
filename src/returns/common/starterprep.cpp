/*
 * Supplies the first PrepID row when the table has none. The values come from the settings file
 * key by key, with the built-in ones as fallback, and are inserted for either the designee or the
 * preparer half. readOrStartPrepId reads, inserts if needed and reads again; its caller passes in
 * the values, which readStarterPrep can provide.
 */
#include "returns/common/starterprep.h"

#include <QDir>
#include <QSettings>

namespace ovaft::returns {

StarterPrep defaultStarterPrep() {
    StarterPrep s;
    s.designeeName = QStringLiteral("ALEX LEE MORROW");
    s.designeePhone = QStringLiteral("5249835797");
    s.designeePin = QStringLiteral("97531");
    s.preparerFirmName = QStringLiteral("ALEX LEE MORROW, L.L.C.");
    s.preparerPhone = QStringLiteral("5249835797");
    s.preparerEin = QStringLiteral("123456789");
    s.preparerName = QString();
    return s;
}

// Follows the current directory of the process at the time of the call, so a change of working
// folder changes which file is read.
QString starterSettingsPath() { return QDir::current().filePath(QStringLiteral("ovaft.ini")); }

StarterPrep readStarterPrep(const QString& iniPath) {
    const StarterPrep d = defaultStarterPrep();
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("starter"));
    auto value = [&ini](const char* key, const QString& fallback) {
        // The fallback applies only to a missing key; a key present with an empty value gives an
        // empty text.
        return ini.value(QLatin1String(key), fallback).toString();
    };
    StarterPrep s;
    s.designeeName = value("designeeName", d.designeeName);
    s.designeePhone = value("designeePhone", d.designeePhone);
    s.designeePin = value("designeePin", d.designeePin);
    s.preparerFirmName = value("preparerFirmName", d.preparerFirmName);
    s.preparerPhone = value("preparerPhone", d.preparerPhone);
    s.preparerEin = value("preparerEin", d.preparerEin);
    s.preparerName = value("preparerName", d.preparerName);
    ini.endGroup();
    return s;
}

std::optional<data::Row> readPrepId(data::Database& db) {
    return db.selectOne(QStringLiteral("SELECT * FROM PrepID ORDER BY rowid LIMIT 1;"), {}, QStringLiteral("PrepID"),
                        QStringLiteral("Reading the preparer and designee information"));
}

void insertStarterRow(data::Database& db, StarterRow kind, const StarterPrep& values) {
    data::RowValues row(QStringLiteral("PrepID"));
    if (kind == StarterRow::Designee) {
        row.set(QStringLiteral("TPDesigneeName"), values.designeeName)
            .set(QStringLiteral("TPDesigneePhone"), values.designeePhone)
            .set(QStringLiteral("TPDesigneePIN"), values.designeePin);
    } else {
        row.set(QStringLiteral("PPrepFirmName"), values.preparerFirmName)
            .set(QStringLiteral("PPrepPhone"), values.preparerPhone)
            .set(QStringLiteral("PPrepEIN"), values.preparerEin)
            .set(QStringLiteral("PPrepName"), values.preparerName);
    }
    db.insert(row, QStringLiteral("Starting the preparer and designee information"));
}

std::optional<data::Row> readOrStartPrepId(data::Database& db, StarterRow kind, const StarterPrep& values) {
    // An existing row is returned whichever half it holds, so `kind` matters only for an empty
    // table and no second row is started for the other half.
    if (auto row = readPrepId(db)) return row;
    insertStarterRow(db, kind, values);
    // Read back rather than built from `values`, so that the row has all columns of the table,
    // including those the insert did not set.
    return readPrepId(db);
}

}  // namespace ovaft::returns
