/*
 * Carries the designee and preparer details between the PrepID row, the two info structs and the
 * program-wide values. Loading goes from row to struct to ProgramValues, and reading back from
 * there trims the texts. Saving pads the texts into the database row but leaves ProgramValues
 * alone, so the caller has to set those as well. The box tests compare with the built-in starter
 * values to tell entered details from the sample.
 */
#include "returns/common/preparerid.h"

#include "core/fixedtext.h"
#include "returns/common/starterprep.h"

namespace ovaft::returns {

namespace {

// Limits both updates to the row with the lowest rowid, so further rows in the table stay as they
// are.
const QString kFirstRow = QStringLiteral("rowid = (SELECT min(rowid) FROM PrepID)");

}  // namespace

DesigneeInfo designeeOf(const data::Row& r) {
    return {r.text(QStringLiteral("TPDesigneeName")), r.text(QStringLiteral("TPDesigneePhone")),
            r.text(QStringLiteral("TPDesigneePIN"))};
}

PreparerInfo preparerOf(const data::Row& r) {
    PreparerInfo p;
    p.name = r.text(QStringLiteral("PPrepName"));
    p.firmName = r.text(QStringLiteral("PPrepFirmName"));
    p.phone = r.text(QStringLiteral("PPrepPhone"));
    p.ein = r.text(QStringLiteral("PPrepEIN"));
    p.street = r.text(QStringLiteral("PPrepStreet"));
    p.city = r.text(QStringLiteral("PPrepCity"));
    p.state = r.text(QStringLiteral("PPrepStateCd"));
    p.zip = r.text(QStringLiteral("PPrepZip"));
    p.ssnOrPtin = r.text(QStringLiteral("PPrepSSN"));
    p.selfEmployed = r.text(QStringLiteral("PPrepSelfYN")) != QLatin1String("N");
    return p;
}

// Only the first character counts: "P1" is a PTIN, "12" is not. The empty test must come first,
// because at(0) needs a character.
bool isPtin(const QString& ssnOrPtin) { return !ssnOrPtin.isEmpty() && ssnOrPtin.at(0) > u'9'; }

void setProgramDesignee(ProgramValues& v, const DesigneeInfo& d) {
    v.designeeName = d.name;
    v.designeePhone = d.phone;
    v.designeePin = d.pin;
}

void setProgramPreparer(ProgramValues& v, const PreparerInfo& p) {
    v.preparerName = p.name;
    v.preparerFirmName = p.firmName;
    v.preparerPhone = p.phone;
    v.preparerEin = p.ein;
    v.preparerStreet = p.street;
    v.preparerCity = p.city;
    v.preparerState = p.state;
    v.preparerZip = p.zip;
    v.preparerSsnOrPtin = p.ssnOrPtin;
    v.preparerSelfEmployed = checkText(p.selfEmployed);
}

void loadProgramPrepValues(ProgramValues& v, const data::Row& row) {
    setProgramDesignee(v, designeeOf(row));
    setProgramPreparer(v, preparerOf(row));
}

DesigneeInfo programDesignee(const ProgramValues& v) {
    return {v.designeeName.trimmed(), v.designeePhone.trimmed(), v.designeePin.trimmed()};
}

PreparerInfo programPreparer(const ProgramValues& v) {
    PreparerInfo p;
    p.name = v.preparerName.trimmed();
    p.firmName = v.preparerFirmName.trimmed();
    p.phone = v.preparerPhone.trimmed();
    p.ein = v.preparerEin.trimmed();
    p.street = v.preparerStreet.trimmed();
    p.city = v.preparerCity.trimmed();
    p.state = v.preparerState.trimmed();
    p.zip = v.preparerZip.trimmed();
    p.ssnOrPtin = v.preparerSsnOrPtin.trimmed();
    // Only "0" means not self-employed, so a blank value reads as true, in line with preparerOf,
    // where only "N" does.
    p.selfEmployed = v.preparerSelfEmployed.trimmed() != QLatin1String("0");
    return p;
}

// Name and PIN must both match the sample; changing either one makes the designee count as
// entered. The phone is not compared.
bool isSampleDesignee(const DesigneeInfo& d) {
    const StarterPrep s = defaultStarterPrep();
    return d.name.trimmed() == s.designeeName && d.pin.trimmed() == s.designeePin;
}

// Firm name and EIN decide together. A changed personal name or address alone still leaves this
// the sample.
bool isSamplePreparer(const PreparerInfo& p) {
    const StarterPrep s = defaultStarterPrep();
    return p.firmName.trimmed() == s.preparerFirmName && p.ein.trimmed() == s.preparerEin;
}

// An update cannot create the row, so its presence is checked first and false tells the caller
// that nothing was written.
bool saveDesignee(data::Database& db, const DesigneeInfo& d) {
    if (!readPrepId(db)) return false;
    data::RowValues row(QStringLiteral("PrepID"));
    row.set(QStringLiteral("TPDesigneeName"), padText(d.name, 20))
        .set(QStringLiteral("TPDesigneePhone"), padText(d.phone, 14))
        .set(QStringLiteral("TPDesigneePIN"), padText(d.pin, 5));
    db.update(row, kFirstRow, {}, QStringLiteral("Saving the third party designee"));
    return true;
}

bool savePreparer(data::Database& db, const PreparerInfo& p) {
    if (!readPrepId(db)) return false;
    data::RowValues row(QStringLiteral("PrepID"));
    // The widths repeat those noted on the PreparerInfo fields; change both together.
    row.set(QStringLiteral("PPrepFirmName"), padText(p.firmName, 40))
        .set(QStringLiteral("PPrepName"), padText(p.name, 30))
        .set(QStringLiteral("PPrepPhone"), padText(p.phone, 14))
        .set(QStringLiteral("PPrepEIN"), padText(p.ein, 9))
        .set(QStringLiteral("PPrepSSN"), padText(p.ssnOrPtin, 9))
        .set(QStringLiteral("PPrepStreet"), padText(p.street, 40))
        .set(QStringLiteral("PPrepCity"), padText(p.city, 25))
        .set(QStringLiteral("PPrepStateCd"), padText(p.state, 2))
        .set(QStringLiteral("PPrepZip"), padText(p.zip, 10))
        .set(QStringLiteral("PPrepSelfYN"), flagText(p.selfEmployed));
    db.update(row, kFirstRow, {}, QStringLiteral("Saving the paid preparer information"));
    return true;
}

// The name is tested as it stands, so pass a trimmed struct such as programDesignee returns.
bool designeeBoxOn(const DesigneeInfo& d) { return !isSampleDesignee(d) && !d.name.isEmpty(); }

// Either name is enough: a firm without a person's name still ticks the box.
bool preparerBoxOn(const PreparerInfo& p) {
    return !isSamplePreparer(p) && !(p.name.isEmpty() && p.firmName.isEmpty());
}

}  // namespace ovaft::returns
