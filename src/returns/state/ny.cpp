/*
 * Runs the New York quarterly report as a window of six tabs whose controls are created from
 * tables and found again by name. load reads the employer, fills the tabs and computes the quarter
 * at once; the Calculate button and the sequence menu lead to compute again through recalculate.
 * form_ is the shared state: takeLines copies the controls into it and showLines copies it back,
 * so a step that changes form_ takes first and shows last. Printing takes the controls once more,
 * adds the page 2 entries read by page2, and passes everything on as pointers in a NyPrint.
 */
#include "returns/state/ny.h"

#include "returns/common/prepframes.h"
#include "returns/common/starterprep.h"
#include "returns/period/quarters.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ovaft::state {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

const QString kCaption = QStringLiteral("New York Reports");
const QString kTitle = QStringLiteral("NYS-45-MN and Attachment ");

// Reads the bytes as Latin-1, so names and captions passed through here should stay plain ASCII; a
// UTF-8 character beyond that would turn into several wrong letters.
QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// An empty parent puts the control on the page itself. With a parent name it goes into that group,
// and its position counts from the group's corner.
ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::Label, caption, at, parent};
}
// The mask fixes what the field accepts and how it is displayed; amounts pass Align::Right so that
// their decimals line up.
ControlSpec edit(const QString& name, ui::Twips at, DisplayMask mask, const QString& parent = {},
                 ui::Align align = ui::Align::Left) {
    ControlSpec c{name, ControlKind::Edit, QString(), at, parent};
    c.mask = mask;
    c.align = align;
    return c;
}
ControlSpec check(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return {name, ControlKind::CheckBox, caption, at, parent};
}

// The amount lines of Parts A and B, their fields and what leaving them recomputes.
struct LineField {
    const char* number;
    // The control's name, which starts with "io". buildPartAB cuts off those two letters to name
    // the labels beside the field.
    const char* field;
    const char* caption;
    // A pointer to member, so one loop can show or take any line without naming it.
    Money Nys45::*line;
    // Set for lines whose change affects others; connectHandlers attaches leaveLine to these
    // fields alone.
    std::optional<NyLine> left;
    // True when the user may change the amount. It makes the field writable and has takeLines read
    // it back; the other lines are display only.
    bool typed;
};
const QString kDots = QStringLiteral(" . . . . . :");
const LineField kPartA[] = {
    {"1.", "ioPartA01", "Total remuneration paid this quarter", &Nys45::line1, std::nullopt, false},
    {"2.", "ioPartA02", "Remuneration paid this quarter in excess of $11,600 since January 1", &Nys45::line2,
     std::nullopt, false},
    {"3.", "ioPartA03", "Wages subject to contribution (subtract line 2 from line 1)", &Nys45::line3, std::nullopt,
     false},
    {"4.", "ioPartA04", "UI Contributions due (Enter your Tax rate)", &Nys45::line4, std::nullopt, false},
    {"5.", "ioPartA05", "Re-employment service fund (multiply line 3 x .00075)", &Nys45::line5, std::nullopt, false},
    {"6.", "ioPartA06", "UI Previously underpaid with interest", &Nys45::line6, NyLine::L6, true},
    {"7.", "ioPartA07", "Total of lines 4, 5, and 6", &Nys45::line7, std::nullopt, false},
    {"8.", "ioPartA08", "Enter UI previously overpaid", &Nys45::line8, NyLine::L8, true},
    {"9.", "ioPartA09", "Total UI amount due  (line 7 minus line 8)", &Nys45::line9, std::nullopt, false},
    {"10.", "ioPartA10", "Total UI overpaid (line 8 minus line 7)", &Nys45::line10, std::nullopt, false},
};
const LineField kPartB[] = {
    {"12.", "ioPartB12", "New York State tax withheld", &Nys45::line12, std::nullopt, false},
    {"13.", "ioPartB13", "City of New York tax withheld", &Nys45::line13, std::nullopt, false},
    {"14.", "ioPartB14", "City of Yonkers tax withheld", &Nys45::line14, std::nullopt, false},
    {"15.", "ioPartB15", "Total tax withheld (add lines 12, 13, and 14)", &Nys45::line15, std::nullopt, false},
    {"16.", "ioPartB16", "WT credit from previous quarter's return", &Nys45::line16, NyLine::L16, true},
    {"17.", "ioPartB17", "NYS-1 payments made for quarter", &Nys45::line17, NyLine::L17, true},
    {"18.", "ioPartB18", "Total payments  (add lines 16 and 17)", &Nys45::line18, std::nullopt, false},
    {"19.", "ioPartB19", "Total WT amount due  (line 15 minus line 18)", &Nys45::line19, std::nullopt, false},
    {"20.", "ioPartB20", "Total WT overpaid (line 18 minus line 15)", &Nys45::line20, std::nullopt, false},
    {"21.", "ioPartB21", "Total payment due (add lines 9 and 19)", &Nys45::line21, std::nullopt, false},
};

