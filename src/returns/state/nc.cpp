/*
 * Builds the four tabs of the North Carolina window and moves values between their controls and
 * the report. One table ties each amount field to its report member and to the recalculation that
 * leaving it triggers, and showing, taking and the leave handlers all run through that table. The
 * base window supplies the computation, the employer and the tab pages, while the arithmetic and
 * the page composition are left to the North Carolina functions. Controls are found by name, so a
 * name used in a lookup has to match the one given when the tab was built.
 */
#include "returns/state/nc.h"

#include "returns/state/statecontrols.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QRadioButton>

namespace ovaft::state {

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

// Ties one edit field to a report amount through a member pointer, so a single loop can serve
// every amount. An empty left means that leaving the field recalculates nothing.
struct LineField {
    const char* field;
    Money NorthCarolinaReport::*item;
    std::optional<NcItem> left;
};
// The digits in the field names do not follow the item numbers: ioPartA01 holds item 2 and
// ioPartA19 holds item 8. Go by the pairing here when adding or moving an item, since a wrong pair
// would both show and store the amount in the wrong place.
const LineField kLineFields[] = {
    {"ioPartA01", &NorthCarolinaReport::item2, std::nullopt}, {"ioPartA02", &NorthCarolinaReport::item3, NcItem::I3},
    {"ioPartA03", &NorthCarolinaReport::item4, NcItem::I4},   {"ioPartA04", &NorthCarolinaReport::item5, std::nullopt},
    {"ioPartA07", &NorthCarolinaReport::item6, NcItem::I6},   {"ioPartA08", &NorthCarolinaReport::item7, NcItem::I7},
    {"ioPartA19", &NorthCarolinaReport::item8, NcItem::I8},   {"ioPartA10", &NorthCarolinaReport::item9, std::nullopt},
};

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

NcWindow::NcWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {.unit = s("NC"),
                         .title = northCarolinaDescription().caption,
                         .tabsName = s("NCTabs"),
                         .tabCaptions = {s("Instructions "), s("Form NCUI-101    Employer's Quarterly Report"),
                                         s("Form NCUI 101-B Continuation "), s("Print NCUI-101 forms")},
                         .tabNames = {s("tabInstructions"), s("tabNcui101"), s("tabEmployees"), s("tabPrint")},
                         .paddedTabs = false,
                         .refreshEmployer = false,
                         .takeLinesFirst = false},
                        parent) {
    buildTabs();
}

