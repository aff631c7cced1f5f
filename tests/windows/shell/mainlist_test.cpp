/*
 * Exercises the employer list and the stored preparer data against a real database in a temporary
 * directory. Most tests insert employer rows through the ShellData fixture, then read them back
 * through a separately opened handle, so the list functions work on stored data and not on objects
 * the test built. The list tests fix the row order, the kind filter and the cut and formatted
 * columns; others cover the stored sort code, employer deletion and the PrepID row. The plain TEST
 * cases need no database, since they check only code mapping, field widths and text rules.
 */
#include "windows/shell/mainlist.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"
#include "windows/shell/windowvalues.h"
#include "testengine.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace ovaft;
using namespace ovaft::shell;
using namespace ovaft::returns;
using data::Database;
using data::RowValues;

namespace {

// One employer row to insert. Only the number and name have to be given; the defaults make a
// regular employer with a nine-digit ID of type "1" in TX, so a test spells out just the columns
// it depends on. The fields are filled by position, so their order must match the brace lists in
// the tests.
struct Er {
    int rno;
    const char* name;
    const char* type = "R";
    const char* tid = "123456789";
    const char* idt = "1";
    const char* taxingState = "TX";
};

class ShellData : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs with testDb
    // empty or path unset.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testDb.emplace(dir.path());
        path = testDb->location();
    }
    // Each call opens its own handle on the same database, which lets a test write through one
    // handle and check through another.
    Database db() { return Database::open(path); }
    // The handle lives only for this call, so the row is written and the handle released before
    // the test opens its own.
    void add(const Er& e) {
        Database d = db();
        RowValues v(data::table("ER"));
        v.set("RNO", e.rno).set("N1", e.name).set("TPYR", e.type).set("TID", e.tid).set("IDT", e.idt)
            .set("STFILE_1", e.taxingState);
        d.insert(v);
    }
    // Reduces a listing to its four-digit keys, such as "0002" for RNO 2, so that one comparison
    // checks both which rows are present and their order.
    static QStringList numbers(const std::vector<EmployerListRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.key();
        return out;
    }
    // Declared before testDb because members are destroyed in reverse order: the test database
    // goes first, and the directory is removed after it.
    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    QString path;
};

}  // namespace

// The H row appears under All, between FARM CO and REGULAR CO by name, but under neither of the
// two narrower filters.
TEST_F(ShellData, KindFilterListsHouseholdEmployersOnlyUnderAll) {
    add({1, "REGULAR CO", "R"});
    add({2, "FARM CO", "A"});
    add({3, "HOUSEHOLD", "H"});
    Database d = db();
    struct Case {
        EmployerTypeFilter filter;
        QStringList expected;
    };
    for (const Case& c : {Case{EmployerTypeFilter::All, {"0002", "0003", "0001"}},
                          Case{EmployerTypeFilter::Regular, {"0001"}},
                          Case{EmployerTypeFilter::Agricultural, {"0002"}}}) {
        EXPECT_EQ(numbers(listEmployers(d, EmployerOrder::ByName, c.filter)), c.expected) << filterCode(c.filter).toStdString();
    }
}

TEST_F(ShellData, ThreeOrders) {
    add({1, "zeta works", "R", "300000000"});
    add({2, "Alpha", "R", "200000000", "1", "TX"});
    add({3, "ALPHA", "R", "100000000", "1", "CA"});
    add({4, "beta", "A", "200000000", "1", "AL"});
    Database d = db();
    // Names without regard to case, then the taxing state, then the number.
    EXPECT_EQ(numbers(queryEmployers(d, EmployerOrder::ByName)), QStringList({"0003", "0002", "0004", "0001"}));
    // Employers 2 and 4 share the ID 200000000. The taxing state breaks the tie, AL before TX, so
    // 4 comes ahead of 2 although its name and its number both sort later.
    EXPECT_EQ(numbers(queryEmployers(d, EmployerOrder::ByEin)), QStringList({"0003", "0004", "0002", "0001"}));
    EXPECT_EQ(numbers(queryEmployers(d, EmployerOrder::ByEntry)), QStringList({"0001", "0002", "0003", "0004"}));
}

