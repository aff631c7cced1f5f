// The "Employee Sequence" every period report offers: by last name, by SSN,
// or in the order the employees were entered (their numbers).
#pragma once

#include <QString>

#include <array>

namespace ovaft::period {

enum class EmployeeSequence { Alphabetic, Ssn, Entry };

struct SequenceItem {
    EmployeeSequence sequence;
    QString name;     // the menu item's control name
    QString caption;  // what the menu shows
};
// Alphabetic (SortAlpha), SSN (SortSSN), Entry (SortFifo), in menu order.
const std::array<SequenceItem, 3>& sequenceItems();

// "ORDER BY ..." for a query on EE: last names without regard to case, SSN,
// or EENO; the employee number breaks every tie, so the order is fixed.
QString employeeOrderBy(EmployeeSequence sequence);

// The same order for employees already read: true when a goes before b.
bool employeeBefore(EmployeeSequence sequence, const QString& lastNameA, const QString& ssnA, int eenoA,
                    const QString& lastNameB, const QString& ssnB, int eenoB);

}  // namespace ovaft::period
