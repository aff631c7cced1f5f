// Which report serves an employer's taxing state: the eight states with a
// window of their own open it at once; every other state goes through the
// selection of a report style and the generic wage report. Massachusetts'
// second style opens its own window too.
#pragma once

#include <QString>

#include <optional>

namespace ovaft::state {

// "CA", "CO", "MD", "NC", "NY", "OH", "TX", "VA", tested in this order: the
// unit of the state's window; nothing for the states of the selection window.
std::optional<QString> directStateWindow(const QString& state);

struct StateDescription;
// The quarter engine's description of a taxing state: the description of the
// state's own report, or the engine's plain rules for a state without one.
const StateDescription& quarterDescriptionOf(const QString& state);

// The two-letter taxing state of an employer row's STFILE_1.
QString taxingStateOf(const QString& stfile1);

}  // namespace ovaft::state
