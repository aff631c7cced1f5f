/*
 * Runs the payroll export against database files in a test workspace and checks the rows,
 * counters, counts and messages it leaves. The fixture fills the payroll database with one
 * employer and five employees, and a request names that employer, the year and the export mode.
 * exportToW2 then writes to two files, the W-2 database and the counter file, which the tests read
 * back with SQL or dump whole to prove that nothing changed. A recording front end stands in for
 * the user: it keeps each message box and supplies the answers and chosen paths. The last test
 * covers the search for the W-2 database.
 */
#include "fixture.h"

#include "interchange/w2database.h"
#include "interchange/w2export.h"

using namespace ovaft;
using namespace ovaft::interchange;
using namespace interchangetest;

namespace {

// Thirty characters, longer than the address field of the W-2 database, so the exported street is
// expected cut to its first 22.
const QString kStreet30 = QStringLiteral("1234 Long Boulevard Suite 1000");

// GoogleTest builds a new fixture object for each test, so rows, counters and recorded messages do
// not carry over from one test to the next.
class W2Export : public ::testing::Test {
protected:
    // Each employee stands for one case. Smith has records before, on and after the year end;
    // Jones is taxed in another state than the employer's TX; Newhire was paid only in 2022;
    // Saver's last record of the year is from November and has deferred compensation; the fifth
    // has a last name too long for its field. Tax id, SSN and zip codes are short of digits on
    // purpose, to show the zero filling.
    void SetUp() override {
        w.add("ER", {{"RNO", 1}, {"N1", "Acme O'Brien"}, {"N2", "Line two"}, {"IDT", "1"}, {"TID", "12345678"},
                     {"TPYR", "R"}, {"ADDR1", "Attn payroll"}, {"STR", kStreet30}, {"CITY", "Austin"},
                     {"ST_STATE", "TX"}, {"ZIP", "7870"}, {"ZIP4", ""}, {"STFILE_1", "TX"}, {"CNAME", "Pat"}});
        addEmployee(1, "Smith", "TX");
        addEmployee(2, "Jones", "OK");  // another taxing state
        addEmployee(3, "Newhire", "TX");
        addEmployee(4, "Saver", "TX", {{"W2_DC_Code", "5"}});
        addEmployee(5, "Lastnamethatistoolongtofit", "TX");
        pay(1, "2021-06-30", "2021", {{"YTD_FIT", "10000.00"}, {"YTD_SS", "10000.00"}});
        pay(1, "2021-12-31", "2021", {{"YTD_FIT", "20000.00"}, {"YTD_SS", "20000.00"}, {"YTD_SSWH", "1240.00"}});
        pay(1, "2022-01-15", "2022", {{"YTD_FIT", "500.00"}});
        pay(2, "2021-12-31", "2021", {{"YTD_FIT", "7000.00"}});
        pay(3, "2022-02-15", "2022", {{"YTD_FIT", "900.00"}});
        pay(4, "2021-11-30", "2021", {{"YTD_FIT", "30000.00"}, {"YTD_DC", "1200.00"}});
        pay(5, "2021-12-31", "2021", {{"YTD_FIT", "1.00"}});
    }

    // The extra values are appended, not merged, so a column already in the default list would
    // appear twice. Pass only columns that are missing from it.
    void addEmployee(int eeno, const char* last, const char* state, Values more = {}) {
        Values v{{"EENO", eeno},     {"ERNO", 1},       {"IDT", "1"},       {"TID", "012345678"},
                 {"TPYR", "R"},      {"LN", last},      {"FN", "Ann"},      {"MN", ""},
                 {"SSN", "1234567"}, {"TAXST", state},  {"STR", kStreet30}, {"CITY", "Austin"},
                 {"CTRY_CODE", "Y"}, {"DEF_COMP", "Y"}, {"ZIP", "787"}};
        v.insert(v.end(), more.begin(), more.end());
        w.add("EE", v);
    }
    void pay(int eeno, const char* date, const char* qyr, Values amounts) {
        Values v{{"EENO", eeno}, {"PDATE", date}, {"QYR", qyr}};
        v.insert(v.end(), amounts.begin(), amounts.end());
        w.add("PR", v);
    }

