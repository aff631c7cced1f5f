/*
 * Checks the printed pages of the annual returns: each test fills a form, runs its derive step to
 * compute the dependent lines, composes the form into a document and looks up the text at given
 * page coordinates. The fields are plain data, so after an amount changes the form has to be
 * derived and composed again before its pages are checked. Expected amounts are built with
 * boxAmount, so the tests pin value and place rather than the padding.
 */
#include "returns/federal/form940pages.h"

#include "printing/formformats.h"

#include "annualfixture.h"

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;

namespace {

// The literal must be one that Money::parse accepts, because its result is dereferenced directly.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

EmployerHeading heading() { return ovaft::testing::sampleHeading(); }

// A spot with no text gives a marker string instead of a null pointer, so a missing box fails as a
// readable mismatch and stays distinct from a box that holds a blank.
QString at(const printing::Page& p, double x, double y) {
    const printing::PlacedText* t = p.at(x, y);
    return t ? t->text : QStringLiteral("<nothing>");
}

TEST(Form940Pages, GivenPositionsAndPartFiveThreshold) {
    Form940 f;
    f.employerState = QStringLiteral("NY");
    f.line3 = m("70000.00");
    // Indexes 1 and 4 are boxes 4b and 4e; 4a stays false so that its empty spot can be checked
    // too.
    f.line4Boxes = {false, true, false, false, true};
    f.employeesWithSui = 1;
    f.line16[0] = m("420.00");
    derive940(f);
    printing::Document d = composeForm940(f, heading());
    ASSERT_EQ(d.pages.size(), 2u);  // no voucher unless asked for
    EXPECT_EQ(d.title, QStringLiteral("Print Federal Form 940"));
    const printing::Page& p1 = d.pages[0];
    EXPECT_EQ(p1.background, QStringLiteral("vf021.wmf"));
    EXPECT_EQ(at(p1, 2.2, 1.14), QStringLiteral("1"));
    EXPECT_EQ(at(p1, 5.2, 1.14), QStringLiteral("9"));
    EXPECT_EQ(at(p1, 6.43, 3.92), QStringLiteral("N"));
    EXPECT_EQ(at(p1, 6.9, 3.92), QStringLiteral("Y"));
    EXPECT_EQ(at(p1, 6.65, 5.17), printing::boxAmount(m("70000.00"), printing::kForm940Amounts));
    EXPECT_EQ(at(p1, 6.65, 7.08), printing::boxAmount(m("420.00"), printing::kForm940Amounts));
    EXPECT_EQ(at(p1, 2.23, 5.81), QStringLiteral("X"));  // 4b
    EXPECT_EQ(at(p1, 6.03, 5.63), QStringLiteral("X"));  // 4e
    EXPECT_EQ(at(p1, 2.23, 5.63), QStringLiteral("<nothing>"));
    // Line 12 of 420.00: no Part 5 amounts.
    EXPECT_EQ(at(d.pages[1], 5.17, 1.87), QStringLiteral("<nothing>"));

    // 420.00 + 80.01 passes the 500.00 limit for Part 5 by one cent.
    f.line9 = m("80.01");  // line 12 = 500.01
    f.printVoucher = true;
    f.voucherAmount = m("500.01");
    derive940(f);
    d = composeForm940(f, heading());
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.pages[2].background, QStringLiteral("vf0v21.wmf"));
    EXPECT_EQ(at(d.pages[1], 5.17, 1.87), printing::boxAmount(m("420.00"), printing::kForm940Amounts));
    EXPECT_EQ(at(d.pages[1], 5.17, 3.23), printing::boxAmount(m("420.00"), printing::kForm940Amounts));
}

