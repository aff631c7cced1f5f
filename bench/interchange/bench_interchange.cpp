// The transfer from last year of 500 employers, 9,000 employees and 500,000
// pay records, against a plain INSERT INTO ... SELECT of the same rows
// through ATTACH; and the export of 2,000 employees to the W-2 program,
// against plain inserts of its rows. Each reports its time as a ratio.
#include "interchange/transfer.h"
#include "interchange/w2database.h"
#include "interchange/w2export.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace ovaft;

namespace {

// Times the transfer from last year's database and the export to the W-2 program, each against
// plain SQL doing comparable writes. data() generates the source databases and measures the
// yardsticks once, on the first call, and both benchmarks share the result. Every pass then works
// on a new target, an empty database or an empty W-2 folder, made before the clock starts and
// removed after it stops. Silent answers every question with yes and keeps the last message for
// error reports.
class Silent : public interchange::FrontEnd {
public:
    void show(const MessageText& m) override { last = m.text; }
    bool ask(const MessageText&) override { return true; }
    QString last;
};

struct Data {
    QTemporaryDir dir;
    QString lastYear, emptyThisYear, exportDb;
    // The same rows by name, as the transfer copies them, and as whole records
    // (the engine copies those without decoding them).
    double plainTransferSeconds = 0, wholeRecordSeconds = 0, plainExportSeconds = 0;
};

void fill(const QString& path, int employers, int employees, int payPerEmployee) {
    data::Database db = data::Database::open(path);
    data::Transaction tx = db.transaction();
    const QString e = QString::number(employers);
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + e + ") "
            "INSERT INTO ER (RNO, N1, IDT, TPYR, TID, STFILE_1, ST_STATE) "
            "SELECT i, 'Employer ' || i, '1', 'R', 10000000 + i, 'TX', 'TX' FROM n");
    // Employee i belongs to employer 1 + (i - 1) % e, and the TID comes from the same term, so it
    // matches the employer's row: with 500 employers, employee 501 gets employer 1 and TID
    // 10000001.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QString::number(employees) +
            ") INSERT INTO EE (EENO, ERNO, IDT, TPYR, TID, TAXST, LN, FN, SSN, SST_WHFLG, FUT_FLG, MED_WHFLG, "
            "SIT_WHFLG, SDI_FLG, SDI_WHFLG) SELECT i, 1 + (i - 1) % " + e + ", '1', 'R', 10000000 + 1 + (i - 1) % " + e +
            ", 'TX', 'Last' || i, 'First', 200000000 + i, 'Y', 'Y', 'Y', 'Y', 'N', 'N' FROM n");
    // Pay days lie six days apart from 2020-12-25. With 56 records k * 6 ends at 330, the date
    // 2021-11-20, so every row gets QYR '2021', the two dated 2020 included; '2022' would need a k
    // of 62 or more. QTD_SS starts again after 13 records, while YTD_SS keeps growing.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QString::number(employees) +
            "), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k + 1 < " + QString::number(payPerEmployee) +
            ") INSERT INTO PR (EENO, PDATE, QNO, QYR, TPYR, TID, TAXST, LN, FN, SSN, PP_GROSS, PP_SS, PP_SSWH, QTD_SS, "
            "YTD_SS, YTD_FIT, YTD_SSWH, PP_SDI) SELECT n.i, date('2020-12-25', '+' || (k * 6) || ' days'), '1', "
            "CASE WHEN k * 6 < 372 THEN '2021' ELSE '2022' END, 'R', 10000000 + 1 + (n.i - 1) % " + e +
            ", 'TX', 'Last' || n.i, 'First', 200000000 + n.i, 15000000, 15000000, 930000, 15000000 * (1 + k % 13), "
            "15000000 * (1 + k), 15000000 * (1 + k), 930000 * (1 + k), 15000000 FROM n CROSS JOIN d");
    tx.commit();
}

