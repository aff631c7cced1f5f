/*
 * Runs the window that calculates, shows and prints the withheld tax report, the tax summary and
 * the payroll audit. buildControls makes the controls, then load finds the employer and does the
 * first calculation; compute needs that employer. Each calculation goes through compute, which
 * replaces result_ and shows it, and the pay details and print handlers read result_ rather than
 * the date boxes. The parts stored with it tell whether to-date figures were loaded. The button
 * handlers enable the print button of their own variant after a calculation, and choosing a
 * quarter disables the three until the next one.
 */
#include "reports/withheldtaxreport.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "reports/paydetails.h"
#include "reports/paydetailsframe.h"
#include "reports/reportpages.h"
#include "reports/reportwindow.h"
#include "returns/period/heading.h"
#include "returns/period/periodwidgets.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace ovaft::reports {

using ui::ControlKind;
using ui::ControlSpec;

namespace {

const QString kCaption = QStringLiteral("Withheld Tax Report");
const QString kHintCaption = QStringLiteral("Withheld tax report");

// The date boxes are filled with this leading space, and reportDateOf has to accept it: load reads
// the boxes back and uses the dates without testing them.
QString boxText(const QDate& d) { return QLatin1Char(' ') + formatShortDate(d); }

ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::Label, caption, at, parent};
}
ControlSpec dateBox(const QString& name, ui::Twips at, const QString& parent) {
    ControlSpec s{name, ControlKind::Edit, QString(), at, parent};
    s.mask = ui::DisplayMask::text(10);
    return s;
}
ControlSpec amountBox(const QString& name, ui::Twips at, const QString& parent = {}) {
    ControlSpec s{name, ControlKind::Edit, QString(), at, parent};
    s.align = ui::Align::Right;
    return s;
}

void wrap(const ui::Controls& c, std::initializer_list<const char*> names) {
    for (const char* n : names) c.get<QLabel>(QString::fromLatin1(n))->setWordWrap(true);
}

}  // namespace

// Keeps the pointer and reads the values later, in audit, load and compute, so they have to
// outlive those calls. No employer is known yet here; load fills in what depends on it.
WithheldTaxReportWindow::WithheldTaxReportWindow(employers::WithheldReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("WITHHELDTAXREPORT"), parent), values_(values) {
    setObjectName(QStringLiteral("WTR"));
    setTwipsSize(10620, 8200);
    buildControls();
}

WithheldTaxReportWindow::~WithheldTaxReportWindow() = default;

// Exactly "1" selects the audit; an empty flag or any other text opens the window for the withheld
// tax report and the summary.
bool WithheldTaxReportWindow::audit() const { return values_->auditFlag.text() == QLatin1String("1"); }

ui::MaskedEdit* WithheldTaxReportWindow::box(const QString& name) const { return control<ui::MaskedEdit>(name); }

