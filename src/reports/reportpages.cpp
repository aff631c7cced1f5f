/*
 * Turns report values into their printed texts and moves the composer's current position down, by
 * whole lines back to the left origin or by inches at the same X.
 */
#include "reports/reportpages.h"

#include "core/dates.h"

namespace ovaft::reports {

QString printedAmount(Money m) { return m.toString(2).rightJustified(12); }

QString printedSsn(const QString& digits) {
    const QString d = digits.trimmed();
    // Without exactly 9 characters, the trimmed text is printed with no dashes.
    if (d.size() != 9) return d;
    return d.left(3) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.mid(5);
}

QString printedDate(const QDate& d) { return d.isValid() && !meansNoDate(d) ? formatShortDate(d) : QString(); }

QString printedTime(const QDateTime& at) { return at.time().toString(QStringLiteral("hh:mm:ss AP")); }

void advance(printing::PageComposer& c, int lines) {
    c.moveTo(c.leftOrigin(), c.currentY() + lines * c.lineStep());
}

void advanceBy(printing::PageComposer& c, double inches) { c.moveTo(c.currentX(), c.currentY() + inches); }

}  // namespace ovaft::reports
