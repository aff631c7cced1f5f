// Pay-record imports against the computing core.
#include "interchange/csv/csvexport.h"
#include "core/dates.h"
#include "payroll/payrecords.h"
#include "testdb.h"

#include <algorithm>
#include <random>

using namespace ovaft;
using namespace ovaft::testing;
using csv::ImportKind;

namespace {

// Employer 1 in Texas with the new-employer defaults; employer 2 in
// California with state income tax (no rate: typed per record) and disability
// insurance withheld at 0.012.
const char* const kEmployers =
    "N1,TID,STR,ST_STATE,STFILE_1,ER_SIT_FLG,EE_SIT_FLG,ER_SDI_FLG,EE_SDI_FLG,EE_SDI_PCT,EE_SDI_UPL\n"
    "Lone Star Supply,111111111,1 Main St,TX,TX,,,,,,\n"
    "Golden Gate Cafe,222222222,2 Bay Rd,CA,CA,Y,Y,Y,Y,0.012,128298\n";
// Employee numbers follow the file's order, and the tests rely on it: 1 (Weekly) and 2 (Other)
// work for employer 1 in Texas, 3 (Coast) for employer 2 in California.
const char* const kEmployees =
    "ERNO,LN,FN,SSN\n"
    "1,Weekly,Pat,123456789\n"
    "1,Other,Sam,234567890\n"
    "2,Coast,Lee,345678901\n";

// 1 January 2021 is a Friday, so steps of seven days give 65 dates: 53 in 2021 and 12 in 2022. The
// totals expected below are built on these counts.
std::vector<QDate> fridays() {
    std::vector<QDate> out;
    for (QDate d(2021, 1, 1); d <= QDate(2022, 3, 25); d = d.addDays(7)) out.push_back(d);
    return out;
}

// The three date forms a file may use, in turn.
QString dateText(const QDate& d, int i) {
    switch (i % 3) {
    case 0: return formatShortDate(d);
    case 1: return formatLongDate(d);
    default: return formatIsoDate(d);
    }
}

// The wages stay text so that a test can put something unreadable such as "lots" into the file.
struct PayRow {
    int employee;
    QDate date;
    const char* wages;
};

// Writes one line per row below a header in lower case, which the import must match to its columns
// all the same. The row at index k lands on line k + 2, the number an error for it carries, and k
// also picks the form its date is written in.
QString payFile(const std::vector<PayRow>& rows) {
    QString csv = "eeno,pdate,pp_fit\n";
    int i = 0;
    for (const PayRow& r : rows) csv += QStringLiteral("%1,%2,%3\n").arg(r.employee).arg(dateText(r.date, i++), r.wages);
    return csv;
}

// Compares two lists of pay records position by position, so both must come in the same order. The
// size check stops the helper before the loop could index past the end of the shorter list.
void expectSameRecords(const std::vector<payroll::PayRecord>& got, const std::vector<payroll::PayRecord>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(formatShortDate(want[i].payDate).toStdString());
        EXPECT_EQ(got[i].payDate, want[i].payDate);
        EXPECT_EQ(got[i].quarter, want[i].quarter);
        EXPECT_EQ(got[i].year, want[i].year);
        EXPECT_EQ(got[i].taxState, want[i].taxState);
        // The amounts are walked through the core's own field list, by member pointer, once each
        // for the pay period, the quarter and the year. A field added to that list is compared
        // here with no change to this loop.
        for (const payroll::AmountField& f : payroll::amountFields()) {
            EXPECT_EQ(got[i].pp.*f.member, want[i].pp.*f.member) << "PP_" << f.suffix;
            EXPECT_EQ(got[i].qtd.*f.member, want[i].qtd.*f.member) << "QTD_" << f.suffix;
            EXPECT_EQ(got[i].ytd.*f.member, want[i].ytd.*f.member) << "YTD_" << f.suffix;
        }
    }
}

class PayImportTest : public CliDatabaseTest {
protected:
    void SetUp() override {
        CliDatabaseTest::SetUp();
        // Employers go in first because each employee line names its employer by ERNO, which must
        // already be on file.
        load(ImportKind::Employers, kEmployers);
        load(ImportKind::Employees, kEmployees);
    }

