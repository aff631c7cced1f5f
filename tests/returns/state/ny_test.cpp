/*
 * Checks the New York NYS-45 return and its attachment from pay records to printed page. compute()
 * reads an employer from the test database, computes the quarter, lists the employees and fills
 * the form; print() then wraps those results for the compose functions. The fixture keeps form,
 * employees and page 2 as members, so a test can edit them between the two calls. The line rules
 * and number formats need no database and are tested by themselves.
 */
#include "returns/state/nyreturn.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

// Holds one computed return at a time. Each compute() replaces the employer, the result, the
// employee list and the form, but leaves page2 alone.
class NyReturnTest : public ovaft::testing::StateDbTest {
protected:
    // addEmployer() creates the record, and the New York identification numbers and the name are
    // then written into it by its RNO.
    int nyEmployer() {
        const int rno = addEmployer("11800", "0.04025", QStringLiteral("NY"));
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("STUIC_ID"), QStringLiteral("1234567-8"))
            .set(QStringLiteral("NJREGISTRATION"), QStringLiteral("123456789-01-2"))
            .set(QStringLiteral("N1"), QStringLiteral("EMPIRE TOOLS"));
        db->update(r, QStringLiteral("RNO = %1").arg(rno));
        return rno;
    }
    // A pay record with its quarter and year withholding of state, city and Yonkers.
    void payNy(int eeno, const QDate& date, const char* wages, const char* qtdState, const char* qtdCity = "0",
               const char* qtdYonkers = "0", const char* ytdAll = nullptr) {
        pay(eeno, date, wages);
        data::RowValues r(QStringLiteral("PR"));
        r.set(QStringLiteral("QTD_SITWH"), usd(qtdState))
            .set(QStringLiteral("QTD_LO1WH"), usd(qtdCity))
            .set(QStringLiteral("QTD_LO2WH"), usd(qtdYonkers))
            .set(QStringLiteral("YTD_SITWH"), usd(ytdAll ? ytdAll : qtdState));
        db->update(r, QStringLiteral("EENO = %1 AND PDATE = '%2'").arg(eeno).arg(date.toString(Qt::ISODate)));
    }
    // The steps build on one another: the employee list comes from the result, and the form is
    // started from the employer before the computation is applied to it. Anything a test types
    // into the form has to be set after this call, or it is lost.
    void compute(int rno, int quarter) {
        employer = *readStateEmployer(*db, rno);
        const StateInput input = readStateInput(*db, rno, period::EmployeeSequence::Entry, newYorkDescription());
        this->quarter = quarter;
        result = computeQuarter(newYorkDescription(), employer, QStringLiteral("R"), input,
                                {quarter, period::quarterStart(values, quarter), period::quarterEnd(values, quarter)},
                                values);
        employees = nyEmployees(result, quarter);
        form = nyStart(employer);
        applyNyComputation(form, result, employees, employer);
    }
    // The result points at the fixture's members, so edits made before composing are printed. With
    // images off the pages carry no background and only the data prints.
    NyPrint print(bool images = true) {
        NyPrint p;
        p.form = &form;
        p.employees = &employees;
        p.employer = &employer;
        p.page2 = &page2;
        p.values = &values;
        p.quarter = quarter;
        p.formImages = images;
        return p;
    }
    // Adds a new employer whose n employees earn 1000, 2000, 3000 and so on in August, each with
    // 50, 10 and 1 withheld for state, city and Yonkers. The index plus 10 fills the last two
    // digits of the SSN, so n can be at most 90. Each second employee has a middle initial, which
    // covers names with and without one.
    int paidEmployees(int n) {
        const int rno = nyEmployer();
        for (int i = 0; i < n; ++i) {
            const int e = addEmployee(rno, {.ln = QStringLiteral("WORKER%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                            .fn = QStringLiteral("SAM"), .mn = i % 2 ? QStringLiteral("K") : QString(),
                                            .ssn = QStringLiteral("6600000%1").arg(i + 10)});
            // The temporary byte array lives until the end of this statement, so the pointer stays
            // valid during the call.
            payNy(e, QDate(2021, 8, 2), QByteArray::number(1000 * (i + 1)).constData(), "50", "10", "1");
        }
        return rno;
    }
    StateEmployer employer;
    StateComputation result;
    std::vector<NyEmployee> employees;
    Nys45 form;
    NyPage2 page2;
    int quarter = 1;
};

