// Employer and employee imports, and the export they round-trip through.
#include "interchange/csv/csvexport.h"
#include "data/newrecorddefaults.h"
#include "testdb.h"
#include "windows/employers/newemployer.h"

using namespace ovaft;
using namespace ovaft::testing;
using csv::ImportKind;

namespace {

// The cells vary on purpose: header names in mixed case, a tax ID and a phone number with
// punctuation, a flag in lower case, a rate with seven decimals, and blank cells that leave the
// default in place.
const QString kEmployers = QStringLiteral(
    "n1,Tid,STR,CITY,ST_STATE,ZIP,STFILE_1,STIDNO,OT_NAME,ER_SUI_FLG,ER_SUI_PCT,ER_SUI_UPL,EE_SDI_FLG,ER_SDI_FLG,EE_SDI_PCT,"
    "CPHONE,ER_FX1_FLG\n"
    "Lone Star Supply,12-3456789,1 Main St,Austin,TX,78701,TX,TX-55,,Y,0.027,9000,,,,(512) 555-0142,y\n"
    "Golden Gate Cafe,987654321,2 Bay Rd,Oakland,CA,94601,CA,CA-77,ETT,Y,0.034,7000,Y,Y,0.0123456,,\n");

// Turns the errors into comparable tuples of line, column and message. Their order is kept, so the
// tests below also fix the order in which problems are reported.
std::vector<std::tuple<int, std::string, std::string>> issuesOf(const csv::ImportReport& r) {
    std::vector<std::tuple<int, std::string, std::string>> out;
    for (const csv::ImportIssue& e : r.errors) out.emplace_back(e.line, e.column.toStdString(), e.message.toStdString());
    return out;
}

// Loads nothing beforehand: each test brings its own employers and can therefore count on numbers
// starting at 1.
class RecordImportTest : public CliDatabaseTest {};

}  // namespace

TEST_F(RecordImportTest, NewEmployersGetTheWindowDefaultsAndNumbersInFileOrder) {
    const csv::ImportReport r = import(ImportKind::Employers, kEmployers);
    ASSERT_TRUE(r.ok()) << csv::issueText(r.errors.front()).toStdString();
    EXPECT_EQ(r.rowsStored, 2);
    EXPECT_EQ(r.summary(), "employers: 2 of 2 rows stored");
    // The counter holds the last number given out, so two employers leave it at 2.
    EXPECT_EQ(db->scalar("SELECT NextRNO FROM NextID").toInt(), 2);

    const data::Row tx = row("ER", "RNO = 1");
    EXPECT_EQ(tx.text("N1"), "Lone Star Supply");
    // The file has 12-3456789; the hyphen is dropped before storing.
    EXPECT_EQ(tx.text("TID"), "123456789");
    EXPECT_EQ(tx.text("TPYR"), "R");
    EXPECT_EQ(tx.text("IDT"), "1");
    EXPECT_EQ(tx.text("US_ADDRESS"), "Y");
    EXPECT_EQ(tx.text("EE_FUT_FLG"), "Y");
    // ER_SUI_FLG is Y because the file says so; the other flags in this list are not in the file
    // and come from the defaults.
    for (const char* on : {"ER_FUT_FLG", "ER_SST_FLG", "ER_MED_FLG", "EE_FIT_FLG", "EE_SST_FLG", "EE_MED_FLG", "ER_SUI_FLG"})
        EXPECT_EQ(tx.text(on), "Y") << on;
    // ER_SDI_FLG and EE_SDI_FLG are columns of the file, but blank for this employer. A blank cell
    // leaves the default N and is not an error.
    for (const char* off : {"ER_SDI_FLG", "ER_SX1_FLG", "ER_SIT_FLG", "ER_LO1_FLG", "ER_LO2_FLG", "EE_SIT_FLG",
                            "EE_SDI_FLG", "EE_SUI_FLG", "EE_SX1_FLG", "EE_LO1_FLG", "EE_LO2_FLG"})
        EXPECT_EQ(tx.text(off), "N") << off;
    // The federal rates and wage bases are compared with the tax values the fixture hands to the
    // import, not with figures written here, so new values need no change in these lines.
    EXPECT_EQ(tx.rate("ER_FUT_PCT"), values.futaRate);
    EXPECT_EQ(tx.money("ER_FUT_UPL"), values.futaWageBase);
    EXPECT_EQ(tx.rate("ER_SST_PCT"), values.employerSocialSecurityRate);
    EXPECT_EQ(tx.money("ER_SST_UPL"), values.socialSecurityWageBase);
    EXPECT_EQ(tx.rate("ER_MED_PCT"), values.medicareRate);
    EXPECT_EQ(tx.rate("EE_SST_PCT"), values.employeeSocialSecurityRate);
    EXPECT_EQ(tx.money("EE_SST_UPL"), values.socialSecurityWageBase);
    EXPECT_EQ(tx.rate("EE_MED_PCT"), values.medicareRate);
    // A rate or limit given in the file is stored as given, next to defaults in the columns the
    // file does not name.
    EXPECT_EQ(tx.rate("ER_SUI_PCT"), rate("0.027"));
    EXPECT_EQ(tx.money("ER_SUI_UPL"), money("9000"));
    EXPECT_EQ(tx.rate("EE_SIT_PCT"), Rate());
    EXPECT_EQ(tx.text("CPHONE"), "5125550142");
    EXPECT_EQ(tx.text("ER_FX1_FLG"), "Y");  // a one-character Y/N text column, read like a flag

    const data::Row ca = row("ER", "RNO = 2");
    EXPECT_EQ(ca.text("STFILE_1"), "CA");
    EXPECT_EQ(ca.text("EE_SDI_FLG"), "Y");
}

