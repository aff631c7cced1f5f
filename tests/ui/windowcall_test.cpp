/*
 * Tests opening a window by its registered name with a pointer to a struct of values. openWindow
 * runs the window's load() before showing it, waits while it is modal and returns after it closes,
 * so the opener finds the changes in its own struct. RecordingWindows takes over that path to
 * record openings, run a handler or let the real window through. Scripted file dialogs and a fixed
 * date are tested in the same way.
 */
#include "core/fixedtext.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"
#include "ui/window.h"
#include "ui/windowcall.h"
#include "core/programvalues.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::ui;
namespace t = ovaft::ui::test;

namespace {

// A window with three by-reference values, as the employer window gets them.
struct ProbeValues {
    // Holds four characters, so a longer text is cut on assignment.
    FixedText<4> key;
    FixedText<1> permission;
    int position = 0;
};

// Works on the opener's struct through a pointer: load() copies the key into the edit, and the OK
// button copies it back, adds one to the position and closes the window.
class ProbeWindow : public Window {
public:
    ProbeWindow(ProbeValues* values, QWidget* parent) : Window(QStringLiteral("PROBE"), parent), values_(values) {
        setTwipsSize(4500, 3000);
        build({{QStringLiteral("ioKey"), ControlKind::Edit, {}, {120, 120, 1500, 300}},
               {QStringLiteral("cmdOk"), ControlKind::Button, QStringLiteral("OK"), {120, 600, 1500, 360}}});
        // build() must have run, because the button is looked up by name.
        connect(control<QPushButton>(QStringLiteral("cmdOk")), &QPushButton::clicked, this, [this] {
            values_->key = control<QLineEdit>(QStringLiteral("ioKey"))->text();
            values_->position += 1;
            closeWindow();
        });
    }
    void load() override {
        values_->permission = QStringLiteral("N");
        control<QLineEdit>(QStringLiteral("ioKey"))->setText(values_->key.trimmed());
        // Closing during load() keeps the window from being shown at all.
        if (values_->key.trimmed() == QLatin1String("STOP")) closeWindow();
    }

private:
    // Not owned; the opener's struct must outlive the window.
    ProbeValues* values_;
};

class WindowCall : public ::testing::Test {
protected:
    // Ties the name to a window class and a values type, once before the first test of the suite.
    static void SetUpTestSuite() { registerWindowClass<ProbeWindow, ProbeValues>(QStringLiteral("PROBE")); }
};

TEST_F(WindowCall, TheOpenerReadsTheChangedValuesBackAfterTheWindowClosed) {
    ProbeValues values;
    values.key = QStringLiteral("0007");
    values.position = 4;
    bool returned = false;
    QString shownKey;
    bool modal = false;
    // Registered first, because openWindow blocks until the click in this callback closes the
    // window.
    t::whenModalShows([&](QWidget* w) {
        EXPECT_FALSE(returned);  // the opener waits
        modal = w->isModal() && QApplication::activeModalWidget() == w;
        shownKey = t::text(w, QStringLiteral("ioKey"));
        t::setText(w, QStringLiteral("ioKey"), QStringLiteral("123456"));
        t::click(w, QStringLiteral("cmdOk"));
    });
    openWindow(QStringLiteral("PROBE"), &values);
    returned = true;
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownKey, QStringLiteral("0007"));  // filled before it showed
    EXPECT_EQ(values.key.text(), QStringLiteral("1234"));  // cut to its width
    EXPECT_EQ(values.permission.text(), QStringLiteral("N"));
    // Started at 4, and the OK handler ran once.
    EXPECT_EQ(values.position, 5);
}

TEST_F(WindowCall, AWindowClosedByItsEntryRoutineNeverShows) {
    ProbeValues values;
    values.key = QStringLiteral("STOP");
    openWindow(QStringLiteral("PROBE"), &values);  // would hang here if it showed
    // The permission shows that load() ran, and the unchanged position that OK was not clicked.
    EXPECT_EQ(values.permission.text(), QStringLiteral("N"));
    EXPECT_EQ(values.position, 0);
}

