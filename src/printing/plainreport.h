// The plain-page layout the management reports share: no page image,
// "Courier New" 10 points, a line step of 0.175 inch (0.3 for the larger
// step), a left margin of 0.5 inch, previewed at zoom 95.
#pragma once

#include "printing/pagecomposer.h"

namespace ovaft::printing {

inline constexpr double kReportFontSize = 10;
inline constexpr double kReportLineStep = 0.175;
inline constexpr double kReportLargeLineStep = 0.3;
inline constexpr double kReportLeftMargin = 0.5;

// Begins the job with the report's line step and left margin as its offsets.
void beginPlainReport(PageComposer& composer, const QString& title);
// Begins a page in the report font, positioned at the left margin.
void beginPlainReportPage(PageComposer& composer, double topInch = 0);

}  // namespace ovaft::printing
