// Build tool: writes the delivered empty database from the column tables.
#include "data/database.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ovaft-makedb OUTPUT.mdb\n");
        return 2;
    }
    const QString out = args.at(1);
    const QString temp = out + QStringLiteral(".part");
    // The build goes to a ".part" file, so a failed run leaves an earlier output untouched. A
    // leftover one is removed first because createDeliveredDatabase needs a path that does not
    // exist.
    QFile::remove(temp);
    try {
        ovaft::data::createDeliveredDatabase(temp);
    } catch (const std::exception& e) {
        QFile::remove(temp);
        std::fprintf(stderr, "ovaft-makedb: %s\n", e.what());
        return 1;
    }
    // QFile::rename does not overwrite, so the old output must go first.
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
        std::fprintf(stderr, "ovaft-makedb: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
