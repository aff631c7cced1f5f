/*
 * Runs a throwaway PostgreSQL cluster through initdb and pg_ctl, and creates, copies and drops
 * databases in it over short-lived administrative connections. A cluster lives in one temporary
 * folder holding its data, log and socket, so the folder's path is enough for another process to
 * attach to it or stop it. shared() picks the server for a program once: it attaches to one whose
 * folder is recorded in a file, or else starts its own. Failures travel as std::runtime_error with
 * a readable reason, and only the destructor swallows them.
 */
#include "pgserver.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <mutex>
#include <stdexcept>

#include <unistd.h>

namespace ovaft::testing {

namespace {

const QString kSuperuser = QStringLiteral("ovaft");
const QString kUnprivileged = QStringLiteral("nobody");

[[noreturn]] void fail(const QString& why) { throw std::runtime_error(why.toStdString()); }

bool runningAsRoot() { return ::geteuid() == 0; }

// The folder of initdb and pg_ctl: on PATH, else Debian's versioned folder.
QString serverBinFolder() {
    // A pg_ctl on PATH counts only when initdb lies beside it, so that both programs come from the
    // same installation.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!onPath.isEmpty() && QFileInfo::exists(QFileInfo(onPath).dir().filePath(QStringLiteral("initdb"))))
        return QFileInfo(onPath).absolutePath();
    QString best;
    int bestVersion = -1;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = versions.filePath(v + QStringLiteral("/bin"));
        bool ok = false;
        // Versions compare as numbers: with folders 9, 15 and 16 the last wins, where a text
        // comparison would pick 9. A name such as 9.6 does not convert to an integer and is passed
        // over.
        const int n = v.toInt(&ok);
        if (ok && n > bestVersion && QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl"))) {
            best = bin;
            bestVersion = n;
        }
    }
    if (best.isEmpty())
        fail(QStringLiteral("The PostgreSQL server programs (initdb, pg_ctl) were not found; the database tests "
                            "need them. Install the Debian package postgresql (scripts/setup-deps.sh does)."));
    return best;
}

// Runs a server program, as the unprivileged user when we are root.
void runServerProgram(const QString& program, const QStringList& args, const QString& what) {
    QProcess p;
    QString exe = QDir(serverBinFolder()).filePath(program);
    QStringList argv = args;
    // Prepending builds the line backwards; it ends as runuser -u nobody -- <exe> <args>. The --
    // keeps runuser from reading options such as -D as its own.
    if (runningAsRoot()) {
        argv.prepend(exe);
        argv.prepend(QStringLiteral("--"));
        argv.prepend(kUnprivileged);
        argv.prepend(QStringLiteral("-u"));
        exe = QStringLiteral("runuser");
    }
    // Error output joins standard output, so the one readAll() below puts both into the failure
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, argv);
    if (!p.waitForStarted(10000)) fail(what + QStringLiteral(": cannot start ") + exe + QStringLiteral(": ") + p.errorString());
    p.closeWriteChannel();
    // The 120 seconds exceed the 60 that start() gives pg_ctl, so a slow start is reported by
    // pg_ctl itself before this limit ends the wait.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(what + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed());
}

QString dataFolder(const QString& folder) { return folder + QStringLiteral("/data"); }

