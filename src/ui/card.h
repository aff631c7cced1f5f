// Cards: the tabbed pages of the employer and employee windows, each described
// by one field table. One builder makes a page from the table; one binder
// loads a row into it with the precision rules, takes, compares and restores
// the card's snapshot, and collects the column values to save.
//
// A field table row says:
//   control      documented control name (objectName of the control)
//   column       database column it shows ("" for a control of the card only)
//   kind         what the control is and how its column is read and written:
//                  Text       text box; saved cut and blank-padded to `width`
//                  Digits     digits only, at most `width`
//                  Money      amount box of `width` characters with `decimals`
//                  Rate       rate box of `width` characters with `decimals`
//                  YesNo      pair of option buttons; column "Y" selects Yes
//                  Check      check box; column == onValue ticks it
//                  StateList  editable list of the state codes (`items` to override)
//                  Date       mm/dd/yy box, "00/00/00" for no date
//                  Phone      10 digits shown (nnn) nnn-nnnn
//                  Ein, Ssn   9 digits shown nn-nnnnnnn / nnn-nn-nnnn
//                  Choice     drop-down of `items`; the column holds the position ("0", "1", ...)
//                  Display    read-only text, loaded but never saved
//   width, decimals   edit-box characters and shown decimals (see the kinds)
//   caption      label in front of the control (a Check shows it as its own text)
//   frame        caption of the group box it sits in ("" for the page itself;
//                a frame named like a tax row's title puts it into that row)
//   inSnapshot   compared and restored with the card's snapshot
//   enabledWhen  enabled only while every named control shows the given value
//                (YesNo "Y"/"N", Check its on/off value, Choice the position)
//
// Precision when loading: a Rate or Money column is read with one decimal more
// than the box shows (the rest truncated) and then rounded half up to the
// shown decimals (a FUTA rate 0.00605 in a 4-decimal box shows 0.0061; a limit
// 1000.125 shows 1000.13). When saving, an empty amount or rate box is 0, and
// `saveDecimals` (when >= 0) truncates the typed value to the stored precision.
//
// Columns are read through any row type with text/money/rate/date(column)
// (data::Row) and written into any type with set(column, value) overloads for
// QString, Money, Rate, QDate and long long (data::RowValues), so the toolkit
// does not depend on the data layer.
#pragma once

#include "core/dates.h"
#include "core/decimal.h"
#include "ui/controls.h"
#include "ui/masks.h"
#include "ui/taxrow.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace ovaft::ui {

// The 51 state codes in the order of every state list.
const QStringList& stateCodes();

enum class FieldKind { Text, Digits, Money, Rate, YesNo, Check, StateList, Date, Phone, Ein, Ssn, Choice, Display };

struct When {
    QString control;
    QString value;
};

struct Field {
    QString control;
    QString column;
    FieldKind kind = FieldKind::Text;
    int width = 0;
    int decimals = 0;
    QString caption;
    QString frame;
    bool inSnapshot = true;
    std::vector<When> enabledWhen = {};

    // Kind-specific details (defaults fit most fields).
    QStringList items = {};            // Choice lines, StateList codes (empty: stateCodes())
    int saveDecimals = -1;             // Money/Rate: truncate to this many decimals on save
    QString onValue = QStringLiteral("Y");   // Check
    QString offValue = QStringLiteral("N");  // Check
    NoDateRule noDate = NoDateRule::StoredSentinels;  // Date: which stored dates show "00/00/00"
    std::vector<QDate> alsoNoDate = {};              // Date: further dates shown as "00/00/00"
    QDate noDateStoredAs = {};         // Date: what "00/00/00" saves (invalid: null)
    bool asNumber = false;             // Digits/Phone/Ein/Ssn: the column is a whole number
    int choiceCodes = -1;              // Choice: positions >= this save as a blank (-1: all valid)
};

struct FrameSpec {
    QString name;   // objectName of the group box
    QString title;  // its caption (what Field::frame names)
};

struct CardSpec {
    QString name;         // "General" (used in the save question)
    QString pageName;     // objectName of the page
    QString tabTitle;     // "0 - General"
    QString applyButton;  // "cmdT0Apply" ("" for none)
    QString nextButton;   // "Next tab ->" button's name ("" for none)
    std::vector<FrameSpec> frames = {};    // names of frames; others are named by their caption
    std::vector<TaxRowSpec> taxRows = {};  // laid out first, in order
    std::vector<Field> fields = {};
};

// A page built from a card table.
struct BuiltCard {
    QWidget* page = nullptr;
    Controls controls;                       // every control of the card by name, tax-row parts included
    std::map<QString, TaxRow*> taxRows;      // by TaxRowSpec::name
    std::map<QString, QWidget*> frames;      // by caption
    QPushButton* apply = nullptr;
    QPushButton* next = nullptr;

