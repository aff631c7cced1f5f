#include "returns/state/oh.h"

#include "returns/state/statecontrols.h"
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

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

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

OhWindow::OhWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("OH"), parent), values_(values) {
    setWindowTitle(ohioDescription().caption);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ControlSpec> table = period::headingControls(120, 60);
    table.push_back({s("OHTabs"), ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.push_back(button(s("cmdCancel"), s("Exit/Close"), {8925, 6870, 1455, 375}));
    build(table);
    tabs_ = control<QTabWidget>(s("OHTabs"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void OhWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabSummary"), s("Quarterly Summary"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabWageDetail"), s("Wage Detail"));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabPrint"), s("Print Forms"));
    const ProgramValues& v = programValues();

    std::vector<ControlSpec> a{
        label(s("lblOHUIID"), s("Ohio Employer Account Number [State UIC acct #]"), {240, 2820, 3900, 255}),
        edit(s("ioOHUIID"), {4200, 2775, 1500, 315}, {}, DisplayMask::text(10)),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    period::QuarterFrameOptions q;
    q.at = {6000, 180, 3975, 2460};
    q.dueDate = true;
    q.texts = period::stateDateTexts(v);
    quarter_ = new period::QuarterFrame(p0, controls(), q, v);

    struct LineLabel {
        const char *number, *field, *caption;
    };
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
        b.push_back(label(s("lblNo") + s(l.field).mid(2), s(l.number), {120, y, 420, 255}));
        b.push_back(label(s("lbl") + s(l.field).mid(2), s(l.caption), {540, y, 4800, 255}));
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
    for (int m = 0; m < 3; ++m)
        c.push_back(edit(QStringLiteral("ioMonth%1").arg(m + 1), {2880 + 840 * m, 4095, 720, 315}, {},
                         DisplayMask::digits(4), ui::Align::Right));
    c.push_back({s("io10a"), ControlKind::CheckBox, s("Check if you had no workers and paid no wages this quarter. "),
                 {120, 4560, 7000, 255}});
    c.push_back({s("io10b"), ControlKind::CheckBox, s("Check if you've paid and reported taxable wages to another state. "),
                 {120, 4920, 7000, 255}});
    c.push_back(button(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p2, c, controls());
    grid_ = control<ui::Grid>(s("sfEEC"));
    grid_->setColumns({{s("sfEEC_SSN"), 11, s("(13) SSN")},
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
                       {s("EENO"), 5, s("EENO")}});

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
    quarter_->setOutputs({control<QPushButton>(s("cmdPrintSummary")), control<QPushButton>(s("cmdPrintDetail"))});
}

void OhWindow::connectHandlers() {
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    for (int t = 0; t < 4; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t] { tabs_->setCurrentIndex((t + 1) % 4); });
    connect(control<QPushButton>(s("cmdPrintSummary")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrintDetail")), &QPushButton::clicked, this, [this] { print(true); });
    connect(quarter_, &period::QuarterFrame::resetClicked, this, &OhWindow::recalculate);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const LineField& l : kLineFields) {
        const std::optional<OhLine> left = l.left;
        connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this, [this, left] {
            takeLines();
            if (left) leaveOhioLine(report_, *left);
            showLines();
        });
    }
}

void OhWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(ohioDescription().caption);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    const QString caption = ohioDescription().caption;
    try {
        data::Database db = data::Database::open(period::databaseFile());
        employer_ = readStateEmployer(db, rno);
        if (!employer_) {
            calculating_->end();
            ui::message(QStringLiteral(" Employer not found "), caption, MsgStyle::Warning, this);
            disableAllButExit();
            return;
        }
        if (!openingPrepIdStep(db, this)) {
            calculating_->end();
            closeWindow();
            return;
        }
    } catch (const data::DbError& e) {
        calculating_->end();
        ui::message(e.userText(), caption, MsgStyle::Warning, this);
        disableAllButExit();
        return;
    }
    period::showHeading(controls(), {employer_->n1, values_->taxingState.trimmed(),
                                     period::taxIdShown(employer_->idt, employer_->tid)});
    report_ = ohioStart(*employer_);
    showLines();
    tabs_->setCurrentIndex(0);
    if (auto p = quarter_->checkDates(this)) compute({quarter_->quarter(), p->from, p->to});
    calculating_->end();
}

void OhWindow::disableAllButExit() {
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    quarter_->hideOutputs();
}

void OhWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*quarter_, ohioDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void OhWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), ohioDescription(), this);
    if (!input) {
        calculating_->end();
        quarter_->hideOutputs();
        return;
    }
    input_ = std::move(input);
    if (input_->employees.empty()) {
        calculating_->end();
        grid_->clearRows();
        tabs_->setCurrentIndex(2);
        return;
    }
    computation_ = computeQuarter(ohioDescription(), *employer_, values_->employerType.text(), *input_, range,
                                  programValues(), [this] { calculating_->step(); });
    computedQuarter_ = range.quarter;
    takeLines();
    applyOhioComputation(report_, computation_, *employer_);
    showLines();
    grid_->clearRows();
    for (const EmployeeRow& row : computation_.rows)
        grid_->addRow({period::ssnText(row.ssn), row.lastName.trimmed().left(20), row.firstName.trimmed().left(1),
                       row.middleInitial, row.quarterWages.toString(2), QString::number(ohioWeeks(row)),
                       row.yearWages.toString(2), row.rowTaxable.toString(2), checkText(row.months[0]),
                       checkText(row.months[1]), checkText(row.months[2]), zeroPad(row.eeno, 4)});
    calculating_->end();
    quarter_->showOutputs();
}

void OhWindow::showLines() {
    for (const LineField& l : kLineFields)
        control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(report_.*(l.line), 2));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(report_.months[m]));
    control<ui::MaskedEdit>(s("ioContributionRate"))->setText(ui::rateText(report_.rate, 5));
    control<ui::MaskedEdit>(s("ioLine20Upl"))->setText(report_.wageBase.roundedHalfUp(0).toString(0));
    control<ui::MaskedEdit>(s("ioOHUIID"))->setText(report_.account);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(report_.signerTitle);
}

void OhWindow::takeLines() {
    for (const LineField& l : kLineFields) {
        auto* e = control<ui::MaskedEdit>(s(l.field));
        if (auto m = ui::moneyOfText(e->text())) report_.*(l.line) = m->roundedHalfAwayFromZero(2);
        else e->setText(ui::moneyText(report_.*(l.line), 2));
    }
    for (int m = 0; m < 3; ++m)
        report_.months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
    report_.account = control<ui::MaskedEdit>(s("ioOHUIID"))->text().trimmed();
    report_.noWorkers = control<QCheckBox>(s("io10a"))->isChecked();
    report_.otherState = control<QCheckBox>(s("io10b"))->isChecked();
    report_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    report_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
}

returns::JsonObject OhWindow::json() const { return ohioJson(report_, computation_); }

void OhWindow::print(bool wageDetail) {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const OhioPrint p{&report_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
    const printing::Document doc = wageDetail ? composeOhioWageDetail(p) : composeOhioSummary(p);
    calculating_->end();
    period::previewDocument(doc, this);
}

void registerOhWindow() { ui::registerWindowClass<OhWindow, employers::EmployerReportValues>(QStringLiteral("OH")); }

}  // namespace ovaft::state
