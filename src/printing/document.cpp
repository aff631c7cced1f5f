/*
 * Finds placed texts by scanning the page's vector, by position or by exact, case-sensitive text.
 * The pointers returned point into that vector, so placing another text can invalidate them.
 */
#include "printing/document.h"

#include <cmath>

namespace ovaft::printing {

const PlacedText* Page::at(double xInch, double yInch) const {
    for (const PlacedText& t : texts) {
        if (std::abs(t.xInch - xInch) < 0.001 && std::abs(t.yInch - yInch) < 0.001) return &t;
    }
    return nullptr;
}

std::vector<const PlacedText*> Page::find(const QString& text) const {
    std::vector<const PlacedText*> found;
    for (const PlacedText& t : texts) {
        if (t.text == text) found.push_back(&t);
    }
    return found;
}

}  // namespace ovaft::printing
