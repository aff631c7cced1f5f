/*
 * Reads and writes the employer row (ER), its employees (EE) and their pay records (PR) with no
 * window involved. Card texts pass through collectCard into a RowValues, and a text that cannot be
 * stored ends the save before any statement has written. Saves of a card run in a transaction that
 * is committed only on the paths that succeed, so an early return leaves the stored rows as they
 * were. The employee list is kept as rows of text fields whose order the writing and the reading
 * code must share.
 */
#include "windows/employers/employerrecord.h"

#include "data/bulk.h"

#include "windows/shell/employerorder.h"

#include "core/fixedtext.h"

namespace ovaft::employers {

using data::Database;
using data::Row;
using data::RowValues;

namespace {

const QString kEr = QStringLiteral("ER");
const QString kEe = QStringLiteral("EE");

// The number is put into the SQL text itself, so statements using this condition need no bound
// value for it.
QString rnoWhere(int rno) { return QStringLiteral("RNO = %1").arg(rno); }

// writeCard asks this first because it does not look at the row count of its update; without it a
// vanished employer would be reported as Saved.
bool employerExists(Database& db, int rno) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM ER WHERE ") + rnoWhere(rno), {},
                     QStringLiteral("Reading the employer"))
               .toInt() > 0;
}

}  // namespace

// Commits nothing: the caller's transaction decides. A missing employer is reported before the
// texts are looked at, so NotFound wins over BadValue here, while writeLoadedCard has it the other
// way round. The columns and current fields of the result stay empty on every path.
CardSave writeCard(Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context) {
    if (!employerExists(db, rno)) return {CardSave::Outcome::NotFound, {}};
    RowValues values(data::table(kEr));
    const QString bad = collectCard(card, texts, context, values);
    if (!bad.isEmpty()) return {CardSave::Outcome::BadValue, bad};
    db.update(values, rnoWhere(rno), {}, QStringLiteral("Saving the ") + cardName(card) + QStringLiteral(" card"));
    return {};
}

QString employerKeyText(int rno) { return zeroPad(rno, 4); }

std::optional<Row> readEmployer(Database& db, int rno) {
    return db.selectOne(QStringLiteral("SELECT * FROM ER WHERE ") + rnoWhere(rno), {}, kEr,
                        QStringLiteral("Reading the employer"));
}

// Can be higher than the number of lines employeeList gives, because that list leaves out
// employees whose TPYR differs from the employer's.
int employeeCount(Database& db, int rno) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM EE WHERE ERNO = %1").arg(rno), {},
                     QStringLiteral("Counting the employees"))
        .toInt();
}

CardSave saveCard(Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context) {
    data::Transaction tx = db.transaction();
    CardSave result = writeCard(db, rno, card, texts, context);
    // NotFound and BadValue come back before the update, so leaving without a commit loses
    // nothing.
    if (result.outcome == CardSave::Outcome::Saved) tx.commit();
    return result;
}

namespace {

// One card into the employer row inside the caller's transaction, while the
// card's columns still hold what the window read (or whatever they hold, with Overwrite).
CardSave writeLoadedCard(Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context,
                         const data::LoadedRow& loaded, data::SaveGuard guard) {
    // A bad text returns before the database is asked, so BadValue says nothing about whether the
    // employer row still exists.
    RowValues values(data::table(kEr));
    CardSave result;
    result.badKey = collectCard(card, texts, context, values);
    if (!result.badKey.isEmpty()) {
        result.outcome = CardSave::Outcome::BadValue;
        return result;
    }
    // Filled in before the save, so the caller gets the column names for Changed and NotFound too.
    result.columns = data::columnsOf(values);
    data::GuardedSave g = db.saveLoadedRow(values, rnoWhere(rno), {}, loaded, guard, {},
                                           QStringLiteral("Saving the ") + cardName(card) + QStringLiteral(" card"));
    result.current = std::move(g.current);
    // Only Gone and Changed are translated; any other guarded outcome keeps the default Saved,
    // which makes the callers commit.
    if (g.outcome == data::GuardedSave::Outcome::Gone) result.outcome = CardSave::Outcome::NotFound;
    if (g.outcome == data::GuardedSave::Outcome::Changed) result.outcome = CardSave::Outcome::Changed;
    return result;
}

}  // namespace

