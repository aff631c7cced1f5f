// The Massachusetts, Colorado and Virginia windows driven as a person would,
// against the command line's answer for the same employer and quarter.
#include "returns/period/periodwidgets.h"
#include "returns/state/co.h"
#include "returns/state/ma.h"
#include "returns/state/statecommand.h"
#include "returns/state/register.h"
#include "returns/state/va.h"
#include "statefixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/windowcall.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ovaft::state {
namespace {

using namespace ui::test;
using ovaft::testing::usd;

// Opens the real windows on a test database and collects what they print. Expected figures come
// from hand-worked sums and from the command line run on the same data, so the two ways into the
// calculation are held to the same answer.
class MaCoVaWindowTest : public ovaft::testing::StateDbTest {
protected:
    // The current directory and the preview hook belong to the whole process, so their old values
    // are kept for TearDown. programValues() is filled here because cli() hands those same values
    // to the command.
    void SetUp() override {
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // Printing ends in this hook, which stores the document instead of showing a preview. It
        // captures this, so it must be taken out again before the fixture is destroyed.
        previousHook = period::setPreviewHook([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        period::setPreviewHook(previousHook);
        QDir::setCurrent(previous);
    }
    // Builds the values a window is opened with. Only the key and the state vary, and nothing is
    // looked up, so a number such as 77 can be passed for an employer that does not exist; its key
    // becomes 0077.
    employers::EmployerReportValues six(int rno, const char* state) {
        employers::EmployerReportValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = QString::fromLatin1(state);
        v.employeeCount = QStringLiteral("0004");
        return v;
    }
    // Four employees: two paid in every quarter of 2021 and in 2022, one
    // seasonal (blank SEASONAL), one not subject to the tax.
    int employer(const char* state) {
        const int rno = addEmployer("9000", "0.027", QString::fromLatin1(state));
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ABLE"), .ssn = QStringLiteral("200000002")});
        // Massachusetts counts this employee's 800, while Colorado leaves it out until its
        // seasonal box is ticked.
        const int c = addEmployee(rno, {.ln = QStringLiteral("SUMMER"), .ssn = QStringLiteral("400000004"),
                                        .seasonal = QString()});
        const int d = addEmployee(rno, {.ln = QStringLiteral("EXEMPT"), .ssn = QStringLiteral("500000005"),
                                        .subject = false});
        // The months are 1, 4, 7 and 10 for the first employee and 2, 5, 8 and 11 for the second,
        // so each quarter of 2021 has 4000.40 and 1500.30.
        for (int q = 0; q < 4; ++q) {
            pay(a, QDate(2021, 3 * q + 1, 20), "4000.40");
            pay(b, QDate(2021, 3 * q + 2, 20), "1500.30");
        }
        // These two are paid in the first quarter alone. Its sums are therefore 5500.70 without
        // the seasonal 800 and 6300.70 with it; the exempt 700 belongs to neither.
        pay(c, QDate(2021, 2, 20), "800");
        pay(d, QDate(2021, 2, 20), "700");
        // The only pay in 2022, so quarter 5 has a total of 4100.
        pay(a, QDate(2022, 1, 20), "4100");
        return rno;
    }
    // The window receives the address of v, so the caller's values must outlive it; the tests
    // declare them before the window for that reason. load() runs before show(), and any message
    // it raises must be scripted before open() is called.
    template <typename W>
    std::unique_ptr<W> open(employers::EmployerReportValues& v) {
        auto w = std::make_unique<W>(&v);
        w->load();
        w->show();
        return w;
    }
    // The command line's JSON for the employer and quarter.
    QString cli(const char* report, int rno, int quarter) {
        StateCommandArgs args;
        args.dbPath = path;
        args.report = QString::fromLatin1(report);
        args.employer = rno;
        args.quarter = quarter;
        args.json = true;
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
        o.flush();
        return out;
    }
    // A quarter button alone does not recalculate: the figures follow at cmdReset. The first tab
    // is brought forward first, so callers that need another tab must select it again afterwards.
    void selectQuarter(QWidget* w, int quarter) {
        w->findChild<QTabWidget*>()->setCurrentIndex(0);
        click(w, QStringLiteral("btnQ%1").arg(quarter));
        click(w, "cmdReset");
    }
    QString previous;
    period::PreviewHook previousHook;
    // Printed documents in the order of the clicks, filled by the preview hook.
    std::vector<printing::Document> documents;
};

TEST_F(MaCoVaWindowTest, TheStateReportSelectionFindsTheThreeWindows) {
    registerStateWindows();
    for (const char* unit : {"MA", "CO", "VA"}) EXPECT_TRUE(ui::isWindowRegistered(QString::fromLatin1(unit))) << unit;
}

// ------------------------------------------------------------------ MA

TEST_F(MaCoVaWindowTest, MassachusettsMatchesTheCommandLineInQuartersOneAndFive) {
    // Quarter 5 is the first quarter of the next year, so this covers both the ordinary case and
    // the change of year.
    const int rno = employer("MA");
    auto v = six(rno, "MA");
    ScriptedMessages boxes;
    auto w = open<MaWindow>(v);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MA DET Unemployment Ins. FORM -1 Rev 11-21-02"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 0);  // no PrepID step
    EXPECT_EQ(text(w.get(), "cbOrgType"), QStringLiteral("Corporation  "));
    // 4000.40 -> 4000, + 1500.30 -> 5500, + 800 -> 6300 (the exact sum 6300.70 would give 6301).
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("6300"));
    // The command ends its output with a line break that toJson() does not give, so one is added
    // before the texts are compared.
    EXPECT_EQ(w->json().toJson() + u'\n', cli("MA", rno, 1));
    EXPECT_EQ(text(w.get(), "lblPartA05"),
              QStringLiteral("Workforce Training Fund contribution (Line C x .00056) . . . . . . :"));
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->columns().size(), 7u);

