/*
 * Tests three things without a printer: the page composer, the lookup of page images, and the font
 * helpers. In the composer tests, calls between beginJob and endJob build up pages, and the
 * Document that endJob returns is then compared with what was placed. The image tests fill
 * temporary folders with small files, so what is found depends only on what the test put there.
 * The settings test changes the working folder, which the whole process shares, and puts it back
 * at the end.
 */
#include "printing/fonts.h"
#include "printing/pagecomposer.h"
#include "printing/pageimages.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ovaft::printing {
namespace {

// Creates a one-byte file, enough for a lookup that goes by name. It returns void because a fatal
// gtest assertion needs that. A failed open leaves only this helper and marks the test failed,
// while the caller runs on.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(PageComposer, RecordsPagesPositionsFontsAndAlignment) {
    // The folder does not exist, so the result cannot depend on page images installed on the
    // machine.
    PageComposer composer(QStringLiteral("/nonexistent"));
    composer.beginJob(QStringLiteral("Print Federal Form 941"));
    composer.setLeftOrigin(2.0);
    composer.beginPage(QStringLiteral("Courier New"), 12);
    composer.setBackground(QStringLiteral("vf1p1216.wmf"), QStringLiteral("vf114.tfl"));
    // With the left origin at 2.0, fromOrigin(0.5) yields 2.5. That is why the text placed next is
    // looked up at (2.5, 1.25) further down.
    composer.moveTo(composer.fromOrigin(0.5), 1.25);
    EXPECT_DOUBLE_EQ(composer.currentY(), 1.25);
    composer.placeText(QStringLiteral("left"));
    composer.setAlignment(Align::Right);
    composer.placeText(7.5, 2.0, QStringLiteral("1,234.56"));
    composer.setFontSize(8);
    composer.placeText(7.5, 2.2, QStringLiteral("small"));  // still right-aligned
    composer.setAlignment(Align::Left);
    // An alignment passed as an argument holds for this one text. The next text gives none and
    // must come out left-aligned again, as texts[4] confirms.
    composer.placeText(7.5, 2.4, QStringLiteral("one-off"), Align::Right);
    composer.placeText(1.0, 2.6, QStringLiteral("after"));
    EXPECT_DOUBLE_EQ(composer.currentX(), 1.0);  // placing text does not move the position

    composer.beginPage(QStringLiteral("Courier New"), 10);
    composer.placeText(0.5, 0.5, QStringLiteral("page two"));
    EXPECT_EQ(composer.pageCount(), 2);
    // Ending the job hands over the pages and empties the composer, so the page count drops from 2
    // to 0.
    const Document doc = composer.endJob();
    EXPECT_EQ(composer.pageCount(), 0);

    EXPECT_EQ(doc.title, QStringLiteral("Print Federal Form 941"));
    EXPECT_EQ(doc.previewZoom, 95);
    ASSERT_EQ(doc.pages.size(), 2u);
    const Page& one = doc.pages[0];
    EXPECT_DOUBLE_EQ(one.widthInch, 8.5);
    EXPECT_DOUBLE_EQ(one.heightInch, 11);
    EXPECT_EQ(one.resolution, 300);
    EXPECT_EQ(one.background, QStringLiteral("vf1p1216.wmf"));
    EXPECT_EQ(one.layout, QStringLiteral("vf114.tfl"));
    // Fatal, because the checks below index up to texts[4] and a shorter vector would be read past
    // its end.
    ASSERT_EQ(one.texts.size(), 5u);

    // The pointer refers into doc and is null when nothing lies at that position, so it is checked
    // before use.
    const PlacedText* left = one.at(2.5, 1.25);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text, QStringLiteral("left"));
    EXPECT_EQ(left->align, Align::Left);
    EXPECT_EQ(left->font, QStringLiteral("Courier New"));
    EXPECT_EQ(left->size, 12);

    EXPECT_EQ(one.texts[1].align, Align::Right);
    // Each text keeps the size in force when it was placed: the later setFontSize(8) shows in
    // texts[2] but leaves this one at 12.
    EXPECT_EQ(one.texts[1].size, 12);
    EXPECT_EQ(one.texts[2].align, Align::Right);
    EXPECT_EQ(one.texts[2].size, 8);
    EXPECT_EQ(one.texts[3].align, Align::Right);
    EXPECT_EQ(one.texts[4].align, Align::Left);
    EXPECT_EQ(one.texts[4].size, 8);

    // A new page starts in its own font, without the previous page's background.
    const Page& two = doc.pages[1];
    EXPECT_TRUE(two.background.isEmpty());
    ASSERT_EQ(two.find(QStringLiteral("page two")).size(), 1u);
    EXPECT_EQ(two.texts[0].size, 10);
}