CardSave saveCard(Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context,
                  const data::LoadedRow& loaded, data::SaveGuard guard) {
    data::Transaction tx = db.transaction();
    CardSave result = writeLoadedCard(db, rno, card, texts, context, loaded, guard);
    if (result.outcome == CardSave::Outcome::Saved) tx.commit();
    return result;
}

// Both sides go through digitsOf, so a number that only gained or lost its punctuation does not
// count as changed.
bool taxIdChanged(const CardTexts& snapshot, const CardTexts& now) {
    return digitsOf(snapshot.value(QStringLiteral("TID"))) != digitsOf(now.value(QStringLiteral("TID")));
}
// An exact comparison of the texts: unlike the tax ID, a difference in blanks alone already counts
// as a change.
bool taxIdTypeChanged(const CardTexts& snapshot, const CardTexts& now) {
    return snapshot.value(QStringLiteral("IDT")) != now.value(QStringLiteral("IDT"));
}

// With 3 employees and no confirmation, going from type "1" to "2" is refused even if the number
// stays the same. With 0 employees, or once the global change is confirmed, everything passes
// without a comparison.
bool taxIdChangeRefused(const CardTexts& snapshot, const CardTexts& now, int employees, bool globalChangeConfirmed) {
    if (globalChangeConfirmed || employees <= 0) return false;
    return taxIdChanged(snapshot, now) || taxIdTypeChanged(snapshot, now);
}

// Works from the card outwards: the employer row, then the employees, then their pay records, all
// under one transaction. A null `loaded` takes the unguarded writeCard, and `guard` then has no
// effect.
GlobalChange applyTaxIdGlobalChange(Database& db, int rno, const CardTexts& general, const SaveContext& context,
                                    const data::LoadedRow* loaded, data::SaveGuard guard) {
    GlobalChange result;
    data::Transaction tx = db.transaction();
    const CardSave saved = loaded ? writeLoadedCard(db, rno, Card::General, general, context, *loaded, guard)
                                  : writeCard(db, rno, Card::General, general, context);
    // These returns and the Changed one below leave without a commit; no employee or pay record
    // has been touched yet.
    if (saved.outcome == CardSave::Outcome::NotFound) return {GlobalChange::Outcome::NotFound};
    if (saved.outcome == CardSave::Outcome::BadValue) return {GlobalChange::Outcome::BadValue, 0, 0, saved.badKey};
    // Both are empty when `loaded` was null, because writeCard does not fill them.
    result.columns = saved.columns;
    result.current = saved.current;
    if (saved.outcome == CardSave::Outcome::Changed) {
        result.outcome = GlobalChange::Outcome::Changed;
        return result;
    }

    // The employees get their values from the card's texts, not from the row just saved, so the
    // texts are brought to column width here: 9 for the tax ID, 15 for the state ID.
    const QString tid = padText(digitsOf(general.value(QStringLiteral("TID"))), 9);
    // Anything but "2" is stored as "1": " 2 " gives "2", while an empty text gives "1".
    const QString idt = general.value(QStringLiteral("IDT")).trimmed() == QLatin1String("2") ? QStringLiteral("2")
                                                                                              : QStringLiteral("1");
    const QString stateId = padText(general.value(QStringLiteral("STIDNO")), 15);

    RowValues ee(data::table(kEe));
    ee.set(QStringLiteral("TID"), tid).set(QStringLiteral("IDT"), idt).set(QStringLiteral("STIDNO1"), stateId);
    // The condition names only the employer, so employees of another kind, which employeeList
    // would not show, are changed as well.
    result.employees = db.update(ee, QStringLiteral("ERNO = %1").arg(rno), {}, QStringLiteral("Changing the employees"));
    if (result.employees == 0) {
        // The card has already been written in this transaction; without this commit the promised
        // save of the card would be lost along with it.
        tx.commit();
        result.outcome = GlobalChange::Outcome::NoEmployees;
        return result;
    }
    RowValues pr(data::table(QStringLiteral("PR")));
    pr.set(QStringLiteral("TID"), tid).set(QStringLiteral("IDT"), idt);
    // Pay records are reached through the EENO of their employees. The update above leaves ERNO
    // alone, so the subquery still finds the same employees.
    result.payRecords = db.update(pr, QStringLiteral("EENO IN (SELECT EENO FROM EE WHERE ERNO = %1)").arg(rno), {},
                                  QStringLiteral("Changing the pay records"));
    tx.commit();
    return result;
}

