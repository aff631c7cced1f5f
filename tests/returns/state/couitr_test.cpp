/*
 * Exercises the Colorado and Virginia quarterly forms from computed figures to printed pages. A
 * start function makes the form from the employer, an apply function carries a StateComputation
 * into it, and a leave function recomputes the dependent lines after one was changed by hand, so a
 * test sets the field first and then names it. The compose functions turn the finished form and
 * its rows into pages, which are compared with stored golden output. The first three tests need no
 * database; the others go through CoVaReportTest, whose run method also sets the employer that the
 * start functions read.
 */
#include "returns/state/couitr.h"
#include "returns/state/vavec.h"

#include "printing/formformats.h"
#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

// Reads the keys from the JSON text because a parsed QJsonObject returns them sorted and would
// lose the form order. Exactly two spaces before the quote mark the top level; keys inside
// employees sit deeper and do not match.
std::vector<QString> topKeys(const QString& json) {
    std::vector<QString> keys;
    static const QRegularExpression topKey(QStringLiteral("^  \"([^\"]+)\":"), QRegularExpression::MultilineOption);
    for (auto it = topKey.globalMatch(json); it.hasNext();) keys.push_back(it.next().captured(1));
    return keys;
}

// The computation holds the excess as a positive amount, and both forms show it negated: 10000
// with an excess of 500 gives -500, taxable 9500 and a tax of 9500 x 0.017 = 161.50.
TEST(ColoradoVirginia, NegativeExcessAndItsClamp) {
    StateEmployer er;
    er.suiRate = rate("0.017");
    StateComputation comp;
    comp.gross = usd("10000");
    comp.excess = usd("500");
    comp.taxable = usd("9500");
    CoUitr co = coStart(er, {}, {});
    applyCoComputation(co, comp, er);
    EXPECT_EQ(co.item10, usd("-500"));
    EXPECT_EQ(co.item11, usd("9500"));
    EXPECT_EQ(co.item12, usd("161.50"));
    EXPECT_EQ(co.total, usd("161.50"));
    VaVec va = vaStart(er, {});
    applyVaComputation(va, comp, er);
    EXPECT_EQ(va.excess, usd("-500"));
    EXPECT_EQ(va.taxable, usd("9500"));
    EXPECT_EQ(va.totalDue, usd("161.50"));

    // Item 10 typed larger in size than item 9.
    co.item10 = usd("-12000");
    // The excess line may not take away more than the wages. -12000 against 10000 is cut to
    // -10000, which leaves 0 taxable and so no tax.
    leaveCoLine(co, CoLine::Item10);
    EXPECT_EQ(co.item10, usd("-10000"));
    EXPECT_EQ(co.item11, Money());
    EXPECT_EQ(co.total, Money());
    va.excess = usd("-12000");
    leaveVaLine(va, VaLine::Excess);
    EXPECT_EQ(va.excess, usd("-10000"));
    EXPECT_EQ(va.taxable, Money());

    // After the last employee too: an excess larger than the gross.
    comp.excess = usd("10400");
    // comp.taxable is still 9500 here, yet item 11 must end at 0: once the excess is cut to the
    // gross, item 11 follows items 9 and 10.
    applyCoComputation(co, comp, er);
    EXPECT_EQ(co.item10, usd("-10000"));
    EXPECT_EQ(co.item11, Money());
}

