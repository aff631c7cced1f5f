/*
 * Checks what fillProgramValues puts into a default-made ProgramValues: title, database names,
 * rates, wage bases and the date tables of 2021 with the first quarter of 2022. Each test fills
 * its own object before reading it, so the tests share no state.
 */
#include "core/programvalues.h"

#include <gtest/gtest.h>

using namespace ovaft;

TEST(ProgramValues, IdentityAndTaxConstants) {
    ProgramValues v;
    fillProgramValues(v);
    EXPECT_EQ(v.programTitle, QString("O&V After-the-fact Payroll for Tax Year 2021") + QString(57, ' ') +
                                  "Version 21.04");
    // The text before the padding is 44 characters long, so 44 + 57 blanks put "Version" at index
    // 101.
    EXPECT_EQ(v.programTitle.indexOf("Version"), 101);
    EXPECT_EQ(v.databaseName.text(), "ROVUZEDI1");
    EXPECT_EQ(v.priorYearDatabaseName.text(), "DEDEZUZI0");
    EXPECT_EQ(v.futaRate, *Rate::parse("0.006"));
    EXPECT_EQ(v.futaWageBase, Money::fromDollars(7000));
    EXPECT_EQ(v.socialSecurityWageBase, Money::fromDollars(142800));
    EXPECT_EQ(v.nextYearSocialSecurityWageBase, Money::fromDollars(147000));
    EXPECT_EQ(v.medicareRate, *Rate::parse("0.0145"));
    EXPECT_EQ(v.workforceTrainingFundRate, *Rate::parse("0.00056"));
    EXPECT_EQ(v.employeeSocialSecurityRate, *Rate::parse("0.062"));
    EXPECT_EQ(v.taxYear.text(), "2021");
    EXPECT_EQ(v.nextYearShort.text(), "22");
    EXPECT_EQ(v.currentEmployerKey.text(), "    ");
}

TEST(ProgramValues, DateTables) {
    ProgramValues v;
    fillProgramValues(v);
    // These tables count from 0 and have a fifth entry: index 1 is the second quarter of 2021,
    // index 4 the first quarter of 2022.
    EXPECT_EQ(v.quarterStartShort[1], "04/01/21");
    EXPECT_EQ(v.quarterStartShort[4], "01/01/22");
    EXPECT_EQ(v.quarterEndShort[2], "09/30/21");
    EXPECT_EQ(v.quarterEndLong[4], "03/31/2022");
    EXPECT_EQ(v.quarterStartLong[3], "10/01/2021");
    EXPECT_EQ(v.twelfthOfMonth[0], "01/12/2021");
    EXPECT_EQ(v.twelfthOfMonth[11], "12/12/2021");
    // Months run on past December: index 11 is December 2021, so index 14 is March 2022.
    EXPECT_EQ(v.twelfthOfMonth[14], "03/12/2022");
    EXPECT_EQ(v.quarterDueDate[3], "01/31/2022");
    EXPECT_EQ(v.quarterDueDate[4], "04/30/2022");
    EXPECT_EQ(v.nextQuarterStart[3], "01/01/2022");
    EXPECT_EQ(v.nextQuarterStart[4], "04/01/2022");
}

TEST(ProgramValues, ReportQuarterOfADate) {
    ProgramValues v;
    fillProgramValues(v);
    EXPECT_EQ(v.reportQuarterOf(QDate(2021, 1, 1)), "1");
    EXPECT_EQ(v.reportQuarterOf(QDate(2021, 3, 31)), "1");
    EXPECT_EQ(v.reportQuarterOf(QDate(2021, 4, 1)), "2");
    EXPECT_EQ(v.reportQuarterOf(QDate(2021, 12, 31)), "4");
    // The quarter after the tax year counts as "5"; one day later there is no value at all.
    EXPECT_EQ(v.reportQuarterOf(QDate(2022, 3, 31)), "5");
    EXPECT_FALSE(v.reportQuarterOf(QDate(2022, 4, 1)).has_value());
}
