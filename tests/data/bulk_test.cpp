/*
 * Tests the bulk reader and writer against a real database in a temporary directory. Rows go in
 * through Bulk or through the row-by-row Database calls and are read back through the other, so
 * that both must agree on how a value is stored. Bulk works on the Database it is given and shares
 * its transactions, which the later tests rely on when they roll back or provoke a refused row.
 * The last test compares a paged table copy with a plain ordered query.
 */
#include "data/bulk.h"
#include "data/database.h"
#include "testengine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace ovaft;
using namespace ovaft::data;

namespace {

// The parse result is taken without a check, so the text given here must be a valid amount; the
// same holds for rate below.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
Rate rate(const char* text) { return *Rate::parse(QString::fromLatin1(text)); }

// Gives each test a fresh database and one open connection to it. The members depend on each other
// in the order they are declared.
class BulkTest : public ::testing::Test {
protected:
    // The directory must exist before the test database is made in it, and the database before it
    // can be opened. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testDb.emplace(dir.path());
        path = testDb->location();
        db.emplace(Database::open(path));
    }
    // Goes by the row path on purpose, so the bulk reads are tested on rows that Bulk did not
    // write.
    void addEmployee(int eeno, int erno, const QString& last, const QString& first, const QString& ssn) {
        RowValues v(table("EE"));
        v.set("EENO", eeno).set("ERNO", erno).set("LN", last).set("FN", first).set("SSN", ssn);
        db->insert(v);
    }
    // Makes a writer for a single row. Cells are set by their position in the column list, so a
    // change to that list must be matched in the set calls. QNO is "1" whatever the date.
    void addPay(Bulk& bulk, int eeno, const QDate& date, Money wages) {
        auto w = bulk.insert(table("PR"), {"EENO", "PDATE", "PP_FIT", "QNO"});
        w->row().set(0, eeno).set(1, date).set(2, wages).set(3, "1");
        w->write();
    }
    // Members are destroyed in reverse order: the connection closes first, then the test database
    // goes, and the directory is removed last.
    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    QString path;
    std::optional<Database> db;
};

}  // namespace

// What the bulk path writes, the row-by-row path reads the same, and back.
TEST_F(BulkTest, TypedValuesMeetTheRowPathBothWays) {
    Bulk bulk(*db);
    {
        auto w = bulk.insert(table("EE"), {"EENO", "LN", "SST_PCT", "SST_UPL", "DOH", "SEPDATE", "SUF", "FN"});
        // The numbers are positions in the column list above, not in the table: 0 is EENO and 7 is
        // FN.
        w->row()
            .set(0, 42)
            .set(1, QString("O'Brien-Smithfield-Worthington-Jones"))  // 36 characters into 25
            .set(2, rate("0.0620000"))
            .set(3, money("142800.00"))
            .set(4, QDate(2021, 3, 5))
            .set(5, QDate())
            .set(6, QString::fromUtf8("Jr.\xc3\xa9\xc3\xa9"))  // 5 characters into 4, the 4th not ASCII
            .setText(7, "\xc3\x89lodie");
        w->write();
        EXPECT_EQ(w->changed(), 1);
    }
    const auto row = db->selectOne("SELECT * FROM EE WHERE EENO = 42", {}, "EE");
    ASSERT_TRUE(row);
    // LN holds 25 characters, so the 36 given are cut after "Worthi" without an error.
    EXPECT_EQ(row->text("LN"), "O'Brien-Smithfield-Worthi");
    EXPECT_EQ(row->rate("SST_PCT"), rate("0.062"));
    EXPECT_EQ(row->money("SST_UPL"), money("142800"));
    EXPECT_EQ(row->date("DOH"), QDate(2021, 3, 5));
    // The invalid QDate set in cell 5 was stored as null, not as an empty text.
    EXPECT_TRUE(row->raw("SEPDATE").isNull());
    // The cut counts characters, not bytes: the text has 5 characters in 7 bytes, and the 4 kept
    // take 5 bytes. A cut at 4 bytes would split the last letter.
    EXPECT_EQ(row->text("SUF"), QString::fromUtf8("Jr.\xc3\xa9"));
    EXPECT_EQ(row->text("FN"), QString::fromUtf8("\xc3\x89lodie"));

    // Now the other direction: the row path writes and the bulk reader reads.
    RowValues more(table("EE"));
    more.set("EENO", 43).set("LN", "Row").set("SST_UPL", money("7000.01")).set("DTLMT", QDate(2022, 2, 28));
    db->insert(more);
    // The descending order brings 43, the row just added, before 42. The last argument fills the
    // place marked in the condition.
    auto rd = bulk.select(table("EE"), {"EENO", "LN", "SST_UPL", "DTLMT", "SST_PCT", "DOH"}, "EENO >= ?", "EENO DESC",
                          {Cell::ofInteger(42)});
    ASSERT_TRUE(rd->next());
    const BulkRow& r = rd->row();
    EXPECT_EQ(r.integer(0), 43);
    // Cells can be asked for by name as well as by position, and the name is matched without
    // regard to case.
    EXPECT_EQ(r.text("ln"), "Row");
    EXPECT_EQ(r.money(2), money("7000.01"));
    EXPECT_EQ(r.date(3), QDate(2022, 2, 28));
    // SST_PCT and DOH were not set for 43. A null reads as a zero rate and as an invalid date, so
    // only isNull tells a null from a stored zero.
    EXPECT_TRUE(r.isNull(4));
    EXPECT_EQ(r.rate(4), Rate());
    EXPECT_FALSE(r.date(5).isValid());
    ASSERT_TRUE(rd->next());
    EXPECT_EQ(rd->row().text(1), "O'Brien-Smithfield-Worthi");
    EXPECT_EQ(rd->row().rate(4), rate("0.062"));
    // Asking again after the end must still answer false, and must not add to the count of rows
    // read.
    EXPECT_FALSE(rd->next());
    EXPECT_FALSE(rd->next());
    EXPECT_EQ(rd->rowsRead(), 2);
}