// Must run before initdb, which as root runs under the unprivileged user and has to create the
// data folder inside this one. Without root the caller already owns the folder and nothing is
// done.
void giveToServerUser(const QString& folder) {
    if (!runningAsRoot()) return;
    QProcess p;
    p.start(QStringLiteral("chown"), {QStringLiteral("-R"), kUnprivileged, folder});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        fail(QStringLiteral("Handing the test server's folder to ") + kUnprivileged +
             QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

// One connection to the server's maintenance database for CREATE/DROP DATABASE.
template <typename F>
void withMaintenance(const QString& socketFolder, F&& f) {
    static QAtomicInt counter;
    const QString name = QStringLiteral("ovaft-test-pg-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(socketFolder);
        db.setUserName(kSuperuser);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            const QString why = db.lastError().text();
            // removeDatabase() wants no QSqlDatabase copy left in use, so the handle is emptied
            // first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            fail(QStringLiteral("Connecting to the test server failed: ") + why);
        }
        QSqlQuery q(db);
        QString error;
        // The exception is kept as text while the connection is closed, then thrown anew as
        // std::runtime_error; its original type is lost.
        try {
            f(q);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // The order matters: the query lets go of the connection, then the handle does, and only
        // then is the name removed from Qt's list.
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        if (!error.isEmpty()) fail(error);
    }
}

}  // namespace

std::unique_ptr<PgServer> PgServer::start(bool keep) {
    // Under /tmp: the socket's path must stay short.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ovaft-pg-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("Cannot make a folder for the test server: ") + dir.errorString());
    // The folder must outlive this local object. From here on it is removed by the catch block
    // below or by stop().
    dir.setAutoRemove(false);
    const QString folder = dir.path();
    // QTemporaryDir makes a folder for its owner alone; mode 0755 lets other accounts pass through
    // it to the socket.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    giveToServerUser(folder);
    try {
        runServerProgram(QStringLiteral("initdb"),
                         {QStringLiteral("-D"), dataFolder(folder), QStringLiteral("-U"), kSuperuser,
                          QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                         QStringLiteral("Making the test server's cluster (initdb)"));
        // Only the socket in our own folder: nothing listens on the network.
        const QString options = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off -c synchronous_commit=off "
                                               "-c full_page_writes=off -c max_connections=100")
                                    .arg(folder);
        runServerProgram(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), dataFolder(folder), QStringLiteral("-l"),
                          folder + QStringLiteral("/server.log"), QStringLiteral("-o"), options, QStringLiteral("-w"),
                          QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                         QStringLiteral("Starting the test server (pg_ctl start)"));
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
    // With keep the object does not own the server, so its destructor leaves it running for other
    // processes.
    return std::unique_ptr<PgServer>(new PgServer(folder, !keep));
}

// Tests only that the pid file is present; the first real contact is made in withMaintenance().
// The result never owns the server, so destroying it stops nothing.
std::unique_ptr<PgServer> PgServer::attach(const QString& folder) {
    if (!QFileInfo::exists(dataFolder(folder) + QStringLiteral("/postmaster.pid")))
        fail(QStringLiteral("No test server is running in ") + folder);
    return std::unique_ptr<PgServer>(new PgServer(folder, false));
}

void PgServer::stop(const QString& folder) {
    if (QFileInfo::exists(dataFolder(folder) + QStringLiteral("/postmaster.pid"))) {
        // Fast mode disconnects open sessions instead of waiting for them, and -w returns once the
        // server is down, so the folder is not removed under a running server. If pg_ctl fails,
        // the exception leaves the folder in place.
        runServerProgram(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), dataFolder(folder), QStringLiteral("-m"), QStringLiteral("fast"),
                          QStringLiteral("-w"), QStringLiteral("stop")},
                         QStringLiteral("Stopping the test server (pg_ctl stop)"));
    }
    QDir(folder).removeRecursively();
}

PgServer::~PgServer() {
    if (!owned_) return;
    // An exception must not leave a destructor, so a failed stop is dropped here.
    try {
        stop(folder_);
    } catch (...) {
    }
}

