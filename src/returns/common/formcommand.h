// The companion's `form` and `print-all` commands over a table of forms: each
// row names a form and how to build it for one employer and period (the saved
// copy or a fresh extraction, derived lines, optionally saved) and which
// employers a batch print covers. A new form is one more row.
#pragma once

#include "data/database.h"
#include "printing/document.h"
#include "returns/common/formjson.h"

#include <QDate>
#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>
#include <vector>

namespace ovaft::returns {

struct FormRequest {
    int employer = 0;
    QString period;        // mm/dd/yy quarter end or four-digit year, as the form's period kind says
    bool save = false;     // store the copy as the window's Exit/Close does
    bool wantPages = false;
};

struct FormResult {
    std::optional<QString> refusal;  // the form's own message when it cannot be built
    JsonObject json;
    printing::Document document;     // when pages were asked for
};

enum class PeriodKind { QuarterEnd, Year };

struct FormEntry {
    QString name;  // "941", "941b", "c941", "940", ...
    PeriodKind period = PeriodKind::QuarterEnd;
    std::function<FormResult(data::Database& db, const FormRequest& request)> build;
    // The employers `print-all` prints for the period, in key order.
    std::function<std::vector<int>(data::Database& db, const QString& period)> batchEmployers;
    // Optional: the employers the batch leaves out on purpose, each with the
    // reason `print-all` names on the error stream (they are not failures).
    std::function<std::vector<std::pair<int, QString>>(data::Database& db, const QString& period)> batchLeftOut;
};

// The request's quarter end date, or nothing with the refusal set in `result`.
std::optional<QDate> requestQuarterEnd(const FormRequest& request, FormResult& result);

// The employer numbers (column RNO) a statement of the program lists, for a batch.
std::vector<int> employerKeys(data::Database& db, const QString& sql);

const FormEntry* findForm(const std::vector<FormEntry>& forms, const QString& name);

// ovaft-cli form NAME --employer N (--quarter-end | --year) [--save] [--json] [--pdf FILE].
// Exit status 0 on success, 1 on a refusal or failure (said on `err`).
int runFormCommand(const std::vector<FormEntry>& forms, const QString& dbPath, const QString& name,
                   const FormRequest& request, bool json, const QString& pdfPath, QTextStream& out, QTextStream& err);

// ovaft-cli print-all NAME (--quarter-end | --year) --out FOLDER: one PDF per
// employer of the batch, named after the form, employer and period. A failing
// employer is named on `err` and the rest go on; status 1 when any failed.
int runPrintAllCommand(const std::vector<FormEntry>& forms, const QString& dbPath, const QString& name,
                       const QString& period, const QString& outFolder, QTextStream& out, QTextStream& err);

// The PDF file name print-all gives one employer's pages: "941-0012-063021.pdf".
QString batchFileName(const QString& form, int employer, const QString& period);

}  // namespace ovaft::returns
