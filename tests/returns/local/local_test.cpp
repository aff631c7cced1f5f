/*
 * Tests the local tax calculations from the bottom up: the MCTMT rate and the lines derived from
 * it, then the extraction and grouping of pay records, then the composed pages. Data tests insert
 * employees and pay, extract them into rows, and pass those rows to the category report or the
 * MCTMT figures; page tests carry the result on into a printing document. Documents are checked at
 * chosen positions and against stored golden copies. Because an extract is a snapshot, rows must
 * be inserted before it is taken.
 */
#include "localfixture.h"
#include "returns/local/localcommand.h"
#include "returns/local/localpages.h"
#include "returns/local/localtax.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ovaft::local {
namespace {

using testing::LocalDb;
using testing::usd;
using testing::Worker;

// The parse result is dereferenced without a check, so pass only text that is a valid rate.
Rate rate(const char* t) { return *Rate::parse(QString::fromLatin1(t)); }

TEST(Mctmt, RateTiersStartOverEachThreshold) {
    // Each threshold is tried one cent below, exactly on it and one cent above. The threshold
    // itself still belongs to the lower tier: 375000.00 gives 0.0011 and 375000.01 gives 0.0023.
    // The rate found applies to the whole amount, not just to the part above the threshold.
    const struct {
        const char* expense;
        const char* rate;
    } cases[] = {{"0.00", "0"},           {"312499.99", "0"},      {"312500.00", "0"},
                 {"312500.01", "0.0011"}, {"374999.99", "0.0011"}, {"375000.00", "0.0011"},
                 {"375000.01", "0.0023"}, {"437499.99", "0.0023"}, {"437500.00", "0.0023"},
                 {"437500.01", "0.0034"}, {"9000000.00", "0.0034"}};
    for (const auto& c : cases) EXPECT_EQ(mctmtRate(usd(c.expense)), rate(c.rate)) << c.expense;
}

TEST(Mctmt, LineTwoIsCutAndLinesFourAndFiveSplitThePayments) {
    const struct {
        const char* line1;
        const char* payments;
        const char* line2;
        const char* line4;
        const char* line5;
    } cases[] = {
        {"312500.00", "0.00", "0.00", "0.00", "0.00"},        // not subject
        {"312500.01", "0.00", "343.75", "343.75", "0.00"},    // 343.750011
        {"400002.50", "0.00", "920.00", "920.00", "0.00"},    // 920.00575: cut, not rounded
        {"400002.50", "920.00", "920.00", "0.00", "0.00"},    // paid exactly
        {"400002.50", "1000.00", "920.00", "0.00", "80.00"},  // paid more
        {"400002.50", "900.00", "920.00", "20.00", "0.00"},   // paid less
        {"100000.00", "5.00", "0.00", "0.00", "5.00"},        // paid, nothing due
    };
    for (const auto& c : cases) {
        MctmtFigures f;
        f.line1 = usd(c.line1);
        f.line3 = usd(c.payments);
        deriveFromLine1(f);
        EXPECT_EQ(f.line2, usd(c.line2)) << c.line1 << " " << c.payments;
        EXPECT_EQ(f.line4, usd(c.line4)) << c.line1 << " " << c.payments;
        EXPECT_EQ(f.line5, usd(c.line5)) << c.line1 << " " << c.payments;
    }
    // A typed line 2 keeps its value; only the split follows it.
    MctmtFigures f;
    f.line2 = usd("50.00");
    f.line3 = usd("60.00");
    deriveDue(f);
    EXPECT_EQ(f.line2, usd("50.00"));
    EXPECT_EQ(f.line5, usd("10.00"));
}

TEST(Mctmt, QuarterRangesForTheReturn) {
    EXPECT_TRUE(isWholeQuarter({QDate(2021, 1, 1), QDate(2021, 3, 31)}));
    // The quarter after the year's end is accepted as a whole quarter too.
    EXPECT_TRUE(isWholeQuarter({QDate(2022, 1, 1), QDate(2022, 3, 31)}));
    EXPECT_FALSE(isWholeQuarter({QDate(2021, 1, 1), QDate(2021, 12, 31)}));
    // The end date is right, but starting one day late is enough to fail.
    EXPECT_FALSE(isWholeQuarter({QDate(2021, 4, 2), QDate(2021, 6, 30)}));
    // The suggested range is the quarter of the end date, so a full year ending 12/31/21 yields
    // the fourth quarter.
    EXPECT_EQ(notWholeQuarterText({QDate(2021, 1, 1), QDate(2021, 12, 31)}),
              " Print range not valid for MTA-305. Date range must be from 10/01/21 to 12/31/21.");
}

class LocalData : public ::testing::Test {
protected:
    void SetUp() override { db.addEmployer(); }
    // Reads employer 1 from the database anew on each call and returns a copy. Pay added
    // afterwards needs another call to show up.
    LocalExtract extract(const QDate& from = QDate(2021, 1, 1), const QDate& to = QDate(2021, 12, 31),
                         EmployeeSequence s = EmployeeSequence::Entry) {
        auto d = db.open();
        auto x = extractLocal(d, 1, {from, to}, s);
        EXPECT_TRUE(x);
        return *x;
    }
    LocalDb db;
};

TEST_F(LocalData, SumsRoundEachRecordAndCountMctmtOnlyForFlaggedEmployees) {
    Worker a;
    const int ann = db.addWorker(a);
    Worker b;
    b.last = QStringLiteral("Baker");
    b.mctmt = false;
    const int bob = db.addWorker(b);
    Worker h;
    h.last = QStringLiteral("Home");
    h.kind = QStringLiteral("H");
    const int home = db.addWorker(h);
    // Money counts in ten-thousandths here, which allows an amount halfway between two cents.
    const Money halfCent = Money::fromUnits(100050);  // 10.005
    // All three get the same payments, so differences in the results come from the employees' own
    // records. pay() marks each record as kind R, hence it is Home's employee kind H that keeps
    // Home out.
    for (int e : {ann, bob, home}) {
        db.pay(e, QDate(2021, 2, 1), {{"MC", usd("1000.00")}, {"LO1", halfCent}, {"LO1WH", -halfCent}, {"EIC", usd("1.50")}});
        db.pay(e, QDate(2021, 3, 1), {{"MC", usd("500.00")}, {"LO1", halfCent}, {"LO1WH", -halfCent}});
        db.pay(e, QDate(2022, 1, 15), {{"MC", usd("7.00")}});  // out of range
    }
    const LocalExtract x = extract();
    // Rows come in entry order by default, so row 0 is Adams and row 1 is Baker.
    ASSERT_EQ(x.totals.rows.size(), 2u);  // the household employee is of another kind
    const LocalSums& s = x.totals.rows[0].sums;
    EXPECT_EQ(s.lo1, usd("20.02"));    // 10.01 twice, not 20.01
    EXPECT_EQ(s.lo1wh, usd("-20.02"));  // half away from zero
    EXPECT_EQ(s.mc, usd("1500.00"));
    EXPECT_EQ(s.mctmt, usd("1500.00"));
    EXPECT_EQ(s.eic, usd("1.50"));
    EXPECT_EQ(x.totals.rows[1].sums.mc, usd("1500.00"));
    // Baker keeps the 1500.00 of MC wages, but without the flag none of it becomes MCTMT wages.
    EXPECT_TRUE(x.totals.rows[1].sums.mctmt.isZero());
    const MctmtFigures f = mctmtFigures(x.totals.rows, Money());
    EXPECT_EQ(f.line1, usd("1500.00"));
    EXPECT_EQ(f.employees, 1);
    EXPECT_TRUE(f.rate.isZero());
}

TEST_F(LocalData, CategoryRowsGroupByJurisdictionBlankFirst) {
    // The order is deliberately neither alphabetic nor grouped, and SCRANTON appears in two
    // spellings, so both the sorting and the merging of names are exercised.
    const struct {
        const char* last;
        const char* local1;
        const char* wages;
        const char* tax;
        bool mctmt;
    } people[] = {{"Cole", "SCRANTON", "300.00", "3.00", true},
                  {"Able", "", "100.00", "1.00", true},
                  {"Dunn", "ERIE", "0.00", "0.50", false},  // no pay, yet tax: it counts in the totals
                  {"Bell", "scranton", "200.00", "2.00", true},
                  {"Earl", "ERIE", "400.00", "4.00", true}};
    for (const auto& p : people) {
        Worker w;
        w.last = QString::fromLatin1(p.last);
        w.local1 = QString::fromLatin1(p.local1);
        w.mctmt = p.mctmt;
        const int e = db.addWorker(w);
        db.pay(e, QDate(2021, 5, 1), {{"LO1", usd(p.wages)}, {"LO1WH", usd(p.tax)}, {"MC", usd(p.wages)}});
    }
    // The alphabetic sequence puts Bell ahead of Cole, and for that reason Bell's lower case
    // spelling becomes the name of the group.
    const LocalExtract x = extract(QDate(2021, 1, 1), QDate(2021, 12, 31), EmployeeSequence::Alphabetic);
    const CategoryReport r = categoryReport(x.totals.rows, Category::Local1);
    ASSERT_EQ(r.groups.size(), 3u);
    EXPECT_EQ(r.groups[0].name, "");
    EXPECT_EQ(r.groups[1].name, "ERIE");
    EXPECT_EQ(r.groups[2].name, "scranton");  // names without regard to case; the first one names the group
    ASSERT_EQ(r.groups[2].rows.size(), 2u);
    EXPECT_EQ(r.groups[2].rows[0].employee->ln, "Bell");
    // Bell's 200.00 plus Cole's 300.00; the wages of the groups before are not carried in.
    EXPECT_EQ(r.groups[2].rows[1].runningWages, usd("500.00"));  // restarted at the group
    EXPECT_EQ(r.groups[1].wages, usd("400.00"));
    // Dunn's 0.50 plus Earl's 4.00. Dunn has no wages, but the tax withheld must not disappear
    // from the totals.
    EXPECT_EQ(r.groups[1].tax, usd("4.50"));
    // 100.00 + 200.00 + 300.00 + 0.00 + 400.00, in the order Able, Bell, Cole, Dunn, Earl.
    EXPECT_EQ(r.grandWages, usd("1000.00"));
    EXPECT_EQ(r.grandTax, usd("10.50"));
    EXPECT_EQ(jurisdictionLabel(r.groups[0].name), "(name not established)");

    // MCTMT: the sequence only, tax 0; the unflagged employee has no MCTMT wages.
    const CategoryReport m = categoryReport(x.totals.rows, Category::Mctmt);
    ASSERT_EQ(m.groups.size(), 1u);
    EXPECT_EQ(m.groups[0].name, "MCTMT");
    QStringList order;
    for (const ReportRow& row : m.groups[0].rows) order << row.employee->ln.trimmed();
    EXPECT_EQ(order, QStringList({"Able", "Bell", "Cole", "Dunn", "Earl"}));
    EXPECT_EQ(m.grandWages, usd("1000.00"));
    EXPECT_TRUE(m.grandTax.isZero());
    // Index 3 relies on the order just checked.
    const ReportRow& dunn = m.groups[0].rows[3];
    // With default options a row without wages is not printed; the second option turns such rows
    // on. This affects printing alone, since the row is in the report either way.
    EXPECT_FALSE(rowPrints(dunn, {}));
    EXPECT_TRUE(rowPrints(dunn, {false, true, false}));
}

// ------------------------------------------------------------------ pages

class LocalPages : public LocalData {
protected:
    // `count` employees in jurisdiction `name` paid 100.00 each (every `zeroEvery`th one 0.00).
    void addMany(const QString& name, int count, int zeroEvery = 0) {
        // Names are numbered from 01 again in each call, while ssn_ runs on across calls so that
        // the numbers stay distinct. The two-digit suffix keeps an SSN at nine digits for up to 99
        // employees in a test. The first of every three employees has an extra address line, and
        // tax of 1.25 is withheld even where the pay is zero.
        for (int i = 0; i < count; ++i) {
            Worker w;
            w.last = name + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            w.first = QStringLiteral("Pat");
            w.middle = QStringLiteral("Q");
            w.ssn = QStringLiteral("1000000%1").arg(++ssn_, 2, 10, QLatin1Char('0'));
            w.other = name;
            if (i % 3 == 0) w.addr1 = QStringLiteral("Apt 2");
            const int e = db.addWorker(w);
            const bool zero = zeroEvery > 0 && (i + 1) % zeroEvery == 0;
            db.pay(e, QDate(2021, 4, 9), {{"SX1", zero ? Money() : usd("100.00")}, {"SX1WH", usd("1.25")}});
        }
    }
    // Extracts again on every call, so a test can add employees between two prints. The extract
    // and report in the members are replaced each time. The print time is fixed because the golden
    // copies could not match a running clock.
    printing::Document print(const ReportOptions& o) {
        x_ = extract();
        report_ = categoryReport(x_.totals.rows, Category::Other);
        return composeLocalReport(x_.employer, x_.range, report_, o, QDateTime(QDate(2022, 1, 20), QTime(14, 5, 9)));
    }
    // Employee lines (SSN texts) per page.
    static std::vector<int> linesPerPage(const printing::Document& d) {
        std::vector<int> out;
        for (const printing::Page& p : d.pages) {
            int n = 0;
            for (const printing::PlacedText& t : p.texts)
                if (t.xInch > 3.99 && t.xInch < 4.01 && t.text.size() == 11 && t.text.at(3) == u'-') ++n;
            out.push_back(n);
        }
        return out;
    }
    LocalExtract x_;
    CategoryReport report_;
    int ssn_ = 0;
};

TEST_F(LocalPages, TwoJurisdictionsWithAndWithoutAddresses) {
    addMany(QString(), 2);
    // With three employees and zeroEvery 3, the third is unpaid. It is left out of the first
    // document below and printed in the second, where the zero pay option is on.
    addMany(QStringLiteral("YONKERS"), 3, 3);
    testing::expectGolden(print({false, false, true}), QStringLiteral("local_two_jurisdictions"));
    testing::expectGolden(print({true, true, false}), QStringLiteral("local_two_jurisdictions_addresses"));
}

TEST_F(LocalPages, PageLimitCountsThePrintedLinesOfEachPage) {
    addMany(QStringLiteral("ALBANY"), 21);
    // A page takes 21 employee lines without addresses and 14 with them, so the same 21 employees
    // give one page or 14 + 7.
    EXPECT_EQ(linesPerPage(print({false, false, false})), std::vector<int>({21}));
    EXPECT_EQ(linesPerPage(print({true, false, false})), std::vector<int>({14, 7}));
    addMany(QStringLiteral("ALBANY"), 1);  // the 22nd
    EXPECT_EQ(linesPerPage(print({false, false, false})), std::vector<int>({21, 1}));
    testing::expectGolden(print({false, false, true}), QStringLiteral("local_22_rows"));
}

TEST_F(LocalPages, PageLimitRestartsAtAJurisdictionAndSkipsZeroPay) {
    addMany(QStringLiteral("ALBANY"), 5);
    // The 5th, 10th and 15th are unpaid, which leaves 12 lines to print when zero pay is off.
    // Counting the skipped rows toward the page limit would wrongly push the last ones to another
    // page.
    addMany(QStringLiteral("BUFFALO"), 15, 5);  // 3 of them unpaid
    // Buffalo's 12 printed lines start a page of their own: 12 < 14, one page.
    EXPECT_EQ(linesPerPage(print({true, false, false})), std::vector<int>({5, 12}));
    // With the unpaid ones: 15 lines, the 15th on a new page.
    EXPECT_EQ(linesPerPage(print({true, true, false})), std::vector<int>({5, 14, 1}));
    testing::expectGolden(print({true, true, true}), QStringLiteral("local_15_rows_break"));
}

// ------------------------------------------------------------------ MTA-305

class Mta305Page : public LocalData {
protected:
    Mta305 filled() {
        Mta305 m;
        m.figures.line1 = usd("400002.50");
        m.figures.line3 = usd("1000.00");
        deriveFromLine1(m.figures);
        m.figures.employees = 12;
        m.amended = true;
        m.specialCode = QStringLiteral("A7");
        // The all-zero date stands for no date; the first test below expects nothing printed in
        // its place.
        m.ceasedDate = QStringLiteral("00/00/00");
        m.signerName = QStringLiteral("RITA ROE");
        m.signerTitle = QStringLiteral("TREASURER");
        m.signerPhone = QStringLiteral("(914) 555-0101");
        m.signatureDate = QStringLiteral("04/20/21");
        m.signerEmail = QStringLiteral("rita@hudson.example");
        m.serviceName = QStringLiteral("PAYROLL PLUS");
        m.serviceEin = QStringLiteral("00-0000000");
        return m;
    }
    // Employer 1 is loaded from the database, while the figures come from `m` unchanged. The range
    // decides the year and which quarter box is marked.
    printing::Document page(const Mta305& m, const QDate& from, const QDate& to) {
        auto d = db.open();
        return composeMta305(*loadLocalEmployer(d, 1), {from, to}, m);
    }
};

TEST_F(Mta305Page, QuarterOneWithRefundAndBothBlocks) {
    Mta305 m = filled();
    m.refund = true;
    m.designee = true;
    m.designeeName = QStringLiteral("DANA DOE");
    m.designeePhone = QStringLiteral("5185550123");
    m.designeeEmail = QStringLiteral("dana@example.com");
    m.designeePin = QStringLiteral("24680");
    m.preparer = true;
    m.preparerDate = QStringLiteral("04/19/21");
    m.nytprin = QStringLiteral("00112233");
    m.preparerSsnOrPtin = QStringLiteral("P01234567");
    m.firmName = QStringLiteral("LEDGER & CO");
    m.firmStreet = QStringLiteral("5 Main St");
    m.firmCityState = QStringLiteral("Troy NY");
    m.firmZip = QStringLiteral("12180");
    m.firmEmail = QStringLiteral("office@ledger.example");
    m.firmEin = QStringLiteral("14-7654321");
    m.selfEmployed = true;
    const printing::Document d = page(m, QDate(2021, 1, 1), QDate(2021, 3, 31));
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].background, "mta305.wmf");
    // at() gives a pointer that is null where nothing was placed, so the year is asserted before
    // its text is read.
    const printing::PlacedText* year = d.pages[0].at(7.69, 2.5);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->text, "2021");
    EXPECT_TRUE(d.pages[0].at(5.62, 2.5));   // quarter 1
    EXPECT_TRUE(d.pages[0].at(5.07, 6.5));   // refund, line 5 is 80.00
    EXPECT_FALSE(d.pages[0].at(7.1, 3.65));  // no date ceased
    testing::expectGolden(d, QStringLiteral("mta305_q1_refund_designee_preparer"));
}