TEST(PageComposer, LineAdvanceStepsByTheJobsLineStep) {
    PageComposer composer(QStringLiteral("/nonexistent"));
    composer.beginJob(QStringLiteral("Lines"));
    composer.beginPage();
    EXPECT_DOUBLE_EQ(composer.lineStep(), 0.175);
    composer.moveTo(0.5, 1.0);
    composer.placeText(QStringLiteral("first"));
    composer.lineAdvance();
    composer.placeText(QStringLiteral("second"));
    composer.setLineStep(0.3);
    composer.lineAdvance();
    composer.lineAdvance();
    // From 1.0, one step of 0.175 and two of 0.3 give 1.775. The new step applies only to advances
    // made after setLineStep.
    EXPECT_NEAR(composer.currentY(), 1.775, 1e-9);
    composer.placeText(QStringLiteral("third"));
    const Document doc = composer.endJob();
    const auto& t = doc.pages[0].texts;
    // Three words and three advances make six entries: first, blank, second, blank, blank, third.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[1].text, QStringLiteral(" "));  // the advance places a blank
    // The blank is recorded at the new line, 1.0 + 0.175, and not at the line being left, so it
    // shares its position with "second".
    EXPECT_NEAR(t[1].yInch, 1.175, 1e-9);
    EXPECT_DOUBLE_EQ(t[1].xInch, 0.5);
    EXPECT_NEAR(t[2].yInch, 1.175, 1e-9);
    EXPECT_NEAR(t[5].yInch, 1.775, 1e-9);
    EXPECT_DOUBLE_EQ(t[5].xInch, 0.5);
}

TEST(PageComposer, TextBeforeAnyPageIsNotLost) {
    PageComposer composer(QStringLiteral("/nonexistent"));
    // Neither beginJob nor beginPage has run, so placing the text has to open a page by itself,
    // with Courier New as its font.
    composer.placeText(1, 1, QStringLiteral("orphan"));
    const Document doc = composer.endJob();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts.at(0).font, QStringLiteral("Courier New"));
}

TEST(PageImages, MissingImageReportedOncePerJob) {
    QTemporaryDir forms;
    ASSERT_TRUE(forms.isValid());
    QImage blank(17, 22, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Saved as .png while the job asks for vf1p222C.wmf: the stem decides, so this background
    // counts as present.
    ASSERT_TRUE(blank.save(forms.filePath(QStringLiteral("vf1p222C.png"))));

    PageComposer composer(forms.path());
    composer.beginJob(QStringLiteral("Print Federal Form 941"));
    // vf1p1216.wmf is requested twice and must be listed once. The expected list also fixes the
    // order, that of first use.
    for (const char* image : {"vf1p1216.wmf", "vf1p222C.wmf", "vf1p1216.wmf", "vf1p3216.wmf"}) {
        composer.beginPage();
        composer.setBackground(QString::fromLatin1(image));
    }
    composer.beginPage();  // a plain page names no image
    const Document doc = composer.endJob();
    const QStringList expected = {QStringLiteral("vf1p1216.wmf"), QStringLiteral("vf1p3216.wmf")};
    EXPECT_EQ(doc.missingPageFiles, expected);
    EXPECT_EQ(composer.missingPageFiles(), expected);

    const QString text = missingPagesMessage(doc.missingPageFiles, forms.path());
    EXPECT_EQ(text.count(QStringLiteral("vf1p1216.wmf")), 1);
    // Besides the name the job asked for, the message gives the missing page's stem with a .pdf
    // ending.
    EXPECT_TRUE(text.contains(QStringLiteral("vf1p3216.pdf")));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(forms.path())));
    EXPECT_FALSE(text.contains(QStringLiteral("vf1p222C")));
    EXPECT_TRUE(missingPagesMessage({}, forms.path()).isEmpty());

    // The next job starts with a clean list.
    composer.beginJob(QStringLiteral("Again"));
    composer.beginPage();
    // This image exists, so an entry in the second job's list could only be left over from the
    // first.
    composer.setBackground(QStringLiteral("vf1p222C.wmf"));
    EXPECT_TRUE(composer.endJob().missingPageFiles.isEmpty());
}

