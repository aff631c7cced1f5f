// The report range and the quarter helpers the reports use, over the
// period parts every period report shares.
#pragma once

#include "core/messagestyle.h"
#include "returns/period/datechecks.h"
#include "returns/period/quarters.h"
#include "returns/period/sequence.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ovaft::reports {

using period::EmployeeSequence;

struct ReportRange {
    QDate from, to;
};

// "Date not valid. Format is mm/dd/yy." and its caption.
MessageText invalidDateMessage();
// A date typed in a report's date box, or nothing when it is not a date.
std::optional<QDate> reportDateOf(const QString& text);

// First and last day of quarter option 1..5.
ReportRange quarterRange(int quarter);
// The quarter (1..5) a date falls in, 0 after the fifth.
int reportQuarterOf(const QDate& d);

// The From/To checks with the tax liability report's captions (From's range
// caption ends in "..") or the withheld tax report's ("..." for every box).
period::PeriodCheck checkLiabilityDates(const QString& fromText, const QString& toText);
period::PeriodCheck checkWithheldDates(const QString& fromText, const QString& toText);

}  // namespace ovaft::reports
