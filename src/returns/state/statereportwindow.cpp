/*
 * Runs a state report window from opening to printing. The constructor builds the controls and
 * tabs; addQuarterFrame then needs the pages, finishTabs needs the frame, and load needs both.
 * load opens the employer, fills the entry lines and computes once; later a reset of the dates or
 * a change of sequence goes through recalculate to compute, which reads the input, runs
 * computeQuarter and refreshes lines and grid. employer_ is the shared switch: while it is empty,
 * recalculation, line rules and printing do nothing.
 */
#include "returns/state/statereportwindow.h"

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

StateReportWindow::StateReportWindow(employers::EmployerReportValues* values, StateWindowOptions options,
                                     QWidget* parent)
    : ui::Window(options.unit, parent), values_(values), options_(std::move(options)) {
    setWindowTitle(options_.title);
    setTwipsSize(10620, 8200);
    sequence_ = new period::SequenceMenu(menuBar());
    std::vector<ui::ControlSpec> table = stateWindowControls(options_.tabsName);
    // Changes have to be made to the table before build creates the controls from it.
    if (options_.adjustControls) options_.adjustControls(table);
    build(table);
    tabs_ = control<QTabWidget>(options_.tabsName);
    if (options_.paddedTabs) tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    for (int t = 0; t < options_.tabCaptions.size(); ++t) {
        // A caption without a name of its own gets one from its index, such as tab2 for the third.
        const QString name = t < options_.tabNames.size() ? options_.tabNames[t] : QStringLiteral("tab%1").arg(t);
        pages_.push_back(ui::addTabPage(tabs_, name, options_.tabCaptions[t]));
    }
    calculating_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(QStringLiteral("loading")),
                                                                control<QProgressBar>(QStringLiteral("PBar")));
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
}

period::QuarterFrameOptions StateReportWindow::quarterFrameOptions() const {
    period::QuarterFrameOptions q;
    q.at = {6000, 180, 3975, 2460};
    q.dueDate = true;
    q.texts = period::stateDateTexts(programValues());
    return q;
}

void StateReportWindow::addQuarterFrame() { addQuarterFrame(quarterFrameOptions()); }

void StateReportWindow::addQuarterFrame(const period::QuarterFrameOptions& options) {
    // The frame goes on the first page, so at least one tab caption must be given.
    frame_ = new period::QuarterFrame(pages_.front(), controls(), options, programValues());
}

std::vector<ui::GridColumn> StateReportWindow::gridColumns() const {
    return stateGridColumns(options_.gridTaxableAndMonths);
}

QStringList StateReportWindow::gridRow(const EmployeeRow& row) const {
    return stateGridRow(row, options_.gridTaxableAndMonths);
}

void StateReportWindow::finishTabs(QList<QWidget*> outputs) {
    grid_ = control<ui::Grid>(QStringLiteral("sfEEC"));
    grid_->setColumns(gridColumns());
    frame_->setOutputs(std::move(outputs));
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    const int tabs = static_cast<int>(pages_.size());
    // Each page needs a cmdNext button, numbered from 0. The remainder wraps round: with three
    // tabs the buttons lead to 1, 2 and 0.
    for (int t = 0; t < tabs; ++t)
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(t)), &QPushButton::clicked, this,
                [this, t, tabs] { tabs_->setCurrentIndex((t + 1) % tabs); });
    connect(frame_, &period::QuarterFrame::resetClicked, this, &StateReportWindow::recalculate);
    connect(sequence_, &period::SequenceMenu::changed, this, [this] {
        tabs_->setCurrentIndex(0);
        recalculate();
    });
}

void StateReportWindow::onLeave(const QString& field, std::function<void()> rule) {
    connect(control<ui::MaskedEdit>(field), &QLineEdit::editingFinished, this, [this, rule = std::move(rule)] {
        if (!employer_) return;
        // takeLines brings the typed text into the lines before the rule works on them; showLines
        // then puts the results back on screen.
        takeLines();
        rule();
        showLines();
    });
}

void StateReportWindow::load() {
    setCaptionFromTitle();
    setWindowTitle(options_.title);
    ui::BusyPointer busy;
    calculating_->showText();
    const int rno = values_->employerKey.trimmed().toInt();
    // Only Ready goes on: without an employer the window stays open but disabled, and Close shuts
    // it.
    switch (openStateEmployer(rno, description().caption, options_.prepIdStep, employer_, this)) {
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
    startLines(*employer_);
    showLines();
    tabs_->setCurrentIndex(0);
    // If the date check yields no range, nothing is computed and the window shows the starting
    // lines.
    if (auto p = frame_->checkDates(this)) compute({frame_->quarter(), p->from, p->to});
    calculating_->end();
}

void StateReportWindow::disableAllButExit() {
    // Clearing employer_ is what makes later events return at once.
    employer_.reset();
    tabs_->setEnabled(false);
    menuBar()->setEnabled(false);
    frame_->hideOutputs();
}

void StateReportWindow::recalculate() {
    if (!employer_) return;
    const auto period = checkedQuarter(*frame_, description(), this);
    if (!period) return;
    ui::BusyPointer busy;
    tabs_->setCurrentIndex(0);
    compute(*period);
}

void StateReportWindow::compute(const StateQuarter& range) {
    if (options_.takeLinesFirst) takeLines();  // what the user typed stays where the computation does not set it
    const StateDescription& d = description();
    const int rno = values_->employerKey.trimmed().toInt();
    calculating_->begin(values_->employeeCount.trimmed().toInt());
    auto input = readInputOrSay(rno, sequence_->current(), d, this);
    if (!input) {
        // When reading fails, the outputs are hidden and the previous input and computation stay
        // in place.
        calculating_->end();
        frame_->hideOutputs();
        return;
    }
    // Held as a member because the computed rows point into its employees.
    input_ = std::move(input);
    // Refreshed before the pass, because computeQuarter takes the wage base from employer_.
    if (options_.refreshEmployer) refreshStateEmployer(rno, employer_);
    if (input_->employees.empty()) {
        calculating_->end();
        grid_->clearRows();
        tabs_->setCurrentIndex(2);
        return;
    }
    computation_ = computeQuarter(d, *employer_, values_->employerType.text(), *input_, range, programValues(),
                                  [this] { calculating_->step(); });
    computedQuarter_ = range.quarter;
    // Without takeLinesFirst the typed text is collected here, after the early returns, yet still
    // before applyComputation.
    if (!options_.takeLinesFirst) takeLines();
    applyComputation(range);
    showLines();
    std::vector<QStringList> rows;
    rows.reserve(computation_.rows.size());
    for (const EmployeeRow& row : computation_.rows) rows.push_back(gridRow(row));
    grid_->setRows(std::move(rows));
    calculating_->end();
    frame_->showOutputs();
}

void StateReportWindow::showMonthCounts(const std::array<int, 3>& months) {
    for (int m = 0; m < 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->setValue(QString::number(months[m]));
}

void StateReportWindow::takeMonthCounts(std::array<int, 3>& months) {
    // Text that is not a number gives 0.
    for (int m = 0; m < 3; ++m)
        months[m] = control<ui::MaskedEdit>(QStringLiteral("ioMonth%1").arg(m + 1))->value().toInt();
}

void StateReportWindow::print(const std::function<printing::Document()>& compose) {
    if (!employer_) return;
    // Picks up entries still on screen before compose builds the document.
    takeLines();
    ui::BusyPointer busy;
    calculating_->showText();
    const printing::Document doc = compose();
    calculating_->end();
    period::previewDocument(doc, this);
}

}  // namespace ovaft::state
