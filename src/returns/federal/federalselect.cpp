/*
 * Gathers what the federal selection window needs and turns a choice into a unit name and a
 * period. startFederalSelection checks the employer, collects the regular records with the same
 * EIN, then loads the PrepID row into the program-wide values; a refusal ends it before that load.
 * unitOf and periodOf are plain lookups, though periodOf also reads the program-wide values.
 */
#include "returns/federal/federalselect.h"

#include "core/programvalues.h"
#include "returns/common/preparerid.h"
#include "returns/common/returnperiod.h"
#include "returns/common/starterprep.h"

namespace ovaft::federal {

SelectionStart startFederalSelection(data::Database& db, int employerKey, const QString& tid) {
    SelectionStart out;
    const int warn = MsgStyle::Warning;
    // Only the employer the window was opened for must be there; an EIN with
    // no regular record simply has nothing to consolidate.
    if (!returns::readEmployer(db, employerKey)) {
        out.refusal.push_back({QStringLiteral(" Employer not found "), QStringLiteral("Process Federal Forms"), warn});
        return out;
    }
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT RNO, N1, TID, TPYR, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, STFILE_1 FROM ER "
                                  "WHERE TPYR = 'R';"),
                   {}, QStringLiteral("ER"), QStringLiteral("Reading the employers"))) {
        // The opened employer is listed too if it is regular, so it takes two entries for
        // multiState to hold.
        if (r.text(QStringLiteral("TID")).trimmed() != tid.trimmed()) continue;
        SharingEmployer e;
        e.key = static_cast<int>(r.integer(QStringLiteral("RNO")));
        e.name = r.text(QStringLiteral("N1")).trimmed();
        e.tid = r.text(QStringLiteral("TID")).trimmed();
        e.type = r.text(QStringLiteral("TPYR")).trimmed();
        e.taxingState = r.text(QStringLiteral("STFILE_1")).trimmed();
        e.suite = r.text(QStringLiteral("ADDR1")).trimmed();
        e.street = r.text(QStringLiteral("STR")).trimmed();
        e.city = r.text(QStringLiteral("CITY")).trimmed();
        e.state = r.text(QStringLiteral("ST_STATE")).trimmed();
        e.zip = r.text(QStringLiteral("ZIP")).trimmed();
        e.zip4 = r.text(QStringLiteral("ZIP4")).trimmed();
        out.sharing.push_back(e);
    }
    // Stays empty both when the call finds no row and when the database throws, so the two cases
    // share the refusal below.
    std::optional<data::Row> prep;
    try {
        prep = returns::readOrStartPrepId(db, returns::StarterRow::Designee, returns::readStarterPrep());
    } catch (const data::DbError&) {
    }
    if (!prep) {
        out.refusal.push_back(
            {QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"), warn});
        return out;
    }
    returns::loadProgramPrepValues(programValues(), *prep);
    return out;
}

QString unitOf(FederalChoice c, bool consolidated) {
    switch (c) {
    case FederalChoice::F940: return QStringLiteral("PRINT940");
    // The consolidated flag matters for this choice alone.
    case FederalChoice::F941: return consolidated ? QStringLiteral("PRINTC941") : QStringLiteral("PRINT941");
    case FederalChoice::F941B: return QStringLiteral("PRINT941B");
    case FederalChoice::F943: return QStringLiteral("PRINT943");
    case FederalChoice::F944: return QStringLiteral("PRINT944");
    }
    return {};
}

QString periodOf(FederalChoice c, const QString& quarterEnd, const QString& year) {
    const ProgramValues& v = programValues();
    switch (c) {
    case FederalChoice::F940: return year;
    case FederalChoice::F941:
    case FederalChoice::F941B: return quarterEnd;
    // Forms 943 and 944 ignore both arguments: the first takes the program's tax year, the second
    // the fourth entry of the quarter end dates.
    case FederalChoice::F943: return v.taxYear.trimmed();
    case FederalChoice::F944: return v.quarterEndShort[3];
    }
    return {};
}

}  // namespace ovaft::federal
