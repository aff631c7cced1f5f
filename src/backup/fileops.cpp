/*
 * Wraps the disk work behind backup and restore: building paths, making owner-only folders,
 * copying with a flush to the media, publishing a folder by rename, measuring space and finding
 * files whatever their case. The functions share no state and report failure through their return
 * values, so the caller picks the message. A flushed copy runs in a fixed order: write, sync, then
 * drop the cached pages. A marker file holding a process number lets a later run tell a folder
 * still being written from one left behind.
 */
#include "backup/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#endif

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace ovaft::backup {

static constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
static constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// An empty folder gives the bare name, which is then relative to the current directory. A folder
// already ending in either separator, such as a drive root, gets no second one.
QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
    return folder + QDir::separator() + name;
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

// Success is judged by whether the path is gone afterwards, not by the result of the removal; a
// folder that never existed counts as removed.
bool removeFolder(const QString& path) {
    QDir dir(path);
    if (!dir.exists()) return true;
    dir.removeRecursively();
    return !QFileInfo::exists(path);
}

bool makePrivateFolder(const QString& path) {
    if (QFileInfo::exists(path)) return false;
    if (!QDir().mkdir(path, kOwnerFolder)) return false;
    // The mode passed to mkdir is narrowed by the process umask on Unix, so the permissions are
    // set again explicitly.
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

bool remakePrivateFolder(const QString& path) {
    // The result can be ignored: if anything is left, makePrivateFolder finds the path existing
    // and returns false.
    removeFolder(path);
    return makePrivateFolder(path);
}

bool syncFile(QFile& file) {
    // Qt's own buffer has to reach the system first; fsync and _commit only cover what the system
    // has already received.
    if (!file.flush()) return false;
#if defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return true;
#endif
}

// Makes a later read come from the media rather than memory. It is only a hint, and pages not yet
// written stay cached, so syncFile must come first.
void dropFromCache(QFile& file) {
#if defined(Q_OS_LINUX)
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
#else
    Q_UNUSED(file);
#endif
}

void syncFolder(const QString& path) {
#if defined(Q_OS_UNIX)
    // A new or renamed entry lives in its directory, so on Unix the directory needs its own fsync
    // to survive a power loss.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

bool copyPrivately(const QString& from, const QString& to, Flush flush, QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        QFile::remove(to);
        return false;
    };
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    QFile out(to);
    // NewOnly makes the open fail when the target exists, so a copy never overwrites a file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile)) {
        if (why) *why = out.errorString();
        return false;  // not ours to remove
    }
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return fail(in.errorString());
        if (out.write(chunk) != chunk.size()) return fail(out.errorString());
    }
    if (flush == Flush::ToMedia) {
        if (!syncFile(out)) return fail(out.errorString());
        dropFromCache(out);
    }
    out.close();
    // Closing writes out what is still buffered, so without a flush to media a full disk may show
    // up only here.
    if (out.error() != QFileDevice::NoError) return fail(out.errorString());
    return true;
}

bool renameFolderNoReplace(const QString& from, const QString& to) {
#if defined(Q_OS_LINUX)
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean the file system or the kernel lacks the call. Other errors, such as an
    // existing target, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: the plain one, after a look.
#endif
    if (QFileInfo::exists(to)) return false;
    return QDir().rename(from, to);
}

bool writeIncompleteMarker(const QString& folder) {
    QFile f(joinPath(folder, QLatin1String(kIncompleteMarker)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile)) return false;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    // Synced at once, so the process number is on the media before the caller goes on.
    return f.write(pid) == pid.size() && syncFile(f);
}

bool writerStillRuns(const QString& markerPath) {
    QFile f(markerPath);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const qint64 pid = f.readAll().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    // A marker with our own number cannot belong to another running process.
    if (pid == QCoreApplication::applicationPid()) return false;
#if defined(Q_OS_UNIX)
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
    // another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    return false;
#endif
}

// Counts only files directly in the folder, hidden ones included; subfolders are not entered.
qint64 folderSize(const QString& path) {
    qint64 total = 0;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : entries) total += f.size();
    return total;
}

qint64 freeSpaceAt(const QString& path) {
    QStorageInfo storage(path);
    if (storage.isValid() && storage.isReady()) return storage.bytesAvailable();
#ifdef Q_OS_UNIX
    // Without a mount table (a container or chroot) ask the file system itself.
    if (QFileInfo::exists(path)) {
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(path).constData(), &fs) == 0)
            return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
    }
#endif
    // -1 means the space is unknown, which callers must keep apart from 0, a full disk.
    return -1;
}

QString findFileAnyCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    }
    return {};
}

// Walks the path part by part, keeping a part that exists as typed and otherwise taking a
// directory entry that differs only in case. With /media/Set on disk, /media/SET becomes
// /media/Set. If a part has no match, the path comes back as given.
QString resolvePathAnyCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QString clean = QDir::fromNativeSeparators(path);
    QStringList parts = clean.split(u'/');
    QString resolved;
    qsizetype first = 0;
    if (clean.startsWith(u'/')) {
        resolved = QStringLiteral("/");
        first = 1;
    } else if (parts.front().size() == 2 && parts.front().at(1) == u':') {
        resolved = parts.front() + u'/';  // a drive
        first = 1;
    }
    for (qsizetype i = first; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty()) continue;
        QString next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + part : resolved + u'/' + part;
        if (part != QLatin1String(".") && part != QLatin1String("..") && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(resolved.isEmpty() ? QStringLiteral(".") : resolved)
                                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                       QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end()) return path;
            next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + *match : resolved + u'/' + *match;
        }
        resolved = next;
    }
    return resolved.isEmpty() ? path : resolved;
}

}  // namespace ovaft::backup
