/*
 * Runs the W-2 export and the last-year transfer from a command line, with text streams in place
 * of windows. Both commands check their files first, fill a request from the arguments and
 * programValues, and pass it to the shared routine with a StreamFrontEnd that prints messages and
 * answers questions. Counts are printed only after a completed outcome, and the return value
 * becomes the exit status.
 */
#include "interchange/interchangecommands.h"

#include "backup/fileops.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "interchange/w2database.h"
#include "interchange/transfer.h"
#include "interchange/w2export.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ovaft::interchange {

namespace {

// Boxes become lines: the completion message on `out`, every other on `err`.
class StreamFrontEnd : public FrontEnd {
public:
    // The streams are held by reference and must outlive this object; successTexts are the
    // messages that belong on out.
    StreamFrontEnd(QTextStream& out, QTextStream& err, QStringList successTexts)
        : out_(out), err_(err), success_(std::move(successTexts)) {}
    // The comparison uses the whole untrimmed text, so success texts must be passed exactly as the
    // message functions return them. Trimming affects only what is printed.
    void show(const MessageText& m) override { (success_.contains(m.text) ? out_ : err_) << m.text.trimmed() << Qt::endl; }
    // Nothing can prompt here, so every question counts as agreed. Consent to a transfer therefore
    // has to come from dryRun, not from a question.
    bool ask(const MessageText&) override { return true; }

private:
    QTextStream& out_;
    QTextStream& err_;
    QStringList success_;
};

// A server location passes without being contacted. A local path must be an existing file; a
// folder of that name fails.
bool databaseThere(const QString& dbPath, QTextStream& err) {
    if (data::Database::isServerLocation(dbPath) || QFileInfo(dbPath).isFile()) return true;
    err << "The database " << backup::shownPath(dbPath) << " does not exist." << Qt::endl;
    return false;
}

}  // namespace

int runExportW2Command(const QString& dbPath, int employer, std::optional<int> employee, const QString& w2Folder,
                       QTextStream& out, QTextStream& err) {
    if (!databaseThere(dbPath, err)) return 1;
    const QString folder = backup::resolvePathAnyCase(w2Folder);
    const QString w2File = backup::findFileAnyCase(folder, QLatin1String(kW2DatabaseFile));
    // The empty test comes first so that w2DatabaseOpens is never given an empty path. The same
    // guard below lets a desktop database file get its own message, while a missing file gets the
    // general one.
    if (w2File.isEmpty() || !w2DatabaseOpens(w2File)) {
        const MessageText m = !w2File.isEmpty() && isDesktopDatabaseFile(w2File)
                                  ? desktopDatabaseMessage(QString::fromLatin1(exportmsg::kSearchCaption))
                                  : exportmsg::notFound();
        err << m.text.trimmed() << Qt::endl;
        return 1;
    }
    const ProgramValues& pv = programValues();
    ExportRequest r;
    r.databasePath = dbPath;
    r.w2Folder = folder;
    // The mode depends on whether an employee was given, not on its value: an explicit 0 still
    // selects OneEmployee. The 0 from value_or is only a filler for AllEmployees.
    r.mode = employee ? ExportMode::OneEmployee : ExportMode::AllEmployees;
    r.employer = employer;
    r.employee = employee.value_or(0);
    r.yearEnd = pv.quarterEndDate[3];
    r.taxYear = pv.taxYear.trimmed();
    StreamFrontEnd ui(out, err, {exportmsg::complete().text});
    const ExportResult result = exportToW2(r, ui);
    if (result.outcome != ExportOutcome::Completed) return 1;
    const ExportCounts& c = result.counts;
    out << "O&V W2 employer " << w2Number(result.w2EmployerNo) << ": " << (c.employersAdded ? "added" : "updated")
        << "." << Qt::endl;
    out << "Employees: " << c.employeesAdded << " added, " << c.employeesUpdated << " updated";
    // Zero counts are left out. With 3 added, 1 updated, 0 skipped and 2 refused the line reads
    // "Employees: 3 added, 1 updated, 2 not exported."
    if (c.employeesSkipped) out << ", " << c.employeesSkipped << " of another employer identity or state skipped";
    if (c.employeesRefused) out << ", " << c.employeesRefused << " not exported";
    out << "." << Qt::endl;
    out << "W-2 amounts: " << c.amountsAdded << " added, " << c.amountsUpdated << " updated";
    if (c.employeesWithoutAmounts) out << ", " << c.employeesWithoutAmounts << " employees without a pay record of the year";
    out << "." << Qt::endl;
    return 0;
}

}  // namespace ovaft::interchange

