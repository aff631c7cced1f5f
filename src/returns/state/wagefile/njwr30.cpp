/*
 * Converts the New Jersey frame and report rows to fixed-width records, and a stored employer
 * record back to a frame. A frame comes from njDefaults() or njFrameFromRecord(), goes through
 * njFrameProblem(), and is then laid out by buildNjEmployer() and again by buildWr30() as the
 * master record. The builders do not repeat that check, so it has to come first. They return
 * strings without line ends and leave the disk to their callers.
 */
#include "returns/state/wagefile/njwr30.h"

namespace ovaft::wagefile {

QString njEmployerFileName(const QString& taxId) { return QStringLiteral("A") + taxId + QStringLiteral(".txt"); }
QString wr30FileName(const QString& authorization) { return QStringLiteral("MR") + authorization + QStringLiteral(".TXT"); }

// Tax ID 12-3456789 becomes 123456789000, which fills the 12 digits of the ID. The authorization
// starts empty, so njFrameProblem() stops the run until one is entered.
NjFrame njDefaults(const QString& taxId, const QString& name, const QString& street, const QString& city,
                   const QString& state, const QString& zip, const QString& zip4) {
    return {digitsOnly(taxId) + QStringLiteral("000"), name, street, city, state, digitsOnly(zip) + digitsOnly(zip4), {}};
}

NjFrame njFrameFromRecord(const std::string& record) {
    const Record r(njEmployerLayout(), record);
    return {r.text("njId"), r.text("name"), r.text("street"), r.text("city"), r.text("state"), r.text("zip"),
            r.text("authorization")};
}

// "0012" passes as an authorization, while "123", "12a4" and "0000" do not. The tax ID tested is
// the report's own and not the ID typed into the frame.
std::optional<QString> njFrameProblem(const NjFrame& frame, const QString& taxId) {
    const QString auth = frame.authorization.trimmed();
    if (auth.size() != 4 || digitsOnly(auth) != auth || auth == QLatin1String("0000"))
        return QStringLiteral("Authorization Number is required.");
    const QString id = taxId.trimmed();
    if (id.size() != 9 || digitsOnly(id) != id) return QStringLiteral("The tax ID must be 9 digits to write a wage file.");
    return std::nullopt;
}

std::string buildNjEmployer(const NjFrame& f) {
    Record r(njEmployerLayout());
    r.setText("njId", digitsOnly(f.njId).left(12));
    r.setText("name", f.name);
    r.setText("street", f.street);
    r.setText("city", f.city);
    r.setText("state", f.state);
    r.setText("zip", digitsOnly(f.zip));
    r.setText("authorization", digitsOnly(f.authorization).left(4));
    return r.bytes();
}

namespace {
// Negative amounts are refused before the split, because the remainder would be negative too.
// 1234.565 rounds to 123457 cents and is stored as 1234 and 57; false also reports a number that
// setNumber() would not take.
bool putDollarsAndCents(Record& r, Money amount) {
    if (amount.isNegative()) return false;
    const long long cents = amount.roundedHalfAwayFromZero(2).cents();
    return r.setNumber("dollars", cents / 100) && r.setNumber("cents", cents % 100);
}
}  // namespace

Built buildWr30(const NjFrame& f, const NjReport& report) {
    Built out;
    Money total;
    std::vector<std::string> rows;
    for (const NjRow& row : report.rows) {
        Record b(wr30EmployeeLayout());
        b.setText("ssn", digitsOnly(row.ssn).left(9));
        b.setText("name", row.name);
        // Built only because amountMessage() takes this type; it never reaches the file.
        const IcesaEmployee named{row.ssn, row.last, row.first, {}, row.wages, {}};
        if (!putDollarsAndCents(b, row.wages)) return {{}, amountMessage(named, row.wages)};
        // The report keeps tenths of a week; the file takes whole weeks worked.
        if (!b.setNumber("weeks", row.weeksTenths / 10))
            return {{}, QStringLiteral("The wage file was not written: the weeks worked of ") + row.last.trimmed() +
                            QStringLiteral(", ") + row.first.trimmed() + QStringLiteral(" (SSN ") + row.ssn +
                            QStringLiteral(") are ") + QString::number(row.weeksTenths / 10) +
                            QStringLiteral(", which the file cannot hold.")};
        // Adds the rounded amounts, so the master total equals the sum of the cents in the B
        // records, which the file check compares. Two rows of 10.005 give 20.02, where the
        // unrounded sum would be 20.01.
        total += row.wages.roundedHalfAwayFromZero(2);
        rows.push_back(b.bytes());
    }
    // The master record leads the file but is built last, since it carries the row count and the
    // total.
    Record m(wr30MasterLayout());
    m.setText("njId", digitsOnly(f.njId).left(12));
    m.setText("name", f.name);
    m.setText("street", f.street);
    m.setText("city", f.city);
    m.setText("state", f.state);
    m.setText("zip", digitsOnly(f.zip));
    // Quarter 5 is written as 1. The year digit comes from the end of the report date, so 03/31/25
    // gives 5.
    m.setNumber("quarter", report.quarter == 5 ? 1 : report.quarter);
    m.setText("yearDigit", digitsOnly(report.reportDate.right(1)));
    const QString tooLarge = QStringLiteral("The wage file was not written: the totals are too large for the file.");
    if (!m.setNumber("rows", static_cast<long long>(rows.size())) || !putDollarsAndCents(m, total)) return {{}, tooLarge};
    m.setText("taxId", digitsOnly(report.taxId));
    m.setText("authorization", digitsOnly(f.authorization).left(4));
    out.records.push_back(m.bytes());
    out.records.insert(out.records.end(), rows.begin(), rows.end());
    return out;
}

QString njCompletionMessage(const QString& authorization) {
    return QStringLiteral("Create of external media file is complete.  The file name is MR") + authorization +
           QStringLiteral(".txt and it has today's date. The file is in the current (OVAFT) directory. Please copy it to a "
                          "backup diskette or to a history folder before proceding.  You can use this step to copy the file "
                          "[either as the first file, or add it as an additional file] to a set of consolidated WR30 files "
                          "that you can later forward to the state. ");
}

}  // namespace ovaft::wagefile
