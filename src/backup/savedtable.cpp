#include "backup/savedtable.h"

#include "backup/fileops.h"
#include "data/database.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstring>

namespace ovaft::backup {

namespace {

constexpr char kMagic[] = "OVAFTRST";
constexpr qsizetype kMagicSize = 8;
constexpr quint8 kFormat = 1;
constexpr char kRowMark = 'R';
constexpr char kEndMark = 'E';
constexpr qsizetype kDigestSize = 32;
constexpr qsizetype kChunk = 1 << 20;

enum Tag : quint8 { TagNull = 0, TagInteger = 1, TagText = 2, TagReal = 3, TagBlob = 4 };

// Collects bytes, hashing and writing them out in large pieces.
class Writer {
public:
    explicit Writer(QFile& file) : file_(file) { buffer_.reserve(kChunk + 4096); }

    void byte(quint8 b) { buffer_.append(static_cast<char>(b)); spill(); }
    void varint(quint64 v) {
        while (v >= 0x80) {
            buffer_.append(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        buffer_.append(static_cast<char>(v));
        spill();
    }
    void signedVarint(qint64 v) { varint((static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63)); }
    void bytes(const QByteArray& b) {
        varint(static_cast<quint64>(b.size()));
        buffer_.append(b);
        spill();
    }
    void string(const QString& s) { bytes(s.toUtf8()); }
    void raw(const char* p, qsizetype n) { buffer_.append(p, n); spill(); }

    void value(const QVariant& v) {
        if (v.isNull() || !v.isValid()) {
            byte(TagNull);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            byte(TagInteger);
            signedVarint(v.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            // Kept bit for bit: no amount is stored this way, but a value the
            // engine holds as a real comes back as that same real.
            const double d = v.value<double>();
            char b[8];
            std::memcpy(b, &d, 8);
            byte(TagReal);
            raw(b, 8);
            return;
        }
        case QMetaType::QByteArray:
            byte(TagBlob);
            bytes(v.toByteArray());
            return;
        default:
            byte(TagText);
            string(v.toString());
            return;
        }
    }

    // Writes what is left and appends the digest of everything written.
    void finish() {
        flush();
        const QByteArray digest = hash_.result();
        if (file_.write(digest) != digest.size()) throw SavedTableError(file_.errorString());
    }

private:
    void spill() {
        if (buffer_.size() >= kChunk) flush();
    }
    void flush() {
        if (buffer_.isEmpty()) return;
        hash_.addData(buffer_);
        if (file_.write(buffer_) != buffer_.size()) throw SavedTableError(file_.errorString());
        buffer_.clear();
    }

    QFile& file_;
    QByteArray buffer_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

}  // namespace

QString columnTypeName(int type) {
    using data::ColumnType;
    switch (static_cast<ColumnType>(type)) {
    case ColumnType::Text: return QStringLiteral("Text");
    case ColumnType::Int: return QStringLiteral("Int");
    case ColumnType::Money: return QStringLiteral("Money");
    case ColumnType::Rate: return QStringLiteral("Rate");
    case ColumnType::Date: return QStringLiteral("Date");
    case ColumnType::Flag: return QStringLiteral("Flag");
    case ColumnType::Mark: return QStringLiteral("Mark");
    case ColumnType::Number: return QStringLiteral("Number");
    }
    return QStringLiteral("Unknown");
}

qint64 saveTable(data::Database& db, const QString& tableName, const QString& path, const data::Table* header) {
    const data::Table* schema = data::findTable(tableName);
    if (!schema) throw SavedTableError(QStringLiteral("the table %1 is unknown").arg(tableName));

    QSqlQuery q(QSqlDatabase::database(db.connectionName(), false));
    q.setForwardOnly(true);
    // The table name comes from the column tables, never from a person.
    if (!q.exec(QStringLiteral("SELECT * FROM ") + schema->name))
        throw data::DbError(QStringLiteral("Reading the table ") + schema->name, q.lastError().text());

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw SavedTableError(QStringLiteral("the file %1 cannot be created (%2)").arg(shownPath(path), file.errorString()));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    qint64 rows = 0;
    try {
        Writer w(file);
        w.raw(kMagic, kMagicSize);
        w.byte(kFormat);
        w.string(schema->name);
        w.string(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));

        const QSqlRecord record = q.record();
        const int n = record.count();
        w.varint(static_cast<quint64>(n));
        for (int i = 0; i < n; ++i) {
            const QString name = record.fieldName(i);
            const data::Column* c = (header ? header : schema)->find(name);
            w.string(c ? c->name : name);
            w.string(c ? columnTypeName(static_cast<int>(c->type)) : QStringLiteral("Unknown"));
            w.varint(c ? static_cast<quint64>(c->width) : 0);
            w.varint(c ? static_cast<quint64>(c->decimals) : 0);
        }
        while (q.next()) {
            w.byte(kRowMark);
            for (int i = 0; i < n; ++i) w.value(q.value(i));
            ++rows;
        }
        if (q.lastError().isValid())
            throw data::DbError(QStringLiteral("Reading the table ") + schema->name, q.lastError().text());
        w.byte(kEndMark);
        w.varint(static_cast<quint64>(rows));
        w.finish();
        if (!file.flush()) throw SavedTableError(file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError) throw SavedTableError(file.errorString());
    } catch (...) {
        file.close();
        QFile::remove(path);
        throw;
    }
    return rows;
}

// ---------------------------------------------------------------- reading

SavedTableReader::SavedTableReader(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw SavedTableError(QStringLiteral("it cannot be opened (%1)").arg(file_.errorString()));
    fill(kMagicSize + 1);
    if (buffer_.size() - pos_ < kMagicSize + 1 || std::memcmp(buffer_.constData(), kMagic, kMagicSize) != 0)
        throw SavedTableError(QStringLiteral("it is not a saved table of this program"));
    pos_ += kMagicSize;
    if (byte() != kFormat) damaged(QStringLiteral("it was written in a format this program does not read"));
    header_.table = string();
    header_.created = QDateTime::fromString(string(), Qt::ISODate);
    const quint64 n = varint();
    if (n > 10000) damaged(QStringLiteral("its column list is not valid"));
    header_.columns.reserve(static_cast<size_t>(n));
    for (quint64 i = 0; i < n; ++i) {
        SavedColumn c;
        c.name = string();
        c.type = string();
        c.width = static_cast<int>(varint());
        c.decimals = static_cast<int>(varint());
        if (c.name.isEmpty()) damaged(QStringLiteral("a column has no name"));
        header_.columns.push_back(std::move(c));
    }
}

SavedTableReader::~SavedTableReader() = default;

void SavedTableReader::damaged(const QString& why) const {
    throw SavedTableError(QStringLiteral("it is damaged or incomplete (%1)").arg(why));
}

// Makes at least `need` unread bytes available when the file has them. Bytes
// already consumed go into the digest before they leave the buffer.
void SavedTableReader::fill(qsizetype need) {
    if (buffer_.size() - pos_ >= need) return;
    if (pos_ > 0) {
        hash_.addData(QByteArrayView(buffer_.constData(), pos_));
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    while (buffer_.size() < need && !file_.atEnd()) {
        const QByteArray more = file_.read(std::max<qsizetype>(kChunk, need - buffer_.size()));
        if (more.isEmpty()) {
            if (file_.error() != QFileDevice::NoError) damaged(file_.errorString());
            break;
        }
        buffer_.append(more);
    }
}

const char* SavedTableReader::take(qsizetype n) {
    fill(n);
    if (buffer_.size() - pos_ < n) damaged(QStringLiteral("the file ends too early"));
    const char* p = buffer_.constData() + pos_;
    pos_ += n;
    return p;
}

quint8 SavedTableReader::byte() { return static_cast<quint8>(*take(1)); }

quint64 SavedTableReader::varint() {
    quint64 v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const quint8 b = byte();
        v |= static_cast<quint64>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    damaged(QStringLiteral("a number is not valid"));
}

QString SavedTableReader::string() {
    const quint64 n = varint();
    if (n > (1u << 30)) damaged(QStringLiteral("a text is not valid"));
    const char* p = take(static_cast<qsizetype>(n));
    return QString::fromUtf8(p, static_cast<qsizetype>(n));
}

QVariant SavedTableReader::value() {
    switch (byte()) {
    case TagNull: return QVariant();
    case TagInteger: {
        const quint64 z = varint();
        return QVariant::fromValue<qlonglong>(static_cast<qint64>(z >> 1) ^ -static_cast<qint64>(z & 1));
    }
    case TagText: return string();
    case TagReal: {
        double d;
        std::memcpy(&d, take(8), 8);
        return d;
    }
    case TagBlob: {
        const quint64 n = varint();
        if (n > (1u << 30)) damaged(QStringLiteral("a value is not valid"));
        return QByteArray(take(static_cast<qsizetype>(n)), static_cast<qsizetype>(n));
    }
    default: damaged(QStringLiteral("a value is not valid"));
    }
}

void SavedTableReader::skipValue() {
    switch (byte()) {
    case TagNull: return;
    case TagInteger: varint(); return;
    case TagReal: take(8); return;
    case TagText:
    case TagBlob: {
        const quint64 n = varint();
        if (n > (1u << 30)) damaged(QStringLiteral("a value is not valid"));
        take(static_cast<qsizetype>(n));
        return;
    }
    default: damaged(QStringLiteral("a value is not valid"));
    }
}

// Reads the mark before a row; at the end mark, checks the row count and
// the digest and answers true.
bool SavedTableReader::atEnd() {
    if (finished_) return true;
    const quint8 mark = byte();
    if (mark == kRowMark) return false;
    if (mark != kEndMark) damaged(QStringLiteral("a row is not valid"));
    if (varint() != static_cast<quint64>(rows_)) damaged(QStringLiteral("rows are missing"));
    // Everything so far belongs to the digest; the digest itself follows.
    hash_.addData(QByteArrayView(buffer_.constData(), pos_));
    buffer_.remove(0, pos_);
    pos_ = 0;
    const QByteArray stored(take(kDigestSize), kDigestSize);
    if (pos_ != buffer_.size() || !file_.atEnd()) damaged(QStringLiteral("there is more data after its end"));
    digest_ = hash_.result();
    if (digest_ != stored) damaged(QStringLiteral("its contents were changed"));
    finished_ = true;
    return true;
}

bool SavedTableReader::next(QVariantList& values) {
    if (atEnd()) return false;
    values.clear();
    values.reserve(static_cast<qsizetype>(header_.columns.size()));
    for (size_t i = 0; i < header_.columns.size(); ++i) values.append(value());
    ++rows_;
    return true;
}

bool SavedTableReader::skip() {
    if (atEnd()) return false;
    for (size_t i = 0; i < header_.columns.size(); ++i) skipValue();
    ++rows_;
    return true;
}

SavedFileCheck checkSavedFile(const QString& path, bool keepRows) {
    SavedFileCheck check;
    try {
        SavedTableReader reader(path);
        check.header = reader.header();
        QVariantList row;
        if (keepRows) {
            while (reader.next(row)) check.keptRows.push_back(row);
        } else {
            while (reader.skip()) {
            }
        }
        check.rows = reader.rowsRead();
        check.digest = reader.digest();
        check.ok = true;
    } catch (const SavedTableError& e) {
        check.problem = e.why();
        check.keptRows.clear();
    }
    return check;
}

bool looksLikeSavedTable(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    try {
        SavedTableReader reader(path);
        return true;
    } catch (const SavedTableError&) {
        return false;
    }
}

}  // namespace ovaft::backup
