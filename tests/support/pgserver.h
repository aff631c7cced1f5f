// A private PostgreSQL server for the tests: initdb and pg_ctl in a temporary
// folder, listening only on a Unix socket in that folder, stopped afterwards.
// As root the server runs as the unprivileged user "nobody" (the server
// refuses to run as root). A machine without the server programs is a test
// failure with a message saying what to install, never a skip.
//
// Under CTest one server serves a whole run: the fixture test "pgserver.start"
// writes the server's folder to a file in the build folder (or the file named
// by OVAFT_TEST_PGSERVER) and "pgserver.stop" stops it. Run by hand, a test program starts its own server
// on first use and stops it when the program ends.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ovaft::testing {

class PgServer {
public:
    // The server of this test run, started on first use. Throws
    // std::runtime_error with the reason when it cannot be started.
    static PgServer& shared();

    // Starts a server in a new temporary folder (kept when `keep`).
    static std::unique_ptr<PgServer> start(bool keep);
    // Attaches to a server a fixture started in `folder`.
    static std::unique_ptr<PgServer> attach(const QString& folder);
    // Stops the server in `folder` and removes the folder.
    static void stop(const QString& folder);

    ~PgServer();

    const QString& folder() const { return folder_; }
    QString socketFolder() const;
    // A connection URL for `database` on this server.
    QString url(const QString& database) const;
    // Creates a database with a name of its own as a copy of `templateName`
    // (an empty one by default) and returns its URL.
    QString createDatabase(const QString& templateName = QStringLiteral("template0"));
    // Drops the database of `url` and makes it again as a copy of `templateName`.
    void recreateDatabase(const QString& url, const QString& templateName = QStringLiteral("template0"));
    void dropDatabase(const QString& url);
    // The database `name` of this server, made and filled by `fill(url)` the
    // first time any test program of the run asks for it; a fill that fails
    // leaves no such database behind. For templates of createDatabase().
    QString sharedDatabase(const QString& name, const std::function<void(const QString& url)>& fill);

private:
    explicit PgServer(QString folder, bool owned) : folder_(std::move(folder)), owned_(owned) {}
    QString folder_;
    bool owned_;
};

}  // namespace ovaft::testing