    // Flattens the errors into plain tuples of line, column and message, in the order the import
    // reports them, so that a test can compare the complete list at once; a surplus error fails as
    // surely as a missing one.
    std::vector<std::tuple<int, std::string, std::string>> issuesOf(const csv::ImportReport& r) {
        std::vector<std::tuple<int, std::string, std::string>> out;
        for (const csv::ImportIssue& e : r.errors) out.emplace_back(e.line, e.column.toStdString(), e.message.toStdString());
        return out;
    }

    // Takes the complete PR table as text, so that comparing it before and after a refused import
    // shows a change in any exported column and not just in the row count.
    QString exportPr() {
        QString out;
        QTextStream s(&out);
        csv::exportTable(*db, "PR", {}, s);
        s.flush();
        return out;
    }
};

}  // namespace

// One employee paid 3,000.00 every Friday from 01/01/21 to 03/25/22, social
// security and Medicare withheld at 0.062 and 0.0145: the import gives, record
// for record, what the computing core gives when the same pay is entered one
// record at a time.
TEST_F(PayImportTest, TheYearLongCaseMatchesTheComputingCore) {
    std::vector<PayRow> rows;
    for (const QDate& d : fridays()) rows.push_back({1, d, "3000.00"});
    const csv::ImportReport r = import(ImportKind::Pay, payFile(rows));
    // The text after << is evaluated only when the assertion fails, so errors.front() is not
    // called on the empty list of a good import.
    ASSERT_TRUE(r.ok()) << csv::issueText(r.errors.front()).toStdString();
    EXPECT_EQ(r.rowsStored, 65);
    EXPECT_EQ(r.summary(), "pay records: 65 of 65 rows stored");

    // The same company in a second database, the pay entered through the core.
    QTemporaryDir other;
    // The folder is declared before the database in it and so is destroyed after it.
    ovaft::testing::TestDatabase coreDb(other.path());
    data::Database core = coreDb.open();
    ASSERT_TRUE(csv::importCsv(core, ImportKind::Employers, csv::parseCsv(kEmployers), options).ok());
    ASSERT_TRUE(csv::importCsv(core, ImportKind::Employees, csv::parseCsv(kEmployees), options).ok());
    const data::Row er = *core.selectOne("SELECT * FROM ER WHERE RNO = 1", {}, "ER");
    for (const QDate& d : fridays()) {
        payroll::PayEntry e;
        // Just the taxable wages are entered; limited wages, withholding and totals are left to
        // the core, as the imported file leaves them to the import.
        e.taxableWages = money("3000.00");
        payroll::enterPayRecord(core, 1, d, e, payroll::employerTaxSwitches(er), "TX");
    }
    const std::vector<payroll::PayRecord> imported = payroll::payRecordsOf(*db, 1);
    expectSameRecords(imported, payroll::payRecordsOf(core, 1));

    // And the figures themselves.
    const data::Row dec31 = row("PR", "EENO = 1 AND PDATE = '2021-12-31'");
    // 53 Fridays at 3,000.00 come to 159,000.00, but social security wages stop at the base of
    // 142,800.00, and 142,800.00 x 0.062 = 8,853.60.
    EXPECT_EQ(dec31.money("YTD_SS"), money("142800.00"));
    EXPECT_EQ(dec31.money("YTD_SSWH"), money("8853.60"));
    // Medicare has no such limit here: the full 159,000.00 counts, and 159,000.00 x 0.0145 =
    // 2,305.50.
    EXPECT_EQ(dec31.money("YTD_MC"), money("159000.00"));
    EXPECT_EQ(dec31.money("YTD_MCWH"), money("2305.50"));
    // The FUTA base of 7,000.00 is used up in the third week: 3,000 + 3,000 + 1,000.
    EXPECT_EQ(dec31.money("YTD_FUTA"), money("7000.00"));
    // The fourth quarter has 14 Fridays, 01 October to 31 December, and 14 x 3,000.00 = 42,000.00.
    EXPECT_EQ(dec31.money("QTD_FIT"), money("42000.00"));
    // The week in which the base is reached: the 47 Fridays before it made 141,000.00, which
    // leaves 1,800.00 of the 3,000.00 taxable for social security.
    EXPECT_EQ(row("PR", "EENO = 1 AND PDATE = '2021-11-26'").money("PP_SS"), money("1800.00"));
    const data::Row jan7 = row("PR", "EENO = 1 AND PDATE = '2022-01-07'");
    EXPECT_EQ(jan7.text("QYR"), "2022");
    EXPECT_EQ(jan7.text("QNO"), "1");
    // The first pay date of 2022 starts the yearly totals again, so the social security base is
    // open once more: 3,000.00 x 0.062 = 186.00 and 3,000.00 x 0.0145 = 43.50.
    EXPECT_EQ(jan7.money("YTD_SS"), money("3000.00"));
    EXPECT_EQ(jan7.money("PP_SSWH"), money("186.00"));
    EXPECT_EQ(jan7.money("PP_MCWH"), money("43.50"));
    EXPECT_EQ(jan7.text("TAXST"), "TX");
    EXPECT_EQ(jan7.text("LN"), "Weekly");
}

