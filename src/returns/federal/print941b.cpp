/*
 * Shows and edits the daily tax liability of one employer and quarter on an instructions tab and
 * three month tabs, then saves, recalculates or prints it. The working copy is schedule_, and the
 * fields are its editable view: readCells pulls the fields in and writeCells pushes it back out.
 * Each handler that uses the figures therefore reads first, and each one that changes them writes
 * afterwards. load must succeed before the handlers are used, because it fills both schedule_ and
 * the context_ that Reset and Print depend on.
 */
#include "returns/federal/print941b.h"

#include "core/dates.h"
#include "returns/common/returnwindow.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::federal {

using ui::ControlKind;
using ui::ControlSpec;

namespace {

// Builds the field name that buildWindow creates and cell looks up, so both sides must go through
// here. Days are padded to two digits: month 1, cell 5 gives ioM1_05, while cell 32 stands for the
// month total and gives ioM1Total.
QString cellName(int month, int cell) {
    return cell == 32 ? QStringLiteral("ioM%1Total").arg(month)
                      : QStringLiteral("ioM%1_%2").arg(month).arg(cell, 2, 10, QLatin1Char('0'));
}

// Indexed by month minus one.
const char* kOrdinal[] = {"first", "second", "third"};

}  // namespace

// Takes the quarter and employer from the shared values once, at construction. A period that does
// not parse leaves quarterEnd_ a null date, and a non-numeric employer key becomes 0; neither is
// reported here.
Print941BWindow::Print941BWindow(returns::FederalReturnValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PRINT941B"), parent), values_(values) {
    setObjectName(QStringLiteral("Print941B"));
    setWindowTitle(QStringLiteral("Print Federal Form 941B"));
    setTwipsSize(10200, 7800);
    quarterEnd_ = parseDateText(values_->period.trimmed()).value_or(QDate());
    employer_ = values_->employerKey.trimmed().toInt();
    buildWindow();
}

Print941BWindow::~Print941BWindow() = default;

ui::MaskedEdit* Print941BWindow::cell(int month, int c) const { return control<ui::MaskedEdit>(cellName(month, c)); }

