// A delivered database in a temporary folder with small employers, employees
// and pay records written straight into their tables.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace ovaft::federal::test {

// The text must parse as an amount, because the result is dereferenced without a check.
inline Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

class FederalDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Unlike AnnualFixture, which fills a member of its own, this works on the object that
        // programValues() hands out. It is filled first, and the designee and preparer are then
        // set on top.
        fillProgramValues(programValues());
        // Values somebody entered, so that the return boxes are ticked.
        returns::setProgramDesignee(programValues(), {"PAT LEE", "5125550100", "11111"});
        returns::PreparerInfo p;
        p.firmName = "LEE & CO";
        p.ein = "987654321";
        p.name = "PAT LEE";
        returns::setProgramPreparer(programValues(), p);
        path = dir.filePath("ROVUZEDI1.mdb");
        data::createDeliveredDatabase(path);
        db.emplace(data::Database::open(path));
    }

    // The number is formatted into the statement, while the texts are bound to the question marks
    // in order. state is bound twice, once for STFILE_1 and once for ST_STATE, so both hold the
    // same value.
    void employer(int rno, const char* tid, const char* type = "R", const char* state = "TX") {
        db->exec(QStringLiteral("INSERT INTO ER (RNO, N1, IDT, TID, TPYR, STFILE_1, ST_STATE, CITY, STR, SNAME, STITLE, "
                                "CPHONE) VALUES (%1, ?, '1', ?, ?, ?, ?, 'AUSTIN', '1 MAIN ST', 'DANA', 'OWNER', "
                                "'5125550142')")
                     .arg(rno),
                 {QStringLiteral("EMPLOYER %1").arg(rno), QString::fromLatin1(tid), QString::fromLatin1(type),
                  QString::fromLatin1(state), QString::fromLatin1(state)});
    }
    // FUT_FLG, SUI_FLG and TAXST are not written, so a test that depends on them has to set them
    // itself.
    void employee(int eeno, int erno, const char* ssn, const char* type = "R") {
        db->exec(QStringLiteral("INSERT INTO EE (EENO, ERNO, TPYR, LN, FN, SSN) VALUES (%1, %2, ?, 'LAST', 'FIRST', ?)")
                     .arg(eeno)
                     .arg(erno),
                 {QString::fromLatin1(type), QString::fromLatin1(ssn)});
    }
    // A pay record on an ISO date; amounts by column name. QNO/QYR follow the date
    // unless given.
    void pay(int eeno, const char* isoDate, std::map<QString, const char*> amounts = {}, const char* qno = nullptr,
             const char* qyr = nullptr) {
        // The text must be in the form 2021-06-30; Qt returns a null date for text it cannot read.
        const QDate d = QDate::fromString(QString::fromLatin1(isoDate), Qt::ISODate);
        data::RowValues v(QStringLiteral("PR"));
        v.set("EENO", eeno).set("PDATE", d);
        // Without an explicit qno, November gives (11 - 1) / 3 + 1 = 4. An explicit qno or qyr
        // lets a test store a quarter or year that disagrees with PDATE.
        v.set("QNO", qno ? QString::fromLatin1(qno) : QString::number((d.month() - 1) / 3 + 1));
        v.set("QYR", qyr ? QString::fromLatin1(qyr) : QString::number(d.year()));
        // The amounts come from a map, so a column can occur once and the order in which a test
        // lists them does not matter.
        for (const auto& [column, amount] : amounts) v.set(column, m(amount));
        db->insert(v);
    }
    long long count(const QString& table) { return db->scalar("SELECT count(*) FROM " + table).toLongLong(); }

    QTemporaryDir dir;
    QString path;
    // Declared after dir and therefore destroyed before it, so the database object is gone when
    // the temporary folder is deleted.
    std::optional<data::Database> db;
};

}  // namespace ovaft::federal::test
