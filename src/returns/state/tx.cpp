/*
 * Runs the Texas report window: it lays out four tabs, moves the report's fields between the
 * controls and c3_, and hands the result to the form composers or the wage file dialog. c3_ is the
 * shared state: showLines writes it to the screen, takeLines reads the screen back, and leaving an
 * amount field recomputes the dependent lines in it. The C-3, voucher and wage file actions call
 * takeLines first, so that what was typed last reaches the output. Controls are found by name, so
 * a name used in buildTabs must match the one used in the other methods.
 */
#include "returns/state/tx.h"

#include "returns/period/quarters.h"
#include "returns/state/statecontrols.h"
#include "returns/state/statewindowparts.h"
#include "returns/state/wagefile/wagefilesources.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace ovaft::state {

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

// The C-3 amount fields, their lines and what leaving them recomputes.
struct LineField {
    // The control's name; buildTabs must have created a masked edit under it before showLines or
    // takeLines runs.
    const char* field;
    // Pointer to the member of TexasC3, applied as c3_.*(l.line), so that one loop can serve all
    // the amounts in both directions.
    Money TexasC3::*line;
    std::optional<TexasLine> left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &TexasC3::line13a, TexasLine::L13a}, {"ioPartA02", &TexasC3::line13b, TexasLine::L13b},
    {"ioPartA03", &TexasC3::line14, TexasLine::L14},   {"ioPartA04", &TexasC3::line15, TexasLine::L15},
    {"ioPartA07", &TexasC3::line16, TexasLine::L16},   {"ioPartA08", &TexasC3::line17, TexasLine::L17},
    {"ioPartA09", &TexasC3::line18, TexasLine::L18},   {"ioPartA10", &TexasC3::line19, std::nullopt},
    {"ioRemitAmt", &TexasC3::remittance, std::nullopt},
};

// Shorthand for the many control names and captions below; the text must be Latin-1, and a null
// pointer gives a null string.
QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// The steps quote tab captions and button texts, so they have to be changed together with the
// captions in the constructor and buildTabs.
const QString kInstructions = QStringLiteral(
    "1.  Choose the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the \"Form C-3\" tab.\n"
    "4.  Review the employees on the \"Form C-4\" tab and print the C-4 from there.\n"
    "5.  Print the C-3 and the payment voucher, or create the wage file, from the last tab.");

}  // namespace

// The captions and the tab names run in parallel, and their order is the page number that
// buildTabs passes to tabPage. The tabs are built in the body, when the base window already
// exists.
TxWindow::TxWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {.unit = s("TX"),
                         .title = s("Texas Forms C3 (03/02) and C4  (05/00) Employer's Quarterly Report and "
                                    "Continuation Sheet"),
                         .tabsName = s("TXTabs"),
                         .tabCaptions = {s("Instructions "), s("Form C-3   Employer's Quarterly Report"),
                                         s("Form C-4 Continuation "),
                                         s("Form C-3  Print/Prep TWCWAGES Magnetic Media file")},
                         .tabNames = {s("tabInstructions"), s("tabC3"), s("tabC4"), s("tabPrint")},
                         .takeLinesFirst = false},
                        parent) {
    buildTabs();
}

