#include "returns/federal/form941.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "returns/common/payperiod.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"

#include <map>

namespace ovaft::federal {

using returns::FieldValue;
using F = Form941;

// ---------------------------------------------------------------- mapping

const std::vector<Form941Field>& form941Fields() {
    static const std::vector<Form941Field> fields = {
        {"1", "LINE1", "ioNumEmployees", &F::line1},
        {"2", "LINE2", "io2", &F::line2},
        {"3", "LINE3", "io3", &F::line3},
        {"4", "LINE4", "cb4", &F::line4},
        {"5a_1", "LINE5AC1", "io5ac1", &F::line5a1},
        {"5a_2", "LINE5AC2", "io5ac2", &F::line5a2},
        {"5ai_1", "LINE5A1C1", "io5a1c1", &F::line5ai1},
        {"5ai_2", "LINE5A1C2", "io5a1c2", &F::line5ai2},
        {"5aii_1", "LINE5A2C1", "io5a2c1", &F::line5aii1},
        {"5aii_2", "LINE5A2C2", "io5a2c2", &F::line5aii2},
        {"5b_1", "LINE5BC1", "io5bc1", &F::line5b1},
        {"5b_2", "LINE5BC2", "io5bc2", &F::line5b2},
        {"5c_1", "LINE5CC1", "io5cc1", &F::line5c1},
        {"5c_2", "LINE5CC2", "io5cc2", &F::line5c2},
        {"5d_1", "LINE6A", "io6a", &F::line5d1},
        {"5d_2", "LINE6B", "io6b", &F::line5d2},
        {"5e", "LINE5D", "io5d", &F::line5e},
        {"5f", "LINE5E", "io5e", &F::line5f},
        {"6", "", "io6e", &F::line6},
        {"7", "LINE7A", "io7a", &F::line7},
        {"8", "LINE7B", "io7b", &F::line8},
        {"9", "LINE7C", "io7c", &F::line9},
        {"_7d", "LINE7D", "io7d", &F::adjustments},
        {"10", "LINE8", "io8", &F::line10},
        {"11a", "LINE12A", "io12a", &F::line11a},
        {"11b", "LINE12B", "io12b", &F::line11b},
        {"11c", "LINE12C", "io12c", &F::line11c},
        {"11d", "LINE9", "IOField11d", &F::line11d},
        {"11e", "LINE6", "IOField11e", &F::line11e},
        {"11f", "LINE6C", "IOField11f", &F::line11f},
        {"11g", "LINE12D", "io12d", &F::line11g},
        {"12", "LINE10", "io10", &F::line12},
        {"13a", "LINE13", "io13", &F::line13a},
        {"13b", "LINE13b", "io13b", &F::line13b},
        {"13c", "LINE13c", "io13c", &F::line13c},
        {"13d", "LINE13d", "io13d", &F::line13d},
        {"13e", "LINE13a", "IOField13e", &F::line13e},
        {"13f", "LINE13h", "IOField13f", &F::line13f},
        {"13g", "LINE13e", "io13e", &F::line13g},
        {"13h", "LINE13f", "io13f", &F::line13h},
        {"13i", "LINE13g", "io13g", &F::line13i},
        {"14", "LINE14", "io14", &F::line14},
        {"15", "LINE15", "io15", &F::line15},
        {"15_apply", "APPLYTONEXT", "cbApply", &F::applyToNext},
        {"15_refund", "REFUND", "cbRefund", &F::refund},
        {"16_state", "LINE16", "io16", &F::line16State},
        {"16a", "LINE17A", "cb17a", &F::box16a},
        {"16b", "LINE17B", "cb17b", &F::box16b},
        {"16c", "LINE17C", "cb17c", &F::box16c},
        {"16_month1", "LINE17M1", "io17m1", &F::month1},
        {"16_month2", "LINE17M2", "io17m2", &F::month2},
        {"16_month3", "LINE17M3", "io17m3", &F::month3},
        {"_16_month3_5f", "", "io17m3total", &F::month3With5f},
        {"16_total", "LINE17TOT", "io17tot", &F::monthTotal},
        {"17", "LINE18", "cbFuture", &F::closed},
        {"17_date", "LINE18DATE", "ioFutureDate", &F::finalWageDate},
        {"18", "LINE19", "cbSeasonal", &F::seasonal},
        {"19", "LINE19QualHealthPlan", "io19", &F::line19},
        {"20", "LINE20", "io20", &F::line20},
        {"21", "LINE21", "io21", &F::line21},
        {"22", "LINE22", "io22", &F::line22},
        {"23", "LINE23", "io23", &F::line23},
        {"24", "LINE24", "io24", &F::line24},
        {"25", "LINE25", "io25", &F::line25},
        {"26", "", "io26", &F::line26},
        {"27", "", "io27", &F::line27},
        {"28", "", "io28", &F::line28},
        {"_11", "LINE11", "", &F::hiddenLine11},
        {"part4", "PART4", "cbTPY", &F::designee},
        {"part4_name", "TPNAME", "ioTPName", &F::designeeName},
        {"part4_phone", "TPPHONE", "ioTPPhone", &F::designeePhone},
        {"part4_pin", "TPPIN", "ioTPPIN", &F::designeePin},
        {"part5", "PART5", "cbSigY", &F::signature},
        {"part5_name", "P5NAME", "ioName", &F::signerName},
        {"part5_title", "P5TITLE", "ioTitle", &F::signerTitle},
        {"part5_date", "P5SIGDATE", "ioSigDate", &F::signDate},
        {"part5_phone", "P5PHONE", "ioPhone", &F::signerPhone},
        {"preparer", "PART6", "cbPPYN", &F::preparer},
        {"preparer_name", "P6NAME", "ioPPName", &F::preparerName},
        {"preparer_firm", "P6INAME", "ioFirm", &F::preparerFirm},
        {"preparer_street", "P6STREET", "ioFirmSt", &F::preparerStreet},
        {"preparer_city", "P6CITY", "ioFirmCity", &F::preparerCity},
        {"preparer_state", "P6STATE", "ioFirmState", &F::preparerState},
        {"preparer_zip", "P6ZIP", "iofirmzip", &F::preparerZip},
        {"preparer_date", "P6SIGDATE", "iofirmDate", &F::preparerSignDate},
        {"preparer_phone", "P6PHONE", "ioPPPhone", &F::preparerPhone},
        {"preparer_ein", "P6EIN", "iofirmein", &F::preparerEin},
        {"preparer_ssn", "P6SSN", "ioppssn", &F::preparerSsn},
        {"preparer_self_employed", "P6SELFEMP", "cbFirmSelfEmp", &F::preparerSelfEmployed},
        {"voucher", "PV", "cbPV", &F::voucher},
        {"voucher_amount", "PVAMT", "ioPVamt", &F::voucherAmount},
        {"locked", "LOCKED", "cbLocked", &F::locked},
    };
    return fields;
}

// Searches the table from the top for an exact label, case included. The result points into the
// static table, so it stays valid for the whole run, and an unknown label gives null, which the
// caller has to check.
const Form941Field* form941Field(const QString& label) {
    for (const Form941Field& f : form941Fields())
        if (f.label == label) return &f;
    return nullptr;
}

// ---------------------------------------------------------------- extraction

namespace {

// Applied to each employee's Medicare wages for the year, not to the employer's total. Wages of
// exactly 200,000.00 are not over it.
const Money kAdditionalMedicareThreshold = Money::fromDollars(200000);

}  // namespace

void setReturnBoxes(Form941& f) {
    // A box over the built-in sample values (or over nothing at all) would
    // print a PIN or an EIN that nobody entered: it stays unticked until the
    // person sets the values.
    const returns::DesigneeInfo d = returns::programDesignee(programValues());
    // The signature box is ticked whatever the values are, while the other two depend on them. The
    // voucher and deposit boxes are not touched here.
    const returns::PreparerInfo p = returns::programPreparer(programValues());
    f.designee = returns::designeeBoxOn(d);
    f.signature = true;
    f.preparer = returns::preparerBoxOn(p);
}

// Overwrites the text fields with the current program values and the signer with the employer's
// data. The two signing dates are left as they were, and so are the tick boxes, which
// setReturnBoxes handles.
void fillPreparerFields(Form941& f, const returns::EmployerHeading& er) {
    const ProgramValues& v = programValues();
    f.designeeName = v.designeeName.trimmed();
    f.designeePhone = v.designeePhone.trimmed();
    f.designeePin = v.designeePin.trimmed();
    f.preparerName = v.preparerName.trimmed();
    f.preparerFirm = v.preparerFirmName.trimmed();
    f.preparerStreet = v.preparerStreet.trimmed();
    f.preparerCity = v.preparerCity.trimmed();
    f.preparerState = v.preparerState.trimmed();
    f.preparerZip = v.preparerZip.trimmed();
    f.preparerPhone = v.preparerPhone.trimmed();
    f.preparerEin = v.preparerEin.trimmed();
    f.preparerSsn = v.preparerSsnOrPtin.trimmed();
    // Only the text 0 turns this off, so an empty value counts as self-employed.
    f.preparerSelfEmployed = v.preparerSelfEmployed.trimmed() != QLatin1String("0");
    f.signerName = er.signerName;
    f.signerTitle = er.signerTitle;
    f.signerPhone = er.phone;
}

// Works in three steps: choose the employees of the requested type, add up their records for the
// quarter, then derive the remaining lines. When a refusal is returned, the form holds no figures,
// only the boxes and the state set at the top.
Extraction941 extractForm941(data::Database& db, const Form941Context& ctx) {
    Extraction941 out;
    Form941& f = out.form;
    setReturnBoxes(f);
    f.line16State = ctx.depositState;

    const auto all = returns::readReturnEmployees(db, ctx.employer.key);
    // Does not return yet: with no employees at all the list below is empty too, so the caller
    // gets both messages, this one first.
    if (all.empty())
        out.refusal.push_back({kNoEmployeesForEmployer, QStringLiteral("Print Federal From 941"), MsgStyle::Warning});
    // Holds pointers into the vector read above, which therefore must not be changed or go out of
    // scope while the list is in use.
    std::vector<const returns::ReturnEmployee*> listed;
    for (const auto& e : all)
        if (e.tpyr.trimmed() == ctx.employeeType.trimmed()) listed.push_back(&e);
    if (listed.empty()) {
        out.refusal.push_back({kNoEmployeesFound, QStringLiteral("print Federal Form 941"), MsgStyle::Warning});
        return out;
    }

    returns::PeriodQuery q;
    q.employerKey = ctx.employer.key;
    q.year = ctx.period.year;
    q.quarter = ctx.period.quarterText();
    // The PP amounts serve the monthly liabilities, the QTD ones the lines of the quarter, and
    // YTD_MC the threshold test from the second quarter on. A new line that needs another amount
    // has to name it here.
    q.amounts = {"PP_FITWH", "PP_SSWH", "PP_SS",  "PP_MCWH",  "PP_MC",  "QTD_FIT", "QTD_FX1",
                 "QTD_FITWH", "QTD_SS", "QTD_TIPS", "QTD_MC", "YTD_MC"};
    const auto records = returns::readPeriodRecords(db, q);
    // Maps an employee key to the first record and the number of records in that employee's run.
    // The pointers lead into the records vector, so it has to outlive the map.
    std::map<int, std::pair<const returns::PeriodRecord*, size_t>> runs;
    returns::forEachEmployeeRun(records, [&runs](int ee, const returns::PeriodRecord* first, size_t n) {
        runs[ee] = {first, n};
    });

    std::array<Money, 3> months{};
    const int thirdMonth = ctx.period.month(3);
    for (const returns::ReturnEmployee* e : listed) {
        const auto it = runs.find(e->key);
        // An employee of the right type with no records in the quarter adds nothing to the form.
        if (it == runs.end()) continue;
        const auto [first, n] = it->second;
        bool counted = false;
        for (size_t i = 0; i < n; ++i) {
            const returns::PeriodRecord& r = first[i];
            // A record without a valid date cannot be put in a month, so it adds to neither the
            // liabilities nor the head count. If it is the last of the run, its quarter figures
            // are still used below.
            if (!r.payDate.isValid()) continue;
            // The month's place in the quarter has to be 1 to 3, as it becomes index 0 to 2 of the
            // array.
            months[static_cast<size_t>(returns::monthOfQuarter(r.payDate.month()) - 1)] += returns::liabilityOf(r.pp);
            // Paid in the third month on or after the 12th: that pay covers the
            // period that includes the 12th, so the employee counts. (A payroll
            // whose first pay date of the month falls before the 12th still has
            // a later one that covers it; only pay before the 12th alone does not.)
            if (!counted && r.payDate.month() == thirdMonth && r.payDate.day() >= 12) {
                counted = true;
                ++f.line1;
            }
        }
        // The quarter's figures come from the last record of the run alone and are not summed over
        // the run. The order of the records therefore matters: the one with the employee's final
        // figures for the quarter has to come last.
        const returns::PeriodRecord& last = first[n - 1];
        // An empty FX1 amount counts as zero here.
        f.line2 += last.qtd.fit + (last.qtdFx1Empty ? Money() : last.qtd.fx1);
        f.line3 += last.qtd.fitwh;
        f.line5a1 += last.qtd.ss - last.qtd.tips;
        f.line5b1 += last.qtd.tips;
        f.line5c1 += last.qtd.mc;
        if (ctx.period.quarter == 1) {
            if (last.qtd.mc > kAdditionalMedicareThreshold) f.line5d1 += last.qtd.mc - kAdditionalMedicareThreshold;
        } else {
            // Wages of the year before this quarter. If they were already over the threshold, the
            // whole quarter counts; if the year crosses it now, only the part above does. With
            // 210,000 for the year and 50,000 in the quarter, the earlier part is 160,000 and
            // 10,000 is added. Earlier wages of exactly 200,000 take the second branch and give
            // the same amount as the first would.
            const Money prior = last.ytd.mc - last.qtd.mc;
            if (prior > kAdditionalMedicareThreshold) f.line5d1 += last.qtd.mc;
            else if (last.ytd.mc > kAdditionalMedicareThreshold)
                f.line5d1 += last.ytd.mc - kAdditionalMedicareThreshold;
        }
    }
    f.month1 = months[0];
    f.month2 = months[1];
    f.month3 = months[2];
    deriveForm941(f, editionOf(ctx.period));
    // A small return is one of line 16's first kind; otherwise the monthly
    // schedule the extraction just filled.
    chooseDepositBox(f, f.line12 < Money::fromDollars(2500) ? 'a' : 'b');
    return out;
}

// ---------------------------------------------------------------- derived lines

Edition941 editionOf(const returns::ReportPeriod& p) { return p.isNextYear() ? Edition941::Y2022 : Edition941::Y2021; }

// Labels must be spelled as in form941Fields. A label not in the edition's list, even a mistyped
// one, counts as open.
bool isReserved(Edition941 edition, const QString& label) {
    static const QStringList reserved2022{"11c", "13b", "13d", "13h", "21", "22"};
    static const QStringList reserved2021{"13b"};
    return (edition == Edition941::Y2022 ? reserved2022 : reserved2021).contains(label);
}

void deriveForm941(Form941& f, Edition941 edition) {
    using returns::productOf;
    using returns::rateOf;
    for (const Form941Field& field : form941Fields()) {
        if (!isReserved(edition, field.label)) continue;
        // get_if returns a pointer to the member pointer, hence the two stars. Members that are
        // not money are left alone.
        if (auto m = std::get_if<Money F::*>(&field.member)) f.**m = Money();
    }
    if (f.line4) {
        for (Money* m : {&f.line5a1, &f.line5ai1, &f.line5aii1, &f.line5b1, &f.line5c1, &f.line5d1, &f.line5f})
            *m = Money();
    }
    static const Rate r124 = rateOf("0.124"), r062 = rateOf("0.062"), r029 = rateOf("0.029"), r009 = rateOf("0.009");
    f.line5a2 = productOf(f.line5a1, r124);
    f.line5b2 = productOf(f.line5b1, r124);
    f.line5c2 = productOf(f.line5c1, r029);
    f.line5d2 = productOf(f.line5d1, r009);
    f.line5ai2 = productOf(f.line5ai1, r062);
    f.line5aii2 = productOf(f.line5aii1, r062);
    f.line5e = f.line5a2 + f.line5ai2 + f.line5aii2 + f.line5b2 + f.line5c2 + f.line5d2;
    f.line6 = f.line3 + f.line5e + f.line5f;
    f.adjustments = f.line7 + f.line8 + f.line9;
    f.line10 = f.line6 + f.adjustments;
    f.line11g = f.line11a + f.line11b + f.line11c + f.line11d + f.line11e;
    f.line12 = f.line10 - f.line11g;
    f.line13g = f.line13a + f.line13b + f.line13c + f.line13d + f.line13e + f.line13f;
    f.line13i = f.line13g - f.line13h;
    const Money balance = f.line12 - f.line13i;
    if (balance >= Money()) {
        f.line14 = balance;
        f.line15 = Money();
        f.applyToNext = f.refund = false;
        f.voucherAmount = f.line14;
    } else {
        f.line14 = Money();
        f.line15 = -balance;
        // No payment is due, so the voucher is dropped, while the choice between applying and
        // refunding is left as it was.
        f.voucher = false;
        f.voucherAmount = Money();
    }
    // Month 3 itself stays without 5f, which keeps repeated calls from adding it again. With
    // months of 1,000, 1,000 and 1,200 and a 5f of 300, this shows 1,500 and the total is 3,500.
    f.month3With5f = f.month3 + f.line5f;
    f.monthTotal = f.month1 + f.month2 + f.month3 + f.line5f;
}

bool mayUntickUnder2500(const Form941& f) { return !(f.line12 < Money::fromDollars(2500)); }

// Any letter other than these three leaves all the boxes unticked.
void chooseDepositBox(Form941& f, char box) {
    f.box16a = box == 'a';
    f.box16b = box == 'b';
    f.box16c = box == 'c';
}

// ---------------------------------------------------------------- saved copy

QString tableName(CopyTable t) { return t == CopyTable::F941 ? QStringLiteral("F941") : QStringLiteral("C941"); }

namespace {

QString prefixOf(CopyTable t) { return tableName(t) + u'_'; }

// Written in place of an invalid date. On reading, fromRow relies on meansNoDate to turn such a
// stored date back into an invalid one.
const QDate kNoDate(1940, 1, 1);

// The first placeholder occurs twice and is replaced in both places. Date and employer together
// name one copy, and the date is compared as ISO text.
QString keyWhere(CopyTable t, int employer, const QDate& quarterEnd) {
    const QString p = prefixOf(t);
    return QStringLiteral("%1ERNO = %2 AND %1RUNDATE = '%3'").arg(p).arg(employer).arg(formatIsoDate(quarterEnd));
}

Form941 fromRow(const data::Row& row, CopyTable t) {
    Form941 f;
    const data::Table& table = data::table(tableName(t));
    const QString p = prefixOf(t);
    for (const Form941Field& field : form941Fields()) {
        // A field the table has no column for keeps its default, so F941 and C941 need not have
        // the same columns. toRow applies the same test, and the two must stay alike.
        if (field.column.isEmpty() || !table.find(p + field.column)) continue;
        const QString c = p + field.column;
        // The visitor is compiled once for each member type and picks the matching conversion. The
        // last branch takes dates, the only type left, so a new type in Form941Member needs its
        // own branch here, in toRow and in form941Json.
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                if constexpr (std::is_same_v<V, Money>) f.*member = row.money(c);
                else if constexpr (std::is_same_v<V, long long>) f.*member = row.integer(c);
                else if constexpr (std::is_same_v<V, bool>) f.*member = isMarked(row.text(c).trimmed());
                else if constexpr (std::is_same_v<V, QString>) f.*member = row.text(c).trimmed();
                else {
                    const QDate d = row.date(c);
                    f.*member = meansNoDate(d) ? QDate() : d;
                }
            },
            field.member);
    }
    return f;
}