TEST(ColoradoVirginia, LeaveRules) {
    StateEmployer er;
    er.suiRate = rate("0.02");
    StateComputation comp;
    comp.gross = comp.taxable = usd("10000");
    CoUitr co = coStart(er, {}, {});
    applyCoComputation(co, comp, er);
    co.item13 = usd("3");
    co.item14 = usd("50");
    co.total = usd("1");  // typed; leaving it recomputes it
    // The total is item 12 plus items 13 and 14: 10000 x 0.02 = 200, and 200 + 3 + 50 = 253.
    leaveCoLine(co, CoLine::Total);
    EXPECT_EQ(co.total, usd("253"));
    co.item11 = usd("5000");
    leaveCoLine(co, CoLine::Item11);
    EXPECT_EQ(co.item12, usd("100"));
    EXPECT_EQ(co.total, usd("153"));
    co.item12 = usd("7");
    leaveCoLine(co, CoLine::Item12);  // nothing
    EXPECT_EQ(co.total, usd("153"));

    VaVec va = vaStart(er, {});
    comp.taxable = usd("5000");
    // The gross is still 10000 with no excess, so a tax of 100 shows that the taxable wages come
    // from comp.taxable, 5000 x 0.02, and not from gross less excess.
    applyVaComputation(va, comp, er);
    EXPECT_EQ(va.taxDue, usd("100"));
    va.balance = usd("50");
    leaveVaLine(va, VaLine::Balance);
    va.interest = usd("1.25");
    leaveVaLine(va, VaLine::Interest);
    EXPECT_EQ(va.totalDue, usd("151.25"));
    va.totalDue = usd("9");
    leaveVaLine(va, VaLine::TotalDue);  // a typed total does not survive
    EXPECT_EQ(va.totalDue, usd("151.25"));
    va.penalty = usd("10");
    leaveVaLine(va, VaLine::Penalty);
    EXPECT_EQ(va.totalDue, usd("161.25"));
    va.taxable = usd("1000");
    // The tax falls to 1000 x 0.02 = 20 and the parts entered earlier stay: 20 + 50 + 1.25 + 10 =
    // 81.25. The enclosed amount set next takes no part in the total.
    leaveVaLine(va, VaLine::Taxable);
    EXPECT_EQ(va.taxDue, usd("20"));
    EXPECT_EQ(va.totalDue, usd("81.25"));
    va.enclosed = usd("81.25");
    leaveVaLine(va, VaLine::Enclosed);
    EXPECT_EQ(va.totalDue, usd("81.25"));
}

TEST(ColoradoVirginia, EditedTexts) {
    // Digits are grouped 6-2-1-1 behind a leading space. A group without digits loses its dash as
    // well, and empty text leaves just the space.
    EXPECT_EQ(coAccountText("1234567890"), QStringLiteral(" 123456-78-9-0"));
    EXPECT_EQ(coAccountText("123456789"), QStringLiteral(" 123456-78-9"));
    EXPECT_EQ(coAccountText(""), QStringLiteral(" "));
    EXPECT_EQ(statePhoneText("3035551234"), QStringLiteral(" (303) 555-1234"));
    // A leading zero in the month becomes a space, so 04/15/21 and 11/30/21 come out equally wide;
    // the two-digit year is written as 20xx. The blank date mask gives a single space.
    EXPECT_EQ(stateLongDate("04/15/21"), QStringLiteral("  4/15/2021"));
    EXPECT_EQ(stateLongDate("01/15/22"), QStringLiteral("  1/15/2022"));
    EXPECT_EQ(stateLongDate("11/30/21"), QStringLiteral(" 11/30/2021"));
    EXPECT_EQ(stateLongDate("  /  /  "), QStringLiteral(" "));
    // A negative amount: the sign right before the first digit, with the point on Virginia's forms.
    EXPECT_EQ(printing::stateAmount(usd("-500"), true), QStringLiteral("      -500.00"));
    EXPECT_EQ(printing::stateAmount(usd("-500")), QStringLiteral("      -500 00"));
    EXPECT_EQ(seasonalLeftOutText(2), QStringLiteral("Seasonal employees left out: 2"));
    EXPECT_EQ(seasonalLeftOutText(0), QString());
}

