/*
 * Produces an employer's annual Form 943 from pay records, keeps a working copy in table F943 and
 * turns the form into JSON. openForm943 drives it: it checks the employer, prefers a saved copy
 * and otherwise extracts a new one, adds the parties and saves it if asked. Extraction and loading
 * both fill in the entered or summed lines and finish with derive943, so totals follow one set of
 * rules. The F943 column numbers often differ from the form's line numbers, so loadForm943 and
 * saveForm943 must be changed together.
 */
#include "returns/federal/form943.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "returns/common/payperiod.h"

#include <algorithm>

namespace ovaft::returns {

namespace {

// Applied to each employee's own Medicare wages for the year, not to the employer's total.
const Money kAdditionalMedicareBase = Money::fromDollars(200000);
const Money kMonthlyScheduleThreshold = Money::fromDollars(2500);

Money truncated(Money m, const char* rate) { return productOf(m, rateOf(rate), ProductRule::Truncated); }
QString str(const char* s) { return QString::fromLatin1(s); }
// Loading, saving and unlocking share this condition. The year is padded to four characters
// exactly as saveForm943 writes it into F943YR; the two must agree for the row to be found again.
QString keyWhere(int employer, const QString& year) {
    return QStringLiteral("ERNO = %1 AND F943YR = '%2'").arg(employer).arg(padText(year, 4));
}
QString caption943() { return QStringLiteral("Print Federal Form 943"); }

}  // namespace

// Only trailing blanks are removed from the parts, and the separators stay even when a part is
// empty. The cut falls at the end: a street of 30 characters, a city of 15 and a state of 2 fill
// all 52 with their separators, so the ZIP is lost.
QString preparerAddress943(const PaidPreparer& p) {
    const auto t = [](const QString& s) {
        QString out = s;
        while (out.endsWith(u' ')) out.chop(1);
        return out;
    };
    return cutText(t(p.street) + QStringLiteral("   ") + t(p.city) + QStringLiteral(", ") + t(p.state) +
                       QStringLiteral("  ") + t(p.zip),
                   52);
}

void derive943(Form943& f) {
    f.line3 = truncated(f.line2, "0.124");
    f.line3a = truncated(f.line2a, "0.062");
    f.line3b = truncated(f.line2b, "0.062");
    f.line5 = truncated(f.line4, "0.029");
    f.line7 = truncated(f.line6, "0.009");
    f.line9 = f.line3 + f.line3a + f.line3b + f.line5 + f.line8 + f.line7;
    f.line11 = f.line9 + f.line10;
    f.line12g = f.line12a + f.line12b + f.line12c + f.line12d + f.line12e;
    f.line13 = f.line11 - f.line12g;
    // 14b and 14c are not part of this sum, and 14i is taken off in the next step.
    f.line14h = f.line14a + f.line14d + f.line14e + f.line14f + f.line14g;
    f.line14j = f.line14h - f.line14i;
    if (f.line13 > f.line14j) {
        f.line15 = f.line13 - f.line14j;
        f.line16 = Money();
        f.applied = f.refunded = false;
    } else {
        f.line15 = Money();
        f.line16 = f.line14j - f.line13;
    }
    // The choices exclude each other, and applied wins if both are set.
    if (f.applied && f.refunded) f.refunded = false;
    // Starts from zero because the function may run more than once on the same form.
    f.monthsTotal = Money();
    for (Money m : f.months) f.monthsTotal += m;
    // Exactly 2,500.00 leaves the box off; 2,500.01 ticks it.
    f.monthly = f.line13 > kMonthlyScheduleThreshold;
}

// Uses two sources per employee: the monthly liabilities add up every counted record, while the
// yearly wages and withholding come from the year-to-date figures of the last one. Adding those
// figures record by record would count earlier pay again.
Form943 extractForm943(const std::vector<AnnualEmployee>& employees, int employer, const QString& year,
                       const ProgramValues& values) {
    Form943 f;
    f.employer = employer;
    f.year = year;
    const QDate yearEnd = yearEndOf(year);
    // March 12 of the year: the tax year's entry, or the next year's.
    const bool taxYear = year.trimmed() == values.taxYear.trimmed();
    const auto march12 = parseDateText(values.twelfthOfMonth[taxYear ? 2 : 14]);
    const LiabilityRule rule{EmployerShare::TwiceWithholding, ProductRule::Rounded};

    for (const AnnualEmployee& e : employees) {
        const auto counted = countedRecords(e, year, yearEnd);
        bool marchSeen = false;
        for (const payroll::PayRecord* r : counted) {
            // March pay goes to index 2. The pay date has to be valid, since the array holds just
            // the months 1 to 12.
            f.months[static_cast<size_t>(r->payDate.month() - 1)] += liabilityOf(r->pp, rule);
            if (r->payDate.month() == 3 && !marchSeen) {
                marchSeen = true;
                if (march12 && r->payDate >= *march12) ++f.line1;
            }
        }
        // Must come before back(), which may not be called on an empty list.
        if (counted.empty()) continue;
        const payroll::PayAmounts& ytd = counted.back()->ytd;
        f.line2 += ytd.ss;
        f.line4 += ytd.mc;
        if (ytd.mc > kAdditionalMedicareBase) {
            f.line6 += ytd.mc - kAdditionalMedicareBase;
            f.line7 = truncated(f.line6, "0.009");
        }
        f.line8 += ytd.fitwh;
    }
    derive943(f);
    return f;
}

// An empty result means the employer may use the form. A type other than A, R or H is refused too,
// with a blank in place of the type's name.
std::optional<MessageText> employerRefusal943(const QString& type) {
    const QString t = type.trimmed();
    if (t == QLatin1String("A")) return std::nullopt;
    QString name = QStringLiteral(" ");
    if (t == QLatin1String("R")) name = QStringLiteral("Regular. ");
    else if (t == QLatin1String("H")) name = QStringLiteral("Household.");
    return MessageText{QStringLiteral(" Cancelled. Form 943 cannot be used. Type of Employer is ") + name,
                       caption943(), MsgStyle::Ok};
}

// Reads the pay and leaves the calculation to the overload above. form is set exactly when refusal
// is not, and openForm943 relies on that.
Extraction943 extractForm943(data::Database& db, int employer, const QString& year, const QString& employerType,
                             const ProgramValues& values) {
    Extraction943 out;
    const std::vector<AnnualEmployee> employees = readAnnualPay(db, {employer}, employerType.trimmed(), yearEndOf(year));
    if (employees.empty()) {
        out.notices.push_back({QStringLiteral("No employees found for this employer."), caption943(), MsgStyle::Ok});
        out.refusal = MessageText{QStringLiteral("No employees found!"), caption943(), MsgStyle::Ok};
        return out;
    }
    out.form = extractForm943(employees, employer, year, values);
    return out;
}

// Returns nothing when there is no row, which openForm943 takes as the sign to extract a new form.
std::optional<Form943> loadForm943(data::Database& db, int employer, const QString& year) {
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM F943 WHERE ") + keyWhere(employer, year), {},
                                  QStringLiteral("F943"), QStringLiteral("Reading the saved Form 943"));
    if (!row) return std::nullopt;
    const data::Row& r = *row;
    const auto money = [&](const char* c) { return r.money(str(c)); };
    const auto text = [&](const char* c) { return r.text(str(c)).trimmed(); };
    // Mark columns count as set only when they hold exactly "X"; the columns read with flag() are
    // a different kind and must not be mixed up with them.
    const auto mark = [&](const char* c) { return r.text(str(c)) == QLatin1String("X"); };
    Form943 f;
    f.employer = employer;
    f.year = year;
    f.finalReturn = r.flag(str("LASTREPORT_FLAG"));
    f.line1 = static_cast<int>(r.integer(str("MARCH12EMPLOYEES")));
    f.line2 = money("LINE2");
    f.line2a = money("LINE11");
    f.line2b = money("LINE12");
    f.line4 = money("LINE4");
    f.line6 = money("LINE7");
    f.line8 = money("LINE6");
    f.line10 = money("LINE8");
    f.line12a = money("LINE13");
    f.line12b = money("F943_LINE13C");
    f.line12c = money("F943_LINE13D");
    f.line14a = money("LINE10");
    f.line14b = money("LINE14");
    f.refunded = r.flag(str("REFUND_FLAG"));
    f.applied = r.flag(str("APPLIED_FLAG"));
    f.semiweekly = r.flag(str("SEMI_FLAG"));
    // Months are numbered from 1 with two digits, LINEM01 to LINEM12. LINEM13, the total, is not
    // read since derive943 adds the months again.
    for (int m = 0; m < 12; ++m) f.months[static_cast<size_t>(m)] = r.money(QStringLiteral("LINEM%1").arg(m + 1, 2, 10, QLatin1Char('0')));
    Designee& d = f.parties.designee;
    // The braces fill the members by position, so reordering Designee or Signer would put columns
    // into the wrong members.
    d = {mark("TPYN"), text("TPNAME"), text("TPPHONE"), text("TPPIN")};
    Signer& s = f.parties.signer;
    s = {mark("F943_PART5"), text("F943_P5NAME"), text("F943_P5TITLE"), storedDate(r, str("F943_P5SIGDATE")),
         text("F943_P5PHONE")};
    PaidPreparer& p = f.parties.preparer;
    p.on = mark("F943_PART6");
    // F943_P6NAME is the firm and F943_P6INAME the person.
    p.firmName = text("F943_P6NAME");
    p.name = text("F943_P6INAME");
    p.street = text("F943_P6STREET");
    p.city = text("F943_P6CITY");
    p.state = text("F943_P6STATE");
    p.zip = text("F943_P6ZIP");
    // Taken as stored, untrimmed, and not rebuilt from the street, city, state and ZIP read above.
    f.preparerAddress = r.text(str("F943_P6ADDRESS"));
    p.date = storedDate(r, str("F943_P6SIGDATE"));
    p.phone = text("F943_P6PHONE");
    p.ein = text("F943_P6EIN");
    p.ssnOrPtin = text("F943_P6SSN");
    p.selfEmployed = mark("F943_P6SELFEMP");
    f.printVoucher = mark("F943_PV");
    f.voucherAmount = money("F943_PVAMT");
    f.locked = mark("F943_LOCKED");
    // The stored line 9 and line 7 are recomputed from their parts like every derived line.
    derive943(f);
    return f;
}

