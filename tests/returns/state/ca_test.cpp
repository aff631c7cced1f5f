/*
 * Tests the California quarter reports from database rows to printed pages and JSON. The fixture
 * writes an employer, employees and pay records, compute() reads them back into a report and
 * derives the DE 9 items from it, and the compose functions turn both into documents. Because
 * compute() replaces the employer, report and DE 9 of the fixture, values set by hand must follow
 * it and the pages must be composed after that. Figures are checked directly, while whole pages
 * are compared with golden files.
 */
#include "returns/state/careports.h"

#include "returns/period/quarters.h"
#include "statefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;
using ovaft::testing::usd;

namespace {

// Holds the state that one computation leaves behind, so that a test can add rows, compute, look
// at the results and compute again after adding more.
class CaReportTest : public ovaft::testing::StateDbTest {
protected:
    // The general employer row is added first and then updated with the California columns. UI
    // base and rate are parameters because tests vary them; the SDI limit of 128298 here is the
    // employer's and shows up again as DE 9 item F.
    int caEmployer(const char* uiBase = "7000", const char* uiRate = "0.034") {
        const int rno = addEmployer(uiBase, uiRate, QStringLiteral("CA"));
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("STIDNO"), QStringLiteral("12345678 901"))
            .set(QStringLiteral("ER_SX1_PCT"), *Rate::parse(QStringLiteral("0.001")))
            .set(QStringLiteral("EE_SDI_PCT"), *Rate::parse(QStringLiteral("0.012")))
            .set(QStringLiteral("EE_SDI_UPL"), usd("128298"))
            .set(QStringLiteral("N1"), QStringLiteral("GOLDEN STATE GOODS"))
            .set(QStringLiteral("CITY"), QStringLiteral("FRESNO"))
            .set(QStringLiteral("ST_STATE"), QStringLiteral("CA"))
            .set(QStringLiteral("ZIP"), QStringLiteral("93701"));
        db->update(r, QStringLiteral("RNO = %1").arg(rno));
        return rno;
    }
    // The defaults describe an ordinary employee: no exemption, SDI and income tax withheld, and
    // no SDI base of the employee's own. A test names only the flags it is about, which leaves
    // this employee in the standard group unless one of the first four is "Y".
    struct Flags {
        const char* v = "N";
        const char* r = "N";
        const char* s = "N";
        const char* t = "N";
        const char* sdiWithheld = "Y";
        const char* sdiBase = "0";
        const char* sitWithheld = "Y";
        const char* street = "12 ELM ST";
    };
    int caEmployee(int rno, const ovaft::testing::EmployeeSpec& spec, const Flags& f) {
        const int eeno = addEmployee(rno, spec);
        data::RowValues r(QStringLiteral("EE"));
        r.set(QStringLiteral("SDIEXMV_FLAG"), f.v)
            .set(QStringLiteral("SDIEXMR_FLAG"), f.r)
            .set(QStringLiteral("SDIEXMS_FLAG"), f.s)
            .set(QStringLiteral("SDIEXMT_FLAG"), f.t)
            .set(QStringLiteral("SDI_WHFLG"), f.sdiWithheld)
            .set(QStringLiteral("SDI_UPL"), usd(f.sdiBase))
            .set(QStringLiteral("SIT_WHFLG"), f.sitWithheld)
            .set(QStringLiteral("STR"), f.street)
            .set(QStringLiteral("ADDR1"), QStringLiteral("APT 4"))
            .set(QStringLiteral("CITY"), QStringLiteral("FRESNO"))
            .set(QStringLiteral("ST_STATE"), QStringLiteral("CA"))
            .set(QStringLiteral("ZIP"), QStringLiteral("93701"));
        db->update(r, QStringLiteral("EENO = %1").arg(eeno));
        return eeno;
    }
    // A pay record with its SDI wages (and their year total) and PIT amounts.
    void payCa(int eeno, const QDate& date, const char* sui, const char* sdi, const char* sit = "0",
               const char* sitwh = "0") {
        // The record must exist first, since the California columns are added by an update on
        // employee and date. For the same reason an employee should have just one record per date:
        // the update would write the same amounts into both.
        pay(eeno, date, sui);
        // A reference into the map, so the total carries over from call to call. Payments of 7800
        // and then 1000 store 7800 and 8800. Records therefore have to be added in date order and
        // within one year, as nothing resets the total.
        Money& ytd = sdiYear[eeno];
        ytd += usd(sdi);
        data::RowValues r(QStringLiteral("PR"));
        r.set(QStringLiteral("PP_SDI"), usd(sdi))
            .set(QStringLiteral("YTD_SDI"), ytd)
            .set(QStringLiteral("PP_SIT"), usd(sit))
            .set(QStringLiteral("PP_SITWH"), usd(sitwh));
        db->update(r, QStringLiteral("EENO = %1 AND PDATE = '%2'").arg(eeno).arg(date.toString(Qt::ISODate)));
    }
    // Quarter and dates are separate so that a test can ask for a range other than the full
    // quarter. A default QDate is invalid and stands for the first or last day of the quarter.
    void compute(int rno, int quarter, QDate from = {}, QDate to = {}) {
        // The result is dereferenced unchecked, so the employer number has to come from
        // caEmployer().
        employer = *readCaEmployer(*db, rno);
        period = {quarter, from.isValid() ? from : period::quarterStart(values, quarter),
                  to.isValid() ? to : period::quarterEnd(values, quarter)};
        // Entry order makes the rows follow the order in which a test adds its employees, so
        // rows[0] is the first one added to that group.
        report = computeCaReport(*db, employer, QStringLiteral("R"), period, period::EmployeeSequence::Entry, values);
        de9 = de9Of(report, employer);
    }
    // Gives the compose functions pointers to the fixture's members, not copies. A later change to
    // the report or employer is seen by the next compose call, and the structure must not outlive
    // the fixture. Today is fixed so that the golden files do not change from day to day.
    CaPrint print() {
        CaPrint p;
        p.report = &report;
        p.employer = &employer;
        p.values = &values;
        p.quarter = period.quarter;
        p.to = period.to;
        p.contact = QStringLiteral("PAT PAYER");
        p.phone = QStringLiteral("5595551234");
        p.today = QDate(2021, 7, 6);
        return p;
    }
    const std::vector<CaEmployee>& group(CaVariant v) const { return report.groups[static_cast<int>(v)]; }
    std::map<int, Money> sdiYear;
    CaEmployer employer;
    StateQuarter period;
    CaReport report;
    De9 de9;
};

