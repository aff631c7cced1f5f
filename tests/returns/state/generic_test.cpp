/*
 * Checks how a state wage report picks a quarter's pay record, writes names, splits wages at the
 * base and lays out its pages. Most database tests follow one path: employer, employees and pay go
 * into the test database, build() turns them into a GenericReport of rows, totals and messages,
 * and composeForm9413 or composeForm9416 turns that into pages. The pages are compared with golden
 * files or searched for text. Form options live in the QTRST table, so a flag set once stays on
 * for later builds in the same test.
 */
#include "returns/state/genericreport.h"

#include "statefixture.h"

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// Sets just the date, quarter number and quarter year that the record search is tested on; the
// rest of PayLine keeps its defaults.
PayLine line(QDate d, int qno, int qyr) {
    PayLine p;
    p.pdate = d;
    p.qno = qno;
    p.qyr = qyr;
    return p;
}

// The search takes the last record dated on or before the quarter's end and then requires that
// record's own quarter and year to match. With records of March 9 and July 9, the step back from
// June 30 lands on the first-quarter record, so the answer is null and not a record of another
// quarter.
TEST(GenericReport, TheRecordOfTheQuarterWithItsStepBack) {
    const ReportQuarter q2{2, QStringLiteral("2021")};
    const QDate end(2021, 6, 30);
    struct Case {
        std::vector<PayLine> records;
        int expected;  // index, -1 none
        const char* what;
    } cases[] = {
        {{line({2021, 4, 1}, 2, 2021), line({2021, 6, 30}, 2, 2021), line({2021, 7, 1}, 3, 2021)}, 1,
         "dated the report date"},
        {{line({2021, 4, 1}, 2, 2021), line({2021, 6, 11}, 2, 2021), line({2021, 7, 1}, 3, 2021)}, 1,
         "the last before the first after"},
        {{line({2021, 4, 1}, 2, 2021), line({2021, 6, 11}, 2, 2021)}, 1, "the last of all"},
        {{line({2021, 7, 9}, 3, 2021)}, -1, "only a record after the quarter"},
        {{line({2021, 3, 9}, 1, 2021), line({2021, 7, 9}, 3, 2021)}, -1, "the quarter never entered"},
        {{}, -1, "no records"},
    };
    for (const Case& c : cases) {
        // The result points into the vector passed in, so the test can tell which record was
        // chosen by comparing addresses. It also means the vector has to outlive the pointer.
        const PayLine* got = recordOfQuarter(c.records, end, q2);
        if (c.expected < 0) EXPECT_EQ(got, nullptr) << c.what;
        else EXPECT_EQ(got, &c.records[static_cast<size_t>(c.expected)]) << c.what;
    }
    // The fifth quarter matches the next year's first quarter.
    const std::vector<PayLine> q5{line({2022, 2, 1}, 1, 2022)};
    EXPECT_EQ(recordOfQuarter(q5, QDate(2022, 3, 31), {5, QStringLiteral("2022")}), &q5[0]);
    ProgramValues v;
    fillProgramValues(v);
    // The same function gives both numberings: March 31, 2022 is quarter 5 with the year 2022, not
    // quarter 1, while September 30, 2021 is plainly quarter 3.
    EXPECT_EQ(reportQuarterOf(QDate(2022, 3, 31), v).quarter, 5);
    EXPECT_EQ(reportQuarterOf(QDate(2022, 3, 31), v).year, QStringLiteral("2022"));
    EXPECT_EQ(reportQuarterOf(QDate(2021, 9, 30), v).quarter, 3);
}