// Each page's controls must be built before control() looks them up, which is why the default
// choice, the connections and the leave handlers come at the end.
void NcWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    QWidget* p3 = tabPage(3);

    std::vector<ControlSpec> a{
        label(s("lblTXUIID"), s("Account Number  [State UIC acct #]"), {240, 2820, 3000, 255}),
        edit(s("ioTXUIID"), {3360, 2775, 1500, 315}, {}, DisplayMask::text(10)),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    addQuarterFrame();

    std::vector<ControlSpec> b{
        label(s("lblItem1"), s(" 1."), {120, 180, 420, 255}),
        label(s("lblMonths"), s("No. of employees in pay that includes the 12th day of the month: "), {540, 180, 5400, 255}),
    };
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
    // Each month lies 1980 units right of the one before, so the edit fields start at 1440, 3420
    // and 5400. The names count from 1, and the mask of three digits limits a count to 999.
    for (int m = 0; m < 3; ++m) {
        b.push_back(label(QStringLiteral("lblMonth%1").arg(m + 1), s(months[m]), {540 + 1980 * m, 540, 840, 255}));
        b.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {1440 + 1980 * m, 495, 600, 315}, {},
                         DisplayMask::digits(3), ui::Align::Right));
    }
    struct LineLabel {
        const char *number, *field, *caption;
    };
    const LineLabel lines[] = {
        {" 2.", "ioPartA01", "Wages paid this quarter subject to the law . . . . . . . . . . . :"},
        {" 3.", "ioPartA02", ""},
        {" 4.", "ioPartA03", "Wages subject to tax (subtract Line 3 from Line 2] . . . . . . :"},
        {" 5.", "ioPartA04", ""},
        {" 6.", "ioPartA07", "Interest, if Tax is Past Due . . . . . . . . . . . . . . . . . . :"},
        {" 7.", "ioPartA08", "Penalty, If Report is Past Due . . . . . . . . . . . . . . . . :"},
        {" 8.", "ioPartA19", "Penalty, If payment is Past Due . . . . . . . . . . . . . . . :"},
        {" 9.", "ioPartA10", "Amount of remittance . . . . . . . . . . . . . . . . . . . . . . :"},
    };
    // Rows are 420 units apart, so the eight lines run from 1020 down to 3960. Their order on the
    // tab is simply the order of the table.
    int y = 1020;
    for (const LineLabel& l : lines) {
        const QString n = s(l.number);
        // Trimming " 2." and cutting off the full stop leaves "2", which gives the name lblItem2.
        b.push_back(label(s("lblItem") + n.trimmed().chopped(1), n, {120, y, 420, 255}));
        if (n == QLatin1String(" 3.")) {
            b.push_back(label(s("lblPartA02"), s("Payments this quarter in excess of "), {540, y, 2760, 255}));
            b.push_back(display(s("ioPartA04Upl"), {3300, y - 45, 1080, 315}, {}, DisplayMask::money(9, 0)));
            b.push_back(label(s("lblPartA02b"), s("since January 1 . . . . . . . :"), {4440, y, 2700, 255}));
        } else if (n == QLatin1String(" 5.")) {
            b.push_back(label(s("lblPartA04"), s("Tax Due  ["), {540, y, 780, 255}));
            b.push_back(display(s("ioPartA04Rate"), {1320, y - 45, 960, 315}, {}, DisplayMask::rate(7, 5)));
            b.push_back(label(s("lblPartA04b"), s(" * Line 4] . . . . . . . . . . . . . . . . :"), {2340, y, 4800, 255}));
        } else {
            // Dropping the leading "io" turns ioPartA01 into the label name lblPartA01.
            b.push_back(label(s("lbl") + s(l.field).mid(2), s(l.caption), {540, y, 6600, 255}));
        }
        b.push_back(edit(s(l.field), {7440, y - 45, 1800, 315}, {}, DisplayMask::money(13, 2), ui::Align::Right));
        y += 420;
    }
    b.push_back(button(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 5160}},
        button(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());
    // The frame names are passed to the controls inside them, whose positions then count from the
    // frame's own corner: the Yes button at 300 lies within a frame that starts at 2400 and is 660
    // high.
    const QString f = s("frameSignature"), g = s("framePrintAddress");
    std::vector<ControlSpec> d{
        {f, ControlKind::Group, s("Signature Information for NCUI 101"), {240, 180, 6840, 2040}},
        label(s("lblPName"), s("Signer's Name"), {240, 360, 2000, 255}, f),
        edit(s("ioPName"), {2400, 315, 3000, 315}, f, DisplayMask::text(25)),
        label(s("lblPPhone"), s("Phone No"), {240, 780, 2000, 255}, f),
        edit(s("ioPPhone"), {2400, 735, 1800, 315}, f, DisplayMask::phone()),
        label(s("lblCTitle"), s("Signer's Title"), {240, 1200, 2000, 255}, f),
        edit(s("ioCTitle"), {2400, 1155, 3000, 315}, f, DisplayMask::text(20)),
        label(s("lblSigDate"), s("Signature Date"), {240, 1620, 2000, 255}, f),
        edit(s("ioSigDate"), {2400, 1575, 1200, 315}, f, DisplayMask::text(8)),
        {g, ControlKind::Group, s("Print name and address on NCUI 101?  "), {240, 2400, 4200, 660}},
        {s("optAddressYes"), ControlKind::Option, s("Yes"), {240, 300, 900, 255}, g},
        {s("optAddressNo"), ControlKind::Option, s("No"), {1440, 300, 900, 255}, g},
        button(s("cmdPrint101"), s("Print NCUI 101"), {240, 3360, 3000, 375}),
        button(s("cmdPrint101B"), s("Print NCUI 101-B"), {3480, 3360, 3000, 375}),
        button(s("cmdNext3"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p3, d, controls());
    // showLines() does not set these buttons, so the initial choice has to be made here.
    // takeLines() later copies it into the report.
    control<QRadioButton>(s("optAddressYes"))->setChecked(true);
    finishTabs({control<QPushButton>(s("cmdPrint101")), control<QPushButton>(s("cmdPrint101B"))});
    // The flag selects the form: false composes the NCUI 101 and true the 101-B.
    connect(control<QPushButton>(s("cmdPrint101")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrint101B")), &QPushButton::clicked, this, [this] { print(true); });
    for (const LineField& l : kLineFields) {
        const std::optional<NcItem> left = l.left;
        // The callback changes the report alone and touches no control itself. For items 2, 5 and
        // 9 left is empty, so it does nothing.
        onLeave(s(l.field), [this, left] {
            if (left) leaveNorthCarolinaItem(report_, *left);
        });
    }
}

// The shared columns with the seasonal code before the employee number.
std::vector<ui::GridColumn> NcWindow::gridColumns() const {
    std::vector<ui::GridColumn> columns = StateReportWindow::gridColumns();
    // Inserts before the last shared column, so the base must return at least one. gridRow()
    // places its value by the same rule, and the two have to change together or the cells slip
    // under the wrong headings.
    columns.insert(columns.end() - 1, {s("sfEEC_SEASONAL"), 8, s("Seasonal ")});
    return columns;
}

QStringList NcWindow::gridRow(const EmployeeRow& row) const {
    QStringList fields = StateReportWindow::gridRow(row);
    // A row without an employee record still gets an empty cell, which keeps the number of cells
    // equal to the number of columns.
    fields.insert(fields.size() - 1, row.employee ? row.employee->seasonal.trimmed() : QString());
    return fields;
}

void NcWindow::applyComputation(const StateQuarter&) {
    // The quarter argument is not needed, as the figures come from computation_. employer_ must be
    // set by then, because it is dereferenced without a check.
    applyNorthCarolinaComputation(report_, computation_, *employer_);
}

void NcWindow::showLines() {
    for (const LineField& l : kLineFields)
        control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(report_.*(l.item), 2));
    showMonthCounts(report_.months);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(report_.rate, 5));
    // The wage base is rounded to whole dollars to suit its mask, which has no decimals. The
    // report keeps the unrounded amount.
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(report_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setText(report_.account);
    control<ui::MaskedEdit>(s("ioPName"))->setText(report_.signerName);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(report_.signerPhone);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(report_.signerTitle);
}

// The reverse of showLines() for the editable fields. Anything that reads report_ sees typed
// changes only after this has run.
void NcWindow::takeLines() {
    for (const LineField& l : kLineFields)
        report_.*(l.item) =
            takeAmount(control<ui::MaskedEdit>(s(l.field)), report_.*(l.item), 2, AmountRounding::HalfAwayFromZero);
    takeMonthCounts(report_.months);
    report_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->text().trimmed();
    report_.signerName = control<ui::MaskedEdit>(s("ioPName"))->text();
    // The phone number goes through value() here and setValue() in showLines(), unlike the text
    // fields. Keep the two calls paired so that the report holds the same form in both directions.
    report_.signerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    report_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    report_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    report_.printNameAndAddress = control<QRadioButton>(s("optAddressYes"))->isChecked();
}

// The base window does the printing and calls back for the document. The callback hands the
// composer pointers to the window's own members, so the pages show the report as it stands when
// the callback runs, and employer_ must be set by then.
void NcWindow::print(bool continuation) {
    StateReportWindow::print([this, continuation] {
        const NorthCarolinaPrint p{&report_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
        return continuation ? composeNcui101B(p) : composeNcui101(p);
    });
}

// The key is the same "NC" that the constructor gives as its unit.
void registerNcWindow() { ui::registerWindowClass<NcWindow, employers::EmployerReportValues>(QStringLiteral("NC")); }

}  // namespace ovaft::state
