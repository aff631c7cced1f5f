// The whole-table work on a database server against the server's own bulk
// load and unload of the same rows, in one run, on a private server started
// here (nothing else uses it):
//   import of 106,000 pay records (2,000 employees, 53 weekly records each,
//   with the full computation, one transaction) against COPY ... FROM STDIN
//   of the very rows the import stored;
//   backup of the database holding them (every table into a set of files)
//   against COPY PR ... TO STDOUT of the pay records, read to the end
//   (pr_cells_s: the data layer's reading of those rows into cells alone);
//   restore of that set (every table replaced, one transaction) against
//   COPY ... FROM STDIN of the set's pay records into an emptied PR.
// Each benchmark prints our time, the bare COPY's time and their ratio.
#include "backup/backupset.h"
#include "backup/fileops.h"
#include "core/dates.h"
#include "data/bulk.h"
#include "data/database.h"
#include "interchange/csv/csvimport.h"
#include "pgserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/benchcompany.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace ovaft;

namespace {

constexpr int kEmployees = 2000;
constexpr int kWeeks = 53;
constexpr int kRecords = kEmployees * kWeeks;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "setting up: %s\n", qPrintable(what));
    std::abort();
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

testing::PgServer& server() {
    static std::unique_ptr<testing::PgServer> s = [] {
        try {
            return testing::PgServer::start(false);
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
    }();
    return *s;
}

class Silent : public backup::FrontEnd {
public:
    void show(const backup::Message& m) override { last = m.text; }
    bool ask(const backup::Message&) override { return true; }
    QString last;
};

// Every column of PR, in the column table's order (the server's rowid left out).
std::string payColumns() {
    QStringList names;
    for (const data::Column& c : data::table(QStringLiteral("PR")).columns) names << c.name;
    return names.join(QStringLiteral(", ")).toStdString();
}

// A connection of the client library of our own, for the bare COPYs.
class Raw {
public:
    explicit Raw(const QString& url) : c_(PQconnectdb(url.toUtf8().constData())) {
        if (PQstatus(c_) != CONNECTION_OK) fail(QString::fromUtf8(PQerrorMessage(c_)));
    }
    ~Raw() { PQfinish(c_); }
    void exec(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) fail(QString::fromUtf8(PQerrorMessage(c_)));
    }
    // Every row of `sql` (a COPY ... TO STDOUT) in the COPY text form.
    std::string copyOut(const std::string& sql, bool keep) {
        PGresult* r = PQexec(c_, sql.c_str());
        if (PQresultStatus(r) != PGRES_COPY_OUT) fail(QString::fromUtf8(PQerrorMessage(c_)));
        PQclear(r);
        std::string all;
        char* line = nullptr;
        int n = 0;
        while ((n = PQgetCopyData(c_, &line, 0)) > 0) {
            if (keep) all.append(line, static_cast<size_t>(n));
            PQfreemem(line);
        }
        finish();
        return all;
    }
    // `rows` in the COPY text form into PR, in chunks of a megabyte.
    void copyIn(const std::string& sql, const std::string& rows) {
        PGresult* r = PQexec(c_, sql.c_str());
        if (PQresultStatus(r) != PGRES_COPY_IN) fail(QString::fromUtf8(PQerrorMessage(c_)));
        PQclear(r);
        for (size_t at = 0; at < rows.size(); at += 1 << 20) {
            const size_t n = std::min<size_t>(1 << 20, rows.size() - at);
            if (PQputCopyData(c_, rows.data() + at, static_cast<int>(n)) != 1) fail("sending rows");
        }
        if (PQputCopyEnd(c_, nullptr) != 1) fail("ending the rows");
        finish();
    }

private:
    void finish() {
        while (PGresult* r = PQgetResult(c_)) {
            const ExecStatusType s = PQresultStatus(r);
            PQclear(r);
            if (s != PGRES_COMMAND_OK) fail(QString::fromUtf8(PQerrorMessage(c_)));
        }
    }
    PGconn* c_;
};

// The company on the server: two employers and 2,000 employees, no pay
// records yet; the pay file.
struct Company {
    QString url, payCsv;
};

const Company& company() {
    static const Company c = [] {
        Company made{server().createDatabase(), folder().filePath("pay.csv")};
        data::createDeliveredDatabase(made.url);
        data::Database db = data::Database::open(made.url);
        const QByteArray pay = bench::loadCompany(db, kEmployees, kWeeks);
        QFile f(made.payCsv);
        if (!f.open(QIODevice::WriteOnly) || f.write(pay) != pay.size()) fail("writing the pay file");
        return made;
    }();
    return c;
}

