// Speed of the year-end reconciliation of one employer of 2,000 employees
// with 53 weekly pay records each (every quarter's 941 and Schedule B and the
// 940 saved), against the aggregate queries over the same rows: the per
// employee sums of the year and of each quarter, the least a comparison of
// those totals could cost. The ratio counter is the reconciliation's time
// over that of the queries; the target is at most 3.
#include "core/programvalues.h"
#include "data/bulk.h"
#include "data/database.h"
#include "reports/reconcile.h"
#include "returns/federal/form940.h"
#include "returns/federal/form941.h"
#include "returns/federal/scheduleb.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace ovaft;

namespace {

// Together with kWeeks this gives 106,000 pay records.
constexpr int kEmployees = 2000;
// Counted from 1 January 2021, the 53rd weekly date is 31 December. One more week would fall in
// 2022 and mix two years in the totals, which the constructor doesn't reset at a year's end.
constexpr int kWeeks = 53;

// Prepares the whole year once, in an order that matters: program values, database, employer,
// employees, pay records, and last the returns, which need the pay they report. The connection
// used for this is closed when the constructor ends; the benchmarks open their own on path.
struct Employer {
    QTemporaryDir dir;
    QString path;
    Employer() {
        fillProgramValues(programValues());
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        data::Database db = data::Database::open(path);
        data::RowValues er(QStringLiteral("ER"));
        er.set("RNO", 1).set("N1", "Bench Co").set("TPYR", "R").set("STFILE_1", "TX").set("IDT", "1")
            .set("TID", "123456789").set("ER_FUT_FLG", "Y").set("ER_FUT_UPL", Money::fromDollars(7000))
            .set("ER_SUI_FLG", "Y").set("ER_SUI_PCT", *Rate::parse("0.027")).set("ER_SUI_UPL", Money::fromDollars(9000));
        db.insert(er);
        data::Transaction tx = db.transaction();
        data::Bulk bulk(db);
        // The numbers given to set() below are positions in this column list, so a column added or
        // moved here shifts them. row() is filled and then stored by write(), once per employee.
        auto ee = bulk.insert(data::table(QStringLiteral("EE")),
                              {"EENO", "ERNO", "TPYR", "LN", "FN", "SSN", "FIT_FLG", "SST_FLG", "SST_UPL", "MED_FLG",
                               "FUT_FLG", "FUT_UPL", "SUI_FLG", "SUI_UPL"});
        for (int e = 1; e <= kEmployees; ++e) {
            ee->row().set(0, e).set(1, 1).set(2, "R").set(3, QStringLiteral("Name%1").arg(e % 97)).set(4, "Pat")
                .set(5, QStringLiteral("%1").arg(100000000 + e)).set(6, "Y").set(7, "Y")
                .set(8, Money::fromDollars(142800)).set(9, "Y").set(10, "Y").set(11, Money::fromDollars(7000))
                .set(12, "Y").set(13, Money::fromDollars(9000));
            ee->write();
        }
        // Wages 1,000.00 a week: FUTA stops at 7,000.00, state unemployment at 9,000.00.
        const QStringList amounts = {"FIT", "FITWH", "SS", "SSWH", "MC", "MCWH", "FUTA", "SUI"};
        QStringList columns = {"EENO", "PDATE", "QNO", "QYR", "TPYR"};
        // Adds three columns for each amount after the five fixed ones, so amount i has its
        // period, quarter and year figures at 5 + 3i, 6 + 3i and 7 + 3i. For SS, i = 2, these are
        // columns 11, 12 and 13.
        for (const QString& a : amounts) columns << "PP_" + a << "QTD_" + a << "YTD_" + a;
        auto pr = bulk.insert(data::table(QStringLiteral("PR")), columns);
        const Money wages = Money::fromDollars(1000);
        for (int e = 1; e <= kEmployees; ++e) {
            // Fresh totals for each employee, held in the order of amounts. Starting quarter at 0,
            // which no date yields, makes the first week count as a new quarter.
            std::vector<Money> qtd(amounts.size()), ytd(amounts.size());
            int quarter = 0;
            for (int w = 0; w < kWeeks; ++w) {
                const QDate d = QDate(2021, 1, 1).addDays(7 * w);
                const int q = (d.month() - 1) / 3 + 1;
                // The quarter's totals restart before the week is added, so its wages go to the
                // new quarter. For a date in August (8 - 1) / 3 + 1 gives 3.
                if (q != quarter) std::fill(qtd.begin(), qtd.end(), Money());
                quarter = q;
                // Index 6 is FUTA and 7 is SUI in amounts. The test looks at the total before this
                // week: after seven weeks it is 7,000.00 and the eighth gets zero. No partial week
                // is needed as both limits are whole multiples of the weekly wage; another wage
                // could overshoot them.
                const Money futa = ytd[6] >= Money::fromDollars(7000) ? Money() : wages;
                const Money sui = ytd[7] >= Money::fromDollars(9000) ? Money() : wages;
                // Must keep the order of amounts, as the loop below pairs the two by index.
                const Money pp[] = {wages, Money::fromDollars(100), wages, Money::fromDollars(62),
                                    wages, Money::fromCents(1450),  futa,  sui};
                auto& row = pr->row();
                row.set(0, e).set(1, d).set(2, QString::number(q)).set(3, QString::number(d.year())).set(4, "R");
                for (size_t i = 0; i < amounts.size(); ++i) {
                    qtd[i] += pp[i];
                    ytd[i] += pp[i];
                    row.set(static_cast<int>(5 + 3 * i), pp[i]).set(static_cast<int>(6 + 3 * i), qtd[i])
                        .set(static_cast<int>(7 + 3 * i), ytd[i]);
                }
                pr->write();
            }
        }
        // Committed before the returns are opened, so that they work from the complete year.
        tx.commit();
        for (int q = 0; q < 4; ++q) {
            // The quarter ends come from the program values, which is why these are filled at the
            // start of the constructor.
            const QDate end = programValues().quarterEndDate[static_cast<size_t>(q)];
            federal::openForm941(db, 1, "R", "TX", end, true);
            federal::openScheduleB(db, 1, "R", end, true);
        }
        returns::openForm940(db, programValues(), 1, "2021", true);
    }
};

// Built on the first call and shared by the benchmarks in this program. They call it before their
// timing loops, so the long preparation isn't measured.
Employer& employer() {
    static Employer e;
    return e;
}

// A difference is reported on stderr without stopping the run, which shows the reader that the
// times belong to data that doesn't agree.
void reconcile(data::Database& db) {
    const reports::Reconciliation r = reports::reconcileEmployer(db, 1);
    if (!r.agrees()) std::fprintf(stderr, "the bench employer does not reconcile: %d differences\n", r.differenceCount());
    benchmark::DoNotOptimize(r);
}

void aggregate(data::Database& db) {
    // The running totals don't fall within a year, so MAX picks the last one of the group. For the
    // first quarter's 13 weeks MAX(YTD_SS) is 13,000.00, for the whole year 53,000.00.
    const QString sums = QStringLiteral(
        "SUM(PP_FIT), SUM(PP_FITWH), SUM(PP_SS), SUM(PP_SSWH), SUM(PP_MC), SUM(PP_MCWH), SUM(PP_FUTA), SUM(PP_SUI), "
        "MAX(YTD_FIT), MAX(YTD_SS), MAX(YTD_MC), MAX(YTD_FUTA), MAX(YTD_SUI)");
    benchmark::DoNotOptimize(db.select(QStringLiteral("SELECT PR.EENO, %1 FROM PR JOIN EE ON EE.EENO = PR.EENO "
                                                      "WHERE EE.ERNO = 1 GROUP BY PR.EENO")
                                           .arg(sums)));
    // Grouped by year as well as quarter, as QNO alone would join equal quarters of different
    // years. This yields 8,000 rows, four for each employee, against 2,000 from the first query.
    benchmark::DoNotOptimize(db.select(QStringLiteral("SELECT PR.EENO, PR.QNO, PR.QYR, %1 FROM PR JOIN EE ON "
                                                      "EE.EENO = PR.EENO WHERE EE.ERNO = 1 "
                                                      "GROUP BY PR.EENO, PR.QYR, PR.QNO")
                                           .arg(sums)));
}

void BM_Reconcile(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) reconcile(db);
    state.counters["records"] = kEmployees * kWeeks;
}
BENCHMARK(BM_Reconcile)->Unit(benchmark::kMillisecond);

void BM_AggregateQueries(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) aggregate(db);
}
BENCHMARK(BM_AggregateQueries)->Unit(benchmark::kMillisecond);

// Runs both kinds of work one after the other in each iteration. The reading b ends the first
// stretch and starts the second, and the ratio is taken from the summed times, so one slow query
// doesn't distort it as it would a mean of ratios.
void BM_ReconcileOverAggregate(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    using Clock = std::chrono::steady_clock;
    double reconcileSeconds = 0, querySeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        reconcile(db);
        const auto b = Clock::now();
        aggregate(db);
        const auto c = Clock::now();
        reconcileSeconds += std::chrono::duration<double>(b - a).count();
        querySeconds += std::chrono::duration<double>(c - b).count();
    }
    state.counters["ratio"] = querySeconds > 0 ? reconcileSeconds / querySeconds : 0;
}
BENCHMARK(BM_ReconcileOverAggregate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
