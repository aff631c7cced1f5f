#include "returns/state/wagefile/wagefilecheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ovaft::wagefile {

namespace fs = std::filesystem;

QString faultMessage(const QString& fileName, const Fault& fault) {
    return QStringLiteral("The file ") + fileName + QStringLiteral(" was not written: record ") +
           QString::number(fault.record) + QStringLiteral(", positions ") + QString::number(fault.from) + u'-' +
           QString::number(fault.to) + QStringLiteral(": ") + fault.what + u'.';
}

namespace {

int lengthOf(FileType type) {
    switch (type.kind) {
    case FileKind::NjEmployer: return kNjEmployerLength;
    case FileKind::Wr30: return kWr30Length;
    default: return kIcesaLength;
    }
}

Fault at(int record, const Field& f, QString what) { return {record, f.start, f.end(), std::move(what)}; }

// Constants and digits of one record against its table.
std::optional<Fault> checkFields(const std::string& rec, const RecordLayout& layout, int n) {
    for (const Field& f : layout.fields) {
        const std::string cell = rec.substr(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length));
        if (f.kind == FieldKind::Constant) {
            if (cell != f.constant)
                return at(n, f, QStringLiteral("\"%1\" where \"%2\" belongs").arg(QString::fromLatin1(cell), QString::fromLatin1(f.constant)));
        } else if (f.kind == FieldKind::Number || f.kind == FieldKind::Amount) {
            for (char ch : cell)
                if (ch < '0' || ch > '9')
                    return at(n, f, QStringLiteral("the %1 holds \"%2\", not digits only").arg(QString::fromLatin1(f.name), QString::fromLatin1(cell)));
        }
    }
    return std::nullopt;
}

long long num(const Record& r, const char* field) { return r.number(field).value_or(0); }

Fault mismatch(int n, const RecordLayout& layout, const char* field, const char* what, long long expected, long long found) {
    return at(n, *layout.field(field), QStringLiteral("the %1 is %2, the records add up to %3").arg(QString::fromLatin1(what)).arg(found).arg(expected));
}

// The Texas tax due: the rate written in the record times its taxable wages.
std::optional<long long> texasTaxDueCents(const Record& t) {
    const auto rate = Rate::parse(t.text("rate"));
    if (!rate) return std::nullopt;
    return (Money::fromCents(num(t, "taxable")) * *rate).roundedHalfUp(2).cents();
}

class Checker {
public:
    Checker(std::vector<std::string> records, FileType type) : recs_(std::move(records)), type_(type) {}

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
    char peek() const { return pos_ < recs_.size() ? recs_[pos_][0] : '\0'; }
    int number() const { return static_cast<int>(pos_) + 1; }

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
        long long count = 0, wages = 0, taxable = 0;
        while (peek() == 'S') {
            if (auto f = expect('S', employeeLayout(v))) return f;
            const Record s(employeeLayout(v), recs_[pos_ - 1]);
            ++count;
            wages += num(s, "wages");
            if (v == Variant::TX) taxable += num(s, "taxable");
        }
        if (auto f = expect('T', totalLayout(v))) return f;
        const RecordLayout& tl = totalLayout(v);
        const Record t(tl, recs_[pos_ - 1]);
        const int n = number() - 1;
        if (num(t, "employees") != count) return mismatch(n, tl, "employees", "number of employees", count, num(t, "employees"));
        if (num(t, "wages") != wages) return mismatch(n, tl, "wages", "total of the wages", wages, num(t, "wages"));
        if (v == Variant::TX) {
            if (num(t, "taxable") != taxable) return mismatch(n, tl, "taxable", "total of the taxable wages", taxable, num(t, "taxable"));
            const auto due = texasTaxDueCents(t);
            if (!due) return at(n, *tl.field("rate"), QStringLiteral("the rate \"%1\" is not a number").arg(t.text("rate")));
            if (*due != num(t, "taxDue")) return mismatch(n, tl, "taxDue", "tax due", *due, num(t, "taxDue"));
        }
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
        while (peek() == 'E')
            if (auto f = group()) return f;
        if (auto f = expect('F', finalLayout(v))) return f;
        const RecordLayout& fl = finalLayout(v);
        const Record fr(fl, recs_[pos_ - 1]);
        const int n = number() - 1;
        if (num(fr, "employees") != employees_) return mismatch(n, fl, "employees", "number of employees", employees_, num(fr, "employees"));
        if (num(fr, "employers") != employers_) return mismatch(n, fl, "employers", "number of employers", employers_, num(fr, "employers"));
        if (num(fr, "wages") != wages_) return mismatch(n, fl, "wages", "total of the wages", wages_, num(fr, "wages"));
        if (v == Variant::TX && num(fr, "taxable") != taxable_)
            return mismatch(n, fl, "taxable", "total of the taxable wages", taxable_, num(fr, "taxable"));
        return end();
    }

    std::optional<Fault> wr30() {
        if (auto f = expect('M', wr30MasterLayout())) return f;
        long long rows = 0, cents = 0;
        while (peek() == 'B') {
            if (auto f = expect('B', wr30EmployeeLayout())) return f;
            const Record b(wr30EmployeeLayout(), recs_[pos_ - 1]);
            ++rows;
            cents += num(b, "dollars") * 100 + num(b, "cents");
        }
        if (auto f = end()) return f;
        const RecordLayout& ml = wr30MasterLayout();
        const Record m(ml, recs_[0]);
        if (num(m, "rows") != rows) return mismatch(1, ml, "rows", "number of wage rows", rows, num(m, "rows"));
        const long long total = num(m, "dollars") * 100 + num(m, "cents");
        if (total != cents)
            return Fault{1, 129, 142, QStringLiteral("the total wages are %1 cents, the records add up to %2").arg(total).arg(cents)};
        return std::nullopt;
    }

    std::vector<std::string> recs_;
    FileType type_;
    size_t pos_ = 0;
    long long employees_ = 0, wages_ = 0, taxable_ = 0, employers_ = 0;
};

}  // namespace