TEST(GenericReport, FiveNameForms) {
    // The blank after DOE is deliberate: each expected name below has single spaces and no blank
    // before a comma, so the parts must be trimmed before they are joined.
    const NameParts full{QStringLiteral("DOE "), QStringLiteral("JANE"), QStringLiteral("QUINN")};
    const NameParts noMiddle{QStringLiteral("DOE"), QStringLiteral("JANE"), QString()};
    auto opts = [](bool lastFirst, bool initials) {
        StateOptions o;
        o.lastNameFirst = lastFirst;
        o.initialsOnly = initials;
        return o;
    };
    EXPECT_EQ(reportName(full, opts(false, false), "NJ"), QStringLiteral("DOE JANE QUINN"));
    // New Jersey has one fixed form, last, first and middle without a comma. Both options are on
    // here and change nothing.
    EXPECT_EQ(reportName(noMiddle, opts(true, true), "NJ"), QStringLiteral("DOE JANE"));
    EXPECT_EQ(reportName(full, opts(false, true), "PA"), QStringLiteral("J. Q. DOE"));
    EXPECT_EQ(reportName(noMiddle, opts(false, true), "PA"), QStringLiteral("J. DOE"));
    EXPECT_EQ(reportName(full, opts(false, false), "PA"), QStringLiteral("JANE QUINN DOE"));
    EXPECT_EQ(reportName(noMiddle, opts(false, false), "PA"), QStringLiteral("JANE DOE"));
    EXPECT_EQ(reportName(full, opts(true, true), "PA"), QStringLiteral("DOE, J. Q."));
    EXPECT_EQ(reportName(noMiddle, opts(true, true), "PA"), QStringLiteral("DOE, J."));
    EXPECT_EQ(reportName(full, opts(true, false), "PA"), QStringLiteral("DOE, JANE QUINN"));
    // First name, blank and 40 letters make 42 characters; the name is cut to 40.
    EXPECT_EQ(reportName({QString(40, u'X'), QStringLiteral("A"), {}}, opts(false, false), "PA").size(), 40);
}

class GenericTest : public ovaft::testing::StateDbTest {
protected:
    // A column name cannot be bound as an SQL parameter, so the flag is joined into the statement
    // while the state is bound. Flags not listed are left as they are, so successive calls add up.
    void setOptions(const QString& state, std::initializer_list<const char*> on) {
        for (const char* flag : on)
            db->exec(QStringLiteral("UPDATE QTRST SET ") + QString::fromLatin1(flag) + QStringLiteral(" = 'Y' WHERE ST_STATE = ?;"),
                     {state});
    }
    // Reads the database anew on each call, so changes to options, employer or pay show in the
    // next report. The default end date makes it the second quarter of 2021.
    GenericReport build(int rno, const QString& state, ReportStyle style = ReportStyle::Form9413,
                        QDate end = QDate(2021, 6, 30)) {
        return buildGenericReport(*db, rno, QStringLiteral("R"), state, end, style, values);
    }
    // Three employees of a PA employer with a base of 10000.
    int threeEmployees(const QString& state = QStringLiteral("PA")) {
        const int rno = addEmployer("10000", "0.03", state);
        const int a = addEmployee(rno, {.ln = QStringLiteral("BAKER"), .fn = QStringLiteral("AL"), .mn = QStringLiteral("B"),
                                        .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ADAMS"), .fn = QStringLiteral("CY"),
                                        .ssn = QStringLiteral("200000002"), .separated = QDate(2021, 6, 15)});
        const int c = addEmployee(rno, {.ln = QStringLiteral("CLARK"), .fn = QStringLiteral("DI"),
                                        .ssn = QStringLiteral("100000003")});
        // These two get no pay and must not appear: the report is expected to have exactly three
        // rows.
        addEmployee(rno, {.ln = QStringLiteral("EXEMPT"), .ssn = QStringLiteral("400000004"), .subject = false});
        addEmployee(rno, {.ln = QStringLiteral("HOUSE"), .ssn = QStringLiteral("500000005"), .tpyr = QStringLiteral("H")});
        // 9500 before the quarter leaves 500 under the base of 10000, so the 1000 paid in May
        // splits into 500 taxable and 500 excess.
        pay(a, QDate(2021, 2, 1), "9500");
        pay(a, QDate(2021, 5, 1), "1000", "12.6");
        pay(b, QDate(2021, 5, 1), "2000", "12.5");
        // 12000 is already over the base, so the 500 of June 30 is all excess. That date is the
        // last day that counts; the 700 of July 2 must stay out of the totals.
        pay(c, QDate(2021, 1, 5), "12000");
        pay(c, QDate(2021, 6, 30), "500", "4");
        pay(c, QDate(2021, 7, 2), "700");
        return rno;
    }
};

