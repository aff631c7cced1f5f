#include "app/cli/clicommands.h"

#include "core/programvalues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ovaft::cli {

int runInit(const QString& dbPath, QTextStream& out, QTextStream& err) {
    if (data::Database::isServerLocation(dbPath)) {
        // One transaction on the server: a refused or failed init leaves nothing behind.
        try {
            data::createDeliveredDatabase(dbPath);
        } catch (const data::DbError& e) {
            err << "ovaft-cli: " << e.userText() << '\n';
            return 1;
        }
        out << "Empty database written at " << data::Database::displayLocation(dbPath) << '\n';
        return 0;
    }
    if (QFileInfo::exists(dbPath)) {
        err << "ovaft-cli: " << dbPath << " already exists; init never overwrites a file\n";
        return 1;
    }
    // Written under a temporary name and renamed at the end, so an interrupted
    // init leaves no half-made database under the real name.
    const QString temp = dbPath + QStringLiteral(".part");
    QFile::remove(temp);
    try {
        data::createDeliveredDatabase(temp);
    } catch (const data::DbError& e) {
        QFile::remove(temp);
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
    if (!QFile::rename(temp, dbPath)) {  // refuses when the name was taken meanwhile
        QFile::remove(temp);
        err << "ovaft-cli: cannot write " << dbPath << '\n';
        return 1;
    }
    out << "Empty database written at " << dbPath << '\n';
    return 0;
}

int runImport(const QString& dbPath, const QString& kindWord, const QString& csvPath, const ImportOptions& options,
              QTextStream& out, QTextStream& err) {
    const auto kind = importKindOf(kindWord);
    if (!kind) {
        err << "ovaft-cli: import takes employers, employees or pay, not " << kindWord << '\n';
        return 1;
    }
    try {
        data::Database db = data::Database::open(dbPath);
        const ProgramValues& pv = options.values ? *options.values : programValues();
        const QString version =
            db.scalar(QStringLiteral("SELECT versionid FROM NextID"), {}, QStringLiteral("Reading the database version"))
                .toString()
                .trimmed();
        if (version != pv.databaseVersion) {
            err << "ovaft-cli: " << dbPath << " has database version \"" << version << "\"; this program needs \""
                << pv.databaseVersion << "\"\n";
            return 1;
        }
        const ImportReport report = importFile(db, *kind, csvPath, options);
        for (const ImportIssue& e : report.errors) err << csvPath << ": " << issueText(e) << '\n';
        for (const ImportIssue& w : report.warnings) err << csvPath << ": warning: " << issueText(w) << '\n';
        (report.ok() ? out : err) << report.summary() << '\n';
        return report.ok() ? 0 : 1;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

int runExport(const QString& dbPath, const QString& table, const ExportFilter& filter, const QString& outputPath,
              QTextStream& out, QTextStream& err) {
    try {
        data::Database db = data::Database::open(dbPath);
        if (outputPath.isEmpty()) {
            exportTable(db, table, filter, out);
            out.flush();
            return 0;
        }
        QSaveFile file(outputPath);
        if (!file.open(QIODevice::WriteOnly)) {
            err << "ovaft-cli: cannot write " << outputPath << ": " << file.errorString() << '\n';
            return 1;
        }
        QTextStream stream(&file);
        const int rows = exportTable(db, table, filter, stream);
        stream.flush();
        if (stream.status() != QTextStream::Ok || !file.commit()) {
            err << "ovaft-cli: cannot write " << outputPath << ": " << file.errorString() << '\n';
            return 1;
        }
        out << rows << " rows written to " << outputPath << '\n';
        return 0;
    } catch (const ExportError& e) {
        err << "ovaft-cli: " << e.text() << '\n';
        return 1;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::cli