// Writes the form as it is handed over, derived lines included, without recalculating. Run
// derive943 first if an entered line has changed.
void saveForm943(data::Database& db, const Form943& f) {
    data::RowValues v(QStringLiteral("F943"));
    v.set("LASTREPORT_FLAG", flagText(f.finalReturn)).set("MARCH12EMPLOYEES", f.line1);
    v.set("LINE2", f.line2).set("LINE3", f.line3).set("LINE11", f.line2a).set("LINE12", f.line2b)
        .set("LINE4", f.line4).set("LINE5", f.line5).set("LINE7", f.line6).set("F943_LINE7B", f.line7)
        .set("LINE6", f.line8).set("F943_LINE7A", f.line9).set("LINE8", f.line10).set("LINE9", f.line11)
        .set("LINE13", f.line12a).set("F943_LINE13C", f.line12b).set("F943_LINE13D", f.line12c)
        .set("LINE10", f.line14a).set("LINE14", f.line14b);
    v.set("REFUND_FLAG", flagText(f.refunded)).set("APPLIED_FLAG", flagText(f.applied))
        .set("SEMI_FLAG", flagText(f.semiweekly)).set("MONTHLY_FLAG", flagText(f.monthly));
    for (int m = 0; m < 12; ++m)
        v.set(QStringLiteral("LINEM%1").arg(m + 1, 2, 10, QLatin1Char('0')), f.months[static_cast<size_t>(m)]);
    v.set("LINEM13", f.monthsTotal);
    const ReturnParties& p = f.parties;
    v.set("TPYN", markText(p.designee.on)).set("TPNAME", p.designee.name).set("TPPHONE", p.designee.phone)
        .set("TPPIN", p.designee.pin);
    v.set("F943_PART5", markText(p.signer.on)).set("F943_P5NAME", p.signer.name).set("F943_P5TITLE", p.signer.title)
        .set("F943_P5SIGDATE", dateToStore(p.signer.date)).set("F943_P5PHONE", p.signer.phone);
    const PaidPreparer& pp = p.preparer;
    v.set("F943_PART6", markText(pp.on)).set("F943_P6NAME", pp.firmName).set("F943_P6INAME", pp.name)
        .set("F943_P6STREET", pp.street).set("F943_P6CITY", pp.city).set("F943_P6STATE", pp.state)
        .set("F943_P6ZIP", pp.zip).set("F943_P6ADDRESS", f.preparerAddress)
        .set("F943_P6SIGDATE", dateToStore(pp.date)).set("F943_P6PHONE", pp.phone).set("F943_P6EIN", pp.ein)
        .set("F943_P6SSN", pp.ssnOrPtin).set("F943_P6SELFEMP", markText(pp.selfEmployed));
    v.set("F943_PV", markText(f.printVoucher)).set("F943_PVAMT", f.voucherAmount)
        .set("F943_LOCKED", markText(f.locked));

    // The test for the row, the insert and the update share one transaction, so a row holding only
    // its key is never committed without its values.
    data::Transaction tx = db.transaction();
    if (db.scalar(QStringLiteral("SELECT count(*) FROM F943 WHERE ") + keyWhere(f.employer, f.year)).toInt() == 0) {
        data::RowValues key(QStringLiteral("F943"));
        key.set("ERNO", f.employer).set("F943YR", padText(f.year, 4));
        db.insert(key, QStringLiteral("Adding the Form 943 copy"));
    }
    // The same update serves a new row and an existing one, as the insert above supplies only the
    // key.
    db.update(v, keyWhere(f.employer, f.year), {}, QStringLiteral("Saving the Form 943 copy"));
    tx.commit();
}