TEST_F(RecordImportTest, OneBadEmployerStoresNothingAndEveryBadRowIsNamed) {
    const csv::ImportReport r = import(ImportKind::Employers, QStringLiteral(
        "N1,TID,STR,ST_STATE,ZIP,STFILE_1,TPYR,ER_SST_PCT,ER_FUT_FLG\n"
        "Good One,111111111,1 A St,TX,,TX,,,\n"
        ",222222222,1 A St,TX,,TX,,,\n"
        "Long Id,1234567890,1 A St,TX,,TX,,,\n"
        "Zero Id,00-0000000,1 A St,TX,,TX,,,\n"
        "No Street,333333333,,TX,,TX,,,\n"
        "Bad Zip,444444444,1 A St,TX,7870,TX,,,\n"
        "Bad States,555555555,1 A St,XX,,ZZ,,,\n"
        "Bad Kind,666666666,1 A St,TX,,TX,Q,6.2,maybe\n"
        "Good Two,777777777,1 A St,TX,,TX,a,,n\n"));
    EXPECT_EQ(r.rowsStored, 0);
    EXPECT_EQ(r.rowsInFile, 9);
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(r), (std::vector<T>{
                               {3, "N1", "Name must not be blank"},
                               {4, "TID", "Tax Id has more then 9 digits"},
                               {5, "TID", "Tax Id cannot be zero"},
                               {6, "STR", "Street must not be blank - this field is required for W2s "},
                               {7, "ZIP", "ZIP must contain five digits"},
                               {8, "ST_STATE", "State code not valid"},
                               {8, "STFILE_1", "Code entered for Tax State not valid"},
                               {9, "ER_SST_PCT", "a rate is a decimal fraction: 0.062 for 6.2 %"},
                               {9, "ER_FUT_FLG", "must be Y or N"},
                               {9, "TPYR", "Select Type of Employer (R, A or H)"},
                           }));
    EXPECT_EQ(count("ER"), 0);
    // Numbers are not used up by a refused file, so the next good import starts at 1.
    EXPECT_EQ(db->scalar("SELECT NextRNO FROM NextID").toInt(), 0);
}

TEST_F(RecordImportTest, SameTaxIdIsRefusedOnlyInTheSameTaxingState) {
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1\nFirst,123456789,1 A St,NY,NY\n");
    const csv::ImportReport again = import(ImportKind::Employers,
        "N1,TID,STR,ST_STATE,STFILE_1\nElsewhere,123456789,1 A St,NY,CA\nTwin,123456789,1 A St,NY,NY\n");
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(again),
              (std::vector<T>{{3, "TID", "Employer already on file with same Tax ID and Taxing State."}}));
    // Within one file the first of two alike is on file when the second comes.
    EXPECT_EQ(issuesOf(import(ImportKind::Employers,
                              "N1,TID,STR,ST_STATE,STFILE_1\nA,555555555,1 A St,NY,CA\nB,555555555,1 A St,NY,CA\n")),
              (std::vector<T>{{3, "TID", "Employer already on file with same Tax ID and Taxing State."}}));
    // This is the row that passed its check above but went down with the rest of its file. Had it
    // been stored then, it would now be refused as a duplicate.
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1\nElsewhere,123456789,1 A St,NY,CA\n");
    EXPECT_EQ(count("ER"), 2);
}

