// ovaft-cli state CA and state NY.
#include "returns/state/careports.h"
#include "returns/state/nyreturn.h"
#include "returns/state/statecommandparts.h"

namespace ovaft::state {

namespace {

// The employer of the arguments when it files in `state`; else the reason on `err`.
bool filesIn(data::Database& db, const StateCommandArgs& a, const QString& state, QTextStream& err) {
    // An employer without a state gives an empty string here, which matches neither CA nor NY and
    // so ends in the message as "no state".
    const QString found = employerState(db, a.employer);
    if (found == state) return true;
    err << "ovaft-cli: employer " << a.employer << " files in " << (found.isEmpty() ? QStringLiteral("no state") : found)
        << ", not " << state << '\n';
    return false;
}

// Returns the exit code. The employer is read before filesIn, so that a wrong number is reported
// as not found and not as an employer without a state.
int runCalifornia(const StateCommandArgs& a, const ProgramValues& v, QTextStream& out, QTextStream& err) {
    try {
        data::Database db = data::Database::open(a.dbPath);
        const auto employer = readCaEmployer(db, a.employer);
        if (!employer) {
            err << "ovaft-cli: employer " << a.employer << " not found\n";
            return 1;
        }
        if (!filesIn(db, a, QStringLiteral("CA"), err)) return 1;
        const auto period = commandRange(a, californiaDescription(), v, err);
        if (!period) return 1;
        const CaReport report =
            computeCaReport(db, *employer, employer->er.tpyr, *period, period::EmployeeSequence::Entry, v);
        const De9 de9 = de9Of(report, *employer);
        // JSON and PDF can both be asked for in one run. The JSON is already written when a later
        // PDF step returns 1.
        if (a.json) out << caJson(report, de9).toJson() << '\n';
        if (a.pdfPath.isEmpty()) return 0;
        CaPrint p;
        // CaPrint takes addresses, so report, employer and v must stay alive and unmoved until the
        // last compose call below.
        p.report = &report;
        p.employer = &*employer;
        p.values = &v;
        p.quarter = a.quarter;
        p.to = period->to;
        p.contact = employer->er.cname;
        p.phone = employer->er.cphone;
        p.today = QDate::currentDate();
        printing::Document doc;
        // The DE 9 and DE 9C print only over the selected quarter's own range, as in the window.
        if (const auto refusal = caRangeRefusal(QStringLiteral("DE 9"), a.quarter, period->from, period->to, v)) {
            err << "not printed: " << refusal->text.trimmed() << '\n';
            // The second refusal can be dereferenced unchecked: the form name only goes into the
            // wording, so the quarter and dates that refused the DE 9 refuse the DE 9C as well.
            err << "not printed: " << caRangeRefusal(QStringLiteral("DE 9C"), a.quarter, period->from, period->to, v)->text.trimmed()
                << '\n';
        } else {
            doc = joined({doc, composeDe9(p, de9)});
            // A variant without printable rows adds no DE 9C, while the DE 9 above is added even
            // when nobody was paid.
            for (CaVariant variant : {CaVariant::Standard, CaVariant::Voluntary, CaVariant::Exemption})
                if (!de9cRows(report, variant).empty()) doc = joined({doc, composeDe9c(p, variant)});
        }
        // The DE 34 stands outside the range check, because it lists the hires between from and to
        // whatever those dates are.
        if (report.newEmployees.empty()) err << "not printed: There are no employees to print.\n";
        else doc = joined({doc, composeDe34(p)});
        // Empty only when the range was refused and there were no new hires, since a composed DE 9
        // has its one page.
        if (doc.pages.empty()) {
            err << "ovaft-cli: nothing to print\n";
            return 1;
        }
        return writePdf(doc, a.pdfPath, out, err) ? 0 : 1;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

// Takes the same steps as runCalifornia up to the period. There is no check of the range against
// the quarter here; the NYS-45 can be refused, but the attachment is composed either way.
int runNewYork(const StateCommandArgs& a, const ProgramValues& v, QTextStream& out, QTextStream& err) {
    try {
        data::Database db = data::Database::open(a.dbPath);
        const auto employer = readStateEmployer(db, a.employer);
        if (!employer) {
            err << "ovaft-cli: employer " << a.employer << " not found\n";
            return 1;
        }
        if (!filesIn(db, a, QStringLiteral("NY"), err)) return 1;
        const StateDescription& d = newYorkDescription();
        const auto period = commandRange(a, d, v, err);
        if (!period) return 1;
        const StateInput input = readStateInput(db, a.employer, period::EmployeeSequence::Entry, d);
        const StateComputation computation = computeQuarter(d, *employer, employer->tpyr, input, *period, v);
        const std::vector<NyEmployee> employees = nyEmployees(computation, a.quarter);
        Nys45 form = nyStart(*employer);
        // Without a row the signer stays as nyStart left it.
        if (const auto row = db.selectOne(QStringLiteral("SELECT SNAME FROM ER WHERE RNO = ?;"), {a.employer},
                                          QStringLiteral("ER")))
            form.signerName = row->text(QStringLiteral("SNAME"));
        // Fills the form in place, so it must run before nyJson and before NyPrint is composed.
        applyNyComputation(form, computation, employees, *employer);
        if (a.json) out << nyJson(form, employees).toJson() << '\n';
        if (a.pdfPath.isEmpty()) return 0;
        NyPrint p;
        p.form = &form;
        p.employees = &employees;
        p.employer = &*employer;
        p.values = &v;
        p.quarter = a.quarter;
        printing::Document doc;
        if (const auto nys45 = composeNys45(p)) doc = joined({*nys45});
        else err << "not printed: " << nyRateRefusal().text << '\n';
        doc = joined({doc, composeNys45Att(p)});
        return writePdf(doc, a.pdfPath, out, err) ? 0 : 1;
    } catch (const data::DbError& e) {
        err << "ovaft-cli: " << e.userText() << '\n';
        return 1;
    }
}

}  // namespace

const std::vector<StateCommandRunner>& ownStateCommands() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<StateCommandRunner> runners{{QStringLiteral("CA"), runCalifornia},
                                                        {QStringLiteral("NY"), runNewYork}};
    return runners;
}

}  // namespace ovaft::state
