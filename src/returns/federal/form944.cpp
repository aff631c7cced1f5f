/*
 * Fills in, stores and reports one employer's annual Form 944. openForm944 checks the employer,
 * then takes the saved copy if there is one, or else adds up the year's pay and may save the
 * result. Extraction and loading both end in derive944, which recomputes the totals from the
 * entered lines, so derived values are not read back from storage. The copy lives in the year-end
 * F941 and F941B rows, which a quarterly return can also use, so a first save may need a question,
 * and saveForm944 tests the stored lock itself before it writes.
 */
#include "returns/federal/form944.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "returns/common/payperiod.h"

namespace ovaft::returns {

namespace {

const Money kAdditionalMedicareBase = Money::fromDollars(200000);
const Money kSmallEmployer = Money::fromDollars(2500);

// The rate comes in as decimal text, so no binary floating-point literal enters the product.
Money rounded(Money m, const char* rate) { return productOf(m, rateOf(rate), ProductRule::Rounded); }
QString str(const char* s) { return QString::fromLatin1(s); }
// The month is padded to two digits: 1 gives M101 and 12 gives M112.
QString month941b(int m) { return QStringLiteral("M1%1").arg(m, 2, 10, QLatin1Char('0')); }
// The two tables name their key columns differently, so each needs its own condition. The inserted
// values are an int and a formatted date, never text typed by the user.
QString where941(int employer, const QDate& d) {
    return QStringLiteral("F941_ERNO = %1 AND F941_RUNDATE = '%2'").arg(employer).arg(formatIsoDate(d));
}
QString where941b(int employer, const QDate& d) {
    return QStringLiteral("ERNO = %1 AND RUNDATE = '%2'").arg(employer).arg(formatIsoDate(d));
}

}  // namespace

void derive944(Form944& f) {
    // No wages subject to social security or Medicare tax: line 4 is empty.
    if (f.line3) f.line4a1 = f.line4ai1 = f.line4aii1 = f.line4b1 = f.line4c1 = f.line4d1 = Money();
    f.line4a2 = rounded(f.line4a1, "0.124");
    f.line4ai2 = rounded(f.line4ai1, "0.062");
    f.line4aii2 = rounded(f.line4aii1, "0.062");
    f.line4b2 = rounded(f.line4b1, "0.124");
    f.line4c2 = rounded(f.line4c1, "0.029");
    f.line4d2 = rounded(f.line4d1, "0.009");
    f.line4e = f.line4a2 + f.line4ai2 + f.line4aii2 + f.line4b2 + f.line4c2 + f.line4d2;
    f.line5 = f.line2 + f.line4e;
    f.line7 = f.line5 + f.line6;
    f.line8g = f.line8a + f.line8b + f.line8c + f.line8d + f.line8e;
    f.line9 = f.line7 - f.line8g;
    f.line10h = f.line10a + f.line10d + f.line10e + f.line10f + f.line10g;
    f.line10j = f.line10h - f.line10i;
    if (f.line10j >= f.line9) {
        f.line11 = Money();
        f.line12 = f.line10j - f.line9;
        f.voucherAmount = Money();
    } else {
        f.line11 = f.line9 - f.line10j;
        f.line12 = Money();
        // With a balance due there is no overpayment to apply or refund, so both choices are
        // dropped.
        f.applyToNext = f.refund = false;
        f.voucherAmount = f.line11;
    }
    // 2,499.99 ticks 13a and 2,500.00 ticks 13b; exactly one of the two is set after every run.
    if (f.line9 < kSmallEmployer) {
        f.line13a = true;
        f.line13b = false;
    } else {
        f.line13a = false;
        f.line13b = true;
    }
    // Reset first, because the form may already hold a total from an earlier run.
    f.line13m = Money();
    for (Money m : f.months) f.line13m += m;
}

bool monthsMismatch(const Form944& f) { return f.line13b && f.line13m != f.line9; }
QString monthsMismatchLabel() { return QStringLiteral("Total liability for year does not match line 9!"); }
MessageText monthsMismatchPrintMessage() {
    return {QStringLiteral("ERROR! Total liability for year in Part 2 does not match line 9!"), QString(), MsgStyle::Ok};
}

// Uses the pay records in two ways: every counted record adds its liability to the month of its
// pay date, while the lines take the year-to-date totals of each employee's last counted record.
// Adding the totals of every record would count the same wages many times. Credits, deposits and
// adjustments are left at zero for the user to enter.
Form944 extractForm944(const std::vector<AnnualEmployee>& employees, int employer, const QDate& yearEnd) {
    Form944 f;
    f.employer = employer;
    f.yearEnd = yearEnd;
    f.year = QString::number(yearEnd.year());
    // Liability is figured record by record, with the employer's share taken as equal to the
    // withholding.
    const LiabilityRule rule{EmployerShare::TwiceWithholding, ProductRule::Rounded};
    for (const AnnualEmployee& e : employees) {
        const auto counted = countedRecords(e, f.year, yearEnd);
        // Only the month picks the slot, January at index 0, so records of another year must
        // already have been left out by countedRecords.
        for (const payroll::PayRecord* r : counted)
            f.months[static_cast<size_t>(r->payDate.month() - 1)] += liabilityOf(r->pp, rule);
        // Needed before back(), which must not be called on an empty list.
        if (counted.empty()) continue;
        const payroll::PayAmounts& ytd = counted.back()->ytd;
        f.line1 += ytd.fit;  // no Sub-S amount on this form
        f.line2 += ytd.fitwh;
        f.line4a1 += ytd.ss - ytd.tips;
        f.line4b1 += ytd.tips;
        f.line4c1 += ytd.mc;
        // Tested for each employee: one with 250,000.00 adds 50,000.00, which derive944 turns into
        // 450.00 of tax, while two with 150,000.00 each add nothing.
        if (ytd.mc > kAdditionalMedicareBase) f.line4d1 += ytd.mc - kAdditionalMedicareBase;
    }
    derive944(f);
    return f;
}

// Reads the pay and hands it to the overload above. With no employees the form stays empty and
// both a notice and a refusal are set; openForm944 passes both on to its caller.
Extraction944 extractForm944(data::Database& db, int employer, const QDate& yearEnd, const QString& employerType) {
    Extraction944 out;
    const auto employees = readAnnualPay(db, {employer}, employerType.trimmed(), yearEnd);
    if (employees.empty()) {
        out.notices.push_back({QStringLiteral("No employees found for this employer."),
                               QStringLiteral("Print Federal From 944"), MsgStyle::Ok});
        out.refusal = MessageText{QStringLiteral("No employees found!"), QStringLiteral("print Federal Form 944"),
                                  MsgStyle::Ok};
        return out;
    }
    out.form = extractForm944(employees, employer, yearEnd);
    return out;
}

// Surrounding blanks are ignored, but the letter must be a capital A or H. Any other type, an
// empty one included, is accepted.
std::optional<MessageText> employerRefusal944(const QString& type) {
    const QString t = type.trimmed();
    QString name;
    if (t == QLatin1String("A")) name = QStringLiteral("Agricultural");
    else if (t == QLatin1String("H")) name = QStringLiteral("Household");
    else return std::nullopt;
    return MessageText{QStringLiteral(" Cancelled. Form 944 cannot be used. Type of Employer is ") + name,
                       QStringLiteral("Print Federal Form 944"), MsgStyle::Ok};
}

// The year-end row by itself does not show which return wrote it, so two other signs are looked
// for: an F941 row at the end of any of the first three quarters, or an amount in a part of the
// F941B row that Form 944 does not use. Either one is enough.
std::optional<QString> sharedRowUse944(data::Database& db, int employer, const QDate& yearEnd) {
    const int y = yearEnd.year();
    const int quarters = db.scalar(QStringLiteral("SELECT count(*) FROM F941 WHERE F941_ERNO = %1 AND F941_RUNDATE IN "
                                                  "('%2', '%3', '%4')")
                                       .arg(employer)
                                       .arg(formatIsoDate(QDate(y, 3, 31)), formatIsoDate(QDate(y, 6, 30)),
                                            formatIsoDate(QDate(y, 9, 30))))
                             .toInt();
    bool scheduleB = false;
    if (const auto b = db.selectOne(QStringLiteral("SELECT * FROM F941B WHERE ") + where941b(employer, yearEnd), {},
                                    QStringLiteral("F941B"))) {
        // Goes through the table's declared columns, so the check covers whatever money columns
        // the table has besides the twelve months.
        for (const data::Column& c : data::table(QStringLiteral("F941B")).columns) {
            if (c.type != data::ColumnType::Money) continue;
            bool month944 = false;
            for (int m = 1; m <= 12; ++m) month944 = month944 || c.name.compare(month941b(m), Qt::CaseInsensitive) == 0;
            // Amounts in M101 to M112 prove nothing, since saveForm944 writes those columns too.
            if (!month944 && !b->money(c.name).isZero()) scheduleB = true;
        }
    }
    if (quarters == 0 && !scheduleB) return std::nullopt;
    return QStringLiteral("This employer's ") + formatShortDate(yearEnd) +
           QStringLiteral(" copy is also its fourth-quarter Form 941 or Schedule B.");
}

// Only puts the question together; the caller has to ask it and act on the answer.
std::optional<MessageText> sharedRowWarning944(data::Database& db, int employer, const QDate& yearEnd) {
    const auto use = sharedRowUse944(db, employer, yearEnd);
    if (!use) return std::nullopt;
    return MessageText{*use + QStringLiteral(" Saving Form 944 writes over it. Save anyway?"),
                       QStringLiteral("Process Federal Form 944"), MsgStyle::YesNo + MsgStyle::Warning};
}

std::optional<Form944> loadForm944(data::Database& db, int employer, const QDate& yearEnd) {
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM F941 WHERE ") + where941(employer, yearEnd), {},
                                  QStringLiteral("F941"), QStringLiteral("Reading the saved Form 944"));
    if (!row) return std::nullopt;
    const data::Row& r = *row;
    const auto money = [&](const char* c) { return r.money(str(c)); };
    const auto text = [&](const char* c) { return r.text(str(c)).trimmed(); };
    // Only a stored capital X counts as ticked. Unlike the text fields, the value is not trimmed
    // before the test.
    const auto mark = [&](const char* c) { return r.text(str(c)) == QLatin1String("X"); };
    Form944 f;
    f.employer = employer;
    f.yearEnd = yearEnd;
    f.year = QString::number(yearEnd.year());
    f.line1 = money("F941_LINE2");
    f.line2 = money("F941_LINE3");
    f.line3 = mark("F941_LINE4");
    f.line4a1 = money("F941_LINE5AC1");
    f.line4b1 = money("F941_LINE5BC1");
    f.line4c1 = money("F941_LINE5CC1");
    f.line4d1 = money("F941_LINE7C");
    f.line6 = money("F941_LINE7A");
    f.line8a = money("F941_LINE9");
    f.line8b = money("F941_LINE10");
    f.line8e = money("F941_LINE7B");
    f.line8f = money("F941_LINE12B");
    f.line10a = money("F941_LINE11");
    f.line10f = money("F941_LINE12D");
    f.applyToNext = mark("F941_APPLYTONEXT");
    f.refund = mark("F941_REFUND");
    f.depositState = text("F941_LINE16");
    f.businessClosed = mark("F941_LINE18");
    f.finalWageDate = storedDate(r, str("F941_LINE18DATE"));
    f.parties.designee = {mark("F941_PART4"), text("F941_TPNAME"), text("F941_TPPHONE"), text("F941_TPPIN")};
    f.parties.signer = {mark("F941_PART5"), text("F941_P5NAME"), text("F941_P5TITLE"),
                        storedDate(r, str("F941_P5SIGDATE")), text("F941_P5PHONE")};
    PaidPreparer& p = f.parties.preparer;
    p.on = mark("F941_PART6");
    p.name = text("F941_P6NAME");
    p.firmName = text("F941_P6INAME");
    p.street = text("F941_P6STREET");
    p.city = text("F941_P6CITY");
    p.state = text("F941_P6STATE");
    p.zip = text("F941_P6ZIP");
    p.date = storedDate(r, str("F941_P6SIGDATE"));
    p.phone = text("F941_P6PHONE");
    p.ein = text("F941_P6EIN");
    p.ssnOrPtin = text("F941_P6SSN");
    p.selfEmployed = mark("F941_P6SELFEMP");
    f.printVoucher = mark("F941_PV");
    f.locked = mark("F941_LOCKED");
    // With no F941B row the twelve months keep their starting value of zero.
    if (const auto b = db.selectOne(QStringLiteral("SELECT * FROM F941B WHERE ") + where941b(employer, yearEnd), {},
                                    QStringLiteral("F941B"), QStringLiteral("Reading the saved Form 944 months"))) {
        for (int m = 1; m <= 12; ++m) f.months[static_cast<size_t>(m - 1)] = b->money(month941b(m));
    }
    derive944(f);
    return f;
}

