// Composes a print job page by page: texts placed at absolute inch positions
// over an optional page image. Nothing is drawn here; endJob() hands back the
// recorded Document for a renderer (preview, printer, PDF, PNG).
//
// Positions are inches from the top-left corner of the page, X to the right,
// Y downwards. A position's Y is the top of the text line — the current
// position of the print engine — never the baseline; every renderer keeps that.
#pragma once

#include "printing/document.h"

#include <QString>

namespace ovaft::printing {

inline const QString kDefaultFont = QStringLiteral("Courier New");
inline constexpr double kDefaultFontSize = 12;
inline constexpr double kDefaultLineStep = 0.175;
inline constexpr int kPreviewZoom = 95;

class PageComposer {
public:
    // `formsFolder` is where the page images are looked up when the job ends;
    // empty means the configured folder (see pageimages.h).
    explicit PageComposer(QString formsFolder = QString());

    const QString& formsFolder() const { return formsFolder_; }

    // Starts a new job; anything composed and not ended is dropped.
    void beginJob(const QString& title);
    // Starts a new, empty portrait page 8.5 x 11 inches at resolution 300, in
    // the given font, neither bold nor italic, at position (0, 0).
    void beginPage(const QString& fontName = kDefaultFont, double size = kDefaultFontSize);
    // The page image drawn under this page's texts, as the form names it.
    void setBackground(const QString& pageImage, const QString& layoutFile = QString());

    void moveTo(double xInch, double yInch);
    double currentX() const { return x_; }
    double currentY() const { return y_; }

    // Places the text at the current position in the current font and alignment;
    // the position does not move.
    void placeText(const QString& text);
    // moveTo + placeText, with the current alignment or the one given (which
    // then applies to this text only).
    void placeText(double xInch, double yInch, const QString& text);
    void placeText(double xInch, double yInch, const QString& text, Align align);

    void setAlignment(Align align) { align_ = align; }
    Align alignment() const { return align_; }
    // Applies to the texts placed after it on the same page.
    void setFontSize(double points) { size_ = points; }
    double fontSize() const { return size_; }
    void setBold(bool bold) { bold_ = bold; }

    // The job's offsets: the left origin added to fields measured from it, and
    // the step of lineAdvance().
    void setLeftOrigin(double xInch) { leftOrigin_ = xInch; }
    double leftOrigin() const { return leftOrigin_; }
    double fromOrigin(double dxInch) const { return leftOrigin_ + dxInch; }
    void setLineStep(double inches) { lineStep_ = inches; }
    double lineStep() const { return lineStep_; }

    // Y := current Y + line step, and places a blank there.
    void lineAdvance();

    int pageCount() const { return static_cast<int>(doc_.pages.size()); }

    // Ends the job: the finished document, with the page images that are not in
    // the forms folder listed once each. The composer is empty afterwards.
    Document endJob(int previewZoom = kPreviewZoom);
    // The missing page images of the last ended job.
    const QStringList& missingPageFiles() const { return lastMissing_; }

private:
    Page& page();

    QString formsFolder_;
    Document doc_;
    bool inJob_ = false;
    double x_ = 0;
    double y_ = 0;
    QString font_ = kDefaultFont;
    double size_ = kDefaultFontSize;
    bool bold_ = false;
    Align align_ = Align::Left;
    double leftOrigin_ = 0;
    double lineStep_ = kDefaultLineStep;
    QStringList lastMissing_;
};

}  // namespace ovaft::printing