// The order of the table decides the order of the words, and the first ticked group uses its
// opening form. Disability with Local1 gives "Disability Ins.  and Local tax 1", with two blanks:
// one added by the loop, one at the start of the joined form.
QString rateGroupList(const std::set<RateGroup>& groups) {
    // State income tax needs no joined form: it stands first in the table, so nothing can precede
    // it.
    static const std::vector<std::tuple<RateGroup, QString, QString>> names = {
        {RateGroup::StateIncomeTax, QStringLiteral("State income tax"), QString()},
        {RateGroup::Disability, QStringLiteral("Disability Ins."), QStringLiteral(" and Disability Ins.")},
        {RateGroup::Unemployment, QStringLiteral("Unemployment Ins."), QStringLiteral(" and Unemployment Ins.")},
        {RateGroup::Other, QStringLiteral("State Other"), QStringLiteral(" and State Other ")},
        {RateGroup::Local1, QStringLiteral("Local Tax 1"), QStringLiteral(" and Local tax 1")},
        {RateGroup::Local2, QStringLiteral("Local Tax 2"), QStringLiteral(" and Local tax 2")},
    };
    QString out;
    for (const auto& [group, first, further] : names) {
        if (!groups.count(group)) continue;
        out += out.isEmpty() ? first : QStringLiteral(" ") + further;
    }
    return out;
}

GlobalChange applyRateGlobalChange(Database& db, int rno, const std::set<RateGroup>& groups,
                                   const RateSources& sources) {
    // The card texts as stored values first, so a bad box stops everything.
    RowValues defaults(data::table(kEr));
    // The whole card is converted, not just the ticked groups, so a bad value in an unticked group
    // stops the change too. The result only serves as a source for the employees' columns; the
    // employer row is not written.
    const QString bad = collectCard(Card::EmployeeSettings, sources.employeeSettings, {}, defaults);
    if (!bad.isEmpty()) return {GlobalChange::Outcome::BadValue, 0, 0, bad};
    const ValuesReader d(defaults);

    struct Group {
        RateGroup group;
        const char* code;
        const CardTexts* remitsCard;
        QString nameColumn;  // EE name column ("" for none)
        QString nameKey;     // Employee Settings key of the name
    };
    // The code builds all column names of a group. For "SDI", ER_SDI_FLG of the State card goes to
    // SDI_FLG, and from the Employee Settings EE_SDI_FLG goes to SDI_WHFLG, EE_SDI_PCT to SDI_PCT
    // and EE_SDI_UPL to SDI_UPL. The card pointers refer into `sources`, so the table must not
    // outlive the call.
    const std::vector<Group> all = {
        {RateGroup::StateIncomeTax, "SIT", &sources.state, {}, {}},
        {RateGroup::Disability, "SDI", &sources.state, {}, {}},
        {RateGroup::Unemployment, "SUI", &sources.state, {}, {}},
        {RateGroup::Other, "SX1", &sources.state, QStringLiteral("EEOT_NAME"), kDefaultOtherName},
        {RateGroup::Local1, "LO1", &sources.local, QStringLiteral("EEL1_NAME"), kDefaultLocal1Name},
        {RateGroup::Local2, "LO2", &sources.local, QStringLiteral("EEL2_NAME"), kDefaultLocal2Name},
    };
    RowValues ee(data::table(kEe));
    for (const Group& g : all) {
        if (!groups.count(g.group)) continue;
        const QString code = QString::fromLatin1(g.code);
        ee.set(code + QStringLiteral("_FLG"), flagText(isFlagOn(g.remitsCard->value(QStringLiteral("ER_") + code + QStringLiteral("_FLG")))));
        ee.set(code + QStringLiteral("_WHFLG"), flagText(isFlagOn(d.text(QStringLiteral("EE_") + code + QStringLiteral("_FLG")))));
        ee.set(code + QStringLiteral("_PCT"), d.rate(QStringLiteral("EE_") + code + QStringLiteral("_PCT")));
        ee.set(code + QStringLiteral("_UPL"), d.money(QStringLiteral("EE_") + code + QStringLiteral("_UPL")));
        // Taken from the card's text and not from the converted values. An empty default name is
        // written as well and replaces the name the employee had.
        if (!g.nameColumn.isEmpty()) ee.set(g.nameColumn, padText(sources.employeeSettings.value(g.nameKey), 8));
    }
    GlobalChange result;
    // With no group ticked there is no column to set; the result is Done with 0 employees, not
    // NoEmployees.
    if (ee.empty()) return result;
    data::Transaction tx = db.transaction();
    result.employees = db.update(ee, QStringLiteral("ERNO = %1").arg(rno), {}, QStringLiteral("Changing the employees"));
    tx.commit();
    if (result.employees == 0) result.outcome = GlobalChange::Outcome::NoEmployees;
    return result;
}