// The counterpart of fromRow. The employer and quarter end are not among the values, because they
// are not fields of the form; insertForm941 adds them itself.
data::RowValues toRow(const Form941& f, CopyTable t) {
    const data::Table& table = data::table(tableName(t));
    const QString p = prefixOf(t);
    data::RowValues v(table);
    for (const Form941Field& field : form941Fields()) {
        if (field.column.isEmpty() || !table.find(p + field.column)) continue;
        const QString c = p + field.column;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                if constexpr (std::is_same_v<V, Money>) v.set(c, f.*member);
                else if constexpr (std::is_same_v<V, long long>) v.set(c, f.*member);
                else if constexpr (std::is_same_v<V, bool>) v.set(c, markText(f.*member));
                else if constexpr (std::is_same_v<V, QString>) v.set(c, f.*member);
                else v.set(c, (f.*member).isValid() ? f.*member : kNoDate);
            },
            field.member);
    }
    return v;
}

}  // namespace

std::optional<Form941> loadForm941(data::Database& db, CopyTable t, int employer, const QDate& quarterEnd) {
    const QString p = prefixOf(t);
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3RUNDATE")
                                      .arg(tableName(t), keyWhere(t, employer, quarterEnd), p),
                                  {}, tableName(t), QStringLiteral("Reading the saved Form 941"));
    if (!row) return std::nullopt;
    return fromRow(*row, t);
}

