// JSON objects that keep their members in the order they were added (the
// form's order), for the command line's stable --json output. QJsonObject
// sorts its keys, which would scatter a form's lines.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace ovaft::period {

class OrderedJson {
public:
    OrderedJson& add(const QString& key, const QJsonValue& value);
    OrderedJson& add(const QString& key, const OrderedJson& object);
    OrderedJson& add(const QString& key, const std::vector<OrderedJson>& list);

    // Indented text, members in order, ending in a newline at the top level.
    QByteArray toJson() const;
    // The member `key` as a plain value (objects and lists as QJsonValue), for tests.
    QJsonValue value(const QString& key) const;
    const std::vector<QString> keys() const;

private:
    using Member = std::variant<QJsonValue, OrderedJson, std::vector<OrderedJson>>;
    void write(QByteArray& out, int depth) const;
    QJsonValue plain() const;
    std::vector<std::pair<QString, Member>> members_;
};

}  // namespace ovaft::period