// A copy of what the engine holds keeps each value's own kind, whatever the
// column's declared type: backup and restore depend on it.
TEST_F(BulkTest, RawCellsKeepTheirKind) {
    // Each value is of a kind its column does not declare. SQLite turns the number 12345 into text
    // for a TEXT column, but leaves "n/a" and 0.25 as they are in an INTEGER column, since neither
    // converts to an integer without loss.
    db->exec("INSERT INTO PR (EENO, PDATE, LN, PP_FIT, PP_SS, SSN, PP_MC) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {7, "2021-01-08", 12345, "n/a", 0.25, QByteArray("\x00\x01\xff", 3), QVariant()});
    Bulk bulk(*db);
    auto rd = bulk.query("SELECT * FROM PR", &table("PR"));
    ASSERT_TRUE(rd->next());
    const BulkRow& r = rd->row();
    EXPECT_EQ(r.shape().size(), static_cast<int>(table("PR").columns.size()));
    // Positions are looked up by name because the query selects all columns.
    const int ln = r.shape().indexOf("LN"), fit = r.shape().indexOf("PP_FIT"), ss = r.shape().indexOf("PP_SS"),
              ssn = r.shape().indexOf("SSN"), mc = r.shape().indexOf("PP_MC");
    EXPECT_EQ(r.cell(ln).kind, CellKind::Text);  // the column's own affinity made it a text
    EXPECT_EQ(r.text(ln), "12345");
    EXPECT_EQ(r.cell(fit).kind, CellKind::Text);
    // Text that is no number reads as zero money, while the cell itself still says Text.
    EXPECT_EQ(r.money(fit), Money());
    EXPECT_EQ(r.cell(ss).kind, CellKind::Real);
    EXPECT_EQ(r.cell(ssn).kind, CellKind::Blob);
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    EXPECT_EQ(r.cell(ssn).bytes, std::string_view("\x00\x01\xff", 3));
    EXPECT_TRUE(r.isNull(mc));

    // Copied cell by cell into a second row, every value comes back identical.
    std::vector<Cell> copy(r.cells(), r.cells() + r.size());
    // The copied cells still point at bytes they do not own. Texts and blobs are therefore put
    // into strings held here, and the cells pointed at those, before the reader goes away.
    std::vector<std::string> keep;
    // Without the reserve a growing vector would move its strings, and a short string keeps its
    // characters inside itself, so cells already pointed at it would be left dangling.
    keep.reserve(copy.size());
    for (Cell& c : copy) {
        if (c.kind == CellKind::Text || c.kind == CellKind::Blob) {
            keep.emplace_back(c.bytes);
            c.bytes = keep.back();
        }
    }
    // With the reader gone and its row deleted, the values written next can come only from the
    // copy. The delete is also needed because PR accepts one row for an employee and date.
    rd.reset();
    db->exec("DELETE FROM PR");
    // With no column list the writer has a cell for each column of the table, in the same order as
    // the copy.
    auto w = bulk.insert(table("PR"));
    for (int i = 0; i < w->row().size(); ++i) w->row().setCell(i, copy[static_cast<size_t>(i)]);
    w->write();
    auto again = bulk.query("SELECT * FROM PR", &table("PR"));
    ASSERT_TRUE(again->next());
    for (int i = 0; i < again->row().size(); ++i)
        EXPECT_EQ(again->row().cell(i), copy[static_cast<size_t>(i)]) << again->row().shape().name(i).toStdString();
}

// Checks which pay records are picked, by employer and date, and the order they come in.
TEST_F(BulkTest, PayRecordsOfSeveralEmployersInEmployeeThenDateOrder) {
    addEmployee(5, 1, "Five", "A", "555");
    addEmployee(3, 2, "Three", "B", "333");
    addEmployee(9, 3, "Nine", "C", "999");  // another employer, never asked for
    addEmployee(4, 1, "Four", "D", "444");
    Bulk bulk(*db);
    // Written out of order, on and beside the edges of the quarter.
    addPay(bulk, 5, QDate(2021, 3, 31), money("3"));
    addPay(bulk, 5, QDate(2021, 1, 1), money("1"));
    addPay(bulk, 3, QDate(2021, 2, 5), money("2"));
    // Wages of 99 mark the records that must not come back: one day past either end of the
    // quarter, another employer, or an employee number without an employee row.
    addPay(bulk, 5, QDate(2021, 4, 1), money("99"));
    addPay(bulk, 9, QDate(2021, 2, 5), money("99"));
    addPay(bulk, 4, QDate(2020, 12, 31), money("99"));
    addPay(bulk, 4, QDate(2021, 2, 12), money("4"));
    addPay(bulk, 77, QDate(2021, 2, 12), money("99"));  // no employee row: no employer

    // Holds the values taken from each row during the callback, so that nothing refers to the
    // reader's row afterwards.
    struct Seen {
        long long erno, eeno;
        QDate date;
        Money wages;
        QString quarter;
    };
    std::vector<Seen> seen;
    PayRecordQuery q;
    q.employers = {1, 2};
    q.from = QDate(2021, 1, 1);
    q.to = QDate(2021, 3, 31);
    // The columns asked for follow three fixed ones: ERNO, EENO and PDATE are cells 0 to 2, so
    // PP_FIT is cell 3. The lower-case "qno" must still be found, and can be read as "QNO".
    q.columns = {"PP_FIT", "qno"};
    const qint64 n = bulk.readPayRecords(q, [&](const BulkRow& r) {
        seen.push_back({r.integer(0), r.integer(1), r.date(2), r.money(3), r.text("QNO")});
    });
    ASSERT_EQ(n, 4);
    ASSERT_EQ(seen.size(), 4u);
    // Both end dates of the quarter are included. The order is by employee and then date, not by
    // employer: employee 3 of employer 2 comes before employee 4 of employer 1.
    const std::vector<std::pair<long long, QDate>> expected = {
        {3, QDate(2021, 2, 5)}, {4, QDate(2021, 2, 12)}, {5, QDate(2021, 1, 1)}, {5, QDate(2021, 3, 31)}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].eeno, expected[i].first) << i;
        EXPECT_EQ(seen[i].date, expected[i].second) << i;
        EXPECT_NE(seen[i].wages, money("99")) << i;
        EXPECT_EQ(seen[i].quarter, "1");
    }
    EXPECT_EQ(seen[0].erno, 2);
    EXPECT_EQ(seen[1].erno, 1);

    // One employee of the list, no dates: all of that employee's records; every column.
    PayRecordQuery one;
    one.employers = {1};
    one.employees = {5};
    std::vector<QDate> dates;
    bulk.readPayRecords(one, [&](const BulkRow& r) {
        // An empty column list means all columns of PR, still after the three fixed ones.
        EXPECT_EQ(r.size(), 3 + static_cast<int>(table("PR").columns.size()));
        dates.push_back(r.date("PDATE"));
    });
    // With no dates set, the record of April 1 that the first query left out is included.
    EXPECT_EQ(dates, (std::vector<QDate>{QDate(2021, 1, 1), QDate(2021, 3, 31), QDate(2021, 4, 1)}));
}

