// PRINT940: Form 940 on nine tabs, with the line 10 worksheet frame.
#pragma once

#include "returns/common/returnperiod.h"
#include "returns/federal/form940.h"
#include "ui/window.h"

class QGroupBox;
class QLabel;
class QTabWidget;

namespace ovaft::returns {

class Print940Window : public ui::Window {
    Q_OBJECT
public:
    Print940Window(FederalReturnValues* values, QWidget* parent = nullptr);
    void load() override;

    void cmdExtractClick();
    void cmdSaveClick();
    void cmdPrintClick();
    void cmdPrintSAClick();
    void cmdWorksheetClick();
    void cmdWSApplyClick();
    void cmdWSExitClick();
    void cmdWSPrintClick();
    void cmdQuitClick();
    void unlockClick();

private:
    void fieldsEdited();
    void worksheetEdited(bool line5b);
    void show940();
    void showWorksheet();
    void showLocked();
    void tabChanged(int index);
    void setStatus(const QString& s);
    bool save();

    // Has no initialiser, unlike the pointers below, so the constructor has to set it. The class
    // declares no destructor, so destroying the window does not delete the values.
    FederalReturnValues* values_;
    // Empty until a heading is assigned; test it before dereferencing, as reading an empty
    // optional is undefined.
    std::optional<EmployerHeading> heading_;
    Form940 form_;
    QString atOpening_;  // the JSON of the copy as opened, for the change check
    bool isNew_ = false;
    // The three widget pointers start null, so code that uses them must run after the controls
    // exist.
    QTabWidget* tabs_ = nullptr;
    QGroupBox* worksheet_ = nullptr;
    QGroupBox* lockFrame_ = nullptr;
    int lastTab_ = 0;
};

void registerPrint940Window();

}  // namespace ovaft::returns
