/*
 * Reads an employer, its employees and their pay records, and works out the sums, jurisdiction
 * groups and MCTMT lines that are shown and printed elsewhere. extractLocal runs the loading in
 * order: employer, employees, pay records, then sumEmployees, which makes one summed row per
 * employee. categoryReport and mctmtFigures work from those rows without touching the database.
 * The list in amountColumns() ties pay columns to LocalSums members, and its order governs the
 * query, the reading and the pay details grid. Quarter bounds come from the program-wide values.
 */
#include "returns/local/localtax.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "data/bulk.h"
#include "returns/period/heading.h"
#include "returns/period/quarters.h"

#include <algorithm>

namespace ovaft::local {

namespace {

// Reduces invalid dates and stored dates that stand for none to a null QDate, so later code needs
// only isValid(); payDetailsTable then leaves the cell blank.
QDate storedDate(const QDate& d) { return !d.isValid() || meansNoDate(d) ? QDate() : d; }

// The pay record columns, in the order of LocalSums (MCTMT has none of its own).
struct AmountColumn {
    const char* column;
    Money LocalSums::*member;
};
// The order matters beyond this list: loadLocalPayRecords selects and reads by position, and
// payDetailsTable writes the cells in this order under headings of its own. A new column must be
// added at the same place in those headings.
const std::vector<AmountColumn>& amountColumns() {
    static const std::vector<AmountColumn> c = {
        {"PP_FIT", &LocalSums::fit},     {"PP_FITWH", &LocalSums::fitwh}, {"PP_SS", &LocalSums::ss},
        {"PP_SSWH", &LocalSums::sswh},   {"PP_MC", &LocalSums::mc},       {"PP_MCWH", &LocalSums::mcwh},
        {"PP_SIT", &LocalSums::sit},     {"PP_SITWH", &LocalSums::sitwh}, {"PP_SDI", &LocalSums::sdi},
        {"PP_SDIWH", &LocalSums::sdiwh}, {"PP_SUI", &LocalSums::sui},     {"PP_SUIWH", &LocalSums::suiwh},
        {"PP_SX1", &LocalSums::other},   {"PP_SX1WH", &LocalSums::otherwh}, {"PP_LO1", &LocalSums::lo1},
        {"PP_LO1WH", &LocalSums::lo1wh}, {"PP_LO2", &LocalSums::lo2},     {"PP_LO2WH", &LocalSums::lo2wh},
        {"PP_DC", &LocalSums::dc},       {"PP_TIPS", &LocalSums::tips},   {"PP_EIC", &LocalSums::eic}};
    return c;
}

void add(LocalSums& into, const LocalSums& a) {
    for (const AmountColumn& c : amountColumns()) into.*(c.member) += a.*(c.member);
    // Added by hand because mctmt is not in the column list, so the loop above does not reach it.
    into.mctmt += a.mctmt;
}

// Returns a reference, either into the employee or to the static text, so it stays valid only as
// long as the employee does. MCTMT has one fixed name, which puts all employees in a single group.
const QString& jurisdictionOf(const LocalEmployee& e, Category c) {
    static const QString mctmt = QStringLiteral("MCTMT");
    switch (c) {
    case Category::Other: return e.otherName;
    case Category::Local1: return e.local1Name;
    case Category::Local2: return e.local2Name;
    case Category::Mctmt: break;
    }
    return mctmt;
}

// Wages first, then tax withheld. MCTMT has no withheld amount in the sums, so its tax is zero.
std::pair<Money, Money> amountsOf(const LocalEmployee& e, Category c) {
    switch (c) {
    case Category::Other: return {e.sums.other, e.sums.otherwh};
    case Category::Local1: return {e.sums.lo1, e.sums.lo1wh};
    case Category::Local2: return {e.sums.lo2, e.sums.lo2wh};
    case Category::Mctmt: break;
    }
    return {e.sums.mctmt, Money()};
}

}  // namespace

// Gives nullopt when no employer has this number. TPYR is kept exactly as read, because
// sumEmployees compares it with the employees' TPYR, also unchanged; trimming just one side could
// stop them from matching.
std::optional<LocalEmployer> loadLocalEmployer(data::Database& db, int rno) {
    auto row = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ?"), {rno}, QStringLiteral("ER"),
                            QStringLiteral("Reading the employer"));
    if (!row) return std::nullopt;
    LocalEmployer e;
    e.rno = rno;
    e.name = row->text(QStringLiteral("N1"));
    e.idt = row->text(QStringLiteral("IDT"));
    e.tid = row->text(QStringLiteral("TID"));
    e.tpyr = row->text(QStringLiteral("TPYR"));
    e.taxingState = row->text(QStringLiteral("STFILE_1")).trimmed();
    e.street = row->text(QStringLiteral("STR"));
    e.city = row->text(QStringLiteral("CITY"));
    e.state = row->text(QStringLiteral("ST_STATE"));
    e.zip = row->text(QStringLiteral("ZIP"));
    return e;
}

