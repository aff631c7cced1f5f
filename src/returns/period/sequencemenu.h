// The "Employee Sequence" menu of the period windows: Alphabetic (SortAlpha),
// SSN (SortSSN), Entry (SortFifo), one of them ticked. Choosing the ticked
// one again does nothing; choosing another ticks it and says so.
#pragma once

#include "returns/period/sequence.h"

#include <QObject>

class QAction;
class QMenuBar;

namespace ovaft::period {

class SequenceMenu : public QObject {
    Q_OBJECT
public:
    SequenceMenu(QMenuBar* bar, EmployeeSequence ticked = EmployeeSequence::Entry);
    EmployeeSequence current() const { return current_; }

signals:
    void changed(EmployeeSequence sequence);

private:
    void choose(EmployeeSequence sequence);
    QAction* actions_[3] = {};
    EmployeeSequence current_;
};

}  // namespace ovaft::period
