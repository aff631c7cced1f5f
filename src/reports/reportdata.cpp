/*
 * Turns employer, employee and pay-record rows into the structures the reports add up. Values are
 * brought to one form on the way in: amounts to whole cents, weeks to hundredths, and stored dates
 * that mean no date to invalid ones. The two pay-record loaders share readPayRecords and differ in
 * the date range, the amount sets read and whether only the last record is kept. Bulk reads find
 * their cells by position, so the order in which a column list is built must match the order in
 * which its cells are read.
 */
#include "reports/reportdata.h"

#include "core/dates.h"
#include "data/bulk.h"

#include <algorithm>


namespace ovaft::reports {

namespace {

// The codes loadReportEmployer looks up under both the ER_ and the EE_ prefix. The list is built
// once, on first use.
const QStringList& taxCodes() {
    static const QStringList codes = {QStringLiteral("FUT"), QStringLiteral("SST"), QStringLiteral("MED"),
                                      QStringLiteral("SIT"), QStringLiteral("SDI"), QStringLiteral("SUI"),
                                      QStringLiteral("SX1"), QStringLiteral("LO1"), QStringLiteral("LO2")};
    return codes;
}

// Builds the column names from prefix and code: ER_ and SST give ER_SST_FLG, ER_SST_PCT and
// ER_SST_UPL. A column the row lacks leaves that field at its default, so one code list can serve
// both prefixes.
EmployerTax employerTax(const data::Row& row, const QString& prefix, const QString& code) {
    EmployerTax t;
    const QString base = prefix + code;
    if (row.has(base + QStringLiteral("_FLG"))) t.flag = row.flag(base + QStringLiteral("_FLG"));
    if (row.has(base + QStringLiteral("_PCT"))) t.rate = row.rate(base + QStringLiteral("_PCT"));
    if (row.has(base + QStringLiteral("_UPL")))
        t.upperLimit = centsHalfUp(row.money(base + QStringLiteral("_UPL")));
    return t;
}

// An invalid QDate compares as earlier than a valid one, so undated pay records come first in an
// employee's list.
QDate storedDate(const QDate& d) { return meansNoDate(d) ? QDate() : d; }

}  // namespace

// Case and outer spaces do not matter: " SSN " is taken as ssn.
std::optional<EmployeeSequence> employeeOrderOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("alpha")) return EmployeeSequence::Alphabetic;
    if (w == QLatin1String("ssn")) return EmployeeSequence::Ssn;
    if (w == QLatin1String("entry")) return EmployeeSequence::Entry;
    return std::nullopt;
}

// An unknown code gives a default EmployerTax, with the flag off, and adds nothing to the map.
EmployerTax ReportEmployer::er(const QString& code) const {
    auto it = erTaxes.find(code);
    return it == erTaxes.end() ? EmployerTax{} : it->second;
}

EmployerTax ReportEmployer::ee(const QString& code) const {
    auto it = eeTaxes.find(code);
    return it == eeTaxes.end() ? EmployerTax{} : it->second;
}

// A whole cent is 100 units, so the remainder shows whether rounding is needed: 12.3450 is 123450
// units, leaves 50 and becomes 12.35.
Money centsHalfUp(Money m) {
    // Stored amounts are almost always whole cents already.
    return m.units() % 100 == 0 ? m : m.roundedHalfUp(2);
}

long long hundredthsHalfUp(long long thousandths) {
    // Halves go toward +infinity: floor((v + 5) / 10).
    const long long v = thousandths + 5;
    // Integer division cuts toward zero, which equals floor only for v at or above 0, so negatives
    // are turned positive first. For -16, v is -11 and -(20 / 10) gives -2; for -15, v is -10 and
    // -(19 / 10) gives -1.
    return v >= 0 ? v / 10 : -((-v + 9) / 10);
}

// Only the parts are trimmed, so without a middle name the result ends in three spaces. The suffix
// is left out.
QString printedName(const ReportEmployee& e) {
    return e.ln.trimmed() + QStringLiteral(", ") + e.fn.trimmed() + QStringLiteral("   ") + e.mn.trimmed();
}

