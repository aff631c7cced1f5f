/*
 * Checks that a card built from a CardSpec shows a stored row, notices edits and gives back the
 * column values to save. The fixture turns testCard() into widgets with buildCard() and ties both
 * to a CardBinder; load() fills the controls and takes the snapshot that changed() and
 * firstChange() compare with. The tests act on controls by object name, as a user would, and read
 * results from the widgets or from collect(), which writes into FakeValues. Separate tests cover
 * rounding, the switches of a tax row and hiding a field.
 */
#include "ui/card.h"
#include "ui/testsupport/drive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>

using namespace ovaft;
using namespace ovaft::ui;
namespace t = ovaft::ui::test;

namespace {

// Stand-ins for a database row and the values of an update.
struct FakeRow {
    // Amounts and rates are held as scaled whole numbers: 10,000 units to one for Money,
    // 10,000,000 for Rate. A column that is not in the map reads as empty text, zero or an invalid
    // date.
    std::map<QString, QVariant> v;
    QString text(const QString& c) const { return v.count(c) ? v.at(c).toString() : QString(); }
    Money money(const QString& c) const { return Money::fromUnits(v.count(c) ? v.at(c).toLongLong() : 0); }
    Rate rate(const QString& c) const { return Rate::fromUnits(v.count(c) ? v.at(c).toLongLong() : 0); }
    QDate date(const QString& c) const { return v.count(c) ? v.at(c).toDate() : QDate(); }
};
struct FakeValues {
    std::map<QString, QVariant> v;
    void set(const QString& c, const QString& s) { v[c] = s; }
    // The prefix records which overload collect() reached. Four decimals for Money and seven for
    // Rate are as fine as one unit, so any rounding on the way to the column shows in the string.
    void set(const QString& c, Money m) { v[c] = QStringLiteral("money:") + m.toString(4); }
    void set(const QString& c, Rate r) { v[c] = QStringLiteral("rate:") + r.toString(7); }
    // QDate::toString gives an empty string for an invalid date, so a word is stored instead to
    // tell it from empty text.
    void set(const QString& c, const QDate& d) { v[c] = d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("null"); }
    void set(const QString& c, long long n) { v[c] = n; }
};

// The order of spec.fields matters: firstChange() and collect() report by it, and the lines after
// the list pick fields by position.
CardSpec testCard() {
    CardSpec spec;
    spec.name = QStringLiteral("Federal");
    spec.pageName = QStringLiteral("pageFederal");
    spec.tabTitle = QStringLiteral("1 - Federal");
    spec.applyButton = QStringLiteral("cmdT1Apply");
    spec.nextButton = QStringLiteral("cmdT1Next");
    TaxRowSpec sst;
    sst.name = QStringLiteral("rowSST");
    sst.title = QStringLiteral("Social Security *");
    sst.subjectControl = QStringLiteral("cbSSTSubject");
    sst.withheldControl = QStringLiteral("cbSSTWithheld");
    sst.rateControl = QStringLiteral("ioSSTPct");
    sst.baseControl = QStringLiteral("ioSSTUpl");
    sst.rateMask = DisplayMask::rate(8, 6);
    // The four control names of this row appear again as the last four entries of spec.fields,
    // which tie them to columns. The names must match for a field to bind to the row's widget.
    spec.taxRows = {sst};
    // Shared by both FUTA value fields: they are enabled only while optFUT holds Y.
    const When futaRemitted{QStringLiteral("optFUT"), QStringLiteral("Y")};
    spec.fields = {
        {QStringLiteral("ioName"), QStringLiteral("N1"), FieldKind::Text, 30, 0, QStringLiteral("Name")},
        {QStringLiteral("ioZip"), QStringLiteral("ZIP"), FieldKind::Digits, 5, 0, QStringLiteral("Postal Code")},
        {QStringLiteral("optFUT"), QStringLiteral("ER_FUT_FLG"), FieldKind::YesNo, 1, 0,
         QStringLiteral("Employer Remits?"), QStringLiteral("FUTA")},
        {QStringLiteral("ioFUTPct"), QStringLiteral("ER_FUT_PCT"), FieldKind::Rate, 6, 4,
         QStringLiteral("Employer Rate"), QStringLiteral("FUTA"), true, {futaRemitted}},
        {QStringLiteral("ioFUTUpl"), QStringLiteral("ER_FUT_UPL"), FieldKind::Money, 9, 2,
         QStringLiteral("Max Wage Base"), QStringLiteral("FUTA"), true, {futaRemitted}},
        {QStringLiteral("cbReset"), {}, FieldKind::Check, 0, 0, QStringLiteral("Reset all employee records?"),
         QStringLiteral("Social Security *"), false},
        {QStringLiteral("ioHire"), QStringLiteral("DOH"), FieldKind::Date, 8, 0, QStringLiteral("Date of hire")},
        {QStringLiteral("ioPhone"), QStringLiteral("CPHONE"), FieldKind::Phone, 0, 0, QStringLiteral("Phone")},
        {QStringLiteral("ioState"), QStringLiteral("ST_STATE"), FieldKind::StateList, 2, 0, QStringLiteral("State")},
        {QStringLiteral("W2_SDI_Combo"), QStringLiteral("W2_SDI_Code"), FieldKind::Choice, 0, 0,
         QStringLiteral("W2 Options")},
        {QStringLiteral("ioKind"), QStringLiteral("TPYR"), FieldKind::Display, 1, 0, QStringLiteral("Type")},
        {QStringLiteral("cbSSTSubject"), QStringLiteral("SST_FLG"), FieldKind::Check},
        {QStringLiteral("cbSSTWithheld"), QStringLiteral("SST_WHFLG"), FieldKind::Check},
        {QStringLiteral("ioSSTPct"), QStringLiteral("SST_PCT"), FieldKind::Rate, 8, 6},
        {QStringLiteral("ioSSTUpl"), QStringLiteral("SST_UPL"), FieldKind::Money, 9, 2},
    };
    // Positions count from 0, so 6 is ioHire, 7 ioPhone, 9 W2_SDI_Combo and 13 ioSSTPct. A field
    // added or removed further up shifts them, and these rules would land on other fields with no
    // compile error.
    Field& hire = spec.fields[6];
    hire.noDate = NoDateRule::OutsideWorkingRange;
    // Stands for "no date" in the column: it is shown as 00/00/00, and 00/00/00 is saved as this
    // date again.
    hire.noDateStoredAs = QDate(1940, 1, 1);
    spec.fields[7].asNumber = true;
    Field& w2 = spec.fields[9];
    w2.items = {QStringLiteral("None   "), QStringLiteral("Box14-1"), QStringLiteral("Box14-2"), QStringLiteral("Box14-3")};
    // Four lines but only three codes: the line at index 2 goes with stored code 2, while the one
    // at index 3 has no code and is saved as a single blank.
    w2.choiceCodes = 3;
    // The control shows six decimals but the column gets five, cut and not rounded: 0.062049 is
    // saved as 0.06204.
    spec.fields[13].saveDecimals = 5;
    return spec;
}

// The values sit on the edges of the load rules: a name padded with blanks, a rate and an amount
// exactly half way between two shown values, and the date that means no date.
FakeRow storedRow() {
    FakeRow r;
    r.v = {{QStringLiteral("N1"), QStringLiteral("ACME TOOL CO                  ")},
           {QStringLiteral("ZIP"), QStringLiteral("02109")},
           {QStringLiteral("ER_FUT_FLG"), QStringLiteral("Y")},
           {QStringLiteral("ER_FUT_PCT"), 60500LL},          // 0.00605
           {QStringLiteral("ER_FUT_UPL"), 70001250LL},       // 7000.125
           {QStringLiteral("DOH"), QDate(1940, 1, 1)},
           {QStringLiteral("CPHONE"), QStringLiteral("5249835797")},
           {QStringLiteral("ST_STATE"), QStringLiteral("MA")},
           {QStringLiteral("W2_SDI_Code"), QStringLiteral("2")},
           {QStringLiteral("TPYR"), QStringLiteral("R")},
           {QStringLiteral("SST_FLG"), QStringLiteral("Y")},
           {QStringLiteral("SST_WHFLG"), QStringLiteral("Y")},
           {QStringLiteral("SST_PCT"), 620000LL},
           {QStringLiteral("SST_UPL"), 1428000000LL}};
    return r;
}

class Card : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, whatever this list says, so spec
    // must stay declared before card, and card before binder.
    Card() : spec(testCard()), card(buildCard(spec)), binder(spec, *card) {}
    QString shown(const QString& name) { return t::text(card->page, name); }
    CardSpec spec;
    std::unique_ptr<BuiltCard> card;
    CardBinder binder;
};