// The import and the new-employer window check with one set of rules: each
// finds the other's employers, however the tax ID was typed, and a blank
// address state passes both.
TEST_F(RecordImportTest, TheWindowAndTheImportShareTheNewEmployerRules) {
    employers::NewEmployerForm form = employers::newEmployerForm(values);
    form.general["N1"] = "Window Co";
    form.general["TID"] = "12-345678";  // eight digits: stored blank-padded
    form.general["STR"] = "1 A St";
    form.general["STFILE_1"] = "TX";
    ASSERT_EQ(employers::checkNewEmployer(*db, form), std::nullopt);
    // Stores the window's employer as number 1. The imports that follow have to recognise it.
    ASSERT_EQ(employers::addEmployer(*db, db->allocateKey(data::KeyCounter::Employer), form).result,
              employers::AddOutcome::Result::Added);

    using T = std::tuple<int, std::string, std::string>;
    // The window was given 12-345678 and the file 12345678, and the state is typed in lower case.
    // Both sides are brought to the same stored form before they are compared, otherwise the twin
    // would slip through.
    EXPECT_EQ(issuesOf(import(ImportKind::Employers, "N1,TID,STR,STFILE_1\nTwin,12345678,1 A St,tx\n")),
              (std::vector<T>{{2, "TID", "Employer already on file with same Tax ID and Taxing State."}}));

    load(ImportKind::Employers, "N1,TID,STR,STFILE_1\nFile Co,98-765432,1 B St,CA\n");
    // The expected text is made from the window's own stored tax ID by swapping the digits. That
    // way the two must agree in their padding too, without its width being spelled out here.
    EXPECT_EQ(row("ER", "RNO = 2").text("TID"), row("ER", "RNO = 1").text("TID").replace("12345678", "98765432"));
    form.general["TID"] = "98765432";
    form.general["STFILE_1"] = "CA";
    // The other direction: the window finds the employer that came from the file, typed here
    // without its hyphen.
    EXPECT_EQ(employers::checkNewEmployer(*db, form), employers::Msg::AddDuplicate);

    // Both report the same problems, the window the first of them.
    employers::NewEmployerFields fields;
    // The street stays blank on purpose and gives one of the four problems. The address state
    // stays blank as well and must give none.
    fields.name = "Checked";
    fields.taxId = "0";
    fields.zip = "7870";
    fields.taxingState = "XX";
    fields.usAddress = "Y";
    const std::vector<employers::NewEmployerProblem> problems = employers::newEmployerProblems(*db, fields);
    // The order of the list matters, as the window shows just the first entry; here that is the
    // tax ID.
    EXPECT_EQ(problems, (std::vector<employers::NewEmployerProblem>{{"TID", employers::Msg::TaxIdZero},
                                                                    {"STR", employers::Msg::StreetBlank},
                                                                    {"ZIP", employers::Msg::ZipNotFiveDigits},
                                                                    {"STFILE_1", employers::Msg::TaxStateNotValid}}));
    // The same four faults in a file give the same columns in the same order, now with their
    // message texts and the line number.
    EXPECT_EQ(issuesOf(import(ImportKind::Employers, "N1,TID,ZIP,STFILE_1\nChecked,0,7870,XX\n")),
              (std::vector<T>{{2, "TID", "Tax Id cannot be zero"},
                              {2, "STR", "Street must not be blank - this field is required for W2s "},
                              {2, "ZIP", "ZIP must contain five digits"},
                              {2, "STFILE_1", "Code entered for Tax State not valid"}}));
    EXPECT_EQ(count("ER"), 2);
}

