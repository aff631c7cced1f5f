// EMPLOYER: the employer maintenance window, the hub of one employer.
#pragma once

#include "printing/document.h"
#include "ui/window.h"
#include "windows/employers/cardpage.h"
#include "windows/employers/employerrecord.h"
#include "windows/employers/employerwindowvalues.h"
#include "windows/shell/windowvalues.h"

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::employers {

// Where the printed lists go: the print preview unless replaced (tests).
using DocumentSink = std::function<void(const printing::Document&, QWidget* parent)>;
DocumentSink setDocumentSink(DocumentSink sink);
void showDocument(const printing::Document& doc, QWidget* parent);

// The database file of the running program, in the working folder.
QString databaseFile();

// Shows a message of the unit's table.
int say(const MessageText& m, QWidget* parent);
inline int say(Msg id, QWidget* parent) { return say(messageText(id), parent); }

class EmployerWindow : public ui::Window {
    Q_OBJECT
public:
    EmployerWindow(shell::EmployerWindowValues* values, QWidget* parent = nullptr);
    ~EmployerWindow() override;

    void load() override;

    CardPage& cardPage(Card card) const { return *cards_.at(card); }
    int currentRno() const { return rno_; }

protected:
    bool closeBoxPressed() override;

private:
    void buildWindow();
    void connectHandlers();
    bool loadEmployer(int rno);
    void fillHeader();
    void applyStateFields();
    void reloadEmployeeList();
    void updateButtons();
    void setActionsEnabled(bool on);

    CardTexts cardTexts(Card card) const;
    void setCardTexts(Card card, const CardTexts& texts);
    bool saveCard(Card card);
    // Keep theirs: the card shows the row as another seat stored it.
    void showStoredCard(Card card, const data::Row& row, const QStringList& columns);
    bool checkGeneralFields();
    bool checkUnsaved(Card card);
    void checkAllCards();
    void nextTab(Card from);
    void exitWindow();

    void taxIdResetClicked(bool checked);
    void rateResetClicked(QWidget* box, bool checked);
    void runRateReset();

    void sortBy(const QString& order);
    void deleteEmployee();
    void showEmployee();
    void addEmployee();
    void payrollEntry();
    bool needEmployees();
    EmployerShown shown() const;
    std::optional<EmployeeLine> selectedEmployee() const;
    template <typename V>
    void openChild(const QString& unit, V values, bool reloadList);
    void step(bool forward);
    void printEmployees();
    void printDataSheet();

    shell::EmployerWindowValues* values_;
    int rno_ = 0;
    QString kind_;
    bool taxIdGlobalChange_ = false;  // a confirmed tax ID global change is running
    bool streetWarningShown_ = false;
    bool loading_ = false;
    bool checkingField_ = false;  // a field check is showing its message
    QString employeeOrder_ = QStringLiteral("A");
    EmployeeList employees_;
    // The employer row as this window read it; a card save compares its
    // columns with the stored row to notice another seat's change.
    data::LoadedRow loaded_;

    QTabWidget* tabs_ = nullptr;
    std::map<Card, std::unique_ptr<CardPage>> cards_;
    ui::Grid* grid_ = nullptr;
    QLabel* noEmployees_ = nullptr;
    QLabel* legend_ = nullptr;
    QAction* sortAlpha_ = nullptr;
    QAction* sortSsn_ = nullptr;
    QAction* sortFifo_ = nullptr;
};

// Makes EMPLOYER, EMPLOYERADD and STATECONFIG openable through ui::openWindow.
void registerEmployerWindows();

}  // namespace ovaft::employers
