/*
 * Builds and runs the window that reports the local taxes withheld for one employer over a date
 * range and, for a New York employer, fills in and prints the MTA-305 return. The constructor
 * creates the controls and their connections; load() then reads the employer, asks about the
 * preloaded dates and starts the first calculation. calculate() puts the extract in result_, which
 * feeds the employee grid, the pay details panel and the return's figures_. The local tax report
 * does not use result_: it makes an extract of its own when it is printed. Work on the database
 * starts with checkedRange(), so a bad date stops it before the file is opened.
 */
#include "returns/local/localpa.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "reports/paydetailsframe.h"
#include "reports/reportwindow.h"
#include "returns/common/preparerid.h"
#include "returns/common/prepframes.h"
#include "returns/common/starterprep.h"
#include "returns/period/datechecks.h"
#include "returns/period/periodwidgets.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"
#include "ui/windowcall.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ovaft::local {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

const QString kNyCaption = QStringLiteral("Local Tax Reports & MTA-305 Return");
const QString kHintCaption = QStringLiteral("Withheld tax report");

// These helpers fill one ControlSpec each. A non-empty parent is the name of a group listed
// earlier in the same vector, and the position is then measured inside that group:
// lblReportDateFROM at 150, 340 lies within fraDates, which itself stands at 240, 2000.
ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::Label, caption, at, parent};
}
ControlSpec edit(const QString& name, ui::Twips at, DisplayMask mask, const QString& parent = {}) {
    ControlSpec s{name, ControlKind::Edit, QString(), at, parent};
    s.mask = mask;
    return s;
}
ControlSpec button(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::Button, caption, at, parent};
}
ControlSpec check(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::CheckBox, caption, at, parent};
}
// The parent has no default here, unlike in the other helpers. Qt makes radio buttons exclusive
// among the children of one parent widget, so options that belong together must name the same
// group.
ControlSpec option(const QString& name, const QString& caption, ui::Twips at, const QString& parent) {
    return {name, ControlKind::Option, caption, at, parent};
}

const DisplayMask kAmount = DisplayMask::money(10, 2);

// The MTA-305 line boxes: box, caption.
const std::pair<const char*, const char*> kLines[] = {
    {"ioLine1", "1. Payroll expense subject to the MCTMT . . ."},
    {"ioLine2", "2. MCTMT due (multiply line 1 by the rate) . . ."},
    {"ioLine3", "3. Total payments . . ."},
    {"ioLine4", "4. Amount due (line 2 minus line 3) . . ."},
    {"ioLine5", "5. Overpaid (line 3 minus line 2) . . ."},
};

}  // namespace

// values is kept as a plain pointer and read again by newYork(), load() and calculate(), so it
// must not be null and must outlive the window.
LocalPaWindow::LocalPaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("LOCALPA"), parent), values_(values) {
    setObjectName(QStringLiteral("LocalPA"));
    setTwipsSize(10620, 8200);
    buildControls();
}

LocalPaWindow::~LocalPaWindow() = default;

// Read afresh from the values at each call, so nothing is cached. Outer blanks are ignored but
// case is not: " NY " matches and "ny" does not.
bool LocalPaWindow::newYork() const { return values_->taxingState.text().trimmed() == QLatin1String("NY"); }

// Callers use the result at once without a null test, so the name must be that of an edit box that
// buildControls() or buildMta305() has created.
ui::MaskedEdit* LocalPaWindow::box(const QString& name) const { return control<ui::MaskedEdit>(name); }

