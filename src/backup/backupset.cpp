#include "backup/backupset.h"

#include "backup/fileops.h"
#include "backup/savedtable.h"
#include "core/buildconstants.h"
#include "data/database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <set>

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
    return steps;
}

QString defaultBackupName(const QDate& day) {
    return QStringLiteral("OVBKUP") + day.toString(QStringLiteral("MMddyy"));
}

// The first occurrence of either separator followed by `tail`, any case.
static qsizetype findAfterSeparator(const QString& text, const QString& tail, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if ((text[i] == u'\\' || text[i] == u'/') &&
            QStringView(text).mid(i + 1, tail.size()).compare(tail, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

std::optional<QString> locationFromChosenPath(const QString& chosen, const QString& backupName) {
    if (backupName.isEmpty()) return std::nullopt;
    const qsizetype at = findAfterSeparator(chosen, backupName);
    if (at < 1) return std::nullopt;
    return chosen.left(at);
}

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
Message backupComplete() {
    return {QStringLiteral("Remove the media, label it as OVAFT Payroll Backup with today's date.  Store the media "
                           "in a secure location."),
            QStringLiteral("Backup is complete!"), style::Information};
}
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
Message wrongRelease() {
    return {QStringLiteral("A saved set of files was found, but the files are not from the current release of this "
                           "product. Please retry."),
            kDbRestoreCaption, style::Information};
}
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
Message restoreFailed(const QString& table, const QString& why) {
    return {QStringLiteral("The restore stopped while restoring the ") + table + QStringLiteral(" table: ") + why +
                QStringLiteral(". The database was left as it was before the restore. "),
            kRestoreCaption, style::Stop};
}
Message restoreNotStarted(const QString& why) {
    return {QStringLiteral("The restore could not start: ") + why +
                QStringLiteral(". The database was left as it was before the restore. "),
            kRestoreCaption, style::Stop};
}
Message restoreComplete() {
    return {QStringLiteral("Restore has successfully completed. "), kRestoreCaption, style::Information};
}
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

// A read transaction: every table of the set comes from the same state of
// the database even when another program writes to it meanwhile.
class ReadSnapshot {
public:
    explicit ReadSnapshot(data::Database& db) : db_(db) {
        db_.exec(QStringLiteral("BEGIN"), {}, QStringLiteral("Starting the backup"));
    }
    ~ReadSnapshot() {
        try {
            db_.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }

private:
    data::Database& db_;
};

QByteArray trailingDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 32) return {};
    f.seek(f.size() - 32);
    return f.read(32);
}

}  // namespace

BackupResult createBackup(const BackupJob& job, FrontEnd& ui) {
    BackupResult result;
    result.target = joinPath(job.location, job.name);
    const QString shownTarget = shownPath(result.target);

    if (!ui.ask(messages::createQuestion(shownTarget))) {
        result.outcome = Outcome::Declined;
        return result;
    }
    ui.setHeadline(QStringLiteral("Backup in process..."));
    ui.setBusy(true);

    if (!makePrivateFolder(result.target)) {
        ui.show(messages::couldNotCreate(shownTarget));
        ui.setBusy(false);
        result.outcome = Outcome::Refused;
        return result;
    }
    ui.setActionVisible(false);

    auto finish = [&](Outcome outcome) {
        ui.setProgressShown(false);
        ui.setBusy(false);
        result.outcome = outcome;
        return result;
    };

    // Leftovers of an earlier run must not slip into this set.
    if (!remakePrivateFolder(job.tempFolder)) {
        ui.show(messages::tempFolderFailed());
        ui.setHeadline(QStringLiteral("Backup cancelled!"));
        return finish(Outcome::Failed);
    }

    ui.setProgressShown(true);
    ui.setProgressText(QStringLiteral("Please wait - ... "));
    ui.setProgressValue(0);
    QStringList written;
    try {
        data::Database db = data::Database::open(job.databasePath);
        ReadSnapshot snapshot(db);
        for (const BackupStep& step : backupSteps()) {
            ui.setProgressText(step.progressText);
            ui.setProgressValue(step.progressValue);
            try {
                saveTable(db, step.table, joinPath(job.tempFolder, step.file));
                written << step.file;
            } catch (const std::exception& e) {
                QString why;
                if (auto* s = dynamic_cast<const SavedTableError*>(&e)) why = s->why();
                else if (auto* d = dynamic_cast<const data::DbError*>(&e)) why = d->detail();
                else why = QString::fromUtf8(e.what());
                result.failedTables << step.table + QStringLiteral(" (") + why + QStringLiteral(")");
                if (step.table == QLatin1String("NextID")) {
                    ui.show(messages::nextIdNotWritten());
                    ui.setProgressValue(0);
                }
            }
        }
    } catch (const data::DbError& e) {
        result.failedTables << QStringLiteral("all tables (") + e.userText() + QStringLiteral(")");
    }
    ui.setProgressText(QStringLiteral("File backups ready for save ... "));
    ui.setProgressShown(false);

    if (!result.failedTables.isEmpty()) {
        ui.setHeadline(QStringLiteral("Backup cancelled!"));
        ui.show(messages::tablesNotSaved(result.failedTables));
        return finish(Outcome::Failed);
    }

    ui.setProgressShown(true);
    ui.setProgressValue(45);
    ui.setProgressText(QStringLiteral("Writing files ... "));
    const qint64 needed = folderSize(job.tempFolder);
    const qint64 free = freeSpaceAt(result.target);
    if (free >= 0 && free < needed) {
        ui.setHeadline(QStringLiteral("Backup cancelled!"));
        ui.show(messages::notEnoughSpace());
        return finish(Outcome::Failed);
    }

    // Copy, flush to the media, and read every copy back before saying so.
    bool copied = true;
    QStringList done;
    for (const QString& file : written) {
        const QString from = joinPath(job.tempFolder, file);
        const QString to = joinPath(result.target, file);
        if (!copyPrivately(from, to, Flush::ToMedia)) {
            copied = false;
            break;
        }
        done << to;
        const SavedFileCheck back = checkSavedFile(to);
        if (!back.ok || back.digest != trailingDigest(from)) {
            copied = false;
            break;
        }
    }
    syncFolder(result.target);
    ui.setProgressValue(100);
    if (!copied) {
        // A half-copied set must not look like a backup later.
        for (const QString& f : done) QFile::remove(f);
        ui.setHeadline(QStringLiteral("Backup cancelled!"));
        ui.show(messages::copyFailed());
        return finish(Outcome::Failed);
    }
    result.filesWritten = static_cast<int>(written.size());
    ui.setProgressText(QStringLiteral("Backup is complete!"));
    ui.setHeadline(QStringLiteral("Backup is complete!"));
    ui.show(messages::backupComplete());
    return finish(Outcome::Completed);
}

// ---------------------------------------------------------------- restore

namespace {

struct CheckedFile {
    const RestoreStep* step = nullptr;
    QString path;  // empty when the set does not hold it
};

// A column kept as whole dollars by an earlier release and as an amount now:
// its saved numbers are taken as dollars.
bool isWholeDollarsNowMoney(const SavedColumn& saved, const data::Column& known) {
    return known.type == data::ColumnType::Money && saved.type == columnTypeName(static_cast<int>(data::ColumnType::Int));
}

// Why a saved file cannot be restored into its table, or empty.
QString columnProblem(const SavedTableHeader& header, const RestoreStep& step) {
    if (header.table.compare(step.table, Qt::CaseInsensitive) != 0)
        return QStringLiteral("it holds the table %1, not %2").arg(header.table, step.table);
    const data::Table* t = data::findTable(step.table);
    if (!t) return QStringLiteral("the table %1 is unknown").arg(step.table);
    std::set<QString> seen;
    for (const SavedColumn& c : header.columns) {
        const data::Column* known = t->find(c.name);
        if (!known) return QStringLiteral("its column %1 is not a column of %2").arg(c.name, t->name);
        if (columnTypeName(static_cast<int>(known->type)) != c.type && !isWholeDollarsNowMoney(c, *known))
            return QStringLiteral("its column %1 has the type %2, not %3")
                .arg(c.name, c.type, columnTypeName(static_cast<int>(known->type)));
        if (!seen.insert(known->name.toUpper()).second)
            return QStringLiteral("its column %1 appears twice").arg(c.name);
    }
    return {};
}

// The NextID file must hold exactly one row of this release.
bool isThisRelease(const SavedFileCheck& nextId) {
    if (nextId.keptRows.size() != 1) return false;
    for (size_t i = 0; i < nextId.header.columns.size(); ++i) {
        if (nextId.header.columns[i].name.compare(QLatin1String("versionid"), Qt::CaseInsensitive) == 0) {
            const QVariant v = nextId.keptRows.front().value(static_cast<qsizetype>(i));
            return !v.isNull() && v.toString() == QLatin1String(build::kDatabaseVersion);
        }
    }
    return false;
}

qint64 loadTable(data::Database& db, const RestoreStep& step, const QString& path,
                 const std::function<void(const QString&, qint64)>& afterRow) {
    const data::Table& t = data::table(step.table);
    SavedTableReader reader(path);
    QStringList names;
    QStringList marks;
    std::vector<qsizetype> dollarColumns;
    for (const SavedColumn& c : reader.header().columns) {
        const data::Column* known = t.find(c.name);
        if (isWholeDollarsNowMoney(c, *known)) dollarColumns.push_back(names.size());
        names << known->name;
        marks << QStringLiteral("?");
    }
    db.exec(QStringLiteral("DELETE FROM ") + t.name, {}, QStringLiteral("Emptying the table ") + t.name);
    if (names.isEmpty()) {
        while (reader.skip()) {
        }
        return 0;
    }
    QSqlQuery insert(QSqlDatabase::database(db.connectionName(), false));
    const QString action = QStringLiteral("Adding a row to ") + t.name;
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + t.name + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(")"))) {
        throw data::DbError(action, insert.lastError().text());
    }
    QVariantList values;
    qint64 rows = 0;
    while (reader.next(values)) {
        for (qsizetype i : dollarColumns) {
            if (i < values.size() && !values.at(i).isNull())
                values[i] = QVariant::fromValue<qlonglong>(values.at(i).toLongLong() * Money::kUnitsPerDollar);
        }
        for (qsizetype i = 0; i < values.size(); ++i) insert.bindValue(static_cast<int>(i), values.at(i));
        if (!insert.exec()) throw data::DbError(action, insert.lastError().text());
        ++rows;
        if (afterRow) afterRow(t.name, rows);
    }
    return rows;
}

