/*
 * Runs the California reports window: it computes a quarter from the database, shows the DE 9, DE
 * 9C and DE 34 on tabs and previews them for printing. load() reads the employer and, if the dates
 * pass, calls compute(); Recalculate and a new employee sequence get there through recalculate().
 * compute() fills report_ and de9_, showResults() puts them in the controls, and the print methods
 * hand them to the composers. A form needs employer_ and computed_ to be set first. Controls are
 * found by name, so the names in the tables and in the handlers have to agree.
 */
#include "returns/state/ca.h"

#include "core/dates.h"
#include "returns/period/quarters.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::state {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

const QString kCaption = QStringLiteral("California Reports");

// The tables hold names as plain char strings, and this makes the QString the control lookup
// takes. One byte becomes one character, so text outside Latin-1 does not belong in these
// literals.
QString s(const char* latin1) { return QString::fromLatin1(latin1); }

ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::Label, caption, at, parent};
}
// Right-aligned box for figures; the text boxes are written out in buildTabs() and align left. The
// spec carries no value, as showDe9() and showResults() set it later.
ControlSpec field(const QString& name, ui::Twips at, DisplayMask mask, bool enabled = true, const QString& parent = {}) {
    ControlSpec c{name, ControlKind::Edit, QString(), at, parent};
    c.mask = mask;
    c.align = ui::Align::Right;
    c.enabled = enabled;
    return c;
}

// The DE 9 items shown in fields, with their captions.
struct De9Field {
    const char* item;
    // Also gives the label its name: the first two letters are cut off and "lbl" goes in front, so
    // ioDE9SUITOT gets the label lblDE9SUITOT.
    const char* name;
    const char* caption;
};
// The order counts twice: buildTabs() lays out the rows from top to bottom in it, and showDe9()
// pairs each row by position with its array of amounts. A new item needs an entry at the same
// place in both, or the figures after it land in the wrong boxes.
const De9Field kDe9Fields[] = {
    {"C.", "ioDE9SUITOT", "Total subject wages paid this quarter"},
    {"D.", "ioDE9SUIUPL", "Unemployment Insurance (wages up to)"},
    {"D1.", "ioDE9SUIRATE", "UI rate %"},
    {"D2.", "ioDE9SUITXB", "UI taxable wages"},
    {"D3.", "ioDE9SUITAX", "UI contributions"},
    {"E1.", "ioDE9SX1RATE", "ETT rate %"},
    {"E2.", "ioDE9SX1TAX", "ETT contributions"},
    {"F.", "ioDE9SDIUPL", "State Disability Insurance (wages up to)"},
    {"F1.", "ioDE9SDIRATE", "SDI rate %"},
    {"F2.", "ioDE9SDITXB", "SDI taxable wages"},
    {"F3.", "ioDE9SDITAX", "SDI employee contributions withheld"},
    {"G.", "ioDE9PITWH", "California PIT withheld"},
    {"H.", "ioDE9SUM", "Subtotal"},
    {"I.", "ioDE9ADJ", "LESS:  Contributions and withholdings paid for the quarter"},
    {"J.", "ioDE9TOTAL", "Total taxes due or overpaid"},
};

// This array and the three after it are parallel and indexed by the variant number, which also
// picks the report's group and totals and is cast to CaVariant for printing. Reordering one means
// reordering them all.
const char* const kGridNames[kCaVariants] = {"sfEEC", "sfEEV", "sfEEX"};
const char* const kVariantTitles[kCaVariants] = {"1. Standard DE 9C", "2. Voluntary Plan DI Wages Only",
                                                 "3. DI Special Exemptions"};
const char* const kPrintButtons[kCaVariants] = {"cmdPrintDE9C", "cmdPrintDE9CV", "cmdPrintDE9CX"};
const char* const kPrintCaptions[kCaVariants] = {"Print Standard DE 9C", "Print DE 9C for Voluntary Plan employees",
                                                 "Print DE 9C for Special Exemptions"};

const QString kInstructions = QStringLiteral(
    "DE 9 and DE 9C:  select the quarter and click \"Recalculate\".\n\n"
    "DE 34:  widen the date range to January 1 - December 31 (or start it at the hire date of the newest employee "
    "to be listed) and click \"Recalculate\".  A new employee must have been paid at least once to be listed.");