TEST_F(BulkTest, EmployeesOfAnEmployerInTheOrderAskedFor) {
    addEmployee(1, 1, "smith", "Zed", "300");
    addEmployee(2, 1, "Adams", "Bo", "200");
    addEmployee(3, 1, "SMITH", "amy", "100");
    addEmployee(4, 2, "Aaron", "Other", "050");
    addEmployee(5, 1, "Smith", "Amy", "100");
    Bulk bulk(*db);
    // Runs the same query for employer 1 in the given order and returns just the employee numbers.
    // Employee 4 belongs to employer 2 and must be missing from each result.
    const auto order = [&](EmployeeOrder o) {
        std::vector<long long> keys;
        bulk.readEmployees(1, {"EENO", "LN"}, o, [&](const BulkRow& r) { keys.push_back(r.integer(0)); });
        return keys;
    };
    EXPECT_EQ(order(EmployeeOrder::Number), (std::vector<long long>{1, 2, 3, 5}));
    // Names are compared without case, last name and then first name. Employees 3 and 5 are then
    // equal, and the lower number goes first; "Zed" puts 1 last.
    EXPECT_EQ(order(EmployeeOrder::Name), (std::vector<long long>{2, 3, 5, 1}));
    // 3 and 5 share "100" and again fall back on the employee number.
    EXPECT_EQ(order(EmployeeOrder::Ssn), (std::vector<long long>{3, 5, 2, 1}));
}