    // A range across quarters is not warned about here: the form follows the To date.
    w->findChild<QTabWidget*>()->setCurrentIndex(0);
    setText(w.get(), "ioReportDateTO", "06/30/21");
    click(w.get(), "cmdReset");
    EXPECT_EQ(w->formQuarter(), 2);
    // Line F is open in quarters 2 and 3 alone, so an enabled field shows that the locks followed
    // the new date too.
    EXPECT_TRUE(isEnabled(w.get(), "ioPartA06"));

    selectQuarter(w.get(), 5);
    EXPECT_EQ(w->formQuarter(), 5);
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("4100"));
    EXPECT_EQ(w->json().toJson() + u'\n', cli("MA", rno, 5));
    EXPECT_TRUE(text(w.get(), "GTEXT").startsWith(QStringLiteral("Maximum deferral amount [multiply Line E by 0.34]")));
}

TEST_F(MaCoVaWindowTest, MassachusettsLockedFieldsLeaveTheTabOrder) {
    auto v = six(employer("MA"), "MA");
    ScriptedMessages boxes;
    auto w = open<MaWindow>(v);
    // The search below skips widgets that are not visible, and fields on a tab that is not in
    // front are not visible.
    controlAs<QTabWidget>(w.get(), "MATabs")->setCurrentIndex(1);
    // Where Tab goes from a field: the next widget in the focus chain that takes Tab.
    auto next = [&](const char* from) {
        // The focus chain is a ring, so the walk stops when it comes back to its starting field;
        // the empty string then means that nothing else takes Tab.
        for (QWidget* n = control(w.get(), from)->nextInFocusChain(); n && n != control(w.get(), from);
             n = n->nextInFocusChain())
            if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisible()) return n->objectName();
        return QString();
    };
    // F is ioPartA06, G is ioPartA07 and H is ioPartA08. Tab must land on the first of them that
    // is open: in quarter 1 F is locked, so it goes to G, and in quarter 4 both are locked, so it
    // goes on to H.
    struct Case {
        int quarter;
        bool f, g;
        const char* afterE;
    } cases[] = {{1, false, true, "ioPartA07"}, {2, true, true, "ioPartA06"}, {3, true, false, "ioPartA06"},
                 {4, false, false, "ioPartA08"}};
    for (const Case& c : cases) {
        selectQuarter(w.get(), c.quarter);
        // selectQuarter() went back to the first tab, so the form's tab has to be brought forward
        // again for next() to find its fields.
        controlAs<QTabWidget>(w.get(), "MATabs")->setCurrentIndex(1);
        EXPECT_EQ(isEnabled(w.get(), "ioPartA06"), c.f) << c.quarter;
        EXPECT_EQ(isEnabled(w.get(), "ioPartA07"), c.g) << c.quarter;
        EXPECT_EQ(controlAs<QLineEdit>(w.get(), "ioPartA06")->isReadOnly(), !c.f) << c.quarter;
        EXPECT_EQ(next("ioPartA04"), QString::fromLatin1(c.afterE)) << c.quarter;
        // Just the start is compared, because a label may go on after the wording of the rule
        // table, as lblPartA05 does with its row of dots.
        EXPECT_TRUE(text(w.get(), "FTEXT").startsWith(maQuarterRule(c.quarter).fText)) << c.quarter;
        EXPECT_TRUE(text(w.get(), "HTEXT").startsWith(maQuarterRule(c.quarter).hText)) << c.quarter;
    }
    // Quarter 3: a typed previous deferral reaches H and J on leaving F.
    selectQuarter(w.get(), 3);
    // Taken while F is still 0 after the recalculation, so the later values can be given as
    // differences: 250 in F raises H and J by 250, and a credit of 100 then brings J to h + 150.
    const Money h = w->lines().h;
    setText(w.get(), "ioPartA06", "250");
    EXPECT_EQ(w->lines().h, h + usd("250"));
    EXPECT_EQ(w->lines().j, h + usd("250"));
    setText(w.get(), "ioPartA09", "100");
    EXPECT_EQ(w->lines().j, h + usd("150"));
    setText(w.get(), "ioPartA08", "1");  // a typed H does not survive; the credit goes
    EXPECT_EQ(w->lines().h, h + usd("250"));
    EXPECT_EQ(text(w.get(), "ioPartA09"), QStringLiteral("0"));
}

