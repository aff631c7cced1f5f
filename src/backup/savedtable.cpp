/*
 * Writes one database table to a self-checking file and reads such files back. A file holds a
 * magic text, a format byte, the table name, the creation time, the columns, the marked rows, an
 * end mark with the row count and a SHA-256 digest of all before it. Writer hashes what it writes,
 * and SavedTableReader hashes what it consumes. The reader's constructor takes in the header;
 * next, appendRow or skip must then be called until one answers false, because the count and
 * digest are checked only at the end mark.
 */
#include "backup/savedtable.h"

#include "backup/fileops.h"
#include "backup/sha256.h"
#include "data/bulk.h"
#include "data/database.h"

#include <QFileInfo>

#include <cstring>
#include <string>

namespace ovaft::backup {

namespace {

// The array has a ninth character, the closing zero, which is not part of the file; hence the
// separate size of 8.
constexpr char kMagic[] = "OVAFTRST";
constexpr qsizetype kMagicSize = 8;
// The reader refuses any other value, so a change to the layout needs a new number here and a
// reader that knows both if old files are to stay readable.
constexpr quint8 kFormat = 1;
constexpr char kRowMark = 'R';
constexpr char kEndMark = 'E';
constexpr qsizetype kDigestSize = 32;
// One MiB: the least the reader asks of the file at a time, and the size of the read-back pieces.
constexpr qsizetype kChunk = 1 << 20;

// These numbers are stored in the files. Renumbering them would make existing files unreadable or
// misread.
enum Tag : quint8 { TagNull = 0, TagInteger = 1, TagText = 2, TagReal = 3, TagBlob = 4 };

// Seven bits go into each byte, lowest first, and the high bit says that more follow: 300 becomes
// AC 02. A 64-bit value needs at most ten bytes, since nine carry only 63 bits.
void appendVarint(std::string& out, quint64 v) {
    char bytes[10];
    int n = 0;
    while (v >= 0x80) {
        bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    bytes[n++] = static_cast<char>(v);
    out.append(bytes, static_cast<size_t>(n));
}

void appendBytes(std::string& out, std::string_view b) {
    appendVarint(out, static_cast<quint64>(b.size()));
    out.append(b);
}

// One row as the file holds it: the row mark, then a tagged value per column.
void appendRow(const data::BulkRow& row, std::string& out) {
    out.push_back(kRowMark);
    // The number of cells is not written with the row; the reader takes it from the column list in
    // the header, so both must agree.
    const int n = row.size();
    for (int i = 0; i < n; ++i) {
        const data::Cell& c = row.cell(i);
        switch (c.kind) {
        case data::CellKind::Null: out.push_back(static_cast<char>(TagNull)); break;
        case data::CellKind::Integer:
            out.push_back(static_cast<char>(TagInteger));
            // The sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small negative
            // numbers stay short this way; -1 taken as unsigned would fill ten bytes.
            appendVarint(out, (static_cast<quint64>(c.integer) << 1) ^ static_cast<quint64>(c.integer >> 63));
            break;
        case data::CellKind::Real: {
            // Kept bit for bit: no amount is stored this way, but a value the
            // engine holds as a real comes back as that same real.
            char b[8];
            std::memcpy(b, &c.real, 8);
            out.push_back(static_cast<char>(TagReal));
            out.append(b, 8);
            break;
        }
        case data::CellKind::Text:
            out.push_back(static_cast<char>(TagText));
            appendBytes(out, c.bytes);
            break;
        case data::CellKind::Blob:
            out.push_back(static_cast<char>(TagBlob));
            appendBytes(out, c.bytes);
            break;
        }
    }
}

// Collects bytes, hashing and writing them out in large pieces.
class Writer {
public:
    // byte, varint, string and raw only fill the buffer; it reaches the file at the next page or
    // at finish. The file must stay open for as long as the Writer is used.
    explicit Writer(QFile& file) : file_(file) { buffer_.reserve(kChunk + 4096); }

    void byte(quint8 b) { buffer_.push_back(static_cast<char>(b)); }
    void varint(quint64 v) { appendVarint(buffer_, v); }
    void string(const QString& s) {
        // The length written is that of the UTF-8 bytes, not of the characters: a single "é" is
        // stored as length 2 and two bytes.
        const QByteArray utf8 = s.toUtf8();
        appendBytes(buffer_, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    }
    void raw(const char* p, qsizetype n) { buffer_.append(p, static_cast<size_t>(n)); }
    // Bytes already in the file's form (a page of rows): out at once.
    void page(const std::string& bytes) {
        // The header may still be waiting in the buffer and has to come before the rows, in the
        // file and in the digest alike.
        flush();
        put(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }

    // Writes what is left and appends the digest of everything written.
    QByteArray finish() {
        flush();
        const QByteArray digest = hash_.result();
        // Written directly and not through put, because the digest does not cover itself.
        if (file_.write(digest) != digest.size()) failed();
        return digest;
    }

private:
    void flush() {
        if (buffer_.empty()) return;
        put(QByteArrayView(buffer_.data(), static_cast<qsizetype>(buffer_.size())));
        buffer_.clear();
    }
    // The one place where content is hashed and written, which keeps the digest in step with the
    // bytes and their order. A short write counts as a failure.
    void put(QByteArrayView out) {
        hash_.add(out);
        if (file_.write(out.data(), out.size()) != out.size()) failed();
    }
    [[noreturn]] void failed() {
        // A full medium gets an exception type of its own, so that a caller can tell it from other
        // write errors.
        if (file_.error() == QFileDevice::ResourceError) throw MediaFull(file_.errorString());
        throw SavedTableError(file_.errorString());
    }

    QFile& file_;
    std::string buffer_;
    Sha256 hash_;
};

}  // namespace

// These texts go into the file's column list, so changing one changes what later files say. A
// number outside the enumeration falls through to "Unknown".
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

// A shortcut with a Bulk of its own that does not ask for a flush to the media and drops the
// digest.
qint64 saveTable(data::Database& db, const QString& tableName, const QString& path, const data::Table* header) {
    data::Bulk bulk(db);
    return writeSavedTable(bulk, tableName, path, false, header).rows;
}

// Throws on any failure and then leaves no file at the path; on success it gives the row count and
// the digest, which savedFileReadsBack can compare later.
SavedTableWritten writeSavedTable(data::Bulk& bulk, const QString& tableName, const QString& path, bool toMedia,
                                  const data::Table* header) {
    // Checked before the file is created, so an unknown table leaves nothing to clean up.
    const data::Table* schema = data::findTable(tableName);
    if (!schema) throw SavedTableError(QStringLiteral("the table %1 is unknown").arg(tableName));

    // Every column the engine holds, in its order: the restore goes by name.
    // The table name comes from the column tables, never from a person. Only
    // the names are wanted here (a server would send every row at once).
    std::unique_ptr<data::BulkReader> rows =
        bulk.query(QStringLiteral("SELECT * FROM ") + schema->name + QStringLiteral(" LIMIT 0"), schema, {},
                   QStringLiteral("Reading the table ") + schema->name);

    // NewOnly refuses a file that already exists, so the removal in the catch block can only hit a
    // file made by this call. Unbuffered sends each write straight to the system, where its error
    // shows at once.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw SavedTableError(QStringLiteral("the file %1 cannot be created (%2)").arg(shownPath(path), file.errorString()));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    SavedTableWritten written;
    try {
        Writer w(file);
        w.raw(kMagic, kMagicSize);
        w.byte(kFormat);
        w.string(schema->name);
        // UTC in ISO form, the form the reader's constructor parses.
        w.string(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));

        const data::RowShape& shape = rows->shape();
        const int n = shape.size();
        w.varint(static_cast<quint64>(n));
        for (int i = 0; i < n; ++i) {
            // A given header describes the columns in place of the schema. A column it lacks is
            // still written, under the engine's name with type "Unknown" and zero width and
            // decimals, so no data is left out.
            const data::Column* c = header ? header->find(shape.name(i)) : shape.column(i);
            w.string(c ? c->name : shape.name(i));
            w.string(c ? columnTypeName(static_cast<int>(c->type)) : QStringLiteral("Unknown"));
            w.varint(c ? static_cast<quint64>(c->width) : 0);
            w.varint(c ? static_cast<quint64>(c->decimals) : 0);
        }
        // The names are copied first because shape is reached through rows, which is released
        // before the same Bulk starts the copy. shape must not be used after that.
        const QStringList names = shape.names();
        rows.reset();
        // The names fix the order of the cells to that of the column list just written. appendRow
        // turns each row into the file's form, and the finished pages pass through the Writer into
        // the digest.
        written.rows = bulk.copyTable(*schema, names, appendRow, [&](const std::string& page) { w.page(page); });
        // The count follows the rows because it is known only once the copy is done.
        w.byte(kEndMark);
        w.varint(static_cast<quint64>(written.rows));
        written.digest = w.finish();
        // Must come before close, since it needs the open file, and after finish, so that the
        // digest is flushed too.
        if (toMedia && !syncFile(file)) throw SavedTableError(file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError) throw SavedTableError(file.errorString());
    } catch (...) {
        // Closed first, as some platforms do not remove an open file. The bare throw passes the
        // exception on with its type, so MediaFull stays recognizable.
        file.close();
        QFile::remove(path);
        throw;
    }
    return written;
}

// Compares the file with the digest obtained while writing. Every failure, also one to open or
// read, answers false and does not throw.
bool savedFileReadsBack(const QString& path, const QByteArray& digest) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    // Has to come before the first read; otherwise the bytes could come from memory and prove
    // nothing about the media.
    dropFromCache(file);
    const qint64 size = file.size();
    if (size < kDigestSize) return false;
    Sha256 hash;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    // The last 32 bytes are the stored digest and are not hashed: of a 1000-byte file, 968 bytes
    // are.
    qint64 left = size - kDigestSize;
    while (left > 0) {
        const qint64 got = file.read(chunk.data(), std::min<qint64>(left, kChunk));
        // Zero means the file ended early, a negative number an error. Going on after either would
        // never bring left to zero.
        if (got <= 0) return false;
        hash.add(QByteArrayView(chunk.constData(), got));
        left -= got;
    }
    // The loop has stopped exactly at the stored digest, so the second read picks it up. Both the
    // computed and the stored digest must match the expected one.
    return hash.result() == digest && file.read(kDigestSize) == digest;
}

// ---------------------------------------------------------------- reading

SavedTableReader::SavedTableReader(const QString& path) : path_(path), file_(path) {
    // The whole header is read here, so a reader that was constructed has a usable column list.
    if (!file_.open(QIODevice::ReadOnly))
        throw SavedTableError(QStringLiteral("it cannot be opened (%1)").arg(file_.errorString()));
    // fill does not throw when the file is too short, so the size is tested before the comparison.
    // A tiny file is thus reported as no saved table and not as a damaged one.
    fill(kMagicSize + 1);
    if (buffer_.size() - pos_ < kMagicSize + 1 || std::memcmp(buffer_.constData(), kMagic, kMagicSize) != 0)
        throw SavedTableError(QStringLiteral("it is not a saved table of this program"));
    pos_ += kMagicSize;
    if (byte() != kFormat) damaged(QStringLiteral("it was written in a format this program does not read"));
    header_.table = string();
    // A time that cannot be parsed leaves an invalid QDateTime; the file is not refused for it.
    header_.created = QDateTime::fromString(string(), Qt::ISODate);
    const quint64 n = varint();
    // Tested before reserve, so that a damaged count cannot ask for an enormous allocation.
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
        hash_.add(QByteArrayView(buffer_.constData(), pos_));
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    while (buffer_.size() - pos_ < need && !file_.atEnd()) {
        // Reads at least one MiB even when a single byte is missing, and more for a long value:
        // with 1 MiB unread and 3 MiB needed it asks for 2.
        const qsizetype want = std::max<qsizetype>(kChunk, need - (buffer_.size() - pos_));
        const qsizetype had = buffer_.size();
        buffer_.resize(had + want);
        const qint64 got = file_.read(buffer_.data() + had, want);
        // Cuts the buffer back to what arrived, so no unwritten bytes count as data; an error,
        // given as a negative number, counts as nothing.
        buffer_.resize(had + std::max<qint64>(got, 0));
        if (got <= 0) {
            if (file_.error() != QFileDevice::NoError) damaged(file_.errorString());
            // Running out of data is no error here; take finds the shortage and reports it.
            break;
        }
    }
}

// take(), byte() and varint() run for every value of a file: the buffer
// usually holds what they need, and then they touch nothing else.
const char* SavedTableReader::take(qsizetype n) {
    if (buffer_.size() - pos_ < n) {
        fill(n);
        if (buffer_.size() - pos_ < n) damaged(QStringLiteral("the file ends too early"));
    }
    // The pointer leads into buffer_ and holds only until the next read, since fill may shift or
    // reallocate the buffer. Callers copy the bytes at once.
    const char* p = buffer_.constData() + pos_;
    pos_ += n;
    return p;
}

quint8 SavedTableReader::byte() {
    if (pos_ < buffer_.size()) return static_cast<quint8>(buffer_.constData()[pos_++]);
    return static_cast<quint8>(*take(1));
}

quint64 SavedTableReader::varint() {
    // With ten bytes at hand the longest number fits, so this loop needs no further length checks.
    // AC 02 gives 44 + (2 << 7) = 300, and pos_ moves by 2.
    if (buffer_.size() - pos_ >= 10) {
        const char* p = buffer_.constData() + pos_;
        quint64 v = 0;
        for (int i = 0, shift = 0; i < 10; ++i, shift += 7) {
            const quint8 b = static_cast<quint8>(p[i]);
            v |= static_cast<quint64>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                pos_ += i + 1;
                return v;
            }
        }
        damaged(QStringLiteral("a number is not valid"));
    }
    // Near the end of the buffer the number is read byte by byte, and each byte may trigger a
    // refill. Ten bytes without an end are refused here as well.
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
    // Tested before the conversion to a signed size and before take, so a damaged length cannot
    // make the buffer grow past about 1 GiB.
    if (n > (1u << 30)) damaged(QStringLiteral("a text is not valid"));
    const char* p = take(static_cast<qsizetype>(n));
    return QString::fromUtf8(p, static_cast<qsizetype>(n));
}

QVariant SavedTableReader::value() {
    switch (byte()) {
    case TagNull: return QVariant();
    case TagInteger: {
        const quint64 z = varint();
        // Undoes the sign shift of the writer: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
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
    // The length of a value follows from its tag, so after an unknown one the next value cannot be
    // found and reading has to stop.
    default: damaged(QStringLiteral("a value is not valid"));
    }
}

// Must consume exactly the bytes value() would, or the next tag is read from the wrong place. The
// skipped bytes still pass through the buffer and count in the digest.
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
    // Consumes the row mark, so it may be called once per row and the row must be read next; a
    // second call would take the first value's tag for a mark. After the end it keeps answering
    // true without reading.
    if (finished_) return true;
    const quint8 mark = byte();
    if (mark == kRowMark) return false;
    if (mark != kEndMark) damaged(QStringLiteral("a row is not valid"));
    if (varint() != static_cast<quint64>(rows_)) damaged(QStringLiteral("rows are missing"));
    // Everything so far belongs to the digest; the digest itself follows.
    hash_.add(QByteArrayView(buffer_.constData(), pos_));
    buffer_.remove(0, pos_);
    pos_ = 0;
    // The buffer was hashed and emptied just before, so these 32 bytes stay out of the digest they
    // are compared with.
    const QByteArray stored(take(kDigestSize), kDigestSize);
    if (pos_ != buffer_.size() || !file_.atEnd()) damaged(QStringLiteral("there is more data after its end"));
    digest_ = hash_.result();
    if (digest_ != stored) damaged(QStringLiteral("its contents were changed"));
    finished_ = true;
    return true;
}

// Replaces the contents of values with one row, in the order of the header's columns. False means
// the end was reached and its checks passed; damage throws.
bool SavedTableReader::next(QVariantList& values) {
    if (atEnd()) return false;
    values.clear();
    values.reserve(static_cast<qsizetype>(header_.columns.size()));
    for (size_t i = 0; i < header_.columns.size(); ++i) values.append(value());
    ++rows_;
    return true;
}

// Adds one row to both vectors without clearing them, so a caller can gather several rows. Text
// and blob bytes are gathered in bytes, and their cells hold only a place in it.
bool SavedTableReader::appendRow(std::vector<data::Cell>& cells, std::vector<char>& bytes) {
    if (atEnd()) return false;
    const size_t n = header_.columns.size();
    for (size_t i = 0; i < n; ++i) {
        data::Cell& c = cells.emplace_back();
        const quint8 tag = byte();
        switch (tag) {
        // A null stores nothing more and leaves the cell as emplace_back made it.
        case TagNull: break;
        case TagInteger: {
            const quint64 z = varint();
            c.kind = data::CellKind::Integer;
            c.integer = static_cast<qint64>(z >> 1) ^ -static_cast<qint64>(z & 1);
            break;
        }
        case TagReal:
            c.kind = data::CellKind::Real;
            std::memcpy(&c.real, take(8), 8);
            break;
        case TagText:
        case TagBlob: {
            const quint64 len = varint();
            if (len > (1u << 30)) damaged(QStringLiteral("a value is not valid"));
            const char* p = take(static_cast<qsizetype>(len));
            c.kind = tag == TagText ? data::CellKind::Text : data::CellKind::Blob;
            // bytes may move as it grows, so a pointer kept now could go stale. The cell holds the
            // offset in integer and the length in a view without a pointer: with 10 bytes
            // gathered, a text of 4 gets offset 10 and length 4. The view must be pointed into
            // bytes once that has stopped growing.
            c.integer = static_cast<std::int64_t>(bytes.size());
            c.bytes = std::string_view(nullptr, static_cast<size_t>(len));
            bytes.insert(bytes.end(), p, p + len);
            break;
        }
        default: damaged(QStringLiteral("a value is not valid"));
        }
    }
    // Counted only after the whole row was read; atEnd compares this number with the one stored
    // after the end mark.
    ++rows_;
    return true;
}

// Passes over one row without building values, which is enough for a check of the count and
// digest.
bool SavedTableReader::skip() {
    if (atEnd()) return false;
    for (size_t i = 0; i < header_.columns.size(); ++i) skipValue();
    ++rows_;
    return true;
}

// Reads the file to its end, so ok means that the structure, the row count and the digest all
// hold. A SavedTableError becomes the problem text; other exceptions pass through.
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
        // Taken after the loop, because the reader sets its digest only at the end mark.
        check.rows = reader.rowsRead();
        check.digest = reader.digest();
        check.ok = true;
    } catch (const SavedTableError& e) {
        check.problem = e.why();
        // Rows read before the damage was found are dropped, so a failed check hands out no
        // partial table.
        check.keptRows.clear();
    }
    return check;
}

// Only the header is read, which keeps this quick for a large file; damage in the rows goes
// unnoticed here and is found by checkSavedFile.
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