// The lock test looks at the stored row, not at f.locked, so a save that sets the lock goes
// through and the next one is turned down. That early return leaves before anything has been
// written.
bool saveForm944(data::Database& db, const Form944& f) {
    data::Transaction tx = db.transaction();
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT F941_LOCKED FROM F941 WHERE ") + where941(f.employer, f.yearEnd));
    if (stored.isValid() && stored.toString() == QLatin1String("X")) return false;
    if (!stored.isValid()) {
        // A missing row is first added with its key alone; the update below then fills new and
        // existing rows through one list of columns.
        data::RowValues key(QStringLiteral("F941"));
        key.set("F941_ERNO", f.employer).set("F941_RUNDATE", f.yearEnd);
        db.insert(key, QStringLiteral("Adding the Form 944 copy"));
    }
    data::RowValues v(QStringLiteral("F941"));
    // Derived lines are written as well, although loadForm944 works them out again.
    v.set("F941_LINE2", f.line1).set("F941_LINE3", f.line2).set("F941_LINE4", markText(f.line3))
        .set("F941_LINE5AC1", f.line4a1).set("F941_LINE5AC2", f.line4a2).set("F941_LINE5BC1", f.line4b1)
        .set("F941_LINE5BC2", f.line4b2).set("F941_LINE5CC1", f.line4c1).set("F941_LINE5CC2", f.line4c2)
        .set("F941_LINE7C", f.line4d1).set("F941_LINE7D", f.line4d2).set("F941_LINE5D", f.line4e)
        .set("F941_LINE7A", f.line6).set("F941_LINE8", f.line7).set("F941_LINE9", f.line8a)
        .set("F941_LINE10", f.line8b).set("F941_LINE7B", f.line8e).set("F941_LINE12B", f.line8f)
        .set("F941_LINE12A", f.line9).set("F941_LINE11", f.line10a).set("F941_LINE12D", f.line10f)
        .set("F941_LINE13", f.line11).set("F941_LINE12C", f.line12);
    v.set("F941_APPLYTONEXT", markText(f.applyToNext)).set("F941_REFUND", markText(f.refund))
        .set("F941_LINE16", f.depositState).set("F941_LINE18", markText(f.businessClosed))
        .set("F941_LINE18DATE", dateToStore(f.finalWageDate));
    const ReturnParties& p = f.parties;
    v.set("F941_PART4", markText(p.designee.on)).set("F941_TPNAME", p.designee.name)
        .set("F941_TPPHONE", p.designee.phone).set("F941_TPPIN", p.designee.pin);
    v.set("F941_PART5", markText(p.signer.on)).set("F941_P5NAME", p.signer.name).set("F941_P5TITLE", p.signer.title)
        .set("F941_P5SIGDATE", dateToStore(p.signer.date)).set("F941_P5PHONE", p.signer.phone);
    const PaidPreparer& pp = p.preparer;
    v.set("F941_PART6", markText(pp.on)).set("F941_P6NAME", pp.name).set("F941_P6INAME", pp.firmName)
        .set("F941_P6STREET", pp.street).set("F941_P6CITY", pp.city).set("F941_P6STATE", pp.state)
        .set("F941_P6ZIP", pp.zip).set("F941_P6SIGDATE", dateToStore(pp.date)).set("F941_P6PHONE", pp.phone)
        .set("F941_P6EIN", pp.ein).set("F941_P6SSN", pp.ssnOrPtin).set("F941_P6SELFEMP", markText(pp.selfEmployed));
    v.set("F941_PV", markText(f.printVoucher)).set("F941_PVAMT", f.voucherAmount)
        .set("F941_LOCKED", markText(f.locked));
    db.update(v, where941(f.employer, f.yearEnd), {}, QStringLiteral("Saving the Form 944 copy"));

    if (db.scalar(QStringLiteral("SELECT count(*) FROM F941B WHERE ") + where941b(f.employer, f.yearEnd)).toInt() == 0) {
        data::RowValues key(QStringLiteral("F941B"));
        key.set("ERNO", f.employer).set("RUNDATE", f.yearEnd);
        db.insert(key, QStringLiteral("Adding the Form 944 months"));
    }
    // Only the twelve months are set, so the Schedule B amounts elsewhere in the row are not named
    // in this update.
    data::RowValues months(QStringLiteral("F941B"));
    for (int m = 1; m <= 12; ++m) months.set(month941b(m), f.months[static_cast<size_t>(m - 1)]);
    db.update(months, where941b(f.employer, f.yearEnd), {}, QStringLiteral("Saving the Form 944 months"));
    // Both rows take effect together; an exception before this point leaves without the commit.
    tx.commit();
    return true;
}

