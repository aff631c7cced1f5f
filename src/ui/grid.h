// A grid of rows with column headings (the employer, employee and pay-record
// lists): whole-row selection, read-only cells, a double click on a row.
// The rows live in one model filled in one pass, their texts in one buffer
// (TextRows); the view asks only for the cells it shows, so a list of
// thousands of rows shows at once.
#pragma once

#include "core/textrows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <optional>
#include <vector>

namespace ovaft::ui {

struct GridColumn {
    QString name;     // documented column name (N1, TID, ...)
    int width = 10;   // characters
    QString heading;  // shown heading, blanks kept
};

// The texts of a grid's rows, as the view shows them.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setHeadings(const QStringList& headings);
    // Replaces every row at once (one reset, however many rows). Fields
    // beyond the headings are kept but not shown; missing ones are blank.
    void setRows(TextRows rows);
    void setRows(const std::vector<QStringList>& rows);
    int appendRow(const QStringList& fields);
    bool replaceRow(int n, const QStringList& fields);
    bool hasRow(int n) const { return n >= 0 && n < rows_.rows(); }
    // One shown field ("" out of range).
    QString field(int n, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    TextRows rows_;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnOf(const QString& name) const;  // -1 when unknown
    QString heading(int column) const;        // the shown heading ("" when out of range)

    void clearRows();
    // Replaces every row in one pass; missing fields are blank, extra ones
    // are not shown (a list may carry fields for itself beyond the columns).
    void setRows(TextRows rows);
    void setRows(const std::vector<QStringList>& rows);
    // Appends a row; missing fields are blank, extra ones are ignored. Returns its index.
    int addRow(const QStringList& fields);
    // Row n's fields, or nothing when there is no such row.
    std::optional<QStringList> row(int n) const;
    // One field of row n by column name ("" when out of range).
    QString field(int n, const QString& column) const;
    // Replaces row n's fields; false when there is no such row.
    bool updateRow(int n, const QStringList& fields);
    int rows() const { return model_->rowCount(); }
    int columnCount() const { return model_->columnCount(); }
    // The selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int n);  // -1 clears the selection

signals:
    void rowDoubleClicked(int row);

private:
    GridModel* model_;
    std::vector<GridColumn> columns_;
};

}  // namespace ovaft::ui
