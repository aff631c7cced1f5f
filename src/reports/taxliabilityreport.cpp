/*
 * Builds a five-tab report window, fills it from the database and keeps the last result for
 * viewing and printing. load() reads the employer, then calculate() checks the date boxes and
 * compute() reads employees and pay records, storing records_ and result_ before showResult()
 * fills the grids and statistics. The pay-details frame and print() work from those stored
 * members, not from the date boxes, so what they show belongs to the last completed calculation.
 * Nothing can be calculated until load() has set employer_. Controls are found by name, so the
 * strings used to build them and to look them up must agree.
 */
#include "reports/taxliabilityreport.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "reports/liabilitypages.h"
#include "reports/paydetails.h"
#include "reports/paydetailsframe.h"
#include "reports/reportpages.h"
#include "reports/reportwindow.h"
#include "returns/period/heading.h"
#include "returns/period/periodwidgets.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ovaft::reports {

using ui::ControlKind;
using ui::ControlSpec;

namespace {

const QString kCaption = QStringLiteral("Tax Liability Report");

// The position in this array is the tab index used as a plain number elsewhere: 0 holds the date
// boxes, 2 and 3 the contribution grids, 4 the statistics. Reordering the tabs means changing
// next(), showResult() and the page numbers in buildControls() too.
const QString kTabs[] = {QStringLiteral("Instructions "), QStringLiteral("Employer Tax Liability"),
                         QStringLiteral("Employee Contributions"), QStringLiteral("Employer Contributions"),
                         QStringLiteral("Miscellaneous Statistics")};

// Builds the label through buildControls() so that it is registered in controls under its name,
// then fetches it back to turn on word wrap. The name must be unique in the window, as later
// lookups such as the one for lblNotQuarter depend on it.
QLabel* note(QWidget* page, ui::Controls& controls, const QString& name, const QString& text, ui::Twips at) {
    ControlSpec s{name, ControlKind::Label, text, at};
    ui::buildControls(page, {s}, controls);
    QLabel* l = controls.get<QLabel>(name);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// Only the controls are created here; the database is first read in load(). The values pointer is
// kept and read again on each calculation, so the object must outlive the window's use of it.
TaxLiabilityReportWindow::TaxLiabilityReportWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("TAXLIABILITYREPORT"), parent), values_(values) {
    setObjectName(QStringLiteral("TLR"));
    setTwipsSize(10620, 8200);
    buildControls();
}

// Defined here rather than in the header because the header only forward-declares
// CalculatingDisplay, and the unique_ptr needs the complete type to delete it.
TaxLiabilityReportWindow::~TaxLiabilityReportWindow() = default;

// The order matters: build() has to run before the lookups by name, and the tabs, date frame and
// sequence menu must exist before their signals are connected at the end.
void TaxLiabilityReportWindow::buildControls() {
    std::vector<ControlSpec> t = reportWindowControls(QStringLiteral("TLRTabs"));
    t.push_back({QStringLiteral("DMW"), ControlKind::Button, QStringLiteral("Print the report"), {6300, 6400, 1900, 420}});
    build(t);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(QStringLiteral("loading")),
                                                                control<QProgressBar>(QStringLiteral("PBar")));

    tabs_ = control<QTabWidget>(QStringLiteral("TLRTabs"));
    const char* pageNames[] = {"tabInstructions", "tabLiability", "tabEEContributions", "tabERContributions", "tabStatistics"};
    QWidget* pages[5];
    auto& c = controls();
    // The callback captures i by value because it runs long after the loop has ended; by reference
    // it would read a dead variable.
    for (int i = 0; i < 5; ++i)
        pages[i] = addReportTab(tabs_, c, i, QString::fromLatin1(pageNames[i]), kTabs[i], [this, i] { next(i); });

    // Instructions
    note(pages[0], c, QStringLiteral("lblText1"),
         QStringLiteral("The \"Employer Tax Liability\" tab shows the employer's total liability amount for each tax "
                        "category based on all pay records on file that fall within the range of dates you specify on "
                        "this page.  The default date range used when this display first appears is for the fist "
                        "quarter.   "),
         {240, 120, 9600, 700});
    period::QuarterFrameOptions qo;
    qo.caption = QStringLiteral("Select quarter  - or - enter date range");
    qo.at = {240, 900, 3855, 2055};
    qo.resetCaption = QStringLiteral("Calculate");
    qo.texts = period::reportDateTexts(programValues());
    quarters_ = new period::QuarterFrame(pages[0], c, qo, programValues());
    note(pages[0], c, QStringLiteral("lblText2"),
         QStringLiteral("Choose the date range for the report or enter new \"From:\" and \"To:\" dates and click "
                        "\"Calculate.\" "),
         {4400, 1000, 5400, 600});
    note(pages[0], c, QStringLiteral("lblText3"),
         QStringLiteral("The Employee and the Employer Contributions tabs provide the details supporting the Employer "
                        "Tax Liability Totals. Pay record detail is reviewable from either of these contributions "
                        "tabs.          "),
         {240, 3200, 9600, 700});

