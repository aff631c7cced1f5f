// The cards of the employer record as data: which value each card shows, from
// which ER column, with which width and precision; how a stored row becomes
// the texts a card shows and how a card's texts become the values stored.
// The windows lay these out (cardtables.h); everything here runs without one.
#pragma once

#include "core/decimal.h"
#include "data/database.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ovaft::employers {

enum class Card { General, Federal, State, Local, Employees, Contact, Foreign, EmployeeSettings };

// The cards that hold record values, in the order the unsaved-changes checks
// walk them.
const std::vector<Card>& recordCards();
// "General", "Federal", ... "Employee Defaults" (the name in the save question).
QString cardName(Card card);
int cardIndex(Card card);  // tab position on the maintenance window

enum class ValueKind {
    Text,     // blank-padded to `width` when stored
    Digits,   // digits only (tax ID, phone), blank-padded to `width`
    Flag,     // "Y"/"N"; anything but "Y" is No
    TaxIdType,// "1" EIN, "2" SSN
    Rate,     // rate box of `decimals`
    Money,    // amount box of `decimals`
    Display,  // shown, never stored
};

struct CardValue {
    QString key;     // the value's name on the card (the column, or a name of its own)
    QString column;  // ER column it is read from / stored into
    ValueKind kind = ValueKind::Text;
    int width = 0;   // characters of the program field
    int digits = 0;  // Rate/Money: digits of the edit box
    int decimals = 0;
};

// The values of one card, in card order.
const std::vector<CardValue>& cardValues(Card card);
const CardValue* findCardValue(Card card, const QString& key);

// Keys of values that are not columns of their own.
inline const QString kNyWithholdingId = QStringLiteral("NYWHID");          // NY withholding ID (NJREGISTRATION)
inline const QString kDefaultOtherName = QStringLiteral("EE_OT_NAME");     // Employee Settings: OT_NAME shown
inline const QString kDefaultLocal1Name = QStringLiteral("EE_L1_NAME");
inline const QString kDefaultLocal2Name = QStringLiteral("EE_L2_NAME");

// What a card shows: key -> text.
using CardTexts = QMap<QString, QString>;

// Reads stored values by column (a row of ER, or the values a new employer
// starts with).
class ColumnReader {
public:
    virtual ~ColumnReader() = default;
    virtual QString text(const QString& column) const = 0;
    virtual Money money(const QString& column) const = 0;
    virtual Rate rate(const QString& column) const = 0;
};
class RowReader final : public ColumnReader {
public:
    explicit RowReader(const data::Row& row) : row_(row) {}
    QString text(const QString& c) const override { return row_.text(c); }
    Money money(const QString& c) const override { return row_.money(c); }
    Rate rate(const QString& c) const override { return row_.rate(c); }

private:
    const data::Row& row_;
};
// Values not yet stored (storage form, as RowValues keeps them); a column
// that is not there reads as blank or 0.
class ValuesReader final : public ColumnReader {
public:
    explicit ValuesReader(const data::RowValues& values) : values_(values) {}
    QString text(const QString& c) const override;
    Money money(const QString& c) const override;
    Rate rate(const QString& c) const override;

private:
    QVariant stored(const QString& c) const;
    const data::RowValues& values_;
};

// Rates are read with one decimal more than the box shows and rounded half
// up; amounts with 3 decimals and rounded half up to 2.
QString shownRate(Rate stored, int decimals);
QString shownMoney(Money stored, int decimals);

// The texts a card shows for a stored record.
CardTexts loadCard(Card card, const ColumnReader& row);
inline CardTexts loadCard(Card card, const data::Row& row) { return loadCard(card, RowReader(row)); }

// Context a card's save depends on.
struct SaveContext {
    QString taxingState;  // the taxing state the General card shows now
};

// A card's texts as column values to store: an empty rate or amount box is 0,
// an empty text blanks. Returns the key of the first text that cannot be
// stored (an amount that is not a number), with nothing collected; "" when all
// went in. The State card writes NJREGISTRATION only for NJ (registration box)
// and NY (withholding ID box); for any other taxing state it leaves it alone.
QString collectCard(Card card, const CardTexts& texts, const SaveContext& context, data::RowValues& into);

// The columns a card writes (for reading the row before its update).
QStringList cardColumns(Card card);

// Field checks ----------------------------------------------------------------

// Digits of a typed tax ID (edit-mask punctuation and blanks dropped).
QString digitsOf(const QString& text);
bool isStateCode(const QString& code);
// 51 state codes in list order.
const QStringList& stateCodeList();

enum class TaxIdProblem { None, TooLong, Zero };
TaxIdProblem checkTaxId(const QString& typed);
// ZIP: blank, or 5 digits; +4: blank, or 4 digits.
bool zipValid(const QString& zip);
bool zip4Valid(const QString& zip4);

// "Regular [941]", "Household [1040-H]", "Agricultural [943]", "Undetermined !!!".
QString employerKindText(const QString& tpyr);

// Shown mask of a tax ID: "12-3456789" for an EIN, "123-45-6789" for an SSN.
QString formatTaxId(const QString& tid, const QString& idt);
QString formatSsn(const QString& ssn);
// formatSsn(ssn) appended to `to`.
void appendFormattedSsn(QString& to, QStringView ssn);

}  // namespace ovaft::employers