TEST_F(Card, BuildsNamedControlsInTheirFramesAndBindsTaxRowParts) {
    EXPECT_EQ(card->page->objectName(), QStringLiteral("pageFederal"));
    auto* futa = qobject_cast<QGroupBox*>(card->frames.at(QStringLiteral("FUTA")));
    ASSERT_NE(futa, nullptr);
    EXPECT_TRUE(futa->isAncestorOf(card->control(QStringLiteral("ioFUTPct"))));
    // A YesNo field becomes two buttons, named after the field with Yes and No added.
    EXPECT_NE(card->control(QStringLiteral("optFUTYes")), nullptr);
    EXPECT_NE(card->control(QStringLiteral("optFUTNo")), nullptr);
    // The tax row made the check box; the field bound to it instead of making another.
    TaxRow* row = card->taxRow(QStringLiteral("rowSST"));
    ASSERT_NE(row, nullptr);
    // The same pointer proves the binding; the count on the next line proves that no second check
    // box of that name was left on the page.
    EXPECT_EQ(card->control(QStringLiteral("cbSSTSubject")), row->subjectWidget());
    EXPECT_EQ(card->page->findChildren<QCheckBox*>(QStringLiteral("cbSSTSubject")).size(), 1);
    EXPECT_TRUE(row->isAncestorOf(card->control(QStringLiteral("cbReset"))));  // frame named like the row
    EXPECT_EQ(card->apply->text(), QStringLiteral("Apply/Save"));
    EXPECT_EQ(card->next->text(), QStringLiteral("Next tab ->"));
    EXPECT_EQ(qobject_cast<QComboBox*>(card->control(QStringLiteral("ioState")))->count(), 51);
}

