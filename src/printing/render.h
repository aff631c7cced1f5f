// Renderers of a composed Document: a printer (also what the preview draws
// on), a PDF file, PNG pages. Page images come from the forms folder; a page
// whose image is missing is drawn without it, with a faint caption naming it.
#pragma once

#include "printing/document.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QPainter;
class QPrinter;

namespace ovaft::printing {

struct RenderResult {
    bool ok = false;
    QString error;                 // why nothing (or not everything) was written
    QStringList missingPageFiles;  // page images not found or not readable, each once
    QStringList files;             // the PNG pages written
};

// Draws pages on any painter whose device origin is the page's top-left
// corner; keeps each page image loaded once for the whole document.
class PagePainter {
public:
    explicit PagePainter(QString formsFolder = QString());
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    void paint(QPainter& painter, const Page& page);
    const QStringList& missingPageFiles() const { return missing_; }

private:
    struct Background;
    Background& background(const QString& pageImage, double dpi);

    QString formsFolder_;
    std::map<QString, std::unique_ptr<Background>> backgrounds_;
    QStringList missing_;
};

RenderResult renderPdf(const Document& doc, const QString& path, const QString& formsFolder = QString());
// Writes one PNG per page: `pathPrefix` + page number + ".png" ("out/page-" -> "out/page-1.png").
RenderResult renderPng(const Document& doc, const QString& pathPrefix, int dpi = 150,
                       const QString& formsFolder = QString());
// Prints every page on `printer` (letter, full page); the preview draws through this too.
RenderResult printDocument(const Document& doc, QPrinter& printer, const QString& formsFolder = QString());
// The same with page images kept loaded across calls (the preview redraws often).
RenderResult printDocument(const Document& doc, QPrinter& printer, PagePainter& pages);

}  // namespace ovaft::printing
