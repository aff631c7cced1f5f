/*
 * Builds a JSON object member by member and writes it as text, compact or indented. Scalars are
 * stored already in written form, nested objects and arrays in a second list, and members_ keeps
 * the order in which both were added. Writing follows members_ and recurses into nested values.
 */
#include "returns/common/formjson.h"

namespace ovaft::returns {

QString jsonQuoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else out += c;
        }
    }
    return out + u'"';
}

namespace {
void addScalar(std::vector<std::pair<QString, QString>>& scalars, std::vector<int>& members, const QString& key,
               QString written) {
    members.push_back(static_cast<int>(scalars.size()));
    scalars.emplace_back(key, std::move(written));
}
}  // namespace

JsonObject& JsonObject::amount(const QString& key, Money value) {
    // Written as a string, not a number, so a reader does not turn the amount into binary floating
    // point.
    addScalar(scalars_, members_, key, jsonQuoted(value.toString(2)));
    return *this;
}
JsonObject& JsonObject::count(const QString& key, long long value) {
    addScalar(scalars_, members_, key, QString::number(value));
    return *this;
}
JsonObject& JsonObject::check(const QString& key, bool value) {
    addScalar(scalars_, members_, key, value ? QStringLiteral("true") : QStringLiteral("false"));
    return *this;
}
JsonObject& JsonObject::text(const QString& key, const QString& value) {
    addScalar(scalars_, members_, key, jsonQuoted(value));
    return *this;
}
JsonObject& JsonObject::object(const QString& key, JsonObject value) {
    // Negative entries point into nested_: index 0 is stored as -1 and index 1 as -2, so neither
    // can be taken for a scalar's index. write reverses this with -1 - m.
    members_.push_back(-1 - static_cast<int>(nested_.size()));
    nested_.emplace_back(key, std::make_shared<std::vector<JsonObject>>(1, std::move(value)));
    // nestedIsObject_ must grow in step with nested_, or write could not tell a single object from
    // an array of one.
    nestedIsObject_.push_back(true);
    return *this;
}
JsonObject& JsonObject::array(const QString& key, std::vector<JsonObject> values) {
    members_.push_back(-1 - static_cast<int>(nested_.size()));
    nested_.emplace_back(key, std::make_shared<std::vector<JsonObject>>(std::move(values)));
    nestedIsObject_.push_back(false);
    return *this;
}

// Gives the written form, so text and amounts come back with their quotes. Nested members are not
// searched, the first of duplicate keys wins, and an unknown key gives a null string.
QString JsonObject::raw(const QString& key) const {
    for (const auto& [k, v] : scalars_)
        if (k == key) return v;
    return {};
}

void JsonObject::write(QString& out, bool indented, int level) const {
    const QString pad = indented ? QString(2 * (level + 1), u' ') : QString();
    const QString nl = indented ? QStringLiteral("\n") : QString();
    const QString colon = indented ? QStringLiteral(": ") : QStringLiteral(":");
    out += u'{';
    bool first = true;
    for (const int m : members_) {
        out += first ? nl : (u',' + nl);
        first = false;
        if (m >= 0) {
            const auto& [k, v] = scalars_[static_cast<size_t>(m)];
            out += pad + jsonQuoted(k) + colon + v;
            continue;
        }
        const size_t i = static_cast<size_t>(-1 - m);
        const auto& [k, list] = nested_[i];
        out += pad + jsonQuoted(k) + colon;
        if (nestedIsObject_[i]) {
            list->front().write(out, indented, level + 1);
            continue;
        }
        out += u'[';
        bool firstItem = true;
        for (const JsonObject& o : *list) {
            out += firstItem ? nl : (u',' + nl);
            firstItem = false;
            out += pad + (indented ? QStringLiteral("  ") : QString());
            // Items sit two levels deeper: for an array in the outermost object, the item's braces
            // stand at 4 spaces and its members at 6.
            o.write(out, indented, level + 2);
        }
        if (!list->empty()) out += nl + pad;
        out += u']';
    }
    if (!members_.empty()) out += nl + (indented ? QString(2 * level, u' ') : QString());
    out += u'}';
}

QString JsonObject::toJson(bool indented) const {
    QString out;
    write(out, indented, 0);
    return out;
}

}  // namespace ovaft::returns