bool hasCopy(data::Database& db, CopyTable t, int employer, const QDate& quarterEnd) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tableName(t), keyWhere(t, employer, quarterEnd)))
               .toInt() > 0;
}

// Does not look for an existing copy first. openForm941 calls it only after loadForm941 has found
// none.
void insertForm941(data::Database& db, CopyTable t, int employer, const QDate& quarterEnd, const Form941& form) {
    data::RowValues v = toRow(form, t);
    v.set(prefixOf(t) + QStringLiteral("ERNO"), employer).set(prefixOf(t) + QStringLiteral("RUNDATE"), quarterEnd);
    db.insert(v, QStringLiteral("Saving the new Form 941"));
}

// The key is used only to find the row and is not among the values written, so a save cannot move
// a copy to another employer or quarter.
bool updateForm941(data::Database& db, CopyTable t, int employer, const QDate& quarterEnd, const Form941& form) {
    return db.update(toRow(form, t), keyWhere(t, employer, quarterEnd), {}, QStringLiteral("Saving Form 941")) > 0;
}

void deleteForm941(data::Database& db, CopyTable t, int employer, const QDate& quarterEnd) {
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableName(t), keyWhere(t, employer, quarterEnd)), {},
            QStringLiteral("Removing the new Form 941"));
}

