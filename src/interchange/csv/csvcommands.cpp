/*
 * Turns one import or export request into lines on two text streams and an exit status of 0 or 1.
 * An import opens the database for writing, compares its stored version with the program's and
 * then hands over to importFile(); an export opens it read-only and streams rows through
 * exportTable(). Exceptions of the database and export layers end here as a line on the error
 * stream.
 */
#include "interchange/csv/csvcommands.h"

#include "core/programvalues.h"

#include <QSaveFile>

namespace ovaft::csv {

// The error is told apart by its dynamic type: a read-only OpenError gets the long advice, and
// another DbError falls through to its own text.
QString openFailureLine(const data::DbError& e, const QString& command) {
    const auto* open = dynamic_cast<const data::OpenError*>(&e);
    if (open && open->why() == data::OpenFailure::ReadOnly)
        return QStringLiteral("ovaft-cli: %1 changes the database, but %2 is read-only (the file or its folder); "
                              "nothing was changed. Work on a copy that can be written, or use a command that only "
                              "reads, such as export.")
            .arg(command, open->path());
    return QStringLiteral("ovaft-cli: ") + e.userText();
}

int runImport(const QString& dbPath, const QString& kindWord, const QString& csvPath, const ImportOptions& options,
              QTextStream& out, QTextStream& err) {
    const auto kind = importKindOf(kindWord);
    if (!kind) {
        err << "ovaft-cli: import takes employers, employees or pay, not " << kindWord << '\n';
        return 1;
    }
    // Held as an optional so that a failure to open is caught by its own handler, with the
    // open-failure wording, while the database stays in scope for the second try block.
    std::optional<data::Database> db;
    try {
        db.emplace(data::Database::open(dbPath));
    } catch (const data::DbError& e) {
        err << openFailureLine(e, QStringLiteral("import")) << '\n';
        return 1;
    }
    try {
        const ProgramValues& pv = options.values ? *options.values : programValues();
        const QString version = db->scalar(QStringLiteral("SELECT versionid FROM NextID"), {},
                                           QStringLiteral("Reading the database version"))
                                    .toString()
                                    .trimmed();
        // Checked before a row is touched, since the column tables of this program describe one
        // database version.
        if (version != pv.databaseVersion) {
            err << "ovaft-cli: " << dbPath << " has database version \"" << version << "\"; this program needs \""
                << pv.databaseVersion << "\"\n";
            return 1;
        }
        const ImportReport report = importFile(*db, *kind, csvPath, options);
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
              QTextStream& out, QTextStream& err, ProgressSink* progress) {
    try {
        data::Database db = data::Database::openReadOnly(dbPath);
        if (outputPath.isEmpty()) {
            exportTable(db, table, filter, out, progress);
            out.flush();
            return 0;
        }
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a return or
        // exception before that leaves an earlier file at this path as it was.
        QSaveFile file(outputPath);
        if (!file.open(QIODevice::WriteOnly)) {
            err << "ovaft-cli: cannot write " << outputPath << ": " << file.errorString() << '\n';
            return 1;
        }
        QTextStream stream(&file);
        const qint64 rows = exportTable(db, table, filter, stream, progress);
        // The text stream buffers, so it must be flushed before its status is read and the file
        // committed.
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
        err << openFailureLine(e, QStringLiteral("export")) << '\n';
        return 1;
    }
}

}  // namespace ovaft::csv
