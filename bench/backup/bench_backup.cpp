// Backup and restore of a large database: 500 employers, 9,000 employees and
// about a million pay records over the five quarters, against the engine's own
// copy of the same file (the sqlite3 program's .backup) as the yardstick.
#include "backup/backupset.h"
#include "backup/fileops.h"
#include "backup/sha256.h"
#include "data/bulk.h"
#include "data/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace ovaft;

namespace {

// Times a full backup and a full restore of one generated database and sets both against the
// sqlite3 program's own copy of it. The first call of data() builds what the two benchmarks share:
// the database, its fingerprint, the yardstick time and one backup set. BM_Backup writes further
// sets beside that one and deletes them, while BM_Restore writes the shared set back over the
// database itself and then compares fingerprints. Silent answers yes to every question and keeps
// the latest message as the error text, so both run unattended.
class Silent : public backup::FrontEnd {
public:
    void show(const backup::Message& m) override { last = m.text; }
    bool ask(const backup::Message&) override { return true; }
    QString last;
};

constexpr int kEmployers = 500;
constexpr int kEmployees = 9000;
constexpr int kDaysBetweenPays = 4;  // each employee paid every 4th day of 455: 111 records

struct Data {
    QTemporaryDir dir;
    QString db;
    QString set;
    double sqliteBackupSeconds = 0;
    long long payRecords = 0;
    QByteArray fingerprint;  // of every value of every table as generated
};

// Every value of every table with its kind, in storage order, hashed: two
// databases with the same fingerprint hold the same tables value for value.
QByteArray fingerprintOf(const QString& path) {
    data::Database db = data::Database::open(path);
    data::Bulk bulk(db);
    backup::Sha256 hash;
    for (const data::Table& t : data::allTables()) {
        // With the name in the hash, an empty table still counts and equal rows in two different
        // tables do not look alike.
        hash.add(t.name.toUtf8());
        auto rows = bulk.query(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY rowid"), &t);
        std::string row;
        while (rows->next()) {
            row.clear();
            for (int i = 0; i < rows->row().size(); ++i) {
                const data::Cell& c = rows->row().cell(i);
                // The kind goes ahead of the value, so the integer 5 and the text '5' hash
                // differently.
                row += static_cast<char>('0' + static_cast<int>(c.kind));
                if (c.kind == data::CellKind::Integer) row += std::to_string(c.integer);
                else if (c.kind == data::CellKind::Real) row.append(reinterpret_cast<const char*>(&c.real), sizeof c.real);
                else row.append(c.bytes);
                // Marks where a value ends, so that a digit at the end of one value cannot be
                // taken for the kind of the next.
                row += '\x1f';
            }
            hash.add(QByteArrayView(row.data(), static_cast<qsizetype>(row.size())));
        }
    }
    return hash.result();
}

// Fills the key columns and a few amounts, in the engine, in one transaction.
void generate(const QString& path) {
    const QString employers = QString::number(kEmployers);
    const QString employees = QString::number(kEmployees);
    // With step 4 the list k runs 0, 4, ... 448, which is 113 values, so the cross join gives
    // 9,000 * 113 = 1,017,000 pay records. Adding i % 4 to k spreads the employees over
    // neighbouring days; the last date is 451 days after 2021-01-01, 2022-03-28.
    const QString step = QString::number(kDaysBetweenPays);
    data::createDeliveredDatabase(path);
    data::Database db = data::Database::open(path);
    data::Transaction tx = db.transaction();
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + employers + ") "
            "INSERT INTO ER (RNO, N1, TID, TPYR, ST_STATE, ER_FUT_FLG, ER_SST_FLG, ER_SST_PCT) "
            "SELECT i, 'Employer ' || i, 100000000 + i, 'R', 'TX', 'Y', 'Y', 620000 FROM n");
    // Employees are dealt out to the employers in turn: 1 goes to employer 1, 500 to 500, 501 to 1
    // again, which makes 18 for each.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + employees + ") "
            "INSERT INTO EE (EENO, ERNO, LN, FN, SSN, ST_STATE, SST_FLG, SST_PCT, MED_FLG, MED_PCT) "
            "SELECT i, 1 + (i - 1) % " + employers + ", 'Last' || i, 'First', 200000000 + i, 'TX', 'Y', "
            "620000, 'Y', 145000 FROM n");
    // Every employee paid every fourth day of the 455 days of the five quarters.
    db.exec("WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM e WHERE i < " + employees + "), "
            "d(k) AS (SELECT 0 UNION ALL SELECT k + " + step + " FROM d WHERE k + " + step + " < 452) "
            "INSERT INTO PR (EENO, SSN, LN, PDATE, QNO, QYR, PP_GROSS, PP_SS, PP_SSWH, PP_MC, PP_MCWH, "
            "QTD_GROSS, YTD_GROSS) "
            "SELECT i, 200000000 + i, 'Last' || i, date('2021-01-01', '+' || (k + i % " + step + ") || ' days'), "
            "'1', '2021', 15000000 + i, 15000000 + i, 930000, 15000000 + i, 217500, 15000000 * (1 + k / 91), "
            "15000000 * (1 + k / 4) FROM e CROSS JOIN d");
    tx.commit();
}

