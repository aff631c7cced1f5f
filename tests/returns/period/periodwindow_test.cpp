/*
 * Drives the period widgets in a real window: the quarter frame with its date boxes, the sequence
 * menu, and the calculating display with the page heading. Controls are found by object name and
 * clicked or filled through the drive helpers, and the tests then read back what the widgets show
 * and which signals they sent. Message boxes are answered from a script, so an expected message
 * has to be announced before the call that raises it.
 */
#include "returns/period/periodwidgets.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

using namespace ovaft;
using namespace ovaft::period;
namespace drive = ovaft::ui::test;

namespace {

// Builds a fresh window with one quarter frame and one output button for each test, so a quarter
// clicked or a date typed in one test does not reach the next.
class QuarterFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values must be filled before the frame is made, because both the message texts and
        // the frame's own presets are taken from them.
        fillProgramValues(values);
        window.setTwipsSize(6000, 4000);
        QuarterFrameOptions options;
        options.dueDate = true;
        options.texts = stateDateTexts(values);
        frame = new QuarterFrame(window.client(), window.controls(), options, values);
        // The client area is the button's Qt parent and deletes it together with the window, so
        // the fixture keeps only a plain pointer.
        output = new QPushButton(QStringLiteral("Print"), window.client());
        output->setObjectName(QStringLiteral("cmdPrint"));
        frame->setOutputs({output});
        window.show();
    }
    QLineEdit* box(const char* name) { return drive::controlAs<QLineEdit>(&window, QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the window and its widgets are gone before the
    // values that were passed to the frame.
    ProgramValues values;
    ui::Window window{QStringLiteral("TEST")};
    QuarterFrame* frame = nullptr;
    QPushButton* output = nullptr;
    ui::test::ScriptedMessages boxes;
};

TEST_F(QuarterFrameTest, StartsOnTheFirstQuarterWithItsDates) {
    EXPECT_TRUE(drive::isChecked(&window, QStringLiteral("btnQ1")));
    EXPECT_EQ(drive::text(&window, QStringLiteral("btnQ5")), QStringLiteral("1st quarter '22"));
    EXPECT_EQ(box("ioReportDateFROM")->text(), QStringLiteral(" 01/01/21"));
    EXPECT_EQ(box("ioReportDateTO")->text(), QStringLiteral(" 03/31/21"));
    EXPECT_EQ(box("ReportDueDate")->text(), QStringLiteral("04/30/2021"));
    EXPECT_EQ(drive::text(&window, QStringLiteral("cmdReset")), QStringLiteral("Recalculate"));
}

TEST_F(QuarterFrameTest, AQuarterClickFillsTheDatesAndHidesTheOutputsUntilShownAgain) {
    std::vector<int> chosen;
    QObject::connect(frame, &QuarterFrame::quarterChosen, [&](int q) { chosen.push_back(q); });
    // A date typed by hand must not survive the choice of a quarter; the click below replaces
    // 02/02/21 with the first day of quarter 4.
    box("ioReportDateFROM")->setText(QStringLiteral("02/02/21"));
    drive::click(&window, QStringLiteral("btnQ4"));
    EXPECT_EQ(box("ioReportDateFROM")->text(), QStringLiteral(" 10/01/21"));
    EXPECT_EQ(box("ioReportDateTO")->text(), QStringLiteral(" 12/31/21"));
    EXPECT_EQ(box("ReportDueDate")->text(), QStringLiteral("01/31/2022"));
    // One click must send the signal exactly once, with the number of the quarter and not its
    // index.
    EXPECT_EQ(chosen, (std::vector<int>{4}));
    EXPECT_EQ(frame->quarter(), 4);
    // Outputs of the earlier period would no longer match the dates, so they stay hidden until
    // showOutputs() is called.
    EXPECT_FALSE(output->isVisible());
    frame->showOutputs();
    EXPECT_TRUE(output->isVisible());
}

TEST_F(QuarterFrameTest, AFailedCheckSaysSoAndSelectsTheFailingBox) {
    // From still holds the valid preset 01/01/21, so the check gets as far as To. With a bad From
    // it would stop there and select the other box.
    drive::setText(&window, QStringLiteral("ioReportDateTO"), QStringLiteral("13/45/21"));
    boxes->expect(QStringLiteral("Date not valid. Format is mm/dd/yy."),
                  QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning);
    EXPECT_FALSE(frame->checkDates(&window).has_value());
    EXPECT_EQ(window.focusWidget(), box("ioReportDateTO"));
    EXPECT_EQ(box("ioReportDateTO")->selectedText(), QStringLiteral("13/45/21"));

    // To is made valid again first. The From failure below does not depend on it, but the last
    // check in this test needs both dates to pass.
    drive::setText(&window, QStringLiteral("ioReportDateTO"), QStringLiteral("03/31/21"));
    drive::setText(&window, QStringLiteral("ioReportDateFROM"), QStringLiteral("12/01/20"));
    boxes->expect(QStringLiteral("Date must be in range from 01/01/21 to 03/31/22"),
                  QStringLiteral("Date out of range for reporting in 2021..."), MsgStyle::Warning);
    EXPECT_FALSE(frame->checkDates(&window).has_value());
    EXPECT_EQ(window.focusWidget(), box("ioReportDateFROM"));
    EXPECT_EQ(box("ioReportDateFROM")->selectedText(), QStringLiteral("12/01/20"));

    // A range inside the quarter is enough for this check: 02/01/21 to 03/31/21 passes although
    // the quarter begins on 01/01/21.
    drive::setText(&window, QStringLiteral("ioReportDateFROM"), QStringLiteral("02/01/21"));
    const auto ok = frame->checkDates(&window);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->from, QDate(2021, 2, 1));
    EXPECT_EQ(ok->to, QDate(2021, 3, 31));
}

