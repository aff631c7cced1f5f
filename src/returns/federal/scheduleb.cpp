/*
 * Builds, stores, reports and prints the tax liability per day for one employer and quarter.
 * openScheduleB leads the way: it checks the employer and the saved Form 941, then takes the F941B
 * row if there is one and otherwise has extractScheduleB sum the pay records. The resulting
 * schedule goes to scheduleBJson and composeScheduleB, which scheduleBEntry ties to a form
 * request. Loading, inserting and updating share one column naming and one key, so a row written
 * by one is found by the others. Refusals come back as message lists, and an empty list means the
 * schedule can be used.
 */
#include "returns/federal/scheduleb.h"

#include "core/dates.h"
#include "printing/formformats.h"
#include "printing/pagecomposer.h"
#include "returns/common/payperiod.h"
#include "returns/federal/form941.h"

#include <map>

namespace ovaft::federal {

namespace {

// Cells count from 1 here and 32 stands for the month total: month 2, cell 5 gives M205, and month
// 2, cell 32 gives M2TOTAL. The padding to two digits is part of the column name, and both reading
// and writing depend on it.
QString cellColumn(int month, int cell) {
    return cell == 32 ? QStringLiteral("M%1TOTAL").arg(month) : QStringLiteral("M%1%2").arg(month).arg(cell, 2, 10, QLatin1Char('0'));
}

QString keyWhere(int employer, const QDate& end) {
    return QStringLiteral("ERNO = %1 AND RUNDATE = '%2'").arg(employer).arg(formatIsoDate(end));
}

// Holds the figures only. insertScheduleB adds the key columns itself, while updateScheduleB
// leaves them to its WHERE clause and so cannot move a row to another employer or quarter.
data::RowValues rowOf(const ScheduleB& s) {
    data::RowValues v(QStringLiteral("F941B"));
    for (int m = 1; m <= 3; ++m)
        for (int c = 1; c <= 32; ++c) v.set(cellColumn(m, c), s.months[static_cast<size_t>(m - 1)][static_cast<size_t>(c - 1)]);
    v.set(QStringLiteral("QTRTOTAL"), s.quarterTotal);
    return v;
}

}  // namespace

ExtractionB extractScheduleB(data::Database& db, const ScheduleBContext& ctx,
                             const std::function<void(int, int)>& progress) {
    ExtractionB out;
    const auto all = returns::readReturnEmployees(db, ctx.employer.key);
    // There is no return here. Without employees the filtered list is empty too, so the next check
    // adds its own message and leaves, and the caller gets both messages in this order.
    if (all.empty())
        out.refusal.push_back({kNoEmployeesForEmployer, QStringLiteral("Print Federal Form 941 Schedule B"),
                               MsgStyle::Warning});
    std::vector<const returns::ReturnEmployee*> listed;
    // Both sides are trimmed, so padding in a stored type does not hide an employee. The list
    // points into `all`, which has to stay unchanged while `listed` is used.
    for (const auto& e : all)
        if (e.tpyr.trimmed() == ctx.employeeType.trimmed()) listed.push_back(&e);
    if (listed.empty()) {
        out.refusal.push_back({kNoEmployeesFound, QStringLiteral("print Federal Form 941"), MsgStyle::Warning});
        return out;
    }
    out.employees = static_cast<int>(listed.size());

    returns::PeriodQuery q;
    q.employerKey = ctx.employer.key;
    q.year = ctx.period.year;
    q.quarter = ctx.period.quarterText();
    q.alsoOn = ctx.period.quarterEnd;
    q.amounts = {"PP_FITWH", "PP_SSWH", "PP_SS", "PP_MCWH", "PP_MC"};
    const auto records = returns::readPeriodRecords(db, q);
    // Leads from an employee key to the first pay record and the number of records. The pointers
    // go into `records`, so that list must outlive the map. An employee without records has no
    // entry.
    std::map<int, std::pair<const returns::PeriodRecord*, size_t>> runs;
    returns::forEachEmployeeRun(records, [&runs](int ee, const returns::PeriodRecord* first, size_t n) {
        runs[ee] = {first, n};
    });
    const QDate end = ctx.period.quarterEnd;
    int done = 0;
    for (const returns::ReturnEmployee* e : listed) {
        const auto it = runs.find(e->key);
        if (it != runs.end()) {
            const auto [first, n] = it->second;
            for (size_t i = 0; i < n; ++i) {
                const returns::PeriodRecord& r = first[i];
                if (!r.payDate.isValid()) continue;  // a record without a date adds nothing
                // Ending the loop at the first later date relies on each run being in date order.
                // Undated records are skipped before this test, so they do not end the walk.
                if (r.payDate > end) break;
                const Money liability = returns::liabilityOf(r.pp);
                const int month = returns::monthOfQuarter(r.payDate.month());
                // Day, month and quarter grow together, so no refreshTotal is needed after an
                // extraction. A liability of 100.00 on day 15 of the second month raises
                // months[1][14], months[1][31] and quarterTotal by 100.00 each.
                out.schedule.day(month, r.payDate.day()) += liability;
                out.schedule.monthTotal(month) += liability;
                out.schedule.quarterTotal += liability;
                if (r.payDate == end) break;
            }
        }
        // Sits outside the test for records, so employees without pay also advance the count and
        // the last call reports the full number.
        if (progress) progress(++done, out.employees);
    }
    return out;
}

// Must be called for the month whose days changed, because the other two month totals are taken as
// they stand. With totals of 300, 200 and 100, editing the first month's days to add up to 350
// gives a quarter total of 650.
void refreshTotal(ScheduleB& s, int month) {
    Money sum;
    for (int d = 1; d <= 31; ++d) sum += s.day(month, d);
    s.monthTotal(month) = sum;
    s.quarterTotal = s.monthTotal(1) + s.monthTotal(2) + s.monthTotal(3);
}

std::optional<ScheduleB> loadScheduleB(data::Database& db, int employer, const QDate& end) {
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM F941B WHERE %1 ORDER BY RUNDATE").arg(keyWhere(employer, end)),
                                  {}, QStringLiteral("F941B"), QStringLiteral("Reading the saved Schedule B"));
    if (!row) return std::nullopt;
    ScheduleB s;
    // The totals are read from the row like the days and are not recomputed, so a schedule comes
    // back with the figures it was saved with.
    for (int m = 1; m <= 3; ++m)
        for (int c = 1; c <= 32; ++c)
            s.months[static_cast<size_t>(m - 1)][static_cast<size_t>(c - 1)] = row->money(cellColumn(m, c));
    s.quarterTotal = row->money(QStringLiteral("QTRTOTAL"));
    return s;
}