TEST_F(CaReportTest, GroupsTestedInOrderWithTheExemptionTypeAndHeading) {
    const int rno = caEmployer();
    // The voluntary flag is tested before the exemptions: the first employee also has R set but is
    // listed as voluntary. Among the exemptions a row carries one letter, and with both R and T
    // set it is T, although both count for the heading.
    struct Case {
        Flags flags;
        CaVariant variant;
        const char* type;
    } cases[] = {
        {{.v = "Y", .r = "Y"}, CaVariant::Voluntary, ""},
        {{.r = "Y", .t = "Y"}, CaVariant::Exemption, "T"},
        {{.s = "Y"}, CaVariant::Exemption, "S"},
        {{}, CaVariant::Standard, ""},
    };
    for (const Case& c : cases) {
        const int e = caEmployee(rno, {}, c.flags);
        payCa(e, QDate(2021, 2, 1), "1000", "1000");
    }
    compute(rno, 1);
    ASSERT_EQ(group(CaVariant::Voluntary).size(), 1u);
    ASSERT_EQ(group(CaVariant::Exemption).size(), 2u);
    ASSERT_EQ(group(CaVariant::Standard).size(), 1u);
    EXPECT_EQ(group(CaVariant::Exemption)[0].exemptionType, QStringLiteral("T"));
    EXPECT_EQ(group(CaVariant::Exemption)[1].exemptionType, QStringLiteral("S"));
    // R from the employee of types R and T, S and T: every flag set is named.
    EXPECT_EQ(report.exemptionMarks, (std::array<bool, 3>{true, true, true}));
    // Only the standard group has SDI taxable wages, and only it feeds the DE 9.
    EXPECT_EQ(group(CaVariant::Voluntary)[0].sdiTaxable, Money());
    EXPECT_EQ(group(CaVariant::Standard)[0].sdiTaxable, usd("1000"));
    EXPECT_EQ(de9.c, usd("1000"));

    // The marks stand in the order R, S, T. One pair is joined by "&" and the others by "and", and
    // with all three set the text ends in a comma without the word Exemptions. The comparison is
    // exact, so these differences have to stay.
    struct Heading {
        std::array<bool, 3> marks;
        const char* text;
    } headings[] = {
        {{true, true, true}, "RELIGIOUS, SOLE STOCKHOLDER,"},
        {{true, true, false}, "RELIGIOUS & SOLE STOCKHOLDER Exemptions"},
        {{true, false, true}, "RELIGIOUS and THIRD PARTY SICK Exemptions"},
        {{true, false, false}, "RELIGIOUS Exemptions"},
        {{false, true, true}, "SOLE STOCKHOLDER and THIRD PARTY SICK Exemptions"},
        {{false, true, false}, "SOLE STOCKHOLDER Exemptions"},
        {{false, false, true}, "THIRD PARTY SICK Exemptions"},
    };
    for (const Heading& h : headings) EXPECT_EQ(caExemptionHeading(h.marks), QString::fromLatin1(h.text));
}

