// Rows added to and read from whole tables on the server in bulk: the same
// values as a row written and read one statement at a time, failures that
// take nothing with them, and reads that see the open transaction.
#include "servertest.h"

#include "data/bulk.h"
#include "data/database.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <limits>

using namespace ovaft;

namespace {

// On the delivered schema.
class ServerCopyTest : public ovaft::testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure()) return;
        data::createDeliveredDatabase(url);
    }
};

const data::Table& pr() { return data::table(QStringLiteral("PR")); }

// A cell as text with its kind, so that a null, an empty text and "\N" differ.
std::string shown(const data::Cell& c) {
    switch (c.kind) {
    case data::CellKind::Null: return "null";
    case data::CellKind::Integer: return "int " + std::to_string(c.integer);
    case data::CellKind::Real: return "real " + std::to_string(c.real);
    case data::CellKind::Text: return "text [" + std::string(c.bytes) + "]";
    case data::CellKind::Blob: return "blob [" + std::string(c.bytes) + "]";
    }
    return {};
}

// Every row of PR through the one-statement reader and through copyTable;
// both must agree, row for row.
std::vector<std::vector<std::string>> readBothWays(data::Database& db, const QStringList& columns,
                                                   bool* agree) {
    data::Bulk bulk(db);
    std::vector<std::vector<std::string>> bySelect, byCopy;
    auto rd = bulk.select(pr(), columns, {}, QStringLiteral("rowid"));
    while (rd->next()) {
        std::vector<std::string> row;
        for (int i = 0; i < rd->row().size(); ++i) row.push_back(shown(rd->row().cell(i)));
        bySelect.push_back(std::move(row));
    }
    bulk.copyTable(
        pr(), columns,
        [](const data::BulkRow& r, std::string& page) {
            for (int i = 0; i < r.size(); ++i) page += shown(r.cell(i)) + '\x1f';
            page += '\x1e';
        },
        [&](const std::string& page) {
            size_t at = 0;
            while (at < page.size()) {
                const size_t end = page.find('\x1e', at);
                std::vector<std::string> row;
                for (size_t f = at; f < end;) {
                    const size_t e = page.find('\x1f', f);
                    row.push_back(page.substr(f, e - f));
                    f = e + 1;
                }
                byCopy.push_back(std::move(row));
                at = end + 1;
            }
        });
    *agree = bySelect == byCopy;
    return bySelect;
}

// Texts a COPY stream has to carry through its escapes, and the values
// whose kind must survive (a null beside an empty text, the text "\N").
const std::vector<std::string>& awkwardTexts() {
    static const std::vector<std::string> texts = {
        "O'Brien",       "tab\there",      "back\\slash",       "two\nlines",  "cr\rlf",
        "\\N",           "",               " ",                 "a\\tb",       "Müller-Lüdenscheidt € ✓",
        "trailing\\",    "\t\n\\\r",       "comma, \"quoted\"", "日本語テキスト", "\x7f\x01 control",
    };
    return texts;
}

// Row i of the test: EENO, PDATE, two texts (one of them sometimes null), an amount, hours.
const QStringList kColumns = {QStringLiteral("EENO"), QStringLiteral("PDATE"), QStringLiteral("LN"),
                              QStringLiteral("FN"),   QStringLiteral("PP_FIT"), QStringLiteral("STDHRS")};

void fillRow(data::RowBuffer& row, int eeno, int i, std::string& a, std::string& b) {
    const auto& texts = awkwardTexts();
    a = texts[static_cast<size_t>(i) % texts.size()];
    b = texts[static_cast<size_t>(i * 7 + 3) % texts.size()] + std::to_string(i);
    static const long long amounts[] = {0, -1, 1, 12345678901234LL, std::numeric_limits<long long>::max(),
                                        std::numeric_limits<long long>::min()};
    row.set(0, static_cast<long long>(eeno)).set(1, QDate(2021, 1, 1).addDays(i));
    row.setCell(2, data::Cell::ofText(a));
    // Raw cells go in as they are: a blob or a real into a text column, as
    // another program may have stored them.
    if (i % 5 == 4) row.setNull(3);
    else if (i % 11 == 10) row.setCell(3, data::Cell::ofReal(i % 2 ? -1.5e300 : 0.1));
    else if (i % 5 == 3) row.setCell(3, data::Cell::ofBlob(b));
    else row.setCell(3, data::Cell::ofText(b));
    row.set(4, Money::fromUnits(amounts[i % 6])).set(5, i % 3 == 0 ? 620000LL : static_cast<long long>(-i));
}

