#include "printing/fonts.h"

namespace ovaft::printing {

QString substituteFontFamily(const QString& family) {
    const QString name = family.trimmed();
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    return name;
}

QFont pageFont(const QString& family, double size, bool bold) {
    const QString actual = substituteFontFamily(family);
    QFont font(actual);
    font.setPointSizeF(size > 0 ? size : 12);
    font.setBold(bold);
    font.setItalic(false);
    if (actual == QLatin1String("Liberation Mono")) font.setStyleHint(QFont::TypeWriter);
    else if (actual == QLatin1String("Liberation Serif")) font.setStyleHint(QFont::Serif);
    else if (actual == QLatin1String("Liberation Sans")) font.setStyleHint(QFont::SansSerif);
    // Unhinted outlines keep advances identical on screen, paper and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace ovaft::printing
