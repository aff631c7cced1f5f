/*
 * Writes fixed-width record files through a temporary file that takes the final name only after it
 * was read back and passed a check. checkFile() splits the bytes and tests line ends, characters
 * and record length; Checker then walks the records in file order and compares constants, digits
 * and totals. Its field access relies on the length test having passed. readRecords() is the
 * lenient counterpart: it pads or cuts the lines it finds, so it can also load files that the
 * check would refuse.
 */
#include "returns/state/wagefile/wagefilecheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace ovaft::wagefile {

namespace fs = std::filesystem;

QString faultMessage(const QString& fileName, const Fault& fault) {
    return QStringLiteral("The file ") + fileName + QStringLiteral(" was not written: record ") +
           QString::number(fault.record) + QStringLiteral(", positions ") + QString::number(fault.from) + u'-' +
           QString::number(fault.to) + QStringLiteral(": ") + fault.what + u'.';
}

namespace {

// Lengths leave out the CR LF, so a record takes two bytes more on disk. The default covers the
// transmitter, side and quarterly files, which share one length.
int lengthOf(FileType type) {
    switch (type.kind) {
    case FileKind::NjEmployer: return kNjEmployerLength;
    case FileKind::Wr30: return kWr30Length;
    default: return kIcesaLength;
    }
}

Fault at(int record, const Field& f, QString what) { return {record, f.start, f.end(), std::move(what)}; }

// Constants and digits of one record against its table.
std::optional<Fault> checkFields(std::string_view rec, const RecordLayout& layout, int n) {
    // Positions in the layouts count from 1 and string offsets from 0, hence the minus one. The
    // record must already have its full length, because substr() throws when the start lies past
    // the end.
    for (const Field& f : layout.fields) {
        const std::string_view cell = rec.substr(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length));
        const auto shown = [&] { return QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size())); };
        if (f.kind == FieldKind::Constant) {
            if (cell != f.constant)
                return at(n, f, QStringLiteral("\"%1\" where \"%2\" belongs").arg(shown(), QString::fromLatin1(f.constant)));
        } else if (f.kind == FieldKind::Number || f.kind == FieldKind::Amount) {
            // Blanks fail as well, so a zero has to be written out in digits. Fields of other
            // kinds pass through here without a test.
            for (char ch : cell)
                if (ch < '0' || ch > '9')
                    return at(n, f, QStringLiteral("the %1 holds \"%2\", not digits only").arg(QString::fromLatin1(f.name), shown()));
        }
    }
    return std::nullopt;
}

// For records that passed checkFields(), since an unreadable number would count as 0 here. The
// field name must exist in the layout, as the pointer is used directly.
long long num(std::string_view rec, const RecordLayout& layout, const char* field) {
    const Field* f = layout.field(field);
    return readDigits(rec, f->start, f->length).value_or(0);
}

// "expected" is the sum over the records and "found" is what the total record states. Both are
// plain numbers, so swapping them would compile and turn the message around.
Fault mismatch(int n, const RecordLayout& layout, const char* field, const char* what, long long expected, long long found) {
    return at(n, *layout.field(field), QStringLiteral("the %1 is %2, the records add up to %3").arg(QString::fromLatin1(what)).arg(found).arg(expected));
}

// The Texas tax due: the rate written in the record times its taxable wages.
std::optional<long long> texasTaxDueCents(std::string_view t) {
    // The rate sits at positions 82 to 87. With ".02457" and taxable wages of 1234.50 the product
    // is 30.331665, so 3033 cents are due. Text that is no number gives an empty result, which
    // group() reports as its own fault.
    const auto rate = Rate::parse(QString::fromLatin1(t.substr(81, 6).data(), 6).trimmed());
    if (!rate) return std::nullopt;
    return (Money::fromCents(num(t, totalLayout(Variant::TX), "taxable")) * *rate).roundedHalfUp(2).cents();
}

// Makes one forward pass with pos_ as the cursor, and its totals only grow, so an object serves
// for a single run(). The records are views into the caller's bytes, which must live as long as
// the checker.
class Checker {
public:
    Checker(std::vector<std::string_view> records, FileType type) : recs_(std::move(records)), type_(type) {}

