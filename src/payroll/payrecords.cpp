/*
 * Loads and stores pay records in the PR table and brings the later records of an employee back
 * into step whenever one is added, changed or deleted. A single column table drives the reading,
 * the statement texts and the bound values, so their order agrees. Changes run in a
 * TransactionScope: the record before is read, the record is totalled and written, then
 * retotalAfter walks the later records by date, each computed against the one just finished.
 * Commit comes after that whole chain, so an amount refused in a later record also stops the
 * change that caused it.
 */
#include "payroll/payrecords.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "core/programvalues.h"

#include "data/bulk.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ovaft::payroll {

using data::Database;
using data::Row;
using data::RowValues;
using data::Transaction;

// ---------------------------------------------------------------- PR columns
// The PR columns this module reads and writes, with where each lives in a
// PayRecord. One table drives reading a row, the statements and their values.
namespace {

// The kind decides which member pointers of a PrColumn are set. The switches below dereference
// them without a test, so kind and pointers have to match.
enum class PrKind { Employee, PayDate, Text, Amount, Weeks };

struct PrColumn {
    QString name;
    PrKind kind;
    int width = 0;                             // Text
    QString PayRecord::*text = nullptr;        // Text
    PayAmounts PayRecord::*family = nullptr;   // Amount
    Money PayAmounts::*amount = nullptr;       // Amount
    long long PayRecord::*weeks = nullptr;     // Weeks, kept in thousandths
    int decimals = 3;                          // Weeks: decimals of the stored number
    // Key columns find the row in an UPDATE and are left out of its SET part.
    bool isKey() const { return kind == PrKind::Employee || kind == PrKind::PayDate; }
    // Goes by the name's prefix, so QTD_NJWKS counts as a total along with the amounts.
    bool isTotal() const {
        return name.startsWith(QLatin1String("QTD_")) || name.startsWith(QLatin1String("YTD_"));
    }
};

// Built once and then constant, which is why other code may keep pointers and indexes into it. Its
// order is also the order of the columns in the INSERT and of the values bound to it. It holds 84
// columns: 2 keys, 11 texts, 3 x 23 amounts and 2 week counts.
const std::vector<PrColumn>& prColumns() {
    static const std::vector<PrColumn> columns = [] {
        const data::Table& pr = data::table(QStringLiteral("PR"));
        std::vector<PrColumn> c;
        c.push_back({QStringLiteral("EENO"), PrKind::Employee});
        c.push_back({QStringLiteral("PDATE"), PrKind::PayDate});
        const std::pair<const char*, QString PayRecord::*> texts[] = {
            {"TAXST", &PayRecord::taxState}, {"QNO", &PayRecord::quarter}, {"QYR", &PayRecord::year},
            {"IDT", &PayRecord::idt},        {"TID", &PayRecord::tid},     {"TPYR", &PayRecord::tpyr},
            {"LN", &PayRecord::ln},          {"FN", &PayRecord::fn},       {"MN", &PayRecord::mn},
            {"SUF", &PayRecord::suf},        {"SSN", &PayRecord::ssn}};
        for (const auto& [name, member] : texts) {
            PrColumn col{QLatin1String(name), PrKind::Text};
            // The width comes from the table description. A name missing there would be a null
            // dereference, so each text listed above must exist in PR.
            col.width = pr.find(col.name)->width;
            col.text = member;
            c.push_back(col);
        }
        const std::pair<const char*, PayAmounts PayRecord::*> families[] = {
            {"PP_", &PayRecord::pp}, {"QTD_", &PayRecord::qtd}, {"YTD_", &PayRecord::ytd}};
        for (const auto& [prefix, family] : families) {
            for (const AmountField& f : amountFields()) {
                PrColumn col{QLatin1String(prefix) + QLatin1String(f.suffix), PrKind::Amount};
                col.family = family;
                col.amount = f.member;
                c.push_back(col);
            }
        }
        for (const auto& [name, member] : {std::pair{"PP_NJWKS", &PayRecord::ppWeeks},
                                           std::pair{"QTD_NJWKS", &PayRecord::qtdWeeks}}) {
            PrColumn col{QLatin1String(name), PrKind::Weeks};
            col.weeks = member;
            // The stored scale is taken from the table description, as it may differ from the
            // thousandths kept in the record.
            col.decimals = pr.find(col.name)->decimals;
            c.push_back(col);
        }
        return c;
    }();
    return columns;
}

// Gives 1 for 0 and for negative n.
long long power10(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Just the quarter and year Sub-S totals can be empty; PP_FX1 is stored as a number even when it
// is 0.
bool fx1Empty(const PrColumn& c, const PayRecord& r) {
    return c.amount == &PayAmounts::fx1 &&
           ((c.family == &PayRecord::qtd && r.qtdFx1Empty) || (c.family == &PayRecord::ytd && r.ytdFx1Empty));
}

// Stored number of a numeric column (employee, amount, weeks).
long long storedNumber(const PrColumn& c, const PayRecord& r) {
    switch (c.kind) {
    case PrKind::Employee: return r.employee;
    // Amounts are stored in ten-thousandths: 12.34 goes out as 123400.
    case PrKind::Amount: return (r.*c.family.*c.amount).units();
    case PrKind::Weeks: {
        const long long v = r.*c.weeks;
        // Three decimals store the count as it is, and a fourth would multiply it by 10.
        if (c.decimals >= 3) return v * power10(c.decimals - 3);
        // Entries have at most two decimals, so this only rounds what no one typed.
        const long long step = power10(3 - c.decimals);
        // With two decimals the step is 10: 1255 becomes 126 and 1254 becomes 125. Negative counts
        // are negated first, because integer division cuts toward zero; -1255 then gives -126, the
        // mirror image.
        return v >= 0 ? (v + step / 2) / step : -((-v + step / 2) / step);
    }
    default: return 0;
    }
}

// Stored form of one column of a record.
QVariant storedValue(const PrColumn& c, const PayRecord& r) {
    switch (c.kind) {
    // An invalid date becomes NULL, not an unreadable text.
    case PrKind::PayDate: return r.payDate.isValid() ? QVariant(formatIsoDate(r.payDate)) : QVariant();
    case PrKind::Text: return cutText(r.*c.text, c.width);
    case PrKind::Amount:
        // Written back as NULL, so that the next reading still knows the total was empty and not
        // 0.
        if (fx1Empty(c, r)) return QVariant();
        [[fallthrough]];
    default: return QVariant::fromValue<qlonglong>(storedNumber(c, r));
    }
}

// The same into a cell of a bulk row.
void putStored(data::RowBuffer& out, int i, const PrColumn& c, const PayRecord& r) {
    switch (c.kind) {
    case PrKind::PayDate: out.set(i, r.payDate); return;
    case PrKind::Text: out.set(i, r.*c.text); return;
    case PrKind::Amount:
        if (fx1Empty(c, r)) {
            out.setNull(i);
            return;
        }
        [[fallthrough]];
    default: out.set(i, storedNumber(c, r)); return;
    }
}

// A stored value as the reading below needs it, from a QVariant or a bulk cell.
struct VariantValue {
    // Holds a reference, so it must not outlive the value it wraps; readValue makes one just for
    // the call.
    const QVariant& v;
    bool isNull() const { return v.isNull(); }
    long long number() const { return v.toLongLong(); }
    QString text() const { return v.toString(); }
    QDate date() const {
        // Text that is not an ISO date reads as an invalid date instead of raising an error.
        const auto d = parseIsoDate(v.toString());
        return d ? *d : QDate();
    }
};
// Offers the same functions as VariantValue, which is all readStored asks for. Both ways of
// reading a row therefore share one set of rules.
struct CellValue {
    const data::BulkRow& row;
    int i;
    bool isNull() const { return row.isNull(i); }
    long long number() const { return row.integer(i); }
    QString text() const { return row.text(i); }
    QDate date() const { return row.date(i); }
};

// Reads one stored value into the record; amounts are rounded to cents.
template <class Value>
void readStored(const PrColumn& c, const Value& v, PayRecord& r) {
    switch (c.kind) {
    case PrKind::Employee: r.employee = v.isNull() ? 0 : static_cast<int>(v.number()); break;
    case PrKind::PayDate: r.payDate = v.isNull() ? QDate() : v.date(); break;
    case PrKind::Text: r.*c.text = v.isNull() ? QString() : cutText(v.text(), c.width); break;
    case PrKind::Amount:
        // NULL reads as 0. Finer stored amounts are brought to cents here, 123456 to 12.35,
        // because the computations expect whole cents.
        r.*c.family.*c.amount = v.isNull() ? Money() : Money::fromUnits(v.number()).roundedHalfAwayFromZero(2);
        // The amount alone cannot tell NULL from 0, so the flags remember it for accumulateTotals.
        if (c.amount == &PayAmounts::fx1) {
            if (c.family == &PayRecord::qtd) r.qtdFx1Empty = v.isNull();
            if (c.family == &PayRecord::ytd) r.ytdFx1Empty = v.isNull();
        }
        break;
    case PrKind::Weeks: {
        const long long stored = v.isNull() ? 0 : v.number();
        // The reverse of storedNumber: with two decimals, 125 becomes 1250 thousandths. Decimals
        // beyond the third are cut off.
        r.*c.weeks = c.decimals <= 3 ? stored * power10(3 - c.decimals) : stored / power10(c.decimals - 3);
        break;
    }
    }
}

void readValue(const PrColumn& c, const QVariant& v, PayRecord& r) { readStored(c, VariantValue{v}, r); }

// The lookup ignores the case of the name. An unknown name gives nullptr, and the readers below
// skip such a column, so a row may carry more columns than a PayRecord needs.
const PrColumn* prColumn(const QString& name) {
    static const QHash<QString, const PrColumn*> byName = [] {
        QHash<QString, const PrColumn*> h;
        for (const PrColumn& c : prColumns()) h.insert(c.name, &c);
        return h;
    }();
    return byName.value(name.toUpper(), nullptr);
}

// Walks the table in the same order as columnValues. With the same predicate, names and values
// match by position, and the statements depend on that.
template <class Pred>
QStringList columnNames(Pred keep) {
    QStringList out;
    for (const PrColumn& c : prColumns())
        if (keep(c)) out << c.name;
    return out;
}

// The predicate has to be the one the statement was built with, or values would be bound to the
// wrong columns.
template <class Pred>
QVariantList columnValues(const PayRecord& r, Pred keep) {
    QVariantList out;
    for (const PrColumn& c : prColumns())
        if (keep(c)) out << storedValue(c, r);
    return out;
}

bool anyColumn(const PrColumn&) { return true; }
bool nonKeyColumn(const PrColumn& c) { return !c.isKey(); }
// What re-totalling a later record changes.
bool retotalColumn(const PrColumn& c) {
    // These are the two period amounts relimitAndRetotal may change. If it ever changes another
    // one, that column must be added here or the new value would not be written.
    return c.isTotal() || c.name == QLatin1String("PP_SS") || c.name == QLatin1String("PP_FUTA");
}

QString assignments(const QStringList& names) {
    QStringList parts;
    for (const QString& n : names) parts << n + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

QString bindMarks(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

}  // namespace

// ---------------------------------------------------------------- statements
// Every statement on PR, EE, ER and QTRST of this module. Keys and dates are
// bound. The tables are wide, so the reads name only the columns used here.
namespace sql {

// Prefixes of the employee's tax columns: "SST" stands for SST_FLG, SST_WHFLG, SST_PCT and
// SST_UPL.
const char* const kTaxCodes[] = {"FUT", "FIT", "SST", "MED", "SIT", "SDI", "SUI", "SX1", "LO1", "LO2"};

// Identity, key, quarter and every amount this module reads and writes.
const QString& recordColumns() {
    static const QString list = columnNames(anyColumn).join(QStringLiteral(", "));
    return list;
}

// What a new pay record copies and the tax settings.
const QString& employeeColumns() {
    static const QString list = [] {
        // Has to cover everything newPayRecord and employeeTaxSettings read, since enterPayRecord
        // hands this narrower row to both.
        QStringList c = {"EENO", "IDT", "TID", "TPYR", "LN", "FN", "MN", "SUF", "SSN", "TAXST", "TIPS_FLAG"};
        for (const char* code : kTaxCodes) {
            const QString x = QLatin1String(code);
            c << x + "_FLG" << x + "_WHFLG";
            // taxSetting leaves out the same two columns for FIT.
            if (x != QLatin1String("FIT")) c << x + "_PCT" << x + "_UPL";
        }
        return c.join(QStringLiteral(", "));
    }();
    return list;
}

const QString kEmployee = QStringLiteral("SELECT * FROM EE WHERE EENO = ?");
const QString kEmployeeSettings = QStringLiteral("SELECT ") + employeeColumns() + QStringLiteral(" FROM EE WHERE EENO = ?");
const QString kEmployer = QStringLiteral("SELECT ER_SDI_FLG, ER_SUI_FLG, ER_SX1_FLG, ER_LO1_FLG, ER_LO2_FLG FROM ER WHERE RNO = ?");
const QString kState = QStringLiteral("SELECT TDC_FUT, TDC_FIC, TDC_SIT, TDC_SDI, TDC_SUI, TDC_SX1, TDC_LO1, TDC_LO2 "
                                      "FROM QTRST WHERE ST_STATE = ?");
// These texts are put together during static initialization, in the order they stand here. A text
// used by another must be defined above it.
const QString kSelectRecords = QStringLiteral("SELECT ") + recordColumns() + QStringLiteral(" FROM PR ");
const QString kRecord = kSelectRecords + QStringLiteral("WHERE EENO = ? AND PDATE = ?");
const QString kRecordExists = QStringLiteral("SELECT count(*) FROM PR WHERE EENO = ? AND PDATE = ?");
const QString kStoredSubSTotals = QStringLiteral("SELECT QTD_FX1, YTD_FX1 FROM PR WHERE EENO = ? AND PDATE = ?");
// Strictly before the date, so a record is not taken as its own predecessor.
const QString kBefore = kSelectRecords + QStringLiteral("WHERE EENO = ? AND PDATE < ? ORDER BY PDATE DESC LIMIT 1");
// Includes the date itself, for the case where the record of that date is the base of the later
// ones.
const QString kUpTo = kSelectRecords + QStringLiteral("WHERE EENO = ? AND PDATE <= ? ORDER BY PDATE DESC LIMIT 1");
const QString kAfter = kSelectRecords + QStringLiteral("WHERE EENO = ? AND PDATE > ? ORDER BY PDATE");
const QString kAll = kSelectRecords + QStringLiteral("WHERE EENO = ? ORDER BY PDATE");
// The record of a date (when there is one) and the one before it.
const QString kRecordAndBefore =
    kSelectRecords + QStringLiteral("WHERE EENO = ? AND PDATE <= ? ORDER BY PDATE DESC LIMIT 2");
const QString kCountAfter = QStringLiteral("SELECT count(*) FROM PR WHERE EENO = ? AND PDATE > ?");
const QString kDelete = QStringLiteral("DELETE FROM PR WHERE EENO = ? AND PDATE = ?");
const QString kWhereRecord = QStringLiteral("EENO = ? AND PDATE = ?");
// Column list and marks both come from the full column table, so their counts agree, and the
// values follow in that order.
const QString kInsert = QStringLiteral("INSERT INTO PR (") + recordColumns() + QStringLiteral(") VALUES (") +
                        bindMarks(static_cast<int>(prColumns().size())) + QStringLiteral(")");
// The two key marks come last, after the SET values; writeRecord appends the key in the same
// order.
const QString kUpdate = QStringLiteral("UPDATE PR SET ") + assignments(columnNames(nonKeyColumn)) +
                        QStringLiteral(" WHERE ") + kWhereRecord;

}  // namespace sql

namespace {

const QString kPR = QStringLiteral("PR");
const QString kEE = QStringLiteral("EE");
const QString kQTRST = QStringLiteral("QTRST");

// ISO text sorts in the same order as the dates, so the key also serves the statements that
// compare PDATE with < or >.
QVariantList keyOf(int employee, const QDate& payDate) {
    return {QVariant::fromValue<qlonglong>(employee), formatIsoDate(payDate)};
}

QString employeeKeyText(int employee) { return zeroPad(employee, 4); }

// Starts a transaction unless the caller already holds one.
class TransactionScope {
public:
    // Holds the employee's pay records for the transaction: another seat
    // re-totalling the same employee waits until this one is done.
    TransactionScope(Database& db, Transaction* open, int employee) {
        // The transaction is started before the employee is held, so the hold falls inside it.
        // With a transaction from the caller, only the hold is added.
        if (!open) own_.emplace(db);
        db.holdEmployee(employee);
    }
    // Does nothing inside a caller's transaction: there the caller decides when, and whether, the
    // work is committed.
    void commit() {
        if (own_) own_->commit();
    }

private:
    // Empty when the caller holds the transaction. When an exception passes through, this is
    // destroyed without having been committed.
    std::optional<Transaction> own_;
};

// The employee's identity and tax columns, or nothing.
std::optional<Row> employeeSettingsRow(Database& db, int employee) {
    return db.selectOne(sql::kEmployeeSettings, {QVariant::fromValue<qlonglong>(employee)}, kEE,
                        QStringLiteral("Reading the employee"));
}

// Amounts in storage are ten-thousandths; the computations work on cents.
Money moneyColumn(const Row& row, const QString& tableName, const QString& column) {
    const data::Column* c = data::table(tableName).find(column);
    // The unit depends on the column's type. Text is parsed as an amount, and text that does not
    // parse counts as 0, which for a limit means "no limit".
    if (c && c->type == data::ColumnType::Text) {
        return Money::parse(row.text(column)).value_or(Money()).roundedHalfAwayFromZero(2);
    }
    const QVariant v = row.raw(column);
    if (v.isNull()) return {};
    // Integer columns hold whole dollars: 7000 is 7,000.00, not 7,000 ten-thousandths.
    if (c && c->type == data::ColumnType::Int) return Money::fromDollars(v.toLongLong());
    return row.money(column).roundedHalfAwayFromZero(2);
}

Rate rateColumn(const Row& row, const QString& column) {
    const data::Column* c = data::table(kEE).find(column);
    // As with amounts, text that does not parse gives a rate of 0, and the tax then withholds
    // nothing.
    if (c && c->type == data::ColumnType::Text) return Rate::parse(row.text(column)).value_or(Rate());
    return row.rate(column);
}

bool flagColumn(const Row& row, const QString& column) { return isFlagOn(row.text(column).trimmed()); }

TaxSetting taxSetting(const Row& ee, const QString& code) {
    TaxSetting t;
    t.subject = flagColumn(ee, code + QStringLiteral("_FLG"));
    // A row without the withholding column leaves the flag off.
    if (ee.has(code + QStringLiteral("_WHFLG"))) t.withheld = flagColumn(ee, code + QStringLiteral("_WHFLG"));
    // The FIT rate and limit stay 0. Its withholding is typed in, not computed from a percentage.
    if (code != QLatin1String("FIT")) {
        t.rate = rateColumn(ee, code + QStringLiteral("_PCT"));
        t.upperLimit = moneyColumn(ee, kEE, code + QStringLiteral("_UPL"));
    }
    return t;
}

// `exists` chooses between UPDATE and INSERT and is not checked here, so the caller must have read
// it inside the same transaction.
void writeRecord(Database& db, const PayRecord& r, bool exists) {
    if (exists) {
        QVariantList params = columnValues(r, nonKeyColumn);
        // The key values follow the column values because the WHERE marks stand at the end of the
        // statement.
        params << keyOf(r.employee, r.payDate);
        db.exec(sql::kUpdate, params, QStringLiteral("Saving the pay record"));
    } else {
        db.exec(sql::kInsert, columnValues(r, anyColumn), QStringLiteral("Adding the pay record"));
    }
}

bool recordExists(Database& db, int employee, const QDate& payDate) {
    return db.scalar(sql::kRecordExists, keyOf(employee, payDate), QStringLiteral("Reading the pay records"))
               .toLongLong() > 0;
}

// Serves any statement that takes employee and date and returns PR columns; the statement's own
// comparison decides which record is meant.
std::optional<PayRecord> oneRecord(Database& db, const QString& statement, int employee, const QDate& payDate) {
    auto row = db.selectOne(statement, keyOf(employee, payDate), kPR, QStringLiteral("Reading the pay records"));
    if (!row) return std::nullopt;
    return payRecordFromRow(*row);
}

// Re-totals the records after `payDate`, the first against `previous`.
int retotalAfter(Database& db, int employee, const QDate& payDate, std::optional<PayRecord> previous,
                 const EmployeeTaxSettings* knownSettings = nullptr) {
    // Most saves are of the latest record: a count is far cheaper than reading rows.
    if (payDate.isValid() &&
        db.scalar(sql::kCountAfter, keyOf(employee, payDate), QStringLiteral("Reading the later pay records"))
                .toLongLong() == 0) {
        return 0;
    }
    // The later records, read once, then written back through one statement.
    data::Bulk bulk(db);
    const data::Table& pr = data::table(kPR);
    std::vector<PayRecord> later;
    {
        std::vector<data::Cell> params{data::Cell::ofInteger(employee)};
        std::string day;
        if (payDate.isValid()) {
            day = formatIsoDate(payDate).toStdString();
            params.push_back(data::Cell::ofText(day));
        }
        // Date order is essential, since each record is totalled from the one before it. An
        // invalid date selects all of the employee's records.
        auto reader = bulk.select(pr, columnNames(anyColumn),
                                  payDate.isValid() ? QStringLiteral("EENO = ? AND PDATE > ?") : QStringLiteral("EENO = ?"),
                                  QStringLiteral("PDATE"), params);
        // Column positions are worked out once for the result, not again for each row.
        const PayRecordMapping mapping(reader->shape());
        while (reader->next()) later.push_back(mapping.read(reader->row()));
    }
    if (later.empty()) return 0;
    EmployeeTaxSettings settings;
    // A caller that has already read the settings passes them in and saves a second query.
    if (knownSettings) {
        settings = *knownSettings;
    } else {
        auto ee = employeeSettingsRow(db, employee);
        if (!ee) throw PayrollError(QStringLiteral("Employee %1 not found").arg(employeeKeyText(employee)));
        settings = employeeTaxSettings(*ee);
    }

    // Picked from the column table with the predicate that also names the columns of the UPDATE,
    // so position i means the same column in both.
    static const std::vector<const PrColumn*> changed = [] {
        std::vector<const PrColumn*> c;
        for (const PrColumn& col : prColumns())
            if (retotalColumn(col)) c.push_back(&col);
        return c;
    }();
    auto update = bulk.update(pr, columnNames(retotalColumn), {QStringLiteral("EENO"), QStringLiteral("PDATE")});
    // The same buffer serves every record. The loop sets all of its cells each time, so nothing is
    // left over from the record before.
    data::RowBuffer& out = update->row();
    // The 49 changed columns take cells 0 to 48, then EENO goes to 49 and PDATE to 50, in the
    // order of the key list given above.
    const int keyAt = static_cast<int>(changed.size());
    QString switchesState;
    StateSwitches switches;
    bool haveSwitches = false;
    int written = 0;
    for (PayRecord& rec : later) {
        // The state settings are read again only when the state differs from the record before.
        // haveSwitches is needed for the first record, whose state may be empty and so equal the
        // initial text.
        if (!haveSwitches || rec.taxState != switchesState) {
            switches = loadStateSwitches(db, rec.taxState);
            switchesState = rec.taxState;
            haveSwitches = true;
        }
        // Throws when a new total is too large; the records already written then depend on the
        // transaction not being committed.
        relimitAndRetotal(rec, previous ? &*previous : nullptr, settings, switches);
        for (int i = 0; i < keyAt; ++i) putStored(out, i, *changed[static_cast<size_t>(i)], rec);
        out.set(keyAt, static_cast<long long>(rec.employee)).set(keyAt + 1, rec.payDate);
        update->write();
        // The record just computed, not the one read, is the base of the next. That is how a
        // change of 100.00 reaches every later total of the same quarter or year. `rec` is moved
        // from and not used again, so this follows the write.
        previous = std::move(rec);
        ++written;
    }
    return written;
}

}  // namespace

// The base class is built before the member, so the text is read before it is moved.
PayrollError::PayrollError(QString text) : std::runtime_error(text.toStdString()), text_(std::move(text)) {}

// ---------------------------------------------------------------- rows <-> structs

EmployeeTaxSettings employeeTaxSettings(const Row& ee) {
    EmployeeTaxSettings s;
    s.fut = taxSetting(ee, QStringLiteral("FUT"));
    s.fit = taxSetting(ee, QStringLiteral("FIT"));
    s.sst = taxSetting(ee, QStringLiteral("SST"));
    s.med = taxSetting(ee, QStringLiteral("MED"));
    s.med.upperLimit = Money();  // Medicare wages have no limit
    s.sit = taxSetting(ee, QStringLiteral("SIT"));
    s.sdi = taxSetting(ee, QStringLiteral("SDI"));
    s.sui = taxSetting(ee, QStringLiteral("SUI"));
    s.sx1 = taxSetting(ee, QStringLiteral("SX1"));
    s.lo1 = taxSetting(ee, QStringLiteral("LO1"));
    s.lo2 = taxSetting(ee, QStringLiteral("LO2"));
    s.tips = flagColumn(ee, QStringLiteral("TIPS_FLAG"));
    return s;
}

StateSwitches stateSwitches(const Row& q) {
    StateSwitches s;
    s.fut = flagColumn(q, QStringLiteral("TDC_FUT"));
    s.fic = flagColumn(q, QStringLiteral("TDC_FIC"));
    s.sit = flagColumn(q, QStringLiteral("TDC_SIT"));
    s.sdi = flagColumn(q, QStringLiteral("TDC_SDI"));
    s.sui = flagColumn(q, QStringLiteral("TDC_SUI"));
    s.sx1 = flagColumn(q, QStringLiteral("TDC_SX1"));
    s.lo1 = flagColumn(q, QStringLiteral("TDC_LO1"));
    s.lo2 = flagColumn(q, QStringLiteral("TDC_LO2"));
    return s;
}

// These flags go through the same test as the flags of the other tables, while
// TaxSwitches::fromTexts looks for "1".
TaxSwitches employerTaxSwitches(const Row& er) {
    TaxSwitches s;
    s.sdi = flagColumn(er, QStringLiteral("ER_SDI_FLG"));
    s.sui = flagColumn(er, QStringLiteral("ER_SUI_FLG"));
    s.sx1 = flagColumn(er, QStringLiteral("ER_SX1_FLG"));
    s.lo1 = flagColumn(er, QStringLiteral("ER_LO1_FLG"));
    s.lo2 = flagColumn(er, QStringLiteral("ER_LO2_FLG"));
    return s;
}

// Pairs each known cell position with the column's index in the table, the index being the
// distance of the pointer from its start. Cells with unknown names are passed over.
PayRecordMapping::PayRecordMapping(const data::RowShape& shape) {
    for (int i = 0; i < shape.size(); ++i)
        if (const PrColumn* c = prColumn(shape.name(i)))
            columns_.emplace_back(i, static_cast<int>(c - prColumns().data()));
}

// Members whose columns were not selected keep their defaults, so a narrow select gives zeros and
// empty texts.
PayRecord PayRecordMapping::read(const data::BulkRow& row) const {
    PayRecord r;
    const std::vector<PrColumn>& all = prColumns();
    for (const auto& [i, c] : columns_) readStored(all[static_cast<size_t>(c)], CellValue{row, i}, r);
    return r;
}

// Looks each name up again for every row, which suits single records; PayRecordMapping does it
// once for long results.
PayRecord payRecordFromRow(const Row& row) {
    PayRecord r;
    const QSqlRecord& rec = row.record();
    for (int i = 0; i < rec.count(); ++i) {
        if (const PrColumn* c = prColumn(rec.fieldName(i))) readValue(*c, rec.value(i), r);
    }
    return r;
}

// Key columns are left out, so the caller has to supply employee and pay date separately.
RowValues payRecordValues(const PayRecord& r) {
    RowValues v(data::table(kPR));
    for (const PrColumn& c : prColumns()) {
        if (!c.isKey()) v.setStored(c.name, storedValue(c, r));
    }
    return v;
}

// Splits the columns found in the shape into two groups that can be filled from different records.
// Columns missing from the shape are skipped.
PayRecordFill::PayRecordFill(const data::RowShape& shape) {
    for (const PrColumn& c : prColumns()) {
        const int at = shape.indexOf(c.name);
        if (at < 0) continue;
        // TAXST, QNO and QYR are texts but belong to the pay period, so they are filled with the
        // amounts, as are the two keys.
        const bool names = c.kind == PrKind::Text && c.text != &PayRecord::taxState && c.text != &PayRecord::quarter &&
                           c.text != &PayRecord::year;
        (names ? identity_ : amounts_).emplace_back(at, &c);
    }
}

QStringList PayRecordFill::columns() {
    QStringList names;
    for (const PrColumn& c : prColumns()) names << c.name;
    return names;
}

void PayRecordFill::identity(const PayRecord& r, data::RowBuffer& out) const {
    for (const auto& [at, column] : identity_) {
        // The constructor put only text columns into this group, so the text pointer is set.
        const auto& c = *static_cast<const PrColumn*>(column);
        out.set(at, r.*c.text);
    }
}

void PayRecordFill::amounts(const PayRecord& r, data::RowBuffer& out) const {
    for (const auto& [at, column] : amounts_) {
        const auto& c = *static_cast<const PrColumn*>(column);
        switch (c.kind) {
        case PrKind::Employee: out.set(at, static_cast<long long>(r.employee)); break;
        case PrKind::PayDate: out.set(at, r.payDate); break;
        case PrKind::Text: out.set(at, r.*c.text); break;
        case PrKind::Amount:
            // Same rule as in putStored: an empty Sub-S total stays NULL instead of turning into
            // 0.
            if (c.amount == &PayAmounts::fx1 && ((c.family == &PayRecord::qtd && r.qtdFx1Empty) ||
                                                 (c.family == &PayRecord::ytd && r.ytdFx1Empty)))
                out.setNull(at);
            else
                out.set(at, r.*c.family.*c.amount);
            break;
        // Goes through storedValue because the count has to be converted from thousandths to the
        // column's own decimals.
        case PrKind::Weeks: out.set(at, storedValue(c, r).toLongLong()); break;
        }
    }
}

// Amounts, weeks and totals start at 0. Quarter and year come from the date, which keeps them in
// agreement with the key, and the tax state comes from the argument, not from the employee's row.
PayRecord newPayRecord(const Row& ee, const QDate& payDate, const QString& taxState) {
    PayRecord r;
    r.employee = static_cast<int>(ee.integer(QStringLiteral("EENO")));
    r.payDate = payDate;
    r.taxState = taxState;
    r.quarter = quarterOf(payDate);
    r.year = yearOf(payDate);
    r.idt = ee.text(QStringLiteral("IDT"));
    r.tid = ee.text(QStringLiteral("TID"));
    r.tpyr = ee.text(QStringLiteral("TPYR"));
    r.ln = ee.text(QStringLiteral("LN"));
    r.fn = ee.text(QStringLiteral("FN"));
    r.mn = ee.text(QStringLiteral("MN"));
    r.suf = ee.text(QStringLiteral("SUF"));
    r.ssn = ee.text(QStringLiteral("SSN"));
    return r;
}

// ---------------------------------------------------------------- reading

std::optional<Row> findEmployeeRow(Database& db, int employee) {
    return db.selectOne(sql::kEmployee, {QVariant::fromValue<qlonglong>(employee)}, kEE,
                        QStringLiteral("Reading the employee"));
}

StateSwitches loadStateSwitches(Database& db, const QString& state) {
    auto row = db.selectOne(sql::kState, {state}, kQTRST, QStringLiteral("Reading the state settings"));
    // A state without a row gets all switches off, so non-taxable compensation is left out of its
    // wages. A missing employer or employee is an error instead.
    return row ? stateSwitches(*row) : StateSwitches();
}

TaxSwitches loadEmployerTaxSwitches(Database& db, int employer) {
    auto row = db.selectOne(sql::kEmployer, {QVariant::fromValue<qlonglong>(employer)}, QStringLiteral("ER"),
                            QStringLiteral("Reading the employer"));
    if (!row) throw PayrollError(QStringLiteral("Employer %1 not found").arg(zeroPad(employer, 4)));
    return employerTaxSwitches(*row);
}

// `taxState` must be the state of the record being computed, which can differ from the employee's
// current one.
PayContext loadPayContext(Database& db, int employee, const QString& taxState, const TaxSwitches& switches) {
    auto ee = employeeSettingsRow(db, employee);
    if (!ee) throw PayrollError(QStringLiteral("Employee %1 not found").arg(employeeKeyText(employee)));
    return PayContext{employeeTaxSettings(*ee), loadStateSwitches(db, taxState), switches};
}

std::optional<PayRecord> findPayRecord(Database& db, int employee, const QDate& payDate) {
    return oneRecord(db, sql::kRecord, employee, payDate);
}

std::optional<PayRecord> previousPayRecord(Database& db, int employee, const QDate& payDate) {
    return oneRecord(db, sql::kBefore, employee, payDate);
}

std::vector<PayRecord> payRecordsOf(Database& db, int employee) {
    std::vector<PayRecord> out;
    for (const Row& row : db.select(sql::kAll, {QVariant::fromValue<qlonglong>(employee)}, kPR,
                                    QStringLiteral("Reading the pay records"))) {
        out.push_back(payRecordFromRow(row));
    }
    return out;
}

// ---------------------------------------------------------------- changing

PayRecord insertNewPayRecord(Database& db, const Row& eeRow, const QDate& payDate, const QString& taxState,
                             Transaction* open) {
    // Opened before the existence test, so another seat that waits for the same hold cannot add
    // the date between the test and the insert.
    TransactionScope scope(db, open, static_cast<int>(eeRow.integer(QStringLiteral("EENO"))));
    PayRecord rec = newPayRecord(eeRow, payDate, taxState);
    if (recordExists(db, rec.employee, payDate)) {
        throw PayrollError(QStringLiteral("A pay record for this date already exists! "));
    }
    const auto previous = previousPayRecord(db, rec.employee, payDate);
    // All amounts are 0, so carrying the totals leaves the later records' totals as they are.
    accumulateTotals(rec, previous ? &*previous : nullptr);
    // The test above has shown that no row exists, hence an insert.
    writeRecord(db, rec, false);
    scope.commit();
    return rec;
}

namespace {

// What the save needs to know of the row already stored for the record's date.
struct StoredRow {
    bool exists = false;
    // Its QTD_FX1/YTD_FX1 are empty: totalling carries the prior total.
    bool qtdFx1Empty = false;
    bool ytdFx1Empty = false;
};

StoredRow storedRowOf(const PayRecord& stored) { return {true, stored.qtdFx1Empty, stored.ytdFx1Empty}; }

StoredRow readStoredRow(Database& db, int employee, const QDate& payDate) {
    const auto row = db.selectOne(sql::kStoredSubSTotals, keyOf(employee, payDate), kPR,
                                  QStringLiteral("Reading the pay records"));
    // No row means a new record: the flags stay off and the save becomes an insert.
    if (!row) return {};
    return {true, row->raw(QStringLiteral("QTD_FX1")).isNull(), row->raw(QStringLiteral("YTD_FX1")).isNull()};
}

}  // namespace

// The save itself, inside a transaction someone already holds.
// `previous` and `stored` are what the caller already read in the same transaction.
// The totals are set again against `previous`; the empty Sub-S totals rule
// goes by the row as stored, since a computed record has already had its
// totals set once.
static SaveOutcome saveWithin(Database& db, const PayRecord& record, const std::optional<PayRecord>& previous,
                              const StoredRow& stored, const EmployeeTaxSettings* knownSettings = nullptr) {
    SaveOutcome out;
    out.saved = record;
    // computePayRecord has cleared the flags of the record passed in. Without restoring them, a
    // prior of 100.00 and a period amount of 50.00 would be saved as 150.00 where the empty total
    // calls for 100.00.
    if (stored.exists) {
        out.saved.qtdFx1Empty = stored.qtdFx1Empty;
        out.saved.ytdFx1Empty = stored.ytdFx1Empty;
    }
    accumulateTotals(out.saved, previous ? &*previous : nullptr);
    // Writing comes after the totals, which may refuse the record before anything is stored.
    writeRecord(db, out.saved, stored.exists);
    // Passes the record with its new totals as the base of the later ones. The copy stored in
    // `out` is left intact for the caller.
    out.retotalled = retotalAfter(db, record.employee, record.payDate, out.saved, knownSettings);
    return out;
}

SaveOutcome savePayRecord(Database& db, const PayRecord& record, Transaction* open) {
    // An invalid date has to be refused here, since retotalAfter would take it to mean all records
    // of the employee.
    if (!record.payDate.isValid()) throw PayrollError(QStringLiteral("The pay record has no valid pay date"));
    TransactionScope scope(db, open, record.employee);
    SaveOutcome out = saveWithin(db, record, previousPayRecord(db, record.employee, record.payDate),
                                 readStoredRow(db, record.employee, record.payDate));
    scope.commit();
    return out;
}

int deletePayRecord(Database& db, int employee, const QDate& payDate, Transaction* open) {
    TransactionScope scope(db, open, employee);
    // The date is tested first, so no query runs with an invalid key. Throwing here leaves the
    // scope uncommitted.
    if (!payDate.isValid() || !recordExists(db, employee, payDate)) {
        throw PayrollError(QStringLiteral(" Pay record not found "));
    }
    db.exec(sql::kDelete, keyOf(employee, payDate), QStringLiteral("Deleting the pay record"));
    // The record before the deleted one becomes the base of the later ones. When there is none,
    // the first later record starts again from zero totals.
    const int n = retotalAfter(db, employee, payDate, oneRecord(db, sql::kBefore, employee, payDate));
    scope.commit();
    return n;
}

int retotalFollowing(Database& db, int employee, const QDate& payDate, Transaction* open) {
    TransactionScope scope(db, open, employee);
    std::optional<PayRecord> previous;
    // The record of the date itself, if there is one, is left as it stands and only serves as the
    // base. With an invalid date there is no base, and the employee's whole history is totalled
    // anew from zero.
    if (payDate.isValid()) previous = oneRecord(db, sql::kUpTo, employee, payDate);
    const int n = retotalAfter(db, employee, payDate, std::move(previous));
    scope.commit();
    return n;
}

SaveOutcome enterPayRecord(Database& db, int employee, const QDate& payDate, const PayEntry& entry,
                           const TaxSwitches& switches, const QString& taxState, Transaction* open) {
    const ProgramValues& pv = programValues();
    if (!payDate.isValid()) throw PayrollError(QStringLiteral("The pay date is not a valid date"));
    // Both ends of the range are valid pay dates.
    if (payDate < pv.firstPayDate() || payDate > pv.lastPayDate()) {
        throw PayrollError(QStringLiteral("Date must be in range from ") + pv.quarterStartShort[0] +
                           QStringLiteral(" to ") + pv.quarterEndShort[4]);
    }
    auto ee = employeeSettingsRow(db, employee);
    if (!ee) throw PayrollError(QStringLiteral("Employee %1 not found").arg(employeeKeyText(employee)));

    TransactionScope scope(db, open, employee);
    // An empty state means the employee's own; it is used only when a new record is made.
    const QString state = taxState.isEmpty() ? ee->text(QStringLiteral("TAXST")) : taxState;
    std::optional<PayRecord> existing;
    std::optional<PayRecord> previous;
    // At most two rows arrive, newest first. If the date has a record it comes first and the other
    // is its predecessor. If not, both are older and the first is the nearer: for January 20, with
    // records of January 15 and January 1, the one of January 15 is kept.
    for (const Row& row : db.select(sql::kRecordAndBefore, keyOf(employee, payDate), kPR,
                                    QStringLiteral("Reading the pay records"))) {
        PayRecord rec = payRecordFromRow(row);
        if (rec.payDate == payDate) {
            existing = std::move(rec);
        } else if (!previous) {
            previous = std::move(rec);
        }
    }
    PayRecord base;
    if (existing) {
        base = *existing;
        // A stored record keeps its own state unless the caller names another one.
        if (!taxState.isEmpty()) base.taxState = taxState;
    } else {
        base = newPayRecord(*ee, payDate, state);
    }
    // Uses the state of the record, not `state`: for an existing record the two differ when the
    // employee has moved since.
    const PayContext ctx{employeeTaxSettings(*ee), loadStateSwitches(db, base.taxState), switches};
    const PayComputation c = computePayRecord(ctx, entry, base, previous ? &*previous : nullptr);
    // The totals are set a second time in here, so the Sub-S flags come from the row as it was
    // read, not from the computed record. The settings are passed on to spare another query.
    SaveOutcome out =
        saveWithin(db, c.record, previous, existing ? storedRowOf(*existing) : StoredRow(), &ctx.employee);
    // The flags describe the entered record alone; later records that reach a limit through this
    // change are not reported.
    out.limits = c.limits();
    scope.commit();
    return out;
}

}  // namespace ovaft::payroll