const QString kInstructions = QStringLiteral(
    "1.  Choose the quarter and click \"Calculate\".\n"
    "2.  Review and adjust Parts A and B, the employees of Part C, the paid preparer and Part E.\n"
    "3.  Up to five employees print on the NYS-45-MN itself; with more, print the NYS-45-ATT-MN as well.");

// Used for the lines, the totals and the grid alike, so an amount looks the same wherever it is
// shown.
QString money(Money m) { return ui::moneyText(m, 2); }

}  // namespace

// The order is fixed by the lookups by name: build creates the tab widget, label and progress bar
// that the next lines fetch, and buildTabs must finish before connectHandlers looks up the buttons
// and fields.
NyWindow::NyWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("NY"), parent), values_(values) {
    setWindowTitle(kTitle);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    QMenu* print = ui::addMenu(menuBar(), s("mnuPrint"), s("Print"));
    // Form images are the starting choice. printOf asks this item alone, so the data-only item
    // matters just as its counterpart.
    formOption_ = ui::addMenuItem(print, s("PrtFormOption"), s("Print over the form images"), true, true);
    dataOption_ = ui::addMenuItem(print, s("PrtDataOption"), s("Print the data only"), true, false);
    build(stateWindowControls(s("NYTabs")));
    tabs_ = control<QTabWidget>(s("NYTabs"));
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

// The page order is relied on elsewhere: index 0 is where loading and recalculating return to, and
// index 3, Part C, is where compute goes when there are no employees.
void NyWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabPartA"), s("Part A - Unemployment Insurance (UI) Information"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabPartB"), s("Part B - Withholding Tax (WT) Information"));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabPartC"), s("Part C - Employee Wage and Withholding Information"));
    QWidget* p4 = ui::addTabPage(tabs_, s("tabPreparer"), s("Paid Preparer Information"));
    QWidget* p5 = ui::addTabPage(tabs_, s("tabPartE"), s("Part E - Change of Business Information"));
    const ProgramValues& v = programValues();

    ui::buildControls(p0,
                      {label(s("lblInstructions"), kInstructions, {4440, 180, 5500, 1500}),
                       label(s("lblNYUIID1"), s("UI Employer"), {4440, 1860, 2000, 255}),
                       label(s("lblNYUIID2"), s("Registration Number"), {4440, 2100, 2000, 255}),
                       edit(s("ioNYUIID"), {6540, 1950, 1800, 315}, DisplayMask::text(12)),
                       label(s("lblNYWHID1"), s("Withholding"), {4440, 2580, 2000, 255}),
                       label(s("lblNYWHID2"), s("Identification Number"), {4440, 2820, 2000, 255}),
                       edit(s("ioNYWHID"), {6540, 2670, 1800, 315}, DisplayMask::text(16)),
                       {s("cmdPrintNY45"), ControlKind::Button, s("Print NYS-45-MN"), {4440, 3480, 2400, 375}},
                       {s("cmdPrintNY45ATT"), ControlKind::Button, s("Print NYS-45-ATT-MN"), {7080, 3480, 2400, 375}}},
                      controls());
    // The frame's reset button carries the caption "Calculate" here; its resetClicked signal
    // starts recalculate.
    period::QuarterFrameOptions q;
    q.at = {240, 180, 3975, 2460};
    q.resetCaption = s("Calculate");
    q.texts = period::stateDateTexts(v);
    quarter_ = new period::QuarterFrame(p0, controls(), q, v);

    buildPartAB(p1, p2);

    ui::buildControls(p3,
                      {{s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 3900}},
                       label(s("lblTOTC"), s("Total (c) QTD gross wages "), {240, 4140, 3000, 255}),
                       edit(s("ioTOTC"), {3300, 4095, 1800, 315}, DisplayMask::money(13, 2), {}, ui::Align::Right),
                       label(s("lblTOTD"), s("Total (d) YTD gross wages"), {240, 4500, 3000, 255}),
                       edit(s("ioTOTD"), {3300, 4455, 1800, 315}, DisplayMask::money(13, 2), {}, ui::Align::Right),
                       label(s("lblTOTE"), s("Total (e) YTD tax withheld"), {240, 4860, 3000, 255}),
                       edit(s("ioTOTE"), {3300, 4815, 1800, 315}, DisplayMask::money(13, 2), {}, ui::Align::Right),
                       {s("btnOriginal"), ControlKind::Option, s("Original     - or- "), {5400, 4140, 1900, 285}},
                       {s("btnAmended"), ControlKind::Option, s("Amended Return"), {7400, 4140, 1900, 285}},
                       check(s("cbOtherOnly"), s("B.  Check if other wages only are reported on attachment . . . . :"),
                             {5400, 4560, 4500, 285})},
                      controls());
    // These totals come from the computation and takeLines does not read them, so they are closed
    // to typing.
    for (const char* total : {"ioTOTC", "ioTOTD", "ioTOTE"}) control<ui::MaskedEdit>(s(total))->setReadOnly(true);
    // One of the pair has to be chosen from the start, because takeLines reads only this button
    // and takes its being off to mean an amended return.
    control<QRadioButton>(s("btnOriginal"))->setChecked(true);
    grid_ = control<ui::Grid>(s("sfEEC"));
    // The eight columns must keep the order in which compute passes the cells to addRow; the cells
    // are matched by position, not by name.
    grid_->setColumns({{s("sfEEC_SSN"), 11, s("(a) SSN")},
                       {s("sfEEC_LN"), 20, s("(b) Last Name")},
                       {s("sfEEC_FN"), 15, s("First")},
                       {s("sfEEC_MN"), 6, s("Middle init")},
                       {s("sfEEC_C"), 13, s("(c) QTD UI Wages")},
                       {s("sfEEC_D"), 13, s("(d) YTD Gross Wages")},
                       {s("sfEEC_E"), 13, s("(e) YTD tax withheld")},
                       {s("EENO"), 5, s("EENO")}});

    buildPreparerAndPartE(p4, p5);
}

