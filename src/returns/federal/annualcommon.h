// What the annual returns share: the employer's heading, the designee,
// signer and paid preparer blocks, and the ordered JSON the command line prints.
#pragma once

#include "core/decimal.h"
#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "returns/common/formjson.h"
#include "returns/common/returnperiod.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ovaft::returns {

// The employer's heading (the shared one of returns/common), read by number.
std::optional<EmployerHeading> readEmployerHeading(data::Database& db, int employer);

struct Designee {
    bool on = false;
    QString name, phone, pin;
    bool operator==(const Designee&) const = default;
};
struct Signer {
    bool on = false;
    QString name, title;
    QDate date;
    QString phone;
    bool operator==(const Signer&) const = default;
};
struct PaidPreparer {
    bool on = false;
    QString firmName, name, street, city, state, zip;
    QDate date;
    QString phone, ein, ssnOrPtin;
    bool selfEmployed = false;
    bool operator==(const PaidPreparer&) const = default;
};
struct ReturnParties {
    Designee designee;
    Signer signer;
    PaidPreparer preparer;
    bool operator==(const ReturnParties&) const = default;
};
// A new copy: designee and preparer from the program-wide values, the signer
// from the employer, every box on.
ReturnParties startingParties(const ProgramValues& values, const EmployerHeading& employer);

// A stored date column: no date (1940-01-01 and the like) reads as an invalid date.
QDate storedDate(const data::Row& row, const QString& column);
// What a date field stores: 1940-01-01 for no date.
QDate dateToStore(const QDate& d);

// Overloads over the shared JSON object, so a form's members read as one list.
class JsonFields {
public:
    JsonFields& add(const QString& key, Money v) { object.amount(key, v); return *this; }
    JsonFields& add(const QString& key, bool v) { object.check(key, v); return *this; }
    JsonFields& add(const QString& key, int v) { object.count(key, v); return *this; }
    JsonFields& add(const QString& key, const QString& v) { object.text(key, v); return *this; }
    JsonFields& add(const QString& key, const char* v) { object.text(key, QString::fromUtf8(v)); return *this; }
    JsonFields& add(const QString& key, const JsonFields& v) { object.object(key, v.object); return *this; }
    JsonFields& add(const QString& key, const std::vector<JsonFields>& v) {
        std::vector<JsonObject> items;
        for (const JsonFields& f : v) items.push_back(f.object);
        object.array(key, std::move(items));
        return *this;
    }
    JsonObject object;
};

JsonFields partiesJson(const ReturnParties& p);

}  // namespace ovaft::returns
