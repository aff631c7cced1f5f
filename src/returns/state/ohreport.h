// The Ohio Form JFS 20125: its quarterly summary (lines 19 to 26) and its
// wage detail (the employees with wages and weeks), from the quarter engine.
// Most values are written one character per box of the preprinted form.
#pragma once

#include "printing/document.h"
#include "printing/pagecomposer.h"
#include "returns/common/formjson.h"
#include "returns/state/statecommand.h"
#include "returns/state/stateengine.h"

#include <array>

namespace ovaft::state {

// Lists only employees with quarter wages above 0 (no fourth-quarter rule).
const StateDescription& ohioDescription();

struct OhioReport {
    QString account;  // ioOHUIID, STUIC_ID
    std::array<int, 3> months{};
    Money line19, line20, line21, line22, line23, line24, line25, line26;
    Rate rate;  // ER_SUI_PCT half up to 5 decimals
    Money wageBase;
    bool noWorkers = false;     // item 10a
    bool otherState = false;    // item 10b
    QString signerTitle, signatureDate;
};

OhioReport ohioStart(const StateEmployer& employer);
// Lines 19 to 21 and the month counts; 22, 23 and 26 := 0; line 24 (typed
// credits) stays; 25 := 21 + 22 + 23 - 24.
void applyOhioComputation(OhioReport& report, const StateComputation& computation, const StateEmployer& employer);

enum class OhLine { L22, L23, L24 };
// Each of them recomputes line 25, so a typed forfeiture or interest is in
// the total due.
void leaveOhioLine(OhioReport& report, OhLine line);

// Whole weeks of a row (the fraction cut off).
int ohioWeeks(const EmployeeRow& row);

// One character per box from `x` at `step`; before a "." (and, with
// `blanksShift`, a blank) the position moves 0.05 inch left and a blank is
// placed there; the following characters go on from there.
void placeBoxes(printing::PageComposer& composer, const QString& text, double x, double y, double step,
                bool blanksShift = false);

// "NNNNNNN-NN-N" of the summary; " NNNNNNN NN N" and " NN NNNNNNN" of the wage detail.
QString ohioAccountText(const QString& account);
QString ohioAccountBoxes(const QString& account);
QString ohioTaxIdBoxes(const QString& tid);

// Pages of the wage detail: max(1, rows / 10 rounded up).
int ohioWageDetailPages(int rows);

struct OhioPrint {
    const OhioReport* report = nullptr;
    const StateEmployer* employer = nullptr;
    const std::vector<EmployeeRow>* rows = nullptr;
    int quarter = 1;
    const ProgramValues* values = nullptr;
};

printing::Document composeOhioSummary(const OhioPrint& print);
printing::Document composeOhioWageDetail(const OhioPrint& print);

returns::JsonObject ohioJson(const OhioReport& report, const StateComputation& computation);

int runOhioCommand(const StateCommandArgs& args, const ProgramValues& values, data::Database& db, QTextStream& out,
                   QTextStream& err);

}  // namespace ovaft::state
