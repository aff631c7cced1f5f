/*
 * Runs the employer maintenance window: it loads one employer into a set of cards, saves the cards
 * one by one, lists the employees and opens the windows that work on them. loadEmployer() reads
 * the row, fills the cards and takes a snapshot of each; an edit shows up as a difference from
 * that snapshot and is saved by saveCard() or put back by checkUnsaved(). A second base, loaded_,
 * holds the stored values as last read, so that a save can tell whether somebody else changed the
 * record meanwhile. The database is opened anew for each action. Control building must come before
 * connecting handlers, and a card's snapshot and loaded_ must be brought up to date together.
 */
#include "windows/employers/employer.h"

#include "core/programvalues.h"
#include "printing/previewdialog.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/taxrow.h"
#include "windows/employers/employerdocuments.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ovaft::employers {

using data::Database;
using ui::ControlKind;
using ui::ControlSpec;

namespace {

// Empty until setDocumentSink() fills it, and empty means that documents go to the preview. Being
// local to the function, it exists from the first call on, whoever makes it.
DocumentSink& sink() {
    static DocumentSink s;
    return s;
}

// The page holds this value as Y (EIN) or N (SSN), the record as 1 or 2. cardTexts() and
// setCardTexts() translate; code that reads the page or its snapshot directly sees Y or N.
const QString kIdt = QStringLiteral("IDT");
const QString kTid = QStringLiteral("TID");

// The action buttons that need employees.
const QStringList kEmployeeActions = {QStringLiteral("cmdFederalRpts"), QStringLiteral("cmdStateRpts"),
                                      QStringLiteral("cmdWTR"),         QStringLiteral("cmdTLR"),
                                      QStringLiteral("cmdShowEe"),      QStringLiteral("cmdDeleteEe"),
                                      QStringLiteral("cmdPayrollEntry"), QStringLiteral("cmdLocalTR"),
                                      QStringLiteral("cmdLocalRpts")};
// Namespace-level objects of one source file are initialised from top to bottom, so this list has
// to stay below the one it is built from.
const QStringList kAllActions = kEmployeeActions + QStringList{QStringLiteral("cmdAddEe"), QStringLiteral("cmdPrAuditRpt"),
                                                               QStringLiteral("cmdPrintEmployees")};

// Card order of "Next tab ->".
Card nextCard(Card c) {
    // The order is not that of the tabs: after Local, tab 3, it skips Employees, tab 4, and goes
    // on to Contact. Employees comes last, after Employee Settings.
    switch (c) {
    case Card::General: return Card::Federal;
    case Card::Federal: return Card::State;
    case Card::State: return Card::Local;
    case Card::Local: return Card::Contact;
    case Card::Contact: return Card::Foreign;
    case Card::Foreign: return Card::EmployeeSettings;
    case Card::EmployeeSettings: return Card::Employees;
    case Card::Employees: break;
    }
    return Card::General;
}

}  // namespace

