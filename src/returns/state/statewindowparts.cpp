#include "returns/state/statewindowparts.h"

#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"
#include "returns/period/periodwidgets.h"
#include "ui/messages.h"

namespace ovaft::state {

bool openingPrepIdStep(data::Database& db, QWidget* parent) {
    const auto prep = returns::readOrStartPrepId(db, returns::StarterRow::Designee, returns::readStarterPrep());
    if (!prep) {
        ui::message(QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"),
                    MsgStyle::Warning, parent);
        return false;
    }
    returns::setProgramDesignee(programValues(), returns::designeeOf(*prep));
    returns::setProgramPreparer(programValues(), returns::preparerOf(*prep));
    return true;
}

std::optional<StateQuarter> checkedQuarter(period::QuarterFrame& frame, const StateDescription& d, QWidget* parent) {
    const auto dates = frame.checkDates(parent);
    if (!dates) return std::nullopt;
    const StateQuarter q{frame.quarter(), dates->from, dates->to};
    if (d.warnOutsideQuarter && !withinSelectedQuarter(q, programValues())) ui::message(outsideQuarterWarning(d), parent);
    return q;
}

std::shared_ptr<const StateInput> readInputOrSay(int rno, period::EmployeeSequence sequence,
                                                 const StateDescription& d, QWidget* parent) {
    try {
        data::Database db = data::Database::open(period::databaseFile());
        return std::make_shared<const StateInput>(readStateInput(db, rno, sequence, d));
    } catch (const data::DbError& e) {
        ui::message(e.userText(), d.caption, MsgStyle::Warning, parent);
        return nullptr;
    }
}

}  // namespace ovaft::state
