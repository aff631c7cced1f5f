/*
 * Builds the four tabs of the Virginia report window and moves values between their controls and
 * va_, the VaVec that the printing and JSON code also reads. startLines fills va_ from the
 * employer, applyComputation overwrites its amounts from the computed quarter, showLines writes it
 * to the controls and takeLines reads the controls back. The arithmetic sits in the free functions
 * these overrides call, so a change of rule belongs there. Controls are found by name at run time,
 * so a name used in buildTabs must be spelled the same in showLines, takeLines and the click
 * handlers.
 */
#include "returns/state/va.h"

#include "returns/period/quarters.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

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

QString s(const char* latin1) { return QString::fromLatin1(latin1); }
const QString kLeader = QStringLiteral(" . . . . . . :");

// Ties one amount line to its control name, its VaVec member and the VaLine value passed to
// leaveVaLine when the control is left. Building, showing, taking and the leave handlers all loop
// over the same table, so a line added here takes part in all four.
struct LineField {
    const char* field;
    Money VaVec::*line;
    VaLine left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &VaVec::totalWages, VaLine::TotalWages}, {"ioPartA02", &VaVec::excess, VaLine::Excess},
    {"ioPartA03", &VaVec::taxable, VaLine::Taxable},       {"ioPartA04", &VaVec::taxDue, VaLine::TaxDue},
    {"ioPartA05", &VaVec::balance, VaLine::Balance},       {"ioPartA07", &VaVec::interest, VaLine::Interest},
    {"ioPartA08", &VaVec::penalty, VaLine::Penalty},       {"ioPartA09", &VaVec::totalDue, VaLine::TotalDue},
    {"ioPartA10", &VaVec::enclosed, VaLine::Enclosed},
};

const QString kInstructions = QStringLiteral(
    "1.  Choose the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the \"Form VEC-FC-20\" tab.\n"
    "4.  Review the employees on the \"Form VEC-FC-21\" tab.\n"
    "5.  Fill in the contact information and print both forms from the last tab.");

}  // namespace

// The order of the tab titles fixes the indexes used with tabPage: 0 is the instructions, 1 and 2
// the two forms, 3 the contact and print tab. buildTabs runs in the body because it needs the
// pages the base constructor has been given.
VaWindow::VaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {QStringLiteral("VA"), virginiaDescription().caption, QStringLiteral("VATabs"),
                         {QStringLiteral("Instructions "), QStringLiteral("Form VEC-FC-20 Employer's Quarterly Tax Return"),
                          QStringLiteral("Form VEC-FC-21 Continuation "), QStringLiteral("Contact Information/Print Forms")}},
                        parent) {
    buildTabs();
}

