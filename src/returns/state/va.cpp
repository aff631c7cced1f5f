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

VaWindow::VaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("VA"), parent), values_(values) {
    setWindowTitle(virginiaDescription().caption);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ControlSpec> table = period::headingControls(120, 60);
    table.push_back({s("VATabs"), ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.push_back(stateButton(s("cmdCancel"), s("Exit/Close"), {8925, 6870, 1455, 375}));
    build(table);
    tabs_ = control<QTabWidget>(s("VATabs"));
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void VaWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabFC20"), s("Form VEC-FC-20 Employer's Quarterly Tax Return"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabFC21"), s("Form VEC-FC-21 Continuation "));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabPrint"), s("Contact Information/Print Forms"));
    const ProgramValues& v = programValues();

    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1800}),
        stateLabel(s("lblTXUIID"), s("VEC Account No.  [State UIC acct #]"), {240, 2820, 3000, 255}),
        stateEdit(s("ioTXUIID"), {3360, 2775, 1500, 315}, DisplayMask::text(10)),
        stateLabel(s("lblTXUIIDNote"), s("[Prints exactly as shown; change if necessary.]"), {3360, 3150, 4200, 255}),
        stateButton(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    period::QuarterFrameOptions q;
    q.at = {6000, 180, 3975, 2460};
    q.dueDate = true;
    q.texts = period::stateDateTexts(v);
    frame_ = new period::QuarterFrame(p0, controls(), q, v);

    std::vector<ControlSpec> b{
        stateLabel(s("lblMonths"), s("No. of employees in pay that includes the 12th day of the month: "),
                   {240, 120, 5400, 255}),
    };
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
    for (int m = 0; m < 3; ++m) {
        b.push_back(stateLabel(QStringLiteral("lblMonth%1").arg(m + 1), s(months[m]), {240 + 1980 * m, 450, 840, 255}));
        b.push_back(stateEdit(QStringLiteral("ioMonth%1").arg(m + 1), {1140 + 1980 * m, 405, 600, 315},
                              DisplayMask::digits(3), ui::Align::Right));
    }
    int y = 840;
    for (size_t k = 0; k < std::size(kLineFields); ++k) {
        const QString field = s(kLineFields[k].field);
        b.push_back(stateLabel(QStringLiteral("lblLine%1").arg(k + 1), QStringLiteral("%1.").arg(k + 1), {240, y, 420, 255}));
        if (k == 1) {
            b.push_back(stateLabel(s("lblPartA02"), s("Payments this quarter in excess of "), {720, y, 2760, 255}));
            ControlSpec upl = stateEdit(s("ioPartA04Upl"), {3480, y - 45, 1080, 315}, DisplayMask::money(9, 0),
                                        ui::Align::Right);
            upl.enabled = false;
            b.push_back(upl);
            b.push_back(stateLabel(s("lblPartA02b"), s("since January 1") + kLeader, {4620, y, 2700, 255}));
        } else if (k == 3) {
            b.push_back(stateLabel(s("lblPartA04"), s("Tax Due  ["), {720, y, 780, 255}));
            ControlSpec rate = stateEdit(s("ioPartA04Rate"), {1500, y - 45, 960, 315}, DisplayMask::rate(7, 5),
                                         ui::Align::Right);
            rate.enabled = false;
            b.push_back(rate);
            b.push_back(stateLabel(s("lblPartA04b"), s(" * Line 3]") + kLeader, {2520, y, 4800, 255}));
        } else {
            static const char* const captions[] = {"Total Wages paid this quarter",
                                                   "",
                                                   "Wages subject to tax (subtract Line 2 from Line 1]",
                                                   "",
                                                   "Account Balance (questions: call the VEC)",
                                                   "Interest, if Tax is Past Due",
                                                   "Penalty, If Report is Past Due",
                                                   "Total Due",
                                                   "Amount enclosed"};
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
    grid_ = control<ui::Grid>(s("sfEEC"));
    setStateGridColumns(grid_, true);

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
    frame_->setOutputs({control<QPushButton>(s("cmdPrintFC20")), control<QPushButton>(s("cmdPrintFC21"))});
}

void VaWindow::connectHandlers() {
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    for (int t = 0; t < 4; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t] { tabs_->setCurrentIndex((t + 1) % 4); });
    connect(control<QPushButton>(s("cmdPrintFC20")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrintFC21")), &QPushButton::clicked, this, [this] { print(true); });
    connect(frame_, &period::QuarterFrame::resetClicked, this, &VaWindow::recalculate);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const LineField& l : kLineFields) {
        const VaLine left = l.left;
        connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this, [this, left] {
            if (!employer_) return;
            takeLines();
            leaveVaLine(va_, left);
            showLines();
        });
    }
}

void VaWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(virginiaDescription().caption);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    switch (openStateEmployer(rno, virginiaDescription().caption, true, employer_, this)) {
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
    va_ = vaStart(*employer_, programValues().preparerPhone.text());
    showLines();
    tabs_->setCurrentIndex(0);
    if (auto p = frame_->checkDates(this)) compute({frame_->quarter(), p->from, p->to});
    calculating_->end();
}

void VaWindow::disableAllButExit() {
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    frame_->hideOutputs();
}

void VaWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*frame_, virginiaDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void VaWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), virginiaDescription(), this);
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
    computation_ = computeQuarter(virginiaDescription(), *employer_, values_->employerType.text(), *input, range,
                                  programValues(), [this] { calculating_->step(); });
    computedQuarter_ = range.quarter;
    takeLines();
    applyVaComputation(va_, computation_, *employer_);
    showLines();
    showStateRows(grid_, computation_.rows, true);
    calculating_->end();
    frame_->showOutputs();
}

void VaWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(va_.*(l.line), 2));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(va_.months[m]));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(va_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(va_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setText(va_.account);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(va_.preparerPhone);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(va_.title);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(va_.phone);
    control<ui::MaskedEdit>(s("ioCEmail"))->setText(va_.email);
}

void VaWindow::takeLines() {
    for (const LineField& l : kLineFields)
        va_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), va_.*(l.line), 2);
    for (int m = 0; m < 3; ++m)
        va_.months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
    va_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->text().trimmed();
    va_.preparerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    va_.title = control<ui::MaskedEdit>(s("ioCTitle"))->text().trimmed();
    va_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    va_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    va_.email = control<ui::MaskedEdit>(s("ioCEmail"))->text().trimmed();
}

returns::JsonObject VaWindow::json() const { return vaJson(va_, computation_); }

void VaWindow::print(bool continuation) {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const VaPrint p{&va_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
    const printing::Document doc = continuation ? composeVecFc21(p) : composeVecFc20(p);
    calculating_->end();
    period::previewDocument(doc, this);
}

void registerVaWindow() { ui::registerWindowClass<VaWindow, employers::EmployerReportValues>(QStringLiteral("VA")); }

}  // namespace ovaft::state
