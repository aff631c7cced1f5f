/*
 * Builds the four-tab Ohio window and carries values between its fields and one OhioReport,
 * report_. A computation by the base window fills report_ through applyComputation, showLines
 * writes it to the fields, and takeLines reads the fields back. The kLineFields table ties the
 * amount fields to report members, so showing, reading and recalculating walk the same list.
 * Controls are looked up by name, so they must be built before anything connects to them. Printing
 * hands the report and the computed employee rows to the Ohio page composers.
 */
#include "returns/state/oh.h"

#include "returns/state/statecontrols.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QPushButton>

namespace ovaft::state {

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

// Ties a field name to the OhioReport member it edits, through a member pointer. A set left means
// that leaving the field recalculates the total; nullopt means that it changes no other line.
struct LineField {
    const char* field;
    Money OhioReport::*line;
    std::optional<OhLine> left;
};
const LineField kLineFields[] = {
    {"ioLine19", &OhioReport::line19, std::nullopt}, {"ioLine20", &OhioReport::line20, std::nullopt},
    {"ioLine21", &OhioReport::line21, std::nullopt}, {"ioLine22", &OhioReport::line22, OhLine::L22},
    {"ioLine23", &OhioReport::line23, OhLine::L23},  {"ioLine24", &OhioReport::line24, OhLine::L24},
    {"ioLine25", &OhioReport::line25, std::nullopt}, {"ioLIne26", &OhioReport::line26, std::nullopt},
};

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

// The tab captions and tab names are parallel lists, and their order fixes the page numbers that
// buildTabs passes to tabPage: 0 instructions, 1 summary, 2 wage detail, 3 print.
OhWindow::OhWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {.unit = s("OH"),
                         .title = ohioDescription().caption,
                         .tabsName = s("OHTabs"),
                         .tabCaptions = {s("Instructions "), s("Quarterly Summary"), s("Wage Detail"), s("Print Forms")},
                         .tabNames = {s("tabInstructions"), s("tabSummary"), s("tabWageDetail"), s("tabPrint")},
                         .paddedTabs = false,
                         .refreshEmployer = false,
                         .takeLinesFirst = false},
                        parent) {
    buildTabs();
}