TEST_F(CaReportTest, UiAndSdiLimitsOnTheirOwnBasesAndPriors) {
    const int rno = caEmployer("7000");
    // UI base 7000 with 6500 earlier; SDI on the employee's own base 8000 with 7800 earlier.
    const int a = caEmployee(rno, {}, {.sdiBase = "8000"});
    // The March payment lies before the quarter and counts only as a prior amount. It leaves 7000
    // - 6500 = 500 of the UI base and 8000 - 7800 = 200 of the SDI base for the 1000 paid in
    // April.
    payCa(a, QDate(2021, 3, 1), "6500", "7800");
    payCa(a, QDate(2021, 4, 9), "1000", "1000", "1000", "55.555");
    // No SDI withheld: no SDI taxable wages, UI as usual; base 0 takes everything.
    const int b = caEmployee(rno, {.ssn = QStringLiteral("222222222")}, {.sdiWithheld = "N"});
    payCa(b, QDate(2021, 5, 9), "300", "300");
    const int c = caEmployee(rno, {.ssn = QStringLiteral("333333333")}, {.sdiBase = "0", .sitWithheld = "N"});
    // Income tax wages and tax are recorded here although the employee's flag is off, to show that
    // the flag decides and not the amounts: neither the 200 nor the 10 may reach the totals.
    payCa(c, QDate(2021, 5, 9), "200", "200", "200", "10");
    compute(rno, 2);
    const auto& rows = group(CaVariant::Standard);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subject, usd("1000"));
    EXPECT_EQ(rows[0].uiTaxable, usd("500"));
    EXPECT_EQ(rows[0].sdiTaxable, usd("200"));
    EXPECT_EQ(rows[0].pitWages, usd("1000"));
    EXPECT_EQ(rows[0].pitWithheld, usd("55.56"));  // rounded to cents per record
    EXPECT_EQ(rows[1].sdiTaxable, Money());
    EXPECT_EQ(rows[1].uiTaxable, usd("300"));
    EXPECT_EQ(rows[2].sdiTaxable, usd("200"));
    EXPECT_EQ(rows[2].pitWages, Money());  // PIT only under SIT_WHFLG

    // DE 9 items from these totals.
    EXPECT_EQ(de9.c, usd("1500"));
    // UI taxable wages are 500 + 300 + 200 = 1000, which gives 34.00 at 3.4 percent and 1.00 at
    // 0.1 percent. SDI taxable wages are 200 + 0 + 200 = 400, which gives 4.80 at 1.2 percent.
    EXPECT_EQ(de9.d2, usd("1000"));
    EXPECT_EQ(de9.d1.toString(2), QStringLiteral("3.40"));
    EXPECT_EQ(de9.d3, usd("34.00"));
    EXPECT_EQ(de9.e1.toString(3), QStringLiteral("0.100"));
    EXPECT_EQ(de9.e2, usd("1.00"));
    // The limit printed is the employer's, even though the first employee was computed with an own
    // base of 8000.
    EXPECT_EQ(de9.f, usd("128298"));
    EXPECT_EQ(de9.f1.toString(4), QStringLiteral("1.2000"));
    EXPECT_EQ(de9.f2, usd("400"));
    EXPECT_EQ(de9.f3, usd("4.80"));
    EXPECT_EQ(de9.g, usd("55.56"));
    // The sum of the four amounts: 34.00 + 1.00 + 4.80 + 55.56 = 95.36. Item J equals it as long
    // as nothing is entered in item I.
    EXPECT_EQ(de9.h, usd("95.36"));
    EXPECT_EQ(de9.j, usd("95.36"));
    de9.i = usd("100");
    leaveDe9ItemI(de9);
    EXPECT_EQ(de9.j, usd("-4.64"));
}

