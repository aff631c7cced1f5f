/*
 * Formats amounts and telephone numbers as strings, picks page images by year, and places marks
 * and digits through a PageComposer. Amounts are padded with blanks so their digits line up in a
 * fixed-pitch font, while digits for boxes get their own inch positions. Nothing here keeps state
 * between calls.
 */
#include "printing/formformats.h"

#include "core/fixedtext.h"
#include "core/programvalues.h"

namespace ovaft::printing {

QString boxAmount(Money amount, AmountBoxStyle style) {
    // Rounding comes first, so an amount that rounds to zero cents, such as 0.004, gives the
    // single blank too.
    const int64_t cents = amount.roundedHalfAwayFromZero(2).cents();
    if (cents == 0) return QStringLiteral(" ");
    const bool negative = cents < 0;
    const int64_t magnitude = negative ? -cents : cents;
    const QString centDigits = zeroPad(magnitude % 100, 2);
    const QString gap(std::max(style.gap, 0), u' ');
    const QString sign = negative ? QStringLiteral("-") : QString();

    if (magnitude < 100 && style.blankDollarsBelowOne) {
        QString before = QString(9, u' ') + gap;
        // The sign takes the last blank, so the width holds: -0.05 with a gap of 2 gives ten
        // blanks, "-" and "05", 13 characters.
        if (negative) before.replace(before.size() - 1, 1, sign);
        return before + centDigits;
    }
    // Dollars wider than their box are kept whole rather than cut.
    const QString dollars = (sign + QString::number(magnitude / 100)).rightJustified(9, u' ');
    return dollars + gap + centDigits;
}

QString stateAmount(Money amount, bool pointBeforeCents) {
    // 1234.50 is padded to 13 characters; the first 10 end in "1234", the point is replaced and
    // "50" is the last 2.
    const QString shown = amount.toString(2).rightJustified(13, u' ');
    return shown.left(10) + (pointBeforeCents ? u'.' : u' ') + shown.right(2);
}

void placeCheck(PageComposer& composer, double xInch, double yInch, bool checked, const QString& mark) {
    if (checked) composer.placeText(xInch, yInch, mark, Align::Left);
}

int placeDigits(PageComposer& composer, const QString& number, double originXInch, double yInch,
                std::span<const double> offsets) {
    size_t box = 0;
    for (const QChar c : number) {
        // Only digits use up a box: in "12-3456789" the 3 goes to offsets[2].
        if (!c.isDigit()) continue;
        if (box >= offsets.size()) break;
        composer.placeText(originXInch + offsets[box], yInch, QString(c), Align::Left);
        ++box;
    }
    return static_cast<int>(box);
}

QString phoneText(const QString& areaCode, const QString& number) {
    const QString area = areaCode.trimmed();
    const QString rest = number.trimmed();
    if (area.isEmpty() && rest.isEmpty()) return QString();
    return u'(' + area + u')' + rest;
}

QString choosePageImage(const QString& reportYear, const QString& nextYearImage, const QString& otherImage) {
    return reportYear.trimmed() == programValues().nextYear.trimmed() ? nextYearImage : otherImage;
}

}  // namespace ovaft::printing
