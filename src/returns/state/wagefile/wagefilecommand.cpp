/*
 * Takes one employer's quarter from the database to the state's wage files without a dialog. The
 * arguments are checked first, then the figures are computed and put into a WageFileDialogValues,
 * which the write steps use. MA and TX share one path, in which the record made by the transmitter
 * step is passed on into the quarterly file; NJ writes its employer file and the WR-30 file from
 * one frame. The first step that fails ends the run with its message and exit code 1, and nothing
 * here removes what an earlier step wrote.
 */
#include "returns/state/wagefile/wagefilecommand.h"

#include "returns/state/stateengine.h"
#include "returns/state/wagefile/wagefilesources.h"

namespace ovaft::wagefile {

namespace {

int fail(QTextStream& err, const QString& message) {
    err << "ovaft-cli: " << message << '\n';
    return 1;
}

// Takes `v` by reference because the employer's frame is replaced on the way. The order matters:
// the quarterly file needs the record in `a`, and the side file needs the final frame.
int runIcesa(WageFileDialogValues& v, const fs::path& folder, const QDate& today, QTextStream& out, QTextStream& err) {
    const TransmitterStart t = startTransmitter(v, folder);
    // Just a failed open stops here. With a missing file the run goes on with the default frame
    // that startTransmitter left in `t`.
    if (t.read.status == OpenFailed) return fail(err, t.read.message);
    if (t.prepIdMissing) return fail(err, QString::fromLatin1(prepIdMissingText()).trimmed());
    IcesaEmployer& e = v.employer;
    const StepResult a = writeTransmitter(folder, e.variant, t.frame, e.year, today);
    if (!a.ok()) return fail(err, a.message);
    e.frame = startEmployer(v, folder).frame;
    if (const StepResult side = writeEmployerSide(folder, e); !side.ok()) return fail(err, side.message);
    const Survey survey = surveyFolder(folder, e.quarter, e.taxId);
    const StepResult q = writeQuarterlyFile(folder, e.variant, e.quarter, a.record, survey.others() == 0, e.taxId);
    if (!q.ok()) return fail(err, q.message);
    // The current employer is counted on top of the others, so two others give "(3 employers)".
    const long long employers = survey.others() + 1;
    out << "Written " << quarterlyFileName(e.quarter) << " (" << employers << (employers == 1 ? " employer" : " employers")
        << ")\n";
    return 0;
}

}  // namespace

int runWageFileCommand(const WageFileCommandArgs& a, const ProgramValues& values, QTextStream& out, QTextStream& err) {
    const QString state = a.state.trimmed().toUpper();
    if (state != QLatin1String("MA") && state != QLatin1String("TX") && state != QLatin1String("NJ"))
        return fail(err, QStringLiteral("wagefile takes MA, TX or NJ"));
    // The quarter serves as index `quarter - 1` into the quarter-end tables below, so the range
    // must hold before they are read. 5 is accepted because yearOf gives it the next year.
    if (a.quarter < 1 || a.quarter > 5) return fail(err, QStringLiteral("--quarter takes 1 to 5"));
    const fs::path folder = a.outFolder.toStdString();
    std::error_code ec;
    // With `ec` passed, a path that cannot be examined gives false instead of an exception and
    // gets the same message as a missing folder.
    if (!fs::is_directory(folder, ec)) return fail(err, QStringLiteral("--out: no folder ") + a.outFolder);
    try {
        data::Database db = data::Database::open(a.dbPath);
        const auto employer = state::readStateEmployer(db, a.employer);
        if (!employer) return fail(err, QStringLiteral("employer %1 not found").arg(a.employer));
        WageFileDialogValues v;
        if (state == QLatin1String("TX")) {
            const state::StateDescription& d = state::texasDescription();
            const QDate end = values.quarterEndDate[a.quarter - 1];
            // The period starts on the first day two months before the end month: an end of 30
            // June gives 1 April.
            const state::StateQuarter period{a.quarter, QDate(end.year(), end.month() - 2, 1), end};
            const state::StateInput input = state::readStateInput(db, a.employer, period::EmployeeSequence::Entry, d);
            const state::StateComputation computation =
                state::computeQuarter(d, *employer, employer->tpyr, input, period, values);
            // The county and item 12 are set after applyTexasComputation so that nothing it fills
            // in can replace them.
            state::TexasC3 c3 = state::texasStart(*employer);
            applyTexasComputation(c3, computation, *employer);
            c3.mostCounty = -1;      // no county: a blank code
            c3.outsideCounty = "0";  // item 12: 0
            v = texasValues(*employer, c3, computation, a.quarter, values);
            // startTransmitter opens this database again when the Texas transmitter file has a
            // blank name.
            v.databasePath = a.dbPath;
            return runIcesa(v, folder, a.today, out, err);
        }
        const QString reportDate = values.quarterEndShort[static_cast<size_t>(a.quarter - 1)];
        const state::GenericReport report =
            state::buildGenericReport(db, a.employer, employer->tpyr, state, values.quarterEndDate[a.quarter - 1],
                                      state::ReportStyle::Form9413, values);
        if (report.employerMissing) return fail(err, QStringLiteral("employer %1 not found").arg(a.employer));
        const ReceivedEmployer received{employer->tid, employer->n1, state, employer->str, employer->city, employer->zip,
                                        employer->zip4};
        if (state == QLatin1String("MA")) {
            v = massachusettsValues(report, received, reportDate);
            return runIcesa(v, folder, a.today, out, err);
        }
        v = newJerseyValues(report, received, reportDate);
        NjFrame frame = startNewJersey(v, folder).frame;
        // A number already in the frame wins over the command's argument. It must be settled
        // before both writes, which share the frame, and it also names the WR-30 file.
        if (frame.authorization.trimmed().isEmpty()) frame.authorization = a.authorization;
        if (const StepResult r = writeNjEmployerFile(folder, frame, v.nj.taxId); !r.ok()) return fail(err, r.message);
        if (const StepResult r = writeWr30File(folder, frame, v.nj); !r.ok()) return fail(err, r.message);
        out << "Written " << wr30FileName(frame.authorization.trimmed()) << " (" << v.nj.rows.size() << " wage rows)\n";
        return 0;
    } catch (const data::DbError& e) {
        // Only database errors become exit code 1 here; any other exception passes through to the
        // caller.
        return fail(err, e.userText());
    }
}

}  // namespace ovaft::wagefile
