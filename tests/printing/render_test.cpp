/*
 * Renders composed documents to PDF and PNG and measures what comes out. PDFs are read back with
 * Poppler, which gives the position of each word and an image of the page; PNG files are loaded
 * and sampled pixel by pixel. Page images are written to a temporary folder first, and that same
 * folder is passed to both the composer and the renderer, since each reports missing images on its
 * own. Positions are compared in inches, so results at different resolutions can share the same
 * expected numbers.
 */
#include "printing/pagecomposer.h"
#include "printing/render.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace ovaft::printing {
namespace {

constexpr double kTolerance = 0.02;  // inches
// A right-aligned text's advance ends on its X, not merely near it.
constexpr double kRightEdgeTolerance = 0.001;

// Finds the first word on the page equal to the given text and converts its box from points (72 to
// the inch) to inches. Poppler splits text at blanks, so the argument must not contain any. A word
// that is not found gives a null rectangle, which callers check before reading its edges.
QRectF boxOf(const Poppler::Page& page, const QString& word) {
    for (const auto& box : page.textList()) {
        if (box->text() == word) {
            const QRectF r = box->boundingBox();
            return QRectF(r.x() / 72.0, r.y() / 72.0, r.width() / 72.0, r.height() / 72.0);  // inches
        }
    }
    return {};
}

QString allText(const Poppler::Page& page) {
    QStringList words;
    for (const auto& box : page.textList()) words << box->text();
    return words.join(u' ');
}

// All three channels must be below 90. The coloured areas drawn in these tests each have at least
// one channel above that, so only text counts as dark.
bool isDark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }

// Whether any pixel inside the rectangle (inches) is near black.
bool hasDarkPixel(const QImage& image, const QRectF& inches, double dpi) {
    // Edges are cut to whole pixels and both ends are included. The rectangle must lie inside the
    // image, as QImage::pixel is not valid beyond its edges.
    for (int y = int(inches.top() * dpi); y <= int(inches.bottom() * dpi); ++y)
        for (int x = int(inches.left() * dpi); x <= int(inches.right() * dpi); ++x)
            if (isDark(image.pixel(x, y))) return true;
    return false;
}

// Page one has a background with texts aligned left and right; page two has none, and so serves as
// the plain counterpart. The folder decides whether the returned document lists the background as
// missing.
Document twoPageDocument(const QString& formsFolder) {
    PageComposer composer(formsFolder);
    composer.beginJob(QStringLiteral("Print Federal Form 941"));
    composer.beginPage(QStringLiteral("Courier New"), 12);
    composer.setBackground(QStringLiteral("vf1p1216.wmf"), QStringLiteral("vf114.tfl"));
    composer.placeText(1.0, 1.0, QStringLiteral("ALPHA"));
    composer.setAlignment(Align::Right);
    composer.placeText(7.0, 2.0, QStringLiteral("BETA"));
    composer.setAlignment(Align::Left);
    composer.beginPage(QStringLiteral("Courier New"), 10);
    composer.placeText(0.5, 0.5, QStringLiteral("GAMMA"));
    composer.setFontSize(8);
    composer.setBold(true);
    composer.placeText(8.0, 10.0, QStringLiteral("1234567"), Align::Right);
    composer.setBold(false);
    composer.setFontSize(9);
    // Thirteen characters of 0.075 inch at 9 points are 0.975 inch wide, so the text begins near
    // 5.148 and its last digit ends on 6.123.
    composer.placeText(6.123, 9.0, QStringLiteral("    12345  67"), Align::Right);  // blanks count in the width
    return composer.endJob();
}

