#include "returns/federal/annualpay.h"

#include "core/dates.h"
#include "payroll/payrecords.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace ovaft::returns {

std::vector<AnnualEmployee> readAnnualPay(data::Database& db, const std::vector<int>& employers,
                                          const QString& type) {
    std::vector<AnnualEmployee> out;
    if (employers.empty()) return out;
    QStringList keys;
    for (int e : employers) keys << QString::number(e);
    QString sql = QStringLiteral(
                      "SELECT EE.ERNO AS A_ERNO, EE.EENO AS A_EENO, EE.TPYR AS A_TPYR, EE.LN AS A_LN, "
                      "EE.FN AS A_FN, EE.MN AS A_MN, EE.SSN AS A_SSN, EE.TAXST AS A_TAXST, "
                      "EE.FUT_FLG AS A_FUT_FLG, EE.SUI_FLG AS A_SUI_FLG, PR.* "
                      "FROM EE LEFT JOIN PR ON PR.EENO = EE.EENO WHERE EE.ERNO IN (") +
                  keys.join(QStringLiteral(", ")) + QStringLiteral(")");
    QVariantList params;
    if (!type.isEmpty()) {
        sql += QStringLiteral(" AND EE.TPYR = ?");
        params << type;
    }
    sql += QStringLiteral(" ORDER BY EE.ERNO, EE.SSN, EE.EENO, PR.PDATE");
    const auto rows = db.select(sql, params, QStringLiteral("PR"), QStringLiteral("Reading the pay records"));

    std::map<int, std::vector<AnnualEmployee>> byEmployer;
    AnnualEmployee* current = nullptr;
    for (const data::Row& r : rows) {
        const int employer = static_cast<int>(r.integer(QStringLiteral("A_ERNO")));
        const int eeno = static_cast<int>(r.integer(QStringLiteral("A_EENO")));
        auto& list = byEmployer[employer];
        if (!current || current->employee != eeno || current->employer != employer) {
            AnnualEmployee e;
            e.employer = employer;
            e.employee = eeno;
            e.type = r.text(QStringLiteral("A_TPYR"));
            e.lastName = r.text(QStringLiteral("A_LN"));
            e.firstName = r.text(QStringLiteral("A_FN"));
            e.middleName = r.text(QStringLiteral("A_MN"));
            e.ssn = r.text(QStringLiteral("A_SSN"));
            e.taxState = r.text(QStringLiteral("A_TAXST"));
            e.futaFlag = r.text(QStringLiteral("A_FUT_FLG"));
            e.suiFlag = r.text(QStringLiteral("A_SUI_FLG"));
            list.push_back(std::move(e));
            current = &list.back();
        }
        if (!r.raw(QStringLiteral("PDATE")).isNull()) current->records.push_back(payroll::payRecordFromRow(r));
    }
    for (int e : employers) {
        auto it = byEmployer.find(e);
        if (it == byEmployer.end()) continue;
        for (auto& ee : it->second) out.push_back(std::move(ee));
        byEmployer.erase(it);
    }
    return out;
}

std::vector<const payroll::PayRecord*> countedRecords(const AnnualEmployee& e, const QString& year,
                                                      const QDate& yearEnd) {
    std::vector<const payroll::PayRecord*> out;
    for (const payroll::PayRecord& r : e.records) {
        if (r.payDate > yearEnd) break;
        if (r.year != year) continue;
        out.push_back(&r);
        if (r.payDate == yearEnd) break;
    }
    return out;
}

QDate yearEndOf(const QString& year) {
    // The year end is written mm/dd/yy, so only its last two digits count.
    return QDate(expandTwoDigitYear(year.trimmed().right(2).toInt()), 12, 31);
}

}  // namespace ovaft::returns