Data& data() {
    static std::unique_ptr<Data> d = [] {
        // BM_Transfer and BM_Export read programValues() after calling data(), so the values have
        // to be filled here; main does not do it.
        fillProgramValues(programValues());
        auto made = std::make_unique<Data>();
        made->lastYear = made->dir.filePath("DEDEZUZI0.MDB");
        made->emptyThisYear = made->dir.filePath("empty.mdb");
        made->exportDb = made->dir.filePath("export.mdb");
        data::createDeliveredDatabase(made->lastYear);
        data::createDeliveredDatabase(made->emptyThisYear);
        data::createDeliveredDatabase(made->exportDb);
        fill(made->lastYear, 500, 9000, 56);  // 504,000 pay records
        fill(made->exportDb, 1, 2000, 53);

        // The yardsticks.
        const auto plainCopy = [&made](bool byName) {
            const QString plain = made->dir.filePath(byName ? "plain.mdb" : "whole.mdb");
            QFile::copy(made->emptyThisYear, plain);
            QElapsedTimer t;
            // Copying the empty file is not timed; opening, attaching and the commit are.
            t.start();
            data::Database db = data::Database::open(plain);
            db.exec("ATTACH DATABASE ? AS last", {made->lastYear});
            data::Transaction tx = db.transaction();
            for (const char* table : {"ER", "EE", "PR", "QTRST"}) {
                QStringList columns;
                for (const data::Column& c : data::table(table).columns) columns << c.name;
                const QString list = byName ? columns.join(", ") : QStringLiteral("*");
                // Clears any rows the delivered file comes with, so that the result holds only
                // last year's rows and no key meets a duplicate.
                db.exec(QStringLiteral("DELETE FROM ") + table);
                // By name, the statement lists the columns on both sides; otherwise it becomes
                // INSERT INTO ER SELECT * FROM last.ER, which needs both tables to have their
                // columns in the same order.
                db.exec(QStringLiteral("INSERT INTO %1 %2 SELECT %3 FROM last.%1")
                            .arg(table, byName ? "(" + list + ")" : QString(), list));
            }
            tx.commit();
            return t.nsecsElapsed() / 1e9;
        };
        made->plainTransferSeconds = plainCopy(true);
        made->wholeRecordSeconds = plainCopy(false);
        QElapsedTimer t;

        const QString w2 = made->dir.filePath("plainw2");
        QDir().mkpath(w2);
        interchange::createEmptyW2Pair(w2);
        // Creating the empty pair stays out of the time, as it does in BM_Export.
        t.start();
        {
            // The block ends both connections before the time is read, so closing them is part of
            // the yardstick.
            data::Database ours = data::Database::open(made->exportDb);
            const auto employees = ours.select("SELECT * FROM EE ORDER BY EENO", {}, "EE");
            // The inserts do not use the pay rows; they are read so that the yardstick includes
            // the cost of loading them, and DoNotOptimize below counts as their use.
            const auto records = ours.select("SELECT * FROM PR ORDER BY EENO, PDATE", {}, "PR");
            data::Database db = data::Database::open(QDir(w2).filePath("vizaro.mdb"));
            data::Transaction tx = db.transaction();
            db.insert(data::RowValues(interchange::w2Employers()).set("EmployerNo", 1LL).set("EmployerName1", "E"));
            int n = 0;
            for (const data::Row& e : employees) {
                // The running number links the two rows of an employee. With the employer's row
                // that makes 1 + 2 * 2,000 = 4,001 inserts.
                const QString no = interchange::w2Number(++n);
                db.insert(data::RowValues(interchange::w2Employees())
                              .set("EmployerNo", "0001").set("EmployeeNo", no).set("LastName", e.text("LN"))
                              .set("SSN", e.text("SSN")));
                db.insert(data::RowValues(interchange::w2Dollars())
                              .set("EmployerNo", "0001").set("EmployeeNo", no).set("FedWages", Money::fromDollars(1)));
            }
            tx.commit();
            benchmark::DoNotOptimize(records.size());
        }
        made->plainExportSeconds = t.nsecsElapsed() / 1e9;
        return made;
    }();
    return *d;
}

void BM_Transfer(benchmark::State& state) {
    // Has to come before the job is set up, since the first call also fills the program values
    // read below.
    Data& d = data();
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const QString db = d.dir.filePath(QStringLiteral("this%1.mdb").arg(n++));
        QFile::copy(d.emptyThisYear, db);
        interchange::TransferJob job;
        job.databasePath = db;
        job.lastYearCopy = d.lastYear;
        job.values = programValues();
        Silent ui;
        QElapsedTimer t;
        t.start();
        const auto r = interchange::transferFromLastYear(job, ui);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        // A failure is reported with the last message shown; the rest of this pass still runs and
        // deletes the file.
        if (r.outcome != interchange::TransferOutcome::Completed) state.SkipWithError(qPrintable(ui.last));
        state.counters["pay_records_kept"] = static_cast<double>(r.counts.payRecordsKept);
        QFile::remove(db);
    }
    state.counters["plain_insert_select_s"] = d.plainTransferSeconds;
    // Mean time of a pass over the yardstick's single run: 2 means twice as long as the plain copy
    // by name.
    state.counters["x_plain"] = total / state.iterations() / d.plainTransferSeconds;
    state.counters["x_whole_records"] = total / state.iterations() / d.wholeRecordSeconds;
}
BENCHMARK(BM_Transfer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Export(benchmark::State& state) {
    Data& d = data();
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        // A pair filled by the pass before would no longer be empty, so each pass makes one in a
        // folder of its own.
        const QString folder = d.dir.filePath(QStringLiteral("w2run%1").arg(n++));
        QDir().mkpath(folder);
        interchange::createEmptyW2Pair(folder);
        interchange::ExportRequest r;
        r.databasePath = d.exportDb;
        r.w2Folder = folder;
        r.employer = 1;
        r.employeeCount = 2000;
        r.yearEnd = programValues().quarterEndDate[3];
        r.taxYear = programValues().taxYear.trimmed();
        Silent ui;
        QElapsedTimer t;
        t.start();
        const auto result = interchange::exportToW2(r, ui);
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        if (result.outcome != interchange::ExportOutcome::Completed) state.SkipWithError(qPrintable(ui.last));
        state.counters["employees_added"] = result.counts.employeesAdded;
        QDir(folder).removeRecursively();
    }
    state.counters["plain_inserts_s"] = d.plainExportSeconds;
    state.counters["x_plain"] = total / state.iterations() / d.plainExportSeconds;
}
BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// No data is prepared here; the first benchmark to run does that through data().
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