    std::optional<Fault> run() {
        switch (type_.kind) {
        case FileKind::Transmitter:
            if (auto f = expect('A', transmitterLayout(type_.variant))) return f;
            return end();
        case FileKind::Side:
            if (auto f = group()) return f;
            return end();
        case FileKind::Quarterly: return quarterly();
        case FileKind::NjEmployer:
            if (auto f = expect('A', njEmployerLayout())) return f;
            return end();
        case FileKind::Wr30: return wr30();
        }
        return std::nullopt;
    }

private:
    // Returns a zero character past the last record, which ends the loops over S, E and B records
    // without a separate bounds test. Reading the first character needs records that are not
    // empty, which the length test in checkFile() ensures.
    char peek() const { return pos_ < recs_.size() ? recs_[pos_][0] : '\0'; }
    int number() const { return static_cast<int>(pos_) + 1; }

    // The cursor moves only when the record has the right letter and valid fields. Callers
    // therefore find the record just accepted at pos_ - 1.
    std::optional<Fault> expect(char kind, const RecordLayout& layout) {
        if (pos_ >= recs_.size())
            return Fault{number(), 1, 1, QStringLiteral("the file ends where a %1 record belongs").arg(QChar(kind))};
        if (recs_[pos_][0] != kind)
            return Fault{number(), 1, 1, QStringLiteral("a %1 record where a %2 record belongs").arg(QChar(recs_[pos_][0])).arg(QChar(kind))};
        if (auto f = checkFields(recs_[pos_], layout, number())) return f;
        ++pos_;
        return std::nullopt;
    }

    std::optional<Fault> end() {
        if (pos_ < recs_.size()) return Fault{number(), 1, 1, QStringLiteral("a record after the last one")};
        return std::nullopt;
    }

    // E, its S records and their T.
    std::optional<Fault> group() {
        const Variant v = type_.variant;
        if (auto f = expect('E', employerLayout(v))) return f;
        // Amounts are added up as whole numbers, as they stand in the digits, so the comparison
        // with the T record is exact.
        long long count = 0, wages = 0, taxable = 0;
        const RecordLayout& sl = employeeLayout(v);
        const Field* sw = sl.field("wages");
        // Massachusetts has no taxable wages to add up, so the pointer stays null and the loop
        // skips that sum.
        const Field* st = v == Variant::TX ? sl.field("taxable") : nullptr;
        while (peek() == 'S') {
            if (auto f = expect('S', sl)) return f;
            const std::string_view s = recs_[pos_ - 1];
            ++count;
            wages += readDigits(s, sw->start, sw->length).value_or(0);
            if (st) taxable += readDigits(s, st->start, st->length).value_or(0);
        }
        const RecordLayout& tl = totalLayout(v);
        if (auto f = expect('T', tl)) return f;
        const std::string_view t = recs_[pos_ - 1];
        // The cursor already stands after the T record, so one is taken off to name the T record
        // in a fault.
        const int n = number() - 1;
        const auto tn = [&](const char* field) { return num(t, tl, field); };
        if (tn("employees") != count) return mismatch(n, tl, "employees", "number of employees", count, tn("employees"));
        if (tn("wages") != wages) return mismatch(n, tl, "wages", "total of the wages", wages, tn("wages"));
        if (v == Variant::TX) {
            if (tn("taxable") != taxable) return mismatch(n, tl, "taxable", "total of the taxable wages", taxable, tn("taxable"));
            const auto due = texasTaxDueCents(t);
            if (!due)
                return at(n, *tl.field("rate"), QStringLiteral("the rate \"%1\" is not a number").arg(QString::fromLatin1(t.substr(81, 6).data(), 6)));
            if (*due != tn("taxDue")) return mismatch(n, tl, "taxDue", "tax due", *due, tn("taxDue"));
        }
        // Added only once the group agrees with its own T record. A wrong group is thus reported
        // at its T record and not later as a bad file total in F.
        employees_ += count;
        wages_ += wages;
        taxable_ += taxable;
        ++employers_;
        return std::nullopt;
    }

    std::optional<Fault> quarterly() {
        const Variant v = type_.variant;
        if (auto f = expect('A', transmitterLayout(v))) return f;
        if (v == Variant::TX)
            if (auto f = expect('B', authorizationLayout())) return f;
        // No group at all is accepted too; F must then state zero employees, employers and wages.
        while (peek() == 'E')
            if (auto f = group()) return f;
        if (auto f = expect('F', finalLayout(v))) return f;
        const RecordLayout& fl = finalLayout(v);
        const std::string_view fr = recs_[pos_ - 1];
        const auto fn = [&](const char* field) { return num(fr, fl, field); };
        const int n = number() - 1;
        if (fn("employees") != employees_) return mismatch(n, fl, "employees", "number of employees", employees_, fn("employees"));
        if (fn("employers") != employers_) return mismatch(n, fl, "employers", "number of employers", employers_, fn("employers"));
        if (fn("wages") != wages_) return mismatch(n, fl, "wages", "total of the wages", wages_, fn("wages"));
        if (v == Variant::TX && fn("taxable") != taxable_)
            return mismatch(n, fl, "taxable", "total of the taxable wages", taxable_, fn("taxable"));
        return end();
    }

