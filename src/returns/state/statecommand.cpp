/*
 * Runs a state report for one employer and quarter and writes it as JSON to `out`, as a PDF, or
 * both. runStateCommand checks the quarter, finds the runner by report name and turns database
 * errors of the runners in its own table into exit code 1. The runners for single states share one
 * path: prepareOwnState checks employer, state and range, computeOwnState gives the rows and
 * totals, and the state's own functions turn these into form lines and pages. runGeneric goes
 * through buildGenericReport instead. Refusals, warnings and notes go to `err`, apart from the
 * report.
 */
#include "returns/state/statecommand.h"

#include "printing/render.h"
#include "returns/period/datechecks.h"
#include "returns/period/quarters.h"
#include "returns/state/genericreport.h"
#include "returns/state/statedispatch.h"
#include "returns/state/statecommandparts.h"
#include "returns/state/texas.h"
#include "returns/state/madet.h"
#include "returns/state/couitr.h"
#include "returns/state/vavec.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"

#include <optional>

namespace ovaft::state {

// The pages of several jobs as one document under the first job's title.
printing::Document joined(std::initializer_list<printing::Document> docs) {
    printing::Document out;
    for (const printing::Document& d : docs) {
        // An empty title does not count: the first document that has one gives it to the whole.
        if (out.title.isEmpty()) out.title = d.title;
        out.pages.insert(out.pages.end(), d.pages.begin(), d.pages.end());
        // A page file missing in several of the documents is listed once.
        for (const QString& m : d.missingPageFiles)
            if (!out.missingPageFiles.contains(m)) out.missingPageFiles << m;
    }
    return out;
}

// The confirmation goes to `out`, after any JSON the runner has already written there; only a
// failure goes to `err`.
bool writePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err) {
    const printing::RenderResult r = printing::renderPdf(doc, path);
    if (!r.ok) {
        err << "ovaft-cli: cannot write " << path << ": " << r.error << '\n';
        return false;
    }
    out << "Written " << path << " (" << doc.pages.size() << (doc.pages.size() == 1 ? " page" : " pages") << ")\n";
    return true;
}

// The callers take an empty result as an employer without a taxing state.
QString employerState(data::Database& db, int rno) {
    return taxingStateOf(
        db.scalar(QStringLiteral("SELECT STFILE_1 FROM ER WHERE RNO = ?;"), {rno}, QStringLiteral("Reading the employer"))
            .toString());
}

// Each end falls back to the quarter's preset by itself: with only --from given, the range runs
// from that date to the preset end. The error names the option whose date failed, so failedBox
// must be set whenever the check is not ok.
std::optional<StateQuarter> commandRange(const StateCommandArgs& a, const StateDescription& d, const ProgramValues& v,
                                         QTextStream& err) {
    const period::QuarterPreset preset = period::quarterPreset(v, a.quarter);
    const QString fromText = a.from.isEmpty() ? preset.from : a.from;
    const QString toText = a.to.isEmpty() ? preset.to : a.to;
    const period::PeriodCheck check = period::checkPeriod(fromText, toText, period::stateDateTexts(v), v);
    if (!check.ok()) {
        err << "ovaft-cli: " << (*check.failedBox == period::PeriodBox::From ? "--from" : "--to") << ": "
            << check.message.text.trimmed() << '\n';
        return std::nullopt;
    }
    // The quarter stays the one asked for even when the checked dates lie outside it.
    const StateQuarter period{a.quarter, check.from, check.to};
    // Dates outside the quarter only cause a warning, and only where the description asks for it;
    // the run goes on with them.
    if (d.warnOutsideQuarter && !withinSelectedQuarter(period, v)) err << "warning: " << outsideQuarterWarning(d).text << '\n';
    return period;
}