// Collects the specifications for both tabs in two lists first, since the amount lines are
// generated from tables and mixed with single controls. Read-only flags follow at the end, once
// the fields exist.
void NyWindow::buildPartAB(QWidget* a, QWidget* b) {
    std::vector<ControlSpec> ta{
        label(s("lblMonths"), s("No. of employees in pay that include the 12th day of the month: "), {240, 120, 5400, 255}),
        check(s("cbHB"), s("If dependent health insurance benefits are available to any employee, check box . :"),
              {240, 4800, 6600, 285}),
        check(s("cbSeasonal"), s("Check if you are a seasonal employer"), {240, 5160, 6600, 285}),
        check(s("cbPartA11"), s("Apply to outstanding liabilites and/or refund"), {720, 4440, 6000, 285}),
    };
    // Creates ioMonth1 to ioMonth3 at 5700, 6540 and 7380, each limited to three digits. showLines
    // builds the same names from the month index.
    for (int m = 0; m < 3; ++m)
        ta.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {5700 + 840 * m, 75, 720, 315}, DisplayMask::digits(3),
                          {}, ui::Align::Right));
    auto lines = [](std::vector<ControlSpec>& t, std::span<const LineField> fields, int y) {
        for (const LineField& l : fields) {
            // "ioPartA06" yields the label names "lblNoPartA06" and "lblPartA06", so names stay
            // unique as long as the field names are.
            const QString f = s(l.field);
            t.push_back(label(QStringLiteral("lblNo") + f.mid(2), s(l.number), {240, y, 420, 255}));
            t.push_back(label(QStringLiteral("lbl") + f.mid(2), s(l.caption) + kDots, {720, y, 6300, 255}));
            t.push_back(edit(f, {7440, y - 45, 1800, 315}, DisplayMask::money(13, 2), {}, ui::Align::Right));
            y += 375;
        }
    };
    lines(ta, kPartA, 540);
    ta.push_back(edit(s("ioPartA04Rate"), {5400, 540 + 3 * 375 - 45, 960, 315}, DisplayMask::rate(7, 5), {},
                      ui::Align::Right));
    ui::buildControls(a, ta, controls());

    std::vector<ControlSpec> tb{
        check(s("cbPartB20a"), s("Apply to outstanding liabilites and/or refund"), {720, 3510, 4200, 285}),
        check(s("cbPartB20b"), s("Credit to next quarter withholding tax"), {5040, 3510, 4200, 285}),
        label(s("lblCName"), s("Signer's name"), {240, 4440, 1500, 255}),
        edit(s("ioCName"), {1800, 4395, 3000, 315}, DisplayMask::text(20)),
        label(s("lblCTitle"), s("Title"), {5040, 4440, 900, 255}),
        edit(s("ioCTitle"), {6000, 4395, 3000, 315}, DisplayMask::text(20)),
        label(s("lblCPhone"), s("Telephone No. "), {240, 4860, 1500, 255}),
        edit(s("ioCPhone"), {1800, 4815, 1800, 315}, DisplayMask::phone()),
        label(s("lblSigDate"), s("Signature Date"), {5040, 4860, 1500, 255}),
        edit(s("ioSigDate"), {6600, 4815, 1200, 315}, DisplayMask::text(8)),
    };
    lines(tb, std::span<const LineField>(kPartB).first(9), 120);
    // Line 21 below the boxes of 20a and 20b.
    lines(tb, std::span<const LineField>(kPartB).last(1), 3900);
    ui::buildControls(b, tb, controls());
    // Looping over the two addresses compiles only while both tables have the same length, now ten
    // entries each, because the array size is part of the pointer type. A line added to one table
    // alone would break this loop and the others like it.
    for (const auto* part : {&kPartA, &kPartB})
        for (const LineField& l : *part) control<ui::MaskedEdit>(s(l.field))->setReadOnly(!l.typed);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setReadOnly(true);
}

