// The report windows' From/To dates: the checks every report runs on them,
// with their messages, and the five quarter options.
#pragma once

#include "core/messagestyle.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ovaft::reports {

struct ReportRange {
    QDate from, to;
};

// The captions a report gives the out-of-range and order messages.
struct RangeCaptions {
    QString fromOutOfRange;
    QString toOutOfRange;
    QString order;
};

struct DateRefusal {
    enum class Box { From, To } box = Box::From;
    MessageText message;
};

struct RangeCheck {
    std::optional<ReportRange> range;   // both dates passed
    std::optional<DateRefusal> refusal; // else the first that failed
};

// "Date not valid. Format is mm/dd/yy." and its caption.
MessageText invalidDateMessage();
// A date typed in a report's date box, or nothing when it is not a date.
std::optional<QDate> reportDateOf(const QString& text);
// From, then To: a valid date each, within the pay dates of the year, From not after To.
RangeCheck checkReportRange(const QString& fromText, const QString& toText, const RangeCaptions& captions);

// Quarter options 1..5: "1st quarter '21" ... "1st quarter '22".
QString quarterOptionCaption(int quarter);
ReportRange quarterRange(int quarter);
// The quarter (1..5) whose last day is the first not before `d`, or 0 after the fifth.
int reportQuarterOf(const QDate& d);

}  // namespace ovaft::reports
