/*
 * Shows one row of table EE on four tabbed cards with a heading, and writes each card back on its
 * own. load() fetches the pay record order and the employer's employee numbers, then loadEmployee
 * reads the row and showRow puts it on the cards. A save runs from saveCard or saveGeneral into
 * writeCard, which checks the columns against loaded_, the row as last read, to notice changes
 * made elsewhere. Leaving a card or walking to another employee first goes through askToSave.
 * Database work opens its own short connection through openDatabase, and switching_ silences
 * tabChosen while the code itself moves between tabs.
 */
#include "windows/employees/employee.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "payroll/payrecords.h"
#include "printing/previewdialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "windows/employees/employeeheading.h"
#include "windows/employees/newemployee.h"
#include "windows/payroll/paydetailvalues.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::employees {

using ui::ControlKind;
using ui::ControlSpec;

namespace {
// One hook serves all windows of this class. It is created on first use and starts empty, which
// printSheet takes as "show the real preview".
std::function<void(const printing::Document&)>& previewHook() {
    static std::function<void(const printing::Document&)> h;
    return h;
}
// The four cards hold tabs 0 to 3 and the pay record page follows them. nextTab relies on the same
// numbering.
constexpr int kPayRecordsTab = 4;
// The position in this array is also the tab index: nextTab uses one number to find the card and
// to reach the tab after it. Keep both orders the same.
const EmployeeCard kCards[4] = {EmployeeCard::General, EmployeeCard::Federal, EmployeeCard::State, EmployeeCard::Local};
}  // namespace

// The hook stays in force for later windows too, until it is replaced; setting an empty function
// brings the preview dialog back.
void EmployeeWindow::setPreviewHook(std::function<void(const printing::Document&)> hook) { previewHook() = std::move(hook); }