TEST_F(WindowCall, ValuesOfAnotherKindAreRefused) {
    FixedText<4> wrong;
    // The pointer's type must match the values type given at registration.
    EXPECT_THROW(openWindow(QStringLiteral("PROBE"), &wrong), std::logic_error);
}

TEST_F(WindowCall, TheHookSeesEveryOpeningAndMayChangeTheValues) {
    t::RecordingWindows windows;
    // The handler runs in place of the real window, so no modal window has to be answered.
    windows.onOpen(QStringLiteral("PROBE"), [](const t::RecordingWindows::Call& call, QWidget*) {
        ProbeValues* v = call.valuesAs<ProbeValues>();
        ASSERT_NE(v, nullptr);
        v->key = QStringLiteral("0042");
    });
    ProbeValues values;
    openWindow(QStringLiteral("PROBE"), &values);
    // This name is not registered here, yet the hook records it without an error.
    openWindow(QStringLiteral("OTHER"));
    EXPECT_EQ(windows.units(), (QStringList{QStringLiteral("PROBE"), QStringLiteral("OTHER")}));
    // The same address, so what a handler writes goes straight to the opener's struct.
    EXPECT_EQ(windows.calls()[0].valuesAs<ProbeValues>(), &values);
    EXPECT_FALSE(windows.calls()[1].values.has_value());
    EXPECT_EQ(values.key.text(), QStringLiteral("0042"));
}

TEST_F(WindowCall, TheHookCanPassAUnitThroughToTheRealWindow) {
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("PROBE"));
    ProbeValues values;
    t::whenModalShows([](QWidget* w) { t::click(w, QStringLiteral("cmdOk")); });
    openWindow(QStringLiteral("PROBE"), &values);
    // One real OK click raised the default 0 to 1; the opening is recorded all the same.
    EXPECT_EQ(values.position, 1);
    EXPECT_EQ(windows.count(QStringLiteral("PROBE")), 1);
}

TEST_F(WindowCall, AUnitThisBuildDoesNotCarryIsReported) {
    t::ScriptedMessages boxes;
    // An unknown name ends in a message box, not an exception, and openWindow then returns
    // normally.
    boxes->expect(QStringLiteral("The window NOSUCHUNIT is not available in this version."), ovaft::programValues().programTitle, MsgStyle::Stop);
    openWindow(QStringLiteral("NOSUCHUNIT"));
    EXPECT_FALSE(isWindowRegistered(QStringLiteral("NOSUCHUNIT")));
    EXPECT_TRUE(isWindowRegistered(QStringLiteral("PROBE")));
}

TEST(FileDialogs, AnsweredFromTheScriptAndRecorded) {
    t::ScriptedFileDialogs dialogs;
    dialogs.answer(QStringLiteral("/tmp/x.txt"));
    // An empty answer is what a cancelled dialog returns.
    dialogs.answer(std::nullopt);
    FileDialogRequest save{FileDialogRequest::Kind::Save, QStringLiteral("Save wage file"), QStringLiteral("/tmp"),
                           QStringLiteral("Text (*.txt)"), QStringLiteral("Q1QTRWAGE.txt")};
    EXPECT_EQ(askForFile(save), QStringLiteral("/tmp/x.txt"));
    EXPECT_EQ(askForFile(FileDialogRequest{}), std::nullopt);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[0].proposedName, QStringLiteral("Q1QTRWAGE.txt"));
}

TEST(Today, CanBeFixed) {
    {
        t::FixedToday fixed(QDate(2021, 12, 31));
        EXPECT_EQ(today(), QDate(2021, 12, 31));
    }
    // The fixed date lasts only as long as its object.
    EXPECT_EQ(today(), QDate::currentDate());
}

}  // namespace
