/*
 * Runs a form from the caller's table against the database and turns its result into JSON, a PDF
 * file or an error line. Both commands find the entry with findForm, call its build function, test
 * for a refusal before using the result, and hand the pages to writePdf. The single command stops
 * at the first problem, while the batch first settles its list of employers, then handles them one
 * by one and counts failures. Database errors end here as text and exit status 1.
 */
#include "returns/common/formcommand.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "printing/render.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ovaft::returns {

std::optional<QDate> requestQuarterEnd(const FormRequest& request, FormResult& result) {
    const auto end = parseDateText(request.period.trimmed());
    // Only a failed parse touches result, so a caller can return it as it stands when no date
    // comes back.
    if (!end) result.refusal = QStringLiteral("Give the quarter end date as mm/dd/yy (--quarter-end)");
    return end;
}

std::vector<int> employerKeys(data::Database& db, const QString& sql) {
    std::vector<int> keys;
    for (const data::Row& row : db.select(sql, {}, QStringLiteral("ER"), QStringLiteral("Reading the employers")))
        keys.push_back(static_cast<int>(row.integer(QStringLiteral("RNO"))));
    return keys;
}

// The first match wins, whatever the case of name. The pointer leads into forms itself, so it
// holds only while that vector lives unchanged.
const FormEntry* findForm(const std::vector<FormEntry>& forms, const QString& name) {
    for (const FormEntry& f : forms)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

namespace {

QString formNames(const std::vector<FormEntry>& forms) {
    QStringList names;
    for (const FormEntry& f : forms) names << f.name;
    return names.join(QStringLiteral(", "));
}

// Writes the pages to `path` through a temporary name in the same folder.
std::optional<QString> writePdf(const printing::Document& doc, const QString& path) {
    // A render that fails under the temporary name leaves an earlier PDF at path as it was.
    const QString temp = path + QStringLiteral(".part");
    const printing::RenderResult r = printing::renderPdf(doc, temp);
    if (!r.ok) {
        QFile::remove(temp);
        return r.error.isEmpty() ? QStringLiteral("the PDF file could not be written") : r.error;
    }
    // QFile::rename does not replace an existing file, so the old PDF has to go first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return QStringLiteral("the PDF file could not be put in place");
    }
    return std::nullopt;
}

}  // namespace

QString batchFileName(const QString& form, int employer, const QString& period) {
    QString p = period;
    // Slashes would act as folder separators in the file name. A four-digit year has none and
    // passes through: 940, employer 12 and 2021 give 940-0012-2021.pdf.
    p.remove(u'/');
    return QStringLiteral("%1-%2-%3.pdf").arg(form, zeroPad(employer, 4), p);
}

int runFormCommand(const std::vector<FormEntry>& forms, const QString& dbPath, const QString& name,
                   const FormRequest& request, bool json, const QString& pdfPath, QTextStream& out,
                   QTextStream& err) {
    const FormEntry* form = findForm(forms, name);
    if (!form) {
        err << "Unknown form " << name << " (known: " << formNames(forms) << ")\n";
        return 1;
    }
    try {
        data::Database db = data::Database::open(dbPath);
        FormRequest r = request;
        // The path alone decides whether pages are wanted; whatever the caller put in wantPages is
        // overwritten.
        r.wantPages = !pdfPath.isEmpty();
        const FormResult result = form->build(db, r);
        if (result.refusal) {
            err << result.refusal->trimmed() << "\n";
            return 1;
        }
        if (json) out << result.json.toJson() << "\n";
        if (!pdfPath.isEmpty()) {
            if (auto problem = writePdf(result.document, pdfPath)) {
                err << "Writing " << pdfPath << " failed: " << *problem << "\n";
                return 1;
            }
            // With JSON requested, out carries nothing but the JSON, so a program can parse it.
            if (!json) out << "Wrote " << pdfPath << "\n";
        }
        return 0;
    } catch (const data::DbError& e) {
        err << e.userText() << "\n";
        return 1;
    }
}

int runPrintAllCommand(const std::vector<FormEntry>& forms, const QString& dbPath, const QString& name,
                       const QString& period, const QString& outFolder, QTextStream& out, QTextStream& err) {
    const FormEntry* form = findForm(forms, name);
    if (!form) {
        err << "Unknown form " << name << " (known: " << formNames(forms) << ")\n";
        return 1;
    }
    if (!QFileInfo(outFolder).isDir()) {
        err << "The folder " << outFolder << " does not exist\n";
        return 1;
    }
    std::vector<int> employers;
    try {
        data::Database db = data::Database::open(dbPath);
        employers = form->batchEmployers(db, period);
        if (form->batchLeftOut) {
            for (const auto& [employer, why] : form->batchLeftOut(db, period)) {
                err << "Employer " << zeroPad(employer, 4) << " left out: " << why.trimmed() << "\n";
                // Once off the list, the employer counts neither as failed nor in the totals
                // below.
                employers.erase(std::remove(employers.begin(), employers.end(), employer), employers.end());
            }
        }
    } catch (const data::DbError& e) {
        err << e.userText() << "\n";
        return 1;
    }
    int failed = 0;
    for (const int employer : employers) {
        const QString file = QDir(outFolder).filePath(batchFileName(form->name, employer, period));
        try {
            // Opening the database inside the loop's try makes an error here cost just this
            // employer.
            data::Database db = data::Database::open(dbPath);
            FormRequest r;
            r.employer = employer;
            r.period = period;
            r.wantPages = true;
            const FormResult result = form->build(db, r);
            if (result.refusal) {
                err << "Employer " << zeroPad(employer, 4) << ": " << result.refusal->trimmed() << "\n";
                ++failed;
                continue;
            }
            if (auto problem = writePdf(result.document, file)) {
                err << "Employer " << zeroPad(employer, 4) << ": " << *problem << "\n";
                ++failed;
                continue;
            }
            out << "Wrote " << file << "\n";
        } catch (const data::DbError& e) {
            err << "Employer " << zeroPad(employer, 4) << ": " << e.userText() << "\n";
            ++failed;
        }
    }
    // With 12 employers listed, 2 of them left out and 1 failing, this says 1 of 10. An empty list
    // is a success with 0 printed.
    if (failed) err << failed << " of " << employers.size() << " employers failed\n";
    else out << employers.size() << " employers printed\n";
    return failed ? 1 : 0;
}

}  // namespace ovaft::returns
