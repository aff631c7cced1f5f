// PRINT941 and PRINTC941: Form 941 of one employer and quarter on eight
// tabs, and the consolidated Form 941 of a multi-state EIN on the same
// window with its own opening, Reset and save rules.
#pragma once

#include "returns/common/returnperiod.h"
#include "returns/federal/consolidated941.h"
#include "returns/federal/form941.h"
#include "ui/window.h"

#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ovaft::returns {
class PrepFrames;
}

namespace ovaft::federal {

class Print941Window : public ui::Window {
    Q_OBJECT
public:
    enum class Kind { Standard, Consolidated };
    Print941Window(returns::FederalReturnValues* values, QWidget* parent = nullptr, Kind kind = Kind::Standard);
    void load() override;

    // The handlers.
    void fieldLeft();
    void depositBoxClick(char box);
    void cmdApplyClick();
    void cmdExtractClick();
    void cmdCancelClick();
    void cmdPrintClick();
    void cmdUnlockClick();

    const Form941& form() const { return form_; }
    returns::CopyState state() const { return state_; }
    const Consolidation& consolidation() const { return consolidation_; }

protected:
    bool closeBoxPressed() override;

private:
    void buildWindow();
    QWidget* buildTab(QTabWidget* tabs, const QString& name, const QString& title, const QStringList& labels);
    void showHeading();
    Form941 readFields() const;
    void writeFields();
    void updateEnabled();
    void showLocked(bool locked);
    void setStatus(returns::CopyState state);
    void refillPrepFields();
    bool save();  // checks, then writes; false when refused
    bool consolidated() const { return kind_ == Kind::Consolidated; }
    const returns::CopyRules& rules() const;
    CopyTable copyTable() const { return consolidated() ? CopyTable::C941 : CopyTable::F941; }

    returns::FederalReturnValues* values_;
    Kind kind_;
    Form941Context context_;
    Form941 form_;
    Form941 snapshot_;
    Consolidation consolidation_;
    returns::CopyState state_ = returns::CopyState::New;
    Edition941 edition_ = Edition941::Y2021;
    QDate quarterEnd_;
    int employer_ = 0;
    bool opened_ = false;

    std::map<QString, QWidget*> fields_;  // by line label
    QTabWidget* tabs_ = nullptr;
    QLabel* status_ = nullptr;
    QGroupBox* lockFrame_ = nullptr;
    returns::PrepFrames* prepFrames_ = nullptr;
};

// Makes FEDRPTSEL, PRINT941, PRINTC941 and PRINT941B openable.
void registerForm941Windows();

}  // namespace ovaft::federal
