#include "reports/reportjson.h"

#include "reports/reportpages.h"

namespace ovaft::reports {

namespace {

// The 20 amounts of a pay-record set under the withheld grid's keys, then the worked figure.
QJsonObject amountsJson(const payroll::PayAmounts& a, std::optional<long long> worked) {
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
    QJsonObject o;
    for (const auto& i : items) o.insert(QLatin1String(i.key), amountText(i.value));
    if (worked) o.insert(QStringLiteral("hrs_wks_worked"), Money::fromCents(*worked).toString(2));
    return o;
}

QJsonObject header(const ReportEmployer& e, const ReportRange& range) {
    QJsonObject o;
    o.insert(QStringLiteral("employer"), e.rno);
    o.insert(QStringLiteral("employer_name"), e.name.trimmed());
    o.insert(QStringLiteral("from"), printedDate(range.from));
    o.insert(QStringLiteral("to"), printedDate(range.to));
    return o;
}

}  // namespace

QJsonArray tableJson(const ReportTable& table) {
    QJsonArray rows;
    const int last = table.columnOf(QStringLiteral("Last Name"));
    const int first = table.columnOf(QStringLiteral("First"));
    const int middle = table.columnOf(QStringLiteral("Middle"));
    for (const QStringList& cells : table.rows) {
        QJsonObject o;
        for (size_t i = 0; i < table.columns.size() && i < static_cast<size_t>(cells.size()); ++i) {
            const ReportColumn& c = table.columns[i];
            QString v = cells[static_cast<int>(i)];
            if (c.kind == ReportColumn::Kind::Rate && *Rate::parse(v) == kVariableRate) v = QStringLiteral("(variable)");
            o.insert(jsonKeyOf(c.head), v);
        }
        if (last >= 0 && first >= 0)
            o.insert(QStringLiteral("name"), (cells[last] + QStringLiteral(", ") + cells[first] + QLatin1Char(' ') +
                                              (middle >= 0 ? cells[middle] : QString()))
                                                 .trimmed());
        rows.append(o);
    }
    return rows;
}

QJsonObject liabilityJson(const ReportEmployer& employer, const TaxLiability& t) {
    QJsonObject o = header(employer, t.range);
    o.insert(QStringLiteral("rows"), tableJson(liabilityTable(t)));
    o.insert(QStringLiteral("employee_contributions"), tableJson(employeeContributionsTable(t)));
    o.insert(QStringLiteral("employer_contributions"), tableJson(employerContributionsTable(t)));
    QJsonObject stats;
    for (const auto& [box, n] : statisticsBoxes(t.statistics)) stats.insert(box.mid(2).toLower(), n);
    stats.insert(QStringLiteral("apply"), t.statistics.apply);
    o.insert(QStringLiteral("statistics"), stats);
    return o;
}

QJsonObject withheldJson(const ReportEmployer& employer, const WithheldReport& r, const WithheldSummary* summary) {
    QJsonObject o = header(employer, r.range);
    QJsonArray rows = tableJson(withheldTable(r));
    if (summary) {
        for (int i = 0; i < rows.size() && i < static_cast<int>(summary->perRow.size()); ++i) {
            const CurrentRecord& c = summary->perRow[static_cast<size_t>(i)];
            QJsonObject row = rows[i].toObject();
            row.insert(QStringLiteral("cur"), amountsJson(c.cur, c.curWeeks));
            row.insert(QStringLiteral("qtd"), amountsJson(c.qtd, c.qtdWeeks));
            row.insert(QStringLiteral("ytd"), amountsJson(c.ytd, std::nullopt));
            row.insert(QStringLiteral("pay_date"), c.found ? printedDate(c.payDate) : QString());
            row.insert(QStringLiteral("not_paid_this_quarter"), c.notPaidThisQuarter);
            rows[i] = row;
        }
    }
    o.insert(QStringLiteral("rows"), rows);
    QJsonObject totals;
    for (const TotalsBox& b : withheldTotalsBoxes(r)) totals.insert(b.key, amountText(b.amount));
    totals.insert(QStringLiteral("hrs_wks_worked"), workedCellText(r.totalWeeks));
    totals.insert(QStringLiteral("employees"), static_cast<int>(r.rows.size()));
    totals.insert(QStringLiteral("pay_records"), r.payRecords);
    if (summary) {
        totals.insert(QStringLiteral("cur"), amountsJson(summary->totals.cur, summary->totals.curWeeks));
        totals.insert(QStringLiteral("qtd"), amountsJson(summary->totals.qtd, summary->totals.qtdWeeks));
        totals.insert(QStringLiteral("ytd"), amountsJson(summary->totals.ytd, std::nullopt));
    }
    o.insert(QStringLiteral("totals"), totals);
    return o;
}

}  // namespace ovaft::reports
