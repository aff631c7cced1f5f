// The CSV interchange against the database's own speed, in one run:
//   import of 106,000 pay records (2,000 employees, 53 weekly records each,
//   with the full computation, one transaction) against raw inserts of the
//   same CSV rows into a plain table of four columns, as the sqlite3 shell's
//   .import does them (target: ratio <= 3);
//   export of 1,000,000 pay records as CSV against one SELECT of the same
//   rows stepped to the end (target: ratio <= 2). The export writes to
//   /dev/null, so a disk's speed is not measured.
// Each benchmark prints our time, the database's time and their ratio.
#include "core/dates.h"
#include "interchange/csv/csvexport.h"
#include "interchange/csv/csvimport.h"
#include "payroll/payrecords.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/benchcompany.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ovaft;

namespace {

constexpr int kEmployees = 2000;
constexpr int kWeeks = 53;
constexpr int kExportRecords = 1000000;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "setting up: %s\n", what);
    std::abort();
}

// Two employers and 2,000 employees, no pay records yet; and the pay file.
struct Company {
    QString baseDb, payCsv;
};

const Company& company() {
    static const Company c = [] {
        Company made{folder().filePath("base.mdb"), folder().filePath("pay.csv")};
        data::createDeliveredDatabase(made.baseDb);
        data::Database db = data::Database::open(made.baseDb);
        const QByteArray pay = bench::loadCompany(db, kEmployees, kWeeks);
        QFile f(made.payCsv);
        if (!f.open(QIODevice::WriteOnly) || f.write(pay) != pay.size()) fail("writing the pay file");
        return made;
    }();
    return c;
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

// What .import does with the file: each line's fields as texts into a plain
// table, one prepared INSERT, one transaction.
double rawInsertSeconds(const QString& csvPath) {
    const QString path = folder().filePath("plain.db");
    QFile::remove(path);
    const auto start = Clock::now();
    QFile f(csvPath);
    if (!f.open(QIODevice::ReadOnly)) fail("reading the pay file");
    const QByteArray bytes = f.readAll();
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db, "CREATE TABLE plain (EENO, PDATE, PP_FIT, PP_FITWH); BEGIN", nullptr, nullptr, nullptr), db,
          "create");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO plain VALUES (?, ?, ?, ?)", -1, &st, nullptr), db, "prepare");
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;  // the header
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol) eol = end;
        int field = 1;
        for (const char* q = p; q <= eol; ++q) {
            if (q == eol || *q == ',') {
                sqlite3_bind_text(st, field++, p, static_cast<int>(q - p), SQLITE_STATIC);
                p = q + 1;
            }
        }
        check(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
        p = eol + 1;
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return since(start);
}

// The engine alone writing the very rows our import made (copied from the
// imported file into a copy of the company without pay): what an import of
// these 92-column records costs the database itself, whatever we do.
double engineSameRowsSeconds(const QString& imported, const QString& base) {
    const QString path = folder().filePath("engine.mdb");
    QFile::remove(path);
    QFile::copy(base, path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    const QByteArray attach = "ATTACH '" + imported.toUtf8() + "' AS imported";
    check(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), db, "attach");
    const QByteArray columns = payroll::PayRecordFill::columns().join(", ").toUtf8();
    const auto start = Clock::now();
    check(sqlite3_exec(db, ("BEGIN; INSERT INTO main.PR (" + columns + ") SELECT " + columns +
                            " FROM imported.PR ORDER BY EENO, PDATE; COMMIT")
                               .constData(),
                       nullptr, nullptr, nullptr),
          db, "copying the rows");
    const double seconds = since(start);
    sqlite3_close(db);
    return seconds;
}