TEST_F(CaReportTest, RatesOfTheDe9RoundedAsTheirItemsSay) {
    // Employer and report are filled by hand, without the database, because only the arithmetic of
    // de9Of() matters here.
    CaEmployer er;
    er.er.suiRate = *Rate::parse(QStringLiteral("0.03456"));  // 0.035 for D1 and D3
    er.ettRate = *Rate::parse(QStringLiteral("0.0010049"));
    er.sdiRate = *Rate::parse(QStringLiteral("0.0114449"));
    CaReport r;
    r.totals[0].uiTaxable = usd("10000");
    r.totals[0].sdiTaxable = usd("10000");
    const De9 d = de9Of(r, er);
    EXPECT_EQ(d.d1.toString(2), QStringLiteral("3.50"));
    // Computed with the rounded rate: 10000 at 0.035 is 350.00, where the full rate of 0.03456
    // would give 345.60. Item E2 goes the other way, as the rounded 0.100 percent would give 10.00
    // there and not 10.05.
    EXPECT_EQ(d.d3, usd("350.00"));
    EXPECT_EQ(d.e1.toString(3), QStringLiteral("0.100"));
    EXPECT_EQ(d.e2, usd("10.05"));  // the unrounded rate: 10.049
    EXPECT_EQ(d.f1.toString(4), QStringLiteral("1.1445"));
    EXPECT_EQ(d.f3, usd("114.45"));  // 114.449
}

