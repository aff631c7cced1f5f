/*
 * Shows rows of text in a read-only table with one selectable row at a time. Grid is the view
 * callers use; it passes headings and rows to its GridModel, which keeps the text in a TextRows
 * store and announces each change to the view, while GridDelegate draws the cells. Columns come
 * first: setColumns empties the grid and fixes how many fields of a row can be read. Rows are
 * addressed by number from 0 and columns by name, without regard to case.
 */
#include "ui/grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ovaft::ui {

namespace {

// Paints a cell as the style does, but lays its one line of text out once:
// the style would measure it and then lay it out again to draw it, which is
// most of the time a screenful of a long list takes to show. A plain cell
// (not selected, not current, no background of its own) has nothing but its
// text to draw.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        // Hovered and alternate-coloured cells, and those with a check box or icon, also need the
        // style's own drawing, so they do not count as plain.
        const bool plain = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)) &&
                           opt.backgroundBrush.style() == Qt::NoBrush &&
                           !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                                             QStyleOptionViewItem::Alternate));
        if (!plain) {
            // The panel, selection and focus without the text.
            opt.text.clear();
            // With the text and this flag gone the style draws no text of its own; the copy taken
            // above is drawn below, once for both kinds of cell.
            opt.features &= ~QStyleOptionViewItem::HasDisplay;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        }
        // Tested only after the panel is drawn, so an empty cell in a selected row still shows the
        // selection.
        if (text.isEmpty()) return;
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                  : QPalette::Normal;
        // The gap a Qt style normally leaves beside item text. With a style margin of 2 it is 3
        // pixels a side, so a 100-pixel cell has 94 for its text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
        // The view uses one painter for many cells, so font and pen must be put back afterwards.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        painter->drawText(r, static_cast<int>(opt.displayAlignment) | Qt::TextSingleLine,
                          fits(opt.fontMetrics, text, r.width())
                              ? text
                              : opt.fontMetrics.elidedText(text, opt.textElideMode, r.width()));
        painter->restore();
    }

private:
    // Whether the text fits the width, measured only when it may not: a
    // Latin-1 text no longer than the width in widest characters fits.
    static bool fits(const QFontMetrics& fm, const QString& text, int width) {
        // Ten Latin-1 characters at a widest 12 pixels need at most 120, so they fit 150
        // unmeasured; twenty could need 240 and are measured. Other characters may be drawn from a
        // different font, where this font's maximum width proves nothing, so they are measured
        // too.
        const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
        if (latin1 && text.size() * fm.maxWidth() <= width) return true;
        return fm.horizontalAdvance(text) <= width;
    }
};

}  // namespace

// ---------------------------------------------------------------- model

void GridModel::setHeadings(const QStringList& headings) {
    // Replacing the headings also drops every row, because the store is created for a fixed number
    // of columns.
    beginResetModel();
    headings_ = headings;
    rows_ = TextRows(static_cast<int>(headings_.size()));
    endResetModel();
}

void GridModel::setRows(TextRows rows) {
    // A set without columns counts as empty and is replaced by an empty store as wide as the
    // headings.
    if (rows.columns() == 0) rows = TextRows(static_cast<int>(headings_.size()));
    beginResetModel();
    // The new rows are complete before the old ones go, and those go at once
    // (two buffers, not a string per field).
    std::swap(rows_, rows);
    endResetModel();
}

void GridModel::setRows(const std::vector<QStringList>& rows) {
    TextRows all(static_cast<int>(headings_.size()));
    for (const QStringList& r : rows) all.addRow(r);
    setRows(std::move(all));
}

int GridModel::appendRow(const QStringList& fields) {
    // The new row's number is the count before adding. The view must be told of the insertion
    // before the store grows; unlike a reset, this keeps the selection.
    const int n = static_cast<int>(rows_.rows());
    beginInsertRows({}, n, n);
    rows_.addRow(fields);
    endInsertRows();
    return n;
}

bool GridModel::replaceRow(int n, const QStringList& fields) {
    // A refused replacement changes nothing on screen: the signal goes out only on success, and
    // covers the whole row.
    if (!rows_.replaceRow(n, fields)) return false;
    emit dataChanged(index(n, 0), index(n, std::max(0, columnCount() - 1)));
    return true;
}

QString GridModel::field(int n, int column) const {
    // Column -1, which Grid::columnOf returns for an unknown name, ends here as an empty text.
    if (column < 0 || column >= headings_.size()) return {};
    return rows_.field(n, column).toString();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has to report 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.rows());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // Only the text is supplied. Background, icon and check state come back empty, which lets the
    // delegate treat most cells as plain.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (!hasRow(index.row()) || index.column() >= headings_.size()) return {};
    return rows_.field(index.row(), index.column()).toString();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= headings_.size()) return {};
    return headings_.at(section);
}

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    // The view does not take ownership of a delegate; passing the grid as parent is what gets it
    // deleted.
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    // Every row is one line high: a fixed section size spares the view measuring each row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One text line plus 4 pixels, measured in the font the grid has while it is being
    // constructed.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit rowDoubleClicked(i.row());
    });
}

// Empties the grid, so call it before filling in rows. Widths are measured in the current font, so
// set the font earlier still.
void Grid::setColumns(const std::vector<GridColumn>& columns) {
    columns_ = columns;
    QStringList headings;
    for (const GridColumn& c : columns) headings << c.heading;
    // The model must have its columns before setColumnWidth below can size them.
    model_->setHeadings(headings);
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('N'));
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // The wider of contents and heading wins. With an N of 8 pixels, a width of 10 asks for
        // 88; a 60-pixel heading needs 72, so 88 is used, but a 100-pixel heading needs 112 and
        // gets it.
        const int byText = fontMetrics().horizontalAdvance(columns[i].heading) + 12;
        setColumnWidth(i, std::max(columns[i].width * charWidth + 8, byText));
    }
}

// Returns the first match when names repeat, and -1 when there is none.
int Grid::columnOf(const QString& name) const {
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Grid::heading(int column) const { return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }

void Grid::clearRows() {
    // Clearing the selection while the old rows still exist lets listeners hear of it; a model
    // reset drops the selection without a signal. Both setRows overloads do the same. Headings and
    // widths stay.
    clearSelection();
    model_->setRows(TextRows(model_->columnCount()));
}

void Grid::setRows(TextRows rows) {
    clearSelection();
    model_->setRows(std::move(rows));
}

void Grid::setRows(const std::vector<QStringList>& rows) {
    clearSelection();
    model_->setRows(rows);
}

int Grid::addRow(const QStringList& fields) { return model_->appendRow(fields); }

// A row that does not exist gives nullopt, which keeps it apart from a row whose fields are all
// empty.
std::optional<QStringList> Grid::row(int n) const {
    if (!model_->hasRow(n)) return std::nullopt;
    QStringList out;
    for (int c = 0; c < model_->columnCount(); ++c) out << model_->field(n, c);
    return out;
}

QString Grid::field(int n, const QString& column) const { return model_->field(n, columnOf(column)); }

bool Grid::updateRow(int n, const QStringList& fields) { return model_->replaceRow(n, fields); }

// Returns -1 when no row is selected, a value selectRow accepts as a request to clear the
// selection.
int Grid::selectedRow() const {
    const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void Grid::selectRow(int n) {
    if (n < 0 || n >= rows()) {
        clearSelection();
        return;
    }
    QTableView::selectRow(n);
    // Also makes the row's first cell the current one, so that keyboard movement continues from
    // there.
    setCurrentIndex(model_->index(n, 0));
}

}  // namespace ovaft::ui
