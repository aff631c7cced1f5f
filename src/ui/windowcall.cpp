/*
 * Routes requests for windows, file dialogs and today's date through replaceable state, falling
 * back to the real thing when nothing is installed. openWindowAny() asks the hook first and
 * otherwise looks the unit up in the registry, which registerWindow() must have filled by then.
 * The state is process-wide and has no locking. Each hook setter returns the old hook, so a caller
 * can restore it.
 */
#include "ui/windowcall.h"

#include "core/programvalues.h"

#include "ui/messages.h"

#include <QDir>
#include <QFileDialog>

#include <map>

namespace ovaft::ui {

namespace {
// Built on first use, so units may register from static initialisers in whatever order those run.
std::map<QString, WindowOpener>& registry() {
    static std::map<QString, WindowOpener> r;
    return r;
}
OpenWindowHook& openHook() {
    static OpenWindowHook h;
    return h;
}
FileDialogHook& fileHook() {
    static FileDialogHook h;
    return h;
}
std::optional<QDate>& fixedToday() {
    static std::optional<QDate> d;
    return d;
}
}  // namespace

// Registering a unit again replaces its opener.
void registerWindow(const QString& unit, WindowOpener opener) { registry()[unit] = std::move(opener); }

bool isWindowRegistered(const QString& unit) { return registry().count(unit) > 0; }

OpenWindowHook setOpenWindowHook(OpenWindowHook hook) {
    // An empty hook is a valid value in both directions: it means that none is installed.
    OpenWindowHook previous = std::move(openHook());
    openHook() = std::move(hook);
    return previous;
}

void openRegisteredWindow(const QString& unit, std::any values, QWidget* parent) {
    auto it = registry().find(unit);
    if (it == registry().end()) {
        // A unit this build does not carry: say so instead of doing nothing.
        message(QStringLiteral("The window ") + unit + QStringLiteral(" is not available in this version."),
                programValues().programTitle, MsgStyle::Stop, parent);
        // Returns normally, so the caller cannot tell from this call that no window opened.
        return;
    }
    // Copy: the opener may re-register while it runs.
    WindowOpener opener = it->second;
    opener(unit, std::move(values), parent);
}

void openWindowAny(const QString& unit, std::any values, QWidget* parent) {
    if (openHook()) {
        // Copy: a hook may replace itself (or pass through) while it runs.
        OpenWindowHook hook = openHook();
        hook(unit, std::move(values), parent);
        return;
    }
    openRegisteredWindow(unit, std::move(values), parent);
}

// Passes an empty any: a unit registered by registerWindowClass() with a Values type throws
// std::logic_error on it, one without ignores it.
void openWindow(const QString& unit, QWidget* parent) { openWindowAny(unit, std::any(), parent); }

std::optional<QString> askForFile(const FileDialogRequest& request, QWidget* parent) {
    // The hook's result is passed on as it is, even a set but empty path.
    if (fileHook()) return fileHook()(request, parent);
    QString chosen;
    switch (request.kind) {
    case FileDialogRequest::Kind::Open:
        chosen = QFileDialog::getOpenFileName(parent, request.title, request.startFolder, request.filter);
        break;
    case FileDialogRequest::Kind::Save: {
        QString start = request.startFolder;
        // Folder "/data" with name "a.txt" starts at "/data/a.txt"; without a folder the name
        // alone is used.
        if (!request.proposedName.isEmpty())
            start = start.isEmpty() ? request.proposedName : QDir(start).filePath(request.proposedName);
        chosen = QFileDialog::getSaveFileName(parent, request.title, start, request.filter);
        break;
    }
    case FileDialogRequest::Kind::Folder:
        chosen = QFileDialog::getExistingDirectory(parent, request.title, request.startFolder);
        break;
    }
    // Qt's dialogs return an empty string on cancel, which becomes nullopt here.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

FileDialogHook setFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = std::move(fileHook());
    fileHook() = std::move(hook);
    return previous;
}

QDate today() { return fixedToday() ? *fixedToday() : QDate::currentDate(); }

// nullopt brings back the system date.
void setToday(std::optional<QDate> fixed) { fixedToday() = fixed; }

QString anyCaseFileFilter(const QString& filter) {
    // "Text|*.txt" becomes "Text (*.[Tt][Xx][Tt])", which matches either case on case-sensitive
    // file systems. Without a bar the index is -1, so mid(0) and left(-1) both give the whole
    // string, and it serves as label and pattern alike.
    const qsizetype bar = filter.indexOf(u'|');
    QString pattern;
    for (const QChar c : filter.mid(bar + 1)) {
        if (c.isLetter()) pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else pattern += c;
    }
    return filter.left(bar) + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

QString driveCFolder() {
#if defined(Q_OS_WIN)
    return QStringLiteral("C:");
#else
    // There are no drive letters here, so the home folder stands in.
    return QDir::homePath();
#endif
}

}  // namespace ovaft::ui
