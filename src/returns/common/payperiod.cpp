#include "returns/common/payperiod.h"

#include "core/dates.h"
#include "payroll/payrecords.h"

#include <stdexcept>

namespace ovaft::returns {

Money productOf(Money amount, Rate rate, ProductRule rule) {
    const Product p = amount * rate;
    return rule == ProductRule::Rounded ? p.roundedHalfAwayFromZero(2) : p.truncated(2);
}

Rate rateOf(const char* decimalText) { return *Rate::parse(QString::fromLatin1(decimalText)); }

Money liabilityOf(const payroll::PayAmounts& pp, LiabilityRule rule) {
    static const Rate employerSocialSecurity = rateOf("0.062");
    static const Rate employerMedicare = rateOf("0.0145");
    auto cents = [&rule](Money m) {
        return rule.products == ProductRule::Rounded ? m.roundedHalfAwayFromZero(2) : m.truncated(2);
    };
    const Money share = rule.share == EmployerShare::FromWages
                            ? productOf(pp.ss, employerSocialSecurity, rule.products)
                            : cents(pp.sswh) + cents(pp.sswh);
    return cents(pp.fitwh) + cents(pp.sswh) + share + cents(pp.mcwh) +
           productOf(pp.mc, employerMedicare, rule.products);
}

std::vector<ReturnEmployee> readReturnEmployees(data::Database& db, int employerKey) {
    std::vector<ReturnEmployee> out;
    const auto rows = db.select(QStringLiteral("SELECT TPYR, LN, FN, MN, SSN, EENO, QUALIFIED_FLAG, DOH FROM EE "
                                               "WHERE ERNO = %1 ORDER BY SSN, EENO")
                                    .arg(employerKey),
                                {}, QStringLiteral("EE"), QStringLiteral("Reading the employees"));
    out.reserve(rows.size());
    for (const data::Row& r : rows) {
        ReturnEmployee e;
        e.key = static_cast<int>(r.integer(QStringLiteral("EENO")));
        e.tpyr = r.text(QStringLiteral("TPYR"));
        e.ln = r.text(QStringLiteral("LN"));
        e.fn = r.text(QStringLiteral("FN"));
        e.mn = r.text(QStringLiteral("MN"));
        e.ssn = r.text(QStringLiteral("SSN"));
        e.qualified = r.text(QStringLiteral("QUALIFIED_FLAG")) == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                     : QStringLiteral("N");
        e.hired = r.date(QStringLiteral("DOH"));
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<PeriodRecord> readPeriodRecords(data::Database& db, const PeriodQuery& q) {
    const data::Table& pr = data::table(QStringLiteral("PR"));
    QString columns = QStringLiteral("PR.EENO, PR.PDATE, PR.QNO, PR.QYR");
    for (const QString& c : q.amounts) {
        // Column names come from the program, never from a person; still, only PR's own.
        if (!pr.find(c)) throw std::logic_error(("not a pay record column: " + c).toStdString());
        columns += QStringLiteral(", PR.") + c;
    }
    QString where = QStringLiteral("PR.QYR = ?");
    QVariantList params{q.year};
    if (!q.quarter.isEmpty()) {
        where += QStringLiteral(" AND PR.QNO = ?");
        params << q.quarter;
    }
    if (q.alsoOn.isValid()) {
        where = QStringLiteral("((%1) OR PR.PDATE = ?)").arg(where);
        params << formatIsoDate(q.alsoOn);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO = %2 AND %3 "
                                       "ORDER BY PR.EENO, PR.PDATE")
                            .arg(columns)
                            .arg(q.employerKey)
                            .arg(where);
    const auto rows = db.select(sql, params, QStringLiteral("PR"), QStringLiteral("Reading the pay records"));
    std::vector<PeriodRecord> out;
    out.reserve(rows.size());
    for (const data::Row& row : rows) {
        const payroll::PayRecord r = payroll::payRecordFromRow(row);
        PeriodRecord p;
        p.employee = r.employee;
        p.payDate = meansNoDate(r.payDate) ? QDate() : r.payDate;
        p.quarter = r.quarter;
        p.year = r.year;
        p.pp = r.pp;
        p.qtd = r.qtd;
        p.ytd = r.ytd;
        p.qtdFx1Empty = r.qtdFx1Empty;
        p.ytdFx1Empty = r.ytdFx1Empty;
        out.push_back(std::move(p));
    }
    return out;
}

void forEachEmployeeRun(const std::vector<PeriodRecord>& records,
                        const std::function<void(int, const PeriodRecord*, size_t)>& visit) {
    size_t i = 0;
    while (i < records.size()) {
        size_t j = i;
        while (j < records.size() && records[j].employee == records[i].employee) ++j;
        visit(records[i].employee, &records[i], j - i);
        i = j;
    }
}

}  // namespace ovaft::returns
