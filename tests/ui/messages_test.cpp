/*
 * Tests message() with scripted answers and with the real Qt box. A ScriptedMessages object takes
 * over as presenter for as long as it lives, hands out its queued answers in order and fails the
 * test for unexpected boxes and for answers left over at its end. The real presenter is driven
 * from a callback that runs while the modal box is up and presses one of its buttons.
 */
#include "ui/messages.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ovaft::ui;
using ovaft::ui::test::ScriptedMessages;

namespace {

TEST(ScriptedMessages, AnswersInOrderAndRecordsEveryBox) {
    ScriptedMessages boxes;
    // answer() only supplies the next result, whatever box comes, while expect() also fixes the
    // text, caption and style. Both go into one queue, so the first box gets No and the second
    // Cancel.
    boxes->answer(MsgResult::No);
    boxes->expect(QStringLiteral(" Delete Employer ACME?"), QString(), MsgStyle::Question | MsgStyle::OkCancel,
                  MsgResult::Cancel);
    EXPECT_EQ(message(QStringLiteral("Save?"), QStringLiteral("Cap"), MsgStyle::YesNo), MsgResult::No);
    EXPECT_EQ(message(QStringLiteral(" Delete Employer ACME?"), QString(), MsgStyle::Question | MsgStyle::OkCancel),
              MsgResult::Cancel);
    // Stops the test before the index below could run past the end.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0], (MessageBoxRequest{QStringLiteral("Save?"), QStringLiteral("Cap"), MsgStyle::YesNo}));
}

// The cases below must fail the test that runs them; gtest-spi checks that
// they do. (The checked statements cannot use locals, hence the functions.)
void showUnscriptedBox() {
    ScriptedMessages boxes;
    // With nothing queued this call records a failure and still returns a result.
    const int result = message(QStringLiteral("Surprise"), QStringLiteral("Cap"), MsgStyle::YesNoCancel);
    // Answered the safe way so the code under test does not go on as if confirmed.
    EXPECT_EQ(result, MsgResult::Cancel);
}
void showOtherTextThanScripted() {
    ScriptedMessages boxes;
    boxes->expect(QStringLiteral("Update completed"), QStringLiteral("Employer Maintenance"), MsgStyle::Information);
    // The blank at the end of the text is the only difference from the script, so this shows that
    // the comparison is exact.
    message(QStringLiteral("Update completed "), QStringLiteral("Employer Maintenance"), MsgStyle::Information);
}
void leaveAnAnswerUnused() {
    ScriptedMessages boxes;
    // No box follows, so the failure is raised when boxes is destroyed at the end of this
    // function, still inside the statement being checked.
    boxes->answer(MsgResult::Yes);
}

TEST(ScriptedMessages, AnUnexpectedBoxFailsTheTest) {
    // The macro wants exactly one failure containing this text, so the result check inside the
    // function has to pass. Style 3 is YesNoCancel.
    EXPECT_NONFATAL_FAILURE(showUnscriptedBox(), "unexpected message box: text \"Surprise\", caption \"Cap\", style 3");
}

TEST(ScriptedMessages, ATextDifferingInABlankFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(showOtherTextThanScripted(), "message box text");
}

TEST(ScriptedMessages, AnExpectedBoxThatNeverCameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(leaveAnAnswerUnused(), "were not used");
}

TEST(ScriptedMessages, CanThrowInsteadOfFailing) {
    ScriptedMessages boxes;
    boxes->setThrowOnUnexpected(true);
    EXPECT_THROW(message(QStringLiteral("x"), QString(), 0), ovaft::ui::test::UnexpectedMessageBox);
}

TEST(ScriptedMessages, RestoresThePreviousPresenter) {
    MessagePresenter* before = &messagePresenter();
    {
        ScriptedMessages boxes;
        EXPECT_NE(&messagePresenter(), before);
    }
    // Compares addresses: the same presenter object must be back once the inner scope has ended.
    EXPECT_EQ(&messagePresenter(), before);
}

// The real presenter: Win32 styles become the box's icon and buttons, the
// pressed button becomes the Win32 result.
struct RealCase {
    // press is the button the test clicks, and buttons is how many the box must offer.
    int style;
    QMessageBox::StandardButton press;
    QMessageBox::Icon icon;
    int buttons;
    int result;
};

class RealPresenter : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealPresenter, MapsStyleAndResult) {
    const RealCase c = GetParam();
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int seenButtons = 0;
    QString seenTitle;
    // Has to be set up before message(), which does not return until a button is pressed. The
    // locals captured by reference are still alive while the callback runs.
    ovaft::ui::test::whenModalShows([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seenIcon = box->icon();
        seenButtons = static_cast<int>(box->buttons().size());
        seenTitle = box->windowTitle();
        // The click ends the modal loop, so everything of interest is read from the box first.
        box->button(c.press)->click();
    });
    EXPECT_EQ(message(QStringLiteral("Text"), QStringLiteral("Caption "), c.style), c.result);
    EXPECT_EQ(seenIcon, c.icon);
    EXPECT_EQ(seenButtons, c.buttons);
    EXPECT_EQ(seenTitle, QStringLiteral("Caption "));
}

// For example, Question with OkCancel gives a question icon and two buttons, and pressing Cancel
// returns MsgResult::Cancel. Plain Ok has no icon.
INSTANTIATE_TEST_SUITE_P(
    Styles, RealPresenter,
    ::testing::Values(RealCase{MsgStyle::Ok, QMessageBox::Ok, QMessageBox::NoIcon, 1, MsgResult::Ok},
                      RealCase{MsgStyle::Stop, QMessageBox::Ok, QMessageBox::Critical, 1, MsgResult::Ok},
                      RealCase{MsgStyle::Information, QMessageBox::Ok, QMessageBox::Information, 1, MsgResult::Ok},
                      RealCase{MsgStyle::Question | MsgStyle::OkCancel, QMessageBox::Cancel, QMessageBox::Question, 2,
                               MsgResult::Cancel},
                      RealCase{MsgStyle::Warning | MsgStyle::YesNo, QMessageBox::No, QMessageBox::Warning, 2,
                               MsgResult::No},
                      RealCase{MsgStyle::Question | MsgStyle::YesNoCancel, QMessageBox::Yes, QMessageBox::Question, 3,
                               MsgResult::Yes}));

}  // namespace