TEST_F(CaReportTest, ListingMonthCountsAndNewEmployeesOfListedEmployeesOnly) {
    const int rno = caEmployer();
    // Paid only PIT wages: listed. Paid nothing: neither counted nor on the DE 34.
    const int pit = caEmployee(rno, {.ln = QStringLiteral("PIT"), .hired = QDate(2021, 1, 20)},
                               {.sdiWithheld = "N", .street = "1234567 LONG ROAD"});
    pay(pit, QDate(2021, 2, 1), "0");
    // Sets only the income tax wages and leaves every other amount at zero. The column holds whole
    // ten-thousandths of a dollar, so 5000000 is the 500 expected below.
    db->exec(QStringLiteral("UPDATE PR SET PP_SIT = 5000000 WHERE EENO = %1").arg(pit));
    // Hired within the quarter and with a pay record, but of zero. The employee must be missing
    // from the rows, the month counts and the new employees alike, so a record alone is not
    // enough.
    const int idle = caEmployee(rno, {.ln = QStringLiteral("IDLE"), .hired = QDate(2021, 1, 5)}, {});
    pay(idle, QDate(2021, 2, 1), "0");
    const int before = caEmployee(rno, {.ln = QStringLiteral("OLD"), .hired = QDate(2020, 6, 1)}, {});
    payCa(before, QDate(2021, 3, 1), "100", "100");
    const int tie = caEmployee(rno, {.ln = QStringLiteral("TIE"), .hired = QDate(2021, 1, 20)}, {.street = "7 OAK AVE"});
    payCa(tie, QDate(2021, 3, 1), "100", "100");
    const int early = caEmployee(rno, {.ln = QStringLiteral("EARLY"), .hired = QDate(2021, 1, 4)}, {});
    payCa(early, QDate(2021, 3, 1), "100", "100");
    compute(rno, 1);
    // Four of the five employees are listed, in the order they were added, so PIT comes first. The
    // new employees are sorted by hire date instead and start with EARLY.
    ASSERT_EQ(group(CaVariant::Standard).size(), 4u);
    EXPECT_EQ(group(CaVariant::Standard)[0].last, QStringLiteral("PIT"));
    EXPECT_EQ(group(CaVariant::Standard)[0].pitWages, usd("500"));
    // Hired 01/20: from February; hired 01/04 and OLD (hired before the range): all three months.
    EXPECT_EQ(report.months, (std::array<int, 3>{2, 4, 4}));
    ASSERT_EQ(report.newEmployees.size(), 3u);
    EXPECT_EQ(report.newEmployees[0].last, QStringLiteral("EARLY"));
    EXPECT_EQ(report.newEmployees[1].last, QStringLiteral("PIT"));  // same date: reading order
    EXPECT_EQ(report.newEmployees[2].last, QStringLiteral("TIE"));
    // The number in front has seven digits, too many to be split off, so the whole text stays in
    // the street name and the number is left empty.
    EXPECT_EQ(report.newEmployees[1].streetNumber, QString());
    EXPECT_EQ(report.newEmployees[1].streetName, QStringLiteral("1234567 LONG ROAD"));
    EXPECT_EQ(report.newEmployees[2].streetNumber, QStringLiteral("7"));
    EXPECT_EQ(report.newEmployees[2].streetName, QStringLiteral("OAK AVE"));

    // What stands before the first blank becomes the number if it is short enough: five characters
    // are split off and six are not. With a blank in front there is nothing to split off, and the
    // name is trimmed.
    struct Split {
        const char *street, *number, *name;
    } splits[] = {{"12345 X ST", "12345", "X ST"}, {"123456 X", "", "123456 X"}, {" LEADING", "", "LEADING"},
                  {"NOBLANK", "", "NOBLANK"}};
    for (const Split& s : splits) {
        const auto [number, name] = splitStreet(QString::fromLatin1(s.street));
        EXPECT_EQ(number, QString::fromLatin1(s.number)) << s.street;
        EXPECT_EQ(name, QString::fromLatin1(s.name)) << s.street;
    }
}

TEST(CaFormats, AmountsDatesMarksAndTheRangeCheck) {
    struct Case {
        const char *amount, *printed;
    } cases[] = {
        {"1234.56", "      1 234 56"}, {"0", "          0 00"}, {"0.05", "          0 05"},
        {"12345678.9", " 12 345 678 90"}, {"-12.5", "        -12 50"}, {"999999999.99", "999 999 999 99"},
    };
    // Each amount fills 14 places, right-aligned, with blanks in place of the thousands separators
    // and the decimal point. 999999999.99 uses all 14, so it is the largest amount in this layout
    // without overflow.
    for (const Case& c : cases) EXPECT_EQ(caAmount(usd(c.amount)), QString::fromLatin1(c.printed)) << c.amount;
    ProgramValues v;
    fillProgramValues(v);
    // The month is padded with a blank but the day with a zero, as 12 01 21 shows in the next
    // line.
    EXPECT_EQ(caDate(QDate(2021, 3, 31)), QStringLiteral(" 3 31 21"));
    EXPECT_EQ(caDate(QDate(2021, 12, 1)), QStringLiteral("12 01 21"));
    // The last argument is the number of blanks between year and quarter. Quarter 5 is printed as
    // quarter 1 of the following year.
    EXPECT_EQ(caQuarterMark(v, 2, 3), QStringLiteral("21   2"));
    EXPECT_EQ(caQuarterMark(v, 5, 2), QStringLiteral("22  1"));

    // An empty result means that printing may go on. It takes the exact first and last day of the
    // quarter.
    EXPECT_FALSE(caRangeRefusal("DE 9C", 2, QDate(2021, 4, 1), QDate(2021, 6, 30), v));
    // The ends of the sentences differ: quarter 1 stops at the period, quarter 2 has a blank
    // instead of it, and quarter 5 has both. They are compared exactly, so the texts cannot be
    // built from one common ending.
    struct Refusal {
        int quarter;
        const char* text;
    } refusals[] = {
        {1, " Print range not valid for DE 9C. Date range must be from 01/01/21 to 03/31/21."},
        {2, " Print range not valid for DE 9C. Date range must be from 04/01/21 to 06/30/21 "},
        {5, " Print range not valid for DE 9C. Date range must be from 01/01/22 to 03/31/22. "},
    };
    for (const Refusal& r : refusals) {
        // The two days in May match none of the three quarters. They do lie inside quarter 2,
        // which shows that a part of the quarter is refused like a date outside it.
        const auto m = caRangeRefusal("DE 9C", r.quarter, QDate(2021, 5, 1), QDate(2021, 5, 2), v);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->text, QString::fromLatin1(r.text));
        EXPECT_EQ(m->caption, QStringLiteral("California Reports - DE 9C"));
        EXPECT_EQ(m->style, MsgStyle::Information);
    }
    // Starting a single day late is already refused, even with the right end date.
    const auto de9 = caRangeRefusal("DE 9", 3, QDate(2021, 7, 2), QDate(2021, 9, 30), v);
    ASSERT_TRUE(de9);
    EXPECT_EQ(de9->text, QStringLiteral(" Print range not valid for DE 9. Date range must be from 07/01/21 to 09/30/21. "));
    EXPECT_EQ(de9->caption, QStringLiteral("California Reports - DE 9"));
    EXPECT_EQ(caChangedDatesQuestion(QDate(2021, 1, 1), QDate(2021, 3, 31)).text,
              QStringLiteral(" From/To dates have changed since the last extract. Print report for date range from "
                             "01/01/21 to 03/31/21 ?"));
}