TEST_F(ServerCopyTest, RowsAddedInBulkReadBackLikeRowsAddedOneByOne) {
    data::Database db = data::Database::open(url);
    data::Bulk bulk(db);
    constexpr int kRows = 3000;  // several chunks of the stream
    std::string a, b;
    {
        data::Transaction tx = db.transaction();
        // Employee 1: every row its own run, each after another statement
        // on the connection, so one INSERT each.
        auto single = bulk.insert(pr(), kColumns);
        for (int i = 0; i < 200; ++i) {
            fillRow(single->row(), 1, i, a, b);
            single->write();
            db.scalar(QStringLiteral("SELECT 1"));
        }
        // Employee 2: the same rows and more in one run.
        auto many = bulk.insert(pr(), kColumns);
        for (int i = 0; i < kRows; ++i) {
            fillRow(many->row(), 2, i, a, b);
            many->write();
            EXPECT_EQ(many->changed(), 1);
        }
        EXPECT_EQ(many->rowsWritten(), kRows);
        tx.commit();
    }
    bool agree = false;
    const auto rows = readBothWays(db, kColumns, &agree);
    EXPECT_TRUE(agree) << "copyTable and the reader differ";
    ASSERT_EQ(rows.size(), static_cast<size_t>(200 + kRows));
    // Row i of either employee holds the same values past EENO.
    for (int i = 0; i < 200; ++i) {
        const auto& one = rows[static_cast<size_t>(i)];
        const auto& bulkRow = rows[static_cast<size_t>(200 + i)];
        ASSERT_EQ(one[0], "int 1");
        ASSERT_EQ(bulkRow[0], "int 2");
        EXPECT_EQ(std::vector<std::string>(one.begin() + 1, one.end()),
                  std::vector<std::string>(bulkRow.begin() + 1, bulkRow.end()))
            << "row " << i;
    }
    // And those are the values given (a blob comes back as the text of a text column).
    for (int i : {0, 3, 4, 5, 9, 13, 2999}) {
        const auto& texts = awkwardTexts();
        const auto& got = rows[static_cast<size_t>(200 + i)];
        EXPECT_EQ(got[2], "text [" + texts[static_cast<size_t>(i) % texts.size()] + "]") << i;
        const std::string fn = texts[static_cast<size_t>(i * 7 + 3) % texts.size()] + std::to_string(i);
        EXPECT_EQ(got[3], i % 5 == 4 ? std::string("null") : "text [" + fn + "]") << i;
    }
    EXPECT_EQ(rows[200 + 4][4], "int " + std::to_string(std::numeric_limits<long long>::max()));
    EXPECT_EQ(rows[200 + 5][4], "int " + std::to_string(std::numeric_limits<long long>::min()));
    EXPECT_EQ(rows[200 + 6][5], "int 620000");
    EXPECT_EQ(rows[200 + 7][5], "int -7");
    EXPECT_EQ(rows[200 + 5][2], "text [\\N]");
    EXPECT_EQ(rows[200 + 6][2], "text []");
}

// Rows of PR as the reader gives them, for a before/after comparison.
std::vector<std::vector<std::string>> payRows(data::Database& db) {
    QStringList every;
    for (const data::Column& c : pr().columns) every << c.name;
    bool agree = false;
    auto rows = readBothWays(db, every, &agree);
    EXPECT_TRUE(agree);
    return rows;
}