TEST_F(Card, LoadsWithThePrecisionRules) {
    binder.load(storedRow());
    EXPECT_EQ(shown(QStringLiteral("ioName")), QStringLiteral("ACME TOOL CO"));
    // 0.00605 is read to five decimals, and the last digit, 5, rounds the fourth up: 0.0061. The
    // wage base goes the same way, from 7000.125 to 7000.13.
    EXPECT_EQ(shown(QStringLiteral("ioFUTPct")), QStringLiteral("0.0061"));
    EXPECT_EQ(shown(QStringLiteral("ioFUTUpl")), QStringLiteral("7000.13"));
    EXPECT_TRUE(t::isChecked(card->page, QStringLiteral("optFUTYes")));
    EXPECT_EQ(shown(QStringLiteral("ioHire")), QStringLiteral("00/00/00"));
    EXPECT_EQ(shown(QStringLiteral("ioPhone")), QStringLiteral("(524) 983-5797"));
    EXPECT_EQ(shown(QStringLiteral("ioState")), QStringLiteral("MA"));
    EXPECT_EQ(shown(QStringLiteral("W2_SDI_Combo")), QStringLiteral("Box14-2"));
    EXPECT_EQ(shown(QStringLiteral("ioKind")), QStringLiteral("R"));
    EXPECT_EQ(shown(QStringLiteral("ioSSTPct")), QStringLiteral("0.062000"));
    // load() ends with a fresh snapshot, so the rounding and trimming done for display do not
    // count as edits.
    EXPECT_FALSE(binder.changed());
}

