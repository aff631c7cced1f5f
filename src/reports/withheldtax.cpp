/*
 * Turns an employer's pay records into the figures of the withheld tax report, the tax summary and
 * the payroll audit. extractWithheld loads the employer, the employees and the records, and
 * computeWithheld adds up the records of the range into one row per employee and the employer
 * totals. summarize then goes over those rows and takes the figures of a single record per
 * employee, so it needs the same record map. The table, totals box and date check functions
 * further down work on finished values or typed text.
 */
#include "reports/withheldtax.h"

#include "core/dates.h"
#include "core/programvalues.h"

namespace ovaft::reports {

namespace {

// Goes through the member list of amountFields, so an amount missing from that list stays out of
// the row sums, the employer totals and the summary totals alike.
void addAmounts(payroll::PayAmounts& into, const payroll::PayAmounts& a) {
    for (const auto& f : payroll::amountFields()) into.*(f.member) += a.*(f.member);
}

// Spelled out by hand, unlike addAmounts, because wages, deferred comp and tips must stay out. A
// further withheld tax has to be added here and in the list of withheldTotalsBoxes.
Money withheldOf(const payroll::PayAmounts& a) {
    return a.fitwh + a.sswh + a.mcwh + a.sitwh + a.sdiwh + a.suiwh + a.sx1wh + a.lo1wh + a.lo2wh;
}

QString boxDate(const QDate& d) { return QLatin1Char(' ') + formatShortDate(d); }

}  // namespace

// Needs the records of each employee oldest first. An employee without records in the range still
// gets a row, with zero weeks and a count of 0.
WithheldReport computeWithheld(const ReportEmployer& employer, const std::vector<ReportEmployee>& employees,
                               const PayRecordsByEmployee& records, const ReportRange& range,
                               const ProgressStep& progress) {
    WithheldReport out;
    out.range = range;
    out.noEmployees = employees.empty();
    int done = 0;
    for (const ReportEmployee& e : employees) {
        if (progress) progress(done++, static_cast<int>(employees.size()));
        if (e.tpyr != employer.tpyr) continue;
        WithheldRow row{e.eeno, e.ln, e.fn, e.mn, e.suf, e.ssn};
        if (const auto it = records.find(e.eeno); it != records.end()) {
            for (const ReportPayRecord& r : it->second) {
                // An undated or early record is passed over and the loop goes on, while the first
                // record after the range ends it, as those behind it are later still. Both ends of
                // the range count, so a range of one day finds the records paid on that day.
                if (!r.payDate.isValid() || r.payDate < range.from) continue;
                if (r.payDate > range.to) break;
                addAmounts(row.sums, r.pp);
                row.weeks += r.ppWeeks;
                ++row.records;
            }
        }
        addAmounts(out.totals, row.sums);
        out.totalWeeks += row.weeks;
        out.payRecords += row.records;
        out.rows.push_back(std::move(row));
    }
    // Worked out once from the finished totals. With FIT wages of 1,000.00 and withheld taxes of
    // 180.00 in all, the estimated net is 820.00; deferred comp is not taken off.
    out.totalWithheld = withheldOf(out.totals);
    out.estimatedNet = out.totals.fit - out.totalWithheld;
    return out;
}

// Searches from the newest record back, skipping those paid after the range, and answers with the
// first one inside it. An undated or earlier record ends the search; found then stays false and
// the other fields keep their defaults.
CurrentRecord mostCurrentRecord(const std::vector<ReportPayRecord>& records, const ReportRange& range, int quarter) {
    CurrentRecord c;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const ReportPayRecord& r = *it;
        if (r.payDate.isValid() && r.payDate > range.to) continue;
        if (!r.payDate.isValid() || r.payDate < range.from) return c;
        c.found = true;
        c.payDate = r.payDate;
        // Can be true for options 2 to 4 alone. With option 3 and a latest pay date in the second
        // quarter it is true: the year-to-date figures are handed on, while the period and
        // quarter-to-date ones stay at their defaults.
        c.notPaidThisQuarter = quarter >= 2 && quarter <= 4 && r.payDate < quarterRange(quarter).from;
        c.ytd = r.ytd;
        if (!c.notPaidThisQuarter) {
            c.cur = r.pp;
            c.qtd = r.qtd;
            c.curWeeks = r.ppWeeks;
            c.qtdWeeks = r.qtdWeeks;
        }
        return c;
    }
    return c;
}

// perRow gets an entry for rows without a current record too, so that its index matches
// report.rows. Such entries add nothing to the totals.
WithheldSummary summarize(const WithheldReport& report, const PayRecordsByEmployee& records, int quarter) {
    WithheldSummary s;
    static const std::vector<ReportPayRecord> none;
    for (const WithheldRow& row : report.rows) {
        const auto it = records.find(row.eeno);
        const CurrentRecord c = mostCurrentRecord(it == records.end() ? none : it->second, report.range, quarter);
        if (c.found) {
            addAmounts(s.totals.cur, c.cur);
            addAmounts(s.totals.qtd, c.qtd);
            addAmounts(s.totals.ytd, c.ytd);
            s.totals.curWeeks += c.curWeeks;
            s.totals.qtdWeeks += c.qtdWeeks;
        }
        s.perRow.push_back(c);
    }
    return s;
}