QString money(Money m) { return ui::moneyText(m, 2); }

}  // namespace

// build() has to come before the control lookups, since they find controls by name. For the same
// reason buildTabs() runs before connectHandlers(), which looks up the controls on the tabs. No
// employer data is read here; that is left to load().
CaWindow::CaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("CA"), parent), values_(values) {
    setWindowTitle(QStringLiteral("California State Reports"));
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    build(stateWindowControls(s("CATabs"),
                              {stateButton(s("cmdDMWmain"), s("Print the Report"), {6960, 6870, 1815, 375})}));
    tabs_ = control<QTabWidget>(s("CATabs"));
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

// The pages keep a fixed order because other methods use their numbers: 0 instructions, 1 DE 9, 2
// DE 34, 3 DE 9C. printMain() picks the form by number, tabChanged() hides the button on 3, and
// compute() goes to 2 when there are no employees.
void CaWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabDE9"), s("DE 9 - Quarterly Contribution Return and Report of Wags"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabDE34"), s("DE 34 - Report of New Employee(s)"));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabDE9C"), s("DE 9C - Quarterly Wage Return (Continuation)"));
    const ProgramValues& v = programValues();

    // Tab 0: the quarter, the account and branch, the instructions.
    const QString idFrame = s("frameCAID");
    // Controls with idFrame as parent are placed from the frame's own corner: the account label at
    // 120, 300 lies inside a frame that stands at 4440, 180 on the page.
    ui::buildControls(p0,
                      {label(s("lblInstructions"), kInstructions, {240, 2760, 9600, 1500}),
                       {idFrame, ControlKind::Group, QString(), {4440, 180, 5400, 1380}},
                       label(s("lblCAID"), s("CA Employer Account Number"), {120, 300, 2760, 255}, idFrame),
                       {s("ioCAID"), ControlKind::Edit, QString(), {3000, 255, 1500, 315}, idFrame, {}, ui::Align::Left,
                        true, true, {}, DisplayMask::text(8)},
                       label(s("lblCABranch"), s("Branch Code"), {120, 780, 2760, 255}, idFrame),
                       {s("ioCABranch"), ControlKind::Edit, QString(), {3000, 735, 600, 315}, idFrame, {},
                        ui::Align::Left, true, true, {}, DisplayMask::text(3)}},
                      controls());
    period::QuarterFrameOptions q;
    q.caption = s("Select quarter  - or - enter date range");
    q.at = {240, 180, 3975, 2460};
    q.texts = period::stateDateTexts(v);
    quarter_ = new period::QuarterFrame(p0, controls(), q, v);
    // A quarter click hides "Print the Report" (a tab change shows it again); Recalculate shows nothing.
    quarter_->setOutputs({control<QPushButton>(s("cmdDMWmain"))});

    // Tab 1: the DE 9.
    std::vector<ControlSpec> b{
        {s("cbDE9A"), ControlKind::CheckBox, s("No wages paid this quarter"), {240, 120, 3600, 285}},
        {s("cbDE9B"), ControlKind::CheckBox, s("Out of business/Final Statement "), {3960, 120, 3000, 285}},
        label(s("lblOOBDate"), s("Date out of Business "), {7020, 150, 2000, 255}),
        {s("ioOOBDate"), ControlKind::Edit, QString(), {9060, 105, 1000, 315}, {}, {}, ui::Align::Left, true, false, {},
         DisplayMask::text(8)},
    };
    // Rows are 375 twips apart, so the fifteen items run from 540 to 540 + 14 * 375 = 5790. Each
    // box starts 45 higher than its label because it is taller, 315 against 255.
    int y = 540;
    for (const De9Field& f : kDe9Fields) {
        const QString name = s(f.name);
        b.push_back(label(QStringLiteral("lbl") + name.mid(2), s(f.item) + u' ' + s(f.caption), {240, y, 6600, 255}));
        // The three names ending in RATE get a text mask, because showDe9() writes them with two,
        // three and four decimals.
        const bool rate = name.endsWith(QLatin1String("RATE"));
        b.push_back(field(name, {7440, y - 45, 1800, 315}, rate ? DisplayMask::text(8) : DisplayMask::money(13, 2)));
        y += 375;
    }
    ui::buildControls(p1, b, controls());
    for (const De9Field& f : kDe9Fields)
        control<ui::MaskedEdit>(s(f.name))->setReadOnly(QLatin1String(f.name) != QLatin1String("ioDE9ADJ"));

    // Tab 2: the DE 34.
    ui::buildControls(p2,
                      {label(s("lblCName"), s("Contact person"), {240, 180, 1500, 255}),
                       {s("ioCName"), ControlKind::Edit, QString(), {1800, 135, 3000, 315}, {}, {}, ui::Align::Left, true,
                        true, {}, DisplayMask::text(30)},
                       label(s("lblCPhone"), s("Telephone No. "), {5040, 180, 1500, 255}),
                       {s("ioCPhone"), ControlKind::Edit, QString(), {6600, 135, 1800, 315}, {}, {}, ui::Align::Left,
                        true, true, {}, DisplayMask::phone()},
                       {s("sfEmployee"), ControlKind::Grid, QString(), {120, 600, 9960, 5280}}},
                      controls());
    newGrid_ = control<ui::Grid>(s("sfEmployee"));
    // showResults() adds each row as a plain list of texts, so the columns here and the values
    // there must keep the same order.
    newGrid_->setColumns({{s("DOH"), 9, s("Date of Hire")},
                          {s("LN"), 20, s("Last Name")},
                          {s("FN"), 15, s("First")},
                          {s("MN"), 15, s("Middle")},
                          {s("SUF"), 4, s("Suffix")},
                          {s("SSN"), 11, s("SSN")},
                          {s("ADDR1"), 10, s("Unit/Apt")},
                          {s("STRNO"), 5, s("Street")},
                          {s("STRNAME"), 35, s("Street Name")},
                          {s("CITY"), 15, s("City")},
                          {s("ST_STATE"), 5, s("State ")},
                          {s("ZIP"), 10, s("Zip")},
                          {s("EENO"), 5, s("EENO")}});

    // Tab 3: the DE 9C groups on inner tabs, the month counts.
    const char* const months[] = {"ioMonth1", "ioMonth2", "ioMOnth3"};
    std::vector<ControlSpec> d{
        label(s("lblMonths"), s("No. of employees in pay that include the 12th day of the month: "), {240, 120, 5400, 255}),
        {s("cbNoPayroll"), ControlKind::CheckBox, s("No payroll"), {8400, 90, 1500, 285}},
        {s("DE9CTabs"), ControlKind::Tabs, QString(), {120, 480, 9960, 5460}},
    };
    // The boxes stand 840 apart, at 5700, 6540 and 7380.
    for (int m = 0; m < 3; ++m) d.push_back(field(s(months[m]), {5700 + 840 * m, 75, 720, 315}, DisplayMask::digits(3)));
    ui::buildControls(p3, d, controls());
    de9cTabs_ = control<QTabWidget>(s("DE9CTabs"));
    // Each group's totals carry the grid's name as a suffix, so group 0 has ioM_sfEEC, ioN_sfEEC
    // and ioO_sfEEC. showResults() puts the same names together again to fill them.
    for (int g = 0; g < kCaVariants; ++g) {
        const QString grid = s(kGridNames[g]);
        QWidget* page = ui::addTabPage(de9cTabs_, QStringLiteral("tab") + grid, s(kVariantTitles[g]));
        std::vector<ControlSpec> t{
            {grid, ControlKind::Grid, QString(), {60, 60, 9780, 3600}},
            label(QStringLiteral("lblM_") + grid, s("M. Grand total subject wages"), {240, 3780, 3000, 255}),
            field(QStringLiteral("ioM_") + grid, {3300, 3735, 1800, 315}, DisplayMask::money(13, 2)),
            label(QStringLiteral("lblN_") + grid, s("N. Grand total PIT wages"), {240, 4140, 3000, 255}),
            field(QStringLiteral("ioN_") + grid, {3300, 4095, 1800, 315}, DisplayMask::money(13, 2)),
            label(QStringLiteral("lblO_") + grid, s("O. Grand total PIT withheld"), {240, 4500, 3000, 255}),
            field(QStringLiteral("ioO_") + grid, {3300, 4455, 1800, 315}, DisplayMask::money(13, 2)),
            {s(kPrintButtons[g]), ControlKind::Button, s(kPrintCaptions[g]), {5400, 4440, 4200, 375}},
        };
        if (g == static_cast<int>(CaVariant::Exemption))
            t.push_back(label(s("lblExemptionTypes"),
                              s("Exemption types:  R = Religious, S = Sole Stockholder, T = Third party Sick"),
                              {240, 4860, 9400, 255}));
        ui::buildControls(page, t, controls());
        for (const char* total : {"ioM_", "ioN_", "ioO_"}) control<ui::MaskedEdit>(s(total) + grid)->setReadOnly(true);
        grids_[g] = control<ui::Grid>(grid);
        std::vector<ui::GridColumn> columns;
        // The exemption group has one column more, and it comes first. showResults() puts the type
        // at the head of just these rows; if only one of the two changed, the values would shift
        // by a column.
        if (g == static_cast<int>(CaVariant::Exemption)) columns.push_back({s("TYPE"), 3, s("Exemption type")});
        const QString second = g == 0 ? s("SUI taxable") : s("G. Subject wages");
        for (const ui::GridColumn& c : std::vector<ui::GridColumn>{{s("SSN"), 11, s("E. SSN")},
                                                                   {s("FN"), 15, s("F. First")},
                                                                   {s("MN"), 15, s("Middle")},
                                                                   {s("LN"), 20, s("Last Name")},
                                                                   {s("SUBJECT"), 13, s("G. Subject wages")},
                                                                   {s("SUITXB"), 13, second},
                                                                   {s("SDITXB"), 13, s("SDI taxable")},
                                                                   {s("PITWAGES"), 13, s("H. PIT wages")},
                                                                   {s("PITWH"), 13, s("I. PIT w/h")},
                                                                   {s("EENO"), 5, s("EENO")}})
            columns.push_back(c);
        grids_[g]->setColumns(columns);
    }
}

