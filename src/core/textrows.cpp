/*
 * Keeps the texts of a list in one long string and, for each field, its start and length in that
 * string. Fields are added to a row under construction, can be cut or trimmed while they are the
 * last one, and join the finished rows with endRow(). New characters go to the end of the string,
 * which lets cutLast(), trimLast() and dropRow() give space back by shortening it.
 */
#include "core/textrows.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace ovaft {

void TextRows::reserve(qsizetype rows, qsizetype charactersPerRow) {
    fields_.reserve(rows * columns_);
    text_.reserve(rows * charactersPerRow);
}

TextRows& TextRows::pushField(qsizetype start) {
    // Start and size are stored in 32 bits. Neither can exceed the buffer's length, so this one
    // check keeps both casts below from losing digits.
    if (text_.size() > static_cast<qsizetype>(std::numeric_limits<std::uint32_t>::max()))
        throw std::length_error("list texts too long");
    row_.push_back(Span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text_.size() - start)});
    return *this;
}

TextRows& TextRows::add(QStringView text) {
    return addWith([text](QString& s) { s.append(text); });
}

// With width 4, 7 gives "0007" and -7 gives "00-7"; 12345 stays whole. The longest long long takes
// 20 characters, so `digits` has room for it and `ec` needs no check.
TextRows& TextRows::addNumber(long long number, int width) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    const qsizetype n = end - digits;
    return addWith([&](QString& s) {
        // As QString::number(number).rightJustified(width, '0'): the sign counts as a character.
        for (qsizetype k = n; k < width; ++k) s.append(u'0');
        s.append(QLatin1StringView(digits, n));
    });
}

QStringView TextRows::last() const {
    if (pending() <= 0) return {};
    const Span& f = row_.back();
    return QStringView(text_).mid(f.start, f.size);
}

TextRows& TextRows::cutLast(qsizetype width) {
    if (pending() <= 0 || width < 0) return *this;
    Span& f = row_.back();
    if (f.size <= width) return *this;
    const bool atEnd = qsizetype(f.start) + qsizetype(f.size) == text_.size();
    f.size = static_cast<std::uint32_t>(width);
    if (atEnd) text_.truncate(qsizetype(f.start) + width);
    return *this;
}

TextRows& TextRows::trimLast() {
    if (pending() <= 0) return *this;
    Span& f = row_.back();
    const QStringView all = QStringView(text_).mid(f.start, f.size);
    const QStringView kept = all.trimmed();
    // Worked out before the span changes. "  ab " at start 10 has size 5 and ends at 15; start
    // becomes 12 and size 2, and the buffer is cut to 14. The leading blanks stay in the buffer
    // outside the field.
    const bool atEnd = qsizetype(f.start) + qsizetype(f.size) == text_.size();
    f.start += static_cast<std::uint32_t>(kept.data() - all.data());
    f.size = static_cast<std::uint32_t>(kept.size());
    if (atEnd) text_.truncate(qsizetype(f.start) + qsizetype(f.size));
    return *this;
}

void TextRows::endRow() {
    while (pending() < columns_) row_.push_back(Span{static_cast<std::uint32_t>(text_.size()), 0});
    // One append per row, not per field.
    const qsizetype at = fields_.size();
    fields_.resize(at + columns_);
    std::copy(row_.begin(), row_.end(), fields_.data() + at);
    row_.clear();
    ++rows_;
}

void TextRows::dropRow() {
    if (row_.empty()) return;
    // The row's characters are the buffer's tail: they go with it.
    text_.truncate(row_.front().start);
    row_.clear();
}

void TextRows::addRow(const QStringList& fields) {
    for (const QString& f : fields) add(f);
    endRow();
}

bool TextRows::replaceRow(qsizetype n, const QStringList& fields) {
    // Refused while a row is being built: the texts appended here would land behind that row's
    // characters, and dropRow() would then cut them off too.
    if (n < 0 || n >= rows_ || pending() > 0) return false;
    // The new texts go to the end of the buffer; the old ones stay unused there.
    for (int c = 0; c < columns_; ++c) {
        const qsizetype start = text_.size();
        // Fields missing from the list become blank, and those beyond the columns are left out.
        if (c < fields.size()) text_.append(fields.at(c));
        if (text_.size() > static_cast<qsizetype>(std::numeric_limits<std::uint32_t>::max()))
            throw std::length_error("list texts too long");
        fields_[n * columns_ + c] = Span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text_.size() - start)};
    }
    return true;
}

QStringView TextRows::field(qsizetype row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
    const Span& f = fields_.at(row * columns_ + column);
    return QStringView(text_).mid(f.start, f.size);
}

QStringList TextRows::row(qsizetype n) const {
    QStringList out;
    // A row number out of range gives an empty list; an existing row gives columns_ texts, blank
    // ones included.
    if (n < 0 || n >= rows_) return out;
    out.reserve(columns_);
    for (int c = 0; c < columns_; ++c) out << field(n, c).toString();
    return out;
}

}  // namespace ovaft
