/*
 * Checks the annual FUTA return from pay records to stored copy. The fixture tests write
 * employers, employees and pay records, run the extraction for one EIN and year, and compare form
 * lines, state slots and Schedule A rows with figures worked out by hand. Plain tests fill a form
 * directly and call derive940, which has to run again after an input line changes before the
 * derived lines can be read. The last group saves, reloads, unlocks and opens copies in the F940
 * table, where one employer and year keep a single row.
 */
#include "returns/federal/form940.h"

#include "annualfixture.h"

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;
using ovaft::testing::money;

namespace {

// Adds the extraction call and a Schedule A lookup to the shared database fixture. A test writes
// its rows first and then calls extract, which reads whatever is in the tables at that moment.
class Form940Test : public ovaft::testing::AnnualFixture {
protected:
    Form940 extract(const char* ein = "111111111", int employer = 1, const char* year = "2021") {
        Extraction940 x = extractForm940(*db, QString::fromLatin1(ein), employer, QString::fromLatin1(year),
                                         QStringLiteral("NY"));
        // EXPECT is used because the fatal ASSERT macros need a function returning void. If no
        // form came back, the test is marked failed and goes on with a default form instead of
        // dereferencing an empty optional.
        EXPECT_TRUE(x.form.has_value());
        notices = x.notices;
        return x.form.value_or(Form940());
    }
    // The result refers into f, so f must outlive it; do not pass a temporary and keep the
    // reference.
    const ScheduleARow& row(const Form940& f, const char* state) {
        for (const ScheduleARow& r : f.scheduleA)
            if (r.state == QLatin1String(state)) return r;
        // A state that is not found still needs something to refer to after the function returns,
        // hence the static row. The failure is recorded with the state's name, and the test
        // carries on.
        static ScheduleARow none;
        ADD_FAILURE() << state;
        return none;
    }
    // Holds the messages of the latest extract call; each call replaces them.
    std::vector<MessageText> notices;
};

TEST_F(Form940Test, YearEndRecordGivesPaymentsExemptAndExcessWages) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addEmployee(2, 1, "100000002", "NY", "N");  // FUTA-exempt, with stale FUTA wages on its record
    addEmployee(3, 1, "100000003", "NY");       // no Medicare wages: W-2 wages count
    addPay(1, QDate(2021, 6, 30), {{"YTD_MC", "10000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_FIT", "9000.00"}});
    addPay(2, QDate(2021, 6, 30), {{"YTD_MC", "10000.00"}, {"YTD_FUTA", "7000.00"}});
    addPay(3, QDate(2021, 6, 30), {{"YTD_FIT", "2500.00"}, {"YTD_FUTA", "2500.00"}});
    const Form940 f = extract();
    EXPECT_EQ(f.line3, money("22500.00"));
    EXPECT_EQ(f.line4, money("10000.00"));
    EXPECT_EQ(f.line5, money("3000.00"));  // the exempt employee adds nothing here
    EXPECT_EQ(f.line6, money("13000.00"));
    EXPECT_EQ(f.line7, money("9500.00"));
    EXPECT_EQ(f.line8, money("57.00"));
}

TEST_F(Form940Test, SubSAmountGoesToLinesThreeAndFour) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 3, 31), {{"YTD_MC", "5000.00"}, {"YTD_FUTA", "5000.00"}, {"YTD_FX1", "300.00"}});
    const Form940 f = extract();
    EXPECT_EQ(f.line3, money("5300.00"));
    EXPECT_EQ(f.line4, money("300.00"));
    EXPECT_EQ(f.line7, money("5000.00"));
}