// Adds a batch of uniform employees to the report fixture, so that a page test only has to choose
// how many rows there are and in which group.
class CaPagesTest : public CaReportTest {
protected:
    // n employees of one variant, each paid in the second quarter.
    int employees(int n, const Flags& flags, int rno = 0) {
        // Without an employer number each call creates a new employer, so earlier batches do not
        // add to the rows. Passing a number adds the batch to that employer instead, and its names
        // and SSNs then start over at the first worker.
        if (!rno) rno = caEmployer();
        for (int i = 0; i < n; ++i) {
            // The counter goes into the hire date as a day of April, so a batch can have at most
            // 30 employees. Names and SSNs stay equally wide for such a batch, which keeps the
            // golden pages even.
            const int e = caEmployee(rno,
                                     {.ln = QStringLiteral("WORKER%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                      .fn = QStringLiteral("ALEX"), .mn = QStringLiteral("Q"),
                                      .ssn = QStringLiteral("5500000%1").arg(i + 10), .hired = QDate(2021, 4, 1 + i)},
                                     flags);
            // Worker i + 1 earns 100 times that number, so each row can be told apart by its
            // wages, while SDI and income tax amounts are the same for all. The temporary byte
            // array lives until the call returns, so its pointer is valid inside.
            payCa(e, QDate(2021, 5, 3), QByteArray::number(100 * (i + 1)).constData(), "100", "100", "4");
        }
        return rno;
    }
};

TEST_F(CaPagesTest, De9WithItemsAAndB) {
    compute(employees(2, {}), 2);
    // Set after compute(), which would otherwise overwrite the whole DE 9 with a newly derived
    // one.
    de9.noWages = true;
    de9.outOfBusiness = true;
    de9.outOfBusinessDate = QStringLiteral("06/15/21");
    const printing::Document d = composeDe9(print(), de9);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].background, QStringLiteral("vfcade9.wmf"));
    ovaft::testing::expectGolden(d, QStringLiteral("ca_de9"));
}

