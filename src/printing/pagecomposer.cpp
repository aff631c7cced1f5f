/*
 * Records texts into the last page of the Document being composed, stamping each with the
 * position, font and alignment held at that moment. The usual order is beginJob, beginPage,
 * placements, then endJob, which hands the document over. Starting a page resets position, font
 * and bold but keeps the alignment; starting a job sets that back to left.
 */
#include "printing/pagecomposer.h"

#include "printing/pageimages.h"

namespace ovaft::printing {

PageComposer::PageComposer(QString formsFolder)
    : formsFolder_(formsFolder.isEmpty() ? configuredFormsFolder() : std::move(formsFolder)) {}

// The left origin and line step are not touched, so values set for an earlier job stay in force
// until set again.
void PageComposer::beginJob(const QString& title) {
    doc_ = Document{};
    doc_.title = title;
    inJob_ = true;
    x_ = y_ = 0;
    align_ = Align::Left;
}

void PageComposer::beginPage(const QString& fontName, double size) {
    if (!inJob_) beginJob(QString());
    Page p;
    p.fontName = fontName;
    p.fontSize = size;
    doc_.pages.push_back(std::move(p));
    font_ = fontName;
    size_ = size;
    bold_ = false;
    x_ = y_ = 0;
}

// A text placed before any page still lands on one rather than being lost.
Page& PageComposer::page() {
    if (doc_.pages.empty()) beginPage();
    // The reference points into the vector of pages, so it holds only until the next page is
    // added.
    return doc_.pages.back();
}

void PageComposer::setBackground(const QString& pageImage, const QString& layoutFile) {
    Page& p = page();
    p.background = pageImage;
    p.layout = layoutFile;
}

void PageComposer::moveTo(double xInch, double yInch) {
    x_ = xInch;
    y_ = yInch;
}

void PageComposer::placeText(const QString& text) {
    Page& p = page();
    p.texts.push_back(PlacedText{text, x_, y_, font_, size_, bold_, align_});
}

void PageComposer::placeText(double xInch, double yInch, const QString& text) {
    moveTo(xInch, yInch);
    placeText(text);
}

void PageComposer::placeText(double xInch, double yInch, const QString& text, Align align) {
    const Align kept = align_;
    align_ = align;
    placeText(xInch, yInch, text);
    align_ = kept;
}

void PageComposer::lineAdvance() {
    y_ += lineStep_;
    placeText(QStringLiteral(" "));
}

Document PageComposer::endJob(int previewZoom) {
    doc_.previewZoom = previewZoom;
    // The lookup reads doc_, so it must run before the document is moved out.
    doc_.missingPageFiles = printing::missingPageFiles(doc_, formsFolder_);
    lastMissing_ = doc_.missingPageFiles;
    Document done = std::move(doc_);
    doc_ = Document{};
    inJob_ = false;
    return done;
}

}  // namespace ovaft::printing
