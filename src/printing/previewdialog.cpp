/*
 * Shows a composed job in Qt's preview dialog and lets the user save it as a PDF. showPreview
 * settles the folder, reports missing page images and runs the dialog that makePreview builds. The
 * dialog asks for its pages by signal, and the handlers draw them from a shared copy of the
 * document. Preview and PDF are given the same folder, so they look for page images in the same
 * place.
 */
#include "printing/previewdialog.h"

#include "printing/pageimages.h"
#include "printing/render.h"
#include "ui/messages.h"
#include "ui/windowcall.h"

#include <QAction>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace ovaft::printing {

namespace {

void saveAsPdf(const Document& doc, const QString& formsFolder, QWidget* parent) {
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save as PDF");
    request.startFolder = QDir::currentPath();
    request.filter = QStringLiteral("PDF files (*.pdf)");
    QString proposed = doc.title.trimmed();
    // A slash in the title would be read as a folder separator: "941/Q1" is proposed as
    // "941-Q1.pdf".
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    request.proposedName = (proposed.isEmpty() ? QStringLiteral("print") : proposed) + QStringLiteral(".pdf");
    const std::optional<QString> path = ui::askForFile(request, parent);
    if (!path || path->isEmpty()) return;
    const RenderResult result = renderPdf(doc, *path, formsFolder);
    if (!result.ok) ui::message(result.error, doc.title, ui::MsgStyle::Stop | ui::MsgStyle::Ok, parent);
}

}  // namespace

std::unique_ptr<QPrintPreviewDialog> makePreview(const Document& doc, QWidget* parent, const QString& formsFolder) {
    const QString folder = formsFolder.isEmpty() ? configuredFormsFolder() : formsFolder;
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    dialog->setWindowTitle(doc.title);
    // The handlers below can run after the caller's document is gone, so they share ownership of
    // this copy.
    auto shared = std::make_shared<const Document>(doc);
    // One painter serves the dialog's repaints, so page images loaded for one are reused by the
    // next at the same resolution.
    auto pages = std::make_shared<PagePainter>(folder);

    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [shared, pages](QPrinter* printer) { printDocument(*shared, *printer, *pages); });

    // The preview dialog has no accessor for its toolbar, so it is looked up among the children;
    // without one the button is left out.
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* save = bar->addAction(QStringLiteral("Save as PDF..."));
        save->setObjectName(QStringLiteral("actSavePdf"));
        QPrintPreviewDialog* owner = dialog.get();
        QObject::connect(save, &QAction::triggered, owner,
                         [shared, folder, owner] { saveAsPdf(*shared, folder, owner); });
    }
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        // The document holds a percentage, the widget wants a factor: 95 becomes 0.95.
        view->setZoomFactor(doc.previewZoom / 100.0);
    }
    return dialog;
}

void showPreview(const Document& doc, QWidget* parent, const QString& formsFolder) {
    const QString folder = formsFolder.isEmpty() ? configuredFormsFolder() : formsFolder;
    const QStringList missing = missingPageFiles(doc, folder);
    if (!missing.isEmpty()) {
        ui::message(missingPagesMessage(missing, folder), doc.title,
                    ui::MsgStyle::Warning | ui::MsgStyle::Ok, parent);
    }
    std::unique_ptr<QPrintPreviewDialog> dialog = makePreview(doc, parent, folder);
    dialog->exec();
}

}  // namespace ovaft::printing
