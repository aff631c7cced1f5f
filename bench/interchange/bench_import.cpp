// Importing 100,000 pay records (2,000 employees, 50 weekly records each),
// in records per second, against the time the sqlite3 shell's .import takes
// to load the same CSV into a plain table (ratio = import time / .import time).
#include "interchange/csv/csvimport.h"
#include "core/dates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace ovaft;

namespace {

// Measures how fast a pay file in CSV form is imported into a database that already holds its
// employers and employees. company() prepares that database and the pay file once, loading the
// people through the same import code that is measured later. Each pass of BM_ImportPayRecords
// imports the file into a new copy of the database, then has the sqlite3 program load the same
// file, and the counters are worked out from the totals.
constexpr int kEmployees = 2000;
constexpr int kWeeks = 50;

struct Company {
    QTemporaryDir dir;
    QString baseDb;   // employers and employees, no pay yet
    QString payCsv;
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Company& company() {
    static Company c = [] {
        Company made;
        made.baseDb = made.dir.filePath("base.mdb");
        made.payCsv = made.dir.filePath("pay.csv");
        data::createDeliveredDatabase(made.baseDb);
        data::Database db = data::Database::open(made.baseDb);
        csv::ImportOptions options;
        // A fixed day keeps the set-up independent of the date on which the benchmark is run.
        options.today = QDate(2022, 4, 15);
        const auto load = [&](csv::ImportKind kind, const QByteArray& csv) {
            const csv::ImportReport r = csv::importCsv(db, kind, csv::parseCsv(csv), options);
            if (!r.ok()) {
                std::fprintf(stderr, "setting up: %s\n", qPrintable(csv::issueText(r.errors.front())));
                std::abort();
            }
        };
        load(csv::ImportKind::Employers,
             "N1,TID,STR,ST_STATE,STFILE_1,ER_SUI_FLG,ER_SUI_PCT,ER_SUI_UPL\n"
             "Bench Texas,111111111,1 Main St,TX,TX,Y,0.027,9000\n"
             "Bench New York,222222222,2 State St,NY,NY,Y,0.041,11800\n");
        QByteArray employees = "ERNO,LN,FN,SSN\n";
        for (int i = 0; i < kEmployees; ++i) {
            // Employees alternate between employers 1 and 2, which relies on the import numbering
            // the employers from 1 in a new database. The pay lines below rely on the same for the
            // employees.
            employees += QStringLiteral("%1,Employee%2,Test,%3\n").arg(i % 2 + 1).arg(i).arg(900000000 + i).toUtf8();
        }
        load(csv::ImportKind::Employees, employees);

        QByteArray pay = "EENO,PDATE,PP_FIT,PP_FITWH\n";
        pay.reserve(kEmployees * kWeeks * 32);
        for (int e = 1; e <= kEmployees; ++e) {
            QDate friday(2021, 1, 1);
            for (int w = 0; w < kWeeks; ++w, friday = friday.addDays(7)) {
                // For e = 1 and w = 0 this is 50037 cents, written as 500.37 with 50.00 in the
                // last column. The largest sum, 2000 * 37 + 49 * 11 = 74,539, stays under 400,000,
                // so the remainder changes nothing at these sizes. Cents are padded to two digits,
                // or 5 cents would read as .5.
                const int cents = 50000 + (e * 37 + w * 11) % 400000;
                pay += QStringLiteral("%1,%2,%3.%4,%5.00\n")
                           .arg(e)
                           .arg(formatLongDate(friday))
                           .arg(cents / 100)
                           .arg(cents % 100, 2, 10, QLatin1Char('0'))
                           .arg(cents / 1000)
                           .toUtf8();
            }
        }
        if (!writeFile(made.payCsv, pay)) std::abort();
        return made;
    }();
    return c;
}

double sqliteImportSeconds(const Company& c) {
    const QString plain = c.dir.filePath("plain.db");
    // Into a table left from an earlier pass .import would append, reading the header as data; in
    // a new file it takes the column names from the header.
    QFile::remove(plain);
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {plain, QStringLiteral(".import --csv ") + c.payCsv + QStringLiteral(" plain")});
    // Waits ten minutes at most; -1 stands for a run that failed or did not finish.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    return timer.nsecsElapsed() / 1e9;
}

void BM_ImportPayRecords(benchmark::State& state) {
    Company& c = company();
    const int records = kEmployees * kWeeks;
    double importSeconds = 0;
    double sqliteSeconds = 0;
    for (auto _ : state) {
        const QString work = c.dir.filePath("work.mdb");
        // QFile::copy does not overwrite, so the file of the pass before has to go first; each
        // import then starts without pay records.
        QFile::remove(work);
        QFile::copy(c.baseDb, work);
        data::Database db = data::Database::open(work);
        const auto start = std::chrono::steady_clock::now();
        const csv::ImportReport r = csv::importFile(db, csv::ImportKind::Pay, c.payCsv);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A partial import would look fast, so a count other than 100,000 is reported as an error
        // and not as a time.
        if (!r.ok() || r.rowsStored != records) {
            state.SkipWithError(r.ok() ? "not every record was stored" : qPrintable(csv::issueText(r.errors.front())));
            return;
        }
        state.SetIterationTime(seconds);
        importSeconds += seconds;
        sqliteSeconds += sqliteImportSeconds(c);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["records"] = records;
    state.counters["records_per_second"] = records / (importSeconds / n);
    state.counters["sqlite3_import_s"] = sqliteSeconds / n;
    state.counters["ratio_to_sqlite3_import"] = importSeconds / sqliteSeconds;
}
BENCHMARK(BM_ImportPayRecords)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    fillProgramValues(programValues());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
