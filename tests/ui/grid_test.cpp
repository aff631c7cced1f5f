#include "core/textrows.h"
#include "ui/grid.h"

#include <gtest/gtest.h>

using namespace ovaft;
using ui::Grid;

namespace {

QStringList fields(const TextRows& rows, qsizetype n) { return rows.row(n); }

}  // namespace

TEST(TextRows, FieldsAreFittedCutTrimmedAndNumbered) {
    TextRows rows(4);
    rows.add(u"  ACME  ").trimLast().add(u"A NAME LONGER THAN TEN").cutLast(10).addNumber(7, 4).add(u"x").add(u"extra");
    rows.endRow();
    rows.add(u"Zoë Ångström").cutLast(3).addNumber(-5, 4).addNumber(123456, 4);
    rows.endRow();  // the fourth field is blank
    rows.addWith([](QString& s) { s += QStringLiteral("  built  in place "); }).trimLast().add(u" \t ").trimLast();
    rows.endRow();
    ASSERT_EQ(rows.rows(), 3);
    EXPECT_EQ(fields(rows, 0), (QStringList{"ACME", "A NAME LON", "0007", "x"}));
    // Cut in characters, not bytes; the sign counts like QString::rightJustified counts it.
    EXPECT_EQ(fields(rows, 1), (QStringList{"Zoë", "00-5", "123456", ""}));
    EXPECT_EQ(fields(rows, 2), (QStringList{"built  in place", "", "", ""}));
    EXPECT_EQ(rows.field(0, 4), u"");
    EXPECT_EQ(rows.field(3, 0), u"");
    EXPECT_TRUE(rows.row(3).isEmpty());
}

TEST(TextRows, DroppedRowsLeaveNothingAndCopiesStandAlone) {
    TextRows rows(2);
    rows.add(u"KEEP").add(u"ME");
    rows.endRow();
    rows.add(u"GONE").add(u"TOO");
    EXPECT_EQ(rows.last(), u"TOO");
    rows.dropRow();
    EXPECT_EQ(rows.rows(), 1);
    rows.add(u"NEXT");
    rows.endRow();
    EXPECT_EQ(fields(rows, 1), (QStringList{"NEXT", ""}));

    const TextRows copy = rows;
    EXPECT_TRUE(rows.replaceRow(0, {"CHANGED"}));
    EXPECT_FALSE(rows.replaceRow(2, {"NO ROW"}));
    rows.addRow({"THIRD", "ROW", "IGNORED"});
    EXPECT_EQ(fields(rows, 0), (QStringList{"CHANGED", ""}));
    EXPECT_EQ(fields(rows, 2), (QStringList{"THIRD", "ROW"}));
    EXPECT_EQ(copy.rows(), 2);
    EXPECT_EQ(fields(copy, 0), (QStringList{"KEEP", "ME"}));
}

TEST(Grid, RowsOfOneBufferShowOnlyTheColumnsAndStayEditable) {
    Grid grid;
    grid.setColumns({{"N1", 30, "EMPLOYER"}, {"ERRRN", 4, "Er RRN"}});
    TextRows rows(3);  // a third field the list keeps for itself
    rows.add(u"ACME").add(u"0001").add(u"hidden");
    rows.endRow();
    rows.add(u"BETA").add(u"0002").add(u"hidden too");
    rows.endRow();
    grid.selectRow(0);
    grid.setRows(rows);
    EXPECT_EQ(grid.selectedRow(), -1);
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(*grid.row(1), (QStringList{"BETA", "0002"}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0), Qt::DisplayRole).toString(), "ACME");
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 2), Qt::DisplayRole).isValid());
    EXPECT_EQ(grid.field(0, "errrn"), "0001");
    EXPECT_TRUE(grid.updateRow(0, {"ACME 2", "0001"}));
    EXPECT_EQ(grid.field(0, "N1"), "ACME 2");
    EXPECT_EQ(fields(rows, 0).at(0), "ACME");  // the caller's rows are its own
    EXPECT_EQ(grid.addRow({"GAMMA", "0003"}), 2);
    EXPECT_EQ(*grid.row(2), (QStringList{"GAMMA", "0003"}));

    // Typing the start of a name finds its row, as in any list.
    grid.keyboardSearch("BE");
    EXPECT_EQ(grid.currentIndex().row(), 1);

    // An empty fill (a list that could not be read) still takes added rows whole.
    grid.setRows(TextRows());
    EXPECT_EQ(grid.rows(), 0);
    grid.addRow({"NEW", "0009"});
    EXPECT_EQ(*grid.row(0), (QStringList{"NEW", "0009"}));
}
