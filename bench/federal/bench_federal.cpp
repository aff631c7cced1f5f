// Form 941 extraction for one employer with 2,000 employees and 53 weekly pay
// records each, against one aggregate SQL query over the same rows (the
// quarter's sums the engine can give by itself) as the yardstick. The
// counter "ratio" is extraction time over query time; the target is 2 or less.
#include "core/dates.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "returns/common/payperiod.h"
#include "returns/federal/form941.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ovaft;

namespace {

// Compares the time of a Form 941 extraction for the fourth quarter of 2021 with that of a single
// SQL query summing the same quarter. data() generates the database on its first call, and both
// benchmarks then open that one file. BM_Extract941 runs the extraction and the query in every
// pass, reports the extraction as its time and derives the ratio from the two totals.
// BM_ReadPeriodRecords times only the reading of the quarter's rows.
constexpr int kEmployees = 2000;
// The last week is k = 52, 364 days after 2021-01-01, so it falls on 2021-12-31. One week more
// would date records in 2022 while the generator still writes '2021' into QYR.
constexpr int kWeeks = 53;

struct Data {
    QTemporaryDir dir;
    QString path;
};

Data& data() {
    static std::unique_ptr<Data> d = [] {
        auto out = std::make_unique<Data>();
        out->path = out->dir.filePath("bench.mdb");
        data::createDeliveredDatabase(out->path);
        data::Database db = data::Database::open(out->path);
        data::Transaction tx = db.transaction();
        // Key 1 is the employer that the extraction and both kinds of query ask for.
        db.exec("INSERT INTO ER (RNO, N1, TID, TPYR, STFILE_1) VALUES (1, 'BENCH', '123456789', 'R', 'TX')");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                QString::number(kEmployees) +
                ") INSERT INTO EE (EENO, ERNO, TPYR, LN, SSN) SELECT i, 1, 'R', 'L' || i, 300000000 + i FROM n");
        // Every Friday of 2021 (53 of them with 12/31), amounts in ten-thousandths.
        db.exec("WITH RECURSIVE e(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM e WHERE i < " +
                QString::number(kEmployees) + "), w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < " +
                QString::number(kWeeks - 1) +
                ") INSERT INTO PR (EENO, PDATE, QNO, QYR, PP_FITWH, PP_SSWH, PP_SS, PP_MCWH, PP_MC, QTD_FIT, "
                "QTD_FITWH, QTD_SS, QTD_TIPS, QTD_MC, YTD_MC) "
                "SELECT i, date('2021-01-01', '+' || (7 * k) || ' days'), "
                "(CAST(strftime('%m', date('2021-01-01', '+' || (7 * k) || ' days')) AS INTEGER) + 2) / 3, '2021', "
                "1000000, 620000, 10000000, 145000, 10000000, 130000000, 13000000, 130000000, 0, 130000000, "
                "520000000 FROM e, w");
        tx.commit();
        return out;
    }();
    return *d;
}

double extractionSeconds(data::Database& db) {
    federal::Form941Context ctx;
    ctx.employer.key = 1;
    ctx.employeeType = "R";
    // Names the quarter that aggregateSeconds filters by QYR and QNO: 14 Fridays from October 1 to
    // December 31, so 28,000 of the 106,000 records. The two have to change together, or the ratio
    // compares different work.
    ctx.period = *returns::reportPeriodOf(QDate(2021, 12, 31));
    QElapsedTimer t;
    t.start();
    const federal::Extraction941 x = federal::extractForm941(db, ctx);
    // Using a result keeps the compiler from dropping the work being timed.
    benchmark::DoNotOptimize(x.form.line2);
    return t.nsecsElapsed() / 1e9;
}

double aggregateSeconds(data::Database& db) {
    QElapsedTimer t;
    t.start();
    const auto row = db.selectOne(
        "SELECT count(DISTINCT PR.EENO), sum(PP_FITWH), sum(PP_SSWH), sum(PP_SS), sum(PP_MCWH), sum(PP_MC), "
        "sum(QTD_FIT), sum(QTD_FITWH), sum(QTD_SS), sum(QTD_TIPS), sum(QTD_MC), sum(YTD_MC) "
        "FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO = 1 AND PR.QYR = '2021' AND PR.QNO = '4'");
    benchmark::DoNotOptimize(row);
    return t.nsecsElapsed() / 1e9;
}

void BM_Extract941(benchmark::State& state) {
    // Opened once, outside the timing; each pass runs the extraction and then the query on this
    // one connection.
    data::Database db = data::Database::open(data().path);
    double extraction = 0, aggregate = 0;
    for (auto _ : state) {
        const double e = extractionSeconds(db);
        aggregate += aggregateSeconds(db);
        extraction += e;
        state.SetIterationTime(e);
    }
    state.counters["ratio"] = aggregate > 0 ? extraction / aggregate : 0;
    // Counts the records of the whole year, not only those of the quarter being extracted.
    state.counters["records"] = kEmployees * kWeeks;
}

// The read alone, to see how much of the extraction is the statement and its rows.
void BM_ReadPeriodRecords(benchmark::State& state) {
    data::Database db = data::Database::open(data().path);
    returns::PeriodQuery q;
    q.employerKey = 1;
    q.year = "2021";
    q.quarter = "4";
    q.amounts = {"PP_FITWH", "PP_SSWH", "PP_SS", "PP_MCWH", "PP_MC", "QTD_FIT", "QTD_FX1",
                 "QTD_FITWH", "QTD_SS", "QTD_TIPS", "QTD_MC", "YTD_MC"};
    // Without manual time the library times the whole pass, freeing the rows included.
    for (auto _ : state) benchmark::DoNotOptimize(returns::readPeriodRecords(db, q).size());
}

}  // namespace

BENCHMARK(BM_ReadPeriodRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Extract941)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    fillProgramValues(programValues());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