    // The totals stand in the first record, so the comparison has to wait until the B records have
    // been added up. end() comes before it, so a foreign record is reported as such and not as a
    // wrong total.
    std::optional<Fault> wr30() {
        if (auto f = expect('M', wr30MasterLayout())) return f;
        long long rows = 0, cents = 0;
        while (peek() == 'B') {
            if (auto f = expect('B', wr30EmployeeLayout())) return f;
            const std::string_view b = recs_[pos_ - 1];
            ++rows;
            // Dollars and cents are separate fields: 1234 and 57 count as 123457 cents.
            cents += num(b, wr30EmployeeLayout(), "dollars") * 100 + num(b, wr30EmployeeLayout(), "cents");
        }
        if (auto f = end()) return f;
        const RecordLayout& ml = wr30MasterLayout();
        const std::string_view m = recs_[0];
        if (num(m, ml, "rows") != rows) return mismatch(1, ml, "rows", "number of wage rows", rows, num(m, ml, "rows"));
        const long long total = num(m, ml, "dollars") * 100 + num(m, ml, "cents");
        if (total != cents)
            return Fault{1, 129, 142, QStringLiteral("the total wages are %1 cents, the records add up to %2").arg(total).arg(cents)};
        return std::nullopt;
    }

    std::vector<std::string_view> recs_;
    FileType type_;
    size_t pos_ = 0;
    long long employees_ = 0, wages_ = 0, taxable_ = 0, employers_ = 0;
};

}  // namespace

// Returns the first fault found, or nothing when the file holds up. The raw tests come before the
// content because Checker cuts fields at fixed offsets; a file without records is a fault as well.
std::optional<Fault> checkFile(const std::string& bytes, FileType type) {
    const int length = lengthOf(type);
    const std::string_view all(bytes);
    std::vector<std::string_view> records;
    records.reserve(bytes.size() / static_cast<size_t>(length + 2) + 1);
    size_t start = 0;
    while (start < bytes.size()) {
        const int n = static_cast<int>(records.size()) + 1;
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            const int got = static_cast<int>(bytes.size() - start);
            return Fault{n, 1, got, QStringLiteral("the record does not end in CR LF")};
        }
        // The test for an empty line comes first: there, the byte before the line feed belongs to
        // the previous record, or lies before the start of the text.
        if (lf == start || bytes[lf - 1] != '\r') {
            const int p = static_cast<int>(lf - start) + 1;
            return Fault{n, p, p, QStringLiteral("a line feed without its carriage return")};
        }
        const std::string_view rec = all.substr(start, lf - 1 - start);
        for (size_t i = 0; i < rec.size(); ++i) {
            // Where char is signed, bytes above 0x7f would be negative; the cast lets the message
            // show them as 128 to 255. Tabs and stray carriage returns inside a record fail the
            // range test as well.
            const auto ch = static_cast<unsigned char>(rec[i]);
            if (ch < 0x20 || ch > 0x7e) {
                const int p = static_cast<int>(i) + 1;
                return Fault{n, p, p, QStringLiteral("byte %1 is not a printable ASCII character").arg(ch)};
            }
        }
        if (static_cast<int>(rec.size()) != length) {
            const int got = static_cast<int>(rec.size());
            return Fault{n, 1, got, QStringLiteral("the record is %1 characters long, not %2").arg(got).arg(length)};
        }
        records.push_back(rec);
        start = lf + 1;
    }
    if (records.empty()) return Fault{1, 1, 1, QStringLiteral("the file holds no record")};
    return Checker(std::move(records), type).run();
}

// The order of the tests decides the status: a missing parent folder gives InvalidPath, a missing
// file FileMissing, a directory or an unreadable file OpenFailed, and an empty file NoRecord.
// Passing an error code keeps the file queries from throwing.
FirstRecord readFirstRecord(const fs::path& path, int length) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    if (path.filename().empty() || (!parent.empty() && !fs::is_directory(parent, ec))) return {InvalidPath, {}};
    if (!fs::exists(path, ec)) return {FileMissing, {}};
    if (!fs::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) return {OpenFailed, {}};
    const auto all = readRecords(path, length);
    if (all.empty()) return {NoRecord, {}};
    return {ReadOk, all.front()};
}

