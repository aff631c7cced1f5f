// Small pieces the state forms share: the two-digit year beside a quarter's
// end or due date, and the table of what leaving an entered line recomputes.
#pragma once

#include "core/programvalues.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace ovaft::state {

// The fifth quarter is the first of the next year.
QString endYearShort(const ProgramValues& v, int quarter);
// The fourth quarter's report is due in the next year as well.
QString dueYearShort(const ProgramValues& v, int quarter);
// A form's texts of the five quarters' month and day ("12/31/"), with the year.
QString quarterEndText(const char* const (&ends)[5], const ProgramValues& v, int quarter);
QString quarterDueText(const char* const (&dues)[5], const ProgramValues& v, int quarter);

// Leaving `left` recomputes these derived lines, in order.
template <class Line, class Derived>
struct LeaveRule {
    Line left;
    std::vector<Derived> recomputes;
};

template <class Line, class Derived, std::size_t N, class Derive>
void applyLeaveRules(const LeaveRule<Line, Derived> (&rules)[N], Line left, Derive derive) {
    for (const LeaveRule<Line, Derived>& rule : rules)
        if (rule.left == left)
            for (Derived d : rule.recomputes) derive(d);
}

}  // namespace ovaft::state