// Changes the one column in the table and leaves the rest of the row alone. A Form943 already in
// memory keeps its locked value until it is loaded again.
void unlockForm943(data::Database& db, int employer, const QString& year) {
    data::RowValues v(QStringLiteral("F943"));
    v.set("F943_LOCKED", markText(false));
    db.update(v, keyWhere(employer, year), {}, QStringLiteral("Unlocking the Form 943 copy"));
}

MessageText resetQuestion943() {
    return {QStringLiteral(" Tax liability for this employer will be recalculated from the pay records on file. Any "
                           "adjustments you may have made will be erased. Extract this information from the pay "
                           "records now? "),
            QStringLiteral(" Process Federal Form 943 "), MsgStyle::YesNo + MsgStyle::Question};
}

// The checks run from the employer to the saved copy to the pay records, and the first that
// settles the matter returns. The heading stays in the result even when the employer's type is
// refused.
Opened943 openForm943(data::Database& db, const ProgramValues& values, int employer, const QString& year,
                      bool saveNew) {
    Opened943 out;
    out.heading = readEmployerHeading(db, employer);
    if (!out.heading) {
        out.refusal = MessageText{QStringLiteral(" Employer not found "), QStringLiteral("Process Federal Form 943"),
                                  MsgStyle::Ok};
        return out;
    }
    // A refused employer gets no row.
    if (auto refusal = employerRefusal943(out.heading->type)) {
        out.refusal = refusal;
        return out;
    }
    // A saved copy wins over the pay records, so pay entered later doesn't show in it.
    if (auto saved = loadForm943(db, employer, year)) {
        out.form = std::move(saved);
        out.status = QStringLiteral("Working copy");
        return out;
    }
    Extraction943 x = extractForm943(db, employer, year, out.heading->type, values);
    // Moved over before the refusal is tested, so that a refused extraction still delivers its
    // notices.
    out.notices = std::move(x.notices);
    if (x.refusal) {
        out.refusal = x.refusal;
        return out;
    }
    // The parties have to be in place before the address is built from the preparer, and both
    // before the form is saved.
    x.form->parties = startingParties(values, *out.heading);
    x.form->preparerAddress = preparerAddress943(x.form->parties.preparer);
    if (saveNew) {
        saveForm943(db, *x.form);
        out.notices.push_back({QStringLiteral(" Payroll extract for Federal Form 943 is complete. "),
                               QStringLiteral(" Process Federal Form 943 "), MsgStyle::Ok});
    }
    // Moved out last, because saving still reads x.form.
    out.form = std::move(x.form);
    out.status = QStringLiteral("New copy");
    return out;
}

