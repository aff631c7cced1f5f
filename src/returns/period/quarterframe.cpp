/*
 * Builds the quarter frame from a control table, then fetches the finished widgets by name and
 * connects them. A quarter click fills the date boxes from that quarter's preset, hides the
 * window's outputs and then tells the window. The boxes stay editable, so the dates that count are
 * those checkDates() reads from them, not the quarter selected. Recalculating and showing the
 * outputs again are left to the window.
 */
#include "returns/period/quarterframe.h"

#include "core/dates.h"
#include "returns/period/quarters.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace ovaft::period {

using ui::ControlKind;
using ui::ControlSpec;

// The options are copied, but the program values are kept by reference and must outlive the frame.
QuarterFrame::QuarterFrame(QWidget* parent, ui::Controls& controls, const QuarterFrameOptions& options,
                           const ProgramValues& values)
    : QObject(parent), values_(values), options_(options) {
    const QString f = options.frameName;
    std::vector<ControlSpec> table{{f, ControlKind::Group, options.caption, options.at}};
    // Buttons sit 330 twips apart, from 240 for quarter 1 to 1560 for quarter 5. buttons_ has five
    // places, so kQuarters may not exceed 5.
    for (int q = 1; q <= kQuarters; ++q) {
        table.push_back({QStringLiteral("btnQ%1").arg(q), ControlKind::Option, quarterCaption(values, q),
                         {120, 240 + (q - 1) * 330, 1560, 285}, f});
    }
    table.push_back({QStringLiteral("lblReportDateFROM"), ControlKind::Label, QStringLiteral("From:  "),
                     {1800, 300, 600, 255}, f, {}, ui::Align::Right});
    table.push_back({QStringLiteral("ioReportDateFROM"), ControlKind::Edit, QString(), {2430, 255, 1200, 315}, f, {},
                     ui::Align::Left, true, true, {}, ui::DisplayMask::text(10)});
    table.push_back({QStringLiteral("lblReportDateTO"), ControlKind::Label, QStringLiteral("To:  "),
                     {1800, 700, 600, 255}, f, {}, ui::Align::Right});
    table.push_back({QStringLiteral("ioReportDateTO"), ControlKind::Edit, QString(), {2430, 655, 1200, 315}, f, {},
                     ui::Align::Left, true, true, {}, ui::DisplayMask::text(10)});
    table.push_back({QStringLiteral("cmdReset"), ControlKind::Button, options.resetCaption, {1920, 1080, 1710, 375}, f});
    if (options.dueDate) {
        table.push_back({QStringLiteral("lblReportDueDate"), ControlKind::Label, options.dueDateCaption,
                         {120, 1950, 1560, 255}, f, {}, ui::Align::Right});
        table.push_back({QStringLiteral("ReportDueDate"), ControlKind::Edit, QString(), {1800, 1905, 1320, 315}, f,
                         {}, ui::Align::Left, true, true, {}, ui::DisplayMask::text(10)});
    }
    // The widgets exist only after this call, so each lookup by name has to follow it.
    ui::buildControls(parent, table, controls);

    frame_ = controls.get<QGroupBox>(f);
    for (int q = 1; q <= kQuarters; ++q) {
        buttons_[q - 1] = controls.get<QRadioButton>(QStringLiteral("btnQ%1").arg(q));
        // clicked() comes from a user's click and not from setChecked(), so selectQuarter() does
        // not set this off again. The signal goes last, so a receiver finds the new dates in the
        // boxes and the outputs hidden.
        connect(buttons_[q - 1], &QRadioButton::clicked, this, [this, q] {
            selectQuarter(q);
            hideOutputs();
            emit quarterChosen(q);
        });
    }
    from_ = controls.get<ui::MaskedEdit>(QStringLiteral("ioReportDateFROM"));
    to_ = controls.get<ui::MaskedEdit>(QStringLiteral("ioReportDateTO"));
    if (options.dueDate) due_ = controls.get<ui::MaskedEdit>(QStringLiteral("ReportDueDate"));
    reset_ = controls.get<QPushButton>(QStringLiteral("cmdReset"));
    // Passed straight on; the frame does no check or calculation of its own here.
    connect(reset_, &QPushButton::clicked, this, &QuarterFrame::resetClicked);
    // Needs the buttons and boxes fetched above, as it writes to them.
    selectQuarter(1);
}

// `quarter` must be 1 to 5, as it indexes buttons_ unchecked. Dates typed into the boxes are
// overwritten.
void QuarterFrame::selectQuarter(int quarter) {
    quarter_ = quarter;
    buttons_[quarter - 1]->setChecked(true);
    const QuarterPreset p = quarterPreset(values_, quarter);
    from_->setText(p.from);
    to_->setText(p.to);
    if (due_) {
        QString due = p.dueDate;
        if (!options_.dueDateLong) {
            // A due date that cannot be parsed is shown as the preset gives it.
            if (auto d = parseDateText(due)) due = formatShortDate(*d);
        }
        due_->setText(due);
    }
}

QString QuarterFrame::fromText() const { return from_->text(); }
QString QuarterFrame::toText() const { return to_->text(); }
QString QuarterFrame::dueDateText() const { return due_ ? due_->text() : QString(); }

// Leaves the selected quarter and the due date as they are, so the boxes may then differ from the
// quarter's preset.
void QuarterFrame::setDates(const QString& from, const QString& to) {
    from_->setText(from);
    to_->setText(to);
}

// A failed check does not touch the outputs; the caller decides what happens to them.
std::optional<CheckedPeriod> QuarterFrame::checkDates(QWidget* messageParent) {
    const PeriodCheck check = checkPeriod(from_->text(), to_->text(), options_.texts, values_);
    if (check.ok()) return CheckedPeriod{check.from, check.to};
    ui::message(check.message, messageParent);
    ui::MaskedEdit* box = *check.failedBox == PeriodBox::From ? from_ : to_;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return std::nullopt;
}

// Null entries are skipped, so a window may list an output it does not have. The list holds plain
// pointers, so listed widgets must stay alive as long as they are in it.
void QuarterFrame::hideOutputs() {
    for (QWidget* w : outputs_)
        if (w) w->hide();
}

void QuarterFrame::showOutputs() {
    for (QWidget* w : outputs_)
        if (w) w->show();
}

}  // namespace ovaft::period
