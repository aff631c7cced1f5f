/*
 * Collects key and value pairs in a vector and writes them as indented JSON in that order. A
 * member is a scalar, a nested object or a list of objects, and write() calls itself for the
 * latter two. Lookups by key take another path: plain() converts the whole tree to Qt's own JSON
 * types first.
 */
#include "returns/period/orderedjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ovaft::period {

OrderedJson& OrderedJson::add(const QString& key, const QJsonValue& value) {
    members_.emplace_back(key, Member(value));
    return *this;
}
OrderedJson& OrderedJson::add(const QString& key, const OrderedJson& object) {
    // The object is stored as a copy, so it must be complete before it is added; members it gets
    // later do not appear here.
    members_.emplace_back(key, Member(object));
    return *this;
}
OrderedJson& OrderedJson::add(const QString& key, const std::vector<OrderedJson>& list) {
    members_.emplace_back(key, Member(list));
    return *this;
}

namespace {
QByteArray scalarText(const QJsonValue& v) {
    // A one-element array gives QJsonDocument's own escaping and number format.
    QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Drops the array's brackets: [12.5] becomes 12.5, and a string keeps its quotes and escapes.
    return t.mid(1, t.size() - 2);
}
QByteArray pad(int depth) { return QByteArray(depth * 4, ' '); }
}  // namespace

// The caller has already placed the cursor, so the opening brace gets no indent; `depth` is the
// level of the closing brace, and members go one level deeper. List elements go two levels deeper,
// since the list's brackets take the level between.
void OrderedJson::write(QByteArray& out, int depth) const {
    if (members_.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    for (size_t i = 0; i < members_.size(); ++i) {
        const auto& [key, member] = members_[i];
        out += pad(depth + 1) + scalarText(QJsonValue(key)) + ": ";
        if (const auto* v = std::get_if<QJsonValue>(&member)) {
            out += scalarText(*v);
        } else if (const auto* o = std::get_if<OrderedJson>(&member)) {
            o->write(out, depth + 1);
        } else {
            const auto& list = std::get<std::vector<OrderedJson>>(member);
            if (list.empty()) {
                out += "[]";
            } else {
                out += "[\n";
                for (size_t j = 0; j < list.size(); ++j) {
                    out += pad(depth + 2);
                    list[j].write(out, depth + 2);
                    out += j + 1 < list.size() ? ",\n" : "\n";
                }
                out += pad(depth + 1) + "]";
            }
        }
        out += i + 1 < members_.size() ? ",\n" : "\n";
    }
    out += pad(depth) + "}";
}

QByteArray OrderedJson::toJson() const {
    QByteArray out;
    write(out, 0);
    out += '\n';
    return out;
}

// Order is lost here, and a key added twice keeps only its last value, whereas write() prints
// both.
QJsonValue OrderedJson::plain() const {
    QJsonObject o;
    for (const auto& [key, member] : members_) {
        if (const auto* v = std::get_if<QJsonValue>(&member)) o.insert(key, *v);
        else if (const auto* j = std::get_if<OrderedJson>(&member)) o.insert(key, j->plain());
        else {
            QJsonArray a;
            for (const OrderedJson& e : std::get<std::vector<OrderedJson>>(member)) a.append(e.plain());
            o.insert(key, a);
        }
    }
    return o;
}

// Converts the whole object on each call; an unknown key gives an undefined value.
QJsonValue OrderedJson::value(const QString& key) const {
    return plain().toObject().value(key);
}

const std::vector<QString> OrderedJson::keys() const {
    std::vector<QString> out;
    for (const auto& m : members_) out.push_back(m.first);
    return out;
}

}  // namespace ovaft::period
