#include "printing/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <stdexcept>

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

double textWidthInch(const QString& text, const QString& family, double size, bool bold) {
    const double points = size > 0 ? size : 12;
    if (substituteFontFamily(family) == QLatin1String("Liberation Mono")) {
        // Every character of the fixed-pitch face (and of the face it stands in
        // for) advances 1229/2048 em, bold or not: no font engine needed, so
        // documents composed without a GUI measure the same.
        return static_cast<double>(text.size()) * points * 1229.0 / 2048.0 / 72.0;
    }
    if (!qGuiApp) throw std::logic_error("measuring proportional text needs the GUI application");
    // Measured on a device of a known resolution, so the answer does not depend on the screen.
    constexpr int kDpi = 1200;
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return image;
    }();
    const QFontMetricsF metrics(pageFont(family, size, bold), &device);
    return metrics.horizontalAdvance(text) / kDpi;
}

}  // namespace ovaft::printing
