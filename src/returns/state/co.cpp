/*
 * Lays out the Colorado report window on its tabs and carries values between the edits and the
 * CoUitr held in co_. startLines fills co_ afresh for an employer, applyComputation puts the
 * engine's figures into it, showLines writes it to the edits and takeLines reads them back. The
 * arithmetic and the page composition are left to free functions that know nothing of the
 * controls. Controls are looked up by name, so a name given in buildTabs has to match its later
 * lookups, and a tab's controls have to be built before the first lookup.
 */
#include "returns/state/co.h"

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

QString s(const char* latin1) { return QString::fromLatin1(latin1); }
const QString kLeader = QStringLiteral(" . . . . . . :");

// Ties an edit to the CoUitr amount it shows and to the CoLine handed to leaveCoLine when the edit
// is left. The member pointer lets showLines, takeLines and the leave handlers loop over one table
// instead of naming the lines again.
struct LineField {
    const char* field;
    Money CoUitr::*line;
    CoLine left;
};
// The order matters: buildTabs derives the label name (k + 9), the printed number, the caption and
// the height from the index, so a row added or moved here shifts all of them. The last row is the
// total, which gets an empty number.
const LineField kLineFields[] = {
    {"ioPartA01", &CoUitr::item9, CoLine::Item9},   {"ioPartA02", &CoUitr::item10, CoLine::Item10},
    {"ioPartA03", &CoUitr::item11, CoLine::Item11}, {"ioPartA04", &CoUitr::item12, CoLine::Item12},
    {"ioPartA07", &CoUitr::item13, CoLine::Item13}, {"ioPartA08", &CoUitr::item14, CoLine::Item14},
    {"ioPartA09", &CoUitr::total, CoLine::Total},
};

const QString kPrintNameCaption = QStringLiteral(
    "Check if you want the Employer's Name,  Address, and other information normally supplied by the state on it's "
    "preprinted form to be printed on the report. ");

const QString kInstructions = QStringLiteral(
    "1.  Choose the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the \"Form UITR Quarterly Report\" tab.\n"
    "4.  Review the employees on the \"Form UITR-1a\" tab.\n"
    "5.  Print both forms from the last tab.");

}  // namespace

// The caption comes straight from coloradoDescription because co_, which description() reads, does
// not exist yet while the base class is being constructed. Either argument gives the same caption.
// buildTabs waits for the body, where the base and co_ are complete.
CoWindow::CoWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {QStringLiteral("CO"), coloradoDescription(false).caption, QStringLiteral("COTabs"),
                         {QStringLiteral("Instructions "), QStringLiteral("Form UITR Quarterly Report (Summary)"),
                          QStringLiteral("Form UITR-1a  Tax Report (Employees)"), QStringLiteral("Contact Information/Print Forms")}},
                        parent) {
    buildTabs();
}

void CoWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    QWidget* p3 = tabPage(3);

    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1800}),
        stateLabel(s("lblTXUIID"), s("Colorado Employer Account Number [State UIC acct #]"), {240, 2820, 4200, 255}),
        stateEdit(s("ioTXUIID"), {4560, 2775, 1500, 315}, DisplayMask::digits(10)),
        {s("ioIncludeSeasonalYN"), ControlKind::CheckBox, s("Check to include Seasonal Employees on the report. "),
         {240, 3360, 5400, 255}},
        stateLabel(s("lblSeasonalNote"),
                   s("Seasonal wages belong on Form UITR-1c, which this program does not produce."),
                   {480, 3660, 8400, 255}),
        stateLabel(s("lblSeasonalLeftOut"), QString(), {5760, 3360, 3600, 255}),
        stateButton(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    addQuarterFrame();

    // Item 8, the month counts, gets its controls from monthCountControls and only its number
    // label here, which is why the table of lines starts at item 9.
    std::vector<ControlSpec> b = monthCountControls(720, 120);
    b.push_back(stateLabel(s("lblItem8"), s(" 8."), {240, 120, 420, 255}));
    const char* const numbers[] = {" 9.", "10.", "11.", "12.", "13.", "14.", ""};
    int y = 840;
    for (size_t k = 0; k < std::size(kLineFields); ++k) {
        const QString field = s(kLineFields[k].field);
        // The height leaves room for captions that wrap, and the next line starts 165 below it.
        // From 840 the lines fall at 1260, 1905, 2325, 2970, 3615 and 4500, so the total ends
        // above the button at 5460; a taller line uses up that reserve.
        const int height = k == 1 || k == 3 || k == 4 ? 480 : k == 5 ? 720 : 255;
        b.push_back(stateLabel(QStringLiteral("lblItem%1").arg(k + 9), s(numbers[k]), {240, y, 420, 255}));
        // Items 10 and 12 have a small edit in the middle of their sentence, for the wage base and
        // the rate, so their caption is split in two around it. showLines fills both edits from
        // co_, and takeLines reads neither.
        if (k == 1) {
            addInlineField(b,
                           {s("lblPartA02"), s("Wages in excess of "), 1560, s("ioPartA04Upl"), DisplayMask::money(9, 0), s("lblPartA02b"),
                            s("paid this quarter to each employee for the calendar year") + kLeader, height},
                           720, y);
        } else if (k == 3) {
            addInlineField(b,
                           {s("lblPartA04"), s("Premiums due at the combined rate of  "), 2880, s("ioPartA04Rate"), DisplayMask::rate(7, 5), s("lblPartA04b"),
                            s("[times Item 11 ] includes surcharge(s).") + kLeader, height},
                           720, y);
        } else {
            // Indexed by k like the table of lines. The empty entries at 1 and 3 only keep the
            // positions, since those two lines are built by the branches above.
            static const char* const captions[] = {
                "Total Colorado gross wages paid to all employees this quarter",
                "",
                "Total chargeable wages (Subtract Item 10 from Item 9]",
                "",
                "Interest due for late payment and/or penalty at the rate of 1.5 percent (0.015) per month",
                "Penalty due at the rate of $50 for each quarter the report is late or at the rate of $10 for newly "
                "subject employers for each quarter the report is late during the first four quarters of liability",
                "Total Amount Due"};
            // Dropping the leading "io" of the field name gives the label its name: ioPartA01 is
            // labelled by lblPartA01.
            ControlSpec l = stateLabel(QStringLiteral("lbl") + field.mid(2), s(captions[k]) + kLeader,
                                       {720, y, 6600, height});
            b.push_back(l);
        }
        b.push_back(stateEdit(field, {7440, y - 45, 1800, 315}, DisplayMask::money(13, 2), ui::Align::Right));
        y += height + 165;
    }
    b.push_back(stateButton(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 5160}},
        stateButton(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());

    std::vector<ControlSpec> d{
        // The long caption wraps in a label beside the box, which carries it as its accessible name.
        {s("ioPrintNameYN"), ControlKind::CheckBox, QString(), {240, 195, 300, 255}},
        stateLabel(s("lblPrintNameYN"), kPrintNameCaption, {540, 180, 9300, 480}),
        stateLabel(s("lblPName"), s("Name of Preparer") + kLeader, {240, 900, 2760, 255}),
        stateEdit(s("ioPName"), {3120, 855, 3000, 315}, DisplayMask::text(30)),
        stateLabel(s("lblPPhone"), s("Preparer's Phone No.") + kLeader, {240, 1320, 2760, 255}),
        stateEdit(s("ioPPhone"), {3120, 1275, 1800, 315}, DisplayMask::phone()),
        stateLabel(s("lblSigDate"), s("Date Report Completed") + kLeader, {240, 1740, 2760, 255}),
        stateEdit(s("ioSigDate"), {3120, 1695, 1200, 315}, DisplayMask::text(8)),
        stateLabel(s("lblCPhone"), s("Employer's Telephone No.") + kLeader, {240, 2160, 2760, 255}),
        stateEdit(s("ioCPhone"), {3120, 2115, 1800, 315}, DisplayMask::phone()),
        stateButton(s("cmdPrintUITR1"), s("Print Quarterly Report"), {240, 2880, 3600, 375}),
        stateButton(s("cmdPrintUITR1a"), s("Print Tax Report"), {240, 3420, 3600, 375}),
        stateButton(s("cmdNext3"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p3, d, controls());
    auto* printName = control<QCheckBox>(s("ioPrintNameYN"));
    printName->setAccessibleName(kPrintNameCaption);
    control<QLabel>(s("lblPrintNameYN"))->setBuddy(printName);
    finishTabs({control<QPushButton>(s("cmdPrintUITR1")), control<QPushButton>(s("cmdPrintUITR1a"))});
    // The composition is passed as a callable, so printOf() collects its pointers to co_, the
    // employer and the rows when the page is composed, not when the button is connected.
    connect(control<QPushButton>(s("cmdPrintUITR1")), &QPushButton::clicked, this,
            [this] { print([this] { return composeUitr1(printOf()); }); });
    connect(control<QPushButton>(s("cmdPrintUITR1a")), &QPushButton::clicked, this,
            [this] { print([this] { return composeUitr1a(printOf()); }); });
    // The forms would no longer match the box: printing waits for the next recalculation.
    connect(control<QCheckBox>(s("ioIncludeSeasonalYN")), &QCheckBox::toggled, this, [this] { frame_->hideOutputs(); });
    // The line is copied into the handler, which outlives the loop. The handler recomputes from
    // co_, not from the texts in the edits.
    for (const LineField& l : kLineFields) {
        const CoLine left = l.left;
        onLeave(s(l.field), [this, left] { leaveCoLine(co_, left); });
    }
}

// Replaces co_ as a whole, so nothing typed for an earlier employer carries over. The preparer's
// name and phone come from the program values, the rest from the employer.
void CoWindow::startLines(const StateEmployer& employer) {
    const ProgramValues& v = programValues();
    co_ = coStart(employer, v.preparerName.text(), v.preparerPhone.text());
}

// Needs employer_ to be set. A recalculation takes the employer's telephone afresh and so replaces
// a typed one, while the account number and the preparer's fields stay as they are in co_.
void CoWindow::applyComputation(const StateQuarter&) {
    applyCoComputation(co_, computation_, *employer_);
    co_.phone = period::digitsOf(employer_->cphone);
    control<QLabel>(s("lblSeasonalLeftOut"))->setText(seasonalLeftOutText(co_.seasonalLeftOut));
}

// Writes co_ to the edits, but leaves out the two check boxes and the completion date: those live
// in their controls, and only takeLines carries them, in the other direction.
void CoWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(co_.*(l.line), 2));
    showMonthCounts(co_.months);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(co_.rate, 5));
    // The mask has no decimals, so the base is rounded to whole dollars for display while
    // co_.wageBase keeps its exact value.
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(co_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setValue(co_.account);
    control<ui::MaskedEdit>(s("ioPName"))->setText(co_.preparerName);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(co_.preparerPhone);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(co_.phone);
}

// The counterpart of showLines. description() chooses by co_.includeSeasonal, so a change of the
// seasonal box reaches the engine's description only after this has run.
void CoWindow::takeLines() {
    for (const LineField& l : kLineFields)
        co_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), co_.*(l.line), 2);
    takeMonthCounts(co_.months);
    co_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->value();
    co_.includeSeasonal = control<QCheckBox>(s("ioIncludeSeasonalYN"))->isChecked();
    co_.printName = control<QCheckBox>(s("ioPrintNameYN"))->isChecked();
    co_.preparerName = control<ui::MaskedEdit>(s("ioPName"))->text().trimmed();
    co_.preparerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    co_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    co_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
}

void registerCoWindow() { ui::registerWindowClass<CoWindow, employers::EmployerReportValues>(QStringLiteral("CO")); }

}  // namespace ovaft::state
