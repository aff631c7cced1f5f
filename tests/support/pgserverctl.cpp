// Starts or stops the test run's PostgreSQL server (the CTest fixture):
//   ovaft-test-pgserver start <location-file>   writes the server's folder there
//   ovaft-test-pgserver stop <location-file>
#include "pgserver.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <exception>

// Exits with 2 on wrong usage, 1 on a failure and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "start") != 0 && std::strcmp(argv[1], "stop") != 0)) {
        std::fprintf(stderr, "usage: %s start|stop <location-file>\n", argv[0]);
        return 2;
    }
    const QString location = QString::fromLocal8Bit(argv[2]);
    try {
        if (std::strcmp(argv[1], "start") == 0) {
            QFile old(location);
            if (old.open(QIODevice::ReadOnly)) {  // a server left by an interrupted run
                const QString folder = QString::fromUtf8(old.readAll()).trimmed();
                old.close();
                // A failure to stop the old server is ignored, so that a stale location file
                // cannot block a new start.
                try { ovaft::testing::PgServer::stop(folder); } catch (const std::exception&) {}
                QFile::remove(location);
            }
            // Started with keep, since the server has to go on running after this process ends.
            auto server = ovaft::testing::PgServer::start(true);
            QFile f(location);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                // Without the location file no later stop could find this server, so it is taken
                // down at once.
                ovaft::testing::PgServer::stop(server->folder());
                std::fprintf(stderr, "cannot write %s\n", argv[2]);
                return 1;
            }
            f.write(server->folder().toUtf8());
            std::printf("test server running in %s\n", qPrintable(server->folder()));
        } else {
            QFile f(location);
            // With no location file there is nothing to stop, which counts as success.
            if (!f.open(QIODevice::ReadOnly)) return 0;
            const QString folder = QString::fromUtf8(f.readAll()).trimmed();
            f.close();
            ovaft::testing::PgServer::stop(folder);
            // Reached only when stop() did not throw; after a failure the file stays and stop can
            // be run again.
            QFile::remove(location);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
