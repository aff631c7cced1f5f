/*
 * Turns the values handed over by the employer window into the starting state of a new employee,
 * then stores the finished entry. newEmployeeStart fills the boxes and switches, and handedRate
 * and handedAmount read the handed texts as numbers. On saving, addEmployee inserts the row under
 * a fresh number and passes each card's columns through withheldOnlyWhenSubject before updating
 * that row. ssnExists is a separate query that addEmployee does not run itself, so a duplicate has
 * to be looked for before the add.
 */
#include "windows/employees/newemployee.h"

#include "core/fixedtext.h"

namespace ovaft::employees {

using data::RowValues;

// Blank and a lone "." give a zero rate. A leading point gets a zero in front before parsing, so
// ".062" is parsed as "0.062".
std::optional<Rate> handedRate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) return Rate();
    return Rate::parse(t.startsWith(u'.') ? QStringLiteral("0") + t : t);
}

std::optional<Money> handedAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) return Money();
    return Money::parse(t.startsWith(u'.') ? QStringLiteral("0") + t : t);
}

// The ten taxes share one loop through a table of pointers into `v`, so the table is only good
// while `v` lives. Rates and bases stay texts here and are not checked as numbers.
NewEmployeeStart newEmployeeStart(const EmployeeAddValues& v) {
    NewEmployeeStart s;
    s.taxState = v.taxingState.trimmed();
    s.stateId = v.stateTaxId.trimmed();
    s.askGender = s.taxState == QLatin1String("NJ");
    auto on = [](const QString& t) { return t.trimmed() == QLatin1String("1"); };
    auto rateText = [](const QString& t) {
        const QString r = t.trimmed();
        return r.startsWith(u'.') ? QStringLiteral("0") + r : r;
    };
    struct Handed {
        const QString* remits;
        const QString* withheld;  // nullptr: subject only
        const QString* rate;
        const QString* base;
        const QString* name;
    };
    // The rows must stay in taxCodes() order, because the loop treats index 0 as FUTA and index 1
    // as federal income tax. A nullptr marks a value the tax does not have.
    const Handed handed[kTaxCount] = {
        {&v.remitsFuta.text(), nullptr, &v.futaRate.text(), &v.futaBase.text(), nullptr},
        {&v.remitsFit.text(), &v.fitWithheld.text(), nullptr, nullptr, nullptr},
        {&v.remitsSst.text(), &v.sstWithheld.text(), &v.sstRate.text(), &v.sstBase.text(), nullptr},
        {&v.remitsMed.text(), &v.medWithheld.text(), &v.medRate.text(), nullptr, nullptr},
        {&v.remitsSit.text(), &v.sitWithheld.text(), &v.sitRate.text(), &v.sitBase.text(), nullptr},
        {&v.remitsSdi.text(), &v.sdiWithheld.text(), &v.sdiRate.text(), &v.sdiBase.text(), nullptr},
        {&v.remitsSui.text(), &v.suiWithheld.text(), &v.suiRate.text(), &v.suiBase.text(), nullptr},
        {&v.remitsOther.text(), &v.otherWithheld.text(), &v.otherRate.text(), &v.otherBase.text(), &v.otherName.text()},
        {&v.remitsLocal1.text(), &v.local1Withheld.text(), &v.local1Rate.text(), &v.local1Base.text(),
         &v.local1Name.text()},
        {&v.remitsLocal2.text(), &v.local2Withheld.text(), &v.local2Rate.text(), &v.local2Base.text(),
         &v.local2Name.text()},
    };
    for (int i = 0; i < kTaxCount; ++i) {
        NewTaxStart& t = s.taxes[i];
        const Handed& h = handed[i];
        const bool futa = i == 0;
        t.allowed = i == 1 || on(*h.remits);
        t.subject = t.allowed;
        t.withheld = t.allowed && h.withheld && on(*h.withheld);
        // The FUTA rate and base are the employer's whether or not the employee is subject.
        const bool filled = futa || t.allowed;
        // A tax without a rate, such as federal income tax, shows "0". A blank rate of a remitted
        // tax stays blank, because rateText only adds the zero before a leading point.
        t.rate = h.rate && filled ? rateText(*h.rate) : QStringLiteral("0");
        t.base = h.base && filled ? h.base->trimmed() : QStringLiteral("0");
        if (h.name) t.name = h.name->trimmed();
    }
    return s;
}

void withheldOnlyWhenSubject(RowValues& values) {
    QStringList offCodes;
    for (const auto& [column, value] : values.values()) {
        // The length of 7 means a three-letter code plus "_FLG", such as "SST_FLG". Codes are
        // gathered first because setting values inside this loop would change the collection being
        // walked.
        if (column.endsWith(QLatin1String("_FLG"), Qt::CaseInsensitive) && column.size() == 7 &&
            value.toString() != QLatin1String("Y"))
            offCodes << column.left(3).toUpper();
    }
    for (const QString& code : offCodes) {
        if (code == QLatin1String("FX1")) continue;  // the MTA-305 switch has no withheld column
        // Only codes with a withheld column in the EE table get the "N", so a tax without one does
        // not add an unknown column to the update.
        if (data::table(QStringLiteral("EE")).find(code + QStringLiteral("_WHFLG")))
            values.set(code + QStringLiteral("_WHFLG"), QStringLiteral("N"));
    }
}

// The match is on the exact stored text and within one employer, so the same number under another
// employer does not count.
bool ssnExists(data::Database& db, int employer, const QString& ssn) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM EE WHERE ERNO = ? AND SSN = ?"), {employer, ssn},
                     QStringLiteral("Looking for the social security number"))
               .toInt() > 0;
}

// The number is taken before the transaction opens, so a rollback does not give it back. The
// insert must come first, because the three updates find the row by its EENO.
int addEmployee(data::Database& db, const EmployeeAddValues& v, const NewEmployeeRow& row) {
    const int employee = db.allocateKey(data::KeyCounter::Employee);
    data::Transaction tx = db.transaction();
    RowValues first(QStringLiteral("EE"));
    first.set(QStringLiteral("EENO"), employee)
        .set(QStringLiteral("ERNO"), static_cast<long long>(v.employerKey.trimmed().toInt()))
        .set(QStringLiteral("TID"), v.tid.trimmed())
        .set(QStringLiteral("LN"), row.lastName)
        .set(QStringLiteral("FN"), row.firstName)
        .set(QStringLiteral("MN"), row.middleName)
        .set(QStringLiteral("SUF"), row.suffix)
        .set(QStringLiteral("SSN"), row.ssn)
        .set(QStringLiteral("TPYR"), v.tpyr.trimmed())
        .set(QStringLiteral("ST_STATE"), v.taxingState.trimmed());
    db.insert(first, QStringLiteral("Adding the employee"));
    const QString where = QStringLiteral("EENO = ?");
    for (const RowValues* part : {&row.general, &row.federal, &row.stateLocal}) {
        // The copy leaves the caller's row unchanged. Each part is corrected by itself, so a tax's
        // subject and withheld flags belong in the same part; a withheld flag in a later part
        // would be written as it stands.
        RowValues values = *part;
        withheldOnlyWhenSubject(values);
        if (!values.empty()) db.update(values, where, {employee}, QStringLiteral("Adding the employee"));
    }
    tx.commit();
    return employee;
}

}  // namespace ovaft::employees
