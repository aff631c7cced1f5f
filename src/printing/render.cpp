/*
 * Draws a composed Document to a PDF file, PNG files or a printer. The entry points check their
 * input, set up the device and pass the pages in turn to one PagePainter, which draws the page
 * image first and the texts over it. The painter keeps loaded page images and a list of those it
 * could not supply, which is copied into the RenderResult. A missing page image is not an error:
 * the page gets a caption instead and the result can still be ok.
 */
#include "printing/render.h"

#include "printing/fonts.h"
#include "printing/pageimages.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgRenderer>

#include <poppler-qt6.h>

#include <algorithm>

namespace ovaft::printing {

namespace {

// Page images are drawn from bitmaps no finer than this, whatever the device.
constexpr double kMaxImageDpi = 300;

// Texts are laid out at this many pixels per point and scaled onto the device.
// Fonts are realised at whole pixel sizes: at 300 dpi a 10-point font would
// come out at 42 pixels instead of 41.67, stretching 8- to 11-point type by up
// to 1.3% and pulling every column after the first off its box.
constexpr double kTextUnitsPerPoint = 100;

// ExactMatch keeps the page's own measurements instead of snapping them to a nearby standard size.
QPageSize pageSizeOf(const Page& page) {
    return QPageSize(QSizeF(page.widthInch, page.heightInch), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

// Draws only the first page of the file. A null image stands for failure: a file that does not
// load, needs a password or has no pages.
QImage renderPdfPage(const QString& path, double dpi) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->isLocked() || pdf->numPages() < 1) return {};
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    pdf->setRenderHint(Poppler::Document::TextAntialiasing);
    std::unique_ptr<Poppler::Page> first = pdf->page(0);
    if (!first) return {};
    return first->renderToImage(dpi, dpi);
}

}  // namespace

// A page image after one attempt to load it. found without readable means the file exists but
// could not be loaded. An SVG is held in svg, a PDF or PNG in image.
struct PagePainter::Background {
    bool found = false;
    bool readable = false;
    QImage image;
    std::unique_ptr<QSvgRenderer> svg;
};

PagePainter::PagePainter(QString formsFolder)
    : formsFolder_(formsFolder.isEmpty() ? configuredFormsFolder() : std::move(formsFolder)) {}

// Defined here because destroying the cached entries needs the complete Background type, which
// only this file has.
PagePainter::~PagePainter() = default;

PagePainter::Background& PagePainter::background(const QString& pageImage, double dpi) {
    // The resolution is part of the key because a PDF is turned into a bitmap for it; the same
    // page at 96 and at 300 dpi makes two entries. Failed loads are kept as well, so a missing
    // file is not searched for again by this painter.
    const QString key = pageImage + u'@' + QString::number(dpi);
    auto it = backgrounds_.find(key);
    if (it != backgrounds_.end()) return *it->second;

    auto bg = std::make_unique<Background>();
    if (const std::optional<QString> path = findPageImage(formsFolder_, pageImage)) {
        bg->found = true;
        const QString suffix = QFileInfo(*path).suffix().toLower();
        if (suffix == QLatin1String("pdf")) {
            bg->image = renderPdfPage(*path, dpi);
            bg->readable = !bg->image.isNull();
        } else if (suffix == QLatin1String("svg")) {
            bg->svg = std::make_unique<QSvgRenderer>(*path);
            bg->readable = bg->svg->isValid();
        } else {
            bg->readable = bg->image.load(*path);
        }
    }
    if (!bg->found || !bg->readable) {
        const QString note = bg->found ? pageImage + QStringLiteral(" (could not be read)") : pageImage;
        // The same name can fail once per resolution, so it is checked before being listed.
        if (!missing_.contains(note)) missing_ << note;
    }
    // The entry lives on the heap behind its pointer, so the reference stays good when later
    // entries are added.
    return *backgrounds_.emplace(key, std::move(bg)).first->second;
}

void PagePainter::paint(QPainter& painter, const Page& page) {
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const QRectF whole(0, 0, page.widthInch * dpiX, page.heightInch * dpiY);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (!page.background.trimmed().isEmpty()) {
        // A 600 dpi printer gets a 300 dpi bitmap, which drawImage stretches over the whole page.
        // An SVG is drawn as vectors and is not affected by the limit.
        Background& bg = background(page.background, std::min(std::max(dpiX, dpiY), kMaxImageDpi));
        if (bg.svg && bg.readable) {
            bg.svg->render(&painter, whole);
        } else if (bg.readable) {
            painter.drawImage(whole, bg.image);
        } else {
            painter.setPen(QColor(160, 160, 160));
            const QFont captionFont = pageFont(QStringLiteral("Arial"), 8, false);
            painter.setFont(captionFont);
            const QFontMetricsF fm(captionFont, painter.device());
            const QString caption = bg.found
                ? QStringLiteral("Form page %1 could not be read").arg(page.background)
                : missingPageCaption(page.background, formsFolder_);
            // drawText takes the baseline, so the ascent is added to put the top of the caption at
            // 0.12 inch.
            painter.drawText(QPointF(0.3 * dpiX, 0.12 * dpiY + fm.ascent()), caption);
        }
    }

    painter.setPen(Qt::black);
    constexpr double kUnitsPerInch = 72 * kTextUnitsPerPoint;
    // From here one inch is 7200 units; at 300 dpi the scale is 300/7200, so 7200 units cover 300
    // pixels. This must follow the page image and caption, which are placed in device pixels. The
    // restore() at the end undoes it for the next page.
    painter.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    QString fontKey;
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    for (const PlacedText& t : page.texts) {
        // Blank texts, such as those lineAdvance() places, leave no mark and are skipped.
        if (t.text.trimmed().isEmpty()) continue;
        const QString key = t.font + u'/' + QString::number(t.size) + (t.bold ? u'b' : u'r');
        // Font and metrics are rebuilt only when family, size or weight differs from the text
        // before, so runs in one font share them.
        if (key != fontKey || !metrics) {
            fontKey = key;
            font = pageFont(t.font, t.size, t.bold);
            // 10 points become 1000 pixels. The size is read back from the font because pageFont()
            // replaces a size of zero or less with 12, and it must be read before setPixelSize(),
            // which unsets the point size.
            font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kTextUnitsPerPoint)));
            painter.setFont(font);
            metrics = std::make_unique<QFontMetricsF>(font, painter.device());
        }
        double x = t.xInch * kUnitsPerInch;
        // The width is measured in the same enlarged units as x, so the text ends at its X
        // whatever the device.
        if (t.align == Align::Right) x -= metrics->horizontalAdvance(t.text);
        // The Y of a placed text is its top, while drawText wants the baseline; the ascent makes
        // up the difference.
        painter.drawText(QPointF(x, t.yInch * kUnitsPerInch + metrics->ascent()), t.text);
    }
    painter.restore();
}

