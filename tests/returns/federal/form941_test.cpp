/*
 * Tests Form 941 from payroll records to printed page and JSON. Some tests insert employees and
 * pay records and open the return for a quarter end, which either refuses with messages or gives a
 * form and, when storing is on, a saved copy. The others fill a form by hand and check its derived
 * lines, its round trip through the database, its pages or its keys. Reserved lines differ between
 * the 2021 and 2022 editions, so derivation and layout depend on the edition. Deriving can also
 * clear inputs, so a test that still needs such a value sets it again afterwards.
 */
#include "returns/federal/form941.h"

#include "fixture.h"

using namespace ovaft;
using namespace ovaft::federal;
using namespace ovaft::federal::test;

namespace {

class Form941Test : public FederalDb {
protected:
    void SetUp() override {
        // The base set-up has to come first, because employer() writes to the database it
        // prepares.
        FederalDb::SetUp();
        employer(1, "741234567");
    }
    // Fixes employer 1, type R and state TX. Pass store as false to read the figures without
    // leaving a copy behind that a later open would find.
    Opened941 open(const QDate& end, bool store = true) { return openForm941(*db, 1, "R", "TX", end, store); }
};

}  // namespace

// A first March record before the 12th rules the employee out, even when another March record
// follows it, so the count here is 1.
TEST_F(Form941Test, LineOneLooksAtTheFirstRecordOfTheThirdMonthOnly) {
    employee(1, 1, "100000001");  // paid 03/05 and 03/19: not counted
    employee(2, 1, "100000002");  // first March record 03/12: counted
    employee(3, 1, "100000003");  // nothing in March
    employee(4, 1, "100000004", "A");  // another type: not on this return
    pay(1, "2021-03-05");
    pay(1, "2021-03-19");
    pay(2, "2021-03-12");
    pay(2, "2021-03-26");
    pay(3, "2021-02-12");
    pay(4, "2021-03-12");
    EXPECT_EQ(open(QDate(2021, 3, 31), false).form.line1, 1);
}

// The form lines come from the quarter-to-date columns of each employee's latest record in the
// quarter, while the month amounts add the pay-period columns of every record. The test gives the
// two sources unrelated figures, so reading the wrong one shows at once.
TEST_F(Form941Test, QuarterTotalsFromTheLastRecordAndMonthlyLiabilityFromEvery) {
    employee(1, 1, "100000001");
    employee(2, 1, "100000002");
    // Tips split: QTD_SS 10,000.00 of which tips 500.00.
    pay(1, "2021-04-09", {{"PP_FITWH", "100.00"}, {"PP_SSWH", "62.00"}, {"PP_SS", "1000.00"}, {"PP_MCWH", "14.50"},
                          {"PP_MC", "1000.00"}, {"QTD_SS", "1.00"}});
    // This later record takes the place of the April one, whose QTD_SS of 1.00 must not be added.
    pay(1, "2021-05-14", {{"PP_FITWH", "100.00"}, {"PP_SSWH", "62.00"}, {"PP_SS", "1000.00"}, {"PP_MCWH", "14.50"},
                          {"PP_MC", "1000.00"}, {"QTD_FIT", "10000.00"}, {"QTD_FX1", "250.00"}, {"QTD_FITWH", "900.00"},
                          {"QTD_SS", "10000.00"}, {"QTD_TIPS", "500.00"}, {"QTD_MC", "10000.00"},
                          {"YTD_MC", "20000.00"}});
    pay(2, "2021-06-30", {{"PP_FITWH", "0.01"}, {"QTD_FIT", "0.01"}, {"QTD_MC", "0.01"}});
    pay(2, "2021-03-26", {{"PP_FITWH", "999.00"}, {"QTD_FIT", "999.00"}});  // quarter 1: not read
    const Opened941 o = open(QDate(2021, 6, 30), false);
    ASSERT_TRUE(o.refusal.empty());
    const Form941& f = o.form;
    EXPECT_EQ(f.line2, m("10250.01"));
    EXPECT_EQ(f.line3, m("900.00"));
    EXPECT_EQ(f.line5a1, m("9500.00"));
    EXPECT_EQ(f.line5b1, m("500.00"));
    EXPECT_EQ(f.line5c1, m("10000.01"));
    // 100.00 withheld + 124.00 social security + 29.00 Medicare, the last two covering both the
    // employee's and the employer's share.
    EXPECT_EQ(f.month1, m("253.00"));
    EXPECT_EQ(f.month2, m("253.00"));
    EXPECT_EQ(f.month3, m("0.01"));
    EXPECT_EQ(f.monthTotal, m("506.01"));
    EXPECT_EQ(f.line5a2, m("1178.00"));
    EXPECT_EQ(f.line5b2, m("62.00"));
    EXPECT_EQ(f.line5c2, m("290.00"));  // 10,000.01 x 0.029 = 290.00029
    EXPECT_EQ(f.line16State, "TX");
    EXPECT_TRUE(f.box16a);  // line 12 below 2,500.00
}