// An order code that orderOfEmployerWindowCode does not know falls back to the order by name
// instead of failing.
std::vector<EmployerEntry> employerList(Database& db, const QString& order, const QString& kindFilter) {
    const QString orderBy = shell::employerListOrderBy(
        shell::orderOfEmployerWindowCode(order).value_or(shell::EmployerOrder::ByName));
    const QString filter = kindFilter.trimmed();
    std::vector<EmployerEntry> out;
    for (const Row& r : db.select(QStringLiteral("SELECT RNO, TPYR FROM ER ") + orderBy, {}, kEr,
                                  QStringLiteral("Reading the employer list"))) {
        const QString kind = r.text(QStringLiteral("TPYR")).trimmed();
        // Compared after trimming both sides, which is why the filter is not part of the SQL. An
        // empty filter is not "all": it keeps only employers whose TPYR is blank.
        if (filter != QLatin1String("T") && kind != filter) continue;
        out.push_back({static_cast<int>(r.integer(QStringLiteral("RNO"))), kind});
    }
    return out;
}

// Finds the shown employer by its RNO, not by `position`. In the list 5, 8, 12 with 8 shown,
// forward gives 12 and back gives 5; forward from 12 gives AtLast with RNO and position unchanged.
Step stepEmployer(const std::vector<EmployerEntry>& list, int currentRno, int position, bool forward) {
    if (list.empty()) return {Step::Outcome::NoEmployers, currentRno, position};
    int at = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].rno == currentRno) at = static_cast<int>(i);
    int next;
    if (at < 0) next = forward ? 0 : static_cast<int>(list.size()) - 1;  // shown employer left the list
    else next = forward ? at + 1 : at - 1;
    if (next >= static_cast<int>(list.size())) return {Step::Outcome::AtLast, currentRno, position};
    if (next < 0) return {Step::Outcome::AtFirst, currentRno, position};
    // Counted on from the position handed in, not taken from the list index; stepping back stops
    // at 0.
    const int newPosition = forward ? position + 1 : std::max(0, position - 1);
    return {Step::Outcome::Moved, list[next].rno, newPosition};
}

