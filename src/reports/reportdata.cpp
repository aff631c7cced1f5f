#include "reports/reportdata.h"

#include "core/dates.h"
#include "data/bulk.h"
#include "payroll/payrecords.h"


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

std::optional<EmployeeSequence> employeeOrderOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("alpha")) return EmployeeSequence::Alphabetic;
    if (w == QLatin1String("ssn")) return EmployeeSequence::Ssn;
    if (w == QLatin1String("entry")) return EmployeeSequence::Entry;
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

std::vector<ReportEmployee> loadReportEmployees(data::Database& db, int rno, EmployeeSequence order) {
    const QString orderBy = period::employeeOrderBy(order);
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

PayRecordsByEmployee loadEmployerPayRecords(data::Database& db, int rno, const ReportRange& range) {
    const auto& fields = payroll::amountFields();
    data::PayRecordQuery q;
    q.employers = {rno};
    if (range.from.isValid()) q.from = QDate(range.from.year(), 1, 1);
    q.to = range.to;
    q.columns = {QStringLiteral("QNO"), QStringLiteral("QYR"), QStringLiteral("PP_NJWKS"), QStringLiteral("QTD_NJWKS")};
    for (const char* prefix : {"PP_", "QTD_", "YTD_"})
        for (const auto& f : fields) q.columns << QLatin1String(prefix) + QLatin1String(f.suffix);

    PayRecordsByEmployee out;
    std::vector<ReportPayRecord>* current = nullptr;
    long long currentEmployee = -1;
    data::Bulk bulk(db);
    bulk.readPayRecords(q, [&](const data::BulkRow& row) {
        const long long eeno = row.integer(1);
        if (eeno != currentEmployee || !current) {
            current = &out[static_cast<int>(eeno)];
            currentEmployee = eeno;
        }
        ReportPayRecord r;
        r.payDate = storedDate(row.date(2));
        r.quarter = row.text(3).trimmed();
        r.year = row.text(4).trimmed();
        r.ppWeeks = hundredthsHalfUp(row.integer(5));
        r.qtdWeeks = row.integer(6);  // stored in hundredths
        int i = 7;
        for (payroll::PayAmounts* set : {&r.pp, &r.qtd, &r.ytd})
            for (const auto& f : fields) set->*(f.member) = centsHalfUp(row.money(i++));
        current->push_back(std::move(r));
    });
    return out;
}

}  // namespace ovaft::reports