TEST_F(Form941Test, AdditionalMedicareWagesByQuarter) {
    struct Case {
        const char* end;
        const char* payDate;
        const char* qtdMc;
        const char* ytdMc;
        const char* qno;
        const char* qyr;
        const char* line5d;
    };
    int eeno = 0;
    for (const Case& c : {
             Case{"2021-03-31", "2021-03-26", "210000.00", "210000.00", "1", "2021", "10000.00"},
             Case{"2021-09-30", "2021-09-24", "30000.00", "210000.00", "3", "2021", "10000.00"},
             Case{"2021-09-30", "2021-09-24", "30000.00", "250000.00", "3", "2021", "30000.00"},
             Case{"2021-09-30", "2021-09-24", "30000.00", "190000.00", "3", "2021", "0.00"},
             // The quarter ending 03/31/22 is quarter 1 of 2022: the quarter-1 rule, its own QYR.
             Case{"2022-03-31", "2022-03-25", "200000.50", "200000.50", "1", "2022", "0.50"},
         }) {
        db->exec("DELETE FROM PR");
        db->exec("DELETE FROM EE");
        employee(++eeno, 1, "100000001");
        pay(eeno, c.payDate, {{"QTD_MC", c.qtdMc}, {"YTD_MC", c.ytdMc}}, c.qno, c.qyr);
        const QDate end = QDate::fromString(QString::fromLatin1(c.end), Qt::ISODate);
        // Not stored, since three cases share the 09/30/21 quarter end and a saved copy could be
        // reopened in place of new figures.
        EXPECT_EQ(open(end, false).form.line5d1, m(c.line5d)) << c.end << " " << c.ytdMc;
    }
}

TEST_F(Form941Test, DerivedLinesBalanceOverpaymentAndEditions) {
    Form941 f;
    f.line3 = m("1000.00");
    f.line5a1 = m("100.00");
    f.line5f = m("1.00");
    f.line7 = m("-0.02");
    f.line11a = m("50.00");
    f.line13a = m("2000.00");
    f.line13h = m("10.00");
    f.month3 = m("5.00");
    f.voucher = true;
    deriveForm941(f, Edition941::Y2021);
    EXPECT_EQ(f.line5a2, m("12.40"));
    EXPECT_EQ(f.line6, m("1013.40"));
    EXPECT_EQ(f.line10, m("1013.38"));
    EXPECT_EQ(f.line12, m("963.38"));
    EXPECT_EQ(f.line13i, m("1990.00"));
    // 13i above 12: nothing due, the overpayment, no voucher.
    EXPECT_EQ(f.line14, m("0.00"));
    EXPECT_EQ(f.line15, m("1026.62"));
    EXPECT_FALSE(f.voucher);
    EXPECT_FALSE(balanceDue(f));
    EXPECT_EQ(f.month3With5f, m("6.00"));
    EXPECT_EQ(f.monthTotal, m("6.00"));

    f.line13a = m("0.00");
    f.applyToNext = true;
    deriveForm941(f, Edition941::Y2021);
    EXPECT_EQ(f.line14, m("973.38"));
    EXPECT_EQ(f.line15, m("0.00"));
    EXPECT_FALSE(f.applyToNext);
    EXPECT_EQ(f.voucherAmount, m("973.38"));

    // Line 4 clears line 5; the 2022 edition clears the lines it reserves.
    f.line4 = true;
    f.line11c = m("7.00");
    f.line13d = m("3.00");
    f.line24 = m("4.00");
    deriveForm941(f, Edition941::Y2022);
    EXPECT_EQ(f.line5a1, Money());
    EXPECT_EQ(f.line6, f.line3);
    EXPECT_EQ(f.line11c, Money());
    EXPECT_EQ(f.line13d, Money());
    EXPECT_EQ(f.line24, m("4.00"));
    EXPECT_TRUE(isReserved(Edition941::Y2021, "13b"));
    EXPECT_FALSE(isReserved(Edition941::Y2021, "11c"));

    Form941 small;
    small.line3 = m("2400.00");
    deriveForm941(small, Edition941::Y2021);
    // Below 2,500.00 the tick is fixed; from exactly 2,500.00 it may be removed.
    EXPECT_FALSE(mayUntickUnder2500(small));
    small.line3 = m("2500.00");
    deriveForm941(small, Edition941::Y2021);
    EXPECT_TRUE(mayUntickUnder2500(small));
}