// Hands back the former sink so that a caller can restore it afterwards. It has to be moved out
// before the new one is stored, or it would be lost. An empty sink brings the preview back.
DocumentSink setDocumentSink(DocumentSink s) {
    DocumentSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void showDocument(const printing::Document& doc, QWidget* parent) {
    if (sink()) sink()(doc, parent);
    else printing::showPreview(doc, parent);
}

QString databaseFile() {
    return databaseLocation();
}

// Returns the button pressed, which callers compare with ui::MsgResult or pass to
// conflictChoiceOf().
int say(const MessageText& m, QWidget* parent) { return ui::message(m.text, m.caption, m.style, m.buttons, parent); }

// ------------------------------------------------------------------ building

EmployerWindow::EmployerWindow(shell::EmployerWindowValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("EMPLOYER"), parent), values_(values) {
    // The order of the two calls below is fixed: connectHandlers() looks controls up by name and
    // uses the card pages without testing for them, so buildWindow() must have made them.
    setObjectName(QStringLiteral("EmployerDetails"));
    buildWindow();
    connectHandlers();
}

EmployerWindow::~EmployerWindow() = default;

// Creates the controls, then the card tabs, then the menus. The names given here are the ones
// connectHandlers() and the enabling code search for, so a renamed control has to be renamed there
// as well.
void EmployerWindow::buildWindow() {
    setTwipsSize(10620, 8200);
    // Buttons that name a group are placed from the corner of that group. cmdFederalRpts at 120
    // inside a group at 3950 therefore stands 4070 twips from the left edge of the client.
    const QString gov = QStringLiteral("fraGovReports");
    const QString status = QStringLiteral("fraStatus");
    build({
        {QStringLiteral("IOErN1"), ControlKind::Label, {}, {120, 60, 3750, 300}, {}, ui::arialBold(10)},
        {QStringLiteral("lblEin"), ControlKind::Label, QStringLiteral("EIN"), {120, 450, 500, 255}},
        {QStringLiteral("IOErEin"), ControlKind::Label, {}, {650, 450, 1500, 255}},
        {QStringLiteral("lblTaxingState"), ControlKind::Label, QStringLiteral("Taxing State"), {2300, 450, 1000, 255}},
        {QStringLiteral("IOTaxingState"), ControlKind::Label, {}, {3300, 450, 500, 255}},
        {QStringLiteral("CmdQuit"), ControlKind::Button, QStringLiteral("Exit/Close"), {120, 900, 1500, 375}},
        {QStringLiteral("lblLoading"), ControlKind::Label, QStringLiteral("Loading..."), {1800, 960, 1000, 255}},
        {QStringLiteral("lblOpening"), ControlKind::Label, QStringLiteral("Opening ..."), {2800, 960, 1100, 255}},
        {gov, ControlKind::Group, QStringLiteral("Prepare/Print Government Reports "), {3950, 30, 2800, 1300}},
        {QStringLiteral("cmdFederalRpts"), ControlKind::Button, QStringLiteral("Federal"), {120, 240, 2560, 315}, gov},
        {QStringLiteral("cmdStateRpts"), ControlKind::Button, QStringLiteral("State"), {120, 575, 2560, 315}, gov},
        {QStringLiteral("cmdLocalRpts"), ControlKind::Button, QStringLiteral("Local"), {120, 910, 2560, 315}, gov},
        {status, ControlKind::Group, QStringLiteral("Display/Print Status"), {6800, 30, 3640, 1300}},
        {QStringLiteral("cmdPrAuditRpt"), ControlKind::Button, QStringLiteral("Payroll Audit Report"), {90, 240, 1700, 315}, status},
        {QStringLiteral("cmdTLR"), ControlKind::Button, QStringLiteral("Tax Liability Report"), {1850, 240, 1700, 315}, status},
        {QStringLiteral("cmdWTR"), ControlKind::Button, QStringLiteral("Withheld Tax Report"), {90, 575, 1700, 315}, status},
        {QStringLiteral("cmdPrintEmployees"), ControlKind::Button, QStringLiteral("Employee List"), {1850, 575, 1700, 315}, status},
        {QStringLiteral("cmdLocalTR"), ControlKind::Button, QStringLiteral("Local Tax Report"), {90, 910, 1700, 315}, status},
        // The client is 10500 x 7725 twips (the window less its frame).
        {QStringLiteral("EmployerTabs"), ControlKind::Tabs, {}, {60, 1380, 10380, 6300}},
    });
    tabs_ = control<QTabWidget>(QStringLiteral("EmployerTabs"));
    // Eight card titles side by side on the width of the window, without scrolling.
    tabs_->setStyleSheet(cardTabStyle());

    // Tabs must be added in the order of cardIndex(), because the window passes cardIndex() to
    // setCurrentIndex() and compares clicked tab numbers with it. Hence cards 0 to 3 here,
    // Employees as number 4, and the remaining three after it.
    for (Card c : {Card::General, Card::Federal, Card::State, Card::Local}) cards_[c] = std::make_unique<CardPage>(c, CardVariant::Maintenance, tabs_);

    // The Employees card.
    auto* page = new QWidget(tabs_);
    page->setObjectName(QStringLiteral("tabT4"));
    auto* v = new QVBoxLayout(page);
    auto* hint = new QLabel(QStringLiteral("Select employee and click 'Show Details'  (or double click Employee)"), page);
    hint->setObjectName(QStringLiteral("lblEeHint"));
    v->addWidget(hint);
    grid_ = new ui::Grid(page);
    grid_->setObjectName(QStringLiteral("sfEmployee"));
    grid_->setColumns({{QStringLiteral("MARK"), 1, QString()},
                       {QStringLiteral("LN"), 9, QStringLiteral("Last Name")},
                       {QStringLiteral("FN"), 6, QStringLiteral("First")},
                       {QStringLiteral("MN"), 5, QStringLiteral("Middle")},
                       {QStringLiteral("SUF"), 4, QStringLiteral("Suffix")},
                       {QStringLiteral("SSN"), 8, QStringLiteral("SSN")},
                       {QStringLiteral("ADDR1"), 6, QStringLiteral("ADDR1")},
                       {QStringLiteral("STR"), 7, QStringLiteral("Street")},
                       {QStringLiteral("CITY"), 5, QStringLiteral("City")},
                       {QStringLiteral("ST_STATE"), 3, QStringLiteral("State ")},
                       {QStringLiteral("ZIP"), 5, QStringLiteral("Postal Code")},
                       {QStringLiteral("ZIP4"), 3, QStringLiteral("+ 4")},
                       {QStringLiteral("EENO"), 3, QString()}});
    v->addWidget(grid_, 1);
    noEmployees_ = new QLabel(QStringLiteral("No employees on file for this employer..."), page);
    noEmployees_->setObjectName(QStringLiteral("lblNoEmployees"));
    // Starts hidden; reloadEmployeeList() shows it when the list turns out to be empty.
    noEmployees_->hide();
    v->addWidget(noEmployees_);
    legend_ = new QLabel(QStringLiteral("X = Content of the Street field will be truncated for this employee when it is "
                                        "exported to O&V W2 "),
                         page);
    legend_->setObjectName(QStringLiteral("lblStreetLegend"));
    legend_->hide();
    v->addWidget(legend_);
    auto* buttons = new QHBoxLayout();
    for (auto [name, text] : {std::pair{"cmdShowEe", "Show Details"}, std::pair{"cmdAddEe", "Add Employee"},
                              std::pair{"cmdDeleteEe", "Delete Employee"}, std::pair{"cmdPayrollEntry", "Payroll Entry"}}) {
        auto* b = new QPushButton(QString::fromLatin1(text), page);
        b->setObjectName(QString::fromLatin1(name));
        // Qt lets Enter press an auto-default button in a dialog; here that could start an action
        // such as deleting an employee.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        controls().add(b->objectName(), b);
    }
    v->addLayout(buttons);
    tabs_->addTab(page, QStringLiteral("4 - Employees"));
    controls().add(grid_->objectName(), grid_);

    for (Card c : {Card::Contact, Card::Foreign, Card::EmployeeSettings})
        cards_[c] = std::make_unique<CardPage>(c, CardVariant::Maintenance, tabs_);

    // Type of tax ID: EIN / SSN on the one pair of option buttons.
    if (auto* idt = qobject_cast<ui::YesNoPair*>(cards_[Card::General]->valueControl(kIdt))) {
        // Only the captions change. The pair still answers Y for its first button and N for its
        // second, so Y means EIN and N means SSN.
        idt->yesButton()->setText(QStringLiteral("EIN"));
        idt->noButton()->setText(QStringLiteral("SSN"));
    }

    // Menus.
    QMenuBar* bar = menuBar();
    QMenu* sort = ui::addMenu(bar, QStringLiteral("mnuSort"), QStringLiteral("Sort"));
    sortAlpha_ = ui::addMenuItem(sort, QStringLiteral("SortAlpha"), QStringLiteral("Alphabetic"), true);
    sortSsn_ = ui::addMenuItem(sort, QStringLiteral("SortSSN"), QStringLiteral("SSN"), true);
    sortFifo_ = ui::addMenuItem(sort, QStringLiteral("SortFifo"), QStringLiteral("Entry"), true);
    QMenu* exp = ui::addMenu(bar, QStringLiteral("mnuExport"), QStringLiteral("Export"));
    // A single & would mark a shortcut letter in a Qt menu; the doubled one shows as one
    // character.
    ui::addMenuItem(exp, QStringLiteral("cmdExport"), QStringLiteral("Export to O&&V W2"));
    QMenu* print = ui::addMenu(bar, QStringLiteral("mnuEmployerPrint"), QStringLiteral("Employer Print"));
    ui::addMenuItem(print, QStringLiteral("PrintEr"), QStringLiteral("Employer Data Sheet"));
    ui::addMenuItem(print, QStringLiteral("SetPrint"), QStringLiteral("Select Printer"));
    QMenu* scroll = ui::addMenu(bar, QStringLiteral("mnuScroll"), QStringLiteral("Scroll"));
    ui::addMenuItem(scroll, QStringLiteral("cmdGoForward"), QStringLiteral("Next Employer"));
    ui::addMenuItem(scroll, QStringLiteral("cmdGoBackward"), QStringLiteral("Previous Employer"));
    setWindowTitle(QStringLiteral("Employer Details"));
}

// Called once, from the constructor. The handlers read cards and list when they run, not when they
// are connected, so they stay right after another employer is loaded.
void EmployerWindow::connectHandlers() {
    // A name that matches no button is passed over without a message, so a typing error here
    // leaves a button that does nothing.
    auto onClick = [this](const QString& name, auto handler) {
        if (auto* b = qobject_cast<QAbstractButton*>(ui::findControl(this, name)))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    // Works like onClick: an unknown menu item is passed over silently.
    auto onMenu = [this](const QString& name, auto handler) {
        if (QAction* a = ui::findMenuItem(this, name)) connect(a, &QAction::triggered, this, handler);
    };
    for (auto& [card, page] : cards_) {
        // Copied into a plain variable because structured bindings cannot be captured by a lambda
        // before C++20.
        const Card c = card;
        // A page may lack either button, in which case its pointer is null.
        if (page->applyButton()) connect(page->applyButton(), &QPushButton::clicked, this, [this, c] { saveCard(c); });
        if (page->nextButton()) connect(page->nextButton(), &QPushButton::clicked, this, [this, c] { nextTab(c); });
    }
    // tabBarClicked comes from the user's mouse only. setCurrentIndex() does not raise it, so
    // loading and nextTab() can change tabs without starting this round of save questions.
    connect(tabs_->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // Has to run first: answering No puts a card back to its snapshot, which can change the
        // taxing state that applyStateFields() reads. A click beside the tabs gives index -1; the
        // cards are checked, but neither of the next two steps runs.
        checkAllCards();
        if (index == cardIndex(Card::Employees)) reloadEmployeeList();
        if (index == cardIndex(Card::State)) applyStateFields();
    });

    CardPage& g = *cards_[Card::General];
    // Leaving a field of the General card runs its check.
    // A check that fails (returns false) brings the General card to front and
    // puts the cursor back into its field; the field it leaves then is not
    // checked on top of it.
    auto onLeave = [this](QWidget* field, std::function<bool()> check) {
        // Some controls, such as a state list, are not line edits themselves but may contain one;
        // that inner edit is then watched. Without any, the field gets no check.
        auto* e = qobject_cast<QLineEdit*>(field);
        if (!e) e = field->findChild<QLineEdit*>();
        if (!e) return;
        connect(e, &QLineEdit::editingFinished, this, [this, e, field, check] {
            // Filling the cards must not start checks, hence loading_. A message box takes the
            // focus and so can end the editing of a field again, which would run a second check
            // inside the first; checkingField_ stops that.
            if (loading_ || checkingField_) return;
            checkingField_ = true;
            if (!check()) {
                // Still under checkingField_, since moving the cursor back makes another field
                // lose the focus.
                e->selectAll();
                field->setFocus();
            }
            checkingField_ = false;
        });
    };
    // Always returns false, so that a check can end in it. The tab is changed before the message,
    // so the user sees the field it speaks of.
    auto refuse = [this](Msg m) {
        tabs_->setCurrentIndex(cardIndex(Card::General));
        say(m, this);
        return false;
    };
    onLeave(g.valueControl(QStringLiteral("ST_STATE")), [this, refuse] {
        const QString st = cards_[Card::General]->text(QStringLiteral("ST_STATE"));
        // A blank state is accepted here. For text that is no state code the first two tests fail,
        // refuse() shows its message, and its false becomes the result.
        return st.isEmpty() || isStateCode(st) || refuse(Msg::StateCodeNotValid);
    });
    onLeave(g.valueControl(QStringLiteral("STFILE_1")), [this, refuse] {
        // Unlike ST_STATE, the taxing state has no exception for a blank text. A valid one is
        // applied to the State card at once, before anything is saved.
        if (!isStateCode(cards_[Card::General]->text(QStringLiteral("STFILE_1")))) return refuse(Msg::TaxStateNotValid);
        applyStateFields();
        return true;
    });
    onLeave(g.valueControl(kTid), [this, refuse] {
        switch (checkTaxId(cards_[Card::General]->text(kTid))) {
        case TaxIdProblem::TooLong: return refuse(Msg::TaxIdTooLongMaintenance);
        case TaxIdProblem::Zero: return refuse(Msg::TaxIdZero);
        case TaxIdProblem::None: break;
        }
        return true;
    });
    onLeave(g.valueControl(QStringLiteral("STR")), [this, refuse] {
        // Fetched again inside the lambda, because the g outside is a local of connectHandlers()
        // and gone by the time this runs.
        CardPage& g = *cards_[Card::General];
        if (!g.text(QStringLiteral("STR")).trimmed().isEmpty()) return true;
        refuse(Msg::StreetBlank);
        // A blanked street is replaced by the one last loaded or saved, after the message has been
        // read. The false below still sends the cursor back to the field.
        g.setText(QStringLiteral("STR"), g.snapshot().value(QStringLiteral("STR")));
        return false;
    });
    if (auto* idt = qobject_cast<ui::YesNoPair*>(g.valueControl(kIdt))) {
        // The shown form of the number follows the type as soon as it is toggled; nothing is
        // stored until the card is saved. setCardTexts() sets the same mask when a card is filled.
        connect(idt, &ui::YesNoPair::toggled, this, [this](bool ein) {
            if (auto* tid = qobject_cast<ui::MaskedEdit*>(cards_[Card::General]->valueControl(kTid)))
                tid->setMask(ein ? ui::DisplayMask::ein() : ui::DisplayMask::ssn());
        });
    }
    // Uses clicked and not toggled: setChecked() does not raise clicked, so the code can clear the
    // box after a load or a cancelled change without asking the question again.
    if (auto* reset = qobject_cast<QCheckBox*>(g.control(QStringLiteral("cbResetID"))))
        connect(reset, &QCheckBox::clicked, this, [this](bool on) { taxIdResetClicked(on); });
    for (const ResetBox& rb : resetBoxes()) {
        if (auto* box = qobject_cast<QCheckBox*>(cards_[Card::EmployeeSettings]->control(rb.control)))
            connect(box, &QCheckBox::clicked, this, [this, box](bool on) { rateResetClicked(box, on); });
    }

    // The two boxes that write SIC_CODE show the same value.
    auto* fedSic = qobject_cast<QLineEdit*>(cards_[Card::Federal]->valueControl(QStringLiteral("SIC_CODE")));
    auto* localSic = qobject_cast<QLineEdit*>(cards_[Card::Local]->valueControl(QStringLiteral("SIC_CODE")));
    if (fedSic && localSic) {
        // textEdited is raised by typing but not by setText(), so the two connections do not call
        // each other in a circle.
        connect(fedSic, &QLineEdit::textEdited, localSic, &QLineEdit::setText);
        connect(localSic, &QLineEdit::textEdited, fedSic, &QLineEdit::setText);
    }
    // Jurisdiction names typed on the State and Local cards show on the defaults card.
    for (auto [card, from, to] : {std::tuple{Card::State, "OT_NAME", kDefaultOtherName},
                                  std::tuple{Card::Local, "L1_NAME", kDefaultLocal1Name},
                                  std::tuple{Card::Local, "L2_NAME", kDefaultLocal2Name}}) {
        if (auto* e = qobject_cast<QLineEdit*>(cards_[card]->valueControl(QString::fromLatin1(from)))) {
            // Taken into a variable of its own so that the lambda below keeps a copy of the key.
            const QString key = to;
            connect(e, &QLineEdit::textEdited, this,
                    [this, key](const QString& t) { cards_[Card::EmployeeSettings]->setText(key, t); });
        }
    }

    onClick(QStringLiteral("CmdQuit"), [this] { exitWindow(); });
    onClick(QStringLiteral("cmdShowEe"), [this] { showEmployee(); });
    onClick(QStringLiteral("cmdAddEe"), [this] { addEmployee(); });
    onClick(QStringLiteral("cmdDeleteEe"), [this] { deleteEmployee(); });
    onClick(QStringLiteral("cmdPayrollEntry"), [this] { payrollEntry(); });
    connect(grid_, &ui::Grid::rowDoubleClicked, this, [this](int) { showEmployee(); });
    onClick(QStringLiteral("cmdFederalRpts"), [this] {
        // The values come from shown(), so the child window gets what the cards show, unsaved
        // edits included. The false says that the employee list need not be read again afterwards.
        if (needEmployees()) openChild(QStringLiteral("FEDRPTSEL"), federalSelectionValues(shown()), false);
    });
    onClick(QStringLiteral("cmdStateRpts"), [this] {
        if (needEmployees()) openChild(QStringLiteral("STATERPTSEL"), stateSelectionValues(shown()), false);
    });
    // "Local" is for Pennsylvania employers; "Local Tax Report" for every taxing state.
    onClick(QStringLiteral("cmdLocalRpts"), [this] {
        if (!needEmployees()) return;
        if (cards_[Card::General]->text(QStringLiteral("STFILE_1")) != QLatin1String("PA")) {
            say(Msg::PennsylvaniaOnly, this);
            return;
        }
        openChild(QStringLiteral("LOCALPA"), employerReportValues(shown()), false);
    });
    // Opens the same window with the same values as cmdLocalRpts; only the Pennsylvania test is
    // left out.
    onClick(QStringLiteral("cmdLocalTR"), [this] {
        if (needEmployees()) openChild(QStringLiteral("LOCALPA"), employerReportValues(shown()), false);
    });
    onClick(QStringLiteral("cmdTLR"), [this] {
        if (needEmployees()) openChild(QStringLiteral("TAXLIABILITYREPORT"), employerReportValues(shown()), false);
    });
    onClick(QStringLiteral("cmdWTR"), [this] {
        if (needEmployees()) openChild(QStringLiteral("WITHHELDTAXREPORT"), withheldReportValues(shown(), false), false);
    });
    // Shares its window with cmdWTR, and the true selects the audit report. This button stays
    // enabled for an employer without employees, so the test has to be made here.
    onClick(QStringLiteral("cmdPrAuditRpt"), [this] {
        if (needEmployees()) openChild(QStringLiteral("WITHHELDTAXREPORT"), withheldReportValues(shown(), true), false);
    });
    onClick(QStringLiteral("cmdPrintEmployees"), [this] { printEmployees(); });
    onMenu(QStringLiteral("cmdExport"), [this] {
        if (needEmployees())
            openChild(QStringLiteral("DBFEXPORT"), exportValues(shown(), programValues().currentEmployeeKey.text()), false);
    });
    // These letters are what gets stored as the sort order. reloadEmployeeList() knows S and F and
    // treats anything else as alphabetic.
    onMenu(QStringLiteral("SortAlpha"), [this] { sortBy(QStringLiteral("A")); });
    onMenu(QStringLiteral("SortSSN"), [this] { sortBy(QStringLiteral("S")); });
    onMenu(QStringLiteral("SortFifo"), [this] { sortBy(QStringLiteral("F")); });
    onMenu(QStringLiteral("PrintEr"), [this] { printDataSheet(); });
    onMenu(QStringLiteral("cmdGoForward"), [this] { step(true); });
    onMenu(QStringLiteral("cmdGoBackward"), [this] { step(false); });
}

// ------------------------------------------------------------------ loading

void EmployerWindow::load() {
    setWindowTitle(QStringLiteral("Employer Details"));
    setCaptionFromTitle();
    // Tells the caller whether its employer list is out of date. It starts as N and turns to Y
    // after a saved General card or a global tax ID change.
    values_->taxIdChange = QStringLiteral("N");
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(cardIndex(Card::Employees));
    try {
        Database db = Database::open(databaseFile());
        // Read here for its length only: the count is published for the program, and an empty list
        // ends the window before any employer is looked for.
        const auto list = employerList(db, values_->listOrder.trimmed(), values_->typeFilter.trimmed());
        programValues().employerCount = static_cast<int>(list.size());
        if (list.empty()) {
            say(Msg::NoEmployersOnFile, this);
            closeWindow();
            return;
        }
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        closeWindow();
        return;
    }
    // toInt() gives 0 for a blank or non-numeric key, and loadEmployer() then looks for number 0
    // like any other.
    loadEmployer(values_->employerKey.trimmed().toInt());
}

// Replaces the whole window content by employer rno and returns true. When the row cannot be read
// it returns false with rno_, cards and snapshots still those of the employer shown before.
bool EmployerWindow::loadEmployer(int rno) {
    ui::BusyPointer busy;
    // Holds back the leave checks of the General card while its fields are being filled.
    loading_ = true;
    // Both labels show while the employer is read; paint them now, since
    // nothing else is drawn until loading is over.
    for (const QString& name : {QStringLiteral("lblLoading"), QStringLiteral("lblOpening")}) {
        control<QLabel>(name)->show();
        if (isVisible()) control<QLabel>(name)->repaint();
    }
    tabs_->setCurrentIndex(cardIndex(Card::Employees));
    std::optional<data::Row> row;
    try {
        Database db = Database::open(databaseFile());
        row = readEmployer(db, rno);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
    }
    // A database error ends up here as well, since row is still empty then.
    if (!row) {
        loading_ = false;
        // With employer 12 on the window, a failed load of 15 gives this message, while a failed
        // reload of 12 gives none.
        if (rno_ == 0 || rno != rno_) say(Msg::EmployerNotFoundOnLoad, this);
        return false;
    }
    rno_ = rno;
    // The stored values against which later saves look for changes made by others. Unlike the
    // snapshots, it holds the row and not the shown texts.
    loaded_ = data::LoadedRow(*row);
    // Kept in its stored form, because the General card shows the type in words that cannot be
    // read back as a code. It also goes into the employee list query.
    kind_ = row->text(QStringLiteral("TPYR")).trimmed();
    values_->employerType = kind_;
    // Every card from the row: nothing stays from the employer shown before.
    for (Card c : recordCards()) {
        // The snapshot is read back from the controls after they are filled, so whatever a control
        // does to the text when showing it does not count as an edit.
        setCardTexts(c, loadCard(c, *row));
        cards_[c]->takeSnapshot();
    }
    // A tick set for the employer before must not carry over, or the next save of the settings
    // would offer a reset for this one.
    for (const ResetBox& rb : resetBoxes())
        if (auto* box = qobject_cast<QCheckBox*>(cards_[Card::EmployeeSettings]->control(rb.control))) box->setChecked(false);
    if (auto* reset = qobject_cast<QCheckBox*>(cards_[Card::General]->control(QStringLiteral("cbResetID"))))
        reset->setChecked(false);
    fillHeader();
    applyStateFields();
    control<QLabel>(QStringLiteral("lblLoading"))->hide();
    control<QLabel>(QStringLiteral("lblOpening"))->hide();
    loading_ = false;
    // reloadEmployeeList() tries to keep the selected employee. Clearing the selection first lets
    // the new employer start without one.
    grid_->selectRow(-1);
    reloadEmployeeList();
    return true;
}

// Gives the texts of a card in the form of the record, ready to save or to compare. For the
// General card, N becomes 2 and anything else 1, and the type of employer comes from kind_ and not
// from the control.
CardTexts EmployerWindow::cardTexts(Card card) const {
    CardTexts t = cards_.at(card)->texts();
    if (card == Card::General) {
        t[kIdt] = t.value(kIdt) == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
        t[QStringLiteral("TPYR")] = kind_;
    }
    return t;
}

// The way back from cardTexts(): 2 becomes N, anything else Y, and the stored type becomes its
// wording. It takes no snapshot; callers do that once the card is filled.
void EmployerWindow::setCardTexts(Card card, const CardTexts& texts) {
    CardTexts t = texts;
    if (card == Card::General) {
        const bool ssn = t.value(kIdt) == QLatin1String("2");
        t[kIdt] = ssn ? QStringLiteral("N") : QStringLiteral("Y");
        // Set before the texts are written, so that the number arrives in a field that already has
        // the right form.
        if (auto* tid = qobject_cast<ui::MaskedEdit*>(cards_[card]->valueControl(kTid)))
            tid->setMask(ssn ? ui::DisplayMask::ssn() : ui::DisplayMask::ein());
        t[QStringLiteral("TPYR")] = employerKindText(t.value(QStringLiteral("TPYR")));
    }
    cards_[card]->setTexts(t);
}

// Called after a load or a save and not while typing, so the header keeps naming the stored
// employer during an edit.
void EmployerWindow::fillHeader() {
    const CardTexts g = cardTexts(Card::General);
    control<QLabel>(QStringLiteral("IOErN1"))->setText(g.value(QStringLiteral("N1")));
    control<QLabel>(QStringLiteral("IOTaxingState"))->setText(g.value(QStringLiteral("STFILE_1")));
    control<QLabel>(QStringLiteral("IOErEin"))->setText(formatTaxId(g.value(kTid), g.value(kIdt)));
    control<QLabel>(QStringLiteral("lblEin"))->setText(g.value(kIdt) == QLatin1String("2") ? QStringLiteral("SSN")
                                                                                         : QStringLiteral("EIN"));
}

void EmployerWindow::applyStateFields() {
    // Reads the card and not the record, so a taxing state just typed counts at once. NJ shows the
    // two New Jersey fields and hides STUIC_ID; NY shows STUIC_ID and the withholding ID; PA shows
    // STUIC_ID alone.
    const QString st = cards_[Card::General]->text(QStringLiteral("STFILE_1"));
    CardPage& s = *cards_[Card::State];
    const bool nj = st == QLatin1String("NJ");
    s.setFieldVisible(QStringLiteral("NJREGISTRATION"), nj);
    s.setFieldVisible(QStringLiteral("NJWKLYBASE"), nj);
    s.setFieldVisible(QStringLiteral("STUIC_ID"), !nj);
    s.setFieldVisible(kNyWithholdingId, st == QLatin1String("NY"));
}

// ------------------------------------------------------------------ employee list

void EmployerWindow::reloadEmployeeList() {
    // Remembers the employee by number and not by row, since the new list may be longer, shorter
    // or in another order. -1 stands for no selection.
    const int selectedEeno = [&] {
        const int r = grid_->selectedRow();
        return r >= 0 && r < employees_.lines.size() ? employees_.lines.eeno(r) : -1;
    }();
    try {
        Database db = Database::open(databaseFile());
        // Read from the database each time, because that is where sortBy() puts a new choice. If
        // either read fails, the grid keeps its old rows.
        employeeOrder_ = readEmployeeOrder(db);
        employees_ = employeeList(db, rno_, kind_, employeeOrder_);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    ui::markOnly(employeeOrder_ == QLatin1String("S") ? sortSsn_ : employeeOrder_ == QLatin1String("F") ? sortFifo_ : sortAlpha_,
                 {sortAlpha_, sortSsn_, sortFifo_});
    // Stays -1 when the employee is no longer in the list, and then nothing is selected at the
    // end. The loop stops at the first match.
    int reselect = -1;
    for (qsizetype i = 0; i < employees_.lines.size() && reselect < 0; ++i)
        if (employees_.lines.eeno(i) == selectedEeno) reselect = static_cast<int>(i);
    // The grid shares the list's texts.
    grid_->setRows(employees_.lines.rows());
    legend_->setVisible(employees_.longStreets > 0);
    noEmployees_->setVisible(employees_.lines.empty());
    // Must follow the assignment to employees_, whose length decides which buttons work.
    updateButtons();
    // Warns once for as long as the window lives, even when other employers are loaded; the legend
    // under the grid still appears for each of them. The flag is set before the message opens.
    if (employees_.longStreets > 0 && !streetWarningShown_) {
        streetWarningShown_ = true;
        say(streetTooLongWarning(employees_.longStreets), this);
    }
    // Comes last because the row number refers to the rows set above.
    grid_->selectRow(reselect);
}

// Sets each action button again from the current list. openChild() relies on this to undo
// setActionsEnabled(false).
void EmployerWindow::updateButtons() {
    const bool any = !employees_.lines.empty();
    for (const QString& name : kEmployeeActions)
        if (QWidget* w = ui::findControl(this, name)) w->setEnabled(any);
    // These three are never turned off for lack of employees, but openChild() turns them off while
    // a child window is open, so they have to be turned on again here.
    for (const QString& name : {QStringLiteral("cmdAddEe"), QStringLiteral("cmdPrintEmployees"), QStringLiteral("cmdPrAuditRpt")})
        if (QWidget* w = ui::findControl(this, name)) w->setEnabled(true);
}

void EmployerWindow::setActionsEnabled(bool on) {
    for (const QString& name : kAllActions)
        if (QWidget* w = ui::findControl(this, name)) w->setEnabled(on);
}

void EmployerWindow::sortBy(const QString& order) {
    // Brings the list to front, so the user sees the new order wherever the menu was used.
    tabs_->setCurrentIndex(cardIndex(Card::Employees));
    try {
        Database db = Database::open(databaseFile());
        // The order is stored first and then read back by the reload, so grid, menu tick and
        // stored choice agree. If storing fails, the old order stays in view.
        writeEmployeeOrder(db, order);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    reloadEmployeeList();
}

std::optional<EmployeeLine> EmployerWindow::selectedEmployee() const {
    const int r = grid_->selectedRow();
    // The upper bound matters as well: a row number is of use only while it lies within the
    // current list.
    if (r < 0 || r >= employees_.lines.size()) return std::nullopt;
    return employees_.lines[r];
}

// Guard for the actions that make no sense without employees. It tells the user itself, so callers
// simply stop on false.
bool EmployerWindow::needEmployees() {
    if (!employees_.lines.empty()) return true;
    say(Msg::NoEmployeesActionCancelled, this);
    return false;
}

// ------------------------------------------------------------------ saving

bool EmployerWindow::checkGeneralFields() {
    CardPage& g = *cards_[Card::General];
    // Brings the General card to front before the message, since a save can be started from
    // another tab, for example by leaving the window.
    auto fail = [&](Msg m) {
        tabs_->setCurrentIndex(cardIndex(Card::General));
        say(m, this);
        return false;
    };
    // The first failure ends the check, so the user gets one message at a time. The checks on
    // leaving a field are not enough, because a field nobody edited never ran one.
    if (g.text(QStringLiteral("N1")).trimmed().isEmpty()) return fail(Msg::NameBlank);
    switch (checkTaxId(g.text(kTid))) {
    case TaxIdProblem::TooLong: return fail(Msg::TaxIdTooLongMaintenance);
    case TaxIdProblem::Zero: return fail(Msg::TaxIdZero);
    case TaxIdProblem::None: break;
    }
    if (g.text(QStringLiteral("STR")).trimmed().isEmpty()) return fail(Msg::StreetBlank);
    const QString st = g.text(QStringLiteral("ST_STATE"));
    // The address state may be blank, whereas the taxing state further down is tested without that
    // exception.
    if (!st.isEmpty() && !isStateCode(st)) return fail(Msg::StateCodeNotValid);
    if (!zipValid(g.text(QStringLiteral("ZIP")))) return fail(Msg::ZipNotFiveDigits);
    if (!zip4Valid(g.text(QStringLiteral("ZIP4")))) return fail(Msg::Zip4NotFourDigits);
    if (!isStateCode(g.text(QStringLiteral("STFILE_1")))) return fail(Msg::TaxStateNotValid);
    return true;
}

// Saves one card and returns true only when it was written. The steps are: check the General card,
// write with a test for changes by others, let the user settle a conflict, then bring snapshot,
// loaded_ and related cards up to date.
bool EmployerWindow::saveCard(Card card) {
    CardPage& page = *cards_[card];
    // Read once, so that a second attempt after a conflict writes the same texts as the first.
    const CardTexts texts = cardTexts(card);
    if (card == Card::General) {
        if (!checkGeneralFields()) return false;
        int employees = 0;
        try {
            Database db = Database::open(databaseFile());
            // Counted freshly in the database, because the list in the grid may be older than the
            // last change to the employees.
            employees = employeeCount(db, rno_);
        } catch (const data::DbError& e) {
            say(databaseFailed(e.userText()), this);
            return false;
        }
        // The snapshot holds the type as Y or N while texts already has 1 or 2. Without this
        // conversion an unchanged SSN employer would compare N with 2 and look changed.
        CardTexts before = page.snapshot();
        before[kIdt] = before.value(kIdt) == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
        if (taxIdChangeRefused(before, texts, employees, taxIdGlobalChange_)) {
            // Puts back only the number and its type; other edits on the card stay for another
            // attempt.
            page.setText(kTid, page.snapshot().value(kTid));
            page.setText(kIdt, page.snapshot().value(kIdt));
            say(Msg::TaxIdGuard, this);
            return false;
        }
    }
    CardSave saved;
    // The first attempt never overwrites a change made by somebody else. The guard is loosened
    // only after the user has chosen to keep their own values.
    data::SaveGuard guard = data::SaveGuard::IfUnchanged;
    for (;;) {
        try {
            Database db = Database::open(databaseFile());
            // The namespace is needed because the member function of the same name hides the free
            // one.
            saved = employers::saveCard(db, rno_, card, texts, {cards_[Card::General]->text(QStringLiteral("STFILE_1"))},
                                        loaded_, guard);
        } catch (const data::DbError& e) {
            say(databaseFailed(e.userText()), this);
            return false;
        }
        if (saved.outcome != CardSave::Outcome::Changed) break;
        // Nothing is held while the person decides.
        switch (conflictChoiceOf(say(saveConflictQuestion(cardName(card)), this))) {
        // The continue belongs to the for loop and not to the switch: it goes round again and
        // writes with the new guard.
        case ConflictChoice::KeepMine: guard = data::SaveGuard::Overwrite; continue;
        // Shows the stored values of this card only, whereas Reload below replaces the whole
        // employer. Both return false, as the user's texts were not written.
        case ConflictChoice::KeepTheirs: showStoredCard(card, *saved.current, saved.columns); return false;
        case ConflictChoice::Reload: loadEmployer(rno_); return false;
        }
    }
    if (saved.outcome == CardSave::Outcome::NotFound) {
        say(Msg::EmployerNotFoundOnSave, this);
        return false;
    }
    if (saved.outcome == CardSave::Outcome::BadValue) {
        // The rejected text is quoted as it was sent, and the cursor goes to its field where the
        // card has one.
        say({QStringLiteral("\"") + texts.value(saved.badKey) + QStringLiteral("\" is not a valid entry."),
              QStringLiteral("Employer Maintenance"), style::Warning},
             this);
        if (QWidget* w = page.valueControl(saved.badKey)) w->setFocus();
        return false;
    }
    // Both bases move on together: the snapshot lets changed() answer no, and loaded_ makes the
    // next save compare with what was just written. Only the columns of this save are refreshed,
    // so a foreign change to another card is still noticed.
    page.takeSnapshot();
    loaded_.refresh(*saved.current, saved.columns);
    switch (card) {
    case Card::General:
        fillHeader();
        values_->taxIdChange = QStringLiteral("Y");  // the main window refreshes its list
        break;
    case Card::Federal:
    case Card::Local: {
        // The other SIC code box holds the same, now saved, value.
        const Card other = card == Card::Federal ? Card::Local : Card::Federal;
        // Both cards write this one column. Without the new snapshot value the other card would
        // count as edited and ask to be saved.
        cards_[other]->setSnapshotValue(QStringLiteral("SIC_CODE"), page.text(QStringLiteral("SIC_CODE")));
        if (card == Card::Local) {
            // Brings the names on the defaults card into line with those just saved here.
            cards_[Card::EmployeeSettings]->setText(kDefaultLocal1Name, page.text(QStringLiteral("L1_NAME")));
            cards_[Card::EmployeeSettings]->setText(kDefaultLocal2Name, page.text(QStringLiteral("L2_NAME")));
        }
        break;
    }
    case Card::State:
        cards_[Card::EmployeeSettings]->setText(kDefaultOtherName, page.text(QStringLiteral("OT_NAME")));
        break;
    case Card::Foreign: page.updateEnabling(); break;
    // Runs after the card itself has been written, so a No to the reset question leaves the new
    // settings saved.
    case Card::EmployeeSettings: runRateReset(); break;
    default: break;
    }
    say(Msg::UpdateCompleted, this);
    return true;
}

// Takes over the stored version of one card after a conflict. Taking the snapshot and refreshing
// loaded_ with the same row makes the card count as unedited and keeps the same conflict from
// being reported again.
void EmployerWindow::showStoredCard(Card card, const data::Row& row, const QStringList& columns) {
    setCardTexts(card, loadCard(card, row));
    cards_[card]->takeSnapshot();
    loaded_.refresh(row, columns);
    if (card == Card::General) {
        fillHeader();
        applyStateFields();
    }
}

// Settles the edits of one card: Yes saves them, any other answer puts the snapshot back. False is
// returned only when a save was wanted and did not succeed; the edits then remain on the card.
bool EmployerWindow::checkUnsaved(Card card) {
    CardPage& page = *cards_[card];
    if (!page.changed()) return true;
    if (say(saveCardQuestion(cardName(card)), this) == ui::MsgResult::Yes) return saveCard(card);
    page.restoreSnapshot();
    return true;
}

void EmployerWindow::checkAllCards() {
    // Asks about each edited card separately. A save that fails on one card does not stop the
    // questions about the rest.
    for (Card c : recordCards()) checkUnsaved(c);
}

void EmployerWindow::nextTab(Card from) {
    // A tax ID that is not valid keeps the user on the card, before any question about saving is
    // asked.
    if (from == Card::General) {
        switch (checkTaxId(cards_[Card::General]->text(kTid))) {
        case TaxIdProblem::TooLong: say(Msg::TaxIdTooLongMaintenance, this); return;
        case TaxIdProblem::Zero: say(Msg::TaxIdZero, this); return;
        case TaxIdProblem::None: break;
        }
    }
    checkUnsaved(from);
    const Card to = nextCard(from);
    tabs_->setCurrentIndex(cardIndex(to));
    // Changing the tab from code does not raise tabBarClicked, so what a click on the tab would do
    // is done here. It follows checkUnsaved(), which may have put back the taxing state.
    if (to == Card::State) applyStateFields();
    if (to == Card::EmployeeSettings) say(Msg::EmployeeDefaultsInfo, this);
    if (to == Card::Employees) reloadEmployeeList();
}

// The key is handed back in two places, the caller's values and the program-wide ones, so that
// both name the employer last shown and not the one the window was opened with.
void EmployerWindow::exitWindow() {
    checkAllCards();
    values_->employerKey = employerKeyText(rno_);
    programValues().currentEmployerKey = employerKeyText(rno_);
    closeWindow();
}

bool EmployerWindow::closeBoxPressed() {
    // The close box takes the same way as Exit/Close, so unsaved cards are asked about here too.
    exitWindow();
    return true;
}

// ------------------------------------------------------------------ global changes

void EmployerWindow::taxIdResetClicked(bool checked) {
    auto* box = qobject_cast<QCheckBox*>(cards_[Card::General]->control(QStringLiteral("cbResetID")));
    // Removing the tick needs no action; the change is carried out at the moment of ticking.
    if (!checked) return;
    CardPage& g = *cards_[Card::General];
    // Compares page with snapshot, both in the Y/N form. Y in the snapshot and N on the card means
    // a change from EIN to SSN, which gets a question of its own.
    const bool typeChanged = g.text(kIdt) != g.snapshot().value(kIdt);
    if (say(typeChanged ? Msg::TaxIdTypeChangeQuestion : Msg::TaxIdResetQuestion, this) != ui::MsgResult::Yes) {
        say(Msg::TaxIdGlobalCancelled, this);
        box->setChecked(false);
        // Only the type is put back. A number typed before stays on the card as an unsaved edit.
        g.setText(kIdt, g.snapshot().value(kIdt));
        return;
    }
    // Marks the time of the global change for saveCard(), whose tax ID guard takes this flag into
    // account. It is cleared again at the end.
    taxIdGlobalChange_ = true;
    say(Msg::TaxIdGlobalBegins, this);
    // The General card is written along with the employees, so it must pass the same checks as in
    // an ordinary save. If it fails, only flag and box are reset.
    if (checkGeneralFields()) {
        GlobalChange r;
        const CardTexts texts = cardTexts(Card::General);
        // The same pattern as in saveCard(): careful at first, overwriting only after the user has
        // chosen that.
        data::SaveGuard guard = data::SaveGuard::IfUnchanged;
        for (;;) {
            try {
                Database db = Database::open(databaseFile());
                r = applyTaxIdGlobalChange(db, rno_, texts, {texts.value(QStringLiteral("STFILE_1"))}, &loaded_, guard);
            } catch (const data::DbError& e) {
                // An exception leaves no result, so one is made up to leave the loop. The "-" in
                // badKey tells the switch below that the user has already had a message.
                r.outcome = GlobalChange::Outcome::NotFound;
                say(databaseFailed(e.userText()), this);
                r.badKey = QStringLiteral("-");
            }
            if (r.outcome != GlobalChange::Outcome::Changed) break;
            const ConflictChoice choice = conflictChoiceOf(say(saveConflictQuestion(cardName(Card::General)), this));
            if (choice == ConflictChoice::KeepMine) {
                guard = data::SaveGuard::Overwrite;
                continue;
            }
            if (choice == ConflictChoice::KeepTheirs) showStoredCard(Card::General, *r.current, r.columns);
            else loadEmployer(rno_);
            break;
        }
        switch (r.outcome) {
        case GlobalChange::Outcome::Changed: break;  // nothing written; the person chose theirs
        case GlobalChange::Outcome::NotFound:
            if (r.badKey.isEmpty()) say(Msg::EmployerNotFoundOnSave, this);
            break;
        case GlobalChange::Outcome::BadValue:
            say({QStringLiteral("\"") + texts.value(r.badKey) + QStringLiteral("\" is not a valid entry."),
                  QStringLiteral("Employer Maintenance"), style::Warning},
                 this);
            break;
        // The outcomes differ only in the last message: with no employees there was nothing to
        // pass on, but the General card has been written all the same.
        case GlobalChange::Outcome::NoEmployees:
        case GlobalChange::Outcome::Done:
            g.takeSnapshot();
            // The row is optional in the result, so it is tested before use.
            if (r.current) loaded_.refresh(*r.current, r.columns);
            fillHeader();
            values_->taxIdChange = QStringLiteral("Y");
            say(Msg::UpdateCompleted, this);  // the General card is saved either way
            if (r.outcome == GlobalChange::Outcome::NoEmployees) say(Msg::TaxIdNoEmployees, this);
            break;
        }
    }
    taxIdGlobalChange_ = false;
    // The box ends up clear whatever the outcome, ready for another try. setChecked() does not
    // raise clicked, so this function is not called again.
    box->setChecked(false);
}

// Only confirms the tick. Nothing is reset until the Employee Settings card is saved and
// runRateReset() finds the box still ticked.
void EmployerWindow::rateResetClicked(QWidget* w, bool checked) {
    auto* box = qobject_cast<QCheckBox*>(w);
    if (!checked || !box) return;
    if (say(Msg::RateResetTickQuestion, this) != ui::MsgResult::Yes) box->setChecked(false);
}

void EmployerWindow::runRateReset() {
    std::set<RateGroup> groups;
    // Kept so that the boxes can be cleared at the end, but only after the reset has gone through.
    std::vector<QCheckBox*> ticked;
    for (const ResetBox& rb : resetBoxes()) {
        auto* box = qobject_cast<QCheckBox*>(cards_[Card::EmployeeSettings]->control(rb.control));
        if (box && box->isChecked()) {
            groups.insert(static_cast<RateGroup>(rb.group));
            ticked.push_back(box);
        }
    }
    // The usual case: a plain save of the settings with no box ticked asks nothing further.
    if (groups.empty()) return;
    if (say(rateGlobalQuestion(rateGroupList(groups)), this) != ui::MsgResult::Yes) {
        // The ticks stay, so the next save of this card asks again. The same holds after a
        // database error or when there are no employees.
        say(Msg::RateGlobalCancelled, this);
        return;
    }
    say(Msg::RateGlobalBegins, this);
    GlobalChange r;
    try {
        Database db = Database::open(databaseFile());
        // Takes the texts of three cards as shown now, so edits on the State and Local cards count
        // even if those cards have not been saved.
        r = applyRateGlobalChange(db, rno_, groups,
                                  {cardTexts(Card::EmployeeSettings), cardTexts(Card::State), cardTexts(Card::Local)});
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    if (r.outcome == GlobalChange::Outcome::NoEmployees) {
        say(Msg::RateNoEmployees, this);
        return;
    }
    for (QCheckBox* b : ticked) b->setChecked(false);
    say(Msg::RateGlobalComplete, this);
}

// ------------------------------------------------------------------ employees and other windows

EmployerShown EmployerWindow::shown() const {
    // Gathers the cards in the form of the record, together with the number of employees. It reads
    // the controls and not the database, so child windows start from what the user sees.
    EmployerShown s;
    s.rno = rno_;
    s.general = cardTexts(Card::General);
    s.federal = cardTexts(Card::Federal);
    s.state = cardTexts(Card::State);
    s.local = cardTexts(Card::Local);
    s.employeeSettings = cardTexts(Card::EmployeeSettings);
    s.employees = static_cast<int>(employees_.lines.size());
    return s;
}

// Opens another window with its own type of values. The values are a local copy passed by address,
// so openWindow() must be finished with them when it returns.
template <typename V>
void EmployerWindow::openChild(const QString& unit, V values, bool reloadList) {
    // Keeps a second action from being started while the child window is open.
    setActionsEnabled(false);
    {
        // The inner block ends the busy pointer as soon as openWindow() returns, before the reload
        // below can show a message.
        ui::BusyPointer busy;
        ui::openWindow(unit, &values, this);
    }
    // Wanted after windows that can change employees. The reload sets the buttons itself through
    // updateButtons(); the other way calls it directly.
    if (reloadList) reloadEmployeeList();
    else updateButtons();
}

// Also reached by a double click on a row. The missing selection has a message of its own, apart
// from the missing employees.
void EmployerWindow::showEmployee() {
    if (!needEmployees()) return;
    const std::optional<EmployeeLine> e = selectedEmployee();
    if (!e) {
        say(Msg::SelectEmployeeToShow, this);
        return;
    }
    openChild(QStringLiteral("EMPLOYEE"), employeeValues(shown(), *e, employeeOrder_), true);
}

// Does not ask for employees first, since the first one of an employer has to be added this way
// too. The list is read again on return.
void EmployerWindow::addEmployee() { openChild(QStringLiteral("EMPLOYEEADD"), employeeAddValues(shown()), true); }

void EmployerWindow::payrollEntry() {
    if (employees_.lines.empty()) {
        say(Msg::NoEmployeesPayroll, this);
        return;
    }
    std::optional<EmployeeLine> e = selectedEmployee();
    // Without a selection the first employee of the list is taken. The test above guarantees that
    // there is one.
    if (!e) e = employees_.lines.front();
    openChild(QStringLiteral("PAYDETAIL"), payDetailValues(shown(), *e, employeeOrder_), false);
}

void EmployerWindow::deleteEmployee() {
    if (employees_.lines.empty()) {
        say(Msg::NoEmployeesActionCancelled, this);
        return;
    }
    const std::optional<EmployeeLine> e = selectedEmployee();
    if (!e) {
        say(Msg::SelectEmployeeToDelete, this);
        return;
    }
    try {
        Database db = Database::open(databaseFile());
        // The check comes before the question, so the user is not asked about an employee who
        // cannot be deleted. Existing pay records block the deletion.
        const DeleteCheck check = checkEmployeeDelete(db, e->eeno);
        if (check.outcome == DeleteCheck::Outcome::HasPayRecords) {
            say(Msg::CannotDeletePayRecords, this);
            return;
        }
        if (check.outcome == DeleteCheck::Outcome::NotFound) {
            say(Msg::EmployeeRecordNotFound, this);
            return;
        }
        // This question is answered with OK, not Yes; any other answer leaves the employee in
        // place.
        if (say(deleteEmployeeQuestion(check.lastName), this) != ui::MsgResult::Ok) return;
        employers::deleteEmployee(db, e->eeno);
    } catch (const data::DbError& err) {
        say(databaseFailed(err.userText()), this);
        return;
    }
    // The selected employee is gone, so the reload should not look for the number.
    grid_->selectRow(-1);
    reloadEmployeeList();
}

void EmployerWindow::step(bool forward) {
    // Must come before the move, because loadEmployer() overwrites the cards together with their
    // unsaved edits.
    checkAllCards();
    Step s;
    try {
        Database db = Database::open(databaseFile());
        // The list is read anew for each step, with the caller's order and filter, so employers
        // added or removed meanwhile are taken into account.
        s = stepEmployer(employerList(db, values_->listOrder.trimmed(), values_->typeFilter.trimmed()), rno_,
                         values_->listPosition, forward);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    switch (s.outcome) {
    case Step::Outcome::NoEmployers:
        say(Msg::NoEmployersOnFile, this);
        closeWindow();
        return;
    // At either end of the list the employer shown stays in place, and so do the stored keys.
    case Step::Outcome::AtLast: say(Msg::LastEmployer, this); return;
    case Step::Outcome::AtFirst: say(Msg::FirstEmployer, this); return;
    case Step::Outcome::Moved: break;
    }
    // Position and keys below are changed only after the load has worked, so they go on naming the
    // employer that is really on the window.
    if (!loadEmployer(s.rno)) return;
    values_->listPosition = s.position;
    values_->employerKey = employerKeyText(s.rno);
    programValues().currentEmployerKey = employerKeyText(s.rno);
    programValues().employerListPosition = s.position;
}

void EmployerWindow::printEmployees() {
    if (employees_.lines.empty()) {
        say(Msg::NoEmployeesToList, this);
        return;
    }
    try {
        Database db = Database::open(databaseFile());
        // The employer's heading data is read from the database, while the employees are those of
        // the grid, in its order. Unsaved edits on the cards therefore do not appear in the
        // listing.
        auto row = readEmployer(db, rno_);
        if (!row) {
            say(Msg::EmployerNotFoundOnLoad, this);
            return;
        }
        // The listing is optional, and nothing is shown when none is made. Its time stamp joins
        // the date from ui::today() with the current clock time.
        if (auto doc = employeeListing(*row, employees_, QDateTime(ui::today(), QTime::currentTime())))
            showDocument(*doc, this);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
    }
}

void EmployerWindow::printDataSheet() {
    try {
        Database db = Database::open(databaseFile());
        // Prints the stored record and not the cards, so edits have to be saved before they appear
        // on the data sheet.
        auto row = readEmployer(db, rno_);
        if (!row) {
            say(Msg::EmployerNotFoundOnLoad, this);
            return;
        }
        showDocument(employerDataSheet(*row, QDateTime(ui::today(), QTime::currentTime())), this);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
    }
}

}  // namespace ovaft::employers
