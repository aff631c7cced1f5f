// The Massachusetts DET Form 1: the quarter's wages, the taxable wages, the
// Workforce Training Fund and unemployment contributions, the deferral the
// form allows in some quarters, an approved credit and the payment due, all
// in whole dollars; computed by the quarter engine from the Massachusetts
// description.
#pragma once

#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/state/stateengine.h"

#include <QStringList>

#include <array>

namespace ovaft::state {

const StateDescription& massachusettsDescription();

// "Individual   ", "Corporation  ", ... "Other        ": six entries padded to 13.
const QStringList& maOrganisationTypes();

// The fields of the form, as the window holds them.
struct MaDet {
    QString account;  // DET account number (digits)
    QString organisation;  // the shown text; only its first letter counts
    std::array<int, 3> months{};
    Money a, b, c, d, e, f, g, h, i, j;
    Rate rate;           // ER_SUI_PCT half up to 5 decimals
    Money wageBase;      // ER_SUI_UPL half up to dollars
    Rate trainingRate;   // the Workforce Training Fund rate of the year
    QString title, phone, signatureDate;
};

// The opening values from the employer row.
MaDet maStart(const StateEmployer& employer, const ProgramValues& values);
// Lines A to J after a computation of `quarter` (1 to 5, the To date's).
void applyMaComputation(MaDet& det, const StateComputation& computation, const StateEmployer& employer,
                        int quarter);

// D and E: C x the rate, cut to 3 decimals, then half up to dollars.
Money maContribution(Money c, Rate rate);

// Lines F, G and H of a quarter: whether F and G can be typed, and their captions.
struct MaQuarterRule {
    bool fEditable;
    bool gEditable;
    QString fText, gText, hText;
};
const MaQuarterRule& maQuarterRule(int quarter);
// "Workforce Training Fund contribution (Line C x .00056)".
QString maTrainingCaption(Rate trainingRate);

enum class MaLine { A, B, C, D, E, F, G, H, I, J };
// What leaving a line recomputes in `quarter`.
void leaveMaLine(MaDet& det, MaLine line, int quarter);

struct MaPrint {
    const MaDet* det = nullptr;
    const StateEmployer* employer = nullptr;
    int quarter = 1;
};
const returns::FormLayout& maDetLayout();
returns::FieldValue maPrintedValue(const MaPrint& print, const QString& label);
// One page, job "Print MA DET".
printing::Document composeMaDet(const MaPrint& print);

// " NN-NNNNN-N".
QString maAccountText(const QString& digits);

// The form as JSON: months, lines "a" to "j", rate, wage base, employees.
returns::JsonObject maJson(const MaDet& det, const StateComputation& computation);

}  // namespace ovaft::state