TEST_F(ShellData, ListFieldsMaskTheTaxIdAndCutTheColumns) {
    {
        Database d = db();
        RowValues v(data::table("ER"));
        v.set("RNO", 7).set("N1", "O'BRIEN & SONS").set("IDT", "1").set("TID", "123456789").set("TPYR", "R")
            .set("STFILE_1", "NY").set("ADDR1", "SUITE 5").set("STR", "1234 LONG AVENUE OF THE AMERICAS WEST")
            .set("CITY", "A CITY NAME LONGER THAN 22").set("ST_STATE", "NY").set("ZIP", "10001-1234").set("ZIP4", "5678");
        d.insert(v);
        RowValues w(data::table("ER"));
        w.set("RNO", 8).set("N1", "SOLE OWNER").set("IDT", "2").set("TID", "987654321").set("TPYR", "H");
        d.insert(w);
    }
    Database d = db();
    const auto found = findEmployer(d, 7);
    ASSERT_TRUE(found);
    // Street and city are cut to 22 characters, the ZIP to its first five, and the ID of type "1"
    // is split after two digits. The employer's four-digit key is the last field.
    EXPECT_EQ(listFields(*found), QStringList({"O'BRIEN & SONS", "12-3456789", "R", "NY", "SUITE 5",
                                               "1234 LONG AVENUE OF TH", "A CITY NAME LONGER THA", "NY", "10001",
                                               "5678", "0007"}));
    // Type "2" groups the same nine digits as 3-2-4 instead of 2-7.
    EXPECT_EQ(listFields(*findEmployer(d, 8)).at(1), "987-65-4321");
    EXPECT_FALSE(findEmployer(d, 9));
    // A short ID is padded to nine places before the hyphen goes in: 12345 plus four blanks gives
    // ten characters. With no ID type, the stored text is returned without hyphen or padding.
    EXPECT_EQ(shownTaxId("1", "12345"), "12-345    ");
    EXPECT_EQ(shownTaxId("", "12345"), "12345");
}

// employerListRows and the pair listEmployers and listFields must give identical text for every
// order and filter tried here. A change to a column's width or format in one has to be made in the
// other as well.
TEST_F(ShellData, TheGridRowsAreTheListFieldsOfTheListedEmployersInTheirOrder) {
    add({1, "zeta works", "R", "300000000"});
    add({2, "Ålborg Ærø Smørrebrød Handel og Søn", "A", "12-34 5", "1", "NY"});  // cut to 30 characters, not bytes
    add({3, "SOLE OWNER", "H", "987654321", "2"});
    add({4, "alpha", "R", "4444", "", "CA"});  // no ID type: the tax ID as stored
    {
        Database d = db();
        RowValues v(data::table("ER"));
        v.set("RNO", 5).set("N1", "WIDE ROW").set("TPYR", "R").set("IDT", "1").set("TID", "555555555")
            .set("ADDR1", "  SUITE 5").set("STR", "1234 LONG AVENUE OF THE AMERICAS WEST").set("CITY", "CITY")
            .set("ST_STATE", "NY").set("ZIP", "10001-1234").set("ZIP4", "5678").set("STFILE_1", "NY");
        d.insert(v);
    }
    Database d = db();
    for (EmployerOrder order : {EmployerOrder::ByName, EmployerOrder::ByEin, EmployerOrder::ByEntry})
        for (EmployerTypeFilter filter : {EmployerTypeFilter::All, EmployerTypeFilter::Regular, EmployerTypeFilter::Agricultural}) {
            const auto listed = listEmployers(d, order, filter);
            const TextRows rows = employerListRows(d, order, filter);
            // Fatal on purpose: the loop below indexes the grid rows by the size of the other
            // list.
            ASSERT_EQ(rows.rows(), static_cast<qsizetype>(listed.size()));
            for (size_t i = 0; i < listed.size(); ++i)
                EXPECT_EQ(rows.row(static_cast<qsizetype>(i)), listFields(listed[i]))
                    << mainOrderCode(order).toStdString() << filterCode(filter).toStdString() << i;
        }
    // In entry order, row i holds employer i + 1, so row(1) is employer 2.
    const TextRows all = employerListRows(d, EmployerOrder::ByEntry, EmployerTypeFilter::All);
    EXPECT_EQ(all.row(1).at(0), QStringLiteral("Ålborg Ærø Smørrebrød Handel o"));
    // Stored as "12-34 5": the hyphen and the blank are dropped first, and the remaining 12345 is
    // then formatted like any short ID.
    EXPECT_EQ(all.row(1).at(1), "12-345    ");
    EXPECT_EQ(all.row(2).at(1), "987-65-4321");
    EXPECT_EQ(all.row(3).at(1), "4444");
    // The leading blanks of ADDR1 are kept.
    EXPECT_EQ(all.row(4), QStringList({"WIDE ROW", "55-5555555", "R", "NY", "  SUITE 5", "1234 LONG AVENUE OF TH", "CITY",
                                       "NY", "10001", "5678", "0005"}));
}

