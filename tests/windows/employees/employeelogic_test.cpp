/*
 * Tests the employee rules below the windows: field checks, stepping, box 14 conflicts, defaults
 * for a new employee, and the database routines that add employees and delete, list or validate
 * pay records. The fixture gives each test a database with employer 1 and one employee. Pay
 * records are entered through payroll::enterPayRecord, because each stores running totals that
 * depend on the earlier ones. The tests then change one record and check what became of the
 * others.
 */
#include "windows/employees/employeerecord.h"
#include "windows/employees/newemployee.h"

#include "../payroll/fixture.h"
#include "payroll/payrecords.h"

#include <gtest/gtest.h>

#include <deque>

namespace ovaft::employees {
namespace {

using testing::Boxes;
using testing::EmployeeSpec;
using testing::TestDatabase;
using testing::dollars;

// Sets only the wages; how much of them counts for each tax is left to enterPayRecord.
payroll::PayEntry wages(const char* w) {
    payroll::PayEntry e;
    e.taxableWages = dollars(w);
    return e;
}

class EmployeeLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        tdb.addEmployer(1);
        tdb.addEmployee(EmployeeSpec{});
    }
    // Adds a record for employee 1 over a connection of its own. The tests enter their records
    // oldest first, so the running totals build up from one to the next.
    void enter(const QDate& d, const char* w) {
        auto db = tdb.open();
        payroll::enterPayRecord(db, 1, d, wages(w), payroll::TaxSwitches{});
    }
    TestDatabase tdb;
};

TEST_F(EmployeeLogicTest, DeletingAPayRecordRetotalsLaterOnesAndDropsItsDeductions) {
    enter(QDate(2021, 12, 17), "100000.00");
    enter(QDate(2021, 12, 24), "40000.00");
    enter(QDate(2022, 1, 7), "2000.00");
    // With 2,000.00 already paid in 2022, the 147,000.00 base leaves room for only 145,000.00 of
    // this record. Once January 7 is gone the full 146,000.00 fits, so the check below fails if
    // the limit is not worked out again.
    enter(QDate(2022, 1, 14), "146000.00");
    {
        auto db = tdb.open();
        // Two dates get a deduction row each, to show that a deletion takes only the rows of its
        // own date.
        for (const char* d : {"2021-12-24", "2021-12-17"}) {
            db.exec(QStringLiteral("INSERT INTO PRDED (PDEENO, PDDATE, PDID, PDAMT) VALUES (1, ?, 'A', 100)"),
                    {QString::fromLatin1(d)});
        }
    }
    auto db = tdb.open();
    // Deleting the early January record: the next one is limited against the
    // 2022 base (147,000.00) from the first record of the year.
    EXPECT_EQ(deleteEmployeePayRecord(db, 1, QDate(2022, 1, 7)), 1);
    auto jan14 = payroll::findPayRecord(db, 1, QDate(2022, 1, 14));
    EXPECT_EQ(jan14->pp.ss, dollars("146000.00"));
    EXPECT_EQ(jan14->ytd.ss, dollars("146000.00"));
    // The December wages are not in here, since the yearly total starts again in January.
    EXPECT_EQ(jan14->ytd.fit, dollars("146000.00"));

    // Deleting the oldest re-totals the rest from zero; its deduction rows go with it.
    deleteEmployeePayRecord(db, 1, QDate(2021, 12, 17));
    auto dec24 = payroll::findPayRecord(db, 1, QDate(2021, 12, 24));
    // The quarter and the year both lose the 100,000.00 and fall back to this record's own wages.
    EXPECT_EQ(dec24->qtd.fit, dollars("40000.00"));
    EXPECT_EQ(dec24->ytd.ss, dollars("40000.00"));
    // The row for December 24 is left.
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM PRDED")), 1);
    // Deleting a date that has no record throws rather than passing silently.
    EXPECT_THROW(deleteEmployeePayRecord(db, 1, QDate(2021, 12, 17)), payroll::PayrollError);
}

