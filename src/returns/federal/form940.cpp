#include "returns/federal/form940.h"

#include "core/fixedtext.h"
#include "returns/common/payperiod.h"

#include <algorithm>

namespace ovaft::returns {

namespace {

// Rates are given in units of one ten-millionth, so 60000 units are 0.006.
const Rate kFutaRate = Rate::fromUnits(60000);         // 0.006
const Rate kCreditRate = Rate::fromUnits(540000);      // 0.054
const Rate kLateCreditShare = Rate::fromUnits(9000000); // 0.90
const Money kPart5Threshold = Money::fromDollars(500);

Money truncatedProduct(Money m, Rate r) { return productOf(m, r, ProductRule::Truncated); }

QString str(const char* s) { return QString::fromLatin1(s); }
// Builds the numbered column names: numbered("F940P33B", 1, "A") gives F940P33B1A.
QString numbered(const char* prefix, int n, const char* suffix = "") {
    return str(prefix) + QString::number(n) + str(suffix);
}

}  // namespace

// The order is part of the result: form940Json numbers the rows by their position here, from AK as
// 1 to VI as 53. VI gets the rate 0.033, the others keep the row's starting rate.
std::vector<ScheduleARow> freshScheduleA() {
    static const char* const kStates[] = {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA",
                                          "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME",
                                          "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM",
                                          "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
                                          "UT", "VA", "VT", "WA", "WI", "WV", "WY", "PR", "VI"};
    std::vector<ScheduleARow> rows;
    rows.reserve(std::size(kStates));
    for (const char* st : kStates) {
        ScheduleARow r;
        r.state = str(st);
        // The year's only credit reduction jurisdiction.
        if (r.state == QLatin1String("VI")) r.rate = Rate::fromUnits(330000);
        rows.push_back(r);
    }
    return rows;
}

std::pair<QString, QString> part3NoteTexts(Part3Note note) {
    switch (note) {
    case Part3Note::AllSubject:
        return {QStringLiteral("Note: All FUTA wages paid by this employer are subject to state unemployment tax."),
                QStringLiteral("Enter any adjustment amount from the worksheet, if applicable, onto Line 10.")};
    case Part3Note::AllExcluded:
        return {QStringLiteral("Note: All taxable FUTA wages were excluded from state unemployment tax."),
                QStringLiteral("[Line 10 is not used in this case.]")};
    // Leaves the switch for the text at the end, which also covers a value outside the
    // enumeration.
    case Part3Note::SomeExcluded:
        break;
    }
    return {QStringLiteral("Note: Some taxable FUTA wages were excluded from state unemployment tax."),
            QStringLiteral("The adjustment amount on line 10 is from the line 10 worksheet.")};
}

int Form940::slotsOpened() const {
    return static_cast<int>(std::count_if(stateSlots.begin(), stateSlots.end(),
                                          [](const WorksheetSlot& s) { return !s.state.trimmed().isEmpty(); }));
}

// The first test wins, so a form on which nobody is counted reads as AllSubject. AllExcluded
// therefore needs at least one employee without SUI wages and none with them.
Part3Note Form940::part3Note() const {
    if (employeesWithoutSui == 0) return Part3Note::AllSubject;
    if (employeesWithSui == 0) return Part3Note::AllExcluded;
    return Part3Note::SomeExcluded;
}

Worksheet940 computeWorksheet(const Form940& f) {
    Worksheet940 w;
    w.line7Of940 = f.line7;
    w.line1 = (f.line7 * kCreditRate).roundedHalfAwayFromZero(2);
    w.line2 = f.worksheetLine2;
    for (int i = 0; i < kWorksheetSlots; ++i) {
        const WorksheetSlot& s = f.stateSlots[static_cast<size_t>(i)];
        // A slot earns a credit here only with wages and a rate above zero and below 0.054. Wages
        // of 7,000.00 at 0.03 leave a computation rate of 0.024 and a credit of 168.00. A skipped
        // slot keeps its starting credit.
        if (s.wages > Money() && s.rate > Rate() && s.rate < kCreditRate) {
            w.computationRate[static_cast<size_t>(i)] = Rate::fromUnits(kCreditRate.units() - s.rate.units());
            w.credit[static_cast<size_t>(i)] = truncatedProduct(s.wages, w.computationRate[static_cast<size_t>(i)]);
        }
        w.line3 += w.credit[static_cast<size_t>(i)];
    }
    w.line4 = w.line2 + w.line3;
    if (w.line4 >= w.line1) {
        w.line4CoversLine1 = true;
        return w;
    }
    w.line5a = w.line1 - w.line4;
    w.line5b = f.worksheetLine5b;
    w.line5c = std::min(w.line5a, w.line5b);
    w.line5d = truncatedProduct(w.line5c, kLateCreditShare);
    w.line6 = w.line4 + w.line5d;
    w.line7 = w.line6 < w.line1 ? w.line1 - w.line6 : Money();
    return w;
}

MessageText worksheetLine4Message() {
    return {QStringLiteral("Line 4 is equal to or more than line 1. Leave line 10 of Form 940 blank/zero. Exit the "
                           "worksheet."),
            QString(), MsgStyle::Ok};
}

void applyWorksheet(Form940& f) {
    const Worksheet940 w = computeWorksheet(f);
    f.line10 = std::max(w.line7, Money());
    derive940(f);
}

// Works from top to bottom, each step reading lines set before it, so the order must stay. It
// overwrites the derived lines and can be repeated. It relies on the employee counts through
// part3Note, so those have to be in place first.
void derive940(Form940& f) {
    f.line6 = f.line4 + f.line5;
    f.line7 = f.line3 - f.line6;
    f.line8 = truncatedProduct(f.line7, kFutaRate);
    if (f.part3Note() == Part3Note::AllExcluded) {
        f.line9 = truncatedProduct(f.line7, kCreditRate);
        f.line10 = Money();
    }
    Money credit;
    for (ScheduleARow& r : f.scheduleA) {
        // Recalculated from wages and rate, so an amount set earlier in a row does not survive.
        r.amount = truncatedProduct(r.wages, r.rate);
        credit += r.amount;
    }
    f.line11 = std::max(credit, Money());
    f.line12 = f.line8 + f.line9 + f.line10 + f.line11;
    f.line14 = std::max(f.line12 - f.line13, Money());
    f.line15 = std::max(f.line13 - f.line12, Money());
    f.line17 = f.line16[0] + f.line16[1] + f.line16[2] + f.line16[3];
    // A second state in the worksheet slots forces box 1b and empties 1a.
    if (f.slotsOpened() > 1) {
        f.line1b = true;
        f.line1a.clear();
    } else {
        // With one state or none a ticked 1b is respected and keeps 1a empty; this branch does not
        // untick it.
        f.line1a = f.line1b ? QString() : f.employerState;
    }
}

bool liabilityMismatch(const Form940& f) { return f.line12 > kPart5Threshold && f.line17 != f.line12; }

MessageText liabilityMismatchMessage() {
    return {QStringLiteral("The total FUTA liability for the year (line 17) does not equal line 12. Check the "
                           "quarterly amounts of Part 5."),
            QStringLiteral("Print Federal form 940"), MsgStyle::Warning};
}

QString liabilityMismatchLabel() { return QStringLiteral("Line 17 does not equal line 12!"); }

// Takes the records with the EIN whatever their type, in RNO order. suiWageBase later caps the
// state wages on the worksheet.
std::vector<GroupEmployer> employerGroup(data::Database& db, const QString& ein) {
    std::vector<GroupEmployer> out;
    for (const data::Row& r : db.select(QStringLiteral("SELECT RNO, ER_SUI_UPL FROM ER WHERE TID = ? ORDER BY RNO"),
                                        {ein}, QStringLiteral("ER"), QStringLiteral("Reading the employers of the EIN"))) {
        out.push_back({static_cast<int>(r.integer(QStringLiteral("RNO"))), r.money(QStringLiteral("ER_SUI_UPL"))});
    }
    return out;
}

Form940 extractForm940(const std::vector<AnnualEmployee>& employees, const std::vector<GroupEmployer>& group,
                       int employer, const QString& year, const QString& employerState,
                       std::vector<MessageText>* notices) {
    Form940 f;
    f.employer = employer;
    f.year = year;
    f.employerState = employerState;
    const QDate yearEnd = yearEndOf(year);

    // An employer of the group without employees causes a notice, not a refusal; a null notices
    // pointer turns this off.
    for (const GroupEmployer& g : group) {
        const bool any = std::any_of(employees.begin(), employees.end(),
                                     [&](const AnnualEmployee& e) { return e.employer == g.number; });
        if (!any && notices)
            notices->push_back({QStringLiteral("No employees found for this employer."),
                                QStringLiteral("Payroll Processing ..."), MsgStyle::Ok});
    }

    for (const AnnualEmployee& e : employees) {
        const auto counted = countedRecords(e, year, yearEnd);
        for (const payroll::PayRecord* r : counted) {
            const int q = r->quarter.toInt();
            if (q >= 1 && q <= 4) f.line16[static_cast<size_t>(q - 1)] += truncatedProduct(r->pp.futa, kFutaRate);
        }
        // Also guards back() below, which needs at least one record.
        if (counted.empty()) continue;
        // The last counted record supplies the year's running totals, so countedRecords has to
        // deliver them in time order.
        const payroll::PayRecord& ye = *counted.back();

        const Money w = ye.ytd.futa;
        // ytd.mc is used when it is above zero, otherwise ytd.fit.
        const Money p = ye.ytd.mc > Money() ? ye.ytd.mc : ye.ytd.fit;
        const bool exempt = e.futaFlag.trimmed() == QLatin1String("N");
        f.line3 += p;
        if (exempt) {
            f.line4 += p;  // all of it exempt: nothing of it is also over the base
        } else if (p > w && w > Money()) {
            f.line5 += p - w;
        }
        if (!ye.ytdFx1Empty) {
            f.line3 += ye.ytd.fx1;
            f.line4 += ye.ytd.fx1;
        }

        const QString state = e.taxState.trimmed();
        for (ScheduleARow& row : f.scheduleA) {
            if (row.state != state) continue;
            row.active = true;
            row.wages += w;
            // Set from the running wages, not added up, so digits are cut off once per state and
            // not once per employee.
            row.amount = truncatedProduct(row.wages, row.rate);
        }

        // Counts each employee with FUTA wages once, on one side or the other; part3Note decides
        // from these two counts.
        if (w > Money()) (ye.ytd.sui > Money() ? f.employeesWithSui : f.employeesWithoutSui) += 1;

        Money u;
        if (e.suiFlag.trimmed() == QLatin1String("Y") && ye.ytd.sui > Money()) {
            u = ye.ytd.sui;
            const auto g = std::find_if(group.begin(), group.end(),
                                        [&](const GroupEmployer& x) { return x.number == e.employer; });
            // A wage base of zero means no cap. SUI wages of 30,000 against a base of 12,000 count
            // as 12,000.
            if (g != group.end() && !g->suiWageBase.isZero()) u = std::min(u, g->suiWageBase);
        }
        // An employee without a tax state is already in the lines above; just the worksheet is
        // skipped.
        if (state.isEmpty()) continue;
        // Finds the state's own slot or the first free one. Slots fill from the front, so a state
        // already placed is met before a free slot and does not get a second one.
        auto slot = std::find_if(f.stateSlots.begin(), f.stateSlots.end(), [&](const WorksheetSlot& s) {
            return s.state.trimmed().isEmpty() || s.state == state;
        });
        if (slot == f.stateSlots.end()) {
            // Each state left over is listed once, for sixthStateMessage; its SUI wages go into no
            // slot.
            if (!f.statesWithoutSlot.contains(state)) f.statesWithoutSlot << state;
            continue;
        }
        if (slot->state.trimmed().isEmpty()) {
            slot->state = state;
            // Starts at 0.054, a rate computeWorksheet skips, so a new slot earns no credit until
            // a lower rate is entered.
            slot->rate = kCreditRate;
        }
        slot->wages += u;
    }
    Money credit;
    for (const ScheduleARow& row : f.scheduleA) credit += row.amount;
    f.line11 = std::max(credit, Money());
    derive940(f);
    return f;
}

MessageText sixthStateMessage(const QStringList& states) {
    return {QStringLiteral("The line 10 worksheet has room for five states. The state unemployment wages of ") +
                states.join(QStringLiteral(", ")) +
                QStringLiteral(" are not on the worksheet; work out their credit by hand."),
            QStringLiteral("Print Federal form 940"), MsgStyle::Warning};
}

// Reads the group and its pay, then leaves the calculation to the overload above. form stays empty
// when there is a refusal, so callers have to check before using it.
Extraction940 extractForm940(data::Database& db, const QString& ein, int employer, const QString& year,
                             const QString& employerState) {
    Extraction940 out;
    const std::vector<GroupEmployer> group = employerGroup(db, ein);
    std::vector<int> numbers;
    for (const GroupEmployer& g : group) numbers.push_back(g.number);
    // When no record carries the EIN, the employer itself is still read; with an empty group there
    // are then no wage base caps and no notices about missing employees.
    if (numbers.empty()) numbers.push_back(employer);
    const std::vector<AnnualEmployee> employees = readAnnualPay(db, numbers, {}, yearEndOf(year));
    // Runs before the check for employees, so its notices reach the caller along with a refusal.
    Form940 f = extractForm940(employees, group, employer, year, employerState, &out.notices);
    if (employees.empty()) {
        out.refusal = MessageText{QStringLiteral("No employees found!"), QStringLiteral("print Federal Form 940"),
                                  MsgStyle::Ok};
        return out;
    }
    if (!f.statesWithoutSlot.isEmpty()) out.notices.push_back(sixthStateMessage(f.statesWithoutSlot));
    out.form = std::move(f);
    return out;
}

QString packLocked(bool locked, bool line2) {
    if (locked) return line2 ? QStringLiteral("Z") : QStringLiteral("X");
    return line2 ? QStringLiteral("Y") : QStringLiteral(" ");
}

void unpackLocked(const QString& stored, bool& locked, bool& line2) {
    // Looks at the first character; an empty or unknown value reads as neither flag.
    const QString s = stored.left(1);
    locked = s == QLatin1String("X") || s == QLatin1String("Z");
    line2 = s == QLatin1String("Y") || s == QLatin1String("Z");
}

namespace {

// Pads the year just as saveForm940 does when it stores the key, so lookups and updates meet the
// same row.
QString keyWhere(int employer, const QString& year) {
    return QStringLiteral("ERNO = %1 AND F940YR = '%2'").arg(employer).arg(padText(year, 4));
}

bool mark(const data::Row& r, const char* column) { return r.text(str(column)) == QLatin1String("X"); }
bool firstIsYes(const data::Row& r, const QString& column) { return r.text(column).left(1) == QLatin1String("Y"); }

}  // namespace

bool hasForm940(data::Database& db, int employer, const QString& year) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM F940 WHERE ") + keyWhere(employer, year)).toInt() > 0;
}