TEST(PageImages, LookupTakesConvertedStemsNeverTheMetafile) {
    QTemporaryDir forms;
    ASSERT_TRUE(forms.isValid());
    touch(forms.filePath(QStringLiteral("vf0a21.wmf")));     // cannot be drawn: ignored
    touch(forms.filePath(QStringLiteral("VF021.PDF")));      // names compare without case
    touch(forms.filePath(QStringLiteral("vf0b21.svg")));
    touch(forms.filePath(QStringLiteral("vf0b21.png")));     // .svg is preferred over .png
    touch(forms.filePath(QStringLiteral("scan.png")));

    EXPECT_FALSE(findPageImage(forms.path(), QStringLiteral("vf0a21.wmf")));
    // The result carries the file's spelling on disk, VF021.PDF, not the spelling that was asked
    // for.
    EXPECT_EQ(findPageImage(forms.path(), QStringLiteral("vf021.wmf")), forms.filePath(QStringLiteral("VF021.PDF")));
    EXPECT_EQ(findPageImage(forms.path(), QStringLiteral("vf0b21.wmf")), forms.filePath(QStringLiteral("vf0b21.svg")));
    EXPECT_EQ(findPageImage(forms.path(), QStringLiteral("scan.png")), forms.filePath(QStringLiteral("scan.png")));
    // The folder part of a Windows path is dropped even where the backslash is no path separator,
    // leaving vf021 as the stem to search for.
    EXPECT_EQ(findPageImage(forms.path(), QStringLiteral("C:\\forms\\vf021.wmf")),
              forms.filePath(QStringLiteral("VF021.PDF")));
    // An empty name and a folder that does not exist both give an empty result.
    EXPECT_FALSE(findPageImage(forms.path(), QString()));
    EXPECT_FALSE(findPageImage(forms.filePath(QStringLiteral("absent")), QStringLiteral("vf021.wmf")));
}

TEST(PageImages, FormsFolderComesFromTheSettingsInTheWorkingFolder) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Read back instead of reusing work.path(), because the two can differ when the temporary
    // folder is reached through a link.
    const QString workPath = QDir::currentPath();
    EXPECT_EQ(configuredFormsFolder(), workPath + QStringLiteral("/forms"));
    {
        // The relative name puts the file in the working folder. The block matters: the destructor
        // of QSettings writes pending changes, so they are on disk before the folder is read
        // again.
        QSettings settings(QStringLiteral("ovaft.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("forms/folder"), QStringLiteral("pages/official"));
    }
    EXPECT_EQ(configuredFormsFolder(), workPath + QStringLiteral("/pages/official"));
    EXPECT_EQ(PageComposer().formsFolder(), workPath + QStringLiteral("/pages/official"));
    {
        QSettings settings(QStringLiteral("ovaft.ini"), QSettings::IniFormat);
        // An absolute folder is used as it stands, whereas the relative one above was joined to
        // the working folder.
        settings.setValue(QStringLiteral("forms/folder"), QStringLiteral("/srv/forms"));
    }
    EXPECT_EQ(configuredFormsFolder(), QStringLiteral("/srv/forms"));
    QDir::setCurrent(before);
}

TEST(Fonts, FormFontsMapToInstalledMetricCompatibles) {
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // QFontInfo describes the face actually matched, not the one requested, so these checks fail
    // on a machine without Liberation Mono.
    const QFontInfo mono(pageFont(QStringLiteral("Courier New"), 12, false));
    EXPECT_EQ(mono.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(mono.fixedPitch());
    EXPECT_TRUE(QFontInfo(pageFont(QStringLiteral("Courier New"), 10, true)).bold());
}

TEST(Fonts, TextWidthsAgreeWithTheFontEngine) {
    // The fixed-pitch width is computed without a font engine; it must be what
    // the installed face measures, and a proportional face is measured for real.
    const QString label = QStringLiteral("Date/Time printed: ");
    // The label has 19 characters, its trailing blank included. At 10 points and an advance of
    // 1229/2048 em that makes about 1.584 inches.
    EXPECT_NEAR(textWidthInch(label, QStringLiteral("Courier New"), 10, false), 19 * 10 * 1229.0 / 2048.0 / 72.0, 1e-12);
    QImage device(1, 1, QImage::Format_Mono);
    // 1200 dots per inch, given in dots per metre as Qt expects (47244). The fine grid keeps
    // rounding to whole dots small, and dividing the advance by 1200 returns inches.
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    const double engine = QFontMetricsF(pageFont(QStringLiteral("Courier New"), 10, false), &device).horizontalAdvance(label) / 1200;
    EXPECT_NEAR(textWidthInch(label, QStringLiteral("Courier New"), 10, false), engine, 0.005);
    const double narrow = textWidthInch(QStringLiteral("iiii"), QStringLiteral("Arial"), 10, false);
    const double wide = textWidthInch(QStringLiteral("WWWW"), QStringLiteral("Arial"), 10, false);
    EXPECT_GT(narrow, 0);
    // Four letters each: a fixed-pitch formula would make both widths equal, so the ratio shows
    // that the glyphs themselves are measured.
    EXPECT_GT(wide, 2 * narrow);
    EXPECT_EQ(textWidthInch(QString(), QStringLiteral("Arial"), 10, false), 0);
}

}  // namespace
}  // namespace ovaft::printing
