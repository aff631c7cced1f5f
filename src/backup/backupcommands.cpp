#include "backup/backupcommands.h"

#include "backup/backupset.h"
#include "backup/fileops.h"
#include "backup/savedtable.h"
#include "data/database.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ovaft::backup {

namespace {

// Message boxes become lines: the success message on `out`, every other
// (a refusal, a failure, a table left as it was) on `err`.
class StreamFrontEnd : public FrontEnd {
public:
    StreamFrontEnd(QTextStream& out, QTextStream& err, bool yes) : out_(out), err_(err), yes_(yes) {}

    // The backup tells which file it writes next; the records of the files
    // before it are done.
    // The progress line a message ends (restore: its tables count themselves).
    void endsProgress(ProgressCounter* counter) { counter_ = counter; }
    void countBackupSteps(ProgressCounter* counter, std::vector<qint64> rowsPerStep) {
        counter_ = counter;
        rowsPerStep_ = std::move(rowsPerStep);
    }
    void setProgressText(const QString& text) override {
        if (!counter_) return;
        const std::vector<BackupStep>& steps = backupSteps();
        for (size_t i = 0; i < steps.size() && i < rowsPerStep_.size(); ++i) {
            if (steps[i].progressText != text) continue;
            if (stepShown_ >= 0) counter_->step(rowsPerStep_[static_cast<size_t>(stepShown_)]);
            stepShown_ = static_cast<int>(i);
        }
    }
    void finishSteps() {
        if (counter_ && stepShown_ >= 0) counter_->step(rowsPerStep_[static_cast<size_t>(stepShown_)]);
        stepShown_ = -1;
    }

    void show(const Message& m) override {
        // A message ends the progress line first, so it is not written into it.
        if (counter_) {
            finishSteps();
            counter_->end();
        }
        const bool success =
            m.text == messages::backupComplete().text || m.text == messages::restoreComplete().text;
        (success ? out_ : err_) << m.text.trimmed() << Qt::endl;
    }
    bool ask(const Message&) override { return yes_; }

private:
    QTextStream& out_;
    QTextStream& err_;
    bool yes_;
    ProgressCounter* counter_ = nullptr;
    std::vector<qint64> rowsPerStep_;
    int stepShown_ = -1;
};

// Rows of every table a backup writes, in writing order; nothing when the
// database cannot be read (the backup then reports why).
std::vector<qint64> rowsPerBackupStep(const QString& dbPath) {
    std::vector<qint64> rows;
    try {
        data::Database db = data::Database::openReadOnly(dbPath);
        for (const BackupStep& step : backupSteps())
            rows.push_back(db.tableExists(step.table)
                               ? db.scalar(QStringLiteral("SELECT count(*) FROM ") + step.table).toLongLong()
                               : 0);
    } catch (const data::DbError&) {
        rows.clear();
    }
    return rows;
}

// A working copy of the set beside the database, private to this run, so a
// scheduled run never shares the program's own temporary folder.
std::optional<QTemporaryDir> privateTempFolder(const QString& dbPath, QTextStream& err) {
    // A database on a server has no folder of its own: the working folder serves.
    const QString beside =
        data::Database::isServerLocation(dbPath) ? QDir::currentPath() : QFileInfo(dbPath).absolutePath();
    std::optional<QTemporaryDir> dir(std::in_place, beside + QStringLiteral("/") +
                                                         QLatin1String(kTempFolderName) + QStringLiteral("-XXXXXX"));
    if (!dir->isValid()) {
        err << messages::tempFolderFailed().text << ": " << dir->errorString() << Qt::endl;
        return std::nullopt;
    }
    return dir;
}

bool databaseThere(const QString& dbPath, QTextStream& err) {
    if (data::Database::isServerLocation(dbPath) || QFileInfo(dbPath).isFile()) return true;
    err << "The database " << shownPath(dbPath) << " does not exist." << Qt::endl;
    return false;
}

}  // namespace

