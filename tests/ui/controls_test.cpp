/*
 * Checks the parts that windows are made from: conversion of twips and fonts, controls built from
 * a table, the grid, menus, the progress display and the busy pointer. Tables give places in
 * twips, and buildControls() turns them into named widgets, registered in Controls, from which the
 * tests fetch them by name and type. The Window tests add the client area and the menu bar above
 * it. The expected pixel sizes in the table tests hold for a logical 96 dpi, where 15 twips make a
 * pixel.
 */
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/window.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ovaft::ui;

namespace {

// A twip is 1/1440 inch, so pixels are twips * dpi / 1440, rounded to the nearest: 8200 at 96 dpi
// is 546.67 and gives 547. At 120 dpi a full inch of 1440 twips gives 120.
TEST(Twips, FifteenAPixelAtNinetySixDpiScaledByTheLogicalDpi) {
    EXPECT_EQ(twipsToPixels(10605, 96), 707);
    EXPECT_EQ(twipsToPixels(8200, 96), 547);
    EXPECT_EQ(twipsToPixels(15, 96), 1);
    EXPECT_EQ(twipsToPixels(1440, 120), 120);
    EXPECT_EQ(twipsToPixels(1440, 144), 144);
    EXPECT_EQ(twipsToPixels(0, 96), 0);
}

TEST(Fonts, DocumentedFamiliesAreSubstitutedAtTheSameSize) {
    EXPECT_EQ(substituteFontFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(substituteFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    // A family without a substitute comes back unchanged.
    EXPECT_EQ(substituteFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    const QFont f = toFont(arialBold(14.25));
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
    // The size has a fraction, so it is read with pointSizeF(); pointSize() would give a whole
    // number.
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 14.25);
    EXPECT_TRUE(f.bold());
}

TEST(ControlTable, BuildsNamedControlsAtTheirPlacesInsideTheirParents) {
    QWidget window;
    Controls controls;
    // Each place is left, top, width and height in twips, measured from the parent named in the
    // row or else from the window. Frame1 is listed ahead of the controls that sit in it.
    buildControls(&window,
                  {{QStringLiteral("Frame1"), ControlKind::Group, QStringLiteral("Frame"), {720, 450, 8730, 5940}},
                   {QStringLiteral("Label3"), ControlKind::Label, QStringLiteral("Big"), {540, 1980, 7650, 450},
                    QStringLiteral("Frame1"), arialBold(14.25), Align::Center},
                   {QStringLiteral("cmdGo"), ControlKind::Button, QStringLiteral("Begin"), {7470, 5310, 990, 360},
                    QStringLiteral("Frame1")},
                   {QStringLiteral("Loading"), ControlKind::Label, QStringLiteral("Opening ..."), {800, 1080, 3585, 270},
                    {}, {}, Align::Left, /*visible*/ false},
                   {QStringLiteral("ioZip"), ControlKind::Edit, {}, {0, 0, 900, 300}, {}, {}, Align::Left, true, true,
                    {}, DisplayMask::digits(5)}},
                  controls);
    auto* frame = controls.get<QGroupBox>(QStringLiteral("Frame1"));
    EXPECT_EQ(frame->title(), QStringLiteral("Frame"));
    // 720, 450, 8730 and 5940 twips, each divided by 15.
    EXPECT_EQ(frame->geometry(), QRect(48, 30, 582, 396));
    auto* go = controls.get<QPushButton>(QStringLiteral("cmdGo"));
    EXPECT_EQ(go->parentWidget(), frame);
    // Relative to Frame1, not to the window: 7470 / 15 = 498 and 5310 / 15 = 354.
    EXPECT_EQ(go->geometry(), QRect(498, 354, 66, 24));
    EXPECT_EQ(go->font().family(), QStringLiteral("Liberation Sans"));
    // The row for cmdGo names no font, so this is the default one.
    EXPECT_DOUBLE_EQ(go->font().pointSizeF(), 8.25);
    EXPECT_EQ(findControl(&window, QStringLiteral("Label3")), controls.find(QStringLiteral("Label3")));
    EXPECT_TRUE(controls.get<QLabel>(QStringLiteral("Label3"))->font().bold());
    // The window is never shown, so isVisible() would be false for all of its controls.
    // isVisibleTo() asks whether the label would appear if the window did.
    EXPECT_FALSE(controls.find(QStringLiteral("Loading"))->isVisibleTo(&window));
    EXPECT_EQ(controls.get<MaskedEdit>(QStringLiteral("ioZip"))->maxLength(), 5);
    // Asking for a control as the wrong type throws instead of returning null, and so does a row
    // whose parent name is unknown.
    EXPECT_THROW(controls.get<QLabel>(QStringLiteral("cmdGo")), std::logic_error);
    EXPECT_THROW(buildControls(&window, {{QStringLiteral("x"), ControlKind::Label, {}, {}, QStringLiteral("Nope")}}, controls),
                 std::logic_error);
}

// A wrapped label that needs more lines than its box holds must keep its first lines (hang from
// the top of its box, whatever its horizontal alignment); a label that fits keeps its placing.
TEST(ControlTable, AnOverfullLabelHangsFromTheTopOfItsBox) {
    // At 96 dpi the three long labels are 200 by 18 pixels and the text has 288 characters, far
    // more than fits. Centred vertically, such a label would lose its first lines as well as its
    // last.
    QWidget window;
    Controls controls;
    const QString longText = QStringLiteral("This text wraps to many more lines than the box below can show at once. ")
                                 .repeated(4);
    buildControls(&window,
                  {{QStringLiteral("lblLeft"), ControlKind::Label, longText, {0, 0, 3000, 270}},
                   {QStringLiteral("lblCenter"), ControlKind::Label, longText, {0, 300, 3000, 270}, {}, {}, Align::Center},
                   {QStringLiteral("lblRight"), ControlKind::Label, longText, {0, 600, 3000, 270}, {}, {}, Align::Right},
                   {QStringLiteral("lblShort"), ControlKind::Label, QStringLiteral("Name"), {0, 900, 3000, 285}}},
                  controls);
    const std::pair<const char*, Qt::Alignment> cases[] = {
        {"lblLeft", Qt::AlignLeft}, {"lblCenter", Qt::AlignHCenter}, {"lblRight", Qt::AlignRight}};
    for (const auto& [name, horizontal] : cases) {
        // Qt packs both directions into one set of flags, so each is masked out and checked alone:
        // the vertical part must change to top while the horizontal part stays as the table asked.
        const Qt::Alignment a = controls.get<QLabel>(QString::fromLatin1(name))->alignment();
        EXPECT_EQ(a & Qt::AlignVertical_Mask, Qt::AlignTop) << name;
        EXPECT_EQ(a & Qt::AlignHorizontal_Mask, horizontal) << name;
    }
    EXPECT_TRUE(controls.get<QLabel>(QStringLiteral("lblShort"))->alignment().testFlag(Qt::AlignVCenter));
}

TEST(ControlTable, AWindowOfTheDocumentedSizeKeepsItsControlsInside) {
    Window w(QStringLiteral("TEST"));
    w.setTwipsSize(10605, 8200);
    w.build({{QStringLiteral("cmdGo"), ControlKind::Button, QStringLiteral("Begin"), {8190, 5760, 990, 360}}});
    EXPECT_LE(w.control<QPushButton>(QStringLiteral("cmdGo"))->geometry().right(), w.width());
    EXPECT_LE(w.control<QPushButton>(QStringLiteral("cmdGo"))->geometry().bottom(), w.height());
    // Taken before the menu exists: adding one must make the window taller and leave the client
    // area at this height, or controls near the bottom would be cut off.
    const int withoutMenu = w.height();
    addMenu(w.menuBar(), QStringLiteral("mnuFile"), QStringLiteral("File"));
    EXPECT_GT(w.height(), withoutMenu);  // the menu bar sits above the client area
    EXPECT_EQ(w.client()->height(), withoutMenu);
}

TEST(Grid, RowsHeadingsSelectionAndDoubleClick) {
    // Each column has a key, a width in characters and a heading. Rows are read back by position
    // or by key, and the key is matched without regard to case, as "errrn" shows below.
    Grid grid;
    grid.setColumns({{QStringLiteral("N1"), 30, QStringLiteral("EMPLOYER")},
                     {QStringLiteral("ADDR1"), 22, QStringLiteral("Address Line 1 ")},
                     {QStringLiteral("ERRRN"), 4, QStringLiteral("Er RRN")}});
    EXPECT_EQ(grid.heading(1), QStringLiteral("Address Line 1 "));
    EXPECT_EQ(grid.addRow({QStringLiteral("ACME"), QStringLiteral("1 Main"), QStringLiteral("0001")}), 0);
    EXPECT_EQ(grid.addRow({QStringLiteral("BETA")}), 1);  // missing fields are blank
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(*grid.row(1), (QStringList{QStringLiteral("BETA"), QString(), QString()}));
    // A row number out of range, past the end or negative, gives an empty optional, and
    // updateRow() answers false for a row past the end.
    EXPECT_FALSE(grid.row(2).has_value());
    EXPECT_FALSE(grid.row(-1).has_value());
    EXPECT_EQ(grid.field(0, QStringLiteral("errrn")), QStringLiteral("0001"));
    EXPECT_TRUE(grid.updateRow(1, {QStringLiteral("BETA2"), QString(), QStringLiteral("0002")}));
    EXPECT_FALSE(grid.updateRow(5, {}));
    EXPECT_EQ(grid.field(1, QStringLiteral("N1")), QStringLiteral("BETA2"));

    EXPECT_EQ(grid.selectedRow(), -1);
    grid.selectRow(1);
    EXPECT_EQ(grid.selectedRow(), 1);
    std::vector<int> doubleClicks;
    QObject::connect(&grid, &Grid::rowDoubleClicked, [&](int row) { doubleClicks.push_back(row); });
    // The view's own signal is sent directly, which saves placing a real mouse click. The grid
    // must pass on the row alone: index (1, 2) gives 1.
    emit grid.doubleClicked(grid.model()->index(1, 2));
    EXPECT_EQ(doubleClicks, std::vector<int>{1});
    grid.clearRows();
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(grid.selectedRow(), -1);

    // A whole fill in one pass, fitted to the columns like added rows.
    grid.selectRow(0);
    grid.setRows({{QStringLiteral("A")}, {QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("0002"), QStringLiteral("extra")}});
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.selectedRow(), -1);
    EXPECT_EQ(*grid.row(0), (QStringList{QStringLiteral("A"), QString(), QString()}));
    // The fourth field has no column and is dropped; the short row above is padded with blanks.
    EXPECT_EQ(*grid.row(1), (QStringList{QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("0002")}));
}

TEST(Menus, CheckMarksAndNames) {
    Window w(QStringLiteral("TEST"));
    QMenu* types = addMenu(w.menuBar(), QStringLiteral("mnuTypes"), QStringLiteral("Employer Types"));
    QMenu* seq = addSubmenu(types, QStringLiteral("mnuSeq"), QStringLiteral("Employer Sequence"));
    QAction* alpha = addMenuItem(seq, QStringLiteral("mnuAlpha"), QStringLiteral("Alphabetic"), true, true);
    QAction* ein = addMenuItem(seq, QStringLiteral("mnuEin"), QStringLiteral("EIN (SSN)"), true);
    QAction* entry = addMenuItem(seq, QStringLiteral("mnuEntry"), QStringLiteral("Entry sequence"), true);
    // The item lies two menus deep, so the search from the window has to go down into submenus.
    EXPECT_EQ(findMenuItem(&w, QStringLiteral("mnuEin")), ein);
    EXPECT_TRUE(alpha->isChecked());
    // The list is the whole group: the named item is checked and the others are cleared, including
    // alpha, which started checked.
    markOnly(entry, {alpha, ein, entry});
    EXPECT_FALSE(alpha->isChecked());
    EXPECT_FALSE(ein->isChecked());
    EXPECT_TRUE(entry->isChecked());
}

TEST(Progress, BarAndTextShowAndHideTogether) {
    // The parent is declared first so that it is destroyed last. The other way round, it would
    // delete the bar and label, which live on the stack.
    QWidget w;
    QProgressBar bar(&w);
    QLabel label(&w);
    Progress p(&bar, &label);
    p.show(QStringLiteral("Starting"));
    // The window is not shown, so the hidden flag of the widget itself is checked, not
    // isVisible().
    EXPECT_FALSE(bar.isHidden());
    p.set(140, QStringLiteral("Table ER"));
    EXPECT_EQ(p.value(), 100);  // kept within 0..100
    EXPECT_EQ(p.text(), QStringLiteral("Table ER"));
    p.hide();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(label.isHidden());
}

TEST(BusyPointer, NestsAndIsPutBackOnEveryWayOut) {
    // The override cursor belongs to the whole application, so one left by an earlier test would
    // spoil the checks below.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        BusyPointer outer;
        {
            BusyPointer inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Qt keeps override cursors on a stack. The end of the inner scope takes off one entry,
        // and the outer one must still be there.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // Leaving by an exception runs the destructor of outer during unwinding, which has to take
        // off the last entry.
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
