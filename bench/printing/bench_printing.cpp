// Composing a long job and writing it to PDF.
#include "printing/formformats.h"
#include "printing/pagecomposer.h"
#include "printing/render.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace ovaft;
using namespace ovaft::printing;

// A page shaped like a filled return: about 60 fields of amounts and labels.
printing::Document composeJob(const QString& formsFolder, int pages, bool withImage) {
    // Calls go in a fixed order: the job is begun, each page is begun before anything is placed on
    // it, and endJob hands over the finished Document.
    PageComposer composer(formsFolder);
    composer.beginJob(QStringLiteral("Print Federal Form 941"));
    composer.setLeftOrigin(2.0);
    for (int p = 0; p < pages; ++p) {
        composer.beginPage(QStringLiteral("Courier New"), 12);
        if (withImage) composer.setBackground(QStringLiteral("vf1p1216.wmf"), QStringLiteral("vf114.tfl"));
        placeDigits(composer, QStringLiteral("12-3456789"), composer.fromOrigin(0), 0.9, kForm941EinOffsets);
        composer.moveTo(0.6, 1.3);
        for (int line = 0; line < 30; ++line) {
            // Label and amount are placed at the same currentY; lineAdvance comes after both, or
            // the amount would slip to the next line.
            composer.placeText(0.6, composer.currentY(), QStringLiteral("Line %1 ....................").arg(line + 1));
            // The amount differs by line and page: the first line of the first page gets 1,234.56,
            // the second line of the fourth page 2,469.15.
            composer.placeText(composer.fromOrigin(3.5), composer.currentY(),
                               boxAmount(Money::fromCents(123456LL * (line + 1) + p), kForm941Amounts));
            composer.lineAdvance();
        }
    }
    return composer.endJob();
}

void BM_ComposeAndWritePdf(benchmark::State& state) {
    const bool withImage = state.range(0) != 0;
    QTemporaryDir dir;
    if (withImage) {
        // A letter page of 8.5 by 11 inches at 300 pixels to the inch, ruled with 59 lines.
        QImage form(2550, 3300, QImage::Format_RGB32);
        form.fill(Qt::white);
        QPainter p(&form);
        for (int y = 150; y < 3200; y += 52) p.drawLine(150, y, 2400, y);
        // The painter must let go of the image before it is saved.
        p.end();
        form.save(dir.filePath(QStringLiteral("vf1p1216.png")));
    }
    // Each iteration overwrites this one file, so the size reported at the end is that of the last
    // job.
    const QString out = dir.filePath(QStringLiteral("job.pdf"));
    constexpr int kPages = 100;
    for (auto _ : state) {
        const Document doc = composeJob(dir.path(), kPages, withImage);
        const RenderResult result = renderPdf(doc, out, dir.path());
        if (!result.ok) state.SkipWithError("PDF not written");
        benchmark::DoNotOptimize(result.ok);
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pdf_kib"] = double(QFileInfo(out).size()) / 1024.0;
}
BENCHMARK(BM_ComposeAndWritePdf)->Arg(0)->Arg(1)->ArgName("with_image")->Unit(benchmark::kMillisecond);

void BM_ComposeOnly(benchmark::State& state) {
    // The folder need not exist, since without an image no background is set.
    for (auto _ : state) benchmark::DoNotOptimize(composeJob(QStringLiteral("/nonexistent"), 100, false));
    state.counters["pages_per_second"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is constructed, which loads the platform plugin.
    // An unknown argument then ends the program before anything is measured.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