// Follows one table through a rollback, a commit and a refused row, checking after each what is
// left in it.
TEST_F(BulkTest, WritesBelongToTheOpenTransactionAndFailuresSayWhat) {
    Bulk bulk(*db);
    {
        Transaction tx = db->transaction();
        addPay(bulk, 1, QDate(2021, 1, 8), money("10"));
        addPay(bulk, 1, QDate(2021, 1, 15), money("10"));
        // Not committed: both rows go with the transaction.
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PR").toInt(), 0);

    {
        Transaction tx = db->transaction();
        addPay(bulk, 1, QDate(2021, 1, 8), money("10"));
        // The first list names the columns to change, the second those that find the row. Cells
        // are numbered through both: 0 and 1 are new values, 2 and 3 are the key.
        auto u = bulk.update(table("PR"), {"PP_FIT", "LN"}, {"EENO", "PDATE"});
        u->row().set(0, money("12.34")).set(1, "O'Neil; DROP TABLE PR; --").set(2, 1).set(3, QDate(2021, 1, 8));
        u->write();
        EXPECT_EQ(u->changed(), 1);
        // The row keeps its cells after a write, so only the date is changed here. No record has
        // January 9, so this run changes nothing, yet it still counts as a row written: 2 written,
        // 0 changed.
        u->row().set(3, QDate(2021, 1, 9));
        u->write();
        EXPECT_EQ(u->changed(), 0);
        EXPECT_EQ(u->rowsWritten(), 2);
        tx.commit();
    }
    const auto row = db->selectOne("SELECT * FROM PR", {}, "PR");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->money("PP_FIT"), money("12.34"));
    // The quote and the semicolons came through as plain data, because cell values are not made
    // part of the statement's text.
    EXPECT_EQ(row->text("LN"), "O'Neil; DROP TABLE PR; --");

    // A refused row is named for what was being done, and the transaction
    // it was in takes nothing with it.
    {
        Transaction tx = db->transaction();
        addPay(bulk, 1, QDate(2021, 1, 22), money("10"));
        try {
            // January 8 was committed above, so this repeats an employee and date already stored.
            addPay(bulk, 1, QDate(2021, 1, 8), money("11"));
            FAIL() << "a second record of the same employee and date was written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.action(), "Adding rows to PR");
            EXPECT_TRUE(e.detail().contains("unique", Qt::CaseInsensitive)) << e.detail().toStdString();
        }
    }
    // The transaction ended without a commit, so the row of January 22 is gone too, though it was
    // accepted. The committed row keeps its 12.34.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PR").toInt(), 1);
    EXPECT_EQ(db->selectOne("SELECT * FROM PR", {}, "PR")->money("PP_FIT"), money("12.34"));

    EXPECT_THROW(bulk.query("SELECT nothing FROM nowhere"), DbError);
    // A column the schema does not know is a mistake in the calling code and is reported as a
    // logic_error, unlike SQL that the database refuses.
    EXPECT_THROW(bulk.select(table("PR"), {"NOT_A_COLUMN"}), std::logic_error);
}