TEST_F(PayImportTest, RecordsOutOfDateOrderEndWithTheSameTotals) {
    std::vector<PayRow> inOrder;
    for (const QDate& d : fridays()) {
        inOrder.push_back({1, d, "3000.00"});
        // The second employee's wages change with the month, so that a total made from the wrong
        // records, or from the other employee's, does not come out right by chance.
        inOrder.push_back({2, d, d.month() % 2 ? "1234.56" : "987.65"});
    }
    std::vector<PayRow> shuffled = inOrder;
    // The fixed seed gives the same shuffled order on each run, so a failure can be repeated.
    std::mt19937 random(2021);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    load(ImportKind::Pay, payFile(shuffled));

    // Opens a second database with the same employers and employees, so that employee numbers
    // agree between the two. It checks with EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    const auto referenceDb = [&](const ovaft::testing::TestDatabase& made) {
        data::Database ref = made.open();
        EXPECT_TRUE(csv::importCsv(ref, ImportKind::Employers, csv::parseCsv(kEmployers), options).ok());
        EXPECT_TRUE(csv::importCsv(ref, ImportKind::Employees, csv::parseCsv(kEmployees), options).ok());
        return ref;
    };
    QTemporaryDir other;
    ovaft::testing::TestDatabase referenceMade(other.path());
    data::Database reference = referenceDb(referenceMade);
    ASSERT_TRUE(csv::importCsv(reference, ImportKind::Pay, csv::parseCsv(payFile(inOrder).toUtf8()), options).ok());
    for (int employee : {1, 2}) {
        SCOPED_TRACE(employee);
        expectSameRecords(payroll::payRecordsOf(*db, employee), payroll::payRecordsOf(reference, employee));
    }

    // A second file with earlier dates than the records already there: those
    // are re-totalled (their limited wages and totals follow), but as in the
    // pay window their withholding stays as it was, which the import says.
    QTemporaryDir split;
    ovaft::testing::TestDatabase twoFilesMade(split.path());
    data::Database twoFiles = referenceDb(twoFilesMade);
    std::vector<PayRow> later, earlier;
    // Splits at 1 July 2021 without sorting: each half keeps its shuffled order, and the later
    // half is stored first.
    for (const PayRow& r : shuffled) (r.date >= QDate(2021, 7, 1) ? later : earlier).push_back(r);
    ASSERT_TRUE(csv::importCsv(twoFiles, ImportKind::Pay, csv::parseCsv(payFile(later).toUtf8()), options).ok());
    const csv::ImportReport second =
        csv::importCsv(twoFiles, ImportKind::Pay, csv::parseCsv(payFile(earlier).toUtf8()), options);
    ASSERT_TRUE(second.ok());
    ASSERT_EQ(second.warnings.size(), 2u);  // once per employee
    EXPECT_TRUE(second.warnings[0].message.contains("withholding is not recomputed"));
    const std::vector<payroll::PayRecord> got = payroll::payRecordsOf(twoFiles, 1);
    const std::vector<payroll::PayRecord> want = payroll::payRecordsOf(reference, 1);
    ASSERT_EQ(got.size(), want.size());
    // Withholding is left out of this comparison because it may rightly differ. The later file
    // alone holds 27 Fridays of 2021, 81,000.00, which is below the social security base. The
    // earlier 26 then bring the year to 159,000.00, so the limited wages of 26 November fall from
    // 3,000.00 to 1,800.00 while the amount withheld stays as first computed.
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(formatShortDate(want[i].payDate).toStdString());
        EXPECT_EQ(got[i].pp.ss, want[i].pp.ss);
        EXPECT_EQ(got[i].ytd.ss, want[i].ytd.ss);
        EXPECT_EQ(got[i].qtd.fit, want[i].qtd.fit);
        EXPECT_EQ(got[i].ytd.futa, want[i].ytd.futa);
    }
}