void insertScheduleB(data::Database& db, int employer, const QDate& end, const ScheduleB& s) {
    data::RowValues v = rowOf(s);
    v.set(QStringLiteral("ERNO"), employer).set(QStringLiteral("RUNDATE"), end);
    db.insert(v, QStringLiteral("Saving the new Schedule B"));
}

// The count of rows written decides the result, so a missing row is reported to the caller and not
// inserted.
bool updateScheduleB(data::Database& db, int employer, const QDate& end, const ScheduleB& s) {
    return db.update(rowOf(s), keyWhere(employer, end), {}, QStringLiteral("Saving Schedule B")) > 0;
}

OpenedB openScheduleB(data::Database& db, int employer, const QString& employeeType, const QDate& end, bool storeNew,
                      const std::function<void(int, int)>& progress) {
    OpenedB out;
    const QString caption = QStringLiteral("Print Federal Form 941 Schedule B");
    const returns::ReturnOpening opening = returns::openQuarterlyReturn(
        db, employer, QStringLiteral("941"), QStringLiteral("R"), end,
        {caption, caption, QStringLiteral(" Print Federal Form 941 Schedule B")});
    if (!opening.refusal.empty()) {
        out.refusal = opening.refusal;
        return out;
    }
    out.context.employer = opening.employer;
    out.context.period = opening.period;
    // A blank type falls back to the employer's own type, which is what scheduleBEntry relies on
    // when it passes an empty string.
    out.context.employeeType = employeeType.trimmed().isEmpty() ? out.context.employer.type : employeeType.trimmed();
    if (!hasCopy(db, CopyTable::F941, employer, end)) {
        out.refusal.push_back({QStringLiteral(" Cancelled. The Federal Form 941(A) has not been established for this "
                                              "quarter. You must have a 941(A) before you can build a Schedule B. "),
                               kScheduleBCaption, MsgStyle::Warning});
        return out;
    }
    // A saved copy wins over the pay records, so payroll changes made after saving do not show in
    // it. `storeNew` has no effect on this path.
    if (auto saved = loadScheduleB(db, employer, end)) {
        out.schedule = *saved;
        out.restored = true;
        return out;
    }
    ExtractionB x = extractScheduleB(db, out.context, progress);
    if (!x.refusal.empty()) {
        out.refusal = x.refusal;
        return out;
    }
    out.schedule = x.schedule;
    // Reached only when no saved row was found and the extraction was not refused, so a refused
    // one leaves nothing in F941B.
    if (storeNew) insertScheduleB(db, employer, end, out.schedule);
    return out;
}