TEST(RenderPdf, TextsLandAtTheirPositionsOverThePageImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The supplied page: white with a blue band behind where ALPHA goes.
    QImage form(850, 1100, QImage::Format_RGB32);
    form.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&form);
        // At 100 pixels per inch the band covers 0.5 to 4.5 inches across and 0.5 to 1.5 down,
        // which encloses ALPHA at (1.0, 1.0).
        p.fillRect(QRect(50, 50, 400, 100), QColor(120, 170, 255));
    }
    ASSERT_TRUE(form.save(dir.filePath(QStringLiteral("vf1p1216.png"))));

    // Composed only after the image has been saved; otherwise the background would be listed as
    // missing.
    const Document doc = twoPageDocument(dir.path());
    EXPECT_TRUE(doc.missingPageFiles.isEmpty());
    const QString pdfPath = dir.filePath(QStringLiteral("out.pdf"));
    const RenderResult result = renderPdf(doc, pdfPath, dir.path());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.missingPageFiles.isEmpty());

    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    EXPECT_EQ(pdf->title(), QStringLiteral("Print Federal Form 941"));
    std::unique_ptr<Poppler::Page> one = pdf->page(0);
    std::unique_ptr<Poppler::Page> two = pdf->page(1);
    // Letter size in points: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_NEAR(one->pageSizeF().width(), 612, 0.5);
    EXPECT_NEAR(one->pageSizeF().height(), 792, 0.5);

    const QRectF alpha = boxOf(*one, QStringLiteral("ALPHA"));
    ASSERT_FALSE(alpha.isNull()) << allText(*one).toStdString();
    EXPECT_NEAR(alpha.left(), 1.0, kTolerance);
    EXPECT_NEAR(alpha.top(), 1.0, kTolerance);
    EXPECT_NEAR(alpha.width(), 0.5, kTolerance);  // fixed pitch: 5 characters of 0.1 inch at 12 points

    const QRectF beta = boxOf(*one, QStringLiteral("BETA"));
    ASSERT_FALSE(beta.isNull());
    EXPECT_NEAR(beta.right(), 7.0, kRightEdgeTolerance);
    EXPECT_NEAR(beta.top(), 2.0, kTolerance);

    EXPECT_FALSE(allText(*one).contains(QStringLiteral("GAMMA")));
    EXPECT_FALSE(allText(*two).contains(QStringLiteral("ALPHA")));
    const QRectF gamma = boxOf(*two, QStringLiteral("GAMMA"));
    ASSERT_FALSE(gamma.isNull());
    EXPECT_NEAR(gamma.left(), 0.5, kTolerance);
    EXPECT_NEAR(gamma.top(), 0.5, kTolerance);
    const QRectF number = boxOf(*two, QStringLiteral("1234567"));
    ASSERT_FALSE(number.isNull());
    EXPECT_NEAR(number.right(), 8.0, kRightEdgeTolerance);
    EXPECT_NEAR(number.top(), 10.0, kTolerance);
    // The amount was placed as one text but is read back as two words, which lets the gap between
    // dollars and cents be measured.
    const QRectF cents = boxOf(*two, QStringLiteral("67"));
    const QRectF dollars = boxOf(*two, QStringLiteral("12345"));
    ASSERT_FALSE(cents.isNull());
    ASSERT_FALSE(dollars.isNull());
    EXPECT_NEAR(cents.right(), 6.123, kRightEdgeTolerance);
    EXPECT_NEAR(cents.left() - dollars.right(), 2 * 0.075, kRightEdgeTolerance);  // two blanks at 9 points

    // The page image is there, and the text is drawn on top of it.
    const double dpi = 100;
    const QImage shown = one->renderToImage(dpi, dpi);
    // 0.7 inch across and 0.6 down lies inside the band but above and to the left of ALPHA, so the
    // sample shows the background alone. The colour tolerance leaves room for resampling.
    const QRgb band = shown.pixel(int(0.7 * dpi), int(0.6 * dpi));
    EXPECT_NEAR(qRed(band), 120, 12);
    EXPECT_NEAR(qGreen(band), 170, 12);
    EXPECT_NEAR(qBlue(band), 255, 12);
    // The mask drops the alpha byte and leaves only the colour to compare with white.
    EXPECT_EQ(shown.pixel(int(6 * dpi), int(6 * dpi)) & 0xffffff, 0xffffffu);
    EXPECT_TRUE(hasDarkPixel(shown, alpha, dpi));
    const QImage plain = two->renderToImage(dpi, dpi);
    // The spot that is blue on page one is white here: a background does not carry over to the
    // next page.
    EXPECT_EQ(plain.pixel(int(0.7 * dpi), int(0.6 * dpi)) & 0xffffff, 0xffffffu);
}

