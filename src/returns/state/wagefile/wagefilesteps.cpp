/*
 * Carries out the steps that produce the wage files: each writing step turns frame or report
 * values into fixed-length records, puts them into a file in the working folder and answers with a
 * StepResult whose message stays empty on success. The folder is the only state the steps share.
 * For the quarterly file the side file has to be on disk first, because the merge reads the
 * employer's records from there and takes only the transmitter record as an argument. The copy
 * steps work on the finished file.
 */
#include "returns/state/wagefile/wagefilesteps.h"

namespace ovaft::wagefile {

namespace {
fs::path in(const fs::path& folder, const QString& name) { return folder / name.toStdString(); }

const QString kATextFailed = QStringLiteral("AText update failed!");
const QString kEmployerFailed = QStringLiteral("EmployeR update failed!");
const QString kEmployeeFailed = QStringLiteral("Employee update failed!");
const QString kWriteError = QStringLiteral("WRITE ERROR!");

// Refused brings its own text, while WriteFailed is put into words by the step's function, given
// the index of the failed record. Any other outcome yields an empty message, which
// StepResult::ok() takes as success.
QString messageOf(const WriteResult& w, const std::function<QString(int)>& failed) {
    if (w.outcome == WriteResult::Refused) return w.message;
    if (w.outcome == WriteResult::WriteFailed) return failed(w.failedRecord);
    return {};
}
}  // namespace

// A status other than the three below leaves the message empty, even when no record was found, so
// callers have to look at the status as well.
SideRead readSide(const fs::path& file, int length) {
    const FirstRecord first = readFirstRecord(file, length);
    SideRead out{first.status, first.record, {}};
    if (first.status == FileMissing) out.message = QStringLiteral("File not found!");
    if (first.status == InvalidPath) out.message = QStringLiteral("Invalid Path");
    if (first.status == OpenFailed) out.message = QStringLiteral("initial Open failed!");
    return out;
}

StepResult writeTransmitter(const fs::path& folder, Variant v, const TransmitterFrame& frame, const QString& year,
                            const QDate& today, const WriteOptions& options) {
    const std::string record = buildTransmitter(v, frame, year, today);
    const WriteResult w =
        writeRecordFile(in(folder, transmitterFileName(v)), {FileKind::Transmitter, v}, {record}, options);
    // The record is handed back even when the write fails, so ok() has to be checked before it is
    // used.
    return {messageOf(w, [](int) { return kATextFailed; }), record};
}

StepResult writeEmployerSide(const fs::path& folder, const IcesaEmployer& employer, const WriteOptions& options) {
    const Built built = buildEmployerRecords(employer);
    if (!built.ok()) return {built.error, {}};
    const WriteResult w = writeRecordFile(in(folder, sideFileName(employer.variant, employer.taxId)),
                                          {FileKind::Side, employer.variant}, built.records, options);
    // Record 0 is the employer's; a failure at index 3, say, gives the employee text.
    return {messageOf(w, [](int record) { return record == 0 ? kEmployerFailed : kEmployeeFailed; }), {}};
}

Survey surveyFolder(const fs::path& folder, int quarter, const QString& taxId) {
    return surveyQuarterly(readRecords(in(folder, quarterlyFileName(quarter)), kIcesaLength), taxId);
}

StepResult writeQuarterlyFile(const fs::path& folder, Variant v, int quarter, const std::string& transmitter,
                              bool startAfresh, const QString& taxId, const WriteOptions& options) {
    const fs::path file = in(folder, quarterlyFileName(quarter));
    // Starting afresh ignores what the quarterly file holds; otherwise its records are read before
    // the same path is written below.
    const auto existing = startAfresh ? std::vector<std::string>{} : readRecords(file, kIcesaLength);
    // The name depends on variant and tax ID, so both must match those given to writeEmployerSide.
    const auto side = readRecords(in(folder, sideFileName(v, taxId)), kIcesaLength);
    const Built merged = mergeQuarterly(v, transmitter, existing, startAfresh, side, taxId);
    if (!merged.ok()) return {merged.error, {}};
    const WriteResult w = writeRecordFile(file, {FileKind::Quarterly, v}, merged.records, options);
    return {messageOf(w, [](int) { return kWriteError; }), {}};
}

namespace {
// weakly_canonical also resolves a path whose last parts do not exist yet, as with a new copy
// target. A path that cannot be resolved counts as different.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}
}  // namespace

StepResult copyQuarterlyFile(const fs::path& folder, Variant v, int quarter, const fs::path& target) {
    const fs::path source = in(folder, quarterlyFileName(quarter));
    if (sameFile(source, target)) return {QStringLiteral("Choose another name: this is the quarterly file itself."), {}};
    const WriteResult w = copyRecordFile(source, target, {FileKind::Quarterly, v}, kIcesaLength);
    return {messageOf(w, [](int) { return kEmployeeFailed; }), {}};
}

StepResult writeNjEmployerFile(const fs::path& folder, const NjFrame& frame, const QString& taxId,
                               const WriteOptions& options) {
    if (const auto problem = njFrameProblem(frame, taxId)) return {*problem, {}};
    const std::string record = buildNjEmployer(frame);
    const WriteResult w = writeRecordFile(in(folder, njEmployerFileName(taxId)), {FileKind::NjEmployer}, {record}, options);
    return {messageOf(w, [](int) { return kATextFailed; }), record};
}

StepResult writeWr30File(const fs::path& folder, const NjFrame& frame, const NjReport& report,
                         const WriteOptions& options) {
    if (const auto problem = njFrameProblem(frame, report.taxId)) return {*problem, {}};
    const Built built = buildWr30(frame, report);
    if (!built.ok()) return {built.error, {}};
    // The authorization is trimmed for the file name here, whereas copyWr30File uses it as given.
    const WriteResult w = writeRecordFile(in(folder, wr30FileName(frame.authorization.trimmed())), {FileKind::Wr30},
                                          built.records, options);
    return {messageOf(w, [](int record) { return record == 0 ? kEmployerFailed : kEmployeeFailed; }), {}};
}

StepResult copyWr30File(const fs::path& folder, const QString& authorization, const fs::path& target) {
    const fs::path source = in(folder, wr30FileName(authorization));
    if (sameFile(source, target)) return {QStringLiteral("Choose another name: this is the wage file itself."), {}};
    const WriteResult w = copyRecordFile(source, target, {FileKind::Wr30}, kWr30Length);
    return {messageOf(w, [](int record) { return record == 0 ? kEmployerFailed : kEmployeeFailed; }), {}};
}

}  // namespace ovaft::wagefile