// True when the employer has copies but none for this year; openForm940 shows its notice on this.
bool hasOtherYearsOnly940(data::Database& db, int employer, const QString& year) {
    return !hasForm940(db, employer, year) &&
           db.scalar(QStringLiteral("SELECT count(*) FROM F940 WHERE ERNO = %1").arg(employer)).toInt() > 0;
}

std::optional<Form940> loadForm940(data::Database& db, int employer, const QString& year,
                                   const QString& employerState) {
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM F940 WHERE ") + keyWhere(employer, year), {},
                                  QStringLiteral("F940"), QStringLiteral("Reading the saved Form 940"));
    if (!row) return std::nullopt;
    const data::Row& r = *row;
    const auto money = [&](const char* c) { return r.money(str(c)); };
    const auto text = [&](const QString& c) { return r.text(c).trimmed(); };
    Form940 f;
    f.employer = employer;
    f.year = year;
    f.employerState = employerState;
    f.amended = r.flag(str("F940QAMEND"));
    f.successor = r.flag(str("F940QB"));
    f.noPayments = r.flag(str("F940QC"));
    f.finalReturn = r.flag(str("F940QEND"));
    f.line1b = r.flag(str("F940EZFLAG"));
    f.line3 = money("F940P11");
    f.line4 = money("F940P12");
    for (int i = 0; i < 5; ++i) f.line4Boxes[static_cast<size_t>(i)] = firstIsYes(r, numbered("F940P33B", i + 1, "A"));
    f.line5 = money("F940P13");
    f.line7 = money("F940P14");
    f.line8 = money("F940P21");
    f.line9 = money("F940P22");
    f.line10 = money("F940P24");
    f.line12 = money("F940P25");
    f.line13 = money("F940P26");
    f.line14 = money("F940P27");
    f.line15 = money("F940P28");
    f.applyToNext = r.flag(str("F940APPLYTONEXT"));
    f.refund = r.flag(str("F940REFUND"));
    const char* const quarters[] = {"F940P31", "F940P32", "F940P33", "F940P34"};
    for (int i = 0; i < 4; ++i) f.line16[static_cast<size_t>(i)] = money(quarters[i]);
    f.line17 = money("F940P3TOT");
    f.worksheetLine2 = money("F940P29");
    for (int i = 0; i < kWorksheetSlots; ++i) {
        WorksheetSlot& s = f.stateSlots[static_cast<size_t>(i)];
        // The slot columns run in parallel by number, so state, rate, wages and F940SA of one slot
        // belong together.
        s.state = text(numbered("F940P33A", i + 1));
        s.rate = r.rate(numbered("F940P33E", i + 1));
        s.wages = r.money(numbered("F940P33F", i + 1));
        // The Schedule A wages of the slot's state are the stored ones, not added to.
        if (s.state.isEmpty()) continue;
        for (ScheduleARow& row : f.scheduleA) {
            if (row.state != s.state) continue;
            row.active = true;
            row.wages = r.money(numbered("F940SA", i + 1));
            // The amount is not stored; it follows from the stored wages and the row's rate.
            row.amount = truncatedProduct(row.wages, row.rate);
        }
    }
    f.worksheetLine5b = money("F940P33G1");
    f.voucherAmount = money("F940210");
    f.printVoucher = r.text(str("F940_PV")) == QLatin1String("X");

    Designee& d = f.parties.designee;
    d.on = mark(r, "TPYN");
    d.name = text(str("TPNAME"));
    d.phone = text(str("TPPHONE"));
    d.pin = text(str("TPPIN"));
    Signer& s = f.parties.signer;
    s.on = mark(r, "F940_PART5");
    s.name = text(str("F940_P5NAME"));
    s.title = text(str("F940_P5TITLE"));
    s.date = storedDate(r, str("F940_P5SIGDATE"));
    s.phone = text(str("F940_P5PHONE"));
    PaidPreparer& p = f.parties.preparer;
    p.on = mark(r, "F940_PART6");
    p.firmName = text(str("F940_P6NAME"));
    p.name = text(str("F940_P6INAME"));
    p.street = text(str("F940_P6STREET"));
    p.city = text(str("F940_P6CITY"));
    p.state = text(str("F940_P6STATE"));
    p.zip = text(str("F940_P6ZIP"));
    p.date = storedDate(r, str("F940_P6SIGDATE"));
    p.phone = text(str("F940_P6PHONE"));
    p.ein = text(str("F940_P6EIN"));
    p.ssnOrPtin = text(str("F940_P6SSN"));
    p.selfEmployed = mark(r, "F940_P6SELFEMP");
    // One column fills both f.locked and f.line2.
    unpackLocked(r.text(str("F940_LOCKED")), f.locked, f.line2);
    derive940(f);
    return f;
}