// Every size the forms use keeps the fixed pitch of its point size, so a
// column reached by blanks lands where the form expects it.
TEST(RenderPdf, FixedPitchMatchesThePointSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const double sizes[] = {8, 9, 10, 11, 12};
    PageComposer composer(dir.path());
    composer.beginJob(QStringLiteral("Pitch"));
    composer.beginPage(QStringLiteral("Courier New"), 10);
    for (int i = 0; i < 5; ++i) {
        composer.setFontSize(sizes[i]);
        // Sixty equal digits without a blank read back as one word, and a different digit per size
        // keeps the lines apart. The widest, at 12 points, is about 6 inches and ends near 6.5,
        // still on the page.
        composer.placeText(0.5, 1.0 + i, QString(60, QChar(u'0' + i)));
    }
    const QString pdfPath = dir.filePath(QStringLiteral("pitch.pdf"));
    ASSERT_TRUE(renderPdf(composer.endJob(), pdfPath, dir.path()).ok);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    std::unique_ptr<Poppler::Page> page = pdf->page(0);
    for (int i = 0; i < 5; ++i) {
        const QRectF line = boxOf(*page, QString(60, QChar(u'0' + i)));
        ASSERT_FALSE(line.isNull()) << sizes[i];
        // The face's advance is 1229/2048 of the em.
        EXPECT_NEAR(line.width(), 60 * sizes[i] / 72 * 1229 / 2048, 0.002) << sizes[i] << " points";
        EXPECT_NEAR(line.left(), 0.5, kRightEdgeTolerance);
    }
}

TEST(RenderPdf, MissingPageImageLeavesACaptionAndIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same document as before, but no image was saved, so its only background is missing.
    const Document doc = twoPageDocument(dir.path());
    ASSERT_EQ(doc.missingPageFiles, QStringList{QStringLiteral("vf1p1216.wmf")});
    const QString pdfPath = dir.filePath(QStringLiteral("out.pdf"));
    const RenderResult result = renderPdf(doc, pdfPath, dir.path());
    ASSERT_TRUE(result.ok);
    // The renderer looks for the image again and reports it in its own result, apart from the list
    // in the document.
    EXPECT_EQ(result.missingPageFiles, QStringList{QStringLiteral("vf1p1216.wmf")});

    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    const QString text = allText(*pdf->page(0));
    // The file's name is printed on the page in place of the image, and the page's own texts are
    // still drawn.
    EXPECT_TRUE(text.contains(QStringLiteral("vf1p1216.wmf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ALPHA")));
    // Page two names no background and therefore gets no caption.
    EXPECT_FALSE(allText(*pdf->page(1)).contains(QStringLiteral("vf1p1216")));
}

