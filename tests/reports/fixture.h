// A database of its own per test with an employer, employees and pay records
// whose quarter and year totals the fixture carries itself.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "payroll/paycompute.h"

#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <utility>

// QStrings in test messages and failed comparisons.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace ovaft::reports::testing {

inline Money usd(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
inline Rate rate(const char* text) { return *Rate::parse(QString::fromLatin1(text)); }

struct Person {
    int eeno = 1;
    QString last = QStringLiteral("Adams");
    QString first = QStringLiteral("Ann");
    QString ssn = QStringLiteral("123456789");
    QString type = QStringLiteral("R");
    QDate hired = QDate(2015, 3, 1);
    QDate separated;  // none
    QString sex = QStringLiteral("M");
    QString insured = QStringLiteral("N");
    Money ssBase = Money::fromDollars(142800);
    bool ssWithheld = true;
    bool mcWithheld = true;
    // Withheld taxes with their wage bases ("SIT", "SUI", ...).
    std::map<QString, Money> withheld;
};

class ReportDb {
public:
    ReportDb() {
        fillProgramValues(programValues());
        path_ = dir_.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path_);
    }
    const QString& path() const { return path_; }
    data::Database open() const { return data::Database::open(path_); }

    // Employer 1, kind "R", EIN; `more` adds its own ER_/EE_ settings.
    void addEmployer(const QString& state = QStringLiteral("TX"),
                     std::initializer_list<std::pair<const char*, QString>> more = {}, int rno = 1) {
        auto db = open();
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("RNO"), rno).set(QStringLiteral("N1"), QStringLiteral("Acme Tools"))
            .set(QStringLiteral("TPYR"), QStringLiteral("R")).set(QStringLiteral("STFILE_1"), state)
            .set(QStringLiteral("IDT"), QStringLiteral("1")).set(QStringLiteral("TID"), QStringLiteral("123456789"))
            .set(QStringLiteral("STUIC_ID"), QStringLiteral("99-1234"))
            .set(QStringLiteral("ER_FUT_FLG"), QStringLiteral("Y")).set(QStringLiteral("ER_FUT_UPL"), Money::fromDollars(7000))
            .set(QStringLiteral("ER_SST_FLG"), QStringLiteral("Y")).set(QStringLiteral("ER_SST_PCT"), rate("0.062"))
            .set(QStringLiteral("ER_SST_UPL"), Money::fromDollars(142800))
            .set(QStringLiteral("ER_MED_PCT"), rate("0.0145")).set(QStringLiteral("EE_MED_PCT"), rate("0.0145"))
            .set(QStringLiteral("EE_SST_FLG"), QStringLiteral("Y")).set(QStringLiteral("EE_SST_UPL"), Money::fromDollars(142800));
        for (const auto& [column, value] : more) {
            const QString c = QString::fromLatin1(column);
            if (c.endsWith(QLatin1String("_PCT"))) r.set(c, *Rate::parse(value));
            else if (c.endsWith(QLatin1String("_UPL"))) r.set(c, *Money::parse(value));
            else if (c == QLatin1String("DTLMT")) r.set(c, QDate::fromString(value, Qt::ISODate));
            else r.set(c, value);
        }
        db.insert(r);
    }

    void addEmployee(const Person& p, int employer = 1) {
        auto db = open();
        data::RowValues r(QStringLiteral("EE"));
        r.set(QStringLiteral("EENO"), p.eeno).set(QStringLiteral("ERNO"), employer).set(QStringLiteral("TPYR"), p.type)
            .set(QStringLiteral("LN"), p.last).set(QStringLiteral("FN"), p.first).set(QStringLiteral("SSN"), p.ssn)
            .set(QStringLiteral("SEX"), p.sex).set(QStringLiteral("PRVT_INS"), p.insured)
            .set(QStringLiteral("DOH"), p.hired.isValid() ? p.hired : QDate(1, 1, 1))
            .set(QStringLiteral("SEPDATE"), p.separated.isValid() ? p.separated : QDate(1, 1, 1))
            .set(QStringLiteral("SST_WHFLG"), p.ssWithheld ? QStringLiteral("Y") : QStringLiteral("N"))
            .set(QStringLiteral("SST_UPL"), p.ssBase)
            .set(QStringLiteral("MED_WHFLG"), p.mcWithheld ? QStringLiteral("Y") : QStringLiteral("N"));
        for (const auto& [code, base] : p.withheld)
            r.set(code + QStringLiteral("_WHFLG"), QStringLiteral("Y")).set(code + QStringLiteral("_UPL"), base);
        db.insert(r);
    }

    // A pay record with its QTD/YTD carried from the employee's earlier ones
    // (records are added in date order). `ytdStart` replaces the carried YTD
    // before this record, for a record that starts from figures not on file.
    void addPay(int eeno, const QDate& date, payroll::PayAmounts pp, long long weeksThousandths = 0) {
        auto& s = running_[eeno];
        const bool newYear = s.year != date.year();
        const bool newQuarter = newYear || s.quarter != (date.month() - 1) / 3;
        if (newYear) s.ytd = {};
        if (newQuarter) {
            s.qtd = {};
            s.qtdWeeks = 0;
        }
        s.year = date.year();
        s.quarter = (date.month() - 1) / 3;
        for (const auto& f : payroll::amountFields()) {
            s.qtd.*(f.member) += pp.*(f.member);
            s.ytd.*(f.member) += pp.*(f.member);
        }
        s.qtdWeeks += weeksThousandths / 10;
        auto db = open();
        data::RowValues r(QStringLiteral("PR"));
        r.set(QStringLiteral("EENO"), eeno).set(QStringLiteral("PDATE"), date)
            .set(QStringLiteral("QNO"), payroll::quarterOf(date)).set(QStringLiteral("QYR"), payroll::yearOf(date))
            .set(QStringLiteral("TPYR"), QStringLiteral("R"))
            .set(QStringLiteral("PP_NJWKS"), weeksThousandths).set(QStringLiteral("QTD_NJWKS"), s.qtdWeeks);
        for (const auto& f : payroll::amountFields()) {
            const QString suffix = QString::fromLatin1(f.suffix);
            r.set(QStringLiteral("PP_") + suffix, pp.*(f.member));
            r.set(QStringLiteral("QTD_") + suffix, s.qtd.*(f.member));
            r.set(QStringLiteral("YTD_") + suffix, s.ytd.*(f.member));
        }
        db.insert(r);
    }

    // Wages paid as one figure: FIT, SS, MC and FUTA wages all `wages`.
    static payroll::PayAmounts wages(Money w) {
        payroll::PayAmounts a;
        a.fit = a.ss = a.mc = a.futa = w;
        return a;
    }

