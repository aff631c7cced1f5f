// Numeric display masks of entry fields: what the field shows for a value,
// and the value a shown text stands for (reading a masked field gives the
// number, not the punctuation).
#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

#include <optional>

namespace ovaft::ui {

enum class MaskKind {
    None,       // free text, cut to the width
    Digits,     // digits only, at most `width` of them (ZIP, +4, numbers)
    Money,      // amount with `decimals` decimals in a box of `width` characters
    Rate,       // rate with `decimals` decimals in a box of `width` characters
    Phone,      // 10 digits shown (nnn) nnn-nnnn
    Ein,        // 9 digits shown nn-nnnnnnn
    Ssn,        // 9 digits shown nnn-nn-nnnn
    ShortDate,  // mm/dd/yy, "00/00/00" for no date
};

struct DisplayMask {
    MaskKind kind = MaskKind::None;
    int width = 0;     // characters of the box (for Money/Rate including point and sign)
    int decimals = 0;  // Money and Rate

    static DisplayMask text(int width) { return {MaskKind::None, width, 0}; }
    static DisplayMask digits(int width) { return {MaskKind::Digits, width, 0}; }
    static DisplayMask money(int width, int decimals) { return {MaskKind::Money, width, decimals}; }
    static DisplayMask rate(int width, int decimals) { return {MaskKind::Rate, width, decimals}; }
    static DisplayMask phone() { return {MaskKind::Phone, 14, 0}; }
    static DisplayMask ein() { return {MaskKind::Ein, 10, 0}; }
    static DisplayMask ssn() { return {MaskKind::Ssn, 11, 0}; }
    static DisplayMask shortDate() { return {MaskKind::ShortDate, 8, 0}; }
};

// The shown text for a raw value: digits for Phone/Ein/Ssn/Digits ("5249835797"
// -> "(524) 983-5797"; fewer digits than the mask are shown left to right with
// blanks after them, non-digits are dropped), a number text for Money/Rate
// ("1234.5" -> "1234.50", blank -> blank), a date text for ShortDate.
QString maskText(const DisplayMask& mask, const QString& raw);
// The value behind a shown text: the digits alone for Phone/Ein/Ssn/Digits, the
// number text without grouping for Money/Rate (blank stays blank), the text
// itself for ShortDate and None (dates are read with parseDateText).
QString unmaskText(const DisplayMask& mask, const QString& shown);

// Amount and rate texts of a box: exactly `decimals` decimals, no grouping.
QString moneyText(Money amount, int decimals);
QString rateText(Rate rate, int decimals);
// A box's text as a number; blank is 0, nothing when it is not a number.
std::optional<Money> moneyOfText(const QString& shown);
std::optional<Rate> rateOfText(const QString& shown);

// An entry field with a display mask. text() is what the field shows; value()
// is the unmasked value; setValue() shows a raw value through the mask.
// Typing is limited to what the mask can hold.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(const DisplayMask& mask = {}, QWidget* parent = nullptr);
    const DisplayMask& mask() const { return mask_; }
    // Changes the mask (a tax ID box switches between EIN and SSN); the value is kept.
    void setMask(const DisplayMask& mask);
    QString value() const;
    void setValue(const QString& raw);

private:
    void applyMask();
    DisplayMask mask_;
};

}  // namespace ovaft::ui
