/*
 * Loads employees and their pay records in two steps, then picks the records that count for a
 * year. The employees are read first, employer by employer, and fix the order of the result; one
 * query then fetches the pay records, and each is attached to its employee by number. yearEndOf
 * gives the cut-off date for countedRecords, whose walk relies on the records lying in date order.
 */
#include "returns/federal/annualpay.h"

#include "core/dates.h"
#include "data/bulk.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace ovaft::returns {

namespace {

// The pay-record amounts the annual returns read, and where each goes.
struct AmountColumn {
    const char* column;
    Money payroll::PayAmounts::*member;
    // Picks the family: PP_FUTA and YTD_FUTA both go to `futa`, the first in rec.pp, the second in
    // rec.ytd.
    bool yearToDate;
};
// The order here is also the order of the amount columns in the query, and the values are read
// back by that position.
const AmountColumn kAmounts[] = {
    {"PP_FUTA", &payroll::PayAmounts::futa, false},   {"PP_FITWH", &payroll::PayAmounts::fitwh, false},
    {"PP_SSWH", &payroll::PayAmounts::sswh, false},   {"PP_MCWH", &payroll::PayAmounts::mcwh, false},
    {"PP_MC", &payroll::PayAmounts::mc, false},       {"PP_SS", &payroll::PayAmounts::ss, false},
    {"YTD_FUTA", &payroll::PayAmounts::futa, true},   {"YTD_MC", &payroll::PayAmounts::mc, true},
    {"YTD_FIT", &payroll::PayAmounts::fit, true},     {"YTD_FX1", &payroll::PayAmounts::fx1, true},
    {"YTD_SUI", &payroll::PayAmounts::sui, true},     {"YTD_SS", &payroll::PayAmounts::ss, true},
    {"YTD_TIPS", &payroll::PayAmounts::tips, true},   {"YTD_FITWH", &payroll::PayAmounts::fitwh, true},
};
constexpr int kFirstAmount = 5;  // ERNO, EENO, PDATE, QNO, QYR come first

}  // namespace

std::vector<AnnualEmployee> readAnnualPay(data::Database& db, const std::vector<int>& employers,
                                          const QString& type, const QDate& lastDate) {
    std::vector<AnnualEmployee> out;
    if (employers.empty()) return out;
    data::Bulk bulk(db);
    const QStringList eeColumns{QStringLiteral("EENO"), QStringLiteral("TPYR"), QStringLiteral("LN"),
                                QStringLiteral("FN"),   QStringLiteral("MN"),   QStringLiteral("SSN"),
                                QStringLiteral("TAXST"), QStringLiteral("FUT_FLG"), QStringLiteral("SUI_FLG")};
    for (int employer : employers) {
        bulk.readEmployees(employer, eeColumns, data::EmployeeOrder::Ssn, [&](const data::BulkRow& r) {
            AnnualEmployee e;
            e.employer = employer;
            e.employee = static_cast<int>(r.integer(0));
            e.type = r.text(1);
            if (!type.isEmpty() && e.type != type) return;
            e.lastName = r.text(2);
            e.firstName = r.text(3);
            e.middleName = r.text(4);
            e.ssn = r.text(5);
            e.taxState = r.text(6);
            e.futaFlag = r.text(7);
            e.suiFlag = r.text(8);
            out.push_back(std::move(e));
        });
    }
    if (out.empty()) return out;

    std::unordered_map<int, AnnualEmployee*> byNumber;
    data::PayRecordQuery q;
    for (AnnualEmployee& e : out) {
        // `out` must not grow or be reordered from here on, because the map points at its
        // elements.
        byNumber[e.employee] = &e;
        q.employees.push_back(e.employee);
    }
    q.employers = employers;
    q.to = lastDate;
    q.columns << QStringLiteral("QNO") << QStringLiteral("QYR");
    for (const AmountColumn& a : kAmounts) q.columns << QString::fromLatin1(a.column);
    bulk.readPayRecords(q, [&](const data::BulkRow& r) {
        const auto it = byNumber.find(static_cast<int>(r.integer(1)));
        if (it == byNumber.end()) return;
        payroll::PayRecord rec;
        rec.employee = it->first;
        rec.payDate = r.date(2);
        rec.quarter = r.text(3);
        rec.year = r.text(4);
        for (int i = 0; i < static_cast<int>(std::size(kAmounts)); ++i) {
            const AmountColumn& a = kAmounts[i];
            payroll::PayAmounts& family = a.yearToDate ? rec.ytd : rec.pp;
            // YTD_FUTA has index 6 in the table, so it is read from column 5 + 6 = 11. Half a cent
            // goes away from zero: 10.005 becomes 10.01 and -10.005 becomes -10.01.
            family.*a.member = r.money(kFirstAmount + i).roundedHalfAwayFromZero(2);
        }
        // Null is recorded apart from the amount, so that a missing YTD_FX1 can be told from a
        // stored zero.
        rec.ytdFx1Empty = r.isNull(r.shape().indexOf(QStringLiteral("YTD_FX1")));
        it->second->records.push_back(std::move(rec));
    });
    return out;
}

// The pointers refer into e.records and hold only while that vector is unchanged. With a year end
// of 12/31/2023, records of 12/15 and 12/31 marked with that year are returned, and the walk stops
// at the second. A record marked with another year is skipped without ending the walk.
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

// "2023" passes 23 to expandTwoDigitYear, which supplies the century; an ending that is not a
// number passes 0.
QDate yearEndOf(const QString& year) {
    // The year end is written mm/dd/yy, so only its last two digits count.
    return QDate(expandTwoDigitYear(year.trimmed().right(2).toInt()), 12, 31);
}

}  // namespace ovaft::returns
