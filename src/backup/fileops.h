// The file-system operations a backup set needs: private folders and files
// (the sets hold social security numbers), copies that reach the media, and
// names found whatever their case.
#pragma once

#include <QString>
#include <QStringList>

class QFile;

namespace ovaft::backup {

// Joins a folder and a name with the platform's separator (no doubled one).
QString joinPath(const QString& folder, const QString& name);
// The path as the user reads it on this platform.
QString shownPath(const QString& path);

// Deletes a folder with everything in it; false when it is still there.
bool removeFolder(const QString& path);
// Creates one folder (its parent must exist, the folder must not), readable
// by its owner only.
bool makePrivateFolder(const QString& path);
// Deletes `path` when present and creates it again, empty and private.
bool remakePrivateFolder(const QString& path);

// Flushes an open file's data to the media.
bool syncFile(QFile& file);
// Asks the system to forget the cached pages of a file already flushed, so
// that the next read of it comes from the media.
void dropFromCache(QFile& file);
// Flushes a folder's entries (the names of files just written) to the media.
void syncFolder(const QString& path);

enum class Flush { No, ToMedia };
// Copies a file to a new file readable by its owner only; with ToMedia it is
// flushed to the media and dropped from the cache, so that reading it back
// reads what the media holds. On failure nothing is left at `to`.
bool copyPrivately(const QString& from, const QString& to, Flush flush, QString* why = nullptr);

// Renames a folder to a name that must not exist yet (never replacing one
// that appeared meanwhile); false when it is not renamed.
bool renameFolderNoReplace(const QString& from, const QString& to);

// The marker of a folder still being written: it names the process writing
// it. A folder with it is no backup set.
inline constexpr const char* kIncompleteMarker = "INCOMPLETE.MARK";
bool writeIncompleteMarker(const QString& folder);
// Whether the process a marker names is still running on this machine.
bool writerStillRuns(const QString& markerPath);

// Total size of the files in a folder (not below it).
qint64 folderSize(const QString& path);
// Free space for this user on the file system that holds `path`; -1 when unknown.
qint64 freeSpaceAt(const QString& path);

// The entry of `folder` whose name equals `name` without regard to case;
// empty when there is none.
QString findFileAnyCase(const QString& folder, const QString& name);

// The existing file or folder whose path equals `path` without regard to the
// case of any of its parts (a path typed as the user remembers it); `path`
// itself when it exists as typed or nothing matches.
QString resolvePathAnyCase(const QString& path);

}  // namespace ovaft::backup
