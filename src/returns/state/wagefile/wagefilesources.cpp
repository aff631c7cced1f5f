/*
 * Gathers what the wage file steps start from, in two stages. The functions ending in Values turn
 * an employer and its quarterly figures into rows, amounts and default frames of name and address.
 * The ones beginning with start then read the side file in the folder and, where it can be used,
 * put its frame in place of the default. The read result is returned beside the frame, so the
 * caller can tell a failed open from a missing file.
 */
#include "returns/state/wagefile/wagefilesources.h"

#include "returns/common/starterprep.h"

namespace ovaft::wagefile {

namespace {
// Quarter 5 is the one that belongs to the year after the tax year.
QString yearOf(int quarter, const ProgramValues& v) { return (quarter == 5 ? v.nextYear : v.taxYear).trimmed(); }

IcesaEmployer genericEmployer(Variant variant, const state::GenericReport& report, const ReceivedEmployer& r,
                              const QString& reportDate) {
    IcesaEmployer e;
    e.variant = variant;
    e.taxId = r.taxId.trimmed();
    e.quarter = report.quarter.quarter;
    e.year = report.quarter.year;
    e.reportDate = reportDate.trimmed();
    e.frame = {r.taxId.trimmed(), r.name.trimmed(), r.street.trimmed(), r.city.trimmed(), r.state.trimmed(),
               r.zip.trimmed(), r.zip4.trimmed()};
    // The middle name is cut to one letter because the S record has one column for it. The last
    // value, which texasValues fills with taxable wages, stays at its default; the MA layout has
    // no such field.
    for (const state::GenericRow& row : report.rows)
        e.rows.push_back({row.ssn, row.parts.last, row.parts.first, row.parts.middle.left(1), row.totalWages, {}});
    return e;
}
}  // namespace

// The transmitter defaults stay empty for MA, so without a side file the transmitter frame starts
// out blank.
WageFileDialogValues massachusettsValues(const state::GenericReport& report, const ReceivedEmployer& received,
                                         const QString& reportDate) {
    WageFileDialogValues v;
    v.kind = WageFileKind::MA;
    v.employer = genericEmployer(Variant::MA, report, received, reportDate);
    return v;
}

WageFileDialogValues newJerseyValues(const state::GenericReport& report, const ReceivedEmployer& r,
                                     const QString& reportDate) {
    WageFileDialogValues v;
    v.kind = WageFileKind::NJ;
    v.nj.taxId = r.taxId.trimmed();
    v.nj.quarter = report.quarter.quarter;
    v.nj.reportDate = reportDate.trimmed();
    // Both the whole name and its parts are passed on, and `weeksTenths` goes through unconverted.
    for (const state::GenericRow& row : report.rows)
        v.nj.rows.push_back({row.ssn, row.name, row.parts.last, row.parts.first, row.totalWages, row.weeksTenths});
    v.njDefaults = njDefaults(r.taxId.trimmed(), r.name.trimmed(), r.street.trimmed(), r.city.trimmed(), r.state.trimmed(),
                              r.zip.trimmed(), r.zip4.trimmed());
    return v;
}

// The rate, months and county come from `c3`, which the caller may have changed after the
// computation; the employee rows come straight from the computation.
WageFileDialogValues texasValues(const state::StateEmployer& er, const state::TexasC3& c3,
                                 const state::StateComputation& computation, int quarter, const ProgramValues& values) {
    WageFileDialogValues v;
    v.kind = WageFileKind::TX;
    IcesaEmployer& e = v.employer;
    e.variant = Variant::TX;
    e.taxId = er.tid.trimmed();
    e.quarter = quarter;
    e.year = yearOf(quarter, values);
    e.reportDate = values.quarterEndShort[static_cast<size_t>(quarter - 1)];
    e.account = er.stuicId.trimmed();
    e.taxArea = er.taxArea.trimmed();
    e.rateText = texasRateText(c3.rate);
    e.month1 = c3.months[0];
    e.month2 = c3.months[1];
    e.month3 = c3.months[2];
    // `mostCounty` is an index into the county list, and a negative one means no county and gives
    // an empty code.
    e.countyCode = c3.mostCounty >= 0 ? state::countyCode(state::texasCounties().at(c3.mostCounty)) : QString();
    // Text that is not a whole number becomes 0.
    e.outsideCounty = c3.outsideCounty.trimmed().toLongLong();
    e.frame = {er.tid.trimmed(), er.n1.trimmed(), er.str.trimmed(), er.city.trimmed(), er.state.trimmed(),
               er.zip.trimmed(), er.zip4.trimmed()};
    for (const state::EmployeeRow& row : computation.rows)
        e.rows.push_back({row.ssn, row.lastName, row.firstName, row.middleInitial.left(1), row.quarterWages, row.rowTaxable});
    // Without a transmitter file the employer's own name and address stand in for the transmitter.
    // The first value and the last three have no source here and stay empty.
    v.transmitterDefaults = {{}, e.frame.name, e.frame.street, e.frame.city, e.frame.state, e.frame.zip, e.frame.zip4,
                             {}, {}, {}};
    return v;
}

// The firm's name is used for both the name and the contact. Without a row the result is empty,
// which startTransmitter reports as a missing preparer.
std::optional<TransmitterFrame> transmitterFromPrepId(data::Database& db) {
    const auto row = returns::readOrStartPrepId(db, returns::StarterRow::Preparer, returns::readStarterPrep());
    if (!row) return std::nullopt;
    const auto t = [&](const char* column) { return row->text(QString::fromLatin1(column)).trimmed(); };
    TransmitterFrame f;
    f.ein = t("PPrepEIN");
    f.name = t("PPrepFirmName");
    f.contact = t("PPrepFirmName");
    f.street = t("PPrepStreet");
    f.city = t("PPrepCity");
    f.state = t("PPrepStateCd");
    f.zip = t("PPrepZip");
    f.phone = t("PPrepPhone");
    return f;
}

TransmitterStart startTransmitter(const WageFileDialogValues& values, const fs::path& folder) {
    const Variant v = values.employer.variant;
    TransmitterStart out{readSide(folder / transmitterFileName(v).toStdString(), kIcesaLength), values.transmitterDefaults};
    // Covers a missing file as well as a failed open: the defaults stay in the frame, and the
    // caller decides by the status whether to go on.
    if (out.read.status != ReadOk) return out;
    out.frame = transmitterFromRecord(out.read.record);
    // A Texas file that was read but has no name is replaced by the preparer from the database.
    // The defaults are not used in this case, because the record has already overwritten them.
    if (v == Variant::TX && out.frame.name.isEmpty()) {
        std::optional<TransmitterFrame> preparer;
        // A database error leaves `preparer` empty, so it ends in `prepIdMissing` just like a
        // missing row, and the frame keeps what the file held.
        try {
            data::Database db = data::Database::open(values.databasePath);
            preparer = transmitterFromPrepId(db);
        } catch (const data::DbError&) {
        }
        if (preparer) out.frame = *preparer;
        else out.prepIdMissing = true;
    }
    return out;
}

EmployerStart startEmployer(const WageFileDialogValues& values, const fs::path& folder) {
    const IcesaEmployer& e = values.employer;
    EmployerStart out{readSide(folder / sideFileName(e.variant, e.taxId).toStdString(), kIcesaLength), e.frame};
    if (out.read.status == ReadOk) {
        const EmployerFrame fromFile = employerFrameFromRecord(out.read.record);
        // Texas takes the side file only when it has a street.
        if (e.variant == Variant::MA || !fromFile.street.isEmpty()) out.frame = fromFile;
    }
    // The tax ID is set last, whichever source the frame came from, so an ID inside the side file
    // can't differ from the employer whose ID picked that file.
    out.frame.ein = e.taxId;
    return out;
}

// Any record that was read replaces the defaults, with no test for blank fields as Texas has. The
// authorization number can thus still be blank, and runWageFileCommand fills it afterwards.
NjStart startNewJersey(const WageFileDialogValues& values, const fs::path& folder) {
    NjStart out{readSide(folder / njEmployerFileName(values.nj.taxId).toStdString(), kNjEmployerLength), values.njDefaults};
    if (out.read.status == ReadOk) out.frame = njFrameFromRecord(out.read.record);
    return out;
}

}  // namespace ovaft::wagefile
