// OVATFP, the main window: the employer list with its kind filter and order,
// opening, adding and deleting employers, the set-up functions and the
// third party designee and paid preparer frames.
#pragma once

#include "ui/window.h"
#include "windows/shell/employerorder.h"
#include "windows/shell/mainlist.h"

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace ovaft::ui {
class Grid;
class MaskedEdit;
}  // namespace ovaft::ui

namespace ovaft::data {
class Database;
class DbError;
}  // namespace ovaft::data

namespace ovaft::shell {

class OvatfpWindow : public ui::Window {
    Q_OBJECT
public:
    explicit OvatfpWindow(QWidget* parent = nullptr);

    void load() override;

    EmployerOrder employerOrder() const { return employerOrder_; }
    EmployerTypeFilter employerTypeFilter() const { return employerTypeFilter_; }

    // The handlers, one per control event.
    void cmdShowEmployerClick();
    void cmdAddEmployerClick();
    void cmdDeleteErClick();
    void cmdCancelClick();
    void orderMenuClick(EmployerOrder order);
    void typeMenuClick(EmployerTypeFilter filter);
    void mnuThirdPartyClick();
    void mnuReconcileClick();
    void prepSaveClick();
    void prepQuitClick();
    void mnuPaidPreparerClick();
    void pPrepSaveClick();
    void pPrepCancelClick();
    void preparerIdOptionClick();

protected:
    void applyDocumentedTabOrder() override;

private:
    void buildWindow();
    void buildMenus();
    void fillList();
    void appendListRow(const EmployerListRow& row);
    QAction* orderItem(EmployerOrder order) const;
    QAction* typeItem(EmployerTypeFilter filter) const;
    void setRowButtons(bool listHasRows);
    // The designee or the preparer frame is open.
    bool frameShown() const;
    // The three row buttons (and Exit/Close with `withExit`) while a
    // frame or a called window is busy.
    void disableButtons(bool withExit);
    void enableButtons();
    // The PrepID row could not be had: say so and close the main window.
    void prepIdMissing();
    void reportFailure(const data::DbError& e);
    // Opens a window this one calls, or says that it is not in this build.
    template <typename Values>
    void openChild(const QString& unit, Values* values);
    void openChild(const QString& unit);
    void guardedOpen(const QString& unit, const std::function<void()>& open);
    // The menu windows after which the list is read again.
    void openFromMenu(const QString& unit);

    EmployerOrder employerOrder_ = EmployerOrder::ByName;
    EmployerTypeFilter employerTypeFilter_ = EmployerTypeFilter::All;
    QString setupStatus_;
    int listRowCount_ = 0;

    ui::Grid* sfEmployer_ = nullptr;
    QLabel* filterlabel_ = nullptr;
    QLabel* loading_ = nullptr;
    QLabel* noEmployersFoundMsg_ = nullptr;
    QPushButton* cmdAddEmployer_ = nullptr;
    QPushButton* cmdShowEmployer_ = nullptr;
    QPushButton* cmdDeleteEr_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QGroupBox* tpFrame_ = nullptr;
    QGroupBox* pPrepFrame_ = nullptr;
    ui::MaskedEdit* ioPPrepSSN_ = nullptr;
    ui::MaskedEdit* ioPPrepPTIN_ = nullptr;
    QRadioButton* btnPPrepSSN_ = nullptr;
    QRadioButton* btnPPrepPTIN_ = nullptr;
    QCheckBox* ioPPrepSelfYN_ = nullptr;
};

// Makes OVATFP and OVSHUTDOWN openable (where nobody registered them before),
// and gives each window they call that this build does not carry a stand-in
// that says so.
void registerShellMainWindows();

}  // namespace ovaft::shell