TEST_F(Form940Test, WalkStopsAtTheYearEnd) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");  // ends on 12/31
    addEmployee(2, 1, "100000002", "NY");  // ends on the first record after it
    addPay(1, QDate(2021, 3, 15), {{"PP_FUTA", "1234.56"}, {"YTD_MC", "1234.56"}, {"YTD_FUTA", "1234.56"}});
    addPay(1, QDate(2021, 12, 31), {{"PP_FUTA", "100.00"}, {"YTD_MC", "1334.56"}, {"YTD_FUTA", "1334.56"}});
    addPay(1, QDate(2022, 1, 14), {{"PP_FUTA", "500.00"}, {"YTD_MC", "500.00"}, {"YTD_FUTA", "500.00"}});
    addPay(2, QDate(2021, 11, 30), {{"PP_FUTA", "200.00"}, {"YTD_MC", "200.00"}, {"YTD_FUTA", "200.00"}});
    // A late-entered record still marked with the year's QYR is past the walk's end.
    addPay(2, QDate(2022, 1, 7), {{"PP_FUTA", "50.00"}, {"YTD_MC", "250.00"}, {"YTD_FUTA", "250.00"}}, "2021");
    Form940 f = extract();
    EXPECT_EQ(f.line16[0], money("7.40"));  // 1234.56 x 0.006 = 7.40736, truncated
    EXPECT_EQ(f.line16[3], money("1.80"));  // 0.60 + 1.20
    // The quarters add up to 7.40 + 1.80. The 50.00 record of January 2022 adds nothing, although
    // its QYR says 2021.
    EXPECT_EQ(f.line17, money("9.20"));
    // Year-to-date wages come from each employee's last record inside the year: 1,334.56 for
    // employee 1 and 200.00 for employee 2. Taking the later record would give 250.00 for employee
    // 2.
    EXPECT_EQ(f.line3, money("1534.56"));

    f = extract("111111111", 1, "2022");
    EXPECT_EQ(f.line3, money("500.00"));
    EXPECT_EQ(f.line16[0], money("3.00"));
}

