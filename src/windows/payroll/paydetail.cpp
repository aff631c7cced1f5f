/*
 * Builds the pay detail window for one employee's pay record and passes what is typed there to a
 * PayDetailSession, which holds the record, the mode and the computation. load() opens the
 * database, creates the session and fills the controls; until then session_ is empty and the
 * handlers return early or just close. In Add mode the pay date must be accepted before amounts
 * can be typed; wages typed afterwards go through entry() and recompute(), which write the derived
 * amounts back into the fields. Saving and leaving end in a Next value from the session that says
 * whether to close, stay or move to the next employee. The flag handling_ is shared by the field
 * handlers and applySave(), so that focus changes and messages raised by one of them do not start
 * another.
 */
#include "windows/payroll/paydetail.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/previewdialog.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace ovaft::paydetail {

using payroll::PayAmounts;
using ui::Align;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;
using ui::MaskedEdit;
using ui::Twips;

namespace {

// Returns a reference to one static function object shared by all windows, so setPreviewHook() can
// assign to it. While nothing is assigned it tests false and the normal preview is used.
std::function<void(const printing::Document&)>& previewHook() {
    static std::function<void(const printing::Document&)> hook;
    return hook;
}

// Ties a line on the form to its amount. The suffix builds the control names, and the member
// pointer lets one loop read the same amount from the pay period, quarter or year totals.
struct AmountRow {
    const char* suffix;  // PP_/QTD_/YTD_ + suffix
    const char* caption;
    const char* hint;
    Money PayAmounts::*member;
};

// The order here is the order on screen. The row numbers used for the limit check boxes (3 for SS,
// 5 for FUTA) and the 7 in kWithholdingTop and the frame height rely on it, so a new row means
// changing those too.
const std::vector<AmountRow>& wageRows() {
    static const std::vector<AmountRow> rows = {
        {"FIT", "Taxable wages & tips", "[W2 Box 1]", &PayAmounts::fit},
        {"TIPS", "Social Security tips", "[W2 Box 7]", &PayAmounts::tips},
        {"DC", "Non-taxable Comp.", "", &PayAmounts::dc},
        {"SS", "Soc Sec wages & tips", "", &PayAmounts::ss},
        {"MC", "Medicare wages & tips", "", &PayAmounts::mc},
        {"FUTA", "FUTA wages & tips", "", &PayAmounts::futa},
        {"FX1", "Sub-S Healthcare Amt", "[add'l W2 Box 1]", &PayAmounts::fx1},
    };
    return rows;
}

// Nine rows, matched by the 9 in the frame heights. The name boxes use rows 6 to 8 and the limit
// check boxes rows 4 to 8, counted from 0, so inserting a row shifts what they stand beside.
const std::vector<AmountRow>& withholdingRows() {
    static const std::vector<AmountRow> rows = {
        {"FITWH", "Federal Income Tax", "", &PayAmounts::fitwh}, {"SSWH", "Social Security", "", &PayAmounts::sswh},
        {"MCWH", "Medicare", "", &PayAmounts::mcwh},            {"SITWH", "State Income Tax", "", &PayAmounts::sitwh},
        {"SDIWH", "Disability Ins.", "", &PayAmounts::sdiwh},   {"SUIWH", "Unemployment Ins.", "", &PayAmounts::suiwh},
        {"SX1WH", "Other", "", &PayAmounts::sx1wh},             {"LO1WH", "Local 1", "", &PayAmounts::lo1wh},
        {"LO2WH", " Local 2", "", &PayAmounts::lo2wh},
    };
    return rows;
}

// pp("FIT") gives "ioPP_FIT", the name under which the control is both built and looked up.
QString pp(const char* suffix) { return QStringLiteral("ioPP_") + QString::fromLatin1(suffix); }

// Twips of the layout.
constexpr int kRowStep = 340;
constexpr int kWagesTop = 1150;
// 1150 + 300 + 7 * 340 + 200 = 4030. The wages frame ends at 1150 + 2740 = 3890, which leaves 140
// twips between the two frames.
constexpr int kWithholdingTop = kWagesTop + 300 + 7 * kRowStep + 200;
constexpr int kFieldHeight = 285;
// The wages frame reaches to just before the quarter-to-date frame, so the
// longest hint beside a box fits on one line.
constexpr int kPayFrameWidth = 4370;
// The amount boxes end at 1900 + 1200 = 3100, so hints start 30 twips to the right of them.
constexpr int kHintLeft = 3130;

}  // namespace

// Replaces the print preview for every window of this class, not just one. Passing an empty
// function brings the preview dialog back.
void PayDetailWindow::setPreviewHook(std::function<void(const printing::Document&)> hook) {
    previewHook() = std::move(hook);
}

// Only the controls are made here; data comes with load(). The pointer is kept and read again for
// each employee, so the values must outlive the window.
PayDetailWindow::PayDetailWindow(PayDetailValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PAYDETAIL"), parent), values_(values) {
    setObjectName(QStringLiteral("PayDetail"));
    setTwipsSize(10500, 8700);
    buildControls();
}

PayDetailWindow::~PayDetailWindow() = default;