QString shownTaxId(const LocalEmployer& e) { return period::taxIdShown(e.idt, e.tid).text; }

// The reads below go by position, so the column list and the numbers 0 to 15 must change together.
// The row order chosen by sequence carries through sumEmployees into the report.
std::vector<LocalEmployee> loadLocalEmployees(data::Database& db, int rno, EmployeeSequence sequence) {
    const QStringList columns{QStringLiteral("EENO"),      QStringLiteral("TPYR"),      QStringLiteral("LN"),
                              QStringLiteral("FN"),        QStringLiteral("MN"),        QStringLiteral("SUF"),
                              QStringLiteral("SSN"),       QStringLiteral("EEOT_NAME"), QStringLiteral("EEL1_NAME"),
                              QStringLiteral("EEL2_NAME"), QStringLiteral("FX1_FLG"),   QStringLiteral("ADDR1"),
                              QStringLiteral("STR"),       QStringLiteral("CITY"),      QStringLiteral("ST_STATE"),
                              QStringLiteral("ZIP")};
    QString orderBy = period::employeeOrderBy(sequence);
    // The clause arrives with its keywords, while select takes the ordering as a separate
    // argument, so only the column part is passed on.
    orderBy.remove(QStringLiteral("ORDER BY "));
    std::vector<LocalEmployee> out;
    data::Bulk bulk(db);
    auto reader = bulk.select(data::table(QStringLiteral("EE")), columns, QStringLiteral("ERNO = ?"), orderBy,
                              {data::Cell::ofInteger(rno)});
    while (reader->next()) {
        const data::BulkRow& r = reader->row();
        LocalEmployee e;
        e.eeno = static_cast<int>(r.integer(0));
        e.tpyr = r.text(1);
        e.ln = r.text(2);
        e.fn = r.text(3);
        e.mn = r.text(4);
        e.suf = r.text(5);
        e.ssn = r.text(6);
        // The three jurisdiction names are trimmed here because categoryReport groups by them;
        // padding left on one of them would split a jurisdiction in two.
        e.otherName = r.text(7).trimmed();
        e.local1Name = r.text(8).trimmed();
        e.local2Name = r.text(9).trimmed();
        e.mctmtFlag = r.flag(10);
        e.addr1 = r.text(11);
        e.street = r.text(12);
        e.city = r.text(13);
        e.state = r.text(14);
        e.zip = r.text(15);
        out.push_back(std::move(e));
    }
    return out;
}

// Money counts 100 units to the cent, so a remainder means parts of a cent: 12.3456 is 123456
// units and becomes 12.35, while 12.3400 passes unchanged. Rounding is done on each record before
// summing, so two amounts of 1.005 add up to 2.02, not 2.01.
Money cents(Money stored) { return stored.units() % 100 == 0 ? stored : stored.roundedHalfAwayFromZero(2); }

