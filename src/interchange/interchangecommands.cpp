#include "interchange/interchangecommands.h"

#include "backup/fileops.h"
#include "core/programvalues.h"
#include "interchange/w2database.h"
#include "interchange/w2export.h"

#include <QFileInfo>

namespace ovaft::interchange {

namespace {

// Boxes become lines: the completion message on `out`, every other on `err`.
class StreamFrontEnd : public FrontEnd {
public:
    StreamFrontEnd(QTextStream& out, QTextStream& err, QStringList successTexts)
        : out_(out), err_(err), success_(std::move(successTexts)) {}
    void show(const MessageText& m) override { (success_.contains(m.text) ? out_ : err_) << m.text.trimmed() << Qt::endl; }
    bool ask(const MessageText&) override { return true; }

private:
    QTextStream& out_;
    QTextStream& err_;
    QStringList success_;
};

bool databaseThere(const QString& dbPath, QTextStream& err) {
    if (QFileInfo(dbPath).isFile()) return true;
    err << "The database " << backup::shownPath(dbPath) << " does not exist." << Qt::endl;
    return false;
}

}  // namespace

int runExportW2Command(const QString& dbPath, int employer, std::optional<int> employee, const QString& w2Folder,
                       QTextStream& out, QTextStream& err) {
    if (!databaseThere(dbPath, err)) return 1;
    const QString folder = backup::resolvePathAnyCase(w2Folder);
    const QString w2File = backup::findFileAnyCase(folder, QLatin1String(kW2DatabaseFile));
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
    if (c.employeesSkipped) out << ", " << c.employeesSkipped << " of another employer identity or state skipped";
    if (c.employeesRefused) out << ", " << c.employeesRefused << " not exported";
    out << "." << Qt::endl;
    out << "W-2 amounts: " << c.amountsAdded << " added, " << c.amountsUpdated << " updated";
    if (c.employeesWithoutAmounts) out << ", " << c.employeesWithoutAmounts << " employees without a pay record of the year";
    out << "." << Qt::endl;
    return 0;
}

}  // namespace ovaft::interchange
