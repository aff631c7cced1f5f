/*
 * Shows an employer's quarter wages by employee and prints them in the chosen report style. The
 * constructor lays out the controls and connects the buttons; load() then has buildGenericReport
 * fill report_ from the passed values and copies it into the heading labels and the grid. Printing
 * and the wage file dialogs work from that stored report_ and do not read the database again, so
 * load() has to run before them. The window keeps the values_ pointer itself, so the caller's
 * object must live as long as the window uses it.
 */
#include "returns/state/printstate.h"

#include "core/dates.h"
#include "returns/period/heading.h"
#include "returns/state/wagefile/wagefilesources.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ovaft::state {

using ui::ControlKind;

namespace {
QString s(const char* latin1) { return QString::fromLatin1(latin1); }
}  // namespace

PrintStateWindow::PrintStateWindow(GenericReportValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PRINTSTATE"), parent), values_(values) {
    setWindowTitle(s("Print State Wage Report"));
    setTwipsSize(10620, 8200);
    const ui::FontSpec bold{s("MS Sans Serif"), 8.25, true};
    // These two names are reused below as the parent of the controls inside each frame, whose
    // positions count from the frame's corner. The variable ui does not disturb ui::ControlSpec,
    // because a name before :: is looked up among namespaces and types, not variables.
    const QString ui = s("frameUI"), date = s("frameReportDate");
    std::vector<ui::ControlSpec> table{
        {s("lblN1"), ControlKind::Label, s("Employer Name"), {120, 120, 1320, 255}},
        {s("hdgN1"), ControlKind::Label, QString(), {1500, 120, 3420, 255}, {}, bold},
        {s("lblTaxst"), ControlKind::Label, s("Taxing State"), {5040, 120, 1020, 255}},
        {s("hdgTaxst"), ControlKind::Label, QString(), {6120, 120, 480, 255}, {}, bold},
        {s("lblEIN"), ControlKind::Label, s("EIN"), {6780, 120, 480, 255}},
        {s("hdgEIN"), ControlKind::Label, QString(), {7320, 120, 1500, 255}, {}, bold},
        {ui, ControlKind::Group, s("Unemployment Ins."), {120, 480, 10260, 660}},
        {s("lblUIRate"), ControlKind::Label, s("Employer Rate"), {120, 300, 1140, 255}, ui},
        {s("hdgUIRate"), ControlKind::Label, QString(), {1320, 300, 1200, 255}, ui, bold},
        {s("lblUIWageBase"), ControlKind::Label, s("Max Wage Base"), {2760, 300, 1380, 255}, ui},
        {s("hdgUIWageBase"), ControlKind::Label, QString(), {4200, 300, 1320, 255}, ui, bold},
        {s("lblUIId"), ControlKind::Label, s("UIC Payroll Id "), {5640, 300, 1320, 255}, ui},
        {s("hdgUIId"), ControlKind::Label, QString(), {7020, 300, 2400, 255}, ui, bold},
        {s("lblWages"), ControlKind::Label,
         s("These employees will print on the report. Quarter-to-date wage information is shown for each employee."),
         {120, 1260, 10260, 255}},
        {s("sfWages"), ControlKind::Grid, QString(), {120, 1560, 10260, 4560}},
        {date, ControlKind::Group, s("Date Quarter Ended   (Report date for State Report)"), {120, 6240, 4200, 660}},
        {s("ioReportDate"), ControlKind::Label, QString(), {240, 300, 1200, 255}, date, bold},
        {s("DMW"), ControlKind::Button, s("Print State Report"), {4560, 6360, 2400, 420}},
        {s("CmdMAEftAdd"), ControlKind::Button, s("Create WR-1 Magnetic Media/Text file "), {4560, 6900, 3600, 375}},
        {s("CmdNJEFTAdd"), ControlKind::Button, s("Create WR30 Magnetic Media/Text file "), {4560, 6900, 3600, 375}},
        {s("loading"), ControlKind::Label, s("Opening . . ."), {120, 7020, 2400, 255}, {}, bold},
        {s("PBar"), ControlKind::Progress, QString(), {120, 7320, 4200, 255}},
        {s("cmdCancel"), ControlKind::Button, s("Close"), {8925, 6900, 1455, 375}},
    };
    // Both wage file buttons occupy the same place, so they start hidden and load() shows at most
    // one, by state. The flag has to be set before build() creates the controls from the table.
    for (const char* hidden : {"CmdMAEftAdd", "CmdNJEFTAdd", "loading", "PBar"}) {
        for (auto& c : table)
            if (c.name == QLatin1String(hidden)) c.visible = false;
    }
    // The controls exist only from here on; each control<>() lookup below depends on it.
    build(table);
    grid_ = control<ui::Grid>(s("sfWages"));
    // load() fills the cells by position, so a change in the order of these columns must be made
    // in its addRow() call too.
    grid_->setColumns({{s("SSN"), 11, s("SSN")},
                       {s("NAME"), 40, s("NAME")},
                       {s("TOTAL_WAGES"), 12, s("TOTAL WAGES")},
                       {s("TAXABLE_WAGES"), 12, s("TAXABLE WAGES")},
                       {s("EXCESS_WAGES"), 12, s("EXCESS WAGES ")},
                       {s("SEPARATION_DATE"), 9, s("SEPARATION DATE")},
                       {s("WEEKS_WORKED"), 6, s("WEEKS WORKED")}});
    loading_ = std::make_unique<period::CalculatingDisplay>(control<QLabel>(s("loading")),
                                                            control<QProgressBar>(s("PBar")));
    connect(control<QPushButton>(s("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(control<QPushButton>(s("DMW")), &QPushButton::clicked, this, &PrintStateWindow::print);
    connect(control<QPushButton>(s("CmdMAEftAdd")), &QPushButton::clicked, this, [this] { openWageFile(s("MAEFT")); });
    connect(control<QPushButton>(s("CmdNJEFTAdd")), &QPushButton::clicked, this, [this] { openWageFile(s("NJEFT")); });
    setEscapeButton(control<QPushButton>(s("cmdCancel")));
}

void PrintStateWindow::load() {
    // Trimmed and upper-cased, so that " nj " still matches the state comparisons below.
    const QString state = values_->taxingState.trimmed().toUpper();
    // A style text that is not recognised falls back to Form9413.
    const ReportStyle style = reportStyleOf(values_->reportStyle.text()).value_or(ReportStyle::Form9413);
    setWindowTitle(genericReportCaption(style, state));
    if (state == QLatin1String("NJ")) control<QPushButton>(s("CmdNJEFTAdd"))->show();
    if (state == QLatin1String("MA")) control<QPushButton>(s("CmdMAEftAdd"))->show();
    control<QLabel>(s("ioReportDate"))->setText(values_->reportDate.trimmed());
    // A text that is not a date becomes a null QDate and is passed on like that.
    const QDate reportDate = parseDateText(values_->reportDate.text()).value_or(QDate());
    {
        // The inner block ends the busy pointer's life before the report's messages appear and the
        // grid is filled.
        ui::BusyPointer busy;
        loading_->showText();
        try {
            data::Database db = data::Database::open(period::databaseFile());
            report_ = buildGenericReport(db, values_->employerKey.trimmed().toInt(), values_->employerType.text(), state,
                                         reportDate, style, programValues(),
                                         {[this](int listed) {
                                              // The first callback starts the progress bar with
                                              // the number it is given and changes the caption;
                                              // the second moves the bar on by one step.
                                              loading_->begin(listed);
                                              control<QLabel>(s("loading"))->setText(s("Extracting..."));
                                          },
                                          [this] { loading_->step(); }});
        } catch (const data::DbError& e) {
            // The progress display is ended before the message. The window then closes and load()
            // returns, so the labels and the grid are never filled from a report that was not
            // built.
            loading_->end();
            ui::message(e.userText(), s("State Reports"), MsgStyle::Warning, this);
            closeWindow();
            return;
        }
        loading_->end();
    }
    if (report_.employerMissing) {
        // front() needs a message to be there: a report marked employerMissing must carry the
        // reason as its first message.
        ui::message(report_.messages.front(), this);
        closeWindow();
        return;
    }
    const StateEmployer& e = report_.employer;
    control<QLabel>(s("hdgN1"))->setText(e.n1.trimmed());
    control<QLabel>(s("hdgTaxst"))->setText(state);
    // Only an idt of "1" gets the EIN format; with another value the number is shown as stored,
    // without outer blanks.
    control<QLabel>(s("hdgEIN"))->setText(e.idt.trimmed() == QLatin1String("1") ? period::einText(e.tid) : e.tid.trimmed());
    control<QLabel>(s("hdgUIRate"))->setText(e.suiRate.toString(6));
    control<QLabel>(s("hdgUIWageBase"))->setText(e.suiBase.toString(2));
    control<QLabel>(s("hdgUIId"))->setText(e.stuicId.trimmed());
    for (const MessageText& m : report_.messages) ui::message(m, this);
    // Cleared first, so that a repeated load() replaces the rows and does not add to them.
    grid_->clearRows();
    for (const GenericRow& row : report_.rows) {
        grid_->addRow({period::ssnText(row.ssn), row.name, row.totalWages.toString(2), row.taxableWages.toString(2),
                       row.excessWages.toString(2), row.separationDate,
                       weeksShown(row.weeksTenths)});
    }
}

// The StateSpecific style ends with a message naming what applies to the state, as no generic
// pages are composed for it. For the other styles an empty result from composeGenericReport opens
// no preview.
void PrintStateWindow::print() {
    if (report_.style == ReportStyle::StateSpecific) {
        ui::message(stateSpecificMessage(values_->taxingState.trimmed()), this);
        return;
    }
    ui::BusyPointer busy;
    const auto doc = composeGenericReport(report_);
    if (doc) period::previewDocument(*doc, this);
}

void PrintStateWindow::openWageFile(const QString& unit) {
    // Filled by position, from the values the window was opened with and not from
    // report_.employer; the order of the fields must follow ReceivedEmployer.
    const wagefile::ReceivedEmployer received{values_->tid.trimmed(),    values_->employerName.trimmed(),
                                              values_->taxingState.trimmed(), values_->street.trimmed(),
                                              values_->city.trimmed(),   values_->zip.trimmed(),
                                              values_->zip4.trimmed()};
    // Only "NJEFT" selects the New Jersey values; any other unit gets those of Massachusetts, so a
    // third unit would need a case of its own here.
    wagefile::WageFileDialogValues v = unit == QLatin1String("NJEFT")
                                           ? wagefile::newJerseyValues(report_, received, values_->reportDate.trimmed())
                                           : wagefile::massachusettsValues(report_, received, values_->reportDate.trimmed());
    ui::openWindow(unit, &v, this);
}

// Ties the name to the window class and to GenericReportValues, the type of values the constructor
// takes.
void registerPrintStateWindow() {
    ui::registerWindowClass<PrintStateWindow, GenericReportValues>(QStringLiteral("PRINTSTATE"));
}

}  // namespace ovaft::state