class CoVaReportTest : public ovaft::testing::StateDbTest {
protected:
    // Reads employer and input from the database and computes the full quarter. It stores the
    // employer in the member as a side effect, so call it before coStart or vaStart, which would
    // otherwise get an empty or earlier employer. rno must exist, since the optional is
    // dereferenced unchecked.
    StateComputation run(const StateDescription& d, int rno, int quarter) {
        employer = *readStateEmployer(*db, rno);
        const StateInput input = readStateInput(*db, rno, period::EmployeeSequence::Entry, d);
        return computeQuarter(d, employer, QStringLiteral("R"), input,
                              {quarter, period::quarterStart(values, quarter), period::quarterEnd(values, quarter)},
                              values);
    }
    // Adds an employer with n employees paid 100, 200, 300 and so on, 100 x n(n+1)/2 in all, and
    // returns its number. 14 employees make 10500. The highest single wage used here, 2000, is far
    // below the base of 13600, so no excess arises.
    int employees(int n, const QString& state, const QDate& paid = QDate(2021, 8, 2)) {
        const int rno = addEmployer("13600", "0.017", state);
        db->exec("UPDATE ER SET STUIC_ID = '1234567890', EMAIL = 'pay@example.com' WHERE RNO = " +
                 QString::number(rno) + ";");
        for (int i = 0; i < n; ++i) {
            const int e = addEmployee(rno, {.ln = QStringLiteral("WORKER%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                            .fn = QStringLiteral("ALEX"), .ssn = QStringLiteral("4500000%1").arg(i + 10)});
            pay(e, paid, QByteArray::number(100 * (i + 1)).constData());
        }
        return rno;
    }
    StateEmployer employer;
};

TEST_F(CoVaReportTest, NotSubjectWagesStayOutOfTheExcess) {
    const int rno = addEmployer("9000", "0.017", QStringLiteral("CO"));
    const int subject = addEmployee(rno);
    const int exempt = addEmployee(rno, {.ln = QStringLiteral("ROE"), .ssn = QStringLiteral("987654321"), .subject = false});
    pay(subject, QDate(2021, 2, 1), "1000");
    pay(exempt, QDate(2021, 2, 1), "5000");
    // Both descriptions go through both forms. Were the exempt 5000 counted as excess, it would
    // exceed the gross of 1000 and the clamp would leave nothing taxable.
    for (const StateDescription* d : {&coloradoDescription(false), &virginiaDescription()}) {
        const StateComputation comp = run(*d, rno, 1);
        EXPECT_EQ(comp.rows.size(), 2u) << d->state.toStdString();  // listed as before
        CoUitr co = coStart(employer, {}, {});
        applyCoComputation(co, comp, employer);
        EXPECT_EQ(co.item9, usd("1000"));
        EXPECT_EQ(co.item10, Money());
        EXPECT_EQ(co.item11, usd("1000"));  // not clamped to 0 by the other employee's 5000
        VaVec va = vaStart(employer, {});
        applyVaComputation(va, comp, employer);
        EXPECT_EQ(va.taxable, usd("1000"));
        EXPECT_EQ(va.totalWages + va.excess, va.taxable);
    }
    // Subject wages above the base still make the excess.
    pay(subject, QDate(2021, 3, 1), "8500");
    // coStart can come before run here because the loop has already stored this employer. Wages
    // are now 1000 + 8500 = 9500, 500 above the base, and the exempt 5000 still has no effect.
    CoUitr co = coStart(employer, {}, {});
    applyCoComputation(co, run(coloradoDescription(false), rno, 1), employer);
    EXPECT_EQ(co.item9, usd("9500"));
    EXPECT_EQ(co.item10, usd("-500"));
    EXPECT_EQ(co.item11, usd("9000"));
}

TEST_F(CoVaReportTest, SeasonalFilter) {
    const int rno = addEmployer("0", "0.017", QStringLiteral("CO"));
    struct Kind {
        const char* seasonal;
        const char* wages;
    } kinds[] = {{"N", "100"}, {"Y", "200"}, {"", "400"}};
    // 100, 200 and 400 give a different sum for every combination, so item 9 tells which employees
    // were counted: 100 is N alone, 700 is all three. A blank mark is treated like Y, not like N.
    for (const Kind& k : kinds) {
        const int e = addEmployee(rno, {.ln = QStringLiteral("S%1").arg(QString::fromLatin1(k.seasonal)),
                                        .seasonal = QString::fromLatin1(k.seasonal)});
        pay(e, QDate(2021, 2, 1), k.wages);
    }
    struct Case {
        bool ticked;
        size_t rows;
        const char* item9;
        int months, leftOut;
    } cases[] = {{false, 1, "100", 1, 2}, {true, 3, "700", 3, 0}};
    for (const Case& c : cases) {
        const StateComputation comp = run(coloradoDescription(c.ticked), rno, 1);
        CoUitr co = coStart(employer, {}, {});
        applyCoComputation(co, comp, employer);
        EXPECT_EQ(comp.rows.size(), c.rows) << c.ticked;
        EXPECT_EQ(co.item9, usd(c.item9)) << c.ticked;
        EXPECT_EQ(co.months, (std::array<int, 3>{c.months, c.months, c.months})) << c.ticked;
        EXPECT_EQ(co.seasonalLeftOut, c.leftOut) << c.ticked;
    }
}

TEST_F(CoVaReportTest, GoldenUitr1WithAndWithoutTheEmployerBlock) {
    const int rno = employees(3, QStringLiteral("CO"));
    const StateComputation comp = run(coloradoDescription(false), rno, 3);
    CoUitr co = coStart(employer, QStringLiteral("PAT PREPARER"), QStringLiteral("3035550000"));
    applyCoComputation(co, comp, employer);
    co.item10 = usd("-100");
    leaveCoLine(co, CoLine::Item10);
    co.signatureDate = QStringLiteral("04/15/21");
    // CoPrint holds pointers, so changing co afterwards alters what the next compose prints
    // without building p again.
    const CoPrint p{&co, &employer, &comp.rows, 3, &values};
    ovaft::testing::expectGolden(composeUitr1(p), QStringLiteral("co_uitr1_plain"));
    co.printName = true;
    co.preparerPhone = QStringLiteral("3035551111");
    ovaft::testing::expectGolden(composeUitr1(p), QStringLiteral("co_uitr1_named"));
    EXPECT_EQ(composeUitr1(p).pages[0].at(8.05, 6.89)->text, QStringLiteral("      -100 00"));
}

TEST_F(CoVaReportTest, GoldenUitr1aAtThirteenAndFourteenRows) {
    const int rno = employees(14, QStringLiteral("CO"));
    StateComputation comp = run(coloradoDescription(false), rno, 3);
    CoUitr co = coStart(employer, {}, {});
    applyCoComputation(co, comp, employer);
    co.printName = true;
    const CoPrint p{&co, &employer, &comp.rows, 3, &values};
    const printing::Document two = composeUitr1a(p);
    ASSERT_EQ(two.pages.size(), 2u);
    ovaft::testing::expectGolden(two, QStringLiteral("co_uitr1a_14"));
    // p points at comp.rows, so removing the last row is enough to bring the list to 13, which
    // fits one page. co is not recomputed and keeps the totals of 14 employees.
    comp.rows.pop_back();
    co.printName = false;
    const printing::Document one = composeUitr1a(p);
    ASSERT_EQ(one.pages.size(), 1u);
    ovaft::testing::expectGolden(one, QStringLiteral("co_uitr1a_13"));
}

TEST_F(CoVaReportTest, GoldenVecFc20AndFc21AtNineteenAndTwentyRows) {
    const int rno = employees(20, QStringLiteral("VA"), QDate(2021, 11, 2));
    StateComputation comp = run(virginiaDescription(), rno, 4);
    VaVec va = vaStart(employer, QStringLiteral("8045550000"));
    applyVaComputation(va, comp, employer);
    va.balance = usd("50");
    va.interest = usd("1.25");
    leaveVaLine(va, VaLine::Interest);
    va.signatureDate = QStringLiteral("01/15/22");
    const VaPrint p{&va, &employer, &comp.rows, 4, &values};
    ovaft::testing::expectGolden(composeVecFc20(p), QStringLiteral("va_fc20"));
    EXPECT_EQ(composeVecFc20(p).pages[0].background, QStringLiteral("VECFC20.wmf"));
    EXPECT_EQ(composeVecFc20(p).pages[0].at(6.7, 9.25)->text, QStringLiteral("  1/15/2022"));
    const printing::Document two = composeVecFc21(p);
    ASSERT_EQ(two.pages.size(), 2u);
    ovaft::testing::expectGolden(two, QStringLiteral("va_fc21_20"));
    // One row fewer and the list fits one page: the limit here is 19 rows, against 13 on
    // Colorado's.
    comp.rows.pop_back();
    const printing::Document one = composeVecFc21(p);
    ASSERT_EQ(one.pages.size(), 1u);
    ovaft::testing::expectGolden(one, QStringLiteral("va_fc21_19"));
    EXPECT_NE(one.pages[0].at(7.4, 9.55), nullptr);  // the 19th row
}

TEST_F(CoVaReportTest, JsonKeysInFormOrder) {
    const int rno = employees(2, QStringLiteral("CO"));
    const StateComputation comp = run(coloradoDescription(false), rno, 3);
    CoUitr co = coStart(employer, {}, {});
    applyCoComputation(co, comp, employer);
    const QString coText = coJson(co, comp).toJson();
    const std::vector<QString> coKeys{"8_month1", "8_month2", "8_month3", "9",    "10",        "11",
                                      "12",       "13",       "14",       "total", "rate",     "wage_base",
                                      "seasonal_left_out", "employees"};
    EXPECT_EQ(topKeys(coText), coKeys);
    const QJsonObject c = QJsonDocument::fromJson(coText.toUtf8()).object();
    EXPECT_EQ(c.value("9").toString(), QStringLiteral("300.00"));
    EXPECT_EQ(c.value("12").toString(), QStringLiteral("5.10"));
    EXPECT_EQ(c.value("seasonal_left_out").toInt(), 0);
    EXPECT_TRUE(c.value("employees").toArray().at(0).toObject().contains("m01"));

    VaVec va = vaStart(employer, {});
    applyVaComputation(va, comp, employer);
    const std::vector<QString> vaKeys{"month1", "month2", "month3", "1", "2",    "3",         "4",        "5",
                                      "6",      "7",      "8",      "9", "rate", "wage_base", "employees"};
    EXPECT_EQ(topKeys(vaJson(va, comp).toJson()), vaKeys);
}

}  // namespace
