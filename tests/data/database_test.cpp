/*
 * Tests the Database class on real SQLite files: opening and its failures, the delivered tables,
 * key allocation, typed values, statement reuse, transactions, moving, and two connections on one
 * file. The fixture makes a fresh database for each test and leaves the opening to the test, since
 * some open it twice or change the file first. Tests with two connections depend on the order in
 * which locks are taken and released. The StorageOf test needs no database and checks the
 * conversion of texts to stored values and back.
 */
#include "data/database.h"
#include "testengine.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace ovaft;
using namespace ovaft::data;

namespace {

// Makes the database but opens no connection to it, so a test can choose when and how often to
// open.
class DatabaseTest : public ::testing::Test {
protected:
    // The directory has to be valid before a database is put into it; the location is kept for the
    // tests to open.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testDb.emplace(dir.path());
        path = testDb->location();
    }
    // Declared first so that it is destroyed last, after the test database that lives in it.
    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    QString path;
};

// Stores an employer under the number given. It does not touch the counter in NextID, so tests can
// put rows and counter out of step.
void addEmployer(Database& db, int rno, const QString& name) {
    RowValues v(table("ER"));
    v.set("RNO", rno).set("N1", name).set("TPYR", "R");
    db.insert(v);
}

}  // namespace

// SQLite by default creates a file that is not there, which would leave an empty database behind a
// wrong path. Opening must refuse instead.
TEST(DatabaseOpen, MissingFileFailsAndCreatesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ROVUZEDI1.mdb");
    try {
        Database::open(path);
        FAIL() << "opened a missing file";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.why(), OpenFailure::Missing);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DatabaseTest, ReadOnlyFileIsAnOpenFailure) {
    // Write permission is taken from the owner as well, so the file can be read but not changed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    try {
        Database::open(path);
        FAIL() << "opened a read-only file for writing";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.why(), OpenFailure::ReadOnly);
    }
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseIsRefused) {
    const QString other = dir.filePath("notes.mdb");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and can be written, but its 4096 bytes do not begin with the header of an
    // SQLite file.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(Database::open(other), OpenError);
}

// Compares the delivered file with the schema in code, column by column and in order.
TEST_F(DatabaseTest, DeliveredDatabaseHasEveryTableWithItsColumns) {
    Database db = Database::open(path);
    for (const Table& t : allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const auto rows = db.select("PRAGMA table_info(" + t.name + ")");
        // This must stop the test on a difference, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(rows.size(), t.columns.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text("name"), t.columns[i].name);
            const QString type = rows[i].text("type");
            EXPECT_TRUE(type == "TEXT" || type == "INTEGER") << type.toStdString();
        }
    }
    // NextID is a single row that holds the version and the key counters; a new database has given
    // out no numbers.
    const auto next = db.selectOne("SELECT * FROM NextID", {}, "NextID");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text("versionid"), "21.0.0");
    EXPECT_EQ(next->text("cfgstatus"), "0");
    EXPECT_EQ(next->text("Erseq") + next->text("Eeseq") + next->text("Prseq"), "AAO");
    EXPECT_EQ(next->integer("NextRno"), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NextID").toInt(), 1);
    // One row for each of the 50 states and the District of Columbia.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM QTRST").toInt(), 51);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM QTRST WHERE TDC_SUI <> 'N'").toInt(), 0);
}

// Numbers go on from the counter, so a number freed by a delete is not given out again.
TEST_F(DatabaseTest, KeyAllocationLeavesAGapAfterADelete) {
    Database db = Database::open(path);
    for (int expected = 1; expected <= 3; ++expected) {
        const int key = db.allocateKey(KeyCounter::Employer);
        EXPECT_EQ(key, expected);
        addEmployer(db, key, QString("Employer %1").arg(key));
    }
    // SQL reads 0002 as the number 2. The counter still stands at 3, so the next key is 4, not 2.
    db.exec("DELETE FROM ER WHERE RNO = 0002");
    EXPECT_EQ(db.allocateKey(KeyCounter::Employer), 4);
    // Employees have a counter of their own, which the employer keys did not move.
    EXPECT_EQ(db.allocateKey(KeyCounter::Employee), 1);
    // the text key 0001 finds RNO 1
    EXPECT_EQ(db.scalar("SELECT N1 FROM ER WHERE RNO = 0001").toString(), "Employer 1");
}