// Each page is described as a list of specs and then turned into controls. The lookups, the
// finishTabs call and the signal connections depend on those controls, so they come after the
// buildControls call of the page concerned.
void TxWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    QWidget* p3 = tabPage(3);

    // Tab 0: instructions, the quarter, items 1, 2, 9, 11 and 12.
    std::vector<ControlSpec> a{
        label(s("lblInstructions"), kInstructions, {240, 180, 5500, 2220}, {}),
        label(s("lblItem1"), s(" 1.*"), {240, 2820, 420, 255}, {}),
        label(s("lblTXUIID"), s("TWC Account #  [State UIC acct #]"), {720, 2820, 3000, 255}, {}),
        edit(s("ioTXUIID"), {3840, 2775, 1500, 315}, {}, DisplayMask::digits(9)),
        label(s("lblItem2"), s(" 2."), {240, 3300, 420, 255}, {}),
        label(s("lblCC"), s("Select your County Code"), {720, 3300, 3000, 255}, {}),
        {s("cbCC"), ControlKind::Combo, QString(), {3840, 3255, 3000, 315}},
        label(s("lblItem9"), s(" 9."), {240, 3780, 420, 255}, {}),
        label(s("lblCPhone"), s("Telephone No. "), {720, 3780, 3000, 255}, {}),
        edit(s("ioCPhone"), {3840, 3735, 1800, 315}, {}, DisplayMask::phone()),
        label(s("lblItem11"), s("11.*"), {240, 4260, 420, 255}, {}),
        label(s("lblCM"), s("Select County Code of Most Employees"), {720, 4260, 3000, 255}, {}),
        {s("cbCM"), ControlKind::Combo, QString(), {3840, 4215, 3000, 315}},
        label(s("lblItem12"), s("12.*"), {240, 4740, 420, 255}, {}),
        label(s("lblPartA12"),
              s("If you have employees in more than one county in Texas, enter the number of how many are outside "
                "the county shown in item 11 . . . . . . . . . . . . . . . . : "),
              {720, 4740, 7740, 480}, {}),
        edit(s("ioPartA12"), {8580, 4740, 600, 315}, {}, DisplayMask::digits(3)),
        label(s("lblRequired"), s("* Field is required for electronic filing"), {240, 5460, 4000, 255}, {}),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}, {}),
    };
    // Positions 6 and 12 are cbCC and cbCM in the list above. Inserting or removing a spec before
    // them moves these positions, and the counties would land on another control.
    a[6].items = texasCounties();
    a[12].items = texasCounties();
    ui::buildControls(p0, a, controls());
    addQuarterFrame();
    // A Qt combo box selects its first item once it is filled, which would read as Anderson. Index
    // -1 keeps "none chosen", the same value c3_ starts with.
    for (const char* combo : {"cbCC", "cbCM"}) control<QComboBox>(s(combo))->setCurrentIndex(-1);

    // Tab 1: the C-3 lines.
    std::vector<ControlSpec> b{
        label(s("lblMonths"), s("No. of employees in pay that includes the 12th day of the month: "),
              {240, 180, 5400, 255}, {}),
    };
    // Three label and edit pairs side by side, 1980 apart: the edits start at 1140, 3120 and 5100.
    // Their names count from 1, ioMonth1 to ioMonth3.
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
    for (int m = 0; m < 3; ++m) {
        b.push_back(label(QStringLiteral("lblMonth%1").arg(m + 1), s(months[m]), {240 + 1980 * m, 540, 840, 255}, {}));
        b.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {1140 + 1980 * m, 495, 600, 315}, {},
                         DisplayMask::digits(3), ui::Align::Right));
    }
    // One row of the C-3. A null field means the row has no amount edit, and an empty caption
    // means the loop puts the row's text together itself.
    struct LineLabel {
        const char* number;
        const char* field;
        const char* caption;
    };
    const LineLabel lines[] = {
        {"13a.", "ioPartA01", "Total Gross Wages paid this quarter . . . . . . . . . . . . . . . . . . . . . :"},
        {"13b.", "ioPartA02", ""},
        {"14.", "ioPartA03", "Wages subject to contribution (subtract Line 13b from Line 13a] . . . . :"},
        {"14a.", nullptr, ""},
        {"15.", "ioPartA04", ""},
        {"16.", "ioPartA07", "Interest, if Tax is Past Due . . . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"17.", "ioPartA08", "Penalty, If Report is Past Due . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"18.", "ioPartA09", "Balance Due From Prior Periods (+/-) . . . . . . . . . . . . . . . . . . :"},
        {"19.", "ioPartA10", "Total Due . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . :"},
    };
    int y = 1020;
    for (const LineLabel& l : lines) {
        const QString n = s(l.number);
        // Drops the closing dot for the control name: "13a." gives lblLine13a.
        b.push_back(label(QStringLiteral("lblLine") + n.chopped(1), n, {240, y, 480, 255}, {}));
        if (n == QLatin1String("13b.")) {
            b.push_back(label(s("lblPartA02"), s("Payments this quarter in excess of "), {720, y, 2760, 255}, {}));
            // The wage base stands in the middle of the sentence, so the caption is split around
            // it. It is shown without decimals and disabled: showLines fills it and takeLines does
            // not read it back.
            ControlSpec upl = edit(s("ioPartA04Upl"), {3480, y - 45, 1080, 315}, {}, DisplayMask::money(9, 0),
                                   ui::Align::Right);
            upl.enabled = false;
            b.push_back(upl);
            b.push_back(label(s("lblPartA02b"), s("since January 1 . . . . . . . . . . . . . . :"), {4620, y, 2700, 255}, {}));
        } else if (n == QLatin1String("14a.")) {
            b.push_back({s("btnOtherState"), ControlKind::CheckBox, s("Check if reporting wages to another state"),
                         {720, y, 6000, 255}});
        } else if (n == QLatin1String("15.")) {
            b.push_back(label(s("lblPartA04"), s("Tax Due  ["), {720, y, 780, 255}, {}));
            ControlSpec rate = edit(s("ioPartA04Rate"), {1500, y - 45, 960, 315}, {}, DisplayMask::rate(7, 5),
                                    ui::Align::Right);
            rate.enabled = false;
            b.push_back(rate);
            b.push_back(label(s("lblPartA04b"), s(" * Line 14] . . . . . . . . . . . . . . . . . . . . . . . . . . :"),
                              {2520, y, 4800, 255}, {}));
        } else {
            // Swaps the "io" prefix for "lbl": ioPartA07 gets the label lblPartA07. The row with a
            // null field, 14a, was handled in a branch above and does not get here.
            b.push_back(label(QStringLiteral("lbl") + s(l.field).mid(2), s(l.caption), {720, y, 6600, 255}, {}));
        }
        if (l.field)
            b.push_back(edit(s(l.field), {7440, y - 45, 1800, 315}, {}, DisplayMask::money(13, 2), ui::Align::Right));
        y += 420;
    }
    b.push_back(label(s("lblRemitAmt"), s("Remittance Amount"), {720, y + 120, 3000, 255}, {}));
    b.push_back(edit(s("ioRemitAmt"), {7440, y + 75, 1800, 315}, {}, DisplayMask::money(13, 2), ui::Align::Right));
    b.push_back(button(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}, {}));
    ui::buildControls(p1, b, controls());

    // Tab 2: the employees of the C-4.
    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 4920}},
        label(s("lbl9b"), s("9b."), {240, 5220, 420, 255}, {}),
        label(s("lblUnitNo"), s("Unit number :"), {720, 5220, 1140, 255}, {}),
        edit(s("ioUnitNo"), {1920, 5175, 600, 315}, {}, DisplayMask::digits(3)),
        button(s("cmdPrintC4"), s("Print Texas Employer's Quarterly Continuation Report    FORM C-4"),
               {2760, 5160, 5700, 375}, {}),
        button(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}, {}),
    };
    ui::buildControls(p2, c, controls());

    // Tab 3: the preparer of the printed C-3, the prints and the wage file.
    const QString f = s("framePreparer");
    std::vector<ControlSpec> d{
        {f, ControlKind::Group, s("Preparer Information for Printed Form C-3 "), {240, 180, 6840, 2820}},
        label(s("lblCTitle"), s("Signer's Title . . . . . . . . . :"), {240, 360, 2400, 255}, f),
        edit(s("ioCTitle"), {2700, 315, 3000, 315}, f, DisplayMask::text(20)),
        label(s("lblSigDate"), s("Signature Date . . . . . . . . :"), {240, 780, 2400, 255}, f),
        edit(s("ioSigDate"), {2700, 735, 1200, 315}, f, DisplayMask::text(8)),
        label(s("lblPName"), s("Preparers Name . . . . . . . . :"), {240, 1200, 2400, 255}, f),
        edit(s("ioPName"), {2700, 1155, 3000, 315}, f, DisplayMask::text(25)),
        label(s("lblPPhone"), s("Preparers Phone No. . . . . . :"), {240, 1620, 2400, 255}, f),
        edit(s("ioPPhone"), {2700, 1575, 1800, 315}, f, DisplayMask::phone()),
        button(s("cmdPrintC3"), s("Print Texas Employer's Quarterly Report    FORM C-3"), {240, 2160, 6360, 375}, f),
        button(s("cmdPrintC3V"), s("Print Texas Payment Voucher    FORM C-3V"), {480, 3240, 6360, 375}, {}),
        button(s("cmdTXEftAdd"), s("Create C3 Magnetic Media/Text file "), {480, 3840, 6360, 375}, {}),
        button(s("cmdNext3"), s("Next ->"), {8760, 5460, 1215, 375}, {}),
    };
    ui::buildControls(p3, d, controls());
    // Three of these buttons are on the last tab and the C-4 button is on the third, so this call
    // has to wait until both pages are built.
    finishTabs({control<QPushButton>(s("cmdPrintC3")), control<QPushButton>(s("cmdPrintC3V")),
                control<QPushButton>(s("cmdPrintC4")), control<QPushButton>(s("cmdTXEftAdd"))});
    // Passing this as the context object makes Qt drop the connection when the window is
    // destroyed, so a handler cannot run on a dead window.
    auto onClick = [this](const char* name, auto handler) {
        connect(control<QPushButton>(s(name)), &QPushButton::clicked, this, handler);
    };
    onClick("cmdPrintC3", [this] { printC3(); });
    onClick("cmdPrintC3V", [this] { printC3V(); });
    onClick("cmdPrintC4", [this] { print([this] { return composeTexasC4(printOf()); }); });
    // Does nothing without an employer, which is dereferenced below. The screen is read into c3_
    // before the dialog's values are made from it, and the database path is added afterwards.
    onClick("cmdTXEftAdd", [this] {
        if (!employer_) return;
        takeLines();
        wagefile::WageFileDialogValues v =
            wagefile::texasValues(*employer_, c3_, computation_, computedQuarter_, programValues());
        v.databasePath = period::databaseFile();
        ui::openWindow(QStringLiteral("TXEFT"), &v, this);
    });
    for (const LineField& l : kLineFields) {
        const std::optional<TexasLine> left = l.left;
        onLeave(s(l.field), [this, left] {
            if (left) leaveTexasLine(c3_, *left);
        });
    }
}