TEST_F(MaCoVaWindowTest, MassachusettsPrintWaitsForRecalculateAndTheMissingEmployer) {
    auto v = six(employer("MA"), "MA");
    ScriptedMessages boxes;
    auto w = open<MaWindow>(v);
    click(w.get(), "btnQ3");
    // isHidden() tells whether the button itself was hidden. isVisible() would not do, as it is
    // also false for a button on a tab that is not in front.
    EXPECT_TRUE(control(w.get(), "cmdPrintDET")->isHidden());
    click(w.get(), "cmdReset");
    controlAs<QTabWidget>(w.get(), "MATabs")->setCurrentIndex(2);
    choose(w.get(), "cbOrgType", 4);
    click(w.get(), "cmdPrintDET");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].title, QStringLiteral("Print MA DET"));
    EXPECT_NE(documents[0].pages[0].at(6.1, 8.8), nullptr);  // Trust
    EXPECT_NE(documents[0].pages[0].at(7.7, 6.0), nullptr);  // F prints in quarter 3

    auto missing = six(77, "MA");
    // The message comes up while the window loads, so it has to be scripted before open().
    boxes->expect(" Employer not found ", "MA DET Form 1", MsgStyle::Warning);
    auto none = open<MaWindow>(missing);
    // The window stays open without an employer: its tabs are disabled, and cancel is still there
    // to leave it.
    EXPECT_FALSE(none->closeRequested());
    EXPECT_FALSE(control(none.get(), "MATabs")->isEnabled());
    EXPECT_TRUE(isEnabled(none.get(), "cmdCancel"));
}