// The employees were added as BAKER, ADAMS, CLARK, and the SSN order reverses them. The totals are
// 1000 + 2000 + 500 = 3500 in wages, 500 + 2000 + 0 = 2500 taxable and 500 + 0 + 500 = 1000
// excess.
TEST_F(GenericTest, RowsSplitAtTheBaseInSsnOrder) {
    const GenericReport r = build(threeEmployees(), QStringLiteral("PA"));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].ssn, QStringLiteral("100000003"));  // by SSN
    EXPECT_EQ(r.rows[0].taxableWages, Money());            // prior above the base
    EXPECT_EQ(r.rows[0].excessWages, usd("500"));
    EXPECT_EQ(r.rows[1].separationDate, QStringLiteral("06/15/21"));
    EXPECT_EQ(r.rows[2].taxableWages, usd("500"));  // base reached this quarter
    EXPECT_EQ(r.rows[2].excessWages, usd("500"));
    // Weeks are held as whole tenths, so 12.6 becomes 126.
    EXPECT_EQ(r.rows[2].weeksTenths, 126);
    EXPECT_EQ(r.totalWages, usd("3500"));
    EXPECT_EQ(r.totalTaxable, usd("2500"));
    EXPECT_EQ(r.totalExcess, usd("1000"));
    // The delivered settings neither accept nor refuse the generic forms.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text.left(45), QStringLiteral("This form style may not be acceptable for fil"));
    EXPECT_EQ(r.messages[0].caption, QStringLiteral("Print State Wage Report"));
    EXPECT_EQ(build(threeEmployees(), "PA", ReportStyle::StateSpecific).messages[0].text.left(40),
              QStringLiteral("This state requires use of a preprinted "));
}

TEST_F(GenericTest, ConnecticutListsByNameAndTheOpeningMessages) {
    const GenericReport ct = build(threeEmployees(QStringLiteral("CT")), QStringLiteral("CT"));
    ASSERT_EQ(ct.rows.size(), 3u);
    // By SSN the first row would be CLARK, so ADAMS in front shows the change of order.
    EXPECT_EQ(ct.rows[0].parts.last, QStringLiteral("ADAMS"));
    EXPECT_EQ(ct.rows[2].parts.last, QStringLiteral("CLARK"));

    const int empty = addEmployer();
    const GenericReport none = build(empty, "PA");
    ASSERT_EQ(none.messages.size(), 2u);
    EXPECT_EQ(none.messages[1].text, QStringLiteral("No employees found for this employer."));
    EXPECT_EQ(none.messages[1].caption, QStringLiteral("Payroll Processing ..."));
    // With an employee on file who is not listed, the outcome changes from no employees to no pay
    // records.
    addEmployee(empty, {.subject = false});
    const GenericReport unlisted = build(empty, "NJ");
    ASSERT_EQ(unlisted.messages.size(), 1u);  // no style check for NJ
    EXPECT_EQ(unlisted.messages[0].text,
              QStringLiteral(" No pay records found within reporting period - process is cancelled. "));
    EXPECT_EQ(unlisted.messages[0].style, MsgStyle::Information);
    // An unknown employer number is reported through a flag on the result.
    EXPECT_TRUE(build(99, "PA").employerMissing);
}