namespace {

// The steps every state with a report of its own takes: its employer, that
// the employer files there, and the checked range (warned about where the
// state warns).
struct OwnStateRun {
    StateEmployer employer;
    StateQuarter period;
};

// Each refusal writes its reason to `err` before returning nothing, so the runners just return 1.
// The employer is looked up before its state, so an unknown number is reported as not found and
// not as having no state.
std::optional<OwnStateRun> prepareOwnState(const StateCommandArgs& a, const ProgramValues& v, data::Database& db,
                                           const QString& code, const QString& name, const StateDescription& d,
                                           QTextStream& err) {
    auto employer = readStateEmployer(db, a.employer);
    if (!employer) {
        err << "ovaft-cli: employer " << a.employer << " not found\n";
        return std::nullopt;
    }
    const QString state = employerState(db, a.employer);
    if (state != code) {
        // MA is tested beside directStateWindow() because runGeneric also accepts it, in style 13.
        // A Texas run for an MA employer is therefore told that the state has a report of its own.
        err << "ovaft-cli: employer " << a.employer << " files in " << (state.isEmpty() ? QStringLiteral("no state") : state)
            << ", not " << name << "; "
            << (directStateWindow(state) || state == QLatin1String("MA") ? QStringLiteral("its state has a report of its own")
                                                                           : QStringLiteral("use: state generic"))
            << '\n';
        return std::nullopt;
    }
    const auto period = commandRange(a, d, v, err);
    if (!period) return std::nullopt;
    return OwnStateRun{*employer, *period};
}

// Reads the employees in entry order and computes over the checked range. The same description
// must be used here as in prepareOwnState, so that the range check and the rows follow the same
// state's rules.
StateComputation computeOwnState(data::Database& db, const StateCommandArgs& a, const OwnStateRun& run,
                                 const StateDescription& d, const ProgramValues& v) {
    const StateInput input = readStateInput(db, a.employer, period::EmployeeSequence::Entry, d);
    return computeQuarter(d, run.employer, run.employer.tpyr, input, run.period, v);
}

// The preparer's name and telephone of the PrepID row (blank without one).
returns::PreparerInfo storedPreparer(data::Database& db) {
    if (auto row = returns::readPrepId(db)) return returns::preparerOf(*row);
    return {};
}

// The form is first started from the employer and then filled from the computation, an order the
// other state runners keep too. With neither JSON nor a PDF asked for, the checks and the
// computation still run and the result is 0.
int runTexas(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
             QTextStream& err) {
    const StateDescription& d = texasDescription();
    const auto run = prepareOwnState(a, v, db, QStringLiteral("TX"), QStringLiteral("Texas"), d, err);
    if (!run) return 1;
    const StateComputation computation = computeOwnState(db, a, *run, d, v);
    TexasC3 c3 = texasStart(run->employer);
    applyTexasComputation(c3, computation, run->employer);
    if (a.json) out << texasJson(c3, computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        // The print structure holds only pointers to these local objects, so the pages must be
        // composed while they are alive, as happens here within the same call.
        const TexasPrint p{&c3, &run->employer, &computation.rows, a.quarter, &v};
        // The order in the list is the order of the pages in the PDF.
        if (!writePdf(joined({composeTexasC3(p, false), composeTexasC3V(p), composeTexasC4(p)}), a.pdfPath, out, err))
            return 1;
    }
    return 0;
}

int runMassachusetts(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                     QTextStream& err) {
    const StateDescription& d = massachusettsDescription();
    const auto run = prepareOwnState(a, v, db, QStringLiteral("MA"), QStringLiteral("Massachusetts"), d, err);
    if (!run) return 1;
    const StateComputation computation = computeOwnState(db, a, *run, d, v);
    // Lines F to H follow the To date's quarter.
    const int quarter = period::quarterOf(v, run->period.to);
    MaDet det = maStart(run->employer, v);
    applyMaComputation(det, computation, run->employer, quarter);
    if (a.json) out << maJson(det, computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty() && !writePdf(composeMaDet({&det, &run->employer, quarter}), a.pdfPath, out, err)) return 1;
    return 0;
}

int runColorado(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                QTextStream& err) {
    // includeSeasonal goes two ways: into the description, which governs the range check and the
    // computation, and into the form below, before the computed amounts are applied to it. Both
    // must get the same value.
    const StateDescription& d = coloradoDescription(a.includeSeasonal);
    const auto run = prepareOwnState(a, v, db, QStringLiteral("CO"), QStringLiteral("Colorado"), d, err);
    if (!run) return 1;
    const StateComputation computation = computeOwnState(db, a, *run, d, v);
    const returns::PreparerInfo preparer = storedPreparer(db);
    CoUitr co = coStart(run->employer, preparer.name, preparer.phone);
    co.includeSeasonal = a.includeSeasonal;
    applyCoComputation(co, computation, run->employer);
    // The note goes to `err`, so that it does not mix with the JSON on `out`.
    if (co.seasonalLeftOut > 0) err << "note: " << seasonalLeftOutText(co.seasonalLeftOut) << '\n';
    if (a.json) out << coJson(co, computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const CoPrint p{&co, &run->employer, &computation.rows, a.quarter, &v};
        if (!writePdf(joined({composeUitr1(p), composeUitr1a(p)}), a.pdfPath, out, err)) return 1;
    }
    return 0;
}

int runVirginia(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
                QTextStream& err) {
    const StateDescription& d = virginiaDescription();
    const auto run = prepareOwnState(a, v, db, QStringLiteral("VA"), QStringLiteral("Virginia"), d, err);
    if (!run) return 1;
    const StateComputation computation = computeOwnState(db, a, *run, d, v);
    // Of the stored preparer only the telephone is used here; it is blank when there is no PrepID
    // row.
    VaVec va = vaStart(run->employer, storedPreparer(db).phone);
    applyVaComputation(va, computation, run->employer);
    if (a.json) out << vaJson(va, computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const VaPrint p{&va, &run->employer, &computation.rows, a.quarter, &v};
        if (!writePdf(joined({composeVecFc20(p), composeVecFc21(p)}), a.pdfPath, out, err)) return 1;
    }
    return 0;
}

int runGeneric(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
               QTextStream& err) {
    const auto style = reportStyleOf(a.style);
    // StateSpecific is a known style but has no generic pages, so it is refused like an unknown
    // one.
    if (!style || *style == ReportStyle::StateSpecific) {
        err << "ovaft-cli: --style takes 13 or 16\n";
        return 1;
    }
    // Only the existence of the employer matters here; buildGenericReport gets the number, not
    // this record.
    if (!readStateEmployer(db, a.employer)) {
        err << "ovaft-cli: employer " << a.employer << " not found\n";
        return 1;
    }
    const QString state = employerState(db, a.employer);
    if (directStateWindow(state)) {
        err << "ovaft-cli: employer " << a.employer << " files in " << state
            << ", whose report has a window of its own; the generic report is for the other states\n";
        return 1;
    }
    // Reached for MA and NJ because directStateWindow() did not turn them away above; for these
    // two the other generic style is refused.
    if (*style == ReportStyle::Form9416 && (state == QLatin1String("MA") || state == QLatin1String("NJ"))) {
        err << "ovaft-cli: employer " << a.employer << " files in " << state << ", where the generic report is style 13"
            << (state == QLatin1String("MA") ? QStringLiteral(" (the other style is the MA DET report)") : QString())
            << '\n';
        return 1;
    }
    const QString kind =
        db.scalar(QStringLiteral("SELECT TPYR FROM ER WHERE RNO = ?;"), {a.employer}, QStringLiteral("Reading the employer"))
            .toString();
    // The array counts from 0, so quarter 4 reads entry 3. The range check in runStateCommand
    // keeps the index from 0 to 4.
    const GenericReport report =
        buildGenericReport(db, a.employer, kind, state, v.quarterEndDate[a.quarter - 1], *style, v);
    for (const MessageText& m : report.messages) err << "note: " << m.text.trimmed() << '\n';
    if (a.json) out << genericReportJson(report).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const auto doc = composeGenericReport(report);
        // No document counts as a failure just as an unwritten PDF does, even if the JSON has
        // already gone out.
        if (!doc || !writePdf(*doc, a.pdfPath, out, err)) return 1;
    }
    return 0;
}

}  // namespace

