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
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <exception>

namespace ovaft::testing {

enum class Engine { File, Server };

// The engine of this run: Server when OVAFT_TEST_ENGINE is "server", else File.
inline Engine testEngine();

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

// ---------------------------------------------------------------- definitions

namespace detail {

// One delivered database per server run, copied for each test: much quicker
// than writing the schema again every time.
inline QString deliveredTemplate() {
    static const QString name = [] {
        const QString n = QStringLiteral("ovaft_delivered");
        PgServer::shared().sharedDatabase(n, [](const QString& url) { data::createDeliveredDatabase(url); });
        return n;
    }();
    return name;
}

}  // namespace detail

inline Engine testEngine() {
    return qgetenv("OVAFT_TEST_ENGINE") == "server" ? Engine::Server : Engine::File;
}

inline TestDatabase::TestDatabase(const QString& folder) : engine_(testEngine()) {
    if (onServer()) {
        location_ = PgServer::shared().createDatabase(detail::deliveredTemplate());
    } else {
        location_ = QDir(folder).filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(location_);
    }
}

inline TestDatabase::~TestDatabase() {
    try {
        remove();
    } catch (const std::exception&) {
        // A database left on the test server goes with the server.
    }
}

inline void TestDatabase::recreate() {
    if (onServer()) {
        PgServer::shared().recreateDatabase(location_, detail::deliveredTemplate());
    } else {
        QFile::remove(location_);
        data::createDeliveredDatabase(location_);
    }
}

// The texts are the tests' own, never a person's.
inline void TestDatabase::failUpdates(const QString& table, const QString& condition, const QString& message) {
    data::Database db = open();
    if (onServer()) {
        db.exec(QStringLiteral("CREATE FUNCTION fail_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %2 THEN "
                               "RAISE EXCEPTION '%3'; END IF; RETURN NEW; END $$")
                    .arg(table, condition, message));
        db.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION fail_%1()")
                    .arg(table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                    .arg(table, condition, message));
    }
}

inline void TestDatabase::allowUpdates(const QString& table) {
    data::Database db = open();
    if (onServer()) {
        db.exec(QStringLiteral("DROP TRIGGER fail_%1 ON %1").arg(table));
        db.exec(QStringLiteral("DROP FUNCTION fail_%1()").arg(table));
    } else {
        db.exec(QStringLiteral("DROP TRIGGER fail_%1").arg(table));
    }
}

inline void TestDatabase::remove() {
    if (onServer())
        PgServer::shared().dropDatabase(location_);
    else
        QFile::remove(location_);
}

}  // namespace ovaft::testing