PgServer& PgServer::shared() {
    static std::once_flag once;
    static std::unique_ptr<PgServer> server;
    static QString failure;
    // The lambda catches its errors and so ends normally, which makes call_once count it as done.
    // A failed start is thus not tried again: later calls throw the same stored reason at once.
    std::call_once(once, [] {
        try {
            QByteArray location = qgetenv("OVAFT_TEST_PGSERVER");
            // An empty variable counts as unset and gives way to the path fixed at build time. A
            // file that cannot be opened leaves folder empty, which leads to a server of our own.
            if (location.isEmpty()) location = OVAFT_TEST_PGSERVER_FILE;
            QFile f(QString::fromLocal8Bit(location));
            QString folder;
            if (f.open(QIODevice::ReadOnly)) folder = QString::fromUtf8(f.readAll()).trimmed();
            // A folder left by a run that ended without its fixture's stop is not used.
            if (!folder.isEmpty() && QFileInfo::exists(dataFolder(folder) + QStringLiteral("/postmaster.pid")))
                server = attach(folder);
            else
                server = start(false);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    });
    if (!server) fail(failure);
    return *server;
}

QString PgServer::socketFolder() const { return folder_; }

QString PgServer::url(const QString& database) const {
    // No host part: the socket folder goes in the query, as the client library reads it.
    return QStringLiteral("postgresql:///%1?host=%2&user=%3")
        .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(socketFolder())), kSuperuser);
}

namespace {

// Names are ours (digits, letters and underscores), never user text.
QString databaseOf(const QString& url) { return QUrl(url).path().mid(1); }

// PostgreSQL refuses the copy while other sessions are connected to the template, so whoever
// filled it must have closed its connections.
void createFrom(QSqlQuery& q, const QString& name, const QString& templateName) {
    if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'").arg(name, templateName)))
        throw std::runtime_error("Creating a test database failed: " + q.lastError().text().toStdString());
}

// FORCE ends sessions still open on the database, and a name that does not exist is no error.
void drop(QSqlQuery& q, const QString& name) {
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)))
        throw std::runtime_error("Dropping a test database failed: " + q.lastError().text().toStdString());
}

}  // namespace

QString PgServer::createDatabase(const QString& templateName) {
    static QAtomicInt counter;
    // Process 4242 gets t4242_0, then t4242_1. The process id keeps programs on one server apart,
    // the counter the calls within one program.
    const QString name = QStringLiteral("t%1_%2").arg(::getpid()).arg(counter.fetchAndAddRelaxed(1));
    withMaintenance(socketFolder(), [&](QSqlQuery& q) { createFrom(q, name, templateName); });
    return url(name);
}

void PgServer::recreateDatabase(const QString& url, const QString& templateName) {
    const QString name = databaseOf(url);
    // Two separate statements: if the copy fails after the drop, no database is left under the
    // name.
    withMaintenance(socketFolder(), [&](QSqlQuery& q) {
        drop(q, name);
        createFrom(q, name, templateName);
    });
}

QString PgServer::sharedDatabase(const QString& name, const std::function<void(const QString& url)>& fill) {
    withMaintenance(socketFolder(), [&](QSqlQuery& q) {
        // Test programs run side by side: one makes it, the others wait for
        // it. The lock goes with the maintenance connection, also on failure.
        if (!q.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(0x6f766166)))
            throw std::runtime_error("Locking the test server failed: " + q.lastError().text().toStdString());
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            throw std::runtime_error("Reading the test server's databases failed: " + q.lastError().text().toStdString());
        // Looked up only under the lock, so a program that waited finds the finished database and
        // goes straight to its URL.
        if (q.value(0).toInt() > 0) return;
        // Filled under another name, so that a half-filled one is never found.
        const QString building = name + QStringLiteral("_making");
        q.exec(QStringLiteral("SET client_min_messages = warning"));  // no notice that it was not there
        // Clears what an earlier fill left when it failed.
        drop(q, building);
        createFrom(q, building, QStringLiteral("template0"));
        // The fill must close its connections before it returns, since the rename below fails
        // while sessions are open on the database.
        fill(this->url(building));
        if (!q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name)))
            throw std::runtime_error("Naming a test database failed: " + q.lastError().text().toStdString());
    });
    return url(name);
}

void PgServer::dropDatabase(const QString& url) {
    const QString name = databaseOf(url);
    withMaintenance(socketFolder(), [&](QSqlQuery& q) { drop(q, name); });
}

}  // namespace ovaft::testing
