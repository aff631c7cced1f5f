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
#include "interchange/interchangecommands.h"
#include "returns/federal/federalforms.h"
#include "returns/local/localcommand.h"
#include "returns/state/statecommand.h"
#include "returns/state/wagefile/wagefilecommand.h"
#include "reports/reportcommands.h"
#include "reports/reconcilecommand.h"

#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using ovaft::csv::ExportFilter;
using ovaft::csv::ImportOptions;

// What main() and the subcommands share for one run of the program. Parsing writes db and quiet
// here and the chosen subcommand's callback stores its work in run; main() then calls run, which
// reads both and prints through out and err. The callbacks hold a reference to this object, so it
// has to live in main() through both the parse and the run.
struct Context {
    std::string db;
    bool quiet = false;
    // The work of the chosen subcommand, stored while the command line is parsed and called by
    // main() only after the whole line was accepted. What it returns becomes the exit status of
    // the program.
    std::function<int()> run;
    QTextStream out{stdout};
    QTextStream err{stderr};
    std::unique_ptr<ovaft::cli::ProgressLine> progressLine;

    QString dbPath() const { return QString::fromLocal8Bit(db.c_str()); }
    // The progress line of a long command (nothing with --quiet or off a terminal).
    ovaft::ProgressSink* progress() {
        // err is buffered, so messages already written to it are pushed out first; otherwise they
        // would appear after the progress line that follows them.
        err.flush();
        // Made at the first request rather than with the Context, because quiet is known only
        // after parsing. Later calls get the same object back.
        if (!progressLine) progressLine = ovaft::cli::ProgressLine::forStandardError(quiet);
        // The Context keeps ownership; commands borrow the pointer for the length of their run and
        // have to accept null, which means that no progress is shown.
        return progressLine.get();
    }
};

// Turns an argument from the encoding of the command line into a QString. An option that was not
// given is still an empty std::string and so arrives at the command as an empty QString, not as a
// special value.
QString fromArg(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

// The simplest form of the pattern used below: with no options of its own it needs no Args, and
// the inner lambda reads the database path only when main() calls run.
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
    // CLI11 keeps references to these fields and fills them during the parse, long after this
    // function has returned, so they cannot be locals. The callback's copy of the shared pointer
    // keeps them alive as long as the app holds the callback. The other subcommands with options
    // rely on the same arrangement.
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("import", "import a CSV file of employers, employees or pay records");
    // The check ignores case but does not rewrite the word: "Pay" is accepted and reaches
    // runImport as "Pay", so the comparison there must cope with the typed case.
    sub->add_option("kind", args->kind, "employers, employees or pay")
        ->required()
        ->check(CLI::IsMember({"employers", "employees", "pay"}, CLI::ignore_case));
    sub->add_option("file", args->file, "the CSV file; its first line names the columns")->required();
    sub->add_flag("--allow-duplicate-ssn", args->allowDuplicateSsn,
                  "add an employee even when the employer already has one with the same SSN");
    sub->add_flag("--check", args->checkOnly, "check and compute every row, then store nothing");
    // Two steps: the outer lambda runs at the end of the parse and only stores the inner one,
    // which does the import once main() calls it. Work done in the outer lambda would run inside
    // main()'s try block for parse errors.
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

// Both filters are optional and independent of each other. The table name is not checked while
// parsing; runExport receives it as typed.
void addExportCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string table, output;
        int employer = 0, employee = 0;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("export", "write a table's rows as CSV");
    sub->add_option("table", args->table, "the table (ER, EE, PR, ...)")->required();
    // The option pointer is kept so that the callback can ask whether the option was given. The
    // range applies only to a typed value, so the default 0 raises no error when the option is
    // left out.
    CLI::Option* employer = sub->add_option("--employer", args->employer, "only this employer's rows")
                                ->check(CLI::Range(1, 9999));
    CLI::Option* employee = sub->add_option("--employee", args->employee, "only this employee's rows")
                                ->check(CLI::Range(1, 9999));
    sub->add_option("-o,--output", args->output, "write to this file instead of the standard output");
    // The callback runs after the whole line was read, so the counts are final here. The filter is
    // a local of the callback and is therefore copied into run.
    sub->callback([&ctx, args, employer, employee] {
        ExportFilter filter;
        // Presence decides, not the number: "export PR --employer 7" sets filter.employer to 7 and
        // leaves filter.employee as ExportFilter initialises it, instead of filtering on employee
        // 0.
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
    // No default is filled in here: without --name an empty name is passed on, and choosing the
    // name of today's set is left to runBackupCommand.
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
    // The flag does not decide whether the command runs. runRestoreCommand is called either way
    // and gets the flag as an argument, so the preview and the real restore take the same path
    // from here.
    sub->add_flag("--yes", args->yes, "restore; without it only what would be done is shown");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            return ovaft::backup::runRestoreCommand(ctx.dbPath(), fromArg(args->set), args->yes, ctx.out, ctx.err,
                                                    ctx.progress());
        };
    });
}