// Line amounts use the line number as key. The months are written whether or not the monthly box
// is set, unlike on the printed page.
JsonObject form943Json(const Form943& f) {
    JsonFields j;
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    j.add(k("form"), k("943")).add(k("employer"), f.employer).add(k("year"), f.year);
    j.add(k("final_return"), f.finalReturn).add(k("1"), f.line1).add(k("2"), f.line2).add(k("3"), f.line3)
        .add(k("2a"), f.line2a).add(k("3a"), f.line3a).add(k("2b"), f.line2b).add(k("3b"), f.line3b)
        .add(k("4"), f.line4).add(k("5"), f.line5).add(k("6"), f.line6).add(k("7"), f.line7).add(k("8"), f.line8)
        .add(k("9"), f.line9).add(k("10"), f.line10).add(k("11"), f.line11).add(k("12a"), f.line12a)
        .add(k("12b"), f.line12b).add(k("12c"), f.line12c).add(k("12d"), f.line12d).add(k("12e"), f.line12e)
        .add(k("12f"), f.line12f).add(k("12g"), f.line12g).add(k("13"), f.line13).add(k("14a"), f.line14a)
        .add(k("14b"), f.line14b).add(k("14c"), f.line14c).add(k("14d"), f.line14d).add(k("14e"), f.line14e)
        .add(k("14f"), f.line14f).add(k("14g"), f.line14g).add(k("14h"), f.line14h).add(k("14i"), f.line14i)
        .add(k("14j"), f.line14j).add(k("15"), f.line15).add(k("16"), f.line16).add(k("applied"), f.applied)
        .add(k("refunded"), f.refunded).add(k("semiweekly"), f.semiweekly).add(k("monthly"), f.monthly);
    // Keys run from "17a" for January to "17l" for December, which leaves "17m" for the total.
    for (int m = 0; m < 12; ++m) j.add(QStringLiteral("17") + QChar(u'a' + m), f.months[static_cast<size_t>(m)]);
    j.add(k("17m"), f.monthsTotal);
    j.add(k("parties"), partiesJson(f.parties)).add(k("preparer_address"), f.preparerAddress);
    j.add(k("voucher"), f.printVoucher).add(k("voucher_amount"), f.voucherAmount).add(k("locked"), f.locked);
    return j.object;
}

}  // namespace ovaft::returns
