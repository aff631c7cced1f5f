// A database of its own for each test, made from the column tables, with a
// few helpers that write employers, employees and QTRST rows.
#pragma once

#include "core/dates.h"
#include "core/messagestyle.h"
#include "core/programvalues.h"
#include "data/database.h"
#include "windows/employers/employerwindowvalues.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <vector>

namespace ovaft::testing {

// The 22 values the employee window passes to the pay window for one of its
// employees (a TX employer that remits unemployment only).
inline employers::PayDetailValues payDetailFromEmployee(int eeno, const QString& mode,
                                                        const QString& date = QStringLiteral("00/00/00")) {
    employers::PayDetailValues v;
    // Pads the number to four digits, so employee 3 gets the key "0003". The payroll run test
    // compares the key in that form.
    v.employeeKey = zeroPad(eeno, 4);
    v.mode = mode;
    // The default "00/00/00" serves the tests that add a record, where the date is typed later.
    // The tests that look at a record pass its real pay date instead.
    v.payDate = date;
    v.employerName = QStringLiteral("Acme Tools");
    v.otherNameField = QStringLiteral("EEOTNAME");
    v.local1NameField = QStringLiteral("EEL1NAME");
    v.local2NameField = QStringLiteral("EEL2NAME");
    v.taxingState = QStringLiteral("TX");
    v.callerCode = QStringLiteral("EE");
    v.remitsSdi = QStringLiteral("0");
    v.remitsSui = QStringLiteral("1");
    v.remitsOther = QStringLiteral("0");
    v.remitsLocal1 = QStringLiteral("0");
    v.remitsLocal2 = QStringLiteral("0");
    return v;
}

// The values of a payroll run started from the employer window, in `order`.
inline employers::PayDetailValues payDetailForPayroll(int eeno, const QString& order) {
    // Starts from the employee window's values in mode "A" and overrides what differs for a run.
    // The key "0001" and type "R" match what addEmployer(1) writes, so a test needs that employer
    // in its database first.
    employers::PayDetailValues v = payDetailFromEmployee(eeno, QStringLiteral("A"));
    v.callerCode = QStringLiteral("ER");
    v.employerKey = QStringLiteral("0001");
    v.employeeOrder = order;
    v.employerType = QStringLiteral("R");
    return v;
}

// The boxes a window's logic asks, recorded, answered from a queue (OK when
// the queue is empty).
struct Boxes {
    // Boxes stay here in the order asked and are not cleared between steps, so a test reads a late
    // one with back() or by its index.
    std::vector<MessageText> shown;
    std::deque<int> answers;
    // The returned function keeps a pointer to this object. Declare Boxes before the session that
    // uses it, and don't copy or move it afterwards, or the answers will come from the wrong
    // place.
    std::function<int(const MessageText&)> asker() {
        return [this](const MessageText& m) {
            shown.push_back(m);
            // Both returns must have type int, because the lambda's return type is deduced from
            // them.
            if (answers.empty()) return MsgResult::Ok;
            const int a = answers.front();
            // Each answer serves one box, so queue them in the order the boxes will come up.
            answers.pop_front();
            return a;
        };
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& m : shown) t << m.text;
        return t;
    }
};

// Tests fill this by position, as in EmployeeSpec{2, 1, "Baker", ...}, so the order of the fields
// matters. Fields left off the end keep the defaults below.
struct EmployeeSpec {
    int eeno = 1;
    int employer = 1;
    QString last = QStringLiteral("Adams");
    QString first = QStringLiteral("Ann");
    QString ssn = QStringLiteral("123456789");
    QString taxState = QStringLiteral("TX");
    // This far date stands for an employee who has not separated; an earlier one such as
    // 2021-06-30 makes the employee inactive in a payroll run.
    QDate separation = QDate(2039, 12, 31);
    QString type = QStringLiteral("R");
};

class TestDatabase {
public:
    // dir_ already exists when this body runs, and path_ must be set before the database is
    // created at it. No employer or employee is added here; tests do that through the helpers.
    TestDatabase() {
        fillProgramValues(programValues());
        path_ = dir_.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path_);
    }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    // Gives a new handle on the same file at each call. The helpers below use their own handle, so
    // they work beside one that a test holds open.
    data::Database open() const { return data::Database::open(path_); }

    void addEmployer(int rno, const QString& name = QStringLiteral("Acme Tools"), const QString& state = QStringLiteral("TX")) {
        auto db = open();
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("RNO"), rno).set(QStringLiteral("N1"), name).set(QStringLiteral("TPYR"), QStringLiteral("R"))
            .set(QStringLiteral("STFILE_1"), state).set(QStringLiteral("IDT"), QStringLiteral("1"))
            .set(QStringLiteral("TID"), QStringLiteral("123456789"));
        db.insert(r);
    }

    void addEmployee(const EmployeeSpec& e) {
        auto db = open();
        data::RowValues r(QStringLiteral("EE"));
        // The two rates feed expected amounts in the tests: 1000.00 of wages gives 62.00 at 0.062
        // and 14.50 at 0.0145. Changing them here changes what the pay data sheet test must
        // expect.
        r.set(QStringLiteral("EENO"), e.eeno).set(QStringLiteral("ERNO"), e.employer)
            .set(QStringLiteral("TPYR"), e.type).set(QStringLiteral("LN"), e.last).set(QStringLiteral("FN"), e.first)
            .set(QStringLiteral("SSN"), e.ssn).set(QStringLiteral("TAXST"), e.taxState)
            .set(QStringLiteral("DOH"), QDate(2015, 3, 1)).set(QStringLiteral("SEPDATE"), e.separation)
            .set(QStringLiteral("FUT_FLG"), QStringLiteral("Y")).set(QStringLiteral("FUT_UPL"), Money::fromDollars(7000))
            .set(QStringLiteral("FIT_FLG"), QStringLiteral("Y")).set(QStringLiteral("FIT_WHFLG"), QStringLiteral("Y"))
            .set(QStringLiteral("SST_FLG"), QStringLiteral("Y")).set(QStringLiteral("SST_WHFLG"), QStringLiteral("Y"))
            .set(QStringLiteral("SST_PCT"), *Rate::parse(QStringLiteral("0.062")))
            .set(QStringLiteral("SST_UPL"), Money::fromDollars(142800))
            .set(QStringLiteral("MED_FLG"), QStringLiteral("Y")).set(QStringLiteral("MED_WHFLG"), QStringLiteral("Y"))
            .set(QStringLiteral("MED_PCT"), *Rate::parse(QStringLiteral("0.0145")))
            .set(QStringLiteral("TIPS_FLAG"), QStringLiteral("N")).set(QStringLiteral("CTRY_CODE"), QStringLiteral("Y"));
        db.insert(r);
    }

    int count(const QString& sql, const QVariantList& params = {}) const {
        auto db = open();
        return db.scalar(sql, params).toInt();
    }

private:
    // Deletes the folder, and the database in it, when the fixture is destroyed. A handle opened
    // in a test body is a local and goes before that.
    QTemporaryDir dir_;
    QString path_;
};

// The parse result is dereferenced unchecked, so pass only literals that are valid amounts.
inline Money dollars(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace ovaft::testing
