#include "ui/grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace ovaft::ui {

// ---------------------------------------------------------------- model

void GridModel::setHeadings(const QStringList& headings) {
    beginResetModel();
    headings_ = headings;
    rows_.clear();
    endResetModel();
}

QStringList GridModel::fitted(QStringList fields) const {
    const int n = static_cast<int>(headings_.size());
    while (fields.size() < n) fields << QString();
    if (fields.size() > n) fields = fields.mid(0, n);
    return fields;
}

void GridModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    for (QStringList& r : rows) r = fitted(std::move(r));
    rows_ = std::move(rows);
    endResetModel();
}

int GridModel::appendRow(QStringList fields) {
    const int n = static_cast<int>(rows_.size());
    beginInsertRows({}, n, n);
    rows_.push_back(fitted(std::move(fields)));
    endInsertRows();
    return n;
}

bool GridModel::replaceRow(int n, QStringList fields) {
    if (n < 0 || n >= static_cast<int>(rows_.size())) return false;
    rows_[n] = fitted(std::move(fields));
    emit dataChanged(index(n, 0), index(n, std::max(0, columnCount() - 1)));
    return true;
}

const QStringList* GridModel::rowAt(int n) const {
    if (n < 0 || n >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[n];
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const QStringList* r = rowAt(index.row());
    if (!r || index.column() >= r->size()) return {};
    return r->at(index.column());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= headings_.size()) return {};
    return headings_.at(section);
}

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    // Every row is one line high: a fixed section size spares the view measuring each row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit rowDoubleClicked(i.row());
    });
}

void Grid::setColumns(const std::vector<GridColumn>& columns) {
    columns_ = columns;
    QStringList headings;
    for (const GridColumn& c : columns) headings << c.heading;
    model_->setHeadings(headings);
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

QString Grid::heading(int column) const { return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }

void Grid::clearRows() {
    clearSelection();
    model_->setRows({});
}

void Grid::setRows(std::vector<QStringList> rows) {
    clearSelection();
    model_->setRows(std::move(rows));
}

int Grid::addRow(const QStringList& fields) { return model_->appendRow(fields); }

std::optional<QStringList> Grid::row(int n) const {
    const QStringList* r = model_->rowAt(n);
    if (!r) return std::nullopt;
    return *r;
}

QString Grid::field(int n, const QString& column) const {
    const int c = columnOf(column);
    const QStringList* r = model_->rowAt(n);
    if (c < 0 || !r || c >= r->size()) return {};
    return r->at(c);
}

bool Grid::updateRow(int n, const QStringList& fields) { return model_->replaceRow(n, fields); }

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
    setCurrentIndex(model_->index(n, 0));
}

}  // namespace ovaft::ui