// Gives nothing when the employer is not found. An employer without employees gives a report with
// noEmployees set, and its pay records are not loaded. Errors thrown by the loads are passed on to
// the caller.
std::optional<WithheldExtract> extractWithheld(data::Database& db, int employer, const ReportRange& range,
                                               EmployeeSequence order, int parts, const ProgressStep& progress) {
    auto er = loadReportEmployer(db, employer);
    if (!er) return std::nullopt;
    const auto employees = loadReportEmployees(db, employer, order);
    WithheldExtract x{*er, {}, employees.empty() ? PayRecordsByEmployee{} : loadEmployerPayRecords(db, employer, range, parts),
                      parts};
    x.report = computeWithheld(*er, employees, x.records, range, progress);
    return x;
}

// ------------------------------------------------------------------ tables

QString workedCellText(long long hundredths) {
    const bool negative = hundredths < 0;
    // Integer division drops the second decimal without rounding: 1299 becomes 129 tenths and
    // shows "12.9". The sign is taken off first and put back as text, so -75 shows "-0.7" and
    // keeps its minus although the whole part is 0.
    const long long tenths = (negative ? -hundredths : hundredths) / 10;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(tenths / 10) + QLatin1Char('.') +
           QString::number(tenths % 10);
}

ReportTable withheldTable(const WithheldReport& r) {
    using Kind = ReportColumn::Kind;
    ReportTable t;
    t.columns = {{QStringLiteral("Last Name"), 20, Kind::Text}, {QStringLiteral("First"), 15, Kind::Text},
                 {QStringLiteral("Middle"), 15, Kind::Text},    {QStringLiteral("Suffix"), 4, Kind::Text},
                 {QStringLiteral("SSN"), 11, Kind::Ssn}};
    for (const char* h : {"FIT wages", "FIT w/h", "SS wages", "SS w/h", "MC wages", "MC w/h", "SIT wages", "SIT w/h",
                          "SDI wages", "SDI w/h", "SUI wages", "SUI w/h", "\"Other\" wages", "\"Other\" w/h",
                          "Local 1 wages", "Local 1 w/h", "Local 2 wages", "Local 2 w/h", "Deferred Comp", "Tips"})
        t.columns.push_back({QString::fromLatin1(h), 12, Kind::Amount});
    t.columns.push_back({QStringLiteral("Hrs/Wks worked "), 8, Kind::Count});
    t.columns.push_back({QStringLiteral("EENO"), 4, Kind::Text});
    // The cells follow the columns by position: five texts, twenty amounts, the weeks and the
    // EENO. No row is left out or moved, since the window uses the selected grid row as an index
    // into report.rows.
    for (const WithheldRow& w : r.rows) {
        const payroll::PayAmounts& a = w.sums;
        QStringList cells{w.ln.trimmed(), w.fn.trimmed(), w.mn.trimmed(), w.suf.trimmed(), w.ssn.trimmed()};
        for (Money m : {a.fit, a.fitwh, a.ss, a.sswh, a.mc, a.mcwh, a.sit, a.sitwh, a.sdi, a.sdiwh, a.sui, a.suiwh,
                        a.sx1, a.sx1wh, a.lo1, a.lo1wh, a.lo2, a.lo2wh, a.dc, a.tips})
            cells << amountText(m);
        cells << workedCellText(w.weeks) << QString::number(w.eeno).rightJustified(4, QLatin1Char('0'));
        t.rows.push_back(cells);
    }
    return t;
}

// The box names must match the edit boxes the window builds, since it fills them by name. The SX1
// entry gives ioER_SX1 with the key other_wages and ioER_SX1WH with other_wh.
std::vector<TotalsBox> withheldTotalsBoxes(const WithheldReport& r) {
    const payroll::PayAmounts& a = r.totals;
    std::vector<TotalsBox> out;
    const struct {
        const char* code;
        const char* key;
        Money wages, withheld;
    } taxes[] = {{"FIT", "fit", a.fit, a.fitwh},   {"SS", "ss", a.ss, a.sswh},      {"MC", "mc", a.mc, a.mcwh},
                 {"SIT", "sit", a.sit, a.sitwh},   {"SDI", "sdi", a.sdi, a.sdiwh},  {"SUI", "sui", a.sui, a.suiwh},
                 {"SX1", "other", a.sx1, a.sx1wh}, {"LO1", "local_1", a.lo1, a.lo1wh},
                 {"LO2", "local_2", a.lo2, a.lo2wh}};
    for (const auto& t : taxes)
        out.push_back({QStringLiteral("ioER_") + QLatin1String(t.code), QLatin1String(t.key) + QStringLiteral("_wages"),
                       t.wages});
    for (const auto& t : taxes)
        out.push_back({QStringLiteral("ioER_") + QLatin1String(t.code) + QStringLiteral("WH"),
                       QLatin1String(t.key) + QStringLiteral("_wh"), t.withheld});
    out.push_back({QStringLiteral("ioER_TOTAL"), QStringLiteral("total_taxes_withheld_from_employees"), r.totalWithheld});
    out.push_back({QStringLiteral("ioER_DC"), QStringLiteral("deferred_comp"), a.dc});
    out.push_back({QStringLiteral("ioER_TIPS"), QStringLiteral("tips"), a.tips});
    out.push_back({QStringLiteral("ioER_NET"), QStringLiteral("estimated_net_wages"), r.estimatedNet});
    return out;
}