void WithheldTaxReportWindow::buildControls() {
    // The shared report controls and the three print buttons go into one list, which build makes
    // in a single call. Lookups such as cmdCancel, loading and PBar work after that call, not
    // before.
    std::vector<ControlSpec> t = reportWindowControls(QStringLiteral("WTRTabs"));
    t.push_back({QStringLiteral("cmdWTRReport"), ControlKind::Button, QStringLiteral("Print Withheld Tax Report"),
                 {120, 6400, 2500, 420}});
    t.push_back({QStringLiteral("cmdSummaryReport"), ControlKind::Button, QStringLiteral("Print Tax Summary Report"),
                 {2720, 6400, 2500, 420}});
    t.push_back({QStringLiteral("cmdPayrollAuditReport"), ControlKind::Button,
                 QStringLiteral("Print Payroll Audit Report"), {5320, 6400, 2500, 420}});
    build(t);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(QStringLiteral("loading")),
                                                                control<QProgressBar>(QStringLiteral("PBar")));
    auto& c = controls();
    tabs_ = control<QTabWidget>(QStringLiteral("WTRTabs"));
    const QString titles[] = {QStringLiteral("Instructions "), QStringLiteral("Employer Total Taxes Withheld"),
                              QStringLiteral("Total Taxes Withheld by Employee")};
    const char* pageNames[] = {"tabInstructions", "tabEmployerTotals", "tabEmployees"};
    QWidget* pages[3];
    for (int i = 0; i < 3; ++i)
        pages[i] = addReportTab(tabs_, c, i, QString::fromLatin1(pageNames[i]), titles[i], [this, i] { next(i); });

    // Instructions: the three frames of the three variants.
    const QString wtr = QStringLiteral("frameWTR"), sum = QStringLiteral("frameSummary"), par = QStringLiteral("framePAR");
    // The three frames are built in either mode and load hides those not needed, so chooseQuarter
    // can set the date boxes of the variants without asking which mode the window is in.
    std::vector<ControlSpec> in = {
        label(QStringLiteral("lblText1"),
              QStringLiteral("The \"Employer Total Taxes Withheld\" tab shows total amounts withheld for each withholding "
                             "category for all pay records on file for the date(s) you specify. [When the display first "
                             "appears, all pay records for the year are used in the calculations.]   "),
              {240, 100, 9700, 620}),
        label(QStringLiteral("lblText2"),
              QStringLiteral("The \"Total Taxes Withheld by Employee\" tab gives the employee details supporting the "
                             "employer totals; pay record detail, including QTD information, can be reviewed from it."),
              {240, 740, 9700, 420}),
        {wtr, ControlKind::Group, QStringLiteral("Date Range for Withheld Tax Report "), {240, 1250, 3000, 1700}},
        label(QStringLiteral("lblReportDateFROM"), QStringLiteral("From:  "), {150, 340, 700, 255}, wtr),
        dateBox(QStringLiteral("ioReportDateFROM"), {900, 300, 1150, 315}, wtr),
        label(QStringLiteral("lblReportDateTO"), QStringLiteral("To:  "), {150, 740, 700, 255}, wtr),
        dateBox(QStringLiteral("ioReportDateTO"), {900, 700, 1150, 315}, wtr),
        {QStringLiteral("cmdWTR"), ControlKind::Button, QStringLiteral("Calculate"), {900, 1150, 1500, 400}, wtr},
        label(QStringLiteral("lblWTRHelp"),
              QStringLiteral("Select the quarter or enter a start date and an end date, then click \"Calculate\"."),
              {240, 3000, 3000, 640}),
        {sum, ControlKind::Group, QStringLiteral("Period End Date for CUR/QTD/YTD Tax Summary Report "),
         {3400, 1250, 4700, 2300}},
        label(QStringLiteral("lblSummaryDateFROM"), QStringLiteral("From:  "), {1900, 340, 600, 255}, sum),
        dateBox(QStringLiteral("ioSummaryDateFROM"), {2500, 300, 1150, 315}, sum),
        label(QStringLiteral("lblSummaryDateTO"), QStringLiteral("To:  "), {1900, 740, 600, 255}, sum),
        dateBox(QStringLiteral("ioSummaryDateTO"), {2500, 700, 1150, 315}, sum),
        {QStringLiteral("cmdSummary"), ControlKind::Button, QStringLiteral("Summarize"), {2150, 1150, 1500, 400}, sum},
        label(QStringLiteral("lblSummaryHelp"),
              QStringLiteral("Select the quarter, enter new \"From:\" and \"To:\" dates if you need other ones, then "
                             "click \"Summarize\"."),
              {3400, 3600, 4700, 640}),
        // Audit mode hides the other two frames; this one takes the range frame's place.
        {par, ControlKind::Group, QStringLiteral("Pay Period End Date for Payroll Audit Report  "),
         {240, 1250, 4000, 1700}},
        label(QStringLiteral("lblPayrollDate"), QStringLiteral("Pay date:  "), {150, 340, 800, 255}, par),
        dateBox(QStringLiteral("ioPayrollDate"), {1000, 300, 1150, 315}, par),
        {QStringLiteral("cmdPAR"), ControlKind::Button, QStringLiteral("Calculate"), {1000, 1150, 1500, 400}, par},
        label(QStringLiteral("lblPARHelp"),
              QStringLiteral("Enter the payroll run date (the pay period end date) and click \"Calculate\"."),
              {240, 3000, 4000, 640}),
        {QStringLiteral("cmdMore"), ControlKind::Button, QStringLiteral("More info..."), {240, 4950, 1600, 400}},
    };
    for (int q = 1; q <= 5; ++q)
        in.push_back({QStringLiteral("optQuarter%1").arg(q), ControlKind::Option, period::quarterCaption(programValues(), q),
                      {120, 280 + (q - 1) * 360, 1700, 285}, sum});
    ui::buildControls(pages[0], in, c);
    wrap(c, {"lblText1", "lblText2", "lblWTRHelp", "lblSummaryHelp", "lblPARHelp"});
    for (int q = 1; q <= 5; ++q) {
        quarterOptions_[q - 1] = control<QRadioButton>(QStringLiteral("optQuarter%1").arg(q));
        // toggled also fires for the button that loses its tick, so the handler acts on the one
        // switched on alone.
        connect(quarterOptions_[q - 1], &QRadioButton::toggled, this, [this, q](bool on) {
            if (on) chooseQuarter(q);
        });
    }
    // The first calculation of the withheld tax report reads these two boxes, so they must hold
    // valid dates before load runs.
    box(QStringLiteral("ioReportDateFROM"))->setText(boxText(programValues().firstPayDate()));
    box(QStringLiteral("ioReportDateTO"))->setText(boxText(programValues().quarterEndDate[3]));
    box(QStringLiteral("ioSummaryDateFROM"))->setText(boxText(quarterRange(1).from));
    box(QStringLiteral("ioSummaryDateTO"))->setText(boxText(quarterRange(1).to));
    box(QStringLiteral("ioPayrollDate"))->setText(boxText(quarterRange(1).to));

    // Employer totals
    const struct {
        const char* code;
        const char* caption;
    } taxes[] = {{"FIT", "Federal (FIT)"},
                 {"SS", "Soc Security"},
                 {"MC", "Medicare"},
                 {"SIT", "State Income Tax"},
                 {"SDI", "State Disability Ins (SDI)"},
                 {"SUI", "State Unemployment Ins (SUI)"},
                 {"SX1", "State Other"},
                 {"LO1", "Local 1"},
                 {"LO2", "Local 2"}};
    std::vector<ControlSpec> er = {label(QStringLiteral("lblTotalWages"), QStringLiteral("Total Wages"), {3000, 120, 1500, 255}),
                                   label(QStringLiteral("lblTaxWithheld"), QStringLiteral("Tax withheld"), {4700, 120, 1500, 255})};
    int y = 420;
    // The codes form the box names that withheldTotalsBoxes gives back: FIT makes ioER_FIT for the
    // wages and ioER_FITWH for the tax. showResult finds the boxes by these names, so the codes
    // must agree in both places.
    for (const auto& x : taxes) {
        const QString code = QString::fromLatin1(x.code);
        er.push_back(label(QStringLiteral("lblER_") + code, QString::fromLatin1(x.caption), {240, y + 30, 2700, 255}));
        er.push_back(amountBox(QStringLiteral("ioER_") + code, {3000, y, 1500, 300}));
        er.push_back(amountBox(QStringLiteral("ioER_") + code + QStringLiteral("WH"), {4700, y, 1500, 300}));
        y += 360;
    }
    er.push_back(label(QStringLiteral("lblER_TOTAL"), QStringLiteral("Total Taxes Withheld from Employees"),
                       {1500, y + 60, 3100, 255}));
    er.push_back(amountBox(QStringLiteral("ioER_TOTAL"), {4700, y + 30, 1500, 300}));
    const QString misc = QStringLiteral("frameMisc");
    er.push_back({misc, ControlKind::Group, QStringLiteral("Miscellaneous totals"), {6600, 420, 3300, 1600}});
    const struct {
        const char* box;
        const char* caption;
    } miscBoxes[] = {{"ioER_DC", "Deferred Comp"}, {"ioER_TIPS", "Tips"}, {"ioER_NET", "Estimated net wages"}};
    int my = 300;
    for (const auto& m : miscBoxes) {
        er.push_back(label(QStringLiteral("lbl") + QString::fromLatin1(m.box), QString::fromLatin1(m.caption),
                           {120, my + 30, 1600, 255}, misc));
        er.push_back(amountBox(QString::fromLatin1(m.box), {1700, my, 1450, 300}, misc));
        my += 400;
    }
    ui::buildControls(pages[1], er, c);
    for (const ControlSpec& s : er)
        if (s.kind == ControlKind::Edit) c.get<QLineEdit>(s.name)->setReadOnly(true);

    // Employees
    ControlSpec none{QStringLiteral("lblNoEmployees"), ControlKind::Label,
                     QStringLiteral("No employees on file for this employer..."), {240, 1800, 6000, 300}};
    // Stays hidden until showResult meets a report whose employee list was empty.
    none.visible = false;
    ui::buildControls(pages[2],
                      {{QStringLiteral("sfEmployee"), ControlKind::Grid, QString(), {120, 120, 9900, 3800}},
                       none,
                       {QStringLiteral("cmdShowPayrecs"), ControlKind::Button,
                        QStringLiteral("Show Employee Pay Details"), {120, 4050, 2600, 400}},
                       label(QStringLiteral("lblHint1"),
                             QStringLiteral("Select employee and click 'Show Employee Pay Details'  (or double click "
                                            "Employee) to view pay details."),
                             {2900, 4020, 5700, 460}),
                       label(QStringLiteral("lblHint2"),
                             QStringLiteral("Click and hold the horizontal scroll bar button and scroll to the right or "
                                            "left  to view details.  "),
                             {2900, 4500, 5700, 460})},
                      c);
    wrap(c, {"lblHint1", "lblHint2"});
    connect(control<QPushButton>(QStringLiteral("cmdShowPayrecs")), &QPushButton::clicked, this,
            [this] { togglePayDetails(); });
    // A double click may open the frame but not close it, which togglePayDetails would do if it
    // were open. The row in the signal is ignored, since togglePayDetails asks the grid for its
    // selected row.
    connect(control<ui::Grid>(QStringLiteral("sfEmployee")), &ui::Grid::rowDoubleClicked, this, [this](int) {
        if (!details_->isOpen()) togglePayDetails();
    });

    // The five fields are filled by position: togglePayDetails passes first, middle and last name,
    // suffix and SSN in this order.
    details_ = new PayDetailsFrame(client(), {240, 700, 10020, 3950},
                                   {{QStringLiteral("ioFN"), QStringLiteral("First name"), 1700},
                                    {QStringLiteral("ioMN"), QStringLiteral("Middle name or initial"), 1700},
                                    {QStringLiteral("ioLN"), QStringLiteral("Last name"), 2200},
                                    {QStringLiteral("ioSUF"), QStringLiteral("Jr., etc."), 700},
                                    {QStringLiteral("ioSSN"), QStringLiteral("Soc Sec. No."), 1400}});
    details_->setFirstOpenHint({QStringLiteral(" View all Payroll columns by moving the horizontal scroll bar or by "
                                               "clicking on the arrow box."),
                                kHintCaption, MsgStyle::Information});
    QList<QWidget*> locked{tabs_->tabBar(), control<QPushButton>(QStringLiteral("cmdCancel"))};
    for (int i = 0; i < 3; ++i) locked << controls().find(QStringLiteral("cmdNext%1").arg(i));
    details_->setLocks({control<QPushButton>(QStringLiteral("cmdShowPayrecs"))}, locked);

    // Menus
    sequence_ = new period::SequenceMenu(menuBar(), period::EmployeeSequence::Entry);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] { sequenceChanged(); });
    QMenu* records = ui::addMenu(menuBar(), QStringLiteral("mnuPayRecordSequence"), QStringLiteral("Pay Record Sequence"));
    newest_ = ui::addMenuItem(records, QStringLiteral("SortNewest"), QStringLiteral("Newest First"), true, true);
    oldest_ = ui::addMenuItem(records, QStringLiteral("SortOldest"), QStringLiteral("Oldest First"), true, false);
    // Qt flips a checkable item's tick before it emits triggered. If Newest is ticked and clicked
    // again, both items are now unticked, which is how the handler knows that the choice is the
    // old one; it puts the tick back. A click on Oldest finds Newest still ticked and goes on to
    // recalculate.
    for (QAction* a : {newest_, oldest_}) {
        connect(a, &QAction::triggered, this, [this, a] {
            QAction* other = a == newest_ ? oldest_ : newest_;
            if (!other->isChecked()) {  // the ticked item again: nothing changes
                a->setChecked(true);
                return;
            }
            ui::markOnly(a, {newest_, oldest_});
            sequenceChanged();
        });
    }

    // Buttons
    connect(control<QPushButton>(QStringLiteral("cmdWTR")), &QPushButton::clicked, this, [this] { calculateRange(); });
    connect(control<QPushButton>(QStringLiteral("cmdSummary")), &QPushButton::clicked, this, [this] { summarizeClicked(); });
    connect(control<QPushButton>(QStringLiteral("cmdPAR")), &QPushButton::clicked, this, [this] { auditClicked(); });
    // editingFinished comes with Enter as well as with loss of focus, so one visit to a box can
    // call the handler twice. The values remembered in fromPassed_ and toPassed_ keep a passed
    // check from being repeated.
    connect(box(QStringLiteral("ioSummaryDateFROM")), &QLineEdit::editingFinished, this, [this] { leaveSummaryFrom(); });
    connect(box(QStringLiteral("ioSummaryDateTO")), &QLineEdit::editingFinished, this, [this] { leaveSummaryTo(); });
    connect(control<QPushButton>(QStringLiteral("cmdMore")), &QPushButton::clicked, this, [this] {
        ui::message(QStringLiteral(
                        " The Withheld tax report lists the pay records for each employee in the date range you "
                        "specify and adds them up. Totals for each employee and for all employees are provided.  The "
                        "date range you specify is important. If the start date is January 1 and the end date is "
                        "March 31, the  totals will include all employees who received pay anywhere in the first "
                        "quarter. If you limit the date range so that the start date is March 31, and the end date is "
                        "also March 31, the report will list ONLY those employees that received a paycheck on that "
                        "day. "),
                    QStringLiteral(" How to use this report "), MsgStyle::Information, this);
    });
    connect(control<QPushButton>(QStringLiteral("cmdWTRReport")), &QPushButton::clicked, this, [this] { printWithheld(); });
    connect(control<QPushButton>(QStringLiteral("cmdSummaryReport")), &QPushButton::clicked, this,
            [this] { printSummary(SummaryVariant::TaxSummary); });
    connect(control<QPushButton>(QStringLiteral("cmdPayrollAuditReport")), &QPushButton::clicked, this,
            [this] { printSummary(SummaryVariant::PayrollAudit); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
}

// ------------------------------------------------------------------ opening

void WithheldTaxReportWindow::load() {
    ui::BusyPointer busy;
    const bool isAudit = audit();
    const int rno = values_->employerKey.trimmed().toInt();
    try {
        data::Database db = data::Database::open(reportDatabasePath());
        employer_ = loadReportEmployer(db, rno);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), kCaption, MsgStyle::Warning, this);
        closeWindow();
        return;
    }
    if (isAudit) {
        setWindowTitle(QStringLiteral("Payroll Audit Report"));
        for (const char* n : {"frameWTR", "frameSummary", "lblWTRHelp", "lblSummaryHelp", "cmdWTRReport",
                              "cmdSummaryReport", "cmdMore"})
            controls().find(QString::fromLatin1(n))->hide();
        control<QPushButton>(QStringLiteral("cmdWTRReport"))->setEnabled(false);
        if (!employer_) {
            ui::message(QStringLiteral(" Employer not found "),
                        QStringLiteral("Employer Retrieval from Payroll Audit Report"), MsgStyle::Warning, this);
            closeWindow();
            return;
        }
        // The box shows the date the first calculation uses.
        box(QStringLiteral("ioPayrollDate"))->setText(boxText(auditStartDate(employer_->lastPayDate)));
    } else {
        setCaptionFromTitle();
        for (const char* n : {"framePAR", "lblPARHelp", "cmdPayrollAuditReport"})
            controls().find(QString::fromLatin1(n))->hide();
        if (!employer_) {
            ui::message(QStringLiteral(" Employer not found "), kCaption, MsgStyle::Warning, this);
            closeWindow();
            return;
        }
    }
    // Both branches above have returned if employer_ is empty, so it can be dereferenced from here
    // on, also by compute.
    period::showHeading(controls(), {employer_->name, employer_->taxingState,
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    tabs_->setCurrentIndex(0);
    ReportRange range;
    if (isAudit) {
        // The box was filled above from auditStartDate, so it holds a date. The audit covers a
        // single day, which is both ends of the range: a record counts when its pay date is that
        // day.
        const QDate d = *reportDateOf(box(QStringLiteral("ioPayrollDate"))->text());
        range = {d, d};
    } else {
        range = {*reportDateOf(box(QStringLiteral("ioReportDateFROM"))->text()),
                 *reportDateOf(box(QStringLiteral("ioReportDateTO"))->text())};
    }
    // The audit prints quarter-to-date and year-to-date figures and so needs the records in full;
    // the withheld sums read the pay period part. If the calculation fails, no print button is
    // enabled here.
    if (compute(range, isAudit ? AllParts : PayPeriod)) enablePrint(isAudit ? Variant::Audit : Variant::Withheld);
}

// ------------------------------------------------------------------ computing

bool WithheldTaxReportWindow::compute(const ReportRange& range, int parts) {
    // Takes the same steps as extractWithheld but reuses the employer_ of load, and moves the
    // progress display along the way. Returns false after a database error, once the person has
    // been told.
    ui::BusyPointer busy;
    // The count was handed over with the values; text that is no number gives 0. The step callback
    // below runs once per employee loaded, including those whose tpyr does not match the
    // employer's.
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    try {
        data::Database db = data::Database::open(reportDatabasePath());
        WithheldExtract x{*employer_, {}, {}, parts};
        // The chosen employee sequence takes effect in this load, and the rows keep the order in
        // which the employees arrive. That is why a change of sequence needs a new calculation.
        const auto employees = loadReportEmployees(db, employer_->rno, sequence_->current());
        if (!employees.empty()) x.records = loadEmployerPayRecords(db, employer_->rno, range, parts);
        x.report = computeWithheld(*employer_, employees, x.records, range, [this](int, int) { calculating_->step(); });
        // Assigned after the loads and the sums, so that a failed calculation leaves the previous
        // result in place for the grid, the pay details and printing.
        result_ = std::move(x);
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), kCaption, MsgStyle::Warning, this);
        return false;
    }
    calculating_->end();
    showResult();
    return true;
}

