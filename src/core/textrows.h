// The texts of many rows of the same number of fields, all characters in one
// buffer and each field a span of it. A list of thousands of rows is built
// with a handful of allocations instead of one per field, and letting go of
// it costs as little. Copies share the buffers until one of them changes.
//
//     TextRows rows(3);
//     rows.add(name).cutLast(30);
//     rows.addWith([&](QString& s) { s += city; });
//     rows.addNumber(key, 4);  // "0007"
//     rows.endRow();
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace ovaft {

class TextRows {
public:
    TextRows() = default;
    explicit TextRows(int columns) : columns_(columns < 0 ? 0 : columns) {}

    int columns() const { return columns_; }
    // Finished rows (a row being built does not count yet).
    qsizetype rows() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    void reserve(qsizetype rows, qsizetype charactersPerRow);

    // Fields of the row being built, left to right. Fields beyond the
    // columns are ignored.
    TextRows& add(QStringView text);
    // A field written straight into the buffer: `write` appends the
    // field's characters to the QString it is given (and nothing else).
    template <typename Write>
    TextRows& addWith(Write&& write) {
        if (full()) return *this;
        const qsizetype start = text_.size();
        write(text_);
        return pushField(start);
    }
    // A whole number, with leading zeros up to `width` digits.
    TextRows& addNumber(long long number, int width = 0);
    // The last field added, cut to `width` characters / without white
    // space at either end (as QString::left and QString::trimmed).
    TextRows& cutLast(qsizetype width);
    TextRows& trimLast();
    // The last field added ("" before the first).
    QStringView last() const;
    // Ends the row; fields not added are blank.
    void endRow();
    // Forgets the fields of the row being built.
    void dropRow();

    // A whole row at once, fitted to the columns like the fields above.
    void addRow(const QStringList& fields);
    // Replaces row n's fields; false when there is no such row.
    bool replaceRow(qsizetype n, const QStringList& fields);

    // One field ("" out of range). The view is valid until this changes.
    QStringView field(qsizetype row, int column) const;
    QStringList row(qsizetype n) const;

private:
    struct Span {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
    };
    qsizetype pending() const { return static_cast<qsizetype>(row_.size()); }
    bool full() const { return pending() >= columns_; }
    TextRows& pushField(qsizetype start);

    int columns_ = 0;
    qsizetype rows_ = 0;
    QString text_;
    QList<Span> fields_;     // rows_ * columns_, row after row
    std::vector<Span> row_;  // the row being built
};

}  // namespace ovaft
