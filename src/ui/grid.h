// A grid of rows with column headings (the employer, employee and pay-record
// lists): whole-row selection, read-only cells, a double click on a row.
#pragma once

#include <QStringList>
#include <QTableWidget>

#include <optional>
#include <vector>

namespace ovaft::ui {

struct GridColumn {
    QString name;     // documented column name (N1, TID, ...)
    int width = 10;   // characters
    QString heading;  // shown heading, blanks kept
};

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnOf(const QString& name) const;  // -1 when unknown

    void clearRows();
    // Appends a row; missing fields are blank, extra ones are ignored. Returns its index.
    int addRow(const QStringList& fields);
    // Row n's fields, or nothing when there is no such row.
    std::optional<QStringList> row(int n) const;
    // One field of row n by column name ("" when out of range).
    QString field(int n, const QString& column) const;
    // Replaces row n's fields; false when there is no such row.
    bool updateRow(int n, const QStringList& fields);
    int rows() const { return rowCount(); }
    // The selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int n);  // -1 clears the selection

signals:
    void rowDoubleClicked(int row);

private:
    std::vector<GridColumn> columns_;
};

}  // namespace ovaft::ui