// ------------------------------------------------------------------ CO

TEST_F(MaCoVaWindowTest, ColoradoSeasonalBoxAndTheCommandLine) {
    const int rno = employer("CO");
    auto v = six(rno, "CO");
    ScriptedMessages boxes;
    auto w = open<CoWindow>(v);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 1);  // the starter row
    EXPECT_EQ(text(w.get(), "lblSeasonalLeftOut"), QStringLiteral("Seasonal employees left out: 1"));
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->rows(), 3);
    // 4000.40 + 1500.30 with the cents kept, where Massachusetts rounds to whole dollars.
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("5500.70"));
    EXPECT_EQ(text(w.get(), "ioPartA02"), QStringLiteral("0.00"));  // the exempt 700 stays out
    EXPECT_EQ(w->json().toJson() + u'\n', cli("CO", rno, 1));

    click(w.get(), "ioIncludeSeasonalYN");
    EXPECT_TRUE(control(w.get(), "cmdPrintUITR1")->isHidden());  // until the report follows the box
    click(w.get(), "cmdReset");
    EXPECT_EQ(text(w.get(), "lblSeasonalLeftOut"), QString());
    // The seasonal 800 is added to 5500.70 once the report has been recalculated.
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("6300.70"));
    EXPECT_EQ(text(w.get(), "ioMonth1"), QStringLiteral("4"));

    setText(w.get(), "ioPartA02", "-7000");  // clamped to item 9
    // The entry is added to the first amount to give the third. Limited to -6300.70 it leaves
    // 0.00, where -7000 would have left -699.30.
    EXPECT_EQ(text(w.get(), "ioPartA02"), QStringLiteral("-6300.70"));
    EXPECT_EQ(text(w.get(), "ioPartA03"), QStringLiteral("0.00"));

    controlAs<QTabWidget>(w.get(), "COTabs")->setCurrentIndex(3);
    click(w.get(), "ioPrintNameYN");
    click(w.get(), "cmdPrintUITR1");
    click(w.get(), "cmdPrintUITR1a");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].title, QStringLiteral("Print UITR-1 QUARTERLY REPORT"));
    EXPECT_NE(documents[0].pages[0].at(2.8, 4.79), nullptr);
    EXPECT_EQ(documents[1].title, QStringLiteral("Print UITR-1a Report of Workers Wages"));

    selectQuarter(w.get(), 5);
    // The box is still ticked from above, so this click clears it. cli() asks for no seasonal
    // employees, and the two answers would otherwise be made on different terms.
    click(w.get(), "ioIncludeSeasonalYN");
    click(w.get(), "cmdReset");
    EXPECT_EQ(w->json().toJson() + u'\n', cli("CO", rno, 5));

    auto missing = six(77, "CO");
    boxes->expect(" Employer not found ", "Colorado UITR-1 Unemployment Insurance Quarterly Report", MsgStyle::Warning);
    auto none = open<CoWindow>(missing);
    EXPECT_FALSE(control(none.get(), "COTabs")->isEnabled());
}

// ------------------------------------------------------------------ VA

