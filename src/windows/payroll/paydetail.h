// PAYDETAIL: one employee's pay record of one pay date, added during a payroll
// run from the employer window, or looked at and changed from the employee
// window. The work is done by PayDetailSession; this is its window.
#pragma once

#include "data/database.h"
#include "ui/window.h"
#include "windows/payroll/paydetailsession.h"

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ovaft::ui {
class MaskedEdit;
}

namespace ovaft::paydetail {

class PayDetailWindow : public ui::Window {
    Q_OBJECT
public:
    PayDetailWindow(PayDetailValues* values, QWidget* parent = nullptr);
    ~PayDetailWindow() override;

    void load() override;

    PayDetailSession* session() const { return session_.get(); }
    // The last pay data sheet composed (also shown in the print preview).
    const std::optional<printing::Document>& lastSheet() const { return lastSheet_; }
    // Replaces the print preview (tests); an empty function restores it.
    static void setPreviewHook(std::function<void(const printing::Document&)> hook);

protected:
    bool closeBoxPressed() override;

private:
    void buildControls();
    ui::MaskedEdit* edit(const QString& name) const;
    int ask(const MessageText& m);

    // what the window shows
    void setUpForEmployee();
    void showRecord();
    void showTotals(const payroll::PayAmounts& qtd, const payroll::PayAmounts& ytd, long long qtdWeeks);
    void showAmounts(const payroll::PayAmounts& pp);
    void lockFields(bool locked);
    void clearAmounts();
    void showLimits(const payroll::LimitFlags& limits);

    // handlers
    void leavePayDate();
    void leaveAmount(const QString& name);
    void leaveWorkCount();
    void applySave();
    void exitClose();
    void enableChange();
    void step(bool forward);
    void printPayDetails();
    void follow(Next next);

    // entered amounts
    std::optional<payroll::PayEntry> entry(bool withOverrides);
    bool recompute();

    PayDetailValues* values_;
    std::optional<data::Database> db_;
    std::unique_ptr<PayDetailSession> session_;
    bool handling_ = false;
    bool subSInStateWages_ = false;
    std::optional<printing::Document> lastSheet_;
    QAction* forwardItem_ = nullptr;
    QAction* backwardItem_ = nullptr;
    QAction* printItem_ = nullptr;
};

// Makes PAYDETAIL openable through openWindow().
void registerPayDetailWindow();

}  // namespace ovaft::paydetail
