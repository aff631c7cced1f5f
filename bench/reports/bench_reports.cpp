// Speed of the two management reports for one employer of 2,000 employees
// with 53 weekly pay records each, against one aggregate query over the
// same rows (the least any report of these sums could cost). The ratio
// counter is the time of both reports over that of the query; the target is
// at most 2.
#include "core/programvalues.h"
#include "data/bulk.h"
#include "data/database.h"
#include "reports/taxliability.h"
#include "reports/withheldtax.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace ovaft;

namespace {

// With kWeeks this makes 106,000 pay records, the number shown by the counter "records".
constexpr int kEmployees = 2000;
// The 53 weekly dates run from 1 January to 31 December 2021, both of them inside kYear.
constexpr int kWeeks = 53;

// Writes the employer, then the employees and their pay records through bulk inserts in one
// transaction. The directory is kept for as long as the object lives, since the benchmarks open
// the database again through path.
struct Employer {
    QTemporaryDir dir;
    QString path;
    Employer() {
        fillProgramValues(programValues());
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        data::Database db = data::Database::open(path);
        data::RowValues er(QStringLiteral("ER"));
        er.set("RNO", 1).set("N1", "Bench Co").set("TPYR", "R").set("STFILE_1", "NJ").set("ER_FUT_FLG", "Y")
            .set("ER_FUT_UPL", Money::fromDollars(7000)).set("ER_SUI_FLG", "Y").set("ER_SUI_PCT", *Rate::parse("0.028"))
            .set("ER_SUI_UPL", Money::fromDollars(36200));
        db.insert(er);
        data::Transaction tx = db.transaction();
        data::Bulk bulk(db);
        auto ee = bulk.insert(data::table(QStringLiteral("EE")),
                              {"EENO", "ERNO", "TPYR", "LN", "FN", "SSN", "SST_WHFLG", "SST_UPL", "MED_WHFLG",
                               "SIT_WHFLG", "SUI_WHFLG", "SUI_UPL"});
        for (int e = 1; e <= kEmployees; ++e) {
            // The positions follow the column list above, so the two must be changed together.
            // Last names repeat after 97 employees, while the number and the SSN differ for each.
            ee->row().set(0, e).set(1, 1).set(2, "R").set(3, QStringLiteral("Name%1").arg(e % 97)).set(4, "Pat")
                .set(5, QStringLiteral("%1").arg(100000000 + e)).set(6, "Y").set(7, Money::fromDollars(142800))
                .set(8, "Y").set(9, "Y").set(10, "Y").set(11, Money::fromDollars(36200));
            ee->write();
        }
        auto pr = bulk.insert(data::table(QStringLiteral("PR")),
                              {"EENO", "PDATE", "QNO", "QYR", "TPYR", "PP_FIT", "PP_FITWH", "PP_SS", "PP_SSWH", "PP_MC",
                               "PP_MCWH", "PP_FUTA", "PP_SIT", "PP_SITWH", "PP_SUI", "PP_SUIWH", "PP_NJWKS", "YTD_SS",
                               "YTD_MC", "YTD_FUTA", "YTD_SIT", "YTD_SUI", "QTD_FIT", "YTD_FIT"});
        const Money wages = Money::fromDollars(3000);
        for (int e = 1; e <= kEmployees; ++e) {
            // One pair of running totals per employee is enough, because the full wage is written
            // for every tax in every week. The year's total ends at 53 times 3,000.00, or
            // 159,000.00.
            Money ytd, qtd;
            for (int w = 0; w < kWeeks; ++w) {
                const QDate d = QDate(2021, 1, 1).addDays(7 * w);
                // Finds the first pay date of a quarter: month 1, 4, 7 or 10 and a day up to 7,
                // which a weekly date hits once a month. 2 April restarts the total, 9 April
                // doesn't. The test comes before the addition so that this week's wages open the
                // new quarter.
                if (d.month() % 3 == 1 && d.day() <= 7) qtd = Money();
                ytd += wages;
                qtd += wages;
                // Positions 5 to 16 are the period's amounts, 17 to 21 and 23 take the year's
                // total and 22 the quarter's. The withheld amounts are fixed shares of the wage,
                // for example 186.00 as 6.2% of 3,000.00 and 43.50 as 1.45%.
                pr->row().set(0, e).set(1, d).set(2, QString::number((d.month() - 1) / 3 + 1))
                    .set(3, QString::number(d.year())).set(4, "R").set(5, wages).set(6, Money::fromDollars(300))
                    .set(7, wages).set(8, Money::fromCents(18600)).set(9, wages).set(10, Money::fromCents(4350))
                    .set(11, wages).set(12, wages).set(13, Money::fromCents(9000)).set(14, wages)
                    .set(15, Money::fromCents(1275)).set(16, 1000LL).set(17, ytd).set(18, ytd).set(19, ytd)
                    .set(20, ytd).set(21, ytd).set(22, qtd).set(23, ytd);
                pr->write();
            }
        }
        tx.commit();
    }
};

// The first caller pays for building the data, whichever benchmark a filter leaves to run first.
// As the call stands before the timing loop, the build stays out of the results.
Employer& employer() {
    static Employer e;
    return e;
}

// Both ends are themselves pay dates. The aggregate query spells out the same two dates, so a
// change here has to be made there too, or the two sides would read different rows.
const reports::ReportRange kYear{QDate(2021, 1, 1), QDate(2021, 12, 31)};

// Extracts the two reports one after the other, each through its own call over the same range and
// sequence. Passing the results to DoNotOptimize keeps them from being discarded as unused.
void bothReports(data::Database& db) {
    auto liability = reports::extractTaxLiability(db, 1, kYear, reports::EmployeeSequence::Entry);
    benchmark::DoNotOptimize(liability);
    auto withheld = reports::extractWithheld(db, 1, kYear, reports::EmployeeSequence::Entry, reports::PayPeriod);
    benchmark::DoNotOptimize(withheld);
}

// Reduces the 106,000 records to one row per employee. BETWEEN includes both ends, and ISO dates
// compare correctly as text. Some of the summed columns, such as PP_SDI and PP_TIPS, aren't set by
// Employer, but the engine still has to visit them in each record.
void aggregate(data::Database& db) {
    const auto rows = db.select(QStringLiteral(
        "SELECT PR.EENO, SUM(PP_FIT), SUM(PP_FITWH), SUM(PP_SS), SUM(PP_SSWH), SUM(PP_MC), SUM(PP_MCWH), "
        "SUM(PP_FUTA), SUM(PP_SIT), SUM(PP_SITWH), SUM(PP_SDI), SUM(PP_SDIWH), SUM(PP_SUI), SUM(PP_SUIWH), "
        "SUM(PP_SX1), SUM(PP_SX1WH), SUM(PP_LO1), SUM(PP_LO1WH), SUM(PP_LO2), SUM(PP_LO2WH), SUM(PP_DC), "
        "SUM(PP_TIPS), SUM(PP_NJWKS), MAX(PR.PDATE) FROM PR JOIN EE ON EE.EENO = PR.EENO "
        "WHERE EE.ERNO = 1 AND PR.PDATE BETWEEN '2021-01-01' AND '2021-12-31' GROUP BY PR.EENO"));
    benchmark::DoNotOptimize(rows);
}

void BM_BothReports(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) bothReports(db);
    state.counters["records"] = kEmployees * kWeeks;
}
BENCHMARK(BM_BothReports)->Unit(benchmark::kMillisecond);

