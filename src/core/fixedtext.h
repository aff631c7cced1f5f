// Fixed-length, blank-padded texts: what a field of width N holds.
#pragma once

#include <QString>

namespace ovaft {

// Cuts `text` to at most `width` characters (never pads).
inline QString cutText(const QString& text, int width) { return text.size() > width ? text.left(width) : text; }
// Cuts to `width` and pads with blanks on the right to exactly `width`.
inline QString padText(const QString& text, int width) { return cutText(text, width).leftJustified(width, u' '); }
// A whole number as `width` digits with leading zeros ("0007").
inline QString zeroPad(long long number, int width) { return QString::number(number).rightJustified(width, u'0'); }

template <int N>
class FixedText {
public:
    static constexpr int width = N;
    FixedText() : value_(N, u' ') {}
    FixedText(const QString& s) : value_(padText(s, N)) {}  // NOLINT: assignment from text is the point
    FixedText(const char* s) : FixedText(QString::fromUtf8(s)) {}
    FixedText& operator=(const QString& s) { value_ = padText(s, N); return *this; }

    // Always exactly N characters, blank-padded.
    const QString& text() const { return value_; }
    QString trimmed() const { return value_.trimmed(); }
    operator const QString&() const { return value_; }  // NOLINT
    bool operator==(const FixedText& o) const { return value_ == o.value_; }

private:
    QString value_;
};

// Stored yes/no columns hold "Y" or "N"; only "Y" is on.
inline bool isFlagOn(const QString& flag) { return flag == QLatin1String("Y"); }
inline QString flagText(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }
// Values passed between windows and check states use "1"/"0".
inline QString checkText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Check-box columns of saved returns hold "X" or a blank.
inline QString markText(bool on) { return on ? QStringLiteral("X") : QStringLiteral(" "); }
inline bool isMarked(const QString& mark) { return mark == QLatin1String("X"); }

}  // namespace ovaft