// Writes the copy in two steps: the values are collected without the key, then the row is added if
// missing and updated.
void saveForm940(data::Database& db, const Form940& f) {
    data::RowValues v(QStringLiteral("F940"));
    v.set("F940QAMEND", flagText(f.amended)).set("F940QB", flagText(f.successor))
        .set("F940QC", flagText(f.noPayments)).set("F940QEND", flagText(f.finalReturn))
        .set("F940EZFLAG", flagText(f.line1b));
    v.set("F940P11", f.line3).set("F940P12", f.line4);
    for (int i = 0; i < 5; ++i) v.set(numbered("F940P33B", i + 1, "A"), flagText(f.line4Boxes[static_cast<size_t>(i)]));
    v.set("F940P13", f.line5).set("F940P14", f.line7).set("F940P21", f.line8).set("F940P22", f.line9)
        .set("F940P24", f.line10).set("F940P25", f.line12).set("F940P26", f.line13).set("F940P27", f.line14)
        .set("F940P28", f.line15);
    v.set("F940APPLYTONEXT", flagText(f.applyToNext)).set("F940REFUND", flagText(f.refund));
    const char* const quarters[] = {"F940P31", "F940P32", "F940P33", "F940P34"};
    for (int i = 0; i < 4; ++i) v.set(str(quarters[i]), f.line16[static_cast<size_t>(i)]);
    v.set("F940P3TOT", f.line17).set("F940P29", f.worksheetLine2);
    for (int i = 0; i < kWorksheetSlots; ++i) {
        const WorksheetSlot& s = f.stateSlots[static_cast<size_t>(i)];
        v.set(numbered("F940P33A", i + 1), s.state).set(numbered("F940P33E", i + 1), s.rate)
            .set(numbered("F940P33F", i + 1), s.wages);
        // Schedule A wages are stored with the slot of the same state, where loadForm940 looks for
        // them. A blank slot stores an empty amount.
        Money saWages;
        for (const ScheduleARow& row : f.scheduleA)
            if (!s.state.trimmed().isEmpty() && row.state == s.state) saWages = row.wages;
        v.set(numbered("F940SA", i + 1), saWages);
    }
    v.set("F940P33G1", f.worksheetLine5b).set("F940210", f.voucherAmount).set("F940_PV", markText(f.printVoucher));
    const ReturnParties& p = f.parties;
    v.set("TPYN", markText(p.designee.on)).set("TPNAME", p.designee.name).set("TPPHONE", p.designee.phone)
        .set("TPPIN", p.designee.pin);
    v.set("F940_PART5", markText(p.signer.on)).set("F940_P5NAME", p.signer.name).set("F940_P5TITLE", p.signer.title)
        .set("F940_P5SIGDATE", dateToStore(p.signer.date)).set("F940_P5PHONE", p.signer.phone);
    const PaidPreparer& pp = p.preparer;
    v.set("F940_PART6", markText(pp.on)).set("F940_P6NAME", pp.firmName).set("F940_P6INAME", pp.name)
        .set("F940_P6STREET", pp.street).set("F940_P6CITY", pp.city).set("F940_P6STATE", pp.state)
        .set("F940_P6ZIP", pp.zip).set("F940_P6SIGDATE", dateToStore(pp.date)).set("F940_P6PHONE", pp.phone)
        .set("F940_P6EIN", pp.ein).set("F940_P6SSN", pp.ssnOrPtin).set("F940_P6SELFEMP", markText(pp.selfEmployed));
    v.set("F940_LOCKED", packLocked(f.locked, f.line2));

    // Check, insert and update share one transaction, and the commit comes last, so a new key row
    // is not committed without its figures.
    data::Transaction tx = db.transaction();
    // A new row starts with its key alone; the update below then serves new and existing copies
    // alike.
    if (!hasForm940(db, f.employer, f.year)) {
        data::RowValues key(QStringLiteral("F940"));
        key.set("ERNO", f.employer).set("F940YR", padText(f.year, 4));
        db.insert(key, QStringLiteral("Adding the Form 940 copy"));
    }
    db.update(v, keyWhere(f.employer, f.year), {}, QStringLiteral("Saving the Form 940 copy"));
    tx.commit();
}