// Needs result_ to be set. The grid gets one line per report row in the same order, which
// togglePayDetails relies on.
void WithheldTaxReportWindow::showResult() {
    const WithheldReport& r = result_->report;
    fillGrid(control<ui::Grid>(QStringLiteral("sfEmployee")), withheldTable(r));
    control<QLabel>(QStringLiteral("lblNoEmployees"))->setVisible(r.noEmployees);
    for (const TotalsBox& b : withheldTotalsBoxes(r)) box(b.box)->setText(amountText(b.amount));
}

// An empty option equals none of the variants, so passing nothing disables the three buttons; a
// variant enables its own and disables the other two.
void WithheldTaxReportWindow::enablePrint(std::optional<Variant> only) {
    control<QPushButton>(QStringLiteral("cmdWTRReport"))->setEnabled(only == Variant::Withheld);
    control<QPushButton>(QStringLiteral("cmdSummaryReport"))->setEnabled(only == Variant::Summary);
    control<QPushButton>(QStringLiteral("cmdPayrollAuditReport"))->setEnabled(only == Variant::Audit);
}

// The message comes first: it waits for an answer, and focus set before it would be lost to the
// dialog. The text is selected so that typing replaces it.
void WithheldTaxReportWindow::fail(ui::MaskedEdit* b, const MessageText& m) {
    ui::message(m, this);
    b->setFocus(Qt::OtherFocusReason);
    b->selectAll();
}

