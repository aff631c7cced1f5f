/*
 * Draws the icon in code at the requested size, back to front: page, ruled lines, then the dollar
 * sign over them.
 */
#include "windows/shell/programicon.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

namespace ovaft::shell {

QPixmap programIcon(const QSize& size) {
    QPixmap pm(size);
    // A new pixmap has undefined contents, so it is cleared before the painter starts.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(QColor(0, 64, 128), 1.5));
    p.setBrush(QColor(240, 248, 255));
    p.drawRoundedRect(page, 3, 3);
    p.setPen(QPen(QColor(120, 160, 200), 1));
    // At a height of 30 the page runs from 1 to 29, which gives lines at 7, 12, 17 and 22.
    for (qreal y = page.top() + 6; y < page.bottom() - 2; y += 5) p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    QFont f(QStringLiteral("Liberation Serif"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size.height() * 0.8));
    p.setFont(f);
    p.setPen(QColor(0, 110, 60));
    p.drawText(page, Qt::AlignCenter, QStringLiteral("$"));
    return pm;
}

}  // namespace ovaft::shell
