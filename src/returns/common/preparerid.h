// The third party designee and the paid preparer kept in the PrepID row:
// reading them into the program-wide values and saving what the main
// window's two frames hold.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"

#include <QString>

namespace ovaft::returns {

struct DesigneeInfo {
    QString name;   // 20
    QString phone;  // 14
    QString pin;    // 5
};

struct PreparerInfo {
    QString name;       // 30
    QString firmName;   // 40
    QString phone;      // 14
    QString ein;        // 9
    QString street;     // 40
    QString city;       // 25
    QString state;      // 2
    QString zip;        // 10
    QString ssnOrPtin;  // 9
    bool selfEmployed = false;
};

DesigneeInfo designeeOf(const data::Row& prepId);
// Self-employed unless PPrepSelfYN is "N".
PreparerInfo preparerOf(const data::Row& prepId);

// A preparer number whose first character sorts after "9" (a letter) is a PTIN.
bool isPtin(const QString& ssnOrPtin);

void setProgramDesignee(ProgramValues& values, const DesigneeInfo& designee);
void setProgramPreparer(ProgramValues& values, const PreparerInfo& preparer);

// Both halves of the PrepID row into the program-wide values (an empty
// column becomes blanks; self-employed "0" only for PPrepSelfYN "N").
void loadProgramPrepValues(ProgramValues& values, const data::Row& prepId);
DesigneeInfo programDesignee(const ProgramValues& values);
PreparerInfo programPreparer(const ProgramValues& values);

// Whether the values are still the built-in sample of a starter row (nobody
// entered them): a return then leaves its designee or preparer box unticked.
bool isSampleDesignee(const DesigneeInfo& designee);
bool isSamplePreparer(const PreparerInfo& preparer);
// Whether a new copy ticks the designee / paid preparer box: only over values
// someone entered (not blank, not the sample), so no unentered PIN or EIN prints.
bool designeeBoxOn(const DesigneeInfo& designee);
bool preparerBoxOn(const PreparerInfo& preparer);

// Write the values, left-adjusted to their columns, into the PrepID row.
// False when there is no row to write.
bool saveDesignee(data::Database& db, const DesigneeInfo& designee);
bool savePreparer(data::Database& db, const PreparerInfo& preparer);

}  // namespace ovaft::returns