namespace ovaft::interchange {

namespace {

// Serves the real run and the trial run alike; done changes only the wording, not the numbers.
void printCounts(const TransferCounts& c, bool done, QTextStream& out) {
    const QString verb = done ? QStringLiteral("taken over") : QStringLiteral("would be taken over");
    out << "Employers " << verb << ": " << c.employers << "." << Qt::endl;
    // The dropped figure is a difference: 40 employees copied and 37 kept print as 3 dropped.
    out << "Employees " << verb << ": " << c.employeesKept << "; without a matching employer, dropped: "
        << c.employeesCopied - c.employeesKept << "." << Qt::endl;
    out << "Pay records " << verb << ": " << c.payRecordsKept << " of " << c.payRecordsInFile << "; dropped: "
        << c.payRecordsBeforeYear << " dated before the tax year, " << c.payRecordsWithoutEmployee
        << " without an employee, " << c.payRecordsOfAnotherYear << " of another year." << Qt::endl;
    out << "States " << verb << ": " << c.states << "." << Qt::endl;
    // The fixed part is always printed, and further erased items follow after ", and ", separated
    // by commas. An empty list adds nothing.
    out << (done ? "Erased: " : "Would be erased: ") << "this year's employers, employees and pay records"
        << (c.erased.isEmpty() ? QString() : QStringLiteral(", and ") + c.erased.join(QStringLiteral(", "))) << "."
        << Qt::endl;
}

}  // namespace

// Works in the order check, copy, transfer, so a bad source file ends the command before the
// transfer job starts.
int runTransferCommand(const QString& dbPath, const QString& lastYearFile, bool yes, QTextStream& out,
                       QTextStream& err) {
    // A shared database is only known to be there once it opens, which the transfer does.
    const bool shared = data::Database::isServerLocation(dbPath);
    if (!shared && !databaseThere(dbPath, err)) return 1;
    const ProgramValues& pv = programValues();
    const QString file = backup::resolvePathAnyCase(lastYearFile);
    if (!lastYearOpens(file)) {
        const MessageText m = isDesktopDatabaseFile(file)
                                  ? desktopDatabaseMessage(QString::fromLatin1(transfermsg::kCaption))
                                  : transfermsg::notFound();
        err << m.text.trimmed() << Qt::endl;
        return 1;
    }
    // A copy of its own beside the database (a shared one: in the working
    // folder), so the window's work folder is never shared.
    const QString beside = shared ? QDir::currentPath() : QFileInfo(dbPath).absolutePath();
    // Qt replaces the XXXXXX with a unique suffix and removes the folder when temp is destroyed.
    // temp must therefore stay in scope until transferFromLastYear has finished with the copy
    // inside it.
    QTemporaryDir temp(beside + QStringLiteral("/OVAFTTEMP-XXXXXX"));
    if (!temp.isValid()) {
        err << "Create of OVAFTTEMP Directory failed: " << temp.errorString() << Qt::endl;
        return 1;
    }
    const CopyResult copy = copyLastYear(file, temp.path(), pv);
    if (copy.refusal) {
        err << copy.refusal->text.trimmed() << Qt::endl;
        return 1;
    }
    TransferJob job;
    job.databasePath = dbPath;
    job.lastYearCopy = copy.copy;
    job.values = pv;
    // Without yes the job is a dry run; this flag is what separates a preview from a transfer.
    job.dryRun = !yes;
    // Two texts count as success here, both built from the same pv as the job so that they match
    // what the transfer shows.
    StreamFrontEnd ui(out, err, {transfermsg::complete(pv).text, transfermsg::reminder(pv).text});
    const TransferResult r = transferFromLastYear(job, ui);
    if (r.outcome != TransferOutcome::Completed) return 1;
    printCounts(r.counts, yes, out);
    // The counts are already on out, while this hint goes to err, so redirected output holds the
    // report alone. Status 2 lets a script tell a preview from a failure, which returns 1.
    if (!yes) {
        err << "Nothing was changed. Run the command again with --yes to transfer." << Qt::endl;
        return 2;
    }
    return 0;
}

}  // namespace ovaft::interchange