// The array counts from 0 and the options from 1. Returns 0 as long as no option has been picked,
// which is the state after opening.
int WithheldTaxReportWindow::selectedQuarter() const {
    for (int q = 1; q <= 5; ++q)
        if (quarterOptions_[q - 1]->isChecked()) return q;
    return 0;
}

// ------------------------------------------------------------------ handlers

std::optional<ReportRange> WithheldTaxReportWindow::checkDates(const QString& fromBox, const QString& toBox) {
    // The check names the failing box as From or To; the call to fail maps that to whichever pair
    // of boxes the caller uses. failedBox is dereferenced when ok() is false, so a failed check
    // has to set it.
    const period::PeriodCheck check = checkWithheldDates(box(fromBox)->text(), box(toBox)->text());
    if (check.ok()) return ReportRange{check.from, check.to};
    fail(box(*check.failedBox == period::PeriodBox::From ? fromBox : toBox), check.message);
    return std::nullopt;
}

void WithheldTaxReportWindow::calculateRange() {
    const auto range = checkDates(QStringLiteral("ioReportDateFROM"), QStringLiteral("ioReportDateTO"));
    if (!range) return;
    tabs_->setCurrentIndex(0);
    // The pay period part is enough for the sums; togglePayDetails loads an employee's to-date
    // figures when they are asked for.
    if (compute(*range, PayPeriod)) enablePrint(Variant::Withheld);
}