TEST(CardPrecision, OneMoreDecimalIsReadThenRoundedHalfUp) {
    EXPECT_EQ(shownRate(Rate::fromUnits(60500), 4), QStringLiteral("0.0061"));    // 0.00605
    EXPECT_EQ(shownRate(Rate::fromUnits(60499), 4), QStringLiteral("0.0060"));    // 0.0060499: the 5th decimal is 4
    EXPECT_EQ(shownRate(Rate::fromUnits(620000), 4), QStringLiteral("0.0620"));
    EXPECT_EQ(shownRate(Rate::fromUnits(123456), 5), QStringLiteral("0.01235"));  // 0.0123456 -> 0.012345 -> up
    EXPECT_EQ(shownMoney(Money::fromUnits(70001250), 2), QStringLiteral("7000.13"));
    EXPECT_EQ(shownMoney(Money::fromUnits(70001249), 2), QStringLiteral("7000.12"));
    EXPECT_EQ(shownMoney(Money(), 2), QStringLiteral("0.00"));
}

TEST_F(Card, SnapshotFindsTheFirstChangeInTableOrderAndRestores) {
    binder.load(storedRow());
    t::click(card->page, QStringLiteral("optFUTNo"));
    t::setText(card->page, QStringLiteral("ioName"), QStringLiteral("ACME TOOLS"));
    // The name was changed second but stands first in spec.fields, so it is the one reported.
    EXPECT_EQ(binder.firstChange(), QStringLiteral("ioName"));
    // Typing the old text back makes the field unchanged: the comparison is by value, not by
    // whether the control was touched. The Yes/No pair is then the first change, under its field
    // name and not that of the clicked button.
    t::setText(card->page, QStringLiteral("ioName"), QStringLiteral("ACME TOOL CO"));
    EXPECT_EQ(binder.firstChange(), QStringLiteral("optFUT"));

    // A control outside the snapshot is no change.
    binder.restoreSnapshot();
    EXPECT_FALSE(binder.changed());
    t::click(card->page, QStringLiteral("cbReset"));
    EXPECT_FALSE(binder.changed());
    EXPECT_TRUE(t::isChecked(card->page, QStringLiteral("optFUTYes")));

    // Restoring brings back switches the user turned off, and what depends on them.
    t::click(card->page, QStringLiteral("cbSSTSubject"));
    EXPECT_FALSE(t::isChecked(card->page, QStringLiteral("cbSSTWithheld")));
    // One click changed two fields, since turning subject off also clears withheld. Subject comes
    // first in the list.
    EXPECT_EQ(binder.firstChange(), QStringLiteral("cbSSTSubject"));
    // Withheld can only be on while subject is on, and the rate is open only with both, so the
    // restore has to bring back the whole chain and not just the check marks.
    binder.restoreSnapshot();
    EXPECT_TRUE(t::isChecked(card->page, QStringLiteral("cbSSTSubject")));
    EXPECT_TRUE(t::isChecked(card->page, QStringLiteral("cbSSTWithheld")));
    EXPECT_TRUE(t::isEnabled(card->page, QStringLiteral("ioSSTPct")));
    EXPECT_FALSE(binder.changed());

    // A save retakes the snapshot.
    t::setText(card->page, QStringLiteral("ioZip"), QStringLiteral("02110"));
    binder.takeSnapshot();
    EXPECT_FALSE(binder.changed());
}

