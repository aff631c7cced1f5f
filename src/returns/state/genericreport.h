// The generic state wage report of the states without a window of their
// own: the employees covered by unemployment insurance with the quarter's
// wages of their last record of the quarter, split into taxable and excess
// wages at the employer's base, printed as Form 9413 (four column variants)
// or Form 9416.
#pragma once

#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "printing/document.h"
#include "returns/common/formjson.h"
#include "returns/state/statedata.h"

#include <functional>
#include <optional>
#include <vector>

namespace ovaft::state {

// A state's row of QTRST.
struct StateOptions {
    QString state, name;
    QString special, support, form9413, form9416;
    bool stateWages = false, totalWages = false, excessWages = false, separationDate = false, weeksWorked = false,
         lastNameFirst = false, initialsOnly = false;
};
std::optional<StateOptions> readStateOptions(data::Database& db, const QString& state);

// "13", "16" or "ST".
enum class ReportStyle { Form9413, Form9416, StateSpecific };
std::optional<ReportStyle> reportStyleOf(const QString& code);

// The window's caption for a style and state.
QString genericReportCaption(ReportStyle style, const QString& state);
// The messages of the style checks, in order (none for MA and NJ).
std::vector<MessageText> styleMessages(ReportStyle style, const StateOptions& options, const QString& state);
// The message of printing the state-specific style.
MessageText stateSpecificMessage(const QString& state);

// Report quarter ("1".."5", 0 when the date is none of the quarter ends)
// and the year its records carry.
struct ReportQuarter {
    int quarter = 0;
    QString year;
};
ReportQuarter reportQuarterOf(const QDate& reportDate, const ProgramValues& values);

struct NameParts {
    QString last, first, middle;
};
// The printed name (40 characters) by the state's options; NJ has its own.
QString reportName(const NameParts& name, const StateOptions& options, const QString& state);

struct GenericRow {
    int eeno = 0;
    QString ssn;
    QString name;
    NameParts parts;
    Money totalWages, taxableWages, excessWages;
    QString separationDate;  // mm/dd/yy, "00/00/00" for none
    int weeksTenths = 0;     // weeks (or hours) worked, one decimal
};

// Weeks (or hours) with their one decimal, as the grid shows them ("12.5").
QString weeksShown(int tenths);

// The pay record the report takes for one employee: the one dated the
// report date, else the last of the quarter before it; nothing when the
// quarter was never entered.
const PayLine* recordOfQuarter(std::span<const PayLine> records, const QDate& reportDate, const ReportQuarter& q);

struct GenericReport {
    StateEmployer employer;
    StateOptions options;
    ReportStyle style = ReportStyle::Form9413;
    QDate reportDate;
    ReportQuarter quarter;
    std::vector<MessageText> messages;  // what the opening tells the user, in order
    std::vector<GenericRow> rows;
    Money totalWages, totalTaxable, totalExcess;
    bool employerMissing = false;
};

// The whole opening: employer, state options and style checks, employee
// list, the record of the quarter and the wage rows. `employerKind` is the
// TPYR the window received.
// `progress`, when given, hears the number of listed employees once and then
// one call per employee worked through.
struct GenericProgress {
    std::function<void(int listed)> begin;
    std::function<void()> employeeDone;
};
GenericReport buildGenericReport(data::Database& db, int rno, const QString& employerKind, const QString& state,
                                 const QDate& reportDate, ReportStyle style, const ProgramValues& values,
                                 const GenericProgress& progress = {});

// The variant of Form 9413 the options choose.
enum class Form9413Variant { Plain, Excess, StateWages, Separation };
Form9413Variant form9413Variant(const StateOptions& options);

// The print job of the report's style; nothing for the state-specific style.
std::optional<printing::Document> composeGenericReport(const GenericReport& report);
printing::Document composeForm9413(const GenericReport& report);
printing::Document composeForm9416(const GenericReport& report);

// "total_wages", "taxable_wages", "excess_wages" and the rows by the grid's captions.
returns::JsonObject genericReportJson(const GenericReport& report);

}  // namespace ovaft::state