// Fills the boxes of the three variants at once. With option 3 the withheld report covers the
// third quarter, the summary runs from the first pay date to the end of that quarter, and the
// audit date is its last day. Option 5 starts the summary on its own first day instead.
void WithheldTaxReportWindow::chooseQuarter(int quarter) {
    const ReportRange q = quarterRange(quarter);
    box(QStringLiteral("ioReportDateFROM"))->setText(boxText(q.from));
    box(QStringLiteral("ioReportDateTO"))->setText(boxText(q.to));
    box(QStringLiteral("ioSummaryDateFROM"))->setText(boxText(quarter == 5 ? q.from : programValues().firstPayDate()));
    box(QStringLiteral("ioSummaryDateTO"))->setText(boxText(q.to));
    box(QStringLiteral("ioPayrollDate"))->setText(boxText(q.to));
    // The boxes no longer describe result_, so the print buttons stay off until the next
    // calculation.
    enablePrint(std::nullopt);
}

bool WithheldTaxReportWindow::leaveSummaryFrom() {
    // Set while a refusal is on screen: the dialog takes the focus, which can make the box emit
    // editingFinished again and would bring up a second message.
    if (checking_) return true;
    ui::MaskedEdit* from = box(QStringLiteral("ioSummaryDateFROM"));
    // The quarter belongs to the key because checkSummaryFrom applies a further limit for option
    // 5. A text that passed is not checked again until one of the two changes; a refused one is
    // not remembered.
    const std::pair<QString, int> key{from->text(), selectedQuarter()};
    if (fromPassed_ == key) return true;
    if (const auto refusal = checkSummaryFrom(from->text(), selectedQuarter())) {
        checking_ = true;
        fail(from, *refusal);
        checking_ = false;
        return false;
    }
    fromPassed_ = key;
    return true;
}