TEST_F(Card, CollectsColumnValuesToSave) {
    binder.load(storedRow());
    t::setText(card->page, QStringLiteral("ioName"), QString());
    t::setText(card->page, QStringLiteral("ioFUTUpl"), QString());
    // Six decimals are typed on purpose, one more than the column takes, with a last digit of 9
    // that rounding would carry upwards.
    t::setText(card->page, QStringLiteral("ioSSTPct"), QStringLiteral("0.062049"));
    t::setText(card->page, QStringLiteral("ioHire"), QStringLiteral("00/00/00"));
    t::click(card->page, QStringLiteral("optFUTNo"));
    t::choose(card->page, QStringLiteral("W2_SDI_Combo"), 3);  // a line without a code here
    FakeValues out;
    // An empty result means that every field could be stored; otherwise it is the name of the
    // field that failed.
    EXPECT_EQ(binder.collect(out), QString());
    EXPECT_EQ(out.v[QStringLiteral("N1")].toString(), QString(30, u' '));  // empty text is blanks
    EXPECT_EQ(out.v[QStringLiteral("ER_FUT_UPL")].toString(), QStringLiteral("money:0.0000"));  // empty amount is 0
    EXPECT_EQ(out.v[QStringLiteral("ER_FUT_FLG")].toString(), QStringLiteral("N"));
    // The row held 0.00605, but what is saved is the rate as shown, 0.0061. The field is disabled
    // by now, after the click on No, and is still collected.
    EXPECT_EQ(out.v[QStringLiteral("ER_FUT_PCT")].toString(), QStringLiteral("rate:0.0061000"));
    EXPECT_EQ(out.v[QStringLiteral("SST_PCT")].toString(), QStringLiteral("rate:0.0620400"));  // truncated to 5
    EXPECT_EQ(out.v[QStringLiteral("DOH")].toString(), QStringLiteral("1940-01-01"));
    // The row gave this as text; with asNumber set it goes out through the whole-number overload,
    // without the brackets and dash of the display.
    EXPECT_EQ(out.v[QStringLiteral("CPHONE")].toLongLong(), 5249835797LL);
    EXPECT_EQ(out.v[QStringLiteral("ST_STATE")].toString(), QStringLiteral("MA"));
    EXPECT_EQ(out.v[QStringLiteral("W2_SDI_Code")].toString(), QStringLiteral(" "));
    EXPECT_EQ(out.v[QStringLiteral("SST_FLG")].toString(), QStringLiteral("Y"));
    EXPECT_EQ(out.v.count(QStringLiteral("TPYR")), 0u);  // display only
    EXPECT_EQ(out.v.count(QString()), 0u);              // no column, not saved

    FakeValues some;
    // A list of field names limits the save to those fields, so only ZIP and ER_FUT_FLG are
    // written.
    EXPECT_EQ(binder.collect(some, {QStringLiteral("ioZip"), QStringLiteral("optFUT")}), QString());
    EXPECT_EQ(some.v.size(), 2u);
}

// Both a date that does not exist and a malformed amount are entered. ioFUTUpl stands before
// ioHire in spec.fields, so it is the one named.
TEST_F(Card, ReportsTheFirstFieldThatCannotBeStored) {
    binder.load(storedRow());
    t::setText(card->page, QStringLiteral("ioHire"), QStringLiteral("02/30/21"));
    t::setText(card->page, QStringLiteral("ioFUTUpl"), QStringLiteral("12,,3.4.5"));
    FakeValues out;
    EXPECT_EQ(binder.collect(out), QStringLiteral("ioFUTUpl"));
    EXPECT_EQ(out.v.count(QStringLiteral("ER_FUT_UPL")), 0u);
    EXPECT_EQ(out.v.count(QStringLiteral("DOH")), 0u);
    // Columns ahead of the failing field are already written, so after a failure the values are
    // only partly filled and do not make a whole update.
    EXPECT_EQ(out.v.count(QStringLiteral("N1")), 1u);
}

TEST_F(Card, EnabledWhenFollowsTheNamedControl) {
    binder.load(storedRow());
    EXPECT_TRUE(t::isEnabled(card->page, QStringLiteral("ioFUTPct")));
    t::click(card->page, QStringLiteral("optFUTNo"));
    EXPECT_FALSE(t::isEnabled(card->page, QStringLiteral("ioFUTPct")));
    // The caption is a widget of its own, named lbl_ plus the control's name, and is greyed along
    // with it.
    EXPECT_FALSE(t::isEnabled(card->page, QStringLiteral("lbl_ioFUTPct")));
    t::click(card->page, QStringLiteral("optFUTYes"));
    EXPECT_TRUE(t::isEnabled(card->page, QStringLiteral("ioFUTUpl")));
}

