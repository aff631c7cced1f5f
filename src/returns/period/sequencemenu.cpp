/*
 * Builds the employee sequence menu and turns a click into a tick, a new current_ and, if the
 * choice differs, changed().
 */
#include "returns/period/sequencemenu.h"

#include "ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ovaft::period {

SequenceMenu::SequenceMenu(QMenuBar* bar, EmployeeSequence ticked) : QObject(bar), current_(ticked) {
    QMenu* menu = ui::addMenu(bar, QStringLiteral("mnuEmployeeSequence"), QStringLiteral("Employee Sequence"));
    int i = 0;
    for (const SequenceItem& item : sequenceItems()) {
        actions_[i] = ui::addMenuItem(menu, item.name, item.caption, true, item.sequence == ticked);
        const EmployeeSequence s = item.sequence;
        connect(actions_[i], &QAction::triggered, this, [this, s] { choose(s); });
        ++i;
    }
}

void SequenceMenu::choose(EmployeeSequence sequence) {
    // Compared before current_ is overwritten on the next line.
    const bool same = sequence == current_;
    current_ = sequence;
    // The enum value is the index into actions_, so sequenceItems() must list its items in enum
    // order.
    ui::markOnly(actions_[static_cast<int>(sequence)], {actions_[0], actions_[1], actions_[2]});
    if (!same) emit changed(sequence);
}

}  // namespace ovaft::period