    // The defaults fit the rows of SetUp: employer 1, five employees, year end 2021. The employee
    // number matters for OneEmployee and stays 0 otherwise. Both paths point to the fixture's
    // workspace, so a test with its own workspace must replace both.
    ExportRequest request(ExportMode mode = ExportMode::AllEmployees, int employee = 0) const {
        ExportRequest r;
        r.databasePath = w.db();
        r.w2Folder = w.w2Folder();
        r.mode = mode;
        r.employer = 1;
        r.employee = employee;
        r.employeeCount = 5;
        r.yearEnd = QDate(2021, 12, 31);
        r.taxYear = QStringLiteral("2021");
        return r;
    }
    // Dumps both files together, since a number given out changes the counter file even where no
    // row is added.
    QStringList bothFiles() const { return dumpFile(w.vizaro()) + dumpFile(w.ids()); }
    // Returns a single value as text, so the queries join several columns with ||. A null operand
    // makes the whole joined text null, so a column left null fails the comparison as well.
    QString w2(const QString& sql) { return w.scalar(sql, w.vizaro()).toString(); }
    QString ids(const QString& sql) { return w.scalar(sql, w.ids()).toString(); }

    Workspace w;
    RecordingFrontEnd ui;
};

}  // namespace

// Five employees give four added and one skipped. One of the four has no pay record for 2021,
// which leaves three rows of amounts. The second run must find all of these rows again and update
// them.
TEST_F(W2Export, AllEmployeesOfTheEmployerAndItsStateThenTheSameAgain) {
    const ExportResult first = exportToW2(request(), ui);
    ASSERT_EQ(first.outcome, ExportOutcome::Completed) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(ui.texts(), QStringList{"End of updates - All Payroll exports/Upates are Complete!"});
    EXPECT_EQ(ui.headline, "Export of payroll to O&V W2 is complete!");
    EXPECT_EQ(first.counts.employersAdded, 1);
    EXPECT_EQ(first.counts.employeesAdded, 4);
    EXPECT_EQ(first.counts.employeesSkipped, 1);         // Jones of OK
    EXPECT_EQ(first.counts.employeesWithoutAmounts, 1);  // paid only in 2022
    EXPECT_EQ(first.counts.amountsAdded, 3);

    // Shows the normalised employer: an eight-digit tax id and a four-digit zip get a leading
    // zero, the street is cut to 22 characters, and the empty zip extension is stored as one
    // blank.
    EXPECT_EQ(w2("SELECT Pyr_Taxid || '/' || EmployerName1 || '/' || AddressLine2 || '/' || EmployerZipCode || '/' "
                 "|| EmployerZipCodeExt FROM Employers"),
              "012345678/Acme O'Brien/1234 Long Boulevard Su/07870/ ");
    // Jones is left out without using up a number, so Newhire gets 0002. The last name is cut to
    // 20 characters. The closing 110 is USAddress, DefComp and StatEmp run together.
    EXPECT_EQ(w2("SELECT group_concat(EmployerNo || ':' || EmployeeNo || ':' || LastName || ':' || SSN || ':' || "
                 "Box16AState || ':' || USAddress || DefComp || StatEmp, ',') FROM Employees"),
              "0001:0001:Smith:001234567:TX:110,0001:0002:Newhire:001234567:TX:110,"
              "0001:0003:Saver:001234567:TX:110,0001:0004:Lastnamethatistoolon:001234567:TX:110");
    // Despite its name, NextCounter holds the last number given out: 1 after the first employer, 4
    // after four employees.
    EXPECT_EQ(ids("SELECT NextCounter FROM Employers_ID"), "1");
    EXPECT_EQ(ids("SELECT NextCounter FROM Employees_ID"), "4");
    // The year-end record of Smith, the November record of Saver with its deferred compensation.
    EXPECT_EQ(w2("SELECT FedWages || '/' || SSWages || '/' || SSTax || '/' || Box13Desc1 FROM W2DOLLARS WHERE "
                 "EmployeeNo = '0001'"),
              QString::number(money("20000.00").units()) + "/" + QString::number(money("20000.00").units()) + "/" +
                  QString::number(money("1240.00").units()) + "/  ");
    // The Box13 columns take what W2Amounts calls box 12. Saver's option 5 gives the letter H
    // there, while Sec457 stays 0 and box 14 stays blank.
    EXPECT_EQ(w2("SELECT Box13Desc1 || '/' || Box13Amt1 || '/' || Sec457 || '/' || Box14Desc1 FROM W2DOLLARS WHERE "
                 "EmployeeNo = '0003'"),
              "H/" + QString::number(money("1200.00").units()) + "/0/ ");

    const QStringList once = bothFiles();
    RecordingFrontEnd again;
    const ExportResult second = exportToW2(request(), again);
    ASSERT_EQ(second.outcome, ExportOutcome::Completed);
    // Equal dumps show more than equal row counts: the second run also left the counters and every
    // stored value as they were.
    EXPECT_EQ(bothFiles(), once);
    EXPECT_EQ(second.counts.employersAdded + second.counts.employeesAdded + second.counts.amountsAdded, 0);
    EXPECT_EQ(second.counts.employersUpdated, 1);
    EXPECT_EQ(second.counts.employeesUpdated, 4);
    EXPECT_EQ(second.counts.amountsUpdated, 3);
}