// Passing this as the receiver ties each connection to the window, so no handler runs once the
// window is gone.
void CaWindow::connectHandlers() {
    auto onClick = [this](const QString& name, auto handler) {
        connect(control<QPushButton>(name), &QPushButton::clicked, this, handler);
    };
    onClick(s("cmdCancel"), [this] { closeWindow(); });
    onClick(s("cmdDMWmain"), [this] { printMain(); });
    // g is captured by value, as the loop variable no longer exists when a button is clicked.
    for (int g = 0; g < kCaVariants; ++g) onClick(s(kPrintButtons[g]), [this, g] { printDe9c(static_cast<CaVariant>(g)); });
    connect(quarter_, &period::QuarterFrame::resetClicked, this, &CaWindow::recalculate);
    // Tab 0 comes up even if recalculate() then returns early, so the quarter and its dates are in
    // view.
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &CaWindow::tabChanged);
    // clicked follows the user's clicks but not setChecked(), so showDe9() has to set the enabled
    // state of the date box itself.
    connect(control<QCheckBox>(s("cbDE9B")), &QCheckBox::clicked, this,
            [this](bool on) { control<ui::MaskedEdit>(s("ioOOBDate"))->setEnabled(on); });
    // The typed amount must be in de9_ before leaveDe9ItemI() works on it, and showDe9() then
    // writes the outcome back to the boxes.
    connect(control<ui::MaskedEdit>(s("ioDE9ADJ")), &QLineEdit::editingFinished, this, [this] {
        takeDe9();
        leaveDe9ItemI(de9_);
        showDe9();
    });
}