TEST_F(RecordImportTest, HeaderProblemsAreReportedOnLineOne) {
    using T = std::tuple<int, std::string, std::string>;
    // The data row is not looked at once the header has an error. The repeated column is written
    // n1 but found to be N1, as names are matched without regard to case.
    EXPECT_EQ(issuesOf(import(ImportKind::Employers, "N1,RNO,NOSUCH,n1\nx,1,2,3\n")),
              (std::vector<T>{
                  {1, "RNO", "employer numbers are given out by the program; leave this column out"},
                  {1, "NOSUCH", "table ER has no column of this name"},
                  {1, "N1", "the column is named twice"},
              }));
    // A column that must not be there is reported before one that is missing, and both are
    // reported at once.
    EXPECT_EQ(issuesOf(import(ImportKind::Employees, "LN,TID\nDoe,1\n")),
              (std::vector<T>{{1, "TID", "this column comes from the employer (ERNO); leave it out"},
                              {1, "ERNO", "the file must have this column"}}));
    // An unknown name ahead of the others, and a file separated by semicolons
    // (one unknown name holding them all), are reported, not read past.
    EXPECT_EQ(issuesOf(import(ImportKind::Employees, "NOSUCH,LN,NOSUCH2\n1,Doe,2\n")),
              (std::vector<T>{{1, "NOSUCH", "table EE has no column of this name"},
                              {1, "NOSUCH2", "table EE has no column of this name"},
                              {1, "ERNO", "the file must have this column"}}));
    EXPECT_EQ(issuesOf(import(ImportKind::Employees, "ERNO;LN;SSN\n1;Doe;123456789\n")),
              (std::vector<T>{{1, "ERNO;LN;SSN",
                               "table EE has no column of this name (the fields of a line must be separated by "
                               "commas, not by semicolons or tabs)"},
                              {1, "ERNO", "the file must have this column"}}));
    EXPECT_EQ(count("EE"), 0);
    // The column is left empty because the fault lies in the row as a whole: with too few fields
    // it is not known which one is missing.
    EXPECT_EQ(issuesOf(import(ImportKind::Employers, "N1,TID\nonly one field\n")),
              (std::vector<T>{{2, "", "the row has 1 fields; the header names 2 columns"}}));
}