// The controls inside a group name it as their parent, and the group stands ahead of them in the
// list. framel24yes is itself inside framel24, so the buyer's fields are two levels deep and
// positioned from the inner frame.
void NyWindow::buildPreparerAndPartE(QWidget* prep, QWidget* e) {
    const QString pf = s("framePPrep"), ps = s("framePayroll");
    std::vector<ControlSpec> tp{
        {pf, ControlKind::Group, s("Paid Preparer's information "), {240, 120, 6000, 3660}},
        label(s("lblPPFirm"), s("Firm's name"), {120, 300, 1500, 255}, pf),
        edit(s("ioPPFirm"), {1680, 255, 4200, 315}, DisplayMask::text(40), pf),
        label(s("lblPPDate"), s("Date"), {120, 660, 1500, 255}, pf),
        edit(s("ioPPDate"), {1680, 615, 1200, 315}, DisplayMask::text(8), pf),
        label(s("lblPPStreet"), s("Street"), {120, 1020, 1500, 255}, pf),
        edit(s("ioPPStreet"), {1680, 975, 4200, 315}, DisplayMask::text(40), pf),
        label(s("lblPPCitySt"), s("City and state"), {120, 1380, 1500, 255}, pf),
        edit(s("ioPPCitySt"), {1680, 1335, 3000, 315}, DisplayMask::text(30), pf),
        label(s("lblPPZip"), s("ZIP"), {4800, 1380, 400, 255}, pf),
        edit(s("ioPPZip"), {5220, 1335, 660, 315}, DisplayMask::text(5), pf),
        label(s("lblPPPhone"), s("Phone"), {120, 1740, 1500, 255}, pf),
        edit(s("ioPPPhone"), {1680, 1695, 1800, 315}, DisplayMask::phone(), pf),
        label(s("lblPPEIN"), s("EIN"), {120, 2100, 1500, 255}, pf),
        edit(s("ioPPEIN"), {1680, 2055, 1500, 315}, DisplayMask::ein(), pf),
        label(s("lblPPSSN"), s("SSN/PTIN"), {3300, 2100, 1000, 255}, pf),
        edit(s("ioPPSSN"), {4320, 2055, 1500, 315}, DisplayMask::text(11), pf),
        check(s("cbPPSelf"), s("Check if you are self employed"), {120, 2460, 4000, 285}, pf),
        {s("cmdPPSet"), ControlKind::Button, s("Set/Reset"), {4380, 2430, 1500, 375}, pf},
        check(s("cbPPYN"), s("Check if you want the paid preparer's information to print."), {120, 3000, 5700, 285}, pf),
        {ps, ControlKind::Group, s("Payroll service information"), {240, 3960, 6000, 1200}},
        label(s("lblPSName"), s("Name"), {120, 330, 1500, 255}, ps),
        edit(s("ioPSName"), {1680, 285, 4200, 315}, DisplayMask::text(40), ps),
        label(s("lblPSEIN"), s("EIN"), {120, 720, 1500, 255}, ps),
        edit(s("ioPSEIN"), {1680, 675, 1500, 315}, DisplayMask::ein(), ps),
    };
    ui::buildControls(prep, tp, controls());

    const QString f22 = s("framel22"), f23 = s("framel23"), f24 = s("framel24"), f24y = s("framel24yes");
    std::vector<ControlSpec> te{
        {f22, ControlKind::Group, s("Line 22. This line not in use for this quarter."), {120, 60, 6000, 3360}},
        check(s("cbl22print"), s("Check if you want line 22 tro print. Enter/Change information below."),
              {120, 270, 5800, 285}, f22),
        check(s("cbl22pp"),
              s("Check if you want your paid preparer's address to print on line 22 instead of what is shown below.."),
              {120, 570, 5800, 285}, f22),
        check(s("cbl22co"), s("c/o"), {120, 900, 800, 285}, f22),
        check(s("cbl22attn"), s("attn"), {960, 900, 800, 285}, f22),
        label(s("lbll22name"), s("Firm's name"), {120, 1260, 1300, 255}, f22),
        edit(s("l22name"), {1440, 1215, 4400, 315}, DisplayMask::text(30), f22),
        edit(s("l22name2"), {1440, 1575, 4400, 315}, DisplayMask::text(30), f22),
        label(s("lbll22street"), s("Number/Street"), {120, 1980, 1300, 255}, f22),
        edit(s("l22street"), {1440, 1935, 4400, 315}, DisplayMask::text(40), f22),
        label(s("lbll22city"), s("City, St"), {120, 2340, 1300, 255}, f22),
        edit(s("l22city"), {1440, 2295, 2800, 315}, DisplayMask::text(25), f22),
        edit(s("l22state"), {4320, 2295, 480, 315}, DisplayMask::text(2), f22),
        label(s("lbll22zip"), s("ZIP"), {120, 2700, 1300, 255}, f22),
        edit(s("l22zip"), {1440, 2655, 1200, 315}, DisplayMask::text(10), f22),
        {f23, ControlKind::Group, s("Line 23. If you permanently ceased paying wages"), {6240, 60, 3840, 1140}},
        label(s("lbll23date"), s("Enter date of final payroll (MMDDYY) . . . :"), {120, 330, 3600, 255}, f23),
        edit(s("l23date"), {120, 660, 1080, 315}, DisplayMask::text(8), f23),
        {f24, ControlKind::Group, s("Line 24. Did you sell or transfer your business? "), {120, 3480, 9960, 2340}},
        {s("l24cbyes"), ControlKind::Option, s("Yes"), {120, 300, 800, 285}, f24},
        {s("l24cbno"), ControlKind::Option, s("No"), {960, 300, 800, 285}, f24},
        {f24y, ControlKind::Group, s("If 'Yes'"), {1920, 180, 7920, 2040}, f24},
        check(s("l24cbwhole"), s("In whole?"), {120, 270, 1400, 285}, f24y),
        check(s("l24cbpart"), s("In Part?"), {1560, 270, 1400, 285}, f24y),
        label(s("lblL24cbyDate"), s("Transfer date . : "), {3120, 300, 1400, 255}, f24y),
        edit(s("L24cbyDate"), {4560, 255, 1080, 315}, DisplayMask::text(8), f24y),
        label(s("lbll24cbyFName"), s("Legal name"), {120, 720, 1300, 255}, f24y),
        edit(s("l24cbyFName"), {1440, 675, 4200, 315}, DisplayMask::text(40), f24y),
        label(s("lbll24cbyEIN"), s("Firm's EIN"), {5760, 720, 1000, 255}, f24y),
        edit(s("l24cbyEIN"), {6780, 675, 1080, 315}, DisplayMask::ein(), f24y),
        label(s("lbll24cbyFAddr"), s("Address"), {120, 1140, 1300, 255}, f24y),
        edit(s("l24cbyFAddr"), {1440, 1095, 6400, 315}, DisplayMask::text(60), f24y),
    };
    ui::buildControls(e, te, controls());
    // Sets a definite answer before the handlers are connected; partEChanged, called at the end of
    // connectHandlers, then hides the details for "Yes".
    control<QRadioButton>(s("l24cbno"))->setChecked(true);
    // Receives a function that opens the database rather than an open one, so nothing is opened
    // while the window is being built.
    prepFrames_ = new returns::PrepFrames(this, 5400, 600, [] { return data::Database::open(period::databaseFile()); });
}

