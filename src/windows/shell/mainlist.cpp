/*
 * Reads the employer list and turns each ER row into the texts the grid shows. The queries share
 * kListColumns, whose places rowOf and employerListRows rely on. Two ways lead to the grid:
 * employerListRows copies straight from the reader into one TextRows, while findEmployer makes an
 * EmployerListRow that listFields converts, and both end in addListFields, so an appended row
 * looks like a filled one. The rest reads and stores the list settings in NextID and carries the
 * steps of a deletion, whose order the caller must keep: employees check, name, question, delete.
 */
#include "windows/shell/mainlist.h"

#include "core/fixedtext.h"
#include "data/bulk.h"

#include <algorithm>

namespace ovaft::shell {

namespace {

// A column added or moved here shifts the place numbers in rowOf, and in employerListRows also the
// cell indexes, the size of the cell array and the loop's upper bound.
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

std::unique_ptr<data::BulkReader> queryList(data::Bulk& bulk, const QString& rest, const QString& action) {
    // The rest is joined to the SQL as it stands, so callers pass a finished ORDER BY or WHERE
    // clause built from column names or a padded number, not typed text.
    return bulk.query(QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM ER ") + rest,
                      &data::table(QStringLiteral("ER")), {}, action);
}

std::vector<EmployerListRow> readList(data::Database& db, const QString& rest, const QString& action) {
    // Declared before the reader, so it is destroyed after it.
    data::Bulk bulk(db);
    auto rd = queryList(bulk, rest, action);
    std::vector<EmployerListRow> out;
    while (rd->next()) out.push_back(rowOf(rd->row()));
    return out;
}

// The digits of the tax ID placed left to right into the mask's places;
// missing ones stay blank.
void appendMasked(QString& to, QStringView taxId, QStringView pattern) {
    // Position of the next unused character of the tax ID. With the EIN pattern "123456789" gives
    // "12-3456789", and "1234" gives "12-34" followed by five blanks.
    qsizetype next = 0;
    for (QChar p : pattern) {
        if (p != u'#') {
            to += p;
            continue;
        }
        while (next < taxId.size() && !taxId.at(next).isDigit()) ++next;
        to += next < taxId.size() ? taxId.at(next++) : QChar(u' ');
    }
}

void appendShownTaxId(QString& to, QStringView idType, QStringView taxId) {
    // An ID type other than "1" or "2" gets no mask: the tax ID is appended as stored.
    if (idType == u"1") appendMasked(to, taxId, u"##-#######");
    else if (idType == u"2") appendMasked(to, taxId, u"###-##-####");
    else to += taxId;
}

// One employer's texts as read, and the list row they make.
struct ListTexts {
    // The other members are views, so the strings behind them must live until addListFields has
    // copied the texts. The member order matters, because both callers fill the struct by
    // position.
    int number = 0;
    QStringView name, idType, taxId, type, address1, street, city, state, zip, zip4, taxingState;
};

constexpr int kListFields = 11;  // N1, TID, TPYR, STFILE_1, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, ERRRN

void addListFields(TextRows& out, const ListTexts& e) {
    // The order and widths here must agree with gridColumns in ovatfp.cpp, and the count of fields
    // with kListFields.
    out.add(e.name).cutLast(30);
    out.addWith([&](QString& s) { appendShownTaxId(s, e.idType, e.taxId); }).cutLast(12);
    out.add(e.type).cutLast(1);
    out.add(e.taxingState).cutLast(2);
    out.add(e.address1).cutLast(22);
    out.add(e.street).cutLast(22);
    out.add(e.city).cutLast(22);
    out.add(e.state).cutLast(2);
    out.add(e.zip).cutLast(5);
    out.add(e.zip4).cutLast(4);
    out.addNumber(e.number, 4);  // the key, as EmployerListRow::key()
    out.endRow();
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
    // The key is unique to the row looked for, so the first row read is the answer; employer 12 is
    // asked for as 0012.
    auto rows = readList(db, QStringLiteral("WHERE RNO = ") + zeroPad(number, 4), QStringLiteral("Reading the new employer"));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

TextRows employerListRows(data::Database& db, EmployerOrder order, EmployerTypeFilter filter) {
    data::Bulk bulk(db);
    auto rd = queryList(bulk, employerListOrderBy(order), QStringLiteral("Reading the employer list"));
    TextRows out(kListFields);
    out.reserve(256, 128);
    // Each column's text of the current row, in a buffer kept from row to row.
    QString cell[12];
    while (rd->next()) {
        const data::BulkRow& r = rd->row();
        for (int i = 1; i < 12; ++i) {
            // appendText adds to the buffer, so without emptying it a cell would also carry the
            // texts of the rows before.
            cell[i].resize(0);
            r.appendText(i, cell[i]);
        }
        // Place 4 is TPYR. Filtering here, before addListFields, keeps refused rows out of the
        // buffer altogether.
        if (!passesFilter(filter, cell[4])) continue;
        addListFields(out, {static_cast<int>(r.integer(0)), cell[1], cell[2], cell[3], cell[4], cell[5], cell[6], cell[7],
                            cell[8], cell[9], cell[10], cell[11]});
    }
    return out;
}

QString shownTaxId(const QString& idType, const QString& taxId) {
    QString out;
    appendShownTaxId(out, idType, taxId);
    return out;
}

QStringList listFields(const EmployerListRow& row) {
    TextRows one(kListFields);
    addListFields(one, {row.number, row.name, row.idType, row.taxId, row.type, row.address1, row.street, row.city,
                        row.state, row.zip, row.zip4, row.taxingState});
    return one.row(0);
}

ListSettings readListSettings(data::Database& db) {
    const auto row = db.selectOne(QStringLiteral("SELECT Erseq, cfgstatus FROM NextID;"), {}, QStringLiteral("NextID"),
                                  QStringLiteral("Reading the list settings"));
    // Without a row both settings are empty: the window then finds no known order and falls back
    // to names, and shows no setup reminder.
    if (!row) return {};
    return {row->text(QStringLiteral("Erseq")), row->text(QStringLiteral("cfgstatus"))};
}

void storeEmployerOrder(data::Database& db, EmployerOrder order) {
    data::RowValues v(QStringLiteral("NextID"));
    // Must be the main window's code, since load reads it back with orderOfMainCode. "E" means EIN
    // here but entry sequence in the employer window's codes.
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
    // A name of 25 characters or more that does not end in blanks loses the "?" in the second cut;
    // one of 24 keeps it. Padding is removed first so that the "?" follows the last letter.
    QString shown = cutText(name, 25);
    while (shown.endsWith(u' ')) shown.chop(1);
    return QStringLiteral(" Delete Employer ") + cutText(shown + QStringLiteral("?"), 25);
}

void deleteEmployer(data::Database& db, int number) {
    db.exec(QStringLiteral("DELETE FROM ER WHERE RNO = ") + zeroPad(number, 4) + QStringLiteral(";"), {},
            QStringLiteral("Deleting the employer"));
}

}  // namespace ovaft::shell
