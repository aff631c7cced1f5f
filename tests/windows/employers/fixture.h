// A fresh delivered database in a temporary folder, with small helpers that
// put employers, employees and pay records into it.
#pragma once

#include "core/fixedtext.h"
#include "data/database.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ovaft::employers::testing {

// Gives each test its own folder and database: GoogleTest builds a new fixture object per test,
// and QTemporaryDir removes the folder when that object is destroyed. The helpers open the
// database anew on each call, so a test can hold its own handle beside them.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp at once, and GoogleTest then skips the test body, so no test
        // runs with an empty path.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path_);
    }

    data::Database db() { return data::Database::open(path_); }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

    // An employer with the settings tests usually need; `extra` may override any column.
    void addEmployer(int rno, const QString& name, const QString& tid, const QString& taxState = QStringLiteral("PA"),
                     const QString& kind = QStringLiteral("R"),
                     std::function<void(data::RowValues&)> extra = {}) {
        // The number comes from the caller and no counter in NextID is moved here, so a test that
        // later allocates a number must set the counter itself.
        data::RowValues r(QStringLiteral("ER"));
        r.set("RNO", static_cast<long long>(rno)).set("N1", name).set("IDT", "1").set("TID", tid).set("TPYR", kind)
            .set("STFILE_1", taxState).set("STR", "1 Main St").set("CITY", "Springfield").set("ST_STATE", taxState)
            .set("ZIP", "12345").set("US_ADDRESS", "Y").set("STIDNO", "ST-OLD");
        // Runs after the defaults and before the insert, so a value set by the caller replaces the
        // default.
        if (extra) extra(r);
        auto d = db();
        d.insert(r);
    }

    void addEmployee(int eeno, int erno, const QString& lastName, const QString& kind = QStringLiteral("R"),
                     const QString& ssn = QStringLiteral("111223333"), const QString& street = QStringLiteral("2 Oak Ave"),
                     std::function<void(data::RowValues&)> extra = {}) {
        data::RowValues r(QStringLiteral("EE"));
        r.set("EENO", static_cast<long long>(eeno)).set("ERNO", static_cast<long long>(erno)).set("LN", lastName)
            .set("FN", "Ann").set("MN", "B").set("SSN", ssn).set("STR", street).set("CITY", "Town").set("ST_STATE", "PA")
            .set("ZIP", "19000").set("TPYR", kind).set("TID", "000000000").set("IDT", "1").set("STIDNO1", "OLD");
        if (extra) extra(r);
        auto d = db();
        d.insert(r);
    }

    // The row names only the employee; a pay record belongs to an employer through that employee's
    // ERNO.
    void addPay(int eeno, const QDate& date) {
        data::RowValues r(QStringLiteral("PR"));
        r.set("EENO", static_cast<long long>(eeno)).set("PDATE", date).set("TID", "000000000").set("IDT", "1");
        auto d = db();
        d.insert(r);
    }

    data::Row employerRow(int rno) {
        auto d = db();
        auto row = d.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = %1").arg(rno), {}, QStringLiteral("ER"));
        EXPECT_TRUE(row.has_value());
        // A missing row is recorded as a failure, but the test goes on with an empty row instead
        // of reading an empty optional.
        return row ? *row : data::Row();
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace ovaft::employers::testing