// Connects the controls by name and so needs all tabs built. Passing this as context ends the
// connections when the window is destroyed.
void NyWindow::connectHandlers() {
    auto onClick = [this](const char* name, auto handler) {
        connect(control<QPushButton>(s(name)), &QPushButton::clicked, this, handler);
    };
    onClick("cmdCancel", [this] { closeWindow(); });
    onClick("cmdPrintNY45", [this] { printNys45(); });
    onClick("cmdPrintNY45ATT", [this] { printAttachment(); });
    onClick("cmdPPSet", [this] { prepFrames_->showPreparer(); });
    // After the preparer has been saved, the tab is filled again from the program's values,
    // replacing what its fields showed.
    connect(prepFrames_, &returns::PrepFrames::preparerSaved, this, [this] { showPreparer(); });
    // Both items are passed along with the chosen one, so marking one clears the other and a click
    // on the marked item does not leave the pair unmarked.
    connect(formOption_, &QAction::triggered, this, [this] { ui::markOnly(formOption_, {formOption_, dataOption_}); });
    connect(dataOption_, &QAction::triggered, this, [this] { ui::markOnly(dataOption_, {formOption_, dataOption_}); });
    connect(quarter_, &period::QuarterFrame::resetClicked, this, &NyWindow::recalculate);
    // A different sequence needs the employees read again, so this goes through the whole
    // calculation rather than sorting the grid.
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const auto* part : {&kPartA, &kPartB}) {
        for (const LineField& l : *part) {
            if (!l.left) continue;
            const NyLine line = *l.left;
            // editingFinished comes on Return or loss of focus, not on each key, so half-typed
            // amounts are not taken. It is not sent by setText either, which keeps the showLines
            // call in leaveLine from starting this again.
            connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this,
                    [this, line] { leaveLine(line); });
        }
    }
    // toggled also fires when code changes a button, so the frames follow the state however it was
    // set. QAbstractButton is the common base that lets check boxes and radio buttons share one
    // loop.
    for (const char* box : {"cbl22print", "l24cbyes", "l24cbno"})
        connect(control<QAbstractButton>(s(box)), &QAbstractButton::toggled, this, [this] { partEChanged(); });
    // clicked, unlike toggled, comes only from a user's action, so the warning cannot appear
    // because code set the box.
    connect(control<QCheckBox>(s("cbl22pp")), &QCheckBox::clicked, this, &NyWindow::preparerAddressClicked);
    partEChanged();
}