// ---------------------------------------------------------------- open

void loadPrepValuesIfNone(data::Database& db) {
    // The form selection loads them before a window opens; the command line has none yet.
    const ProgramValues& v = programValues();
    // One filled name out of the three is enough to count as loaded, and nothing is then
    // overwritten.
    if (!v.designeeName.trimmed().isEmpty() || !v.preparerFirmName.trimmed().isEmpty() ||
        !v.preparerName.trimmed().isEmpty())
        return;
    // Without a PrepID row the program values stay as they are.
    if (auto prep = returns::readPrepId(db)) returns::loadProgramPrepValues(programValues(), *prep);
}

returns::ReturnOpening openForm941Heading(data::Database& db, int employer, const QDate& quarterEnd) {
    return returns::openQuarterlyReturn(db, employer, QStringLiteral("941"), QStringLiteral("R"), quarterEnd,
                                        {QStringLiteral("Process Federal Form 941"),
                                         QStringLiteral("Print Federal Form 941"),
                                         QStringLiteral(" Print Federal Form 941")});
}

// Ends in one of three ways: a refusal, a saved copy in the Working state, or a newly extracted
// form in the New state. The caller should look at the refusal first, since the form is not filled
// when there is one.
Opened941 openForm941(data::Database& db, int employer, const QString& employeeType, const QString& depositState,
                      const QDate& quarterEnd, bool storeNew) {
    Opened941 out;
    const returns::ReturnOpening opening = openForm941Heading(db, employer, quarterEnd);
    if (!opening.refusal.empty()) {
        out.refusal = opening.refusal;
        return out;
    }
    out.context.employer = opening.employer;
    out.context.period = opening.period;
    // A blank argument falls back on the employer's own type. The result decides which employees
    // extractForm941 picks.
    out.context.employeeType = employeeType.trimmed().isEmpty() ? out.context.employer.type : employeeType.trimmed();
    out.context.depositState =
        depositState.trimmed().isEmpty() ? out.context.employer.taxingState.left(2) : depositState.trimmed();
    // A saved copy wins over the pay records, which are then not read at all, so pay entered after
    // the save does not show up in it. Its preparer fields also stay as saved.
    if (auto saved = loadForm941(db, CopyTable::F941, employer, quarterEnd)) {
        out.form = *saved;
        out.state = returns::CopyState::Working;
        deriveForm941(out.form, editionOf(opening.period));
        return out;
    }
    // Must precede the extraction, because setReturnBoxes reads these values to decide which boxes
    // are ticked.
    loadPrepValuesIfNone(db);
    Extraction941 x = extractForm941(db, out.context);
    if (!x.refusal.empty()) {
        out.refusal = x.refusal;
        return out;
    }
    out.form = x.form;
    // Filled before the insert so that the stored row already carries the names.
    fillPreparerFields(out.form, out.context.employer);
    out.state = returns::CopyState::New;
    if (storeNew) insertForm941(db, CopyTable::F941, employer, quarterEnd, out.form);
    return out;
}

