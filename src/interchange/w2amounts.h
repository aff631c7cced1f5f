// The amounts an employee's W-2 carries, from the employee's record and pay
// records. Pure functions of their arguments: the export writes them into the
// W-2 program, and a reconciliation can compare them with the returns.
#pragma once

#include "core/decimal.h"
#include "data/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace ovaft::interchange {

// One line of box 12 (the W-2 program's "Box13" columns) or box 14.
struct W2Line {
    Money amount;
    QString description;  // the box 12 code letter, or the box 14 text; empty for none
    bool operator==(const W2Line&) const = default;
};

struct W2Amounts {
    Money fedWages;       // box 1: YTD_FIT + YTD_FX1
    Money fitWithheld;    // box 2
    Money ssWages;        // box 3: YTD_SS less the tips in box 7
    Money ssTax;          // box 4
    Money medicareWages;  // box 5
    Money medicareTax;    // box 6
    Money ssTips;         // box 7: YTD_TIPS, at most YTD_SS
    Money advanceEic;     // box 9
    std::array<W2Line, 4> box12;
    std::array<W2Line, 3> box14;
    Money stateWages, stateTax;    // boxes 16 and 17 of the first state
    Money local1Wages, local1Tax;  // boxes 18 and 19, first locality
    Money local2Wages, local2Tax;  // second locality
    // Box 14 entries that found every line taken, by description.
    QStringList box14NotPlaced;
};

// The employee values the amounts depend on, as read from the EE row.
struct W2EmployeeSettings {
    QString taxingState;  // TAXST
    QString sdiWithheld, suiWithheld, sx1Withheld;  // SDI_WHFLG, SUI_WHFLG, SX1_WHFLG
    QString sdiCode, suiCode, sx1Code, dcCode;      // W2_SDI_Code, W2_SUI_Code, W2_SX1_Code, W2_DC_Code
    QString otherTaxName;                           // EEOT_NAME
};
W2EmployeeSettings w2SettingsOf(const data::Row& employee);

// The pay record whose year-to-date columns hold the W-2 totals, among the
// employee's records in pay date order: the first one dated `yearEnd` (the
// fourth quarter's end), else the last one dated before it when its QYR is
// `taxYear`. Nothing for an employee without such a record (one paid only in
// the following year's first quarter, say).
const data::Row* w2SourceRecord(const std::vector<data::Row>& payRecordsByDate, const QDate& yearEnd,
                                const QString& taxYear);

// The W-2 amounts of one source pay record (its YTD_ columns).
//
// Box 14 takes, in this order, the withheld SDI (code "1" or "2": line 1 or
// 2, "SDI WH"), SUI (likewise, "SUI WH") and other state tax (codes "1" to
// "3", described by EEOT_NAME; in New York "ERS" and "414H" keep their name
// and anything else reads "Other"), each when that tax is withheld. Then the
// deferred compensation (YTD_DC rounded half up to cents, when above 0) by
// W2_DC_Code: blank or "1" to "6" on the first box 12 line with code D, E, F,
// G, H or S; "7" and "8" on box 14 line 1 or 2 as "Deferred Comp"; "0" and
// any other code nowhere.
//
// An entry of 0 takes no line. An entry whose line is already taken goes to
// the next free one (wrapping to line 1); with none free it is listed in
// box14NotPlaced and nothing already placed is lost.
W2Amounts w2AmountsOf(const W2EmployeeSettings& employee, const data::Row& source);

// Both steps: nothing when the employee has no source record.
std::optional<W2Amounts> w2AmountsOf(const data::Row& employee, const std::vector<data::Row>& payRecordsByDate,
                                     const QDate& yearEnd, const QString& taxYear);

}  // namespace ovaft::interchange