// Both failures, a database error and an unknown employer, end the progress display and disable
// the tabs. While employer_ is empty, recalculate(), printMain() and printDe9c() return at once,
// so nothing dereferences it.
void CaWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(QStringLiteral("California State Reports"));
    ui::BusyPointer busy;
    calculating_->showText();
    try {
        data::Database db = data::Database::open(period::databaseFile());
        employer_ = readCaEmployer(db, values_->employerKey.trimmed().toInt());
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), kCaption, MsgStyle::Warning, this);
        tabs_->setEnabled(false);
        return;
    }
    if (!employer_) {
        calculating_->end();
        ui::message(QStringLiteral(" Employer not found "), kCaption, MsgStyle::Warning, this);
        tabs_->setEnabled(false);
        menuBar()->setEnabled(false);
        control<QPushButton>(s("cmdDMWmain"))->hide();
        return;
    }
    period::showHeading(controls(), {employer_->er.n1, values_->taxingState.trimmed(),
                                     period::taxIdShown(employer_->er.idt, employer_->er.tid)});
    control<ui::MaskedEdit>(s("ioCAID"))->setText(employer_->account);
    control<ui::MaskedEdit>(s("ioCABranch"))->setText(employer_->branch);
    control<ui::MaskedEdit>(s("ioCName"))->setText(employer_->er.cname.trimmed());
    // The number is cut down to its digits before it goes into the phone mask, and an empty one
    // goes in as 0.
    const QString phone = period::digitsOf(employer_->er.cphone);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(phone.isEmpty() ? s("0") : phone);
    tabs_->setCurrentIndex(0);
    // If the dates do not pass, compute() is skipped and computed_ is not set, so printing has to
    // wait for a Recalculate. The end() below is needed for that path; compute() ends the display
    // itself.
    if (auto p = quarter_->checkDates(this)) compute({quarter_->quarter(), p->from, p->to});
    calculating_->end();
}

