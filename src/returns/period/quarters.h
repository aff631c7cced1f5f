// The five report quarters (the fifth is January to March of the next year):
// what a quarter button fills in, the quarter a date falls in, and the three
// twelfths of the month that decide the monthly employee counts.
#pragma once

#include "core/programvalues.h"

#include <QDate>
#include <QString>

#include <array>

namespace ovaft::period {

inline constexpr int kQuarters = 5;

struct QuarterPreset {
    QString from;     // " 01/01/21": the boxes start with one blank before the date
    QString to;       // " 03/31/21"
    QString dueDate;  // "04/30/2021"
};

// Quarter 1..5.
QuarterPreset quarterPreset(const ProgramValues& values, int quarter);
// "1st quarter '21" ... "4th quarter '21", "1st quarter '22".
QString quarterCaption(const ProgramValues& values, int quarter);
// 1..5: the first quarter whose end is not earlier than `date`; 0 past the fifth.
int quarterOf(const ProgramValues& values, const QDate& date);
// First and last day of a quarter.
QDate quarterStart(const ProgramValues& values, int quarter);
QDate quarterEnd(const ProgramValues& values, int quarter);
// The 12th of each of the quarter's three months.
std::array<QDate, 3> twelfthsOf(const ProgramValues& values, int quarter);
// Quarter digit, hyphen, two-digit year: "3-21", and "1-22" for the fifth.
QString quarterMark(const ProgramValues& values, int quarter);
// The year a quarter's records carry in QYR ("2021", "2022" for the fifth),
// and the quarter number they carry in QNO ("1" for the fifth).
QString recordYearOf(const ProgramValues& values, int quarter);
QString recordQuarterOf(int quarter);

}  // namespace ovaft::period
