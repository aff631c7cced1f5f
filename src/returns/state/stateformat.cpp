/*
 * Builds a form's quarter-end and due dates by joining a month-and-day text to the two-digit tax
 * year or next year.
 */
#include "returns/state/stateformat.h"

namespace ovaft::state {

QString endYearShort(const ProgramValues& v, int quarter) {
    return quarter == 5 ? v.nextYearShort.text() : v.taxYearShort.text();
}

QString dueYearShort(const ProgramValues& v, int quarter) {
    return quarter < 4 ? v.taxYearShort.text() : v.nextYearShort.text();
}

// quarter must be 1 to 5, since quarter - 1 picks the text.
QString quarterEndText(const char* const (&ends)[5], const ProgramValues& v, int quarter) {
    return QString::fromLatin1(ends[quarter - 1]) + endYearShort(v, quarter);
}

QString quarterDueText(const char* const (&dues)[5], const ProgramValues& v, int quarter) {
    return QString::fromLatin1(dues[quarter - 1]) + dueYearShort(v, quarter);
}

}  // namespace ovaft::state
