// What a print job composed: pages of texts placed at inch positions, each page
// with the name of its page image. Renderers draw it; tests read it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ovaft::printing {

enum class Align { Left, Right };

// A text as placed. X/Y are inches from the page's top-left corner; Y is the
// top of the text line (not its baseline). Left-aligned text starts at X,
// right-aligned text ends at X.
struct PlacedText {
    QString text;
    double xInch = 0;
    double yInch = 0;
    QString font;  // the family the form asked for ("Courier New")
    double size = 12;
    bool bold = false;
    Align align = Align::Left;
};

struct Page {
    double widthInch = 8.5;
    double heightInch = 11;
    int resolution = 300;
    QString fontName;        // the page's starting font
    double fontSize = 12;
    QString background;      // page image as the form names it ("vf1p1216.wmf"); empty for plain pages
    QString layout;          // the form's layout file name, kept for reference
    std::vector<PlacedText> texts;

    // The text placed at (x, y) (within a thousandth of an inch), or nullptr.
    const PlacedText* at(double xInch, double yInch) const;
    // Every placed text equal to `text`, in the order placed.
    std::vector<const PlacedText*> find(const QString& text) const;
};

struct Document {
    QString title;
    int previewZoom = 95;
    std::vector<Page> pages;
    // Page images of this job not found in the forms folder when the job ended,
    // each name once, in the order first used.
    QStringList missingPageFiles;
};

}  // namespace ovaft::printing