void addExportW2Command(CLI::App& app, Context& ctx) {
    struct Args {
        std::string to;
        int employer = 0, employee = 0;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("export-w2", "export an employer, its employees and their W-2 amounts to O&V W2");
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    CLI::Option* employee =
        sub->add_option("--employee", args->employee, "only this employee of the employer")->check(CLI::Range(1, 9999));
    sub->add_option("--to", args->to, "the folder of the O&V W2 files (vizaro.mdb, DB1099_ID.mdb)")->required();
    sub->callback([&ctx, args, employee] {
        // Turns "not given" into an empty optional, so the default 0 never passes for an employee
        // number: --employee 12 gives 12, no option gives nullopt. The value is copied into run
        // because this local ends with the callback.
        const std::optional<int> one = employee->count() > 0 ? std::optional<int>(args->employee) : std::nullopt;
        ctx.run = [&ctx, args, one] {
            return ovaft::interchange::runExportW2Command(ctx.dbPath(), args->employer, one, fromArg(args->to), ctx.out,
                                                          ctx.err);
        };
    });
}

void addTransferCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string file;
        bool yes = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("transfer", "set this year's database up from last year's database file");
    // Two databases are in play: --db names this year's, which is set up, and this argument names
    // last year's, from which it is set up. Swapping them in the call below would turn the
    // transfer around.
    sub->add_option("lastyear", args->file, "last year's database file")->required();
    sub->add_flag("--yes", args->yes, "transfer; without it only what would be taken over, dropped and erased is shown");
    sub->callback([&ctx, args] {
        // As with restore, the command is called with or without --yes and makes the distinction
        // itself.
        ctx.run = [&ctx, args] {
            return ovaft::interchange::runTransferCommand(ctx.dbPath(), fromArg(args->file), args->yes, ctx.out, ctx.err);
        };
    });
}

// The period option of the form commands: a quarter end or a year, as the form takes.
struct FormPeriodArgs {
    // Kept as typed text; neither the date nor the year is checked while parsing.
    std::string quarterEnd, year;
    // At most one of the two is filled, as addFormPeriodOptions makes them exclude each other.
    // "--quarter-end 03/31/25" gives "03/31/25" and "--year 2025" gives "2025"; with neither the
    // period is empty and is passed on that way.
    QString period() const { return fromArg(quarterEnd.empty() ? year : quarterEnd); }
};