// Shows the controls that apply to the current answers and hides the others. Hiding does not clear
// them, so entries are back when the answer is switched again.
void NyWindow::partEChanged() {
    const bool line22 = control<QCheckBox>(s("cbl22print"))->isChecked();
    auto* pp = control<QCheckBox>(s("cbl22pp"));
    pp->setVisible(line22);
    pp->setEnabled(line22);
    const bool yes = control<QRadioButton>(s("l24cbyes"))->isChecked();
    auto* frame = control<QGroupBox>(s("framel24yes"));
    frame->setVisible(yes);
    frame->setEnabled(yes);
}

// Only warns, and only when the box is turned on with no firm name shown; the box stays as
// clicked.
void NyWindow::preparerAddressClicked(bool on) {
    if (on && control<ui::MaskedEdit>(s("ioPPFirm"))->text().trimmed().isEmpty())
        ui::message(QStringLiteral("Warning - Paid Preparer information is empty!"), QStringLiteral("NYS-45-MN"),
                    MsgStyle::Warning, this);
}

// Reads the database first and touches the fields afterwards, so a failed read or an unknown
// employer ends with a message and closed tabs instead of a half-filled form. Every way out ends
// the calculating display.
void NyWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(kTitle);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    try {
        data::Database db = data::Database::open(period::databaseFile());
        employer_ = readStateEmployer(db, rno);
        if (employer_) {
            // The preparer tab works on the PrepID row as the federal forms do.
            if (const auto prep = returns::readOrStartPrepId(db, returns::StarterRow::Preparer, returns::readStarterPrep()))
                returns::setProgramPreparer(programValues(), returns::preparerOf(*prep));
            else
                ui::message(QStringLiteral(" Database table missing for Preparer ID"),
                            QStringLiteral("Feneral Forms Select"), MsgStyle::Warning, this);
            // Kept in form_ for the moment, as the rest of the form can be started only after the
            // reads have succeeded.
            if (const auto row = db.selectOne(QStringLiteral("SELECT SNAME FROM ER WHERE RNO = ?;"), {rno}, s("ER")))
                form_.signerName = row->text(s("SNAME"));
        }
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
        return;
    }
    period::showHeading(controls(), {employer_->n1, values_->taxingState.trimmed(),
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    // nyStart replaces the whole form, so the signer name read above is set aside and put back;
    // without this it would be lost.
    const QString signer = form_.signerName;
    form_ = nyStart(*employer_);
    form_.signerName = signer;
    control<ui::MaskedEdit>(s("l22name"))->setText(employer_->n1.trimmed());
    control<ui::MaskedEdit>(s("l22street"))->setText(employer_->str.trimmed());
    control<ui::MaskedEdit>(s("l22city"))->setText(employer_->city.trimmed());
    control<ui::MaskedEdit>(s("l22state"))->setText(employer_->state.trimmed());
    control<ui::MaskedEdit>(s("l22zip"))->setText(employer_->zip);
    showPreparer();
    const returns::PreparerInfo pp = returns::programPreparer(programValues());
    // Checked in advance only for a preparer that is not the sample and has a name or a firm name;
    // one of the two is enough.
    control<QCheckBox>(s("cbPPYN"))->setChecked(!returns::isSamplePreparer(pp) &&
                                                !(pp.name.isEmpty() && pp.firmName.isEmpty()));
    // Must come before compute, which begins with takeLines: with the fields still blank, that
    // would overwrite the IDs and signer just loaded into form_.
    showLines();
    tabs_->setCurrentIndex(0);
    // Computes at once when the frame's dates pass its check; otherwise the window opens with the
    // starting figures.
    if (auto p = quarter_->checkDates(this)) compute({quarter_->quarter(), p->from, p->to});
    // compute ends the display itself, but it does not run when the dates fail, so it is ended
    // here as well.
    calculating_->end();
}

// Runs at load and again after the preparer is saved. City and state share one field: "Albany" and
// "NY" give "Albany, NY", and a blank state leaves the city without a comma. The phone and EIN go
// in through setValue because their fields have a mask. The preparer's date is not touched.
void NyWindow::showPreparer() {
    const returns::PreparerInfo p = returns::programPreparer(programValues());
    control<ui::MaskedEdit>(s("ioPPFirm"))->setText(p.firmName);
    control<ui::MaskedEdit>(s("ioPPStreet"))->setText(p.street);
    QString cityState = p.city.trimmed();
    if (!p.state.trimmed().isEmpty()) cityState += QStringLiteral(", ") + p.state.trimmed();
    control<ui::MaskedEdit>(s("ioPPCitySt"))->setText(cityState);
    control<ui::MaskedEdit>(s("ioPPZip"))->setText(p.zip);
    control<ui::MaskedEdit>(s("ioPPPhone"))->setValue(p.phone);
    control<ui::MaskedEdit>(s("ioPPEIN"))->setValue(p.ein);
    control<ui::MaskedEdit>(s("ioPPSSN"))->setText(p.ssnOrPtin);
    control<QCheckBox>(s("cbPPSelf"))->setChecked(p.selfEmployed);
}

// Does nothing when load found no employer. A quarter that fails the check leaves the present
// figures as they are.
void NyWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*quarter_, newYorkDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

// Reads the employees, computes the quarter and shows the result. Each early return has to end the
// display started here, or the progress bar would stay up. The employer must be loaded, as
// employer_ is dereferenced without a test; both callers see to that.
void NyWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), newYorkDescription(), this);
    if (!input) {
        calculating_->end();
        return;
    }
    // With nobody to report, the computation is skipped and the empty grid of Part C is brought
    // forward.
    if (input->employees.empty()) {
        calculating_->end();
        grid_->clearRows();
        tabs_->setCurrentIndex(3);
        return;
    }
    // Saves what was typed, such as the IDs and signer, before showLines writes form_ back over
    // the same fields.
    takeLines();
    computation_ = computeQuarter(newYorkDescription(), *employer_, values_->employerType.text(), *input, range,
                                  programValues(), [this] { calculating_->step(); });
    // Remembered separately because the quarter frame can be changed without calculating; printing
    // must name the quarter that the figures belong to.
    computedQuarter_ = range.quarter;
    // Derived from the fresh computation and needed by the next call, so these three steps cannot
    // change places.
    employees_ = nyEmployees(computation_, range.quarter);
    applyNyComputation(form_, computation_, employees_, *employer_);
    showLines();
    grid_->clearRows();
    // Fills the cells in the order of the columns set in buildTabs. The last name is cut to its
    // column's 20 characters, and employee number 7 shows as "0007".
    for (const NyEmployee& e : employees_)
        grid_->addRow({period::ssnText(e.ssn), e.last.left(20), e.first, e.middleInitial, money(e.c), money(e.d),
                       money(e.e), zeroPad(e.eeno, 4)});
    calculating_->end();
}

