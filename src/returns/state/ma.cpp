#include "returns/state/ma.h"

#include "returns/period/quarters.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QComboBox>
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

const QString kTitle = QStringLiteral("MA DET Unemployment Ins. FORM -1 Rev 11-21-02");
const QString kLeader = QStringLiteral(" . . . . . . :");

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

struct LineField {
    const char* field;
    Money MaDet::*line;
    MaLine left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &MaDet::a, MaLine::A}, {"ioPartA02", &MaDet::b, MaLine::B}, {"ioPartA03", &MaDet::c, MaLine::C},
    {"ioPartA05", &MaDet::d, MaLine::D}, {"ioPartA04", &MaDet::e, MaLine::E}, {"ioPartA06", &MaDet::f, MaLine::F},
    {"ioPartA07", &MaDet::g, MaLine::G}, {"ioPartA08", &MaDet::h, MaLine::H}, {"ioPartA09", &MaDet::i, MaLine::I},
    {"ioPartA10", &MaDet::j, MaLine::J},
};

const QString kInstructions = QStringLiteral(
    "1.  Select the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the DET tab.\n"
    "4.  Print the report from the Payroll Details tab.");
const QString kDetailsNote = QStringLiteral(
    "The Payroll Details tab shows the employees used for the totals, and holds the title, telephone and "
    "signature date that print on the form.");

}  // namespace

MaWindow::MaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("MA"), parent), values_(values) {
    setWindowTitle(kTitle);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ControlSpec> table = period::headingControls(120, 60);
    table.push_back({s("MATabs"), ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.push_back(stateButton(s("cmdCancel"), s("Exit/Close"), {8925, 6870, 1455, 375}));
    build(table);
    tabs_ = control<QTabWidget>(s("MATabs"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void MaWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabDET"), s("DET and Unemployment Insurance (UI) Information"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabDetails"), s("Payroll Details"));
    const ProgramValues& v = programValues();

    ControlSpec org{s("cbOrgType"), ControlKind::Combo, QString(), {3120, 3735, 2400, 315}};
    org.items = maOrganisationTypes();
    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1500}),
        stateLabel(s("lblInstructions2"), kDetailsNote, {240, 1740, 5500, 900}),
        stateLabel(s("lblMAUIID"), s("DET Account #"), {240, 3300, 2760, 255}),
        stateEdit(s("ioMAUIID"), {3120, 3255, 1500, 315}, DisplayMask::digits(8)),
        stateLabel(s("lblOrgType"), s("Select Type of Organization "), {240, 3780, 2760, 255}),
        org,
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
    struct LineLabel {
        const char* letter;
        const char* captionName;
        QString caption;
    };
    const LineLabel lines[] = {
        {"A. ", "lblPartA01", s("Total Gross Wages paid this quarter") + kLeader},
        {"B. ", nullptr, {}},
        {"C. ", "lblPartA03", s("Wages subject to contribution (subtract Line B from Line A)") + kLeader},
        {"D. ", "lblPartA05", maTrainingCaption(v.workforceTrainingFundRate) + kLeader},
        {"E. ", nullptr, {}},
        {"F. ", "FTEXT", maQuarterRule(1).fText + kLeader},
        {"G. ", "GTEXT", maQuarterRule(1).gText + kLeader},
        {"H. ", "HTEXT", s("Gross Payments due [Line D + Line E]") + kLeader},
        {"I. ", "lblPartA09", s("DET Approved Credit Amount") + kLeader},
        {" J. ", "lblPartA10", s("Total Payment Due [Line H minus Line I]") + kLeader},
    };
    int y = 840;
    for (size_t k = 0; k < std::size(lines); ++k) {
        const LineLabel& l = lines[k];
        b.push_back(stateLabel(QStringLiteral("lblLine") + QString::fromLatin1(l.letter).trimmed().left(1), s(l.letter),
                               {240, y, 420, 255}));
        if (k == 1) {
            b.push_back(stateLabel(s("lblPartA02"), s("Payments this quarter in excess of "), {720, y, 2760, 255}));
            ControlSpec upl = stateEdit(s("ioPartA04Upl"), {3480, y - 45, 1080, 315}, DisplayMask::money(9, 0),
                                        ui::Align::Right);
            upl.enabled = false;
            b.push_back(upl);
            b.push_back(stateLabel(s("lblPartA02b"), s("since January 1") + kLeader, {4620, y, 2700, 255}));
        } else if (k == 4) {
            b.push_back(stateLabel(s("lblPartA04"), s("UI Contribution (Line C x  "), {720, y, 2160, 255}));
            ControlSpec rate = stateEdit(s("ioPartA04Rate"), {2880, y - 45, 960, 315}, DisplayMask::rate(7, 5),
                                         ui::Align::Right);
            rate.enabled = false;
            b.push_back(rate);
            b.push_back(stateLabel(s("lblPartA04b"), s("]") + kLeader, {3900, y, 3000, 255}));
        } else {
            b.push_back(stateLabel(s(l.captionName), l.caption, {720, y, 6600, 255}));
        }
        b.push_back(stateEdit(s(kLineFields[k].field), {7440, y - 45, 1800, 315}, DisplayMask::money(11, 0),
                              ui::Align::Right));
        y += 420;
    }
    b.push_back(stateButton(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 3960}},
        stateLabel(s("lblCTitle"), s("Title"), {240, 4260, 1800, 255}),
        stateEdit(s("ioCTitle"), {2160, 4215, 3000, 315}, DisplayMask::text(20)),
        stateLabel(s("lblCPhone"), s("Telephone No. "), {240, 4680, 1800, 255}),
        stateEdit(s("ioCPhone"), {2160, 4635, 1800, 315}, DisplayMask::phone()),
        stateLabel(s("lblSigDate"), s("Signature Date"), {240, 5100, 1800, 255}),
        stateEdit(s("ioSigDate"), {2160, 5055, 1200, 315}, DisplayMask::text(8)),
        stateButton(s("cmdPrintDET"), s("Print Massachusetts DET Unemployment Insurance Contribution Report"),
                    {3600, 4920, 5000, 375}),
        stateButton(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());
    grid_ = control<ui::Grid>(s("sfEEC"));
    setStateGridColumns(grid_, false);
    frame_->setOutputs({control<QPushButton>(s("cmdPrintDET"))});
}