// Fills one page after another, then wires the buttons and the leave handlers last, since
// control<> can find a control only once buildControls has registered it.
void OhWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    QWidget* p3 = tabPage(3);

    std::vector<ControlSpec> a{
        label(s("lblOHUIID"), s("Ohio Employer Account Number [State UIC acct #]"), {240, 2820, 3900, 255}),
        edit(s("ioOHUIID"), {4200, 2775, 1500, 315}, {}, DisplayMask::text(10)),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    addQuarterFrame();

    struct LineLabel {
        const char *number, *field, *caption;
    };
    // One entry per row of the summary tab, top to bottom. The rate has no line number on the
    // form, so its number label stays empty.
    const LineLabel lines[] = {
        {"19.", "ioLine19", "Total Wages Paid . . . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"20.", "ioLine20", "Taxable Wages (first $9,000 paid to each employee) . . . :"},
        {"", "ioContributionRate", "Contribution Rate . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"21.", "ioLine21", "Contribution Due (#20 x Rate) . . . . . . . . . . . . . . . . :"},
        {"22.", "ioLine22", "Forfeiture Due (see instructions) . . . . . . . . . . . . . . :"},
        {"23.", "ioLine23", "Interest Due (see instructions) . . . . . . . . . . . . . . . :"},
        {"24.", "ioLine24", "Credits . . . . . . . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"25.", "ioLine25", "Total Amount Due (#21 + 22 + 23) minus #24 . . . . . . . :"},
        {"26.", "ioLIne26", "Amount Enclosed . . . . . . . . . . . . . . . . . . . . . . . . :"},
    };
    std::vector<ControlSpec> b;
    int y = 240;
    for (const LineLabel& l : lines) {
        // mid(2) drops the "io" prefix to name the labels: ioLine19 gives lblNoLine19 for the
        // number and lblLine19 for the caption.
        b.push_back(label(s("lblNo") + s(l.field).mid(2), s(l.number), {120, y, 420, 255}));
        b.push_back(label(s("lbl") + s(l.field).mid(2), s(l.caption), {540, y, 4800, 255}));
        // The rate is a display field because it comes from the employer record; takeLines
        // accordingly never reads it back.
        if (QLatin1String(l.field) == QLatin1String("ioContributionRate"))
            b.push_back(display(s(l.field), {5400, y - 45, 1200, 315}, {}, DisplayMask::rate(7, 5)));
        else
            b.push_back(edit(s(l.field), {5400, y - 45, 1800, 315}, {}, DisplayMask::money(13, 2), ui::Align::Right));
        if (QLatin1String(l.field) == QLatin1String("ioLine20"))
            b.push_back(display(s("ioLine20Upl"), {7320, y - 45, 1080, 315}, {}, DisplayMask::money(9, 0)));
        y += 450;
    }
    b.push_back(button(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 3900}},
        label(s("lblCovered"), s("Total number of Covered Workers"), {120, 4140, 2700, 255}),
    };
    // Creates ioMonth1 to ioMonth3 at 2880, 3720 and 4560, each 720 wide with a gap of 120.
    for (int m = 0; m < 3; ++m)
        c.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {2880 + 840 * m, 4095, 720, 315}, {},
                         DisplayMask::digits(4), ui::Align::Right));
    c.push_back({s("io10a"), ControlKind::CheckBox, s("Check if you had no workers and paid no wages this quarter. "),
                 {120, 4560, 7000, 255}});
    c.push_back({s("io10b"), ControlKind::CheckBox, s("Check if you've paid and reported taxable wages to another state. "),
                 {120, 4920, 7000, 255}});
    c.push_back(button(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p2, c, controls());
    const QString f = s("frameContact");
    std::vector<ControlSpec> d{
        {f, ControlKind::Group, s("Contact Information for Wage Detail Report"), {240, 180, 6840, 1260}},
        label(s("lblCTitle"), s("Signer's Title"), {240, 360, 2400, 255}, f),
        edit(s("ioCTitle"), {2700, 315, 3000, 315}, f, DisplayMask::text(20)),
        label(s("lblSigDate"), s("Date Report Completed"), {240, 780, 2400, 255}, f),
        edit(s("ioSigDate"), {2700, 735, 1200, 315}, f, DisplayMask::text(8)),
        button(s("cmdPrintSummary"), s("Print Quarterly Summary"), {240, 1800, 3000, 375}),
        button(s("cmdPrintDetail"), s("Print Wage Detail"), {3480, 1800, 3000, 375}),
        button(s("cmdNext3"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p3, d, controls());
    finishTabs({control<QPushButton>(s("cmdPrintSummary")), control<QPushButton>(s("cmdPrintDetail"))});
    connect(control<QPushButton>(s("cmdPrintSummary")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrintDetail")), &QPushButton::clicked, this, [this] { print(true); });
    // All the amount fields get a leave handler, but those without an OhLine leave the report's
    // total alone. The handler holds its own copy of left, so it does not depend on the loop
    // variable later.
    for (const LineField& l : kLineFields) {
        const std::optional<OhLine> left = l.left;
        onLeave(s(l.field), [this, left] {
            if (left) leaveOhioLine(report_, *left);
        });
    }
}

// The order here must be the order of the values in gridRow, twelve in both. A column added, moved
// or removed in one place needs the same change in the other, or values land under the wrong
// heading.
std::vector<ui::GridColumn> OhWindow::gridColumns() const {
    return {{s("sfEEC_SSN"), 11, s("(13) SSN")},
            {s("sfEEC_LN"), 20, s("(14) Last Name")},
            {s("sfEEC_FN"), 6, s("(14) First Init")},
            {s("sfEEC_MN"), 6, s("(14)Middle init")},
            {s("sfEEC_QTD_SUITOT"), 13, s("(15) QTD UI Wages")},
            {s("sfEEC_WEEKS"), 5, s("(16) Weeks")},
            {s("sfEEC_YTD_GROSS"), 13, s("(d) YTD Gross Wages")},
            {s("sfEEC_QTD_SUITXBL"), 13, s("(f) QTD UI TXBL Wages")},
            {s("sfEEC_M01"), 4, s("M01")},
            {s("sfEEC_M02"), 4, s("M02")},
            {s("sfEEC_M03"), 4, s("M03")},
            {s("EENO"), 5, s("EENO")}};
}

// The first name is cut to its initial to suit the "First Init" column, and the last name to the
// 20 characters its column holds. Weeks go through ohioWeeks, so the grid shows the same whole
// number as the printed detail and the JSON.
QStringList OhWindow::gridRow(const EmployeeRow& row) const {
    return {period::ssnText(row.ssn), row.lastName.trimmed().left(20), row.firstName.trimmed().left(1),
            row.middleInitial, row.quarterWages.toString(2), QString::number(ohioWeeks(row)),
            row.yearWages.toString(2), row.rowTaxable.toString(2), checkText(row.months[0]),
            checkText(row.months[1]), checkText(row.months[2]), zeroPad(row.eeno, 4)};
}

// The quarter argument is not needed because the work is done from computation_, which holds the
// rows and totals. Forfeiture, interest and amount enclosed typed earlier are set back to zero
// here.
void OhWindow::applyComputation(const StateQuarter&) { applyOhioComputation(report_, computation_, *employer_); }

// Writes the report to the screen. The signature date and the two check boxes are not set here;
// they travel only from screen to report, in takeLines.
void OhWindow::showLines() {
    for (const LineField& l : kLineFields)
        control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(report_.*(l.line), 2));
    showMonthCounts(report_.months);
    control<ui::MaskedEdit>(s("ioContributionRate"))->setText(ui::rateText(report_.rate, 5));
    // The base is shown in whole dollars, so 9000.00 appears as 9000; report_ keeps the unrounded
    // value.
    control<ui::MaskedEdit>(s("ioLine20Upl"))->setText(report_.wageBase.roundedHalfUp(0).toString(0));
    control<ui::MaskedEdit>(s("ioOHUIID"))->setText(report_.account);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(report_.signerTitle);
}

void OhWindow::takeLines() {
    for (const LineField& l : kLineFields)
        report_.*(l.line) =
            takeAmount(control<ui::MaskedEdit>(s(l.field)), report_.*(l.line), 2, AmountRounding::HalfAwayFromZero);
    takeMonthCounts(report_.months);
    report_.account = control<ui::MaskedEdit>(s("ioOHUIID"))->text().trimmed();
    report_.noWorkers = control<QCheckBox>(s("io10a"))->isChecked();
    report_.otherState = control<QCheckBox>(s("io10b"))->isChecked();
    report_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    report_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
}

// The base class is named in the call because this print(bool) hides the inherited one. The
// document is composed inside the callback, so it uses the report as it stands when the base runs
// it. OhioPrint merely points at the window's own data, which must stay alive until composing
// ends.
void OhWindow::print(bool wageDetail) {
    StateReportWindow::print([this, wageDetail] {
        const OhioPrint p{&report_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
        return wageDetail ? composeOhioWageDetail(p) : composeOhioSummary(p);
    });
}

// Registers the class under the key "OH", with EmployerReportValues as the data its constructor
// takes.
void registerOhWindow() { ui::registerWindowClass<OhWindow, employers::EmployerReportValues>(QStringLiteral("OH")); }

}  // namespace ovaft::state
