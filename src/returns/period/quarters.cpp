/*
 * Answers questions about a report quarter from the tables in ProgramValues. index() turns the
 * quarter into a position counted from 0 and throws std::out_of_range outside 1 to 5, so every
 * lookup by quarter number goes through it first. The table of twelfths holds three entries for
 * each quarter.
 */
#include "returns/period/quarters.h"

#include "core/dates.h"

#include <stdexcept>

namespace ovaft::period {

namespace {
int index(int quarter) {
    if (quarter < 1 || quarter > kQuarters) throw std::out_of_range("quarter must be 1 to 5");
    return quarter - 1;
}
// Text that is no date gives a null QDate and no error, so callers of quarterStart() and
// twelfthsOf() have to check isValid().
QDate shortDate(const QString& text) { return parseDateText(text).value_or(QDate()); }
}  // namespace

QuarterPreset quarterPreset(const ProgramValues& v, int quarter) {
    const int i = index(quarter);
    return {u' ' + v.quarterStartShort[i], u' ' + v.quarterEndShort[i], v.quarterDueDate[i]};
}

QString quarterCaption(const ProgramValues& v, int quarter) {
    static const char* const ordinal[] = {"1st", "2nd", "3rd", "4th", "1st"};
    const int i = index(quarter);
    const QString yy = i < 4 ? v.taxYearShort.text() : v.nextYearShort.text();
    return QString::fromLatin1(ordinal[i]) + QStringLiteral(" quarter '") + yy;
}

int quarterOf(const ProgramValues& v, const QDate& date) {
    // Only the ends are compared, so a date before the first quarter also gives 1.
    for (int q = 0; q < kQuarters; ++q)
        if (!(v.quarterEndDate[q] < date)) return q + 1;
    return 0;
}

QDate quarterStart(const ProgramValues& v, int quarter) { return shortDate(v.quarterStartShort[index(quarter)]); }
QDate quarterEnd(const ProgramValues& v, int quarter) { return v.quarterEndDate[index(quarter)]; }

std::array<QDate, 3> twelfthsOf(const ProgramValues& v, int quarter) {
    // Quarter 2 has index 1, so it reads entries 3, 4 and 5.
    const int first = 3 * index(quarter);
    return {shortDate(v.twelfthOfMonth[first]), shortDate(v.twelfthOfMonth[first + 1]),
            shortDate(v.twelfthOfMonth[first + 2])};
}

QString quarterMark(const ProgramValues& v, int quarter) {
    const QString yy = index(quarter) < 4 ? v.taxYearShort.text() : v.nextYearShort.text();
    return QString::number(quarter == 5 ? 1 : quarter) + u'-' + yy;
}

QString recordYearOf(const ProgramValues& v, int quarter) {
    return index(quarter) < 4 ? v.taxYear.trimmed() : v.nextYear.trimmed();
}

QString recordQuarterOf(int quarter) { return QString::number(index(quarter) < 4 ? quarter : 1); }

}  // namespace ovaft::period