// Writes c3_ to the screen. The two county lists, item 12, the 14a box, the signature date and the
// unit number are not written here, so a refresh leaves the user's entries in them as they are.
void TxWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(c3_.*(l.line), 2));
    showMonthCounts(c3_.months);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(c3_.rate, 5));
    // Rounded to whole dollars to suit the edit's mask without decimals; c3_.wageBase itself keeps
    // its full value.
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(c3_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setValue(c3_.account);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(c3_.phone);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(c3_.signerTitle);
    control<ui::MaskedEdit>(s("ioPName"))->setText(c3_.preparerName.trimmed());
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(c3_.preparerPhone);
}

// The reverse of showLines, and wider: it also reads the fields that showLines leaves alone. The
// rate and the wage base are not read, so c3_ keeps the computed ones. Call it before using c3_
// for output.
void TxWindow::takeLines() {
    // The amount already held is passed along with the control, together with two decimals and
    // rounding of halves away from zero.
    for (const LineField& l : kLineFields)
        c3_.*(l.line) =
            takeAmount(control<ui::MaskedEdit>(s(l.field)), c3_.*(l.line), 2, AmountRounding::HalfAwayFromZero);
    takeMonthCounts(c3_.months);
    c3_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->value();
    // The combo was filled from texasCounties() in order, so its index can be stored as it is; -1
    // still means none chosen.
    c3_.county = control<QComboBox>(s("cbCC"))->currentIndex();
    c3_.mostCounty = control<QComboBox>(s("cbCM"))->currentIndex();
    c3_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    c3_.outsideCounty = control<ui::MaskedEdit>(s("ioPartA12"))->value();
    c3_.line14a = control<QCheckBox>(s("btnOtherState"))->isChecked();
    c3_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    c3_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    c3_.preparerName = control<ui::MaskedEdit>(s("ioPName"))->text();
    c3_.preparerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    c3_.unitNumber = control<ui::MaskedEdit>(s("ioUnitNo"))->value();
}