TEST(Form940Pages, ScheduleAColumns) {
    Form940 f;
    // A new Form940 already holds its Schedule A rows, so they are found by state code and
    // switched on, not added.
    for (ScheduleARow& r : f.scheduleA) {
        if (r.state == QLatin1String("MT") || r.state == QLatin1String("NC") || r.state == QLatin1String("VI")) {
            r.active = true;
            r.wages = m("7000.00");
        }
    }
    derive940(f);
    const printing::Document d = composeScheduleA(f, heading());
    ASSERT_EQ(d.pages.size(), 1u);
    const printing::Page& p = d.pages[0];
    EXPECT_EQ(p.background, QStringLiteral("vf0a21.wmf"));
    EXPECT_EQ(at(p, 2.1, 1.86), QStringLiteral("Acme Farms"));
    EXPECT_EQ(at(p, 0.6, 3.1 + 0.25 * 26), QStringLiteral("X"));  // MT, row 27: last of the left column
    EXPECT_EQ(at(p, 4.3, 3.1), QStringLiteral("X"));              // NC, row 28: first of the right
    // 7,000.00 x 0.033 = 231.00. The total below is the same, so MT and NC add no reduction. The
    // row lies 25 steps of 0.25 under the first one of the right column.
    EXPECT_EQ(at(p, 6.7, 3.1 + 0.25 * 25), printing::boxAmount(m("231.00"), printing::kForm940Amounts));  // VI
    EXPECT_EQ(at(p, 6.5, 10.15), printing::boxAmount(m("231.00"), printing::kForm940Amounts));
}

}  // namespace

#include "returns/federal/form943pages.h"
#include "returns/federal/form944pages.h"

namespace {

TEST(AnnualPages, Form943PagesFollowTheirLayout) {
    Form943 f;
    f.line1 = 3;
    f.line2 = m("1000.00");
    f.months[6] = m("126.50");
    derive943(f);
    printing::Document d = composeForm943(f, heading());
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.title, QStringLiteral("Print Federal Form 943"));
    EXPECT_EQ(d.pages[0].background, QStringLiteral("vf3p121.wmf"));
    EXPECT_EQ(d.pages[1].background, QStringLiteral("vf3p221.wmf"));
    EXPECT_EQ(d.pages[0].layout, QStringLiteral("vf313.tfl"));
    const auto place = [&](const char* label) { return form943Layout().find(QString::fromLatin1(label)).at(0); };
    EXPECT_EQ(at(d.pages[0], place("1")->x, place("1")->y), QStringLiteral("3"));
    EXPECT_EQ(at(d.pages[0], place("3")->x, place("3")->y), printing::boxAmount(m("124.00"), printing::kForm941Amounts));
    // Line 13 of 124.00: not a monthly depositor, so line 17 stays empty.
    EXPECT_EQ(at(d.pages[1], place("17g")->x, place("17g")->y), QStringLiteral(" "));
    f.line8 = m("3000.00");
    derive943(f);
    d = composeForm943(f, heading());
    EXPECT_EQ(at(d.pages[1], place("17g")->x, place("17g")->y), printing::boxAmount(m("126.50"), printing::kForm941Amounts));
    EXPECT_EQ(composeVoucher943(f, heading()).pages.at(0).background, QStringLiteral("vf3v21.wmf"));
}

TEST(AnnualPages, Form944PagesAndVoucher) {
    Form944 f;
    f.line2 = m("3000.00");
    f.depositState = QStringLiteral("PA");
    f.months[1] = m("3000.00");
    derive944(f);
    printing::Document d = composeForm944(f, heading());
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.pages[2].background, QStringLiteral("vf4p321.wmf"));
    for (const auto& p : d.pages) EXPECT_TRUE(p.find(QStringLiteral("PA")).empty());  // the deposit state has no box in 2021
    const auto place = [&](const char* label) { return form944Layout().find(QString::fromLatin1(label)).at(0); };
    EXPECT_EQ(at(d.pages[1], place("13b")->x, place("13b")->y), printing::boxAmount(m("3000.00"), printing::kForm941Amounts));
    EXPECT_EQ(at(d.pages[1], place("13_monthly_summary")->x, place("13_monthly_summary")->y), QStringLiteral("X"));
    // The form is not derived again: the tick alone adds the fourth page, and the 3,000.00 for the
    // voucher follows from the figures already there.
    f.printVoucher = true;
    d = composeForm944(f, heading());
    ASSERT_EQ(d.pages.size(), 4u);
    EXPECT_EQ(d.pages[3].background, QStringLiteral("vf4v21.wmf"));
    EXPECT_EQ(d.pages[3].layout, QStringLiteral("vf1v13.tfl"));
    EXPECT_EQ(at(d.pages[3], 5.4, 8.15), printing::boxAmount(m("3000.00"), printing::kForm941Amounts));
}

}  // namespace