// Writes form_ to the controls, computed and typed lines alike, and so overwrites text not yet
// taken. The seasonal, health benefit, original and other-wages choices and the signature date are
// not written; their controls keep their own state.
void NyWindow::showLines() {
    for (const auto* part : {&kPartA, &kPartB})
        for (const LineField& l : *part) control<ui::MaskedEdit>(s(l.field))->setText(money(form_.*(l.line)));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(form_.rate, 5));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(form_.months[m]));
    auto* box11 = control<QCheckBox>(s("cbPartA11"));
    box11->setChecked(form_.line11);
    box11->setEnabled(form_.line11);
    control<QCheckBox>(s("cbPartB20a"))->setChecked(form_.line20a);
    control<QCheckBox>(s("cbPartB20b"))->setChecked(form_.line20b);
    control<ui::MaskedEdit>(s("ioTOTC"))->setText(money(form_.totalC));
    control<ui::MaskedEdit>(s("ioTOTD"))->setText(money(form_.totalD));
    control<ui::MaskedEdit>(s("ioTOTE"))->setText(money(form_.totalE));
    control<ui::MaskedEdit>(s("ioNYUIID"))->setText(form_.uiId);
    control<ui::MaskedEdit>(s("ioNYWHID"))->setText(form_.whId);
    control<ui::MaskedEdit>(s("ioCName"))->setText(form_.signerName.trimmed());
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(form_.signerTitle.trimmed());
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(form_.phone);
}