// The counter alone does not decide: allocation skips numbers that rows still use.
TEST_F(DatabaseTest, KeyAllocationPassesOverNumbersStillInUse) {
    Database db = Database::open(path);
    addEmployer(db, 1, "Kept");
    addEmployer(db, 2, "Kept too");
    RowValues ee(table("EE"));
    ee.set("EENO", 1).set("ERNO", 1);
    db.insert(ee);
    RowValues pr(table("PR"));
    // Number 2 has no row in EE, only this one in PR. Giving it out again would hand the old pay
    // record to a new employee.
    pr.set("EENO", 2).set("PDATE", QDate(2021, 1, 8));  // a pay record left behind
    db.insert(pr);
    // a counter that lags behind, as after an older NextID row came back
    EXPECT_EQ(db.allocateKey(KeyCounter::Employer), 3);
    // 1 is taken in EE and 2 in PR, so 3 is the first free number.
    EXPECT_EQ(db.allocateKey(KeyCounter::Employee), 3);
    // The counters are set to the number given out, not just raised by one, so the next call need
    // not pass over the same rows again.
    EXPECT_EQ(db.scalar("SELECT NextRNO || '/' || NextENo FROM NextID").toString(), "3/3");
}

TEST_F(DatabaseTest, KeyAllocationRefusesPast9999AndKeepsTheCounter) {
    Database db = Database::open(path);
    // Leaves exactly one number, as 9999 is the highest allowed.
    db.exec("UPDATE NextID SET NextRNO = 9998");
    EXPECT_EQ(db.allocateKey(KeyCounter::Employer), 9999);
    EXPECT_THROW(db.allocateKey(KeyCounter::Employer), KeyExhausted);
    // The refused call must leave the counter at 9999 and not move it past the limit.
    EXPECT_EQ(db.scalar("SELECT NextRNO FROM NextID").toInt(), 9999);
    db.exec("DELETE FROM NextID");
    // With no NextID row there is nothing to count from; this is an error, not a fresh start at 1.
    EXPECT_THROW(db.allocateKey(KeyCounter::Employee), DbError);
}

TEST_F(DatabaseTest, QuotesInNamesAreStoredAndFoundAgain) {
    Database db = Database::open(path);
    addEmployer(db, 1, "O'Brien; DROP TABLE ER; --");
    // The name is bound as a value both when stored and when searched for, so its quote and
    // semicolons are plain data.
    const auto row = db.selectOne("SELECT * FROM ER WHERE N1 = ?", {"O'Brien; DROP TABLE ER; --"}, "ER");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer("RNO"), 1);
    EXPECT_EQ(row->text("n1"), "O'Brien; DROP TABLE ER; --");
}