// The first handle is closed before the second opens, so the order read back must come from the
// database.
TEST_F(ShellData, OrderIsStoredInNextIdAndSurvivesReopening) {
    {
        Database d = db();
        const ListSettings fresh = readListSettings(d);
        EXPECT_EQ(fresh.order, "A");
        EXPECT_EQ(fresh.setupStatus, "0");
        storeEmployerOrder(d, EmployerOrder::ByEntry);
    }
    Database again = db();
    EXPECT_EQ(readListSettings(again).order, "F");
    storeEmployerOrder(again, EmployerOrder::ByEin);
    EXPECT_EQ(readListSettings(again).order, "E");
    // Storing the order twice updates the single NextID row and adds no second one.
    EXPECT_EQ(again.scalar("SELECT count(*) FROM NextID").toInt(), 1);
}

// The same letter can mean different orders: "E" is ByEin in the main window's code but ByEntry in
// the employer window's. A code must therefore go back through the function of the window it came
// from; a letter unknown to that window, or an empty one, yields no order.
TEST(EmployerOrderCodes, MainAndEmployerWindowSpellTheOrdersDifferently) {
    struct Case {
        EmployerOrder order;
        const char* main;
        const char* employerWindow;
    };
    for (const Case& c : {Case{EmployerOrder::ByName, "A", "A"}, Case{EmployerOrder::ByEin, "E", "S"},
                          Case{EmployerOrder::ByEntry, "F", "E"}}) {
        EXPECT_EQ(mainOrderCode(c.order), c.main);
        EXPECT_EQ(employerWindowOrderCode(c.order), c.employerWindow);
        EXPECT_EQ(orderOfMainCode(c.main), c.order);
        EXPECT_EQ(orderOfEmployerWindowCode(c.employerWindow), c.order);
    }
    EXPECT_FALSE(orderOfMainCode("S"));
    EXPECT_FALSE(orderOfMainCode(""));
    EXPECT_FALSE(orderOfEmployerWindowCode("F"));
}

// Longer text is cut from the right to the field's width, four characters for the key and one for
// the order. A field that was never set reads as a blank, not as an empty string.
TEST(EmployerWindowValues, FieldsKeepTheirWidths) {
    EmployerWindowValues v;
    v.employerKey = QStringLiteral("12345");
    v.listOrder = QStringLiteral("AB");
    EXPECT_EQ(v.employerKey.text(), "1234");
    EXPECT_EQ(v.listOrder.text(), "A");
    EXPECT_EQ(v.taxIdChange.text(), " ");
}

