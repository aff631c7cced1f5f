/*
 * Turns an employer's state filing text into a two-letter code and picks the report window and
 * quarter description for it. taxingStateOf makes the code upper case, which the other two
 * functions need because they compare exactly.
 */
#include "returns/state/statedispatch.h"

#include "returns/state/stateengine.h"
#include "returns/state/careports.h"
#include "returns/state/couitr.h"
#include "returns/state/madet.h"
#include "returns/state/mdreport.h"
#include "returns/state/ncreport.h"
#include "returns/state/nyreturn.h"
#include "returns/state/ohreport.h"
#include "returns/state/texas.h"
#include "returns/state/vavec.h"

#include <map>

namespace ovaft::state {

std::optional<QString> directStateWindow(const QString& state) {
    for (const char* s : {"CA", "CO", "MD", "NC", "NY", "OH", "TX", "VA"}) {
        if (state == QLatin1String(s)) return QString::fromLatin1(s);
    }
    return std::nullopt;
}

const StateDescription& quarterDescriptionOf(const QString& state) {
    if (state == QLatin1String("TX")) return texasDescription();
    if (state == QLatin1String("CA")) return californiaDescription();
    if (state == QLatin1String("NY")) return newYorkDescription();
    if (state == QLatin1String("MA")) return massachusettsDescription();
    // Every employee's wages: the seasonal ones are left out only when the user asks.
    if (state == QLatin1String("CO")) return coloradoDescription(true);
    if (state == QLatin1String("VA")) return virginiaDescription();
    if (state == QLatin1String("MD")) return marylandDescription();
    if (state == QLatin1String("NC")) return northCarolinaDescription();
    if (state == QLatin1String("OH")) return ohioDescription();
    // Descriptions for the remaining codes are built on first request and kept. Inserting into a
    // std::map does not move its elements, so references returned earlier stay valid.
    static std::map<QString, StateDescription> plain;
    auto it = plain.find(state);
    if (it == plain.end()) {
        StateDescription d;
        // The other fields keep their defaults, so the caption is empty and defaultListing decides
        // which rows are listed.
        d.state = state;
        it = plain.emplace(state, std::move(d)).first;
    }
    return it->second;
}

// Trimming comes first, so " nj-1" gives "NJ"; an empty text gives an empty code.
QString taxingStateOf(const QString& stfile1) { return stfile1.trimmed().left(2).toUpper(); }

}  // namespace ovaft::state
