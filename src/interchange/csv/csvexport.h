// Export of a table's rows as CSV: a header of column names, then one line per
// row with amounts with 2 decimals, rates with the 7 decimals they are stored
// with, dates mm/dd/yyyy and texts as stored.
#pragma once

#include "core/progress.h"
#include "data/database.h"

#include <QString>
#include <QTextStream>

#include <optional>
#include <stdexcept>

namespace ovaft::csv {

struct ExportFilter {
    std::optional<int> employer;  // only the rows of this employer (RNO/ERNO)
    std::optional<int> employee;  // only the rows of this employee (EENO)
};

// A table that does not exist, or a filter the table has no column for.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Writes the rows of `tableName` (any case) to `out`; returns how many.
// `progress`, when given, is told the number of rows first and counts them.
qint64 exportTable(data::Database& db, const QString& tableName, const ExportFilter& filter, QTextStream& out,
                   ProgressSink* progress = nullptr);

}  // namespace ovaft::csv