TEST_F(RecordImportTest, NewEmployeesStartFromTheirEmployersDefaults) {
    load(ImportKind::Employers, kEmployers);
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1,ER_FUT_FLG,ER_FUT_PCT,ER_FUT_UPL\n"
                                "No Futa,999999999,1 A St,TX,TX,N,0.008,8000\n");
    // Employees are listed for employers 2, 1 and 3, so an employee's number differs from the
    // employer's in the first two rows. A default taken from the wrong employer would then show.
    const csv::ImportReport r = import(ImportKind::Employees, QStringLiteral(
        "ERNO,LN,FN,SSN\n"
        "2,Garcia,Maria,123-45-6789\n"
        "1,Smith,John,987654321\n"
        "3,Jones,Al,111223333\n"));
    ASSERT_TRUE(r.ok()) << csv::issueText(r.errors.front()).toStdString();
    EXPECT_EQ(db->scalar("SELECT NextENo FROM NextID").toInt(), 3);

    const data::Row ca = row("EE", "EENO = 1");
    // The first line of the file names employer 2, so employee 1 is the Californian one; the
    // values below down to the FUTA limit are checked against that employer.
    EXPECT_EQ(ca.integer("ERNO"), 2);
    EXPECT_EQ(ca.text("SSN"), "123456789");
    // The file gives no tax ID, kind of employer or taxing state for an employee; these are copied
    // from the employer's record.
    EXPECT_EQ(ca.text("TID"), "987654321");
    EXPECT_EQ(ca.text("IDT"), "1");
    EXPECT_EQ(ca.text("TPYR"), "R");
    EXPECT_EQ(ca.text("TAXST"), "CA");
    EXPECT_EQ(ca.text("STFILE_1"), "CA");
    EXPECT_EQ(ca.text("STIDNO1"), "CA-77");
    // Without dates in the file an employee gets these two fixed ones, which the export later
    // shows like any other date.
    EXPECT_EQ(ca.date("DOH"), QDate(1940, 1, 1));
    EXPECT_EQ(ca.date("SEPDATE"), QDate(2039, 12, 31));
    // The date comes from the options and not from the clock, so the result does not depend on the
    // day the test runs.
    EXPECT_EQ(ca.date("DTLMT"), options.today);
    EXPECT_EQ(ca.text("HSE_EMP"), "N");
    EXPECT_EQ(ca.text("CTRY_CODE"), "Y");
    EXPECT_EQ(ca.text("EEOT_NAME"), "ETT");
    // SDI is on for both sides because the employer's row has both SDI flags at Y.
    for (const char* on : {"FUT_FLG", "FUT_WHFLG", "FIT_FLG", "FIT_WHFLG", "SST_FLG", "SST_WHFLG", "MED_FLG", "MED_WHFLG",
                           "SDI_FLG", "SDI_WHFLG", "SUI_FLG"})
        EXPECT_EQ(ca.text(on), "Y") << on;
    // SUI_WHFLG is N although SUI_FLG is Y: the employer pays this tax, but its EE_SUI_FLG was
    // left at the default N, so nothing is withheld from the employee.
    for (const char* off : {"SUI_WHFLG", "SIT_FLG", "SIT_WHFLG", "SX1_FLG", "LO1_FLG", "LO2_WHFLG", "TIPS_FLAG",
                            "SDIEXMV_FLAG"})
        EXPECT_EQ(ca.text(off), "N") << off;
    EXPECT_EQ(ca.rate("SST_PCT"), rate("0.062"));
    EXPECT_EQ(ca.money("SST_UPL"), money("142800"));
    EXPECT_EQ(ca.rate("MED_PCT"), rate("0.0145"));
    // Shown by the employer window with 5 decimals (0.0123456 read as
    // 0.012345, rounded half up): that is the rate a new employee gets.
    EXPECT_EQ(ca.rate("SDI_PCT"), rate("0.01235"));
    EXPECT_EQ(ca.rate("FUT_PCT"), rate("0.006"));
    EXPECT_EQ(ca.money("FUT_UPL"), money("7000"));

    // An employer without disability insurance gives no disability settings.
    const data::Row tx = row("EE", "EENO = 2");
    EXPECT_EQ(tx.text("SDI_FLG"), "N");
    EXPECT_EQ(tx.text("SDI_WHFLG"), "N");
    // A default-constructed Rate or Money is zero; the settings are stored as zero and not taken
    // from tax values of the state.
    EXPECT_EQ(tx.rate("SDI_PCT"), Rate());
    EXPECT_EQ(tx.money("SDI_UPL"), Money());
    EXPECT_EQ(tx.text("SUI_FLG"), "Y");
    EXPECT_EQ(tx.text("SUI_WHFLG"), "N");
    // Null and "N" are different results here: the employee with disability insurance has N in
    // this column, the one without has nothing stored at all. The raw value is read to tell the
    // two apart.
    EXPECT_TRUE(tx.raw("SDIEXMV_FLAG").isNull());

    // The FUTA rate and base are the employer's even without FUTA.
    const data::Row noFuta = row("EE", "EENO = 3");
    EXPECT_EQ(noFuta.text("FUT_FLG"), "N");
    EXPECT_EQ(noFuta.rate("FUT_PCT"), rate("0.008"));
    EXPECT_EQ(noFuta.money("FUT_UPL"), money("8000"));

    // What the import stored is what the defaults builder gives for that employer.
    const data::RowValues expected = records::newEmployeeDefaults(row("ER", "RNO = 2"), options.today);
    for (const auto& [column, value] : expected.values()) {
        // These three came from the file, so the defaults cannot match them.
        if (column == "LN" || column == "FN" || column == "SSN") continue;
        EXPECT_EQ(ca.raw(column), value) << column.toStdString();
    }
}

