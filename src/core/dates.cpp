/*
 * Turns typed and stored date texts into QDate values and back, and decides which dates count as
 * no date. The parsers match a pattern first and then pass the numbers through makeDate(), which
 * refuses days the calendar lacks, such as 02/30. An empty optional is the only sign of failure.
 */
#include "core/dates.h"

#include <QRegularExpression>

namespace ovaft {

int expandTwoDigitYear(int yy) { return yy <= 39 ? 2000 + yy : 1900 + yy; }

static std::optional<QDate> makeDate(int y, int m, int d) {
    QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> parseDateText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The \2 demands the same separator twice, so 1/5/21 passes and 1/5-21 does not. A year has
    // two or four digits, never three.
    static const QRegularExpression separated(QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{2}|\d{4})$)"));
    static const QRegularExpression digitsOnly(QStringLiteral(R"(^\d{6}$|^\d{8}$)"));
    int m = 0, d = 0, y = 0;
    if (auto match = separated.match(t); match.hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(3).toInt();
        const QString ys = match.captured(4);
        y = ys.size() == 2 ? expandTwoDigitYear(ys.toInt()) : ys.toInt();
    } else if (digitsOnly.match(t).hasMatch()) {
        m = t.mid(0, 2).toInt();
        d = t.mid(2, 2).toInt();
        // Digits alone need leading zeros: 010521 is January 5, 2021, while 10521 matches neither
        // length.
        y = t.size() == 6 ? expandTwoDigitYear(t.mid(4, 2).toInt()) : t.mid(4, 4).toInt();
    } else {
        return std::nullopt;
    }
    return makeDate(y, m, d);
}

std::optional<QDate> parseIsoDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    auto match = iso.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    return makeDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

std::optional<QDate> parseAnyDate(const QString& text) {
    // The order does not affect the result: the stored form starts with four digits, and the typed
    // forms with a separator allow at most two there.
    if (auto d = parseIsoDate(text)) return d;
    return parseDateText(text);
}

QString formatShortDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yy")); }
QString formatLongDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString formatIsoDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

bool meansNoDate(const QDate& d, NoDateRule rule) {
    if (!d.isValid()) return true;
    if (d == QDate(1, 1, 1) || d == QDate(1940, 1, 1)) return true;
    if (rule == NoDateRule::OutsideWorkingRange) {
        // Both limits are themselves no date, so the working range runs from 1940-01-02 to
        // 2039-12-30.
        return d <= QDate(1940, 1, 1) || d >= QDate(2039, 12, 31);
    }
    return false;
}

bool meansNoDate(const std::optional<QDate>& d, NoDateRule rule) {
    return !d || meansNoDate(*d, rule);
}

QString shortDateOrZeros(const QDate& d) {
    return meansNoDate(d) ? QStringLiteral("00/00/00") : formatShortDate(d);
}

}  // namespace ovaft