// An employee with withholding but no insured wages belongs in the list and in the withholding
// lines, yet not in the month counts. One with neither is left out of the list.
TEST_F(NyReturnTest, WithholdingOnlyEmployeesAreListedButNotCounted) {
    const int rno = nyEmployer();
    const int wages = addEmployee(rno);
    const int withheldOnly = addEmployee(rno, {.ln = QStringLiteral("CLERK"), .ssn = QStringLiteral("222222222"), .subject = false});
    const int nothing = addEmployee(rno, {.ln = QStringLiteral("IDLE"), .ssn = QStringLiteral("333333333"), .subject = false});
    payNy(wages, QDate(2021, 5, 3), "10000", "400", "100", "0");
    payNy(withheldOnly, QDate(2021, 5, 3), "0", "30", "20", "10");
    payNy(nothing, QDate(2021, 5, 3), "0", "0");
    compute(rno, 2);
    ASSERT_EQ(employees.size(), 2u);
    EXPECT_EQ(employees[1].last, QStringLiteral("CLERK"));
    EXPECT_EQ(form.months, (std::array<int, 3>{1, 1, 1}));  // only SUI_FLG "Y"
    EXPECT_EQ(form.line12, usd("430"));
    EXPECT_EQ(form.line13, usd("120"));
    EXPECT_EQ(form.line14, usd("10"));
    // 430 + 120 + 10 = 560.
    EXPECT_EQ(form.line15, usd("560"));
    EXPECT_EQ(form.line3, usd("10000"));
    EXPECT_EQ(form.line4, usd("402.50"));
    EXPECT_EQ(form.line5, usd("7.50"));  // 10000 x 0.00075
    EXPECT_EQ(form.line21, usd("970.00"));
    EXPECT_EQ(form.totalC, usd("10000"));
    // 400 + 30, as neither record was given a separate year amount.
    EXPECT_EQ(form.totalE, usd("430"));
}

// In the fourth quarter an employee paid only earlier in the year is still listed with the year's
// wages in d and the year's withholding in e. The quarter's own columns stay zero, so they do not
// enter this quarter's totals.
TEST_F(NyReturnTest, FourthQuarterFallbackTakesOnlyDAndEFromTheRecordBefore) {
    const int rno = nyEmployer();
    const int gone = addEmployee(rno);
    payNy(gone, QDate(2021, 8, 2), "3000", "120", "0", "0", "300");
    const int paid = addEmployee(rno, {.ln = QStringLiteral("STAYS"), .ssn = QStringLiteral("444444444")});
    payNy(paid, QDate(2021, 8, 2), "2000", "80");
    payNy(paid, QDate(2021, 11, 2), "500", "20", "0", "0", "100");
    compute(rno, 4);
    ASSERT_EQ(employees.size(), 2u);
    EXPECT_EQ(employees[0].c, Money());  // the earlier record's QTD_SUI is another quarter's
    EXPECT_EQ(employees[0].d, usd("3000"));
    EXPECT_EQ(employees[0].e, usd("300"));
    EXPECT_EQ(employees[0].stateWithheld, Money());
    EXPECT_EQ(employees[1].c, usd("500"));
    // d adds up the year, 2000 + 500, while e is the year amount on the latest record.
    EXPECT_EQ(employees[1].d, usd("2500"));
    EXPECT_EQ(employees[1].e, usd("100"));
    EXPECT_EQ(form.line12, usd("20"));
    // 3000 from the employee without fourth-quarter pay and 2500 from the other.
    EXPECT_EQ(form.totalD, usd("5500"));
    compute(rno, 3);  // in another quarter the fallback does not apply
    // Both were paid in August, so both are listed in their own right.
    EXPECT_EQ(employees.size(), 2u);
    // Neither had been paid by June, and later records do not count backwards.
    compute(rno, 2);
    EXPECT_TRUE(employees.empty());
}