// Returns the records by employee number, with both end dates of the range included. An employee
// above 0 limits the query to that one; otherwise all employees of the employer are read.
// Employees without pay in the range get no entry in the map.
LocalPayRecords loadLocalPayRecords(data::Database& db, int rno, const LocalRange& range, int employee) {
    QStringList columns{QStringLiteral("PR.EENO"), QStringLiteral("PR.PDATE")};
    for (const AmountColumn& c : amountColumns()) columns << QStringLiteral("PR.") + QLatin1String(c.column);
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM EE JOIN PR ON PR.EENO = EE.EENO WHERE EE.ERNO = ?");
    std::vector<data::Cell> params{data::Cell::ofInteger(rno)};
    if (employee > 0) {
        sql += QStringLiteral(" AND EE.EENO = ?");
        params.push_back(data::Cell::ofInteger(employee));
    }
    // Dates written by code in their stored form.
    sql += QStringLiteral(" AND PR.PDATE >= '") + formatIsoDate(range.from) + QStringLiteral("' AND PR.PDATE <= '") +
           formatIsoDate(range.to) + QStringLiteral("' ORDER BY PR.EENO, PR.PDATE");
    LocalPayRecords out;
    data::Bulk bulk(db);
    auto reader = bulk.query(sql, &data::table(QStringLiteral("PR")), params, QStringLiteral("Reading the pay records"));
    const auto& amounts = amountColumns();
    while (reader->next()) {
        const data::BulkRow& row = reader->row();
        LocalPayRecord r;
        r.payDate = storedDate(row.date(1));
        for (size_t i = 0; i < amounts.size(); ++i)
            r.amounts.*(amounts[i].member) = cents(row.money(static_cast<int>(i) + 2));
        out[static_cast<int>(row.integer(0))].push_back(std::move(r));
    }
    return out;
}