TEST_F(PayImportTest, OneBadRowStoresNothingAndNamesTheRow) {
    const QString longNotValid = QStringLiteral(
        "Date not valid. Format is mm/dd/yy. You may enter the date separators, but you do not need to do so. The "
        "separators will be inserted automatically when you press the \"tab\" or \"enter\" key. Also, you do not "
        "need to backspace over or delete the date that is shown - just start keying in the date you want. As soon "
        "as you start keying you will overwrite the previous date.");
    // Each case is one bad line with the single column and message it must raise. Blanks at the
    // ends of some messages belong to the text and are compared too.
    struct Case {
        const char* line;  // EENO,PDATE,PP_FIT,PP_FITWH,PP_TIPS,PP_NJWKS
        const char* column;
        QString message;
    };
    const Case cases[] = {
        {"1,13/01/21,100,,,", "PDATE", longNotValid},
        {"1,2021/01/08,100,,,", "PDATE", longNotValid},
        {"1,12/31/20,100,,,", "PDATE", "Date must be in range from 01/01/21 to 03/31/22"},
        {"1,04/01/22,100,,,", "PDATE", "Date must be in range from 01/01/21 to 03/31/22"},
        {"1,01/08/21,12x,,,", "PP_FIT", " Entry must be numeric "},
        {"1,01/08/21,100,100,,", "PP_FITWH", " Withholding equals or exceeds base pay "},
        {"1,01/08/21,100,150,,", "PP_FITWH", " Withholding equals or exceeds base pay "},
        {"1,01/08/21,100.005,,,", "PP_FIT", "an amount has at most 2 decimals"},
        {"1,01/08/21,100,,5,", "PP_TIPS", "this employee reports no tips (TIPS_FLAG is N)"},
        {"1,01/08/21,100,,,2", "PP_NJWKS",
         "weeks or hours worked are kept only for FL, MT, NJ, OH, OK, PA (weeks) and WA, MN (hours)"},
        {"7,01/08/21,100,,,", "EENO", " Employee not found "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString csv = QStringLiteral("EENO,PDATE,PP_FIT,PP_FITWH,PP_TIPS,PP_NJWKS\n"
                                           "1,01/01/21,3000,250,,\n"
                                           "%1\n"
                                           "1,01/15/21,3000,250,,\n")
                                .arg(QString::fromLatin1(c.line));
        const csv::ImportReport r = import(ImportKind::Pay, csv);
        using T = std::tuple<int, std::string, std::string>;
        // Exactly one error is allowed, so the good neighbours must raise none. As nothing is
        // stored, the next case starts from an empty PR table again.
        EXPECT_EQ(issuesOf(r), (std::vector<T>{{3, c.column, c.message.toStdString()}}));
        EXPECT_EQ(r.rowsStored, 0);
        EXPECT_EQ(count("PR"), 0);
    }
    // The last day of the fifth quarter is taken, as quarter 1 of 2022.
    load(ImportKind::Pay, "EENO,PDATE,PP_FIT,PP_FITWH\n1,03/31/22,100,10\n");
    const data::Row last = row("PR", "PDATE = '2022-03-31'");
    EXPECT_EQ(last.text("QNO"), "1");
    EXPECT_EQ(last.text("QYR"), "2022");
    EXPECT_EQ(last.money("PP_FITWH"), money("10"));

    // What the window takes as numeric the file may give too: a quoted amount
    // with a thousands comma, and a correction with negative wages and
    // withholding (the withholding test applies to a positive amount only).
    load(ImportKind::Pay, "EENO,PDATE,PP_FIT,PP_FITWH\n2,02/05/21,\"1,234.56\",100\n2,02/12/21,-100.00,-20.00\n");
    const data::Row correction = row("PR", "EENO = 2 AND PDATE = '2021-02-12'");
    EXPECT_EQ(correction.money("PP_FIT"), money("-100.00"));
    EXPECT_EQ(correction.money("PP_FITWH"), money("-20.00"));
    // The correction is added with its sign: 1,234.56 - 100.00 = 1,134.56 in wages, and 100.00 -
    // 20.00 = 80.00 withheld.
    EXPECT_EQ(correction.money("YTD_FIT"), money("1134.56"));
    EXPECT_EQ(correction.money("YTD_FITWH"), money("80.00"));
}

TEST_F(PayImportTest, TheSameFileTwiceIsRefusedAsDuplicatesAndChangesNothing) {
    std::vector<PayRow> rows;
    for (const QDate& d : fridays()) rows.push_back({1, d, "3000.00"});
    const QString file = payFile(rows);
    load(ImportKind::Pay, file);
    const QString before = exportPr();

    const csv::ImportReport again = import(ImportKind::Pay, file);
    EXPECT_EQ(again.errors.size(), 65u);
    EXPECT_EQ(again.errors.front().line, 2);
    EXPECT_EQ(again.errors.front().column, "PDATE");
    EXPECT_EQ(again.errors.front().message, "A pay record for this date already exists! ");
    EXPECT_EQ(again.rowsStored, 0);
    EXPECT_EQ(exportPr(), before);

    // A date named twice in one file: the later line is the duplicate.
    const csv::ImportReport twice =
        import(ImportKind::Pay, "EENO,PDATE,PP_FIT\n2,02/05/21,10\n2,2021-02-12,10\n2,02/05/2021,20\n");
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(twice), (std::vector<T>{{4, "PDATE", "A pay record for this date already exists! "}}));
    EXPECT_EQ(exportPr(), before);
}

