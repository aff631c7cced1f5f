// Reading and writing comma-separated files (RFC 4180: fields separated by
// commas, records by line breaks, a field holding a comma, a quote or a line
// break enclosed in double quotes with inner quotes doubled). UTF-8 text; a
// leading byte-order mark is skipped. Parsing is done by libcsv in strict
// mode; this layer adds what an import report needs: the physical line on
// which each record starts, also when an earlier field spans several lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ovaft::csv {

struct CsvRecord {
    int line = 0;  // 1-based line of the file on which the record starts
    QStringList fields;
};

struct CsvError {
    int line = 0;
    QString message;
};

struct CsvContent {
    std::vector<CsvRecord> records;  // blank lines are skipped
    std::optional<CsvError> error;   // set when the file is not well-formed CSV
};

// Parses the bytes of a whole file. Unquoted fields lose their surrounding
// blanks and tabs; quoted fields are kept exactly.
CsvContent parseCsv(const QByteArray& bytes);
// Reads and parses a file; an unreadable file is reported as an error on line 0.
CsvContent readCsvFile(const QString& path);

// One field as it goes into a file: quoted only when it has to be.
QString csvField(const QString& value);
// One record with its line break ("\n").
QString csvLine(const QStringList& fields);

}  // namespace ovaft::csv
