/*
 * Runs report requests against a database with two employees and compares status, JSON, messages
 * and PDF output with figures that follow from the fixture's pay records. A test fills a
 * ReportRequest, sends it through run(), which calls runReport() with string streams, and reads
 * back the captured text. Two tests also build the report directly from the extract functions, so
 * the JSON is held against the grids and printed blocks made from the same database. The last test
 * starts the real program, which brings argument parsing and the exit code into play.
 */
#include "fixture.h"
#include "reports/reportcommands.h"
#include "reports/reportjson.h"
#include "reports/withheldpages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;

struct CliRun {
    int status = 0;
    QString out, err;
    // Text that is not a JSON object gives an empty object, and a key that is absent reads as an
    // empty string, 0 or false. A refused run therefore does not crash here; it shows up in the
    // value comparisons, which is why tests assert the status first.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// Runs one report in this process. The clock is fixed at 20 January 2022, 09:00, so the outcome
// does not depend on the day the tests run. The request is taken by value, so a caller can change
// one field of its own copy and run again.
CliRun run(const QString& db, ReportRequest q) {
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.status = runReport(db, q, out, err, QDateTime(QDate(2022, 1, 20), QTime(9, 0)));
    out.flush();
    err.flush();
    return r;
}

class ReportCommand : public ::testing::Test {
protected:
    // Each test gets its own database file, because gtest builds a new fixture object per test.
    // False leaves out state wages and state tax and keeps both employees at sex "M", which the
    // women's count below relies on.
    void SetUp() override { testing::addTwoEmployees(db, false); }
    // Sets only what the tests share: the kind, employer 1 and JSON output. Period, order and date
    // keep their defaults, so a test that sets none of them also checks what the command chooses
    // by itself.
    ReportRequest request(const char* kind) {
        ReportRequest q;
        q.kind = QString::fromLatin1(kind);
        q.employer = 1;
        q.json = true;
        return q;
    }
    ReportDb db;
};

TEST_F(ReportCommand, LiabilityJsonIsTheGridsCellForCell) {
    const CliRun r = run(db.path(), request("liability"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    EXPECT_EQ(o.value(QStringLiteral("from")).toString(), QStringLiteral("01/01/21"));
    EXPECT_EQ(o.value(QStringLiteral("to")).toString(), QStringLiteral("03/31/21"));
    auto d = db.open();
    // The expected side uses the first quarter because the request names no period and the command
    // is expected to choose that one. Entry order has to agree with the request's default order,
    // since rows are compared by position.
    const TaxLiability t = *extractTaxLiability(d, 1, {QDate(2021, 1, 1), QDate(2021, 3, 31)}, EmployeeSequence::Entry);
    const struct {
        const char* key;
        ReportTable table;
    } grids[] = {{"rows", liabilityTable(t)},
                 {"employee_contributions", employeeContributionsTable(t)},
                 {"employer_contributions", employerContributionsTable(t)}};
    for (const auto& g : grids) {
        const QJsonArray rows = o.value(QLatin1String(g.key)).toArray();
        // Asserted before the cells are compared, because the loop runs over the JSON rows and
        // indexes the grid with the same number.
        ASSERT_EQ(rows.size(), static_cast<int>(g.table.rows.size())) << g.key;
        for (int i = 0; i < rows.size(); ++i)
            for (size_t c = 0; c < g.table.columns.size(); ++c) {
                QString cell = g.table.rows[static_cast<size_t>(i)][static_cast<int>(c)];
                // The one place where grid and JSON differ on purpose: the grid holds 9.999999 for
                // a rate that varies, and the JSON writes a word for it. All other cells must be
                // equal as text, decimals included.
                if (cell == QLatin1String("9.999999")) cell = QStringLiteral("(variable)");
                EXPECT_EQ(rows[i].toObject().value(jsonKeyOf(g.table.columns[c].head)).toString(), cell)
                    << g.key << " row " << i << " " << g.table.columns[c].head.toStdString();
            }
    }
    const QJsonObject fed = o.value(QStringLiteral("rows")).toArray()[0].toObject();
    EXPECT_EQ(fed.value(QStringLiteral("tax")).toString(), QStringLiteral("Fed Income"));
    EXPECT_EQ(fed.value(QStringLiteral("b_rate")).toString(), QStringLiteral("(variable)"));
    // Two employees with two pay dates each in the quarter, 01/15 and 02/15, and 100.00 withheld
    // each time: 2 x 2 x 100.00 = 400.00. One employee's share is the 200.00 checked below, and
    // the four records are the paycount.
    EXPECT_EQ(fed.value(QStringLiteral("b_gross_tax")).toString(), QStringLiteral("400.00"));
    const QJsonObject ee = o.value(QStringLiteral("employee_contributions")).toArray()[0].toObject();
    EXPECT_EQ(ee.value(QStringLiteral("fit_wh")).toString(), QStringLiteral("200.00"));
    EXPECT_EQ(ee.value(QStringLiteral("mc_wages_gt_200k")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(ee.value(QStringLiteral("eeno")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(o.value(QStringLiteral("statistics")).toObject().value(QStringLiteral("paycount")).toInt(), 4);
    EXPECT_EQ(o.value(QStringLiteral("statistics")).toObject().value(QStringLiteral("month3w")).toInt(), 0);
}

TEST_F(ReportCommand, OrderAndQuarter) {
    ReportRequest q = request("withheld");
    // By name Adams comes before Baker; by SSN it would be the other way round, as Baker has the
    // lower number. The second row is recognised by Baker's SSN.
    q.order = QStringLiteral("alpha");
    q.quarter = 2;
    const CliRun r = run(db.path(), q);
    ASSERT_EQ(r.status, 0);
    const QJsonArray rows = r.json().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("last_name")).toString(), QStringLiteral("Adams"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("ssn")).toString(), QStringLiteral("111223333"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("fit_wages")).toString(), QStringLiteral("1000.00"));
    const QJsonObject totals = r.json().value(QStringLiteral("totals")).toObject();
    // Only the 05/15 record falls in quarter 2. Each employee has 1000.00 less 100.00 withheld, so
    // 2 x 900.00 = 1800.00, and one week each makes 2.0.
    EXPECT_EQ(totals.value(QStringLiteral("estimated_net_wages")).toString(), QStringLiteral("1800.00"));
    EXPECT_EQ(totals.value(QStringLiteral("hrs_wks_worked")).toString(), QStringLiteral("2.0"));
}

TEST_F(ReportCommand, RefusalsPrintTheWindowTextsAndFail) {
    ReportRequest q = request("liability");
    q.from = QStringLiteral("03/31/21");
    q.to = QStringLiteral("01/01/21");
    CliRun r = run(db.path(), q);
    EXPECT_EQ(r.status, 1);
    // The message is compared whole, including the blank before the line end. A refusal must leave
    // standard output empty, so a caller reading JSON never gets half a report.
    EXPECT_EQ(r.err, QStringLiteral("\"From date\" must be earlier than \"To date\" \n"));
    EXPECT_TRUE(r.out.isEmpty());

    // The dates are put right along with the unknown employer number, so the employer is the only
    // thing left to refuse.
    q.employer = 7;
    q.from = QStringLiteral("01/01/21");
    q.to = QStringLiteral("03/31/21");
    r = run(db.path(), q);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral(" Employer not found \n"));

    // A summary has no default quarter, unlike the liability report above, which runs without one.
    ReportRequest s = request("summary");
    r = run(db.path(), s);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral(" Please specify Quarter for the report\n"));
}

TEST_F(ReportCommand, SummaryMovesTheQuarterAndAddsTheCurrentRecord) {
    ReportRequest q = request("summary");
    q.quarter = 1;
    q.to = QStringLiteral("06/30/21");
    const CliRun r = run(db.path(), q);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The end date wins over the quarter: 06/30/21 moves the report from quarter 1 to quarter 2.
    // This is a notice and not a refusal, so the text goes to the error stream while the status
    // stays 0.
    EXPECT_EQ(r.err, QStringLiteral(" The end date you entered was for a diffent quarter. \n"));
    const QJsonObject row = r.json().value(QStringLiteral("rows")).toArray()[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("pay_date")).toString(), QStringLiteral("05/15/21"));
    // Moved into the fifth quarter, the year's first day is refused as From.
    ReportRequest fifth = request("summary");
    fifth.quarter = 4;
    fifth.to = QStringLiteral("01/31/22");
    const CliRun refused = run(db.path(), fifth);
    EXPECT_EQ(refused.status, 1);
    // Both texts are expected, in this order: the notice about the moved quarter is already
    // written when the From date is checked and the run fails.
    EXPECT_EQ(refused.err, QStringLiteral(" The end date you entered was for a diffent quarter. \n"
                                          " The start date for this quarter cannot be earlier than 01/01/22\n"));
    EXPECT_FALSE(row.value(QStringLiteral("not_paid_this_quarter")).toBool());
    // The current figure is the 05/15 record alone, 1000.00. The year to date adds January and
    // February to it, 3 x 1000.00 = 3000.00, and the withheld total covers both employees, 2 x
    // 300.00 = 600.00.
    EXPECT_EQ(row.value(QStringLiteral("cur")).toObject().value(QStringLiteral("fit_wages")).toString(),
              QStringLiteral("1000.00"));
    EXPECT_EQ(row.value(QStringLiteral("ytd")).toObject().value(QStringLiteral("fit_wages")).toString(),
              QStringLiteral("3000.00"));
    const QJsonObject totals = r.json().value(QStringLiteral("totals")).toObject();
    EXPECT_EQ(totals.value(QStringLiteral("ytd")).toObject().value(QStringLiteral("fit_wh")).toString(),
              QStringLiteral("600.00"));
}

TEST_F(ReportCommand, AuditDefaultsToTheLastPayDate) {
    const CliRun r = run(db.path(), request("audit"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    // No date is given, so both ends of the range come from the employer's last pay date, which
    // the fixture stores as 2021-05-15.
    EXPECT_EQ(o.value(QStringLiteral("from")).toString(), QStringLiteral("05/15/21"));
    EXPECT_EQ(o.value(QStringLiteral("to")).toString(), QStringLiteral("05/15/21"));
    EXPECT_EQ(o.value(QStringLiteral("rows")).toArray()[1].toObject().value(QStringLiteral("pay_date")).toString(),
              QStringLiteral("05/15/21"));
    ReportRequest bad = request("audit");
    // The text has the right form but February has no 30th day, so the check must look at the
    // calendar and not just at the pattern.
    bad.date = QStringLiteral("02/30/21");
    const CliRun refused = run(db.path(), bad);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, QStringLiteral("Date not valid. Format is mm/dd/yy.\n"));
}

TEST_F(ReportCommand, PdfIsWritten) {
    QTemporaryDir dir;
    for (const char* kind : {"liability", "withheld", "audit"}) {
        ReportRequest q = request(kind);
        q.json = false;
        q.pdf = dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".pdf"));
        const CliRun r = run(db.path(), q);
        ASSERT_EQ(r.status, 0) << kind << r.err.toStdString();
        QFile f(q.pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kind;
        // A zero status alone would not show that a file was produced, so the start of the file is
        // read back. The signature is enough here; the layout is not compared.
        EXPECT_TRUE(f.read(5).startsWith("%PDF")) << kind;
    }
}

}  // namespace
}  // namespace ovaft::reports