    // Employer Tax Liability
    ui::buildControls(pages[1], {{QStringLiteral("ersf"), ControlKind::Grid, QString(), {120, 120, 9900, 3300}}}, c);
    const QString notes[] = {
        QStringLiteral("\"9.9999\" is shown as the employee contribution rate when rates vary by employee.   "),
        QStringLiteral("Columns labed \"A\" are EMPLOYER contibution totals.  "),
        QStringLiteral("Columns labed \"B\" are EMPLOYEE contibution totals.  "),
        QStringLiteral("Use the horizontal scroll bar to view all amounts."),
        QStringLiteral("* Rate for Employee Medicare excess wages is 0.0235  ")};
    // The notes start at 3500, just under the grid that ends at 120 + 3300 = 3420, and follow at
    // steps of 280, so the fifth sits at 3500 + 4 * 280 = 4620.
    for (int i = 0; i < 5; ++i)
        note(pages[1], c, QStringLiteral("lblNote%1").arg(i + 1), notes[i], {240, 3500 + i * 280, 8400, 260});

    // Contributions
    const struct {
        int page;
        const char* grid;
        const char* button;
    } contributions[] = {{2, "sfEEC", "cmdShowEePayrecs"}, {3, "sfERC", "cmdShowErPayrecs"}};
    // Both contribution tabs get the same layout and behaviour. The grid name is also the prefix
    // of the related labels, for example sfEEC gives sfEECNone and sfEECHint1, and showResult()
    // relies on that.
    for (const auto& k : contributions) {
        QWidget* page = pages[k.page];
        const QString g = QString::fromLatin1(k.grid);
        ControlSpec none{g + QStringLiteral("None"), ControlKind::Label,
                         QStringLiteral("No employees on file for this employer..."), {240, 1800, 6000, 300}};
        // Starts hidden because it lies over the area of the grid; showResult() reveals it when
        // the result has no employees.
        none.visible = false;
        ui::buildControls(page,
                          {{g, ControlKind::Grid, QString(), {120, 120, 9900, 3800}},
                           none,
                           {QString::fromLatin1(k.button), ControlKind::Button,
                            QStringLiteral("Show Employee Pay Details"), {120, 4050, 2600, 400}}},
                          c);
        note(page, c, g + QStringLiteral("Hint1"),
             QStringLiteral("Select employee and click 'Show Employee Pay Details'  (or double click Employee) to view "
                            "pay details."),
             {2900, 4020, 5700, 460});
        note(page, c, g + QStringLiteral("Hint2"),
             QStringLiteral("Click and hold the horizontal scroll bar button and scroll to the right or left  to view "
                            "details.  "),
             {2900, 4500, 5700, 460});
        ui::Grid* grid = control<ui::Grid>(g);
        QPushButton* button = control<QPushButton>(QString::fromLatin1(k.button));
        connect(button, &QPushButton::clicked, this, [this, grid, button] { togglePayDetails(grid, button); });
        // The check keeps a double click from closing the frame: togglePayDetails() closes it when
        // it is already open, which is wanted for the button only. details_ is created further
        // down, but it is read only when the signal arrives.
        connect(grid, &ui::Grid::rowDoubleClicked, this, [this, grid, button](int) {
            if (!details_->isOpen()) togglePayDetails(grid, button);
        });
    }

    // Statistics
    const struct {
        const char* box;
        const char* label;
    } stats[] = {{"ioMonth1", "Employees employed on the 12th day of the first month"},
                 {"ioMonth2", "Employees employed on the 12th day of the second month"},
                 {"ioMonth3", "Employees employed on the 12th day of the third month"},
                 {"ioMonth3W", "Women employed on the 12th day of the third month"},
                 {"ioMonth3pins", "Employees with private insurance on the 12th day of the third month"},
                 {"ioPayCount", "Number of pay records used to produce this report"},
                 {"ioActiveCount", "Number of employees active this quarter"},
                 {"ioLastDayCount", "Employees employed last day of quarter"}};
    int y = 200;
    // Each box gets a label named "lbl" plus the box name, which lets showResult() hide the pair
    // together. Eight rows at steps of 400 from 200 leave y at 3400, so the note after the loop
    // lands at 3500.
    for (const auto& s : stats) {
        const QString box = QString::fromLatin1(s.box);
        ControlSpec edit{box, ControlKind::Edit, QString(), {6400, y, 900, 300}};
        edit.align = ui::Align::Right;
        ui::buildControls(pages[4], {{QStringLiteral("lbl") + box, ControlKind::Label, QString::fromLatin1(s.label),
                                      {240, y + 30, 6000, 260}},
                                     edit},
                          c);
        c.get<QLineEdit>(box)->setReadOnly(true);
        y += 400;
    }
    QLabel* notQuarter = note(pages[4], c, QStringLiteral("lblNotQuarter"),
                              QStringLiteral("Values are zero because From/To dates are not Quarter Start/End dates."),
                              {240, y + 100, 8000, 300});
    notQuarter->hide();