// ------------------------------------------------------------------ summary dates

std::optional<MessageText> checkSummaryFrom(const QString& fromText, int quarter) {
    const auto from = reportDateOf(fromText);
    if (!from) return invalidDateMessage();
    const QString caption = QStringLiteral(" Withhled Tax Report - date selection");
    const ReportRange first = quarterRange(1);
    if (*from < first.from)
        return MessageText{QStringLiteral(" The start date cannot be earlier than ") + formatShortDate(first.from),
                           caption, MsgStyle::Ok};
    // The general limit above is tested first; this one applies to option 5 alone. With options 2
    // to 4 From may therefore lie before the selected quarter.
    const ReportRange fifth = quarterRange(5);
    if (quarter == 5 && *from < fifth.from)
        return MessageText{QStringLiteral(" The start date for this quarter cannot be earlier than ") +
                               formatShortDate(fifth.from),
                           caption, MsgStyle::Ok};
    return std::nullopt;
}

SummaryToCheck checkSummaryTo(const QString& toText, int quarter) {
    SummaryToCheck out;
    out.quarter = quarter;
    const auto to = reportDateOf(toText);
    if (!to) {
        out.refusal = invalidDateMessage();
        return out;
    }
    const QString optionCaption = QStringLiteral("Withheld tax report - Summary Report Option");
    // Moves forward, not back: a date past the end of the quarter adds a message and tries the
    // next one. With option 1 and a date in the third quarter, moved gets two messages and quarter
    // ends as 3. Option 0 skips this loop and the check after it.
    while (out.quarter >= 1 && out.quarter <= 4) {
        const ReportRange q = quarterRange(out.quarter);
        if (*to < q.from) {
            out.refusal = MessageText{QStringLiteral("From Date must be earlier than To date."), optionCaption,
                                      MsgStyle::Information};
            return out;
        }
        if (*to <= q.to) return out;
        out.moved.push_back({QStringLiteral(" The end date you entered was for a diffent quarter. "),
                             QStringLiteral(" Withhled Tax Report - Quarter end date selection"), MsgStyle::Ok});
        ++out.quarter;
    }
    if (out.quarter == 5) {
        const ReportRange q = quarterRange(5);
        if (*to < q.from)
            out.refusal = MessageText{QStringLiteral("\"From\" date cannot be earlier than ") + formatShortDate(q.from),
                                      optionCaption, MsgStyle::Information};
        else if (*to > q.to)
            out.refusal = MessageText{QStringLiteral("\"To\" date cannot exceed ") + formatShortDate(q.to),
                                      optionCaption, MsgStyle::Information};
    }
    return out;
}

MessageText noQuarterMessage() {
    return {QStringLiteral(" Please specify Quarter for the report"),
            QStringLiteral("Withheld Tax Report - Summay Rpeort option"), MsgStyle::Information};
}

std::optional<MessageText> summaryStartWarning(const QString& fromText, const QString& toText) {
    const auto from = reportDateOf(fromText);
    const auto to = reportDateOf(toText);
    // Month and day are compared without the year. An unreadable date gives no warning either.
    if (!from || !to || (from->month() == 1 && from->day() == 1)) return std::nullopt;
    const QString f = boxDate(*from);
    return MessageText{QStringLiteral(" The report you requested will list all employees who received pay between") +
                           f + QStringLiteral(" and") + boxDate(*to) + QStringLiteral(". ") +
                           QStringLiteral("But the report will NOT include QTD/YTD dollars for employees who were not "
                                          "paid within this period but who may have been paid prior to") +
                           f + QStringLiteral(". "),
                       QStringLiteral(" Withheld Tax Report - Summary option "), MsgStyle::Information};
}

QDate auditStartDate(const QDate& lastPayDate) {
    const ProgramValues& pv = programValues();
    if (lastPayDate.isValid() && lastPayDate >= pv.firstPayDate() && lastPayDate <= pv.lastPayDate()) return lastPayDate;
    return pv.firstPayDate();
}

}  // namespace ovaft::reports