// The lambda initialises the static on the first call, so the costly set-up runs once, and not at
// all when no benchmark is run.
Data& data() {
    static std::unique_ptr<Data> d = [] {
        auto made = std::make_unique<Data>();
        made->db = made->dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        QElapsedTimer t;
        t.start();
        generate(made->db);
        {
            // The inner block ends this connection before the file is read again and copied.
            data::Database db = data::Database::open(made->db);
            made->payRecords = db.scalar(QStringLiteral("SELECT count(*) FROM PR")).toLongLong();
        }
        std::fprintf(stderr, "generated %lld pay records in %.1f s\n", made->payRecords, t.elapsed() / 1000.0);
        // Has to be taken before BM_Restore writes over the database, or there would be nothing
        // independent to compare with.
        made->fingerprint = fingerprintOf(made->db);

        // The yardstick: the engine's own copy of the file.
        const QString copy = made->dir.filePath(QStringLiteral("sqlite-copy.db"));
        t.restart();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {made->db, QStringLiteral(".backup '%1'").arg(copy)});
        sqlite.waitForFinished(-1);
        made->sqliteBackupSeconds = t.nsecsElapsed() / 1e9;
        if (sqlite.exitCode() != 0 || !QFile::exists(copy))
            std::fprintf(stderr, "sqlite3 .backup failed: %s\n", sqlite.readAllStandardError().constData());
        QFile::remove(copy);

        // One set for the restore benchmark.
        QDir().mkdir(made->dir.filePath(QStringLiteral("media")));
        Silent ui;
        const auto r = backup::createBackup({made->db, made->dir.filePath(QStringLiteral("OVAFTTEMP")),
                                             made->dir.filePath(QStringLiteral("media")), QStringLiteral("SET")},
                                            ui);
        if (r.outcome != backup::Outcome::Completed)
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(ui.last));
        made->set = r.target;
        return made;
    }();
    return *d;
}

// Both benchmarks divide by the time of the same .backup, so for the restore too the counter
// compares with copying the file: 2 means twice as long. It is 0 when there is no yardstick time.
void report(benchmark::State& state, double totalSeconds) {
    Data& d = data();
    const double each = totalSeconds / static_cast<double>(state.iterations());
    state.counters["pay_records"] = static_cast<double>(d.payRecords);
    state.counters["sqlite3_backup_s"] = d.sqliteBackupSeconds;
    state.counters["x_sqlite3_backup"] = d.sqliteBackupSeconds > 0 ? each / d.sqliteBackupSeconds : 0;
}

void BM_Backup(benchmark::State& state) {
    Data& d = data();
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("RUN%1").arg(n++);
        Silent ui;
        QElapsedTimer t;
        t.start();
        const auto r = backup::createBackup({d.db, d.dir.filePath(QStringLiteral("OVAFTTEMP")),
                                             d.dir.filePath(QStringLiteral("media")), name},
                                            ui);
        const double s = t.nsecsElapsed() / 1e9;
        // Only createBackup lies between the timer's start and its reading; deleting the set is
        // not counted.
        state.SetIterationTime(s);
        total += s;
        // The error ends the loop after this pass, but the rest of the body still runs, so the set
        // is deleted either way.
        if (r.outcome != backup::Outcome::Completed) state.SkipWithError(qPrintable(ui.last));
        QDir(r.target).removeRecursively();
    }
    report(state, total);
}

void BM_Restore(benchmark::State& state) {
    Data& d = data();
    double total = 0;
    for (auto _ : state) {
        Silent ui;
        backup::RestoreJob job;
        // The target is the shared database itself, so a restore that changes a value shows up in
        // the fingerprint after the loop.
        job.databasePath = d.db;
        job.tempFolder = d.dir.filePath(QStringLiteral("OVAFTTEMP"));
        job.restorePath = backup::joinPath(d.set, QStringLiteral("EMPLOYER.RST"));
        QElapsedTimer t;
        t.start();
        const auto r = backup::restoreDatabase(job, ui);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        if (r.outcome != backup::Outcome::Completed) state.SkipWithError(qPrintable(ui.last));
    }
    report(state, total);
    // The set restored over the database leaves every table as it was generated.
    const bool equal = fingerprintOf(d.db) == d.fingerprint;
    state.counters["round_trip_equal"] = equal ? 1 : 0;
    if (!equal) state.SkipWithError("the restored database differs from the one backed up");
}

// Manual time makes the SetIterationTime values the reported ones. With the iterations fixed at
// one, the library does not repeat these long runs to get a stable time.
BENCHMARK(BM_Backup)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Restore)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped option stops the program here, before data() has spent time on generating.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