TEST_F(PayImportTest, StateWithholdingIsTypedOnlyWhereTheComputationGivesZero) {
    // Employee 3 (California): state income tax withheld with no rate, so it
    // computes to 0 and the file's amount is taken; disability computes at 0.012.
    load(ImportKind::Pay, "EENO,PDATE,PP_FIT,PP_FITWH,PP_SITWH,PP_SDIWH\n"
                          "3,01/15/21,2000.00,150.00,61.25,\n"
                          "3,01/29/21,2000.00,150.00,58.10,24.00\n");
    const data::Row jan29 = row("PR", "EENO = 3 AND PDATE = '2021-01-29'");
    EXPECT_EQ(jan29.text("TAXST"), "CA");
    EXPECT_EQ(jan29.money("PP_SIT"), money("2000.00"));
    EXPECT_EQ(jan29.money("PP_SITWH"), money("58.10"));
    // Typed state withholding is totalled like a computed one: 61.25 + 58.10 = 119.35.
    EXPECT_EQ(jan29.money("YTD_SITWH"), money("119.35"));
    // 2,000.00 x 0.012 = 24.00. The first row left this cell blank and the second gave the very
    // amount that is computed; both are taken, and the year comes to 48.00.
    EXPECT_EQ(jan29.money("PP_SDIWH"), money("24.00"));
    EXPECT_EQ(jan29.money("YTD_SDIWH"), money("48.00"));
    EXPECT_EQ(jan29.money("YTD_FITWH"), money("300.00"));

    const csv::ImportReport refused = import(ImportKind::Pay, "EENO,PDATE,PP_FIT,PP_SDIWH,PP_SUIWH\n"
                                                              "3,02/12/21,2000.00,20.00,\n"
                                                              "1,02/12/21,2000.00,,3.00\n");
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(refused),
              (std::vector<T>{
                  {2, "PP_SDIWH", "the withholding computes to 24.00; an amount can be given only where it computes to 0"},
                  {3, "PP_SUIWH", "this tax is not withheld from this employee (SUI_WHFLG is N)"},
              }));
    EXPECT_EQ(count("PR"), 2);
}

