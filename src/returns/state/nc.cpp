#include "returns/state/nc.h"

#include "returns/state/statecontrols.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ovaft::state {

using namespace controls;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

struct LineField {
    const char* field;
    Money NorthCarolinaReport::*item;
    std::optional<NcItem> left;
};
const LineField kLineFields[] = {
    {"ioPartA01", &NorthCarolinaReport::item2, std::nullopt}, {"ioPartA02", &NorthCarolinaReport::item3, NcItem::I3},
    {"ioPartA03", &NorthCarolinaReport::item4, NcItem::I4},   {"ioPartA04", &NorthCarolinaReport::item5, std::nullopt},
    {"ioPartA07", &NorthCarolinaReport::item6, NcItem::I6},   {"ioPartA08", &NorthCarolinaReport::item7, NcItem::I7},
    {"ioPartA19", &NorthCarolinaReport::item8, NcItem::I8},   {"ioPartA10", &NorthCarolinaReport::item9, std::nullopt},
};

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

NcWindow::NcWindow(employers::EmployerReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("NC"), parent), values_(values) {
    setWindowTitle(northCarolinaDescription().caption);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ControlSpec> table = period::headingControls(120, 60);
    table.push_back({s("NCTabs"), ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.push_back(button(s("cmdCancel"), s("Exit/Close"), {8925, 6870, 1455, 375}));
    build(table);
    tabs_ = control<QTabWidget>(s("NCTabs"));
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                                control<QProgressBar>(s("PBar")));
    buildTabs();
    connectHandlers();
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void NcWindow::buildTabs() {
    QWidget* p0 = ui::addTabPage(tabs_, s("tabInstructions"), s("Instructions "));
    QWidget* p1 = ui::addTabPage(tabs_, s("tabNcui101"), s("Form NCUI-101    Employer's Quarterly Report"));
    QWidget* p2 = ui::addTabPage(tabs_, s("tabEmployees"), s("Form NCUI 101-B Continuation "));
    QWidget* p3 = ui::addTabPage(tabs_, s("tabPrint"), s("Print NCUI-101 forms"));
    const ProgramValues& v = programValues();

    std::vector<ControlSpec> a{
        label(s("lblTXUIID"), s("Account Number  [State UIC acct #]"), {240, 2820, 3000, 255}),
        edit(s("ioTXUIID"), {3360, 2775, 1500, 315}, {}, DisplayMask::text(10)),
        button(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    period::QuarterFrameOptions q;
    q.at = {6000, 180, 3975, 2460};
    q.dueDate = true;
    q.texts = period::stateDateTexts(v);
    quarter_ = new period::QuarterFrame(p0, controls(), q, v);

    std::vector<ControlSpec> b{
        label(s("lblItem1"), s(" 1."), {120, 180, 420, 255}),
        label(s("lblMonths"), s("No. of employees in pay that includes the 12th day of the month: "), {540, 180, 5400, 255}),
    };
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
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
    int y = 1020;
    for (const LineLabel& l : lines) {
        const QString n = s(l.number);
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
    grid_ = control<ui::Grid>(s("sfEEC"));
    grid_->setColumns({{s("sfEEC_SSN"), 11, s("(a) SSN")},
                       {s("sfEEC_LN"), 20, s("(b) Last Name")},
                       {s("sfEEC_FN"), 15, s("First")},
                       {s("sfEEC_MN"), 6, s("Middle init")},
                       {s("sfEEC_QTD_SUITOT"), 13, s("(c) QTD UI Wages")},
                       {s("sfEEC_YTD_GROSS"), 13, s("(d) YTD Gross Wages")},
                       {s("sfEEC_QTD_SUITXBL"), 13, s("(f) QTD UI TXBL Wages")},
                       {s("sfEEC_M01"), 4, s("M01")},
                       {s("sfEEC_M02"), 4, s("M02")},
                       {s("sfEEC_M03"), 4, s("M03")},
                       {s("sfEEC_SEASONAL"), 8, s("Seasonal ")},
                       {s("EENO"), 5, s("EENO")}});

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
    control<QRadioButton>(s("optAddressYes"))->setChecked(true);
    quarter_->setOutputs({control<QPushButton>(s("cmdPrint101")), control<QPushButton>(s("cmdPrint101B"))});
}

void NcWindow::connectHandlers() {
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    for (int t = 0; t < 4; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t] { tabs_->setCurrentIndex((t + 1) % 4); });
    connect(control<QPushButton>(s("cmdPrint101")), &QPushButton::clicked, this, [this] { print(false); });
    connect(control<QPushButton>(s("cmdPrint101B")), &QPushButton::clicked, this, [this] { print(true); });
    connect(quarter_, &period::QuarterFrame::resetClicked, this, &NcWindow::recalculate);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
    for (const LineField& l : kLineFields) {
        const std::optional<NcItem> left = l.left;
        connect(control<ui::MaskedEdit>(s(l.field)), &QLineEdit::editingFinished, this, [this, left] {
            takeLines();
            if (left) leaveNorthCarolinaItem(report_, *left);
            showLines();
        });
    }
}

void NcWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(northCarolinaDescription().caption);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    const QString caption = northCarolinaDescription().caption;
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
    report_ = northCarolinaStart(*employer_);
    showLines();
    tabs_->setCurrentIndex(0);
    if (auto p = quarter_->checkDates(this)) compute({quarter_->quarter(), p->from, p->to});
    calculating_->end();
}

void NcWindow::disableAllButExit() {
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    quarter_->hideOutputs();
}

void NcWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*quarter_, northCarolinaDescription(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void NcWindow::compute(const StateQuarter& range) {
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), northCarolinaDescription(), this);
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
    computation_ = computeQuarter(northCarolinaDescription(), *employer_, values_->employerType.text(), *input_, range,
                                  programValues(), [this] { calculating_->step(); });
    computedQuarter_ = range.quarter;
    takeLines();
    applyNorthCarolinaComputation(report_, computation_, *employer_);
    showLines();
    grid_->clearRows();
    for (const EmployeeRow& row : computation_.rows)
        grid_->addRow({period::ssnText(row.ssn), row.lastName.trimmed().left(20), row.firstName.trimmed(),
                       row.middleInitial, row.quarterWages.toString(2), row.yearWages.toString(2),
                       row.rowTaxable.toString(2), checkText(row.months[0]), checkText(row.months[1]),
                       checkText(row.months[2]), row.employee ? row.employee->seasonal.trimmed() : QString(),
                       zeroPad(row.eeno, 4)});
    calculating_->end();
    quarter_->showOutputs();
}

void NcWindow::showLines() {
    for (const LineField& l : kLineFields)
        control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(report_.*(l.item), 2));
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(report_.months[m]));
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(report_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(report_.wageBase.roundedHalfAwayFromZero(0).toString(0));
    control<ui::MaskedEdit>(s("ioTXUIID"))->setText(report_.account);
    control<ui::MaskedEdit>(s("ioPName"))->setText(report_.signerName);
    control<ui::MaskedEdit>(s("ioPPhone"))->setValue(report_.signerPhone);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(report_.signerTitle);
}

void NcWindow::takeLines() {
    for (const LineField& l : kLineFields) {
        auto* e = control<ui::MaskedEdit>(s(l.field));
        if (auto m = ui::moneyOfText(e->text())) report_.*(l.item) = m->roundedHalfAwayFromZero(2);
        else e->setText(ui::moneyText(report_.*(l.item), 2));
    }
    for (int m = 0; m < 3; ++m)
        report_.months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
    report_.account = control<ui::MaskedEdit>(s("ioTXUIID"))->text().trimmed();
    report_.signerName = control<ui::MaskedEdit>(s("ioPName"))->text();
    report_.signerPhone = control<ui::MaskedEdit>(s("ioPPhone"))->value();
    report_.signerTitle = control<ui::MaskedEdit>(s("ioCTitle"))->text();
    report_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
    report_.printNameAndAddress = control<QRadioButton>(s("optAddressYes"))->isChecked();
}

returns::JsonObject NcWindow::json() const { return northCarolinaJson(report_, computation_); }

void NcWindow::print(bool continuation) {
    if (!employer_) return;
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const NorthCarolinaPrint p{&report_, &*employer_, &computation_.rows, computedQuarter_, &programValues()};
    const printing::Document doc = continuation ? composeNcui101B(p) : composeNcui101(p);
    calculating_->end();
    period::previewDocument(doc, this);
}

void registerNcWindow() { ui::registerWindowClass<NcWindow, employers::EmployerReportValues>(QStringLiteral("NC")); }

}  // namespace ovaft::state