TEST_F(Mta305Page, QuarterFiveWithCreditAndUntickedBlocks) {
    Mta305 m = filled();
    m.credit = true;
    m.ceasedDate = QStringLiteral("03/15/22");
    // The designee and preparer boxes stay unticked in this test. Their fields are filled all the
    // same, to show that the boxes and not the contents decide what prints.
    m.designeeName = QStringLiteral("NOT PRINTED");
    m.firmName = QStringLiteral("NOT PRINTED EITHER");
    m.serviceEin = QStringLiteral("22-3334444");
    // January to March 2022 is treated as the fifth quarter: it prints the year 2022 and marks a
    // box of its own.
    const printing::Document d = page(m, QDate(2022, 1, 1), QDate(2022, 3, 31));
    EXPECT_EQ(d.pages[0].at(7.69, 2.5)->text, "2022");
    EXPECT_TRUE(d.pages[0].at(5.64, 2.5));  // quarter 5's own box
    EXPECT_TRUE(d.pages[0].find("NOT PRINTED").empty());
    EXPECT_TRUE(d.pages[0].find("NOT PRINTED EITHER").empty());
    EXPECT_TRUE(d.pages[0].at(1.35, 7.47));  // "no designee"
    testing::expectGolden(d, QStringLiteral("mta305_q5_credit_unticked"));
}

