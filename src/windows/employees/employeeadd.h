// EMPLOYEEADD: a new employee of the employer, on the four employee cards,
// written with one "Apply/Save".
#pragma once

#include "ui/window.h"
#include "windows/employees/employeecardsview.h"
#include "windows/employees/newemployee.h"

class QTabWidget;

namespace ovaft::employees {

class EmployeeAddWindow : public ui::Window {
    Q_OBJECT
public:
    EmployeeAddWindow(EmployeeAddValues* values, QWidget* parent = nullptr);
    void load() override;

    EmployeeCardsView& cards() const { return *cards_; }
    // The number the last add took (0 when nothing was added).
    int addedEmployee() const { return added_; }

private:
    int ask(const MessageText& m);
    void refreshHeading();
    void save();

    EmployeeAddValues* values_;
    QTabWidget* tabs_ = nullptr;
    EmployeeCardsView* cards_ = nullptr;
    int added_ = 0;
};

void registerEmployeeAddWindow();

}  // namespace ovaft::employees