void BM_AggregateQuery(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) aggregate(db);
}
BENCHMARK(BM_AggregateQuery)->Unit(benchmark::kMillisecond);

// The parts of one report: the employees, the pay records.
void BM_ReadEmployees(benchmark::State& state) {
    // This benchmark and the next time a single loader each, so a change in the time of the
    // reports can be traced to reading employees or to reading pay records.
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) benchmark::DoNotOptimize(reports::loadReportEmployees(db, 1, reports::EmployeeSequence::Entry));
}
BENCHMARK(BM_ReadEmployees)->Unit(benchmark::kMillisecond);

void BM_ReadPayRecords(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    for (auto _ : state) benchmark::DoNotOptimize(reports::loadEmployerPayRecords(db, 1, kYear, reports::PayPeriod));
}
BENCHMARK(BM_ReadPayRecords)->Unit(benchmark::kMillisecond);

// Both in one run, so the ratio is measured under the same conditions.
void BM_ReportsOverAggregate(benchmark::State& state) {
    data::Database db = data::Database::open(employer().path);
    using Clock = std::chrono::steady_clock;
    double reportsSeconds = 0, querySeconds = 0;
    for (auto _ : state) {
        // Three readings bound two adjoining stretches, so nothing between the reports and the
        // query goes uncounted.
        const auto a = Clock::now();
        bothReports(db);
        const auto b = Clock::now();
        aggregate(db);
        const auto c = Clock::now();
        reportsSeconds += std::chrono::duration<double>(b - a).count();
        querySeconds += std::chrono::duration<double>(c - b).count();
    }
    // Divides the summed times: 5 iterations with 1.0 s of reports and 0.8 s of queries in all
    // give 1.25. The guard avoids a division by zero.
    state.counters["ratio"] = querySeconds > 0 ? reportsSeconds / querySeconds : 0;
}
// The count is fixed at five, so the library doesn't search for one and the ratio rests on the
// same number of pairs in each run.
BENCHMARK(BM_ReportsOverAggregate)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
