// PRINT944: Form 944 of a small employer, kept in the year-end Form 941 rows.
#pragma once

#include "returns/common/returnperiod.h"
#include "returns/federal/form944.h"
#include "ui/window.h"

class QGroupBox;
class QTabWidget;

namespace ovaft::returns {

class Print944Window : public ui::Window {
    Q_OBJECT
public:
    Print944Window(FederalReturnValues* values, QWidget* parent = nullptr);
    void load() override;

    void cmdExtractClick();
    void cmdSaveClick();
    void cmdPrintClick();
    void cmdQuitClick();
    void unlockClick();
    void cb15aClick(bool ticked);

private:
    void fieldsEdited();
    void show944();
    void showLocked();
    void setStatus(const QString& s);
    bool save();

    FederalReturnValues* values_;
    std::optional<EmployerHeading> heading_;
    Form944 form_;
    QString atOpening_;
    bool isNew_ = false;
    bool sharedRowAsked_ = false;  // the warning before the first save over a 941's rows
    QTabWidget* tabs_ = nullptr;
    QGroupBox* lockFrame_ = nullptr;
};

void registerPrint944Window();

}  // namespace ovaft::returns