// The frame controls come first because the code below looks up LocalTabs, cmdCancel, loading and
// PBar by name. Controls are found by their string names throughout, so a renamed one must be
// changed at each lookup as well.
void LocalPaWindow::buildControls() {
    build(reports::reportWindowControls(QStringLiteral("LocalTabs")));
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(QStringLiteral("loading")),
                                                                control<QProgressBar>(QStringLiteral("PBar")));
    auto& c = controls();
    tabs_ = control<QTabWidget>(QStringLiteral("LocalTabs"));
    const QString titles[] = {QStringLiteral("Instructions "), QStringLiteral("Report Selection"),
                              QStringLiteral("Total Taxes Withheld by Employee")};
    const char* pageNames[] = {"tabInstructions", "tabSelection", "tabEmployees"};
    QWidget* pages[3];
    // The callback goes to the page after i and wraps round at the end: page 0 leads to 1, page 1
    // to 2, and page 2 gives (2 + 1) % 3 = 0, the instructions again.
    for (int i = 0; i < 3; ++i)
        pages[i] = reports::addReportTab(tabs_, c, i, QString::fromLatin1(pageNames[i]), titles[i],
                                         [this, i] { tabs_->setCurrentIndex((i + 1) % 3); });
    // Connected after the pages are in place, because QTabWidget also signals a change of index
    // when its first page is added, and that one should not reach tabChanged().
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });

    // Instructions
    const QString range = QStringLiteral("fraDates");
    std::vector<ControlSpec> in = {
        label(QStringLiteral("lblText1"),
              QStringLiteral("The Local Tax Report prints the wages and the taxes withheld of each employee subject "
                             "to the \"Other\" state tax, the Local 1 or the Local 2 tax category. Choose the category "
                             "on the \"Report Selection\" tab."),
              {240, 120, 9700, 600}),
        label(QStringLiteral("lblText2"),
              QStringLiteral("If more than one taxing jurisdiction occurs within the tax category that you select, "
                             "the Local Tax Report will sort the report and print a separate page for each taxing "
                             "jurisdiction."),
              {240, 780, 9700, 600}),
        label(QStringLiteral("lblText3"),
              QStringLiteral("Within each jurisdiction the employees are listed in the order chosen in the "
                             "\"Employee Sequence\" menu."),
              {240, 1440, 9700, 400}),
        {range, ControlKind::Group, QStringLiteral("Date range for reports "), {240, 2000, 3400, 1700}},
        label(QStringLiteral("lblReportDateFROM"), QStringLiteral("From:  "), {150, 340, 700, 255}, range),
        edit(QStringLiteral("ioReportDateFROM"), {900, 300, 1150, 315}, DisplayMask::text(10), range),
        label(QStringLiteral("lblReportDateTO"), QStringLiteral("To:  "), {150, 740, 700, 255}, range),
        edit(QStringLiteral("ioReportDateTO"), {900, 700, 1150, 315}, DisplayMask::text(10), range),
        button(QStringLiteral("cmdReset"), QStringLiteral("Recalculate"), {900, 1150, 1500, 400}, range),
    };
    ui::buildControls(pages[0], in, c);
    for (const char* n : {"lblText1", "lblText2", "lblText3"}) c.get<QLabel>(QString::fromLatin1(n))->setWordWrap(true);
    // The starting range. load() quotes these texts in its question, and checkedRange() trims the
    // leading blank before the dates are checked.
    box(QStringLiteral("ioReportDateFROM"))->setText(QStringLiteral(" 01/01/21"));
    box(QStringLiteral("ioReportDateTO"))->setText(QStringLiteral(" 12/31/21"));
    connect(control<QPushButton>(QStringLiteral("cmdReset")), &QPushButton::clicked, this,
            [this] { recalculateClicked(); });

    // Report Selection
    const QString opts = QStringLiteral("fraOptions");
    // fraOptions and MTATabs take up nearly the same area of this page, so one of them has to be
    // hidden at any time. showMta305() and hideMta305() do the swap, together with the two buttons
    // and the note below the tabs.
    std::vector<ControlSpec> sel = {
        label(QStringLiteral("lblMTA305"),
              QStringLiteral("To print the MTA-305 Tax Return click the button to the right ----> Otherwise, follow "
                             "the directions shown below. "),
              {240, 120, 6300, 420}),
        button(QStringLiteral("cmdMTA305"), QStringLiteral("Print MTA-305 Return"), {6700, 120, 2500, 420}),
        {opts, ControlKind::Group, QStringLiteral("Select the tax category and the report options "),
         {240, 700, 9500, 3000}},
        option(QStringLiteral("btnPrtOther"), QStringLiteral("\"Other\" State tax"), {240, 360, 2600, 285}, opts),
        option(QStringLiteral("btnPrtLO1"), QStringLiteral("Local 1"), {240, 720, 2600, 285}, opts),
        option(QStringLiteral("btnPrtLO2"), QStringLiteral("Local 2"), {240, 1080, 2600, 285}, opts),
        option(QStringLiteral("btnPrtMCTMT"), QStringLiteral("NY MTCMT"), {240, 1440, 2600, 285}, opts),
        check(QStringLiteral("cbPrtAddr"), QStringLiteral("Include the Employee's Name and Address on the report?"),
              {3200, 360, 6000, 285}, opts),
        check(QStringLiteral("cbZeroPay"), QStringLiteral("Include Employees with 0.00 pay?"), {3200, 720, 6000, 285},
              opts),
        check(QStringLiteral("cbPrtTotals"), QStringLiteral("Print Grand Totals page?"), {3200, 1080, 6000, 285}, opts),
        button(QStringLiteral("cmdPrint"), QStringLiteral("Print the report"), {3200, 2100, 2400, 420}, opts),
        {QStringLiteral("MTATabs"), ControlKind::Tabs, QString(), {120, 620, 9960, 4250}},
        button(QStringLiteral("cmdPrt"), QStringLiteral("Print"), {240, 4950, 1500, 400}),
        button(QStringLiteral("cmdMTAExit"), QStringLiteral("Exit/Close"), {1900, 4950, 1500, 400}),
        label(QStringLiteral("lblNotSaved"),
              QStringLiteral("Note:  This form is NOT SAVED. Print a copy for your records! "), {3600, 5010, 5000, 300}),
    };
    ui::buildControls(pages[1], sel, c);
    // One option is checked from the start, and a click can only move the choice to another, so
    // chosenCategory() has a selection to find.
    control<QRadioButton>(QStringLiteral("btnPrtOther"))->setChecked(true);
    mtaTabs_ = control<QTabWidget>(QStringLiteral("MTATabs"));
    // Must follow the lookup of mtaTabs_, to which the pages of the return are added, and come
    // before hideMta305(), which leaves the report options showing.
    buildMta305(pages[1]);
    hideMta305();
    connect(control<QPushButton>(QStringLiteral("cmdPrint")), &QPushButton::clicked, this, [this] { printReport(); });
    connect(control<QPushButton>(QStringLiteral("cmdMTA305")), &QPushButton::clicked, this, [this] { showMta305(); });
    connect(control<QPushButton>(QStringLiteral("cmdMTAExit")), &QPushButton::clicked, this, [this] { hideMta305(); });
    connect(control<QPushButton>(QStringLiteral("cmdPrt")), &QPushButton::clicked, this, [this] { printMta305(); });

    // Employees
    ControlSpec none = label(QStringLiteral("lblNoEmployees"), QStringLiteral("No employees on file for this employer..."),
                             {240, 1800, 6000, 300});
    // Starts hidden; calculate() shows or hides it after each successful extract according to
    // totals.noEmployees.
    none.visible = false;
    ui::buildControls(pages[2],
                      {{QStringLiteral("sfEmployee"), ControlKind::Grid, QString(), {120, 120, 9900, 3800}},
                       none,
                       button(QStringLiteral("cmdShowPayrecs"), QStringLiteral("Show Employee Pay Details"),
                              {120, 4050, 2600, 400}),
                       label(QStringLiteral("lblHint1"),
                             QStringLiteral("Select employee and click 'Show Employee Pay Details'  (or double click "
                                            "Employee) to view pay details."),
                             {2900, 4020, 5700, 460})},
                      c);
    c.get<QLabel>(QStringLiteral("lblHint1"))->setWordWrap(true);
    connect(control<QPushButton>(QStringLiteral("cmdShowPayrecs")), &QPushButton::clicked, this,
            [this] { togglePayDetails(); });
    // A double click may open the panel but not close it. Without the test, togglePayDetails()
    // would close a panel that is already open.
    connect(control<ui::Grid>(QStringLiteral("sfEmployee")), &ui::Grid::rowDoubleClicked, this, [this](int) {
        if (!details_->isOpen()) togglePayDetails();
    });
    // The order of these five boxes is a contract with togglePayDetails(), which passes its values
    // by position: first name, middle name, last name, suffix, SSN.
    details_ = new reports::PayDetailsFrame(client(), {240, 700, 10020, 3950},
                                            {{QStringLiteral("ioFN"), QStringLiteral("First name"), 1700},
                                             {QStringLiteral("ioMN"), QStringLiteral("Middle"), 1700},
                                             {QStringLiteral("ioLN"), QStringLiteral("Last name"), 2200},
                                             {QStringLiteral("ioSUF"), QStringLiteral("Suffix"), 700},
                                             {QStringLiteral("ioSSN"), QStringLiteral("SSN"), 1400}});
    details_->setFirstOpenHint({QStringLiteral(" View all Payroll columns by moving the horizontal scroll bar or by "
                                               "clicking on the arrow box."),
                                kHintCaption, MsgStyle::Information});
    QList<QWidget*> locked{control<QPushButton>(QStringLiteral("cmdCancel"))};
    for (int i = 0; i < 3; ++i) locked << control<QPushButton>(QStringLiteral("cmdNext%1").arg(i));
    details_->setLocks({control<QPushButton>(QStringLiteral("cmdShowPayrecs"))}, locked);
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });

    // Menus
    sequence_ = new period::SequenceMenu(menuBar(), period::EmployeeSequence::Entry);
    // The sequence is applied inside extractLocal(), not by sorting the grid, so a new choice
    // needs a full recalculation. The first tab is shown first because it holds the date boxes,
    // where checkedRange() puts the focus if a date is rejected.
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        calculate();
    });
    QMenu* order = ui::addMenu(menuBar(), QStringLiteral("mnuPayRecordSequence"), QStringLiteral("Pay Record Sequence"));
    // Newest First is the starting choice. Only oldest_ is read, when togglePayDetails() opens the
    // panel, so a change made here shows the next time the panel is opened.
    newest_ = ui::addMenuItem(order, QStringLiteral("SortNewest"), QStringLiteral("Newest First"), true, true);
    oldest_ = ui::addMenuItem(order, QStringLiteral("SortOldest"), QStringLiteral("Oldest First"), true, false);
    connect(newest_, &QAction::triggered, this, [this] { ui::markOnly(newest_, {newest_, oldest_}); });
    connect(oldest_, &QAction::triggered, this, [this] { ui::markOnly(oldest_, {newest_, oldest_}); });

    // The frames get a function that opens the database, not an open connection, so constructing
    // the window does not touch the file. After either kind of save fillPrepFields() rewrites the
    // boxes on the second MTA-305 page.
    prepFrames_ = new returns::PrepFrames(this, 2800, 1200, [] { return data::Database::open(period::databaseFile()); });
    connect(prepFrames_, &returns::PrepFrames::designeeSaved, this, [this] { fillPrepFields(); });
    connect(prepFrames_, &returns::PrepFrames::preparerSaved, this, [this] { fillPrepFields(); });
}

