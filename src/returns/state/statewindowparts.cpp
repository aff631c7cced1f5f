/*
 * Supplies the steps and table rows that the state windows share, from opening the employer to
 * rounding a typed amount. The functions that read employer data open the database for that one
 * call and catch data::DbError, so a failure reaches the window as a return value, a message or
 * the row it already holds. openStateEmployer() runs the PrepID step on its own connection, and
 * that step alone writes program-wide values. The control and grid functions only build
 * descriptions, and stateGridColumns() and stateGridRow() need the same flag for cells to meet
 * their columns.
 */
#include "returns/state/statewindowparts.h"

#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"
#include "returns/period/periodwidgets.h"
#include "returns/period/heading.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace ovaft::state {

// Does not catch data::DbError. Thrown inside openStateEmployer(), it ends as NoEmployer with the
// window left open, whereas a plain false ends as Close.
bool openingPrepIdStep(data::Database& db, QWidget* parent) {
    const auto prep = returns::readOrStartPrepId(db, returns::StarterRow::Designee, returns::readStarterPrep());
    if (!prep) {
        ui::message(QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"),
                    MsgStyle::Warning, parent);
        return false;
    }
    // Designee and preparer come from the same row, so after a failure neither of the program-wide
    // values has changed.
    returns::setProgramDesignee(programValues(), returns::designeeOf(*prep));
    returns::setProgramPreparer(programValues(), returns::preparerOf(*prep));
    return true;
}

std::optional<StateQuarter> checkedQuarter(period::QuarterFrame& frame, const StateDescription& d, QWidget* parent) {
    const auto dates = frame.checkDates(parent);
    if (!dates) return std::nullopt;
    // The quarter is the one selected in the frame and the dates are the ones checked there. The
    // two can disagree, and that is what the warning below tests.
    const StateQuarter q{frame.quarter(), dates->from, dates->to};
    if (d.warnOutsideQuarter && !withinSelectedQuarter(q, programValues())) ui::message(outsideQuarterWarning(d), parent);
    return q;
}

std::shared_ptr<const StateInput> readInputOrSay(int rno, period::EmployeeSequence sequence,
                                                 const StateDescription& d, QWidget* parent) {
    try {
        data::Database db = data::Database::open(period::databaseFile());
        // The shared object is made only after readStateInput() has returned, so a failure halfway
        // never hands out a partly read input.
        return std::make_shared<const StateInput>(readStateInput(db, rno, sequence, d));
    } catch (const data::DbError& e) {
        ui::message(e.userText(), d.caption, MsgStyle::Warning, parent);
        return nullptr;
    }
}

StateOpening openStateEmployer(int rno, const QString& caption, bool prepId, std::optional<StateEmployer>& employer,
                               QWidget* parent) {
    try {
        data::Database db = data::Database::open(period::databaseFile());
        employer = readStateEmployer(db, rno);
        if (!employer) {
            ui::message(QStringLiteral(" Employer not found "), caption, MsgStyle::Warning, parent);
            return StateOpening::NoEmployer;
        }
        if (prepId && !openingPrepIdStep(db, parent)) return StateOpening::Close;
    } catch (const data::DbError& e) {
        // The employer may already be read when the PrepID step throws. Clearing it keeps the rule
        // that NoEmployer comes with an empty `employer`.
        employer.reset();
        ui::message(e.userText(), caption, MsgStyle::Warning, parent);
        return StateOpening::NoEmployer;
    }
    return StateOpening::Ready;
}

void refreshStateEmployer(int rno, std::optional<StateEmployer>& employer) {
    try {
        data::Database db = data::Database::open(period::databaseFile());
        // A row that is no longer found also leaves the held one in place; only a successful find
        // replaces it.
        if (auto fresh = readStateEmployer(db, rno)) employer = fresh;
    } catch (const data::DbError&) {
        // The row read before serves.
    }
}

ui::ControlSpec stateLabel(const QString& name, const QString& caption, ui::Twips at, const QString& parent) {
    return {name, ui::ControlKind::Label, caption, at, parent};
}

ui::ControlSpec stateEdit(const QString& name, ui::Twips at, ui::DisplayMask mask, ui::Align align,
                          const QString& parent) {
    ui::ControlSpec c{name, ui::ControlKind::Edit, QString(), at, parent};
    c.mask = mask;
    c.align = align;
    return c;
}

ui::ControlSpec stateButton(const QString& name, const QString& caption, ui::Twips at, const QString& parent) {
    return {name, ui::ControlKind::Button, caption, at, parent};
}

std::vector<ui::ControlSpec> stateWindowControls(const QString& tabsName, const std::vector<ui::ControlSpec>& buttons) {
    std::vector<ui::ControlSpec> table = period::headingControls(120, 60);
    // The tab control ends at 420 + 6360 = 6780 twips, so the progress rows at 6900 and the button
    // at 6870 lie below it. A taller tab control would cover them.
    table.push_back({tabsName, ui::ControlKind::Tabs, QString(), {120, 420, 10260, 6360}});
    for (const ui::ControlSpec& c : period::calculatingControls({4380, 6900, 2400, 300}, {120, 6900, 4100, 255}))
        table.push_back(c);
    table.insert(table.end(), buttons.begin(), buttons.end());
    // Its right edge, 8925 + 1455 = 10380, is also that of the tab control, 120 + 10260.
    table.push_back(stateButton(QStringLiteral("cmdCancel"), QStringLiteral("Exit/Close"), {8925, 6870, 1455, 375}));
    return table;
}

