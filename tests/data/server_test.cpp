// The data layer on a database server: the private test server, connecting by
// URL, and the delivered schema written there.
#include "servertest.h"

#include "core/buildconstants.h"
#include "data/bulk.h"
#include "data/database.h"

#include <gtest/gtest.h>

using namespace ovaft;
using ovaft::testing::PgServer;

using ovaft::testing::ServerTest;

namespace {

TEST_F(ServerTest, DeliveredSchemaOnTheServerMatchesTheFile) {
    ASSERT_TRUE(data::Database::isServerLocation(url));
    data::createDeliveredDatabase(url);
    data::Database db = data::Database::open(url);
    EXPECT_TRUE(db.onServer());
    for (const data::Table& t : data::allTables()) {
        EXPECT_TRUE(db.tableExists(t.name)) << t.name.toStdString();
        // Every column of the column table, and the order of storage.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = lower(?)"),
                            {t.name})
                      .toInt(),
                  static_cast<int>(t.columns.size()) + 1)
            << t.name.toStdString();
    }
    const auto next = db.selectOne(QStringLiteral("SELECT * FROM NextID"), {}, QStringLiteral("NextID"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->integer(QStringLiteral("NextRNO")), 0);
    EXPECT_EQ(next->text(QStringLiteral("versionid")), QString::fromLatin1(build::kDatabaseVersion));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM QTRST")).toInt(), 51);
    EXPECT_EQ(db.allocateKey(data::KeyCounter::Employer), 1);
    EXPECT_EQ(db.allocateKey(data::KeyCounter::Employer), 2);

    // Amounts past 32 bits are kept exactly.
    db.exec(QStringLiteral("UPDATE NextID SET NextENo = ?"), {QVariant::fromValue(99999999999LL)});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NextENo FROM NextID")).toLongLong(), 99999999999LL);
}

TEST_F(ServerTest, CreateRefusesADatabaseThatHoldsAnyOfOurTables) {
    {
        data::Database db = data::Database::create(url);
        db.exec(QStringLiteral("CREATE TABLE qtrst (x INTEGER)"));
    }
    try {
        data::createDeliveredDatabase(url);
        FAIL() << "a database holding QTRST was written over";
    } catch (const data::DbError& e) {
        EXPECT_NE(e.userText().indexOf(QStringLiteral("already holds tables")), -1) << e.userText().toStdString();
    }
    data::Database db = data::Database::open(url);
    EXPECT_FALSE(db.tableExists(QStringLiteral("NextID")));
}

TEST_F(ServerTest, OpeningNamesTheServersReasonAndNeverAPassword) {
    // A database that does not exist: the server says so.
    const QString missing = PgServer::shared().url(QStringLiteral("no_such_database"));
    try {
        data::Database::open(missing);
        FAIL();
    } catch (const data::OpenError& e) {
        EXPECT_NE(e.userText().indexOf(QStringLiteral("no_such_database")), -1) << e.userText().toStdString();
        EXPECT_EQ(e.userText().indexOf(QStringLiteral("Opening the database postgresql://")), 0)
            << e.userText().toStdString();
    }
    // A URL with a password is refused before any connection, and the
    // message does not repeat it.
    for (const QString& withPassword :
         {QStringLiteral("postgresql://clerk:Secret123@localhost/payroll"),
          QStringLiteral("postgresql://localhost/payroll?password=Secret123")}) {
        try {
            data::Database::open(withPassword);
            FAIL();
        } catch (const data::OpenError& e) {
            EXPECT_EQ(e.userText().indexOf(QStringLiteral("Secret123")), -1) << e.userText().toStdString();
            EXPECT_NE(e.userText().indexOf(QStringLiteral(".pgpass")), -1) << e.userText().toStdString();
        }
    }
    // An empty database is not this program's database.
    EXPECT_THROW(data::Database::open(url), data::OpenError);
}

}  // namespace

namespace {

TEST_F(ServerTest, BulkRowsWrittenAndReadBackExactly) {
    data::createDeliveredDatabase(url);
    data::Database db = data::Database::open(url);
    data::Bulk bulk(db);
    const data::Table& pr = data::table(QStringLiteral("PR"));
    {
        data::Transaction tx = db.transaction();
        auto w = bulk.insert(pr, {QStringLiteral("EENO"), QStringLiteral("PDATE"), QStringLiteral("PP_FIT")});
        for (int i = 0; i < 3; ++i) {
            w->row().set(0, 7LL).set(1, QDate(2021, 1, 1 + i)).set(2, Money::fromUnits(12345678901LL + i));
            w->write();
        }
        tx.commit();
    }
    auto u = bulk.update(pr, {QStringLiteral("PP_FIT")}, {QStringLiteral("EENO"), QStringLiteral("PDATE")});
    u->row().set(0, Money::fromUnits(5)).set(1, 7LL).set(2, QDate(2021, 1, 2));
    u->write();
    EXPECT_EQ(u->changed(), 1);
    auto rd = bulk.select(pr, {QStringLiteral("PDATE"), QStringLiteral("PP_FIT")}, QStringLiteral("EENO = ?"),
                          QStringLiteral("PDATE"), {data::Cell::ofInteger(7)});
    std::vector<long long> amounts;
    while (rd->next()) amounts.push_back(rd->row().money(1).units());
    EXPECT_EQ(amounts, (std::vector<long long>{12345678901LL, 5, 12345678903LL}));
}

}  // namespace