    QWidget* control(const QString& name) const { return controls.find(name); }
    TaxRow* taxRow(const QString& name) const {
        auto it = taxRows.find(name);
        return it == taxRows.end() ? nullptr : it->second;
    }
    // Shows or hides a control together with its caption label.
    void setFieldVisible(const QString& control, bool visible) const;
};

// Builds the page (parent `parent`, normally a QTabWidget's page). A field
// whose control a tax row already made binds to that control instead of
// making another.
std::unique_ptr<BuiltCard> buildCard(const CardSpec& spec, QWidget* parent = nullptr);
// The same, added to `tabs` as a page with the card's tab title.
std::unique_ptr<BuiltCard> buildCardPage(const CardSpec& spec, QTabWidget* tabs);

// Shown text of a stored rate or amount under the precision rule above.
QString shownRate(Rate stored, int decimals);
QString shownMoney(Money stored, int decimals);

// The values of a card at one moment, control name -> shown value.
using Snapshot = std::vector<std::pair<QString, QString>>;

// Column values read from a row (see the top of the file).
class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual QString text(const QString& column) const = 0;
    virtual Money money(const QString& column) const = 0;
    virtual Rate rate(const QString& column) const = 0;
    virtual QDate date(const QString& column) const = 0;
};
class ValueSink {
public:
    virtual ~ValueSink() = default;
    virtual void setText(const QString& column, const QString& value) = 0;
    virtual void setMoney(const QString& column, Money value) = 0;
    virtual void setRate(const QString& column, Rate value) = 0;
    virtual void setDate(const QString& column, const QDate& value) = 0;
    virtual void setNumber(const QString& column, long long value) = 0;
};

template <typename RowT>
class RowSource final : public ValueSource {
public:
    explicit RowSource(const RowT& row) : row_(row) {}
    QString text(const QString& c) const override { return row_.text(c); }
    Money money(const QString& c) const override { return row_.money(c); }
    Rate rate(const QString& c) const override { return row_.rate(c); }
    QDate date(const QString& c) const override { return row_.date(c); }

private:
    const RowT& row_;
};
template <typename ValuesT>
class RowSink final : public ValueSink {
public:
    explicit RowSink(ValuesT& values) : values_(values) {}
    void setText(const QString& c, const QString& v) override { values_.set(c, v); }
    void setMoney(const QString& c, Money v) override { values_.set(c, v); }
    void setRate(const QString& c, Rate v) override { values_.set(c, v); }
    void setDate(const QString& c, const QDate& v) override { values_.set(c, v); }
    void setNumber(const QString& c, long long v) override { values_.set(c, v); }

private:
    ValuesT& values_;
};

class CardBinder {
public:
    // The card's table and its built page (both must outlive the binder).
    CardBinder(const CardSpec& spec, const BuiltCard& card);

    const CardSpec& spec() const { return spec_; }
    const BuiltCard& card() const { return card_; }
    const Field* field(const QString& control) const;

    // Fills every field that has a column from the row, applies the enabling
    // rules and the tax rows' rules, and takes the snapshot.
    template <typename RowT>
    void load(const RowT& row) { loadFrom(RowSource<RowT>(row)); }
    void loadFrom(const ValueSource& source);

    // A field's shown value as the snapshot keeps it (YesNo "Y"/"N"/"",
    // Check its on/off value, Choice the position, others the text).
    QString value(const QString& control) const;
    // Sets a field from such a value (as the user would), then re-applies enabling.
    void setValue(const QString& control, const QString& value);

    Snapshot snapshot() const;
    void takeSnapshot() { snapshot_ = snapshot(); }
    const Snapshot& lastSnapshot() const { return snapshot_; }
    // The first field (in table order) whose value differs from the snapshot,
    // or "" when the card is as it was last loaded or saved.
    QString firstChange() const;
    bool changed() const { return !firstChange().isEmpty(); }
    // Puts the snapshot values back into the card.
    void restoreSnapshot();

    // Collects the value of every saved field with a column (Display fields and
    // fields without a column are left out). Returns the control name of the
    // first field whose text cannot be stored (an amount that is not a number,
    // a date that is not a date), with nothing written for it; "" when all went in.
    template <typename ValuesT>
    QString collect(ValuesT& values) const { RowSink<ValuesT> sink(values); return collectInto(sink); }
    QString collectInto(ValueSink& sink) const;
    // Only the named fields (in the given order).
    template <typename ValuesT>
    QString collect(ValuesT& values, const QStringList& controls) const {
        RowSink<ValuesT> sink(values);
        return collectInto(sink, controls);
    }
    QString collectInto(ValueSink& sink, const QStringList& controls) const;

    // Re-applies the enabledWhen rules and the tax rows' rules (called after
    // every change of a field).
    void updateEnabling();

private:
    void loadField(const Field& f, const ValueSource& source);
    QString collectField(const Field& f, ValueSink& sink) const;
    void connectChanges();
    const CardSpec& spec_;
    const BuiltCard& card_;
    Snapshot snapshot_;
    bool updating_ = false;
};

}  // namespace ovaft::ui