int runStateCommand(const StateCommandArgs& a, const ProgramValues& v, QTextStream& out, QTextStream& err) {
    // Checked before any runner is chosen, because the runners use the quarter without testing it
    // again, in one case as an array index.
    if (a.quarter < 1 || a.quarter > period::kQuarters) {
        err << "ovaft-cli: --quarter takes 1 to 5\n";
        return 1;
    }
    using Runner = int (*)(const StateCommandArgs&, const ProgramValues&, data::Database&, QTextStream&, QTextStream&);
    const struct {
        const char* report;
        Runner run;
    } reports[] = {{"TX", runTexas},  {"MA", runMassachusetts}, {"CO", runColorado},
                   {"VA", runVirginia}, {"generic", runGeneric}};
    const QString report = a.report.trimmed();
    // These states are tried first and return at once. They get no database from here, and their
    // calls lie outside the try block below.
    for (const StateCommandRunner& r : ownStateCommands())
        if (report.compare(r.state, Qt::CaseInsensitive) == 0) return r.run(a, v, out, err);
    Runner runner = nullptr;
    // The names in the table differ from one another, so at most one entry matches; "tx" finds TX
    // because case is ignored.
    for (const auto& r : reports)
        if (report.compare(QLatin1String(r.report), Qt::CaseInsensitive) == 0) runner = r.run;
    if (!runner) {
        err << "ovaft-cli: state takes TX, CA, NY, MA, CO, VA or generic, not " << report << '\n';
        return 1;
    }
    // The generic report is built from the quarter's end date alone, so a given range is refused
    // and not silently dropped.
    if (runner == runGeneric && (!a.from.isEmpty() || !a.to.isEmpty())) {
        err << "ovaft-cli: the generic report is for a whole quarter; --from and --to are for the states' own reports\n";
        return 1;
    }
    // The database is opened only after the arguments have passed, so a wrong option is reported
    // without touching the file. A DbError from the opening or from the runner ends here as exit
    // code 1.
    try {
        // The state reports only read: a copy on a read-only medium will do.
        data::Database db = data::Database::openReadOnly(a.dbPath);
        return runner(a, v, db, out, err);
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::state