TEST_F(ShellData, DeleteRefusedWithEmployeesAndLeavesSavedReturnsWithout) {
    add({1, "HAS STAFF"});
    add({2, "NO STAFF"});
    {
        Database d = db();
        RowValues ee(data::table("EE"));
        ee.set("EENO", 1).set("ERNO", 1).set("LN", "WORKER");
        d.insert(ee);
        // Employer 2 gets one row in each of five return tables but no EE row, so it counts as
        // having no employees.
        d.exec("INSERT INTO F940 (ERNO, F940YR) VALUES (2, '2021')");
        d.exec("INSERT INTO F941 (F941_ERNO, F941_RUNDATE) VALUES (2, '2021-03-31')");
        d.exec("INSERT INTO F941B (ERNO, RUNDATE) VALUES (2, '2021-03-31')");
        d.exec("INSERT INTO C941 (C941_ERNO, C941_RUNDATE) VALUES (2, '2021-03-31')");
        d.exec("INSERT INTO F943 (ERNO, F943YR) VALUES (2, '2021')");
    }
    Database d = db();
    EXPECT_TRUE(employerHasEmployees(d, 1));
    EXPECT_FALSE(employerHasEmployees(d, 2));
    EXPECT_EQ(employerName(d, 2), "NO STAFF");
    EXPECT_FALSE(employerName(d, 3));

    // Only the employer's own row goes. The five return rows still carry number 2 afterwards, and
    // employer 1 is unaffected.
    deleteEmployer(d, 2);
    EXPECT_FALSE(employerName(d, 2));
    EXPECT_TRUE(employerName(d, 1));
    for (const char* table : {"F940", "F941", "F941B", "C941", "F943"}) {
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 1) << table;
    }
}

// The name and its question mark share 25 places. The name is cut to 25 and its trailing blanks
// dropped, then the mark is added if there is room: 24 letters keep it, 25 lose it. In the last
// case the cut leaves "...X " with a blank at the end, and dropping that makes room for the mark
// again.
TEST(DeleteQuestion, NameWithinTwentyFiveCharacters) {
    struct Case {
        const char* name;
        const char* question;
    };
    for (const Case& c : {
             Case{"ACME", " Delete Employer ACME?"},
             Case{"ACME   ", " Delete Employer ACME?"},
             Case{"", " Delete Employer ?"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWX", " Delete Employer ABCDEFGHIJKLMNOPQRSTUVWX?"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWXY", " Delete Employer ABCDEFGHIJKLMNOPQRSTUVWXY"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", " Delete Employer ABCDEFGHIJKLMNOPQRSTUVWXY"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWX Z", " Delete Employer ABCDEFGHIJKLMNOPQRSTUVWX?"},
         }) {
        EXPECT_EQ(deleteEmployerQuestion(c.name), c.question) << c.name;
    }
}

TEST_F(ShellData, StarterRowsComeFromTheSettingsFileWithBuiltInDefaults) {
    const QString ini = dir.filePath("ovaft.ini");
    const StarterPrep builtIn = readStarterPrep(ini);  // no file yet
    EXPECT_EQ(builtIn.designeeName, "ALEX LEE MORROW");
    EXPECT_EQ(builtIn.designeePhone, "5249835797");
    EXPECT_EQ(builtIn.designeePin, "97531");
    EXPECT_EQ(builtIn.preparerFirmName, "ALEX LEE MORROW, L.L.C.");
    EXPECT_EQ(builtIn.preparerEin.size(), 9);
    EXPECT_EQ(builtIn.preparerName, "");
    {
        // QSettings writes pending changes when it is destroyed, so the inner scope puts them in
        // the file before it is read again.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("starter/designeeName", "PAT O'NEIL");
        s.setValue("starter/preparerName", "PAT");
    }
    const StarterPrep mine = readStarterPrep(ini);
    EXPECT_EQ(mine.designeeName, "PAT O'NEIL");
    // Defaults apply key by key: the file sets no PIN, so the built-in one remains beside the name
    // from the file.
    EXPECT_EQ(mine.designeePin, "97531");
    EXPECT_EQ(mine.preparerName, "PAT");

    Database d = db();
    EXPECT_FALSE(readPrepId(d));
    // Creates the row only because none exists, and fills just the designee half; the preparer
    // columns stay empty.
    const auto row = readOrStartPrepId(d, StarterRow::Designee, mine);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("TPDesigneeName"), "PAT O'NEIL");
    EXPECT_EQ(row->text("TPDesigneePIN"), "97531");
    EXPECT_EQ(row->text("PPrepFirmName"), "");
    // A row is there now: the preparer starter values are not added to it.
    EXPECT_EQ(readOrStartPrepId(d, StarterRow::Preparer, mine)->text("PPrepFirmName"), "");
    EXPECT_EQ(d.scalar("SELECT count(*) FROM PrepID").toInt(), 1);
}

