/*
 * Builds the JSON form of the liability and withheld reports from the tables and boxes the other
 * report code supplies. tableJson turns a table into row objects whose keys come from the column
 * heads, so a changed head changes the JSON. Each report object starts with header, then gets its
 * rows, and ends with statistics or totals. When a summary is passed, withheldJson also adds
 * current, quarter-to-date and year-to-date blocks to the rows and the totals.
 */
#include "reports/reportjson.h"

#include "reports/reportpages.h"

namespace ovaft::reports {

using returns::JsonObject;

namespace {

// The 20 amounts of a pay-record set under the withheld grid's keys, then the worked figure.
JsonObject amountsJson(const payroll::PayAmounts& a, std::optional<long long> worked) {
    const struct {
        const char* key;
        Money value;
    } items[] = {{"fit_wages", a.fit},      {"fit_wh", a.fitwh},          {"ss_wages", a.ss},
                 {"ss_wh", a.sswh},         {"mc_wages", a.mc},           {"mc_wh", a.mcwh},
                 {"sit_wages", a.sit},      {"sit_wh", a.sitwh},          {"sdi_wages", a.sdi},
                 {"sdi_wh", a.sdiwh},       {"sui_wages", a.sui},         {"sui_wh", a.suiwh},
                 {"other_wages", a.sx1},    {"other_wh", a.sx1wh},        {"local_1_wages", a.lo1},
                 {"local_1_wh", a.lo1wh},   {"local_2_wages", a.lo2},     {"local_2_wh", a.lo2wh},
                 {"deferred_comp", a.dc},   {"tips", a.tips}};
    JsonObject o;
    for (const auto& i : items) o.amount(QLatin1String(i.key), i.value);
    // worked is in hundredths, the same scale as cents, so Money can format it: 4050 becomes the
    // text 40.50. Without a value the key is left out, not written as zero.
    if (worked) o.text(QStringLiteral("hrs_wks_worked"), Money::fromCents(*worked).toString(2));
    return o;
}

JsonObject header(const ReportEmployer& e, const ReportRange& range) {
    JsonObject o;
    o.count(QStringLiteral("employer"), e.rno);
    o.text(QStringLiteral("employer_name"), e.name.trimmed());
    o.text(QStringLiteral("from"), printedDate(range.from));
    o.text(QStringLiteral("to"), printedDate(range.to));
    return o;
}

}  // namespace

std::vector<JsonObject> tableJson(const ReportTable& table) {
    std::vector<JsonObject> rows;
    // A negative index means the table has no such column. The joined name needs both the last and
    // the first name column; a missing middle column counts as empty text, and trimming removes
    // the space it leaves.
    const int last = table.columnOf(QStringLiteral("Last Name"));
    const int first = table.columnOf(QStringLiteral("First"));
    const int middle = table.columnOf(QStringLiteral("Middle"));
    for (const QStringList& cells : table.rows) {
        JsonObject o;
        if (last >= 0 && first >= 0)
            o.text(QStringLiteral("name"), (cells[last] + QStringLiteral(", ") + cells[first] + QLatin1Char(' ') +
                                            (middle >= 0 ? cells[middle] : QString()))
                                               .trimmed());
        // Stops at the shorter of heads and cells, so a short row gives fewer keys and is not read
        // past its end.
        for (size_t i = 0; i < table.columns.size() && i < static_cast<size_t>(cells.size()); ++i) {
            const ReportColumn& c = table.columns[i];
            QString v = cells[static_cast<int>(i)];
            // kVariableRate is a marker, not a rate to show, so it is written as a word. A Rate
            // column must hold text that Rate::parse accepts, because the result is used directly.
            if (c.kind == ReportColumn::Kind::Rate && *Rate::parse(v) == kVariableRate) v = QStringLiteral("(variable)");
            o.text(jsonKeyOf(c.head), v);
        }
        rows.push_back(std::move(o));
    }
    return rows;
}

JsonObject liabilityJson(const ReportEmployer& employer, const TaxLiability& t) {
    JsonObject o = header(employer, t.range);
    o.array(QStringLiteral("rows"), tableJson(liabilityTable(t)));
    o.array(QStringLiteral("employee_contributions"), tableJson(employeeContributionsTable(t)));
    o.array(QStringLiteral("employer_contributions"), tableJson(employerContributionsTable(t)));
    JsonObject stats;
    // The key is the box name without its first two characters, in lower case.
    for (const auto& [box, n] : statisticsBoxes(t.statistics)) stats.count(box.mid(2).toLower(), n);
    stats.check(QStringLiteral("apply"), t.statistics.apply);
    o.object(QStringLiteral("statistics"), std::move(stats));
    return o;
}

JsonObject withheldJson(const ReportEmployer& employer, const WithheldReport& r, const WithheldSummary* summary) {
    JsonObject o = header(employer, r.range);
    std::vector<JsonObject> rows = tableJson(withheldTable(r));
    if (summary) {
        // perRow is matched to the rows by index. tableJson keeps the table's row order, so that
        // order must stay the one summarize worked in.
        for (size_t i = 0; i < rows.size() && i < summary->perRow.size(); ++i) {
            const CurrentRecord& c = summary->perRow[i];
            rows[i].object(QStringLiteral("cur"), amountsJson(c.cur, c.curWeeks));
            rows[i].object(QStringLiteral("qtd"), amountsJson(c.qtd, c.qtdWeeks));
            // The year-to-date set has no worked figure, so that key is left out here and in the
            // totals.
            rows[i].object(QStringLiteral("ytd"), amountsJson(c.ytd, std::nullopt));
            // Empty when no record was found, since payDate then has nothing to show.
            rows[i].text(QStringLiteral("pay_date"), c.found ? printedDate(c.payDate) : QString());
            rows[i].check(QStringLiteral("not_paid_this_quarter"), c.notPaidThisQuarter);
        }
    }
    // rows is moved away here, so the summary blocks must be added before this, and the employee
    // count below is taken from r.rows.
    o.array(QStringLiteral("rows"), std::move(rows));
    JsonObject totals;
    for (const TotalsBox& b : withheldTotalsBoxes(r)) totals.amount(b.key, b.amount);
    totals.text(QStringLiteral("hrs_wks_worked"), workedCellText(r.totalWeeks));
    totals.count(QStringLiteral("employees"), static_cast<long long>(r.rows.size()));
    totals.count(QStringLiteral("pay_records"), r.payRecords);
    // The totals get the same three sets under the same keys as the rows. A plain withheld report
    // passes no summary and has them in neither place.
    if (summary) {
        totals.object(QStringLiteral("cur"), amountsJson(summary->totals.cur, summary->totals.curWeeks));
        totals.object(QStringLiteral("qtd"), amountsJson(summary->totals.qtd, summary->totals.qtdWeeks));
        totals.object(QStringLiteral("ytd"), amountsJson(summary->totals.ytd, std::nullopt));
    }
    o.object(QStringLiteral("totals"), std::move(totals));
    return o;
}

}  // namespace ovaft::reports
