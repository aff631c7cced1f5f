#include "returns/period/rowpager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ovaft::period;

namespace {

// What a pager did: each page's rows (their Y), and the footers in order.
struct Paged {
    std::vector<std::vector<InchUnits>> pages;
    std::vector<int> footers;
};

Paged page(const PagerLayout& layout, int rows) {
    Paged run;
    RowPager pager(
        layout, [&](int n) { run.pages.resize(n); }, [&](int n) { run.footers.push_back(n); });
    for (int i = 0; i < rows; ++i) {
        const InchUnits y = pager.nextRow();
        run.pages.back().push_back(y);
    }
    pager.finish();
    return run;
}

// The continuation sheet's rows: from 2.8 every 0.334, a page ends once Y has reached 10.3.
const PagerLayout kContinuation{28000, 3340, 103000, 0, 0};

TEST(RowPager, TwentyThreeRowsFillOnePageTheTwentyFourthStartsAnother) {
    const Paged one = page(kContinuation, 23);
    ASSERT_EQ(one.pages.size(), 1u);
    EXPECT_EQ(one.pages[0].size(), 23u);
    EXPECT_EQ(one.pages[0].back(), 28000 + 22 * 3340);
    EXPECT_EQ(one.footers, (std::vector<int>{1}));

    const Paged two = page(kContinuation, 24);
    ASSERT_EQ(two.pages.size(), 2u);
    EXPECT_EQ(two.pages[0].size(), 23u);
    EXPECT_EQ(two.pages[1], (std::vector<InchUnits>{28000}));
    EXPECT_EQ(two.footers, (std::vector<int>{1, 2}));
    EXPECT_EQ(RowPager::pageCount(23, 23), 1);
    EXPECT_EQ(RowPager::pageCount(24, 23), 2);
    EXPECT_EQ(RowPager::pageCount(0, 23), 1);
}

TEST(RowPager, NoRowsStillMakesOnePageWithItsFooter) {
    const Paged none = page(kContinuation, 0);
    EXPECT_EQ(none.pages.size(), 1u);
    EXPECT_EQ(none.footers, (std::vector<int>{1}));
}

TEST(RowPager, ALimitReachedExactlyBreaksWithoutRounding) {
    // 0.1685 six times is 1.011 exactly; the page holds six rows, not five or seven.
    const Paged run = page({0, 1685, 6 * 1685, 0, 0}, 7);
    ASSERT_EQ(run.pages.size(), 2u);
    EXPECT_EQ(run.pages[0].size(), 6u);
    // With a lookahead of three line steps the row whose Y plus 0.525 lands on the limit moves on.
    const PagerLayout listing{27500, 3500, 104500, 5250, 0};
    const Paged l = page(listing, 22);
    EXPECT_EQ(l.pages[0].size(), 21u);  // 2.75 + 21 x 0.35 = 10.1; + 0.525 >= 10.45 -> break before row 22
    EXPECT_EQ(l.pages[1].size(), 1u);
}

TEST(RowPager, RowsAPageBreakOnlyWhenAFurtherRowFollows) {
    const PagerLayout sixteen{35000, 3300, 0, 0, 16};
    EXPECT_EQ(page(sixteen, 16).pages.size(), 1u);
    const Paged r = page(sixteen, 17);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.pages[1].front(), 35000);
    EXPECT_EQ(r.footers, (std::vector<int>{1, 2}));
}

TEST(RowPager, ATallRowMovesTheNextOneDown) {
    std::vector<InchUnits> ys;
    RowPager pager({10000, 1000, 0, 0, 0}, nullptr, nullptr);
    ys.push_back(pager.nextRow());
    pager.advance(500);
    ys.push_back(pager.nextRow());
    EXPECT_EQ(ys, (std::vector<InchUnits>{10000, 11500}));
}

}  // namespace
