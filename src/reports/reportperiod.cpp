/*
 * Binds the shared period rules to the current program values, so callers pass only a quarter, a
 * date or typed text; the two range checks differ only in the captions handed to checkPeriod.
 */
#include "reports/reportperiod.h"

#include "core/dates.h"
#include "core/programvalues.h"

namespace ovaft::reports {

MessageText invalidDateMessage() { return period::reportDateTexts(programValues()).notValid; }

// Blanks around the typed text are dropped before parsing, as both range checks do.
std::optional<QDate> reportDateOf(const QString& text) { return parseDateText(text.trimmed()); }

ReportRange quarterRange(int quarter) {
    return {period::quarterStart(programValues(), quarter), period::quarterEnd(programValues(), quarter)};
}

int reportQuarterOf(const QDate& d) { return period::quarterOf(programValues(), d); }

period::PeriodCheck checkLiabilityDates(const QString& fromText, const QString& toText) {
    const ProgramValues& pv = programValues();
    return period::checkPeriod(fromText.trimmed(), toText.trimmed(), period::reportDateTexts(pv), pv);
}

period::PeriodCheck checkWithheldDates(const QString& fromText, const QString& toText) {
    const ProgramValues& pv = programValues();
    return period::checkPeriod(fromText.trimmed(), toText.trimmed(), period::stateDateTexts(pv), pv);
}

}  // namespace ovaft::reports