TEST(NyLines, LeavingALineRecomputesWithBoxes11And20) {
    struct Case {
        NyLine left;
        const char *typed, *l9, *l10;
        bool box11;
        const char *l19, *l20;
        bool boxes20;
        const char* l21;
    } cases[] = {
        {NyLine::L8, "50", "0", "20", true, "60", "0", false, "60"},
        {NyLine::L8, "10", "20", "0", false, "60", "0", false, "80"},
        {NyLine::L6, "5", "35", "0", false, "60", "0", false, "95"},
        {NyLine::L16, "100", "30", "0", false, "0", "40", true, "30"},
        {NyLine::L17, "60", "30", "0", false, "0", "0", false, "30"},
    };
    for (const Case& c : cases) {
        Nys45 f;
        f.line4 = usd("30");
        f.line15 = usd("60");
        f.line11 = true;  // stale, so that the rule shows
        f.line20a = true;
        // Brings the form to its starting state before anything is typed: 9 is 30, 19 is 60 and 21
        // is 90, with the stale boxes cleared.
        leaveNyLine(f, NyLine::L6);
        // Only these four lines are typed into. A case added for another line needs a branch here,
        // or its value is never entered.
        switch (c.left) {
        case NyLine::L6: f.line6 = usd(c.typed); break;
        case NyLine::L8: f.line8 = usd(c.typed); break;
        case NyLine::L16: f.line16 = usd(c.typed); break;
        case NyLine::L17: f.line17 = usd(c.typed); break;
        }
        leaveNyLine(f, c.left);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(f.line9, usd(c.l9));
        EXPECT_EQ(f.line10, usd(c.l10));
        EXPECT_EQ(f.line11, c.box11);
        EXPECT_EQ(f.line19, usd(c.l19));
        EXPECT_EQ(f.line20, usd(c.l20));
        EXPECT_EQ(f.line20a, c.boxes20);
        EXPECT_EQ(f.line20b, c.boxes20);
        EXPECT_EQ(f.line21, usd(c.l21));
    }
    // Line 5 and 4: the product cut to 3 decimals, then half up.
    EXPECT_EQ(nyProduct(usd("10000"), rate("0.00075")), usd("7.50"));
    EXPECT_EQ(nyProduct(usd("6.66"), rate("0.00075")), usd("0.00"));    // 0.004995 -> 0.004
    EXPECT_EQ(nyProduct(usd("3339.99"), rate("0.00075")), usd("2.50"));  // 2.4999925 -> 2.499 -> 2.50
    EXPECT_EQ(nyProduct(usd("1234.56"), rate("0.04025")), usd("49.69"));  // 49.69104
}

// The form has one box for the whole percent and three for decimals. The rate is turned into a
// percentage and rounded to three decimals: 0.0999949 is 9.99949 % and gives 9 and 999.
TEST(NyFormats, RateBoxesAndIdentificationNumbers) {
    struct Case {
        const char* rate;
        const char *whole, *decimals;
    } cases[] = {{"0.04025", "4", "025"}, {"0.000754", "0", "075"}, {"0.0999949", "9", "999"}, {"0.0341", "3", "410"}};
    for (const Case& c : cases) {
        const auto b = nyRateBoxes(rate(c.rate));
        ASSERT_TRUE(b) << c.rate;
        EXPECT_EQ(b->first, QString::fromLatin1(c.whole));
        EXPECT_EQ(b->second, QString::fromLatin1(c.decimals));
    }
    // 10 % needs two whole digits, so there is no result rather than a shortened one.
    EXPECT_FALSE(nyRateBoxes(rate("0.1")));
    EXPECT_FALSE(nyRateBoxes(rate("0.099995")));  // 10.000 % after rounding
    EXPECT_EQ(nyRateRefusal().text, QStringLiteral("The UI rate does not fit the rate boxes of the form."));
    EXPECT_EQ(nyRateRefusal().caption, QStringLiteral("NYS-45-MN"));

    // Separators are dropped and short numbers are padded with blanks, so each part keeps the
    // width of its boxes.
    EXPECT_EQ(nyUiIdParts("1234567-8"), (std::array<QString, 2>{"1234567", "8"}));
    EXPECT_EQ(nyUiIdParts("12345"), (std::array<QString, 2>{"12345  ", " "}));
    EXPECT_EQ(nyWhIdParts("123456789 01 2"), (std::array<QString, 3>{"123456789", "01", "2"}));
    EXPECT_EQ(nyWhIdParts(""), (std::array<QString, 3>{"         ", "  ", " "}));
}