TEST_F(RecordImportTest, EmployeeChecksOfTheWindowRefuseTheWholeFile) {
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1,ER_SST_FLG\n"
                                "Jersey Works,123456789,1 A St,NJ,NJ,N\n");
    const csv::ImportReport r = import(ImportKind::Employees, QStringLiteral(
        "ERNO,LN,SSN,ZIP,SEX,DOH,SEPDATE,CTRY_CODE,FSTATE,SST_FLG\n"
        "1,Good,111111111,07001,f,01/04/21,,,,\n"
        "1,,111111112,,M,,,,,\n"
        "1,Short Ssn,12345678,,M,,,,,\n"
        "1,Zip,111111113,0700,M,,,,,\n"
        "1,No Gender,111111114,,,,,,,\n"
        "1,Bad Hire,111111115,,M,13/01/21,,,,\n"
        "1,Early Leave,111111116,,M,06/01/21,05/31/21,,,\n"
        "1,Abroad,111111117,,M,,,N,,\n"
        "1,Subject,111111118,,M,,,,,Y\n"
        "9,Nobody,111111119,,M,,,,,\n"));
    using T = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(issuesOf(r), (std::vector<T>{
                               {3, "LN", "Name must not be blank"},
                               {4, "SSN", "Social Security Number must contain nine digits"},
                               {5, "ZIP", "ZIP must contain five digits"},
                               {6, "SEX", "Please specify gender."},
                               {7, "DOH", "Date of hire not valid. Format is mm/dd/yy."},
                               {8, "SEPDATE", "Separation date cannot precede date of hire."},
                               {9, "FSTATE", "Foreign State/Provence Name must not be blank"},
                               {9, "FZIP", "Foreign Postal Code must not be blank"},
                               {10, "SST_FLG", "the employer does not remit this tax (ER_SST_FLG is N)"},
                               {11, "ERNO", " Employer not found "},
                           }));
    EXPECT_EQ(count("EE"), 0);
    EXPECT_EQ(db->scalar("SELECT NextENo FROM NextID").toInt(), 0);

    // The good row alone goes in, with the gender and date it gave.
    load(ImportKind::Employees, "ERNO,LN,SSN,SEX,DOH\n1,Good,111111111,f,01/04/21\n");
    // Number 1 is still free, because the refused file took none.
    const data::Row good = row("EE", "EENO = 1");
    EXPECT_EQ(good.text("SEX"), "F");
    EXPECT_EQ(good.date("DOH"), QDate(2021, 1, 4));
}

TEST_F(RecordImportTest, SameSsnUnderOneEmployerNeedsConsent) {
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1\nA,111111111,1 A St,TX,TX\nB,222222222,1 B St,TX,TX\n");
    // The same number under two different employers is no duplicate, so both rows go in without
    // consent.
    load(ImportKind::Employees, "ERNO,LN,SSN\n1,Doe,123456789\n2,Doe,123456789\n");
    const csv::ImportReport again = import(ImportKind::Employees, "ERNO,LN,SSN\n1,Doe,123456789\n");
    ASSERT_EQ(again.errors.size(), 1u);
    EXPECT_EQ(again.errors[0].column, "SSN");
    // Just the start of the message is fixed, as more text may follow it.
    EXPECT_TRUE(again.errors[0].message.startsWith("An employee with this Social Security Number already exists! "));
    options.allowDuplicateSsn = true;
    load(ImportKind::Employees, "ERNO,LN,SSN\n1,Doe,123456789\n");
    // Two from the first file and one by consent; the refused row is not among them.
    EXPECT_EQ(count("EE"), 3);
}

