/*
 * Reads an employer's pay records for a period with one joined statement, turns each row into a
 * PeriodRecord, and supplies the cent arithmetic for rates and liability. Requested column names
 * are resolved once into member pointers, so the row loop fills amounts by position without
 * comparing names. The records come back sorted by employee and pay date, which lets
 * forEachEmployeeRun cut them into runs in a single forward scan.
 */
#include "returns/common/payperiod.h"

#include "core/dates.h"
#include "payroll/payrecords.h"

#include "data/bulk.h"

#include <algorithm>
#include <string>

#include <stdexcept>

namespace ovaft::returns {

// The exact product is cut to cents once, at the end. For 150.00 x 0.0145 = 2.175, Rounded gives
// 2.18 and Truncated gives 2.17.
Money productOf(Money amount, Rate rate, ProductRule rule) {
    const Product p = amount * rate;
    return rule == ProductRule::Rounded ? p.roundedHalfAwayFromZero(2) : p.truncated(2);
}

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
Rate rateOf(const char* decimalText) { return *Rate::parse(QString::fromLatin1(decimalText)); }

// With wages of 1000.00, income tax 100.00, social security withheld 61.99 and Medicare withheld
// 14.50, the default rule adds 100.00 + 61.99 + 62.00 + 14.50 + 14.50 = 252.99. TwiceWithholding
// takes 61.99 again as the share and gives 252.98.
Money liabilityOf(const payroll::PayAmounts& pp, LiabilityRule rule) {
    static const Rate employerSocialSecurity = rateOf("0.062");
    static const Rate employerMedicare = rateOf("0.0145");
    auto cents = [&rule](Money m) {
        return rule.products == ProductRule::Rounded ? m.roundedHalfAwayFromZero(2) : m.truncated(2);
    };
    const Money share = rule.share == EmployerShare::FromWages
                            ? productOf(pp.ss, employerSocialSecurity, rule.products)
                            : cents(pp.sswh);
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
        // Anything but an exact "Y", blank text included, becomes "N", so callers meet just two
        // values.
        e.qualified = r.text(QStringLiteral("QUALIFIED_FLAG")) == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                     : QStringLiteral("N");
        e.hired = r.date(QStringLiteral("DOH"));
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// Where a PP_/QTD_/YTD_ column lands in a PeriodRecord.
struct AmountTarget {
    payroll::PayAmounts PeriodRecord::*set;
    Money payroll::PayAmounts::*member;
    bool* (*emptyFlag)(PeriodRecord&);
};

// Splits at the first underscore: "QTD_MC" selects the qtd set and the member whose suffix is MC.
// An unknown prefix or suffix leaves its pointer null and throws.
AmountTarget targetOf(const QString& column) {
    const int cut = column.indexOf(u'_');
    const QString prefix = column.left(cut).toUpper();
    const QString suffix = column.mid(cut + 1).toUpper();
    AmountTarget t{nullptr, nullptr, nullptr};
    if (prefix == QLatin1String("PP")) t.set = &PeriodRecord::pp;
    else if (prefix == QLatin1String("QTD")) t.set = &PeriodRecord::qtd;
    else if (prefix == QLatin1String("YTD")) t.set = &PeriodRecord::ytd;
    for (const payroll::AmountField& f : payroll::amountFields())
        if (suffix == QLatin1String(f.suffix)) t.member = f.member;
    if (!t.set || !t.member) throw std::logic_error(("not a pay amount column: " + column).toStdString());
    // Only the quarter and year FX1 columns get a flag function; for other columns emptyFlag stays
    // null.
    if (suffix == QLatin1String("FX1")) {
        if (t.set == &PeriodRecord::qtd) t.emptyFlag = [](PeriodRecord& r) { return &r.qtdFx1Empty; };
        if (t.set == &PeriodRecord::ytd) t.emptyFlag = [](PeriodRecord& r) { return &r.ytdFx1Empty; };
    }
    return t;
}

}  // namespace

std::vector<PeriodRecord> readPeriodRecords(data::Database& db, const PeriodQuery& q) {
    const data::Table& pr = data::table(QStringLiteral("PR"));
    QString columns = QStringLiteral("PR.EENO, PR.PDATE, PR.QNO, PR.QYR");
    std::vector<AmountTarget> targets;
    for (const QString& c : q.amounts) {
        // Column names come from the program, never from a person; still, only PR's own.
        if (!pr.find(c)) throw std::logic_error(("not a pay record column: " + c).toStdString());
        // Targets and selected columns grow in step; the row loop depends on this pairing.
        targets.push_back(targetOf(c));
        columns += QStringLiteral(", PR.") + c;
    }
    QString where = QStringLiteral("PR.QYR = ?");
    QVariantList params{q.year};
    if (!q.quarter.isEmpty()) {
        where += QStringLiteral(" AND PR.QNO = ?");
        params << q.quarter;
    }
    // The date test is an alternative to the whole period test, so the outer parentheses keep the
    // employer condition binding on both. Its parameter goes last, matching the order of the
    // question marks.
    if (q.alsoOn.isValid()) {
        where = QStringLiteral("((%1) OR PR.PDATE = ?)").arg(where);
        params << formatIsoDate(q.alsoOn);
    }
    // No ORDER BY: the engine then walks the employees and each one's records
    // through the pay records' key, instead of the whole table in key order;
    // the order is made sure of below.
    const QString sql = QStringLiteral("SELECT %1 FROM PR JOIN EE ON EE.EENO = PR.EENO WHERE EE.ERNO = %2 AND %3")
                            .arg(columns)
                            .arg(q.employerKey)
                            .arg(where);
    // One pass over the result through the bulk path, values by position: the
    // period of a large employer is tens of thousands of rows.
    std::vector<std::string> texts;
    // The strings are complete before the first cell is made from them, and they outlive the
    // reader.
    texts.reserve(static_cast<size_t>(params.size()));
    for (const QVariant& p : params) texts.push_back(p.toString().toStdString());
    std::vector<data::Cell> cells;
    for (const std::string& t : texts) cells.push_back(data::Cell::ofText(t));
    data::Bulk bulk(db);
    auto reader = bulk.query(sql, &pr, cells, QStringLiteral("Reading the pay records"));
    std::vector<PeriodRecord> out;
    while (reader->next()) {
        const data::BulkRow& row = reader->row();
        PeriodRecord r;
        r.employee = static_cast<int>(row.integer(0));
        r.payDate = row.date(1);
        // An invalid QDate compares less than a valid one, so undated records come first in their
        // employee's run.
        if (meansNoDate(r.payDate)) r.payDate = QDate();
        r.quarter = row.text(2).trimmed();
        r.year = row.text(3).trimmed();
        for (size_t i = 0; i < targets.size(); ++i) {
            // The four fixed columns take positions 0 to 3, so the first amount is at 4.
            const int at = static_cast<int>(i) + 4;
            const AmountTarget& t = targets[i];
            // The flag keeps an empty or text cell distinguishable from a real zero amount.
            if (t.emptyFlag && (row.isNull(at) || row.cell(at).kind == data::CellKind::Text)) *t.emptyFlag(r) = true;
            (r.*(t.set)).*(t.member) = row.money(at).roundedHalfAwayFromZero(2);
        }
        out.push_back(std::move(r));
    }
    auto before = [](const PeriodRecord& a, const PeriodRecord& b) {
        return a.employee != b.employee ? a.employee < b.employee : a.payDate < b.payDate;
    };
    // The stable sort keeps records of the same employee and date in the order they were read.
    if (!std::is_sorted(out.begin(), out.end(), before)) std::stable_sort(out.begin(), out.end(), before);
    return out;
}

// Records of one employee must be adjacent. Employees 3, 3, 7 give two visits, with counts 2 and
// 1; an empty vector gives none. The pointer passed on is into the caller's vector.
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
