#include "returns/state/md.h"

#include "returns/state/statecontrols.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ovaft::state {

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

const QString kTitle = QStringLiteral("MD DLLR/OUI 15/16 (Rev 07/03)");

// Ties a field to its amount in the report. left is empty for lines whose leaving recomputes
// nothing.
struct LineField {
    const char* field;
    Money MarylandReport::*line;
    std::optional<MdLine> left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &MarylandReport::line10, MdLine::L10}, {"ioPartA02", &MarylandReport::line11, MdLine::L11},
    {"ioPartA03", &MarylandReport::line12, std::nullopt}, {"ioPartA04", &MarylandReport::line14, std::nullopt},
    {"ioPartA06", &MarylandReport::line15, MdLine::L15}, {"ioPartA07", &MarylandReport::line16, MdLine::L16},
    {"ioPartA08", &MarylandReport::line17, MdLine::L17}, {"ioPartA09", &MarylandReport::line18, MdLine::L18},
    {"ioPartA10", &MarylandReport::line19, std::nullopt},
};

// The order is part of the logic: takeLines turns a button's position plus one into an
// MdNameChange value.
const char* const kNameChanges[] = {"optNameSame", "optNameNew", "optNameNone"};

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// "1. Employer Name" takes a little more room than the plain caption.
void widenEmployerName(std::vector<ControlSpec>& table) {
    // Changes the specs in place and finds them by name, so the other controls of the table stay
    // as they are.
    for (ControlSpec& c : table) {
        if (c.name == QLatin1String("lblN1")) {
            c.caption = s("1. Employer Name");
            c.at.width = 1560;
        } else if (c.name == QLatin1String("hdgN1")) {
            // Moving the left edge by 240 and narrowing by the same 240 leaves the right edge
            // where it was, while the longer caption gets room.
            c.at.left += 240;
            c.at.width -= 240;
        }
    }
}

}  // namespace

MdWindow::MdWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {.unit = s("MD"),
                         .title = kTitle,
                         .tabsName = s("MDTabs"),
                         .tabCaptions = {s("Instructions "), s("Maryland UI Quarterly Contribution Report DLLR/OUI 15"),
                                         s("Maryland UI Quarterly Employment Report DLLR/OUI 16")},
                         .prepIdStep = false,
                         .gridTaxableAndMonths = false,
                         .tabNames = {s("tabInstructions"), s("tabOui15"), s("tabOui16")},
                         .paddedTabs = false,
                         .refreshEmployer = false,
                         .takeLinesFirst = false,
                         .adjustControls = widenEmployerName},
                        parent) {
    // The base class is fully constructed at this point, so its tab pages and control map can be
    // used.
    buildTabs();
}

