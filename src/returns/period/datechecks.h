// The From/To checks of every report window: each box must hold a valid
// mm/dd/yy date within the program's first and last pay date, and From may
// not be later than To. The texts and captions differ slightly between
// windows, so each window hands its own set; the two families in use are
// made by the functions below.
#pragma once

#include "core/messagestyle.h"
#include "core/programvalues.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ovaft::period {

struct PeriodCheckTexts {
    MessageText notValid;         // either box not a date
    QString rangeText;            // either box outside the working range
    QString rangeCaptionFrom;
    QString rangeCaptionTo;
    int rangeStyle = MsgStyle::Warning;
    MessageText order;            // From later than To
};

// The state windows: "Date out of range for reporting in 2021..." for both boxes.
PeriodCheckTexts stateDateTexts(const ProgramValues& values);
// The management and local reports: the From box's range caption ends in "..".
PeriodCheckTexts reportDateTexts(const ProgramValues& values);

enum class PeriodBox { From, To };

struct PeriodCheck {
    std::optional<PeriodBox> failedBox;  // the box that gets the focus, its text selected
    MessageText message;                 // what to tell the user when a box failed
    QDate from;
    QDate to;
    bool ok() const { return !failedBox; }
};

// Checks From (valid, in range), then To (valid, in range), then their order.
// Equal dates pass.
PeriodCheck checkPeriod(const QString& fromText, const QString& toText, const PeriodCheckTexts& texts,
                        const ProgramValues& values);

}  // namespace ovaft::period
