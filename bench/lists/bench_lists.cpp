// Filling the main window's employer list (5,000 employers) and the employer
// window's employee list (2,000 employees), each against the bare query that
// reads the same rows as texts; the ratio is printed as the counter "ratio".
#include "data/bulk.h"
#include "data/database.h"
#include "ui/grid.h"
#include "windows/employers/employerrecord.h"
#include "windows/shell/mainlist.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace ovaft;
using data::Database;
using data::RowValues;

namespace {

// Builds a delivered database in a temporary directory and fills it with the asked number of
// employers, plus employees who all belong to employer 1. The benchmarks keep one Office in a
// static variable, open their own Database on its path and pass that to measure, which times a
// grid fill and then the bare query on the same connection. The directory lives as long as the
// Office does, so the Office must outlive the connections opened on it.
struct Office {
    QTemporaryDir dir;
    QString path;
    Office(int employers, int employeesOfFirst) {
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        Database db = Database::open(path);
        data::Transaction tx = db.transaction();
        for (int r = 1; r <= employers; ++r) {
            RowValues v(data::table(QStringLiteral("ER")));
            // The number is padded to five digits, so 42 gives "EMPLOYER 00042 OF THE OFFICE". Up
            // to 99,999 employers the order by name is therefore the order of RNO.
            v.set("RNO", r).set("N1", QStringLiteral("EMPLOYER %1 OF THE OFFICE").arg(r, 5, 10, QLatin1Char('0')));
            v.set("IDT", "1").set("TID", QStringLiteral("%1").arg(100000000 + r)).set("TPYR", "R");
            v.set("ADDR1", "SUITE 100").set("STR", "1200 MAIN STREET").set("CITY", "AUSTIN").set("ST_STATE", "TX");
            v.set("ZIP", "78701").set("STFILE_1", "TX");
            db.insert(v);
        }
        for (int e = 1; e <= employeesOfFirst; ++e) {
            RowValues v(data::table(QStringLiteral("EE")));
            // Last names repeat after 997 employees: with 2,000 of them, numbers 1, 998 and 1995
            // are all LAST1. The list's ORDER BY thus meets equal names and has to fall back on
            // EENO.
            v.set("EENO", e).set("ERNO", 1).set("TPYR", "R").set("LN", QStringLiteral("LAST%1").arg(e % 997));
            v.set("FN", "FIRST").set("MN", "M").set("SSN", QStringLiteral("%1").arg(200000000 + e));
            v.set("STR", "77 LONG COUNTY ROAD NUMBER SEVEN").set("CITY", "ROUND ROCK").set("ST_STATE", "TX").set("ZIP", "78664");
            db.insert(v);
        }
        // One commit covers both loops, so the thousands of inserts don't each pay for a
        // transaction of their own.
        tx.commit();
    }
};

// The bare query: the same statement stepped to the end in the engine's own
// types, every value taken as the text a list must hold (one QString per
// cell, as any list of these rows needs), nothing else.
double bareQuerySeconds(Database& db, const QString& sql) {
    // The clock starts before the Bulk is made and is read again after the inner block has closed,
    // so opening the reader and freeing the texts both count.
    const auto start = std::chrono::steady_clock::now();
    {
        // Read and let go, as a fill lets go of the one before it.
        data::Bulk bulk(db);
        auto rd = bulk.query(sql);
        std::vector<QString> cells;
        while (rd->next())
            for (int c = 0; c < rd->row().size(); ++c) {
                // An integer cell has to be formatted as decimal text, while the other kinds are
                // decoded from their bytes as UTF-8. Both ways end in one QString per cell, which
                // keeps the work comparable with a list's.
                const data::Cell& cell = rd->row().cell(c);
                cells.push_back(cell.kind == data::CellKind::Integer
                                    ? QString::number(cell.integer)
                                    : QString::fromUtf8(cell.bytes.data(), static_cast<qsizetype>(cell.bytes.size())));
            }
        // Hands the result to the benchmark library as used, so that the compiler can't drop the
        // building of the texts.
        benchmark::DoNotOptimize(cells.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the fill and the bare query in turn, so that both meet the same state of machine and
// caches. SetIterationTime is given the fill's seconds alone, which is why a benchmark calling
// this must be registered with UseManualTime.
template <typename Fill>
void measure(benchmark::State& state, Database& db, const QString& bareSql, Fill fill) {
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fill();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ours += s;
        state.SetIterationTime(s);
        bare += bareQuerySeconds(db, bareSql);
    }
    // Both sums are in seconds over all iterations: 0.12 s in 4 iterations is shown as 30 ms. The
    // ratio below divides the sums themselves, so long iterations weigh more than short ones.
    state.counters["ours_ms"] = benchmark::Counter(1000 * ours / static_cast<double>(state.iterations()));
    state.counters["query_ms"] = benchmark::Counter(1000 * bare / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ours / bare);
}

// The library may call this function several times while it looks for an iteration count. The
// static Office is built on the first call and reused, whereas the connection and the grid are
// made anew on each call, before any timing starts.
void BM_MainListOf5000Employers(benchmark::State& state) {
    static Office office(5000, 0);
    Database db = Database::open(office.path);
    ui::Grid grid;
    grid.setColumns({{"N1", 30, "EMPLOYER"}, {"TID", 12, "EIN"}, {"TPYR", 1, "Type"}, {"STFILE_1", 2, "Taxing State"},
                     {"ADDR1", 22, "Address Line 1 "}, {"STR", 22, "Address Line 2"}, {"CITY", 22, "City"},
                     {"ST_STATE", 2, "State"}, {"ZIP", 5, "Zip Code"}, {"ZIP4", 4, "Zip Code Ext"}, {"ERRRN", 4, "Er RRN"}});
    grid.resize(650, 350);
    grid.show();
    measure(state, db,
            QStringLiteral("SELECT RNO, N1, IDT, TID, TPYR, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, STFILE_1 FROM ER ORDER BY "
                           "N1 COLLATE NOCASE, STFILE_1 COLLATE NOCASE, RNO"),
            [&] {
                // As the main window fills its list.
                grid.setRows(shell::employerListRows(db, shell::EmployerOrder::ByName, shell::EmployerTypeFilter::All));
                // The row is selected after the rows are set, as it must exist by then.
                // processEvents then handles the events which the fill has posted, so that this
                // work is counted in the fill's time too.
                grid.selectRow(0);
                QApplication::processEvents();
            });
}
// With manual time the minimum of one second is measured on the fill seconds passed to
// SetIterationTime; the bare queries don't count towards it.
BENCHMARK(BM_MainListOf5000Employers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EmployeeListOf2000(benchmark::State& state) {
    static Office office(1, 2000);
    Database db = Database::open(office.path);
    ui::Grid grid;
    grid.setColumns({{"MARK", 1, " "}, {"LN", 20, "Last Name"}, {"FN", 15, "First Name"}, {"MN", 1, "MI"},
                     {"SUF", 4, "Suffix"}, {"SSN", 11, "SSN"}, {"ADDR1", 22, "Address Line 1"}, {"STR", 40, "Street"},
                     {"CITY", 22, "City"}, {"ST_STATE", 2, "State"}, {"ZIP", 5, "Zip"}, {"ZIP4", 4, "Zip4"}, {"EENO", 4, "EE No"}});
    grid.resize(650, 350);
    grid.show();
    // Declared outside the lambda so that the lines stay alive between fills. Assigning the next
    // list releases the one before it inside the timed stretch, just as the bare query's time
    // includes freeing its cells.
    employers::EmployeeList held;
    // The statement has no condition on TPYR and needs none here: Office writes "R" for every
    // employee, the same value that the fill asks for.
    measure(state, db,
            QStringLiteral("SELECT TPYR, LN, FN, MN, SUF, SSN, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, EENO FROM EE WHERE "
                           "ERNO = 1 ORDER BY LN COLLATE NOCASE, EENO"),
            [&] {
                // As the employer window fills its list: it keeps the lines, the grid shares their texts.
                held = employers::employeeList(db, 1, QStringLiteral("R"), QStringLiteral("A"));
                grid.setRows(held.lines.rows());
                grid.selectRow(0);
                QApplication::processEvents();
            });
}
BENCHMARK(BM_EmployeeListOf2000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// Widgets need a QApplication, hence a main of its own. The platform must be chosen before the
// QApplication is constructed, and a value already in the environment is kept, so the run can also
// be watched on a real screen. QApplication sees the arguments first and takes out the ones it
// knows before the benchmark library parses the rest.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
