// Calendar dates as the program types, shows and stores them.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace ovaft {

// Two-digit years: 00-39 are 20yy, 40-99 are 19yy.
int expandTwoDigitYear(int yy);

// Accepts what a person types in a date field: mm/dd/yy, mm/dd/yyyy, m/d/yy,
// the same with "-" or "." as separator, or the digits alone (mmddyy,
// mmddyyyy). Returns nothing for text that is not a real calendar date.
std::optional<QDate> parseDateText(const QString& text);
// The stored form, yyyy-mm-dd (also accepted by parseAnyDate).
std::optional<QDate> parseIsoDate(const QString& text);
// Either of the above.
std::optional<QDate> parseAnyDate(const QString& text);

QString formatShortDate(const QDate& d);  // mm/dd/yy
QString formatLongDate(const QDate& d);   // mm/dd/yyyy
QString formatIsoDate(const QDate& d);    // yyyy-mm-dd

// The places that test for "no date" differ slightly; each names its variant.
enum class NoDateRule {
    // empty, invalid, 0001-01-01 or 1940-01-01 exactly (how stored dates are shown)
    StoredSentinels,
    // also anything on or before 1940-01-01 or on or after 2039-12-31
    OutsideWorkingRange,
};
bool meansNoDate(const std::optional<QDate>& d, NoDateRule rule = NoDateRule::StoredSentinels);
bool meansNoDate(const QDate& d, NoDateRule rule = NoDateRule::StoredSentinels);
// "00/00/00" for no date, else mm/dd/yy.
QString shortDateOrZeros(const QDate& d);

}  // namespace ovaft
