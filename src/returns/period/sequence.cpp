/*
 * Defines the employee orders once for the menu, once as SQL and once for comparing rows in
 * memory. employeeOrderBy() and employeeBefore() must change together, or queried and sorted lists
 * would disagree. Entry has no key of its own and uses the employee number.
 */
#include "returns/period/sequence.h"

namespace ovaft::period {

const std::array<SequenceItem, 3>& sequenceItems() {
    static const std::array<SequenceItem, 3> items{{
        {EmployeeSequence::Alphabetic, QStringLiteral("SortAlpha"), QStringLiteral("Alphabetic")},
        {EmployeeSequence::Ssn, QStringLiteral("SortSSN"), QStringLiteral("SSN")},
        {EmployeeSequence::Entry, QStringLiteral("SortFifo"), QStringLiteral("Entry")},
    }};
    return items;
}

QString employeeOrderBy(EmployeeSequence sequence) {
    switch (sequence) {
    case EmployeeSequence::Alphabetic: return QStringLiteral("ORDER BY LN COLLATE NOCASE, EENO");
    case EmployeeSequence::Ssn: return QStringLiteral("ORDER BY SSN, EENO");
    case EmployeeSequence::Entry: break;
    }
    return QStringLiteral("ORDER BY EENO");
}

bool employeeBefore(EmployeeSequence sequence, const QString& lastNameA, const QString& ssnA, int eenoA,
                    const QString& lastNameB, const QString& ssnB, int eenoB) {
    int c = 0;
    if (sequence == EmployeeSequence::Alphabetic) c = lastNameA.compare(lastNameB, Qt::CaseInsensitive);
    else if (sequence == EmployeeSequence::Ssn) c = ssnA.compare(ssnB);
    // Zero means equal keys, or Entry, where nothing was compared; the number then decides.
    if (c != 0) return c < 0;
    return eenoA < eenoB;
}

}  // namespace ovaft::period
