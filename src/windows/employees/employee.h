// EMPLOYEE: one employee of the employer on tabbed cards, with the pay
// record list, the pay record validation, the data sheet, walking the
// employer's employees and the export.
#pragma once

#include "data/database.h"
#include "ui/window.h"
#include "windows/employees/employeecardsview.h"
#include "windows/employers/employerwindowvalues.h"

#include <functional>
#include <optional>

class QAction;
class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::employees {

using EmployeeValues = employers::EmployeeValues;

class EmployeeWindow : public ui::Window {
    Q_OBJECT
public:
    EmployeeWindow(EmployeeValues* values, QWidget* parent = nullptr);
    void load() override;

    int currentEmployee() const { return employee_; }
    EmployeeCardsView& cards() const { return *cards_; }
    const std::optional<printing::Document>& lastSheet() const { return lastSheet_; }
    static void setPreviewHook(std::function<void(const printing::Document&)> hook);

private:
    std::optional<data::Database> openDatabase();
    int ask(const MessageText& m);
    bool loadEmployee(int key);
    void loadPayRecords();
    void tabChosen(int index);
    bool askToSave(EmployeeCard card);
    bool saveCard(EmployeeCard card);
    bool saveGeneral();
    // Fills `cards` (and the heading) from the stored row and takes their snapshots.
    void showRow(const data::Row& row, std::initializer_list<EmployeeCard> cards);
    // Writes a card's values unless another seat changed those columns since
    // this window read them; then asks whose values count.
    bool writeCard(EmployeeCard card, const data::RowValues& values, Msg notFound);
    void nextTab(int from);
    void showPayRecord();
    void deletePayRecord();
    void validate();
    void step(bool forward);
    void printSheet();
    void exportEmployee();
    void setOrder(const QString& order);
    QString headingName() const;

    EmployeeValues* values_;
    QTabWidget* tabs_ = nullptr;
    EmployeeCardsView* cards_ = nullptr;
    ui::Grid* payRecords_ = nullptr;
    std::vector<QDate> payDates_;
    std::vector<int> employees_;
    int employee_ = 0;
    // The employee row as this window read it (see writeCard).
    data::LoadedRow loaded_;
    QString order_ = QStringLiteral("N");
    int currentTab_ = 4;
    bool switching_ = false;
    QAction* newest_ = nullptr;
    QAction* oldest_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* backward_ = nullptr;
    std::optional<printing::Document> lastSheet_;
};

void registerEmployeeWindow();

}  // namespace ovaft::employees