TEST_F(EmployeeLogicTest, PayRecordOrderAndList) {
    enter(QDate(2021, 1, 8), "1.00");
    enter(QDate(2021, 1, 15), "1.00");
    auto db = tdb.open();
    // Neither of the two known orders. Reading it falls back to "N" and also writes that to the
    // table, so payRecordOrder can change the database.
    db.exec(QStringLiteral("UPDATE NextID SET Prseq = 'Z'"));
    EXPECT_EQ(payRecordOrder(db), QStringLiteral("N"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Prseq FROM NextID")).toString(), QStringLiteral("N"));
    // "N" lists the newest date first and "O" the oldest.
    EXPECT_EQ(payRecordDates(db, 1, QStringLiteral("N")).front(), QDate(2021, 1, 15));
    setPayRecordOrder(db, QStringLiteral("O"));
    EXPECT_EQ(payRecordOrder(db), QStringLiteral("O"));
    EXPECT_EQ(payRecordDates(db, 1, QStringLiteral("O")).front(), QDate(2021, 1, 8));
}

TEST_F(EmployeeLogicTest, ValidationYesThenCancelKeepsFirstCorrectionAndRebuildsTotals) {
    enter(QDate(2021, 1, 8), "500.00");
    enter(QDate(2021, 1, 15), "700.00");
    auto db = tdb.open();
    std::array<bool, kTaxCount> subject;
    subject.fill(true);
    // The array is indexed by tax, and this switch makes both records disagree with the employee.
    subject[2] = false;  // not subject to social security
    Boxes boxes;
    // Yes corrects the record of January 8, then Cancel stops at the one of January 15.
    boxes.answers = {MsgResult::Yes, MsgResult::Cancel};
    const auto out = validatePayRecords(db, 1, subject, boxes.asker());
    // Cancelling does not take back what was already corrected, so all three flags are set
    // together.
    EXPECT_TRUE(out.found && out.corrected && out.cancelled);
    // Two questions and one closing message; the closing message uses up no answer.
    ASSERT_EQ(boxes.shown.size(), 3u);
    // The amount is padded on the left, so the run of blanks before 500.00 is part of the expected
    // text.
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral(" The pay record dated 01/08/21 contains       500.00 in the taxable wages field for Social "
                             "Security. This employee is NOT subject to this tax. Do you want to reset this pay record "
                             "so that the pay period wages for this tax is set to zero?  NOTE: If you reply 'YES' the "
                             "update will be made. IT CAN NOT BE UNDONE!"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::YesNoCancel | MsgStyle::Question);
    EXPECT_TRUE(boxes.shown[2].text.startsWith(QStringLiteral(" Pay record validation was cancelled and is NOT complete.")));
    const auto first = payroll::findPayRecord(db, 1, QDate(2021, 1, 8));
    const auto second = payroll::findPayRecord(db, 1, QDate(2021, 1, 15));
    EXPECT_EQ(first->pp.ss, Money());
    EXPECT_EQ(second->pp.ss, dollars("700.00"));
    // The totals are rebuilt in spite of the cancel: social security is 0.00 plus 700.00, while
    // federal income tax keeps 500.00 plus 700.00.
    EXPECT_EQ(second->ytd.ss, dollars("700.00"));
    EXPECT_EQ(second->ytd.fit, dollars("1200.00"));

    Boxes none;
    // Only January 15 still disagrees, so a single answer is enough for this run.
    none.answers = {MsgResult::No};
    validatePayRecords(db, 1, subject, none.asker());
    EXPECT_EQ(none.shown.back().text, QStringLiteral(" Pay record validation is complete. Discrepancies were found, but "
                                                     "no updates were made. To see the discrepancies again, re-run this "
                                                     "validation. "));
}

// The checks report in two ways. Some return just a refusal, which is empty when the input is
// fine; those that also convert the input return a value and a refusal together.
TEST_F(EmployeeLogicTest, FieldChecksAndBox14) {
    EXPECT_EQ(checkLastName(QStringLiteral("  ")), Msg::NameBlank);
    EXPECT_EQ(checkSsn(QStringLiteral("12345678")), Msg::SsnDigits);
    EXPECT_FALSE(checkSsn(QStringLiteral("123456789")));
    // All zeros count as no ZIP code and become empty text, whereas four digits are refused.
    EXPECT_EQ(checkZip(QStringLiteral("00000")).value, QString());
    EXPECT_EQ(checkZip(QStringLiteral("7870")).refusal, Msg::ZipDigits);
    EXPECT_EQ(checkZip4(QStringLiteral("0000")).value, QString());
    EXPECT_EQ(checkStateCode(QStringLiteral("XX")), Msg::StateCodeNotValid);
    EXPECT_FALSE(checkStateCode(QStringLiteral("tx")));
    EXPECT_TRUE(streetExceedsW2(QStringLiteral("1234 Long Boulevard Name Drive")));
    // Blanks at the end do not count: 11 characters padded to 40 still fit, while the 30 of the
    // street above do not.
    EXPECT_FALSE(streetExceedsW2(QStringLiteral("12 Short St").leftJustified(40)));
    // A zero date means none was given. Hire then becomes a very early date and separation a very
    // late one, so a hire date still precedes a separation date when both are left open.
    EXPECT_EQ(hireDateOf(QStringLiteral("00/00/00")).date, QDate(1940, 1, 1));
    EXPECT_EQ(separationDateOf(QStringLiteral("00/00/00")).date, QDate(2039, 12, 31));
    EXPECT_EQ(separationDateOf(QStringLiteral("13/40/21")).refusal, Msg::SeparationDateNotValid);

    W2Choices c;
    c.sdi = 1;
    c.sui = 1;
    // The first argument is the list being set, and the refusal names the other list that already
    // holds the line.
    auto r = box14Refusal(W2List::Sui, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("Reselect - Box14A-1 is already in use by SDI"));
    c = {};
    // The lists number their entries differently: entry 8 for deferred compensation is the same
    // box line as entry 2 of the Other list.
    c.deferredComp = 8;
    c.other = 2;
    EXPECT_EQ(box14Refusal(W2List::Other, c)->text, QStringLiteral("Reselect - Box14A-2 is already in use by Deferred Comp"));
    c.sdi = 3;  // no such line for SDI: never a conflict
    c.other = 3;
    EXPECT_FALSE(box14Refusal(W2List::Other, c));
}

TEST_F(EmployeeLogicTest, EmployeeSteps) {
    const std::vector<int> list = {4, 7, 9};
    // The last argument is the direction, true for forward. Stepping past either end gives a
    // refusal instead of wrapping round.
    EXPECT_EQ(stepEmployee(list, 7, true).employee, 9);
    EXPECT_EQ(stepEmployee(list, 9, true).refusal, Msg::EndOfEmployees);
    EXPECT_EQ(stepEmployee(list, 4, false).refusal, Msg::FirstEmployee);
    // Number 5 is not in the list, which is answered as the end of the list even when stepping
    // back.
    EXPECT_EQ(stepEmployee(list, 5, false).refusal, Msg::EndOfEmployees);
}

// Employer values as a new employee receives them, all of them text, with "1" and "0" for switches
// and rates without a leading zero. Some taxes are remitted but not withheld, and the Other tax
// has a name though it is not remitted, so the test below can tell these settings apart.
EmployeeAddValues handed() {
    EmployeeAddValues v;
    v.employerName = QStringLiteral("Acme Tools");
    v.idt = QStringLiteral("1");
    v.tid = QStringLiteral("123456789");
    v.tpyr = QStringLiteral("R");
    v.taxingState = QStringLiteral("NJ");
    v.stateTaxId = QStringLiteral("NJ-1");
    v.employerKey = QStringLiteral("0001");
    for (auto* f : {&v.remitsFuta, &v.remitsFit, &v.remitsSst, &v.remitsMed, &v.remitsSit, &v.remitsSui})
        *f = QStringLiteral("1");
    for (auto* f : {&v.remitsSdi, &v.remitsOther, &v.remitsLocal1, &v.remitsLocal2}) *f = QStringLiteral("0");
    v.futaRate = QStringLiteral(".006");
    v.futaBase = QStringLiteral("7000.00");
    v.fitWithheld = QStringLiteral("0");
    v.sstWithheld = QStringLiteral("1");
    v.sstRate = QStringLiteral(".062");
    v.sstBase = QStringLiteral("142800.00");
    v.medWithheld = QStringLiteral("0");
    v.medRate = QStringLiteral(".0145");
    v.suiWithheld = QStringLiteral("1");
    v.suiRate = QStringLiteral(".003825");
    v.suiBase = QStringLiteral("36200.00");
    v.otherName = QStringLiteral("NJFLI");
    return v;
}

TEST_F(EmployeeLogicTest, NewEmployeeStartsFromTheEmployersDefaults) {
    const NewEmployeeStart s = newEmployeeStart(handed());
    EXPECT_TRUE(s.askGender);
    const auto& fut = s.taxes[0];
    EXPECT_TRUE(fut.subject);
    // The rate is rewritten with its leading zero but not padded to a fixed number of places.
    EXPECT_EQ(fut.rate, QStringLiteral("0.006"));
    EXPECT_TRUE(s.taxes[1].subject);
    EXPECT_FALSE(s.taxes[1].withheld);  // the employer's default for federal income tax
    EXPECT_TRUE(s.taxes[2].withheld);
    EXPECT_FALSE(s.taxes[3].withheld);  // nor Medicare
    EXPECT_EQ(s.taxes[6].rate, QStringLiteral("0.003825"));
    // The text must parse back to exactly the same rate, so no digit of .003825 may be lost on the
    // way.
    EXPECT_EQ(*handedRate(s.taxes[6].rate), *Rate::parse(QStringLiteral("0.003825")));
    // A tax the employer does not remit cannot be chosen, is switched off and gets a zero rate.
    EXPECT_FALSE(s.taxes[5].allowed);
    EXPECT_FALSE(s.taxes[5].subject);
    EXPECT_EQ(s.taxes[5].rate, QStringLiteral("0"));
    EXPECT_EQ(s.taxes[7].name, QStringLiteral("NJFLI"));  // kept though not remitted
}

TEST_F(EmployeeLogicTest, AddingAnEmployee) {
    auto db = tdb.open();
    db.exec(QStringLiteral("UPDATE NextID SET NextENo = 1"));  // the fixture's employee took number 1
    const int before = 1;
    NewEmployeeRow row;
    row.lastName = QStringLiteral("Baker");
    row.firstName = QStringLiteral("Bea");
    row.ssn = QStringLiteral("987654321");
    row.general.set(QStringLiteral("ST_STATE"), QStringLiteral("NJ")).set(QStringLiteral("HSE_EMP"), QStringLiteral("N"));
    // These two contradict each other on purpose; the stored row must settle it in favour of not
    // subject.
    row.federal.set(QStringLiteral("SST_FLG"), QStringLiteral("N")).set(QStringLiteral("SST_WHFLG"), QStringLiteral("Y"));
    row.stateLocal.set(QStringLiteral("SUI_PCT"), *Rate::parse(QStringLiteral("0.003825")));
    const int eeno = addEmployee(db, handed(), row);
    // The counter holds the last number given, so 1 in the table leads to 2.
    EXPECT_EQ(eeno, before + 1);
    const auto ee = db.selectOne(QStringLiteral("SELECT * FROM EE WHERE EENO = ?"), {eeno}, QStringLiteral("EE"));
    ASSERT_TRUE(ee);
    EXPECT_EQ(ee->integer(QStringLiteral("ERNO")), 1);
    EXPECT_EQ(ee->text(QStringLiteral("LN")), QStringLiteral("Baker"));
    EXPECT_EQ(ee->text(QStringLiteral("SST_WHFLG")), QStringLiteral("N"));  // withheld implies subject
    EXPECT_EQ(ee->rate(QStringLiteral("SUI_PCT")), *Rate::parse(QStringLiteral("0.003825")));
    EXPECT_TRUE(ssnExists(db, 1, QStringLiteral("987654321")));
    // The search is limited to one employer: the same number under employer 2 is not found.
    EXPECT_FALSE(ssnExists(db, 2, QStringLiteral("987654321")));

    // A counter that lags behind the numbers in use passes over them: the
    // new row never shares a number (and so its writes) with another employee.
    db.exec(QStringLiteral("UPDATE NextID SET NextENo = 0"));
    db.exec(QStringLiteral("INSERT INTO PR (EENO, PDATE) VALUES (3, '2021-01-08')"));  // left over
    NewEmployeeRow other;
    other.lastName = QStringLiteral("Clark");
    other.ssn = QStringLiteral("555443333");
    // Numbers 1 and 2 belong to employees and 3 occurs only in the leftover pay record, so the
    // first number free everywhere is 4.
    EXPECT_EQ(addEmployee(db, handed(), other), 4);
    // The counter catches up with the number actually given, not merely one step further.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NextENo FROM NextID")).toInt(), 4);
    EXPECT_EQ(tdb.count(QStringLiteral("SELECT count(*) FROM EE WHERE EENO = 1")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT LN FROM EE WHERE EENO = 2")).toString().trimmed(), QStringLiteral("Baker"));
}

}  // namespace
}  // namespace ovaft::employees
