/*
 * Drives the print preview with no user present. A small two-page job is composed against a folder
 * without its page image, then shown. A hook answers the file dialog, scripted messages answer the
 * message box, and a timer closes the modal window.
 */
#include "printing/pagecomposer.h"
#include "printing/previewdialog.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/windowcall.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace ovaft::printing {
namespace {

// Both pages ask for the same background, so a folder without it yields one missing name for two
// pages.
Document job(const QString& formsFolder) {
    PageComposer composer(formsFolder);
    composer.beginJob(QStringLiteral("Print Federal Form 940"));
    for (int i = 0; i < 2; ++i) {
        composer.beginPage();
        composer.setBackground(QStringLiteral("vf021.wmf"));
        composer.placeText(1, 1, QStringLiteral("PAGE%1").arg(i + 1));
    }
    return composer.endJob();
}

TEST(Preview, OpensAtZoom95AndSavesAsPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Document doc = job(dir.path());
    std::unique_ptr<QPrintPreviewDialog> dialog = makePreview(doc, nullptr, dir.path());
    dialog->show();
    // Lets the preview handle its pending events before zoom and page count are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Federal Form 940"));
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->zoomFactor(), 0.95, 1e-6);
    EXPECT_EQ(view->pageCount(), 2);

    const QString target = dir.filePath(QStringLiteral("saved.pdf"));
    ui::FileDialogRequest asked;
    const ui::FileDialogHook previous = ui::setFileDialogHook(
        [&](const ui::FileDialogRequest& request, QWidget*) -> std::optional<QString> {
            asked = request;
            return target;
        });
    auto* save = dialog->findChild<QAction*>(QStringLiteral("actSavePdf"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    // The hook captures locals of this test by reference, so the previous one must be back before
    // they go out of scope.
    ui::setFileDialogHook(previous);
    EXPECT_EQ(asked.kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.proposedName, QStringLiteral("Print Federal Form 940.pdf"));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(target);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 2);
    dialog->close();
}

TEST(Preview, TellsOnceAboutMissingPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::test::ScriptedMessages messages;
    messages->answer(ui::MsgResult::Ok);
    // Queued beforehand because showPreview blocks in its modal loop; the timer fires once that
    // loop runs.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    showPreview(job(dir.path()), nullptr, dir.path());
    // One warning for the whole job, naming the file once although two pages use it.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].caption, QStringLiteral("Print Federal Form 940"));
    EXPECT_EQ(messages.boxes()[0].style, ui::MsgStyle::Warning);
    EXPECT_EQ(messages.boxes()[0].text.count(QStringLiteral("vf021.wmf")), 1);
}

}  // namespace
}  // namespace ovaft::printing
