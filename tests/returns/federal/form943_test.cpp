/*
 * Tests Form 943, the annual return for agricultural employers, from payroll records to saved
 * copy. The opening tests insert employers, employees and pay records and then open the 2021
 * return, which gives either a refusal or a form with its lines derived and a row in F943. The
 * plain tests set fields by hand and call derive943 or the address builder without a database. The
 * round trip derives the form before saving it, so that its computed lines match its inputs when
 * the loaded copy is compared.
 */
#include "returns/federal/form943.h"

#include "annualfixture.h"

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;
using ovaft::testing::money;

namespace {

class Form943Test : public ovaft::testing::AnnualFixture {
protected:
    // A refusal fails the test with its own text, and the test then goes on with a blank form, so
    // an empty optional is not dereferenced.
    Form943 open(int employer = 1) {
        const Opened943 o = openForm943(*db, values, employer, QStringLiteral("2021"), true);
        EXPECT_TRUE(o.form.has_value()) << (o.refusal ? o.refusal->text.toStdString() : std::string());
        return o.form.value_or(Form943());
    }
};

TEST_F(Form943Test, OnlyAgriculturalEmployersAndNoRowForTheOthers) {
    struct Case {
        const char* type;
        const char* text;
    };
    int rno = 0;
    for (const Case& c : {Case{"R", " Cancelled. Form 943 cannot be used. Type of Employer is Regular. "},
                          Case{"H", " Cancelled. Form 943 cannot be used. Type of Employer is Household."},
                          Case{"", " Cancelled. Form 943 cannot be used. Type of Employer is  "}}) {
        addEmployer(++rno, "111111111", "NY", c.type);
        // Employee and pay are added under the employer's own type, so that the refusal comes from
        // the type and not from an empty payroll.
        addEmployee(rno, rno, "100000001", "NY", "Y", "Y", c.type);
        addPay(rno, QDate(2021, 5, 5), {{"YTD_MC", "100.00"}});
        const Opened943 o = openForm943(*db, values, rno, QStringLiteral("2021"), true);
        ASSERT_TRUE(o.refusal.has_value());
        EXPECT_EQ(o.refusal->text, QString::fromLatin1(c.text));
        EXPECT_EQ(o.refusal->caption, QStringLiteral("Print Federal Form 943"));
    }
    addEmployer(9, "111111111", "NY", "A");  // agricultural, but nobody on the payroll
    const Opened943 o = openForm943(*db, values, 9, QStringLiteral("2021"), true);
    ASSERT_TRUE(o.refusal.has_value());
    EXPECT_EQ(o.refusal->text, QStringLiteral("No employees found!"));
    // Every open above asked for storing, so a refusal must leave the table untouched.
    EXPECT_EQ(count(QStringLiteral("F943")), 0);
}

TEST_F(Form943Test, ExtractionMonthsLineOneAndYearEnd) {
    addEmployer(1, "111111111", "CA", "A");
    addEmployee(1, 1, "100000001", "CA", "Y", "Y", "A");  // first March record on the 12th: counted
    addEmployee(2, 1, "100000002", "CA", "Y", "Y", "A");  // 03/11 then 03/26: not counted
    addEmployee(3, 1, "100000003", "CA", "Y", "Y", "R");  // not an agricultural employee
    addPay(1, QDate(2021, 3, 12), {{"PP_FITWH", "10.00"}});
    // The year-to-date columns count from an employee's latest record, while the pay-period
    // columns are added into the month of each record.
    addPay(1, QDate(2021, 7, 9),
           {{"PP_FITWH", "50.00"}, {"PP_SSWH", "31.00"}, {"PP_MCWH", "7.25"}, {"PP_MC", "500.00"},
            {"YTD_SS", "142800.00"}, {"YTD_MC", "210000.00"}, {"YTD_FITWH", "30000.00"}});
    addPay(2, QDate(2021, 3, 11), {{"PP_FITWH", "1.00"}});
    addPay(2, QDate(2021, 3, 26), {{"PP_FITWH", "2.00"}, {"YTD_SS", "1000.01"}, {"YTD_MC", "1000.01"}});
    addPay(3, QDate(2021, 3, 26), {{"PP_FITWH", "999.00"}, {"YTD_SS", "5000.00"}});
    const Form943 f = open();
    EXPECT_EQ(f.line1, 1);
    // 10.00 + 1.00 + 2.00; the 999.00 belongs to an employee of type R and stays out.
    EXPECT_EQ(f.months[2], money("13.00"));
    EXPECT_EQ(f.months[6], money("126.50"));  // 50.00 + 62.00 + 7.25 + 7.25
    EXPECT_EQ(f.monthsTotal, money("139.50"));
    EXPECT_EQ(f.line2, money("143800.01"));
    EXPECT_EQ(f.line3, money("17831.20"));  // 143,800.01 x 0.124 = 17,831.20124, truncated
    EXPECT_EQ(f.line6, money("10000.00"));
    EXPECT_EQ(f.line7, money("90.00"));
    EXPECT_EQ(f.line5, money("6119.00"));  // 211,000.01 x 0.029 = 6,119.00029
    EXPECT_EQ(f.line9, f.line3 + f.line5 + f.line7 + money("30000.00"));
    EXPECT_TRUE(f.monthly);  // line 13 above 2,500
    EXPECT_EQ(count(QStringLiteral("F943")), 1);
}

TEST(Form943Lines, BalanceOverpaymentAndMonthlyBox) {
    Form943 f;
    f.line8 = money("2500.00");
    derive943(f);
    EXPECT_FALSE(f.monthly);  // exactly 2,500 is not above it
    EXPECT_EQ(f.line15, money("2500.00"));
    f.line14a = money("2600.00");
    // With 2,600.00 deposited against 2,500.00 there is an overpayment to apply or refund, so one
    // tick may stay, and applied wins.
    f.applied = f.refunded = true;
    derive943(f);
    EXPECT_TRUE(f.line15.isZero());
    EXPECT_EQ(f.line16, money("100.00"));
    EXPECT_TRUE(f.applied);
    EXPECT_FALSE(f.refunded);  // the two exclude each other
    f.line8 = money("2500.01");
    f.line14a = Money();
    derive943(f);
    EXPECT_TRUE(f.monthly);
    // Without the deposits no overpayment is left, so the applied tick is dropped.
    EXPECT_FALSE(f.applied);
}

TEST(Form943Address, FiftyTwoCharacters) {
    PaidPreparer p;
    p.street = QStringLiteral("12 Long Orchard Road  ");
    p.city = QStringLiteral("Fresno ");
    p.state = QStringLiteral("CA");
    p.zip = QStringLiteral("93701");
    // The street keeps its two trailing blanks and one more separates it from the city, while the
    // city's own trailing blank is dropped.
    EXPECT_EQ(preparerAddress943(p), QStringLiteral("12 Long Orchard Road   Fresno, CA  93701"));
    p.street = QString(40, u'S');
    p.city = QStringLiteral("Sacramento");
    // 40 + 1 + 10 + 1 for the comma fills the 52 characters, so the state and zip are cut off.
    EXPECT_EQ(preparerAddress943(p).size(), 52);
}

TEST_F(Form943Test, SavedCopyReloadsFieldForField) {
    addEmployer(1, "111111111", "CA", "A");
    Form943 f;
    f.employer = 1;
    f.year = QStringLiteral("2021");
    f.finalReturn = true;
    f.line1 = 17;
    // The cents differ from line to line, so two swapped columns would show in the comparison.
    f.line2 = money("100000.01");
    f.line2a = money("200.02");
    f.line2b = money("300.03");
    f.line4 = money("100500.04");
    f.line6 = money("5.05");
    f.line8 = money("9000.06");
    f.line10 = money("-0.07");
    f.line12a = money("8.08");
    f.line12b = money("123456.09");  // cents and above 99,999 survive
    f.line12c = money("10.10");
    f.line14a = money("20000.11");
    f.line14b = money("12.12");
    f.applied = true;
    f.semiweekly = true;
    for (int m = 0; m < 12; ++m) f.months[static_cast<size_t>(m)] = Money::fromCents(100000 + m);
    f.parties.designee = {true, QStringLiteral("Dee"), QStringLiteral("5557654321"), QStringLiteral("54321")};
    f.parties.signer = {true, QStringLiteral("Pat"), QStringLiteral("Owner"), QDate(2022, 1, 25),
                        QStringLiteral("5551234567")};
    f.parties.preparer = {true,           QStringLiteral("Firm"), QStringLiteral("Pre Parer"),
                          QStringLiteral("9 Elm"), QStringLiteral("Fresno"), QStringLiteral("CA"),
                          QStringLiteral("93701"), QDate(2022, 1, 26), QStringLiteral("5559998888"),
                          QStringLiteral("987654321"), QStringLiteral("123456789"), true};
    // Built from the preparer set just above, so it has to follow that assignment.
    f.preparerAddress = preparerAddress943(f.parties.preparer);
    f.printVoucher = true;
    f.voucherAmount = money("77.13");
    f.locked = true;
    derive943(f);
    saveForm943(*db, f);
    const auto back = loadForm943(*db, 1, QStringLiteral("2021"));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == f);
    EXPECT_EQ(back->line14b, money("12.12"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F943_LINE13C FROM F943")).toLongLong(), 1234560900);
    EXPECT_EQ(form943Json(*back).toJson(), form943Json(f).toJson());
    // Twelve months of 1,000.00 plus 0 to 11 cents: 12,000.00 + 0.66.
    EXPECT_EQ(form943Json(f).raw(QStringLiteral("17m")), QStringLiteral("\"12000.66\""));
}

}  // namespace