RenderResult renderPdf(const Document& doc, const QString& path, const QString& formsFolder) {
    RenderResult result;
    if (doc.pages.empty()) {
        result.error = QStringLiteral("There is nothing to print.");
        return result;
    }
    const QFileInfo target(path);
    // The writer does not create folders, so a missing one is reported by name before anything is
    // opened.
    if (!target.absoluteDir().exists()) {
        result.error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target.absolutePath()));
        return result;
    }
    QPdfWriter writer(path);
    writer.setResolution(doc.pages.front().resolution);
    writer.setTitle(doc.title);
    writer.setCreator(doc.title);
    // Size and margins must be set before the painter begins, since that opens the first page.
    // Zero margins put the origin at the corner of the paper, where the inch positions are
    // measured from.
    writer.setPageLayout(QPageLayout(pageSizeOf(doc.pages.front()), QPageLayout::Portrait, QMarginsF()));

    QPainter painter;
    if (!painter.begin(&writer)) {
        result.error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        return result;
    }
    PagePainter pages(formsFolder);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // A new page size takes effect at the next newPage(), so it is set first.
            writer.setPageSize(pageSizeOf(doc.pages[i]));
            writer.newPage();
        }
        pages.paint(painter, doc.pages[i]);
    }
    // Ending the painter completes the file, so ok is set only after this succeeds.
    if (!painter.end()) {
        result.error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.ok = true;
    result.missingPageFiles = pages.missingPageFiles();
    return result;
}

RenderResult renderPng(const Document& doc, const QString& pathPrefix, int dpi, const QString& formsFolder) {
    RenderResult result;
    if (doc.pages.empty()) {
        result.error = QStringLiteral("There is nothing to print.");
        return result;
    }
    if (dpi < 10 || dpi > 1200) {
        result.error = QStringLiteral("A resolution of %1 dpi is not supported.").arg(dpi);
        return result;
    }
    const QFileInfo prefix(pathPrefix);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(prefix.absolutePath())) {
        result.error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(prefix.absolutePath()));
        return result;
    }
    PagePainter pages(formsFolder);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        // At 300 dpi a page of 8.5 x 11 inches is 2550 x 3300 pixels.
        QImage image(qRound(page.widthInch * dpi), qRound(page.heightInch * dpi), QImage::Format_RGB32);
        // The painter reads its resolution from the image; without these two values the texts
        // would be scaled for the default one.
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            pages.paint(painter, page);
        }
        // Pages count from 1: the prefix "job" gives job1.png, then job2.png. If a save fails, the
        // files written before it stay on disk and in the result.
        const QString file = pathPrefix + QString::number(i + 1) + QStringLiteral(".png");
        if (!image.save(file, "PNG")) {
            result.error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(file));
            result.missingPageFiles = pages.missingPageFiles();
            return result;
        }
        result.files << file;
    }
    result.ok = true;
    result.missingPageFiles = pages.missingPageFiles();
    return result;
}

// For a single run: the page images are loaded for this call and dropped after it.
RenderResult printDocument(const Document& doc, QPrinter& printer, const QString& formsFolder) {
    PagePainter pages(formsFolder);
    return printDocument(doc, printer, pages);
}

// The caller's painter keeps its page images between calls, as the preview needs for its repaints.
// Its list of missing ones grows over those calls too, so the result can name pages noted in an
// earlier one.
RenderResult printDocument(const Document& doc, QPrinter& printer, PagePainter& pages) {
    RenderResult result;
    if (doc.pages.empty()) {
        result.error = QStringLiteral("There is nothing to print.");
        return result;
    }
    printer.setDocName(doc.title);
    // Full page moves the origin from the printable area to the corner of the paper, so inch
    // positions match the form.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSizeOf(doc.pages.front()), QPageLayout::Portrait, QMarginsF()));

    QPainter painter;
    if (!painter.begin(&printer)) {
        result.error = QStringLiteral("The printer could not be started.");
        return result;
    }
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // A page is started only between two pages, so no blank one follows the last. With i at 2,
        // two pages have been drawn and the message says page 2.
        if (i > 0 && !printer.newPage()) {
            result.error = QStringLiteral("The printer stopped after page %1.").arg(i);
            break;
        }
        pages.paint(painter, doc.pages[i]);
    }
    // The painter is ended even after a break, and an error from the loop is kept over the general
    // one below.
    const bool ended = painter.end();
    result.missingPageFiles = pages.missingPageFiles();
    if (result.error.isEmpty() && !ended) result.error = QStringLiteral("The printer reported a failure.");
    result.ok = result.error.isEmpty();
    return result;
}

}  // namespace ovaft::printing
