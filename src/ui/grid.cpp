#include "ui/grid.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace ovaft::ui {

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowDoubleClicked(row); });
}

void Grid::setColumns(const std::vector<GridColumn>& columns) {
    columns_ = columns;
    clear();
    setRowCount(0);
    setColumnCount(static_cast<int>(columns.size()));
    QStringList headings;
    for (const GridColumn& c : columns) headings << c.heading;
    setHorizontalHeaderLabels(headings);
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('N'));
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int byText = fontMetrics().horizontalAdvance(columns[i].heading) + 12;
        setColumnWidth(i, std::max(columns[i].width * charWidth + 8, byText));
    }
}

int Grid::columnOf(const QString& name) const {
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Grid::clearRows() {
    clearSelection();
    setRowCount(0);
}

int Grid::addRow(const QStringList& fields) {
    const int n = rowCount();
    insertRow(n);
    for (int c = 0; c < columnCount(); ++c) setItem(n, c, new QTableWidgetItem(c < fields.size() ? fields.at(c) : QString()));
    return n;
}

std::optional<QStringList> Grid::row(int n) const {
    if (n < 0 || n >= rowCount()) return std::nullopt;
    QStringList fields;
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem* it = item(n, c);
        fields << (it ? it->text() : QString());
    }
    return fields;
}

QString Grid::field(int n, const QString& column) const {
    const int c = columnOf(column);
    if (c < 0 || n < 0 || n >= rowCount()) return {};
    const QTableWidgetItem* it = item(n, c);
    return it ? it->text() : QString();
}

bool Grid::updateRow(int n, const QStringList& fields) {
    if (n < 0 || n >= rowCount()) return false;
    for (int c = 0; c < columnCount(); ++c) setItem(n, c, new QTableWidgetItem(c < fields.size() ? fields.at(c) : QString()));
    return true;
}

int Grid::selectedRow() const {
    const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void Grid::selectRow(int n) {
    if (n < 0 || n >= rowCount()) {
        clearSelection();
        return;
    }
    QTableWidget::selectRow(n);
    setCurrentCell(n, 0);
}

}  // namespace ovaft::ui
