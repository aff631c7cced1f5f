#include "windows/shell/mainlist.h"

#include "core/fixedtext.h"
#include "data/bulk.h"

#include <algorithm>

namespace ovaft::shell {

namespace {

const QString kListColumns = QStringLiteral("RNO, N1, IDT, TID, TPYR, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, STFILE_1");

// The list's columns are read by place, in the order of kListColumns.
EmployerListRow rowOf(const data::BulkRow& r) {
    EmployerListRow e;
    e.number = static_cast<int>(r.integer(0));
    e.name = r.text(1);
    e.idType = r.text(2);
    e.taxId = r.text(3);
    e.type = r.text(4);
    e.address1 = r.text(5);
    e.street = r.text(6);
    e.city = r.text(7);
    e.state = r.text(8);
    e.zip = r.text(9);
    e.zip4 = r.text(10);
    e.taxingState = r.text(11);
    return e;
}

std::vector<EmployerListRow> readList(data::Database& db, const QString& rest, const QString& action) {
    data::Bulk bulk(db);
    auto rd = bulk.query(QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM ER ") + rest,
                         &data::table(QStringLiteral("ER")), {}, action);
    std::vector<EmployerListRow> out;
    while (rd->next()) out.push_back(rowOf(rd->row()));
    return out;
}

// Digits placed left to right into the mask's places; missing ones stay blank.
QString fillMask(const QString& digits, const QString& pattern) {
    QString out;
    int next = 0;
    for (QChar p : pattern) {
        if (p == u'#') out += next < digits.size() ? digits.at(next++) : QChar(u' ');
        else out += p;
    }
    return out;
}

}  // namespace

std::vector<EmployerListRow> queryEmployers(data::Database& db, EmployerOrder order) {
    return readList(db, employerListOrderBy(order), QStringLiteral("Reading the employer list"));
}

std::vector<EmployerListRow> listEmployers(data::Database& db, EmployerOrder order, EmployerTypeFilter filter) {
    std::vector<EmployerListRow> out = queryEmployers(db, order);
    out.erase(std::remove_if(out.begin(), out.end(), [filter](const EmployerListRow& e) { return !passesFilter(filter, e.type); }),
              out.end());
    return out;
}

std::optional<EmployerListRow> findEmployer(data::Database& db, int number) {
    auto rows = readList(db, QStringLiteral("WHERE RNO = ") + zeroPad(number, 4), QStringLiteral("Reading the new employer"));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

QString shownTaxId(const QString& idType, const QString& taxId) {
    QString digits;
    for (QChar c : taxId) {
        if (c.isDigit()) digits += c;
    }
    if (idType == QLatin1String("1")) return fillMask(digits, QStringLiteral("##-#######"));
    if (idType == QLatin1String("2")) return fillMask(digits, QStringLiteral("###-##-####"));
    return taxId;
}

QStringList listFields(const EmployerListRow& row) {
    return {cutText(row.name, 30),
            cutText(shownTaxId(row.idType, row.taxId), 12),
            cutText(row.type, 1),
            cutText(row.taxingState, 2),
            cutText(row.address1, 22),
            cutText(row.street, 22),
            cutText(row.city, 22),
            cutText(row.state, 2),
            cutText(row.zip, 5),
            cutText(row.zip4, 4),
            row.key()};
}

ListSettings readListSettings(data::Database& db) {
    const auto row = db.selectOne(QStringLiteral("SELECT Erseq, cfgstatus FROM NextID;"), {}, QStringLiteral("NextID"),
                                  QStringLiteral("Reading the list settings"));
    if (!row) return {};
    return {row->text(QStringLiteral("Erseq")), row->text(QStringLiteral("cfgstatus"))};
}

void storeEmployerOrder(data::Database& db, EmployerOrder order) {
    data::RowValues v(QStringLiteral("NextID"));
    v.set(QStringLiteral("Erseq"), mainOrderCode(order));
    db.update(v, {}, {}, QStringLiteral("Saving the employer list order"));
}

bool employerHasEmployees(data::Database& db, int number) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM EE WHERE ERNO = ") + zeroPad(number, 4) + QStringLiteral(";"),
                     {}, QStringLiteral("Looking for the employer's employees"))
               .toLongLong() > 0;
}

std::optional<QString> employerName(data::Database& db, int number) {
    const auto row = db.selectOne(QStringLiteral("SELECT RNO, N1 FROM ER WHERE RNO = ") + zeroPad(number, 4) +
                                      QStringLiteral(";"),
                                  {}, QStringLiteral("ER"), QStringLiteral("Reading the employer"));
    if (!row) return std::nullopt;
    return row->text(QStringLiteral("N1"));
}

QString deleteEmployerQuestion(const QString& name) {
    QString shown = cutText(name, 25);
    while (shown.endsWith(u' ')) shown.chop(1);
    return QStringLiteral(" Delete Employer ") + cutText(shown + QStringLiteral("?"), 25);
}

void deleteEmployer(data::Database& db, int number) {
    db.exec(QStringLiteral("DELETE FROM ER WHERE RNO = ") + zeroPad(number, 4) + QStringLiteral(";"), {},
            QStringLiteral("Deleting the employer"));
}

}  // namespace ovaft::shell