void CaWindow::recalculate() {
    if (!employer_) return;
    // No result means the dates were not accepted; the last report then stays in place.
    const auto period = checkedQuarter(*quarter_, californiaDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

// Reads the input, refreshes the employer row, computes the range and replaces report_ and de9_.
// Every way out after begin() has to call end(), or the progress display would stay up.
void CaWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    // Read before the grids are cleared, so a failed read leaves the last rows on the screen.
    auto input = readInputOrSay(rno, sequence_->current(), californiaDescription(), this);
    if (!input) {
        calculating_->end();
        return;
    }
    try {
        data::Database db = data::Database::open(period::databaseFile());
        // Reading again picks up changes made to the employer since the window opened. If the row
        // is not found, employer_ keeps its old value, so the dereferences below still have one.
        if (auto fresh = readCaEmployer(db, rno)) employer_ = fresh;
    } catch (const data::DbError&) {
        // The row read at opening serves.
    }
    for (ui::Grid* g : grids_) g->clearRows();
    newGrid_->clearRows();
    if (input->employees.empty()) {
        calculating_->end();
        tabs_->setCurrentIndex(2);
        ui::message(QStringLiteral("No employees on file for this employer..."), kCaption, MsgStyle::Information, this);
        return;
    }
    // The last argument lets the computation move the progress display that begin() set up with
    // the employee count.
    const StateComputation c = computeQuarter(californiaDescription(), employer_->er, values_->employerType.text(),
                                              *input, range, programValues(), [this] { calculating_->step(); });
    report_ = buildCaReport(c, range);
    takeDe9();  // A, B and the date stay as typed
    const De9 typed = de9_;
    de9_ = de9Of(report_, *employer_);
    de9_.noWages = typed.noWages;
    de9_.outOfBusiness = typed.outOfBusiness;
    de9_.outOfBusinessDate = typed.outOfBusinessDate;
    // printMain() and printDe9c() do nothing until this is set.
    computed_ = true;
    showResults();
    calculating_->end();
}

// Rows are added and nothing is cleared here, so compute() has to empty the grids first; otherwise
// each employee would be listed again after every Recalculate.
void CaWindow::showResults() {
    for (int g = 0; g < kCaVariants; ++g) {
        for (const CaEmployee& e : report_.groups[g]) {
            QStringList row;
            if (g == static_cast<int>(CaVariant::Exemption)) row << e.exemptionType;
            // Same order as the columns set in buildTabs(), with the employee number last.
            row << e.ssn << e.first << e.middle << e.last << money(e.subject) << money(e.uiTaxable)
                << money(e.sdiTaxable) << money(e.pitWages) << money(e.pitWithheld) << zeroPad(e.eeno, 4);
            grids_[g]->addRow(row);
        }
        const QString grid = s(kGridNames[g]);
        control<ui::MaskedEdit>(QStringLiteral("ioM_") + grid)->setText(money(report_.totals[g].subject));
        control<ui::MaskedEdit>(QStringLiteral("ioN_") + grid)->setText(money(report_.totals[g].pitWages));
        control<ui::MaskedEdit>(QStringLiteral("ioO_") + grid)->setText(money(report_.totals[g].pitWithheld));
    }
    for (const CaNewEmployee& n : report_.newEmployees)
        newGrid_->addRow({n.hired, n.last, n.first, n.middle, n.suffix, n.ssn, n.unit, n.streetNumber, n.streetName,
                          n.city, n.state, n.zip, zeroPad(n.eeno, 4)});
    // The same spellings as in buildTabs(), the capital O in the third name included, since the
    // boxes are looked up by these names.
    const char* const months[] = {"ioMonth1", "ioMonth2", "ioMOnth3"};
    for (int m = 0; m < 3; ++m) control<ui::MaskedEdit>(s(months[m]))->setValue(QString::number(report_.months[m]));
    showDe9();
}

// Writes de9_ to the DE 9 tab. The null entries at positions 2, 5 and 8, counted from 0, stand for
// the rates D1, E1 and F1; the loop skips them, and they are written after it with their own
// number of decimals.
void CaWindow::showDe9() {
    const Money* amounts[] = {&de9_.c, &de9_.d, nullptr, &de9_.d2, &de9_.d3, nullptr, &de9_.e2, &de9_.f,
                              nullptr, &de9_.f2, &de9_.f3, &de9_.g, &de9_.h, &de9_.i, &de9_.j};
    int i = 0;
    for (const De9Field& f : kDe9Fields) {
        auto* e = control<ui::MaskedEdit>(s(f.name));
        if (amounts[i]) e->setText(money(*amounts[i]));
        ++i;
    }
    control<ui::MaskedEdit>(s("ioDE9SUIRATE"))->setText(de9_.d1.toString(2));
    control<ui::MaskedEdit>(s("ioDE9SX1RATE"))->setText(de9_.e1.toString(3));
    control<ui::MaskedEdit>(s("ioDE9SDIRATE"))->setText(de9_.f1.toString(4));
    control<QCheckBox>(s("cbDE9A"))->setChecked(de9_.noWages);
    control<QCheckBox>(s("cbDE9B"))->setChecked(de9_.outOfBusiness);
    // Only the enabled state follows item B. The text of the date is not touched, so what the user
    // typed stays.
    control<ui::MaskedEdit>(s("ioOOBDate"))->setEnabled(de9_.outOfBusiness);
}

// The way back from the DE 9 tab into de9_, for the items a user can change: I, A, B and the date.
// It runs before a recalculation, before printing and on leaving item I.
void CaWindow::takeDe9() {
    auto* adj = control<ui::MaskedEdit>(s("ioDE9ADJ"));
    // A readable amount is rounded to cents, halves away from zero. Unreadable text is replaced by
    // the last amount taken, so de9_.i and the box agree again.
    if (auto m = ui::moneyOfText(adj->text())) de9_.i = m->roundedHalfAwayFromZero(2);
    else adj->setText(money(de9_.i));
    de9_.noWages = control<QCheckBox>(s("cbDE9A"))->isChecked();
    de9_.outOfBusiness = control<QCheckBox>(s("cbDE9B"))->isChecked();
    de9_.outOfBusinessDate = control<ui::MaskedEdit>(s("ioOOBDate"))->text().trimmed();
}

// The DE 9C tab, number 3, has a print button for each group, so the common button is hidden
// there.
void CaWindow::tabChanged(int index) { control<QPushButton>(s("cmdDMWmain"))->setVisible(index <= 2); }

// Uses the stored report and return and reads no control.
returns::JsonObject CaWindow::json() const { return caJson(report_, de9_); }

// Gathers what the composers need; employer_ must hold a row. Quarter and end date come from
// report_ and not from the date boxes, so the form carries the period its figures were computed
// for. The report, employer and values are passed as pointers, so the result is for use at once,
// before another compute().
CaPrint CaWindow::printOf() {
    CaPrint p;
    p.report = &report_;
    p.employer = &*employer_;
    p.values = &programValues();
    p.quarter = report_.period.quarter;
    p.to = report_.period.to;
    p.noPayroll = control<QCheckBox>(s("cbNoPayroll"))->isChecked();
    p.contact = control<ui::MaskedEdit>(s("ioCName"))->text();
    p.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    p.today = QDate::currentDate();
    // p.employer points to this same object, so the account and branch set here reach the form.
    // The boxes win over the stored row, even after compute() has read that row again.
    CaEmployer& er = *employer_;
    er.account = control<ui::MaskedEdit>(s("ioCAID"))->text().trimmed();
    er.branch = control<ui::MaskedEdit>(s("ioCABranch"))->text().trimmed();
    return p;
}

// The hide has to come last: going back to tab 0 fires tabChanged(), which would show the button
// again.
void CaWindow::preview(const printing::Document& doc) {
    calculating_->end();
    period::previewDocument(doc, this);
    tabs_->setCurrentIndex(0);
    control<QPushButton>(s("cmdDMWmain"))->hide();
}

void CaWindow::printMain() {
    if (!employer_ || !computed_) return;
    switch (tabs_->currentIndex()) {
    case 1: printDe9(); break;
    case 2: printDe34(); break;
    // The button is also visible on tab 0, which has no form of its own, so a click there ends
    // here.
    default:
        control<QPushButton>(s("cmdDMWmain"))->hide();
        ui::message(QStringLiteral("Display tab for report you want to print."), QString(), MsgStyle::Ok, this);
    }
}

// Decides whether a form for a quarter may be printed with the dates now in the boxes. The tests
// run from hard to soft: unreadable dates and a refused range end it, while dates that merely
// differ from the computed ones are put to the user.
bool CaWindow::quarterFormMayPrint(const QString& form) {
    const ProgramValues& v = programValues();
    const auto from = parseDateText(quarter_->fromText());
    const auto to = parseDateText(quarter_->toText());
    const int q = quarter_->quarter();
    if (!from || !to) {
        // Null dates stand for the unreadable ones, so that caRangeRefusal() can supply the
        // message. The answer is false even if it has none.
        if (auto m = caRangeRefusal(form, q, QDate(), QDate(), v)) ui::message(*m, this);
        return false;
    }
    if (auto m = caRangeRefusal(form, q, *from, *to, v)) {
        ui::message(*m, this);
        return false;
    }
    // The boxes were changed after the last computation. Yes goes on with the figures already in
    // report_; nothing is computed again here.
    if (*from != report_.period.from || *to != report_.period.to)
        return ui::message(caChangedDatesQuestion(report_.period.from, report_.period.to), this) == MsgResult::Yes;
    return true;
}

void CaWindow::printDe9() {
    takeDe9();
    // The date is passed as both start and end, a period of one day, and is checked only while
    // item B is ticked. After a refusal the box gets the focus with its text selected, so typing
    // replaces it.
    if (de9_.outOfBusiness) {
        // The out-of-business date is checked like the report's own dates.
        const auto check = period::checkPeriod(de9_.outOfBusinessDate, de9_.outOfBusinessDate,
                                               period::stateDateTexts(programValues()), programValues());
        if (!check.ok()) {
            ui::message(check.message, this);
            auto* box = control<ui::MaskedEdit>(s("ioOOBDate"));
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            return;
        }
    }
    if (!quarterFormMayPrint(QStringLiteral("DE 9"))) return;
    ui::BusyPointer busy;
    calculating_->showText();
    preview(composeDe9(printOf(), de9_));
}

// Its buttons call it directly and not through printMain(), so it needs the same test of employer_
// and computed_ here.
void CaWindow::printDe9c(CaVariant variant) {
    if (!employer_ || !computed_) return;
    if (!quarterFormMayPrint(QStringLiteral("DE 9C"))) return;
    ui::BusyPointer busy;
    calculating_->showText();
    preview(composeDe9c(printOf(), variant));
}

// The quarter check is left out, because the instructions tell the user to widen the range for
// this form, up to a whole year. printMain() has already tested employer_ and computed_.
void CaWindow::printDe34() {
    if (report_.newEmployees.empty()) {
        ui::message(QStringLiteral("There are no employees to print."),
                    QStringLiteral("Print Report of New employee(s) - DE 34 "), MsgStyle::Information, this);
        return;
    }
    ui::BusyPointer busy;
    calculating_->showText();
    preview(composeDe34(printOf()));
}

// Registered under the same name, CA, that the constructor passes to ui::Window.
void registerCaWindow() { ui::registerWindowClass<CaWindow, employers::EmployerReportValues>(QStringLiteral("CA")); }

}  // namespace ovaft::state
