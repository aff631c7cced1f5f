#include "returns/state/statedispatch.h"

#include "returns/state/stateengine.h"
#include "returns/state/texas.h"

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
    static std::map<QString, StateDescription> plain;
    auto it = plain.find(state);
    if (it == plain.end()) {
        StateDescription d;
        d.state = state;
        it = plain.emplace(state, std::move(d)).first;
    }
    return it->second;
}

QString taxingStateOf(const QString& stfile1) { return stfile1.trimmed().left(2).toUpper(); }

}  // namespace ovaft::state