// Adds its two pages to mtaTabs_, which must be set by then. The specs are first collected in one
// vector for each page, because the loops work out positions and names as they go.
void LocalPaWindow::buildMta305(QWidget*) {
    auto& c = controls();
    QWidget* a = ui::addTabPage(mtaTabs_, QStringLiteral("tabMTA305"), QStringLiteral("MTA-305 Tax Return"));
    QWidget* b = ui::addTabPage(mtaTabs_, QStringLiteral("tabMTA305b"), QStringLiteral("MTA-305 [continued]"));
    std::vector<ControlSpec> ta = {
        check(QStringLiteral("cbAmended"), QStringLiteral("Amended return?"), {120, 120, 2200, 285}),
        check(QStringLiteral("cbAddrChange"), QStringLiteral("Address change?"), {2500, 120, 2200, 285}),
    };
    int y = 520;
    for (const auto& [name, caption] : kLines) {
        // mid(2) drops the "io" of the box name, so ioLine1 gets the label lblLine1. The same rule
        // names the labels in the other tables of this method, so their box names need that
        // two-letter prefix.
        ta.push_back(label(QStringLiteral("lbl") + QLatin1String(name).mid(2), QLatin1String(caption), {120, y + 30, 3700, 255}));
        ta.push_back(edit(QLatin1String(name), {3900, y, 1500, 300}, kAmount));
        y += 380;
        if (QLatin1String(name) == QLatin1String("ioLine1")) {
            ta.push_back(label(QStringLiteral("lblRate"), QStringLiteral("   MCTMT rate"), {120, y + 30, 3700, 255}));
            ta.push_back(edit(QStringLiteral("ioRate"), {3900, y, 1500, 300}, DisplayMask::text(6)));
            y += 380;
        }
    }
    ta.push_back(check(QStringLiteral("cbRefund"), QStringLiteral("6a. Refund"), {120, y, 2000, 285}));
    ta.push_back(check(QStringLiteral("cbCredit"), QStringLiteral("6b. Credit to next quarter"), {2200, y, 3000, 285}));
    const struct {
        const char* name;
        const char* caption;
        DisplayMask mask;
    } right[] = {{"ioEmpCount", "# of employees on rpt this qtr", DisplayMask::digits(3)},
                 {"ioSpecialCode", "Special Condition Code, if applicable", DisplayMask::text(2)},
                 {"ioCeasedDate", "If applicable, date employer permanently ceased paying wages . . :",
                  DisplayMask::text(8)},
                 {"ioSignerName", "Signer's name", DisplayMask::text(30)},
                 {"ioSignerTitle", "Title", DisplayMask::text(20)},
                 {"ioSignerPhone", "Telephone", DisplayMask::phone()},
                 {"ioSignDate", "Date signed", DisplayMask::text(8)},
                 {"ioSignerEmail", "E-mail", DisplayMask::text(40)}};
    y = 120;
    for (const auto& r : right) {
        ta.push_back(label(QStringLiteral("lbl") + QLatin1String(r.name).mid(2), QLatin1String(r.caption), {5450, y, 2900, 440}));
        ta.push_back(edit(QLatin1String(r.name), {8400, y, 1450, 300}, r.mask));
        y += 440;
    }
    ui::buildControls(a, ta, c);
    // These captions share a width of 2900 and some are too long for one line, so they wrap within
    // the 440 allowed for a row.
    for (const auto& r : right) c.get<QLabel>(QStringLiteral("lbl") + QLatin1String(r.name).mid(2))->setWordWrap(true);
    // The rate and the employee count are shown from figures_ and never read back, so typing in
    // them would have no effect on the return.
    box(QStringLiteral("ioRate"))->setReadOnly(true);
    box(QStringLiteral("ioEmpCount"))->setReadOnly(true);
    box(QStringLiteral("ioCeasedDate"))->setText(QStringLiteral("00/00/00"));
    box(QStringLiteral("ioSignDate"))->setText(formatShortDate(ui::today()));
    // editingFinished comes from the user's editing and not from setText(), so showFigures() can
    // write to these boxes inside the handlers without calling them again.
    connect(box(QStringLiteral("ioLine1")), &QLineEdit::editingFinished, this, [this] { line1Edited(); });
    for (const char* n : {"ioLine2", "ioLine3"})
        connect(box(QLatin1String(n)), &QLineEdit::editingFinished, this, [this] { dueEdited(); });

    const QString prep = QStringLiteral("fraPrep"), service = QStringLiteral("fraService"),
                  designee = QStringLiteral("fraDesignee");
    std::vector<ControlSpec> tb = {
        {prep, ControlKind::Group, QStringLiteral("Paid Preparer's information "), {120, 120, 5200, 3700}},
        check(QStringLiteral("cbPreparer"), QStringLiteral("Print the paid preparer's information"),
              {120, 260, 3600, 285}, prep),
        button(QStringLiteral("cmdPrepSet"), QStringLiteral("Set/Reset"), {3900, 220, 1150, 360}, prep),
    };
    const struct {
        const char* name;
        const char* caption;
        DisplayMask mask;
        int x, y, w;
    } prepBoxes[] = {{"ioFirmName", "Firm's name", DisplayMask::text(40), 120, 620, 3400},
                     {"ioFirmEIN", "Firm's EIN", DisplayMask::ein(), 3650, 620, 1400},
                     {"ioFirmStreet", "Firm's address", DisplayMask::text(40), 120, 1180, 3400},
                     {"ioFirmEmail", "Firm's e-mail", DisplayMask::text(40), 3650, 1180, 1400},
                     {"ioFirmCity", "City and state", DisplayMask::text(28), 120, 1740, 2600},
                     {"ioFirmZip", "ZIP", DisplayMask::text(10), 2850, 1740, 1100},
                     {"ioPrepPTIN", "PTIN", DisplayMask::text(9), 120, 2300, 1300},
                     {"ioPrepSSN", "SSN", DisplayMask::text(9), 1550, 2300, 1300},
                     {"ioNYTPRIN", "NYTPRIN", DisplayMask::text(11), 2980, 2300, 1300},
                     {"ioPrepDate", "Date", DisplayMask::text(8), 120, 2860, 1100}};
    // The caption takes the first 240 below p.y and the box follows directly under it: ioFirmEIN
    // has its caption at 620 and its box at 860. The designee boxes further down use the same
    // layout.
    for (const auto& p : prepBoxes) {
        tb.push_back(label(QStringLiteral("lbl") + QLatin1String(p.name).mid(2), QLatin1String(p.caption),
                           {p.x, p.y, p.w, 240}, prep));
        tb.push_back(edit(QLatin1String(p.name), {p.x, p.y + 240, p.w, 300}, p.mask, prep));
    }
    // Placed by hand beside ioPrepDate, whose box starts at 2860 + 240 = 3100. If that row moves,
    // this check box has to move with it.
    tb.push_back(check(QStringLiteral("cbSelfEmployed"), QStringLiteral("Self-employed"), {1400, 3140, 2000, 285}, prep));
    tb.push_back({service, ControlKind::Group, QStringLiteral("Payroll service information"), {5450, 120, 4400, 1150}});
    tb.push_back(label(QStringLiteral("lblServiceName"), QStringLiteral("Name"), {120, 300, 2600, 240}, service));
    tb.push_back(edit(QStringLiteral("ioServiceName"), {120, 540, 2700, 300}, DisplayMask::text(30), service));
    tb.push_back(label(QStringLiteral("lblServiceEIN"), QStringLiteral("EIN"), {2950, 300, 1300, 240}, service));
    tb.push_back(edit(QStringLiteral("ioServiceEIN"), {2950, 540, 1300, 300}, DisplayMask::ein(), service));
    tb.push_back({designee, ControlKind::Group, QStringLiteral("Third-party designee"), {5450, 1350, 4400, 2470}});
    tb.push_back(check(QStringLiteral("cbDesignee"), QStringLiteral("Print the designee"), {120, 260, 2800, 285}, designee));
    tb.push_back(button(QStringLiteral("cmdDesSet"), QStringLiteral("Set/Reset"), {3100, 220, 1150, 360}, designee));
    const struct {
        const char* name;
        const char* caption;
        DisplayMask mask;
        int x, y, w;
    } desBoxes[] = {{"ioDesName", "Designee's name", DisplayMask::text(20), 120, 640, 2700},
                    {"ioDesPhone", "Phone", DisplayMask::phone(), 2950, 640, 1300},
                    {"ioDesEmail", "E-mail", DisplayMask::text(40), 120, 1240, 2700},
                    {"ioDesPIN", "PIN", DisplayMask::text(5), 2950, 1240, 800}};
    for (const auto& d : desBoxes) {
        tb.push_back(label(QStringLiteral("lbl") + QLatin1String(d.name).mid(2), QLatin1String(d.caption),
                           {d.x, d.y, d.w, 240}, designee));
        tb.push_back(edit(QLatin1String(d.name), {d.x, d.y + 240, d.w, 300}, d.mask, designee));
    }
    ui::buildControls(b, tb, c);
    connect(control<QPushButton>(QStringLiteral("cmdPrepSet")), &QPushButton::clicked, this,
            [this] { prepFrames_->showPreparer(); });
    connect(control<QPushButton>(QStringLiteral("cmdDesSet")), &QPushButton::clicked, this,
            [this] { prepFrames_->showDesignee(); });
}

