// The database engine a test program runs on, and a fresh delivered database
// of that engine for one test.
//
// CTest runs each database test program twice (see
// ovaft_discover_tests_on_both_engines in this folder's CMakeLists): once as it
// is, on the database file, and once with OVAFT_TEST_ENGINE=server, on a new
// database of the run's private server. The suites' fixtures take their
// database from TestDatabase, so one test body serves both engines.
#pragma once

#include "data/database.h"

#include <QString>

namespace ovaft::testing {

enum class Engine { File, Server };

// The engine of this run: Server when OVAFT_TEST_ENGINE is "server", else File.
Engine testEngine();

class TestDatabase {
public:
    // A delivered database for one test: on the file engine the program's
    // database file in `folder`, on the server a new database of the run's
    // server (`folder` unused).
    explicit TestDatabase(const QString& folder);
    // Removes the file (if still there) or drops the server database.
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Engine engine() const { return engine_; }
    bool onServer() const { return engine_ == Engine::Server; }
    // What the program is given: the file's path or the server URL.
    const QString& location() const { return location_; }
    data::Database open() const { return data::Database::open(location_); }

    // Throws the database away and puts a new delivered one in its place, at
    // the same location.
    void recreate();
    // From now on an update of `table` whose new row meets `condition`
    // (written with NEW.<column>) fails with `message`, as a statement the
    // engine refuses half-way through a change; allowUpdates() ends that.
    void failUpdates(const QString& table, const QString& condition, const QString& message);
    void allowUpdates(const QString& table);

    // No database at the location afterwards (a file removed, a server
    // database dropped), as when it was never made.
    void remove();

private:
    Engine engine_;
    QString location_;
};

}  // namespace ovaft::testing