// Builds the three pages in turn and connects buttons and fields at the end, once all the names
// exist.
void MdWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);

    const QString f7 = s("frameNameChange"), f8 = s("framePhones"), f9 = s("frameLastWages");
    // Controls that name one of the three frames are placed relative to that frame, which is why
    // the first control of each starts at about 300 down although the frames lie at 720, 2100 and
    // 3240.
    std::vector<ControlSpec> a{
        label(s("lblMDUIID"), s("2. State Employer Number"), {240, 240, 2400, 255}),
        edit(s("ioMDUIID"), {2700, 195, 1500, 315}, {}, DisplayMask::text(10)),
        {f7, ControlKind::Group, s("7. Business name change"), {240, 720, 5400, 1260}},
        {s("optNameSame"), ControlKind::Option, s("Name change/same ownership"), {240, 300, 3600, 255}, f7},
        {s("optNameNew"), ControlKind::Option, s("Name change/new ownership"), {240, 600, 3600, 255}, f7},
        {s("optNameNone"), ControlKind::Option, s("No Name change"), {240, 900, 3600, 255}, f7},
        {f8, ControlKind::Group, s("8. Telephone numbers"), {240, 2100, 5400, 1020}},
        label(s("lblOldPhone"), s("Tel No. on file "), {240, 300, 1800, 255}, f8),
        edit(s("ioOldPhone"), {2160, 255, 1800, 315}, f8, DisplayMask::phone()),
        label(s("lblNewPhone"), s("New Telephone No."), {240, 660, 1800, 255}, f8),
        edit(s("ioNewPhone"), {2160, 615, 1800, 315}, f8, DisplayMask::phone()),
        {f9, ControlKind::Group, s("9. If not paying wages in the future : "), {240, 3240, 5400, 1020}},
        label(s("lblLastDate"), s("Last date wages were paid"), {240, 300, 2400, 255}, f9),
        edit(s("ioLastDate"), {2700, 255, 1200, 315}, f9, DisplayMask::text(8)),
        {s("cbAcquired"), ControlKind::CheckBox, s("Check if business was aquired by another employer"),
         {240, 660, 5000, 255}, f9},
        label(s("lblemail"), s("E-Mail Address * . . . :"), {240, 4440, 2400, 255}),
        edit(s("ioemail"), {2700, 4395, 3600, 315}, {}, DisplayMask::text(40)),
        label(s("lblpassword"), s("Internet/Telephone password *"), {240, 4860, 2400, 255}),
        edit(s("iopassword"), {2700, 4815, 2000, 315}, {}, DisplayMask::text(20)),
        label(s("lblNotSaved"), s("* value is printed, but not saved"), {240, 5280, 4000, 255}),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    // Shown as dots, like any password box.
    control<ui::MaskedEdit>(s("iopassword"))->setEchoMode(QLineEdit::Password);
    // Starts from the base window's options and changes only what the numbered Maryland form words
    // differently, so the rest of the frame works as it does there.
    period::QuarterFrameOptions q = quarterFrameOptions();
    q.caption = s("3. Select quarter");
    q.resetCaption = s("Calculate");
    q.dueDateCaption = s("5. Due Date:  ");
    q.dueDateLong = false;
    addQuarterFrame(q);

    std::vector<ControlSpec> b;
    struct LineLabel {
        const char *number, *field, *caption;
    };
    const LineLabel lines[] = {
        {"10.", "ioPartA01", "Total Gross Wages paid this quarter . . . . . . . . . . . . :"},
        {"11.", "ioPartA02", ""},
        {"12.", "ioPartA03", "Taxable wages: subtract Line 11 from Line 10 . . . . . . . :"},
        {"13.", "ioPartA04Rate", "Your tax rate for this quarter . . . . . . . . . . . . . . . . :"},
        {"14.", "ioPartA04", "UI Contributions for qtr (Line 12 x 13] . . . . . . . . . . . :"},
        {"15.", "ioPartA06", "Interest [line 14 x No. Days late x 0.0005] . . . . . . . . :"},
        {"16.", "ioPartA07", "Penalty if filed after due date [$35.00] . . . . . . . . . . :"},
        {"17.", "ioPartA08", "Prior balance due/ . . . . . . . . . . . . . . . . . . . . . . . :"},
        {"18.", "ioPartA09", "Less approved Credit Memo . . . . . . . . . . . . . . . . . . :"},
        {"19.", "ioPartA10", "Net Payment Due [Lines 14,15,16,17 less line 18] . . . . :"},
    };
    int y = 120;
    for (const LineLabel& l : lines) {
        const QString n = s(l.number);
        // Dropping the final point turns "10." into lblLine10.
        b.push_back(label(s("lblLine") + n.chopped(1), n, {120, y, 420, 255}));
        if (n == QLatin1String("11.")) {
            b.push_back(label(s("lblPartA02"), s("Payments this quarter in excess of "), {540, y, 2600, 255}));
            b.push_back(display(s("ioPartA04Upl"), {3120, y - 45, 900, 315}, {}, DisplayMask::money(9, 0)));
            b.push_back(label(s("lblPartA02b"), s("since January 1 . . . :"), {4080, y, 1500, 255}));
        } else {
            // The label takes its name from the field without the "io", so ioPartA01 gets
            // lblPartA01.
            b.push_back(label(s("lbl") + s(l.field).mid(2), s(l.caption), {540, y, 5040, 255}));
        }
        // The rate is display-only because it comes from the employer's data and takeLines does
        // not read it back.
        if (n == QLatin1String("13.")) b.push_back(display(s(l.field), {5640, y - 45, 1200, 315}, {}, DisplayMask::rate(7, 5)));
        else b.push_back(edit(s(l.field), {5640, y - 45, 1500, 315}, {}, DisplayMask::money(13, 2), ui::Align::Right));
        y += 390;
    }
    // After ten rows of 390 from 120, y stands at 4020, so the payment date goes there and the
    // signature date at 4410. A further line in the table would push both down towards the print
    // button at 5460.
    b.push_back(label(s("lbllastpmt"), s("Date last payment received"), {540, y, 2400, 255}));
    b.push_back(edit(s("iolastpmt"), {3000, y - 45, 1200, 315}, {}, DisplayMask::text(8)));
    y += 390;
    b.push_back(label(s("lblSigDate"), s("21. Signature Date"), {540, y, 2400, 255}));
    b.push_back(edit(s("ioSigDate"), {3000, y - 45, 1200, 315}, {}, DisplayMask::text(8)));
    const char* const months[] = {"Month 1 :", "Month 2 :", "Month 3 :"};
    // The fields are named ioMonth1 to ioMonth3, counted from 1, and the leave handlers below
    // build the same names.
    for (int m = 0; m < 3; ++m) {
        b.push_back(label(QStringLiteral("lblMonth%1").arg(m + 1), s(months[m]), {7320, 120 + 390 * m, 1000, 255}));
        b.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {8400, 75 + 390 * m, 700, 315}, {},
                         DisplayMask::digits(5), ui::Align::Right));
    }
    b.push_back(label(s("lblMonthTotal"), s("Total of all 3 Months:  :"), {7320, 1290, 1800, 255}));
    b.push_back(display(s("ioMonthTotal"), {9120, 1245, 800, 315}, {}, DisplayMask::digits(6)));
    b.push_back(label(s("lblPrinted"), s("Printed values:"), {7320, 1800, 1800, 255}));
    // Display fields for the three amounts in report_.printed, shown without decimals.
    for (int i = 0; i < 3; ++i)
        b.push_back(display(QStringLiteral("ioPrt0%1").arg(i + 1), {7320, 2100 + 390 * i, 1800, 315}, {},
                            DisplayMask::money(14, 0)));
    b.push_back(button(s("cmdPrint15"), s("Print Maryland DLL/OUI 15 Quarterly Contribution Report"),
                       {540, 5460, 5400, 375}));
    b.push_back(button(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 4920}},
        button(s("cmdPrint16"), s("Print Maryland DLL/OUI 16 Quarterly Employment Report"), {540, 5460, 5400, 375}),
        button(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());
    finishTabs({control<QPushButton>(s("cmdPrint15")), control<QPushButton>(s("cmdPrint16"))});
    connect(control<QPushButton>(s("cmdPrint15")), &QPushButton::clicked, this, [this] { print(true); });
    connect(control<QPushButton>(s("cmdPrint16")), &QPushButton::clicked, this, [this] { print(false); });
    for (const LineField& l : kLineFields) {
        const std::optional<MdLine> left = l.left;
        // Every line gets a handler, also the ones without an MdLine; for those the callback
        // simply changes nothing. The line is copied into the handler, so it does not depend on
        // the loop variable.
        onLeave(s(l.field), [this, left] {
            if (left) leaveMarylandLine(report_, *left);
        });
    }
    // The three months share one MdLine, since a change to any of them is handled in the same way.
    for (int m = 0; m < 3; ++m)
        onLeave(QStringLiteral("ioMonth%1").arg(m + 1), [this] { leaveMarylandLine(report_, MdLine::Month); });
}