// Updates the flag directly, since saveForm944 refuses a row whose stored lock is set.
void unlockForm944(data::Database& db, int employer, const QDate& yearEnd) {
    data::RowValues v(QStringLiteral("F941"));
    v.set("F941_LOCKED", markText(false));
    db.update(v, where941(employer, yearEnd), {}, QStringLiteral("Unlocking the Form 944 copy"));
}

// The checks run from cheapest to most costly, and the first refusal ends the call with no form in
// the result. The heading is filled in even when the employer type is refused.
Opened944 openForm944(data::Database& db, const ProgramValues& values, int employer, const QDate& yearEnd,
                      bool saveNew) {
    Opened944 out;
    out.heading = readEmployerHeading(db, employer);
    if (!out.heading) {
        out.refusal = MessageText{QStringLiteral(" Employer not found "), QStringLiteral("Process Federal Form 944"),
                                  MsgStyle::Ok};
        return out;
    }
    if (auto refusal = employerRefusal944(out.heading->type)) {
        out.refusal = refusal;
        return out;
    }
    // A saved copy wins over the pay records, so pay changed after the save does not show in it.
    if (auto saved = loadForm944(db, employer, yearEnd)) {
        out.form = std::move(saved);
        out.status = QStringLiteral("Working copy");
        return out;
    }
    Extraction944 x = extractForm944(db, employer, yearEnd, out.heading->type);
    out.notices = std::move(x.notices);
    // Has to be tested before x.form is used, because a refused extraction has no form.
    if (x.refusal) {
        out.refusal = x.refusal;
        return out;
    }
    // Extraction fills in amounts only; the people and the deposit state come from the program
    // values and the heading, and must be set before the copy is saved.
    x.form->parties = startingParties(values, *out.heading);
    x.form->depositState = out.heading->state;
    // A new copy over rows a fourth-quarter 941 or Schedule B has is not written
    // without the question the window asks first.
    if (saveNew && !sharedRowWarning944(db, employer, yearEnd)) saveForm944(db, *x.form);
    out.form = std::move(x.form);
    out.status = QStringLiteral("New copy");
    return out;
}