std::optional<Message> checkSetFiles(const QString& folder, std::vector<CheckedFile>* found) {
    std::vector<CheckedFile> files;
    for (const RestoreStep& step : restoreSteps()) files.push_back({&step, findFileAnyCase(folder, step.file)});

    const CheckedFile& nextId = files.front();
    if (nextId.path.isEmpty()) return messages::wrongRelease();
    const SavedFileCheck check = checkSavedFile(nextId.path, true);
    if (!check.ok) return messages::fileDamaged(nextId.step->file, check.problem);
    if (check.header.table.compare(nextId.step->table, Qt::CaseInsensitive) != 0 || !isThisRelease(check))
        return messages::wrongRelease();
    for (const CheckedFile& f : files) {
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
    if (!refusal && missingFiles) {
        missingFiles->clear();
        for (const CheckedFile& f : files)
            if (f.path.isEmpty()) *missingFiles << f.step->file;
    }
    return refusal;
}

static const QString kRestoreHeadline = QStringLiteral("Restore the database from a saved set of backup files");

RestoreResult restoreDatabase(const RestoreJob& job, FrontEnd& ui) {
    RestoreResult result;
    result.restorePath = job.restorePath;
    bool localShown = false;
    bool& notFoundShown = job.notFoundShown ? *job.notFoundShown : localShown;

    // 1-2: the set's EMPLOYER.RST, or the file dialog. The path is found
    // whatever the case it was typed in, as on the media's own systems.
    result.restorePath = resolvePathAnyCase(result.restorePath);
    if (!looksLikeSavedTable(result.restorePath)) {
        if (!notFoundShown) {
            ui.show(messages::setNotFound());
            notFoundShown = true;
        }
        if (!ui.canChooseFile()) {
            result.outcome = Outcome::Refused;
            return result;
        }
        const std::optional<QString> chosen = ui.chooseRestoreFile();
        result.restorePath = resolvePathAnyCase(chosen.value_or(QString()));
        if (chosen) ui.setPathText(*chosen);
        if (!looksLikeSavedTable(result.restorePath)) {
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
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const bool setIsTempFolder =
        !canonicalSource.isEmpty() && canonicalSource == QFileInfo(job.tempFolder).canonicalFilePath();
    if (!setIsTempFolder) {
        if (!remakePrivateFolder(job.tempFolder)) return backToIdle(messages::tempFolderFailed(), Outcome::Failed);
        for (const RestoreStep& step : restoreSteps()) {
            const QString found = findFileAnyCase(source, step.file);
            if (!found.isEmpty()) copyPrivately(found, joinPath(job.tempFolder, step.file), Flush::No);
        }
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
    QString current;
    try {
        data::Database db = data::Database::open(job.databasePath);
        data::Transaction tx = db.transaction();
        for (const CheckedFile& f : files) {
            const RestoreStep& step = *f.step;
            current = step.table;
            ui.setProgressText(step.progressText);
            ui.setProgressValue(step.progressValue);
            if (f.path.isEmpty()) {
                ui.show(step.missingText.isEmpty()
                            ? messages::optionalFileMissing(step)
                            : Message{step.missingText, QStringLiteral("OVAFT Restore"), style::Information});
                result.tablesKept << step.table;
                continue;
            }
            loadTable(db, step, f.path, job.afterRow);
            result.tablesRestored << step.table;
        }
        tx.commit();
    } catch (const SavedTableError& e) {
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
    const bool whole = result.tablesKept.isEmpty();
    ui.show(whole ? messages::restoreComplete() : messages::restorePartial(result.tablesKept));
    ui.setProgressShown(false);
    ui.setHeadline(QStringLiteral("Restore of database from backup is complete!"));
    result.outcome = whole ? Outcome::Completed : Outcome::Partial;
    return result;
}

}  // namespace ovaft::backup
