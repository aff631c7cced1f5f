// PRINT943: Form 943 of an agricultural employer on four tabs.
#pragma once

#include "returns/common/returnperiod.h"
#include "returns/federal/form943.h"
#include "ui/window.h"

class QGroupBox;
class QTabWidget;

namespace ovaft::returns {

class Print943Window : public ui::Window {
    Q_OBJECT
public:
    Print943Window(FederalReturnValues* values, QWidget* parent = nullptr);
    void load() override;

    void cmdExtractClick();
    void cmdSaveClick();
    void cmdPrintClick();
    void cmdPrintPVClick();
    void cmdQuitClick();
    void unlockClick();

private:
    void fieldsEdited();
    void show943();
    void showLocked();
    void setStatus(const QString& s);

    FederalReturnValues* values_;
    // Empty until load succeeds. Extracting, printing and the designee and preparer buttons
    // dereference it without a test.
    std::optional<EmployerHeading> heading_;
    // The one working copy: controls are filled from it and read back into it, and saving and
    // printing use it.
    Form943 form_;
    QTabWidget* tabs_ = nullptr;
    QGroupBox* lockFrame_ = nullptr;
};

void registerPrint943Window();

}  // namespace ovaft::returns