TEST_F(DatabaseTest, TypedValuesRoundTripAndTextsAreCutToWidth) {
    Database db = Database::open(path);
    RowValues v(table("ER"));
    v.set("rno", 7)
        .set("N1", QString(45, 'N'))
        .set("ER_SST_PCT", *Rate::parse("0.062"))
        .set("ER_SST_UPL", *Money::parse("142800.00"))
        .set("DTLMT", QDate(2021, 3, 5));
    db.insert(v);
    const auto row = db.selectOne("SELECT * FROM ER WHERE RNO = 0007", {}, "ER");
    ASSERT_TRUE(row);
    // N1 holds 30 characters; the other 15 are dropped without an error.
    EXPECT_EQ(row->text("N1"), QString(30, 'N'));
    EXPECT_EQ(row->padded("CITY", 25), QString(25, ' '));  // null reads as blanks
    EXPECT_EQ(row->rate("ER_sst_pct"), *Rate::parse("0.062"));
    EXPECT_EQ(row->money("ER_SST_UPL"), Money::fromDollars(142800));
    // Columns that were not set are null, which reads as zero money and as an invalid date.
    EXPECT_TRUE(row->money("ER_FUT_UPL").isZero());
    EXPECT_EQ(row->date("DTLMT"), QDate(2021, 3, 5));
    EXPECT_FALSE(row->date("ER_FUT_FLG").isValid());
    // stored and read back as exact integers, never as floating point
    for (const char* column : {"ER_SST_UPL", "ER_SST_PCT"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT %1 FROM ER").arg(column)).typeId(), QMetaType::LongLong) << column;
    // Money is kept in ten-thousandths: 142800 * 10000 = 1428000000.
    EXPECT_EQ(db.scalar("SELECT ER_SST_UPL FROM ER").toLongLong(), 1428000000LL);
}

TEST_F(DatabaseTest, OrderByNamesIgnoresCaseWithTheKeyLast) {
    Database db = Database::open(path);
    addEmployer(db, 3, "beta");
    addEmployer(db, 1, "Beta");
    addEmployer(db, 2, "alpha");
    QStringList order;
    for (const Row& r : db.select("SELECT RNO FROM ER " + orderByNames({"N1"}, "RNO")))
        order << QString::number(r.integer("RNO"));
    // "alpha" comes first. "beta" and "Beta" are equal without case, so the key decides and 1 goes
    // before 3; without the key their order would be left to the engine.
    EXPECT_EQ(order.join(','), "2,1,3");
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    Database db = Database::open(path);
    {
        // The transaction object leaves its block without a commit, and its destructor undoes the
        // insert. Number 1 can therefore be used again below.
        Transaction tx = db.transaction();
        addEmployer(db, 1, "Kept back");
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ER").toInt(), 0);
    {
        Transaction tx = db.transaction();
        addEmployer(db, 1, "Saved");
        tx.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ER").toInt(), 1);
}

TEST_F(DatabaseTest, DuplicatePayRecordIsRefused) {
    Database db = Database::open(path);
    RowValues pr(table("PR"));
    pr.set("EENO", 1).set("PDATE", QDate(2021, 1, 8));
    db.insert(pr);
    // PR allows one record for an employee and date, so the same values cannot go in twice.
    EXPECT_THROW(db.insert(pr), DbError);
}

// Runs the same texts again and again with other values. Nothing from an earlier call, whether
// values, results or position, may show in a later one.
TEST_F(DatabaseTest, ARepeatedStatementTakesEachCallsOwnValues) {
    Database db = Database::open(path);
    const QString add = "INSERT INTO ER (RNO, N1) VALUES (?, ?)";
    db.exec(add, {1, "First"});
    db.exec(add, {2, QVariant()});
    // fewer values than the statement has places: refused, not filled from the last call
    EXPECT_THROW(db.exec(add, {3}), DbError);
    // Too many values are refused as well, so no row 4 is written.
    EXPECT_THROW(db.exec(add, {4, "Fourth", "extra"}), DbError);
    db.exec(add, {5, "Fifth"});

    const QString byKey = "SELECT N1 FROM ER WHERE RNO = ?";
    EXPECT_EQ(db.scalar(byKey, {1}).toString(), "First");
    EXPECT_TRUE(db.scalar(byKey, {2}).isNull());
    // No row is an invalid QVariant. 3 and 4 belong to the refused calls, which must have stored
    // nothing.
    EXPECT_FALSE(db.scalar(byKey, {3}).isValid());
    EXPECT_FALSE(db.scalar(byKey, {4}).isValid());
    EXPECT_EQ(db.scalar(byKey, {5}).toString(), "Fifth");
    // the same text through every kind of call
    db.exec(byKey, {1});
    // The same text has just been run by exec; select must still start at the first row and use
    // its own value.
    const auto rows = db.select(byKey, {5});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("n1"), "Fifth");
    ASSERT_TRUE(db.selectOne(byKey, {1}));
    EXPECT_EQ(db.selectOne(byKey, {1})->text("N1"), "First");
    EXPECT_FALSE(db.selectOne(byKey, {9}));

    // a value set twice (in any case) is written once, the last one
    RowValues v(table("ER"));
    v.set("RNO", 6).set("N1", "Old").set("TPYR", "R").set("n1", "New");
    // Four calls of set leave three values, because "n1" replaces what "N1" had set.
    ASSERT_EQ(v.values().size(), 3u);
    db.insert(v);
    EXPECT_EQ(db.scalar(byKey, {6}).toString(), "New");
}

TEST_F(DatabaseTest, AFailedStatementDoesNotSpoilTheNextRunOfItsText) {
    Database db = Database::open(path);
    RowValues pr(table("PR"));
    pr.set("EENO", 1).set("PDATE", QDate(2021, 1, 8));
    db.insert(pr);
    EXPECT_THROW(db.insert(pr), DbError);
    // Replaces only the date and keeps the employee, so the next insert runs the text that has
    // just failed with values that are allowed.
    pr.set("PDATE", QDate(2021, 1, 15));
    db.insert(pr);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PR").toInt(), 2);

    // a text that does not prepare works once what it needs is there
    const QString later = "SELECT count(*) FROM Later";
    // The table does not exist yet, so the text cannot be prepared. That failure must not be
    // remembered, or the call after CREATE TABLE would fail too.
    EXPECT_THROW(db.scalar(later), DbError);
    db.exec("CREATE TABLE Later (A INTEGER)");
    EXPECT_EQ(db.scalar(later).toInt(), 0);
}

// The same SELECT * meets three different column layouts, so column positions remembered from an
// earlier run must not be used.
TEST_F(DatabaseTest, RowsFollowAChangedTableBehindTheSameText) {
    Database db = Database::open(path);
    db.exec("CREATE TABLE Shifting (A TEXT, B TEXT)");
    db.exec("INSERT INTO Shifting VALUES ('a', 'b')");
    const QString all = "SELECT * FROM Shifting";
    EXPECT_EQ(db.selectOne(all)->text("B"), "b");
    db.exec("DROP TABLE Shifting");
    db.exec("CREATE TABLE Shifting (B TEXT, A TEXT)");
    db.exec("INSERT INTO Shifting VALUES ('b', 'a')");
    auto row = db.selectOne(all);
    ASSERT_TRUE(row);
    // A and B have changed places; with the old positions A would read "b".
    EXPECT_EQ(row->text("A"), "a");
    EXPECT_EQ(row->text("b"), "b");
    db.exec("DROP TABLE Shifting");
    db.exec("CREATE TABLE Shifting (C TEXT, B TEXT, A TEXT)");
    db.exec("INSERT INTO Shifting VALUES ('c', 'b', 'a')");
    row = db.selectOne(all);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("A") + row->text("B") + row->text("C"), "abc");
    EXPECT_FALSE(row->has("D"));
}

// A read lock left behind by an unfinished statement would keep another connection from
// committing.
TEST_F(DatabaseTest, AStatementReadInPartHoldsNoLock) {
    Database reader = Database::open(path);
    Database writer = Database::open(path);
    // one row of 51 read: the statement is finished, so the other connection may write
    ASSERT_TRUE(reader.selectOne("SELECT * FROM QTRST ORDER BY ST_STATE", {}, "QTRST"));
    EXPECT_TRUE(reader.scalar("SELECT ST_STATE FROM QTRST ORDER BY ST_STATE").isValid());
    for (int rno = 1; rno <= 3; ++rno) {
        Transaction tx = writer.transaction();
        addEmployer(writer, rno, "Written");
        // The second of the three is rolled back, so employers 1 and 3 remain and the reader
        // counts 2.
        if (rno != 2) tx.commit();
    }
    EXPECT_EQ(reader.scalar("SELECT count(*) FROM ER").toInt(), 2);
    {
        // Now the roles are changed: the reader's connection must be able to write after the other
        // has finished.
        Transaction tx = reader.transaction();
        addEmployer(reader, 9, "Reader");
        tx.commit();
    }
    EXPECT_EQ(writer.scalar("SELECT count(*) FROM ER").toInt(), 3);
}

TEST_F(DatabaseTest, AMovedDatabaseKeepsWorkingAndClosesWhatItReplaces) {
    const QString count = "SELECT count(*) FROM ER";
    Database first = Database::open(path);
    addEmployer(first, 1, "One");
    EXPECT_EQ(first.scalar(count).toInt(), 1);
    // The name is kept to show later that the connection itself moves and no new one is opened.
    const QString firstConnection = first.connectionName();

    Database moved = std::move(first);
    EXPECT_EQ(moved.connectionName(), firstConnection);
    addEmployer(moved, 2, "Two");
    EXPECT_EQ(moved.scalar(count).toInt(), 2);
    // The object moved from has no connection left and reports that as a DbError.
    EXPECT_THROW(first.scalar(count), DbError);  // NOLINT(bugprone-use-after-move)

    Database other = Database::open(path);
    EXPECT_EQ(other.scalar(count).toInt(), 2);
    const QString otherConnection = other.connectionName();
    // Assigning over an open Database closes the connection it had and takes over the moved one,
    // as the next two checks show.
    other = std::move(moved);
    EXPECT_FALSE(QSqlDatabase::contains(otherConnection));
    EXPECT_TRUE(QSqlDatabase::contains(firstConnection));
    addEmployer(other, 3, "Three");
    EXPECT_EQ(other.scalar(count).toInt(), 3);
    {
        Transaction tx = other.transaction();
        addEmployer(other, 4, "Four");
    }
    // Employer 4 was not committed; transactions still roll back after the connection has moved
    // twice.
    EXPECT_EQ(other.scalar(count).toInt(), 3);
}

TEST(StorageOf, TextsFromFilesBecomeStoredValues) {
    const Table& pr = table("PR");
    // The comma is accepted, and 1234.56 becomes 1234.56 * 10000 = 12345600.
    EXPECT_EQ(storageOf(*pr.find("PP_FIT"), "1,234.56")->toLongLong(), 12345600LL);
    EXPECT_FALSE(storageOf(*pr.find("PP_FIT"), "12x").has_value());
    EXPECT_EQ(storageOf(*pr.find("PDATE"), "01/08/21")->toString(), "2021-01-08");
    EXPECT_EQ(storageOf(*pr.find("PDATE"), "2021-01-08")->toString(), "2021-01-08");
    // February 30 does not exist and gives no value, rather than moving on into March.
    EXPECT_FALSE(storageOf(*pr.find("PDATE"), "02/30/21").has_value());
    // The factor follows the column's decimals: PP_NJWKS has three, so 1.5 is stored as 1500.
    EXPECT_EQ(storageOf(*pr.find("PP_NJWKS"), "1.5")->toLongLong(), 1500LL);
    // Display drops the comma of the input, and dates come out with a four-digit year even if they
    // came in with two.
    EXPECT_EQ(displayOf(*pr.find("PP_FIT"), 12345600LL), "1234.56");
    EXPECT_EQ(displayOf(*pr.find("PDATE"), "2021-01-08"), "01/08/2021");
}

// A seat that finds the file held by another past the busy wait is told so
// in words, not that the file is read-only.
TEST_F(DatabaseTest, AFileHeldByAnotherSeatIsReportedAsBusy) {
    Database holder = Database::open(path);
    Transaction held = holder.transaction();
    // A change makes sure that the transaction holds the write lock, which a mere start need not
    // do in SQLite.
    holder.exec("UPDATE NextID SET NextRNO = 5");
    try {
        Database::open(path);
        FAIL() << "opened past a writer";
    } catch (const OpenError& e) {
        // A held file and a read-only one both refuse writing, but only the first passes if the
        // user waits.
        EXPECT_NE(e.why(), OpenFailure::ReadOnly);
        EXPECT_NE(e.userText().indexOf("the database is busy"), -1) << e.userText().toStdString();
    }
}

// A second seat that wants the rows another holds past the wait is told so
// in words, and its change is not half made.
TEST_F(DatabaseTest, ASecondWriterPastTheWaitIsToldTheDatabaseIsBusy) {
    Database holder = Database::open(path);
    // Both are opened before the lock is taken, since opening itself fails while another
    // connection holds the file.
    Database other = Database::open(path);
    Transaction held = holder.transaction();
    holder.exec("UPDATE NextID SET NextRNO = 5");
    try {
        other.allocateKey(KeyCounter::Employer);
        FAIL() << "a second writer got in";
    } catch (const DbError& e) {
        EXPECT_NE(e.userText().indexOf("the database is busy: another user is changing it."), -1)
            << e.userText().toStdString();
    }
    held.commit();
    // The holder's 5 is now committed, and the refused call added nothing to it, so the next key
    // is 6.
    EXPECT_EQ(other.allocateKey(KeyCounter::Employer), 6);
}