TEST_F(CaPagesTest, De9cPagesCountTheRowsPrinted) {
    const int rno = employees(7, {});
    // A standard row without subject or PIT wages is listed (SDI taxable only) but not printed.
    const int sdiOnly = caEmployee(rno, {.ln = QStringLiteral("SDIONLY")}, {.sitWithheld = "N"});
    // Zero subject wages and no income tax, but 50 of SDI wages: enough to be listed, not enough
    // to be printed. The group has 8 rows and the form 7, which just fill a page; counting the
    // listed rows would start a second one.
    payCa(sdiOnly, QDate(2021, 5, 3), "0", "50");
    compute(rno, 2);
    ASSERT_EQ(group(CaVariant::Standard).size(), 8u);
    EXPECT_EQ(de9cRows(report, CaVariant::Standard).size(), 7u);
    const printing::Document seven = composeDe9c(print(), CaVariant::Standard);
    ASSERT_EQ(seven.pages.size(), 1u);
    EXPECT_NE(seven.pages[0].at(1.3, 9.45), nullptr);  // grand totals with the rows
    ovaft::testing::expectGolden(seven, QStringLiteral("ca_de9c_standard_7"));

    // Another 10 of subject wages turns the same employee into a printed row, the eighth, and this
    // forces the second page.
    payCa(sdiOnly, QDate(2021, 5, 20), "10", "0");
    compute(rno, 2);
    const printing::Document eight = composeDe9c(print(), CaVariant::Standard);
    ASSERT_EQ(eight.pages.size(), 2u);
    EXPECT_EQ(eight.pages[0].at(1.3, 9.45), nullptr);
    EXPECT_NE(eight.pages[1].at(1.3, 9.45), nullptr);  // on the last page
    ASSERT_NE(eight.pages[0].at(2.1, 1.0), nullptr);
    // The first page already shows the total number of pages, so that number has to be known
    // before any page is composed.
    EXPECT_EQ(eight.pages[0].at(2.1, 1.0)->text, QStringLiteral("2"));
    ovaft::testing::expectGolden(eight, QStringLiteral("ca_de9c_standard_8"));
}

TEST_F(CaPagesTest, VoluntaryAndExemptionVariants) {
    compute(employees(8, {.v = "Y"}), 2);
    const printing::Document vol = composeDe9c(print(), CaVariant::Voluntary);
    ASSERT_EQ(vol.pages.size(), 2u);
    EXPECT_NE(vol.pages[0].at(1.3, 9.45), nullptr);  // first and last page
    EXPECT_NE(vol.pages[1].at(1.3, 9.45), nullptr);
    ovaft::testing::expectGolden(vol, QStringLiteral("ca_de9c_voluntary_8"));

    // A new employer with one employee, so the eight rows from above are not part of this report.
    const int small = employees(1, {.v = "Y"});
    compute(small, 2);
    const printing::Document one = composeDe9c(print(), CaVariant::Voluntary);
    ASSERT_EQ(one.pages.size(), 1u);
    int grand = 0;
    // Counts the texts instead of using at(), because finding one would not reveal that the totals
    // were printed twice, once as first page and once as last.
    for (const printing::PlacedText& t : one.pages[0].texts) grand += t.yInch == 9.45 && t.xInch == 1.3;
    EXPECT_EQ(grand, 1);  // once on a page that is first and last
    ovaft::testing::expectGolden(one, QStringLiteral("ca_de9c_voluntary_1"));

    // Seven employees with R and T plus one with S under the same employer make eight rows and set
    // all three marks. The second page must therefore show the combined heading, although its
    // single row carries only S.
    const int ex = employees(7, {.r = "Y", .t = "Y"});
    employees(1, {.s = "Y"}, ex);
    compute(ex, 2);
    const printing::Document exm = composeDe9c(print(), CaVariant::Exemption);
    ASSERT_EQ(exm.pages.size(), 2u);
    EXPECT_NE(exm.pages[0].at(1.3, 9.45), nullptr);  // first page only
    EXPECT_EQ(exm.pages[1].at(1.3, 9.45), nullptr);
    ASSERT_NE(exm.pages[1].at(0.7, 2.1), nullptr);
    EXPECT_EQ(exm.pages[1].at(0.7, 2.1)->text, QStringLiteral("RELIGIOUS, SOLE STOCKHOLDER,"));
    ovaft::testing::expectGolden(exm, QStringLiteral("ca_de9c_exemption_8"));
}