std::optional<ReportEmployer> loadReportEmployer(data::Database& db, int rno) {
    // All columns are read because employerTax asks the row which ones it has.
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
    QStringList columns{QStringLiteral("EENO"), QStringLiteral("TPYR"), QStringLiteral("LN"),  QStringLiteral("FN"),
                        QStringLiteral("MN"),   QStringLiteral("SUF"),  QStringLiteral("SSN"), QStringLiteral("DOH"),
                        QStringLiteral("SEPDATE"), QStringLiteral("SEX"), QStringLiteral("PRVT_INS")};
    // The withholding flag and the wage base of each tax the reports split.
    const QStringList taxes{QStringLiteral("SST"), QStringLiteral("MED"), QStringLiteral("SIT"), QStringLiteral("SDI"),
                            QStringLiteral("SUI"), QStringLiteral("SX1"), QStringLiteral("LO1"), QStringLiteral("LO2")};
    // Runs parallel to taxes: entry i here must be the setting for code i there, or a flag and
    // limit would land on another tax.
    payroll::TaxSetting payroll::EmployeeTaxSettings::*const members[] = {
        &payroll::EmployeeTaxSettings::sst, &payroll::EmployeeTaxSettings::med, &payroll::EmployeeTaxSettings::sit,
        &payroll::EmployeeTaxSettings::sdi, &payroll::EmployeeTaxSettings::sui, &payroll::EmployeeTaxSettings::sx1,
        &payroll::EmployeeTaxSettings::lo1, &payroll::EmployeeTaxSettings::lo2};
    for (const QString& t : taxes) columns << t + QStringLiteral("_WHFLG") << t + QStringLiteral("_UPL");
    QString orderBy = period::employeeOrderBy(order);
    // The shared clause comes with its keywords, while select is given the columns alone.
    orderBy.remove(QStringLiteral("ORDER BY "));

    std::vector<ReportEmployee> out;
    data::Bulk bulk(db);
    auto reader = bulk.select(data::table(QStringLiteral("EE")), columns, QStringLiteral("ERNO = ?"), orderBy,
                              {data::Cell::ofInteger(rno)});
    while (reader->next()) {
        const data::BulkRow& r = reader->row();
        ReportEmployee e;
        e.eeno = static_cast<int>(r.integer(0));
        e.tpyr = r.text(1);
        e.ln = r.text(2);
        e.fn = r.text(3);
        e.mn = r.text(4);
        e.suf = r.text(5);
        e.ssn = r.text(6);
        e.hired = storedDate(r.date(7));
        e.separated = storedDate(r.date(8));
        e.woman = r.text(9) == QLatin1String("F");
        e.insured = r.flag(10);
        // The eleven fixed columns take cells 0 to 10, then each tax has its flag and its limit.
        // For MED, i is 1, so they are cells 13 and 14. Another fixed column would shift both
        // offsets.
        for (int i = 0; i < static_cast<int>(taxes.size()); ++i) {
            payroll::TaxSetting& t = e.taxes.*(members[i]);
            t.withheld = r.flag(11 + 2 * i);
            t.upperLimit = centsHalfUp(r.money(12 + 2 * i));
        }
        e.taxes.med.upperLimit = Money();  // Medicare wages have no base
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// One pass over the employer's pay records of a date range. The statement
// has no ORDER BY: it walks the employees and, through the (EENO, PDATE) key,
// each one's records in date order, so nothing is sorted on the way; the
// order is checked per employee all the same.
PayRecordsByEmployee readPayRecords(data::Database& db, int rno, const QDate& from, const QDate& to, int employee,
                                    int parts, bool lastOnly) {
    const auto& fields = payroll::amountFields();
    QStringList columns{QStringLiteral("PR.EENO"), QStringLiteral("PR.PDATE"), QStringLiteral("PR.QNO"),
                        QStringLiteral("PR.PP_NJWKS"), QStringLiteral("PR.QTD_NJWKS")};
    std::vector<const payroll::AmountField*> used;
    // used fixes the fields and their order for both the SELECT list and the reading loop.
    for (const auto& f : fields)
        if (f.member != &payroll::PayAmounts::fx1 && f.member != &payroll::PayAmounts::gross) used.push_back(&f);
    // Ties each part bit to its column prefix and to the member that receives the amounts.
    const struct {
        int part;
        const char* prefix;
        payroll::PayAmounts ReportPayRecord::*set;
    } sets[] = {{PayPeriod, "PR.PP_", &ReportPayRecord::pp},
                {QuarterToDate, "PR.QTD_", &ReportPayRecord::qtd},
                {YearToDate, "PR.YTD_", &ReportPayRecord::ytd}};
    // Holds the chosen sets in the order their columns are added, and the reading loop walks it
    // the same way. A set not asked for is not selected at all.
    std::vector<payroll::PayAmounts ReportPayRecord::*> read;
    for (const auto& set : sets) {
        if (!(parts & set.part)) continue;
        read.push_back(set.set);
        for (const auto* f : used) columns << QLatin1String(set.prefix) + QLatin1String(f->suffix);
    }
    // The join leaves out employees without a matching pay record. They have no entry in the
    // result, so callers must expect missing keys.
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM EE JOIN PR ON PR.EENO = EE.EENO WHERE EE.ERNO = ?");
    std::vector<data::Cell> params{data::Cell::ofInteger(rno)};
    // 0 or less means all employees of the employer.
    if (employee > 0) {
        sql += QStringLiteral(" AND EE.EENO = ?");
        params.push_back(data::Cell::ofInteger(employee));
    }
    // Dates written by code in their stored form.
    if (from.isValid()) sql += QStringLiteral(" AND PR.PDATE >= '") + formatIsoDate(from) + QLatin1Char('\'');
    // An invalid From or To adds no condition, which leaves the range open on that side.
    if (to.isValid()) sql += QStringLiteral(" AND PR.PDATE <= '") + formatIsoDate(to) + QLatin1Char('\'');

    PayRecordsByEmployee out;
    std::vector<ReportPayRecord>* current = nullptr;
    long long currentEmployee = -1;
    data::Bulk bulk(db);
    auto reader = bulk.query(sql, &data::table(QStringLiteral("PR")), params, QStringLiteral("Reading the pay records"));
    while (reader->next()) {
        const data::BulkRow& row = reader->row();
        const long long eeno = row.integer(0);
        // The map is searched only when the employee number changes. The pointer stays good
        // because std::map does not move its values on insertion, and if an employee's rows came
        // apart they would still join the same list.
        if (eeno != currentEmployee || !current) {
            current = &out[static_cast<int>(eeno)];
            currentEmployee = eeno;
        }
        ReportPayRecord r;
        r.payDate = storedDate(row.date(1));
        const std::string_view qno = row.bytes(2);
        // An empty QNO becomes a space; otherwise only its first byte counts.
        r.quarter = qno.empty() ? QChar(u' ') : QChar(qno.front());
        r.ppWeeks = hundredthsHalfUp(row.integer(3));
        r.qtdWeeks = row.integer(4);  // stored in hundredths
        // The amounts start after the five fixed columns, and i runs on through the sets. With
        // PayPeriod and YearToDate, the first year-to-date amount is cell 5 + used.size().
        int i = 5;
        for (auto set : read)
            for (const auto* f : used) (r.*set).*(f->member) = centsHalfUp(row.money(i++));
        current->push_back(std::move(r));
    }
    const auto byDate = [](const ReportPayRecord& a, const ReportPayRecord& b) { return a.payDate < b.payDate; };
    for (auto& [eeno, records] : out) {
        // Sorts only when the rows did not arrive in date order, and keeps records of the same
        // date in the order they were read.
        if (!std::is_sorted(records.begin(), records.end(), byDate))
            std::stable_sort(records.begin(), records.end(), byDate);
        // Must follow the sort, since the last element is taken as the latest record.
        if (lastOnly && records.size() > 1) records.erase(records.begin(), records.end() - 1);
    }
    return out;
}

}  // namespace

PayRecordsByEmployee loadEmployerPayRecords(data::Database& db, int rno, const ReportRange& range, int parts,
                                            int employee) {
    return readPayRecords(db, rno, range.from, range.to, employee, parts, false);
}

// Reads from 1 January to the day before From: for 1 July, that is 1 January to 30 June. A From on
// 1 January has nothing before it in its year and an invalid one has no year, so both give an
// empty map. Only the year-to-date amounts are filled, and an employee with no earlier record that
// year has no entry.
PayRecordsByEmployee loadStartingRecords(data::Database& db, int rno, const QDate& from) {
    const QDate yearStart(from.year(), 1, 1);
    if (!from.isValid() || from <= yearStart) return {};
    return readPayRecords(db, rno, yearStart, from.addDays(-1), 0, YearToDate, true);
}

}  // namespace ovaft::reports
