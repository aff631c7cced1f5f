/*
 * Describes the W-2 program's tables in memory and creates its two files empty from those
 * descriptions: the database itself and a separate counter file. Each table is one static object
 * behind an accessor, and the SQL builder recognises a table by its address, so callers must pass
 * the accessor's own reference. The remaining functions tell file formats apart by their first
 * bytes and shape values as fixed-width text.
 */
#include "interchange/w2database.h"

#include "core/fixedtext.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace ovaft::interchange {

namespace {

using data::Column;
using data::ColumnType;
using data::Table;

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

Column text(const char* name, int width) { return Column{s(name), ColumnType::Text, width}; }
Column money(const char* name) { return Column{s(name), ColumnType::Money}; }

Table make(const char* name, std::vector<Column> columns) {
    Table t;
    t.name = s(name);
    t.columns = std::move(columns);
    // Built last, from the columns already moved into the table.
    t.index.build(t.columns);
    return t;
}

// The state and local columns a payee and its amounts share, spelled as each table spells them.
void addBox16(std::vector<Column>& c, const char* stateIdA, const char* localA, const char* stateIdB,
              const char* localB) {
    c.push_back(text("Box16AState", 2));
    c.push_back(text(stateIdA, 15));
    c.push_back(text(localA, 8));
    c.push_back(text("Box16BState", 2));
    c.push_back(text(stateIdB, 15));
    c.push_back(text(localB, 8));
}

// EmployerNo is an integer here but four-character text in the other two tables.
Table employers() {
    return make("Employers",
                {Column{s("EmployerNo"), ColumnType::Int, 4}, text("EmployerName1", 30), text("EmployerName2", 30),
                 text("IdType", 1), text("Pyr_Taxid", 9), text("TypePayer", 1), text("AddressLine1", 22),
                 text("AddressLine2", 22), text("City", 22), text("State", 2), text("EmployerZipCode", 5),
                 text("EmployerZipCodeExt", 4), text("Country", 1), text("ForeignState", 23),
                 text("ForeignPostalCode", 15), text("ForeignCountryCode", 2), text("ContactName", 30),
                 text("ContactPhone", 10), text("ContactFax", 10), text("EMailAddress", 40), text("StateId", 15),
                 text("EstabNo", 6), text("NameOfSigner", 30), text("TitleOfSigner", 30)});
}

Table employees() {
    std::vector<Column> c{text("EmployerNo", 4), text("EmployeeNo", 4), text("LastName", 20),
                          text("FirstName", 15), text("MiddleName", 15), text("Suffix", 4), text("SSN", 9),
                          text("DepartmentNo", 5), text("USAddress", 1), text("AddressLine1", 22),
                          text("AddressLine2", 22), text("City", 22), text("State", 2), text("ZipCode", 5),
                          text("ZipCodeExtension", 4), text("ForeignState", 23), text("ForeignPostalCode", 15),
                          text("ForeignCountryCode", 2)};
    // These names differ from the ones in dollars() in the case of some letters, so each table
    // passes its own spelling.
    addBox16(c, "Box16A_StID", "Box19ALocalName", "Box16B_StID", "box19BLocalname");
    for (const char* flag : {"StatEmp", "Deceased", "PenPlan", "LegalRep", "DefComp"}) c.push_back(text(flag, 1));
    return make("Employees", std::move(c));
}

Table dollars() {
    std::vector<Column> c{text("EmployerNo", 4), text("EmployeeNo", 4), text("Sec457", 1)};
    addBox16(c, "Box16A_STID", "Box19ALocalName", "Box16B_STID", "Box19BLocalName");
    for (const char* m : {"FedWages", "FITWH", "SSWages", "SSTax", "MedicareWages", "MedicareTax", "SSTips", "AdvEIC"})
        c.push_back(money(m));
    // Adds Box13Amt1, Box13Desc1 and so on up to 4, amount and description alternating.
    for (int n = 1; n <= 4; ++n) {
        c.push_back(Column{s("Box13Amt") + QString::number(n), ColumnType::Money});
        c.push_back(Column{s("Box13Desc") + QString::number(n), ColumnType::Text, 2});
    }
    // Three pairs, one for each box 14 line of W2Amounts.
    for (int n = 1; n <= 3; ++n) {
        c.push_back(Column{s("Box14Amt") + QString::number(n), ColumnType::Money});
        c.push_back(Column{s("Box14Desc") + QString::number(n), ColumnType::Text, 15});
    }
    for (const char* m : {"Box17A", "Box18A", "Box20A", "Box21A", "Box20B", "Box21B"}) c.push_back(money(m));
    return make("W2DOLLARS", std::move(c));
}

Table counter(const char* name) { return make(name, {Column{s("NextCounter"), ColumnType::Int, 4}}); }

// TEXT keeps the leading zeros of a value such as "0001", which an INTEGER column would store as
// 1. Money and Int fall to INTEGER.
const char* storageType(ColumnType t) {
    return (t == ColumnType::Text || t == ColumnType::Flag || t == ColumnType::Mark || t == ColumnType::Date)
               ? "TEXT"
               : "INTEGER";
}

// A file that can't be opened gives no bytes and a short one gives fewer, so the signature tests
// below simply answer false.
QByteArray firstBytes(const QString& path, int count) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(count);
}

}  // namespace