std::optional<Fault> checkFile(const std::string& bytes, FileType type) {
    const int length = lengthOf(type);
    std::vector<std::string> records;
    size_t start = 0;
    while (start < bytes.size()) {
        const int n = static_cast<int>(records.size()) + 1;
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            const int got = static_cast<int>(bytes.size() - start);
            return Fault{n, 1, got, QStringLiteral("the record does not end in CR LF")};
        }
        if (lf == start || bytes[lf - 1] != '\r') {
            const int p = static_cast<int>(lf - start) + 1;
            return Fault{n, p, p, QStringLiteral("a line feed without its carriage return")};
        }
        const std::string rec = bytes.substr(start, lf - 1 - start);
        for (size_t i = 0; i < rec.size(); ++i) {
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

FirstRecord readFirstRecord(const fs::path& path, int length) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    if (path.filename().empty() || (!parent.empty() && !fs::is_directory(parent, ec))) return {InvalidPath, {}};
    if (!fs::exists(path, ec)) return {FileMissing, {}};
    const auto all = readRecords(path, length);
    if (all.empty()) return {NoRecord, {}};
    return {ReadOk, all.front()};
}

std::vector<std::string> readRecords(const fs::path& path, int length) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    if (!in) return out;
    std::string line;
    while (std::getline(in, line)) {
        std::erase_if(line, [](char ch) { return ch == '\r' || ch == '\n'; });
        if (line.empty() && in.peek() == std::char_traits<char>::eof()) break;
        if (static_cast<int>(line.size()) > length) line.resize(static_cast<size_t>(length));
        line.resize(static_cast<size_t>(length), ' ');
        out.push_back(std::move(line));
    }
    return out;
}

namespace {
fs::path temporaryBeside(const fs::path& path) {
    return path.parent_path() / (QStringLiteral(".%1.part").arg(QString::fromStdString(path.filename().string())).toStdString());
}

QString nameOf(const fs::path& path) { return QString::fromStdString(path.filename().string()); }

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

WriteResult writeRecordFile(const fs::path& path, FileType type, const std::vector<std::string>& records,
                            const WriteOptions& options) {
    const fs::path temp = temporaryBeside(path);
    std::error_code ec;
    WriteResult result;
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return {WriteResult::WriteFailed, 0, {}};
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string line = records[i] + "\r\n";
        const bool failed = static_cast<int>(i) == options.failAtRecord ||
                            std::fwrite(line.data(), 1, line.size(), out) != line.size();
        if (failed) {
            std::fclose(out);
            fs::remove(temp, ec);
            return {WriteResult::WriteFailed, static_cast<int>(i), {}};
        }
    }
    const bool flushed = std::fflush(out) == 0;
    if (std::fclose(out) != 0 || !flushed) {
        fs::remove(temp, ec);
        return {WriteResult::WriteFailed, static_cast<int>(records.size()) - 1, {}};
    }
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

WriteResult copyRecordFile(const fs::path& source, const fs::path& target, FileType type, int length) {
    return writeRecordFile(target, type, readRecords(source, length));
}

}  // namespace ovaft::wagefile