// ------------------------------------------------------------------ opening

void LocalPaWindow::load() {
    ui::BusyPointer busy;
    // Puts the window in its starting state before anything can fail or ask a question: the first
    // tab in front and the report options in place of the return.
    tabs_->setCurrentIndex(0);
    hideMta305();
    if (newYork()) {
        setWindowTitle(kNyCaption);
    } else {
        setWindowTitle(QStringLiteral("Local Tax Report "));
        // find() is used because the three are of different kinds: a button, a label and a radio
        // button. Hiding cmdMTA305 also closes the way to showMta305(), which tests the state
        // again itself.
        for (const char* n : {"cmdMTA305", "lblMTA305", "btnPrtMCTMT"}) {
            controls().find(QString::fromLatin1(n))->hide();
            controls().find(QString::fromLatin1(n))->setEnabled(false);
        }
    }
    // The employer first, so a cancelled question still leaves the MTA-305 its name, address and tax ID.
    try {
        data::Database db = data::Database::open(period::databaseFile());
        // toInt() gives 0 for a key that is empty or not a number, and the lookup is then made
        // with 0. An employer that is not found is dealt with after the try block.
        employer_ = loadLocalEmployer(db, values_->employerKey.text().trimmed().toInt());
        // The designee and preparer values are wanted only for the MTA-305. They are put into the
        // program values here, while the database is open, and so before fillPrepFields() runs
        // below.
        if (employer_ && newYork()) {
            if (const auto prep = returns::readOrStartPrepId(db, returns::StarterRow::Designee, returns::readStarterPrep()))
                returns::loadProgramPrepValues(programValues(), *prep);
        }
    } catch (const data::DbError& e) {
        // An error does not end the opening by itself. If it came while the preparer row was read,
        // employer_ is already set and the window carries on; if the employer could not be read,
        // the test below decides.
        ui::message(e.userText(), QStringLiteral("Local tax report"), MsgStyle::Warning, this);
    }
    if (!employer_) {
        ui::message(QStringLiteral(" Employer not found "), QStringLiteral("Withheld Tax Report"), MsgStyle::Warning, this);
        // Nothing to report on: only Exit/Close stays.
        tabs_->setEnabled(false);
        menuBar()->setEnabled(false);
        return;
    }
    period::showHeading(controls(), {employer_->name, employer_->taxingState,
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    // Has to wait until the try block has loaded the preparer values.
    if (newYork()) fillPrepFields();
    const QString from = box(QStringLiteral("ioReportDateFROM"))->text();
    const QString to = box(QStringLiteral("ioReportDateTO"))->text();
    const int answer =
        ui::message(QStringLiteral("The dates have been preloaded with the from date of ") + from +
                        QStringLiteral(" and the to date of ") + to +
                        QStringLiteral(". To print the report for this date range, click 'OK', otherwise click "
                                       "'Cancel' and enter the dates you want. "),
                    QStringLiteral("Local Withheld Tax Report"), MsgStyle::Question + MsgStyle::OkCancel, this);
    // Anything but OK leaves the window open with no calculation made. The user changes the dates
    // and presses Recalculate; both print buttons check the date boxes for themselves.
    if (answer != MsgResult::Ok) {
        box(QStringLiteral("ioReportDateFROM"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    // calculate() also returns false when the extract holds no employees, so the completion
    // message is left out then and lblNoEmployees tells the user instead.
    if (!calculate()) return;
    ui::message(QStringLiteral(" Calculation is complete "), QStringLiteral("Local tax report"), MsgStyle::Information, this);
}

// ------------------------------------------------------------------ calculating

std::optional<LocalRange> LocalPaWindow::checkedRange() {
    const ProgramValues& pv = programValues();
    // Both dates are judged together, and the limits come from the program values. The caller gets
    // either a checked pair or nothing, and in the second case the user has already been told why,
    // so callers just return.
    const period::PeriodCheck check =
        period::checkPeriod(box(QStringLiteral("ioReportDateFROM"))->text().trimmed(),
                            box(QStringLiteral("ioReportDateTO"))->text().trimmed(), period::stateDateTexts(pv), pv);
    if (check.ok()) return LocalRange{check.from, check.to};
    ui::message(check.message, this);
    // failedBox is dereferenced without a test, so checkPeriod() must name a box with each failure
    // it reports. Selecting the text lets the user type straight over the wrong date.
    ui::MaskedEdit* failed =
        box(*check.failedBox == period::PeriodBox::From ? QStringLiteral("ioReportDateFROM") : QStringLiteral("ioReportDateTO"));
    failed->setFocus(Qt::OtherFocusReason);
    failed->selectAll();
    return std::nullopt;
}

// True means that an extract was made and has employees in it. False covers a rejected date, no
// employer, a database error, an extract that came back empty-handed and an extract without
// employees; in the last case result_ and the grid have still been renewed.
bool LocalPaWindow::calculate() {
    const auto range = checkedRange();
    if (!range || !employer_) return false;
    ui::BusyPointer busy;
    // An open panel shows an employee of the previous result, so it is closed before that result
    // is replaced.
    if (details_->isOpen()) details_->close();
    ui::Grid* grid = control<ui::Grid>(QStringLiteral("sfEmployee"));
    grid->clearRows();
    // The employee count gives the display its expected length, and the function passed to
    // extractLocal() moves it on. Each way out from here on has to call end(), which is why the
    // catch block does so before showing its message.
    calculating_->begin(values_->employeeCount.text().trimmed().toInt());
    try {
        data::Database db = data::Database::open(period::databaseFile());
        result_ = extractLocal(db, employer_->rno, *range, sequence_->current(), [this] { calculating_->step(); });
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), QStringLiteral("Local tax report"), MsgStyle::Warning, this);
        return false;
    }
    calculating_->end();
    if (!result_) return false;
    control<QLabel>(QStringLiteral("lblNoEmployees"))->setVisible(result_->totals.noEmployees);
    // togglePayDetails() uses the number of the selected grid row as an index into totals.rows.
    // employeeTable() must therefore give one row for each employee in the same order, and the
    // grid must not be sorted on its own.
    reports::fillGrid(grid, employeeTable(result_->totals.rows));
    // Keeps the MTA-305 boxes in step with the new result even while the return is hidden.
    if (newYork()) refreshFigures();
    return !result_->totals.noEmployees;
}

// The outcome can be dropped: calculate() has already shown a rejected date or a database error,
// and lblNoEmployees covers an empty list.
void LocalPaWindow::recalculateClicked() { calculate(); }

// ------------------------------------------------------------------ the report

std::optional<Category> LocalPaWindow::chosenCategory() const {
    if (control<QRadioButton>(QStringLiteral("btnPrtOther"))->isChecked()) return Category::Other;
    if (control<QRadioButton>(QStringLiteral("btnPrtLO1"))->isChecked()) return Category::Local1;
    if (control<QRadioButton>(QStringLiteral("btnPrtLO2"))->isChecked()) return Category::Local2;
    // The state is tested as well as the button, so this category cannot be chosen for an employer
    // outside New York. Without a category printReport() does nothing.
    if (control<QRadioButton>(QStringLiteral("btnPrtMCTMT"))->isChecked() && newYork()) return Category::Mctmt;
    return std::nullopt;
}

// Makes its own extract for the dates now in the boxes and leaves result_ alone, so the grid and
// the MTA-305 figures still belong to the last calculation. No progress function is passed here,
// just the busy pointer.
void LocalPaWindow::printReport() {
    const auto range = checkedRange();
    const auto category = chosenCategory();
    if (!range || !employer_ || !category) return;
    std::optional<LocalExtract> x;
    {
        // The inner block ends the busy pointer before the report is composed and previewed.
        ui::BusyPointer busy;
        try {
            data::Database db = data::Database::open(period::databaseFile());
            x = extractLocal(db, employer_->rno, *range, sequence_->current());
        } catch (const data::DbError& e) {
            ui::message(e.userText(), QStringLiteral("Local Tax Report"), MsgStyle::Warning, this);
            return;
        }
    }
    if (!x) return;
    const CategoryReport report = categoryReport(x->totals.rows, *category);
    // Tested before the options are read, so ticking cbZeroPay has no influence on it. The answer
    // to the message is not looked at: the window closes after either button.
    if (report.empty()) {
        ui::message(QStringLiteral("No employees found!"), QStringLiteral("Local Tax Report"),
                    MsgStyle::Warning + MsgStyle::OkCancel, this);
        closeWindow();
        return;
    }
    // Filled by position: address, employees without pay, totals page. The order must match the
    // fields of ReportOptions, since a swap of two booleans would compile without complaint.
    const ReportOptions options{control<QCheckBox>(QStringLiteral("cbPrtAddr"))->isChecked(),
                                control<QCheckBox>(QStringLiteral("cbZeroPay"))->isChecked(),
                                control<QCheckBox>(QStringLiteral("cbPrtTotals"))->isChecked()};
    period::previewDocument(composeLocalReport(x->employer, x->range, report, options,
                                               QDateTime(ui::today(), QTime::currentTime())),
                            this);
}

// ------------------------------------------------------------------ MTA-305

void LocalPaWindow::refreshFigures() {
    const Money payments = ui::moneyOfText(box(QStringLiteral("ioLine3"))->text()).value_or(figures_.line3);
    figures_ = mctmtFigures(result_ ? result_->totals.rows : std::vector<LocalEmployee>{}, payments);
    showFigures();
}

void LocalPaWindow::showFigures() {
    // Paired by index with kLines, so the two lists must keep the same order and length. Amounts
    // are shown with two decimals, the rate with four.
    const Money lines[] = {figures_.line1, figures_.line2, figures_.line3, figures_.line4, figures_.line5};
    for (int i = 0; i < 5; ++i) box(QString::fromLatin1(kLines[i].first))->setText(ui::moneyText(lines[i], 2));
    box(QStringLiteral("ioRate"))->setText(figures_.rate.toString(4));
    box(QStringLiteral("ioEmpCount"))->setText(QString::number(figures_.employees));
}

void LocalPaWindow::line1Edited() {
    if (const auto m = ui::moneyOfText(box(QStringLiteral("ioLine1"))->text())) figures_.line1 = *m;
    deriveFromLine1(figures_);
    showFigures();
}

void LocalPaWindow::dueEdited() {
    if (const auto m = ui::moneyOfText(box(QStringLiteral("ioLine2"))->text())) figures_.line2 = *m;
    if (const auto m = ui::moneyOfText(box(QStringLiteral("ioLine3"))->text())) figures_.line3 = *m;
    deriveDue(figures_);
    showFigures();
}

void LocalPaWindow::showMta305() {
    if (!newYork()) return;
    refreshFigures();
    control<QGroupBox>(QStringLiteral("fraOptions"))->hide();
    for (const char* n : {"MTATabs", "cmdPrt", "cmdMTAExit", "lblNotSaved"}) controls().find(QString::fromLatin1(n))->show();
    mtaTabs_->setCurrentIndex(0);
}

// Changes visibility and nothing else, so what was typed in the return is still there when it is
// shown again. buildControls() and load() call this too, to start from the report options.
void LocalPaWindow::hideMta305() {
    for (const char* n : {"MTATabs", "cmdPrt", "cmdMTAExit", "lblNotSaved"}) controls().find(QString::fromLatin1(n))->hide();
    control<QGroupBox>(QStringLiteral("fraOptions"))->show();
}

// Copies the stored designee and preparer values to the boxes, replacing what was typed there.
// Boxes not named here, such as ioDesEmail, ioFirmEmail, ioNYTPRIN and ioPrepDate, keep their
// contents.
void LocalPaWindow::fillPrepFields() {
    Mta305 m;
    fillPrepValues(m);
    const auto set = [this](const char* name, const QString& v) { box(QLatin1String(name))->setValue(v.trimmed()); };
    set("ioDesName", m.designeeName);
    set("ioDesPhone", m.designeePhone);
    set("ioDesPIN", m.designeePin);
    set("ioFirmName", m.firmName);
    set("ioFirmStreet", m.firmStreet);
    set("ioFirmCity", m.firmCityState);
    set("ioFirmZip", m.firmZip);
    set("ioFirmEIN", m.firmEin);
    // One stored field holds either number. It goes to the box of its kind and the other box is
    // emptied, so a number left from an earlier preparer cannot remain beside the new one.
    const bool ptin = returns::isPtin(m.preparerSsnOrPtin);
    set("ioPrepPTIN", ptin ? m.preparerSsnOrPtin : QString());
    set("ioPrepSSN", ptin ? QString() : m.preparerSsnOrPtin);
    control<QCheckBox>(QStringLiteral("cbSelfEmployed"))->setChecked(m.selfEmployed);
    control<QCheckBox>(QStringLiteral("cbDesignee"))->setChecked(m.designee);
    control<QCheckBox>(QStringLiteral("cbPreparer"))->setChecked(m.preparer);
}

// Amounts are taken from figures_, not from the line boxes, so a typed amount counts only once
// line1Edited() or dueEdited() has stored it. The remaining fields are read directly from the
// boxes.
Mta305 LocalPaWindow::mta305Values() const {
    Mta305 m;
    m.figures = figures_;
    const auto text = [this](const char* name) { return box(QLatin1String(name))->text().trimmed(); };
    // Used for the two phone boxes. The others, the EIN boxes included, are read with text().
    const auto value = [this](const char* name) { return box(QLatin1String(name))->value().trimmed(); };
    const auto ticked = [this](const char* name) { return control<QCheckBox>(QLatin1String(name))->isChecked(); };
    m.amended = ticked("cbAmended");
    m.addressChange = ticked("cbAddrChange");
    m.refund = ticked("cbRefund");
    m.credit = ticked("cbCredit");
    m.specialCode = text("ioSpecialCode");
    m.ceasedDate = text("ioCeasedDate");
    m.signerName = text("ioSignerName");
    m.signerTitle = text("ioSignerTitle");
    m.signerPhone = value("ioSignerPhone");
    m.signatureDate = text("ioSignDate");
    m.signerEmail = text("ioSignerEmail");
    m.designee = ticked("cbDesignee");
    m.designeeName = text("ioDesName");
    m.designeePhone = value("ioDesPhone");
    m.designeeEmail = text("ioDesEmail");
    m.designeePin = text("ioDesPIN");
    m.preparer = ticked("cbPreparer");
    m.preparerDate = text("ioPrepDate");
    m.nytprin = text("ioNYTPRIN");
    // Joins the two boxes into one field again, the reverse of fillPrepFields(). If both are
    // filled the PTIN is used and the SSN is left out.
    m.preparerSsnOrPtin = text("ioPrepPTIN").isEmpty() ? text("ioPrepSSN") : text("ioPrepPTIN");
    m.firmName = text("ioFirmName");
    m.firmStreet = text("ioFirmStreet");
    m.firmCityState = text("ioFirmCity");
    m.firmZip = text("ioFirmZip");
    m.firmEmail = text("ioFirmEmail");
    m.firmEin = text("ioFirmEIN");
    m.selfEmployed = ticked("cbSelfEmployed");
    m.serviceName = text("ioServiceName");
    m.serviceEin = text("ioServiceEIN");
    return m;
}

void LocalPaWindow::printMta305() {
    const auto range = checkedRange();
    if (!range || !employer_) return;
    // The return covers one quarter, so 01/01/21 to 03/31/21 passes, while the preloaded 01/01/21
    // to 12/31/21 spans four quarters and is turned away with a message.
    if (!isWholeQuarter(*range)) {
        ui::message(notWholeQuarterText(*range), kNyCaption, MsgStyle::Information, this);
        return;
    }
    // The figures of the boxes' range, whatever was calculated last; the payments stay as typed.
    if (!result_ || result_->range.from != range->from || result_->range.to != range->to) {
        // calculate() reads the date boxes again and refreshes the figures itself. If it returns
        // false, for instance because the range has no employees, nothing is printed.
        if (!calculate()) return;
    } else {
        refreshFigures();
    }
    // mta305Values() is called last because it copies figures_, which one of the two branches
    // above has just brought up to date for this range.
    period::previewDocument(composeMta305(*employer_, *range, mta305Values()), this);
}

// ------------------------------------------------------------------ pay details

void LocalPaWindow::togglePayDetails() {
    if (details_->isOpen()) {
        details_->close();
        return;
    }
    // selectedRow() is below 0 when nothing is selected. The other two tests cover a window with
    // no calculation yet and a row number beyond the list, either of which would make the index
    // below invalid.
    const int row = control<ui::Grid>(QStringLiteral("sfEmployee"))->selectedRow();
    if (row < 0 || !result_ || row >= static_cast<int>(result_->totals.rows.size())) {
        ui::message(QStringLiteral("Please select the employee that you want to be displayed!"),
                    QStringLiteral("Withheld Tax Report "), MsgStyle::Information, this);
        return;
    }
    const LocalEmployee& e = result_->totals.rows[static_cast<size_t>(row)];
    // An employee without pay records gets an empty table instead of an error. As a named static
    // object it also lets the conditional below pick between two existing vectors, with no copy of
    // the records.
    static const std::vector<LocalPayRecord> none;
    const auto it = result_->records.find(e.eeno);
    details_->open({e.fn.trimmed(), e.mn.trimmed(), e.ln.trimmed(), e.suf.trimmed(), period::ssnText(e.ssn)},
                   payDetailsTable(it == result_->records.end() ? none : it->second, oldest_->isChecked()));
}

void LocalPaWindow::tabChanged(int index) {
    // The hint appears once for each window, and only on a direct move from the selection tab to
    // the employee tab. Going from tab 0 straight to 2 shows nothing and leaves the hint for
    // later. The flag is set before the message, so another tab change while it is open cannot
    // bring up a second one.
    if (lastTab_ == 1 && index == 2 && !columnsHinted_) {
        columnsHinted_ = true;
        ui::message(QStringLiteral(" View all Employee Columns by moving the horizontal scroll bar or by clicking on the "
                                   "arrow box."),
                    kHintCaption, MsgStyle::Information, this);
    }
    lastTab_ = index;
}

// Must run before a window is requested by this name. The key is the same text the constructor
// passes to ui::Window, and the second template argument is the type of values the constructor
// takes.
void registerLocalPaWindow() {
    ui::registerWindowClass<LocalPaWindow, employers::EmployerReportValues>(QStringLiteral("LOCALPA"));
}

}  // namespace ovaft::local
