/*
 * Gives a test a fresh delivered database on the engine chosen by an environment variable: a file
 * in the test's folder, or a copy of a template on the shared PostgreSQL server. The constructor
 * fixes engine and location, and the other methods branch on that engine and reach the database
 * through that location.
 */
#include "testengine.h"

#include "pgserver.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace ovaft::testing {

namespace {

// One delivered database per server run, copied for each test: much quicker
// than writing the schema again every time.
QString deliveredTemplate() {
    // Runs once per program; across programs the lock in sharedDatabase() keeps the filling to
    // one. If it throws, the static stays unset and the next call tries again.
    static const QString name = [] {
        const QString n = QStringLiteral("ovaft_delivered");
        PgServer::shared().sharedDatabase(n, [](const QString& url) { data::createDeliveredDatabase(url); });
        return n;
    }();
    return name;
}

}  // namespace

Engine testEngine() {
    return qgetenv("OVAFT_TEST_ENGINE") == "server" ? Engine::Server : Engine::File;
}

TestDatabase::TestDatabase(const QString& folder) : engine_(testEngine()) {
    if (onServer()) {
        location_ = PgServer::shared().createDatabase(deliveredTemplate());
    } else {
        location_ = QDir(folder).filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(location_);
    }
}

TestDatabase::~TestDatabase() {
    try {
        remove();
    } catch (const std::exception&) {
        // A database left on the test server goes with the server.
    }
}

void TestDatabase::recreate() {
    if (onServer()) {
        PgServer::shared().recreateDatabase(location_, deliveredTemplate());
    } else {
        QFile::remove(location_);
        data::createDeliveredDatabase(location_);
    }
}

// The texts are the tests' own, never a person's.
void TestDatabase::failUpdates(const QString& table, const QString& condition, const QString& message) {
    // The trigger and function are named after the table, as fail_<table>, so allowUpdates() can
    // find them from the table alone and a table carries one such rule at a time.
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

void TestDatabase::allowUpdates(const QString& table) {
    data::Database db = open();
    if (onServer()) {
        // The trigger goes first, because PostgreSQL will not drop a function that a trigger still
        // depends on.
        db.exec(QStringLiteral("DROP TRIGGER fail_%1 ON %1").arg(table));
        db.exec(QStringLiteral("DROP FUNCTION fail_%1()").arg(table));
    } else {
        db.exec(QStringLiteral("DROP TRIGGER fail_%1").arg(table));
    }
}

void TestDatabase::remove() {
    if (onServer())
        PgServer::shared().dropDatabase(location_);
    else
        QFile::remove(location_);
}

}  // namespace ovaft::testing
