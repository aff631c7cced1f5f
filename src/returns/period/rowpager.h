// Pages a list of rows over a form: where each row goes, when a page ends,
// and the heading and footer of every page. Positions are whole
// ten-thousandths of an inch, so a step such as 0.1685 adds up exactly and a
// page never breaks (or fails to) because of a rounding error on its limit.
#pragma once

#include <functional>

namespace ovaft::period {

// Ten-thousandths of an inch.
using InchUnits = int;
inline constexpr InchUnits kUnitsPerInch = 10000;
// For the composer, which takes inches.
constexpr double inches(InchUnits units) { return units / static_cast<double>(kUnitsPerInch); }

struct PagerLayout {
    InchUnits firstY = 0;  // the first row of every page
    InchUnits step = 0;    // from one row to the next
    // With a limit: before a further row, the page ends once the current Y
    // plus `lookahead` has reached the limit.
    InchUnits yLimit = 0;  // 0: no limit
    InchUnits lookahead = 0;
    // With a row count: before a further row, the page ends once it holds this many.
    int rowsPerPage = 0;   // 0: no count
};

class RowPager {
public:
    using PageHook = std::function<void(int page)>;

    // `beginPage` starts a page (the composer's page and its heading);
    // `footer` ends one. Pages are numbered from 1.
    RowPager(PagerLayout layout, PageHook beginPage, PageHook footer);

    // Begins page 1. Called by the first nextRow() when not called before.
    void start();
    // The Y of the next row. Ends the page first when the layout says so
    // (only ever before a further row, never after the last one).
    InchUnits nextRow();
    // Moves the current Y on by `units` more (a row taller than one step).
    void advance(InchUnits units) { y_ += units; }
    // Places the footer of the last page (beginning page 1 when no row came).
    void finish();

    int page() const { return page_; }
    int rowsOnPage() const { return rowsOnPage_; }
    InchUnits y() const { return y_; }

    // Pages needed for `rows` at `rowsPerPage` a page: at least one.
    static int pageCount(int rows, int rowsPerPage);

private:
    bool pageFull() const;
    PagerLayout layout_;
    PageHook beginPage_;
    PageHook footer_;
    int page_ = 0;
    int rowsOnPage_ = 0;
    InchUnits y_ = 0;
    bool finished_ = false;
};

}  // namespace ovaft::period
