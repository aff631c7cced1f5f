/*
 * Hands out the Y of each row and breaks pages between rows. nextRow() starts page 1 if needed;
 * when pageFull() says so, it calls the footer hook, resets the count and the Y, and begins the
 * next page. finish() closes the last page, after which nextRow() throws.
 */
#include "returns/period/rowpager.h"

#include <stdexcept>
#include <utility>

namespace ovaft::period {

RowPager::RowPager(PagerLayout layout, PageHook beginPage, PageHook footer)
    : layout_(layout), beginPage_(std::move(beginPage)), footer_(std::move(footer)) {
    if (layout_.step <= 0) throw std::invalid_argument("a row pager needs a positive step");
}

void RowPager::start() {
    // A page number above 0 means started, so the calls from nextRow() and finish() do not begin
    // page 1 twice.
    if (page_ > 0) return;
    page_ = 1;
    rowsOnPage_ = 0;
    y_ = layout_.firstY;
    if (beginPage_) beginPage_(page_);
}

bool RowPager::pageFull() const {
    if (rowsOnPage_ == 0) return false;  // a page always takes at least one row
    if (layout_.rowsPerPage > 0 && rowsOnPage_ >= layout_.rowsPerPage) return true;
    return layout_.yLimit > 0 && y_ + layout_.lookahead >= layout_.yLimit;
}

InchUnits RowPager::nextRow() {
    if (finished_) throw std::logic_error("a row after the last page was finished");
    start();
    if (pageFull()) {
        if (footer_) footer_(page_);
        ++page_;
        rowsOnPage_ = 0;
        y_ = layout_.firstY;
        if (beginPage_) beginPage_(page_);
    }
    const InchUnits rowY = y_;
    y_ += layout_.step;
    ++rowsOnPage_;
    return rowY;
}

void RowPager::finish() {
    if (finished_) return;
    start();
    if (footer_) footer_(page_);
    finished_ = true;
}

int RowPager::pageCount(int rows, int rowsPerPage) {
    if (rowsPerPage <= 0 || rows <= rowsPerPage) return 1;
    // Rounds up: 41 rows at 20 a page give 60 / 20 = 3.
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

}  // namespace ovaft::period
