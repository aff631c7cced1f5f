#include "reports/reportperiod.h"

#include "core/dates.h"
#include "core/programvalues.h"

namespace ovaft::reports {

MessageText invalidDateMessage() {
    return {QStringLiteral("Date not valid. Format is mm/dd/yy."),
            QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning};
}

std::optional<QDate> reportDateOf(const QString& text) { return parseDateText(text.trimmed()); }

RangeCheck checkReportRange(const QString& fromText, const QString& toText, const RangeCaptions& captions) {
    const ProgramValues& pv = programValues();
    const QString rangeText = QStringLiteral("Date must be in range from ") + pv.quarterStartShort[0] +
                              QStringLiteral(" to ") + pv.quarterEndShort[4];
    RangeCheck out;
    const auto one = [&](const QString& text, DateRefusal::Box box, const QString& caption) -> std::optional<QDate> {
        const auto d = reportDateOf(text);
        if (!d) {
            out.refusal = DateRefusal{box, invalidDateMessage()};
            return std::nullopt;
        }
        if (*d < pv.firstPayDate() || *d > pv.lastPayDate()) {
            out.refusal = DateRefusal{box, {rangeText, caption, MsgStyle::Warning}};
            return std::nullopt;
        }
        return d;
    };
    const auto from = one(fromText, DateRefusal::Box::From, captions.fromOutOfRange);
    if (!from) return out;
    const auto to = one(toText, DateRefusal::Box::To, captions.toOutOfRange);
    if (!to) return out;
    if (*from > *to) {
        out.refusal = DateRefusal{DateRefusal::Box::From,
                                  {QStringLiteral("\"From date\" must be earlier than \"To date\" "), captions.order,
                                   MsgStyle::Warning}};
        return out;
    }
    out.range = ReportRange{*from, *to};
    return out;
}

QString quarterOptionCaption(int quarter) {
    static const char* const ordinal[] = {"1st", "2nd", "3rd", "4th", "1st"};
    const ProgramValues& pv = programValues();
    const QString yy = quarter == 5 ? pv.nextYearShort.text() : pv.taxYearShort.text();
    return QString::fromLatin1(ordinal[quarter - 1]) + QStringLiteral(" quarter '") + yy;
}

ReportRange quarterRange(int quarter) {
    const ProgramValues& pv = programValues();
    return {*parseDateText(pv.quarterStartShort[quarter - 1]), pv.quarterEndDate[quarter - 1]};
}

int reportQuarterOf(const QDate& d) {
    const auto q = programValues().reportQuarterOf(d);
    return q ? q->toInt() : 0;
}

}  // namespace ovaft::reports
