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

struct LineField {
    const char* field;
    Money CoUitr::*line;
    CoLine left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &CoUitr::item9, CoLine::Item9},   {"ioPartA02", &CoUitr::item10, CoLine::Item10},
    {"ioPartA03", &CoUitr::item11, CoLine::Item11}, {"ioPartA04", &CoUitr::item12, CoLine::Item12},
    {"ioPartA07", &CoUitr::item13, CoLine::Item13}, {"ioPartA08", &CoUitr::item14, CoLine::Item14},
    {"ioPartA09", &CoUitr::total, CoLine::Total},
};

const QString kInstructions = QStringLiteral(
    "1.  Choose the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the \"Form UITR Quarterly Report\" tab.\n"
    "4.  Review the employees on the \"Form UITR-1a\" tab.\n"
    "5.  Print both forms from the last tab.");

}  // namespace

CoWindow::CoWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("CO"), parent), values_(values) {
    setWindowTitle(coloradoDescription(false).caption);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ControlSpec> table = period::headingControls(120, 60);
    table.push_back({s("COTabs"), ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.push_back(stateButton(s("cmdCancel"), s("Exit/Close"), {8925, 6870, 1455, 375}));
    build(table);
    tabs_ = control<QTabWidget>(s("COTabs"));
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void CoWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabSummary"), s("Form UITR Quarterly Report (Summary)"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabEmployees"), s("Form UITR-1a  Tax Report (Employees)"));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabPrint"), s("Contact Information/Print Forms"));
    const ProgramValues& v = programValues();

    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1800}),
        stateLabel(s("lblTXUIID"), s("Colorado Employer Account Number [State UIC acct #]"), {240, 2820, 4200, 255}),
        stateEdit(s("ioTXUIID"), {4560, 2775, 1500, 315}, DisplayMask::digits(10)),
        {s("ioIncludeSeasonalYN"), ControlKind::CheckBox, s("Check to include Seasonal Employees on the report. "),
         {240, 3360, 5400, 255}},
        stateLabel(s("lblSeasonalNote"),
                   s("Seasonal wages belong on Form UITR-1c, which this program does not produce."),
                   {480, 3660, 5400, 255}),
        stateLabel(s("lblSeasonalLeftOut"), QString(), {5760, 3360, 3600, 255}),
        stateButton(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    period::QuarterFrameOptions q;
    q.at = {6000, 180, 3975, 2460};
    q.dueDate = true;
    q.texts = period::stateDateTexts(v);
    frame_ = new period::QuarterFrame(p0, controls(), q, v);

    std::vector<ControlSpec> b{
        stateLabel(s("lblItem8"), s(" 8."), {240, 120, 420, 255}),
        stateLabel(s("lblMonths"), s("No. of employees in pay that includes the 12th day of the month: "),
                   {720, 120, 5400, 255}),
    };
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
    for (int m = 0; m < 3; ++m) {
        b.push_back(stateLabel(QStringLiteral("lblMonth%1").arg(m + 1), s(months[m]), {720 + 1980 * m, 450, 840, 255}));
        b.push_back(stateEdit(QStringLiteral("ioMonth%1").arg(m + 1), {1620 + 1980 * m, 405, 600, 315},
                              DisplayMask::digits(3), ui::Align::Right));
    }
    const char* const numbers[] = {" 9.", "10.", "11.", "12.", "13.", "14.", ""};
    int y = 840;
    for (size_t k = 0; k < std::size(kLineFields); ++k) {
        const QString field = s(kLineFields[k].field);
        const int height = k == 4 ? 480 : k == 5 ? 720 : 255;
        b.push_back(stateLabel(QStringLiteral("lblItem%1").arg(k + 9), s(numbers[k]), {240, y, 420, 255}));
        if (k == 1) {
            b.push_back(stateLabel(s("lblPartA02"), s("Wages in excess of "), {720, y, 1560, 255}));
            ControlSpec upl = stateEdit(s("ioPartA04Upl"), {2280, y - 45, 1080, 315}, DisplayMask::money(9, 0),
                                        ui::Align::Right);
            upl.enabled = false;
            b.push_back(upl);
            b.push_back(stateLabel(s("lblPartA02b"), s("paid this quarter to each employee for the calendar year") + kLeader,
                                   {3420, y, 3960, 255}));
        } else if (k == 3) {
            b.push_back(stateLabel(s("lblPartA04"), s("Premiums due at the combined rate of  "), {720, y, 2880, 255}));
            ControlSpec rate = stateEdit(s("ioPartA04Rate"), {3600, y - 45, 960, 315}, DisplayMask::rate(7, 5),
                                         ui::Align::Right);
            rate.enabled = false;
            b.push_back(rate);
            b.push_back(stateLabel(s("lblPartA04b"), s("[times Item 11 ] includes surcharge(s).") + kLeader,
                                   {4620, y, 2760, 255}));
        } else {
            static const char* const captions[] = {
                "Total Colorado gross wages paid to all employees this quarter",
                "",
                "Total chargeable wages (Subtract Item 10 from Item 9]",
                "",
                "Interest due for late payment and/or penalty at the rate of 1.5 percent (0.015) per month",
                "Penalty due at the rate of $50 for each quarter the report is late or at the rate of $10 for newly "
                "subject employers for each quarter the report is late during the first four quarters of liability",
                "Total Amount Due"};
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
    grid_ = control<ui::Grid>(s("sfEEC"));
    setStateGridColumns(grid_, true);

    std::vector<ControlSpec> d{
        {s("ioPrintNameYN"), ControlKind::CheckBox,
         s("Check if you want the Employer's Name,  Address, and other information normally supplied by the state on "
           "it's preprinted form to be printed on the report. "),
         {240, 180, 9600, 480}},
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
    frame_->setOutputs({control<QPushButton>(s("cmdPrintUITR1")), control<QPushButton>(s("cmdPrintUITR1a"))});
}

void CoWindow::connectHandlers() {
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    for (int t = 0; t < 4; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t] { tabs_->setCurrentIndex((t + 1) % 4); });
    connect(control<QPushButton>(s("cmdPrintUITR1")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrintUITR1a")), &QPushButton::clicked, this, [this] { print(true); });
    connect(frame_, &period::QuarterFrame::resetClicked, this, &CoWindow::recalculate);
    // The forms would no longer match the box: printing waits for the next recalculation.
    connect(control<QCheckBox>(s("ioIncludeSeasonalYN")), &QCheckBox::toggled, this, [this] { frame_->hideOutputs(); });
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const LineField& l : kLineFields) {
        const CoLine left = l.left;
        connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this, [this, left] {
            if (!employer_) return;
            takeLines();
            leaveCoLine(co_, left);
            showLines();
        });
    }
}

void CoWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(coloradoDescription(false).caption);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    switch (openStateEmployer(rno, coloradoDescription(false).caption, true, employer_, this)) {
    case StateOpening::Ready: break;
    case StateOpening::NoEmployer:
        calculating_->end();
        disableAllButExit();
        return;
    case StateOpening::Close:
        calculating_->end();
        closeWindow();
        return;
    }
    period::showHeading(controls(), {employer_->n1, values_->taxingState.trimmed(),
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    const ProgramValues& v = programValues();
    co_ = coStart(*employer_, v.preparerName.text(), v.preparerPhone.text());
    showLines();
    tabs_->setCurrentIndex(0);
    if (auto p = frame_->checkDates(this)) compute({frame_->quarter(), p->from, p->to});
    calculating_->end();
}

void CoWindow::disableAllButExit() {
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    frame_->hideOutputs();
}

void CoWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*frame_, coloradoDescription(false), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void CoWindow::compute(const StateQuarter& range) {
    takeLines();
    const StateDescription& d = coloradoDescription(co_.includeSeasonal);
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), d, this);
    if (!input) {
        calculating_->end();
        frame_->hideOutputs();
        return;
    }
    refreshStateEmployer(rno, employer_);
    if (input->employees.empty()) {
        calculating_->end();
        grid_->clearRows();
        tabs_->setCurrentIndex(2);
        return;
    }
    computation_ = computeQuarter(d, *employer_, values_->employerType.text(), *input, range, programValues(),
                                  [this] { calculating_->step(); });
    computedQuarter_ = range.quarter;
    applyCoComputation(co_, computation_, *employer_);
    co_.phone = period::digitsOf(employer_->cphone);
    showLines();
    control<QLabel>(s("lblSeasonalLeftOut"))->setText(seasonalLeftOutText(co_.seasonalLeftOut));
    showStateRows(grid_, computation_.rows, true);
    calculating_->end();
    frame_->showOutputs();
}

void CoWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(co_.*(l.line), 2));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(co_.months[m]));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(co_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(co_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setValue(co_.account);
    control<ui::MaskedEdit>(s("ioPName"))->setText(co_.preparerName);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(co_.preparerPhone);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(co_.phone);
}

void CoWindow::takeLines() {
    for (const LineField& l : kLineFields)
        co_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), co_.*(l.line), 2);
    for (int m = 0; m < 3; ++m)
        co_.months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
    co_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->value();
    co_.includeSeasonal = control<QCheckBox>(s("ioIncludeSeasonalYN"))->isChecked();
    co_.printName = control<QCheckBox>(s("ioPrintNameYN"))->isChecked();
    co_.preparerName = control<ui::MaskedEdit>(s("ioPName"))->text().trimmed();
    co_.preparerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    co_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    co_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
}

returns::JsonObject CoWindow::json() const { return coJson(co_, computation_); }

void CoWindow::print(bool workers) {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const CoPrint p{&co_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
    const printing::Document doc = workers ? composeUitr1a(p) : composeUitr1(p);
    calculating_->end();
    period::previewDocument(doc, this);
}

void registerCoWindow() { ui::registerWindowClass<CoWindow, employers::EmployerReportValues>(QStringLiteral("CO")); }

}  // namespace ovaft::state
