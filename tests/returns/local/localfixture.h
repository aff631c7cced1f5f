// A database of its own with one employer and helpers for employees and pay
// records carrying just the columns the local tax report reads.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "printing/document.h"

#include "../state/statefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>


// QStrings in test messages and failed comparisons.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace ovaft::local::testing {

using ovaft::testing::usd;

// The defaults describe a complete regular employee who is subject to MCTMT, so a test sets just
// the fields it is about. Jurisdiction names left empty put the employee in the group without a
// name.
struct Worker {
    QString last = QStringLiteral("Adams");
    QString first = QStringLiteral("Ann");
    QString middle;
    QString ssn = QStringLiteral("123456789");
    // "R" matches the kind that addEmployer() and pay() write. An employee of another kind, such
    // as "H", is left out of the extract.
    QString kind = QStringLiteral("R");
    QString other, local1, local2;  // jurisdiction names
    bool mctmt = true;
    QString addr1, street = QStringLiteral("1 Elm St"), city = QStringLiteral("Albany"),
                   state = QStringLiteral("NY"), zip = QStringLiteral("12207");
};

// Owns a temporary folder with a database file in it; the folder is deleted with the object, so
// paths into it must not be used later. An employer is added by number, then its employees, and
// addWorker() returns the number that pay() needs.
class LocalDb {
public:
    LocalDb() {
        // Resets the shared program values, so settings left by an earlier test do not carry over.
        fillProgramValues(programValues());
        path_ = dir_.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path_);
    }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    data::Database open() const { return data::Database::open(path_); }

    // The state is written both as the filing state and in the address. A second employer in one
    // test needs its own `rno`.
    void addEmployer(const QString& state = QStringLiteral("NY"), int rno = 1) {
        auto db = open();
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("RNO"), rno).set(QStringLiteral("N1"), QStringLiteral("Hudson Freight"))
            .set(QStringLiteral("TPYR"), QStringLiteral("R")).set(QStringLiteral("STFILE_1"), state)
            .set(QStringLiteral("IDT"), QStringLiteral("1")).set(QStringLiteral("TID"), QStringLiteral("131234567"))
            .set(QStringLiteral("STR"), QStringLiteral("20 River Rd")).set(QStringLiteral("CITY"), QStringLiteral("Yonkers"))
            .set(QStringLiteral("ST_STATE"), state).set(QStringLiteral("ZIP"), QStringLiteral("10701"));
        db.insert(r);
    }

    int addWorker(const Worker& w, int employer = 1) {
        // Counted across all employers, so a number identifies one employee in the whole database.
        const int eeno = ++lastEeno_;
        auto db = open();
        data::RowValues r(QStringLiteral("EE"));
        r.set(QStringLiteral("EENO"), eeno).set(QStringLiteral("ERNO"), employer).set(QStringLiteral("TPYR"), w.kind)
            .set(QStringLiteral("LN"), w.last).set(QStringLiteral("FN"), w.first).set(QStringLiteral("MN"), w.middle)
            .set(QStringLiteral("SSN"), w.ssn).set(QStringLiteral("EEOT_NAME"), w.other)
            .set(QStringLiteral("EEL1_NAME"), w.local1).set(QStringLiteral("EEL2_NAME"), w.local2)
            .set(QStringLiteral("FX1_FLG"), w.mctmt ? QStringLiteral("Y") : QStringLiteral("N"))
            .set(QStringLiteral("ADDR1"), w.addr1).set(QStringLiteral("STR"), w.street)
            .set(QStringLiteral("CITY"), w.city).set(QStringLiteral("ST_STATE"), w.state)
            .set(QStringLiteral("ZIP"), w.zip);
        db.insert(r);
        return eeno;
    }

    // A pay record with PP_ amounts by column suffix ("MC", "LO1WH", ...), in
    // ten-thousandths when `units` (for amounts between cents).
    void pay(int eeno, const QDate& date, std::initializer_list<std::pair<const char*, Money>> amounts) {
        auto db = open();
        data::RowValues r(QStringLiteral("PR"));
        // The quarter is derived from the date by integer division: February gives (2 - 1) / 3 + 1
        // = 1, July gives (7 - 1) / 3 + 1 = 3.
        r.set(QStringLiteral("EENO"), eeno).set(QStringLiteral("PDATE"), date)
            .set(QStringLiteral("QNO"), QString::number((date.month() - 1) / 3 + 1))
            .set(QStringLiteral("QYR"), QString::number(date.year())).set(QStringLiteral("TPYR"), QStringLiteral("R"));
        // Only the named columns are set. The suffix must be an existing PP_ column, for example
        // "LO1WH" for PP_LO1WH.
        for (const auto& [suffix, m] : amounts) r.set(QStringLiteral("PP_") + QLatin1String(suffix), m);
        db.insert(r);
    }

private:
    QTemporaryDir dir_;
    QString path_;
    int lastEeno_ = 0;
};

// The golden documents are compared as the state reports compare theirs.
using ovaft::testing::expectGolden;

}  // namespace ovaft::local::testing
