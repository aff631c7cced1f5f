#include "reports/reportdata.h"

#include "core/dates.h"
#include "payroll/payrecords.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace ovaft::reports {

namespace {

const QStringList& taxCodes() {
    static const QStringList codes = {QStringLiteral("FUT"), QStringLiteral("SST"), QStringLiteral("MED"),
                                      QStringLiteral("SIT"), QStringLiteral("SDI"), QStringLiteral("SUI"),
                                      QStringLiteral("SX1"), QStringLiteral("LO1"), QStringLiteral("LO2")};
    return codes;
}

EmployerTax employerTax(const data::Row& row, const QString& prefix, const QString& code) {
    EmployerTax t;
    const QString base = prefix + code;
    if (row.has(base + QStringLiteral("_FLG"))) t.flag = row.flag(base + QStringLiteral("_FLG"));
    if (row.has(base + QStringLiteral("_PCT"))) t.rate = row.rate(base + QStringLiteral("_PCT"));
    if (row.has(base + QStringLiteral("_UPL")))
        t.upperLimit = centsHalfUp(row.money(base + QStringLiteral("_UPL")));
    return t;
}

QDate storedDate(const QDate& d) { return meansNoDate(d) ? QDate() : d; }

}  // namespace

std::optional<EmployeeOrder> employeeOrderOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("alpha")) return EmployeeOrder::Alphabetic;
    if (w == QLatin1String("ssn")) return EmployeeOrder::Ssn;
    if (w == QLatin1String("entry")) return EmployeeOrder::Entry;
    return std::nullopt;
}

EmployerTax ReportEmployer::er(const QString& code) const {
    auto it = erTaxes.find(code);
    return it == erTaxes.end() ? EmployerTax{} : it->second;
}

EmployerTax ReportEmployer::ee(const QString& code) const {
    auto it = eeTaxes.find(code);
    return it == eeTaxes.end() ? EmployerTax{} : it->second;
}

Money centsHalfUp(Money m) { return m.roundedHalfUp(2); }

long long hundredthsHalfUp(long long thousandths) {
    // Halves go toward +infinity: floor((v + 5) / 10).
    const long long v = thousandths + 5;
    return v >= 0 ? v / 10 : -((-v + 9) / 10);
}

QString printedName(const ReportEmployee& e) {
    return e.ln.trimmed() + QStringLiteral(", ") + e.fn.trimmed() + QStringLiteral("   ") + e.mn.trimmed();
}

std::optional<ReportEmployer> loadReportEmployer(data::Database& db, int rno) {
    auto row = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?"), {rno}, QStringLiteral("ER"),
                            QStringLiteral("Reading the employer"));
    if (!row) return std::nullopt;
    ReportEmployer e;
    e.rno = rno;
    e.name = row->text(QStringLiteral("N1"));
    e.idt = row->text(QStringLiteral("IDT"));
    e.tid = row->text(QStringLiteral("TID"));
    e.tpyr = row->text(QStringLiteral("TPYR"));
    e.taxingState = row->text(QStringLiteral("STFILE_1")).trimmed();
    e.stateId = row->text(QStringLiteral("STUIC_ID"));
    e.otherName = row->text(QStringLiteral("OT_NAME"));
    e.local1Name = row->text(QStringLiteral("L1_NAME"));
    e.local2Name = row->text(QStringLiteral("L2_NAME"));
    e.lastPayDate = storedDate(row->date(QStringLiteral("DTLMT")));
    for (const QString& code : taxCodes()) {
        e.erTaxes[code] = employerTax(*row, QStringLiteral("ER_"), code);
        e.eeTaxes[code] = employerTax(*row, QStringLiteral("EE_"), code);
    }
    return e;
}

std::vector<ReportEmployee> loadReportEmployees(data::Database& db, int rno, EmployeeOrder order) {
    QString orderBy;
    switch (order) {
    case EmployeeOrder::Alphabetic: orderBy = data::orderByNames({QStringLiteral("LN")}, QStringLiteral("EENO")); break;
    case EmployeeOrder::Ssn: orderBy = QStringLiteral("ORDER BY SSN, EENO"); break;
    case EmployeeOrder::Entry: orderBy = QStringLiteral("ORDER BY EENO"); break;
    }
    std::vector<ReportEmployee> out;
    for (const data::Row& r : db.select(QStringLiteral("SELECT * FROM EE WHERE ERNO = ? ") + orderBy, {rno},
                                        QStringLiteral("EE"), QStringLiteral("Reading the employees"))) {
        ReportEmployee e;
        e.eeno = static_cast<int>(r.integer(QStringLiteral("EENO")));
        e.tpyr = r.text(QStringLiteral("TPYR"));
        e.ln = r.text(QStringLiteral("LN"));
        e.fn = r.text(QStringLiteral("FN"));
        e.mn = r.text(QStringLiteral("MN"));
        e.suf = r.text(QStringLiteral("SUF"));
        e.ssn = r.text(QStringLiteral("SSN"));
        e.hired = storedDate(r.date(QStringLiteral("DOH")));
        e.separated = storedDate(r.date(QStringLiteral("SEPDATE")));
        e.woman = r.text(QStringLiteral("SEX")) == QLatin1String("F");
        e.insured = r.text(QStringLiteral("PRVT_INS")) == QLatin1String("Y");
        e.taxes = payroll::employeeTaxSettings(r);
        out.push_back(std::move(e));
    }
    return out;
}

PayRecordsByEmployee loadEmployerPayRecords(data::Database& db, int rno) {
    const auto& fields = payroll::amountFields();
    QStringList columns{QStringLiteral("PR.EENO"), QStringLiteral("PR.PDATE"), QStringLiteral("PR.QNO"),
                        QStringLiteral("PR.QYR"), QStringLiteral("PR.PP_NJWKS"), QStringLiteral("PR.QTD_NJWKS")};
    for (const char* prefix : {"PP_", "QTD_", "YTD_"})
        for (const auto& f : fields) columns << QStringLiteral("PR.") + QLatin1String(prefix) + QLatin1String(f.suffix);
    const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO = ? "
                                       "ORDER BY PR.EENO, PR.PDATE");
    QSqlQuery q(QSqlDatabase::database(db.connectionName(), false));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw data::DbError(QStringLiteral("Reading the pay records"), q.lastError().text());
    q.addBindValue(rno);
    if (!q.exec()) throw data::DbError(QStringLiteral("Reading the pay records"), q.lastError().text());

    PayRecordsByEmployee out;
    std::vector<ReportPayRecord>* current = nullptr;
    int currentEmployee = -1;
    const auto money = [&q](int i) { return centsHalfUp(Money::fromUnits(q.value(i).toLongLong())); };
    while (q.next()) {
        const int eeno = q.value(0).toInt();
        if (eeno != currentEmployee || !current) {
            current = &out[eeno];
            currentEmployee = eeno;
        }
        ReportPayRecord r;
        r.payDate = storedDate(QDate::fromString(q.value(1).toString(), Qt::ISODate));
        r.quarter = q.value(2).toString().trimmed();
        r.year = q.value(3).toString().trimmed();
        r.ppWeeks = hundredthsHalfUp(q.value(4).toLongLong());
        r.qtdWeeks = q.value(5).toLongLong();  // kept in hundredths already
        int i = 6;
        for (payroll::PayAmounts* set : {&r.pp, &r.qtd, &r.ytd})
            for (const auto& f : fields) set->*(f.member) = money(i++);
        current->push_back(std::move(r));
    }
    return out;
}

}  // namespace ovaft::reports
