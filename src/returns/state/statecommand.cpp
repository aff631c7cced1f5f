#include "returns/state/statecommand.h"

#include "printing/render.h"
#include "returns/period/datechecks.h"
#include "returns/period/quarters.h"
#include "returns/state/genericreport.h"
#include "returns/state/statedispatch.h"
#include "returns/state/statecommandparts.h"
#include "returns/state/texas.h"

namespace ovaft::state {

// The pages of several jobs as one document under the first job's title.
printing::Document joined(std::initializer_list<printing::Document> docs) {
    printing::Document out;
    for (const printing::Document& d : docs) {
        if (out.title.isEmpty()) out.title = d.title;
        out.pages.insert(out.pages.end(), d.pages.begin(), d.pages.end());
        for (const QString& m : d.missingPageFiles)
            if (!out.missingPageFiles.contains(m)) out.missingPageFiles << m;
    }
    return out;
}

bool writePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err) {
    const printing::RenderResult r = printing::renderPdf(doc, path);
    if (!r.ok) {
        err << "ovaft-cli: cannot write " << path << ": " << r.error << '\n';
        return false;
    }
    out << "Written " << path << " (" << doc.pages.size() << (doc.pages.size() == 1 ? " page" : " pages") << ")\n";
    return true;
}

QString employerState(data::Database& db, int rno) {
    return taxingStateOf(
        db.scalar(QStringLiteral("SELECT STFILE_1 FROM ER WHERE RNO = ?;"), {rno}, QStringLiteral("Reading the employer"))
            .toString());
}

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
    const StateQuarter period{a.quarter, check.from, check.to};
    if (d.warnOutsideQuarter && !withinSelectedQuarter(period, v)) err << "warning: " << outsideQuarterWarning(d).text << '\n';
    return period;
}

namespace {

int runTexas(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
             QTextStream& err) {
    const auto employer = readStateEmployer(db, a.employer);
    if (!employer) {
        err << "ovaft-cli: employer " << a.employer << " not found\n";
        return 1;
    }
    const QString state = employerState(db, a.employer);
    if (state != QLatin1String("TX")) {
        err << "ovaft-cli: employer " << a.employer << " files in " << (state.isEmpty() ? QStringLiteral("no state") : state)
            << ", not Texas; " << (directStateWindow(state) ? QStringLiteral("its state has a report of its own")
                                                            : QStringLiteral("use: state generic"))
            << '\n';
        return 1;
    }
    const StateDescription& d = texasDescription();
    const auto range = commandRange(a, d, v, err);
    if (!range) return 1;
    const StateQuarter period = *range;

    const StateInput input = readStateInput(db, a.employer, period::EmployeeSequence::Entry, d);
    const StateComputation computation = computeQuarter(d, *employer, employer->tpyr, input, period, v);
    TexasC3 c3 = texasStart(*employer);
    applyTexasComputation(c3, computation, *employer);
    if (a.json) out << texasJson(c3, computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const TexasPrint p{&c3, &*employer, &computation.rows, a.quarter, &v};
        if (!writePdf(joined({composeTexasC3(p, false), composeTexasC3V(p), composeTexasC4(p)}), a.pdfPath, out, err))
            return 1;
    }
    return 0;
}

int runGeneric(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
               QTextStream& err) {
    const auto style = reportStyleOf(a.style);
    if (!style || *style == ReportStyle::StateSpecific) {
        err << "ovaft-cli: --style takes 13 or 16\n";
        return 1;
    }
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
    if (*style == ReportStyle::Form9416 && (state == QLatin1String("MA") || state == QLatin1String("NJ"))) {
        err << "ovaft-cli: employer " << a.employer << " files in " << state << ", where the generic report is style 13"
            << (state == QLatin1String("MA") ? QStringLiteral(" (the other style is the MA DET report)") : QString())
            << '\n';
        return 1;
    }
    const QString kind =
        db.scalar(QStringLiteral("SELECT TPYR FROM ER WHERE RNO = ?;"), {a.employer}, QStringLiteral("Reading the employer"))
            .toString();
    const GenericReport report =
        buildGenericReport(db, a.employer, kind, state, v.quarterEndDate[a.quarter - 1], *style, v);
    for (const MessageText& m : report.messages) err << "note: " << m.text.trimmed() << '\n';
    if (a.json) out << genericReportJson(report).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const auto doc = composeGenericReport(report);
        if (!doc || !writePdf(*doc, a.pdfPath, out, err)) return 1;
    }
    return 0;
}

}  // namespace

int runStateCommand(const StateCommandArgs& a, const ProgramValues& v, QTextStream& out, QTextStream& err) {
    if (a.quarter < 1 || a.quarter > period::kQuarters) {
        err << "ovaft-cli: --quarter takes 1 to 5\n";
        return 1;
    }
    const QString report = a.report.trimmed();
    for (const StateCommandRunner& r : ownStateCommands())
        if (report.compare(r.state, Qt::CaseInsensitive) == 0) return r.run(a, v, out, err);
    const bool texas = report.compare(QLatin1String("TX"), Qt::CaseInsensitive) == 0;
    if (!texas && report.compare(QLatin1String("generic"), Qt::CaseInsensitive) != 0) {
        err << "ovaft-cli: state takes TX or generic, not " << report << '\n';
        return 1;
    }
    if (!texas && (!a.from.isEmpty() || !a.to.isEmpty())) {
        err << "ovaft-cli: the generic report is for a whole quarter; --from and --to are for TX\n";
        return 1;
    }
    try {
        data::Database db = data::Database::open(a.dbPath);
        return texas ? runTexas(a, v, db, out, err) : runGeneric(a, v, db, out, err);
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::state
