#include "returns/state/statedispatch.h"

namespace ovaft::state {

std::optional<QString> directStateWindow(const QString& state) {
    for (const char* s : {"CA", "CO", "MD", "NC", "NY", "OH", "TX", "VA"}) {
        if (state == QLatin1String(s)) return QString::fromLatin1(s);
    }
    return std::nullopt;
}

QString taxingStateOf(const QString& stfile1) { return stfile1.trimmed().left(2).toUpper(); }

}  // namespace ovaft::state
