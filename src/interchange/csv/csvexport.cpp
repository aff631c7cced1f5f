#include "interchange/csv/csvexport.h"

#include "interchange/csv/csvfile.h"

#include "core/dates.h"
#include "data/bulk.h"

#include <QIODevice>

#include <string>
#include <string_view>

namespace ovaft::csv {

namespace {

bool hasColumn(const data::Table& t, const char* name) { return t.find(QString::fromLatin1(name)) != nullptr; }

// The condition that keeps one employer's rows of a table, or nothing when the
// table has no way to tell.
std::optional<QString> employerCondition(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral("RNO = ?");
    for (const char* c : {"ERNO", "F941_ERNO", "C941_ERNO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" = ?");
    for (const char* c : {"EENO", "PDEENO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" IN (SELECT EENO FROM EE WHERE ERNO = ?)");
    return std::nullopt;
}

std::optional<QString> employeeCondition(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral("RNO IN (SELECT ERNO FROM EE WHERE EENO = ?)");
    for (const char* c : {"EENO", "PDEENO"})
        if (hasColumn(t, c)) return QString::fromLatin1(c) + QStringLiteral(" = ?");
    return std::nullopt;
}

QString orderOf(const data::Table& t) {
    if (t.name == QLatin1String("ER")) return QStringLiteral("RNO");
    if (t.name == QLatin1String("EE")) return QStringLiteral("EENO");
    if (t.name == QLatin1String("PR")) return QStringLiteral("EENO, PDATE");
    return QStringLiteral("rowid");
}


// The text of a stored value as the export writes it, appended to `out` as
// UTF-8: the same as data::displayOf() of the value, without a QVariant or a
// QString on the way.
class FieldWriter {
public:
    explicit FieldWriter(std::string& out) : out_(out) {}

    void value(const data::Column& c, const data::BulkRow& row, int i) {
        switch (c.type) {
        case data::ColumnType::Money: return scaled(number(row, i), Money::kScale, 2);
        case data::ColumnType::Rate: return scaled(number(row, i), Rate::kScale, Rate::kScale);
        case data::ColumnType::Number: return scaled(number(row, i), c.decimals, c.decimals);
        case data::ColumnType::Int: return scaled(number(row, i), 0, 0);
        case data::ColumnType::Date: return date(row, i);
        default: return text(row, i);
        }
    }

private:
    // A null reads 0; what another program stored otherwise reads as BulkRow does.
    static long long number(const data::BulkRow& row, int i) {
        const data::Cell& cell = row.cell(i);
        if (cell.kind == data::CellKind::Integer) return cell.integer;
        return cell.isNull() ? 0 : row.integer(i);
    }

    // Rounded half away from zero to `decimals`, written with exactly that many.
    void scaled(long long stored, int scale, int decimals) {
        // |stored| <= 2^63, so its magnitude and the rounding fit 64 unsigned bits.
        const bool negative = stored < 0;
        unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(stored)
                                          : static_cast<unsigned long long>(stored);
        if (decimals < scale) {
            const unsigned long long step = kPow10[scale - decimals];
            mag = mag / step + (2 * (mag % step) >= step ? 1 : 0);
        }
        // Written backwards into a small buffer, then appended at once.
        char text[32];
        char* p = text + sizeof text;
        int n = 0;
        bool zero = true;
        do {
            const char digit = static_cast<char>('0' + mag % 10);
            zero = zero && digit == '0';
            *--p = digit;
            mag /= 10;
            if (++n == decimals) *--p = '.';
        } while (mag > 0 || n <= decimals);
        if (negative && !zero) *--p = '-';  // no "-0.00"
        out_.append(p, static_cast<size_t>(text + sizeof text - p));
    }
    static constexpr unsigned long long kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL,
                                                    1000000ULL, 10000000ULL, 100000000ULL};

    void date(const data::BulkRow& row, int i) {
        const std::string_view s = row.bytes(i);
        // The stored yyyy-mm-dd of a real day becomes mm/dd/yyyy; anything else is no date.
        if (s.size() == 10 && s[4] == '-' && s[7] == '-' && row.date(i).isValid()) {
            out_.append(s.substr(5, 2)).append(1, '/').append(s.substr(8, 2)).append(1, '/').append(s.substr(0, 4));
            return;
        }
        if (row.isNull(i) || row.cell(i).kind != data::CellKind::Text) return;
        const auto d = parseIsoDate(row.text(i));
        if (d) out_ += formatLongDate(*d).toStdString();
    }

    // As stored, quoted only when it has to be (the rules of csvField()).
    void text(const data::BulkRow& row, int i) {
        const data::Cell& cell = row.cell(i);
        if (cell.kind == data::CellKind::Integer || cell.kind == data::CellKind::Real) {
            out_ += row.text(i).toStdString();
            return;
        }
        const std::string_view s = row.bytes(i);
        bool quote = !s.empty() && (s.front() == ' ' || s.back() == ' ' || s.front() == '\t' || s.back() == '\t');
        if (!quote) quote = s.find_first_of(",\"\n\r") != std::string_view::npos;
        if (!quote) {
            out_.append(s);
            return;
        }
        out_ += '"';
        for (char ch : s) {
            if (ch == '"') out_ += '"';
            out_ += ch;
        }
        out_ += '"';
    }

    std::string& out_;
};

// Bytes for `out`: straight to its device when it has one, through the
// stream (as text) when it writes into a string.
class ByteSink {
public:
    explicit ByteSink(QTextStream& out) : out_(out), device_(out.device()) {
        out_.flush();
        buffer_.reserve(kChunk + 4096);
    }
    std::string& buffer() { return buffer_; }
    void maybeFlush() {
        if (buffer_.size() >= kChunk) flush();
    }
    void flush() {
        if (buffer_.empty()) return;
        if (device_) {
            if (device_->write(buffer_.data(), static_cast<qint64>(buffer_.size())) != static_cast<qint64>(buffer_.size()))
                out_.setStatus(QTextStream::WriteFailed);
        } else {
            out_ << QString::fromUtf8(buffer_.data(), static_cast<qsizetype>(buffer_.size()));
        }
        buffer_.clear();
    }

private:
    static constexpr size_t kChunk = 256 * 1024;
    QTextStream& out_;
    QIODevice* device_;
    std::string buffer_;
};

}  // namespace

qint64 exportTable(data::Database& db, const QString& tableName, const ExportFilter& filter, QTextStream& out,
                   ProgressSink* progress) {
    const data::Table* table = data::findTable(tableName);
    if (!table) throw ExportError(QStringLiteral("there is no table ") + tableName);

    QStringList conditions;
    std::vector<data::Cell> params;
    QVariantList countParams;
    if (filter.employer) {
        const auto c = employerCondition(*table);
        if (!c) throw ExportError(QStringLiteral("table ") + table->name + QStringLiteral(" has no employer column"));
        conditions << *c;
        params.push_back(data::Cell::ofInteger(*filter.employer));
        countParams << *filter.employer;
    }
    if (filter.employee) {
        const auto c = employeeCondition(*table);
        if (!c) throw ExportError(QStringLiteral("table ") + table->name + QStringLiteral(" has no employee column"));
        conditions << *c;
        params.push_back(data::Cell::ofInteger(*filter.employee));
        countParams << *filter.employee;
    }
    const QString where = conditions.join(QStringLiteral(" AND "));

    QStringList names;
    for (const data::Column& c : table->columns) names << c.name;

    ProgressCounter counter(progress, 1024);
    if (progress) {
        const qint64 total =
            db.scalar(QStringLiteral("SELECT count(*) FROM ") + table->name +
                          (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      countParams, QStringLiteral("Counting the rows of ") + table->name)
                .toLongLong();
        counter.begin(QStringLiteral("Exporting ") + table->name, total);
    }

    // Read row by row, so that a large table is never held in memory at once.
    data::Bulk bulk(db);
    const std::unique_ptr<data::BulkReader> reader = bulk.select(*table, names, where, orderOf(*table), params);
    ByteSink sink(out);
    std::string& line = sink.buffer();
    line += csvLine(names).toStdString();
    FieldWriter field(line);
    const int columns = static_cast<int>(table->columns.size());
    qint64 rows = 0;
    while (reader->next()) {
        const data::BulkRow& row = reader->row();
        for (int i = 0; i < columns; ++i) {
            if (i > 0) line += ',';
            field.value(table->columns[static_cast<size_t>(i)], row, i);
        }
        line += '\n';
        sink.maybeFlush();
        ++rows;
        counter.step();
    }
    sink.flush();
    return rows;
}

}  // namespace ovaft::csv
