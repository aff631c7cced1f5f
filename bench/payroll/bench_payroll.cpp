// Speed of entering pay records and of re-totalling an employee's later records.
#include "payroll/payrecords.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using namespace ovaft;
using namespace ovaft::payroll;
using data::Database;
using data::RowValues;

namespace {

// Dereferences the parse result without a check, so the text must be a valid amount. The callers
// here pass literals.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Inserts one employee of employer 1 with the rates and upper limits that the pay records are
// computed from. The number must be new to the database on each call.
void addEmployee(Database& db, int eeno) {
    RowValues v(data::table(QStringLiteral("EE")));
    v.set("EENO", eeno).set("ERNO", 1).set("LN", "Employee").set("FN", "Test").set("SSN", "123456789");
    v.set("TAXST", "NJ").set("TPYR", "R");
    v.set("FIT_FLG", "Y").set("FIT_WHFLG", "Y").set("TIPS_FLAG", "N");
    // At 3,000.00 a week this limit falls inside the 48th record of a year, as 47 weeks make
    // 141,000.00. The 7,000.00 of FUT_UPL falls inside the 3rd and the 36,200.00 of SUI_UPL inside
    // the 13th, so a year's run meets records below, across and above the limits.
    v.set("SST_FLG", "Y").set("SST_WHFLG", "Y").set("SST_PCT", *Rate::parse("0.062")).set("SST_UPL", money("142800.00"));
    v.set("MED_FLG", "Y").set("MED_WHFLG", "Y").set("MED_PCT", *Rate::parse("0.0145"));
    v.set("FUT_FLG", "Y").set("FUT_UPL", money("7000.00"));
    v.set("SIT_FLG", "Y").set("SIT_WHFLG", "Y").set("SIT_PCT", *Rate::parse("0.035"));
    v.set("SUI_FLG", "Y").set("SUI_WHFLG", "Y").set("SUI_PCT", *Rate::parse("0.00425")).set("SUI_UPL", money("36200.00"));
    db.insert(v);
}

// A database of its own for one run. Members are destroyed in reverse order, so db is closed
// before dir removes the files; keep dir declared first. db is optional because it can be opened
// only after the constructor has created the file.
struct Scratch {
    QTemporaryDir dir;
    std::optional<Database> db;
    Scratch() {
        const QString path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        db.emplace(Database::open(path));
    }
};

// Sets the three fields that the benchmarks need; the rest of the entry keeps its defaults.
PayEntry weeklyPay(const char* wages) {
    PayEntry e;
    e.taxableWages = money(wages);
    e.federalWithheld = money("300.00");
    e.weeks = 1000;
    return e;
}

// A year of weekly records (53 Fridays of 2021) for 1,000 employees, each
// employee's year saved in one transaction, as an import does.
void BM_YearOfWeeklyRecords(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    long long records = 0;
    for (auto _ : state) {
        // Creating the database and its employees happens with the clock stopped, so the time
        // covers entering the records and committing them.
        state.PauseTiming();
        auto scratch = std::make_unique<Scratch>();
        for (int e = 1; e <= employees; ++e) addEmployee(*scratch->db, e);
        const PayEntry entry = weeklyPay("3000.00");
        const TaxSwitches switches{false, true, false, false, false};
        state.ResumeTiming();
        for (int e = 1; e <= employees; ++e) {
            data::Transaction tx = scratch->db->transaction();
            // From 1 January in steps of 7 days the last date inside the year is 31 December, 364
            // days on. The next step lands in 2022 and ends the loop.
            for (QDate d(2021, 1, 1); d.year() == 2021; d = d.addDays(7)) {
                // The open transaction is handed to each call, so an employee's 53 records share
                // the one commit below the loop.
                enterPayRecord(*scratch->db, e, d, entry, switches, {}, &tx);
                ++records;
            }
            tx.commit();
        }
        state.PauseTiming();
        // Closes the database and removes its directory while the clock is stopped. Left to the
        // end of the loop body, this would happen after ResumeTiming and be counted.
        scratch.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the count by the measured time, which is wall time because of UseRealTime
    // below. With 1,000 employees the count is 53,000.
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_YearOfWeeklyRecords)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// retotalFollowing after the first of an employee's 66 records changed: 65
// later records read, re-limited, re-totalled and written in one transaction,
// against the engine's own time for one UPDATE of the same columns of the
// same 65 rows in one transaction.
void BM_RetotalSixtyFiveLaterRecords(benchmark::State& state) {
    Scratch scratch;
    Database& db = *scratch.db;
    addEmployee(db, 1);
    std::vector<QDate> dates;
    {
        data::Transaction tx = db.transaction();
        // Steps of 6 days take the 66 dates from 1 January 2021 to 26 January 2022: 61 records in
        // the first year and 5 in the next. The later records thus cross every quarter's end and
        // one year's end, where running totals start again.
        for (QDate d(2021, 1, 1); dates.size() < 66; d = d.addDays(6)) {
            enterPayRecord(db, 1, d, weeklyPay("3000.00"), TaxSwitches(), {}, &tx);
            dates.push_back(d);
        }
        tx.commit();
    }
    QStringList assignments;
    // Builds the comparison statement from the table's own columns, giving parts such as "YTD_SS =
    // COALESCE(YTD_SS, 0) + 1". COALESCE turns a null into a number and the + 1 changes the value,
    // so the engine has a new value to write in each column.
    for (const data::Column& c : data::table(QStringLiteral("PR")).columns) {
        if (c.name.startsWith(QLatin1String("QTD_")) || c.name.startsWith(QLatin1String("YTD_")) ||
            c.name == QLatin1String("PP_SS") || c.name == QLatin1String("PP_FUTA"))
            assignments << c.name + QStringLiteral(" = COALESCE(") + c.name + QStringLiteral(", 0) + 1");
    }
    // The strict comparison leaves out the first record, as retotalFollowing does. Dates in ISO
    // form sort as text in the order of time.
    const QString engineUpdate = QStringLiteral("UPDATE PR SET ") + assignments.join(QStringLiteral(", ")) +
                                 QStringLiteral(" WHERE EENO = 1 AND PDATE > '") + dates.front().toString(Qt::ISODate) +
                                 QStringLiteral("'");
    long long records = 0;
    double ours = 0, engine = 0;
    bool raised = false;
    for (auto _ : state) {
        // Switches the first record between 9,000.00 and 3,000.00, so that each iteration starts
        // from a real change. This update runs before the timer starts.
        raised = !raised;
        db.exec(QStringLiteral("UPDATE PR SET PP_FIT = ? WHERE EENO = 1 AND PDATE = ?"),
                {QVariant::fromValue<qlonglong>(money(raised ? "9000.00" : "3000.00").units()),
                 dates.front().toString(Qt::ISODate)});
        QElapsedTimer t;
        t.start();
        const int n = retotalFollowing(db, 1, dates.front());
        const double s = t.nsecsElapsed() / 1e9;
        t.restart();
        {
            data::Transaction tx = db.transaction();
            db.exec(engineUpdate);
            // Both sides must have handled the same number of rows, or the comparison means
            // nothing. The count belongs to the statement just executed, so read it before running
            // another.
            if (db.changedRows() != n) state.SkipWithError("the engine's update changed another number of rows");
            tx.commit();
        }
        // Taken after the inner block has closed, so the commit is part of the engine's time.
        engine += t.nsecsElapsed() / 1e9;
        ours += s;
        state.SetIterationTime(s);
        records += n;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["records"] = static_cast<double>(records) / iterations;
    state.counters["ours_ms"] = 1000 * ours / iterations;
    state.counters["one_update_ms"] = 1000 * engine / iterations;
    state.counters["x_one_update"] = engine > 0 ? ours / engine : 0;
}
BENCHMARK(BM_RetotalSixtyFiveLaterRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pure computation of one record, without the database.
void BM_ComputeOneRecord(benchmark::State& state) {
    PayContext ctx;
    ctx.employee.fit = {true, true, {}, {}};
    ctx.employee.sst = {true, true, *Rate::parse("0.062"), money("142800.00")};
    ctx.employee.med = {true, true, *Rate::parse("0.0145"), {}};
    ctx.employee.sit = {true, true, *Rate::parse("0.035"), {}};
    // The earlier record stands at 140,000.00 of a limit of 142,800.00, so a week of 3,000.00 has
    // just 2,800.00 left under it. The new record moves from 25 June to 2 July, into another
    // quarter of the same year.
    PayRecord prev;
    prev.payDate = QDate(2021, 6, 25);
    prev.quarter = quarterOf(prev.payDate);
    prev.year = yearOf(prev.payDate);
    prev.ytd.ss = money("140000.00");
    PayRecord rec = prev;
    rec.payDate = QDate(2021, 7, 2);
    rec.quarter = quarterOf(rec.payDate);
    const PayEntry entry = weeklyPay("3000.00");
    for (auto _ : state) benchmark::DoNotOptimize(computePayRecord(ctx, entry, rec, &prev));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeOneRecord);

}  // namespace

BENCHMARK_MAIN();