const returns::CopyRules& form941Rules() {
    // Built on the first call and shared afterwards, so callers get a reference to one constant
    // object.
    static const returns::CopyRules rules = [] {
        returns::CopyRules r;
        r.formCaption = QStringLiteral("Print Federal Form 941");
        r.resetQuestion = MessageText{
            QStringLiteral(" Tax liability for this employer will be recalculated for this quarter from the pay records "
                           "on file. Any adjustments you may have made will be erased. Extract this information from "
                           "the pay records now? "),
            QStringLiteral(" Process Federal Form 941 "), MsgStyle::YesNo + MsgStyle::Question};
        r.resetCancelled = {QStringLiteral(" Reset cancelled "), QStringLiteral(" Process Federal Form 941 "),
                            MsgStyle::Warning};
        r.designee = {true, true, false};
        r.saveChangesQuestion = {QStringLiteral(" Save changes? "), QStringLiteral("  Prepare/Print Federal Form 941 "),
                                 MsgStyle::YesNoCancel + MsgStyle::Question};
        r.lock = returns::LockEncoding::Mark;
        return r;
    }();
    return rules;
}

const returns::CopyRules& consolidated941Rules() {
    static const returns::CopyRules rules = [] {
        // Starts from a copy of the standard rules and replaces the reset question, the designee
        // checks and one caption. A change to any other rule in form941Rules therefore applies
        // here as well.
        returns::CopyRules r = form941Rules();
        r.resetQuestion = MessageText{QStringLiteral(" Reset the consolidated numbers from the standard 941s on file? Any "
                                                     "adjustments you may have made will be erased. Reset now? "),
                                      QStringLiteral(" Process Federal Form 941 "),
                                      MsgStyle::YesNo + MsgStyle::Question};
        r.designee = {true, true, true};
        r.saveChangesQuestion.caption = QStringLiteral(" Consolidated Federal Form 941 ");
        return r;
    }();
    return rules;
}