// Creates the controls in two stages: the outer window first, since the tab control must exist
// before pages are added to it, then each page with its own list of specs. Signals are connected
// only after the controls they name have been built.
void Print941BWindow::buildWindow() {
    build({
        ControlSpec{QStringLiteral("lblName"), ControlKind::Label, {}, {120, 60, 5000, 285}, {}, ui::arialBold(9.75)},
        ControlSpec{QStringLiteral("lblState"), ControlKind::Label, {}, {5300, 60, 1500, 285}},
        ControlSpec{QStringLiteral("lblEIN"), ControlKind::Label, {}, {7000, 60, 3000, 285}, {}, ui::arialBold(9.75)},
        ControlSpec{QStringLiteral("tabs941b"), ControlKind::Tabs, {}, {120, 420, 9900, 6300}},
        ControlSpec{QStringLiteral("cmdApply"), ControlKind::Button, QStringLiteral("Save "), {120, 6900, 1400, 420}},
        ControlSpec{QStringLiteral("cmdExtract"), ControlKind::Button, QStringLiteral("Reset"), {1700, 6900, 1400, 420}},
        ControlSpec{QStringLiteral("cmdPrint"), ControlKind::Button, QStringLiteral("Print Schedule B"),
                    {3280, 6900, 1900, 420}},
        ControlSpec{QStringLiteral("ProgressBar1"), ControlKind::Progress, {}, {5400, 6950, 2200, 300}},
        ControlSpec{QStringLiteral("lblProgress"), ControlKind::Label, {}, {5400, 7280, 2200, 285}},
        ControlSpec{QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8600, 6900, 1400, 420}},
    });
    tabs_ = control<QTabWidget>(QStringLiteral("tabs941b"));
    progress_ = std::make_unique<ui::Progress>(control<QProgressBar>(QStringLiteral("ProgressBar1")),
                                               control<QLabel>(QStringLiteral("lblProgress")));
    progress_->hide();

    // Appends the navigation buttons to the page's list, builds the whole list, then connects
    // them. It must be called last for a page, as specs added to the list afterwards would never
    // become controls.
    auto pageButtons = [this](QWidget* page, int index, std::vector<ControlSpec>& t) {
        t.push_back(ControlSpec{QStringLiteral("cmdNext%1").arg(index), ControlKind::Button, QStringLiteral("Next ->"),
                                {8300, 5400, 1300, 360}});
        if (index > 0)
            t.push_back(ControlSpec{QStringLiteral("cmdPrior%1").arg(index), ControlKind::Button,
                                    QStringLiteral("<- Prior"), {6900, 5400, 1300, 360}});
        ui::buildControls(page, t, controls());
        // Next wraps around: from index 3, the third month, (3 + 1) % 4 returns to the
        // instructions at 0.
        connect(control<QPushButton>(QStringLiteral("cmdNext%1").arg(index)), &QPushButton::clicked, this,
                [this, index] { tabs_->setCurrentIndex((index + 1) % 4); });
        // The first page gets no Prior button, so there is none to look up or connect for index 0.
        if (index > 0)
            connect(control<QPushButton>(QStringLiteral("cmdPrior%1").arg(index)), &QPushButton::clicked, this,
                    [this, index] { tabs_->setCurrentIndex(index - 1); });
    };

    QWidget* intro = ui::addTabPage(tabs_, QStringLiteral("tabInstructions"), QStringLiteral("Schedule B Instructions "));
    std::vector<ControlSpec> it = {
        ControlSpec{QStringLiteral("fraDate"), ControlKind::Group,
                    QStringLiteral("Date Quarter Ended   (Report date for Form 941 Schedule B)"), {240, 240, 6000, 900}},
        ControlSpec{QStringLiteral("lblQtrEnd"), ControlKind::Label, {}, {240, 400, 3000, 285}, QStringLiteral("fraDate")},
        ControlSpec{QStringLiteral("lblInstructions"), ControlKind::Label,
                    QStringLiteral("Review the daily tax liability of each month of the quarter. A changed day does "
                                   "not change the totals until \"Refresh Total\" is pressed."),
                    {240, 1320, 9000, 600}},
    };
    pageButtons(intro, 0, it);

    const char* frames[] = {"A.  Daily Tax Liability", "B.  Daily Tax Liability", "C.  Daily Tax Liabiltiy "};
    const char* titles[] = {"First Month of Quarter", "Second Month of Quarter", "Third Month of Quarter"};
    for (int m = 1; m <= 3; ++m) {
        QWidget* page = ui::addTabPage(tabs_, QStringLiteral("tabMonth%1").arg(m), QString::fromLatin1(titles[m - 1]));
        const QString frame = QStringLiteral("fraMonth%1").arg(m);
        std::vector<ControlSpec> t = {
            ControlSpec{frame, ControlKind::Group, QString::fromLatin1(frames[m - 1]), {120, 120, 9500, 4300}}};
        // Each month gets 31 day cells whatever its real length, filled downwards in columns of
        // eight. Day 20 falls in column 2, row 3, which puts its label at x = 120 + 2 * 2350 =
        // 4820 and its row at y = 300 + 3 * 480 = 1740.
        for (int d = 1; d <= 31; ++d) {
            const int col = (d - 1) / 8, row = (d - 1) % 8;
            const int x = 120 + col * 2350, y = 300 + row * 480;
            // The label's name carries the unpadded day, unlike the field name from cellName; only
            // its caption is padded.
            t.push_back(ControlSpec{QStringLiteral("lblM%1_%2").arg(m).arg(d), ControlKind::Label,
                                    QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')), {x, y + 30, 330, 285}, frame});
            ControlSpec e{cellName(m, d), ControlKind::Edit, {}, {x + 360, y, 1800, 300}, frame};
            e.mask = ui::DisplayMask::money(12, 2);
            t.push_back(e);
        }
        t.push_back(ControlSpec{QStringLiteral("lblM%1Total").arg(m), ControlKind::Label,
                                QStringLiteral("Total tax liability for %1 month of quarter . . . . . . :")
                                    .arg(QString::fromLatin1(kOrdinal[m - 1])),
                                {120, 4560, 5200, 285}});
        // The month total is cell 32, so readCells and writeCells handle it in the same loop as
        // the days.
        ControlSpec total{cellName(m, 32), ControlKind::Edit, {}, {5400, 4530, 1800, 300}};
        total.mask = ui::DisplayMask::money(12, 2);
        t.push_back(total);
        t.push_back(ControlSpec{QStringLiteral("lblTotal%1").arg(m), ControlKind::Label,
                                QStringLiteral("Total for quarter (add lines A, B, C). This should equal line 12 of Form "
                                               "941  . . . . . . . . . . . . . . . :"),
                                {120, 4980, 6500, 285}});
        // Only the first month's field is called ioTotal and is ever read back; the other two tabs
        // get numbered copies that writeCells fills.
        ControlSpec quarter{m == 1 ? QStringLiteral("ioTotal") : QStringLiteral("ioTotalCopy%1").arg(m),
                            ControlKind::Edit, {}, {6700, 4950, 1800, 300}};
        quarter.mask = ui::DisplayMask::money(12, 2);
        t.push_back(quarter);
        t.push_back(ControlSpec{QStringLiteral("cmdRefresh%1").arg(m), ControlKind::Button,
                                QStringLiteral("Refresh Total"), {120, 5400, 1600, 360}});
        pageButtons(page, m, t);
        connect(control<QPushButton>(QStringLiteral("cmdRefresh%1").arg(m)), &QPushButton::clicked, this,
                [this, m] { refreshTotalClick(m); });
    }
    // The quarter total shows on every month tab; one field holds it.
    for (int m = 2; m <= 3; ++m) control<ui::MaskedEdit>(QStringLiteral("ioTotalCopy%1").arg(m))->setReadOnly(true);
    // Leaving the quarter total carries a typed value to the copies on the other two tabs. The
    // full read and write also brings every other field to its stored two-decimal form, but
    // recalculates nothing.
    connect(control<ui::MaskedEdit>(QStringLiteral("ioTotal")), &QLineEdit::editingFinished, this, [this] {
        readCells();
        writeCells();
    });
    auto on = [this](const char* name, void (Print941BWindow::*h)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    on("cmdApply", &Print941BWindow::cmdApplyClick);
    on("cmdExtract", &Print941BWindow::cmdExtractClick);
    on("cmdCancel", &Print941BWindow::cmdCancelClick);
    on("cmdPrint", &Print941BWindow::cmdPrintClick);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
}

// Opens the schedule and fills the window, or shows the reasons it cannot and closes. Members are
// assigned only once there is no refusal.
void Print941BWindow::load() {
    OpenedB o;
    progress_->show(QStringLiteral("Opening ..."));
    try {
        data::Database db = returns::openReturnsDatabase();
        o = openScheduleB(db, employer_, values_->employerType.trimmed(), quarterEnd_, true, [this](int done, int of) {
            // Below 100 steps the bar moves by a whole-number share per step: 10 of 30 gives 10 *
            // (100 / 30) = 30. From 100 steps on that share would round down to 1 or 0, so the
            // product is taken first: 50 of 250 gives 20. The max guards against dividing by a
            // zero step count.
            progress_->set(of < 100 ? std::min(100, done * (100 / std::max(of, 1))) : done * 100 / of,
                           QStringLiteral("Extracting..."));
        });
    } catch (const data::DbError& e) {
        // A database error is turned into a refusal so that it leaves through the same message and
        // close path as the others.
        o.refusal = {{e.userText(), kScheduleBCaption, MsgStyle::Stop}};
    }
    progress_->hide();
    for (const MessageText& m : o.refusal) returns::say(m, this);
    if (!o.refusal.empty()) {
        closeWindow();
        return;
    }
    context_ = o.context;
    schedule_ = o.schedule;
    const returns::EmployerHeading& er = context_.employer;
    control<QLabel>(QStringLiteral("lblName"))->setText(er.name);
    control<QLabel>(QStringLiteral("lblState"))->setText(values_->taxingState.trimmed());
    control<QLabel>(QStringLiteral("lblEIN"))->setText(QStringLiteral("EIN ") + returns::headingIdNumber(er.tid, er.idt));
    control<QLabel>(QStringLiteral("lblQtrEnd"))->setText(formatShortDate(quarterEnd_));
    writeCells();
    // The closing message tells the user whether the figures were restored or not.
    returns::say(o.restored ? kScheduleBRestored : kScheduleBComplete, this);
}

// Copies all 96 month cells and the quarter total into schedule_. Months and cells count from 1 in
// field names but from 0 in the array, so a month total sits at index 31. Text that does not parse
// counts as zero, and amounts round to cents away from zero on a half: 10.005 becomes 10.01 and
// -10.005 becomes -10.01.
void Print941BWindow::readCells() {
    for (int m = 1; m <= 3; ++m)
        for (int c = 1; c <= 32; ++c)
            schedule_.months[static_cast<size_t>(m - 1)][static_cast<size_t>(c - 1)] =
                Money::parse(cell(m, c)->value()).value_or(Money()).roundedHalfAwayFromZero(2);
    schedule_.quarterTotal =
        Money::parse(control<ui::MaskedEdit>(QStringLiteral("ioTotal"))->value()).value_or(Money()).roundedHalfAwayFromZero(2);
}

// Overwrites every field from schedule_, so entries not yet taken in by readCells are lost.
void Print941BWindow::writeCells() {
    for (int m = 1; m <= 3; ++m)
        for (int c = 1; c <= 32; ++c)
            cell(m, c)->setValue(schedule_.months[static_cast<size_t>(m - 1)][static_cast<size_t>(c - 1)].toString(2));
    control<ui::MaskedEdit>(QStringLiteral("ioTotal"))->setValue(schedule_.quarterTotal.toString(2));
    for (int m = 2; m <= 3; ++m)
        control<ui::MaskedEdit>(QStringLiteral("ioTotalCopy%1").arg(m))->setValue(schedule_.quarterTotal.toString(2));
}

// Typed days have to be read in before the totals are worked out; otherwise the old figures would
// be summed and then written over the new entries.
void Print941BWindow::refreshTotalClick(int month) {
    readCells();
    refreshTotal(schedule_, month);
    writeCells();
}

// Returns true only when the update succeeded. Both kinds of failure have already been shown to
// the user by then, so callers report success alone. Totals go out as they stand in the fields,
// since refreshTotal is not called here.
bool Print941BWindow::saveSchedule() {
    readCells();
    progress_->show(QStringLiteral("Saving ..."));
    bool saved = false;
    try {
        data::Database db = returns::openReturnsDatabase();
        saved = updateScheduleB(db, employer_, quarterEnd_, schedule_);
    } catch (const data::DbError& e) {
        // The early return skips the later hide, so the bar has to be taken down here too.
        progress_->hide();
        returns::say({e.userText(), kScheduleBCaption, MsgStyle::Stop}, this);
        return false;
    }
    progress_->hide();
    if (!saved) returns::say(kScheduleBSaveFailed, this);
    return saved;
}

void Print941BWindow::cmdApplyClick() {
    if (saveSchedule()) returns::say(kScheduleBSaved, this);
}

// Replaces the figures with a fresh calculation from the pay records and saves them at once, after
// a confirmation. Any answer but Yes cancels.
void Print941BWindow::cmdExtractClick() {
    const int answer = returns::say(
        {QStringLiteral(" Daily Tax liability for this employer will be recalculated for this quarter from the pay "
                        "records on file. Any adjustments you may have made will be erased. Extract this information "
                        "from the pay records now? "),
         kScheduleBCaption, MsgStyle::YesNo + MsgStyle::Question},
        this);
    if (answer != MsgResult::Yes) {
        returns::say({QStringLiteral(" Reset cancelled "), kScheduleBCaption, MsgStyle::Warning}, this);
        return;
    }
    // The result is kept apart until it is known to be good, so an error or refusal leaves
    // schedule_ and the fields as they were.
    ExtractionB x;
    try {
        data::Database db = returns::openReturnsDatabase();
        x = extractScheduleB(db, context_);
    } catch (const data::DbError& e) {
        returns::say({e.userText(), kScheduleBCaption, MsgStyle::Stop}, this);
        return;
    }
    if (!x.refusal.empty()) {
        for (const MessageText& m : x.refusal) returns::say(m, this);
        return;
    }
    schedule_ = x.schedule;
    // This must come before saveSchedule, which reads the fields back and would otherwise replace
    // the new figures with the old ones.
    writeCells();
    tabs_->setCurrentIndex(1);
    if (saveSchedule()) returns::say(kScheduleBComplete, this);
}

// Neither reads the fields nor saves, so entries made since the last save are not kept by this
// handler.
void Print941BWindow::cmdCancelClick() { closeWindow(); }

// Prints what is on screen, including entries not yet saved, and does not save them. The totals
// are those displayed, even if days changed since the last refresh.
void Print941BWindow::cmdPrintClick() {
    readCells();
    ui::BusyPointer busy;
    returns::showReturnDocument(composeScheduleB(schedule_, context_), this);
}

}  // namespace ovaft::federal
