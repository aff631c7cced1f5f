// Enter, Tab and the keyboard focus around message boxes, on a window built
// from a control table like every window of the program.
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/testsupport/drive.h"
#include "ui/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ovaft::ui;

namespace {

// Holds two buttons, three edit fields, a check box and a grid, and records each button click by
// name in pressed, so a test can see which button a key reached.
class KeysWindow : public Window {
public:
    KeysWindow() : Window(QStringLiteral("KEYS")) {
        setTwipsSize(9000, 6000);
        ControlSpec ok{QStringLiteral("cmdDefault"), ControlKind::Button, QStringLiteral("OK"), {6000, 4800, 1200, 360}};
        ok.isDefault = true;
        // Listed out of layout order on purpose: the tab order follows the places.
        build({ok,
               {QStringLiteral("Frame1"), ControlKind::Group, QStringLiteral("Right"), {4800, 650, 3600, 2400}},
               {QStringLiteral("ioRightB"), ControlKind::Edit, {}, {300, 1200, 1500, 300}, QStringLiteral("Frame1")},
               {QStringLiteral("ioRightA"), ControlKind::Edit, {}, {300, 600, 1500, 300}, QStringLiteral("Frame1")},
               {QStringLiteral("ioMoney"), ControlKind::Edit, {}, {300, 600, 1500, 300}, {}, {}, Align::Right, true,
                true, {}, DisplayMask::money(7, 2)},
               {QStringLiteral("cbFlag"), ControlKind::CheckBox, QStringLiteral("Flag"), {2000, 610, 1500, 300}},
               {QStringLiteral("sfList"), ControlKind::Grid, {}, {300, 3000, 4000, 1500}},
               {QStringLiteral("cmdOther"), ControlKind::Button, QStringLiteral("Other"), {300, 4800, 1200, 360}}});
        // The lambda copies the pointer, not the text. That holds because the names are string
        // literals, which live as long as the program.
        for (const char* name : {"cmdDefault", "cmdOther"})
            connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                    [this, name] { pressed << QString::fromLatin1(name); });
    }
    QStringList pressed;
};

// The control that gets the focus, and the buttons that Enter should then press; an empty list
// means none.
struct EnterCase {
    const char* focus;
    QStringList pressed;
};

class EnterKey : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterKey, PressesTheFocusedButtonAndNothingFromAField) {
    KeysWindow w;
    w.show();
    QWidget* focus = w.controls().find(QString::fromLatin1(GetParam().focus));
    focus->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the widget that really holds the focus within the window, which may be a
    // child of the named control. sendEvent() delivers at once, so pressed is complete when it
    // returns.
    QApplication::sendEvent(w.focusWidget() ? w.focusWidget() : focus, &enter);
    EXPECT_EQ(w.pressed, GetParam().pressed) << GetParam().focus;
}

// A focused button presses itself, and edit fields keep Enter from pressing anything. From the
// grid and the check box it reaches the default button.
INSTANTIATE_TEST_SUITE_P(Controls, EnterKey,
                         ::testing::Values(EnterCase{"cmdOther", {QStringLiteral("cmdOther")}},
                                           EnterCase{"cmdDefault", {QStringLiteral("cmdDefault")}},
                                           EnterCase{"ioMoney", {}}, EnterCase{"ioRightA", {}},
                                           EnterCase{"sfList", {QStringLiteral("cmdDefault")}},
                                           EnterCase{"cbFlag", {QStringLiteral("cmdDefault")}}));

TEST(TabOrder, FollowsTheLayoutTopToBottomLeftToRightFrameByFrame) {
    KeysWindow w;
    w.orderTabs();
    QStringList order;
    // The first stop of the window's chain is the field at the top left.
    QWidget* first = w.controls().find(QStringLiteral("ioMoney"));
    QWidget* at = first;
    do {
        // The focus chain also runs through widgets that Tab skips and through inner parts of
        // controls. Only Tab stops that are registered under their own name are counted.
        if ((at->focusPolicy() & Qt::TabFocus) && w.controls().find(at->objectName()) == at) order << at->objectName();
        at = at->nextInFocusChain();
    } while (at != first && order.size() < 20);
    // ioRightA comes before ioRightB although the table lists it later, since its top is 600 twips
    // against 1200. The two buttons share a top of 4800, so the left one, cmdOther, goes first.
    EXPECT_EQ(order, QStringList({"ioMoney", "cbFlag", "ioRightA", "ioRightB", "sfList", "cmdOther", "cmdDefault"}));
}

TEST(MessageBoxes, TheFieldBeingTypedInHasTheKeyboardAgainAfterTheBox) {
    KeysWindow w;
    w.show();
    // QApplication::focusWidget() names a widget only in the active window, so the window is
    // activated and the events are processed before the starting state is checked.
    w.activateWindow();
    auto* field = w.controls().find(QStringLiteral("ioRightB"));
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Must be set up before message(), which does not return until the box is closed; this handler
    // is what closes it.
    test::whenModalShows([](QWidget* box) {
        // The box takes the keyboard while it is up.
        QApplication::processEvents();
        box->close();
    });
    message(QStringLiteral("Check the amount."), QStringLiteral("Warning"), MsgStyle::Warning, &w);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
