/*
 * Exercises the Form 944 code from payroll extraction through derived lines, opening, locking and
 * saving. Most tests fill a database with employers and pay records and read the form back, while
 * the line arithmetic works on a bare Form944 passed to derive944. The form is kept in the F941
 * and F941B tables, which the quarterly 941 and its Schedule B use too, so some tests read raw
 * columns. Amounts in those columns are ten-thousandths: 100.00 is stored as 1000000.
 */
#include "returns/federal/form944.h"

#include "annualfixture.h"

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;
using ovaft::testing::money;

namespace {

const QDate kYearEnd(2021, 12, 31);

class Form944Test : public ovaft::testing::AnnualFixture {};

TEST_F(Form944Test, ExtractionFromYearToDateTotals) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addEmployee(2, 1, "100000002", "NY", "Y", "Y", "H");  // another type: left out
    addPay(1, QDate(2021, 3, 5), {{"PP_FITWH", "10.00"}, {"PP_SSWH", "5.00"}});
    addPay(1, QDate(2021, 3, 19), {{"PP_FITWH", "20.00"}});
    addPay(1, QDate(2021, 12, 31),
           {{"PP_FITWH", "1.00"}, {"YTD_FIT", "215000.00"}, {"YTD_FX1", "900.00"}, {"YTD_FITWH", "40000.00"},
            {"YTD_SS", "142800.00"}, {"YTD_TIPS", "800.00"}, {"YTD_MC", "210000.00"}});
    // Falls after the year end, so neither its 99.00 nor its year-to-date totals may reach the
    // form.
    addPay(1, QDate(2022, 1, 7), {{"PP_FITWH", "99.00"}, {"YTD_FIT", "1.00"}});
    addPay(2, QDate(2021, 6, 1), {{"PP_FITWH", "500.00"}, {"YTD_FIT", "5000.00"}});
    const Extraction944 x = extractForm944(*db, 1, kYearEnd, QStringLiteral("R"));
    ASSERT_TRUE(x.form.has_value());
    const Form944& f = *x.form;
    EXPECT_EQ(f.months[2], money("40.00"));  // both March records: 10 + 2 x 5 + 20
    EXPECT_EQ(f.months[11], money("1.00"));
    EXPECT_EQ(f.line1, money("215000.00"));  // no Sub-S amount
    EXPECT_EQ(f.line2, money("40000.00"));
    // Tips come out of the social security total: 142800.00 - 800.00. Line4d1 keeps only the
    // Medicare wages above 200000.00, and line4d2 is 0.9% of those 10000.00; line4c2 is 2.9% of
    // the whole 210000.00.
    EXPECT_EQ(f.line4a1, money("142000.00"));
    EXPECT_EQ(f.line4b1, money("800.00"));
    EXPECT_EQ(f.line4d1, money("10000.00"));
    EXPECT_EQ(f.line4d2, money("90.00"));
    EXPECT_EQ(f.line4c2, money("6090.00"));
}