// ---------------------------------------------------------------- JSON

returns::JsonObject form941Json(const Form941& f) {
    returns::JsonObject o;
    for (const Form941Field& field : form941Fields()) {
        if (field.label.startsWith(u'_')) continue;
        // The three boxes go out as the single key 16_box, written when the loop reaches 16a. With
        // no box ticked its text is empty.
        if (field.label == QLatin1String("16b") || field.label == QLatin1String("16c")) continue;
        if (field.label == QLatin1String("16a")) {
            o.text(QStringLiteral("16_box"), f.box16a ? QStringLiteral("a")
                                             : f.box16b ? QStringLiteral("b")
                                             : f.box16c ? QStringLiteral("c")
                                                        : QString());
            continue;
        }
        // Handled before the general case, which would write this money member as an amount. A
        // count of 3 is held as 3.00, so 300 cents divided by 100 gives 3.
        if (field.label == QLatin1String("11f")) {
            o.count(field.label, f.line11f.cents() / 100);
            continue;
        }
        // An invalid date becomes empty text here, not the placeholder day used in the database.
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                if constexpr (std::is_same_v<V, Money>) o.amount(field.label, f.*member);
                else if constexpr (std::is_same_v<V, long long>) o.count(field.label, f.*member);
                else if constexpr (std::is_same_v<V, bool>) o.check(field.label, f.*member);
                else if constexpr (std::is_same_v<V, QString>) o.text(field.label, f.*member);
                else o.text(field.label, (f.*member).isValid() ? formatShortDate(f.*member) : QString());
            },
            field.member);
    }
    return o;
}

}  // namespace ovaft::federal