TEST_F(Form941Test, SavedCopyReloadsFieldForFieldOverTheMapping) {
    Form941 f;
    int n = 1;
    for (const Form941Field& field : form941Fields()) {
        if (field.column.isEmpty()) continue;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                // The branch is picked at compile time from the member's type, and the last one
                // takes dates. Amounts grow with n, so two swapped money columns are noticed: the
                // third stored field would get 301 cents, the fourth 401.
                if constexpr (std::is_same_v<V, Money>) f.*member = Money::fromCents(100 * n + 1);
                else if constexpr (std::is_same_v<V, long long>) f.*member = n;
                else if constexpr (std::is_same_v<V, bool>) f.*member = true;
                else if constexpr (std::is_same_v<V, QString>) f.*member = QString::number(n % 10).repeated(2);
                else f.*member = QDate(2021, 1, 1).addDays(n);
            },
            field.member);
        ++n;
    }
    const QDate end(2021, 6, 30);
    insertForm941(*db, CopyTable::F941, 1, end, f);
    const auto back = loadForm941(*db, CopyTable::F941, 1, end);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == f);
    EXPECT_FALSE(loadForm941(*db, CopyTable::F941, 1, QDate(2021, 9, 30)));

    // The consolidated copy keeps its own, shorter list of columns.
    insertForm941(*db, CopyTable::C941, 1, end, f);
    const auto c = loadForm941(*db, CopyTable::C941, 1, end);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->line2, f.line2);
    EXPECT_EQ(c->line11e, f.line11e);
    // Fields without a column in C941 come back as zero, although the form that was inserted had
    // values in them.
    EXPECT_EQ(c->line13b, Money());
    EXPECT_EQ(c->line19, Money());

    // No final wage date is stored as 1940-01-01 and read back as none.
    Form941 none;
    // An update reports whether a row was there: true for employer 1, false below for employer 2,
    // which has none.
    ASSERT_TRUE(updateForm941(*db, CopyTable::F941, 1, end, none));
    EXPECT_EQ(db->scalar("SELECT F941_LINE18DATE FROM F941").toString(), "1940-01-01");
    EXPECT_FALSE(loadForm941(*db, CopyTable::F941, 1, end)->finalWageDate.isValid());
    EXPECT_FALSE(updateForm941(*db, CopyTable::F941, 2, end, none));
}

TEST_F(Form941Test, OpeningRefusesWithoutWritingAndStoresANewCopyWithItsFigures) {
    const QDate end(2021, 6, 30);
    // No employee: both messages, no row left behind for Schedule B to read as zeros.
    Opened941 o = open(end);
    ASSERT_EQ(o.refusal.size(), 2u);
    EXPECT_EQ(o.refusal[0].text, "No employees found for this employer.");
    EXPECT_EQ(o.refusal[0].caption, "Print Federal From 941");
    EXPECT_EQ(o.refusal[1].text, "No employees found!");
    EXPECT_EQ(o.refusal[1].caption, "print Federal Form 941");
    EXPECT_EQ(count("F941"), 0);

    employer(2, "999999999", "A");
    o = openForm941(*db, 2, "A", "TX", end, true);
    // Employer 2 has no employees either, yet only the type message comes, so an unsuitable type
    // settles the matter before the payroll does.
    ASSERT_EQ(o.refusal.size(), 1u);
    EXPECT_EQ(o.refusal[0].text, " Cancelled. Form 941 cannot be used. Type of Employer is Agricultural");
    o = openForm941(*db, 9, "R", "TX", end, true);
    EXPECT_EQ(o.refusal.at(0).text, " Employer not found ");

    employee(1, 1, "100000001");
    pay(1, "2021-05-14", {{"QTD_FIT", "1234.56"}});
    o = open(end);
    EXPECT_EQ(o.state, returns::CopyState::New);
    // Stored in ten-thousandths: 1,234.56 x 10,000 = 12,345,600.
    EXPECT_EQ(db->scalar("SELECT F941_LINE2 FROM F941").toLongLong(), 12345600);
    EXPECT_TRUE(o.form.designee && o.form.signature && o.form.preparer);
    EXPECT_EQ(o.form.designeeName, "PAT LEE");
    EXPECT_EQ(o.form.signerName, "DANA");
    // The second open finds the copy saved by the first, so the state changes and no second row is
    // added.
    o = open(end);
    EXPECT_EQ(o.state, returns::CopyState::Working);
    EXPECT_EQ(o.form.line2, m("1234.56"));
    EXPECT_EQ(count("F941"), 1);
}