namespace {
// Missing, unreadable and empty files all come back as an empty string. A caller that must tell
// them apart has to test first, as readFirstRecord() does.
std::string readBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes that were really read, in case the file was shorter than its reported
    // size.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}
}  // namespace

// Carriage returns are dropped wherever they stand, and each line is brought to the given length:
// with length 5, "AB" becomes "AB" and three blanks, while "ABCDEFG" becomes "ABCDE". An empty
// line turns into a record of blanks.
std::vector<std::string> readRecords(const fs::path& path, int length) {
    const std::string bytes = readBytes(path);
    std::vector<std::string> out;
    out.reserve(bytes.size() / static_cast<size_t>(length + 2) + 1);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        // A last line without a line feed still counts; start then moves past the end and the loop
        // stops.
        if (lf == std::string::npos) lf = bytes.size();
        std::string line = bytes.substr(start, lf - start);
        std::erase(line, '\r');
        line.resize(static_cast<size_t>(length), ' ');
        out.push_back(std::move(line));
        start = lf + 1;
    }
    return out;
}

namespace {
// The temporary file lies in the target's own folder, so the later rename does not have to cross
// file systems. Q1QTRWAGE.txt is first written as .Q1QTRWAGE.txt.part.
fs::path temporaryBeside(const fs::path& path) {
    return path.parent_path() / (QStringLiteral(".%1.part").arg(QString::fromStdString(path.filename().string())).toStdString());
}

QString nameOf(const fs::path& path) { return QString::fromStdString(path.filename().string()); }

}  // namespace

// An existing file at the path stays as it was until the final rename, and the failure paths
// remove the temporary file. A write failure gives the record as an index from 0, unlike a Fault,
// which counts from 1; a refusal gives -1 and a message.
WriteResult writeRecordFile(const fs::path& path, FileType type, const std::vector<std::string>& records,
                            const WriteOptions& options) {
    const fs::path temp = temporaryBeside(path);
    std::error_code ec;
    WriteResult result;
    // Binary mode matters on Windows, where text mode would turn each CR LF into CR CR LF.
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return {WriteResult::WriteFailed, 0, {}};
    // One buffer, one write; a short write names the record it stopped in.
    std::string buffer;
    std::vector<size_t> ends;
    ends.reserve(records.size());
    for (const std::string& r : records) {
        buffer += r;
        buffer += "\r\n";
        ends.push_back(buffer.size());
    }
    size_t wanted = buffer.size();
    // Cuts the write short on purpose: 0 writes nothing, 2 writes the first two records, and a
    // negative value turns this off.
    if (options.failAtRecord >= 0 && options.failAtRecord < static_cast<int>(ends.size()))
        wanted = options.failAtRecord == 0 ? 0 : ends[static_cast<size_t>(options.failAtRecord - 1)];
    const size_t written = std::fwrite(buffer.data(), 1, wanted, out);
    // Compared with the whole buffer and not with "wanted", so a write cut short by the option
    // takes the same path as a real failure.
    if (written != buffer.size()) {
        std::fclose(out);
        fs::remove(temp, ec);
        // Counts the records that were written in full, which is also the index of the one where
        // it stopped. With ends at 12, 24 and 36, both 24 and 30 bytes give 2.
        const auto stopped = std::upper_bound(ends.begin(), ends.end(), written) - ends.begin();
        return {WriteResult::WriteFailed, static_cast<int>(stopped), {}};
    }
    // Buffered data may fail to reach the disk only now, for example when it is full. fclose()
    // stands first in the condition below so that it runs even after a failed flush.
    const bool flushed = std::fflush(out) == 0;
    if (std::fclose(out) != 0 || !flushed) {
        fs::remove(temp, ec);
        return {WriteResult::WriteFailed, static_cast<int>(records.size()) - 1, {}};
    }
    // Checks the bytes read back from the temporary file and not the buffer, so damage on the way
    // to the disk is noticed before the old file is replaced.
    if (const auto fault = checkFile(readBytes(temp), type)) {
        fs::remove(temp, ec);
        return {WriteResult::Refused, -1, faultMessage(nameOf(path), *fault)};
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return {WriteResult::WriteFailed, static_cast<int>(records.size()) - 1, {}};
    }
    return result;
}

// The source is read in full before the target is opened. A missing or empty source yields no
// records, which the check refuses, so an existing target is kept.
WriteResult copyRecordFile(const fs::path& source, const fs::path& target, FileType type, int length) {
    return writeRecordFile(target, type, readRecords(source, length));
}

}  // namespace ovaft::wagefile