// Only builds and connects; no data is read until load(). `values` is kept as a pointer and
// written to later (employeeKey), so the opener's struct must outlive the window.
EmployeeWindow::EmployeeWindow(EmployeeValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("EMPLOYEE"), parent), values_(values) {
    setObjectName(QStringLiteral("EmployeeDetails"));
    setTwipsSize(10620, 8200);
    std::vector<ControlSpec> t;
    addEmployeeHeading(t, QStringLiteral("Middle name or initial"), QStringLiteral("Taxing State  ( W2 Box 15 A] )"));
    t.push_back({QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8600, 700, 1700, 420}});
    t.push_back({QStringLiteral("EmployeeTabs"), ControlKind::Tabs, QString(), {100, 1350, 10300, 6200}});
    // Has to run before the lookups by name below, which find the controls created here.
    build(t);
    lockEmployeeHeading(*this);

    tabs_ = control<QTabWidget>(QStringLiteral("EmployeeTabs"));
    // The cards view gets the tab widget before the pay record page is added, which kPayRecordsTab
    // = 4 depends on.
    cards_ = new EmployeeCardsView(tabs_, false, this);

    // Pay Records card
    QWidget* page = ui::addTabPage(tabs_, QStringLiteral("cardPayRecords"), QStringLiteral("Pay Records"));
    std::vector<ControlSpec> pr = {
        {QStringLiteral("sfPayrecs"), ControlKind::Grid, QString(), {200, 200, 2600, 4800}},
        {QStringLiteral("cmdShowPrV"), ControlKind::Button, QStringLiteral("Show Pay Record Details"), {3100, 300, 2600, 420}},
        {QStringLiteral("cmdDeletePr"), ControlKind::Button, QStringLiteral("Delete Pay Record"), {3100, 850, 2600, 420}},
        {QStringLiteral("cmdAddPr"), ControlKind::Button, QStringLiteral("Add New Pay Record"), {3100, 1400, 2600, 420}},
        {QStringLiteral("lblHint"), ControlKind::Label,
         QStringLiteral("Select pay record and click 'Show Pay Record Details'  (or double click Pay Record)"),
         {3100, 2000, 6800, 300}},
        {QStringLiteral("lblNoPayRecs"), ControlKind::Label, QStringLiteral("No pay records on file for this employee..."),
         {3100, 2400, 6000, 300}},
        {QStringLiteral("lblOpening"), ControlKind::Label, QStringLiteral("Opening ..."), {3100, 2800, 3000, 300}},
    };
    // Positions in `pr`: 3 is cmdAddPr and 6 is lblOpening. A control inserted before them shifts
    // both numbers.
    pr[3].enabled = false;
    pr[6].visible = false;
    // Passing the window's own control set lets control<>() and controls().find() reach these
    // controls by name, like those of the heading.
    ui::buildControls(page, pr, controls());
    payRecords_ = control<ui::Grid>(QStringLiteral("sfPayrecs"));
    payRecords_->setColumns({{QStringLiteral("PDATE"), 10, QStringLiteral("Pay Date")}});

    // menus
    QMenu* print = ui::addMenu(menuBar(), QStringLiteral("mnuPrint"), QStringLiteral("Employee Print"));
    QAction* sheet = ui::addMenuItem(print, QStringLiteral("PrintEe"), QStringLiteral("Employee Data Sheet"));
    QMenu* scroll = ui::addMenu(menuBar(), QStringLiteral("mnuScroll"), QStringLiteral("Employee Scroll"));
    forward_ = ui::addMenuItem(scroll, QStringLiteral("cmdGoForward"), QStringLiteral("Next Employee"), true);
    backward_ = ui::addMenuItem(scroll, QStringLiteral("cmdGoBackward"), QStringLiteral("Previous Employee"), true);
    QMenu* seq = ui::addMenu(menuBar(), QStringLiteral("mnuSequence"), QStringLiteral("Pay Record Sequence"));
    newest_ = ui::addMenuItem(seq, QStringLiteral("SortNewest"), QStringLiteral("Newest First"), true);
    oldest_ = ui::addMenuItem(seq, QStringLiteral("SortOldest"), QStringLiteral("Oldest First"), true);
    QMenu* audit = ui::addMenu(menuBar(), QStringLiteral("mnuAudit"), QStringLiteral("Pay Record Validation"));
    QAction* validateItem = ui::addMenuItem(audit, QStringLiteral("Audit"), QStringLiteral("Validate"));
    QAction* help = ui::addMenuItem(audit, QStringLiteral("AuditHelp"), QStringLiteral("Help"));
    QMenu* exp = ui::addMenu(menuBar(), QStringLiteral("mnuExport"), QStringLiteral("Export"));
    // Qt reads a single & in a menu text as the shortcut mark; the doubled one shows as one &.
    QAction* exportItem = ui::addMenuItem(exp, QStringLiteral("cmdExport"), QStringLiteral("Export to O&&V W2"));

    connect(sheet, &QAction::triggered, this, [this] { printSheet(); });
    connect(forward_, &QAction::triggered, this, [this] { step(true); });
    connect(backward_, &QAction::triggered, this, [this] { step(false); });
    connect(newest_, &QAction::triggered, this, [this] { setOrder(QStringLiteral("N")); });
    connect(oldest_, &QAction::triggered, this, [this] { setOrder(QStringLiteral("O")); });
    connect(validateItem, &QAction::triggered, this, [this] { validate(); });
    connect(help, &QAction::triggered, this, [this] { showValidationHelp([this](const MessageText& m) { return ask(m); }); });
    connect(exportItem, &QAction::triggered, this, [this] { exportEmployee(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] {
        // The scroll menu may have moved on since the window opened, so the opener gets back the
        // employee shown last, not the one it asked for.
        values_->employeeKey = zeroPad(employee_, 4);
        closeWindow();
    });
    connect(control<QPushButton>(QStringLiteral("cmdShowPrV")), &QPushButton::clicked, this, [this] { showPayRecord(); });
    connect(payRecords_, &ui::Grid::rowDoubleClicked, this, [this](int) { showPayRecord(); });
    connect(control<QPushButton>(QStringLiteral("cmdDeletePr")), &QPushButton::clicked, this, [this] { deletePayRecord(); });
    // Connected only after the pages exist: adding the first page to a QTabWidget already changes
    // its current index, and tabChosen would then run on a window that is half built.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { tabChosen(i); });
    for (int i = 0; i < 4; ++i) {
        const ui::BuiltCard& c = cards_->card(kCards[i]);
        // A card may come without either button, hence the null checks. `i` is captured by value
        // because the loop is over when the click arrives.
        if (c.apply) connect(c.apply, &QPushButton::clicked, this, [this, i] { saveCard(kCards[i]); });
        if (c.next) connect(c.next, &QPushButton::clicked, this, [this, i] { nextTab(i); });
    }
    // Keeps the number in the heading in step as soon as the General card accepts a new one,
    // without waiting for a save.
    connect(cards_, &EmployeeCardsView::ssnAccepted, this, [this] {
        control<ui::MaskedEdit>(QStringLiteral("iohdgSSN"))
            ->setValue(qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioSSN")))->value());
    });
}

// Reports a failure to the user itself, so callers only need to stop when they get nothing. The
// connection belongs to the caller and closes when its variable goes out of scope.
std::optional<data::Database> EmployeeWindow::openDatabase() {
    try {
        return data::Database::open(databaseLocation());
    } catch (const data::DbError&) {
        ask(messageText(Msg::DatabaseCannotOpen));
        return std::nullopt;
    }
}

// The window's messages pass through here, which makes this window their parent. The result is the
// chosen button, compared with MsgResult by callers.
int EmployeeWindow::ask(const MessageText& m) { return ui::message(m, this); }

// If the database, the lists or the employee cannot be read, the window closes after the message
// instead of staying open empty.
void EmployeeWindow::load() {
    // The order of `flags` is the tax index order that setAllowed receives, so it must match the
    // other loops up to kTaxCount. Only a trimmed "1" counts as yes; a blank or "0" gives false.
    std::array<bool, kTaxCount> remits{};
    const FixedText<1>* flags[kTaxCount] = {&values_->remitsFuta,  &values_->remitsFit,   &values_->remitsSst,
                                            &values_->remitsMed,   &values_->remitsSit,   &values_->remitsSdi,
                                            &values_->remitsSui,   &values_->remitsOther, &values_->remitsLocal1,
                                            &values_->remitsLocal2};
    for (int i = 0; i < kTaxCount; ++i) remits[i] = flags[i]->trimmed() == QLatin1String("1");
    cards_->setAllowed(remits);

    auto db = openDatabase();
    if (!db) return closeWindow();
    try {
        order_ = payRecordOrder(*db);
        // Read once per opening. step() walks this list, so an employee added while the window is
        // open is not reached by scrolling.
        employees_ = employeeNumbers(*db, values_->employerKey.trimmed().toInt(), values_->employerType.text(),
                                     values_->employeeOrder.text());
    } catch (const data::DbError&) {
        ask(messageText(Msg::QueryFailed));
        return closeWindow();
    }
    ui::markOnly(order_ == QLatin1String("O") ? oldest_ : newest_, {newest_, oldest_});
    setWindowTitle(values_->employerName.trimmed() + QStringLiteral("Employee Details"));
    // Changing the tab emits currentChanged. Without the flag, tabChosen would look for changes on
    // cards not yet filled and read pay records while employee_ is still 0. currentTab_ is
    // therefore set by hand.
    switching_ = true;
    // An "X" sends the user straight to the street field on the General card; otherwise the window
    // opens on the pay records.
    const bool mark = values_->streetMark.trimmed() == QLatin1String("X");
    tabs_->setCurrentIndex(mark ? 0 : kPayRecordsTab);
    currentTab_ = tabs_->currentIndex();
    switching_ = false;
    if (mark) ask(messageText(Msg::StreetTooLongOnOpen));
    if (!loadEmployee(values_->employeeKey.trimmed().toInt())) return closeWindow();
    // Comes after loadEmployee because filling the field would undo the selection.
    if (mark) {
        if (auto* street = qobject_cast<QLineEdit*>(cards_->control(QStringLiteral("ioSTR")))) {
            street->setFocus();
            // Positions count from 0, so this marks the 23rd character onwards, 18 at most. In a
            // street of 30 characters the last 8 are marked.
            street->setSelection(22, 18);
        }
    }
}

// Nothing on the window changes until the row has been found. A false result therefore leaves the
// previous employee in place, which step() relies on, while load() closes the window.
bool EmployeeWindow::loadEmployee(int key) {
    auto db = openDatabase();
    if (!db) return false;
    std::optional<data::Row> row;
    try {
        row = db->selectOne(QStringLiteral("SELECT * FROM EE WHERE EENO = ?"), {key}, QStringLiteral("EE"));
    } catch (const data::DbError&) {
        ask(messageText(Msg::QueryFailed));
        return false;
    }
    if (!row) {
        ask(messageText(Msg::EmployeeNotFound));
        return false;
    }
    ui::BusyPointer busy;
    setWindowTitle(QStringLiteral("Details for employee of ") + values_->employerName.trimmed() + QStringLiteral(" "));
    // Must be set before loadPayRecords below, which reads the list for employee_.
    employee_ = key;
    cards_->setTaxState(row->text(QStringLiteral("TAXST")).trimmed());
    // Every card is filled from this row; nothing of the employee shown before stays.
    showRow(*row, {EmployeeCard::General, EmployeeCard::Federal, EmployeeCard::State, EmployeeCard::Local});
    // The new baseline for writeCard: later saves compare the stored columns with this copy.
    loaded_ = data::LoadedRow(*row);
    // Keeps the opener's struct current while scrolling, however the window is closed.
    values_->employeeKey = zeroPad(key, 4);
    loadPayRecords();
    return true;
}

// The order matters: load the fields, adjust what is shown, apply the rules, and take the
// snapshots last. After a save conflict it is called for one card only, so the other cards keep
// their unsaved input.
void EmployeeWindow::showRow(const data::Row& stored, std::initializer_list<EmployeeCard> shownCards) {
    const data::Row* row = &stored;
    bool general = false;
    for (EmployeeCard c : shownCards) {
        cards_->binder(c).load(*row);
        general = general || c == EmployeeCard::General;
    }
    // The heading shows the row as stored.
    const QString taxState = row->text(QStringLiteral("TAXST")).trimmed();
    control<ui::MaskedEdit>(QStringLiteral("iohdgFN"))->setText(row->text(QStringLiteral("FN")).trimmed());
    control<ui::MaskedEdit>(QStringLiteral("iohdgMN"))->setText(row->text(QStringLiteral("MN")).trimmed());
    control<ui::MaskedEdit>(QStringLiteral("iohdgLN"))->setText(row->text(QStringLiteral("LN")).trimmed());
    control<ui::MaskedEdit>(QStringLiteral("iohdgSUF"))->setText(row->text(QStringLiteral("SUF")).trimmed());
    control<ui::MaskedEdit>(QStringLiteral("iohdgSSN"))->setValue(row->text(QStringLiteral("SSN")).trimmed());
    control<ui::MaskedEdit>(QStringLiteral("ioTAXST"))->setText(taxState);
    control<ui::MaskedEdit>(QStringLiteral("ioSTIDNO1"))->setText(row->text(QStringLiteral("STIDNO1")).trimmed());
    const bool nj = taxState == QLatin1String("NJ");
    // The gender choice is offered for NJ only. There a stored "F" selects F and anything else, a
    // blank included, selects M; for other states the choice is emptied.
    if (general) {
        cards_->showGender(nj);
        cards_->setGender(nj ? (row->text(QStringLiteral("SEX")) == QLatin1String("F") ? QStringLiteral("F")
                                                                                       : QStringLiteral("M"))
                             : QString());
    }
    // With a US address the foreign fields show empty whatever the row holds, matching
    // saveGeneral, which stores them empty in that case.
    if (general && cards_->value(QStringLiteral("chkUSADDR")) == QLatin1String("Y")) {
        for (const char* n : {"ioFSTATE", "ioFZIP"}) qobject_cast<QLineEdit*>(cards_->control(QString::fromLatin1(n)))->clear();
        qobject_cast<QComboBox*>(cards_->control(QStringLiteral("comboFCC")))->setCurrentIndex(-1);
    }
    // A code the lists do not hold shows as "None".
    for (const char* n : {"W2_DC_Combo", "W2_SDI_Combo", "W2_SUI_Combo", "W2_SX1_Combo"})
        if (auto* c = qobject_cast<QComboBox*>(cards_->control(QString::fromLatin1(n))); c && c->currentIndex() < 0)
            c->setCurrentIndex(0);
    cards_->applyRules();
    // Taken after the adjustments above, so that a cleared foreign field or a list set to "None"
    // does not count as a change by the user and trigger a question in askToSave.
    for (EmployeeCard c : shownCards) cards_->binder(c).takeSnapshot();
}

// Clears the list first, so that a failed read cannot leave the previous employee's dates
// standing.
void EmployeeWindow::loadPayRecords() {
    payRecords_->clearRows();
    payDates_.clear();
    auto db = openDatabase();
    if (!db) return;
    try {
        payDates_ = payRecordDates(*db, employee_, order_);
    } catch (const data::DbError& e) {
        ask(databaseFailed(e.userText(), QStringLiteral("Employee Maintenance")));
    }
    std::vector<QStringList> rows;
    rows.reserve(payDates_.size());
    // This text is also the key by which showPayRecord and deletePayRecord find a record again;
    // they compare with the same formatting.
    for (const QDate& d : payDates_) rows.push_back({shortDateOrZeros(d)});
    payRecords_->setRows(std::move(rows));
    controls().find(QStringLiteral("lblNoPayRecs"))->setVisible(payDates_.empty());
}

QString EmployeeWindow::headingName() const {
    // Built from the card's current input, unsaved changes included, as "Last, First". Names of 20
    // and 15 characters make 37 with the separator and are cut to 30.
    return cutText(cards_->value(QStringLiteral("ioLN")).trimmed() + QStringLiteral(", ") +
                       cards_->value(QStringLiteral("ioFN")).trimmed(),
                   30);
}

// ---------------------------------------------------------------- cards

bool EmployeeWindow::askToSave(EmployeeCard card) {
    // True means the caller may go on: nothing was changed, the save worked, or the user declined
    // and the old values are back. False means that a wanted save did not go through and the input
    // is still on the card.
    ui::CardBinder& b = cards_->binder(card);
    if (!b.changed()) return true;
    if (ask(saveCardQuestion(b.spec().name)) == MsgResult::Yes) return saveCard(card);
    b.restoreSnapshot();
    // The rules were last applied to the input just discarded, so they are applied again to the
    // restored values.
    cards_->applyRules();
    return true;
}

// Qt has already switched the page when this runs, so it cannot hold the user on the old tab. All
// four cards are checked, not only the one just left.
void EmployeeWindow::tabChosen(int index) {
    if (switching_) return;
    // Keeps a tab change that happens during the questions from starting a second round of them.
    switching_ = true;
    for (EmployeeCard c : kCards) askToSave(c);
    switching_ = false;
    currentTab_ = index;
    // Read again on each visit, so the list follows changes made in the meantime.
    if (index == kPayRecordsTab) loadPayRecords();
}

// The exemption check on the State card comes first and can keep the user there. Only the card
// being left is offered for saving.
void EmployeeWindow::nextTab(int from) {
    const EmployeeCard card = kCards[from];
    if (card == EmployeeCard::State && !cards_->checkDiExemption()) return;
    switching_ = true;
    askToSave(card);
    // `from` is 0 to 3: from 0 the next tab is 1, and from 3 it is (3 + 1) % 5 = 4, the pay
    // records. The flag stops tabChosen from asking about the cards again, so its bookkeeping is
    // repeated below.
    tabs_->setCurrentIndex((from + 1) % 5);
    switching_ = false;
    currentTab_ = tabs_->currentIndex();
    if (currentTab_ == kPayRecordsTab) loadPayRecords();
}

// Runs the checks one after another and stops at the first that fails. Nothing is written before
// all have passed.
bool EmployeeWindow::saveGeneral() {
    const bool nj = cards_->taxState() == QLatin1String("NJ");
    // Outside NJ the column is written as one blank, replacing whatever was stored.
    QString sex = QStringLiteral(" ");
    if (nj) {
        if (!cards_->genderShown() || cards_->gender().isEmpty()) {
            // Brings the choice onto the card, so the user can answer and save again.
            cards_->showGender(true);
            ask(messageText(Msg::SpecifyGender));
            return false;
        }
        sex = cards_->gender();
    }
    if (!cards_->checkLastName() || !cards_->checkSsn() || !cards_->checkZip() || !cards_->checkZip4()) return false;
    // An empty state is accepted; only a filled one is checked.
    if (!cards_->value(QStringLiteral("comboState1")).trimmed().isEmpty() && !cards_->checkState()) return false;
    if (!cards_->checkStreet()) return false;
    // The result carries either a refusal, which names the message, or a usable date, so the
    // refusal is tested before the date is used.
    const CheckedDate hire = hireDateOf(cards_->value(QStringLiteral("ioDOH")));
    // The comma operator shows the message and then makes false the returned value.
    if (hire.refusal) return ask(messageText(*hire.refusal)), false;
    // A later date is allowed once confirmed. With today at 10 March, 11 March asks and 10 March
    // does not.
    if (hire.date > ui::today() && ask(messageText(Msg::HireDateFuture)) != MsgResult::Yes) return false;
    const CheckedDate sep = separationDateOf(cards_->value(QStringLiteral("ioSEPDATE")));
    if (sep.refusal) return ask(messageText(*sep.refusal)), false;
    // Leaving on the day of hire passes; only an earlier date is refused.
    if (sep.date < hire.date) return ask(messageText(Msg::SeparationBeforeHire)), false;
    const bool us = cards_->value(QStringLiteral("chkUSADDR")) == QLatin1String("Y");
    if (!us && !cards_->checkForeign()) return false;

    data::RowValues values(QStringLiteral("EE"));
    if (!cards_->binder(EmployeeCard::General).collect(values).isEmpty()) return false;
    // The dates go in as the checked values from above, not as the typed text.
    values.set(QStringLiteral("SEX"), sex).set(QStringLiteral("DOH"), hire.date).set(QStringLiteral("SEPDATE"), sep.date);
    // Emptied in the row as well, so that an earlier foreign address does not survive behind a US
    // one.
    if (us) values.set(QStringLiteral("FSTATE"), QString()).set(QStringLiteral("FZIP"), QString()).set(QStringLiteral("FCC"), QString());
    if (!writeCard(EmployeeCard::General, values, Msg::EmployeeNotFoundOnSave)) return false;
    // The heading shows stored names, so it follows only after the write has succeeded.
    showHeadingNames(*this, *cards_, false);
    // What was just saved becomes the reference; otherwise askToSave would offer the same changes
    // again.
    cards_->binder(EmployeeCard::General).takeSnapshot();
    ask(messageText(Msg::UpdateCompleted));
    return true;
}

// General has checks of its own and takes a separate path. The other cards share this one: gather
// the fields, write them, renew the snapshot.
bool EmployeeWindow::saveCard(EmployeeCard card) {
    if (card == EmployeeCard::General) return saveGeneral();
    ui::CardBinder& b = cards_->binder(card);
    QStringList fields;
    for (const ui::Field& f : b.spec().fields) {
        // A field without a column exists on the screen only and has nothing to store.
        if (f.column.isEmpty()) continue;
        // The exemption types belong to California employees only.
        if (f.column.startsWith(QLatin1String("SDIEXM")) && cards_->taxState() != QLatin1String("CA")) continue;
        fields << f.control;
    }
    data::RowValues values(QStringLiteral("EE"));
    // collect() returns the name of a control whose entry it could not take, or an empty string
    // when all went in. The name is used to put the cursor there.
    if (const QString bad = b.collect(values, fields); !bad.isEmpty()) {
        ask({QStringLiteral(" Entry must be numeric "), QStringLiteral("Employee Maintenance"), MsgStyle::Warning});
        if (QWidget* w = cards_->control(bad)) w->setFocus();
        return false;
    }
    withheldOnlyWhenSubject(values);
    if (!writeCard(card, values, card == EmployeeCard::Local ? Msg::EmployeeNotFoundOnSave : Msg::EmployeeNotFound))
        return false;
    // The state number appears on the State card and in the heading, so the heading copy is
    // renewed after the save.
    if (card == EmployeeCard::State)
        control<ui::MaskedEdit>(QStringLiteral("ioSTIDNO1"))->setText(cards_->value(QStringLiteral("ioStateId")).trimmed());
    b.takeSnapshot();
    ask(messageText(Msg::UpdateCompleted));
    return true;
}

// The first attempt writes only if the stored columns still match loaded_. On a conflict the user
// chooses: keeping their own values repeats the loop with Overwrite, while the other two choices
// return false because their input was not stored.
bool EmployeeWindow::writeCard(EmployeeCard card, const data::RowValues& values, Msg notFound) {
    data::SaveGuard guard = data::SaveGuard::IfUnchanged;
    for (;;) {
        data::GuardedSave saved;
        {
            auto db = openDatabase();
            if (!db) return false;
            try {
                saved = saveEmployee(*db, employee_, values, loaded_, guard);
            } catch (const data::DbError& e) {
                ask(databaseFailed(e.userText(), QStringLiteral("Employee Maintenance")));
                return false;
            }
        }
        switch (saved.outcome) {
        // Only the written columns are renewed in loaded_. The rest stay as this window first read
        // them, so a change made elsewhere to another card's columns is still noticed when that
        // card is saved.
        case data::GuardedSave::Outcome::Saved: loaded_.refresh(*saved.current, data::columnsOf(values)); return true;
        case data::GuardedSave::Outcome::Gone: ask(messageText(notFound)); return false;
        case data::GuardedSave::Outcome::Changed: break;
        }
        // The connection is closed and nothing is held while the person decides.
        switch (conflictChoiceOf(ask(saveConflictQuestion(cards_->binder(card).spec().name)))) {
        // This break leaves only the switch; the surrounding loop then saves once more, now
        // without the comparison.
        case ConflictChoice::KeepMine: guard = data::SaveGuard::Overwrite; break;
        case ConflictChoice::KeepTheirs:
            // Only this card takes the stored values. Renewing loaded_ for the same columns
            // afterwards keeps the next save from reporting this conflict again.
            showRow(*saved.current, {card});
            loaded_.refresh(*saved.current, data::columnsOf(values));
            return false;
        // Reads the employee afresh, which also drops unsaved input on the other cards.
        case ConflictChoice::Reload: loadEmployee(employee_); return false;
        }
    }
}

// ---------------------------------------------------------------- pay records

void EmployeeWindow::showPayRecord() {
    // selectedRow() is negative when nothing is selected. The cast to void below drops the button
    // result, so the message can stand in the return statement.
    const int row = payRecords_->selectedRow();
    if (row < 0) return void(ask(messageText(Msg::SelectToShow)));
    QLabel* opening = qobject_cast<QLabel*>(controls().find(QStringLiteral("lblOpening")));
    opening->setVisible(true);
    // A local is enough: the opening call returns only after the detail window has closed, so the
    // pointer passed to it stays valid.
    paydetail::PayDetailValues v;
    v.employeeKey = zeroPad(employee_, 4);
    v.mode = QStringLiteral("S");
    // The record is named by its date as the list shows it, not by a QDate from payDates_.
    v.payDate = payRecords_->field(row, QStringLiteral("PDATE"));
    v.employerName = values_->employerName;
    v.otherNameField = QStringLiteral("EEOTNAME");
    v.local1NameField = QStringLiteral("EEL1NAME");
    v.local2NameField = QStringLiteral("EEL2NAME");
    // The names come from the heading, so unsaved name changes on the General card do not reach
    // the detail window.
    v.firstName = control<ui::MaskedEdit>(QStringLiteral("iohdgFN"))->text();
    v.middleName = control<ui::MaskedEdit>(QStringLiteral("iohdgMN"))->text();
    v.lastName = control<ui::MaskedEdit>(QStringLiteral("iohdgLN"))->text();
    v.suffix = control<ui::MaskedEdit>(QStringLiteral("iohdgSUF"))->text();
    v.ssn = control<ui::MaskedEdit>(QStringLiteral("iohdgSSN"))->value();
    v.taxingState = control<ui::MaskedEdit>(QStringLiteral("ioTAXST"))->text();
    v.callerCode = QStringLiteral("EE");
    v.employerKey = QStringLiteral("    ");
    v.employeeOrder = QStringLiteral(" ");
    v.employerType = QStringLiteral(" ");
    v.remitsSdi = values_->remitsSdi;
    v.remitsSui = values_->remitsSui;
    v.remitsOther = values_->remitsOther;
    v.remitsLocal1 = values_->remitsLocal1;
    v.remitsLocal2 = values_->remitsLocal2;
    {
        ui::BusyPointer busy;
        ui::openWindow(QStringLiteral("PAYDETAIL"), &v, this);
    }
    opening->setVisible(false);
    // The list is read again (the record may have moved or gone); the record
    // that was open stays the selected one.
    const QString shown = payRecords_->field(row, QStringLiteral("PDATE"));
    loadPayRecords();
    // If the record is gone, no row matches and none is selected here. Should several rows show
    // the same date, the first is taken.
    for (int r = 0; r < payRecords_->rows(); ++r)
        if (payRecords_->field(r, QStringLiteral("PDATE")) == shown) {
            payRecords_->selectRow(r);
            break;
        }
}

// The list holds text only, so the chosen row is turned back into a date by reading the stored
// dates again. A record removed elsewhere since the list was filled is thereby noticed before the
// question is asked.
void EmployeeWindow::deletePayRecord() {
    const int row = payRecords_->selectedRow();
    if (row < 0) return void(ask(messageText(Msg::SelectToDelete)));
    const QString shown = payRecords_->field(row, QStringLiteral("PDATE"));
    auto db = openDatabase();
    if (!db) return;
    std::optional<QDate> date;
    try {
        // The first record in date order that shows as the chosen row.
        for (const QDate& d : payRecordDates(*db, employee_, QStringLiteral("O")))
            if (shortDateOrZeros(d) == shown) {
                date = d;
                break;
            }
    } catch (const data::DbError&) {
    }
    if (!date) {
        // The list is renewed first, so the missing record has already left the screen when the
        // message appears.
        loadPayRecords();
        return void(ask(messageText(Msg::PayRecordNotFound)));
    }
    // This question is confirmed with Ok, unlike the save questions, which are answered with Yes.
    if (ask(deletePayRecordQuestion(shown)) != MsgResult::Ok) return;
    try {
        deleteEmployeePayRecord(*db, employee_, *date);
    } catch (const payroll::PayrollError&) {
        ask(messageText(Msg::PayRecordNotFound));
    } catch (const payroll::AmountTooLarge& e) {
        ask(databaseFailed(e.userText(), payroll::AmountTooLarge::caption()));
    } catch (const data::DbError& e) {
        ask(databaseFailed(e.userText(), QStringLiteral("Employee Maintenance")));
    }
    loadPayRecords();
}

void EmployeeWindow::validate() {
    auto db = openDatabase();
    if (!db) return;
    std::array<bool, kTaxCount> subject{};
    // Taken from the cards as they stand on the screen, so a subject mark that is not yet saved
    // already counts.
    for (int t = 0; t < kTaxCount; ++t) subject[t] = cards_->taxRow(t)->subject();
    try {
        // The validation puts its questions through the callback, so they appear over this window
        // and the answers go back to it.
        validatePayRecords(*db, employee_, subject, [this](const MessageText& m) { return ask(m); });
    } catch (const data::DbError& e) {
        ask(databaseFailed(e.userText(), QStringLiteral("Pay Record Validation")));
    }
    loadPayRecords();
}

// Moves to the pay records without the save questions; changed cards keep their input and are
// asked about at the next tab change. Any order other than "O" is marked as newest first.
void EmployeeWindow::setOrder(const QString& order) {
    switching_ = true;
    tabs_->setCurrentIndex(kPayRecordsTab);
    switching_ = false;
    ui::markOnly(order == QLatin1String("O") ? oldest_ : newest_, {newest_, oldest_});
    // Set before storing the preference, so the list follows the new order in this window even if
    // the write fails.
    order_ = order;
    if (auto db = openDatabase()) {
        try {
            setPayRecordOrder(*db, order);
        } catch (const data::DbError& e) {
            ask(databaseFailed(e.userText(), QStringLiteral("Employee Maintenance")));
        }
    }
    loadPayRecords();
}

// ---------------------------------------------------------------- other menus

void EmployeeWindow::step(bool forward) {
    ui::markOnly(forward ? forward_ : backward_, {forward_, backward_});
    // Finds the neighbour by the current employee number in the list from load(). The result holds
    // either a refusal or an employee, so r.employee may be read only after the check below.
    const StepResult r = stepEmployee(employees_, employee_, forward);
    if (r.refusal) return void(ask(messageText(*r.refusal)));
    // Loading the next employee would overwrite every card: changed cards are
    // offered for saving first, as when another card is chosen. A save that
    // fails keeps this employee on the window with the user's input.
    for (EmployeeCard c : kCards)
        if (!askToSave(c)) return;
    // The result needs no check: loadEmployee reports a failure itself and leaves the current
    // employee shown.
    loadEmployee(*r.employee);
}

// Prints what the cards show now, unsaved input included, rather than the stored row.
void EmployeeWindow::printSheet() {
    EmployeeSheet s;
    const auto v = [this](const char* n) { return cards_->value(QString::fromLatin1(n)); };
    s.employerName = values_->employerName.trimmed();
    s.lastName = v("ioLN");
    s.firstName = v("ioFN");
    s.middleName = v("ioMN");
    s.suffix = v("ioSUF");
    s.ssnShown = control<ui::MaskedEdit>(QStringLiteral("iohdgSSN"))->text();
    s.tips = v("btnTIPS") == QLatin1String("Y");
    s.addr1 = v("ioADDR1");
    s.street = v("ioSTR");
    s.city = v("ioCITY");
    s.state = v("comboState1");
    s.zip = qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioZIP")))->value();
    s.zip4 = qobject_cast<ui::MaskedEdit*>(cards_->control(QStringLiteral("ioZIP4")))->value();
    s.department = v("ioDEPT_NO");
    s.hireDate = v("ioDOH");
    s.separationDate = v("ioSEPDATE");
    s.gender = cards_->gender() == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F");
    s.taxState = cards_->taxState();
    s.stateId = v("ioStateId");
    s.foreignState = v("ioFSTATE");
    s.foreignZip = v("ioFZIP");
    s.foreignCountry = v("comboFCC");
    // The position here becomes the index in s.w2Boxes, so the order is part of what the sheet
    // receives.
    const char* boxes[] = {"chkEMSTAT", "chkSTAT_EMP", "chkDECEASED", "chkPEN_PLAN",
                           "chkLEG_REP", "chkDEF_COMP", "chkSEASONAL", "chkPRVT_INS"};
    for (int i = 0; i < 8; ++i) s.w2Boxes[i] = v(boxes[i]) == QLatin1String("Y");
    s.usAddress = v("chkUSADDR") == QLatin1String("Y");
    // Gives the visible text of the chosen entry, where v() gives the control's value. A list that
    // is not on the cards yields an empty text.
    const auto option = [this](const char* n) {
        auto* c = qobject_cast<QComboBox*>(cards_->control(QString::fromLatin1(n)));
        return c ? c->currentText() : QString();
    };
    s.dcOption = option("W2_DC_Combo");
    s.sdiOption = option("W2_SDI_Combo");
    s.suiOption = option("W2_SUI_Combo");
    s.otherOption = option("W2_SX1_Combo");
    for (int t = 0; t < kTaxCount; ++t) {
        const ui::TaxRow* row = cards_->taxRow(t);
        SheetTax& x = s.taxes[t];
        x.subject = checkText(row->subject());
        // Tax rows differ in which controls they have; what a row lacks keeps the default of
        // SheetTax.
        if (row->withheldWidget()) x.withheld = checkText(row->withheld());
        if (row->rateEdit()) x.rate = row->rateText();
        if (row->baseEdit()) x.base = row->baseText();
        if (row->nameWidget()) x.jurisdiction = row->nameText();
    }
    std::optional<printing::Document> doc;
    {
        ui::BusyPointer busy;
        // The date comes from the replaceable today(), the time from the system clock, so a fixed
        // date still leaves the time varying.
        doc = employeeDataSheet(s, QDateTime(ui::today(), QTime::currentTime()));
    }
    // Kept before the preview opens, so lastSheet() already returns this document while it is
    // showing.
    lastSheet_ = doc;
    if (previewHook()) previewHook()(*doc);
    else printing::showPreview(*doc, this);
}

void EmployeeWindow::exportEmployee() {
    employers::ExportValues v;
    // Four characters, as the export takes it from every window (two would cut 100 and more).
    v.employeeCount = employers::countText(static_cast<int>(employees_.size()));
    v.mode = QStringLiteral("2");
    v.employerKey = values_->employerKey;
    v.employeeKey = zeroPad(employee_, 4);
    // In this call the field carries the employee's name, not the employer's.
    v.employerName = headingName();
    ui::openWindow(QStringLiteral("DBFEXPORT"), &v, this);
}

// Has to run before the real opening can find "EMPLOYEE"; the registration ties that name to this
// window class and its values struct.
void registerEmployeeWindow() {
    ui::registerWindowClass<EmployeeWindow, EmployeeValues>(QStringLiteral("EMPLOYEE"));
}

}  // namespace ovaft::employees
