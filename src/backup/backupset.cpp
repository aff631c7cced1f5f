/*
 * Saves the payroll tables to a folder of files, one per table, and loads such a folder back into
 * the database. createBackup asks, then createBackupIn writes the tables of backupSteps into a
 * working folder, reads the files back and renames the folder to its final name. restoreDatabase
 * finds the set, copies it to a temporary folder unless it lies there already, has checkSetFiles
 * check it, and only then replaces the tables through loadTable, whose RowsAhead reads rows on a
 * second thread. Both talk to the user through FrontEnd and return a result whose outcome says how
 * the run ended.
 */
#include "backup/backupset.h"

#include "backup/fileops.h"
#include "backup/savedtable.h"
#include "core/buildconstants.h"
#include "data/bulk.h"
#include "data/database.h"

#include <QDir>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <thread>

namespace ovaft::backup {

// ---------------------------------------------------------------- the set

const std::vector<BackupStep>& backupSteps() {
    // Texts and values as the window has always shown them; the C941 step
    // repeats the 940 text and two steps show each other's names.
    static const std::vector<BackupStep> steps = {
        {"NEXTID.RST", "NextID", "Starting extract ... ", 5},
        {"QTRST.RST", "QTRST", "Saving State Options ... ", 15},
        {"EMPLOYER.RST", "ER", "Saving Employers ... ", 25},
        {"EMPLOYEE.RST", "EE", "Saving Employees ... ", 40},
        {"PAYROLL.RST", "PR", "Saving Payroll ... ", 50},
        {"OVF940.RST", "F940", "Saving 940s ... ", 85},
        {"OVC941.RST", "C941", "Saving 940s ... ", 85},
        {"OVF941.RST", "F941", "Saving 941s ... ", 90},
        {"OVF941B.RST", "F941B", "Saving 941Bs ... ", 95},
        {"OVF943.RST", "F943", "Saving 943s ... ", 90},
        {"PREPID.RST", "PrepID", "Saving Payer ID ... ", 98},
        {"ERDED.RST", "ERDED", "Saving ER deductions ... ", 60},
        {"EEDED.RST", "EEDED", "Saving EE deductions ... ", 66},
        {"PRDED.RST", "PRDED", "Saving PR deductions ... ", 72},
        {"ELECTIVES.RST", "ELECTIVES", "Saving Elections ... ", 78},
        {"ELECTIONS.RST", "Elections", "Saving Electives ... ", 86},
        {"OPTIONS.RST", "Options", "Saving Options ... ", 93},
        {"GROUPS.RST", "Groups", "Saving Groups ... ", 100},
    };
    return steps;
}

const std::vector<RestoreStep>& restoreSteps() {
    // Steps with this text show it when their file is missing; steps with an empty text get
    // optionalFileMissing instead. Either way the table is left alone, and a restore that gets to
    // its end is then Partial.
    static const QString notFound = QStringLiteral(" File could not be found. ");
    static const std::vector<RestoreStep> steps = {
        {"NEXTID.RST", "NextID", "Restoring Index file ... ", 6, notFound},
        {"QTRST.RST", "QTRST", "Restoring State file ... ", 12, {}},
        {"EMPLOYER.RST", "ER", "Restoring Employers ... ", 18, notFound},
        {"EMPLOYEE.RST", "EE", "Restoring Employees ... ", 24, notFound},
        {"PAYROLL.RST", "PR", "Restoring Payroll ... ", 30, notFound},
        {"OVF940.RST", "F940", "Restoring 940s ... ", 36, notFound},
        {"OVC941.RST", "C941", "Restoring C941s ... ", 36, notFound},
        {"OVF941.RST", "F941", "Restoring 941s ... ", 42, notFound},
        {"OVF941B.RST", "F941B", "Restoring 941Bs ... ", 48, notFound},
        {"OVF943.RST", "F943", "Restoring 943s ... ", 36, notFound},
        {"PREPID.RST", "PrepID", "Restoring Preparer ID file ... ", 54,
         QStringLiteral(" Preparer ID File could not be found. ")},
        {"EEDED.RST", "EEDED", "Restoring Employee deductions file ... ", 60, {}},
        {"ERDED.RST", "ERDED", "Restoring Employer deductions file ... ", 66, {}},
        {"PRDED.RST", "PRDED", "Restoring Payroll deductions file ... ", 72, {}},
        {"ELECTIVES.RST", "ELECTIVES", "Restoring Deduction Elections file ... ", 78, {}},
        {"ELECTIONS.RST", "Elections", "Restoring Deduction Electives ... ", 86, {}},
        {"OPTIONS.RST", "Options", "Restoring W2 OPTions file ... ", 92, {}},
        {"GROUPS.RST", "Groups", "Restoring Deduction Groups ID file ... ", 98, {}},
    };
    // checkSetFiles takes the first entry as the NextID file, so that step must stay at the front.
    // CheckedFile keeps pointers into this list; they stay valid because the list is static and
    // const.
    return steps;
}

// Month, day and two digits of the year, each padded, so a valid day gives a name of twelve
// characters. A second backup on the same day gets the same name, and createBackupIn refuses it
// while the first still stands in that location.
QString defaultBackupName(const QDate& day) {
    return QStringLiteral("OVBKUP") + day.toString(QStringLiteral("MMddyy"));
}

// The first occurrence of either separator followed by `tail`, any case.
static qsizetype findAfterSeparator(const QString& text, const QString& tail, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        // mid stops at the end of the text, so a tail that would run past it compares unequal.
        // What follows the tail is not looked at.
        if ((text[i] == u'\\' || text[i] == u'/') &&
            QStringView(text).mid(i + 1, tail.size()).compare(tail, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// With the name OVBKUP1, the path C:/Saves/OVBKUP1/EMPLOYER.RST gives C:/Saves. An empty name or
// no match gives nullopt, and so does a match at position 0, which would leave an empty location.
std::optional<QString> locationFromChosenPath(const QString& chosen, const QString& backupName) {
    if (backupName.isEmpty()) return std::nullopt;
    const qsizetype at = findAfterSeparator(chosen, backupName);
    if (at < 1) return std::nullopt;
    return chosen.left(at);
}

// Takes the folder from a path that ends in the employer file's name, in any case and after either
// separator. /a/EMPLOYER.RST has 15 characters and the name 12, so the separator must stand at 15
// - 12 - 1 = 2, and the result is /a. A file right under the root has it at 0 and gives nullopt,
// as does any other file name.
std::optional<QString> setFolderOf(const QString& restorePath) {
    const QString path = restorePath.trimmed();
    const QString tail = QString::fromLatin1(kEmployerFile);
    const qsizetype at = path.size() - tail.size() - 1;
    if (at < 1) return std::nullopt;
    if (findAfterSeparator(path, tail, at) != at) return std::nullopt;
    return path.left(at);
}

// ---------------------------------------------------------------- messages

namespace messages {

static const QString kBackupCaption = QStringLiteral("OVAFT Backup");
static const QString kInitCaption = QStringLiteral("OVAFT Backup initialization ");
static const QString kDbRestoreCaption = QStringLiteral("OVAFT Database Restore");
static const QString kRestoreCaption = QStringLiteral("OVAFT Restore");

Message tempFolderFailed() { return {QStringLiteral("Create of OVAFTTEMP Directory failed"), {}, style::Ok}; }
Message nameBlank() {
    return {QStringLiteral("Name cannot be blank - please re-enter."), kInitCaption, style::Information};
}
Message locationBlank() {
    return {QStringLiteral("Drive cannot be blank - please re-enter."), kInitCaption, style::Information};
}
Message browseHint() {
    return {QStringLiteral(" Locate the path where you want your backup saved, and click Open.  Hint: When you click "
                           "'open' the box labeled 'look in:' should contain either the name of the parent folder, "
                           "or if there isn't a parent folder, the drive designator.  "),
            kBackupCaption, style::Ok};
}
Message createQuestion(const QString& target) {
    return {QStringLiteral("Create backup at: ") + target + QStringLiteral("?"), kBackupCaption,
            style::Question + style::YesNo};
}
Message couldNotCreate(const QString& target) {
    return {QStringLiteral("Could not create ") + target +
                QStringLiteral(". The folder may already exist or the drive may not be ready. Please retry."),
            QStringLiteral("OVAFT BAackup"), style::Stop};
}
Message nextIdNotWritten() {
    return {QStringLiteral("The path cannot be established. The backup folder may already exist at this location. "
                           "Please re-check the media or re-specify the path. "),
            kBackupCaption, style::Information};
}
Message notEnoughSpace() {
    return {QStringLiteral("There is not enough space on the backup media. Please restart. "),
            QStringLiteral("Backup cancelled!"), style::Stop};
}
Message copyFailed() { return tempFolderFailed(); }
// StreamFrontEnd tells success from failure by comparing this text, so no message of a failure may
// share it. The same holds for restoreComplete.
Message backupComplete() {
    return {QStringLiteral("Remove the media, label it as OVAFT Payroll Backup with today's date.  Store the media "
                           "in a secure location."),
            QStringLiteral("Backup is complete!"), style::Information};
}
// Each entry comes from createBackupIn as a table name with its reason in brackets, which is why
// the entries are joined by semicolons: a reason may hold commas of its own.
Message tablesNotSaved(const QStringList& failures) {
    return {QStringLiteral("The backup is not complete. These tables could not be saved: ") +
                failures.join(QStringLiteral("; ")) +
                QStringLiteral(". Nothing was copied to the backup folder. Please retry. "),
            kBackupCaption, style::Stop};
}

Message setNotFound() {
    return {QStringLiteral("A saved set of files was not found at this location. Please retry."), kDbRestoreCaption,
            style::Information};
}
// For a path whose file passed looksLikeBackupSet but which setFolderOf could not split into
// folder and employer file.
Message setNotFoundAtPath() {
    return {QStringLiteral("A set of saved files was not found at this location. Please retry."), kDbRestoreCaption,
            style::Information};
}
Message restoreQuestion(const QString& time, const QString& date) {
    return {QStringLiteral("A set of saved files was found.  The files were created at ") + time +
                QStringLiteral(" on ") + date + QStringLiteral(".        ") +
                QStringLiteral("Do you want to restore your database using this data?  (Reminder: All existing "
                               "information in the database is replaced by this process.) "),
            kDbRestoreCaption, style::Question + style::YesNo};
}
// Also the answer when the NextID file is absent or holds another table, since the release can
// then not be told at all.
Message wrongRelease() {
    return {QStringLiteral("A saved set of files was found, but the files are not from the current release of this "
                           "product. Please retry."),
            kDbRestoreCaption, style::Information};
}
// The reason lands in the middle of a sentence, so it must come without a closing full stop, as
// columnProblem returns it.
Message fileDamaged(const QString& file, const QString& why) {
    return {QStringLiteral("The saved file ") + file + QStringLiteral(" cannot be used: ") + why +
                QStringLiteral(". Nothing was restored; the database is unchanged. "),
            kDbRestoreCaption, style::Stop};
}
Message optionalFileMissing(const RestoreStep& step) {
    return {step.file + QStringLiteral(" is not in the saved set; the ") + step.table +
                QStringLiteral(" table was left as it was. "),
            kRestoreCaption, style::Information};
}
// The promise about the unchanged database rests on restoreDatabase doing all its table work in
// one transaction and committing only after the last table.
Message restoreFailed(const QString& table, const QString& why) {
    return {QStringLiteral("The restore stopped while restoring the ") + table + QStringLiteral(" table: ") + why +
                QStringLiteral(". The database was left as it was before the restore. "),
            kRestoreCaption, style::Stop};
}
// Used when the failure came before the first table was reached, so there is no table to name.
Message restoreNotStarted(const QString& why) {
    return {QStringLiteral("The restore could not start: ") + why +
                QStringLiteral(". The database was left as it was before the restore. "),
            kRestoreCaption, style::Stop};
}
Message restoreComplete() {
    return {QStringLiteral("Restore has successfully completed. "), kRestoreCaption, style::Information};
}
// StreamFrontEnd does not count this text as success and writes it to the error stream;
// runRestoreCommand likewise returns 1 for a partial restore.
Message restorePartial(const QStringList& tablesKept) {
    return {QStringLiteral("Restore has completed, but these tables were not in the saved set and keep their "
                           "earlier contents: ") +
                tablesKept.join(QStringLiteral(", ")) + QStringLiteral(". "),
            kRestoreCaption, style::Warning};
}

}  // namespace messages

bool prepareTempFolder(const QString& tempFolder) { return remakePrivateFolder(tempFolder); }

// ---------------------------------------------------------------- backup

namespace {

// Declared ahead because createBackup stands before the definition. The result passed in must
// already hold the target, which the body tests, shows and renames to.
BackupResult createBackupIn(const BackupJob& job, FrontEnd& ui, BackupResult result);

}  // namespace

// Asks before anything is touched: a no returns Declined with no folder made and the window's
// state as it was. After a yes the front end is set busy here, and createBackupIn clears that on
// its ways out.
BackupResult createBackup(const BackupJob& job, FrontEnd& ui) {
    BackupResult result;
    result.target = joinPath(job.location, job.name);
    if (!ui.ask(messages::createQuestion(shownPath(result.target)))) {
        result.outcome = Outcome::Declined;
        return result;
    }
    ui.setHeadline(QStringLiteral("Backup in process..."));
    ui.setBusy(true);
    return createBackupIn(job, ui, std::move(result));
}

namespace {

// A set is written under a working name beside its target and takes the
// set's name only once every file is on the media and has been read back,
// so a run cut short (power, a kill) never leaves a folder that reads as a
// set. The working folder holds a marker naming the process that writes it;
// the next backup at the same place removes what an ended process left.
constexpr const char* kWorkingSuffix = ".incomplete";

// OVBKUP1 becomes .OVBKUP1.incomplete in the same parent folder. Staying beside the target keeps
// the final rename within one file system, where it needs no copying of files.
QString workingFolderOf(const QString& location, const QString& name) {
    return joinPath(location, QStringLiteral(".") + name + QLatin1String(kWorkingSuffix));
}

void removeLeftovers(const QString& location, const QString& ours) {
    // Working folders begin with a dot, which hides them on Unix systems; without QDir::Hidden
    // they would not be listed and would pile up.
    const QFileInfoList entries =
        QDir(location).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (!e.fileName().startsWith(u'.') || !e.fileName().endsWith(QLatin1String(kWorkingSuffix))) continue;
        const QString marker = joinPath(e.filePath(), QLatin1String(kIncompleteMarker));
        // The name alone is not proof: a folder that merely looks like a working folder but holds
        // no marker is left alone.
        if (!QFileInfo(marker).isFile()) continue;  // not one of ours
        if (e.filePath() != ours && writerStillRuns(marker)) continue;
        removeFolder(e.filePath());
    }
}

// Does the backup once the user has agreed. Until the rename everything happens in the working
// folder, so giving up means removing that folder. A table that fails is noted and the loop goes
// on, so that the user hears of all the failures at once; a single one still cancels the whole
// set.
BackupResult createBackupIn(const BackupJob& job, FrontEnd& ui, BackupResult result) {
    const QString shownTarget = shownPath(result.target);
    auto refuse = [&] {
        ui.show(messages::couldNotCreate(shownTarget));
        ui.setBusy(false);
        result.outcome = Outcome::Refused;
        return result;
    };
    // The parent must exist and the set's name be free, as for a new folder.
    if (QFileInfo::exists(result.target) || !QFileInfo(job.location).isDir()) return refuse();
    const QString working = workingFolderOf(job.location, job.name);
    removeLeftovers(job.location, working);
    // The marker is tried only once the folder exists. If either step fails the folder is removed,
    // so no working folder without a marker stays behind, which removeLeftovers would later pass
    // over.
    if (!makePrivateFolder(working) || !writeIncompleteMarker(working)) {
        removeFolder(working);
        return refuse();
    }
    ui.setActionVisible(false);

    auto finish = [&](Outcome outcome) {
        ui.setProgressShown(false);
        ui.setBusy(false);
        result.outcome = outcome;
        return result;
    };
    // The folder goes before the message is shown, because a message box may wait for the user and
    // the partial files should not wait with it.
    auto cancel = [&](const Message& m) {
        removeFolder(working);
        ui.setHeadline(QStringLiteral("Backup cancelled!"));
        ui.show(m);
        return finish(Outcome::Failed);
    };

    ui.setProgressShown(true);
    ui.setProgressText(QStringLiteral("Please wait - ... "));
    ui.setProgressValue(0);
    std::vector<std::pair<QString, QByteArray>> written;  // file, digest
    bool mediaFull = false;
    try {
        data::Database db = data::Database::open(job.databasePath);
        data::Bulk bulk(db);
        // Every table of the set from the same state of the database, even
        // while another seat writes to it.
        const data::ReadSnapshot snapshot(db, QStringLiteral("Starting the backup"));
        for (const BackupStep& step : backupSteps()) {
            ui.setProgressText(step.progressText);
            ui.setProgressValue(step.progressValue);
            // A table that cannot be read must not spoil the ones after it:
            // some engines give up the whole transaction after a failed
            // statement, back to its last savepoint.
            db.exec(QStringLiteral("SAVEPOINT backup_table"), {}, QStringLiteral("Starting the backup"));
            // ROLLBACK TO leaves the savepoint standing, so RELEASE follows in both cases; without
            // it a savepoint of the same name would be stacked up for each table. Errors are
            // swallowed so that trouble with the savepoint does not turn a table already saved
            // into a failed one.
            const auto afterTable = [&db](bool failed) {
                try {
                    if (failed) db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT backup_table"));
                    db.exec(QStringLiteral("RELEASE SAVEPOINT backup_table"));
                } catch (const data::DbError&) {
                }
            };
            try {
                const SavedTableWritten w = writeSavedTable(bulk, step.table, joinPath(working, step.file), true);
                // The digest is kept with the file name for the read-back further down; a table
                // that throws never gets an entry here.
                written.emplace_back(step.file, w.digest);
                afterTable(false);
            } catch (const MediaFull&) {
                // The tables after this one are not tried once the media is full. The flag carries
                // the reason out of the loop, so that the cancel runs after the snapshot and the
                // connection are gone.
                mediaFull = true;
                break;
            } catch (const std::exception& e) {
                QString why;
                // The two known error types carry a text of their own that is preferred to the
                // plain what(). The casts are tried in this order, and other exceptions fall
                // through to the last branch.
                if (auto* s = dynamic_cast<const SavedTableError*>(&e)) why = s->why();
                else if (auto* d = dynamic_cast<const data::DbError*>(&e)) why = d->detail();
                else why = QString::fromUtf8(e.what());
                afterTable(true);
                result.failedTables << step.table + QStringLiteral(" (") + why + QStringLiteral(")");
                // The failure of this table gets a message at once, in addition to its entry in
                // the list shown at the end. The loop still goes on to the other tables.
                if (step.table == QLatin1String("NextID")) {
                    ui.show(messages::nextIdNotWritten());
                    ui.setProgressValue(0);
                }
            }
        }
    } catch (const data::DbError& e) {
        // Reached when the database cannot be opened, the snapshot fails or a SAVEPOINT is
        // refused: errors that belong to no single table. The entry makes the list non-empty,
        // which is what cancels the backup below.
        result.failedTables << QStringLiteral("all tables (") + e.userText() + QStringLiteral(")");
    }
    ui.setProgressText(QStringLiteral("File backups ready for save ... "));
    ui.setProgressShown(false);

    // Tested before the failed tables, so a full media is named as the cause even when other
    // tables failed earlier.
    if (mediaFull) return cancel(messages::notEnoughSpace());
    if (!result.failedTables.isEmpty()) return cancel(messages::tablesNotSaved(result.failedTables));

    ui.setProgressShown(true);
    ui.setProgressValue(45);
    ui.setProgressText(QStringLiteral("Writing files ... "));
    // Every file was flushed as it was written; what the media gives back
    // must be what was written before the set takes its name.
    for (const auto& [file, digest] : written) {
        // Compares with the digest taken while writing. One file that differs or cannot be read
        // drops the whole set, before it has its name.
        if (!savedFileReadsBack(joinPath(working, file), digest)) return cancel(messages::copyFailed());
    }
    // The marker must be gone before the rename, as looksLikeBackupSet rejects a folder that holds
    // one. The folder is synced in between so that the removal reaches the disk ahead of the new
    // name.
    QFile::remove(joinPath(working, QLatin1String(kIncompleteMarker)));
    syncFolder(working);
    // The name was free at the start, but another run or the user may have taken it while the
    // tables were written. The rename then fails instead of replacing that folder, and the backup
    // is refused.
    if (!renameFolderNoReplace(working, result.target)) {
        removeFolder(working);
        return refuse();
    }
    // The new name is an entry of the parent folder, so the parent needs a sync of its own for the
    // rename to last through a power cut.
    syncFolder(job.location);
    ui.setProgressValue(100);
    result.filesWritten = static_cast<int>(written.size());
    ui.setProgressText(QStringLiteral("Backup is complete!"));
    ui.setHeadline(QStringLiteral("Backup is complete!"));
    ui.show(messages::backupComplete());
    return finish(Outcome::Completed);
}

}  // namespace

// ---------------------------------------------------------------- restore

namespace {

// One entry for each restore step, in the order of the steps, including those whose file is
// missing. The step pointer refers to the static list of restoreSteps and is not owned.
struct CheckedFile {
    const RestoreStep* step = nullptr;
    QString path;  // empty when the set does not hold it
};

// A column kept as whole dollars by an earlier release and as an amount now:
// its saved numbers are taken as dollars.
bool isWholeDollarsNowMoney(const SavedColumn& saved, const data::Column& known) {
    // Only this direction is let through: a saved whole number for a column that is now an amount.
    // loadTable uses the same test to choose the columns it must scale, so the two cannot drift
    // apart.
    return known.type == data::ColumnType::Money && saved.type == columnTypeName(static_cast<int>(data::ColumnType::Int));
}

// Why a saved file cannot be restored into its table, or empty.
QString columnProblem(const SavedTableHeader& header, const RestoreStep& step) {
    // Guards against a file that was renamed or swapped with another: the table named inside the
    // file must be the one this step restores.
    if (header.table.compare(step.table, Qt::CaseInsensitive) != 0)
        return QStringLiteral("it holds the table %1, not %2").arg(header.table, step.table);
    const data::Table* t = data::findTable(step.table);
    if (!t) return QStringLiteral("the table %1 is unknown").arg(step.table);
    std::set<QString> seen;
    // Only the columns present in the file are judged. A column the table has and the file lacks
    // is not a problem here, and loadTable leaves it out of its insert.
    for (const SavedColumn& c : header.columns) {
        const data::Column* known = t->find(c.name);
        if (!known) return QStringLiteral("its column %1 is not a column of %2").arg(c.name, t->name);
        if (columnTypeName(static_cast<int>(known->type)) != c.type && !isWholeDollarsNowMoney(c, *known))
            return QStringLiteral("its column %1 has the type %2, not %3")
                .arg(c.name, c.type, columnTypeName(static_cast<int>(known->type)));
        // The set holds the table's own spelling in capitals, so a column saved once as Name and
        // once as NAME counts as the same one.
        if (!seen.insert(known->name.toUpper()).second)
            return QStringLiteral("its column %1 appears twice").arg(c.name);
    }
    return {};
}

// The NextID file must hold exactly one row of this release.
bool isThisRelease(const SavedFileCheck& nextId) {
    // keptRows is filled because checkSetFiles asks checkSavedFile to keep the rows of this one
    // file. No row, or more than one, means the release cannot be told, and the answer is no.
    if (nextId.keptRows.size() != 1) return false;
    for (size_t i = 0; i < nextId.header.columns.size(); ++i) {
        if (nextId.header.columns[i].name.compare(QLatin1String("versionid"), Qt::CaseInsensitive) == 0) {
            const QVariant v = nextId.keptRows.front().value(static_cast<qsizetype>(i));
            // The version must match this build's exactly; a null version, or a file without the
            // column, also counts as another release.
            return !v.isNull() && v.toString() == QLatin1String(build::kDatabaseVersion);
        }
    }
    return false;
}

// Rows of a saved file read ahead on a thread of its own while the engine
// inserts the rows before them: batches of rows whose texts the batch owns.
class RowsAhead {
public:
    // With four batches ahead, up to 4 x 256 = 1,024 rows wait in the queue, besides the batch
    // being filled and the one being inserted. This bounds the memory however large the table is.
    static constexpr size_t kRowsPerBatch = 256;  // a few batches of wide rows stay in the cache
    static constexpr size_t kBatchesAhead = 4;

    // Reading starts at once on the new thread, so from here until destruction nobody else may use
    // the reader, and the reader must outlive this object.
    RowsAhead(SavedTableReader& reader, size_t columns)
        : reader_(reader), columns_(columns), thread_([this] { produce(); }) {}
    // Ends the reading early when the insert side throws. The flag wakes a producer that waits on
    // a full queue, which would otherwise never return, and the join must come before the members
    // it uses are destroyed.
    ~RowsAhead() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // The thread holds a pointer to this object, so a copy would have no thread of its own and
    // could not stand in for it.
    RowsAhead(const RowsAhead&) = delete;
    RowsAhead& operator=(const RowsAhead&) = delete;

    struct Batch {
        std::vector<char> bytes;  // not a string: a short one would move its bytes with it
        std::vector<data::Cell> cells;  // columns x rows
        size_t rows = 0;
    };
    // The next batch; false after the last. Rethrows what the reading threw.
    bool next(Batch& out) {
        std::unique_lock lock(m_);
        // Wakes for a batch or for the end. Batches still queued are handed out before the end or
        // an error is looked at, so an error surfaces only after the rows read ahead of it.
        cv_.wait(lock, [&] { return !ready_.empty() || done_; });
        if (ready_.empty()) {
            if (error_) std::rethrow_exception(error_);
            return false;
        }
        // Moving the vector of bytes hands over its buffer at the same address, so the views in
        // the cells still point to the right text afterwards.
        out = std::move(ready_.front());
        ready_.pop_front();
        // Both sides wait on the same condition variable; this call tells the producer that a
        // place in the queue is free.
        cv_.notify_all();
        return true;
    }

private:
    // Runs on the reading thread. Each batch is read and finished without the lock, which is held
    // only to queue it, so the inserting thread is not held up while a file is parsed.
    void produce() {
        try {
            for (bool more = true; more;) {
                Batch b;
                b.cells.reserve(kRowsPerBatch * columns_);
                while (b.rows < kRowsPerBatch && (more = reader_.appendRow(b.cells, b.bytes))) ++b.rows;
                // While rows are appended the byte buffer may grow and move, so a text cell
                // carries its offset in the integer field until the batch is complete. Only then
                // are the views set: offset 10 and length 5 give the bytes 10 to 14. Doing this
                // earlier would leave views into a freed buffer.
                for (data::Cell& c : b.cells) {
                    if (c.kind == data::CellKind::Text || c.kind == data::CellKind::Blob) {
                        c.bytes = std::string_view(b.bytes.data() + c.integer, c.bytes.size());
                        c.integer = 0;
                    }
                }
                std::unique_lock lock(m_);
                // Waits while four batches are queued. The test for stop_ is part of the condition
                // so that the destructor can end this wait.
                cv_.wait(lock, [&] { return stop_ || ready_.size() < kBatchesAhead; });
                if (stop_) return;
                // A file of 512 rows fills two batches and then gives an empty third one, as the
                // end shows only at the next read. Empty batches are dropped, so next does not
                // hand one out.
                if (b.rows > 0) ready_.push_back(std::move(b));
                cv_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m_);
            // An exception that left a thread's function would end the program, so it is stored
            // here and thrown again by next on the restoring thread.
            error_ = std::current_exception();
        }
        std::lock_guard lock(m_);
        // Set after an error as well, or next would wait forever for a batch that is not coming.
        done_ = true;
        cv_.notify_all();
    }

    SavedTableReader& reader_;
    const size_t columns_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Batch> ready_;
    bool stop_ = false, done_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: starts once the rest is there
};

// Replaces the contents of one table inside the caller's open transaction and returns the number
// of rows inserted. It relies on checkSetFiles having passed this file: the column lookup is
// dereferenced without a test. Errors of the reader or the engine go up to restoreDatabase.
qint64 loadTable(data::Database& db, data::Bulk& bulk, const RestoreStep& step, const QString& path,
                 const std::function<void(const QString&, qint64)>& afterRow) {
    const data::Table& t = data::table(step.table);
    SavedTableReader reader(path);
    QStringList names;
    std::vector<size_t> dollarColumns;
    for (const SavedColumn& c : reader.header().columns) {
        const data::Column* known = t.find(c.name);
        // A set of an earlier release kept these amounts as whole dollars.
        if (isWholeDollarsNowMoney(c, *known)) dollarColumns.push_back(static_cast<size_t>(names.size()));
        // The table's own spelling is used from here on, and the order is that of the file. Cells
        // and dollarColumns are indexed by that same order.
        names << known->name;
    }
    db.exec(QStringLiteral("DELETE FROM ") + t.name, {}, QStringLiteral("Emptying the table ") + t.name);
    // Without columns there is nothing to insert: the reader is run through to its end and the
    // table stays empty.
    if (names.isEmpty()) {
        while (reader.skip()) {
        }
        return 0;
    }
    // One statement for the whole table; each saved value goes in as the engine held it.
    std::unique_ptr<data::BulkWriter> insert = bulk.insert(t, names);
    const size_t n = static_cast<size_t>(insert->row().size());
    // Declared after the reader, so it is destroyed first and its thread has ended before the
    // reader goes away, also when an insert throws.
    RowsAhead ahead(reader, n);
    RowsAhead::Batch batch;
    qint64 rows = 0;
    while (ahead.next(batch)) {
        for (size_t r = 0; r < batch.rows; ++r) {
            // Rows lie one after another in the batch: with three columns, row 2 starts at cell 6.
            data::Cell* cells = batch.cells.data() + r * n;
            // Only integer cells are scaled, from whole dollars to the units Money counts in; a
            // null has another kind and stays as it is.
            for (size_t i : dollarColumns)
                if (cells[i].kind == data::CellKind::Integer) cells[i].integer *= Money::kUnitsPerDollar;
            insert->write(cells);
            ++rows;
            // Called on the restoring thread, not the reading one, so the callback needs no lock.
            // The count starts at 1 for each table.
            if (afterRow) afterRow(t.name, rows);
        }
    }
    return rows;
}

// Returns the first reason to refuse the set, or nullopt when it can be restored. The release is
// settled before the other files are looked at, so a set of another release is named as such and
// not as damaged. The database is not touched, and found is filled only on success.
std::optional<Message> checkSetFiles(const QString& folder, std::vector<CheckedFile>* found) {
    std::vector<CheckedFile> files;
    for (const RestoreStep& step : restoreSteps()) files.push_back({&step, findFileAnyCase(folder, step.file)});

    const CheckedFile& nextId = files.front();
    if (nextId.path.isEmpty()) return messages::wrongRelease();
    // The second argument keeps the rows, which isThisRelease needs to read the version.
    const SavedFileCheck check = checkSavedFile(nextId.path, true);
    if (!check.ok) return messages::fileDamaged(nextId.step->file, check.problem);
    if (check.header.table.compare(nextId.step->table, Qt::CaseInsensitive) != 0 || !isThisRelease(check))
        return messages::wrongRelease();
    for (const CheckedFile& f : files) {
        // A missing file is no reason to refuse; restoreDatabase reports it and keeps that table's
        // contents.
        if (f.path.isEmpty()) continue;
        const SavedFileCheck c = checkSavedFile(f.path);
        const QString problem = c.ok ? columnProblem(c.header, *f.step) : c.problem;
        if (!problem.isEmpty()) return messages::fileDamaged(f.step->file, problem);
    }
    if (found) *found = std::move(files);
    return std::nullopt;
}

}  // namespace

std::optional<Message> checkBackupSet(const QString& folder, QStringList* missingFiles) {
    std::vector<CheckedFile> files;
    auto refusal = checkSetFiles(folder, &files);
    // The list is written only when the set passes; after a refusal it keeps whatever the caller
    // had in it.
    if (!refusal && missingFiles) {
        missingFiles->clear();
        for (const CheckedFile& f : files)
            if (f.path.isEmpty()) *missingFiles << f.step->file;
    }
    return refusal;
}

// A folder that still holds the marker is a backup that did not finish, so it does not count as a
// set even when its employer file reads well.
bool looksLikeBackupSet(const QString& employerFile) {
    const QString marker = joinPath(QFileInfo(employerFile).absolutePath(), QLatin1String(kIncompleteMarker));
    return looksLikeSavedTable(employerFile) && !QFileInfo::exists(marker);
}

static const QString kRestoreHeadline = QStringLiteral("Restore the database from a saved set of backup files");

// Nothing in the database changes until the path, the user's answer, the copy and the check of the
// set are all settled. From then on one transaction covers the tables, so a failure at any of them
// undoes the ones before it.
RestoreResult restoreDatabase(const RestoreJob& job, FrontEnd& ui) {
    RestoreResult result;
    result.restorePath = job.restorePath;
    bool localShown = false;
    // A caller may lend a flag that lasts over several calls, so that the first message is not
    // shown again on a retry; without one, each call starts afresh.
    bool& notFoundShown = job.notFoundShown ? *job.notFoundShown : localShown;

    // 1-2: the set's EMPLOYER.RST, or the file dialog. The path is found
    // whatever the case it was typed in, as on the media's own systems.
    result.restorePath = resolvePathAnyCase(result.restorePath);
    if (!looksLikeBackupSet(result.restorePath)) {
        if (!notFoundShown) {
            ui.show(messages::setNotFound());
            notFoundShown = true;
        }
        // A front end without a file dialog ends here; the message above was its only answer.
        if (!ui.canChooseFile()) {
            result.outcome = Outcome::Refused;
            return result;
        }
        const std::optional<QString> chosen = ui.chooseRestoreFile();
        result.restorePath = resolvePathAnyCase(chosen.value_or(QString()));
        if (chosen) ui.setPathText(*chosen);
        if (!looksLikeBackupSet(result.restorePath)) {
            ui.show(messages::setNotFound());
            result.outcome = Outcome::Refused;
            return result;
        }
    }

    // 3: when the set was made.
    const QDateTime made = QFileInfo(result.restorePath).lastModified();
    if (!ui.ask(messages::restoreQuestion(made.time().toString(QStringLiteral("h:mm:ss AP")),
                                          made.date().toString(QStringLiteral("MM/dd/yyyy"))))) {
        result.outcome = Outcome::Declined;
        return result;
    }
    ui.setHeadline(QStringLiteral("Restoring database"));
    ui.setBusy(true);
    ui.setActionVisible(false);

    // The common way out for refusals and failures after the window was set busy: it undoes that
    // state, shows the message if there is one and records the outcome.
    auto backToIdle = [&](const std::optional<Message>& m, Outcome outcome) {
        ui.setProgressShown(false);
        ui.setBusy(false);
        if (m) ui.show(*m);
        ui.setHeadline(kRestoreHeadline);
        ui.setActionVisible(true);
        result.outcome = outcome;
        return result;
    };

    // 5: the set's folder.
    const std::optional<QString> folder = setFolderOf(result.restorePath);
    if (!folder) {
        ui.setPathText(result.restorePath);
        return backToIdle(messages::setNotFoundAtPath(), Outcome::Refused);
    }

    // 6: a private copy of the set, found whatever the case of its names.
    QString source = *folder;
    // Canonical paths see through links and different spellings of one folder. The path is empty
    // when the folder does not exist, hence the extra test: two missing folders would otherwise
    // compare as equal.
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const bool setIsTempFolder =
        !canonicalSource.isEmpty() && canonicalSource == QFileInfo(job.tempFolder).canonicalFilePath();
    if (!setIsTempFolder) {
        // Skipped when the set already lies in the temporary folder, because remaking that folder
        // would be done to the very files to be restored.
        if (!remakePrivateFolder(job.tempFolder)) return backToIdle(messages::tempFolderFailed(), Outcome::Failed);
        for (const RestoreStep& step : restoreSteps()) {
            // Copies take the step's own spelling of the name. A file the set does not hold is
            // simply not copied, and checkSetFiles then finds it missing.
            const QString found = findFileAnyCase(source, step.file);
            if (!found.isEmpty()) copyPrivately(found, joinPath(job.tempFolder, step.file), Flush::No);
        }
        // Check and load both read from the copy, so what is restored is what was checked, even if
        // the media is changed or removed meanwhile.
        source = job.tempFolder;
    }
    // 7: this release, and every file whole and known, before anything changes.
    std::vector<CheckedFile> files;
    if (auto refusal = checkSetFiles(source, &files)) return backToIdle(*refusal, Outcome::Refused);

    // 8: every table replaced in one transaction, committed at the end.
    ui.setActionVisible(false);
    ui.setBusy(true);
    ui.setProgressShown(true);
    ui.setProgressValue(0);
    // Stays empty until the first table is reached; the handlers below use it to name the table or
    // to say that the restore never started.
    QString current;
    try {
        data::Database db = data::Database::open(job.databasePath);
        data::Bulk bulk(db);
        db.expectLargeChange();
        data::Transaction tx = db.transaction();
        for (const CheckedFile& f : files) {
            const RestoreStep& step = *f.step;
            current = step.table;
            ui.setProgressText(step.progressText);
            ui.setProgressValue(step.progressValue);
            // The table is not emptied, as the DELETE is in loadTable, which is skipped here.
            if (f.path.isEmpty()) {
                ui.show(step.missingText.isEmpty()
                            ? messages::optionalFileMissing(step)
                            : Message{step.missingText, QStringLiteral("OVAFT Restore"), style::Information});
                result.tablesKept << step.table;
                continue;
            }
            loadTable(db, bulk, step, f.path, job.afterRow);
            result.tablesRestored << step.table;
        }
        tx.commit();
    } catch (const SavedTableError& e) {
        // Nothing was committed, so the tables loaded before the error must not be reported as
        // restored. Errors from the reading thread arrive here too, thrown again by
        // RowsAhead::next.
        result.tablesRestored.clear();
        return backToIdle(messages::restoreFailed(current, e.why()), Outcome::Failed);
    } catch (const data::DbError& e) {
        result.tablesRestored.clear();
        return backToIdle(current.isEmpty() ? messages::restoreNotStarted(e.userText())
                                            : messages::restoreFailed(current, e.userText()),
                          Outcome::Failed);
    }

    ui.setProgressText(QStringLiteral("File restoration is complete. "));
    ui.setBusy(false);
    // One missing file is enough to make the outcome Partial, even though the transaction was
    // committed and the other tables are replaced.
    const bool whole = result.tablesKept.isEmpty();
    ui.show(whole ? messages::restoreComplete() : messages::restorePartial(result.tablesKept));
    ui.setProgressShown(false);
    ui.setHeadline(QStringLiteral("Restore of database from backup is complete!"));
    result.outcome = whole ? Outcome::Completed : Outcome::Partial;
    return result;
}

}  // namespace ovaft::backup
