#include "returns/state/statecommand.h"

#include "printing/render.h"
#include "returns/period/datechecks.h"
#include "returns/period/quarters.h"
#include "returns/state/genericreport.h"
#include "returns/state/statedispatch.h"
#include "returns/state/texas.h"
#include "returns/state/mdreport.h"
#include "returns/state/ncreport.h"
#include "returns/state/ohreport.h"

namespace ovaft::state {

printing::Document joinedDocuments(std::initializer_list<printing::Document> docs) {
    printing::Document out;
    for (const printing::Document& d : docs) {
        if (out.title.isEmpty()) out.title = d.title;
        out.pages.insert(out.pages.end(), d.pages.begin(), d.pages.end());
        for (const QString& m : d.missingPageFiles)
            if (!out.missingPageFiles.contains(m)) out.missingPageFiles << m;
    }
    return out;
}

bool writeStatePdf(const printing::Document& doc, const QString& path, QTextStream& out, QTextStream& err) {
    const printing::RenderResult r = printing::renderPdf(doc, path);
    if (!r.ok) {
        err << "ovaft-cli: cannot write " << path << ": " << r.error << '\n';
        return false;
    }
    out << "Written " << path << " (" << doc.pages.size() << (doc.pages.size() == 1 ? " page" : " pages") << ")\n";
    return true;
}

namespace {

QString employerState(data::Database& db, int rno) {
    return taxingStateOf(
        db.scalar(QStringLiteral("SELECT STFILE_1 FROM ER WHERE RNO = ?;"), {rno}, QStringLiteral("Reading the employer"))
            .toString());
}

int runTexas(const StateCommandArgs& a, const ProgramValues& v, data::Database& db, QTextStream& out,
             QTextStream& err) {
    auto q = commandQuarter(a, v, db, QStringLiteral("TX"), QStringLiteral("Texas"), texasDescription(), err);
    if (!q) return 1;
    TexasC3 c3 = texasStart(q->employer);
    applyTexasComputation(c3, q->computation, q->employer);
    if (a.json) out << texasJson(c3, q->computation).toJson() << '\n';
    if (!a.pdfPath.isEmpty()) {
        const TexasPrint p{&c3, &q->employer, &q->computation.rows, a.quarter, &v};
        if (!writeStatePdf(joinedDocuments({composeTexasC3(p, false), composeTexasC3V(p), composeTexasC4(p)}),
                           a.pdfPath, out, err))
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
        if (!doc || !writeStatePdf(*doc, a.pdfPath, out, err)) return 1;
    }
    return 0;
}

}  // namespace

std::optional<CommandQuarter> commandQuarter(const StateCommandArgs& a, const ProgramValues& v, data::Database& db,
                                             const QString& wanted, const QString& stateName,
                                             const StateDescription& d, QTextStream& err) {
    auto employer = readStateEmployer(db, a.employer);
    if (!employer) {
        err << "ovaft-cli: employer " << a.employer << " not found\n";
        return std::nullopt;
    }
    const QString state = employerState(db, a.employer);
    if (state != wanted) {
        err << "ovaft-cli: employer " << a.employer << " files in " << (state.isEmpty() ? QStringLiteral("no state") : state)
            << ", not " << stateName << "; " << (directStateWindow(state) ? QStringLiteral("its state has a report of its own")
                                                            : QStringLiteral("use: state generic"))
            << '\n';
        return std::nullopt;
    }
    const period::QuarterPreset preset = period::quarterPreset(v, a.quarter);
    const QString fromText = a.from.isEmpty() ? preset.from : a.from;
    const QString toText = a.to.isEmpty() ? preset.to : a.to;
    const period::PeriodCheck check = period::checkPeriod(fromText, toText, period::stateDateTexts(v), v);
    if (!check.ok()) {
        err << "ovaft-cli: " << (*check.failedBox == period::PeriodBox::From ? "--from" : "--to") << ": "
            << check.message.text.trimmed() << '\n';
        return std::nullopt;
    }
    CommandQuarter q{*employer, {a.quarter, check.from, check.to}, nullptr, {}};
    if (d.warnOutsideQuarter && !withinSelectedQuarter(q.period, v)) err << "warning: " << outsideQuarterWarning(d).text << '\n';
    q.input = std::make_shared<const StateInput>(readStateInput(db, a.employer, period::EmployeeSequence::Entry, d));
    q.computation = computeQuarter(d, q.employer, q.employer.tpyr, *q.input, q.period, v);
    return q;
}

int runStateCommand(const StateCommandArgs& a, const ProgramValues& v, QTextStream& out, QTextStream& err) {
    if (a.quarter < 1 || a.quarter > period::kQuarters) {
        err << "ovaft-cli: --quarter takes 1 to 5\n";
        return 1;
    }
    const QString report = a.report.trimmed().toUpper();
    using Runner = int (*)(const StateCommandArgs&, const ProgramValues&, data::Database&, QTextStream&, QTextStream&);
    const std::pair<const char*, Runner> runners[] = {
        {"TX", runTexas},
        {"MD", runMarylandCommand},
        {"NC", runNorthCarolinaCommand},
        {"OH", runOhioCommand},
        {"GENERIC", runGeneric},
    };
    Runner run = nullptr;
    for (const auto& [name, runner] : runners)
        if (report == QLatin1String(name)) run = runner;
    if (!run) {
        err << "ovaft-cli: state takes TX, MD, NC, OH or generic, not " << a.report.trimmed() << '\n';
        return 1;
    }
    if (run == runGeneric && (!a.from.isEmpty() || !a.to.isEmpty())) {
        err << "ovaft-cli: the generic report is for a whole quarter; --from and --to are for the states' own reports\n";
        return 1;
    }
    try {
        data::Database db = data::Database::open(a.dbPath);
        return run(a, v, db, out, err);
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace ovaft::state