// Gathers pointers to the window's own members, not copies, so the result must not outlive the
// window, and later changes to c3_ show through it. An employer must be present. The values are
// given by position and have to follow the field order of TexasPrint.
TexasPrint TxWindow::printOf() const { return {&c3_, &*employer_, &computation_.rows, computedQuarter_, &programValues()}; }

void TxWindow::printC3() {
    if (!employer_) return;
    // Done before the question and the composing, so the form prints the amounts now on screen.
    takeLines();
    bool withRows = false;
    // Exactly five rows still bring up the question, and so does an empty grid; from six on the
    // form is composed without rows and nothing is asked.
    if (computation_.rows.size() <= 5) {
        withRows = ui::message(QStringLiteral("Because this account has 5 or fewer employees, they can be printed on "
                                              "Form C-3. Do you want them to print on Form C-3? "),
                               QStringLiteral("Print Employees on Texas C-3? "), MsgStyle::YesNo + MsgStyle::Question,
                               this) == MsgResult::Yes;
    }
    // The answer is captured by value, so the composing function does not depend on this method's
    // local variable.
    print([this, withRows] { return composeTexasC3(printOf(), withRows); });
}

// The voucher is quick: no "Calculating ..." while it is composed.
void TxWindow::printC3V() {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    // Composed directly and passed to the preview, where printC3 hands a composing function to
    // print instead.
    const printing::Document doc = composeTexasC3V(printOf());
    period::previewDocument(doc, this);
}

// The key is the same "TX" that the constructor gives as its unit.
void registerTxWindow() { ui::registerWindowClass<TxWindow, employers::EmployerReportValues>(QStringLiteral("TX")); }

}  // namespace ovaft::state
