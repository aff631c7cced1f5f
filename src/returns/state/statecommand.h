// ovaft-cli state TX|MA|CO|VA|generic: the same computation, lines and pages as the
// windows, for one employer and quarter, as JSON and/or a PDF.
#pragma once

#include "core/programvalues.h"
#include "printing/document.h"
#include "returns/state/stateengine.h"

#include <QString>
#include <QTextStream>

#include <functional>
#include <vector>
#include <memory>
#include <optional>

namespace ovaft::state {

struct StateCommandArgs {
    QString dbPath;
    QString report;  // "TX", "CA", "NY", "MA", "CO", "VA", "MD", "NC", "OH" or "generic"
    int employer = 0;
    int quarter = 1;
    QString from, to;  // the states' own reports; empty: the quarter's own dates
    QString style = QStringLiteral("13");
    bool includeSeasonal = false;  // CO
    bool json = false;
    QString pdfPath;
};

// The states whose report runs in a unit of its own ("CA", "NY"), each with
// the same arguments and outcome as runStateCommand.
struct StateCommandRunner {
    QString state;
    std::function<int(const StateCommandArgs&, const ProgramValues&, QTextStream&, QTextStream&)> run;
};
const std::vector<StateCommandRunner>& ownStateCommands();

// What a state report's command works on: the employer, the quarter's
// dates and the engine's pass over them (the rows point into `input`).
struct CommandQuarter {
    StateEmployer employer;
    StateQuarter period;
    std::shared_ptr<const StateInput> input;
    StateComputation computation;
};
// The employer (it must file in `state`), the checked dates of the quarter
// (or of --from/--to) with the outside-quarter warning, and the computation.
// Nothing after the refusal on `err`.
std::optional<CommandQuarter> commandQuarter(const StateCommandArgs& args, const ProgramValues& values,
                                             data::Database& db, const QString& state, const QString& stateName,
                                             const StateDescription& description, QTextStream& err);
// The pages of several jobs as one document under the first job's title.
printing::Document joinedDocuments(std::initializer_list<printing::Document> docs);
// Writes the PDF and says so on `out`; false after the failure on `err`.
bool writeStatePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err);

// 0 done, 1 refused or failed (the reason on `err`).
int runStateCommand(const StateCommandArgs& args, const ProgramValues& values, QTextStream& out, QTextStream& err);

}  // namespace ovaft::state