// On the file a refused row fails only its own statement, and the
// transaction goes on (the server gives the whole transaction up instead;
// nothing of ours goes on after a refusal).
TEST_F(BulkTest, OnTheFileATransactionGoesOnAfterARefusedRow) {
    Bulk bulk(*db);
    Transaction tx = db->transaction();
    addPay(bulk, 1, QDate(2021, 1, 8), money("10"));
    EXPECT_THROW(addPay(bulk, 1, QDate(2021, 1, 8), money("11")), DbError);
    addPay(bulk, 1, QDate(2021, 1, 15), money("12"));
    tx.commit();
    // The records of January 8 and 15 are both there; the refused one between them left nothing.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PR").toInt(), 2);
}

// A whole table copied page by page: the same bytes in the same order whether
// the pages are read one after another or by several connections at once
// (inside a transaction, on a table big enough to be worth it).
TEST_F(BulkTest, ATableCopiedInPagesComesInStorageOrderWhicheverWayItIsRead) {
    // Makes 120,000 records whose employee and date pairs are all different, as PR requires: i =
    // 998 gives employee 1 and one day after January 1. Amounts are stored in ten-thousandths, so
    // i * 100 is i cents.
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
             "INSERT INTO PR (EENO, PDATE, LN, PP_FIT) SELECT i % 997, date('2021-01-01', '+' || (i / 997) || ' days'), "
             "'Name' || i, i * 100 FROM n");
    // Takes out one rowid in seven and a run of 20,001, so pages cannot rely on rowids being
    // dense.
    db->exec("DELETE FROM PR WHERE rowid % 7 = 3 OR rowid BETWEEN 50000 AND 70000");  // holes in the rowids
    // and rowids at both ends of their range
    db->exec("INSERT INTO PR (rowid, EENO, PDATE) VALUES (9223372036854775807, 1, '2030-01-01'), "
             "(-9223372036854775807, 2, '2030-01-02')");
    Bulk bulk(*db);
    const QStringList columns{"EENO", "PDATE", "LN", "PP_FIT"};
    // Returns the whole copy as one text and counts the pages it came in.
    const auto copy = [&](int* pages) {
        std::string all;
        // The first callback turns a row into text at the end of the page it is given, the second
        // takes finished pages. The first captures nothing, so pages filled at the same time share
        // no state through it.
        const qint64 n = bulk.copyTable(
            table("PR"), columns,
            [](const BulkRow& r, std::string& page) {
                // Texts are added as raw bytes, so a difference in even one byte shows in the
                // comparison.
                page += std::to_string(r.integer(0)) + '|' + std::string(r.bytes(1)) + '|' + std::string(r.bytes(2)) +
                        '|' + std::to_string(r.money(3).units()) + '\n';
            },
            [&](const std::string& page) {
                all += page;
                ++*pages;
            });
        // The return value counts rows, not pages.
        EXPECT_EQ(n, db->scalar("SELECT count(*) FROM PR").toLongLong());
        return all;
    };
    int onePages = 0, manyPages = 0;
    const std::string one = copy(&onePages);
    std::string many;
    {
        Transaction tx = db->transaction();
        // The same copy as before, but inside a transaction; only the way of reading may differ,
        // not the result.
        many = copy(&manyPages);
    }
    EXPECT_EQ(many, one);
    // With a single page the order in which pages are joined would go untested.
    EXPECT_GT(manyPages, 1);

    // Built by a plain query without paging. Comparing the two copies only with each other would
    // miss an error they have in common.
    std::string expected;
    auto rd = bulk.query("SELECT EENO, PDATE, LN, PP_FIT FROM PR ORDER BY rowid", &table("PR"));
    while (rd->next())
        expected += std::to_string(rd->row().integer(0)) + '|' + std::string(rd->row().bytes(1)) + '|' +
                    std::string(rd->row().bytes(2)) + '|' + std::to_string(rd->row().money(3).units()) + '\n';
    EXPECT_EQ(one, expected);
}
