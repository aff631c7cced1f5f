// A fresh database with employers, employees and pay records written
// straight into their tables, for the annual returns' tests.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "returns/common/returnperiod.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

namespace ovaft::testing {

// The parse result is dereferenced unchecked, so pass text that parses as an amount, such as
// "22500.00".
inline Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The employer heading the page tests print.
inline returns::EmployerHeading sampleHeading() {
    returns::EmployerHeading h;
    h.name = QStringLiteral("Acme Farms");
    h.tid = QStringLiteral("123456789");
    h.street = QStringLiteral("1 Main St");
    h.city = QStringLiteral("Springfield");
    h.state = QStringLiteral("NY");
    h.zip = QStringLiteral("12345");
    return h;
}

class AnnualFixture : public ::testing::Test {
protected:
    // The order matters: the path needs a valid folder, and the file must be created before it can
    // be opened. An invalid folder ends SetUp at the assertion and leaves db empty. The test
    // framework builds a new fixture object for each test, so no rows carry over.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fillProgramValues(values);
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        db.emplace(data::Database::open(path));
    }

    // Employers given the same ein are taken together by the 940 extraction. suiBase goes into
    // ER_SUI_UPL, which caps the state unemployment wages counted for one employee; the default of
    // 0 means no cap.
    void addEmployer(int rno, const char* ein, const char* state, const char* type = "R",
                     const char* suiBase = "0") {
        data::RowValues v(QStringLiteral("ER"));
        v.set("RNO", rno).set("N1", QStringLiteral("Employer %1").arg(rno)).set("IDT", "1").set("TID", ein)
            .set("TPYR", type).set("ST_STATE", state).set("STR", "1 Main St").set("CITY", "Springfield")
            .set("ZIP", "12345").set("SNAME", "Pat Owner").set("STITLE", "Owner").set("CPHONE", "5551234567")
            .set("ER_SUI_UPL", money(suiBase));
        db->insert(v);
    }

    // erno has to match the rno of an employer already described with addEmployer, as that is the
    // link between the two tables.
    void addEmployee(int eeno, int erno, const char* ssn, const char* taxState, const char* futa = "Y",
                     const char* sui = "Y", const char* type = "R") {
        data::RowValues v(QStringLiteral("EE"));
        v.set("EENO", eeno).set("ERNO", erno).set("SSN", ssn).set("TAXST", taxState).set("FUT_FLG", futa)
            .set("SUI_FLG", sui).set("TPYR", type).set("LN", QStringLiteral("Last%1").arg(eeno)).set("FN", "Sam");
        db->insert(v);
    }

    using Amounts = std::initializer_list<std::pair<const char*, const char*>>;
    // A pay record with the given PR amounts (column, amount); QNO and QYR
    // follow the date unless `qyr` says otherwise.
    void addPay(int eeno, const QDate& date, Amounts amounts, const char* qyr = nullptr) {
        data::RowValues v(QStringLiteral("PR"));
        // Integer division turns the month into a quarter: June gives (6 - 1) / 3 + 1 = 2 and
        // December (12 - 1) / 3 + 1 = 4.
        v.set("EENO", eeno).set("PDATE", date).set("QNO", QString::number((date.month() - 1) / 3 + 1))
            .set("QYR", qyr ? QString::fromLatin1(qyr) : QString::number(date.year()));
        for (const auto& [column, amount] : amounts) v.set(QString::fromLatin1(column), money(amount));
        db->insert(v);
    }

    // The name is pasted into the SQL text, so pass a plain table name.
    long long count(const QString& table) {
        return db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

    // Members are destroyed in reverse order, so db goes before the folder that holds its file is
    // removed. Keep dir declared first.
    QTemporaryDir dir;
    ProgramValues values;
    QString path;
    std::optional<data::Database> db;
};

}  // namespace ovaft::testing