bool WithheldTaxReportWindow::leaveSummaryTo() {
    if (checking_) return true;
    if (!reportDateOf(box(QStringLiteral("ioSummaryDateFROM"))->text())) return true;  // From is checked first
    ui::MaskedEdit* to = box(QStringLiteral("ioSummaryDateTO"));
    if (toPassed_ == std::pair<QString, int>{to->text(), selectedQuarter()}) return true;
    // Set before the first message, since the messages about a moved quarter take the focus too,
    // and cleared after fail has put it back.
    checking_ = true;
    const SummaryToCheck check = checkSummaryTo(to->text(), selectedQuarter());
    for (const MessageText& m : check.moved) {
        ui::message(m, this);
        const int q = selectedQuarter();
        // Index q is the option after q: with option 1 selected, quarterOptions_[1] is option 2.
        // Two moved messages thus lead from 1 to 3, in step with check.quarter. The limit of 5
        // keeps the index inside the array.
        if (q >= 1 && q < 5) {
            // The next option is selected without its own handler, which would reset the dates.
            const QSignalBlocker block(quarterOptions_[q]);
            quarterOptions_[q]->setChecked(true);
        }
    }
    // The moves above stay even when the date is refused. If it passes, toPassed_ takes the option
    // as it is now, not the one the check began with.
    if (check.refusal) fail(to, *check.refusal);
    else toPassed_ = std::pair<QString, int>{to->text(), selectedQuarter()};
    checking_ = false;
    return !check.refusal;
}