// Employers 1 and 2 share an EIN and are reported on one form, with their wages merged by state;
// employer 3 has another EIN and must leave no trace. The wage cap belongs to the employer, not to
// the state or the group.
TEST_F(Form940Test, EinGroupOpensOneSlotPerStateAndTicksLine1b) {
    addEmployer(1, "111111111", "NY", "R", "11800.00");
    addEmployer(2, "111111111", "NJ", "R", "0");
    addEmployer(3, "999999999", "CT");
    // SSN order alternates the states within employer 1.
    addEmployee(1, 1, "100000001", "NY");
    addEmployee(2, 1, "100000002", "NJ");
    addEmployee(3, 1, "100000003", "NY");
    addEmployee(4, 2, "100000004", "NJ");
    addEmployee(5, 3, "100000005", "CT");  // another EIN
    addPay(1, QDate(2021, 12, 1), {{"YTD_MC", "20000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "20000.00"}});
    addPay(2, QDate(2021, 12, 1), {{"YTD_MC", "5000.00"}, {"YTD_FUTA", "5000.00"}, {"YTD_SUI", "5000.00"}});
    addPay(3, QDate(2021, 12, 1), {{"YTD_MC", "3000.00"}, {"YTD_FUTA", "3000.00"}, {"YTD_SUI", "3000.00"}});
    addPay(4, QDate(2021, 12, 1), {{"YTD_MC", "40000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "40000.00"}});
    addPay(5, QDate(2021, 12, 1), {{"YTD_MC", "1000.00"}, {"YTD_FUTA", "1000.00"}});
    const Form940 f = extract();
    // Fatal, because the slot checks below mean nothing if the number of slots is wrong.
    ASSERT_EQ(f.slotsOpened(), 2);
    EXPECT_EQ(f.stateSlots[0].state, QStringLiteral("NY"));
    EXPECT_EQ(f.stateSlots[0].wages, money("14800.00"));  // 20,000 limited to employer 1's 11,800, + 3,000
    EXPECT_EQ(f.stateSlots[0].rate, *Rate::parse(QStringLiteral("0.054")));
    EXPECT_EQ(f.stateSlots[1].state, QStringLiteral("NJ"));
    EXPECT_EQ(f.stateSlots[1].wages, money("45000.00"));  // employer 2 has no limit
    EXPECT_TRUE(f.line1b);
    EXPECT_TRUE(f.line1a.isEmpty());
    // 20,000 + 5,000 + 3,000 + 40,000; the 1,000.00 under the other EIN is left out.
    EXPECT_EQ(f.line3, money("68000.00"));
    // Schedule A takes FUTA wages, 7,000 + 3,000, whereas the NY slot above holds state
    // unemployment wages of 14,800.00.
    EXPECT_EQ(row(f, "NY").wages, money("10000.00"));
    EXPECT_TRUE(row(f, "NJ").active);
    EXPECT_FALSE(row(f, "CT").active);
}

// The form has five state slots. A sixth state must not overwrite one of them; it is listed in
// statesWithoutSlot and named in a warning.
TEST_F(Form940Test, SixthStateIsWarnedAndOpensNoSlot) {
    addEmployer(1, "111111111", "NY");
    const char* states[] = {"NY", "NJ", "CT", "PA", "OH", "VT"};
    for (int i = 0; i < 6; ++i) {
        // The temporary byte array lives until the end of this full statement, so the pointer is
        // still valid while addEmployee inserts the row. The numbers rise with i, which makes VT
        // the last state in SSN order.
        addEmployee(i + 1, 1, QStringLiteral("10000000%1").arg(i + 1).toLatin1().constData(), states[i]);
        addPay(i + 1, QDate(2021, 5, 5), {{"YTD_MC", "100.00"}, {"YTD_FUTA", "100.00"}, {"YTD_SUI", "100.00"}});
    }
    const Form940 f = extract();
    EXPECT_EQ(f.slotsOpened(), 5);
    EXPECT_EQ(f.statesWithoutSlot, QStringList{QStringLiteral("VT")});
    // Stops the test here if there are no messages, since back() on an empty vector is undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_TRUE(notices.back().text.contains(QStringLiteral("VT")));
    EXPECT_EQ(notices.back().style, MsgStyle::Warning);
}

TEST_F(Form940Test, VirginIslandsCreditReduction) {
    addEmployer(1, "111111111", "VI");
    addEmployee(1, 1, "100000001", "VI");
    addPay(1, QDate(2021, 9, 1), {{"YTD_MC", "7000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "7000.00"}});
    const Form940 f = extract();
    EXPECT_TRUE(row(f, "VI").active);
    EXPECT_EQ(row(f, "VI").amount, money("231.00"));  // 7,000 x 0.033
    EXPECT_EQ(f.line11, money("231.00"));
    EXPECT_EQ(f.line12, money("273.00"));  // 42.00 + 231.00
}

// Pins the row order, since the page splits the table at kScheduleALeftRows: MT ends the left
// column and NC starts the right one. PR and VI come last, after the other states.
TEST(ScheduleA, RowsRatesAndColumns) {
    const auto rows = freshScheduleA();
    ASSERT_EQ(rows.size(), 53u);
    EXPECT_EQ(rows[0].state, QStringLiteral("AK"));
    EXPECT_EQ(rows[kScheduleALeftRows - 1].state, QStringLiteral("MT"));
    EXPECT_EQ(rows[kScheduleALeftRows].state, QStringLiteral("NC"));
    EXPECT_EQ(rows[51].state, QStringLiteral("PR"));
    EXPECT_EQ(rows[52].state, QStringLiteral("VI"));
    for (const ScheduleARow& r : rows) {
        EXPECT_FALSE(r.active);
        // A default Rate is expected for the other rows, so a reduction rate given to another
        // state shows up here, with the state named in the failure text.
        EXPECT_EQ(r.rate, r.state == QLatin1String("VI") ? *Rate::parse(QStringLiteral("0.033")) : Rate())
            << r.state.toStdString();
    }
}

// The note depends on how many employees with FUTA wages also have state unemployment wages: none,
// some or all. The same database is changed in steps and extracted again to reach the three cases.
TEST_F(Form940Test, Part3NotesFollowTheIndications) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 5, 5), {{"YTD_MC", "70000.00"}, {"YTD_FUTA", "7000.00"}});
    Form940 f = extract();
    EXPECT_EQ(f.part3Note(), Part3Note::AllExcluded);
    EXPECT_EQ(f.line9, money("378.00"));  // 7,000 x 0.054
    f.line10 = money("12.00");
    derive940(f);
    EXPECT_TRUE(f.line10.isZero());

    addEmployee(2, 1, "100000002", "NY");
    addPay(2, QDate(2021, 5, 5), {{"YTD_MC", "1000.00"}, {"YTD_FUTA", "1000.00"}, {"YTD_SUI", "1000.00"}});
    f = extract();
    EXPECT_EQ(f.part3Note(), Part3Note::SomeExcluded);
    EXPECT_TRUE(f.line9.isZero());
    EXPECT_EQ(part3NoteTexts(f.part3Note()).first,
              QStringLiteral("Note: Some taxable FUTA wages were excluded from state unemployment tax."));

    db->exec(QStringLiteral("UPDATE PR SET YTD_SUI = 70000000 WHERE EENO = 1"));
    EXPECT_EQ(extract().part3Note(), Part3Note::AllSubject);
}

TEST(Form940Lines, DerivedLinesTruncate) {
    Form940 f;
    f.employerState = QStringLiteral("NY");
    f.line3 = money("70000.00");
    f.employeesWithSui = 1;
    derive940(f);
    EXPECT_EQ(f.line8, money("420.00"));
    EXPECT_EQ(f.line14, money("420.00"));
    EXPECT_EQ(f.line1a, QStringLiteral("NY"));
    f.line3 = money("70001.99");  // x 0.006 = 420.01194
    f.line13 = money("500.00");
    derive940(f);
    EXPECT_EQ(f.line8, money("420.01"));
    EXPECT_TRUE(f.line14.isZero());
    EXPECT_EQ(f.line15, money("79.99"));
}

TEST(Form940Lines, LiabilityMismatchOnlyAboveFiveHundred) {
    Form940 f;
    f.employeesWithSui = 1;
    f.line9 = money("500.00");
    derive940(f);
    EXPECT_FALSE(liabilityMismatch(f));  // 500.00: Part 5 is not required
    f.line9 = money("500.01");
    derive940(f);
    EXPECT_TRUE(liabilityMismatch(f));
    // Putting the full 500.01 into one quarter makes the quarterly total equal the tax, which
    // removes the mismatch.
    f.line16[2] = money("500.01");
    derive940(f);
    EXPECT_FALSE(liabilityMismatch(f));
}

TEST(Form940Worksheet, Paths) {
    Form940 f;
    f.employeesWithSui = 1;
    f.line3 = money("70000.00");  // line 1 = 3,780.00
    f.worksheetLine2 = money("3000.00");
    f.worksheetLine5b = money("1000.00");
    derive940(f);
    Worksheet940 w = computeWorksheet(f);
    EXPECT_EQ(w.line1, money("3780.00"));
    EXPECT_EQ(w.line5a, money("780.00"));
    EXPECT_EQ(w.line5c, money("780.00"));
    EXPECT_EQ(w.line5d, money("702.00"));
    EXPECT_EQ(w.line6, money("3702.00"));
    EXPECT_EQ(w.line7, money("78.00"));
    applyWorksheet(f);
    EXPECT_EQ(f.line10, money("78.00"));
    EXPECT_EQ(f.line12, money("498.00"));

    // A slot at a reduced experience rate earns the difference; line 4 then covers line 1.
    f.stateSlots[0] = {QStringLiteral("NY"), *Rate::parse(QStringLiteral("0.01")), money("20000.00")};
    w = computeWorksheet(f);
    EXPECT_EQ(w.computationRate[0], *Rate::parse(QStringLiteral("0.044")));
    EXPECT_EQ(w.credit[0], money("880.00"));
    EXPECT_TRUE(w.line4CoversLine1);
    EXPECT_TRUE(w.line7.isZero() && w.line5a.isZero() && w.line5b.isZero());
    EXPECT_EQ(worksheetLine4Message().text,
              QStringLiteral("Line 4 is equal to or more than line 1. Leave line 10 of Form 940 blank/zero. Exit the "
                             "worksheet."));
    EXPECT_TRUE(worksheetLine4Message().caption.isEmpty());

    // Worksheet line 1 is rounded, not truncated: 10.10 x 0.054 = 0.5454.
    Form940 r;
    r.line3 = money("10.10");
    derive940(r);
    EXPECT_EQ(computeWorksheet(r).line1, money("0.55"));
}

TEST(Form940Lock, Packing) {
    struct Case {
        bool locked, line2;
        const char* stored;
    };
    for (const Case& c : {Case{true, false, "X"}, Case{true, true, "Z"}, Case{false, true, "Y"},
                          Case{false, false, " "}}) {
        EXPECT_EQ(packLocked(c.locked, c.line2), QString::fromLatin1(c.stored));
        // Both flags start at the opposite of the expected value, so unpackLocked passes only if
        // it writes both of them.
        bool locked = !c.locked, line2 = !c.line2;
        unpackLocked(QString::fromLatin1(c.stored), locked, line2);
        EXPECT_EQ(locked, c.locked) << c.stored;
        EXPECT_EQ(line2, c.line2) << c.stored;
    }
}

// Every field of the crosswalk set to something other than its default.
Form940 everyField() {
    // The amounts end in different cents, .01 to .17, so two columns swapped in saving or loading
    // cannot cancel out in the comparison.
    Form940 f;
    f.employer = 1;
    f.year = QStringLiteral("2021");
    f.employerState = QStringLiteral("NY");
    f.amended = f.successor = f.noPayments = f.finalReturn = true;
    f.line2 = true;
    f.line3 = money("90000.01");
    f.line4 = money("1000.02");
    // Neighbouring boxes differ, so a box stored one column too far is noticed.
    f.line4Boxes = {true, false, true, false, true};
    f.line5 = money("2000.03");
    f.line9 = money("9.04");
    f.line10 = money("10.05");
    f.line13 = money("1000.06");
    f.applyToNext = true;
    f.refund = true;
    f.line16 = {money("100.07"), money("200.08"), money("300.09"), money("400.10")};
    f.worksheetLine2 = money("222.11");
    f.stateSlots[0] = {QStringLiteral("NY"), *Rate::parse(QStringLiteral("0.032")), money("15000.12")};
    f.stateSlots[1] = {QStringLiteral("VI"), *Rate::parse(QStringLiteral("0.054")), money("7000.13")};
    f.worksheetLine5b = money("55.14");
    for (ScheduleARow& r : f.scheduleA) {
        if (r.state == QLatin1String("NY")) r.active = true, r.wages = money("12000.15");
        if (r.state == QLatin1String("VI")) r.active = true, r.wages = money("7000.16");
    }
    f.printVoucher = true;
    f.voucherAmount = money("123.17");
    f.parties.designee = {true, QStringLiteral("Dee Signee"), QStringLiteral("5557654321"), QStringLiteral("12345")};
    f.parties.signer = {true, QStringLiteral("Pat Owner"), QStringLiteral("Owner"), QDate(2022, 1, 20),
                        QStringLiteral("5551234567")};
    f.parties.preparer = {true,           QStringLiteral("Firm LLC"), QStringLiteral("Pre Parer"),
                          QStringLiteral("9 Elm St"), QStringLiteral("Albany"), QStringLiteral("NY"),
                          QStringLiteral("12207"), QDate(2022, 1, 21), QStringLiteral("5559998888"),
                          QStringLiteral("123456789"), QStringLiteral("P12345678"), true};
    f.locked = true;
    // Must come after the inputs are set: the round-trip test compares whole forms, and the
    // derived lines have to agree with those of a reloaded copy.
    derive940(f);
    return f;
}

// Compares the reloaded form both as an object and as JSON, then looks at raw columns, because a
// save and a load that share the same mistake would still agree with each other.
TEST_F(Form940Test, SavedCopyReloadsFieldForField) {
    addEmployer(1, "111111111", "NY");
    const Form940 f = everyField();
    saveForm940(*db, f);
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
    const auto back = loadForm940(*db, 1, QStringLiteral("2021"), QStringLiteral("NY"));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == f);
    EXPECT_EQ(form940Json(*back).toJson(), form940Json(f).toJson());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F940_LOCKED FROM F940")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F940P33B1A || F940P33B2A FROM F940")).toString(), QStringLiteral("YN"));

    // Saving again changes the row, never adds one.
    Form940 g = *back;
    g.locked = false;
    saveForm940(*db, g);
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
    unlockForm940(*db, 1, QStringLiteral("2021"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F940_LOCKED FROM F940")).toString(), QStringLiteral("Y"));
}

TEST_F(Form940Test, LoadTakesBoxesByFirstCharacterAndSetsSlotStateWages) {
    addEmployer(1, "111111111", "NY");
    Form940 f = everyField();
    saveForm940(*db, f);
    // Rows written by the earlier two-character convention still load.
    db->exec(QStringLiteral("UPDATE F940 SET F940P33B2A = 'Y ', F940P33B3A = 'N '"));
    const Form940 back = *loadForm940(*db, 1, QStringLiteral("2021"), QStringLiteral("NY"));
    // The saved form had these two boxes the other way round, so the results can come only from
    // the updated columns.
    EXPECT_TRUE(back.line4Boxes[1]);
    EXPECT_FALSE(back.line4Boxes[2]);
    const auto vi = std::find_if(back.scheduleA.begin(), back.scheduleA.end(),
                                 [](const ScheduleARow& r) { return r.state == QLatin1String("VI"); });
    EXPECT_TRUE(vi->active);
    EXPECT_EQ(vi->wages, money("7000.16"));  // set, not added to an earlier figure
    EXPECT_EQ(vi->amount, money("231.00"));
    EXPECT_EQ(back.line11, money("231.00"));
}

// Both employers of the EIN lack employees and two notices are expected, followed by a refusal in
// place of a form. The refusal must come before anything is saved, hence the empty F940 table.
TEST_F(Form940Test, NoEmployeesLeavesNoRow) {
    addEmployer(1, "111111111", "NY");
    addEmployer(2, "111111111", "NJ");
    const Opened940 o = openForm940(*db, values, 1, QStringLiteral("2021"), true);
    ASSERT_TRUE(o.refusal.has_value());
    EXPECT_EQ(o.refusal->text, QStringLiteral("No employees found!"));
    EXPECT_EQ(o.refusal->caption, QStringLiteral("print Federal Form 940"));
    ASSERT_EQ(o.notices.size(), 2u);
    EXPECT_EQ(o.notices[0].text, QStringLiteral("No employees found for this employer."));
    EXPECT_EQ(o.notices[0].caption, QStringLiteral("Payroll Processing ..."));
    EXPECT_EQ(count(QStringLiteral("F940")), 0);
}

TEST_F(Form940Test, OpeningCreatesThenLoadsTheCopy) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 5, 5), {{"YTD_MC", "8000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "8000.00"}});
    // Set before the first opening, because a new copy takes the designee from the program values;
    // the signer comes from the employer row.
    values.designeeName = QStringLiteral("Dee");
    Opened940 o = openForm940(*db, values, 1, QStringLiteral("2021"), true);
    ASSERT_TRUE(o.form.has_value());
    EXPECT_EQ(o.status, QStringLiteral("New copy"));
    EXPECT_EQ(o.form->parties.designee.name, QStringLiteral("Dee"));
    EXPECT_EQ(o.form->parties.signer.name, QStringLiteral("Pat Owner"));
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
    const Form940 first = *o.form;
    // The second call finds the saved row and loads it, so the status changes while the content
    // must match the first copy exactly.
    o = openForm940(*db, values, 1, QStringLiteral("2021"), true);
    EXPECT_EQ(o.status, QStringLiteral("Working copy"));
    EXPECT_EQ(form940Json(*o.form).toJson(), form940Json(first).toJson());

    // With the last argument false, a missing copy is reported and not created. The 2021 row is
    // still in the table, which is why the text says the file is not empty and the count stays at
    // 1.
    o = openForm940(*db, values, 1, QStringLiteral("2022"), false);
    ASSERT_FALSE(o.notices.empty());
    EXPECT_EQ(o.notices[0].text, QStringLiteral("A 940 record for this employer/year was NOT found (file NOT empty)"));
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
}

}  // namespace
