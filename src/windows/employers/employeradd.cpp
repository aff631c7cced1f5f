/*
 * Builds the window for entering a new employer and carries its values from the cards to the
 * database. The constructor lays out the controls and creates one CardPage per entry of order_,
 * and load() then fills the cards with starting values. While the user types, signal handlers keep
 * dependent fields in step and check a field when it is left, sharing checksActive_ and checking_.
 * The button on each card goes through nextTab(), which tests the tax ID before leaving the
 * General card. apply() gathers everything with form(), checks it as a whole, asks for
 * confirmation and only then adds the employer.
 */
#include "windows/employers/employeradd.h"

#include "core/programvalues.h"
#include "ui/messages.h"
#include "windows/employers/employer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace ovaft::employers {

using ui::ControlKind;

EmployerAddWindow::EmployerAddWindow(QWidget* parent) : ui::Window(QStringLiteral("EMPLOYERADD"), parent) {
    setObjectName(QStringLiteral("EmployerAddDetails"));
    setWindowTitle(QStringLiteral("Add Employer "));
    setTwipsSize(10620, 8200);
    // The frame and both of its option buttons refer to this name, so it is kept in one place.
    const QString idType = QStringLiteral("fraTaxIdType");
    // The client is 10500 x 7725 twips (the window less its frame).
    build({
        {QStringLiteral("lblInstructions"), ControlKind::Label,
         QStringLiteral("Enter Employer information.  The name and address fields will appear on printed forms (941, "
                        "etc.) the way that you enter these values here. Click the NEXT button or click on the TAB "
                        "HEADINGS to move from one information card to the next.  When you have finished entering "
                        "information on all of the information cards, click the APPLY button and the Employer will be "
                        "added to the file. Click the Close button to return to the prior display without adding a new "
                        "employer. "),
         {120, 45, 10260, 1020}},
        {QStringLiteral("lblFederalTaxId"), ControlKind::Label, QStringLiteral("Federal Tax Id"), {120, 1290, 1300, 255}},
        {QStringLiteral("ioT0EIN"), ControlKind::Edit, {}, {1450, 1260, 1500, 315}, {}, {}, ui::Align::Left, true, true, {},
         ui::DisplayMask::ein()},
        {idType, ControlKind::Group, QStringLiteral("Type of Tax Id"), {3150, 1080, 2300, 600}},
        {QStringLiteral("optEIN"), ControlKind::Option, QStringLiteral("EIN"), {150, 270, 900, 270}, idType},
        {QStringLiteral("optSSN"), ControlKind::Option, QStringLiteral("SSN"), {1200, 270, 900, 270}, idType},
        {QStringLiteral("cmdErUpdate"), ControlKind::Button, QStringLiteral("Apply/Save"), {7260, 1230, 1500, 375}},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8880, 1230, 1500, 375}},
        {QStringLiteral("EmployerTabs"), ControlKind::Tabs, {}, {60, 1740, 10380, 5940}},
    });
    tabs_ = control<QTabWidget>(QStringLiteral("EmployerTabs"));
    tabs_->setStyleSheet(cardTabStyle());
    // This order serves twice: the pages are created in it, and nextTab() uses a position in it as
    // a tab index, so list and tabs must stay in step. Card::Employees has no page here, and
    // asking cardPage() for it throws from map::at().
    order_ = {Card::General, Card::Federal, Card::State, Card::Local, Card::EmployeeSettings, Card::Contact, Card::Foreign};
    for (Card c : order_) {
        cards_[c] = std::make_unique<CardPage>(c, CardVariant::NewEmployer, tabs_);
        // Captured by value, so each button remembers its own card after the loop has moved on.
        const Card from = c;
        connect(cards_[c]->nextButton(), &QPushButton::clicked, this, [this, from] { nextTab(from); });
    }
    // The kind of employer is chosen on the General card, under the W-2 box 16 frame.
    auto* kinds = new QGroupBox(QStringLiteral("Type of Employer"));
    // build() does not create these options, so they are registered by hand below. load() and
    // form() look them up by name through control<QRadioButton>() and depend on that registration.
    kinds->setObjectName(QStringLiteral("fraEmployerType"));
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (auto [name, text] : {std::pair{"optRegular", "Regular [941]"}, std::pair{"optAgricultural", "Agricultural [943]"},
                              std::pair{"optHousehold", "Household [1040-H]"}}) {
        auto* option = new QRadioButton(QString::fromLatin1(text), kinds);
        option->setObjectName(QString::fromLatin1(name));
        kindsLayout->addWidget(option);
        controls().add(option->objectName(), option);
    }
    // The first argument is the title of the frame that the new one goes under, so it must match
    // the title used on the General card.
    cards_[Card::General]->addBelow(QStringLiteral("Employee's W2 Box 16 [A]"), kinds);
    connect(control<QPushButton>(QStringLiteral("cmdErUpdate")), &QPushButton::clicked, this, [this] { apply(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    // toggled reports switching off as well as on, so this one connection also restores the EIN
    // mask when the user goes back to optEIN.
    connect(control<QRadioButton>(QStringLiteral("optSSN")), &QRadioButton::toggled, this, [this](bool ssn) {
        control<ui::MaskedEdit>(QStringLiteral("ioT0EIN"))->setMask(ssn ? ui::DisplayMask::ssn() : ui::DisplayMask::ein());
    });
    // The State card shows different boxes for NJ and NY, so it follows each change of the taxing
    // state at once instead of waiting for the field to be left.
    if (auto* combo = qobject_cast<QComboBox*>(cards_[Card::General]->valueControl(QStringLiteral("STFILE_1"))))
        connect(combo, &QComboBox::currentTextChanged, this, [this] { applyStateFields(); });
    // The Employee Defaults card repeats the names of the other state tax and the two local taxes
    // as display-only values. Typing a name on the State or Local card copies it there. textEdited
    // reports only the user's typing, so texts set by load() do not pass through here.
    for (auto [card, from, to] : {std::tuple{Card::State, "OT_NAME", kDefaultOtherName},
                                  std::tuple{Card::Local, "L1_NAME", kDefaultLocal1Name},
                                  std::tuple{Card::Local, "L2_NAME", kDefaultLocal2Name}}) {
        if (auto* e = qobject_cast<QLineEdit*>(cards_[card]->valueControl(QString::fromLatin1(from)))) {
            const QString key = to;
            connect(e, &QLineEdit::textEdited, this,
                    [this, key](const QString& t) { cards_[Card::EmployeeSettings]->setText(key, t); });
        }
    }
    connectFieldChecks();
    // Federal and Local both hold a box for the SIC_CODE column, so each mirrors the other and the
    // two cannot drift apart while typing. setText() does not emit textEdited, which is what keeps
    // the pair of connections from calling each other endlessly.
    auto* fedSic = qobject_cast<QLineEdit*>(cards_[Card::Federal]->valueControl(QStringLiteral("SIC_CODE")));
    auto* localSic = qobject_cast<QLineEdit*>(cards_[Card::Local]->valueControl(QStringLiteral("SIC_CODE")));
    if (fedSic && localSic) {
        connect(fedSic, &QLineEdit::textEdited, localSic, &QLineEdit::setText);
        connect(localSic, &QLineEdit::textEdited, fedSic, &QLineEdit::setText);
    }
}

EmployerAddWindow::~EmployerAddWindow() = default;

void EmployerAddWindow::refuse(Msg problem, QWidget* w) {
    // The fields refused here are on the General card or above the tabs. The card must be in front
    // before the cursor is sent back, because a field on a hidden page cannot show it.
    tabs_->setCurrentIndex(0);
    say(problem, this);
    // The cursor is placed after the message is closed, since the message box takes the focus
    // while it is open. A state list is a combo box and not a QLineEdit, so it gets the focus
    // without a selection.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (w) w->setFocus();
}

void EmployerAddWindow::connectFieldChecks() {
    CardPage& g = *cards_[Card::General];
    auto* tid = control<ui::MaskedEdit>(QStringLiteral("ioT0EIN"));
    auto taxIdCheck = [this, tid] {
        switch (checkTaxId(tid->value())) {
        case TaxIdProblem::TooLong: refuse(Msg::AddTaxIdTooLong, tid); return false;
        case TaxIdProblem::Zero: refuse(Msg::TaxIdZero, tid); return false;
        case TaxIdProblem::None: return true;
        }
        return true;
    };
    // Each check runs when its field is left; a check that puts the cursor
    // back does not set off the check of the field it leaves.
    auto onLeave = [this](QLineEdit* e, std::function<void(QLineEdit*)> check) {
        // A cast to QLineEdit gives null when the card has no such control, and that field then
        // simply goes unchecked.
        if (!e) return;
        connect(e, &QLineEdit::editingFinished, this, [this, e, check] {
            // refuse() opens a message and moves the focus, and both can make another field emit
            // editingFinished. Without this flag one mistake could set off a chain of messages.
            if (checking_) return;
            checking_ = true;
            check(e);
            checking_ = false;
        });
    };
    auto* name = qobject_cast<QLineEdit*>(g.valueControl(QStringLiteral("N1")));
    onLeave(name, [this, taxIdCheck](QLineEdit* e) {
        // The first time the name is left, the tax ID is tested in place of the name. A blank name
        // is therefore reported only from the second leave on, or by apply().
        if (!checksActive_) {
            checksActive_ = true;
            taxIdCheck();
            return;
        }
        if (e->text().trimmed().isEmpty()) refuse(Msg::NameBlank, e);
    });
    onLeave(tid, [this, taxIdCheck](QLineEdit*) {
        if (checksActive_) taxIdCheck();
    });
    onLeave(qobject_cast<QLineEdit*>(g.valueControl(QStringLiteral("STR"))), [this](QLineEdit* e) {
        // Unlike the name, the street is checked the first time it is left, and leaving it also
        // switches on the name and tax ID checks.
        checksActive_ = true;
        if (e->text().trimmed().isEmpty()) refuse(Msg::StreetBlank, e);
    });
    // The two ZIP checks do not wait for checksActive_. A blank value passes them, so a user who
    // merely tabs through an empty form is not stopped.
    onLeave(qobject_cast<QLineEdit*>(g.valueControl(QStringLiteral("ZIP"))), [this](QLineEdit* e) {
        if (!zipValid(e->text())) refuse(Msg::ZipNotFiveDigits, e);
    });
    onLeave(qobject_cast<QLineEdit*>(g.valueControl(QStringLiteral("ZIP4"))), [this](QLineEdit* e) {
        if (!zip4Valid(e->text())) refuse(Msg::Zip4NotFourDigits, e);
    });
    // Prepares the check for both state lists. `taxing` marks the list that drives the State card
    // and must not be left blank.
    auto stateList = [&](const QString& key, Msg problem, bool taxing) {
        auto* combo = qobject_cast<QComboBox*>(g.valueControl(key));
        if (!combo) return;
        onLeave(combo->lineEdit(), [this, combo, problem, taxing](QLineEdit*) {
            QString code = combo->currentText().trimmed().toUpper();
            // Clearing the text of an editable combo box can leave its list entry selected. That
            // entry is then taken as the answer, so blank counts as blank only when nothing is
            // selected.
            if (code.isEmpty() && combo->currentIndex() >= 0) code = combo->itemText(combo->currentIndex());
            if (code.isEmpty() && !taxing) return;  // the address may be foreign
            if (!isStateCode(code)) {
                refuse(problem, combo);
                return;
            }
            // Writes the cleaned code back, so " nj" becomes "NJ". applyStateFields() compares
            // with upper-case codes and would not recognise the state otherwise.
            combo->setEditText(code);
            if (taxing) applyStateFields();
        });
    };
    stateList(QStringLiteral("ST_STATE"), Msg::StateCodeNotValid, false);
    stateList(QStringLiteral("STFILE_1"), Msg::TaxStateNotValid, true);
}

// The texts go in before applyStateFields(), which reads the taxing state from the General card.
// optEIN is chosen before the tax ID is emptied, so the box already has the EIN mask by then.
void EmployerAddWindow::load() {
    setCaptionFromTitle();
    const NewEmployerForm f = newEmployerForm(programValues());
    cards_[Card::General]->setTexts(f.general);
    cards_[Card::Federal]->setTexts(f.federal);
    cards_[Card::State]->setTexts(f.state);
    cards_[Card::Local]->setTexts(f.local);
    cards_[Card::EmployeeSettings]->setTexts(f.employeeSettings);
    cards_[Card::Contact]->setTexts(f.contact);
    cards_[Card::Foreign]->setTexts(f.foreign);
    control<QRadioButton>(QStringLiteral("optEIN"))->setChecked(true);
    control<QRadioButton>(QStringLiteral("optRegular"))->setChecked(true);
    control<ui::MaskedEdit>(QStringLiteral("ioT0EIN"))->setValue(QString());
    applyStateFields();
    tabs_->setCurrentIndex(0);
}

// NJ shows its registration number and weekly base in place of STUIC_ID. NY keeps STUIC_ID and
// adds its withholding box, and other states show STUIC_ID alone.
void EmployerAddWindow::applyStateFields() {
    const QString st = cards_[Card::General]->text(QStringLiteral("STFILE_1"));
    CardPage& s = *cards_[Card::State];
    const bool nj = st == QLatin1String("NJ");
    s.setFieldVisible(QStringLiteral("NJREGISTRATION"), nj);
    s.setFieldVisible(QStringLiteral("NJWKLYBASE"), nj);
    s.setFieldVisible(QStringLiteral("STUIC_ID"), !nj);
    s.setFieldVisible(kNyWithholdingId, st == QLatin1String("NY"));
}

// The tax ID and its type are entered above the tabs, so they are added to the General texts here
// under their column names. IDT is "2" for an SSN and "1" for an EIN.
NewEmployerForm EmployerAddWindow::form() const {
    NewEmployerForm f;
    f.general = cards_.at(Card::General)->texts();
    f.general[QStringLiteral("TID")] = control<ui::MaskedEdit>(QStringLiteral("ioT0EIN"))->value();
    f.general[QStringLiteral("IDT")] =
        control<QRadioButton>(QStringLiteral("optSSN"))->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    f.federal = cards_.at(Card::Federal)->texts();
    f.state = cards_.at(Card::State)->texts();
    f.local = cards_.at(Card::Local)->texts();
    f.employeeSettings = cards_.at(Card::EmployeeSettings)->texts();
    f.contact = cards_.at(Card::Contact)->texts();
    f.foreign = cards_.at(Card::Foreign)->texts();
    f.regular = control<QRadioButton>(QStringLiteral("optRegular"))->isChecked();
    f.agricultural = control<QRadioButton>(QStringLiteral("optAgricultural"))->isChecked();
    f.household = control<QRadioButton>(QStringLiteral("optHousehold"))->isChecked();
    return f;
}

void EmployerAddWindow::nextTab(Card from) {
    // The tax ID box lies outside the cards and may never have been entered, so its leave check
    // may not have run. A refusal returns before the tab changes.
    if (from == Card::General) {
        checksActive_ = true;
        auto* tid = control<ui::MaskedEdit>(QStringLiteral("ioT0EIN"));
        switch (checkTaxId(tid->value())) {
        case TaxIdProblem::TooLong: refuse(Msg::AddTaxIdTooLong, tid); return;
        case TaxIdProblem::Zero: refuse(Msg::TaxIdZero, tid); return;
        case TaxIdProblem::None: break;
        }
    }
    size_t i = 0;
    while (i < order_.size() && order_[i] != from) ++i;
    // The remainder makes the last card lead back to the first: from Foreign, at position 6 of 7,
    // (6 + 1) % 7 gives 0, the General card.
    const Card to = order_[(i + 1) % order_.size()];
    tabs_->setCurrentIndex(static_cast<int>((i + 1) % order_.size()));
    if (to == Card::State) applyStateFields();
    if (to == Card::EmployeeSettings) say(Msg::AddEmployeeDefaultsInfo, this);
}

void EmployerAddWindow::apply() {
    checksActive_ = true;
    // The form is read once, so the values that are checked are the same ones that are added after
    // the question.
    const NewEmployerForm f = form();
    ui::BusyPointer busy;
    try {
        data::Database db = data::Database::open(databaseFile());
        // Leave checks cover only the fields the user has visited, so the whole form is checked
        // here. The messages listed below belong to the General card or the tax ID, hence the
        // switch to the first tab; for other problems the current card stays in front.
        if (auto problem = checkNewEmployer(db, f)) {
            if (*problem == Msg::NameBlank || *problem == Msg::AddTaxIdTooLong || *problem == Msg::TaxIdZero ||
                *problem == Msg::StreetBlank || *problem == Msg::TaxStateNotValid ||
                *problem == Msg::StateCodeNotValid || *problem == Msg::ZipNotFiveDigits ||
                *problem == Msg::Zip4NotFourDigits)
                tabs_->setCurrentIndex(0);
            say(*problem, this);
            return;
        }
        // The number is taken before the question: a cancelled add leaves a gap.
        const int rno = db.allocateKey(data::KeyCounter::Employer);
        if (say(Msg::AddConfirm, this) != ui::MsgResult::Ok) {
            say(Msg::AddCancelled, this);
            closeWindow();
            return;
        }
        const AddOutcome added = addEmployer(db, rno, f);
        // Both failures return with the window open and the entries still in place. Only Added
        // goes on to recordNewEmployer() and the close below.
        switch (added.result) {
        case AddOutcome::Result::InsertRefused: say(addInsertRefused(added.detail), this); return;
        case AddOutcome::Result::CardFailed: say(addCardUpdateFailed(added.card, added.detail), this); return;
        case AddOutcome::Result::Added: break;
        }
        recordNewEmployer(programValues(), rno);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    closeWindow();
}

}  // namespace ovaft::employers