// Reading can write: a blank or unknown order is replaced by "A" in the database before "A" is
// returned, so the next read finds a valid one.
QString readEmployeeOrder(Database& db) {
    const QString stored = db.scalar(QStringLiteral("SELECT Eeseq FROM NextID"), {},
                                     QStringLiteral("Reading the employee list order"))
                               .toString()
                               .trimmed();
    if (stored == QLatin1String("A") || stored == QLatin1String("S") || stored == QLatin1String("F")) return stored;
    writeEmployeeOrder(db, QStringLiteral("A"));
    return QStringLiteral("A");
}

// There is no WHERE, so the order belongs to the whole database and not to one employer. The text
// is stored unchecked; readEmployeeOrder puts an unknown one right later.
void writeEmployeeOrder(Database& db, const QString& order) {
    db.exec(QStringLiteral("UPDATE NextID SET Eeseq = ?"), {order}, QStringLiteral("Saving the employee list order"));
}

QString employeeOrderForWindows(const QString& storedOrder) {
    const QString o = storedOrder.trimmed();
    if (o == QLatin1String("F")) return QStringLiteral("E");
    if (o == QLatin1String("S")) return QStringLiteral("S");
    return QStringLiteral("A");
}

// mid(22, 18) counts from 0 and so covers characters 23 to 40. A street of 22 letters padded with
// blanks is not too long, one more letter makes it so, and a shorter text gives an empty piece.
// Characters after the 40th are not looked at.
bool streetTooLong(const QString& street) { return !QStringView(street).mid(22, 18).trimmed().isEmpty(); }

// ---------------------------------------------------------------- the list's lines

namespace {
// The shown fields are 0 to 12, so the hidden SSN is field 13.
constexpr int kSsnAsStored = EmployeeLines::kShownFields;
}

EmployeeLines::EmployeeLines() : rows_(kShownFields + 1) {}

// Delegates to the default constructor so that the rows have their 14 fields before the first line
// is added.
EmployeeLines::EmployeeLines(std::initializer_list<EmployeeLine> lines) : EmployeeLines() {
    reserve(static_cast<qsizetype>(lines.size()));
    for (const EmployeeLine& l : lines) push_back(l);
}

void EmployeeLines::reserve(qsizetype lines) {
    rows_.reserve(lines, 160);
    eenos_.reserve(static_cast<size_t>(lines));
}

// The order of these fields is a contract with operator[], with employeeList, which fills the same
// buffer itself, and with the grid. A field added or moved here must change in all of them, and
// eenos_ must grow by one for each row.
void EmployeeLines::push_back(const EmployeeLine& e) {
    rows_.add(e.mark).add(e.lastName).add(e.firstName).add(e.middleName).add(e.suffix);
    rows_.addWith([&](QString& s) { appendFormattedSsn(s, e.ssn); });
    rows_.add(e.addr1).add(e.street).add(e.city).add(e.state).add(e.zip).add(e.zip4);
    rows_.addNumber(e.eeno, 4);
    rows_.add(e.ssn);
    rows_.endRow();
    eenos_.push_back(e.eeno);
}

// Skips field 5, the formatted SSN, and takes the stored one, so a line read here can be pushed
// back unchanged. EENO comes from eenos_ rather than from the padded text; `i` must be below
// size().
EmployeeLine EmployeeLines::operator[](qsizetype i) const {
    const auto f = [&](int c) { return rows_.field(i, c).toString(); };
    EmployeeLine e;
    e.mark = f(0);
    e.lastName = f(1);
    e.firstName = f(2);
    e.middleName = f(3);
    e.suffix = f(4);
    e.ssn = f(kSsnAsStored);
    e.addr1 = f(6);
    e.street = f(7);
    e.city = f(8);
    e.state = f(9);
    e.zip = f(10);
    e.zip4 = f(11);
    e.eeno = eeno(i);
    return e;
}

