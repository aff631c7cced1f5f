/*
 * Decides whether the database can be used and resets the employers' rate in it. Both jobs open
 * the database themselves and turn a DbError into a result value, so callers need no handler for
 * it.
 */
#include "windows/shell/startupcheck.h"

#include "core/programvalues.h"
#include "data/database.h"

#include <QDir>

namespace ovaft::shell {

QString databasePath() {
    return databaseLocation();
}

StartupProblem checkDatabase(const QString& path, QString* serverReason) {
    const bool server = data::Database::isServerLocation(path);
    // Optional, so that the database can be opened inside the try block and still be used after
    // it.
    std::optional<data::Database> db;
    try {
        db.emplace(data::Database::open(path));
    } catch (const data::DbError& e) {
        if (server && serverReason) *serverReason = e.detail();
        return StartupProblem::CannotOpen;
    }
    std::vector<data::Row> rows;
    try {
        rows = db->select(QStringLiteral("SELECT * FROM NextID;"), {}, {}, QStringLiteral("Reading the version row"));
    } catch (const data::DbError& e) {
        if (server && serverReason) *serverReason = e.detail();
        return StartupProblem::BackLevel;
    }
    if (rows.empty()) return StartupProblem::NoVersionRow;
    const data::Row& first = rows.front();
    if (!first.has(QStringLiteral("versionid"))) return StartupProblem::BackLevel;
    // Compared as stored: a trailing blank is another version. (Reading it
    // through the column table would cut it to the column's width.)
    const QVariant stored = first.raw(QStringLiteral("versionid"));
    // NULL is tested by itself because it would read as empty text. The comparison is exact: "1.0
    // " does not match "1.0".
    if (stored.isNull() || stored.toString() != programValues().databaseVersion) return StartupProblem::WrongVersion;
    return StartupProblem::None;
}

RateResetResult resetEmployerSocialSecurityRates(const QString& path) {
    RateResetResult result;
    try {
        data::Database db = data::Database::open(path);
        const long long employers =
            db.scalar(QStringLiteral("SELECT count(*) FROM ER;"), {}, QStringLiteral("Counting the employers")).toLongLong();
        // Counted first, so that an empty table is told apart from a reset that was done.
        if (employers == 0) {
            result.outcome = RateReset::NoEmployers;
            return result;
        }
        data::Transaction tx = db.transaction();
        data::RowValues values(QStringLiteral("ER"));
        values.set(QStringLiteral("ER_SST_PCT"), programValues().employerSocialSecurityRate);
        // The empty condition makes the update cover the whole table.
        result.employers = db.update(values, QString(), {},
                                     QStringLiteral("Resetting the employer Social Security rate"));
        // A failure before this point leaves the change uncommitted. The count in `employers` is
        // meaningful only when the outcome is Done.
        tx.commit();
    } catch (const data::DbError& e) {
        result.outcome = RateReset::Failed;
        result.failure = e.userText();
    }
    return result;
}

}  // namespace ovaft::shell
