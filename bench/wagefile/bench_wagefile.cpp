// The quarterly wage file of 10,000 employees written through the checked
// path (temporary name, flush, read back against the field tables, rename)
// against the same bytes in one buffered write, flushed and renamed; and the
// merge of one employer into a file that already holds 10,000 employees.
#include "returns/state/wagefile/wagefilesteps.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace ovaft;
using namespace ovaft::wagefile;

// Makes the same employer for the same arguments. Row i has the number 100000000 + i and amounts
// of $10,000.00 and $9,000.00 plus i cents, so row 250 holds $10,002.50 and $9,002.50.
IcesaEmployer employerOf(const QString& taxId, int employees) {
    IcesaEmployer e;
    e.variant = Variant::TX;
    e.taxId = taxId;
    e.quarter = 1;
    e.year = "2021";
    e.rateText = ".02700";
    e.frame = {taxId, "Employer " + taxId, "1 Main St", "Austin", "TX", "78701", "1234"};
    for (int i = 0; i < employees; ++i)
        e.rows.push_back({QString::number(100000000 + i), "Last" + QString::number(i), "First", "M",
                          Money::fromCents(1000000 + i), Money::fromCents(900000 + i)});
    return e;
}

// Merges one employer into an empty list of existing records and returns the resulting records in
// memory; nothing is written to disk here.
std::vector<std::string> quarterRecords(int employees) {
    const std::string a = buildTransmitter(Variant::TX, {"123456789", "Sender"}, "2021", QDate(2022, 1, 5));
    return mergeQuarterly(Variant::TX, a, {}, true, buildEmployerRecords(employerOf("111111111", employees)).records,
                          "111111111")
        .records;
}

void BM_QuarterFileChecked(benchmark::State& state) {
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "Q1QTRWAGE.txt";
    // Built before the loop, so that the timing covers the writing and checking and not the making
    // of the records. Later iterations write over the file of the first.
    const auto records = quarterRecords(10000);
    for (auto _ : state) {
        const WriteResult r = writeRecordFile(file, {FileKind::Quarterly, Variant::TX}, records);
        if (!r.ok()) state.SkipWithError("the file was refused");
    }
}
BENCHMARK(BM_QuarterFileChecked)->Unit(benchmark::kMillisecond);

void BM_QuarterFilePlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "Q1QTRWAGE.txt";
    const fs::path temp = fs::path(dir.path().toStdString()) / ".Q1QTRWAGE.txt.part";
    const auto records = quarterRecords(10000);
    for (auto _ : state) {
        std::string bytes;
        bytes.reserve(records.size() * 277);
        for (const auto& r : records) bytes += r + "\r\n";
        FILE* out = std::fopen(temp.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fflush(out);
        std::fclose(out);
        // The stream is closed first, so the temporary file has its full content before it takes
        // the real name. From the second iteration on, the rename replaces the file left by the
        // one before.
        fs::rename(temp, file);
    }
}
BENCHMARK(BM_QuarterFilePlainWrite)->Unit(benchmark::kMillisecond);

void BM_MergeIntoTenThousand(benchmark::State& state) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string a = buildTransmitter(Variant::TX, {"123456789", "Sender"}, "2021", QDate(2022, 1, 5));
    // 100 other employers of 100 employees each.
    for (int e = 0; e < 100; ++e) {
        // Tax IDs run from 200000000 to 200000099, apart from the 111111111 merged below. Each
        // employer's own side is written before the quarterly file takes it in, and the flag is
        // true just for the first.
        const QString id = QString::number(200000000 + e);
        writeEmployerSide(folder, employerOf(id, 100));
        writeQuarterlyFile(folder, Variant::TX, 1, a, e == 0, id);
    }
    writeEmployerSide(folder, employerOf("111111111", 50));
    for (auto _ : state) {
        // The same employer is merged each time, so from the second iteration on the file has
        // already been through a merge of 111111111.
        const StepResult r = writeQuarterlyFile(folder, Variant::TX, 1, a, false, "111111111");
        if (!r.ok()) state.SkipWithError("the merge was refused");
    }
}
BENCHMARK(BM_MergeIntoTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
