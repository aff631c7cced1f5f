/*
 * Holds the list of state switches and reads, checks and stores them in the QTRST row of a state.
 * The reading, the saving and the comparison all loop over stateSwitches(), so a switch added
 * there is included in each of them and needs a column of that name in QTRST. checkReportOptions()
 * instead names its columns itself.
 */
#include "windows/employers/stateoptions.h"

#include "core/fixedtext.h"

namespace ovaft::employers {

// Built once, on the first call. The order is also the order of the frames in the window, and the
// entries marked true are the deferred compensation ones in its left column.
const std::vector<StateSwitch>& stateSwitches() {
    static const std::vector<StateSwitch> all = {
        {QStringLiteral("TDC_FUT"), QStringLiteral("FUTA"), true},
        {QStringLiteral("TDC_FIC"), QStringLiteral("FICA/Medicare"), true},
        {QStringLiteral("TDC_SIT"), QStringLiteral("State Income Tax"), true},
        {QStringLiteral("TDC_SDI"), QStringLiteral("State Disability Insurance"), true},
        {QStringLiteral("TDC_SUI"), QStringLiteral("State Unemployment Ins."), true},
        {QStringLiteral("TDC_SX1"), QStringLiteral("'Other' State Tax"), true},
        {QStringLiteral("TDC_LO1"), QStringLiteral("Local Tax 1"), true},
        {QStringLiteral("TDC_LO2"), QStringLiteral("Local Tax 2"), true},
        {QStringLiteral("STATE_W"), QStringLiteral("Taxable Wages")},
        {QStringLiteral("EXCESS_W"), QStringLiteral("Excess Wages")},
        {QStringLiteral("SEPRDATE"), QStringLiteral("Separation Date")},
        {QStringLiteral("WKSWRKD"), QStringLiteral("Weeks (or hours) Worked")},
        {QStringLiteral("LASTNM_1ST"), QStringLiteral("Print Last Name first")},
        {QStringLiteral("INITL_ONLY"), QStringLiteral("Convert First Names to Initials")},
    };
    return all;
}

std::optional<StateSettings> readStateSettings(data::Database& db, const QString& state) {
    QStringList columns;
    // Column names cannot be bound as parameters, so they are joined into the statement from the
    // fixed list, while the state is bound.
    for (const StateSwitch& s : stateSwitches()) columns << s.column;
    auto row = db.selectOne(QStringLiteral("SELECT ST_STATE, ") + columns.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM QTRST WHERE ST_STATE = ?"),
                            {state.trimmed().toUpper()}, QStringLiteral("QTRST"),
                            QStringLiteral("Reading the state settings"));
    if (!row) return std::nullopt;
    StateSettings out;
    for (const StateSwitch& s : stateSwitches()) out[s.column] = row->flag(s.column);
    return out;
}

OptionCheck checkReportOptions(const StateSettings& s) {
    // Tested first because SEPRDATE counts in both rules: with WKSWRKD, SEPRDATE and STATE_W all
    // on, the result is Overprint and not the milder warning. STATE_W alone is Ok.
    if (s.value(QStringLiteral("WKSWRKD")) && s.value(QStringLiteral("SEPRDATE"))) return OptionCheck::Overprint;
    if (s.value(QStringLiteral("STATE_W")) && (s.value(QStringLiteral("EXCESS_W")) || s.value(QStringLiteral("SEPRDATE"))))
        return OptionCheck::Form9413Warning;
    return OptionCheck::Ok;
}

bool deferredCompensationChanged(const StateSettings& snapshot, const StateSettings& now) {
    for (const StateSwitch& s : stateSwitches())
        if (s.deferredCompensation && snapshot.value(s.column) != now.value(s.column)) return true;
    return false;
}

bool saveStateSettings(data::Database& db, const QString& state, const StateSettings& settings) {
    data::RowValues values(data::table(QStringLiteral("QTRST")));
    // Every switch is written, changed or not, so the caller must pass a complete set.
    for (const StateSwitch& s : stateSwitches()) values.set(s.column, flagText(settings.value(s.column)));
    data::Transaction tx = db.transaction();
    // No matching row means returning before the commit, and before the setup is marked as done.
    if (db.update(values, QStringLiteral("ST_STATE = ?"), {state.trimmed().toUpper()},
                  QStringLiteral("Saving the state settings")) == 0)
        return false;
    // Has no WHERE, so it sets every row of NextID, in the same transaction as the switches.
    db.exec(QStringLiteral("UPDATE NextID SET cfgstatus = '1'"), {}, QStringLiteral("Marking the state setup as done"));
    tx.commit();
    return true;
}

}  // namespace ovaft::employers