TEST_F(ServerCopyTest, ADuplicateAmidTheRowsFailsNamingTheActionAndTakesNothingWithIt) {
    data::Database db = data::Database::open(url);
    {
        data::Bulk bulk(db);
        auto w = bulk.insert(pr(), {QStringLiteral("EENO"), QStringLiteral("PDATE"), QStringLiteral("PP_FIT")});
        for (int i = 0; i < 50; ++i) {
            w->row().set(0, 9LL).set(1, QDate(2021, 1, 1).addDays(i)).set(2, Money::fromUnits(i));
            w->write();
        }
    }
    const auto before = payRows(db);
    ASSERT_EQ(before.size(), 50u);

    // Where the failure shows: at the commit, or when the writer goes first
    // (then the commit must not pass over it either); and a duplicate early
    // or late in the run.
    struct Case {
        bool writerGoesFirst;
        int duplicateAt;
    };
    for (const Case c : {Case{false, 700}, Case{true, 700}, Case{false, 5}, Case{true, 2500}}) {
        SCOPED_TRACE(::testing::Message() << "writer goes first " << c.writerGoesFirst << ", at " << c.duplicateAt);
        bool failed = false;
        try {
            data::Bulk bulk(db);
            data::Transaction tx = db.transaction();
            auto w = bulk.insert(pr(), {QStringLiteral("EENO"), QStringLiteral("PDATE"), QStringLiteral("PP_FIT")});
            for (int i = 0; i < 3000; ++i) {
                // Employee 9's pay date 2021-01-11 is stored already.
                const bool dup = i == c.duplicateAt;
                w->row().set(0, dup ? 9LL : 10LL).set(1, QDate(2021, 1, 1).addDays(dup ? 10 : i % 365));
                w->row().set(2, Money::fromUnits(1000 + i));
                if (!dup && i >= 365) w->row().set(0, 11LL + i / 365);
                w->write();
            }
            if (c.writerGoesFirst) w.reset();
            tx.commit();
        } catch (const data::DbError& e) {
            failed = true;
            EXPECT_EQ(e.action(), QStringLiteral("Adding rows to PR"));
            EXPECT_NE(e.detail().indexOf(QStringLiteral("duplicate")), -1) << e.detail().toStdString();
            // Past the first rows of a run, the rows went in through COPY.
            if (c.duplicateAt > 100) {
                EXPECT_NE(e.detail().indexOf(QStringLiteral("COPY pr, line")), -1) << e.detail().toStdString();
            }
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(payRows(db), before);
    }

    // The connection goes on as usual.
    data::Bulk bulk(db);
    data::Transaction tx = db.transaction();
    auto w = bulk.insert(pr(), {QStringLiteral("EENO"), QStringLiteral("PDATE")});
    for (int i = 0; i < 100; ++i) {
        w->row().set(0, 12LL).set(1, QDate(2021, 2, 1).addDays(i));
        w->write();
    }
    w.reset();
    tx.commit();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM PR")).toInt(), 150);
}

TEST_F(ServerCopyTest, ReadsInsideATransactionSeeItsRowsAndOthersDoNot) {
    data::Database db = data::Database::open(url);
    data::Database other = data::Database::open(url);
    const QStringList columns = {QStringLiteral("EENO"), QStringLiteral("PDATE")};
    auto copied = [](data::Database& d) {
        data::Bulk bulk(d);
        std::vector<long long> eenos;
        bulk.copyTable(
            pr(), {QStringLiteral("EENO")},
            [](const data::BulkRow& r, std::string& page) { page += std::to_string(r.integer(0)) + ' '; },
            [&](const std::string& page) {
                for (size_t at = 0; at < page.size();) {
                    const size_t end = page.find(' ', at);
                    eenos.push_back(std::stoll(page.substr(at, end - at)));
                    at = end + 1;
                }
            });
        return eenos;
    };
    {
        data::Bulk bulk(db);
        // Made before the transaction, so that it is still there when the
        // transaction is given up.
        auto w = bulk.insert(pr(), columns);
        data::Transaction tx = db.transaction();
        // Rows added, deleted and added, in the order they were stored: the
        // writer still has them in hand when the table is read.
        for (int i = 0; i < 500; ++i) {
            w->row().set(0, static_cast<long long>(500 - i)).set(1, QDate(2021, 3, 1));
            w->write();
        }
        const auto inside = copied(db);
        ASSERT_EQ(inside.size(), 500u);
        EXPECT_EQ(inside.front(), 500);
        EXPECT_EQ(inside.back(), 1);
        EXPECT_TRUE(copied(other).empty());
        db.exec(QStringLiteral("DELETE FROM PR WHERE EENO > 100"));
        for (int i = 0; i < 300; ++i) {
            w->row().set(0, static_cast<long long>(1000 + i)).set(1, QDate(2021, 3, 2));
            w->write();
        }
        const auto after = copied(db);
        ASSERT_EQ(after.size(), 400u);
        EXPECT_EQ(after[99], 1);
        EXPECT_EQ(after[100], 1000);
        // Given up with rows still in hand: nothing of them stays.
    }
    const QString memory = db.scalar(QStringLiteral("SHOW work_mem")).toString();
    EXPECT_TRUE(copied(db).empty());
    EXPECT_TRUE(copied(other).empty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM PR")).toInt(), 0);
    // The room a read takes for itself on the server goes with it.
    EXPECT_EQ(db.scalar(QStringLiteral("SHOW work_mem")).toString(), memory);
}

}  // namespace