TEST_F(GenericTest, GoldenForm9413InEachVariantAndForNewJersey) {
    const int rno = threeEmployees();
    ovaft::testing::expectGolden(composeForm9413(build(rno, "PA")), QStringLiteral("f9413_plain"));
    // The order of these steps matters: options are never switched off here, so each golden file
    // shows the flags of its own step and those of the steps before.
    setOptions("PA", {"WKSWRKD", "SEPRDATE"});
    ovaft::testing::expectGolden(composeForm9413(build(rno, "PA")), QStringLiteral("f9413_separation"));
    setOptions("PA", {"STATE_W"});
    ovaft::testing::expectGolden(composeForm9413(build(rno, "PA")), QStringLiteral("f9413_state_wages"));
    setOptions("PA", {"EXCESS_W"});
    ovaft::testing::expectGolden(composeForm9413(build(rno, "PA")), QStringLiteral("f9413_excess"));
    const int nj = threeEmployees(QStringLiteral("NJ"));
    // Both columns must be written before build(), which reads the employer from the database.
    db->exec(QStringLiteral("UPDATE ER SET NJREGISTRATION = '123456789000', NJWKLYBASE = 2000000 WHERE RNO = ?;"), {nj});
    ovaft::testing::expectGolden(composeForm9413(build(nj, "NJ")), QStringLiteral("f9413_nj"));
}

TEST_F(GenericTest, GoldenForm9416AndItsPageBreakOnTheLimit) {
    const int rno = threeEmployees();
    setOptions("PA", {"STATE_W", "EXCESS_W", "WKSWRKD"});
    ovaft::testing::expectGolden(composeForm9416(build(rno, "PA", ReportStyle::Form9416)), QStringLiteral("f9416"));

    // 21 rows fill a plain 9413 page: the 22nd row's Y plus three steps would reach 10.45.
    const int many = addEmployer("0", "0.03", QStringLiteral("PA"));
    for (int i = 0; i < 22; ++i) {
        // The numbers run from 600000010 to 600000031, so the report's SSN order is the order of
        // the loop and the last employee is the 22nd row.
        const int e = addEmployee(many, {.ssn = QStringLiteral("6000000%1").arg(i + 10)});
        pay(e, QDate(2021, 5, 1), "100");
    }
    // The flags set for the 9416 page above are still on, and the row limit tested here is that of
    // the plain layout.
    db->exec(QStringLiteral("UPDATE QTRST SET STATE_W = 'N', EXCESS_W = 'N', WKSWRKD = 'N' WHERE ST_STATE = 'PA';"));
    GenericReport r = build(many, "PA");
    printing::Document d = composeForm9413(r);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.pages[1].find(QStringLiteral("600 00 0031")).size(), 1u);
    // Dropping one row gives 21, the most that fits, so the two page counts pin the limit from
    // both sides.
    r.rows.pop_back();
    EXPECT_EQ(composeForm9413(r).pages.size(), 1u);
}

TEST_F(GenericTest, WeeksAboveTwelveAndAHalfPrintAsThirteen) {
    const int rno = threeEmployees();
    setOptions("PA", {"WKSWRKD"});
    const printing::Document d = composeForm9413(build(rno, "PA"));
    ASSERT_EQ(d.pages.size(), 1u);
    // The weeks paid in threeEmployees() are 12.6, 12.5 and 4: the first prints as 13, the second
    // is unchanged at the limit, and the third gets its decimal.
    EXPECT_EQ(d.pages[0].find(QStringLiteral("13")).size(), 1u);
    EXPECT_EQ(d.pages[0].find(QStringLiteral("12.5")).size(), 1u);
    EXPECT_EQ(d.pages[0].find(QStringLiteral("4.0")).size(), 1u);

    // Hours (Washington, Minnesota) print whole, however many.
    const int wa = addEmployer("0", "0.03", QStringLiteral("WA"));
    const int e = addEmployee(wa);
    pay(e, QDate(2021, 5, 1), "5000", "520.4");
    setOptions("WA", {"WKSWRKD"});
    const printing::Document h = composeForm9413(build(wa, "WA"));
    // 520.4 loses its fraction and is not capped at 13 as weeks are.
    EXPECT_EQ(h.pages[0].find(QStringLiteral(" 520")).size(), 1u);
    EXPECT_EQ(h.pages[0].find(QStringLiteral("HOURS")).size(), 1u);
}

}  // namespace