// Asking for one employee bypasses the state filter that drops Jones from the full export. An
// employee number that does not exist is refused, and neither file changes.
TEST_F(W2Export, OneEmployeeOfAnotherStateIsExportedAndOnlyOnce) {
    ASSERT_EQ(exportToW2(request(ExportMode::OneEmployee, 2), ui).outcome, ExportOutcome::Completed);
    EXPECT_EQ(w2("SELECT group_concat(LastName || ':' || Box16AState) FROM Employees"), "Jones:OK");
    EXPECT_EQ(w2("SELECT FedWages FROM W2DOLLARS"), QString::number(money("7000.00").units()));
    const QStringList once = bothFiles();
    RecordingFrontEnd again;
    ASSERT_EQ(exportToW2(request(ExportMode::OneEmployee, 2), again).outcome, ExportOutcome::Completed);
    EXPECT_EQ(bothFiles(), once);

    RecordingFrontEnd missing;
    EXPECT_EQ(exportToW2(request(ExportMode::OneEmployee, 77), missing).outcome, ExportOutcome::Refused);
    EXPECT_EQ(bothFiles(), once);
}

TEST_F(W2Export, PayersAndPayeesTheW2ProgramAlreadyHoldsAreMatchedWithoutRegardToCaseOrTrailingBlanks) {
    // The stored name and payer type differ from the payroll in case and trailing blanks. Without
    // a match the export would add a second row for the same employer.
    w.add("Employers", {{"EmployerNo", 7}, {"EmployerName1", "ACME O'BRIEN  "}, {"IdType", "1"},
                        {"Pyr_Taxid", "012345678"}, {"TypePayer", "r"}},
          w.vizaro());
    w.add("Employees", {{"EmployerNo", "0007"}, {"EmployeeNo", "0031"}, {"LastName", "SMITH"}, {"FirstName", "ann "},
                        {"MiddleName", " "}, {"SSN", "001234567"}, {"Box16AState", "tx"}},
          w.vizaro());
    // The counters are set to the numbers already held, 7 and 31, so that new numbers follow them.
    w.exec("UPDATE Employers_ID SET NextCounter = 7", w.ids());
    w.exec("UPDATE Employees_ID SET NextCounter = 31", w.ids());
    const ExportResult r = exportToW2(request(), ui);
    ASSERT_EQ(r.outcome, ExportOutcome::Completed);
    EXPECT_EQ(r.w2EmployerNo, 7);
    EXPECT_EQ(r.counts.employersAdded, 0);
    EXPECT_EQ(r.counts.employeesUpdated, 1);
    EXPECT_EQ(w2("SELECT count(*) FROM Employers"), "1");
    EXPECT_EQ(w2("SELECT AddressLine2 FROM Employers"), "1234 Long Boulevard Su");
    // Smith keeps 0031, and the three new employees get 0032 to 0034.
    EXPECT_EQ(w2("SELECT min(EmployeeNo) || '-' || max(EmployeeNo) FROM Employees"), "0031-0034");
}

