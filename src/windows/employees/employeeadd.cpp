/*
 * Runs the window that adds one employee. The constructor builds the heading, the buttons and four
 * card tabs, load() fills them from the employer's values, and save() checks the entries, gathers
 * them into one row and hands it to addEmployee(). Controls are found by name through the
 * EmployeeCardsView, which also owns the single-box checks and their messages. A refusal in save()
 * returns with the window still open; it closes itself after an add that did not throw.
 */
#include "windows/employees/employeeadd.h"

#include "core/fixedtext.h"
#include "core/programvalues.h"
#include "ui/messages.h"
#include "windows/employees/employeeheading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::employees {

using ui::ControlKind;
using ui::ControlSpec;

namespace {
// The position here is also the tab position, since the view builds its pages in the enum's order;
// the wiring of the Next buttons relies on the two agreeing.
const EmployeeCard kCards[4] = {EmployeeCard::General, EmployeeCard::Federal, EmployeeCard::State, EmployeeCard::Local};
const QString kAddsCaption = QStringLiteral("Employee Adds");
}  // namespace

// The order matters: build() must create the controls before control<>() can look them up, and the
// tab widget must exist before the view adds its pages to it. The values pointer is kept, not
// copied, so what it points to must outlive the window's use of it in load() and save().
EmployeeAddWindow::EmployeeAddWindow(EmployeeAddValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("EMPLOYEEADD"), parent), values_(values) {
    setObjectName(QStringLiteral("EmployeeAddDetails"));
    setTwipsSize(10620, 8200);
    std::vector<ControlSpec> t;
    addEmployeeHeading(t, QStringLiteral("Middle name"), QStringLiteral("Taxing State  ( W2 Box 15 A )"));
    t.push_back({QStringLiteral("lblInstruction"), ControlKind::Label,
                 QStringLiteral("Add new employee information as you want it to appear on W2 and Federal and State Reports."),
                 {100, 1300, 10000, 260}});
    t.push_back({QStringLiteral("cmdUpdateEe"), ControlKind::Button, QStringLiteral("Apply/Save"), {6800, 700, 1700, 420}});
    t.push_back({QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8600, 700, 1700, 420}});
    t.push_back({QStringLiteral("EmployeeAddTabs"), ControlKind::Tabs, QString(), {100, 1600, 10300, 5900}});
    build(t);
    lockEmployeeHeading(*this);
    tabs_ = control<QTabWidget>(QStringLiteral("EmployeeAddTabs"));
    cards_ = new EmployeeCardsView(tabs_, true, this);

    // Next wraps round: on the Local card i is 3, and (3 + 1) % 4 is 0, which leads back to
    // General.
    for (int i = 0; i < 4; ++i) {
        if (const ui::BuiltCard& c = cards_->card(kCards[i]); c.next)
            connect(c.next, &QPushButton::clicked, this, [this, i] { tabs_->setCurrentIndex((i + 1) % 4); });
    }
    for (const char* n : {"ioFN", "ioMN", "ioLN", "ioSUF"})
        if (auto* e = qobject_cast<QLineEdit*>(cards_->control(QString::fromLatin1(n))))
            connect(e, &QLineEdit::editingFinished, this, [this] { refreshHeading(); });
    // The SSN box has no editingFinished connection here. The heading follows it through this
    // signal, which checkSsn() sends after the number has passed, so a refused number does not
    // trigger a refresh.
    connect(cards_, &EmployeeCardsView::ssnAccepted, this, [this] { refreshHeading(); });
    connect(control<QPushButton>(QStringLiteral("cmdUpdateEe")), &QPushButton::clicked, this, [this] { save(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
}

// Returns the answer given, which callers compare with MsgResult::Yes for questions and drop for
// plain notices.
int EmployeeAddWindow::ask(const MessageText& m) { return ui::message(m.text, m.caption, m.style, this); }

void EmployeeAddWindow::refreshHeading() { showHeadingNames(*this, *cards_, true); }

// The tax state, the allowed flags and the row values all go in before applyRules() at the end,
// because that call reads them to decide which boxes are enabled and which frames show.
void EmployeeAddWindow::load() {
    setWindowTitle(QStringLiteral("Add employee to ") + values_->employerName.trimmed() + QStringLiteral(" "));
    const NewEmployeeStart s = newEmployeeStart(*values_);
    cards_->setTaxState(s.taxState);
    control<ui::MaskedEdit>(QStringLiteral("ioTAXST"))->setText(s.taxState);
    control<ui::MaskedEdit>(QStringLiteral("ioSTIDNO1"))->setText(s.stateId);
    std::array<bool, kTaxCount> allowed{};
    for (int t = 0; t < kTaxCount; ++t) allowed[t] = s.taxes[t].allowed;
    cards_->setAllowed(allowed);
    for (int t = 0; t < kTaxCount; ++t) {
        ui::TaxRow* row = cards_->taxRow(t);
        const NewTaxStart& d = s.taxes[t];
        row->setSubject(d.subject);
        row->setWithheld(d.withheld);
        // The rows differ in their boxes: FUTA and federal income tax have no rate or base,
        // Medicare has no base, and the jurisdiction name exists on Other and the two local rows.
        // These tests skip whatever a row lacks.
        if (row->rateEdit()) row->setRateText(d.rate);
        if (row->baseEdit()) row->setBaseText(d.base);
        if (row->nameWidget()) row->setNameText(d.name);
    }
    // The FUTA rate and wage base are not shown on the card; they go in as handed over.
    qobject_cast<QCheckBox*>(cards_->control(QStringLiteral("chkUSADDR")))->setChecked(true);
    // The start values for the four W-2 lists are positions, not codes. Setting them from code
    // does not send activated(), so the clash check in onOptionChosen() does not run while
    // loading.
    qobject_cast<QComboBox*>(cards_->control(QStringLiteral("W2_DC_Combo")))->setCurrentIndex(s.deferredCompOption);
    qobject_cast<QComboBox*>(cards_->control(QStringLiteral("W2_SDI_Combo")))->setCurrentIndex(s.sdiOption);
    qobject_cast<QComboBox*>(cards_->control(QStringLiteral("W2_SUI_Combo")))->setCurrentIndex(s.suiOption);
    qobject_cast<QComboBox*>(cards_->control(QStringLiteral("W2_SX1_Combo")))->setCurrentIndex(s.otherOption);
    qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioDOH")))->setText(QStringLiteral("00/00/00"));
    qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioSEPDATE")))->setText(QStringLiteral("00/00/00"));
    cards_->showGender(s.askGender);
    // An empty string leaves the gender unanswered, so New Jersey's rule in save() cannot be met
    // by a preset choice.
    cards_->setGender(QString());
    cards_->applyRules();
    tabs_->setCurrentIndex(0);
}

// The steps run from cheap to final: name, gender, duplicate SSN, the other boxes, dates, foreign
// address, then the row and the insert. Keep each check ahead of addEmployee(), since nothing is
// written before that call.
void EmployeeAddWindow::save() {
    if (!cards_->checkLastName()) return;
    // A single blank is stored for every tax state but NJ, even if a gender has been chosen on the
    // card.
    QString sex = QStringLiteral(" ");
    if (cards_->taxState() == QLatin1String("NJ")) {
        // A true result from checkGender() means refusal. The frame is switched on before the
        // message, so the question can be answered before the next try.
        if (!cards_->genderShown() || checkGender(cards_->taxState(), cards_->gender())) {
            cards_->showGender(true);
            ask(messageText(Msg::AddSpecifyGender));
            return;
        }
        sex = cards_->gender();
    }
    // Read once, so the duplicate search and the stored row use the same text; checkSsn() further
    // down tests the box without changing it.
    const QString ssn = qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioSSN")))->value();
    const QString dbPath = databaseLocation();
    // Declared outside the try block because the connection opened for the duplicate search is
    // used again by addEmployee() at the end.
    std::optional<data::Database> db;
    try {
        db.emplace(data::Database::open(dbPath));
        // A duplicate is a question rather than a refusal: Yes carries on with the add, and any
        // other answer stops it.
        if (ssnExists(*db, values_->employerKey.trimmed().toInt(), ssn) &&
            ask(messageText(Msg::AddDuplicateSsn)) != MsgResult::Yes)
            return;
    } catch (const data::DbError& e) {
        ask(databaseFailed(e.userText(), kAddsCaption));
        return;
    }
    // The first check that fails ends the chain. It has already shown its message and set the
    // focus, so there is nothing to do here but return.
    if (!cards_->checkLastName() || !cards_->checkSsn() || !cards_->checkZip() || !cards_->checkZip4()) return;
    // The state may be left blank; a code that was entered must pass checkState().
    if (!cards_->value(QStringLiteral("comboState1")).trimmed().isEmpty() && !cards_->checkState()) return;
    if (!cards_->checkStreet()) return;
    refreshHeading();
    const CheckedDate hire = hireDateOf(cards_->value(QStringLiteral("ioDOH")));
    // The cast to void drops the answer of ask(), which lets a void function show the message and
    // return in one statement.
    if (hire.refusal) return void(ask(messageText(*hire.refusal)));
    if (hire.date > ui::today() && ask(messageText(Msg::HireDateFuture)) != MsgResult::Yes) return;
    const CheckedDate sep = separationDateOf(cards_->value(QStringLiteral("ioSEPDATE")));
    if (sep.refusal) return void(ask(messageText(*sep.refusal)));
    // Equal dates pass: someone hired and separated on the same day is accepted, while a
    // separation one day before the hire is refused.
    if (sep.date < hire.date) return void(ask(messageText(Msg::AddSeparationBeforeHire)));
    const bool us = cards_->value(QStringLiteral("chkUSADDR")) == QLatin1String("Y");
    if (!us && !cards_->checkForeign()) return;

    NewEmployeeRow row;
    // The names go in as the maintenance window writes them: blank-padded to
    // their boxes' widths, so an empty middle name or suffix is blanks.
    const auto name = [this](const char* control) {
        const QString c = QString::fromLatin1(control);
        // The width comes from the General field table. The suffix box is 4 wide, so "Jr" is
        // stored with two blanks after it. The name must belong to a General field, because the
        // result of field() is used untested.
        return padText(cards_->value(c), cards_->binder(EmployeeCard::General).field(c)->width);
    };
    row.lastName = name("ioLN");
    row.firstName = name("ioFN");
    row.middleName = name("ioMN");
    row.suffix = name("ioSUF");
    row.ssn = ssn;
    // General
    const QStringList general = {QStringLiteral("ioADDR1"), QStringLiteral("ioSTR"),      QStringLiteral("ioCITY"),
                                 QStringLiteral("ioZIP"),   QStringLiteral("ioZIP4"),     QStringLiteral("comboState1"),
                                 QStringLiteral("chkEMSTAT"), QStringLiteral("chkSTAT_EMP"), QStringLiteral("chkDECEASED"),
                                 QStringLiteral("chkPEN_PLAN"), QStringLiteral("chkLEG_REP"), QStringLiteral("chkDEF_COMP"),
                                 QStringLiteral("chkSEASONAL"), QStringLiteral("chkPRVT_INS"), QStringLiteral("chkUSADDR"),
                                 QStringLiteral("ioFSTATE"), QStringLiteral("ioFZIP"), QStringLiteral("comboFCC"),
                                 QStringLiteral("ioDEPT_NO")};
    // The list leaves out the names, the SSN, the dates and the gender, which are set separately
    // from values already checked or padded.
    cards_->binder(EmployeeCard::General).collect(row.general, general);
    row.general.set(QStringLiteral("IDT"), values_->idt.trimmed())
        .set(QStringLiteral("SEX"), sex)
        .set(QStringLiteral("DOH"), hire.date)
        .set(QStringLiteral("SEPDATE"), sep.date)
        .set(QStringLiteral("TAXST"), cards_->taxState())
        .set(QStringLiteral("STFILE_1"), cards_->taxState())
        .set(QStringLiteral("STIDNO1"), values_->stateTaxId.trimmed())
        .set(QStringLiteral("HSE_EMP"), QStringLiteral("N"))
        .set(QStringLiteral("DTLMT"), ui::today());
    // Unticking and reticking the US box disables the foreign boxes but keeps their text, and
    // collect() has just copied it. This must stay after collect() so that leftovers are replaced
    // by empty values.
    if (us) row.general.set(QStringLiteral("FSTATE"), QString()).set(QStringLiteral("FZIP"), QString()).set(QStringLiteral("FCC"), QString());

    // Federal: FUTA withheld follows subject; the rate and base are the employer's.
    const bool futa = cards_->taxRow(0)->subject();
    row.federal.set(QStringLiteral("FUT_FLG"), flagText(futa)).set(QStringLiteral("FUT_WHFLG"), flagText(futa));
    // They are not on this window's cards: one that is not a number is refused
    // here rather than stored as 0.
    const std::optional<Rate> futaRate = handedRate(values_->futaRate);
    const std::optional<Money> futaBase = handedAmount(values_->futaBase);
    if (!futaRate || !futaBase) return void(ask(messageText(Msg::AddFutaNotNumeric)));
    row.federal.set(QStringLiteral("FUT_PCT"), *futaRate).set(QStringLiteral("FUT_UPL"), futaBase->truncated(2));
    QStringList federal;
    // The FUT_ columns were filled above from the employer's values, so the list takes the
    // remaining Federal fields.
    for (const ui::Field& f : employeeCardSpec(EmployeeCard::Federal, true).fields)
        if (!f.column.isEmpty() && !f.column.startsWith(QLatin1String("FUT_"))) federal << f.control;
    QStringList stateLocal;
    for (EmployeeCard c : {EmployeeCard::State, EmployeeCard::Local})
        for (const ui::Field& f : employeeCardSpec(c, true).fields) {
            if (f.column.isEmpty()) continue;
            // The four exemption flags share this prefix. They are collected for California; with
            // a tax state of NY, say, they are left out of the row.
            if (f.column.startsWith(QLatin1String("SDIEXM")) && cards_->taxState() != QLatin1String("CA")) continue;
            stateLocal << f.control;
        }
    QString bad = cards_->binder(EmployeeCard::Federal).collect(row.federal, federal);
    QStringList state, local;
    // Each binder reads the boxes of its own card, so the names are split by the page that holds
    // them. Both lists end up in the same row.stateLocal.
    for (const QString& c : stateLocal)
        (cards_->card(EmployeeCard::State).control(c) ? state : local) << c;
    // Later cards are skipped once a bad entry is found, so the name kept is the earliest one in
    // card order and the focus goes there.
    if (bad.isEmpty()) bad = cards_->binder(EmployeeCard::State).collect(row.stateLocal, state);
    if (bad.isEmpty()) bad = cards_->binder(EmployeeCard::Local).collect(row.stateLocal, local);
    if (!bad.isEmpty()) {
        ask({QStringLiteral(" Entry must be numeric "), kAddsCaption, MsgStyle::Warning});
        if (QWidget* w = cards_->control(bad)) w->setFocus();
        return;
    }
    try {
        ui::BusyPointer busy;
        // Assigned when addEmployee() returns normally; a DbError leaves added_ at its earlier
        // value. The busy object is destroyed before the catch block runs, so it is gone by the
        // time the message appears.
        added_ = addEmployee(*db, *values_, row);
    } catch (const data::DbError& e) {
        ask(databaseFailed(QStringLiteral("The employee could not be added. ") + e.userText(), kAddsCaption));
        return;
    }
    closeWindow();
}

// The name must equal the one the constructor passes to ui::Window, and the second type is that of
// the values pointer it takes.
void registerEmployeeAddWindow() {
    ui::registerWindowClass<EmployeeAddWindow, EmployeeAddValues>(QStringLiteral("EMPLOYEEADD"));
}

}  // namespace ovaft::employees
