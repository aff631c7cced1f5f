// FEDRPTSEL: picks the federal return for the employer and its period, and
// opens that return's window.
#pragma once

#include "returns/federal/federalselect.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

// Declares the window that picks a federal return: load fills start_, the two click handlers act
// on the controls, and openReturn passes on the choice.
class QListWidget;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace ovaft::federal {

class FedRptSelWindow : public ui::Window {
    Q_OBJECT
public:
    FedRptSelWindow(employers::FederalSelectionValues* values, QWidget* parent = nullptr);
    void load() override;

    void choiceClick();
    void cmdGoClick();

    const std::vector<SharingEmployer>& sharing() const { return start_.sharing; }

private:
    FederalChoice choice() const;
    void openReturn(FederalChoice choice, bool consolidated);

    // Borrowed from the caller; load and openReturn read it, so it must still exist then.
    employers::FederalSelectionValues* values_;
    SelectionStart start_;
    // The control pointers are null until the constructor has built the controls.
    QGroupBox* quarterFrame_ = nullptr;
    QGroupBox* yearFrame_ = nullptr;
    QListWidget* reportdatelist_ = nullptr;
    QComboBox* comboBoxYear_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace ovaft::federal