// Five employees fit on the form itself. With six the form prints no rows and no Part C totals at
// all, not just the first five.
TEST_F(NyReturnTest, Nys45WithFiveAndWithSixListed) {
    compute(paidEmployees(5), 3);
    // Set after compute(), which starts a new form. The second half computes again, so its golden
    // file has no signer.
    form.signerName = QStringLiteral("ANN SIGNER");
    form.signatureDate = QStringLiteral("10/12/21");
    auto five = composeNys45(print());
    ASSERT_TRUE(five);
    ASSERT_EQ(five->pages.size(), 2u);
    EXPECT_EQ(five->pages[0].background, QStringLiteral("vfny119.wmf"));
    EXPECT_EQ(five->pages[1].background, QStringLiteral("vfny219.wmf"));
    ASSERT_NE(five->pages[0].at(4.3, 9.55), nullptr);
    // 1000 + 2000 + 3000 + 4000 + 5000, printed in whole dollars.
    EXPECT_EQ(five->pages[0].at(4.3, 9.55)->text, QStringLiteral("15000"));
    ASSERT_NE(five->pages[0].at(1.05, 4.008), nullptr);
    EXPECT_EQ(five->pages[0].at(1.05, 4.008)->text, QStringLiteral("4"));
    EXPECT_EQ(five->pages[0].at(1.4, 4.008)->text, QStringLiteral("025"));
    ovaft::testing::expectGolden(*five, QStringLiteral("ny_nys45_five"));

    compute(paidEmployees(6), 3);
    auto six = composeNys45(print(false));
    ASSERT_TRUE(six);
    EXPECT_EQ(six->pages[0].background, QString());
    EXPECT_EQ(six->pages[0].at(4.3, 9.55), nullptr);  // neither rows nor Part C totals
    EXPECT_EQ(six->pages[0].at(0.59, 7.868), nullptr);
    ovaft::testing::expectGolden(*six, QStringLiteral("ny_nys45_six_data_only"));

    // A rate that does not fit its boxes stops the whole form: the compose function returns no
    // document.
    form.rate = rate("0.1");
    EXPECT_FALSE(composeNys45(print()));
}

// The attachment holds 16 rows a page, and with no employees it is still one page with zero
// totals. At y = 8.7 the page number stands at x = 1.0 and the number of pages at 1.5.
TEST_F(NyReturnTest, AttachmentAtZeroSixteenAndSeventeenRows) {
    compute(nyEmployer(), 3);
    const printing::Document empty = composeNys45Att(print());
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].at(1.5, 8.7)->text, QStringLiteral("1"));
    EXPECT_EQ(empty.pages[0].at(4.35, 9.1)->text, QStringLiteral("0"));
    ovaft::testing::expectGolden(empty, QStringLiteral("ny_att_0"));

    compute(paidEmployees(17), 3);
    const printing::Document two = composeNys45Att(print());
    ASSERT_EQ(two.pages.size(), 2u);
    EXPECT_EQ(two.pages[1].at(1.0, 8.7)->text, QStringLiteral("2"));
    EXPECT_EQ(two.pages[1].at(4.35, 9.1), nullptr);  // Part C totals on the first page only
    ovaft::testing::expectGolden(two, QStringLiteral("ny_att_17"));
    // Shortens only the list, without computing again, so the form still holds the totals of 17
    // employees.
    employees.pop_back();
    const printing::Document one = composeNys45Att(print());
    ASSERT_EQ(one.pages.size(), 1u);
    EXPECT_EQ(one.pages[0].at(1.5, 8.7)->text, QStringLiteral("1"));
    ovaft::testing::expectGolden(one, QStringLiteral("ny_att_16"));
}