TEST(Form944Lines, RoundingBoxesAndMismatch) {
    Form944 f;
    f.line4a1 = money("100.04");  // x 0.124 = 12.40496 -> 12.40; 100.05 -> 12.4062 -> 12.41
    derive944(f);
    EXPECT_EQ(f.line4a2, money("12.40"));
    f.line4c1 = money("100.50");  // x 0.029 = 2.9145 -> 2.91
    f.line4b1 = money("0.25");    // x 0.124 = 0.031 -> 0.03
    // Keeps the total under 2500.00: the taxes are 12.40 + 0.03 + 2.91 = 15.34, and 2382.66 +
    // 15.34 = 2398.00. That ticks line13a, and the whole amount goes on the voucher.
    f.line2 = money("2382.66");
    derive944(f);
    EXPECT_EQ(f.line4e, money("15.34"));
    EXPECT_EQ(f.line9, money("2398.00"));
    EXPECT_TRUE(f.line13a);
    EXPECT_FALSE(f.line13b);
    EXPECT_FALSE(monthsMismatch(f));  // small employer: the months are not compared
    EXPECT_EQ(f.voucherAmount, money("2398.00"));
    // Works on a copy, because line3 makes derive944 clear wage lines that the later steps still
    // need in f.
    Form944 none = f;
    none.line3 = true;
    derive944(none);
    EXPECT_TRUE(none.line4a1.isZero() && none.line4c1.isZero() && none.line4e.isZero());
    EXPECT_EQ(none.line5, none.line2);

    // The total becomes 3000.00 + 15.34 = 3015.34, so the months are now compared, and their sum
    // of 100.00 does not match.
    f.line2 = money("3000.00");
    f.months[0] = money("100.00");
    derive944(f);
    EXPECT_TRUE(f.line13b);
    EXPECT_TRUE(monthsMismatch(f));
    EXPECT_EQ(monthsMismatchPrintMessage().text, QStringLiteral("ERROR! Total liability for year in Part 2 does not match line 9!"));
    // Deposits above the total give an overpayment, 5000.00 - 3015.34 = 1984.66, with nothing left
    // to pay by voucher.
    f.line10a = money("5000.00");
    f.applyToNext = true;
    derive944(f);
    EXPECT_TRUE(f.line11.isZero());
    EXPECT_EQ(f.line12, f.line10a - f.line9);
    EXPECT_TRUE(f.voucherAmount.isZero());
    EXPECT_TRUE(f.applyToNext);
}

TEST_F(Form944Test, TypeRefusalsAndNoEmployeesLeaveNoRows) {
    // All three have the same EIN, so the first two refusals come from the employer type. Type R
    // passes that test and fails only for want of employees.
    addEmployer(1, "111111111", "NY", "A");
    addEmployer(2, "111111111", "NY", "H");
    addEmployer(3, "111111111", "NY", "R");
    EXPECT_EQ(openForm944(*db, values, 1, kYearEnd, true).refusal->text,
              QStringLiteral(" Cancelled. Form 944 cannot be used. Type of Employer is Agricultural"));
    EXPECT_EQ(openForm944(*db, values, 2, kYearEnd, true).refusal->text,
              QStringLiteral(" Cancelled. Form 944 cannot be used. Type of Employer is Household"));
    const Opened944 o = openForm944(*db, values, 3, kYearEnd, true);
    EXPECT_EQ(o.refusal->text, QStringLiteral("No employees found!"));
    EXPECT_EQ(o.refusal->caption, QStringLiteral("print Federal Form 944"));
    EXPECT_EQ(count(QStringLiteral("F941")) + count(QStringLiteral("F941B")), 0);
}

// Builds a filled form for the save and reload test. The amounts are entered with different cents,
// so a value read back from the wrong column shows up in the comparison.
Form944 everyField() {
    Form944 f;
    f.employer = 1;
    f.yearEnd = kYearEnd;
    f.year = QStringLiteral("2021");
    f.line1 = money("50000.01");
    f.line2 = money("5000.02");
    f.line3 = true;
    f.line4a1 = money("40000.03");
    f.line4b1 = money("100.04");
    f.line4c1 = money("40100.05");
    f.line4d1 = money("6.06");
    f.line6 = money("-0.07");
    f.line8a = money("1.08");
    f.line8b = money("2.09");
    f.line8e = money("3.10");
    f.line8f = money("4.11");
    f.line10a = money("99999.12");
    f.line10f = money("5.13");
    f.applyToNext = true;
    f.depositState = QStringLiteral("NY");
    for (int m = 0; m < 12; ++m) f.months[static_cast<size_t>(m)] = Money::fromCents(20000 + m);
    f.businessClosed = true;
    f.finalWageDate = QDate(2021, 11, 30);
    f.parties.designee = {true, QStringLiteral("Dee"), QStringLiteral("5557654321"), QStringLiteral("11111")};
    f.parties.signer = {true, QStringLiteral("Pat"), QStringLiteral("Owner"), QDate(2022, 1, 3),
                        QStringLiteral("5551234567")};
    f.parties.preparer = {true,           QStringLiteral("Firm"), QStringLiteral("Pre Parer"),
                          QStringLiteral("9 Elm"), QStringLiteral("Albany"), QStringLiteral("NY"),
                          QStringLiteral("12207"), QDate(2022, 1, 4), QStringLiteral("5559998888"),
                          QStringLiteral("987654321"), QStringLiteral("123456789"), true};
    f.printVoucher = true;
    // Runs last so that the computed lines agree with the inputs before the form is saved. With
    // line3 set it also zeroes line4a1 and line4c1.
    derive944(f);
    return f;
}