TEST_F(ShellData, PreparerStarterRowAndMissingTable) {
    Database d = db();
    const auto row = readOrStartPrepId(d, StarterRow::Preparer, defaultStarterPrep());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("PPrepFirmName"), "ALEX LEE MORROW, L.L.C.");
    EXPECT_EQ(row->text("PPrepPhone"), "5249835797");
    EXPECT_EQ(row->text("TPDesigneeName"), "");
    // Not set by the starter row: the preparer then counts as self-employed.
    EXPECT_TRUE(preparerOf(*row).selfEmployed);

    // A missing table raises DbError, unlike a missing row, which is simply created.
    d.exec("DROP TABLE PrepID");
    EXPECT_THROW(readOrStartPrepId(d, StarterRow::Designee, defaultStarterPrep()), data::DbError);
}

TEST_F(ShellData, DesigneeAndPreparerSaveLeftAdjustedAndCut) {
    Database d = db();
    // Saving only updates an existing row. It returns false and creates nothing when PrepID is
    // empty, so readOrStartPrepId has to come first.
    EXPECT_FALSE(saveDesignee(d, {"NOBODY", "1", "2"}));  // no row to write
    readOrStartPrepId(d, StarterRow::Designee, defaultStarterPrep());

    ASSERT_TRUE(saveDesignee(d, {"ABCDEFGHIJKLMNOPQRSTUVWXY", "5551234567", "123456"}));
    auto row = readPrepId(d);
    // Columns have fixed widths: the name is cut to 20 characters and the PIN to 5, while the
    // ten-digit phone is padded with blanks to 14.
    EXPECT_EQ(row->text("TPDesigneeName"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(row->text("TPDesigneePhone"), "5551234567    ");
    EXPECT_EQ(row->text("TPDesigneePIN"), "12345");

    PreparerInfo p;
    p.name = "MARY O'HARA";
    p.firmName = "O'HARA TAX";
    p.phone = "5559876543";
    p.ein = "987654321";
    p.street = "1 MAIN ST";
    p.city = "AUSTIN";
    p.state = "TX";
    p.zip = "78701";
    p.ssnOrPtin = "P12345678";
    p.selfEmployed = false;
    ASSERT_TRUE(savePreparer(d, p));
    row = readPrepId(d);
    EXPECT_EQ(row->text("PPrepSelfYN"), "N");
    EXPECT_EQ(row->text("PPrepZip"), "78701     ");
    // Name and firm are trimmed before comparing because a value read back may carry column
    // padding.
    const PreparerInfo back = preparerOf(*row);
    EXPECT_EQ(back.name.trimmed(), "MARY O'HARA");
    EXPECT_EQ(back.firmName.trimmed(), "O'HARA TAX");
    EXPECT_EQ(back.ssnOrPtin, "P12345678");
    EXPECT_FALSE(back.selfEmployed);
    EXPECT_TRUE(isPtin(back.ssnOrPtin));
    // The designee half is untouched.
    EXPECT_EQ(row->text("TPDesigneeName"), "ABCDEFGHIJKLMNOPQRST");

    ProgramValues values;
    setProgramPreparer(values, back);
    EXPECT_EQ(values.preparerSelfEmployed.text(), "0");
    EXPECT_EQ(values.preparerZip.text(), "78701");
}

// Only the first character decides. Case and length play no part, so "Z" alone counts, while an
// empty string or a leading blank, digit or hyphen does not.
TEST(PreparerNumber, ALeadingLetterMeansPtin) {
    for (const char* ptin : {"P01234567", "a12345678", "Z"}) EXPECT_TRUE(isPtin(ptin)) << ptin;
    for (const char* ssn : {"123456789", "9", "", " 12345678", "-1234"}) EXPECT_FALSE(isPtin(ssn)) << ssn;
}
