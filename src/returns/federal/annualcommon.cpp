/*
 * Builds the parts the annual returns have in common: the employer heading, the designee, signer
 * and preparer blocks of a new copy, and the JSON of those blocks. startingParties fills the
 * blocks from the program-wide values and the employer, and partiesJson writes them out. The two
 * date functions translate between an invalid QDate in memory and the 1940-01-01 kept in the
 * database.
 */
#include "returns/federal/annualcommon.h"

#include "core/dates.h"
#include "returns/common/preparerid.h"

namespace ovaft::returns {

std::optional<EmployerHeading> readEmployerHeading(data::Database& db, int employer) {
    const auto row = readEmployer(db, employer);
    if (!row) return std::nullopt;
    return employerHeadingOf(*row);
}

ReturnParties startingParties(const ProgramValues& v, const EmployerHeading& er) {
    ReturnParties p;
    // A designee or preparer nobody entered (blank, or the starter sample) leaves its box unticked.
    const DesigneeInfo designee = programDesignee(v);
    const PreparerInfo preparer = programPreparer(v);
    // Filled by position in the order on, name, phone, pin; reordering the members of Designee
    // would swap texts without a compile error. The texts are copied even when the box is off.
    p.designee = {designeeBoxOn(designee), v.designeeName.trimmed(), v.designeePhone.trimmed(),
                  v.designeePin.trimmed()};
    // The signer's box starts on whatever the employer row holds, and the signing date starts as
    // no date.
    p.signer = {true, er.signerName, er.signerTitle, QDate(), er.phone};
    p.preparer.on = preparerBoxOn(preparer);
    p.preparer.firmName = v.preparerFirmName.trimmed();
    p.preparer.name = v.preparerName.trimmed();
    p.preparer.street = v.preparerStreet.trimmed();
    p.preparer.city = v.preparerCity.trimmed();
    p.preparer.state = v.preparerState.trimmed();
    p.preparer.zip = v.preparerZip.trimmed();
    p.preparer.phone = v.preparerPhone.trimmed();
    p.preparer.ein = v.preparerEin.trimmed();
    p.preparer.ssnOrPtin = v.preparerSsnOrPtin.trimmed();
    // Both "Y" and "X" count as self-employed; anything else, blank included, is off.
    p.preparer.selfEmployed = v.preparerSelfEmployed.trimmed() == QLatin1String("Y") ||
                              v.preparerSelfEmployed.trimmed() == QLatin1String("X");
    return p;
}

QDate storedDate(const data::Row& row, const QString& column) {
    const QDate d = row.date(column);
    // Callers can then test isValid() alone, as partiesJson does, without knowing which stored
    // dates mean none.
    return meansNoDate(d) ? QDate() : d;
}

QDate dateToStore(const QDate& d) { return meansNoDate(d) ? QDate(1940, 1, 1) : d; }

JsonFields partiesJson(const ReturnParties& p) {
    JsonFields d;
    d.add(QStringLiteral("on"), p.designee.on).add(QStringLiteral("name"), p.designee.name)
        .add(QStringLiteral("phone"), p.designee.phone).add(QStringLiteral("pin"), p.designee.pin);
    // An invalid date is passed on as an empty text under its key, here and for the preparer
    // below, so formatShortDate is called only with a real date.
    JsonFields s;
    s.add(QStringLiteral("on"), p.signer.on).add(QStringLiteral("name"), p.signer.name)
        .add(QStringLiteral("title"), p.signer.title)
        .add(QStringLiteral("date"), p.signer.date.isValid() ? formatShortDate(p.signer.date) : QString())
        .add(QStringLiteral("phone"), p.signer.phone);
    const PaidPreparer& r = p.preparer;
    JsonFields pp;
    pp.add(QStringLiteral("on"), r.on).add(QStringLiteral("firm_name"), r.firmName).add(QStringLiteral("name"), r.name)
        .add(QStringLiteral("street"), r.street).add(QStringLiteral("city"), r.city).add(QStringLiteral("state"), r.state)
        .add(QStringLiteral("zip"), r.zip)
        .add(QStringLiteral("date"), r.date.isValid() ? formatShortDate(r.date) : QString())
        .add(QStringLiteral("phone"), r.phone).add(QStringLiteral("ein"), r.ein)
        .add(QStringLiteral("ssn_or_ptin"), r.ssnOrPtin).add(QStringLiteral("self_employed"), r.selfEmployed);
    JsonFields out;
    out.add(QStringLiteral("designee"), d).add(QStringLiteral("signer"), s).add(QStringLiteral("paid_preparer"), pp);
    return out;
}

}  // namespace ovaft::returns