// The password is emptied in both the field and the report before the base class loads, so nothing
// typed earlier is taken over into the new data.
void MdWindow::load() {
    control<ui::MaskedEdit>(s("iopassword"))->clear();
    report_.password.clear();
    StateReportWindow::load();
}

void MdWindow::startLines(const StateEmployer& employer) {
    // The caption follows the kind of tax number the employer has, with the form's item number put
    // in front.
    control<QLabel>(s("lblErEin"))->setText(s("4. ") + period::taxIdShown(employer.idt, employer.tid).label);
    // Replaces the whole report, so no amount or entry of the previous employer remains in it.
    report_ = marylandStart(employer, programValues());
    // These fields are not written by showLines. Left alone, they would keep the previous entries,
    // and the next takeLines would put those back into the fresh report.
    control<ui::MaskedEdit>(s("ioemail"))->clear();
    for (const char* name : {"ioNewPhone", "ioLastDate", "iolastpmt", "ioSigDate"}) control<ui::MaskedEdit>(s(name))->clear();
    control<QCheckBox>(s("cbAcquired"))->setChecked(false);
}

// Wipes the password from both places it is held before the dialog finishes, whatever the result
// code.
void MdWindow::done(int result) {
    control<ui::MaskedEdit>(s("iopassword"))->clear();
    report_.password.clear();
    StateReportWindow::done(result);
}