TEST_F(PayImportTest, ComputedColumnsAreRefusedInTheHeader) {
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(import(ImportKind::Pay, "EENO,PDATE,PP_FIT,PP_SSWH,YTD_FIT\n1,01/01/21,1,2,3\n")),
              (std::vector<T>{{1, "PP_SSWH", "this column is computed by the program; leave it out"},
                              {1, "YTD_FIT", "this column is computed by the program; leave it out"}}));
    EXPECT_EQ(issuesOf(import(ImportKind::Pay, "EENO,PP_FIT\n1,1\n")),
              (std::vector<T>{{1, "PDATE", "the file must have this column"}}));
}


// The pay window entered from the employer keeps the date just used as the
// employer's DTLMT, where the next payroll run starts; after an import it is
// the latest pay date stored for each employer, whatever the file's order.
TEST_F(PayImportTest, EachEmployersLastPayDateIsTheLatestDateImported) {
    // Reads the table anew on each call, so the checks below see what each import left there.
    const auto lastPayDate = [&](int employer) { return row("ER", "RNO = ?", {employer}).date("DTLMT"); };
    EXPECT_FALSE(lastPayDate(1).isValid());
    load(ImportKind::Pay, payFile({{2, QDate(2021, 3, 5), "700.00"},
                                   {1, QDate(2021, 3, 12), "500.00"},
                                   {1, QDate(2021, 1, 8), "500.00"},
                                   {3, QDate(2021, 2, 5), "300.00"}}));
    // Employees 1 and 2 share employer 1, whose dates are 5 March, 12 March and 8 January. The
    // latest wins although 8 January stands later in the file. Employee 3 moves employer 2 alone.
    EXPECT_EQ(lastPayDate(1), QDate(2021, 3, 12));
    EXPECT_EQ(lastPayDate(2), QDate(2021, 2, 5));

    // A refused file leaves the dates as they were.
    const csv::ImportReport refused =
        import(ImportKind::Pay, payFile({{1, QDate(2021, 6, 4), "500.00"}, {3, QDate(2021, 6, 4), "lots"}}));
    EXPECT_FALSE(refused.ok());
    // The first row of the refused file was good and dated 4 June, yet employer 1 keeps 12 March:
    // the date is stored together with the pay records or not at all.
    EXPECT_EQ(lastPayDate(1), QDate(2021, 3, 12));
    // An earlier payroll entered later is the date just used, as in the window.
    load(ImportKind::Pay, payFile({{3, QDate(2021, 1, 22), "300.00"}}));
    // The latest date is taken among the rows of this import, not among the records on file, so it
    // can go back, here from 5 February to 22 January.
    EXPECT_EQ(lastPayDate(2), QDate(2021, 1, 22));
}

TEST_F(PayImportTest, ACheckComputesEveryRowAndStoresNothing) {
    RecordedProgress progress;
    options.checkOnly = true;
    // The options keep a pointer to this local object, so it has to outlive each import made
    // below.
    options.progress = &progress;
    const QString file = payFile({{1, QDate(2021, 1, 8), "500.00"},
                                  {1, QDate(2021, 1, 15), "500.00"},
                                  {3, QDate(2021, 1, 8), "300.00"}});
    const csv::ImportReport checked = import(ImportKind::Pay, file);
    EXPECT_TRUE(checked.ok());
    // In a check this is the number of rows that would be stored; the empty PR table below shows
    // that none was.
    EXPECT_EQ(checked.rowsStored, 3);
    EXPECT_EQ(checked.summary(), "pay records: 3 of 3 rows checked and computed; nothing was stored (checked only)");
    EXPECT_EQ(count("PR"), 0);
    EXPECT_FALSE(row("ER", "RNO = 1").date("DTLMT").isValid());
    // A check goes through the second stage too, so errors that show up when the amounts are
    // computed can be found without storing.
    EXPECT_EQ(progress.pieces,
              QStringList({"Checking pay records/3/3", "Computing and storing pay records/3/3"}));

    // A check finds what the import would refuse.
    const csv::ImportReport bad = import(ImportKind::Pay, payFile({{1, QDate(2021, 1, 8), "x"}}));
    EXPECT_EQ(issuesOf(bad), (std::vector<std::tuple<int, std::string, std::string>>{
                                 {2, "PP_FIT", " Entry must be numeric "}}));

    options.checkOnly = false;
    // The file just checked now goes in without a duplicate date, which also shows that the check
    // left no record behind.
    load(ImportKind::Pay, file);
    EXPECT_EQ(count("PR"), 3);
}
