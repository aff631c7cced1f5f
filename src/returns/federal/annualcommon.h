// What the annual returns share: the employer's heading, the designee,
// signer and paid preparer blocks, and the ordered JSON the command line prints.
#pragma once

#include "core/decimal.h"
#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "data/database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ovaft::returns {

struct EmployerHeading {
    int number = 0;  // RNO
    QString name, tradeName, suite, street, city, state, zip, zip4;
    QString signerName, signerTitle, signerPhone;
    QString ein, einKind;  // TID, IDT
    QString type;          // TPYR
    QString stateCode;     // ST_STATE
    Money suiWageBase;     // ER_SUI_UPL
};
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

// A JSON object whose members keep the order they were added in.
class JsonObject {
public:
    JsonObject& add(const QString& key, Money amount);  // "1234.56"
    JsonObject& add(const QString& key, bool on);
    JsonObject& add(const QString& key, int number);
    JsonObject& add(const QString& key, const QString& text);
    JsonObject& add(const QString& key, const char* text) { return add(key, QString::fromUtf8(text)); }
    JsonObject& add(const QString& key, const JsonObject& object);
    JsonObject& add(const QString& key, const std::vector<JsonObject>& array);
    // Pretty text, two blanks per level.
    QString text(int indent = 0) const;

private:
    std::vector<std::pair<QString, QString>> members_;  // key, rendered value
};
QString jsonString(const QString& text);

JsonObject partiesJson(const ReturnParties& p);

}  // namespace ovaft::returns
