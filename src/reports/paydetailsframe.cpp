/*
 * Builds and runs a panel that is laid over a window's grid to show one employee's pay records.
 * The constructor lays out the name boxes, the grid and the note for an empty list, and leaves the
 * panel hidden. open() fills and shows it, renames the toggle buttons and disables the locked
 * widgets; close() hides it and turns those changes back. fillGrid() keeps no state, so it serves
 * other grids as well.
 */
#include "reports/paydetailsframe.h"

#include "reports/reportpages.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ovaft::reports {

using ui::ControlKind;
using ui::ControlSpec;

// Old rows are cleared before the columns change, so they are not left under headings that do not
// belong to them.
void fillGrid(ui::Grid* grid, const ReportTable& table) {
    std::vector<ui::GridColumn> columns;
    for (const ReportColumn& c : table.columns) columns.push_back({jsonKeyOf(c.head), c.width, c.head});
    grid->clearRows();
    grid->setColumns(columns);
    std::vector<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        // SSNs are formatted in a copy, which leaves the caller's table as it was. The loop stops
        // at the shorter of columns and cells, so a short row does no harm.
        QStringList cells = row;
        for (size_t i = 0; i < table.columns.size() && i < static_cast<size_t>(cells.size()); ++i)
            if (table.columns[i].kind == ReportColumn::Kind::Ssn)
                cells[static_cast<int>(i)] = printedSsn(cells[static_cast<int>(i)]);
        rows.push_back(std::move(cells));
    }
    grid->setRows(std::move(rows));
}

PayDetailsFrame::PayDetailsFrame(QWidget* parent, const ui::Twips& at, std::vector<PayDetailsName> names)
    : QGroupBox(parent), names_(std::move(names)) {
    setObjectName(QStringLiteral("framePayDetails"));
    setGeometry(ui::pixelRect(at));
    setAutoFillBackground(true);  // it lies over the grid it details
    std::vector<ControlSpec> t;
    // Positions are in twips. With the default width of 1600 the boxes start at 120, 1820 and
    // 3520.
    int left = 120;
    for (const PayDetailsName& n : names_) {
        t.push_back({QStringLiteral("lbl") + n.name, ControlKind::Label, n.caption, {left, 200, n.widthTwips, 240}});
        t.push_back({n.name, ControlKind::Edit, QString(), {left, 440, n.widthTwips, 300}});
        left += n.widthTwips + 100;
    }
    // The grid takes the rest of the frame with a margin of 120: 240 off the width for both sides,
    // and 960 off the height for the top at 840 and the bottom margin.
    t.push_back({QStringLiteral("sfPayrecs"), ControlKind::Grid, QString(), {120, 840, at.width - 240, at.height - 960}});
    ControlSpec none{QStringLiteral("lblNoPayrecs"), ControlKind::Label,
                     QStringLiteral("No pay records within date range for this employee..."),
                     {240, 1100, 6000, 300}};
    none.visible = false;
    t.push_back(none);
    ui::buildControls(this, t, controls_);
    for (const PayDetailsName& n : names_) controls_.get<QLineEdit>(n.name)->setReadOnly(true);
    grid_ = controls_.get<ui::Grid>(QStringLiteral("sfPayrecs"));
    none_ = controls_.get<QLabel>(QStringLiteral("lblNoPayrecs"));
    hide();
}

// A box without a matching name is emptied, so no name of the employee shown before remains.
void PayDetailsFrame::open(const QStringList& names, const ReportTable& records) {
    for (size_t i = 0; i < names_.size(); ++i)
        controls_.get<QLineEdit>(names_[i].name)->setText(i < static_cast<size_t>(names.size()) ? names[static_cast<int>(i)] : QString());
    fillGrid(grid_, records);
    // Either the grid or the note is visible, not both.
    grid_->setVisible(!records.rows.empty());
    none_->setVisible(records.rows.empty());
    show();
    // The frame overlaps sibling widgets and must be brought above them.
    raise();
    for (QPushButton* b : toggles_) b->setText(QStringLiteral("Hide Pay Detail"));
    for (QWidget* w : locked_) w->setEnabled(false);
    if (hint_ && !hinted_) {
        // Set before the message is shown, so opening the frame again while it is up would not
        // repeat it.
        hinted_ = true;
        ui::message(*hint_, window());
    }
}

// The names and rows stay in the hidden frame until the next open() replaces them.
void PayDetailsFrame::close() {
    hide();
    for (QPushButton* b : toggles_) b->setText(QStringLiteral("Show Pay Detail"));
    for (QWidget* w : locked_) w->setEnabled(true);
}

}  // namespace ovaft::reports
