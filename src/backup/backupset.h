// The files of a backup set, the messages of the backup and restore windows,
// and the two operations the windows and the command line share.
#pragma once

#include "core/messagestyle.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace ovaft::backup {

// Box styles with the numbers of the message presenter.
namespace style = ovaft::MsgStyle;

using Message = ovaft::MessageText;

// One file of a set as the backup writes it, in writing order.
struct BackupStep {
    QString file;
    QString table;
    QString progressText;
    int progressValue = 0;
};
const std::vector<BackupStep>& backupSteps();

// One file of a set as the restore reads it, in restoring order.
struct RestoreStep {
    QString file;
    QString table;
    QString progressText;
    int progressValue = 0;
    // Shown when the file is not in the set; empty for the files a set may lack.
    QString missingText;
};
const std::vector<RestoreStep>& restoreSteps();

inline constexpr const char* kTempFolderName = "OVAFTTEMP";
inline constexpr const char* kNextIdFile = "NEXTID.RST";
inline constexpr const char* kEmployerFile = "EMPLOYER.RST";

// "OVBKUP" + mm + dd + yy.
QString defaultBackupName(const QDate& day);

// The parent folder in a path chosen through Browse: the text before
// separator + name, when found past the first character; nothing otherwise.
std::optional<QString> locationFromChosenPath(const QString& chosen, const QString& backupName);

// The set's folder of a path that must end in \EMPLOYER.RST (either
// separator, any case); nothing when it does not.
std::optional<QString> setFolderOf(const QString& restorePath);

// What the window shows while an operation runs. The window implements it
// with its controls and message boxes; the command line with its streams.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual void show(const Message& m) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const Message& m) = 0;
    virtual void setHeadline(const QString&) {}
    virtual void setBusy(bool) {}
    virtual void setActionVisible(bool) {}
    virtual void setProgressShown(bool) {}
    virtual void setProgressText(const QString&) {}
    virtual void setProgressValue(int) {}
    // Restore only: the path field, and the file dialog of "Browse".
    virtual void setPathText(const QString&) {}
    virtual bool canChooseFile() const { return false; }
    virtual std::optional<QString> chooseRestoreFile() { return std::nullopt; }
};

enum class Outcome {
    Completed,  // everything done
    Declined,   // the user said No
    Refused,    // a check failed; nothing changed
    Failed,     // something went wrong; see the messages shown
    Partial,    // restore: done, but some tables kept their contents
};

// ---------------------------------------------------------------- backup

namespace messages {
Message tempFolderFailed();
Message nameBlank();
Message locationBlank();
Message browseHint();
Message createQuestion(const QString& target);
Message couldNotCreate(const QString& target);
Message nextIdNotWritten();
Message notEnoughSpace();
Message copyFailed();
Message backupComplete();
Message tablesNotSaved(const QStringList& failures);

Message setNotFound();
Message setNotFoundAtPath();
Message restoreQuestion(const QString& time, const QString& date);
Message wrongRelease();
Message fileDamaged(const QString& file, const QString& why);
Message optionalFileMissing(const RestoreStep& step);
Message restoreFailed(const QString& table, const QString& why);
Message restoreNotStarted(const QString& why);
Message restoreComplete();
Message restorePartial(const QStringList& tablesKept);
}  // namespace messages

inline constexpr const char* kBackupFileDialogTitle = "Select path, click Open. ";
inline constexpr const char* kRestoreFileDialogTitle = "Open backup folder, highlight EMPLOYER.RST, click \"Open\" ";
inline constexpr const char* kRestoreFileDialogFilter = "OVAFT Backup|EMPLOYER.RST";

// Deletes and creates the temporary folder (the windows' opening step).
bool prepareTempFolder(const QString& tempFolder);

struct BackupJob {
    QString databasePath;
    // The program's temporary folder, which the window empties when it opens.
    // The set itself is written into a working folder beside its target and
    // takes its name once complete, so nothing of it passes through here.
    QString tempFolder;
    QString location;    // the existing parent folder (or drive)
    QString name;        // the new folder's name
};

struct BackupResult {
    Outcome outcome = Outcome::Failed;
    QString target;
    QStringList failedTables;  // "ER: why"
    int filesWritten = 0;
};

// "Create Backup": asks, refuses a target that exists or a location that
// does not, writes every table into a working folder beside the target
// (flushed as written; a full media cancels with the not-enough-space
// message), reads every file back from the media, and only then gives the
// folder the set's name. What an interrupted run left there is removed.
BackupResult createBackup(const BackupJob& job, FrontEnd& ui);

// ---------------------------------------------------------------- restore

struct RestoreJob {
    QString databasePath;
    QString tempFolder;
    QString restorePath;  // the set's EMPLOYER.RST
    // The window remembers whether the not-found message was shown.
    bool* notFoundShown = nullptr;
    // Called after each row is added (tests use it to stop the process midway).
    std::function<void(const QString& table, qint64 rowsAdded)> afterRow;
};

struct RestoreResult {
    Outcome outcome = Outcome::Failed;
    QString restorePath;        // the path finally used (the dialog may change it)
    QStringList tablesRestored;
    QStringList tablesKept;     // not in the set: left as they were
};

// Checks a set's folder before anything is changed: NEXTID.RST of this
// release with exactly one row, and every file present whole, of its own
// table and with columns of that table. The refusal to show, or nothing;
// `missingFiles` gets the files the set does not hold.
std::optional<Message> checkBackupSet(const QString& folder, QStringList* missingFiles = nullptr);

// True when the file is a saved table in a finished set (not in the folder
// of a backup still being written, or one that was cut short).
bool looksLikeBackupSet(const QString& employerFile);

// "Restore": finds and checks the set, asks, and replaces every table in one
// transaction committed at the end.
RestoreResult restoreDatabase(const RestoreJob& job, FrontEnd& ui);

}  // namespace ovaft::backup
