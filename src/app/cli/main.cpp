// ovaft-cli: the command-line companion. Parses the command line and hands
// over to the subcommands of clicommands.h.
//
// Every subcommand is one add...Command function below that declares its
// options and sets what runs; a new subcommand is one more function and one
// more line in main().
#include "app/cli/clicommands.h"
#include "app/cli/progressline.h"
#include "backup/backupcommands.h"
#include "core/programvalues.h"
#include "interchange/csv/csvcommands.h"
#include "returns/federal/federalforms.h"

#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using ovaft::csv::ExportFilter;
using ovaft::csv::ImportOptions;

struct Context {
    std::string db;
    bool quiet = false;
    std::function<int()> run;
    QTextStream out{stdout};
    QTextStream err{stderr};
    std::unique_ptr<ovaft::cli::ProgressLine> progressLine;

    QString dbPath() const { return QString::fromLocal8Bit(db.c_str()); }
    // The progress line of a long command (nothing with --quiet or off a terminal).
    ovaft::ProgressSink* progress() {
        err.flush();
        if (!progressLine) progressLine = ovaft::cli::ProgressLine::forStandardError(quiet);
        return progressLine.get();
    }
};

QString fromArg(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

void addInitCommand(CLI::App& app, Context& ctx) {
    CLI::App* sub = app.add_subcommand("init", "write the empty database at the --db path (never overwrites a file)");
    sub->callback([&ctx] { ctx.run = [&ctx] { return ovaft::cli::runInit(ctx.dbPath(), ctx.out, ctx.err); }; });
}

void addImportCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string kind, file;
        bool allowDuplicateSsn = false;
        bool checkOnly = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("import", "import a CSV file of employers, employees or pay records");
    sub->add_option("kind", args->kind, "employers, employees or pay")
        ->required()
        ->check(CLI::IsMember({"employers", "employees", "pay"}, CLI::ignore_case));
    sub->add_option("file", args->file, "the CSV file; its first line names the columns")->required();
    sub->add_flag("--allow-duplicate-ssn", args->allowDuplicateSsn,
                  "add an employee even when the employer already has one with the same SSN");
    sub->add_flag("--check", args->checkOnly, "check and compute every row, then store nothing");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            ImportOptions options;
            options.allowDuplicateSsn = args->allowDuplicateSsn;
            options.checkOnly = args->checkOnly;
            options.progress = ctx.progress();
            return ovaft::csv::runImport(ctx.dbPath(), fromArg(args->kind), fromArg(args->file), options, ctx.out,
                                         ctx.err);
        };
    });
}

void addExportCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string table, output;
        int employer = 0, employee = 0;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("export", "write a table's rows as CSV");
    sub->add_option("table", args->table, "the table (ER, EE, PR, ...)")->required();
    CLI::Option* employer = sub->add_option("--employer", args->employer, "only this employer's rows")
                                ->check(CLI::Range(1, 9999));
    CLI::Option* employee = sub->add_option("--employee", args->employee, "only this employee's rows")
                                ->check(CLI::Range(1, 9999));
    sub->add_option("-o,--output", args->output, "write to this file instead of the standard output");
    sub->callback([&ctx, args, employer, employee] {
        ExportFilter filter;
        if (employer->count() > 0) filter.employer = args->employer;
        if (employee->count() > 0) filter.employee = args->employee;
        ctx.run = [&ctx, args, filter] {
            return ovaft::csv::runExport(ctx.dbPath(), fromArg(args->table), filter, fromArg(args->output), ctx.out,
                                         ctx.err, ctx.progress());
        };
    });
}

void addBackupCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string parent, name;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("backup", "write a backup set of every table into a folder");
    sub->add_option("parent", args->parent, "the existing folder that receives the set")->required();
    sub->add_option("--name", args->name, "the name of the set (default: today's set)");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            return ovaft::backup::runBackupCommand(ctx.dbPath(), fromArg(args->parent), fromArg(args->name), ctx.out,
                                                   ctx.err, ctx.progress());
        };
    });
}

void addRestoreCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string set;
        bool yes = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("restore", "replace every table by the rows of a backup set");
    sub->add_option("set", args->set, "the folder of the backup set")->required();
    sub->add_flag("--yes", args->yes, "restore; without it only what would be done is shown");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            return ovaft::backup::runRestoreCommand(ctx.dbPath(), fromArg(args->set), args->yes, ctx.out, ctx.err,
                                                    ctx.progress());
        };
    });
}

// The period option of the form commands: a quarter end or a year, as the form takes.
struct FormPeriodArgs {
    std::string quarterEnd, year;
    QString period() const { return fromArg(quarterEnd.empty() ? year : quarterEnd); }
};

void addFormPeriodOptions(CLI::App* sub, FormPeriodArgs& args) {
    auto* q = sub->add_option("--quarter-end", args.quarterEnd, "the quarter end date, mm/dd/yy (quarterly forms)");
    auto* y = sub->add_option("--year", args.year, "the year (yearly forms)");
    q->excludes(y);
}

void addFormCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string form, pdf;
        int employer = 0;
        bool save = false, json = false;
        FormPeriodArgs period;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("form", "prepare a federal return for one employer: JSON and/or PDF pages");
    sub->add_option("form", args->form, "the form (941, 941b, c941, ...)")->required();
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    addFormPeriodOptions(sub, args->period);
    sub->add_flag("--save", args->save, "store the copy as the window's Exit/Close does");
    sub->add_flag("--json", args->json, "write the return's lines as one JSON object");
    sub->add_option("--pdf", args->pdf, "write the printed pages to this PDF file");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            ovaft::returns::FormRequest r;
            r.employer = args->employer;
            r.period = args->period.period();
            r.save = args->save;
            return ovaft::returns::runFormCommand(ovaft::federal::federalForms(), ctx.dbPath(), fromArg(args->form), r,
                                                  args->json, fromArg(args->pdf), ctx.out, ctx.err);
        };
    });
}

void addPrintAllCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string form, out;
        FormPeriodArgs period;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("print-all", "write one PDF of a federal return per employer into a folder");
    sub->add_option("form", args->form, "the form (941, 941b, c941, ...)")->required();
    addFormPeriodOptions(sub, args->period);
    sub->add_option("--out", args->out, "the existing folder that receives the PDF files")->required();
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            return ovaft::returns::runPrintAllCommand(ovaft::federal::federalForms(), ctx.dbPath(),
                                                      fromArg(args->form), args->period.period(), fromArg(args->out),
                                                      ctx.out, ctx.err);
        };
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The printed forms are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    ovaft::fillProgramValues(ovaft::programValues());

    CLI::App app{"ovaft-cli: load and export the payroll database from the command line"};
    Context ctx;
    app.add_option("--db", ctx.db, "the database file")->required();
    app.add_flag("-q,--quiet", ctx.quiet, "no progress line on the terminal");
    app.require_subcommand(1);
    app.fallthrough();

    addInitCommand(app, ctx);
    addImportCommand(app, ctx);
    addExportCommand(app, ctx);
    addBackupCommand(app, ctx);
    addRestoreCommand(app, ctx);
    addFormCommand(app, ctx);
    addPrintAllCommand(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    const int status = ctx.run ? ctx.run() : 1;
    ctx.progressLine.reset();
    ctx.out.flush();
    ctx.err.flush();
    return status;
}