TEST_F(Form941Test, SampleStarterValuesLeaveTheirBoxesUnticked) {
    const returns::StarterPrep s = returns::defaultStarterPrep();
    returns::setProgramDesignee(programValues(), {s.designeeName, s.designeePhone, s.designeePin});
    employee(1, 1, "100000001");
    pay(1, "2021-05-14");
    Opened941 o = open(QDate(2021, 6, 30), false);
    EXPECT_FALSE(o.form.designee);
    EXPECT_EQ(o.form.designeePin, "97531");  // filled, not ticked
    EXPECT_TRUE(o.form.preparer);
    returns::PreparerInfo p;
    p.firmName = s.preparerFirmName;
    p.ein = s.preparerEin;
    returns::setProgramPreparer(programValues(), p);
    // The preparer box loses its tick once the firm name and EIN are the starter values, while the
    // signature box keeps its own.
    o = open(QDate(2021, 6, 30), false);
    EXPECT_FALSE(o.form.preparer);
    EXPECT_TRUE(o.form.signature);
}

TEST_F(Form941Test, PagesPlaceTheGivenPositionsOnBothEditions) {
    Form941 f;
    f.line1 = 3;
    f.line2 = m("1234.56");
    f.line3 = m("0.50");
    f.line4 = true;
    f.line5a1 = m("100.00");
    f.line5d1 = m("10.00");
    f.line13b = m("5.00");
    f.line13h = m("1.00");
    f.line13a = m("10.00");
    deriveForm941(f, Edition941::Y2021);
    f.line5a1 = m("100.00");  // placed as held, whatever line 4 says
    f.line5d1 = m("10.00");
    f.designeeName = "PAT";
    f.signerName = "DANA";
    f.preparerFirm = "LEE & CO";
    Form941Context ctx;
    ctx.employer.tid = "741234567";
    ctx.employer.name = "ACME";
    ctx.employer.street = "1 MAIN ST";
    ctx.employer.suite = "STE 4";
    ctx.employer.city = "AUSTIN";
    ctx.employer.state = "TX";
    ctx.employer.zip = "78701";
    for (const char* end : {"06/30/21", "03/31/22"}) {
        ctx.period = *returns::reportPeriodOf(QString::fromLatin1(end));
        const bool y22 = ctx.period.isNextYear();
        const printing::Document d = composeForm941(f, ctx);
        ASSERT_EQ(d.pages.size(), 4u);
        EXPECT_EQ(d.title, "Print Federal Form 941");
        EXPECT_EQ(d.pages[0].background, y22 ? "vf1p122C.wmf" : "vf1p1216.wmf");
        EXPECT_EQ(d.pages[1].background, y22 ? "vf1p222C.wmf" : "vf1p2216.wmf");
        EXPECT_EQ(d.pages[3].background, y22 ? "vf1v22.wmf" : "vf1v21.wmf");
        const printing::Page& p = d.pages[0];
        // One box per digit, with a wider gap after the second, where an EIN has its dash: 2.59 to
        // 3.14, against steps of about 0.35 elsewhere.
        const double einX[] = {2.24, 2.59, 3.14, 3.49, 3.84, 4.19, 4.55, 4.89, 5.24};
        const QString ein = "741234567";
        for (int i = 0; i < 9; ++i) {
            ASSERT_TRUE(p.at(einX[i], 1.14)) << i;
            EXPECT_EQ(p.at(einX[i], 1.14)->text, ein.mid(i, 1));
        }
        EXPECT_EQ(p.at(5.93, y22 ? 1.42 : 1.68)->text, "X");
        EXPECT_EQ(p.at(2.0, 1.41)->text, "ACME");
        EXPECT_EQ(p.at(1.21, 2.12)->text, "1 MAIN ST  STE 4");
        EXPECT_EQ(p.at(3.9, 2.495)->text, "TX");
        EXPECT_EQ(p.at(4.6, 2.495)->text, "78701");
        EXPECT_EQ(p.at(6.9, 3.90)->text, "3");
        // Amounts take 13 characters: dollars right-aligned in 9, two blanks, then two digits of
        // cents. Zero dollars print as blanks, as with the 0.50 below.
        EXPECT_EQ(p.at(6.65, 4.24)->text, "     1234  56");
        EXPECT_EQ(p.at(6.65, 4.57)->text, QString(11, u' ') + "50");
        EXPECT_EQ(p.at(y22 ? 6.23 : 6.24, 4.9)->text, "X");
        EXPECT_EQ(p.at(2.96, 5.33)->text, "      100  00");
        EXPECT_EQ(p.at(2.96, 6.68)->text, "       10  00");
        // Every listed line has its place on a page of this edition; reserved boxes stay empty.
        const returns::FormLayout& layout = form941Layout(editionOf(ctx.period));
        for (const Form941Field& field : form941Fields()) {
            if (field.label.startsWith(u'_') || field.label == "locked" || field.label == "voucher" ||
                field.label == "voucher_amount" || field.label == "part5" || field.label == "preparer")
                continue;
            // Box 13i is named apart so that its absence from the 2022 layout is expected whatever
            // isReserved says of it.
            const bool reserved = isReserved(editionOf(ctx.period), field.label) || (y22 && field.label == "13i");
            EXPECT_EQ(layout.find(field.label).empty(), reserved) << field.label.toStdString() << " " << end;
        }
        for (const printing::PlacedText& t : p.texts) EXPECT_NE(t.text, "      5  00") << "13b printed";
        // Part 4, Part 5 and the preparer print only with their boxes ticked.
        EXPECT_TRUE(d.pages[2].texts.empty());
        // Ticked on a copy, so that f still has these boxes off when the loop reaches the second
        // edition.
        Form941 ticked = f;
        ticked.designee = ticked.signature = ticked.preparer = true;
        const printing::Document withParts = composeForm941(ticked, ctx);
        EXPECT_EQ(withParts.pages[2].find("PAT").size(), 1u);
        EXPECT_EQ(withParts.pages[2].find("DANA").size(), 1u);
        EXPECT_EQ(withParts.pages[2].find("LEE & CO").size(), 1u);
    }
}

