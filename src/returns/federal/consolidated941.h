// The consolidated Form 941 of one EIN recorded as several regular employer
// records: the sum of their standard copies for the quarter, kept in C941.
#pragma once

#include "returns/federal/form941.h"

namespace ovaft::federal {

struct Contribution {
    int employer = 0;
    QString state;  // STFILE_1
    Form941 form;   // the standard copy as saved
};

struct Consolidation {
    std::vector<Contribution> contributions;  // one per record with a copy, in ER order
    Form941 total;                            // the sums, ready for the window
};

// Adds up the saved F941 copies of the quarter of every regular record with
// the EIN. A record without a copy, or not of type "R", adds nothing.
Consolidation consolidate941(data::Database& db, const QString& tid, const QDate& quarterEnd);

// The lines C941 has no column for, summed from the contributing copies: a
// consolidated copy takes them again at every opening.
void applyUnstoredSums(Form941& form, const Consolidation& c);
// Labels of those lines (marked "not stored" on the window).
const QStringList& unstoredConsolidatedLabels();

inline const QString kConsolidatedIntro = QStringLiteral(
    "This employer has employees in more than one state. When a standard 941 is prepared for the employer in one of "
    "those states, employees from other states are excluded from the report. The Consolidated 941 process ensures "
    "the federal form 941 represents all employees, regardless of state boundaries. It does this by adding together "
    "the totals from each of the 941s for each of the states in which this employer is active.");

struct OpenedC941 {
    std::vector<MessageText> refusal;
    Form941Context context;
    Form941 form;
    Consolidation consolidation;
    returns::CopyState state = returns::CopyState::New;
};

// The saved C941 copy (with the unstored lines summed again) or a new
// consolidation, inserted with its figures when `storeNew`.
OpenedC941 openConsolidated941(data::Database& db, int employer, const QString& depositState,
                               const QDate& quarterEnd, bool storeNew);

returns::JsonObject consolidated941Json(const OpenedC941& opened);
returns::FormEntry consolidated941Entry();

}  // namespace ovaft::federal