void WithheldTaxReportWindow::summarizeClicked() {
    const int quarter = selectedQuarter();
    if (quarter == 0) {
        ui::message(noQuarterMessage(), this);
        return;
    }
    // The boxes' checks again: the person may press the button without leaving a box.
    // From once more when To moved the quarter on: the fifth quarter has its own first day.
    if (!leaveSummaryFrom() || !leaveSummaryTo() || !leaveSummaryFrom()) return;
    const QString from = box(QStringLiteral("ioSummaryDateFROM"))->text();
    const QString to = box(QStringLiteral("ioSummaryDateTO"))->text();
    // sequenceChanged recalculates from the withheld report's boxes, so they have to take over the
    // period the summary uses.
    box(QStringLiteral("ioReportDateFROM"))->setText(from);
    box(QStringLiteral("ioReportDateTO"))->setText(to);
    if (const auto warning = summaryStartWarning(from, to)) ui::message(*warning, this);
    const auto range = checkDates(QStringLiteral("ioSummaryDateFROM"), QStringLiteral("ioSummaryDateTO"));
    if (!range) return;
    tabs_->setCurrentIndex(0);
    if (compute(*range, AllParts)) {
        // Asked for again, because the checks above may have moved the option since the start.
        // printSummary then uses the quarter the figures were calculated for, even if the option
        // moves later.
        summaryQuarter_ = selectedQuarter();
        enablePrint(Variant::Summary);
    }
}

void WithheldTaxReportWindow::auditClicked() {
    ui::MaskedEdit* date = box(QStringLiteral("ioPayrollDate"));
    const auto d = reportDateOf(date->text());
    if (!d) {
        fail(date, invalidDateMessage());
        return;
    }
    // Both report boxes get the one pay date, so that a later change of sequence recalculates the
    // same day.
    box(QStringLiteral("ioReportDateFROM"))->setText(date->text());
    box(QStringLiteral("ioReportDateTO"))->setText(date->text());
    tabs_->setCurrentIndex(0);
    if (compute({*d, *d}, AllParts)) enablePrint(Variant::Audit);
}

void WithheldTaxReportWindow::sequenceChanged() {
    tabs_->setCurrentIndex(0);
    // Reads the range from the withheld report's boxes, which summarizeClicked and auditClicked
    // also fill. The parts of the last result are used again, so a summary keeps its to-date
    // figures; PayPeriod serves if no calculation has succeeded yet.
    const auto range = checkDates(QStringLiteral("ioReportDateFROM"), QStringLiteral("ioReportDateTO"));
    if (!range) return;
    // The print button of the last calculation stays as it is.
    compute(*range, result_ ? result_->parts : PayPeriod);
}