TEST_F(Form941Test, JsonKeysInFormOrder) {
    Form941 f;
    f.box16c = true;
    f.line11f = m("3.00");
    const returns::JsonObject o = form941Json(f);
    const QString json = o.toJson(false);
    QStringList keys{"\"1\"", "\"2\"", "\"4\"", "\"5a_1\"", "\"5ai_2\"", "\"5aii_1\"", "\"5d_2\"", "\"5e\"",
                     "\"5f\"", "\"6\"", "\"10\"", "\"11a\"", "\"11g\"", "\"13i\"", "\"15\"", "\"16_state\"",
                     "\"16_box\"", "\"16_month1\"", "\"16_total\"", "\"17\"", "\"17_date\"", "\"18\"", "\"19\"",
                     "\"28\""};
    // Starting at -1 makes a missing key fail even in first place, since indexOf then gives -1 as
    // well. The quotes and colon in the search keep key 1 from matching inside 11a.
    int at = -1;
    for (const QString& k : keys) {
        const int next = json.indexOf(k + ":");
        EXPECT_GT(next, at) << k.toStdString();
        at = next;
    }
    EXPECT_EQ(o.raw("16_box"), "\"c\"");
    EXPECT_EQ(o.raw("11f"), "3");
    EXPECT_EQ(o.raw("4"), "false");
    EXPECT_EQ(json.indexOf("_7d"), -1);
}
