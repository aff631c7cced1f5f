#include "app/cli/clicommands.h"

#include "data/database.h"

#include <QFile>
#include <QFileInfo>

namespace ovaft::cli {

int runInit(const QString& dbPath, QTextStream& out, QTextStream& err) {
    if (data::Database::isServerLocation(dbPath)) {
        // One transaction on the server: a refused or failed init leaves nothing behind.
        try {
            data::createDeliveredDatabase(dbPath);
        } catch (const data::DbError& e) {
            err << "ovaft-cli: " << e.userText() << '\n';
            return 1;
        }
        out << "Empty database written at " << data::Database::displayLocation(dbPath) << '\n';
        return 0;
    }
    if (QFileInfo::exists(dbPath)) {
        err << "ovaft-cli: " << dbPath << " already exists; init never overwrites a file\n";
        return 1;
    }
    // Written under a temporary name and renamed at the end, so an interrupted
    // init leaves no half-made database under the real name.
    const QString temp = dbPath + QStringLiteral(".part");
    QFile::remove(temp);
    try {
        data::createDeliveredDatabase(temp);
    } catch (const data::DbError& e) {
        QFile::remove(temp);
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
    if (!QFile::rename(temp, dbPath)) {  // refuses when the name was taken meanwhile
        QFile::remove(temp);
        err << "ovaft-cli: cannot write " << dbPath << '\n';
        return 1;
    }
    out << "Empty database written at " << dbPath << '\n';
    return 0;
}

}  // namespace ovaft::cli
