// The JSON form of a return: members in the order they are added (the form's
// order), amounts as texts with two decimals, counts as whole numbers, check
// boxes true/false. QJsonObject sorts its keys, so members are kept here.
#pragma once

#include "core/decimal.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace ovaft::returns {


class JsonObject {
public:
    JsonObject& amount(const QString& key, Money value);  // "1234.56"
    JsonObject& count(const QString& key, long long value);
    JsonObject& check(const QString& key, bool value);
    JsonObject& text(const QString& key, const QString& value);
    JsonObject& object(const QString& key, JsonObject value);
    JsonObject& array(const QString& key, std::vector<JsonObject> values);

    bool empty() const { return members_.empty(); }
    // The value of `key` as written ("1234.56", "true", "\"TX\""), or empty.
    QString raw(const QString& key) const;
    // Compact one-line JSON, or indented by two blanks per level.
    QString toJson(bool indented = true) const;

private:
    void write(QString& out, bool indented, int level) const;
    std::vector<std::pair<QString, QString>> scalars_;   // key -> written value
    std::vector<std::pair<QString, std::shared_ptr<std::vector<JsonObject>>>> nested_;
    // Order of members: index into scalars_ (>= 0) or into nested_ (encoded as -1 - i).
    std::vector<int> members_;
    // Objects added with object() are written as such, not as an array.
    std::vector<bool> nestedIsObject_;
};

// "\"...\"" with the JSON escapes.
QString jsonQuoted(const QString& text);

}  // namespace ovaft::returns
