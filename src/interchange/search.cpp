/*
 * Settles which database an operation works on: findDatabase tries the shown path, then at most
 * one file from the dialog, and the user's answer turns an opened file into Found or Declined.
 * When neither opens, the outcome keeps its NotFound default.
 */
#include "interchange/search.h"

#include "interchange/w2database.h"

namespace ovaft::interchange {

namespace {

// The message for a path that does not open: a desktop database is named.
MessageText notOpening(const DatabaseSearch& search, const QString& path) {
    return isDesktopDatabaseFile(path) ? desktopDatabaseMessage(search.desktopCaption) : search.notFound;
}

}  // namespace

SearchResult findDatabase(const DatabaseSearch& search, const QString& path, FrontEnd& ui) {
    SearchResult r;
    r.path = path;
    if (search.opens(path)) {
        r.outcome = ui.ask(search.foundQuestion) ? SearchOutcome::Found : SearchOutcome::Declined;
        return r;
    }
    ui.show(notOpening(search, path));
    const std::optional<QString> chosen = ui.canChooseFile() ? ui.chooseRestoreFile() : std::nullopt;
    if (!chosen) return r;
    r.path = *chosen;
    ui.setPathText(r.path);
    if (!search.opens(r.path)) {
        ui.show(notOpening(search, r.path));
        return r;
    }
    r.outcome = ui.ask(search.foundAfterDialog) ? SearchOutcome::Found : SearchOutcome::Declined;
    return r;
}

std::optional<QString> folderBeforeName(const QString& path, const QString& fileName) {
    QString upper = path.toUpper();
    // Case and separator are evened out in a copy, while the folder is cut from the path as given.
    upper.replace(u'/', u'\\');
    const qsizetype at = upper.indexOf(u'\\' + fileName.toUpper());
    // "C:\OV\VIZARO.MDB" matches at 5 and gives "C:\OV"; a match at 0 would leave an empty folder.
    if (at < 1) return std::nullopt;
    return path.left(at);
}

}  // namespace ovaft::interchange