int runBackupCommand(const QString& dbPath, const QString& parentFolder, const QString& name, QTextStream& out,
                     QTextStream& err, ProgressSink* progress) {
    if (!databaseThere(dbPath, err)) return 1;
    const QString setName = name.trimmed().isEmpty() ? defaultBackupName(QDate::currentDate()) : name.trimmed();
    if (parentFolder.trimmed().isEmpty()) {
        err << messages::locationBlank().text << Qt::endl;
        return 1;
    }
    // The set is written beside its target; no working copy is needed here.
    StreamFrontEnd ui(out, err, true);
    ProgressCounter counter(progress, 1);
    if (progress) {
        std::vector<qint64> rows = rowsPerBackupStep(dbPath);
        qint64 total = 0;
        for (qint64 n : rows) total += n;
        counter.begin(QStringLiteral("Backing up"), total);
        ui.countBackupSteps(&counter, std::move(rows));
    }
    BackupJob job{dbPath, QString(), parentFolder, setName};
    const BackupResult r = createBackup(job, ui);
    ui.finishSteps();
    counter.end();
    if (r.outcome != Outcome::Completed) return 1;
    out << "Backup set written to " << shownPath(r.target) << " (" << r.filesWritten << " files)." << Qt::endl;
    return 0;
}

int runRestoreCommand(const QString& dbPath, const QString& setFolder, bool yes, QTextStream& out,
                      QTextStream& err, ProgressSink* progress) {
    if (!databaseThere(dbPath, err)) return 1;
    // The folder of the set, or its EMPLOYER.RST as the window takes it.
    QString restorePath = resolvePathAnyCase(setFolder);
    if (!setFolderOf(restorePath)) {
        const QString found = findFileAnyCase(restorePath, QLatin1String(kEmployerFile));
        restorePath = found.isEmpty() ? joinPath(restorePath, QLatin1String(kEmployerFile)) : found;
    }
    if (!yes) {
        // No question can be asked: check the set, say what would happen, change nothing.
        const std::optional<QString> folder = setFolderOf(restorePath);
        if (!folder || !looksLikeBackupSet(restorePath)) {
            err << messages::setNotFound().text << Qt::endl;
            return 1;
        }
        QStringList missing;
        if (auto refusal = checkBackupSet(*folder, &missing)) {
            err << refusal->text.trimmed() << Qt::endl;
            return 1;
        }
        const QDateTime made = QFileInfo(restorePath).lastModified();
        out << "A set of saved files was found at " << shownPath(*folder) << ", created at "
            << made.time().toString(QStringLiteral("h:mm:ss AP")) << " on "
            << made.date().toString(QStringLiteral("MM/dd/yyyy")) << "." << Qt::endl;
        if (!missing.isEmpty())
            out << "The set does not hold " << missing.join(QStringLiteral(", "))
                << "; those tables would keep their contents." << Qt::endl;
        err << "Nothing was changed: restoring replaces every table of " << shownPath(dbPath)
            << ". Run the command again with --yes to restore." << Qt::endl;
        return 2;
    }
    auto temp = privateTempFolder(dbPath, err);
    if (!temp) return 1;
    StreamFrontEnd ui(out, err, true);
    RestoreJob job;
    job.databasePath = dbPath;
    job.tempFolder = temp->path();
    job.restorePath = restorePath;
    // Table by table: the rows of a saved file are known once it is read.
    ProgressCounter counter(progress);
    QString table;
    if (progress) {
        ui.endsProgress(&counter);
        job.afterRow = [&counter, &table](const QString& t, qint64) {
            if (t != table) {
                table = t;
                counter.begin(QStringLiteral("Restoring ") + t, 0);
            }
            counter.step();
        };
    }
    const RestoreResult r = restoreDatabase(job, ui);
    counter.end();
    if (r.outcome != Outcome::Completed) return 1;
    out << "Restored " << r.tablesRestored.size() << " tables of " << shownPath(dbPath) << " from "
        << shownPath(QFileInfo(r.restorePath).absolutePath()) << "." << Qt::endl;
    return 0;
}
}  // namespace ovaft::backup