// Collects all control descriptions in t, creates them with one build() call, then sets properties
// and connects signals. Anything that looks a control up by name has to come after build().
void PayDetailWindow::buildControls() {
    std::vector<ControlSpec> t;
    QStringList hints;
    // With a parent frame the position is relative to that frame, otherwise to the window. That is
    // why rows inside a frame start at 300 while the limit check boxes add the top of the frame.
    const auto label = [&](const QString& name, const QString& caption, Twips at, const QString& parent = {}) {
        t.push_back({name, ControlKind::Label, caption, at, parent});
    };
    // Right alignment is the default because most fields hold amounts; text fields pass Left.
    const auto field = [&](const QString& name, Twips at, DisplayMask mask, const QString& parent = {},
                           Align align = Align::Right) {
        ControlSpec s{name, ControlKind::Edit, QString(), at, parent};
        s.mask = mask;
        s.align = align;
        t.push_back(s);
    };
    const auto money = DisplayMask::money(12, 2);

    // heading
    const struct {
        const char* name;
        const char* caption;
        int left, width, chars;
    } heading[] = {{"iohdgFN", "First name", 100, 1600, 15}, {"iohdgMN", "Middle name", 1800, 1600, 15},
                   {"iohdgLN", "Last name", 3500, 2100, 20},  {"iohdgSUF", "Jr., etc.", 5700, 600, 4},
                   {"iohdgSSN", "Soc Sec. No.", 6400, 1300, 11}, {"ioTAXST", "State", 7900, 500, 2}};
    for (const auto& h : heading) {
        label(QStringLiteral("lbl_") + QString::fromLatin1(h.name), QString::fromLatin1(h.caption), {h.left, 60, h.width, 220});
        field(QString::fromLatin1(h.name), {h.left, 300, h.width, kFieldHeight},
              QLatin1String(h.name) == QLatin1String("iohdgSSN") ? DisplayMask::ssn() : DisplayMask::text(h.chars), {},
              Align::Left);
    }
    label(QStringLiteral("lblPDATE"), QStringLiteral("Pay date"), {100, 750, 900, 240});
    field(QStringLiteral("ioPDATE"), {1000, 720, 1000, kFieldHeight}, DisplayMask::text(10), {}, Align::Left);
    label(QStringLiteral("lblPDATEHint"), QStringLiteral("[mm/dd/yy]"), {2100, 750, 1000, 240});

    // pay period frames
    t.push_back({QStringLiteral("framePay"), ControlKind::Group, QStringLiteral("Pay Period Wages/Payments"),
                 {100, kWagesTop, kPayFrameWidth, 300 + 7 * kRowStep + 60}});
    // Row i sits at 300 + i * 340 inside the frame, so the third row (i = 2) is at 980. Labels are
    // set 30 lower to line up with the text in the box.
    for (size_t i = 0; i < wageRows().size(); ++i) {
        const AmountRow& r = wageRows()[i];
        const int y = 300 + static_cast<int>(i) * kRowStep;
        label(QStringLiteral("lbl_") + pp(r.suffix), QString::fromLatin1(r.caption), {100, y + 30, 1800, 240},
              QStringLiteral("framePay"));
        field(pp(r.suffix), {1900, y, 1200, kFieldHeight}, money, QStringLiteral("framePay"));
        // An empty hint starts with the terminating zero, so no label is created for it and none
        // is added to hints.
        if (*r.hint) {
            label(QStringLiteral("lblHint_") + QString::fromLatin1(r.suffix), QString::fromLatin1(r.hint),
                  {kHintLeft, y + 30, kPayFrameWidth - kHintLeft - 20, 240}, QStringLiteral("framePay"));
            hints << QStringLiteral("lblHint_") + QString::fromLatin1(r.suffix);
        }
    }
    t.push_back({QStringLiteral("frameWithholding"), ControlKind::Group, QStringLiteral("Pay Period Withholding"),
                 {100, kWithholdingTop, kPayFrameWidth, 300 + 9 * kRowStep + 60}});
    for (size_t i = 0; i < withholdingRows().size(); ++i) {
        const AmountRow& r = withholdingRows()[i];
        const int y = 300 + static_cast<int>(i) * kRowStep;
        label(QStringLiteral("lbl_") + pp(r.suffix), QString::fromLatin1(r.caption), {100, y + 30, 1500, 240},
              QStringLiteral("frameWithholding"));
        field(pp(r.suffix), {1900, y, 1200, kFieldHeight}, money, QStringLiteral("frameWithholding"));
    }
    // Editable-looking names for the Other, Local 1 and Local 2 rows. The boxes run from 1100 to
    // 1850 and so end just before the amounts at 1900; setUpForEmployee() fills them from the
    // employee row.
    const struct {
        const char* name;
        int row;
    } names[] = {{"ioOT_NAME", 6}, {"ioL1_NAME", 7}, {"ioL2_NAME", 8}};
    for (const auto& n : names)
        field(QString::fromLatin1(n.name), {1100, 300 + n.row * kRowStep, 750, kFieldHeight}, DisplayMask::text(8),
              QStringLiteral("frameWithholding"), Align::Left);

    // prior / running totals
    const int totalsHeight = kWithholdingTop - kWagesTop + 300 + 9 * kRowStep + 60;
    const struct {
        const char* frame;
        const char* caption;
        const char* prefix;
        int left;
    } totals[] = {{"frameQTD", "Quarter-to-date", "ioQTD_", 4500}, {"frameYTD", "Year-to-date", "ioYTD_", 6000}};
    for (const auto& f : totals) {
        const QString frame = QString::fromLatin1(f.frame);
        // The height comes to 4030 - 1150 + 300 + 9 * 340 + 60 = 6300, so these frames end at
        // 7450, level with the bottom of the withholding frame.
        t.push_back({frame, ControlKind::Group, QString::fromLatin1(f.caption), {f.left, kWagesTop, 1400, totalsHeight}});
        for (size_t i = 0; i < wageRows().size(); ++i)
            field(QString::fromLatin1(f.prefix) + QString::fromLatin1(wageRows()[i].suffix),
                  {100, 300 + static_cast<int>(i) * kRowStep, 1200, kFieldHeight}, money, frame);
        // The offset of 2880 makes up for this frame starting at the wages frame's top. The first
        // row lands at 1150 + 2880 + 300 = 4330, level with the first row of the withholding frame
        // at 4030 + 300.
        for (size_t i = 0; i < withholdingRows().size(); ++i)
            field(QString::fromLatin1(f.prefix) + QString::fromLatin1(withholdingRows()[i].suffix),
                  {100, kWithholdingTop - kWagesTop + 300 + static_cast<int>(i) * kRowStep, 1200, kFieldHeight}, money,
                  frame);
    }

    // limit check boxes beside the rows they belong to
    const struct {
        const char* name;
        int y;
    } limits[] = {{"SST_UPL_CB", kWagesTop + 300 + 3 * kRowStep}, {"FUT_UPL_CB", kWagesTop + 300 + 5 * kRowStep},
                  {"SDI_UPL_CB", kWithholdingTop + 300 + 4 * kRowStep},
                  {"SUI_UPL_CB", kWithholdingTop + 300 + 5 * kRowStep},
                  {"SX1_UPL_CB", kWithholdingTop + 300 + 6 * kRowStep},
                  {"LO1_UPL_CB", kWithholdingTop + 300 + 7 * kRowStep},
                  {"LO2_UPL_CB", kWithholdingTop + 300 + 8 * kRowStep}};
    // The boxes belong to the window and stand at 7450, just right of the year-to-date frame,
    // which ends at 7400. They start hidden and showLimits() brings up those that apply.
    for (const auto& l : limits) {
        ControlSpec s{QString::fromLatin1(l.name), ControlKind::CheckBox, QString(), {7450, l.y, 300, kFieldHeight}};
        s.visible = false;
        t.push_back(s);
    }
    {
        // The legend for the limit boxes, shown when at least one of them is.
        ControlSpec s{QStringLiteral("CheckBox1"), ControlKind::CheckBox,
                      QStringLiteral("= Upper wage limit for taxation has been reached"), {4500, 7700, 4200, 285}};
        s.visible = false;
        t.push_back(s);
    }

    // weeks and hours
    label(QStringLiteral("lblPP_NJWKS"), QStringLiteral("Number of weeks worked"), {7900, 4700, 2400, 240});
    field(QStringLiteral("ioPP_NJWKS"), {7900, 4980, 900, kFieldHeight}, DisplayMask::text(4));
    field(QStringLiteral("ioQTD_NJWKS"), {8900, 4980, 900, kFieldHeight}, DisplayMask::text(6));
    label(QStringLiteral("lblPP_NJHRS"), QStringLiteral("Number of hours worked"), {7900, 5400, 2400, 240});
    field(QStringLiteral("ioPP_NJHRS"), {7900, 5680, 900, kFieldHeight}, DisplayMask::text(6));
    field(QStringLiteral("ioQTD_NJHRS"), {8900, 5680, 900, kFieldHeight}, DisplayMask::text(8));

    // buttons
    t.push_back({QStringLiteral("cmdAddPr"), ControlKind::Button, QStringLiteral("Apply/Save"), {8200, 1150, 1800, 420}});
    t.push_back({QStringLiteral("cmdEnableChg"), ControlKind::Button, QStringLiteral("Enable Change"),
                 {8200, 1650, 1800, 420}});
    t.push_back({QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8200, 2150, 1800, 420}});
    for (int i = 1; i <= 5; ++i)
        t.push_back({QStringLiteral("cmdNextTab%1").arg(i), ControlKind::Button, QStringLiteral("Next tab ->"),
                     {8200, 2700 + (i - 1) * 380, 1300, 340}});
    // Creates the controls; edit() and control() depend on it from here on.
    build(t);
    for (const QString& h : hints) control<QLabel>(h)->setWordWrap(false);

    // read-only parts: heading, names, totals
    for (const char* n : {"iohdgFN", "iohdgMN", "iohdgLN", "iohdgSUF", "iohdgSSN", "ioTAXST", "ioOT_NAME", "ioL1_NAME",
                          "ioL2_NAME", "ioQTD_NJWKS", "ioQTD_NJHRS"})
        edit(QString::fromLatin1(n))->setReadOnly(true);
    // The totals come from the session and are never typed, so they are locked once here and
    // lockFields() leaves them alone.
    for (const char* prefix : {"ioQTD_", "ioYTD_"}) {
        for (const auto* rows : {&wageRows(), &withholdingRows()})
            for (const AmountRow& r : *rows) edit(QString::fromLatin1(prefix) + QString::fromLatin1(r.suffix))->setReadOnly(true);
    }
    // These boxes are signs, not input: they stay checked and their visibility carries the
    // meaning. Ignoring mouse and focus keeps the user from unchecking them without greying them
    // out as disabling would.
    for (const char* n : {"SST_UPL_CB", "FUT_UPL_CB", "SDI_UPL_CB", "SUI_UPL_CB", "SX1_UPL_CB", "LO1_UPL_CB",
                          "LO2_UPL_CB", "CheckBox1"}) {
        auto* cb = control<QCheckBox>(QString::fromLatin1(n));
        cb->setChecked(true);
        cb->setAttribute(Qt::WA_TransparentForMouseEvents);
        cb->setFocusPolicy(Qt::NoFocus);
    }

    // menu
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("mnuOptions"), QStringLiteral("OPTIONS"));
    QMenu* print = ui::addSubmenu(options, QStringLiteral("mnuPrint"), QStringLiteral("Pay Record Print"));
    printItem_ = ui::addMenuItem(print, QStringLiteral("PrintPayroll"), QStringLiteral("Print Pay Details"));
    ui::addMenuItem(print, QStringLiteral("SetPrint"), QStringLiteral("Select Printer"));
    QMenu* scroll = ui::addSubmenu(options, QStringLiteral("mnuScroll"), QStringLiteral("Pay Record Scroll"));
    forwardItem_ = ui::addMenuItem(scroll, QStringLiteral("GoForwardPay"), QStringLiteral("Next Pay Record"), true, true);
    backwardItem_ = ui::addMenuItem(scroll, QStringLiteral("GoBackwardPay"), QStringLiteral("Previous Pay Record"), true);

    // events
    connect(edit(QStringLiteral("ioPDATE")), &QLineEdit::editingFinished, this, [this] { leavePayDate(); });
    for (const auto* rows : {&wageRows(), &withholdingRows()}) {
        for (const AmountRow& r : *rows) {
            // The name is captured by value because the handler runs long after the loop variable
            // is gone.
            const QString name = pp(r.suffix);
            connect(edit(name), &QLineEdit::editingFinished, this, [this, name] { leaveAmount(name); });
        }
    }
    // Both fields share one handler, which works out from the session's work count which of the
    // two is in use.
    for (const char* n : {"ioPP_NJWKS", "ioPP_NJHRS"})
        connect(edit(QString::fromLatin1(n)), &QLineEdit::editingFinished, this, [this] { leaveWorkCount(); });
    connect(control<QPushButton>(QStringLiteral("cmdAddPr")), &QPushButton::clicked, this, [this] { applySave(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { exitClose(); });
    connect(control<QPushButton>(QStringLiteral("cmdEnableChg")), &QPushButton::clicked, this, [this] { enableChange(); });
    // Where the Next tab buttons lead: button i moves the focus to entry i - 1, so button 1 goes
    // to the first wage field, button 4 to Apply/Save and button 5 back to the pay date.
    const QStringList groupStarts = {QStringLiteral("ioPP_FIT"), QStringLiteral("ioPP_FITWH"), QStringLiteral("ioPP_NJWKS"),
                                     QStringLiteral("cmdAddPr"), QStringLiteral("ioPDATE")};
    for (int i = 1; i <= 5; ++i) {
        const QString target = groupStarts[i - 1];
        connect(control<QPushButton>(QStringLiteral("cmdNextTab%1").arg(i)), &QPushButton::clicked, this, [this, target] {
            if (QWidget* w = controls().find(target)) w->setFocus();
        });
    }
    connect(printItem_, &QAction::triggered, this, [this] { printPayDetails(); });
    connect(forwardItem_, &QAction::triggered, this, [this] { step(true); });
    connect(backwardItem_, &QAction::triggered, this, [this] { step(false); });
    // Escape takes the same path as Exit/Close, so the session still decides whether the window
    // may close.
    auto* esc = new QAction(this);
    esc->setShortcut(Qt::Key_Escape);
    addAction(esc);
    connect(esc, &QAction::triggered, this, [this] { exitClose(); });
}

MaskedEdit* PayDetailWindow::edit(const QString& name) const { return control<MaskedEdit>(name); }

// The session is given this as its callback in load(), so its questions appear over this window
// and it gets the answer back.
int PayDetailWindow::ask(const MessageText& m) { return ui::message(m, this); }

// ---------------------------------------------------------------- entry routine

void PayDetailWindow::load() {
    setWindowTitle(QStringLiteral("Details for employee of ") + values_->employerName.trimmed() + QStringLiteral(" "));
    const QString path = databaseLocation();
    try {
        // The session works on this database, so it must be open first. On failure the window
        // closes with session_ still empty, a state the closing code accepts.
        db_.emplace(data::Database::open(path));
    } catch (const data::DbError& e) {
        ask(failure(e.userText()));
        closeWindow();
        return;
    }
    session_ = std::make_unique<PayDetailSession>(*db_, *values_, [this](const MessageText& m) { return ask(m); });
    // The session may refuse to go on, in which case the window closes before any employee data is
    // shown.
    const Next next = session_->open();
    if (next == Next::Close) {
        closeWindow();
        return;
    }
    // Set before setUpForEmployee(), which would fill in the preload date itself only if the field
    // were still empty.
    if (session_->mode() == Mode::Add) edit(QStringLiteral("ioPDATE"))->setText(session_->preloadDate());
    setUpForEmployee();
    // When adding there is no record yet, and setUpForEmployee() has already cleared the amounts
    // and totals.
    if (session_->mode() != Mode::Add) {
        showRecord();
    }
}

// Brings the whole window in line with the session's current employee and mode. It runs on
// loading, on moving to the next employee, after a return to Look mode and after a scroll, so
// whatever one record leaves behind must be reset here.
void PayDetailWindow::setUpForEmployee() {
    edit(QStringLiteral("iohdgFN"))->setText(values_->firstName.trimmed());
    edit(QStringLiteral("iohdgMN"))->setText(values_->middleName.trimmed());
    edit(QStringLiteral("iohdgLN"))->setText(values_->lastName.trimmed());
    edit(QStringLiteral("iohdgSUF"))->setText(values_->suffix.trimmed());
    edit(QStringLiteral("iohdgSSN"))->setValue(values_->ssn.trimmed());
    edit(QStringLiteral("ioTAXST"))->setText(values_->taxingState.trimmed());
    const data::Row& ee = session_->employeeRow();
    edit(QStringLiteral("ioOT_NAME"))->setText(ee.text(QStringLiteral("EEOT_NAME")).trimmed());
    edit(QStringLiteral("ioL1_NAME"))->setText(ee.text(QStringLiteral("EEL1_NAME")).trimmed());
    edit(QStringLiteral("ioL2_NAME"))->setText(ee.text(QStringLiteral("EEL2_NAME")).trimmed());

    // Shows the weeks fields, the hours fields or neither; the two conditions cannot both hold.
    const payroll::WorkCount work = session_->workCount();
    for (const char* n : {"lblPP_NJWKS", "ioPP_NJWKS", "ioQTD_NJWKS"})
        controls().find(QString::fromLatin1(n))->setVisible(work == payroll::WorkCount::Weeks);
    for (const char* n : {"lblPP_NJHRS", "ioPP_NJHRS", "ioQTD_NJHRS"})
        controls().find(QString::fromLatin1(n))->setVisible(work == payroll::WorkCount::Hours);

    // Which withholding the employee has, by the withholding flags.
    const payroll::EmployeeTaxSettings& s = session_->context().employee;
    const std::pair<const char*, bool> withheld[] = {{"FITWH", s.fit.withheld}, {"SSWH", s.sst.withheld},
                                                     {"MCWH", s.med.withheld},  {"SITWH", s.sit.withheld},
                                                     {"SDIWH", s.sdi.withheld}, {"SUIWH", s.sui.withheld},
                                                     {"SX1WH", s.sx1.withheld}, {"LO1WH", s.lo1.withheld},
                                                     {"LO2WH", s.lo2.withheld}};
    // Enabled and read-only mean different things here: enabled says that the employee has this
    // withholding, read-only that it cannot be typed at the moment. entry() looks at both before
    // it takes a state or local amount as typed.
    for (const auto& [suffix, on] : withheld) {
        edit(pp(suffix))->setEnabled(on);
        controls().find(QStringLiteral("lbl_") + pp(suffix))->setEnabled(on);
    }
    edit(QStringLiteral("ioPP_TIPS"))->setEnabled(s.tips);

    const bool adding = session_->mode() == Mode::Add;
    control<QGroupBox>(QStringLiteral("frameQTD"))->setTitle(adding ? QStringLiteral("prior QTD") : QStringLiteral("Quarter-to-date"));
    control<QGroupBox>(QStringLiteral("frameYTD"))->setTitle(adding ? QStringLiteral("prior YTD") : QStringLiteral("Year-to-date"));
    // In Look mode the save button stays hidden until enableChange() shows it.
    control<QPushButton>(QStringLiteral("cmdAddPr"))->setVisible(adding || session_->mode() == Mode::Change);
    control<QPushButton>(QStringLiteral("cmdEnableChg"))->setVisible(!adding);
    // Printing and scrolling need an existing record, so they are off while adding.
    printItem_->setEnabled(!adding);
    forwardItem_->setEnabled(!adding);
    backwardItem_->setEnabled(!adding);
    showLimits({});
    // The Sub-S answer belongs to one entry and must not carry over to the next employee or
    // record.
    subSInStateWages_ = false;
    if (adding) {
        clearAmounts();
        showTotals({}, {}, 0);
        // No amount can be typed until leavePayDate() has accepted a date and unlocks the fields.
        lockFields(true);
        // The next employee of a payroll run starts from the date just used
        // (most runs are one pay date); only the first one gets the preload.
        auto* date = edit(QStringLiteral("ioPDATE"));
        // leavePayDate() disabled the field when it accepted the previous employee's date, so it
        // has to be opened again.
        date->setEnabled(true);
        date->setReadOnly(false);
        if (date->text().trimmed().isEmpty()) date->setText(session_->preloadDate());
        date->setFocus();
        date->selectAll();
    } else {
        // An existing record keeps its pay date, even in Change mode.
        edit(QStringLiteral("ioPDATE"))->setEnabled(false);
        lockFields(session_->mode() != Mode::Change);
    }
}

void PayDetailWindow::clearAmounts() { showAmounts({}); }

// Fills the pay period fields from the given amounts. The weeks or hours are not part of
// PayAmounts, so they come from the session's record, or show as 0 when it has none. This also
// holds when clearAmounts() calls it.
void PayDetailWindow::showAmounts(const PayAmounts& a) {
    for (const auto* rows : {&wageRows(), &withholdingRows()})
        for (const AmountRow& r : *rows) edit(pp(r.suffix))->setText(ui::moneyText(a.*(r.member), 2));
    const payroll::WorkCount work = session_ ? session_->workCount() : payroll::WorkCount::None;
    // Without a session the work count is None and the first branch is taken, so session_ is not
    // dereferenced while empty.
    const QString w = work == payroll::WorkCount::None ? QString()
                      : session_->hasRecord()          ? workCountText(session_->record().ppWeeks, work)
                                                       : workCountText(0, work);
    edit(QStringLiteral("ioPP_NJWKS"))->setText(work == payroll::WorkCount::Weeks ? w : QString());
    edit(QStringLiteral("ioPP_NJHRS"))->setText(work == payroll::WorkCount::Hours ? w : QString());
}

// Fills both total frames. qtdWeeks holds weeks or hours depending on the session's work count,
// and the field of the other kind is left blank.
void PayDetailWindow::showTotals(const PayAmounts& qtd, const PayAmounts& ytd, long long qtdWeeks) {
    for (const auto* rows : {&wageRows(), &withholdingRows()}) {
        for (const AmountRow& r : *rows) {
            edit(QStringLiteral("ioQTD_") + QString::fromLatin1(r.suffix))->setText(ui::moneyText(qtd.*(r.member), 2));
            edit(QStringLiteral("ioYTD_") + QString::fromLatin1(r.suffix))->setText(ui::moneyText(ytd.*(r.member), 2));
        }
    }
    const payroll::WorkCount work = session_ ? session_->workCount() : payroll::WorkCount::None;
    edit(QStringLiteral("ioQTD_NJWKS"))->setText(work == payroll::WorkCount::Weeks ? workCountText(qtdWeeks, work) : QString());
    edit(QStringLiteral("ioQTD_NJHRS"))->setText(work == payroll::WorkCount::Hours ? workCountText(qtdWeeks, work) : QString());
}

void PayDetailWindow::showRecord() {
    // With no record to show, old figures are cleared rather than left standing under another
    // employee's name.
    if (!session_->hasRecord()) {
        clearAmounts();
        showTotals({}, {}, 0);
        return;
    }
    const payroll::PayRecord& r = session_->record();
    edit(QStringLiteral("ioPDATE"))->setText(shortDateOrZeros(r.payDate));
    showAmounts(r.pp);
    showTotals(r.qtd, r.ytd, r.qtdWeeks);
}

// The argument governs the typed fields only. The computed ones are locked either way, so a
// withholding that recompute() had opened for typing is closed again by each call.
void PayDetailWindow::lockFields(bool locked) {
    // Typed: the wages, tips, non-taxable compensation, Sub-S amount, federal
    // withholding and the weeks or hours. The rest is computed.
    for (const char* n : {"ioPP_FIT", "ioPP_TIPS", "ioPP_DC", "ioPP_FX1", "ioPP_FITWH", "ioPP_NJWKS", "ioPP_NJHRS"})
        edit(QString::fromLatin1(n))->setReadOnly(locked);
    for (const char* n : {"ioPP_SS", "ioPP_MC", "ioPP_FUTA", "ioPP_SSWH", "ioPP_MCWH", "ioPP_SITWH", "ioPP_SDIWH",
                          "ioPP_SUIWH", "ioPP_SX1WH", "ioPP_LO1WH", "ioPP_LO2WH"})
        edit(QString::fromLatin1(n))->setReadOnly(true);
}

// Passing {} hides the boxes and the legend, as is done for each new employee or record.
void PayDetailWindow::showLimits(const payroll::LimitFlags& l) {
    const std::pair<const char*, bool> boxes[] = {{"FUT_UPL_CB", l.fut}, {"SST_UPL_CB", l.sst}, {"SDI_UPL_CB", l.sdi},
                                                  {"SUI_UPL_CB", l.sui}, {"SX1_UPL_CB", l.sx1}, {"LO1_UPL_CB", l.lo1},
                                                  {"LO2_UPL_CB", l.lo2}};
    for (const auto& [name, on] : boxes) control<QCheckBox>(QString::fromLatin1(name))->setVisible(on);
    control<QCheckBox>(QStringLiteral("CheckBox1"))->setVisible(l.any());
}

// ---------------------------------------------------------------- handlers

void PayDetailWindow::leavePayDate() {
    // The date counts only while adding and before a record exists; once accepted it is not
    // examined again. The check of handling_ matters because a message or a focus change inside a
    // handler can fire editingFinished again.
    if (handling_ || !session_ || session_->mode() != Mode::Add || session_->hasRecord()) return;
    handling_ = true;
    auto* date = edit(QStringLiteral("ioPDATE"));
    const auto r = session_->leavePayDate(date->text());
    // The session may return the date in another form to show; an empty text leaves what was
    // typed.
    if (!r.shown.isEmpty()) date->setText(r.shown);
    if (r.accepted) {
        // The prior totals depend on the pay date, so they can be shown only now.
        const payroll::PriorTotals prior = session_->prior();
        showTotals(prior.qtd, prior.ytd, prior.qtdWeeks);
        clearAmounts();
        // Disabling the field takes the focus away from it, which can fire its editingFinished;
        // handling_ is still set, so that is ignored.
        date->setEnabled(false);
        lockFields(false);
        edit(QStringLiteral("ioPP_FIT"))->setFocus();
    } else if (r.next == Next::Close) {
        // Cleared before this early return, since a flag left set would make the field handlers
        // and saving do nothing from then on.
        handling_ = false;
        closeWindow();
        return;
    } else {
        date->setFocus();
        date->selectAll();
    }
    handling_ = false;
}

// Checks one typed amount, writes it back in money format and, for the fields that drive the
// derivation, recomputes the rest.
void PayDetailWindow::leaveAmount(const QString& name) {
    if (handling_ || !session_ || !session_->hasRecord()) return;
    auto* e = edit(name);
    // Tabbing through a locked field can also fire editingFinished, and a computed amount must not
    // be treated as typed.
    if (e->isReadOnly()) return;
    handling_ = true;
    // Sends the user back to the field with its text selected. It also clears handling_, so every
    // early return below has to go through it.
    const auto refuse = [&] {
        e->setFocus();
        e->selectAll();
        handling_ = false;
    };
    const auto value = session_->amount(e->text());
    if (!value) return refuse();
    e->setText(ui::moneyText(*value, 2));
    // Federal withholding is checked against the wages on screen. Wages that cannot be parsed are
    // replaced by a default Money for this check.
    if (name == QLatin1String("ioPP_FITWH")) {
        const auto wages = Money::parse(edit(QStringLiteral("ioPP_FIT"))->text());
        if (!session_->federalWithholdingOk(*value, wages.value_or(Money()))) return refuse();
    }
    // The session may change the amount, so the field is rewritten with what it returns. The
    // answer about state wages is kept in subSInStateWages_ because no field shows it, and entry()
    // passes it on.
    if (name == QLatin1String("ioPP_FX1")) {
        const auto subS = session_->confirmSubS(*value);
        e->setText(ui::moneyText(subS.amount, 2));
        subSInStateWages_ = subS.inStateWages;
    }
    // Only these three trigger a recomputation here. Tips, federal withholding and a hand-typed
    // state or local amount are stored in their fields and picked up by the next entry().
    if (name == QLatin1String("ioPP_FIT") || name == QLatin1String("ioPP_DC") || name == QLatin1String("ioPP_FX1")) {
        if (name != QLatin1String("ioPP_FX1")) subSInStateWages_ = false;  // a new derivation leaves the Sub-S amount out
        recompute();
    }
    handling_ = false;
}

void PayDetailWindow::leaveWorkCount() {
    if (handling_ || !session_ || !session_->hasRecord()) return;
    // Anything other than Hours selects the weeks field.
    auto* e = edit(session_->workCount() == payroll::WorkCount::Hours ? QStringLiteral("ioPP_NJHRS")
                                                                     : QStringLiteral("ioPP_NJWKS"));
    if (e->isReadOnly()) return;
    handling_ = true;
    const auto v = session_->workCountValue(e->text());
    if (!v) {
        e->setFocus();
        e->selectAll();
    } else {
        e->setText(workCountText(*v, session_->workCount()));
    }
    handling_ = false;
}

// Reads the form into a PayEntry, or returns nothing and puts the focus on the first field that is
// refused. recompute() passes false because it is about to derive the state and local withholding;
// applySave() passes true to keep what was typed. Both run with handling_ set, so the focus change
// here starts no other handler.
std::optional<payroll::PayEntry> PayDetailWindow::entry(bool withOverrides) {
    payroll::PayEntry en;
    const auto read = [&](const QString& name, Money& into) {
        const auto v = session_->amount(edit(name)->text());
        if (!v) {
            edit(name)->setFocus();
            return false;
        }
        into = *v;
        return true;
    };
    // The || chain stops at the first refused field, so the user deals with one problem at a time.
    if (!read(QStringLiteral("ioPP_FIT"), en.taxableWages) || !read(QStringLiteral("ioPP_TIPS"), en.tips) ||
        !read(QStringLiteral("ioPP_DC"), en.nonTaxableComp) || !read(QStringLiteral("ioPP_FX1"), en.subS) ||
        !read(QStringLiteral("ioPP_FITWH"), en.federalWithheld))
        return std::nullopt;
    en.subSInStateWages = subSInStateWages_;
    const payroll::WorkCount work = session_->workCount();
    if (work != payroll::WorkCount::None) {
        const QString n = work == payroll::WorkCount::Hours ? QStringLiteral("ioPP_NJHRS") : QStringLiteral("ioPP_NJWKS");
        // parseWorkCount() only tests the text; the session is asked again on failure for the sake
        // of its message. Without a work count, en.weeks keeps its default.
        const auto w = parseWorkCount(edit(n)->text(), work);
        if (!w) {
            session_->workCountValue(edit(n)->text());  // says why
            edit(n)->setFocus();
            return std::nullopt;
        }
        en.weeks = *w;
    }
    if (withOverrides) {
        // A state or local withholding opened for typing keeps what was typed.
        auto& o = en.withheldOverride;
        // Each name is paired with the optional it fills. If ioPP_SITWH is open and holds 12.50,
        // o.sit becomes 12.50, while the slots of locked or disabled fields stay empty.
        const std::pair<const char*, std::optional<Money>*> typed[] = {
            {"ioPP_SITWH", &o.sit}, {"ioPP_SDIWH", &o.sdi}, {"ioPP_SUIWH", &o.sui},
            {"ioPP_SX1WH", &o.sx1}, {"ioPP_LO1WH", &o.lo1}, {"ioPP_LO2WH", &o.lo2}};
        for (const auto& [name, slot] : typed) {
            auto* e = edit(QString::fromLatin1(name));
            if (e->isReadOnly() || !e->isEnabled()) continue;
            Money m;
            if (!read(QString::fromLatin1(name), m)) return std::nullopt;
            *slot = m;
        }
    }
    return en;
}

// Derives the dependent amounts from the typed ones and shows them. Returns false, with the
// amounts unchanged, when a field is refused or the computation reports an amount that is too
// large.
bool PayDetailWindow::recompute() {
    const auto en = entry(false);
    if (!en) return false;
    try {
        // Runs before any field is written, so if it throws the form still shows the earlier
        // amounts.
        const payroll::PayComputation c = session_->compute(*en);
        const PayAmounts& a = c.record.pp;
        // The typed amounts stay as typed: without FIT_FLG the record's PP_FIT
        // is 0, but the wages the person typed still drive every derivation.
        for (const AmountRow& r : wageRows())
            if (QLatin1String(r.suffix) != QLatin1String("FIT") && QLatin1String(r.suffix) != QLatin1String("FX1") &&
                QLatin1String(r.suffix) != QLatin1String("TIPS") && QLatin1String(r.suffix) != QLatin1String("DC"))
                edit(pp(r.suffix))->setText(ui::moneyText(a.*(r.member), 2));
        // Every withholding except the federal one is overwritten, including a state or local
        // amount typed by hand. After a change to the wages such an amount has to be typed again.
        for (const AmountRow& r : withholdingRows())
            if (QLatin1String(r.suffix) != QLatin1String("FITWH")) edit(pp(r.suffix))->setText(ui::moneyText(a.*(r.member), 2));
        // Withheld but computed to 0: the amount may be typed.
        const payroll::EmployeeTaxSettings& s = session_->context().employee;
        const std::tuple<const char*, bool, Money> open[] = {
            {"ioPP_SITWH", s.sit.withheld, c.computed.sit}, {"ioPP_SDIWH", s.sdi.withheld, c.computed.sdi},
            {"ioPP_SUIWH", s.sui.withheld, c.computed.sui}, {"ioPP_SX1WH", s.sx1.withheld, c.computed.sx1},
            {"ioPP_LO1WH", s.lo1.withheld, c.computed.lo1}, {"ioPP_LO2WH", s.lo2.withheld, c.computed.lo2}};
        // State tax that is withheld but computed as 0.00 becomes editable; computed as 12.50 it
        // is locked, and without withholding it is locked even at 0.00.
        for (const auto& [name, withheld, computed] : open)
            edit(QString::fromLatin1(name))->setReadOnly(!(withheld && computed.isZero()));
        showLimits(c.limits());
        return true;
    } catch (const payroll::AmountTooLarge& e) {
        ask({e.userText(), payroll::AmountTooLarge::caption(), MsgStyle::Warning});
        return false;
    }
}

// Reads the form and lets the session save it. If a field is refused nothing is saved and the user
// stays on that field.
void PayDetailWindow::applySave() {
    if (!session_ || handling_) return;
    handling_ = true;
    std::optional<payroll::PayEntry> en;
    // The form is read only if there is a record that may be edited. Otherwise the session gets an
    // empty entry and decides for itself what to do.
    if (session_->hasRecord() && session_->mode() != Mode::Look) {
        en = entry(true);
        if (!en) {
            handling_ = false;
            return;
        }
    }
    const Next next = session_->applySave(en.value_or(payroll::PayEntry{}));
    // Cleared before follow(), so the handlers work again for the next employee.
    handling_ = false;
    follow(next);
}

// Carries out the session's decision after saving or leaving.
void PayDetailWindow::follow(Next next) {
    switch (next) {
    case Next::Close: closeWindow(); break;
    case Next::NextEmployee: setUpForEmployee(); break;
    case Next::Stay:
        // A session that stays in Look mode has its record shown afresh and the fields locked. In
        // Add or Change mode the form is left alone, so typed amounts are not lost.
        if (session_->mode() == Mode::Look) {
            setUpForEmployee();
            showRecord();
        }
        break;
    }
}

void PayDetailWindow::exitClose() {
    // Without a session, as after a failed database open, there is nothing to ask about.
    if (!session_) {
        closeWindow();
        return;
    }
    follow(session_->exit());
}

// The same decision as exitClose(), but reported by return value: true lets the window close. On
// NextEmployee the window stays open and is set up for that employee.
bool PayDetailWindow::closeBoxPressed() {
    if (!session_) return true;
    const Next next = session_->exit();
    if (next == Next::Close) return true;
    if (next == Next::NextEmployee) setUpForEmployee();
    return false;
}

void PayDetailWindow::enableChange() {
    if (!session_ || !session_->hasRecord()) return;
    session_->enableChange();
    // The session can turn the request down; the fields are unlocked only if the mode really
    // became Change.
    if (session_->mode() != Mode::Change) return;
    control<QPushButton>(QStringLiteral("cmdAddPr"))->setVisible(true);
    // Opens the typed fields only. State and local withholding stay locked until recompute() finds
    // one that is withheld but comes to 0.
    lockFields(false);
    edit(QStringLiteral("ioPP_FIT"))->setFocus();
}

void PayDetailWindow::step(bool forward) {
    if (!session_) return;
    // The menu mark follows the direction chosen, even if there is no further record that way.
    ui::markOnly(forward ? forwardItem_ : backwardItem_, {forwardItem_, backwardItem_});
    // When there is no record to step to, the display stays as it is. Otherwise the full setup
    // runs first, to reset the limit boxes, the locks and the Sub-S answer for the new record.
    if (session_->stepRecord(forward)) {
        setUpForEmployee();
        showRecord();
    }
}

// Prints the session's record, not the text in the fields.
void PayDetailWindow::printPayDetails() {
    if (!session_ || !session_->hasRecord()) return;
    std::optional<printing::Document> doc;
    {
        // The inner block ends the busy pointer before the preview opens, so it does not last
        // while the user looks at the sheet.
        ui::BusyPointer busy;
        doc = session_->payDataSheet(session_->record(), QDateTime(ui::today(), QTime::currentTime()));
    }
    // Kept before the preview, so the sheet is available whether a hook or the dialog receives it.
    lastSheet_ = doc;
    if (previewHook()) previewHook()(*doc);
    else printing::showPreview(*doc, this);
}

// Must run before the window can be opened by name. The name is the same "PAYDETAIL" that the
// constructor gives to ui::Window, and PayDetailValues is the type the window receives.
void registerPayDetailWindow() {
    ui::registerWindowClass<PayDetailWindow, PayDetailValues>(QStringLiteral("PAYDETAIL"));
}

}  // namespace ovaft::paydetail