private:
    struct Running {
        int year = 0, quarter = -1;
        payroll::PayAmounts qtd, ytd;
        long long qtdWeeks = 0;
    };
    QTemporaryDir dir_;
    QString path_;
    std::map<int, Running> running_;
};

// Employer 1 in New Jersey (last pay date 05/15/21) with Adams (0001) and
// Baker (0002, the lower SSN), each paid 1000.00 with 100.00 withheld and a
// week worked on 01/15, 02/15 and 05/15/21; with `stateTax` also 1000.00 of
// state wages and 12.34 of state tax, and Adams a woman.
inline void addTwoEmployees(ReportDb& db, bool stateTax) {
    db.addEmployer(QStringLiteral("NJ"), {{"DTLMT", QStringLiteral("2021-05-15")}});
    Person a;
    if (stateTax) a.sex = QStringLiteral("F");
    db.addEmployee(a);
    Person b;
    b.eeno = 2;
    b.last = QStringLiteral("Baker");
    b.ssn = QStringLiteral("111223333");
    db.addEmployee(b);
    for (int e = 1; e <= 2; ++e) {
        payroll::PayAmounts p = ReportDb::wages(usd("1000.00"));
        p.fitwh = usd("100.00");
        if (stateTax) {
            p.sit = usd("1000.00");
            p.sitwh = usd("12.34");
        }
        for (const QDate& d : {QDate(2021, 1, 15), QDate(2021, 2, 15), QDate(2021, 5, 15)}) db.addPay(e, d, p, 1000);
    }
}

}  // namespace ovaft::reports::testing