namespace ovaft::reports {
namespace {

// The summary's JSON and its printed blocks say the same.
TEST_F(ReportCommand, SummaryJsonIsItsPrintedBlocks) {
    ReportRequest q = request("summary");
    q.quarter = 2;
    const CliRun r = run(db.path(), q);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray rows = r.json().value(QStringLiteral("rows")).toArray();

    auto d = db.open();
    // The range starts on the year's first day although quarter 2 is summarized, so that both
    // sides rest on the same extract. A different range or order here would compare two different
    // reports.
    const WithheldExtract x = *extractWithheld(d, 1, {QDate(2021, 1, 1), QDate(2021, 6, 30)}, EmployeeSequence::Entry);
    const WithheldSummary s = summarize(x.report, x.records, 2);
    const printing::Document doc =
        composeSummaryReport({&x.employer, &x.report, &x.records, EmployeeSequence::Entry, PayRecordOrder::NewestFirst,
                              QDateTime(QDate(2022, 1, 20), QTime(9, 0))},
                             s, SummaryVariant::TaxSummary);
    // These pointers lead into the pages of doc, which must outlive them. They follow page order,
    // so the blocks of employee i start at index 4 * i.
    std::vector<const printing::PlacedText*> cur;
    for (const auto& p : doc.pages)
        for (const auto* t : p.find(QStringLiteral("Cur:"))) cur.push_back(t);
    // Per employee three Cur rows (wages, withheld, state wages, state withheld: four), then the employer's four.
    ASSERT_EQ(cur.size(), 4u * (rows.size() + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject c = rows[i].toObject().value(QStringLiteral("cur")).toObject();
        const QJsonObject y = rows[i].toObject().value(QStringLiteral("ytd")).toObject();
        const printing::PlacedText* wagesRow = cur[static_cast<size_t>(4 * i)];
        // "Cur:" is printed many times, so the page is found by the address of the text and not by
        // its content. The page is needed because positions repeat from page to page.
        const printing::Page* page = nullptr;
        for (const auto& p : doc.pages)
            for (const auto& t : p.texts)
                if (&t == wagesRow) page = &p;
        ASSERT_TRUE(page);
        // Reads the printed text at a horizontal position, dy inches below the employee's first
        // Cur row. Here x is that position and hides the extract of the same name. An empty string
        // means nothing is printed there.
        const auto cell = [&](double x, double dy) {
            const printing::PlacedText* t = page->at(x, wagesRow->yInch + dy);
            return t ? t->text.trimmed() : QString();
        };
        EXPECT_EQ(cell(1.25, 0), c.value(QStringLiteral("fit_wages")).toString()) << i;
        EXPECT_EQ(cell(2.4, 0), c.value(QStringLiteral("ss_wages")).toString()) << i;
        // Rows are 0.175 inch apart. Two rows below the wages' Cur row is their year to date, and
        // four rows below is the Cur row of the withheld amounts. A change to the row height or
        // order in the layout must be repeated here.
        EXPECT_EQ(cell(1.25, 2 * 0.175), y.value(QStringLiteral("fit_wages")).toString()) << i;
        EXPECT_EQ(cell(1.25, 4 * 0.175), c.value(QStringLiteral("fit_wh")).toString()) << i;
        // New Jersey: the worked figure of the current period at 5.5, rounded to one decimal.
        EXPECT_EQ(cell(5.5, 4 * 0.175), QStringLiteral("1.0")) << i;
    }
}

TEST_F(ReportCommand, TheProgramTakesTheReportCommand) {
    QProcess cli;
    cli.start(QStringLiteral(OVAFT_CLI_PATH), {QStringLiteral("--db"), db.path(), QStringLiteral("report"),
                                               QStringLiteral("liability"), QStringLiteral("--employer"),
                                               QStringLiteral("1"), QStringLiteral("--quarter"), QStringLiteral("1"),
                                               QStringLiteral("--order"), QStringLiteral("ssn"), QStringLiteral("--json")});
    // False is returned when the program cannot start or runs longer than 30 seconds, so the exit
    // code is read only after a finished run.
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QJsonObject o = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    EXPECT_EQ(o.value(QStringLiteral("to")).toString(), QStringLiteral("03/31/21"));
    // With order "ssn" Baker's 111223333 comes before Adams's 123456789, which shows that the
    // option reached the report.
    EXPECT_EQ(o.value(QStringLiteral("employee_contributions")).toArray()[0].toObject().value(QStringLiteral("ssn")).toString(),
              QStringLiteral("111223333"));

    // The From date is one day before the permitted range. The refusal has to come out as exit
    // code 1 and as text on standard error.
    cli.start(QStringLiteral(OVAFT_CLI_PATH), {QStringLiteral("--db"), db.path(), QStringLiteral("report"),
                                               QStringLiteral("withheld"), QStringLiteral("--employer"),
                                               QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("12/31/20")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(cli.readAllStandardError().contains("Date must be in range from 01/01/21 to 03/31/22\n"));
}

}  // namespace
}  // namespace ovaft::reports
