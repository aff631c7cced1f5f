// Writes an empty pair of W-2 program files into a folder, for tests and trials.
#include "interchange/w2database.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ovaft-makew2 FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    for (const char* name : {ovaft::interchange::kW2DatabaseFile, ovaft::interchange::kW2CounterFile})
        QFile::remove(QDir(folder).filePath(QLatin1String(name)));
    try {
        ovaft::interchange::createEmptyW2Pair(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
