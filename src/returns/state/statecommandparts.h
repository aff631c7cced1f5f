// What the state subcommands share: the range of the arguments checked as
// the windows check it, the employer's taxing state, and the PDF of the
// forms a window would print, one after the other.
#pragma once

#include "printing/document.h"
#include "returns/state/statecommand.h"
#include "returns/state/stateengine.h"

#include <initializer_list>
#include <optional>

namespace ovaft::state {

printing::Document joined(std::initializer_list<printing::Document> docs);
bool writePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err);
QString employerState(data::Database& db, int rno);
// --from/--to (the quarter's own dates when not given) checked; a refusal is told on `err`.
std::optional<StateQuarter> commandRange(const StateCommandArgs& args, const StateDescription& description,
                                         const ProgramValues& values, QTextStream& err);

}  // namespace ovaft::state