void unlockForm940(data::Database& db, int employer, const QString& year) {
    const auto stored = db.scalar(QStringLiteral("SELECT F940_LOCKED FROM F940 WHERE ") + keyWhere(employer, year));
    bool locked = false, line2 = false;
    unpackLocked(stored.toString(), locked, line2);
    data::RowValues v(QStringLiteral("F940"));
    v.set("F940_LOCKED", packLocked(false, line2));
    db.update(v, keyWhere(employer, year), {}, QStringLiteral("Unlocking the Form 940 copy"));
}

JsonObject form940Json(const Form940& f) {
    JsonFields j;
    const auto k = [](const char* s) { return QString::fromLatin1(s); };
    j.add(k("form"), k("940")).add(k("employer"), f.employer).add(k("year"), f.year);
    j.add(k("a"), f.amended).add(k("b"), f.successor).add(k("c"), f.noPayments).add(k("d"), f.finalReturn);
    j.add(k("1a"), f.line1a).add(k("1b"), f.line1b).add(k("2"), f.line2);
    j.add(k("3"), f.line3).add(k("4"), f.line4);
    const char* const boxes[] = {"4a", "4b", "4c", "4d", "4e"};
    for (int i = 0; i < 5; ++i) j.add(k(boxes[i]), f.line4Boxes[static_cast<size_t>(i)]);
    j.add(k("5"), f.line5).add(k("6"), f.line6).add(k("7"), f.line7).add(k("8"), f.line8).add(k("9"), f.line9)
        .add(k("10"), f.line10).add(k("11"), f.line11).add(k("12"), f.line12).add(k("13"), f.line13)
        .add(k("14"), f.line14).add(k("15"), f.line15).add(k("apply_to_next_return"), f.applyToNext)
        .add(k("send_a_refund"), f.refund);
    const char* const quarters[] = {"16a", "16b", "16c", "16d"};
    for (int i = 0; i < 4; ++i) j.add(k(quarters[i]), f.line16[static_cast<size_t>(i)]);
    j.add(k("17"), f.line17);
    j.add(k("part_3_note"), part3NoteTexts(f.part3Note()).first);
    j.add(k("liability_mismatch"), liabilityMismatch(f));

    std::vector<JsonFields> rows;
    int n = 0;
    for (const ScheduleARow& r : f.scheduleA) {
        // Counted before inactive rows are skipped, so the number is the row's place on the
        // schedule: VI is 53 even when it is the one row written.
        ++n;
        if (!r.active) continue;
        JsonFields o;
        o.add(k("row"), n).add(k("state"), r.state).add(k("wages"), r.wages).add(k("rate"), r.rate.toString(3))
            .add(k("amount"), r.amount);
        rows.push_back(o);
    }
    j.add(k("schedule_a"), rows);

    const Worksheet940 w = computeWorksheet(f);
    JsonFields ws;
    ws.add(k("line_7_of_940"), w.line7Of940).add(k("1"), w.line1).add(k("2"), w.line2);
    std::vector<JsonFields> stateSlots;
    for (int i = 0; i < kWorksheetSlots; ++i) {
        const WorksheetSlot& s = f.stateSlots[static_cast<size_t>(i)];
        // Blank slots are left out, so the position in this list need not be the slot number.
        if (s.state.trimmed().isEmpty()) continue;
        JsonFields o;
        o.add(k("state"), s.state).add(k("rate"), s.rate.toString(5)).add(k("wages"), s.wages)
            .add(k("computation_rate"), w.computationRate[static_cast<size_t>(i)].toString(5))
            .add(k("credit"), w.credit[static_cast<size_t>(i)]);
        stateSlots.push_back(o);
    }
    ws.add(k("slots"), stateSlots).add(k("3"), w.line3).add(k("4"), w.line4).add(k("5a"), w.line5a)
        .add(k("5b"), w.line5b).add(k("5c"), w.line5c).add(k("5d"), w.line5d).add(k("6"), w.line6)
        .add(k("7"), w.line7);
    j.add(k("worksheet"), ws);
    j.add(k("voucher"), f.printVoucher).add(k("voucher_amount"), f.voucherAmount);
    j.add(k("parties"), partiesJson(f.parties));
    j.add(k("locked"), f.locked);
    return j.object;
}

}  // namespace ovaft::returns