TEST_F(MaCoVaWindowTest, VirginiaLinesPrintsAndTheCommandLine) {
    const int rno = employer("VA");
    auto v = six(rno, "VA");
    ScriptedMessages boxes;
    auto w = open<VaWindow>(v);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Virginia Forms VEC-FC-20 and 21  -  Employer's Quarterly Tax Report "));
    EXPECT_EQ(w->json().toJson() + u'\n', cli("VA", rno, 1));
    EXPECT_EQ(text(w.get(), "ioPartA02"), QStringLiteral("0.00"));
    setText(w.get(), "ioPartA05", "50.00");
    setText(w.get(), "ioPartA07", "1.25");
    const Money due = w->lines().taxDue;
    // The two typed amounts, 50.00 and 1.25, are added to the tax due.
    EXPECT_EQ(w->lines().totalDue, due + usd("51.25"));
    setText(w.get(), "ioPartA09", "1.00");  // a typed total does not survive
    EXPECT_EQ(w->lines().totalDue, due + usd("51.25"));

    click(w.get(), "btnQ2");
    // Choosing another quarter hides both print buttons, so neither form can be printed with the
    // figures of the old quarter; cmdReset brings them back.
    EXPECT_TRUE(control(w.get(), "cmdPrintFC20")->isHidden());
    EXPECT_TRUE(control(w.get(), "cmdPrintFC21")->isHidden());
    click(w.get(), "cmdReset");
    controlAs<QTabWidget>(w.get(), "VATabs")->setCurrentIndex(3);
    setText(w.get(), "ioSigDate", "07/15/21");
    click(w.get(), "cmdPrintFC20");
    click(w.get(), "cmdPrintFC21");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].pages[0].background, QStringLiteral("VECFC20.wmf"));
    // The date typed as 07/15/21 prints with a four-digit year, and blanks take the place of the
    // month's leading zero.
    EXPECT_EQ(documents[0].pages[0].at(6.7, 9.25)->text, QStringLiteral("  7/15/2021"));
    EXPECT_EQ(documents[1].title, QStringLiteral("Print VEC-FC-21 Continuation"));

    selectQuarter(w.get(), 5);
    EXPECT_EQ(w->json().toJson() + u'\n', cli("VA", rno, 5));
    // December 1, 2021 lies in quarter 4 while quarter 5 is selected. Virginia warns about this on
    // recalculating, unlike Massachusetts, which lets its form follow the To date.
    setText(w.get(), "ioReportDateFROM", "12/01/21");
    boxes->expect("From/To dates are not within the selected quarter. The forms will show the selected quarter.",
                  "Virginia Forms VEC-FC-20 and 21  -  Employer's Quarterly Tax Report ", MsgStyle::Warning);
    click(w.get(), "cmdReset");

    auto missing = six(77, "VA");
    boxes->expect(" Employer not found ", "Virginia Forms VEC-FC-20 and 21  -  Employer's Quarterly Tax Report ",
                  MsgStyle::Warning);
    auto none = open<VaWindow>(missing);
    EXPECT_FALSE(control(none.get(), "VATabs")->isEnabled());
}

// Pictures of every tab for a person to look at: OVAFT_SHOT_DIR=folder.
TEST_F(MaCoVaWindowTest, Screenshots) {
    const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
    // Without the folder the test is reported as skipped, so an ordinary run writes no pictures.
    if (folder.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    auto shoot = [&](QWidget* w, QTabWidget* tabs, const QString& name) {
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            w->move(0, 0);
            // Handling one event can post others, such as layout and paint requests, so several
            // rounds are run before the picture is taken.
            for (int k = 0; k < 10; ++k) QApplication::processEvents();
            // The tab number counts from 0, which gives names such as ma-tab0.png.
            w->grab().save(QDir(folder).filePath(QStringLiteral("%1-tab%2.png").arg(name).arg(t)));
        }
    };
    auto ma = six(employer("MA"), "MA");
    auto m = open<MaWindow>(ma);
    shoot(m.get(), controlAs<QTabWidget>(m.get(), "MATabs"), QStringLiteral("ma"));
    auto co = six(employer("CO"), "CO");
    auto c = open<CoWindow>(co);
    shoot(c.get(), controlAs<QTabWidget>(c.get(), "COTabs"), QStringLiteral("co"));
    auto va = six(employer("VA"), "VA");
    auto w = open<VaWindow>(va);
    shoot(w.get(), controlAs<QTabWidget>(w.get(), "VATabs"), QStringLiteral("va"));
}

}  // namespace
}  // namespace ovaft::state
