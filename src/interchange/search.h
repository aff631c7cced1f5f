// What the export and the transfer share before they change anything: the
// window's side of a running operation, and the search for the other
// program's database (the path shown, the file dialog, the questions and
// the check of the file's name).
#pragma once

#include "backup/backupset.h"
#include "core/messagestyle.h"

#include <QString>

#include <functional>
#include <optional>

namespace ovaft::interchange {

// The backup windows' front end with a second progress line (the export
// shows the employer on one and the employee on the other).
class FrontEnd : public backup::FrontEnd {
public:
    virtual void setDetailText(const QString&) {}
};

struct DatabaseSearch {
    MessageText foundQuestion;     // the shown path opens
    MessageText notFound;          // it does not (shown again after a failed choice)
    MessageText foundAfterDialog;  // the chosen file opens
    QString desktopCaption;        // caption of the message naming a desktop database
    // Whether a path holds the database (never creates a file).
    std::function<bool(const QString&)> opens;
};

enum class SearchOutcome { Found, Declined, NotFound };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NotFound;
    QString path;  // the path tried last (a chosen file replaces the shown one)
};

// Tries `path`; when it does not open, says so and offers the file dialog
// once. Asks the matching question when a file opens.
SearchResult findDatabase(const DatabaseSearch& search, const QString& path, FrontEnd& ui);

// The folder before `separator + fileName` in `path`, with either separator
// and in any case ("C:\OV\VIZARO.MDB" and "/ov/vizaro.mdb" alike); nothing
// when the name is not there past the first character.
std::optional<QString> folderBeforeName(const QString& path, const QString& fileName);

}  // namespace ovaft::interchange