TEST_F(RecordImportTest, QuotesCommasAndUtf8RoundTripThroughExport) {
    load(ImportKind::Employers, "N1,TID,STR,ST_STATE,STFILE_1\n\"Smith, Jones & \"\"Partners\"\"\",111111111,1 A St,TX,TX\n");
    const QStringList lastNames = {"O'Brien, Jr.", "Say \"Hi\"", QString::fromUtf8("Ñúñez-Ødegård"),
                                   QString::fromUtf8("山田")};
    QString csv = "ERNO,LN,FN,STR,SSN\n";
    for (int i = 0; i < lastNames.size(); ++i) {
        // Each employee gets a different nine-digit number, 100000001 onwards, because a repeated
        // one under the same employer would have the file refused.
        csv += csv::csvLine({"1", lastNames[i], QString::fromUtf8("Zoë"), "Apt 4, \"Rear\"  Building B",
                             QString::number(100000001 + i)});
    }
    load(ImportKind::Employees, csv);

    QString out;
    QTextStream stream(&out);
    // The table name may be given in lower case, and the returned count is of the rows, without
    // the header.
    EXPECT_EQ(csv::exportTable(*db, "ee", {}, stream), 4);
    stream.flush();
    const csv::CsvContent back = csv::parseCsv(out.toUtf8());
    ASSERT_FALSE(back.error.has_value());
    ASSERT_EQ(back.records.size(), 5u);
    const QStringList header = back.records[0].fields;
    // Finds a cell by its column name, so the test does not depend on the order of the columns.
    // The name has to exist in the header: indexOf() gives -1 otherwise, which is not a valid
    // position.
    const auto at = [&](const csv::CsvRecord& r, const char* c) { return r.fields.at(header.indexOf(c)); };
    for (int i = 0; i < lastNames.size(); ++i) {
        SCOPED_TRACE(i);
        // Record 0 is the header, so employee i + 1 is in record i + 1.
        const csv::CsvRecord& r = back.records[static_cast<size_t>(i) + 1];
        EXPECT_EQ(at(r, "LN"), lastNames[i]);
        EXPECT_EQ(at(r, "FN"), QString::fromUtf8("Zoë"));
        EXPECT_EQ(at(r, "STR"), "Apt 4, \"Rear\"  Building B");
        EXPECT_EQ(at(r, "EENO"), QString::number(i + 1));
    }

    QString er;
    QTextStream erStream(&er);
    csv::exportTable(*db, "ER", {}, erStream);
    erStream.flush();
    EXPECT_EQ(csv::parseCsv(er.toUtf8()).records.at(1).fields.at(1), "Smith, Jones & \"Partners\"");

    // A quoted line break or tab cannot go into a one-line text column; the
    // record after the two-line one is still named by its own line.
    const csv::ImportReport broken = import(ImportKind::Employees, "ERNO,LN,SSN,STR\n"
                                                                   "1,Doe,200000001,\"1 A St\nSuite 2\"\n"
                                                                   "1,\"Tab\tName\",200000002,1 B St\n");
    using T = std::tuple<int, std::string, std::string>;
    const std::string why = "a line break, tab or other control character cannot be stored in a text column";
    EXPECT_EQ(issuesOf(broken), (std::vector<T>{{2, "STR", why}, {4, "LN", why}}));
    EXPECT_EQ(count("EE"), 4);
    // A text longer than its column is cut, and the import says so.
    const csv::ImportReport cut = import(ImportKind::Employees, "ERNO,LN,SSN\n1,Abcdefghijklmnopqrstuvwxyz,200000003\n");
    // Cutting a text is a warning and not an error, so the row is stored: 26 letters go in, 25 are
    // kept and the z is lost.
    ASSERT_TRUE(cut.ok());
    ASSERT_EQ(cut.warnings.size(), 1u);
    EXPECT_EQ(cut.warnings[0].line, 2);
    EXPECT_EQ(cut.warnings[0].column, "LN");
    // Number 5 follows directly on the four employees stored before, as the refused file in
    // between used none.
    EXPECT_EQ(row("EE", "EENO = 5").text("LN"), "Abcdefghijklmnopqrstuvwxy");
}

TEST_F(RecordImportTest, ExportFormatsAndFilters) {
    load(ImportKind::Employers, kEmployers);
    load(ImportKind::Employees, "ERNO,LN,SSN,DOH\n1,Tex,111111111,03/15/2021\n2,Cal,222222222,\n2,Cal2,333333333,\n");
    // Exports with the given filter and reads the text back, so a result always starts with the
    // header: a size of 2 means one row.
    const auto exported = [&](const QString& table, csv::ExportFilter f) {
        QString out;
        QTextStream s(&out);
        csv::exportTable(*db, table, f, s);
        s.flush();
        return csv::parseCsv(out.toUtf8()).records;
    };
    // A filter field that is not named stays unset and does not restrict the rows.
    const auto er = exported("ER", {.employer = 1});
    ASSERT_EQ(er.size(), 2u);
    const QStringList& h = er[0].fields;
    // Rates are written with seven decimals and amounts with two, trailing zeros included.
    EXPECT_EQ(er[1].fields.at(h.indexOf("ER_SST_PCT")), "0.0620000");
    EXPECT_EQ(er[1].fields.at(h.indexOf("ER_SST_UPL")), "142800.00");
    EXPECT_EQ(er[1].fields.at(h.indexOf("ER_SUI_PCT")), "0.0270000");
    EXPECT_EQ(er[1].fields.at(h.indexOf("N1")), "Lone Star Supply");

    const auto ee = exported("EE", {.employer = 2});
    ASSERT_EQ(ee.size(), 3u);
    EXPECT_EQ(ee[1].fields.at(ee[0].fields.indexOf("LN")), "Cal");
    // The cell was blank in the file, so what comes out is the default date of hire.
    EXPECT_EQ(ee[1].fields.at(ee[0].fields.indexOf("DOH")), "01/01/1940");
    const auto one = exported("EE", {.employee = 1});
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[1].fields.at(one[0].fields.indexOf("DOH")), "03/15/2021");
    // Both conditions must hold: employee 1 works for employer 1, so asking for employer 2 as well
    // leaves no row. That is an empty result, not an error.
    EXPECT_EQ(exported("EE", {.employer = 2, .employee = 1}).size(), 1u);  // the header alone

    QString sink;
    QTextStream s(&sink);
    // Not each table can be narrowed to one employer; the export then throws instead of ignoring
    // the filter and writing everything.
    EXPECT_THROW(csv::exportTable(*db, "QTRST", {.employer = 1}, s), csv::ExportError);
    EXPECT_THROW(csv::exportTable(*db, "NOSUCH", {}, s), csv::ExportError);
}