    // The parent is the client area and not a tab page, since this one frame serves both
    // contribution grids. The order of the headings must match the order of the values that
    // togglePayDetails() passes to open().
    details_ = new PayDetailsFrame(client(), {240, 700, 10020, 3950},
                                   {{QStringLiteral("ioFN"), QStringLiteral("First name"), 1700},
                                    {QStringLiteral("ioMN"), QStringLiteral("Middle name or initial"), 1700},
                                    {QStringLiteral("ioLN"), QStringLiteral("Last name"), 2200},
                                    {QStringLiteral("ioSUF"), QStringLiteral("Jr., etc."), 700},
                                    {QStringLiteral("ioSSN"), QStringLiteral("Soc Sec. No."), 1400}});
    details_->setFirstOpenHint({QStringLiteral(" View all Payroll columns by moving the horizontal scroll bar or by "
                                               "clicking on the arrow box."),
                                kCaption, MsgStyle::Information});

    sequence_ = new period::SequenceMenu(menuBar(), period::EmployeeSequence::Entry);
    // A new order needs a full recalculation because compute() hands it to loadReportEmployees().
    // The first tab is brought up because it holds the date boxes that calculate() checks.
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        calculate();
    });
    connect(quarters_, &period::QuarterFrame::resetClicked, this, [this] { calculate(); });
    connect(control<QPushButton>(QStringLiteral("DMW")), &QPushButton::clicked, this, [this] { print(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
}

// Reads the employer and runs the first calculation. On a database error or an unknown employer it
// ends the progress display, shows a message and stops before calculate().
void TaxLiabilityReportWindow::load() {
    setCaptionFromTitle();
    ui::BusyPointer busy;
    calculating_->showText();
    try {
        data::Database db = data::Database::open(reportDatabasePath());
        // Text that is not a number becomes key 0 here, because toInt() returns 0 when it fails.
        employer_ = loadReportEmployer(db, values_->employerKey.trimmed().toInt());
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), kCaption, MsgStyle::Warning, this);
        return;
    }
    if (!employer_) {
        calculating_->end();
        ui::message(QStringLiteral(" Employer not found "), kCaption, MsgStyle::Warning, this);
        return;
    }
    period::showHeading(controls(), {employer_->name, employer_->taxingState,
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    tabs_->setCurrentIndex(0);
    calculate();
    // Needed although compute() ends the display itself: when the date check fails, calculate()
    // returns without reaching compute().
    calculating_->end();
}

// Does nothing without an employer. When checkDates() gives no range, the function returns before
// touching records_ or result_, so the previous figures stay on display.
void TaxLiabilityReportWindow::calculate() {
    if (!employer_) return;
    const auto checked = quarters_->checkDates(this);
    if (!checked) return;
    compute({checked->from, checked->to});
}

// Requires employer_ to be set, which calculate() checks. If a database call throws, records_ and
// result_ have not been replaced yet, so they still belong together, and showResult() is skipped.
void TaxLiabilityReportWindow::compute(const ReportRange& range) {
    ui::BusyPointer busy;
    // The progress total comes from the count passed in by the opener, because the employees have
    // not been read at this point.
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    try {
        data::Database db = data::Database::open(reportDatabasePath());
        const auto employees = loadReportEmployees(db, employer_->rno, sequence_->current());
        // With no employees the pay record query is skipped and an empty set is used.
        LiabilityRecords read = employees.empty() ? LiabilityRecords{} : loadLiabilityRecords(db, employer_->rno, range);
        // Only read.records is moved from; read.starts is still intact for the call below. The
        // records are kept because togglePayDetails() lists them later.
        records_ = std::move(read.records);
        result_ = computeTaxLiability(*employer_, employees, records_, read.starts, range,
                                      [this](int, int) { calculating_->step(); });
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), kCaption, MsgStyle::Warning, this);
        return;
    }
    calculating_->end();
    showResult();
}