void BM_ImportPayRecords(benchmark::State& state) {
    const Company& c = company();
    const int records = kEmployees * kWeeks;
    double ours = 0, theirs = 0, engine = 0;
    for (auto _ : state) {
        const QString work = folder().filePath("work.mdb");
        QFile::remove(work);
        QFile::copy(c.baseDb, work);
        data::Database db = data::Database::open(work);
        const auto start = Clock::now();
        const csv::ImportReport r = csv::importFile(db, csv::ImportKind::Pay, c.payCsv);
        const double seconds = since(start);
        if (!r.ok() || r.rowsStored != records) {
            state.SkipWithError(r.ok() ? "not every record was stored" : qPrintable(csv::issueText(r.errors.front())));
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += rawInsertSeconds(c.payCsv);
        engine += engineSameRowsSeconds(work, c.baseDb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["records"] = records;
    state.counters["ours_s"] = ours / n;
    state.counters["raw_insert_s"] = theirs / n;
    state.counters["ratio"] = ours / theirs;
    // What bounds the ratio: the engine's own insert of the same full rows.
    state.counters["engine_same_rows_s"] = engine / n;
}
BENCHMARK(BM_ImportPayRecords)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// A million pay records with every column filled, made by the engine itself.
const QString& bigDatabase() {
    static const QString path = [] {
        const QString p = folder().filePath("big.mdb");
        data::createDeliveredDatabase(p);
        const data::Table& pr = data::table("PR");
        QStringList names, values;
        for (const data::Column& col : pr.columns) {
            names << col.name;
            QString v;
            switch (col.type) {
            case data::ColumnType::Money: v = QStringLiteral("(i * 7919 + %1) % 100000000 - 1000000").arg(names.size()); break;
            case data::ColumnType::Rate: v = QStringLiteral("(i + %1) % 10000000").arg(names.size()); break;
            case data::ColumnType::Int:
            case data::ColumnType::Number: v = QStringLiteral("(i + %1) % 1000").arg(names.size()); break;
            case data::ColumnType::Date: v = QStringLiteral("date('2021-01-01', '+' || (i % 450) || ' days')"); break;
            default: v = QStringLiteral("substr('Name, \"quoted\" and plain text', 1 + i % 7, %1)").arg(qMax(1, col.width)); break;
            }
            if (col.name == QLatin1String("EENO")) v = QStringLiteral("i / 450 + 1");
            values << v;
        }
        const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                           "INSERT INTO PR (%2) SELECT %3 FROM n")
                                .arg(kExportRecords - 1)
                                .arg(names.join(", "), values.join(", "));
        sqlite3* db = nullptr;
        check(sqlite3_open(p.toUtf8().constData(), &db), db, "open");
        check(sqlite3_exec(db, ("BEGIN; " + sql + "; COMMIT").toUtf8().constData(), nullptr, nullptr, nullptr), db,
              "filling PR");
        sqlite3_close(db);
        return p;
    }();
    return path;
}

// The same SELECT the export runs, stepped to the end, nothing read.
double selectSeconds(const QString& path) {
    QStringList names;
    for (const data::Column& c : data::table("PR").columns) names << c.name;
    const QByteArray sql = ("SELECT " + names.join(", ") + " FROM PR ORDER BY EENO, PDATE").toUtf8();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    const auto start = Clock::now();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db, "prepare");
    qint64 rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    const double seconds = since(start);
    sqlite3_close(db);
    if (rows != kExportRecords) fail("the select did not see every row");
    return seconds;
}

void BM_ExportPayRecords(benchmark::State& state) {
    const QString& path = bigDatabase();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        data::Database db = data::Database::openReadOnly(path);
        QFile sink("/dev/null");
        if (!sink.open(QIODevice::WriteOnly)) fail("/dev/null");
        QTextStream out(&sink);
        const auto start = Clock::now();
        const qint64 rows = csv::exportTable(db, "PR", {}, out);
        out.flush();
        const double seconds = since(start);
        if (rows != kExportRecords) {
            state.SkipWithError("not every row was exported");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += selectSeconds(path);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["records"] = kExportRecords;
    state.counters["ours_s"] = ours / n;
    state.counters["select_s"] = theirs / n;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_ExportPayRecords)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    fillProgramValues(programValues());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