TEST(SequenceMenu, ChoosingAnotherItemTicksItAndSaysSoOnce) {
    ui::Window window{QStringLiteral("TEST")};
    auto* menu = new SequenceMenu(window.menuBar());
    std::vector<EmployeeSequence> changed;
    QObject::connect(menu, &SequenceMenu::changed, [&](EmployeeSequence s) { changed.push_back(s); });
    window.show();
    EXPECT_TRUE(ui::findMenuItem(&window, QStringLiteral("SortFifo"))->isChecked());
    // SortFifo is ticked from the start, so clicking it changes nothing and must send no signal;
    // otherwise listeners would redo their work for the same order.
    drive::click(&window, QStringLiteral("SortFifo"));
    EXPECT_TRUE(changed.empty());
    drive::click(&window, QStringLiteral("SortSSN"));
    EXPECT_EQ(changed, (std::vector<EmployeeSequence>{EmployeeSequence::Ssn}));
    EXPECT_TRUE(ui::findMenuItem(&window, QStringLiteral("SortSSN"))->isChecked());
    // The items exclude each other, so ticking the new one has to clear the old one.
    EXPECT_FALSE(ui::findMenuItem(&window, QStringLiteral("SortFifo"))->isChecked());
    EXPECT_EQ(menu->current(), EmployeeSequence::Ssn);
}

TEST(CalculatingDisplay, TheBarFollowsTheCountAndStopsAtItsMaximum) {
    ui::Window window{QStringLiteral("TEST")};
    window.build(calculatingControls({0, 0, 2000, 300}, {0, 400, 3000, 300}));
    window.build(headingControls());
    window.show();
    // The display works on labels and bars that already exist, so the window has to build its
    // controls before they are looked up here.
    CalculatingDisplay calc(window.control<QLabel>(QStringLiteral("loading")),
                            window.control<QProgressBar>(QStringLiteral("PBar")));
    EXPECT_FALSE(drive::isVisible(&window, QStringLiteral("PBar")));
    calc.begin(150);
    EXPECT_TRUE(drive::isVisible(&window, QStringLiteral("loading")));
    EXPECT_EQ(drive::text(&window, QStringLiteral("loading")), QStringLiteral("Calculating ..."));
    EXPECT_EQ(calc.maximum(), 150);
    // With 150 announced the step is 1 and the maximum 150, so the last ten of these 160 steps
    // must leave the bar where it is.
    for (int i = 0; i < 160; ++i) calc.step();
    EXPECT_EQ(calc.value(), 150);
    calc.end();
    EXPECT_FALSE(drive::isVisible(&window, QStringLiteral("PBar")));

    // The name comes with trailing blanks, which the heading has to drop, and type "2" turns the
    // label to SSN along with the hyphens of the number.
    showHeading(window.controls(), {QStringLiteral("Acme  "), QStringLiteral("TX"), taxIdShown("2", "123456789")});
    EXPECT_EQ(drive::text(&window, QStringLiteral("hdgN1")), QStringLiteral("Acme"));
    EXPECT_EQ(drive::text(&window, QStringLiteral("lblErEin")), QStringLiteral("SSN"));
    EXPECT_EQ(drive::text(&window, QStringLiteral("hdgEIN")), QStringLiteral("123-45-6789"));
}

}  // namespace
