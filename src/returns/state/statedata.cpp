#include "returns/state/statedata.h"

#include <algorithm>

namespace ovaft::state {

using data::Row;

QString zipDigits(const QString& zip) {
    QString d;
    for (QChar c : zip.trimmed()) {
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
    QString columns = QStringLiteral("EENO, TPYR, LN, FN, MN, SUF, SSN, SEASONAL, DOH, SEPDATE, SUI_FLG");
    for (const QString& c : extraColumns) columns += QStringLiteral(", ") + c;
    const auto rows = db.select(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM EE WHERE ERNO = ? ") +
                                    period::employeeOrderBy(sequence) + u';',
                                {rno}, QStringLiteral("EE"), QStringLiteral("Reading the employees"));
    std::vector<StateEmployee> out;
    out.reserve(rows.size());
    for (const Row& r : rows) {
        StateEmployee e;
        e.eeno = static_cast<int>(r.integer(QStringLiteral("EENO")));
        e.tpyr = r.text(QStringLiteral("TPYR"));
        e.ln = r.text(QStringLiteral("LN"));
        e.fn = r.text(QStringLiteral("FN"));
        e.mn = r.text(QStringLiteral("MN"));
        e.suf = r.text(QStringLiteral("SUF"));
        e.ssn = r.text(QStringLiteral("SSN"));
        e.seasonal = r.text(QStringLiteral("SEASONAL"));
        e.hireDate = r.date(QStringLiteral("DOH"));
        e.separationDate = r.date(QStringLiteral("SEPDATE"));
        e.suiSubject = r.flag(QStringLiteral("SUI_FLG"));
        for (const QString& c : extraColumns) e.extra << r.text(c);
        out.push_back(std::move(e));
    }
    return out;
}

PayRecords::PayRecords(std::vector<PayLine> lines) : lines_(std::move(lines)) {
    std::stable_sort(lines_.begin(), lines_.end(), [](const PayLine& a, const PayLine& b) {
        return a.eeno != b.eeno ? a.eeno < b.eeno : a.pdate < b.pdate;
    });
    for (size_t i = 0; i < lines_.size();) {
        size_t j = i;
        while (j < lines_.size() && lines_[j].eeno == lines_[i].eeno) ++j;
        ranges_.push_back({lines_[i].eeno, {i, j}});
        i = j;
    }
}

std::span<const PayLine> PayRecords::of(int eeno) const {
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), eeno,
                               [](const auto& range, int key) { return range.first < key; });
    if (it == ranges_.end() || it->first != eeno) return {};
    return std::span<const PayLine>(lines_.data() + it->second.first, it->second.second - it->second.first);
}

PayRecords readPayRecords(data::Database& db, int rno, const QStringList& extraColumns) {
    QString columns =
        QStringLiteral("PR.EENO, PR.PDATE, PR.QNO, PR.QYR, PR.PP_SUI, PR.QTD_SUI, PR.YTD_SUI, PR.QTD_NJWKS");
    for (const QString& c : extraColumns) columns += QStringLiteral(", PR.") + c;
    const auto rows = db.select(QStringLiteral("SELECT ") + columns +
                                    QStringLiteral(" FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO = ?"
                                                   " ORDER BY PR.EENO, PR.PDATE;"),
                                {rno}, QStringLiteral("PR"), QStringLiteral("Reading the pay records"));
    std::vector<PayLine> lines;
    lines.reserve(rows.size());
    for (const Row& r : rows) {
        PayLine p;
        p.eeno = static_cast<int>(r.integer(QStringLiteral("EENO")));
        p.pdate = r.date(QStringLiteral("PDATE"));
        p.qno = r.text(QStringLiteral("QNO"));
        p.qyr = r.text(QStringLiteral("QYR"));
        p.ppSui = r.money(QStringLiteral("PP_SUI"));
        p.qtdSui = r.money(QStringLiteral("QTD_SUI"));
        p.ytdSui = r.money(QStringLiteral("YTD_SUI"));
        p.qtdWeeks = r.integer(QStringLiteral("QTD_NJWKS"));
        for (const QString& c : extraColumns) p.extra.push_back(r.money(c));
        lines.push_back(std::move(p));
    }
    return PayRecords(std::move(lines));
}

}  // namespace ovaft::state