// Keys are the printed line labels, with months_mismatch added as a computed check.
JsonObject form944Json(const Form944& f) {
    JsonFields j;
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    j.add(k("form"), k("944")).add(k("employer"), f.employer).add(k("year_end"), formatShortDate(f.yearEnd));
    j.add(k("1"), f.line1).add(k("2"), f.line2).add(k("3"), f.line3).add(k("4a_1"), f.line4a1)
        .add(k("4a_2"), f.line4a2).add(k("4a_i_1"), f.line4ai1).add(k("4a_i_2"), f.line4ai2)
        .add(k("4a_ii_1"), f.line4aii1).add(k("4a_ii_2"), f.line4aii2).add(k("4b_1"), f.line4b1)
        .add(k("4b_2"), f.line4b2).add(k("4c_1"), f.line4c1).add(k("4c_2"), f.line4c2).add(k("4d_1"), f.line4d1)
        .add(k("4d_2"), f.line4d2).add(k("4e"), f.line4e).add(k("5"), f.line5).add(k("6"), f.line6)
        .add(k("7"), f.line7).add(k("8a"), f.line8a).add(k("8b"), f.line8b).add(k("8c"), f.line8c)
        .add(k("8d"), f.line8d).add(k("8e"), f.line8e).add(k("8f"), f.line8f).add(k("8g"), f.line8g)
        .add(k("9"), f.line9).add(k("10a"), f.line10a).add(k("10d"), f.line10d).add(k("10e"), f.line10e)
        .add(k("10f"), f.line10f).add(k("10g"), f.line10g).add(k("10h"), f.line10h).add(k("10i"), f.line10i)
        .add(k("10j"), f.line10j).add(k("11"), f.line11).add(k("12"), f.line12)
        .add(k("apply_to_next_return"), f.applyToNext).add(k("send_a_refund"), f.refund)
        .add(k("deposit_state"), f.depositState).add(k("13_under_2500"), f.line13a)
        .add(k("13_monthly_summary"), f.line13b);
    // Runs from 13a for January to 13l for December.
    for (int m = 0; m < 12; ++m) j.add(QStringLiteral("13") + QChar(u'a' + m), f.months[static_cast<size_t>(m)]);
    j.add(k("13m"), f.line13m).add(k("months_mismatch"), monthsMismatch(f));
    j.add(k("14"), f.businessClosed)
        .add(k("final_wage_date"), f.finalWageDate.isValid() ? formatShortDate(f.finalWageDate) : QString());
    j.add(k("parties"), partiesJson(f.parties));
    j.add(k("voucher"), f.printVoucher).add(k("voucher_amount"), f.voucherAmount).add(k("locked"), f.locked);
    return j.object;
}

}  // namespace ovaft::returns