TEST(Mta305Amounts, DollarsAndCentsOfTheEditedAmount) {
    // Dollars are right-aligned in ten characters with thousands separators, cents are two digits.
    // Anything that searches a page for such an amount has to include the leading blanks.
    EXPECT_EQ(mtaAmountParts(usd("1234567.89")), std::make_pair(QString(" 1,234,567"), QString("89")));
    EXPECT_EQ(mtaAmountParts(usd("920.00")), std::make_pair(QString("       920"), QString("00")));
}

}  // namespace
}  // namespace ovaft::local

namespace ovaft::local {
namespace {

// The boxes are ticked only once the program's designee and preparer differ from the built-in
// sample. Both live in the shared program values, so the test first resets these and then sets
// each part itself before calling fillPrepValues.
TEST(Mta305Prep, BoxesStartUntickedOverTheBuiltInSample) {
    fillProgramValues(programValues());
    const returns::StarterPrep sample = returns::defaultStarterPrep();
    returns::setProgramDesignee(programValues(), {sample.designeeName, sample.designeePhone, sample.designeePin});
    returns::PreparerInfo p;
    p.firmName = sample.preparerFirmName;
    p.ein = sample.preparerEin;
    p.ssnOrPtin = QStringLiteral("P12345678");
    returns::setProgramPreparer(programValues(), p);
    Mta305 m;
    fillPrepValues(m);
    EXPECT_FALSE(m.designee);
    EXPECT_FALSE(m.preparer);
    EXPECT_EQ(m.designeePin, sample.designeePin);  // the fields are filled all the same
    EXPECT_EQ(m.firmEin, sample.preparerEin);
    returns::setProgramDesignee(programValues(), {QStringLiteral("DANA DOE"), QStringLiteral("5185550123"),
                                                  QStringLiteral("24680")});
    // Changing the firm name is enough to tick the preparer box, although the EIN is still the
    // sample's.
    p.firmName = QStringLiteral("LEDGER & CO");
    returns::setProgramPreparer(programValues(), p);
    fillPrepValues(m);
    EXPECT_TRUE(m.designee);
    EXPECT_TRUE(m.preparer);
}

}  // namespace
}  // namespace ovaft::local