double importSeconds(const Company& c) {
    data::Database db = data::Database::open(c.url);
    db.exec(QStringLiteral("DELETE FROM PR"));
    const auto start = Clock::now();
    const csv::ImportReport r = csv::importFile(db, csv::ImportKind::Pay, c.payCsv);
    const double seconds = since(start);
    if (!r.ok() || r.rowsStored != kRecords) fail(r.ok() ? "not every record was stored" : csv::issueText(r.errors.front()));
    return seconds;
}

// The pay records as the server holds them, in the COPY text form.
const std::string& storedRows() {
    static const std::string rows = [] {
        const Company& c = company();
        if (data::Database::open(c.url).scalar(QStringLiteral("SELECT count(*) FROM PR")).toInt() != kRecords)
            importSeconds(c);
        Raw raw(c.url);
        return raw.copyOut("COPY (SELECT " + payColumns() + " FROM PR ORDER BY rowid) TO STDOUT", true);
    }();
    return rows;
}

// The bare load: an emptied PR filled with `rows`, one transaction.
double copyInSeconds(const QString& url, const std::string& rows) {
    Raw raw(url);
    raw.exec("BEGIN");
    raw.exec("DELETE FROM PR");
    const auto start = Clock::now();
    raw.copyIn("COPY PR (" + payColumns() + ") FROM STDIN", rows);
    raw.exec("COMMIT");
    return since(start);
}

void report(benchmark::State& state, double ours, double copy) {
    const double n = static_cast<double>(state.iterations());
    state.counters["records"] = kRecords;
    state.counters["ours_s"] = ours / n;
    state.counters["copy_s"] = copy / n;
    state.counters["ratio"] = ours / copy;
}

void BM_ImportPayRecords(benchmark::State& state) {
    const Company& c = company();
    const std::string& rows = storedRows();
    double ours = 0, copy = 0;
    for (auto _ : state) {
        const double seconds = importSeconds(c);
        state.SetIterationTime(seconds);
        ours += seconds;
        copy += copyInSeconds(c.url, rows);
    }
    report(state, ours, copy);
}
BENCHMARK(BM_ImportPayRecords)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The set of the database holding the imported pay records.
const QString& backupSet() {
    static const QString set = [] {
        const Company& c = company();
        storedRows();
        Silent ui;
        const backup::BackupResult r =
            backup::createBackup({c.url, folder().filePath("OVAFTTEMP"), folder().path(), QStringLiteral("SET")}, ui);
        if (r.outcome != backup::Outcome::Completed) fail(ui.last);
        return r.target;
    }();
    return set;
}

void BM_Backup(benchmark::State& state) {
    const Company& c = company();
    storedRows();
    const std::string select = "COPY PR (" + payColumns() + ") TO STDOUT";
    QStringList columns;
    for (const data::Column& col : data::table(QStringLiteral("PR")).columns) columns << col.name;
    double ours = 0, copy = 0, intoCells = 0;
    int n = 0;
    for (auto _ : state) {
        const QString media = folder().filePath(QStringLiteral("media%1").arg(n++));
        QDir().mkpath(media);
        Silent ui;
        const auto start = Clock::now();
        const backup::BackupResult r =
            backup::createBackup({c.url, folder().filePath("OVAFTTEMP"), media, QStringLiteral("OVBKUP")}, ui);
        const double seconds = since(start);
        if (r.outcome != backup::Outcome::Completed) {
            state.SkipWithError(qPrintable(ui.last));
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        backup::removeFolder(media);
        Raw raw(c.url);
        const auto bare = Clock::now();
        raw.copyOut(select, false);
        copy += since(bare);
        // Where the rest goes: the pay records read into cells alone, no file.
        data::Database db = data::Database::open(c.url);
        data::Bulk bulk(db);
        const auto cells = Clock::now();
        bulk.copyTable(data::table(QStringLiteral("PR")), columns, [](const data::BulkRow&, std::string& page) {
            page += '.';
        }, [](const std::string&) {});
        intoCells += since(cells);
    }
    report(state, ours, copy);
    state.counters["pr_cells_s"] = intoCells / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_Restore(benchmark::State& state) {
    const Company& c = company();
    const std::string& rows = storedRows();
    const QString& set = backupSet();
    double ours = 0, copy = 0;
    for (auto _ : state) {
        Silent ui;
        backup::RestoreJob job;
        job.databasePath = c.url;
        job.tempFolder = folder().filePath("OVAFTTEMP");
        job.restorePath = backup::joinPath(set, QStringLiteral("EMPLOYER.RST"));
        const auto start = Clock::now();
        const backup::RestoreResult r = backup::restoreDatabase(job, ui);
        const double seconds = since(start);
        if (r.outcome != backup::Outcome::Completed) {
            state.SkipWithError(qPrintable(ui.last));
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        copy += copyInSeconds(c.url, rows);
    }
    report(state, ours, copy);
}
BENCHMARK(BM_Restore)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
