// FEDRPTSEL's logic: the employer records sharing the EIN, the PrepID row
// loaded into the program-wide values (started when missing), and which
// return window a choice opens with which period.
#pragma once

#include "core/messagestyle.h"
#include "data/database.h"

#include <QString>

#include <vector>

namespace ovaft::federal {

struct SharingEmployer {
    int key = 0;
    QString name, tid, type, taxingState, suite, street, city, state, zip, zip4;
};

struct SelectionStart {
    std::vector<MessageText> refusal;  // the window closes after showing them
    std::vector<SharingEmployer> sharing;
    bool multiState() const { return sharing.size() > 1; }
};

// Reads the employer itself (missing: " Employer not found "), the regular
// records with its EIN, and the PrepID row into the program-wide values.
SelectionStart startFederalSelection(data::Database& db, int employerKey, const QString& tid);

enum class FederalChoice { F940, F941, F941B, F943, F944 };

// The unit a choice opens (`consolidated`: the user accepted the consolidated 941).
QString unitOf(FederalChoice choice, bool consolidated);
// The period value handed over: the chosen year, the quarter end date, "2021" or "12/31/21".
QString periodOf(FederalChoice choice, const QString& chosenQuarterEnd, const QString& chosenYear);

}  // namespace ovaft::federal