void MaWindow::connectHandlers() {
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    for (int t = 0; t < 3; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t] { tabs_->setCurrentIndex((t + 1) % 3); });
    connect(control<QPushButton>(s("cmdPrintDET")), &QPushButton::clicked, this, &MaWindow::printDet);
    connect(frame_, &period::QuarterFrame::resetClicked, this, &MaWindow::recalculate);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const LineField& l : kLineFields) {
        const MaLine left = l.left;
        connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this, [this, left] {
            if (!employer_) return;
            takeLines();
            leaveMaLine(det_, left, quarter_);
            showLines();
        });
    }
}

void MaWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(kTitle);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    if (openStateEmployer(rno, massachusettsDescription().caption, false, employer_, this) != StateOpening::Ready) {
        calculating_->end();
        disableAllButExit();
        return;
    }
    period::showHeading(controls(), {employer_->n1, values_->taxingState.trimmed(),
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    det_ = maStart(*employer_, programValues());
    control<QComboBox>(s("cbOrgType"))->setCurrentIndex(1);
    showLines();
    tabs_->setCurrentIndex(0);
    if (auto p = frame_->checkDates(this)) compute({frame_->quarter(), p->from, p->to});
    calculating_->end();
}

void MaWindow::disableAllButExit() {
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    frame_->hideOutputs();
}

void MaWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*frame_, massachusettsDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void MaWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), massachusettsDescription(), this);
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
    computation_ = computeQuarter(massachusettsDescription(), *employer_, values_->employerType.text(), *input, range,
                                  programValues(), [this] { calculating_->step(); });
    takeLines();
    quarter_ = period::quarterOf(programValues(), range.to);
    applyMaComputation(det_, computation_, *employer_, quarter_);
    applyQuarterRule();
    showLines();
    showStateRows(grid_, computation_.rows, false);
    calculating_->end();
    frame_->showOutputs();
}

void MaWindow::applyQuarterRule() {
    const MaQuarterRule& rule = maQuarterRule(quarter_);
    control<QLabel>(s("FTEXT"))->setText(rule.fText + kLeader);
    control<QLabel>(s("GTEXT"))->setText(rule.gText + kLeader);
    control<QLabel>(s("HTEXT"))->setText(rule.hText + kLeader);
    auto lock = [this](const char* name, bool editable, bool outOfTabOrder) {
        auto* e = control<ui::MaskedEdit>(s(name));
        e->setEnabled(editable);
        e->setReadOnly(!editable);
        if (outOfTabOrder) e->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    };
    lock("ioPartA06", rule.fEditable, true);
    lock("ioPartA07", rule.gEditable, false);
}

void MaWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(det_.*(l.line), 0));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(det_.months[m]));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(det_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(det_.wageBase.toString(0));
    control<ui::MaskedEdit>(s("ioMAUIID"))->setValue(det_.account);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(det_.title);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(det_.phone);
}

void MaWindow::takeLines() {
    for (const LineField& l : kLineFields)
        det_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), det_.*(l.line), 0);
    for (int m = 0; m < 3; ++m)
        det_.months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
    det_.account = control<ui::MaskedEdit>(s("ioMAUIID"))->value();
    det_.organisation = control<QComboBox>(s("cbOrgType"))->currentText();
    det_.title = control<ui::MaskedEdit>(s("ioCTitle"))->text().trimmed();
    det_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    det_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
}

returns::JsonObject MaWindow::json() const { return maJson(det_, computation_); }

void MaWindow::printDet() {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const printing::Document doc = composeMaDet({&det_, &*employer_, quarter_});
    calculating_->end();
    period::previewDocument(doc, this);
}

void registerMaWindow() { ui::registerWindowClass<MaWindow, employers::EmployerReportValues>(QStringLiteral("MA")); }

}  // namespace ovaft::state