// Composes the same return twice: first with page 2 untouched, where the optional parts place no
// text, then with its fields filled.
TEST_F(NyReturnTest, PageTwoPrintsPartEAndThePreparerOnlyWhenAsked) {
    compute(paidEmployees(1), 5);
    auto bare = composeNys45(print());
    ASSERT_TRUE(bare);
    const printing::Page& empty = bare->pages[1];
    EXPECT_EQ(empty.at(4.4, 5.07), nullptr);
    EXPECT_EQ(empty.at(0.7, 6.45), nullptr);
    EXPECT_EQ(empty.at(1.0, 8.1), nullptr);
    EXPECT_EQ(bare->pages[0].at(4.04, 1.31)->text, QStringLiteral("X"));  // quarters 1 and 5 share the box
    // Quarter 5 is the first quarter of the year after, so the year prints as 22.
    EXPECT_EQ(bare->pages[0].at(6.37, 1.31)->text, QStringLiteral("22"));

    page2.line22 = true;
    page2.line22Preparer = true;
    // A date of zeros stands for no date, and the matching field prints as empty text.
    page2.line23Date = QStringLiteral("00/00/00");
    page2.line24Yes = true;
    page2.inPart = true;
    page2.transferDate = QStringLiteral("00/00/00");
    page2.legalName = QStringLiteral("NEW OWNER LLC");
    page2.firmEin = QStringLiteral("987654321");
    page2.address = QStringLiteral("1 BROADWAY, NEW YORK NY 10004");
    // The preparer block depends on this switch; filling in the preparer's fields comes on top of
    // it.
    page2.printPreparer = true;
    page2.preparer.firmName = QStringLiteral("PAYROLL PARTNERS OF WESTCHESTER COUNTY");
    page2.preparer.street = QStringLiteral("5 MAIN ST");
    page2.preparer.zip = QStringLiteral("10601");
    page2.preparer.ein = QStringLiteral("001234567");
    page2.preparer.phone = QStringLiteral("9145550100");
    page2.preparer.ssnOrPtin = QStringLiteral("123456789");
    page2.preparer.selfEmployed = true;
    page2.preparerCityState = QStringLiteral("WHITE PLAINS, NY");
    page2.preparerDate = QStringLiteral("04/20/22");
    page2.payrollName = QStringLiteral("ACME PAYROLL");
    page2.payrollEin = QStringLiteral("123456789");
    auto full = composeNys45(print());
    ASSERT_TRUE(full);
    const printing::Page& p2 = full->pages[1];
    EXPECT_EQ(p2.at(6.1, 6.1)->text, QStringLiteral("NY"));
    // The long firm name is cut to 20 characters, the last one a dash.
    EXPECT_EQ(p2.at(1.0, 8.1)->text, QStringLiteral("PAYROLL PARTNERS OF-"));
    // Here the text is placed but empty, unlike the parts above that were not asked for, where
    // at() finds nothing.
    EXPECT_EQ(p2.at(5.5, 8.16)->text, QString());  // an EIN starting 00 is left out
    EXPECT_EQ(p2.at(6.3, 5.8)->text, QString());    // no transfer date
    ovaft::testing::expectGolden(*full, QStringLiteral("ny_nys45_page2"));
}

TEST_F(NyReturnTest, JsonKeys) {
    compute(paidEmployees(2), 3);
    // Reads the text back with Qt's parser, so invalid JSON would give an empty object and fail
    // the checks below.
    const QJsonObject j = QJsonDocument::fromJson(nyJson(form, employees).toJson().toUtf8()).object();
    EXPECT_EQ(j.value("1").toString(), QStringLiteral("3000.00"));
    EXPECT_EQ(j.value("12").toString(), QStringLiteral("100.00"));
    EXPECT_FALSE(j.value("20a").toBool());
    EXPECT_EQ(j.value("total_e").toString(), QStringLiteral("100.00"));
    const returns::JsonObject json = nyJson(form, employees);
    for (const returns::LayoutField& f : nys45Layout().fields) {
        // A cents box shares the JSON value of its dollar box, so the six characters of "_cents"
        // are taken off before the lookup. A new field in the layout therefore needs a JSON key of
        // the same name, except for the rate boxes.
        const QString label = f.label.endsWith(QLatin1String("_cents")) ? f.label.chopped(6) : f.label;
        if (!label.startsWith(QLatin1String("rate_"))) EXPECT_FALSE(json.raw(label).isEmpty()) << label.toStdString();
    }
    // The second employee is the first with a middle initial.
    const QJsonObject second = j.value("employees").toArray().at(1).toObject();
    EXPECT_EQ(second.value("middle_init").toString(), QStringLiteral("K"));
    EXPECT_EQ(second.value("c").toString(), QStringLiteral("2000.00"));
}

}  // namespace