TEST_F(W2Export, ATakenW2NumberIsPassedOverAndTheLastOneIsRefusedBeforeItsRow) {
    // Number 1 is taken by a row the counter file knows nothing of. The export must step over it,
    // give out 2 and store 2 in the counter.
    w.add("Employers", {{"EmployerNo", 1}, {"EmployerName1", "Someone else"}}, w.vizaro());
    ASSERT_EQ(exportToW2(request(ExportMode::OneEmployee, 1), ui).outcome, ExportOutcome::Completed);
    EXPECT_EQ(w2("SELECT EmployerNo FROM Employers WHERE EmployerName1 = 'Acme O''Brien'"), "2");
    EXPECT_EQ(ids("SELECT NextCounter FROM Employers_ID"), "2");

    // Another employer identity with every number given out.
    w.exec("UPDATE ER SET TID = '999999999'");
    // The changed tax id makes the employer a new one, which needs a number of its own. With 9999
    // given out there is none left, and the refusal has to come before any write, the counter
    // included.
    w.exec("UPDATE Employers_ID SET NextCounter = 9999", w.ids());
    const QStringList before = bothFiles();
    RecordingFrontEnd full;
    EXPECT_EQ(exportToW2(request(ExportMode::OneEmployee, 1), full).outcome, ExportOutcome::Refused);
    EXPECT_EQ(full.texts(), QStringList{" The O&V W2 employer numbers are used up (9999). "});
    EXPECT_EQ(full.boxes[0].caption, "Export payroll to O&V W2 ");
    EXPECT_EQ(bothFiles(), before);

    // Employees alike: the employee is left out, the rest is written.
    w.exec("UPDATE ER SET TID = '12345678'");
    // With the old tax id back, the employer matches its earlier row and needs no number, so the
    // run gets as far as the employees.
    w.exec("UPDATE Employees_ID SET NextCounter = 9999", w.ids());
    RecordingFrontEnd employees;
    const ExportResult r = exportToW2(request(), employees);
    ASSERT_EQ(r.outcome, ExportOutcome::Completed);
    // Three employees are refused, yet the message appears once, followed by the usual closing
    // message.
    EXPECT_EQ(employees.texts(), (QStringList{" The O&V W2 employee numbers are used up (9999). ",
                                              "End of updates - All Payroll exports/Upates are Complete!"}));
    EXPECT_EQ(r.counts.employeesRefused, 3);  // Smith was exported before
    EXPECT_EQ(r.counts.employeesUpdated, 1);
}

TEST_F(W2Export, AFullBox14IsReportedAndTheOtherAmountsWritten) {
    w.exec("UPDATE EE SET SDI_WHFLG = 'Y', SUI_WHFLG = 'Y', SX1_WHFLG = 'Y', W2_SDI_Code = '1', W2_SUI_Code = '1', "
           "W2_SX1_Code = '1', W2_DC_Code = '7', EEOT_NAME = 'FLI' WHERE EENO = 1");
    // The amounts are written as stored units, bypassing Money, so the 30000 of the third tax must
    // come back unchanged in Box14Amt3.
    w.exec(QStringLiteral("UPDATE PR SET YTD_SDIWH = 10000, YTD_SUIWH = 20000, YTD_SX1WH = 30000, YTD_DC = %1 "
                          "WHERE EENO = 1")
               .arg(money("500.00").units()));
    ASSERT_EQ(exportToW2(request(ExportMode::OneEmployee, 1), ui).outcome, ExportOutcome::Completed);
    // The warning comes first and the closing message second. The size is asserted because the
    // next lines index into the list.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, " Box 14 of Smith is full: Deferred Comp was not exported. ");
    EXPECT_EQ(ui.boxes[0].caption, "Export payroll to O&V W2 ");
    EXPECT_EQ(w2("SELECT Box14Desc1 || ',' || Box14Desc2 || ',' || Box14Desc3 || ',' || Box14Amt3 FROM W2DOLLARS"),
              "SDI WH,SUI WH,FLI,30000");
}