namespace ovaft::returns {

namespace {
// The notes depend on the pay records, which a saved copy does not keep.
void restoreIndications(data::Database& db, const EmployerHeading& heading, Form940& f) {
    // Runs a whole extraction but takes over just the counts and the states without a slot; the
    // saved amounts stay. Its notices and refusal are dropped.
    const Extraction940 fresh = extractForm940(db, heading.tid, f.employer, f.year, heading.state);
    // Without employees there is nothing to restore, and the saved copy still opens.
    if (!fresh.form) return;
    f.employeesWithSui = fresh.form->employeesWithSui;
    f.employeesWithoutSui = fresh.form->employeesWithoutSui;
    f.statesWithoutSlot = fresh.form->statesWithoutSlot;
}
}  // namespace

Opened940 openForm940(data::Database& db, const ProgramValues& values, int employer, const QString& year,
                      bool saveNew) {
    Opened940 out;
    out.heading = readEmployerHeading(db, employer);
    if (!out.heading) {
        out.refusal = MessageText{QStringLiteral(" Employer not found "), QStringLiteral("Employer Maintenance"),
                                  MsgStyle::Ok};
        return out;
    }
    // A notice only: the opening goes on and extracts a new copy.
    if (hasOtherYearsOnly940(db, employer, year))
        out.notices.push_back({QStringLiteral("A 940 record for this employer/year was NOT found (file NOT empty)"),
                               QString(), MsgStyle::Ok});
    if (auto saved = loadForm940(db, employer, year, out.heading->state)) {
        // Must come before derive940, which reads the restored counts through part3Note. The
        // result is not written back to the row.
        restoreIndications(db, *out.heading, *saved);
        derive940(*saved);
        out.form = std::move(saved);
        out.status = QStringLiteral("Working copy");
        return out;
    }
    Extraction940 x = extractForm940(db, out.heading->tid, employer, year, out.heading->state);
    for (MessageText& m : x.notices) out.notices.push_back(std::move(m));
    if (x.refusal) {
        out.refusal = x.refusal;
        return out;
    }
    // Set before the save, so that the stored copy includes them.
    x.form->parties = startingParties(values, *out.heading);
    if (saveNew) saveForm940(db, *x.form);
    // The move leaves x.form unusable, so the save has to come before it.
    out.form = std::move(x.form);
    out.status = QStringLiteral("New copy");
    return out;
}

// Replaces the saved copy by a fresh extraction. The parties are carried over; other entries, such
// as payments or worksheet lines, are not.
Extraction940 resetForm940(data::Database& db, const Form940& current, const EmployerHeading& heading) {
    Extraction940 x = extractForm940(db, heading.tid, current.employer, current.year, heading.state);
    // On a refusal nothing is written and the saved copy stays as it was.
    if (!x.form) return x;
    x.form->parties = current.parties;
    saveForm940(db, *x.form);
    return x;
}

}  // namespace ovaft::returns
