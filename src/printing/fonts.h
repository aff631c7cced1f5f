// The fonts the forms ask for, mapped once to the metric-compatible families
// installed on this system, so fixed-pitch columns and right edges keep their place.
#pragma once

#include <QFont>
#include <QString>

namespace ovaft::printing {

// "Courier New" -> "Liberation Mono", "Arial" -> "Liberation Sans",
// "Times New Roman" -> "Liberation Serif"; any other family unchanged.
QString substituteFontFamily(const QString& family);

// The font a placed text is drawn in (size in points).
QFont pageFont(const QString& family, double size, bool bold);

// How wide `text` is on the page, in inches, in the font a placed text is drawn in.
double textWidthInch(const QString& text, const QString& family, double size, bool bold);

}  // namespace ovaft::printing
