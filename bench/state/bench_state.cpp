// One Texas quarter of 2,000 employees with 13 pay records each, computed
// as the window's Recalculate does (reading employees and pay records,
// the engine's pass, the C-3 lines), against one aggregate SQL query over
// the same rows; the ratio is printed as the counter "ratio".
#include "data/bulk.h"
#include "data/database.h"
#include "returns/state/texas.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace ovaft;
using data::Database;

namespace {

constexpr int kEmployees = 2000;
constexpr int kRecords = 13;

// Builds the test database once, in the constructor, and keeps it as long as the object lives:
// QTemporaryDir deletes its folder with the database when it is destroyed.
struct Office {
    QTemporaryDir dir;
    QString path;
    Office() {
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        Database db = Database::open(path);
        data::Transaction tx = db.transaction();
        data::RowValues er(data::table(QStringLiteral("ER")));
        er.set("RNO", 1).set("N1", "LONE STAR SUPPLY").set("IDT", "1").set("TID", "741234567").set("TPYR", "R");
        er.set("STFILE_1", "TX").set("ER_SUI_FLG", "Y").set("ER_SUI_PCT", *Rate::parse("0.027"));
        er.set("ER_SUI_UPL", *Money::parse("9000"));
        db.insert(er);
        data::Bulk bulk(db);
        // The order of these names fixes the positions used by set() below: 0 is EENO, 7 is DOH, 8
        // is SEPDATE. A name put in the middle shifts the numbers after it.
        auto ee = bulk.insert(data::table(QStringLiteral("EE")),
                              {"EENO", "ERNO", "TPYR", "LN", "FN", "SSN", "SUI_FLG", "DOH", "SEPDATE"});
        auto pr = bulk.insert(data::table(QStringLiteral("PR")),
                              {"EENO", "PDATE", "QNO", "QYR", "PP_SUI", "QTD_SUI", "YTD_SUI"});
        for (int e = 1; e <= kEmployees; ++e) {
            ee->row().set(0, e).set(1, 1).set(2, "R").set(3, QStringLiteral("LAST%1").arg(e % 997)).set(4, "FIRST");
            ee->row().set(5, QString::number(200000000 + e)).set(6, "Y").set(7, QDate(2015, 3, 1)).set(8, QDate(1, 1, 1));
            ee->write();
            // The year starts at $4,001 for employee 1 and at $6,000 for employee 2000. Each
            // starts under the 9,000 of ER_SUI_UPL, and 13 records of at least $800 add $10,400 or
            // more, so each passes 9,000 within the quarter.
            Money qtd, ytd = Money::fromDollars(4000 + e % 7000);
            for (int r = 0; r < kRecords; ++r) {
                const Money w = Money::fromCents(80000 + 37 * ((e + r) % 101));
                qtd += w;
                ytd += w;
                // Weekly dates from April 2 to June 25, 2021 (12 times 7 days later), inside the
                // April 1 to June 30 range that both timed readings use.
                pr->row().set(0, e).set(1, QDate(2021, 4, 2).addDays(7 * r)).set(2, "2").set(3, "2021");
                pr->row().set(4, w).set(5, qtd).set(6, ytd);
                pr->write();
            }
        }
        tx.commit();
    }
};

// The same rows summed by the engine itself: per employee the quarter's
// wages and the last record's totals.
double aggregateSeconds(Database& db) {
    const auto start = std::chrono::steady_clock::now();
    data::Bulk bulk(db);
    auto rd = bulk.query(QStringLiteral(
        "SELECT EE.EENO, SUM(PR.PP_SUI), MAX(PR.QTD_SUI), MAX(PR.YTD_SUI), COUNT(*) FROM PR JOIN EE ON EE.EENO = PR.EENO "
        "WHERE EE.ERNO = 1 AND PR.PDATE BETWEEN '2021-04-01' AND '2021-06-30' GROUP BY EE.EENO ORDER BY EE.EENO"));
    // Fetching each row is part of the query's time; the sum only gives the loop a result that the
    // compiler must keep.
    long long total = 0;
    while (rd->next()) total += rd->row().cell(1).integer;
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TexasQuarterOf2000Employees(benchmark::State& state) {
    // Static because the benchmark library may call this function several times while it looks for
    // an iteration count; the database is filled on the first call alone.
    static Office office;
    Database db = Database::open(office.path);
    ProgramValues values;
    fillProgramValues(values);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        // Timed from reading the employer to the filled C-3 lines. With UseManualTime just this
        // span is reported, so the query at the end of the loop does not count as ours.
        const auto start = std::chrono::steady_clock::now();
        const auto employer = state::readStateEmployer(db, 1);
        const state::StateInput input =
            state::readStateInput(db, 1, period::EmployeeSequence::Entry, state::texasDescription());
        const state::StateComputation c = state::computeQuarter(
            state::texasDescription(), *employer, QStringLiteral("R"), input, {2, QDate(2021, 4, 1), QDate(2021, 6, 30)},
            values);
        state::TexasC3 c3 = state::texasStart(*employer);
        state::applyTexasComputation(c3, c, *employer);
        benchmark::DoNotOptimize(c3.line19);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (c.rows.size() != kEmployees) state.SkipWithError("not every employee was listed");
        ours += s;
        state.SetIterationTime(s);
        bare += aggregateSeconds(db);
    }
    state.counters["ours_ms"] = benchmark::Counter(1000 * ours / static_cast<double>(state.iterations()));
    state.counters["query_ms"] = benchmark::Counter(1000 * bare / static_cast<double>(state.iterations()));
    // Both sums cover the same iterations, so their number cancels out: 0.6 s against 0.2 s gives
    // 3.
    state.counters["ratio"] = benchmark::Counter(ours / bare);
}
BENCHMARK(BM_TexasQuarterOf2000Employees)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