void WithheldTaxReportWindow::next(int fromTab) {
    // From the last tab the remainder leads back to the first: (2 + 1) % 3 = 0. The hint is about
    // the employee grid, which is the tab reached from 1.
    tabs_->setCurrentIndex((fromTab + 1) % 3);
    if (fromTab == 1)
        ui::message(QStringLiteral(" View all Employee Columns by moving the horizontal scroll bar or by clicking on "
                                   "the arrow box."),
                    kHintCaption, MsgStyle::Information, this);
}

// The same button opens and closes the frame. Opening needs a selected row that is a valid index
// into the rows of the current result.
void WithheldTaxReportWindow::togglePayDetails() {
    if (details_->isOpen()) {
        details_->close();
        return;
    }
    const int row = control<ui::Grid>(QStringLiteral("sfEmployee"))->selectedRow();
    if (row < 0 || !result_ || row >= static_cast<int>(result_->report.rows.size())) {
        ui::message(QStringLiteral("Please select the employee that you want to be displayed!"),
                    QStringLiteral("Withheld Tax Report "), MsgStyle::Information, this);
        return;
    }
    const WithheldRow& e = result_->report.rows[static_cast<size_t>(row)];
    // The frame shows the to-date figures, which the withheld sums did not read.
    PayRecordsByEmployee own;
    // After a withheld calculation the stored records were loaded for the pay period alone, so
    // this employee's records are read again in full for the same range. After a summary or an
    // audit the stored ones serve and own stays empty.
    if (result_->parts != AllParts) {
        try {
            data::Database db = data::Database::open(reportDatabasePath());
            own = loadEmployerPayRecords(db, employer_->rno, result_->report.range, AllParts, e.eeno);
        } catch (const data::DbError& err) {
            ui::message(err.userText(), kCaption, MsgStyle::Warning, this);
            return;
        }
    }
    // A reference, not a copy, so own has to live until the table has been made from it.
    const PayRecordsByEmployee& from = result_->parts == AllParts ? result_->records : own;
    static const std::vector<ReportPayRecord> none;
    const auto it = from.find(e.eeno);
    details_->open({e.fn.trimmed(), e.mn.trimmed(), e.ln.trimmed(), e.suf.trimmed(), printedSsn(e.ssn)},
                   payDetailsTable(it == from.end() ? none : it->second, result_->report.range,
                                   PayDetailsColumns::PeriodAndToDate, oldest_->isChecked()));
}

// ------------------------------------------------------------------ printing

WithheldPrint WithheldTaxReportWindow::printValues() const {
    // Hands out pointers into result_, which the next compute replaces, so the values are for
    // composing at once and not for keeping. result_ must be set; the two print handlers test it
    // first.
    return {&result_->employer, &result_->report, &result_->records, sequence_->current(),
            oldest_->isChecked() ? PayRecordOrder::OldestFirst : PayRecordOrder::NewestFirst,
            QDateTime::currentDateTime()};
}

void WithheldTaxReportWindow::printWithheld() {
    if (!result_) return;
    WithheldDetail detail = WithheldDetail::Full;
    const int style = MsgStyle::YesNo + MsgStyle::Question;
    // Two questions choose among three forms: Yes prints the full report, No and then Yes the
    // employee totals, No twice the employer totals.
    if (ui::message(QStringLiteral(" Do you want pay record detail to print? "), kHintCaption, style, this) !=
        MsgResult::Yes) {
        detail = ui::message(QStringLiteral(" Do you want Employee Summary Totals to print? "), kHintCaption, style,
                             this) == MsgResult::Yes
                     ? WithheldDetail::EmployeeTotals
                     : WithheldDetail::EmployerTotals;
    }
    const printing::Document doc = composeWithheldReport(printValues(), detail);
    previewReport(doc, this);
}

void WithheldTaxReportWindow::printSummary(SummaryVariant variant) {
    if (!result_) return;
    // The audit passes 0, which keeps mostCurrentRecord from marking an employee as not paid this
    // quarter; the period and quarter-to-date figures of the record found are thus carried over.
    const int quarter = variant == SummaryVariant::PayrollAudit ? 0 : summaryQuarter_;
    // Reads quarter-to-date and year-to-date figures, so result_ must hold AllParts. The buttons
    // that lead here are enabled after such a calculation, and sequenceChanged keeps the parts as
    // they were.
    const WithheldSummary s = summarize(result_->report, result_->records, quarter);
    const printing::Document doc = composeSummaryReport(printValues(), s, variant);
    previewReport(doc, this);
}

void registerWithheldTaxReportWindow() {
    // The same text as the constructor passes to ui::Window; keep the two alike.
    ui::registerWindowClass<WithheldTaxReportWindow, employers::WithheldReportValues>(
        QStringLiteral("WITHHELDTAXREPORT"));
}

}  // namespace ovaft::reports
