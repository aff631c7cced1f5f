// The formats the federal forms share: amounts in dollars-and-cents boxes,
// check marks, identification numbers one digit per box, telephone numbers,
// and the choice of page image by report year.
#pragma once

#include "core/decimal.h"
#include "printing/pagecomposer.h"

#include <QString>

#include <array>
#include <span>

namespace ovaft::printing {

// How a form splits an amount into its dollars box and cents box.
struct AmountBoxStyle {
    int gap = 2;                      // blanks between the dollar and cent digits
    bool blankDollarsBelowOne = true; // below 1.00 the dollars box stays empty (else it shows "0")
};
inline constexpr AmountBoxStyle kForm941Amounts{2, true};
inline constexpr AmountBoxStyle kForm940Amounts{1, true};
inline constexpr AmountBoxStyle kScheduleBAmounts{1, false};

// The amount, rounded half away from zero to cents, as placed at the dollars
// box's X in a fixed-pitch font:
//   0                -> " "
//   at least 1.00    -> dollars right-aligned in 9, the gap, two cent digits
//   below 1.00       -> blanks in place of the dollars, the gap, two cent digits,
//                       so the cents stay in their column
// A negative amount is formatted by its magnitude with "-" directly before the
// dollar digits (before the cents when the dollars box is blank).
QString boxAmount(Money amount, AmountBoxStyle style = kForm941Amounts);

// The state forms' amount: the amount as its screen box shows it (two
// decimals, no grouping) right-aligned in 13 characters, of which the first
// 10, one blank (or the point) and the 2 cent digits are placed as one text,
// right-aligned at the box's X. A minus sign stays directly before the first digit.
QString stateAmount(Money amount, bool pointBeforeCents = false);

// Places `mark` at (x, y) when the box is checked; nothing otherwise.
void placeCheck(PageComposer& composer, double xInch, double yInch, bool checked,
                const QString& mark = QStringLiteral("X"));

// The EIN boxes of Form 941, measured from the field's origin (room is left
// for the printed hyphen after the second digit). The seventh box sits a
// hundredth further right than the even step would put it.
inline constexpr std::array<double, 9> kForm941EinOffsets{0.24, 0.59, 1.14, 1.49, 1.84, 2.19, 2.55, 2.89, 3.24};
// The EIN boxes of Form 940 page 1 and of Schedule B, as page X positions
// (place them from an origin of 0).
inline constexpr std::array<double, 9> kForm940EinBoxes{2.2, 2.55, 3.1, 3.45, 3.8, 4.15, 4.5, 4.85, 5.2};
inline constexpr std::array<double, 9> kScheduleBEinBoxes{2.1, 2.45, 3.0, 3.35, 3.7, 4.05, 4.4, 4.75, 5.1};

// Places the digits of `number` (hyphens and blanks skipped) one per box at
// originX + offsets[i], left-aligned; returns how many were placed. Digits
// beyond the boxes are not placed.
int placeDigits(PageComposer& composer, const QString& number, double originXInch, double yInch,
                std::span<const double> offsets);

// "(" + area code + ")" + number, the parts without their padding; empty when
// both are blank.
QString phoneText(const QString& areaCode, const QString& number);

// Forms whose pages changed for the next year's edition: the next year's image
// for a report year equal to the program's next year ("2022"), else the other.
QString choosePageImage(const QString& reportYear, const QString& nextYearImage, const QString& otherImage);

}  // namespace ovaft::printing
