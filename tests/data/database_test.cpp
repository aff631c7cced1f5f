#include "data/database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::data;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("ROVUZEDI1.mdb");
        createDeliveredDatabase(path);
    }
    QTemporaryDir dir;
    QString path;
};

void addEmployer(Database& db, int rno, const QString& name) {
    RowValues v(table("ER"));
    v.set("RNO", rno).set("N1", name).set("TPYR", "R");
    db.insert(v);
}

}  // namespace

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
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(Database::open(other), OpenError);
}

TEST_F(DatabaseTest, DeliveredDatabaseHasEveryTableWithItsColumns) {
    Database db = Database::open(path);
    for (const Table& t : allTables()) {
        SCOPED_TRACE(t.name.toStdString());
        const auto rows = db.select("PRAGMA table_info(" + t.name + ")");
        ASSERT_EQ(rows.size(), t.columns.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text("name"), t.columns[i].name);
            const QString type = rows[i].text("type");
            EXPECT_TRUE(type == "TEXT" || type == "INTEGER") << type.toStdString();
        }
    }
    const auto next = db.selectOne("SELECT * FROM NextID", {}, "NextID");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text("versionid"), "21.0.0");
    EXPECT_EQ(next->text("cfgstatus"), "0");
    EXPECT_EQ(next->text("Erseq") + next->text("Eeseq") + next->text("Prseq"), "AAO");
    EXPECT_EQ(next->integer("NextRno"), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM NextID").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM QTRST").toInt(), 51);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM QTRST WHERE TDC_SUI <> 'N'").toInt(), 0);
}

TEST_F(DatabaseTest, KeyAllocationLeavesAGapAfterADelete) {
    Database db = Database::open(path);
    for (int expected = 1; expected <= 3; ++expected) {
        const int key = db.allocateKey(KeyCounter::Employer);
        EXPECT_EQ(key, expected);
        addEmployer(db, key, QString("Employer %1").arg(key));
    }
    db.exec("DELETE FROM ER WHERE RNO = 0002");
    EXPECT_EQ(db.allocateKey(KeyCounter::Employer), 4);
    EXPECT_EQ(db.allocateKey(KeyCounter::Employee), 1);
    // the text key 0001 finds RNO 1
    EXPECT_EQ(db.scalar("SELECT N1 FROM ER WHERE RNO = 0001").toString(), "Employer 1");
}

TEST_F(DatabaseTest, KeyAllocationRefusesPast9999AndKeepsTheCounter) {
    Database db = Database::open(path);
    db.exec("UPDATE NextID SET NextRNO = 9998");
    EXPECT_EQ(db.allocateKey(KeyCounter::Employer), 9999);
    EXPECT_THROW(db.allocateKey(KeyCounter::Employer), KeyExhausted);
    EXPECT_EQ(db.scalar("SELECT NextRNO FROM NextID").toInt(), 9999);
    db.exec("DELETE FROM NextID");
    EXPECT_THROW(db.allocateKey(KeyCounter::Employee), DbError);
}

TEST_F(DatabaseTest, QuotesInNamesAreStoredAndFoundAgain) {
    Database db = Database::open(path);
    addEmployer(db, 1, "O'Brien; DROP TABLE ER; --");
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
    EXPECT_EQ(row->text("N1"), QString(30, 'N'));
    EXPECT_EQ(row->padded("CITY", 25), QString(25, ' '));  // null reads as blanks
    EXPECT_EQ(row->rate("ER_sst_pct"), *Rate::parse("0.062"));
    EXPECT_EQ(row->money("ER_SST_UPL"), Money::fromDollars(142800));
    EXPECT_TRUE(row->money("ER_FUT_UPL").isZero());
    EXPECT_EQ(row->date("DTLMT"), QDate(2021, 3, 5));
    EXPECT_FALSE(row->date("ER_FUT_FLG").isValid());
    // stored as exact integers, never as floating point
    EXPECT_EQ(db.scalar("SELECT typeof(ER_SST_UPL) || typeof(ER_SST_PCT) FROM ER").toString(), "integerinteger");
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
    EXPECT_EQ(order.join(','), "2,1,3");
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    Database db = Database::open(path);
    {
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
    EXPECT_THROW(db.insert(pr), DbError);
}

TEST(StorageOf, TextsFromFilesBecomeStoredValues) {
    const Table& pr = table("PR");
    EXPECT_EQ(storageOf(*pr.find("PP_FIT"), "1,234.56")->toLongLong(), 12345600LL);
    EXPECT_FALSE(storageOf(*pr.find("PP_FIT"), "12x").has_value());
    EXPECT_EQ(storageOf(*pr.find("PDATE"), "01/08/21")->toString(), "2021-01-08");
    EXPECT_EQ(storageOf(*pr.find("PDATE"), "2021-01-08")->toString(), "2021-01-08");
    EXPECT_FALSE(storageOf(*pr.find("PDATE"), "02/30/21").has_value());
    EXPECT_EQ(storageOf(*pr.find("PP_NJWKS"), "1.5")->toLongLong(), 1500LL);
    EXPECT_EQ(displayOf(*pr.find("PP_FIT"), 12345600LL), "1234.56");
    EXPECT_EQ(displayOf(*pr.find("PDATE"), "2021-01-08"), "01/08/2021");
}