// Keeps the employees whose TPYR equals the employer's and gives each the sum of their records.
// Those without records stay in the list with zero sums, and the incoming order is kept.
std::vector<LocalEmployee> sumEmployees(std::vector<LocalEmployee> employees, const QString& employerKind,
                                        const LocalPayRecords& records, const std::function<void()>& step) {
    std::vector<LocalEmployee> out;
    for (LocalEmployee& e : employees) {
        // Called before the filter, so it runs once for each loaded employee, including those
        // dropped below.
        if (step) step();
        if (e.tpyr != employerKind) continue;
        e.sums = {};
        if (const auto it = records.find(e.eeno); it != records.end()) {
            for (const LocalPayRecord& r : it->second) {
                add(e.sums, r.amounts);
                // MCTMT wages are the MC wages of flagged employees: records of 1,000 and 1,200
                // give 2,200, or zero without the flag. The loader leaves mctmt unset in the
                // records, so add() brings in nothing that would be counted twice.
                if (e.mctmtFlag) e.sums.mctmt += r.amounts.mc;
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Ignores case and surrounding blanks. Any other word, or an empty one, gives nullopt rather than
// a default category.
std::optional<Category> categoryOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("other")) return Category::Other;
    if (w == QLatin1String("local1")) return Category::Local1;
    if (w == QLatin1String("local2")) return Category::Local2;
    if (w == QLatin1String("mctmt")) return Category::Mctmt;
    return std::nullopt;
}

QString categoryTitle(Category c) {
    switch (c) {
    case Category::Other: return QStringLiteral("\"OTHER\" STATE TAX");
    case Category::Local1: return QStringLiteral("LOCAL 1");
    case Category::Local2: return QStringLiteral("LOCAL 2");
    case Category::Mctmt: break;
    }
    return QStringLiteral("MCTMT Wages");
}

// Sorts and groups the employees by jurisdiction and totals each group. The rows point into the
// employees vector, so it must stay alive and unchanged while the report is in use. An empty
// vector gives no groups and zero grand totals.
CategoryReport categoryReport(const std::vector<LocalEmployee>& employees, Category category) {
    std::vector<const LocalEmployee*> order;
    for (const LocalEmployee& e : employees) order.push_back(&e);
    if (category != Category::Mctmt)
        std::stable_sort(order.begin(), order.end(), [category](const LocalEmployee* a, const LocalEmployee* b) {
            return jurisdictionOf(*a, category).compare(jurisdictionOf(*b, category), Qt::CaseInsensitive) < 0;
        });
    CategoryReport r;
    r.category = category;
    for (const LocalEmployee* e : order) {
        const QString& name = jurisdictionOf(*e, category);
        if (r.groups.empty() || r.groups.back().name.compare(name, Qt::CaseInsensitive) != 0)
            r.groups.push_back({name, {}, {}, {}});
        JurisdictionGroup& g = r.groups.back();
        const auto [wages, tax] = amountsOf(*e, category);
        g.wages += wages;
        g.tax += tax;
        // The last two values are running totals that include this row: wages of 100 and then 250
        // give 100 and 350.
        g.rows.push_back({e, name, wages, tax, g.wages, g.tax});
    }
    for (const JurisdictionGroup& g : r.groups) {
        r.grandWages += g.wages;
        r.grandTax += g.tax;
    }
    return r;
}

// The replacement is for display only; the group itself keeps its empty name.
QString jurisdictionLabel(const QString& name) {
    return name.trimmed().isEmpty() ? QStringLiteral("(name not established)") : name.trimmed();
}

// ------------------------------------------------------------------ MCTMT

Rate mctmtRate(Money expense) {
    if (expense <= Money::fromDollars(312500)) return Rate();
    if (expense <= Money::fromDollars(375000)) return *Rate::parse(QStringLiteral("0.0011"));
    if (expense <= Money::fromDollars(437500)) return *Rate::parse(QStringLiteral("0.0023"));
    return *Rate::parse(QStringLiteral("0.0034"));
}

void deriveDue(MctmtFigures& f) {
    f.line4 = f.line2 > f.line3 ? f.line2 - f.line3 : Money();
    f.line5 = f.line2 < f.line3 ? f.line3 - f.line2 : Money();
}

void deriveFromLine1(MctmtFigures& f) {
    f.rate = mctmtRate(f.line1);
    f.line2 = f.rate.isZero() ? Money() : (f.line1 * f.rate).truncated(2);
    deriveDue(f);
}

MctmtFigures mctmtFigures(const std::vector<LocalEmployee>& rows, Money payments) {
    MctmtFigures f;
    for (const LocalEmployee& e : rows) {
        if (!e.mctmtFlag) continue;
        f.line1 += e.sums.mctmt;
        if (e.sums.mctmt > Money()) ++f.employees;
    }
    f.line3 = payments;
    deriveFromLine1(f);
    return f;
}

// Looks up the quarter that holds this one date. A date in none of them gives quarter 0 and empty
// bounds, so callers must test the number before using the dates.
QuarterBounds quarterOfTo(const QDate& to) {
    const ProgramValues& pv = programValues();
    const int q = period::quarterOf(pv, to);
    if (q < 1 || q > period::kQuarters) return {};
    return {period::quarterStart(pv, q), period::quarterEnd(pv, q), q};
}

bool isWholeQuarter(const LocalRange& range) {
    const QuarterBounds b = quarterOfTo(range.to);
    // The test for quarter 0 comes first because empty bounds would otherwise equal a range whose
    // own dates are empty.
    return b.quarter > 0 && range.from == b.start && range.to == b.end;
}

QString notWholeQuarterText(const LocalRange& range) {
    QuarterBounds b = quarterOfTo(range.to);
    // A To date in no quarter has no bounds to suggest, so the message names those of quarter 5.
    if (b.quarter == 0) b = {period::quarterStart(programValues(), 5), period::quarterEnd(programValues(), 5), 5};
    return QStringLiteral(" Print range not valid for MTA-305. Date range must be from ") + formatShortDate(b.start) +
           QStringLiteral(" to ") + formatShortDate(b.end) + QStringLiteral(".");
}

// ------------------------------------------------------------------ grid

reports::ReportTable employeeTable(const std::vector<LocalEmployee>& rows) {
    using Kind = reports::ReportColumn::Kind;
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Last Name"), 20, Kind::Text}, {QStringLiteral("First"), 15, Kind::Text},
                 {QStringLiteral("Middle"), 15, Kind::Text},    {QStringLiteral("Suffix"), 4, Kind::Text},
                 {QStringLiteral("SSN"), 11, Kind::Ssn}};
    for (const char* h : {"FIT wages", "FIT w/h", "SS wages", "SS w/h", "MC wages", "MC w/h", "MCTMT wages",
                          "SIT wages", "SIT w/h", "SDI wages", "SDI w/h", "SUI wages", "SUI w/h", "\"Other\" wages",
                          "\"Other\" w/h", "Local 1 wages", "Local 1 w/h", "Local 2 wages", "Local 2 w/h",
                          "Deferred Comp", "Tips", "EIC"})
        t.columns.push_back({QString::fromLatin1(h), 12, Kind::Amount});
    for (const char* h : {"\"Other\" jurisdiction", "Local 1 jurisdiction", "Local 2 jurisdiction"})
        t.columns.push_back({QString::fromLatin1(h), 8, Kind::Text});
    t.columns.push_back({QStringLiteral("NY MCTMT flag"), 4, Kind::Text});
    for (const char* h : {"Address 1", "Street", "City", "State", "Zip"})
        t.columns.push_back({QString::fromLatin1(h), 20, Kind::Text});
    t.columns.push_back({QStringLiteral("EENO"), 4, Kind::Text});
    for (const LocalEmployee& e : rows) {
        const LocalSums& a = e.sums;
        QStringList cells{e.ln.trimmed(), e.fn.trimmed(), e.mn.trimmed(), e.suf.trimmed(), e.ssn.trimmed()};
        for (Money m : {a.fit, a.fitwh, a.ss, a.sswh, a.mc, a.mcwh, a.mctmt, a.sit, a.sitwh, a.sdi, a.sdiwh, a.sui,
                        a.suiwh, a.other, a.otherwh, a.lo1, a.lo1wh, a.lo2, a.lo2wh, a.dc, a.tips, a.eic})
            cells << m.toString(2);
        cells << e.otherName << e.local1Name << e.local2Name << (e.mctmtFlag ? QStringLiteral("Y") : QStringLiteral("N"))
              << e.addr1.trimmed() << e.street.trimmed() << e.city.trimmed() << e.state.trimmed() << e.zip.trimmed()
              << QString::number(e.eeno).rightJustified(4, QLatin1Char('0'));
        t.rows.push_back(cells);
    }
    return t;
}

// Expects the records oldest first, as loadLocalPayRecords delivers them. Only a list of pointers
// is reversed for newest first, so the caller's records keep their order.
reports::ReportTable payDetailsTable(const std::vector<LocalPayRecord>& records, bool oldestFirst) {
    using Kind = reports::ReportColumn::Kind;
    reports::ReportTable t;
    t.columns.push_back({QStringLiteral("Pay Date"), 8, Kind::Date});
    for (const char* h : {"FIT wages", "FIT w/h", "SS wages", "SS w/h", "MC wages", "MC w/h", "SIT wages", "SIT w/h",
                          "SDI wages", "SDI w/h", "SUI wages", "SUI w/h", "\"Other\" wages", "\"Other\" w/h",
                          "Local 1 wages", "Local 1 w/h", "Local 2 wages", "Local 2 w/h", "Deferred Comp", "Tips",
                          "EIC"})
        t.columns.push_back({QString::fromLatin1(h), 12, Kind::Amount});
    std::vector<const LocalPayRecord*> shown;
    for (const LocalPayRecord& r : records) shown.push_back(&r);
    if (!oldestFirst) std::reverse(shown.begin(), shown.end());
    for (const LocalPayRecord* r : shown) {
        QStringList cells{r->payDate.isValid() ? formatShortDate(r->payDate) : QString()};
        for (const AmountColumn& c : amountColumns()) cells << (r->amounts.*(c.member)).toString(2);
        t.rows.push_back(cells);
    }
    return t;
}

// The cut at 30 characters falls on the end of the text, so a long name loses the middle name
// first.
QString reportName(const LocalEmployee& e) {
    return (e.ln.trimmed() + QStringLiteral(", ") + e.fn.trimmed() + QStringLiteral("   ") + e.mn.trimmed()).left(30);
}

QString reportAddress(const LocalEmployee& e) {
    QStringList parts;
    // Left out when blank, so that the line does not start with a stray space.
    if (!e.addr1.trimmed().isEmpty()) parts << e.addr1.trimmed();
    parts << e.street.trimmed() << e.city.trimmed();
    return parts.join(QLatin1Char(' ')) + QStringLiteral(",  ") + e.state.trimmed() + QLatin1Char(' ') + e.zip.trimmed();
}

// Gives nullopt only when the employer is not found; an employer without employees yields an
// extract with no rows. The pay records stay in the result beside the sums, so single payments can
// be shown without another query.
std::optional<LocalExtract> extractLocal(data::Database& db, int rno, const LocalRange& range,
                                         EmployeeSequence sequence, const std::function<void()>& step) {
    auto er = loadLocalEmployer(db, rno);
    if (!er) return std::nullopt;
    LocalExtract x{*er, range, {}, {}};
    auto employees = loadLocalEmployees(db, rno, sequence);
    // Set from the full list before sumEmployees takes it over and filters by TPYR. The rows can
    // therefore be empty while noEmployees is false.
    x.totals.noEmployees = employees.empty();
    if (!employees.empty()) x.records = loadLocalPayRecords(db, rno, range);
    x.totals.rows = sumEmployees(std::move(employees), er->tpyr, x.records, step);
    return x;
}

}  // namespace ovaft::local