// Built on the first call and kept until the program ends, so the address stays the same.
// createW2TableSql relies on that, and the pointer lists below stay valid.
const data::Table& w2Employers() {
    static const Table t = employers();
    return t;
}
const data::Table& w2Employees() {
    static const Table t = employees();
    return t;
}
const data::Table& w2Dollars() {
    static const Table t = dollars();
    return t;
}
const data::Table& w2EmployerIds() {
    static const Table t = counter("Employers_ID");
    return t;
}
const data::Table& w2EmployeeIds() {
    static const Table t = counter("Employees_ID");
    return t;
}

std::vector<const data::Table*> w2DatabaseTables() { return {&w2Employers(), &w2Employees(), &w2Dollars()}; }
std::vector<const data::Table*> w2CounterTables() { return {&w2EmployerIds(), &w2EmployeeIds()}; }

// A copy of a table has another address and would get no primary key. The counter tables match
// neither test and have none.
QString createW2TableSql(const data::Table& t) {
    QStringList parts;
    for (const Column& c : t.columns) {
        QString part = c.name + u' ' + QLatin1String(storageType(c.type));
        // In SQLite, INTEGER PRIMARY KEY makes the column the row id itself. The other two tables
        // need a key of two columns, which has to follow the column list.
        if (&t == &w2Employers() && c.name == QLatin1String("EmployerNo")) part += QStringLiteral(" PRIMARY KEY");
        parts << part;
    }
    if (&t == &w2Employees() || &t == &w2Dollars()) parts << QStringLiteral("PRIMARY KEY (EmployerNo, EmployeeNo)");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")));
}

// Each file gets its own transaction. The inner block closes the first database before the second
// one is created.
void createEmptyW2Pair(const QString& folder) {
    const QDir dir(folder);
    {
        data::Database db = data::Database::create(dir.filePath(QLatin1String(kW2DatabaseFile)));
        data::Transaction tx = db.transaction();
        for (const Table* t : w2DatabaseTables()) db.exec(createW2TableSql(*t), {}, QStringLiteral("Creating ") + t->name);
        tx.commit();
    }
    data::Database db = data::Database::create(dir.filePath(QLatin1String(kW2CounterFile)));
    data::Transaction tx = db.transaction();
    for (const Table* t : w2CounterTables()) {
        db.exec(createW2TableSql(*t), {}, QStringLiteral("Creating ") + t->name);
        // The counter starts at 0 in a row of its own, so the table is never empty once it is
        // created.
        db.insert(data::RowValues(*t).set(QStringLiteral("NextCounter"), 0LL));
    }
    tx.commit();
}

bool isDesktopDatabaseFile(const QString& path) {
    // Skips the four bytes before the engine's name: 4 plus the 15 characters of "Standard Jet DB"
    // makes 19.
    const QByteArray head = firstBytes(path, 19).mid(4);
    return head.startsWith("Standard Jet DB") || head.startsWith("Standard ACE DB");
}

bool looksLikeOurDatabase(const QString& path) {
    // The signature is 15 characters and a zero byte. The explicit length keeps that zero, where a
    // plain C string would end before it.
    return firstBytes(path, 16) == QByteArray("SQLite format 3\0", 16);
}

MessageText desktopDatabaseMessage(const QString& caption) {
    return {QStringLiteral("This file is a desktop database of another engine, which this program cannot read or "
                           "write. "),
            caption, MsgStyle::Information};
}

// Only trailing blanks are cut; leading ones stay. Text with nothing left becomes a single space,
// so the result is never empty.
QString w2Text(const QString& text) {
    QString t = text;
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// Keeps the digits and drops separators: "12-345" at width 9 gives "000012345". Without a digit
// the result is one space, not a row of zeros.
QString zeroFilled(const QString& text, int width) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit()) digits += c;
    if (digits.isEmpty()) return QStringLiteral(" ");
    // Cut first, because rightJustified only pads and would leave longer text at its full length.
    return cutText(digits, width).rightJustified(width, u'0');
}

// Four digits, the width of the EmployerNo and EmployeeNo text columns.
QString w2Number(int number) { return zeroPad(number, 4); }

}  // namespace ovaft::interchange
