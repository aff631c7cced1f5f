// The saved-table file of a backup set: one table's column names and types
// and every row, with a digest over the whole file so that a truncated or
// altered file is refused before anything of it is used.
//
// Layout (all integers LEB128 varints, signed ones zig-zag coded):
//   "OVAFTRST" magic, format byte
//   table name, creation time (ISO, UTC)
//   column count, then per column: name, type, width, decimals
//   per row: 'R' then one value per column
//       value = tag byte: 0 null | 1 integer | 2 text (UTF-8) | 3 real (8 raw bytes) | 4 blob
//   'E', row count
//   SHA-256 of every byte before it
// Strings are a byte length followed by UTF-8.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariant>

#include "backup/sha256.h"
#include "data/bulk.h"

#include <memory>
#include <stdexcept>
#include <vector>


namespace ovaft::backup {

// A saved file that cannot be written, read or trusted.
class SavedTableError : public std::runtime_error {
public:
    explicit SavedTableError(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// The media has no room left for the file.
class MediaFull : public SavedTableError {
public:
    explicit MediaFull(const QString& why) : SavedTableError(why) {}
};

struct SavedColumn {
    QString name;
    QString type;  // the column table's type name ("Text", "Money", ...)
    int width = 0;
    int decimals = 0;
};

struct SavedTableHeader {
    QString table;
    QDateTime created;
    std::vector<SavedColumn> columns;
};

// Name of a column type as it is written into the file, and back.
QString columnTypeName(int type);

// Writes every row of `tableName` (all its columns, as the engine holds them)
// to a new file at `path`, readable by its owner only. Returns the number of
// rows. Throws SavedTableError or data::DbError;
// a failed write leaves no file behind.
// `header` (optional) is the column table the file describes its columns by;
// by default the table's own (another one writes a set as an earlier release did).
qint64 saveTable(data::Database& db, const QString& tableName, const QString& path,
                 const data::Table* header = nullptr);

struct SavedTableWritten {
    qint64 rows = 0;
    QByteArray digest;  // the SHA-256 the file ends with
};
// The same on the bulk path of an open database; `toMedia` flushes the file
// to the media before it is closed. A full media throws MediaFull.
// `header` as for saveTable().
SavedTableWritten writeSavedTable(data::Bulk& bulk, const QString& tableName, const QString& path, bool toMedia,
                                  const data::Table* header = nullptr);

// Reads the file back from the media (not from the cache, where the system
// can drop it) and answers whether it holds exactly what was written: every
// byte before the digest hashes to `digest`, and the digest is there.
bool savedFileReadsBack(const QString& path, const QByteArray& digest);

// Reads a saved file row by row. Every row handed out has passed the format
// checks, but the digest is only known at the end: next() throws when the
// file turns out truncated or altered, so a caller that loads rows does so
// inside a transaction it can roll back.
class SavedTableReader {
public:
    // Opens the file and reads its header; throws SavedTableError.
    explicit SavedTableReader(const QString& path);
    ~SavedTableReader();
    SavedTableReader(const SavedTableReader&) = delete;
    SavedTableReader& operator=(const SavedTableReader&) = delete;

    const SavedTableHeader& header() const { return header_; }
    // The next row's values in the header's column order; false after the last
    // row, once the row count and the digest have been checked.
    bool next(QVariantList& values);
    // The same as cells appended to `cells`, the bytes of texts and blobs
    // appended to `bytes`: such a cell's `integer` is where its bytes start
    // there, to be pointed at once `bytes` stops growing. The restore reads
    // rows ahead this way, each value made once.
    bool appendRow(std::vector<data::Cell>& cells, std::vector<char>& bytes);
    // The same, checking the row without making its values.
    bool skip();
    qint64 rowsRead() const { return rows_; }
    // The file's digest (valid once next() has returned false).
    const QByteArray& digest() const { return digest_; }

private:
    void fill(qsizetype need);
    const char* take(qsizetype n);
    quint8 byte();
    quint64 varint();
    QString string();
    QVariant value();
    void skipValue();
    bool atEnd();
    [[noreturn]] void damaged(const QString& why) const;

    QString path_;
    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    Sha256 hash_;
    SavedTableHeader header_;
    qint64 rows_ = 0;
    bool finished_ = false;
    QByteArray digest_;
};

// What a whole read of a saved file found.
struct SavedFileCheck {
    bool ok = false;
    QString problem;  // why the file cannot be used (when !ok)
    SavedTableHeader header;
    qint64 rows = 0;
    QByteArray digest;
    // The rows, when asked for (small tables such as NextID).
    std::vector<QVariantList> keptRows;
};

// Reads the whole file and checks its format, row count and digest.
// `keepRows` keeps the rows in the result.
SavedFileCheck checkSavedFile(const QString& path, bool keepRows = false);

// True when the file can be opened and starts like a saved table.
bool looksLikeSavedTable(const QString& path);

}  // namespace ovaft::backup