TEST_F(Form944Test, SavedCopyReloadsFieldForFieldAndLockedRowsStayAsTheyAre) {
    addEmployer(1, "111111111", "NY");
    Form944 f = everyField();
    ASSERT_TRUE(saveForm944(*db, f));
    auto back = loadForm944(*db, 1, kYearEnd);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == f);
    EXPECT_EQ(form944Json(*back).toJson(), form944Json(f).toJson());
    // The twelfth month sits in the cell Schedule B uses for day 12 of its first month: 200.11 x
    // 10000 = 2001100.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT M112 FROM F941B")).toLongLong(), 2001100);

    // Locking is an ordinary save over an unlocked row. From then on the lock in the stored row
    // decides, not the flag in the form passed in: changed has locked set to false and is refused
    // until unlockForm944 has run.
    f.locked = true;
    ASSERT_TRUE(saveForm944(*db, f));
    Form944 changed = f;
    changed.line1 = money("1.00");
    changed.locked = false;
    EXPECT_FALSE(saveForm944(*db, changed));
    EXPECT_EQ(loadForm944(*db, 1, kYearEnd)->line1, f.line1);
    unlockForm944(*db, 1, kYearEnd);
    EXPECT_TRUE(saveForm944(*db, changed));
    EXPECT_EQ(count(QStringLiteral("F941")), 1);
    EXPECT_EQ(count(QStringLiteral("F941B")), 1);
}

TEST_F(Form944Test, OpensOverAFourthQuarter941AndWarnsBeforeWritingIt) {
    addEmployer(1, "111111111", "NY");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 5, 5), {{"YTD_FIT", "1000.00"}});
    EXPECT_FALSE(sharedRowWarning944(*db, 1, kYearEnd).has_value());

    // The fourth-quarter 941 and Schedule B of the same employer.
    db->exec(QStringLiteral("INSERT INTO F941 (F941_ERNO, F941_RUNDATE, F941_LINE2) VALUES (1, '2021-09-30', 1)"));
    db->exec(QStringLiteral("INSERT INTO F941 (F941_ERNO, F941_RUNDATE, F941_LINE2, F941_LINE3) "
                            "VALUES (1, '2021-12-31', 123450000, 22220000)"));
    db->exec(QStringLiteral("INSERT INTO F941B (ERNO, RUNDATE, M101, M215) VALUES (1, '2021-12-31', 1000000, 50000)"));
    // An existing year-end row is loaded as it stands, with line1 taken from F941_LINE2. A fresh
    // extraction would have given 1000.00 from the pay record instead of 12345.00.
    const Opened944 o = openForm944(*db, values, 1, kYearEnd, true);
    ASSERT_TRUE(o.form.has_value());
    EXPECT_EQ(o.status, QStringLiteral("Working copy"));
    EXPECT_EQ(o.form->line1, money("12345.00"));
    EXPECT_EQ(o.form->months[0], money("100.00"));
    const auto warning = sharedRowWarning944(*db, 1, kYearEnd);
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->caption, QStringLiteral("Process Federal Form 944"));

    // A Schedule B amount alone outside the twelve months warns as well.
    db->exec(QStringLiteral("DELETE FROM F941 WHERE F941_RUNDATE = '2021-09-30'"));
    EXPECT_TRUE(sharedRowWarning944(*db, 1, kYearEnd).has_value());
    db->exec(QStringLiteral("UPDATE F941B SET M215 = 0"));
    // The year-end rows are still there, but without another quarter's row or an amount outside
    // M101 to M112 they raise no warning.
    EXPECT_FALSE(sharedRowWarning944(*db, 1, kYearEnd).has_value());
}

}  // namespace