TEST_F(CaPagesTest, SevenRowsOfTheOtherVariantsOnOnePage) {
    // A null golden skips the page comparison and a null heading skips the heading check. The last
    // case has no golden file and is checked by its page count, totals and heading alone.
    struct Case {
        Flags flags;
        CaVariant variant;
        const char* golden;
        const char* heading;
    } cases[] = {
        {{.v = "Y"}, CaVariant::Voluntary, "ca_de9c_voluntary_7", nullptr},
        {{.r = "Y"}, CaVariant::Exemption, "ca_de9c_exemption_7", "RELIGIOUS Exemptions"},
        {{.s = "Y", .t = "Y"}, CaVariant::Exemption, nullptr, "SOLE STOCKHOLDER and THIRD PARTY SICK Exemptions"},
    };
    for (const Case& c : cases) {
        // Every pass gets an employer of its own, so each report holds exactly seven rows and not
        // those of the earlier cases.
        compute(employees(7, c.flags), 2);
        const printing::Document d = composeDe9c(print(), c.variant);
        ASSERT_EQ(d.pages.size(), 1u) << c.golden;
        int grand = 0;
        for (const printing::PlacedText& t : d.pages[0].texts) grand += t.yInch == 9.45 && t.xInch == 1.3;
        EXPECT_EQ(grand, 1);
        if (c.heading) {
            ASSERT_NE(d.pages[0].at(0.7, 2.1), nullptr);
            EXPECT_EQ(d.pages[0].at(0.7, 2.1)->text, QString::fromLatin1(c.heading));
        }
        if (c.golden) ovaft::testing::expectGolden(d, QString::fromLatin1(c.golden));
    }
}

TEST_F(CaPagesTest, De34HoldsSixRowsAPage) {
    compute(employees(7, {}), 2);
    ASSERT_EQ(report.newEmployees.size(), 7u);
    const printing::Document seven = composeDe34(print());
    ASSERT_EQ(seven.pages.size(), 2u);
    ovaft::testing::expectGolden(seven, QStringLiteral("ca_de34_7"));
    // The report is shortened directly, without computing again. The next print() points to the
    // same report and so sees six employees, which fill one page exactly.
    report.newEmployees.pop_back();
    const printing::Document six = composeDe34(print());
    ASSERT_EQ(six.pages.size(), 1u);
    EXPECT_EQ(six.pages[0].background, QStringLiteral("vfcade34.wmf"));
    ovaft::testing::expectGolden(six, QStringLiteral("ca_de34_6"));
}

TEST_F(CaPagesTest, JsonKeysInFormOrder) {
    compute(employees(2, {}), 2);
    const QJsonObject j = QJsonDocument::fromJson(caJson(report, de9).toJson().toUtf8()).object();
    // Two employees earn 100 and 200, so the subject wages are 300.00, and with 4 withheld from
    // each the tax comes to 8.00. Both were hired in early April and count in the third month.
    EXPECT_EQ(j.value("c").toString(), QStringLiteral("300.00"));
    EXPECT_EQ(j.value("m_1").toString(), QStringLiteral("300.00"));
    EXPECT_EQ(j.value("o_1").toString(), QStringLiteral("8.00"));
    EXPECT_EQ(j.value("month3").toInt(), 2);
    const QJsonObject first = j.value("employees").toArray().at(0).toObject();
    EXPECT_EQ(first.value("variant").toInt(), 1);
    EXPECT_EQ(first.value("e_ssn").toString(), QStringLiteral("550000010"));
    EXPECT_EQ(j.value("new_employees").toArray().size(), 2);
    // The printed items carry the JSON's labels.
    const returns::JsonObject json = caJson(report, de9);
    // These labels are left out of the check below. Any other field of the DE 9 layout must have a
    // value under the same label in the JSON, so renaming one side alone fails here.
    const QStringList heading{"to", "next_quarter", "due", "quarter", "account", "branch", "ein"};
    for (const returns::LayoutField& f : de9Layout().fields)
        if (!heading.contains(f.label)) EXPECT_FALSE(json.raw(f.label).isEmpty()) << f.label.toStdString();
    // QJsonObject sorts its keys, so the order can only be checked in the text itself, by the
    // position of each quoted key.
    const QString text = caJson(report, de9).toJson();
    EXPECT_LT(text.indexOf("\"j\""), text.indexOf("\"month1\""));
    EXPECT_LT(text.indexOf("\"o_3\""), text.indexOf("\"employees\""));
}

}  // namespace