std::vector<ui::ControlSpec> monthCountControls(int left, int top) {
    std::vector<ui::ControlSpec> t{stateLabel(QStringLiteral("lblMonths"),
                                              QStringLiteral("No. of employees in pay that includes the 12th day of "
                                                             "the month: "),
                                              {left, top, 5400, 255})};
    const char* const months[] = {"1st Mo. :", "2nd Mo. :", "3rd Mo. :"};
    // Months stand 1980 twips apart. For the third, m = 2, the label runs from left + 3960 to left
    // + 4800 and the field starts at left + 4860, a gap of 60. The names count from 1, so they end
    // in ioMonth3.
    for (int m = 0; m < 3; ++m) {
        t.push_back(stateLabel(QStringLiteral("lblMonth%1").arg(m + 1), QString::fromLatin1(months[m]),
                               {left + 1980 * m, top + 330, 840, 255}));
        t.push_back(stateEdit(QStringLiteral("ioMonth%1").arg(m + 1), {left + 900 + 1980 * m, top + 285, 600, 315},
                              ui::DisplayMask::digits(3), ui::Align::Right));
    }
    return t;
}

void addInlineField(std::vector<ui::ControlSpec>& table, const InlineField& f, int left, int y) {
    constexpr int kFieldWidth = 1080;
    table.push_back(stateLabel(f.beforeName, f.before, {left, y, f.beforeWidth, f.height}));
    ui::ControlSpec field = stateEdit(f.field, {left + f.beforeWidth, y - 45, kFieldWidth, 315}, f.mask, ui::Align::Right);
    field.enabled = false;
    table.push_back(field);
    // The second label fills what is left up to 7320. With left 120 and beforeWidth 3000 the field
    // starts at 3120, the label at 4260, and its width is 3060. left + beforeWidth must stay below
    // 6180, or no width remains.
    const int afterX = left + f.beforeWidth + kFieldWidth + 60;
    table.push_back(stateLabel(f.afterName, f.after, {afterX, y, 7320 - afterX, f.height}));
}

std::vector<ui::GridColumn> stateGridColumns(bool taxableAndMonths) {
    std::vector<ui::GridColumn> columns{{QStringLiteral("sfEEC_SSN"), 11, QStringLiteral("(a) SSN")},
                                        {QStringLiteral("sfEEC_LN"), 20, QStringLiteral("(b) Last Name")},
                                        {QStringLiteral("sfEEC_FN"), 15, QStringLiteral("First")},
                                        {QStringLiteral("sfEEC_MN"), 6, QStringLiteral("Middle init")},
                                        {QStringLiteral("sfEEC_QTD_SUITOT"), 13, QStringLiteral("(c) QTD UI Wages")},
                                        {QStringLiteral("sfEEC_YTD_GROSS"), 13, QStringLiteral("(d) YTD Gross Wages")}};
    // The optional columns go in before EENO, which stays last: 7 columns without them, 11 with
    // them. stateGridRow() adds its cells in the same order, so a change here needs the same
    // change there.
    if (taxableAndMonths) {
        columns.push_back({QStringLiteral("sfEEC_QTD_SUITXBL"), 13, QStringLiteral("(f) QTD UI TXBL Wages")});
        for (const char* m : {"M01", "M02", "M03"})
            columns.push_back({QStringLiteral("sfEEC_") + QLatin1String(m), 4, QLatin1String(m)});
    }
    columns.push_back({QStringLiteral("EENO"), 5, QStringLiteral("EENO")});
    return columns;
}

QStringList stateGridRow(const EmployeeRow& row, bool taxableAndMonths) {
    // The last name is cut to 20 characters, the width of its column; the JSON row keeps it whole.
    QStringList f{period::ssnText(row.ssn), row.lastName.trimmed().left(20), row.firstName.trimmed(),
                  row.middleInitial, row.quarterWages.toString(2), row.yearWages.toString(2)};
    if (taxableAndMonths)
        f << row.rowTaxable.toString(2) << checkText(row.months[0]) << checkText(row.months[1])
          << checkText(row.months[2]);
    f << zeroPad(row.eeno, 4);
    return f;
}

Money takeAmount(ui::MaskedEdit* field, Money kept, int decimals, AmountRounding rounding) {
    // An accepted amount is returned rounded, but the field's text is not touched here. It shows
    // the rounded value only once the caller shows its lines again.
    if (auto m = ui::moneyOfText(field->text()))
        return rounding == AmountRounding::HalfUp ? m->roundedHalfUp(decimals) : m->roundedHalfAwayFromZero(decimals);
    // The field gets `kept` at `decimals` places, while the caller gets it back unrounded.
    field->setText(ui::moneyText(kept, decimals));
    return kept;
}

}  // namespace ovaft::state