TEST(RenderPdf, RefusesWhatItCannotWrite) {
    QTemporaryDir dir;
    const Document doc = twoPageDocument(dir.path());
    // The subfolder was not created, so the file cannot be opened, and the error has to name the
    // path.
    const RenderResult noFolder = renderPdf(doc, dir.filePath(QStringLiteral("absent/out.pdf")), dir.path());
    EXPECT_FALSE(noFolder.ok);
    EXPECT_TRUE(noFolder.error.contains(QStringLiteral("absent")));
    // A document without pages is refused with a message, and the check below makes sure no file
    // is left behind.
    const RenderResult empty = renderPdf(Document{}, dir.filePath(QStringLiteral("out.pdf")), dir.path());
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(empty.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

// The page image may come as PDF, SVG or PNG; each is drawn over the whole page.
TEST(RenderPng, DrawsEverySuppliedImageKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files share the stem "form", so each kind gets its own folder; side by side, the
    // preferred ending would hide the others.
    const QString pdfForm = dir.filePath(QStringLiteral("a/form.pdf"));
    const QString svgForm = dir.filePath(QStringLiteral("b/form.svg"));
    const QString pngForm = dir.filePath(QStringLiteral("c/form.png"));
    for (const char* sub : {"a", "b", "c", "d"}) ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(sub)));
    {
        QPdfWriter writer(pdfForm);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF());
        // With no margins and 100 units per inch, the square covers 1 to 3 inches each way. The
        // SVG and PNG below use the same 850 by 1100 grid, so one set of sample points fits all
        // three.
        writer.setResolution(100);
        // Declared after the writer and so destroyed first, which finishes the painting before the
        // PDF is closed.
        QPainter p(&writer);
        p.fillRect(QRect(100, 100, 200, 200), QColor(220, 30, 30));
    }
    {
        QFile svg(svgForm);
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        // The fill #1edc1e is (30, 220, 30), the colour expected for folder b. Nothing else is
        // drawn, so the white around the square has to come from the renderer.
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='8.5in' height='11in' viewBox='0 0 850 1100'>"
                  "<rect x='100' y='100' width='200' height='200' fill='#1edc1e'/></svg>");
    }
    {
        QImage png(850, 1100, QImage::Format_RGB32);
        png.fill(Qt::white);
        // The temporary painter is gone at the end of this statement, so the image is free to be
        // saved on the next line.
        QPainter(&png).fillRect(QRect(100, 100, 200, 200), QColor(30, 30, 220));
        ASSERT_TRUE(png.save(pngForm));
    }
    {
        QFile bad(dir.filePath(QStringLiteral("d/form.png")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // Name and ending are right, so the lookup finds this file; only reading it shows that it
        // is no image.
        bad.write("not an image");
    }

    struct Kind { const char* folder; QRgb color; };
    for (const Kind k : {Kind{"a", qRgb(220, 30, 30)}, Kind{"b", qRgb(30, 220, 30)}, Kind{"c", qRgb(30, 30, 220)}}) {
        const QString folder = dir.filePath(QString::fromLatin1(k.folder));
        PageComposer composer(folder);
        composer.beginJob(QStringLiteral("Kinds"));
        composer.beginPage();
        composer.setBackground(QStringLiteral("form.wmf"));
        composer.placeText(5.0, 5.0, QStringLiteral("X"));
        const Document doc = composer.endJob();
        // The test does not create the "out" folder, so the renderer has to. File names are the
        // given prefix, the page number and .png.
        const RenderResult result = renderPng(doc, folder + QStringLiteral("/out/page-"), 50, folder);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_EQ(result.files, QStringList{folder + QStringLiteral("/out/page-1.png")});
        EXPECT_TRUE(result.missingPageFiles.isEmpty()) << k.folder;
        const QImage page(result.files[0]);
        // 8.5 by 11 inches at 50 dots per inch.
        ASSERT_EQ(page.size(), QSize(425, 550));
        const QRgb inside = page.pixel(100, 100);  // 2 inches in
        EXPECT_NEAR(qRed(inside), qRed(k.color), 20) << k.folder;
        EXPECT_NEAR(qGreen(inside), qGreen(k.color), 20) << k.folder;
        EXPECT_NEAR(qBlue(inside), qBlue(k.color), 20) << k.folder;
        // Six inches in is outside the square, so the page must be white there.
        EXPECT_EQ(page.pixel(300, 300) & 0xffffff, 0xffffffu) << k.folder;
        // An area about five pixels wide and eight high where the X was placed: the text is drawn
        // over the image for each kind.
        EXPECT_TRUE(hasDarkPixel(page, QRectF(5.0, 5.0, 0.1, 0.17), 50)) << k.folder;
    }

    // A file that is there but cannot be read is reported as well, and the page still prints.
    const QString folder = dir.filePath(QStringLiteral("d"));
    PageComposer composer(folder);
    composer.beginJob(QStringLiteral("Bad"));
    composer.beginPage();
    composer.setBackground(QStringLiteral("form.wmf"));
    composer.placeText(1, 1, QStringLiteral("still here"));
    const RenderResult bad = renderPng(composer.endJob(), folder + QStringLiteral("/p"), 30, folder);
    // An unreadable background does not fail the job; it only adds an entry to the list.
    ASSERT_TRUE(bad.ok);
    ASSERT_EQ(bad.missingPageFiles.size(), 1);
    // Only the start of the entry is compared, which allows more text after the file name.
    EXPECT_TRUE(bad.missingPageFiles[0].startsWith(QStringLiteral("form.wmf")));
}

}  // namespace
}  // namespace ovaft::printing