// Reads back the entries the user can make; the computed lines are skipped so that their displayed
// text never becomes a source of figures.
void NyWindow::takeLines() {
    for (const auto* part : {&kPartA, &kPartB}) {
        for (const LineField& l : *part) {
            if (!l.typed) continue;
            auto* e = control<ui::MaskedEdit>(s(l.field));
            // Text that is not an amount is replaced by the last good value, so field and form_
            // agree afterwards. Halves round away from zero: 12.345 is kept as 12.35 and -12.345
            // as -12.35.
            if (auto m = ui::moneyOfText(e->text())) form_.*(l.line) = m->roundedHalfAwayFromZero(2);
            else e->setText(money(form_.*(l.line)));
        }
    }
    form_.uiId = control<ui::MaskedEdit>(s("ioNYUIID"))->text().trimmed();
    form_.whId = control<ui::MaskedEdit>(s("ioNYWHID"))->text().trimmed();
    form_.healthBenefits = control<QCheckBox>(s("cbHB"))->isChecked();
    form_.seasonal = control<QCheckBox>(s("cbSeasonal"))->isChecked();
    form_.signerName = control<ui::MaskedEdit>(s("ioCName"))->text();
    form_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    form_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    form_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    form_.original = control<QRadioButton>(s("btnOriginal"))->isChecked();
    form_.otherOnly = control<QCheckBox>(s("cbOtherOnly"))->isChecked();
}

// The new amount exists only in the field until takeLines has run, so taking comes first; showing
// comes last to display the recomputed lines.
void NyWindow::leaveLine(NyLine line) {
    takeLines();
    leaveNyLine(form_, line);
    showLines();
}

// Built from form_ and employees_, not from the controls, so text typed since the last takeLines
// is not included.
returns::JsonObject NyWindow::json() const { return nyJson(form_, employees_); }

// These entries have no place in form_; they live in the controls and are gathered anew for each
// print.
NyPage2 NyWindow::page2() const {
    auto text = [this](const char* name) { return control<ui::MaskedEdit>(s(name))->text(); };
    auto on = [this](const char* name) { return control<QAbstractButton>(s(name))->isChecked(); };
    NyPage2 p;
    p.line22 = on("cbl22print");
    p.line22Preparer = p.line22 && on("cbl22pp");
    p.careOf = on("cbl22co");
    p.attention = on("cbl22attn");
    p.name = text("l22name");
    p.name2 = text("l22name2");
    p.street = text("l22street");
    p.city = text("l22city");
    p.state = text("l22state");
    p.zip = text("l22zip");
    p.line23Date = text("l23date");
    p.line24Yes = on("l24cbyes");
    p.inWhole = on("l24cbwhole");
    p.inPart = on("l24cbpart");
    p.transferDate = text("L24cbyDate");
    p.legalName = text("l24cbyFName");
    p.firmEin = control<ui::MaskedEdit>(s("l24cbyEIN"))->value();
    p.address = text("l24cbyFAddr");
    p.printPreparer = on("cbPPYN");
    // Firm, address and numbers come from the program's values, while the self-employed mark, the
    // date and the city line are taken from the tab.
    p.preparer = returns::programPreparer(programValues());
    p.preparer.selfEmployed = on("cbPPSelf");
    p.preparerDate = text("ioPPDate");
    p.preparerCityState = text("ioPPCitySt");
    // A number that is not a PTIN is handled as a social security number.
    p.showSsn = !returns::isPtin(p.preparer.ssnOrPtin);
    p.payrollName = text("ioPSName");
    p.payrollEin = control<ui::MaskedEdit>(s("ioPSEIN"))->value();
    return p;
}

// Stores addresses, not copies: p2 belongs to the caller and must live until the document is
// composed, and form_ and employees_ must not change before then. employer_ must hold a value,
// which both print methods check first.
NyPrint NyWindow::printOf(const NyPage2& p2) const {
    NyPrint p;
    p.form = &form_;
    p.employees = &employees_;
    p.employer = &*employer_;
    p.page2 = &p2;
    p.values = &programValues();
    p.quarter = computedQuarter_;
    p.formImages = formOption_->isChecked();
    return p;
}

// Takes the fields first so that an edit just made is printed. composeNys45 may return nothing, in
// which case the refusal message appears instead of a preview.
void NyWindow::printNys45() {
    if (!employer_) return;
    takeLines();
    const NyPage2 p2 = page2();
    ui::BusyPointer busy;
    calculating_->showText();
    const auto doc = composeNys45(printOf(p2));
    // Ended before the result is examined, so the display is gone on both paths and does not
    // remain behind the message or preview.
    calculating_->end();
    if (!doc) {
        ui::message(nyRateRefusal(), this);
        return;
    }
    period::previewDocument(*doc, this);
}

// Works like printNys45, except that composeNys45Att returns a document outright, so there is no
// refusal to handle.
void NyWindow::printAttachment() {
    if (!employer_) return;
    takeLines();
    const NyPage2 p2 = page2();
    ui::BusyPointer busy;
    calculating_->showText();
    const printing::Document doc = composeNys45Att(printOf(p2));
    calculating_->end();
    period::previewDocument(doc, this);
}

// Registers the class under "NY", the same name the constructor gives its base.
// EmployerReportValues is named because it is the type the constructor takes.
void registerNyWindow() { ui::registerWindowClass<NyWindow, employers::EmployerReportValues>(QStringLiteral("NY")); }

}  // namespace ovaft::state
