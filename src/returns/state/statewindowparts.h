// The steps every state window takes the same way around the quarter
// engine: the opening PrepID step, the checked and (where the state warns)
// compared range of a recalculation, and reading the employer's employees
// and pay records with a database failure told in the window's caption.
#pragma once

#include "returns/period/quarterframe.h"
#include "returns/state/stateengine.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/masks.h"

#include <memory>
#include <optional>

class QWidget;

namespace ovaft::ui {
class Grid;
class MaskedEdit;
}  // namespace ovaft::ui

namespace ovaft::state {

// Makes sure the PrepID row exists (the designee starter row when it does
// not) and loads the designee and preparer into the program-wide values.
// False after " Database table missing for Preparer ID" (or a failed read):
// the window closes.
bool openingPrepIdStep(data::Database& db, QWidget* parent);

// The From/To checks of the frame with their messages, then the warning of
// a range outside the selected quarter (the computation goes on after it).
std::optional<StateQuarter> checkedQuarter(period::QuarterFrame& frame, const StateDescription& description,
                                           QWidget* parent);

// The employees and pay records; after a database failure the message (in
// the description's caption) and nothing, so the window keeps what it shows.
std::shared_ptr<const StateInput> readInputOrSay(int rno, period::EmployeeSequence sequence,
                                                 const StateDescription& description, QWidget* parent);

// The employer row at opening. Missing (" Employer not found ") or not
// readable, told in `caption`: NoEmployer, and the window stays open without
// data. With `prepId` the PrepID step follows; its failure: Close.
enum class StateOpening { Ready, NoEmployer, Close };
StateOpening openStateEmployer(int rno, const QString& caption, bool prepId, std::optional<StateEmployer>& employer,
                               QWidget* parent);
// The employer row read again for a computation (a changed base or rate);
// the one held serves when the read fails.
void refreshStateEmployer(int rno, std::optional<StateEmployer>& employer);

// Rows of the state windows' control tables.
ui::ControlSpec stateLabel(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {});
ui::ControlSpec stateEdit(const QString& name, ui::Twips at, ui::DisplayMask mask, ui::Align align = ui::Align::Left,
                          const QString& parent = {});
ui::ControlSpec stateButton(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {});

// The rows every state window has around its tabs: the heading, the tab
// control `tabsName`, "Calculating ..." with its bar, then `buttons` (a
// window's own buttons beside it) and "Exit/Close".
std::vector<ui::ControlSpec> stateWindowControls(const QString& tabsName,
                                                 const std::vector<ui::ControlSpec>& buttons = {});

// "No. of employees in pay that includes the 12th day of the month: " with
// "1st Mo. :" ioMonth1 to "3rd Mo. :" ioMonth3, from `left`, `top`.
std::vector<ui::ControlSpec> monthCountControls(int left, int top);
// A caption with a shown field inside it ("Payments this quarter in excess
// of " [ioPartA04Upl] "since January 1"): label, disabled field, label, on
// one line at `y` from `left`.
struct InlineField {
    QString beforeName, before;
    int beforeWidth;
    QString field;
    ui::DisplayMask mask;
    QString afterName, after;
    int height = 255;  // of the labels (two lines for a long caption)
};
void addInlineField(std::vector<ui::ControlSpec>& table, const InlineField& f, int left, int y);

// The employee grid (sfEEC): the Texas columns, or without the taxable
// column and the month flags; and one computed row in it.
std::vector<ui::GridColumn> stateGridColumns(bool taxableAndMonths);
QStringList stateGridRow(const EmployeeRow& row, bool taxableAndMonths);

// An amount typed into a field, rounded to `decimals` (half up unless told);
// a text that is no amount puts `kept` back into the field and keeps it.
enum class AmountRounding { HalfUp, HalfAwayFromZero };
Money takeAmount(ui::MaskedEdit* field, Money kept, int decimals, AmountRounding rounding = AmountRounding::HalfUp);

}  // namespace ovaft::state