namespace {

// A backup on a shared database reads every table as of the moment it
// started, while other seats go on committing.
TEST_F(ServerTest, AReadSnapshotSeesNoneOfWhatOtherSeatsCommitMeanwhile) {
    data::createDeliveredDatabase(url);
    data::Database reader = data::Database::open(url);
    data::Database seat = data::Database::open(url);
    seat.exec("INSERT INTO EE (EENO, ERNO, LN) VALUES (1, 1, 'Before')");
    {
        const data::ReadSnapshot snapshot(reader, QStringLiteral("Reading"));
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM EE").toInt(), 1);
        seat.exec("INSERT INTO EE (EENO, ERNO, LN) VALUES (2, 1, 'During')");
        seat.exec("INSERT INTO PR (EENO, PDATE) VALUES (2, '2021-01-08')");
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM EE").toInt(), 1);
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM PR").toInt(), 0);
        // Nothing is written through it.
        EXPECT_THROW(reader.exec("DELETE FROM EE"), data::DbError);
    }
    EXPECT_EQ(reader.scalar("SELECT count(*) FROM EE").toInt(), 2);
    EXPECT_EQ(reader.scalar("SELECT count(*) FROM PR").toInt(), 1);
}

}  // namespace

namespace {

// Rows read a batch at a time: more rows than one batch come whole and in
// order while other statements run between them, and a reader left half-read
// spoils nothing that runs after its transaction.
TEST_F(ServerTest, ABigReadComesInBatchesBesideOtherStatements) {
    data::createDeliveredDatabase(url);
    data::Database db = data::Database::open(url);
    data::Bulk bulk(db);
    constexpr int kRows = 10000;
    {
        data::Transaction tx = db.transaction();
        auto w = bulk.insert(data::table("PR"), {"EENO", "PDATE", "PP_FIT"});
        for (int i = 0; i < kRows; ++i) {
            w->row().set(0, i / 50 + 1).set(1, QDate(2021, 1, 1).addDays(i % 50)).set(2, Money::fromUnits(i));
            w->write();
        }
        tx.commit();
    }
    const auto readAll = [&](bool inTransaction) {
        std::optional<data::Transaction> tx;
        if (inTransaction) tx.emplace(db.transaction());
        auto rd = bulk.select(data::table("PR"), {"PP_FIT"}, {}, "PP_FIT");
        long long expected = 0;
        int read = 0;
        while (rd->next()) {
            if (rd->row().money(0).units() != expected++) return -1;
            // Another statement of the same connection in the middle.
            if (++read % 3000 == 0) db.exec("UPDATE NextID SET Prseq = ?", {read});
        }
        if (tx) tx->commit();
        return read;
    };
    EXPECT_EQ(readAll(false), kRows);
    EXPECT_EQ(readAll(true), kRows);
    EXPECT_EQ(db.scalar("SELECT Prseq FROM NextID").toInt(), 9000);

    // Opened outside a transaction: the rows of that moment.
    {
        auto rd = bulk.select(data::table("PR"), {"EENO"});
        ASSERT_TRUE(rd->next());
        db.exec("DELETE FROM PR");
        int read = 1;
        while (rd->next()) ++read;
        EXPECT_EQ(read, kRows);
    }
    // Half read in a transaction that ends; let go inside the next one.
    db.exec("INSERT INTO PR (EENO, PDATE) VALUES (1, '2021-01-08'), (2, '2021-01-08')");
    {
        std::unique_ptr<data::BulkReader> rd;
        {
            data::Transaction first = db.transaction();
            rd = bulk.select(data::table("PR"), {"EENO"});
            ASSERT_TRUE(rd->next());
            first.commit();
        }
        data::Transaction second = db.transaction();
        rd.reset();
        db.exec("INSERT INTO PR (EENO, PDATE) VALUES (3, '2021-01-08')");
        second.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PR").toInt(), 3);
}

}  // namespace
