// What the plain report pages share: amounts padded to a column, the SSN and
// date as printed, the printed date and time.
#pragma once

#include "core/decimal.h"
#include "printing/pagecomposer.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace ovaft::reports {

// An amount with 2 decimals, right-justified in 12 characters, placed from its X.
QString printedAmount(Money m);
// "123-45-6789" (the SSN mask) and mm/dd/yy (blank for no date).
QString printedSsn(const QString& digits);
QString printedDate(const QDate& d);
QString printedTime(const QDateTime& at);

// Places `text` at (x, current Y).
inline void placeAt(printing::PageComposer& c, double x, const QString& text) { c.placeText(x, c.currentY(), text); }
// Moves down n lines of the job's step, back at the left margin.
void advance(printing::PageComposer& c, int lines = 1);
void advanceBy(printing::PageComposer& c, double inches);

}  // namespace ovaft::reports
