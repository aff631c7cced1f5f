// The four employee cards on a tab control, as both employee windows show
// them: the pages built from the card tables, their binders, the field checks
// run when a field is left, the switch rules and the W-2 box 14 rule.
#pragma once

#include "data/database.h"
#include "ui/card.h"
#include "windows/employees/employeecards.h"
#include "windows/employees/employeerecord.h"

#include <QObject>

#include <array>
#include <memory>

class QTabWidget;
class QComboBox;

namespace ovaft::employees {

class EmployeeCardsView : public QObject {
    Q_OBJECT
public:
    EmployeeCardsView(QTabWidget* tabs, bool forAdd, QWidget* window);

    ui::CardBinder& binder(EmployeeCard c) const { return *binders_[static_cast<int>(c)]; }
    const ui::BuiltCard& card(EmployeeCard c) const { return *cards_[static_cast<int>(c)]; }
    ui::TaxRow* taxRow(int tax) const;
    QWidget* control(const QString& name) const;
    QString value(const QString& name) const;  // as the binder reads it, whatever card

    // The taxing state decides the gender frame, the CA disability exemption
    // frame and the NY MTA-305 frame.
    void setTaxState(const QString& state) { taxState_ = state.trimmed(); }
    const QString& taxState() const { return taxState_; }
    void setAllowed(const std::array<bool, kTaxCount>& allowed);
    const std::array<bool, kTaxCount>& allowed() const { return allowed_; }

    // Enabling that follows the switches and boxes (after a load or a change).
    void applyRules();
    bool diExemptionShown() const;

    // Field checks; false after the message, with the focus back in the field.
    bool checkLastName();
    bool checkSsn();
    bool checkZip();
    bool checkZip4();
    bool checkState();
    bool checkForeign();
    bool checkStreet();
    bool checkDiExemption();

    // The gender pair: "F", "M" or "" (neither chosen).
    QString gender() const;
    void setGender(const QString& sex);
    bool genderShown() const;
    void showGender(bool shown);

    int ask(const MessageText& m) const;

signals:
    void ssnAccepted();

private:
    void refuse(const QString& control, Msg id);
    void onOptionChosen(W2List list, QComboBox* combo);

    QWidget* window_;
    bool forAdd_;
    std::array<std::unique_ptr<ui::BuiltCard>, 4> cards_;
    std::array<std::unique_ptr<ui::CardBinder>, 4> binders_;
    std::array<bool, kTaxCount> allowed_{};
    QString taxState_;
    bool checking_ = false;
    bool applying_ = false;
};

}  // namespace ovaft::employees