returns::JsonObject scheduleBJson(const ScheduleB& s) {
    returns::JsonObject o;
    // All 31 days are passed for each month, also for shorter months, under names such as m1_05.
    // The fixed set of names does not depend on the quarter.
    for (int m = 1; m <= 3; ++m)
        for (int d = 1; d <= 31; ++d)
            o.amount(QStringLiteral("m%1_%2").arg(m).arg(d, 2, 10, QLatin1Char('0')),
                     s.months[static_cast<size_t>(m - 1)][static_cast<size_t>(d - 1)]);
    for (int m = 1; m <= 3; ++m) o.amount(QStringLiteral("m%1_total").arg(m), s.monthTotal(m));
    o.amount(QStringLiteral("quarter_total"), s.quarterTotal);
    return o;
}

printing::Document composeScheduleB(const ScheduleB& s, const ScheduleBContext& ctx) {
    using printing::Align;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print Schedule B, Form 941"));
    c.beginPage();
    c.setBackground(QStringLiteral("vf1b17.wmf"), QStringLiteral("vf1b13.tfl"));
    printing::placeDigits(c, ctx.employer.tid, 0, 1.455, printing::kScheduleBEinBoxes);
    c.placeText(1.9, 1.755, ctx.employer.name, Align::Left);
    static constexpr std::array<double, 4> yearX{2.1, 2.44, 2.785, 3.125};
    // One character is placed per box, and the loop ends early if the year text is shorter than
    // four.
    for (int i = 0; i < 4 && i < ctx.period.year.size(); ++i)
        c.placeText(yearX[static_cast<size_t>(i)], 2.05, ctx.period.year.mid(i, 1), Align::Left);
    static constexpr std::array<double, 4> quarterY{1.8, 2.05, 2.3, 2.55};
    // The quarter has to be 1 to 4, since it picks the height of the mark directly.
    c.placeText(5.9, quarterY[static_cast<size_t>(ctx.period.quarter - 1)], QStringLiteral("X"), Align::Left);
    static constexpr std::array<double, 3> monthY{3.8, 5.97, 8.15};
    static constexpr std::array<double, 4> columnX{0.6, 2.05, 3.5, 4.925};
    auto amount = [](Money m) { return printing::boxAmount(m, printing::kScheduleBAmounts); };
    for (int m = 1; m <= 3; ++m) {
        const double top = monthY[static_cast<size_t>(m - 1)];
        for (int row = 1; row <= 8; ++row) {
            for (int col = 0; col < 4; ++col) {
                // Days run down four columns of eight. Row 3 of the third column (col 2) is 3 + 16
                // = day 19, placed 0.5 below the top of its month. The last cell would be 32,
                // which is the month total's slot in the array, so it is skipped.
                const int day = row + 8 * col;
                if (day > 31) continue;
                c.placeText(columnX[static_cast<size_t>(col)], top + 0.25 * (row - 1),
                            amount(s.months[static_cast<size_t>(m - 1)][static_cast<size_t>(day - 1)]), Align::Left);
            }
        }
        c.placeText(6.7, top + 0.25, amount(s.monthTotal(m)), Align::Left);
    }
    c.placeText(6.7, 10.35, amount(s.quarterTotal), Align::Left);
    return c.endJob();
}

returns::FormEntry scheduleBEntry() {
    returns::FormEntry e;
    e.name = QStringLiteral("941b");
    e.build = [](data::Database& db, const returns::FormRequest& r) {
        returns::FormResult out;
        const auto end = returns::requestQuarterEnd(r, out);
        if (!end) return out;
        const OpenedB o = openScheduleB(db, r.employer, QString(), *end, r.save);
        if (!o.refusal.empty()) {
            // A form result carries one text, so the last message is used. When an employer has no
            // employees, that is the one about the employee type filter.
            out.refusal = o.refusal.back().text;
            return out;
        }
        out.json = scheduleBJson(o.schedule);
        if (r.wantPages) out.document = composeScheduleB(o.schedule, o.context);
        return out;
    };
    e.batchEmployers = [](data::Database& db, const QString& period) {
        const auto end = parseDateText(period.trimmed());
        if (!end) return std::vector<int>{};
        // Lists the employers that meet two of openScheduleB's conditions, type R and a saved Form
        // 941 dated on that quarter end. A period that cannot be read as a date gives an empty
        // list.
        return returns::employerKeys(db, QStringLiteral("SELECT DISTINCT ER.RNO FROM ER JOIN F941 ON F941.F941_ERNO = ER.RNO WHERE "
                                      "ER.TPYR = 'R' AND F941.F941_RUNDATE = '%1' ORDER BY ER.RNO")
                           .arg(formatIsoDate(*end)));
    };
    return e;
}

}  // namespace ovaft::federal