// Dereferences result_ and employer_ without a check, so it may run only after compute() has
// stored a result.
void TaxLiabilityReportWindow::showResult() {
    const TaxLiability& t = *result_;
    const bool nj = employer_->taxingState == QLatin1String("NJ");
    // The count of women and its label are shown only when the taxing state is NJ.
    for (const char* n : {"ioMonth3W", "lblioMonth3W"}) controls().find(QString::fromLatin1(n))->setVisible(nj);
    fillGrid(control<ui::Grid>(QStringLiteral("ersf")), liabilityTable(t));
    fillGrid(control<ui::Grid>(QStringLiteral("sfEEC")), employeeContributionsTable(t));
    fillGrid(control<ui::Grid>(QStringLiteral("sfERC")), employerContributionsTable(t));
    for (const char* g : {"sfEECNone", "sfERCNone"}) controls().find(QString::fromLatin1(g))->setVisible(t.noEmployees);
    // Goes to the employee contributions tab, where the no-employees label has just been made
    // visible.
    if (t.noEmployees) tabs_->setCurrentIndex(2);
    for (const auto& [box, n] : statisticsBoxes(t.statistics))
        control<QLineEdit>(box)->setText(QString::number(n));
    control<QLabel>(QStringLiteral("lblNotQuarter"))->setVisible(!t.statistics.apply);
}

// Moves one tab on and wraps round: from tab 4, (4 + 1) % 5 gives 0. The scrolling hint appears
// once per window, the first time this function reaches either contribution tab.
void TaxLiabilityReportWindow::next(int fromTab) {
    const int to = (fromTab + 1) % 5;
    tabs_->setCurrentIndex(to);
    if ((to == 2 || to == 3) && !scrollHintShown_) {
        scrollHintShown_ = true;
        ui::message(QStringLiteral(" View employee amounts by moving the horizontal scroll bar or by clicking on the "
                                   "arrow box."),
                    kCaption, MsgStyle::Information, this);
    }
}

// Closes the frame if it is open, otherwise opens it for the selected row. The row number is used
// directly as an index into result_->employees, so both grids must list the employees in that same
// order.
void TaxLiabilityReportWindow::togglePayDetails(ui::Grid* grid, QPushButton* button) {
    if (details_->isOpen()) {
        details_->close();
        return;
    }
    const int row = grid->selectedRow();
    // Covers no selection, no result yet, and a row beyond the employee list, which would
    // otherwise read past the end of the vector.
    if (row < 0 || !result_ || row >= static_cast<int>(result_->employees.size())) {
        ui::message(QStringLiteral("Please select the employee that you want to be displayed!"),
                    QStringLiteral("Tax liability report "), MsgStyle::Information, this);
        return;
    }
    // Assembled at each opening because the button differs between the two tabs; the second list
    // holds the tab bar, the cancel button and the five next buttons.
    QList<QWidget*> locked{tabs_->tabBar(), controls().find(QStringLiteral("cmdCancel"))};
    for (int i = 0; i < 5; ++i) locked << controls().find(QStringLiteral("cmdNext%1").arg(i));
    details_->setLocks({button}, locked);
    const ContributionRow& e = result_->employees[static_cast<size_t>(row)];
    // Stands in for an employee with no entry in records_. Being a named object, it lets the
    // conditional below yield a reference instead of copying the records.
    static const std::vector<ReportPayRecord> none;
    const auto it = records_.find(e.eeno);
    details_->open({e.fn.trimmed(), e.mn.trimmed(), e.ln.trimmed(), e.suf.trimmed(), printedSsn(e.ssn)},
                   payDetailsTable(it == records_.end() ? none : it->second, result_->range,
                                   PayDetailsColumns::PayPeriod));
}

// Prints the stored result and never recalculates, so its range can differ from the dates now in
// the boxes.
void TaxLiabilityReportWindow::print() {
    if (!result_ || !employer_) return;
    const QString from = formatShortDate(result_->range.from);
    const QString to = formatShortDate(result_->range.to);
    const auto shownFrom = reportDateOf(quarters_->fromText());
    const auto shownTo = reportDateOf(quarters_->toText());
    // Suppose the result covers January to March and the To box was then changed to 30 June: the
    // question names the January to March range, Yes prints those figures, and any other answer
    // cancels.
    if (shownFrom != result_->range.from || shownTo != result_->range.to) {
        if (ui::message(QStringLiteral(" From/To dates have changed. Print report for date range from ") + from +
                            QStringLiteral(" to ") + to + QStringLiteral(" ?"),
                        kCaption, MsgStyle::YesNo + MsgStyle::Question, this) != MsgResult::Yes)
            return;
    }
    const printing::Document doc = composeTaxLiabilityReport(*employer_, *result_, QDateTime::currentDateTime());
    previewReport(doc, this);
}

void registerTaxLiabilityReportWindow() {
    // The name must equal the one the constructor passes to ui::Window.
    ui::registerWindowClass<TaxLiabilityReportWindow, employers::EmployerReportValues>(
        QStringLiteral("TAXLIABILITYREPORT"));
}

}  // namespace ovaft::reports
