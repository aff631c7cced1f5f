/*
 * Runs the two local tax commands from the command line and turns each outcome into an exit code.
 * Both go through calculate, which checks the dates, opens the database and extracts the sums,
 * then each applies its own conditions before writing a PDF, JSON or both. Results go to `out` and
 * complaints to `err`, so the JSON is not mixed with error text. Database errors are caught in the
 * two commands, not in the helpers.
 */
#include "returns/local/localcommand.h"

#include "core/programvalues.h"
#include "printing/render.h"
#include "returns/local/localpages.h"
#include "returns/period/datechecks.h"

namespace ovaft::local {

namespace {

bool writePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err) {
    const printing::RenderResult r = printing::renderPdf(doc, path);
    if (!r.ok) {
        err << "ovaft-cli: cannot write " << path << ": " << r.error << '\n';
        return false;
    }
    out << doc.pages.size() << " pages written to " << path << '\n';
    return true;
}

// The date checks, the employer and the sums, as the window's calculation.
std::optional<LocalExtract> calculate(const QString& dbPath, const LocalRequest& q, QTextStream& err) {
    const ProgramValues& pv = programValues();
    // The dates are checked before the database is opened, so a bad period is refused without
    // touching it. The checked dates, not the request's texts, go into the extraction.
    const period::PeriodCheck check = period::checkPeriod(q.from.trimmed(), q.to.trimmed(), period::stateDateTexts(pv), pv);
    if (!check.ok()) {
        err << check.message.text << '\n';
        return std::nullopt;
    }
    data::Database db = data::Database::open(dbPath);
    auto x = extractLocal(db, q.employer, {check.from, check.to}, EmployeeSequence::Entry);
    if (!x) {
        err << " Employer not found " << '\n';
        return std::nullopt;
    }
    // This is a notice and not a refusal: the result is still returned, and the caller decides
    // whether empty sums are acceptable.
    if (x->totals.noEmployees) err << "No employees on file for this employer..." << '\n';
    return x;
}

}  // namespace

int runLocalCommand(const QString& dbPath, const LocalRequest& q, QTextStream& out, QTextStream& err,
                    const QDateTime& printedAt) {
    std::optional<Category> category;
    if (!q.category.isEmpty()) {
        category = categoryOf(q.category);
        if (!category) {
            err << "ovaft-cli: --category takes other, local1, local2 or mctmt, not " << q.category << '\n';
            return 1;
        }
    }
    // Both option checks come before any database work. They also ensure that `report` is filled
    // whenever a PDF is written below, where it is dereferenced.
    if (!q.pdf.isEmpty() && !category) {
        err << "ovaft-cli: --pdf needs --category: the report prints one tax category" << '\n';
        return 1;
    }
    try {
        const auto x = calculate(dbPath, q, err);
        if (!x) return 1;
        // The taxing state is known only after the extraction, so this check cannot join the
        // option checks above.
        if (category && *category == Category::Mctmt && x->employer.taxingState != QLatin1String("NY")) {
            err << "ovaft-cli: the MCTMT category is for employers whose taxing state is NY" << '\n';
            return 1;
        }
        const ReportOptions options{q.addresses, q.zeroPay, q.grandTotals};
        std::optional<CategoryReport> report;
        if (category) {
            report = categoryReport(x->totals.rows, *category);
            // A category without employees ends the command before any output, for JSON as well as
            // PDF. Without a category this test is not made.
            if (report->empty()) {
                err << "No employees found!" << '\n';
                return 1;
            }
        }
        if (!q.pdf.isEmpty() &&
            !writePdf(composeLocalReport(x->employer, x->range, *report, options, printedAt), q.pdf, out, err))
            return 1;
        // JSON is the default output: it is left out only when a PDF was asked for without it.
        // With both, the line with the page count comes first in `out`, and a failed PDF ends the
        // command before any JSON.
        if (q.json || q.pdf.isEmpty()) out << localJson(*x, report ? &*report : nullptr, options).toJson() << '\n';
        return 0;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

// Uses only the employer, dates, PDF path and JSON flag of the request; the category and report
// options are not read.
int runMta305Command(const QString& dbPath, const LocalRequest& q, QTextStream& out, QTextStream& err) {
    try {
        const auto x = calculate(dbPath, q, err);
        if (!x) return 1;
        if (x->employer.taxingState != QLatin1String("NY")) {
            err << "ovaft-cli: the MTA-305 is for employers whose taxing state is NY, not "
                << x->employer.taxingState << '\n';
            return 1;
        }
        const MctmtFigures f = mctmtFigures(x->totals.rows, Money());
        if (!q.pdf.isEmpty()) {
            // Only the printed page needs a whole quarter. A period such as one month is refused
            // with a PDF path but still gives JSON without one.
            if (!isWholeQuarter(x->range)) {
                err << notWholeQuarterText(x->range) << '\n';
                return 1;
            }
            Mta305 m;
            m.figures = f;
            fillPrepValues(m);
            if (!writePdf(composeMta305(x->employer, x->range, m), q.pdf, out, err)) return 1;
        }
        if (q.json || q.pdf.isEmpty()) out << mta305Json(*x, f).toJson() << '\n';
        return 0;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::local
