// ovaft-cli state TX|MA|CO|VA|generic: the same computation, lines and pages as the
// windows, for one employer and quarter, as JSON and/or a PDF.
#pragma once

#include "core/programvalues.h"

#include <QString>
#include <QTextStream>

#include <functional>
#include <vector>

namespace ovaft::state {

struct StateCommandArgs {
    QString dbPath;
    QString report;  // "TX", "MA", "CO", "VA" or "generic"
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

// 0 done, 1 refused or failed (the reason on `err`).
int runStateCommand(const StateCommandArgs& args, const ProgramValues& values, QTextStream& out, QTextStream& err);

}  // namespace ovaft::state
