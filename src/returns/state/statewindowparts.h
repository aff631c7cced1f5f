// The steps every state window takes the same way around the quarter
// engine: the opening PrepID step, the checked and (where the state warns)
// compared range of a recalculation, and reading the employer's employees
// and pay records with a database failure told in the window's caption.
#pragma once

#include "returns/period/quarterframe.h"
#include "returns/state/stateengine.h"

#include <memory>
#include <optional>

class QWidget;

namespace ovaft::state {

// Makes sure the PrepID row exists (the designee starter row when it does
// not) and loads the designee and preparer into the program-wide values.
// False after " Database table missing for Preparer ID" (or a failed read):
// the window closes.
bool openingPrepIdStep(data::Database& db, QWidget* parent);

// The From/To checks of the frame with their messages, then the warning of
// a range outside the selected quarter (the computation goes on after it).
std::optional<StateQuarter> checkedQuarter(period::QuarterFrame& frame, const StateDescription& description,
                                           QWidget* parent);

// The employees and pay records; after a database failure the message (in
// the description's caption) and nothing, so the window keeps what it shows.
std::shared_ptr<const StateInput> readInputOrSay(int rno, period::EmployeeSequence sequence,
                                                 const StateDescription& description, QWidget* parent);

}  // namespace ovaft::state