// The shared columns without the month flags, the taxable wages kept.
std::vector<ui::GridColumn> MdWindow::gridColumns() const {
    std::vector<ui::GridColumn> columns = StateReportWindow::gridColumns();
    // Goes in just before the last shared column, so the base list must not be empty. gridRow has
    // to insert its value at the same position, or headings and figures would shift against each
    // other.
    columns.insert(columns.end() - 1, {s("sfEEC_QTD_SUITXBL"), 13, s("(f) QTD UI TXBL Wages")});
    return columns;
}

QStringList MdWindow::gridRow(const EmployeeRow& row) const {
    QStringList fields = StateReportWindow::gridRow(row);
    // Counted from the end like the column, so the two still match if the base class gains columns
    // further left.
    fields.insert(fields.size() - 1, row.rowTaxable.toString(2));
    return fields;
}

void MdWindow::applyComputation(const StateQuarter& range) {
    // Kept because the print job needs the end date of the computed range, which may differ from
    // what the date field shows by then.
    computedTo_ = range.to;
    applyMarylandComputation(report_, computation_, *employer_);
}

// Amounts appear with two decimals, while the printed values and the wage base appear in whole
// dollars. Only the display of the wage base is rounded; the report keeps its own amount.
void MdWindow::showLines() {
    for (const LineField& l : kLineFields)
        control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(report_.*(l.line), 2));
    showMonthCounts(report_.months);
    control<ui::MaskedEdit>(s("ioMonthTotal"))->setValue(QString::number(report_.monthTotal));
    for (int i = 0; i < 3; ++i)
        control<ui::MaskedEdit>(QStringLiteral("ioPrt0%1").arg(i + 1))->setText(report_.printed[i].toString(0));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(report_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(report_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioMDUIID"))->setText(report_.account);
    control<ui::MaskedEdit>(s("ioOldPhone"))->setValue(report_.oldPhone);
}

// Collects everything the two forms print that the user can type, including the entries that
// showLines never writes.
void MdWindow::takeLines() {
    // Halves round away from zero, so an entry of 12.345 would become 12.35 and -12.345 would
    // become -12.35.
    for (const LineField& l : kLineFields)
        report_.*(l.line) =
            takeAmount(control<ui::MaskedEdit>(s(l.field)), report_.*(l.line), 2, AmountRounding::HalfAwayFromZero);
    takeMonthCounts(report_.months);
    report_.account = control<ui::MaskedEdit>(s("ioMDUIID"))->text().trimmed();
    // None holds when no button is checked. Otherwise the position decides: optNameNew is at index
    // 1 and gives the enum value 2.
    report_.nameChange = MdNameChange::None;
    for (int i = 0; i < 3; ++i)
        if (control<QRadioButton>(s(kNameChanges[i]))->isChecked()) report_.nameChange = static_cast<MdNameChange>(i + 1);
    report_.oldPhone = control<ui::MaskedEdit>(s("ioOldPhone"))->value();
    report_.newPhone = control<ui::MaskedEdit>(s("ioNewPhone"))->value();
    report_.lastWagesDate = control<ui::MaskedEdit>(s("ioLastDate"))->text();
    report_.acquired = control<QCheckBox>(s("cbAcquired"))->isChecked();
    report_.email = control<ui::MaskedEdit>(s("ioemail"))->text();
    report_.password = control<ui::MaskedEdit>(s("iopassword"))->text();
    report_.lastPayment = control<ui::MaskedEdit>(s("iolastpmt"))->text();
    report_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    // The due date belongs to the quarter frame rather than to the tab's own controls, so it is
    // fetched from there.
    report_.dueDate = frame_->dueDateText().trimmed();
}

void MdWindow::print(bool oui15) {
    // The pointers are gathered inside the callback, so they refer to the report, employer and
    // rows as they are when the page is composed. The employer must be set by then, since it is
    // dereferenced unchecked.
    StateReportWindow::print([this, oui15] {
        const MarylandPrint p{&report_, &*employer_, &computation_.rows, computedTo_};
        return oui15 ? composeMarylandOui15(p) : composeMarylandOui16(p);
    });
}

void registerMdWindow() { ui::registerWindowClass<MdWindow, employers::EmployerReportValues>(QStringLiteral("MD")); }

}  // namespace ovaft::state
