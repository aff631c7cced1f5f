/*
 * Loads one employer's row, its employees and their pay records from the database into plain
 * structs. The employee and pay readers name their columns and then pick them by position, so the
 * column lists and the indexes have to change together. PayRecords takes the lines as read, sorts
 * them once and lets of() hand out one employee's stretch without copying. Extra columns are
 * appended after the fixed ones and land in each struct's extra list.
 */
#include "returns/state/statedata.h"

#include "data/bulk.h"

#include <algorithm>

namespace ovaft::state {

using data::Row;

// Reading stops at the first character that is not a digit: "12345-6789" gives "12345", "12 345"
// gives "12" and "A1234" gives "00000".
QString zipDigits(const QString& zip) {
    QString d;
    for (QChar c : zip.trimmed()) {
        // isDigit also accepts digits of other scripts, so the range test holds the result to 0 to
        // 9.
        if (!c.isDigit() || c.unicode() >= 128 || d.size() == 5) break;
        d += c;
    }
    return d.isEmpty() ? QStringLiteral("00000") : d;
}

std::optional<StateEmployer> readStateEmployer(data::Database& db, int rno) {
    auto row = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?;"), {rno}, QStringLiteral("ER"),
                            QStringLiteral("Reading the employer"));
    if (!row) return std::nullopt;
    const Row& r = *row;
    StateEmployer e;
    e.rno = rno;
    auto t = [&](const char* c) { return r.text(QString::fromLatin1(c)); };
    e.idt = t("IDT");
    e.tid = t("TID");
    e.tpyr = t("TPYR");
    e.n1 = t("N1");
    e.n2 = t("N2");
    e.addr1 = t("ADDR1");
    e.str = t("STR");
    e.city = t("CITY");
    e.state = t("ST_STATE");
    e.zip = zipDigits(t("ZIP"));
    e.zip4 = t("ZIP4");
    e.stuicId = t("STUIC_ID");
    e.taxArea = t("TAX_AREA");
    e.countyCode = t("COUNTY_CD");
    e.sicCode = t("SIC_CODE");
    e.stitle = t("STITLE");
    e.cname = t("CNAME");
    e.cphone = t("CPHONE");
    e.email = t("EMAIL");
    e.njRegistration = t("NJREGISTRATION");
    e.stidno = t("STIDNO");
    e.stfile1 = t("STFILE_1");
    e.suiRate = r.rate(QStringLiteral("ER_SUI_PCT"));
    e.suiBase = r.money(QStringLiteral("ER_SUI_UPL"));
    e.njWeeklyBase = r.money(QStringLiteral("NJWKLYBASE"));
    return e;
}

std::vector<StateEmployee> readStateEmployees(data::Database& db, int rno, period::EmployeeSequence sequence,
                                              const QStringList& extraColumns) {
    QStringList columns{QStringLiteral("EENO"), QStringLiteral("TPYR"),    QStringLiteral("LN"),
                        QStringLiteral("FN"),   QStringLiteral("MN"),      QStringLiteral("SUF"),
                        QStringLiteral("SSN"),  QStringLiteral("SEASONAL"), QStringLiteral("DOH"),
                        QStringLiteral("SEPDATE"), QStringLiteral("SUI_FLG")};
    // Taken before the extra columns are appended, so it is 11, the index where they begin in each
    // row.
    const int firstExtra = static_cast<int>(columns.size());
    columns << extraColumns;
    std::vector<StateEmployee> out;
    data::Bulk(db).readEmployees(rno, columns, data::EmployeeOrder::Number, [&](const data::BulkRow& r) {
        StateEmployee e;
        e.eeno = static_cast<int>(r.integer(0));
        e.tpyr = r.text(1);
        e.ln = r.text(2);
        e.fn = r.text(3);
        e.mn = r.text(4);
        e.suf = r.text(5);
        e.ssn = r.text(6);
        e.seasonal = r.text(7);
        e.hireDate = r.date(8);
        e.separationDate = r.date(9);
        e.suiSubject = r.flag(10);
        for (int i = firstExtra; i < r.size(); ++i) e.extra << r.text(i);
        out.push_back(std::move(e));
    });
    // The sequence every period report shares (read by number, so ties stay in entry order).
    std::stable_sort(out.begin(), out.end(), [sequence](const StateEmployee& a, const StateEmployee& b) {
        return period::employeeBefore(sequence, a.ln, a.ssn, a.eeno, b.ln, b.ssn, b.eeno);
    });
    return out;
}

PayRecords::PayRecords(std::vector<PayLine> lines) : lines_(std::move(lines)) {
    // computeQuarter relies on the date order within an employee when it lets the last record win;
    // records of the same date keep the order they were read in.
    std::stable_sort(lines_.begin(), lines_.end(), [](const PayLine& a, const PayLine& b) {
        return a.eeno != b.eeno ? a.eeno < b.eeno : a.pdate < b.pdate;
    });
    for (size_t i = 0; i < lines_.size();) {
        size_t j = i;
        while (j < lines_.size() && lines_[j].eeno == lines_[i].eeno) ++j;
        // With employee numbers 3, 3, 7 this stores 3 -> [0, 2) and 7 -> [2, 3). Positions, unlike
        // pointers, stay valid when a PayRecords is copied or moved.
        ranges_.push_back({lines_[i].eeno, {i, j}});
        i = j;
    }
}

std::span<const PayLine> PayRecords::of(int eeno) const {
    // ranges_ is in rising employee number, so a binary search finds the first number not below
    // the key; the test after it rejects a neighbour, as when 5 is asked for and 7 is found.
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), eeno,
                               [](const auto& range, int key) { return range.first < key; });
    if (it == ranges_.end() || it->first != eeno) return {};
    // The span looks into lines_, so it is valid only while this PayRecords lives and is left
    // unchanged.
    return std::span<const PayLine>(lines_.data() + it->second.first, it->second.second - it->second.first);
}

PayRecords readPayRecords(data::Database& db, int rno, const QStringList& extraColumns) {
    data::PayRecordQuery q;
    q.employers = {rno};
    q.columns = QStringList{QStringLiteral("QNO"), QStringLiteral("QYR"), QStringLiteral("PP_SUI"),
                            QStringLiteral("QTD_SUI"), QStringLiteral("YTD_SUI"), QStringLiteral("QTD_NJWKS")}
                << extraColumns;
    // After ERNO, EENO and PDATE come the columns asked for, in their order.
    constexpr int kFirst = 3;
    std::vector<PayLine> lines;
    data::Bulk(db).readPayRecords(q, [&](const data::BulkRow& r) {
        PayLine p;
        p.eeno = static_cast<int>(r.integer(1));
        p.pdate = r.date(2);
        p.qno = r.text(kFirst).trimmed().toInt();
        p.qyr = r.text(kFirst + 1).trimmed().toInt();
        p.ppSui = r.money(kFirst + 2);
        p.qtdSui = r.money(kFirst + 3);
        p.ytdSui = r.money(kFirst + 4);
        p.qtdWeeks = r.integer(kFirst + 5);
        // The six fixed columns fill indexes 3 to 8, so the extra amounts start at 9.
        for (int i = kFirst + 6; i < r.size(); ++i) p.extra.push_back(r.money(i));
        lines.push_back(std::move(p));
    });
    return PayRecords(std::move(lines));
}

}  // namespace ovaft::state