EmployeeList employeeList(Database& db, int rno, const QString& employerKind, const QString& order) {
    QString orderBy;
    // EENO as second key keeps employees with equal SSNs in the same order at every read.
    if (order == QLatin1String("S")) orderBy = QStringLiteral("ORDER BY SSN, EENO");
    else if (order == QLatin1String("F")) orderBy = QStringLiteral("ORDER BY EENO");
    else orderBy = data::orderByNames({QStringLiteral("LN")}, QStringLiteral("EENO"));
    EmployeeList out;
    out.lines.reserve(256);
    const QString kind = employerKind.trimmed();
    data::Bulk bulk(db);
    // Columns by place: TPYR, LN, FN, MN, SUF, SSN, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, EENO.
    auto rd = bulk.query(QStringLiteral("SELECT TPYR, LN, FN, MN, SUF, SSN, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, EENO "
                                        "FROM EE WHERE ERNO = %1 ")
                                 .arg(rno) +
                             orderBy,
                         &data::table(kEe), {}, QStringLiteral("Reading the employee list"));
    // The texts go straight into the list's buffer; the few read twice are
    // kept in buffers that last from row to row.
    TextRows& rows = out.lines.rows_;
    QString type, street, ssn;
    // appendText adds to the end, so the buffer is emptied first; resize(0) keeps its memory for
    // the next row.
    const auto read = [](const data::BulkRow& r, int i, QString& to) {
        to.resize(0);
        r.appendText(i, to);
        to = std::move(to).trimmed();
    };
    while (rd->next()) {
        const data::BulkRow& r = rd->row();
        read(r, 0, type);
        // Must come before the first add to `rows`: a row skipped later would leave half a line
        // behind.
        if (type != kind) continue;
        street.resize(0);
        r.appendText(7, street);  // whole: the mark looks past the W-2 program's 22 characters
        read(r, 5, ssn);
        const auto field = [&](int i) { rows.addWith([&](QString& s) { r.appendText(i, s); }).trimLast(); };
        const bool longStreet = streetTooLong(street);
        if (longStreet) ++out.longStreets;
        // The columns of EmployeeLines::push_back, in its order.
        rows.add(longStreet ? u"X" : u"");
        // Query column and list field have the same number, because the mark takes the place of
        // TPYR at 0: LN is 1 in both, SSN 5, ZIP4 11, EENO 12.
        for (int i = 1; i <= 4; ++i) field(i);  // LN, FN, MN, SUF
        rows.addWith([&](QString& s) { appendFormattedSsn(s, ssn); });
        field(6);                                 // ADDR1
        rows.add(street).trimLast();
        for (int i = 8; i <= 11; ++i) field(i);  // CITY, ST_STATE, ZIP, ZIP4
        const int eeno = static_cast<int>(r.integer(12));
        rows.addNumber(eeno, 4);
        rows.add(ssn);
        rows.endRow();
        // push_back is bypassed here, so EENO has to be added by hand; otherwise eeno(i) would no
        // longer belong to row i.
        out.lines.eenos_.push_back(eeno);
    }
    return out;
}

// Pay records are looked for first, so an EENO that has some gives HasPayRecords even when its
// employee row is gone. The last name is filled only for Allowed, for the question put to the
// user.
DeleteCheck checkEmployeeDelete(Database& db, int eeno) {
    const int pays = db.scalar(QStringLiteral("SELECT count(*) FROM PR WHERE EENO = %1").arg(eeno), {},
                               QStringLiteral("Looking for pay records"))
                         .toInt();
    if (pays > 0) return {DeleteCheck::Outcome::HasPayRecords, {}};
    auto row = db.selectOne(QStringLiteral("SELECT ERNO, LN FROM EE WHERE EENO = %1").arg(eeno), {}, kEe,
                            QStringLiteral("Reading the employee"));
    if (!row) return {DeleteCheck::Outcome::NotFound, {}};
    return {DeleteCheck::Outcome::Allowed, row->text(QStringLiteral("LN"))};
}

// Removes only the EE row and checks nothing itself; call checkEmployeeDelete first and go on only
// with Allowed, or pay records could be left without their employee.
void deleteEmployee(Database& db, int eeno) {
    db.exec(QStringLiteral("DELETE FROM EE WHERE EENO = %1").arg(eeno), {}, QStringLiteral("Deleting the employee"));
}

}  // namespace ovaft::employers
