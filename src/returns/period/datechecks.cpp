/*
 * Turns the text of the From and To boxes into dates and picks the message for the first check
 * that fails. The window chooses one of two text sets, both built from the same common texts, and
 * passes it to checkPeriod with the program values. checkPeriod stops at the first failure, so the
 * result holds at most one failed box and one message.
 */
#include "returns/period/datechecks.h"

#include "core/dates.h"

namespace ovaft::period {

namespace {

PeriodCheckTexts commonTexts(const ProgramValues& v) {
    PeriodCheckTexts t;
    t.notValid = {QStringLiteral("Date not valid. Format is mm/dd/yy."),
                  QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning};
    // The span named here runs from the first quarter's start to the fifth quarter's end, while
    // checkPeriod compares with firstPayDate() and lastPayDate(); both must describe the same span
    // or the message misleads.
    t.rangeText = QStringLiteral("Date must be in range from ") + v.quarterStartShort[0] + QStringLiteral(" to ") +
                  v.quarterEndShort[4];
    const QString caption = QStringLiteral("Date out of range for reporting in ") + v.taxYear.trimmed();
    t.rangeCaptionFrom = caption + QStringLiteral("...");
    t.rangeCaptionTo = caption + QStringLiteral("...");
    t.order = {QStringLiteral("\"From date\" must be earlier than \"To date\" "), caption + QStringLiteral("..."),
               MsgStyle::Warning};
    return t;
}

}  // namespace

PeriodCheckTexts stateDateTexts(const ProgramValues& values) { return commonTexts(values); }

PeriodCheckTexts reportDateTexts(const ProgramValues& values) {
    PeriodCheckTexts t = commonTexts(values);
    t.rangeCaptionFrom.chop(1);
    return t;
}

PeriodCheck checkPeriod(const QString& fromText, const QString& toText, const PeriodCheckTexts& texts,
                        const ProgramValues& values) {
    PeriodCheck result;
    const QDate first = values.firstPayDate();
    const QDate last = values.lastPayDate();
    // Writes the date out only once it passes, so a box that fails leaves its date null. Both
    // limits count as in range.
    auto checkBox = [&](const QString& text, PeriodBox box, QDate& into) {
        const auto d = parseDateText(text);
        if (!d) {
            result.failedBox = box;
            result.message = texts.notValid;
            return false;
        }
        if (*d < first || *d > last) {
            result.failedBox = box;
            result.message = {texts.rangeText, box == PeriodBox::From ? texts.rangeCaptionFrom : texts.rangeCaptionTo,
                              texts.rangeStyle};
            return false;
        }
        into = *d;
        return true;
    };
    if (!checkBox(fromText, PeriodBox::From, result.from)) return result;
    if (!checkBox(toText, PeriodBox::To, result.to)) return result;
    // Here both dates are already filled in although the check fails, so callers must test ok()
    // before using them.
    if (result.from > result.to) {
        result.failedBox = PeriodBox::To;
        result.message = texts.order;
    }
    return result;
}

}  // namespace ovaft::period