// The options store into args by reference, so the caller must pass a period that outlives the
// parse; both callers pass the member of their shared Args.
void addFormPeriodOptions(CLI::App* sub, FormPeriodArgs& args) {
    auto* q = sub->add_option("--quarter-end", args.quarterEnd, "the quarter end date, mm/dd/yy (quarterly forms)");
    auto* y = sub->add_option("--year", args.year, "the year (yearly forms)");
    // CLI11 applies an exclusion in both directions, so this one call refuses the pair in either
    // order. Neither option is marked as required, since which one is needed depends on the form.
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
    // Any word is accepted here. runFormCommand gets it together with the list from
    // federalForms(), so a new federal form needs no change in this function.
    sub->add_option("form", args->form, "the form (941, 941b, c941, ...)")->required();
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    addFormPeriodOptions(sub, args->period);
    sub->add_flag("--save", args->save, "store the copy as the window's Exit/Close does");
    sub->add_flag("--json", args->json, "write the return's lines as one JSON object");
    sub->add_option("--pdf", args->pdf, "write the printed pages to this PDF file");
    sub->callback([&ctx, args] {
        // The request is built when the command runs, from the parsed Args. Output choices
        // (--json, --pdf) travel as separate arguments, while employer, period and save make up
        // the FormRequest.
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

// Takes the same form names and period options as the form command but has no --employer, because
// it goes over the employers and writes one file for each.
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

void addStateCommand(CLI::App& app, Context& ctx) {
    struct Args {
        // The default style "13" stays in place when --style is missing and is handed over for
        // every report, though the help gives it a meaning only for the generic one.
        std::string report, from, to, style = "13", pdf;
        int employer = 0, quarter = 1;
        bool json = false, seasonal = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("state", "a state's own quarterly report or the generic state wage report");
    sub->add_option("report", args->report, "TX, CA, NY, MA, CO, VA, MD, NC, OH or generic")->required();
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    // Required, so the initial value 1 in Args never stands in for a forgotten quarter. Quarter 5
    // is a real choice and must stay within the range.
    sub->add_option("--quarter", args->quarter, "1 to 4, 5 for January to March of the next year")
        ->required()
        ->check(CLI::Range(1, 5));
    sub->add_option("--from", args->from, "TX, CA, NY, MA, CO, VA, MD, NC, OH: first pay date of the range (mm/dd/yy)");
    sub->add_option("--to", args->to, "TX, CA, NY, MA, CO, VA, MD, NC, OH: last pay date of the range (mm/dd/yy)");
    sub->add_flag("--include-seasonal", args->seasonal, "CO: include the seasonal employees");
    sub->add_option("--style", args->style, "generic: 13 (Form 9413, the default) or 16 (Form 9416)");
    sub->add_flag("--json", args->json, "write the report's lines as JSON");
    sub->add_option("--pdf", args->pdf, "write the printed forms to this PDF file");
    sub->callback([&ctx, args] {
        // Copies every parsed value into the command's own argument struct, whichever report was
        // named. The parser does not tie options such as --include-seasonal to a state; the help
        // texts only name the reports they belong to.
        ctx.run = [&ctx, args] {
            ovaft::state::StateCommandArgs a;
            a.dbPath = ctx.dbPath();
            a.report = fromArg(args->report);
            a.employer = args->employer;
            a.quarter = args->quarter;
            a.from = fromArg(args->from);
            a.to = fromArg(args->to);
            a.style = fromArg(args->style);
            a.json = args->json;
            a.includeSeasonal = args->seasonal;
            a.pdfPath = fromArg(args->pdf);
            // programValues() was filled by main() before parsing, so the values are in place by
            // the time run gets here.
            return ovaft::state::runStateCommand(a, ovaft::programValues(), ctx.out, ctx.err);
        };
    });
}

void addWageFileCommand(CLI::App& app, Context& ctx) {
    struct Args {
        std::string state, out, authorization;
        int employer = 0, quarter = 1;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("wagefile", "the MA or TX quarterly wage file, or the NJ WR-30 file, of one employer");
    sub->add_option("state", args->state, "MA, TX or NJ")->required();
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    sub->add_option("--quarter", args->quarter, "1 to 4, 5 for January to March of the next year")
        ->required()
        ->check(CLI::Range(1, 5));
    sub->add_option("--out", args->out, "the folder of the side files and the wage file")->required();
    // Optional for every state at this level; when it is left out, an empty authorization goes to
    // runWageFileCommand.
    sub->add_option("--authorization", args->authorization, "NJ: the authorization number when its side file has none");
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            ovaft::wagefile::WageFileCommandArgs a;
            a.dbPath = ctx.dbPath();
            a.state = fromArg(args->state);
            a.employer = args->employer;
            a.quarter = args->quarter;
            a.outFolder = fromArg(args->out);
            a.authorization = fromArg(args->authorization);
            return ovaft::wagefile::runWageFileCommand(a, ovaft::programValues(), ctx.out, ctx.err);
        };
    });
}

void addReportCommand(CLI::App& app, Context& ctx) {
    struct Args {
        // The defaults "entry" and "full" are themselves members of the lists checked below. The
        // checks see only typed values, so a changed default has to be kept in step with its list
        // by hand.
        std::string kind, from, to, date, order = "entry", pdf, detail = "full";
        int employer = 0, quarter = 0;
        bool json = false, oldest = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("report", "the tax liability, withheld tax, tax summary or payroll audit report");
    // Unlike the import kinds, these words must match in case: "audit" is accepted, "Audit" is a
    // parse error.
    sub->add_option("kind", args->kind, "liability, withheld, summary or audit")
        ->required()
        ->check(CLI::IsMember({"liability", "withheld", "summary", "audit"}));
    sub->add_option("--employer", args->employer, "the employer number")->required()->check(CLI::Range(1, 9999));
    sub->add_option("--from", args->from, "first pay date (mm/dd/yy)");
    sub->add_option("--to", args->to, "last pay date (mm/dd/yy)");
    // The range keeps a user from typing 0, so a quarter of 0 in the request means that --quarter
    // was not given.
    sub->add_option("--quarter", args->quarter, "quarter 1 to 5 (5: the first quarter of next year)")
        ->check(CLI::Range(1, 5));
    sub->add_option("--date", args->date, "audit: the payroll date (default: the employer's last pay date)");
    sub->add_option("--order", args->order, "employee sequence")->check(CLI::IsMember({"alpha", "ssn", "entry"}));
    sub->add_flag("--json", args->json, "write the report's grids and totals as JSON");
    sub->add_option("--pdf", args->pdf, "write the printed report to this PDF file");
    sub->add_flag("--oldest", args->oldest, "withheld: print pay records oldest first");
    sub->add_option("--detail", args->detail, "withheld: level of detail")
        ->check(CLI::IsMember({"full", "employees", "employer"}));
    sub->callback([&ctx, args] {
        ctx.run = [&ctx, args] {
            ovaft::reports::ReportRequest q;
            q.kind = fromArg(args->kind);
            q.employer = args->employer;
            q.from = fromArg(args->from);
            q.to = fromArg(args->to);
            q.quarter = args->quarter;
            q.date = fromArg(args->date);
            q.order = fromArg(args->order);
            q.json = args->json;
            q.pdf = fromArg(args->pdf);
            q.oldest = args->oldest;
            q.detail = fromArg(args->detail);
            return ovaft::reports::runReport(ctx.dbPath(), q, ctx.out, ctx.err);
        };
    });
}

// Declares two subcommands, local and mta305, that share one Args type and the conversion to a
// LocalRequest. Each gets its own Args object, so the defaults of one are untouched by the options
// of the other.
void addLocalCommands(CLI::App& app, Context& ctx) {
    struct Args {
        std::string from, to, category, pdf;
        int employer = 0;
        bool addresses = false, zeroPay = false, grandTotals = false, json = false;
        // Called when the command runs, after parsing has filled the fields. For mta305 the
        // category stays empty and the addresses, zero pay and grand totals flags stay false, as
        // that subcommand does not declare them.
        ovaft::local::LocalRequest request() const {
            ovaft::local::LocalRequest q;
            q.employer = employer;
            q.from = fromArg(from);
            q.to = fromArg(to);
            q.category = fromArg(category);
            q.addresses = addresses;
            q.zeroPay = zeroPay;
            q.grandTotals = grandTotals;
            q.json = json;
            q.pdf = fromArg(pdf);
            return q;
        }
    };
    // Holds only what both subcommands take on the same terms. --pdf is left out because local
    // allows it only with --category, while mta305 takes it alone.
    const auto common = [](CLI::App* sub, Args& a) {
        sub->add_option("--employer", a.employer, "the employer number")->required()->check(CLI::Range(1, 9999));
        sub->add_option("--from", a.from, "first pay date (mm/dd/yy)")->required();
        sub->add_option("--to", a.to, "last pay date (mm/dd/yy)")->required();
        sub->add_flag("--json", a.json, "write the figures as JSON");
    };
    auto local = std::make_shared<Args>();
    CLI::App* sub = app.add_subcommand("local", "the local tax report: employee sums and one tax category's jurisdictions");
    common(sub, *local);
    CLI::Option* category = sub->add_option("--category", local->category, "other, local1, local2 or mctmt")
                                ->check(CLI::IsMember({"other", "local1", "local2", "mctmt"}));
    // needs() makes the option a parse error without --category: "--addresses" alone is refused,
    // "--category local1 --addresses" is accepted. The same holds for the three options after it.
    sub->add_flag("--addresses", local->addresses, "with the employees' names and addresses")->needs(category);
    sub->add_flag("--zero-pay", local->zeroPay, "with the employees paid 0.00")->needs(category);
    sub->add_flag("--grand-totals", local->grandTotals, "with the grand totals page")->needs(category);
    sub->add_option("--pdf", local->pdf, "write the category's printed report to this PDF file")->needs(category);
    sub->callback([&ctx, local] {
        ctx.run = [&ctx, local] {
            return ovaft::local::runLocalCommand(ctx.dbPath(), local->request(), ctx.out, ctx.err);
        };
    });
    auto mta = std::make_shared<Args>();
    CLI::App* m = app.add_subcommand("mta305", "the New York MTA-305 figures of a quarter");
    common(m, *mta);
    m->add_option("--pdf", mta->pdf, "write the printed MTA-305 to this PDF file");
    m->callback([&ctx, mta] {
        ctx.run = [&ctx, mta] { return ovaft::local::runMta305Command(ctx.dbPath(), mta->request(), ctx.out, ctx.err); };
    });
}

void addReconcileCommand(CLI::App& app, Context& ctx) {
    // The command's own request type serves as the parse target here, so employer, all and json
    // need no copying later.
    auto args = std::make_shared<ovaft::reports::ReconcileRequest>();
    // The request holds its path as a QString, so the typed text is collected in a separate
    // std::string and converted when the command runs.
    auto pdf = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand("reconcile", "check the pay records, saved returns, W-2 amounts and state "
                                                    "report of an employer against each other (exit 1: differences)");
    CLI::Option* employer =
        sub->add_option("--employer", args->employer, "the employer number")->check(CLI::Range(1, 9999));
    CLI::Option* all = sub->add_flag("--all", args->all, "every regular employer, one line each");
    // Refuses both options together; the opposite case, neither of them, is caught in the callback
    // below.
    employer->excludes(all);
    sub->add_flag("--json", args->json, "one object per check with its differences");
    sub->add_option("--pdf", *pdf, "write the report (summary, then the differences) to this PDF file");
    sub->callback([&ctx, args, pdf, employer, all] {
        // An option converts to true when it was given. The test belongs in the callback and not
        // in run: the callback still runs inside app.parse(), so main() catches this error and
        // reports it like any other mistake on the command line.
        if (!*employer && !*all) throw CLI::RequiredError("--employer or --all");
        ctx.run = [&ctx, args, pdf] {
            args->pdf = fromArg(*pdf);
            return ovaft::reports::runReconcile(ctx.dbPath(), *args, ctx.out, ctx.err);
        };
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The printed forms are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin in this constructor, so the variable has to be set before it;
    // a value the user has set is kept. The constructor also takes Qt's own options, such as
    // -platform, out of argc and argv, so the parser below does not see them.
    QGuiApplication qt(argc, argv);
    // Has to come before ctx.run(), since the state and wagefile commands read these values.
    ovaft::fillProgramValues(ovaft::programValues());

    CLI::App app{"ovaft-cli: load and export the payroll database from the command line"};
    Context ctx;
    app.add_option("--db", ctx.db, "the database file, or a postgresql:// URL of a shared database")->required();
    app.add_flag("-q,--quiet", ctx.quiet, "no progress line on the terminal");
    // Exactly one subcommand per call, so a single callback sets ctx.run and nothing overwrites
    // it.
    app.require_subcommand(1);
    // Lets --db and --quiet stand after the subcommand too, as in "export PR --db file".
    // Subcommands copy this setting when they are created, so it must come before the
    // add...Command calls.
    app.fallthrough();

    addInitCommand(app, ctx);
    addImportCommand(app, ctx);
    addExportCommand(app, ctx);
    addBackupCommand(app, ctx);
    addRestoreCommand(app, ctx);
    addStateCommand(app, ctx);
    addExportW2Command(app, ctx);
    addTransferCommand(app, ctx);
    addFormCommand(app, ctx);
    addPrintAllCommand(app, ctx);
    addReportCommand(app, ctx);
    addReconcileCommand(app, ctx);
    addLocalCommands(app, ctx);
    addWageFileCommand(app, ctx);

    try {
        // Only the parse is inside the try. A request for --help also arrives as a ParseError;
        // app.exit() prints the matching text and returns the exit code, 0 for help and nonzero
        // for an error.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    // The actual work starts here, with all options known. The status 1 covers the case that no
    // callback has stored any work.
    const int status = ctx.run ? ctx.run() : 1;
    // The progress line is removed before the buffers are flushed, so text still waiting in them
    // is written once the line is gone.
    ctx.progressLine.reset();
    ctx.out.flush();
    ctx.err.flush();
    return status;
}