// Describes each tab as a list of ControlSpec and hands it to buildControls together with
// controls(). Lookups with control<> by name must come after the list holding that name has been
// built, which is why the buttons and leave handlers are wired at the end.
void VaWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    QWidget* p3 = tabPage(3);

    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1800}),
        stateLabel(s("lblTXUIID"), s("VEC Account No.  [State UIC acct #]"), {240, 2820, 3000, 255}),
        stateEdit(s("ioTXUIID"), {3360, 2775, 1500, 315}, DisplayMask::text(10)),
        stateLabel(s("lblTXUIIDNote"), s("[Prints exactly as shown; change if necessary.]"), {3360, 3150, 4200, 255}),
        stateButton(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    addQuarterFrame();

    // The month counts take the top of the tab, and the nine amount lines start below them at 840
    // and step by 420, so the last one stands at 840 + 8 * 420 = 4200, above the Next button at
    // 5460.
    std::vector<ControlSpec> b = monthCountControls(240, 120);
    int y = 840;
    for (size_t k = 0; k < std::size(kLineFields); ++k) {
        const QString field = s(kLineFields[k].field);
        b.push_back(stateLabel(QStringLiteral("lblLine%1").arg(k + 1), QStringLiteral("%1.").arg(k + 1), {240, y, 420, 255}));
        if (k == 1) {
            addInlineField(b,
                           {s("lblPartA02"), s("Payments this quarter in excess of "), 2760, s("ioPartA04Upl"), DisplayMask::money(9, 0), s("lblPartA02b"),
                            s("since January 1") + kLeader},
                           720, y);
        } else if (k == 3) {
            addInlineField(b,
                           {s("lblPartA04"), s("Tax Due  ["), 780, s("ioPartA04Rate"), DisplayMask::rate(7, 5), s("lblPartA04b"),
                            s(" * Line 3]") + kLeader},
                           720, y);
        } else {
            // Indexed by k, so the empty strings at 1 and 3 must stay: they hold the places of the
            // lines handled by the branches above, and without them the later captions would
            // shift.
            static const char* const captions[] = {"Total Wages paid this quarter",
                                                   "",
                                                   "Wages subject to tax (subtract Line 2 from Line 1]",
                                                   "",
                                                   "Account Balance (questions: call the VEC)",
                                                   "Interest, if Tax is Past Due",
                                                   "Penalty, If Report is Past Due",
                                                   "Total Due",
                                                   "Amount enclosed"};
            // mid(2) drops the leading "io", so the field ioPartA01 gets the label name
            // lblPartA01.
            b.push_back(stateLabel(QStringLiteral("lbl") + field.mid(2), s(captions[k]) + kLeader, {720, y, 6600, 255}));
        }
        b.push_back(stateEdit(field, {7440, y - 45, 1800, 315}, DisplayMask::money(13, 2), ui::Align::Right));
        y += 420;
    }
    b.push_back(stateButton(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 5160}},
        stateButton(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());

    // The contact controls pass the group's name as their last argument. The print buttons do not,
    // and stand below the group, whose bottom edge is at 180 + 2640 = 2820.
    const QString f = s("frameContact");
    std::vector<ControlSpec> d{
        {f, ControlKind::Group, s("Contact Information for Form VEC-FC-20 "), {240, 180, 7800, 2640}},
        stateLabel(s("lblPPhone"), s("Preparers Phone No.") + kLeader, {240, 360, 2760, 255}, f),
        stateEdit(s("ioPPhone"), {3120, 315, 1800, 315}, DisplayMask::phone(), ui::Align::Left, f),
        stateLabel(s("lblCTitle"), s("Signer's Title") + kLeader, {240, 780, 2760, 255}, f),
        stateEdit(s("ioCTitle"), {3120, 735, 3000, 315}, DisplayMask::text(20), ui::Align::Left, f),
        stateLabel(s("lblSigDate"), s("Signature Date") + kLeader, {240, 1200, 2760, 255}, f),
        stateEdit(s("ioSigDate"), {3120, 1155, 1200, 315}, DisplayMask::text(8), ui::Align::Left, f),
        stateLabel(s("lblCPhone"), s("Employer's Telephone No.") + kLeader, {240, 1620, 2760, 255}, f),
        stateEdit(s("ioCPhone"), {3120, 1575, 1800, 315}, DisplayMask::phone(), ui::Align::Left, f),
        stateLabel(s("lblCEmail"), s("Employer's e-mail address  :"), {240, 2040, 2760, 255}, f),
        stateEdit(s("ioCEmail"), {3120, 1995, 4200, 315}, DisplayMask::text(40), ui::Align::Left, f),
        stateButton(s("cmdPrintFC20"), s("Print VEC-FC-20"), {240, 3060, 3600, 375}),
        stateButton(s("cmdPrintFC21"), s("Print VEC-FC-21"), {240, 3600, 3600, 375}),
        stateButton(s("cmdNext3"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p3, d, controls());
    finishTabs({control<QPushButton>(s("cmdPrintFC20")), control<QPushButton>(s("cmdPrintFC21"))});
    // The document is composed inside the callable given to print, so printOf collects its
    // pointers when print runs that callable, not when the button is connected.
    connect(control<QPushButton>(s("cmdPrintFC20")), &QPushButton::clicked, this,
            [this] { print([this] { return composeVecFc20(printOf()); }); });
    connect(control<QPushButton>(s("cmdPrintFC21")), &QPushButton::clicked, this,
            [this] { print([this] { return composeVecFc21(printOf()); }); });
    // All nine lines get a handler, including those for which leaveVaLine recomputes nothing. The
    // VaLine is copied into the lambda, so the handler does not refer to the loop variable.
    for (const LineField& l : kLineFields) {
        const VaLine left = l.left;
        onLeave(s(l.field), [this, left] { leaveVaLine(va_, left); });
    }
}

// The preparer's phone comes from the program-wide values; the other starting fields come from the
// employer.
void VaWindow::startLines(const StateEmployer& employer) { va_ = vaStart(employer, programValues().preparerPhone.text()); }

// The quarter range is not needed here: the figures are read from computation_, and employer_ must
// already be set because it is dereferenced.
void VaWindow::applyComputation(const StateQuarter&) { applyVaComputation(va_, computation_, *employer_); }

// Copies va_ to the controls. The signature date is not among them; it travels one way, from its
// control to va_ in takeLines.
void VaWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(va_.*(l.line), 2));
    showMonthCounts(va_.months);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(va_.rate, 5));
    // The wage base is shown as a whole number, matching the mask without decimals given to this
    // box in buildTabs: 8000.00 appears as 8000.
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(va_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setText(va_.account);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(va_.preparerPhone);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(va_.title);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(va_.phone);
    control<ui::MaskedEdit>(s("ioCEmail"))->setText(va_.email);
}

// The counterpart of showLines. The rate and wage base are not read back, as applyVaComputation
// sets both from the employer. takeAmount receives the amount already held along with the control.
void VaWindow::takeLines() {
    for (const LineField& l : kLineFields)
        va_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), va_.*(l.line), 2);
    takeMonthCounts(va_.months);
    va_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->text().trimmed();
    va_.preparerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    va_.title = control<ui::MaskedEdit>(s("ioCTitle"))->text().trimmed();
    va_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    va_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    va_.email = control<ui::MaskedEdit>(s("ioCEmail"))->text().trimmed();
}

// Registers the window under the key "VA", with EmployerReportValues as the type of values its
// constructor takes.
void registerVaWindow() { ui::registerWindowClass<VaWindow, employers::EmployerReportValues>(QStringLiteral("VA")); }

}  // namespace ovaft::state