TEST_F(Card, ATaxTheEmployerDoesNotRemitCannotBeSubjectAndSavesN) {
    TaxRow* row = card->taxRow(QStringLiteral("rowSST"));
    // Set before load() on purpose: the Y flags in the row must not switch the tax back on.
    row->setAllowed(false);
    binder.load(storedRow());  // the row says subject and withheld
    EXPECT_FALSE(t::isChecked(card->page, QStringLiteral("cbSSTSubject")));
    EXPECT_FALSE(t::isEnabled(card->page, QStringLiteral("cbSSTSubject")));
    EXPECT_FALSE(t::isChecked(card->page, QStringLiteral("cbSSTWithheld")));
    EXPECT_FALSE(t::isEnabled(card->page, QStringLiteral("ioSSTPct")));
    EXPECT_EQ(shown(QStringLiteral("ioSSTPct")), QStringLiteral("0.062000"));  // values are still filled
    FakeValues out;
    binder.collect(out);
    // The N comes from the cleared switch, not from the row, which still says Y.
    EXPECT_EQ(out.v[QStringLiteral("SST_FLG")].toString(), QStringLiteral("N"));
    EXPECT_EQ(out.v[QStringLiteral("SST_WHFLG")].toString(), QStringLiteral("N"));
}

TEST(TaxRowStates, SubjectThenWithheldThenValues) {
    TaxRowSpec spec;
    spec.name = QStringLiteral("rowSDI");
    spec.subjectControl = QStringLiteral("s");
    spec.withheldControl = QStringLiteral("w");
    spec.rateControl = QStringLiteral("r");
    spec.baseControl = QStringLiteral("b");
    spec.optionControl = QStringLiteral("o");
    spec.nameControl = QStringLiteral("n");
    spec.options = {QStringLiteral("None   "), QStringLiteral("Box14-1")};
    TaxRow row(spec);
    row.setSubject(false);
    // A check box starts unchecked, and Qt sends no toggled signal when a state is set again, so
    // the closed state is applied explicitly here.
    row.enforce();
    EXPECT_FALSE(row.withheldWidget()->isEnabled());
    EXPECT_FALSE(row.rateEdit()->isEnabled());
    row.setSubject(true);
    // Each switch opens only the next step: subject frees withheld, and the value controls wait
    // for withheld.
    EXPECT_TRUE(row.withheldWidget()->isEnabled());
    EXPECT_FALSE(row.rateEdit()->isEnabled());
    row.setWithheld(true);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(row.rateEdit()), static_cast<QWidget*>(row.baseEdit()),
                       static_cast<QWidget*>(row.optionList()), row.nameWidget()})
        EXPECT_TRUE(w->isEnabled());
    row.setSubject(false);  // clears withheld and closes everything after it
    EXPECT_FALSE(row.withheld());
    EXPECT_FALSE(row.withheldWidget()->isEnabled());
    EXPECT_FALSE(row.optionList()->isEnabled());

    // The employer's cards use Yes/No pairs for the same machine.
    TaxRowSpec er = spec;
    er.style = SwitchStyle::YesNo;
    // With no subject switch the row starts at withheld, so Yes there is enough to open the
    // values.
    er.subjectControl.clear();
    TaxRow yesNo(er);
    auto* pair = qobject_cast<YesNoPair*>(yesNo.withheldWidget());
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->yesButton()->objectName(), QStringLiteral("wYes"));
    // The value is set from code here and by a click below; the row has to follow both without a
    // call to enforce().
    pair->setValue(QStringLiteral("Y"));
    EXPECT_TRUE(yesNo.rateEdit()->isEnabled());
    pair->noButton()->click();
    EXPECT_FALSE(yesNo.rateEdit()->isEnabled());
}

TEST(CardHide, HidesAControlWithItsCaption) {
    CardSpec spec = testCard();
    auto card = buildCard(spec);
    // isVisible() is false for any widget in a window that is not shown, so without this line the
    // checks below would pass even if nothing had been hidden.
    card->page->show();
    card->setFieldVisible(QStringLiteral("ioZip"), false);
    EXPECT_FALSE(card->control(QStringLiteral("ioZip"))->isVisible());
    EXPECT_FALSE(card->page->findChild<QWidget*>(QStringLiteral("lbl_ioZip"))->isVisible());
}

}  // namespace