// The export writes every stored value as data::displayOf() shows it, also
// the values a person never types: half cents, negative amounts, nulls,
// dates that are not days, texts with quotes, commas and blanks at the ends.
TEST_F(RecordImportTest, ExportedFieldsAreTheStoredValuesAsShown) {
    // The rows go in by SQL because the import would refuse values such as 29 February 2021 or a
    // line break in a name. Amounts are given here in their stored unit, ten-thousandths: -50 is
    // -0.0050.
    db->exec("INSERT INTO PR (EENO, PDATE, LN, FN, SSN, PP_FIT, PP_SS, QTD_FIT, YTD_FIT, PP_NJWKS, QTD_NJWKS, QNO) "
             "VALUES (1, '2021-02-29', ' lead, \"x\"', 'Zoë', 12, 50, -50, -15049, 922337203685477580, 1005, -3, NULL)");
    db->exec("INSERT INTO PR (EENO, PDATE, LN, PP_FIT, PP_SS, QTD_FIT) "
             "VALUES (2, '2022-03-31', 'tail ', 5, -5, 49)");
    db->exec("INSERT INTO PR (EENO, PDATE, PP_FIT, PP_SS, QTD_FIT, YTD_FIT) "
             "VALUES (4, '2021-12-31', -9223372036854775807, 9223372036854775807, -49, -150)");
    db->exec("INSERT INTO PR (EENO, PDATE, LN) VALUES (3, 'someday', 'line\nbreak')");
    QString text;
    QTextStream stream(&text);
    RecordedProgress progress;
    ASSERT_EQ(csv::exportTable(*db, "PR", {}, stream, &progress), 4);
    EXPECT_EQ(progress.pieces, QStringList({"Exporting PR/4/4"}));
    stream.flush();
    const csv::CsvContent exported = csv::parseCsv(text.toUtf8());
    ASSERT_FALSE(exported.error);
    ASSERT_EQ(exported.records.size(), 5u);
    const data::Table& pr = data::table("PR");
    // Employee 4 was inserted before 3, so the rows have to be sorted to stand beside the exported
    // ones, which come in the order of employee and pay date.
    const std::vector<data::Row> rows = db->select("SELECT * FROM PR ORDER BY EENO, PDATE", {}, "PR");
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& fields = exported.records[r + 1].fields;
        // The field count is checked first, because the loop below uses the table's column
        // positions to index the exported fields.
        ASSERT_EQ(fields.size(), static_cast<qsizetype>(pr.columns.size()));
        for (size_t c = 0; c < pr.columns.size(); ++c) {
            const data::Column& column = pr.columns[c];
            // This holds the export to displayOf() whatever that function returns; the two fixed
            // texts after the loop pin down what it has to be for a half cent and an impossible
            // date.
            EXPECT_EQ(fields[static_cast<qsizetype>(c)], data::displayOf(column, rows[r].raw(column.name)))
                << "row " << r + 1 << ", " << column.name.toStdString();
        }
    }
    // Stored -50 is -0.005, which becomes -0.01 and not 0.00.
    EXPECT_EQ(exported.records[1].fields[pr.indexOf("PP_SS")], "-0.01");  // half a cent away from zero
    EXPECT_EQ(exported.records[1].fields[pr.indexOf("PDATE")], "");       // no 29 February in 2021
}
