// Schedule B of Form 941: the quarter's tax liability spread over the days
// of its three months, kept in F941B.
#pragma once

#include "data/database.h"
#include "printing/document.h"
#include "returns/common/formcommand.h"
#include "returns/common/formjson.h"
#include "returns/common/returnperiod.h"

#include <array>
#include <vector>

namespace ovaft::federal {

struct ScheduleB {
    // Per month of the quarter: cells 0..30 are days 1..31, cell 31 the month total.
    std::array<std::array<Money, 32>, 3> months{};
    Money quarterTotal;
    Money& day(int month, int day) { return months[static_cast<size_t>(month - 1)][static_cast<size_t>(day - 1)]; }
    Money& monthTotal(int month) { return months[static_cast<size_t>(month - 1)][31]; }
    Money monthTotal(int month) const { return months[static_cast<size_t>(month - 1)][31]; }
    bool operator==(const ScheduleB&) const = default;
};

struct ScheduleBContext {
    returns::EmployerHeading employer;
    returns::ReportPeriod period;
    QString employeeType;
};

struct ExtractionB {
    std::vector<MessageText> refusal;
    ScheduleB schedule;
    int employees = 0;  // on the list (the progress bar's steps)
};

// Walks each listed employee's pay records in date order: a record before
// the quarter end counts when it carries the quarter, one on the quarter end
// counts and ends the walk, the first one after it ends the walk; a record
// without a date adds nothing. `progress` is called once per employee.
ExtractionB extractScheduleB(data::Database& db, const ScheduleBContext& ctx,
                             const std::function<void(int done, int of)>& progress = {});

// "Refresh Total": the month's total from its days, the quarter total from the three months.
void refreshTotal(ScheduleB& s, int month);

std::optional<ScheduleB> loadScheduleB(data::Database& db, int employer, const QDate& quarterEnd);
void insertScheduleB(data::Database& db, int employer, const QDate& quarterEnd, const ScheduleB& s);
// False when there is no row of the employer and quarter (nothing is written).
bool updateScheduleB(data::Database& db, int employer, const QDate& quarterEnd, const ScheduleB& s);

inline const QString kScheduleBCaption = QStringLiteral(" Process Federal Form 941 Schedule B ");
inline const MessageText kScheduleBComplete{QStringLiteral(" Payroll extract for Schedule B is complete. "),
                                            QStringLiteral(" Process Federal Form 941 Schedule B"),
                                            MsgStyle::Information};
inline const MessageText kScheduleBRestored{QStringLiteral(" The Schedule B that was previously saved has been restored. "),
                                            kScheduleBCaption, MsgStyle::Information};
inline const MessageText kScheduleBSaved{QStringLiteral(" Schedule B has been saved "), kScheduleBCaption,
                                         MsgStyle::Information};
// A save that found no row to write.
inline const MessageText kScheduleBSaveFailed{
    QStringLiteral("Saving Schedule B failed: there is no saved Schedule B for this employer and quarter."),
    kScheduleBCaption, MsgStyle::Warning};

struct OpenedB {
    std::vector<MessageText> refusal;
    ScheduleBContext context;
    ScheduleB schedule;
    bool restored = false;  // a saved copy was found
};

// The employer (type check), the saved Form 941 of the quarter (required),
// then the saved schedule or a new extraction, inserted with its figures
// when `storeNew`.
OpenedB openScheduleB(data::Database& db, int employer, const QString& employeeType, const QDate& quarterEnd,
                      bool storeNew, const std::function<void(int, int)>& progress = {});

returns::JsonObject scheduleBJson(const ScheduleB& s);
printing::Document composeScheduleB(const ScheduleB& s, const ScheduleBContext& ctx);
returns::FormEntry scheduleBEntry();

}  // namespace ovaft::federal
