/*
 * Runs one management report from the command line: it picks the report by the request's kind,
 * settles and checks the date range, reads the figures and writes them as a PDF, JSON or a
 * tab-separated table. runReport checks the sort order, opens the database read-only and hands
 * over to liability or to withheld, which serves three kinds. Both settle their dates as text
 * first, so default dates pass the same checks as dates the caller gave. Refusals and warnings go
 * to err and results to out, and a refusal ends the run with 1.
 */
#include "reports/reportcommands.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/render.h"
#include "reports/liabilitypages.h"
#include "reports/reportjson.h"
#include "reports/withheldpages.h"



namespace ovaft::reports {

namespace {

QString boxText(const QDate& d) { return formatShortDate(d); }

void say(QTextStream& err, const MessageText& m) { err << m.text << '\n'; }

// One line of column heads, then one line per row, with tabs between the cells. Heads are trimmed,
// but cells are written as the table holds them.
void printTable(QTextStream& out, const ReportTable& t) {
    QStringList heads;
    for (const ReportColumn& c : t.columns) heads << c.head.trimmed();
    out << heads.join(QLatin1Char('\t')) << '\n';
    for (const QStringList& row : t.rows) out << row.join(QLatin1Char('\t')) << '\n';
}

// Returns false after reporting the renderer's error; the callers then end with 1 before writing
// any JSON.
bool writePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err) {
    const printing::RenderResult r = printing::renderPdf(doc, path);
    if (!r.ok) {
        err << "ovaft-cli: cannot write " << path << ": " << r.error << '\n';
        return false;
    }
    out << doc.pages.size() << " pages written to " << path << '\n';
    return true;
}

// The From/To a request gives, the window's opening values filling what it leaves out.
std::pair<QString, QString> requestedRange(const ReportRequest& q, const ReportRange& opening) {
    // A quarter from 1 to 5 replaces the opening range, and any other number keeps it. From and To
    // are then filled separately: with quarter 2 and only From given, From stays as given and To
    // comes from quarterRange(2).
    ReportRange r = q.quarter >= 1 && q.quarter <= 5 ? quarterRange(q.quarter) : opening;
    return {q.from.isEmpty() ? boxText(r.from) : q.from, q.to.isEmpty() ? boxText(r.to) : q.to};
}

int liability(data::Database& db, const ReportRequest& q, EmployeeSequence order, QTextStream& out, QTextStream& err,
              const QDateTime& at) {
    const auto [from, to] = requestedRange(q, quarterRange(1));
    // Dates are checked before the employer is looked up, so a bad range is reported first even
    // when the employer does not exist.
    const period::PeriodCheck check = checkLiabilityDates(from, to);
    if (!check.ok()) {
        say(err, check.message);
        return 1;
    }
    const auto er = loadReportEmployer(db, q.employer);
    if (!er) {
        err << " Employer not found " << '\n';
        return 1;
    }
    const auto t = extractTaxLiability(db, q.employer, ReportRange{check.from, check.to}, order);
    if (t->noEmployees) err << "No employees on file for this employer..." << '\n';
    if (!q.pdf.isEmpty() && !writePdf(composeTaxLiabilityReport(*er, *t, at), q.pdf, out, err)) return 1;
    // The table is the fallback, printed only when neither JSON nor a PDF was asked for. A request
    // for both gets both.
    if (q.json) out << liabilityJson(*er, *t).toJson() << '\n';
    else if (q.pdf.isEmpty()) printTable(out, liabilityTable(*t));
    return 0;
}

// Takes any kind other than withheld and summary as the audit, so runReport must let only those
// three through. The branches settle From, To, the quarter and the variant; extraction and output
// are shared. variant stays empty for the plain withheld report, and the later steps tell it apart
// by that.
int withheld(data::Database& db, const ReportRequest& q, EmployeeSequence order, QTextStream& out, QTextStream& err,
             const QDateTime& at) {
    const ProgramValues& pv = programValues();
    QString from, to;
    int quarter = q.quarter;
    std::optional<SummaryVariant> variant;
    if (q.kind == QLatin1String("withheld")) {
        std::tie(from, to) = requestedRange(q, {pv.firstPayDate(), pv.quarterEndDate[3]});
    } else if (q.kind == QLatin1String("summary")) {
        variant = SummaryVariant::TaxSummary;
        if (quarter < 1 || quarter > 5) {
            say(err, noQuarterMessage());
            return 1;
        }
        const ReportRange qr = quarterRange(quarter);
        // Without a given From, quarters 1 to 4 start at the first pay date, not at the quarter's
        // own first day; only quarter 5 opens with its own.
        from = q.from.isEmpty() ? boxText(quarter == 5 ? qr.from : pv.firstPayDate()) : q.from;
        to = q.to.isEmpty() ? boxText(qr.to) : q.to;
        if (const auto refusal = checkSummaryFrom(from, quarter)) {
            say(err, *refusal);
            return 1;
        }
        // The To date can move the summary to another quarter. The messages about that do not stop
        // the run; only a refusal does.
        const SummaryToCheck toCheck = checkSummaryTo(to, quarter);
        for (const MessageText& m : toCheck.moved) say(err, m);
        if (toCheck.refusal) {
            say(err, *toCheck.refusal);
            return 1;
        }
        // From has passed for the requested quarter only, so it is checked again when To has
        // changed the quarter.
        if (toCheck.quarter != quarter) {  // the fifth quarter has its own first day
            if (const auto refusal = checkSummaryFrom(from, toCheck.quarter)) {
                say(err, *refusal);
                return 1;
            }
        }
        quarter = toCheck.quarter;
        if (const auto warning = summaryStartWarning(from, to)) say(err, *warning);
    } else {
        // An audit covers a single day, so it has no quarter, and From and To end up equal.
        variant = SummaryVariant::PayrollAudit;
        quarter = 0;
        QString date = q.date;
        if (date.isEmpty()) {
            // The employer is read here only to find a default date. When the request has its own
            // date, an unknown employer is noticed by extractWithheld below.
            const auto er = loadReportEmployer(db, q.employer);
            if (!er) {
                err << " Employer not found " << '\n';
                return 1;
            }
            date = boxText(auditStartDate(er->lastPayDate));
        }
        if (!reportDateOf(date)) {
            say(err, invalidDateMessage());
            return 1;
        }
        from = to = date;
    }
    const period::PeriodCheck check = checkWithheldDates(from, to);
    if (!check.ok()) {
        say(err, check.message);
        return 1;
    }
    // The plain report needs pay-period amounts only. The summary and the audit also use
    // quarter-to-date and year-to-date figures, which would stay 0 without AllParts.
    const auto x = extractWithheld(db, q.employer, ReportRange{check.from, check.to}, order, variant ? AllParts : PayPeriod);
    if (!x) {
        err << " Employer not found " << '\n';
        return 1;
    }
    if (x->report.noEmployees) err << "No employees on file for this employer..." << '\n';
    std::optional<WithheldSummary> summary;
    if (variant) summary = summarize(x->report, x->records, quarter);
    if (!q.pdf.isEmpty()) {
        // p points into x, so x must outlive it.
        WithheldPrint p{&x->employer, &x->report, &x->records, order,
                        q.oldest ? PayRecordOrder::OldestFirst : PayRecordOrder::NewestFirst, at};
        const auto detail = withheldDetailOf(q.detail);
        if (!detail) {
            err << "ovaft-cli: --detail takes full, employees or employer, not " << q.detail << '\n';
            return 1;
        }
        const printing::Document doc =
            variant ? composeSummaryReport(p, *summary, *variant) : composeWithheldReport(p, *detail);
        if (!writePdf(doc, q.pdf, out, err)) return 1;
    }
    if (q.json) out << withheldJson(x->employer, x->report, summary ? &*summary : nullptr).toJson() << '\n';
    else if (q.pdf.isEmpty()) printTable(out, withheldTable(x->report));
    return 0;
}

}  // namespace

int runReport(const QString& dbPath, const ReportRequest& q, QTextStream& out, QTextStream& err,
              const QDateTime& printedAt) {
    // Checked before the database is opened, so a wrong word is reported without touching the
    // file.
    const auto order = employeeOrderOf(q.order);
    if (!order) {
        err << "ovaft-cli: --order takes alpha, ssn or entry, not " << q.order << '\n';
        return 1;
    }
    // The reports run inside the try as well, so a DbError from a later read ends the same way as
    // one from opening: one line on err and 1. Other exceptions pass through to the caller.
    try {
        // A report only reads: a copy on a read-only medium will do.
        data::Database db = data::Database::openReadOnly(dbPath);
        if (q.kind == QLatin1String("liability")) return liability(db, q, *order, out, err, printedAt);
        if (q.kind == QLatin1String("withheld") || q.kind == QLatin1String("summary") ||
            q.kind == QLatin1String("audit"))
            return withheld(db, q, *order, out, err, printedAt);
        err << "ovaft-cli: report takes liability, withheld, summary or audit, not " << q.kind << '\n';
        return 1;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::reports