// Each case damages one file or table and expects its own single message. A file that cannot be
// opened is reported differently from one that opens but lacks a table.
TEST_F(W2Export, FilesThatCannotBeOpenedStopTheExportBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(Workspace&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"no counter file", [](Workspace& w) { QFile::remove(w.ids()); },
         " The O&V W2 database cannot be opened. Please verify the path. "},
        {"counter file of another kind",
         [](Workspace& w) {
             // Opening for writing empties the file first, and the text is on disk once f goes out
             // of scope at the end of the lambda, before the export runs.
             QFile f(w.ids());
             f.open(QIODevice::WriteOnly);
             f.write("not a database at all");
         },
         " The O&V W2 database cannot be opened. Please verify the path. "},
        {"counter table missing", [](Workspace& w) { w.exec("DROP TABLE Employees_ID", w.ids()); },
         " The O&V W2 database path was okay but the files can't be opened. "},
        {"no W-2 database", [](Workspace& w) { QFile::remove(w.vizaro()); },
         " The O&V W2 Payer database cannot be opened. Please verify the path. "},
        {"payee table missing", [](Workspace& w) { w.exec("DROP TABLE Employees", w.vizaro()); },
         " The O&V W2 payer database path was okay but the files can't be opened. "},
        {"detail table missing", [](Workspace& w) { w.exec("DROP TABLE W2DOLLARS", w.vizaro()); },
         " The O&V W2 detail database path was okay but the files can't be opened. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new workspace for each case keeps one damage from hiding the next.
        Workspace fresh;
        fresh.add("ER", {{"RNO", 1}, {"N1", "Acme"}, {"TID", "123456789"}, {"STFILE_1", "TX"}});
        c.damage(fresh);
        // Taken after the damage, so the later comparison also catches an export that creates the
        // removed file again.
        const auto before = folderState(fresh.w2Folder());
        RecordingFrontEnd front;
        ExportRequest r = request();
        r.databasePath = fresh.db();
        r.w2Folder = fresh.w2Folder();
        EXPECT_EQ(exportToW2(r, front).outcome, ExportOutcome::Refused);
        EXPECT_EQ(front.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(folderState(fresh.w2Folder()), before);
    }
    RecordingFrontEnd none;
    ExportRequest r = request();
    // Here the files are intact and the employer is what is missing, as SetUp adds just employer
    // 1.
    r.employer = 9;
    EXPECT_EQ(exportToW2(r, none).outcome, ExportOutcome::Refused);
    EXPECT_EQ(none.texts(), QStringList{" Employer not found "});
}

TEST_F(W2Export, TheSearchAsksFindsThroughTheDialogAndNamesADesktopDatabase) {
    const DatabaseSearch search = w2Search();
    {
        RecordingFrontEnd front;
        // Answers no to the question whether to export now, which ends the search as Declined
        // although the database was found.
        front.answers = {false};
        EXPECT_EQ(findDatabase(search, w.vizaro(), front).outcome, SearchOutcome::Declined);
        ASSERT_EQ(front.boxes.size(), 1u);
        EXPECT_EQ(front.boxes[0].text, "The O&V W2 database was found. Do you want to Export now? ");
        EXPECT_EQ(front.boxes[0].caption, "OVAFT Export to O&V W2");
        EXPECT_EQ(front.boxes[0].style, MsgStyle::YesNo + MsgStyle::Question);
    }
    {
        RecordingFrontEnd front;
        front.dialog = true;
        front.chosen = {w.vizaro()};
        // The search starts at the default path, where no database is expected on the machine
        // running the test. It reports that, then takes the path chosen in the dialog and shows it
        // in the path field.
        const SearchResult r = findDatabase(search, QString::fromLatin1(kDefaultW2Path), front);
        EXPECT_EQ(r.outcome, SearchOutcome::Found);
        EXPECT_EQ(r.path, w.vizaro());
        EXPECT_EQ(front.pathText, w.vizaro());
        EXPECT_EQ(front.texts(), (QStringList{"The O&V W2 database was not found at this location. Please retry.",
                                             "The O&V W2 Database was found. Do you want to Export now?  "}));
        EXPECT_EQ(front.boxes[1].caption, "");
    }
    {
        // A file of the desktop engine is named; nothing is created where the user pointed.
        const QString desktop = w.path("old/vizaro.mdb");
        // Opening a file for writing does not create its folder, so the folder has to exist first.
        QDir().mkpath(w.path("old"));
        QFile f(desktop);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length of 20 is given because the header contains zero bytes, at which a plain C
        // string would end. The zeros after it make the file longer than its header.
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
        f.close();
        RecordingFrontEnd front;
        front.dialog = true;
        front.chosen = {w.path("old/missing/vizaro.mdb")};
        EXPECT_EQ(findDatabase(search, desktop, front).outcome, SearchOutcome::NotFound);
        EXPECT_EQ(front.texts(), (QStringList{"This file is a desktop database of another engine, which this program "
                                             "cannot read or write. ",
                                             "The O&V W2 database was not found at this location. Please retry."}));
        EXPECT_EQ(front.boxes[0].caption, "OVAFT Export to O&V W2");
        EXPECT_FALSE(QFileInfo::exists(w.path("old/missing/vizaro.mdb")));
        // The listing would also reveal a folder named missing, or a side file left next to the
        // database by the attempt to open it.
        EXPECT_EQ(QDir(w.path("old")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"vizaro.mdb"});
    }
    // Testing a path that does not exist must answer no and leave neither a file nor a folder
    // behind.
    EXPECT_FALSE(w2DatabaseOpens(w.path("nowhere/vizaro.mdb")));
    EXPECT_FALSE(QFileInfo::exists(w.path("nowhere")));
}
