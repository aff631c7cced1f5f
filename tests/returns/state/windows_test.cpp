/*
 * Drives the state report windows through their controls on a test database and checks what they
 * open, show, warn about and print. The selection window hands its values to a state's own window
 * or to the generic report; RecordingWindows catches those openings, so the chain can be checked
 * one link at a time. Message boxes are scripted and must be announced before the action that
 * raises them. Printed documents go to a hook that collects them in the fixture. The Texas tests
 * share one set of pay records, from which the expected amounts follow.
 */
#include "returns/period/periodwidgets.h"
#include "returns/state/printstate.h"
#include "returns/state/statecommand.h"
#include "returns/state/staterptsel.h"
#include "returns/state/tx.h"
#include "statefixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::state {
namespace {

using namespace ui::test;
using ovaft::testing::usd;
using StateSel = employers::StateSelectionValues;

// The base fixture supplies the database, its folder and the helpers that add employers, employees
// and pay. This class adds two process-wide changes, the current folder and the preview hook, and
// both have to be undone after each test.
class StateWindowTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        // Files written under relative names land in the test's own folder. The old folder is
        // kept, because the current folder belongs to the whole process.
        QDir::setCurrent(dir.path());
        // Previews are collected instead of shown. The hook captures this fixture, so it must not
        // stay installed once the fixture is gone; TearDown puts the previous one back.
        previousHook = period::setPreviewHook([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        period::setPreviewHook(previousHook);
        QDir::setCurrent(previous);
    }
    // Numbers are given as zero-padded text, such as 0001 for the key and 0003 for the employee
    // count, since these values travel between windows as text.
    static StateSel selection(const QString& state) {
        StateSel v;
        v.employerKey = QStringLiteral("0001");
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = state;
        v.employeeCount = QStringLiteral("0003");
        v.street = QStringLiteral("100 MAIN ST");
        v.city = QStringLiteral("AUSTIN");
        v.zip = QStringLiteral("78701");
        v.zip4 = QStringLiteral("1234");
        return v;
    }
    // Fills the six values a state window is opened with. The key comes from the database number,
    // so employer 1 becomes 0001; the count is whatever the test passes and is not read from the
    // database.
    static employers::EmployerReportValues six(int rno, int employees) {
        employers::EmployerReportValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = QStringLiteral("TX");
        v.employeeCount = zeroPad(employees, 4);
        return v;
    }
    // A Texas employer with three employees paid in the first and second quarters.
    int texasEmployer() {
        // The wage base is 9000 and the rate 2.7%. ZED earns 10000 in the first quarter, so 1000
        // lies above the base, and the 700 paid in April lies wholly above it.
        const int rno = addEmployer("9000", "0.027");
        // The order of entry, ZED, ABLE, MOSS, differs from the order by name and from the order
        // by SSN, so each sequence puts another employee in the first row.
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ABLE"), .ssn = QStringLiteral("200000002")});
        // Hired on 20 February, so MOSS is not counted in January but is in March.
        const int c = addEmployee(rno, {.ln = QStringLiteral("MOSS"), .ssn = QStringLiteral("100000003"),
                                        .hired = QDate(2021, 2, 20)});
        pay(a, QDate(2021, 1, 15), "5000");
        pay(a, QDate(2021, 3, 15), "5000");
        pay(b, QDate(2021, 2, 15), "2500.50");
        pay(c, QDate(2021, 3, 1), "1200");
        pay(a, QDate(2021, 4, 15), "700");
        return rno;
    }
    // Keeps a copy of the values of every PRINTSTATE opened (they live on the opener's stack).
    void keepGenericValues(RecordingWindows& opened) {
        opened.onOpen(QStringLiteral("PRINTSTATE"), [this](const RecordingWindows::Call& call, QWidget*) {
            // The pointer is good just while the opener runs, so the values are copied here; a
            // test may look at them after the selection window has closed.
            generic.push_back(*call.valuesAs<GenericReportValues>());
        });
    }
    std::vector<GenericReportValues> generic;
    // The window is given a pointer to the caller's values, so callers declare those before the
    // window, which is then destroyed first.
    std::unique_ptr<TxWindow> openTx(employers::EmployerReportValues& v) {
        auto w = std::make_unique<TxWindow>(&v);
        w->load();
        w->show();
        return w;
    }
    QString previous;
    period::PreviewHook previousHook;
    std::vector<printing::Document> documents;
};

// ------------------------------------------------------------------ STATERPTSEL

TEST_F(StateWindowTest, TheEightStatesOpenTheirWindowAtOnceWithSixValues) {
    for (const char* state : {"CA", "CO", "MD", "NC", "NY", "OH", "TX", "VA"}) {
        SCOPED_TRACE(state);
        RecordingWindows opened;
        std::vector<QString> shownValues;
        // The six values are turned into strings inside the callback, while the opener's values
        // still exist. The ASSERT leaves just this callback; a null would still fail the test.
        opened.onOpen(QString::fromLatin1(state), [&](const RecordingWindows::Call& call, QWidget*) {
            const auto* v = call.valuesAs<employers::EmployerReportValues>();
            ASSERT_NE(v, nullptr);
            shownValues = {v->employerKey.text(), v->employerName.trimmed(), v->employerType.text(), v->tid.text(),
                           v->taxingState.text(), v->employeeCount.text()};
        });
        StateSel values = selection(QString::fromLatin1(state));
        QApplication::setOverrideCursor(Qt::WaitCursor);  // as the employer window shows it
        StateRptSelWindow w(&values);
        w.load();
        EXPECT_TRUE(w.closeRequested());  // never shown
        // An override cursor must remain after load(), now with the arrow shape. One entry is then
        // taken off the stack, so the next state does not begin with it.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QApplication::restoreOverrideCursor();
        EXPECT_EQ(opened.units(), QStringList{QString::fromLatin1(state)});
        EXPECT_EQ(shownValues, (std::vector<QString>{"0001", "LONE STAR SUPPLY", "R", "741234567",
                                                     QString::fromLatin1(state), "0003"}));
    }
}

TEST_F(StateWindowTest, MassachusettsWordingSendsDetToItsWindowAndWr1ToTheGenericReport) {
    RecordingWindows opened;
    keepGenericValues(opened);
    StateSel values = selection(QStringLiteral("MA"));
    {
        StateRptSelWindow w(&values);
        w.load();
        w.show();
        EXPECT_EQ(text(&w, "btn9413"), QStringLiteral("MA WR-1"));
        EXPECT_EQ(text(&w, "btn9416"), QStringLiteral("MA DET"));
        EXPECT_FALSE(isVisible(&w, "btnSpecific"));
        click(&w, "btn9416");
        click(&w, "cmdGO");
        EXPECT_TRUE(w.closeRequested());
    }
    StateRptSelWindow w(&values);
    w.load();
    w.show();
    click(&w, "btn9413");
    click(&w, "cmdGO");
    ASSERT_EQ(opened.units(), (QStringList{"MA", "PRINTSTATE"}));
    // Two windows were opened but one set of values was kept, because the callback is tied to
    // PRINTSTATE and not to MA.
    ASSERT_EQ(generic.size(), 1u);
    const GenericReportValues* eleven = &generic[0];
    EXPECT_EQ(eleven->reportStyle.text(), QStringLiteral("13"));
    // No quarter was chosen, so this is the date the list starts with.
    EXPECT_EQ(eleven->reportDate.text(), QStringLiteral("03/31/21"));
    EXPECT_EQ(eleven->street.trimmed(), QStringLiteral("100 MAIN ST"));
    EXPECT_EQ(eleven->zip4.text(), QStringLiteral("1234"));
}

TEST_F(StateWindowTest, NewJerseyAsksOnlyForTheQuarter) {
    RecordingWindows opened;
    keepGenericValues(opened);
    StateSel values = selection(QStringLiteral("NJ"));
    StateRptSelWindow w(&values);
    w.load();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NJ WR-30: Specify Quarter"));
    EXPECT_FALSE(isVisible(&w, "frameStateRptSel"));
    EXPECT_TRUE(isVisible(&w, "reportdatelist"));
    EXPECT_TRUE(isVisible(&w, "cmdGO"));
    EXPECT_TRUE(isVisible(&w, "cmdCancel"));
    // With the style frame hidden, the quarter frame has to sit at 540 twips from the top,
    // converted to pixels as the window does it.
    EXPECT_EQ(controlAs<QWidget>(&w, "Frame10")->y(), ui::twipsToPixels(540));
    // List indexes start at 0, so 2 is the third quarter, 09/30/21.
    choose(&w, "reportdatelist", 2);
    click(&w, "cmdGO");
    ASSERT_EQ(opened.units(), QStringList{"PRINTSTATE"});
    ASSERT_EQ(generic.size(), 1u);
    // The style buttons are hidden, so the user cannot choose one; the window passes style 13 by
    // itself.
    EXPECT_EQ(generic[0].reportStyle.text(), QStringLiteral("13"));
    EXPECT_EQ(generic[0].reportDate.text(), QStringLiteral("09/30/21"));
}

TEST_F(StateWindowTest, OtherStatesChooseAStyleAndAQuarter) {
    RecordingWindows opened;
    keepGenericValues(opened);
    ScriptedMessages boxes;
    StateSel values = selection(QStringLiteral("PA"));
    StateRptSelWindow w(&values);
    w.load();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("State Report Select"));
    EXPECT_EQ(text(&w, "btn9416"), QStringLiteral("Form 9416 "));
    // Five dates, not four: the fifth, index 4, is the first quarter of the next year, 03/31/22.
    EXPECT_EQ(controlAs<QComboBox>(&w, "reportdatelist")->count(), 5);
    EXPECT_EQ(text(&w, "reportdatelist"), QStringLiteral("03/31/21"));
    // No style is chosen at first, so the button warns and keeps the window open for another try.
    boxes->expect(" Select report style", " Print State Reports ", MsgStyle::Warning);
    click(&w, "cmdGO");
    EXPECT_FALSE(w.closeRequested());
    click(&w, "btnSpecific");
    choose(&w, "reportdatelist", 4);
    click(&w, "cmdGO");
    EXPECT_TRUE(w.closeRequested());
    ASSERT_EQ(opened.units(), QStringList{"PRINTSTATE"});
    ASSERT_EQ(generic.size(), 1u);
    EXPECT_EQ(generic[0].reportStyle.text(), QStringLiteral("ST"));
    EXPECT_EQ(generic[0].reportDate.text(), QStringLiteral("03/31/22"));

    StateRptSelWindow again(&values);
    again.load();
    again.show();
    boxes->expect("Selection cancelled.", "", MsgStyle::Ok);
    click(&again, "cmdCancel");
    EXPECT_TRUE(again.closeRequested());
}

// No RecordingWindows stands in here, so the opening itself is tried. It ends in a stop box, and
// the selection window still asks to be closed.
TEST_F(StateWindowTest, AStateWindowNotInThisBuildSaysSo) {
    ScriptedMessages boxes;
    boxes->expect("The window CA is not available in this version.", programValues().programTitle, MsgStyle::Stop);
    StateSel values = selection(QStringLiteral("CA"));
    StateRptSelWindow w(&values);
    w.load();
    EXPECT_TRUE(w.closeRequested());
}

// ------------------------------------------------------------------ PRINTSTATE

TEST_F(StateWindowTest, GenericReportOpeningsAndPrint) {
    const int rno = addEmployer("10000", "0.03", QStringLiteral("PA"));
    const int e = addEmployee(rno);
    pay(e, QDate(2021, 5, 1), "1500");
    ScriptedMessages boxes;
    GenericReportValues v;
    v.employerKey = zeroPad(rno, 4);
    v.employerType = QStringLiteral("R");
    v.taxingState = QStringLiteral("PA");
    v.reportDate = QStringLiteral("06/30/21");
    // Both generic styles give the same warning and open under the same title, with 9413 in it;
    // the difference shows in the title of the printed document.
    for (const char* style : {"13", "16"}) {
        v.reportStyle = QString::fromLatin1(style);
        boxes->expect(QStringLiteral("This form style may not be acceptable for filing with your state. You may need to "
                                     "manually transcribe the information from this report onto the form that is "
                                     "provided by the state. "),
                      "Print State Wage Report", MsgStyle::Warning);
        PrintStateWindow w(&v);
        w.load();
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Print State Report - Form 9413"));
        EXPECT_EQ(controlAs<ui::Grid>(&w, "sfWages")->rows(), 1);
        EXPECT_EQ(controlAs<ui::Grid>(&w, "sfWages")->field(0, "TOTAL_WAGES"), QStringLiteral("1500.00"));
        EXPECT_EQ(text(&w, "hdgEIN"), QStringLiteral("74-1234567"));
        click(&w, "DMW");
    }
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].title, QStringLiteral("Print State Reports"));
    EXPECT_EQ(documents[1].title, QStringLiteral("Print Form 9416"));

    // The specific style warns on opening and again on printing, and prints nothing: the number of
    // documents stays at the two from the loop.
    v.reportStyle = QStringLiteral("ST");
    boxes->expect(QStringLiteral("This state requires use of a preprinted form that is not available with this product. "
                                 "Select Form 9413 or 9416 as an alternative. "),
                  "Print State Wage Report", MsgStyle::Warning);
    PrintStateWindow st(&v);
    st.load();
    st.show();
    boxes->expect(" Specific forms for PA are not supported at this time. Please select one of the generic form styles. ",
                  " Print State Reports ", MsgStyle::Information);
    click(&st, "DMW");
    EXPECT_EQ(documents.size(), 2u);

    // The employer is stored under PA, yet the window follows the state in the values it is given.
    // No message is scripted here, as NJ opens without the warning about the form style.
    v.taxingState = QStringLiteral("NJ");
    v.reportStyle = QStringLiteral("13");
    PrintStateWindow nj(&v);
    nj.load();
    nj.show();
    EXPECT_EQ(nj.windowTitle(), QStringLiteral("Prepare State Report - NJ Form WR-30 (magnetic media)"));
    EXPECT_TRUE(isVisible(&nj, "CmdNJEFTAdd"));
    EXPECT_FALSE(isVisible(&nj, "CmdMAEftAdd"));

    // No employer has this key, so load() warns and asks to be closed; the window is not shown.
    v.employerKey = QStringLiteral("0099");
    boxes->expect(" Employer not found ", "State Reports", MsgStyle::Warning);
    PrintStateWindow missing(&v);
    missing.load();
    EXPECT_TRUE(missing.closeRequested());
}

// ------------------------------------------------------------------ TX

TEST_F(StateWindowTest, TexasOpensComputedAndMatchesTheCommandLine) {
    const int rno = texasEmployer();
    auto v = six(rno, 3);
    ScriptedMessages boxes;
    auto w = openTx(v);
    // Opening the window leaves one row in PrepID, which nothing in this test adds itself.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 1);  // the starter row
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Texas Forms C3 (03/02) and C4  (05/00) Employer's Quarterly Report and Continuation Sheet"));
    EXPECT_EQ(text(w.get(), "hdgEIN"), QStringLiteral("74-1234567"));
    // The pay of the first quarter is 5000 + 5000 + 2500.50 + 1200 = 13700.50. Less the 1000 of
    // ZED above the base, 12700.50 is taxable, and 2.7% of it is 342.9135, shown as 342.91.
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("13700.50"));
    EXPECT_EQ(text(w.get(), "ioPartA02"), QStringLiteral("1000.00"));
    EXPECT_EQ(text(w.get(), "ioPartA03"), QStringLiteral("12700.50"));
    EXPECT_EQ(text(w.get(), "ioPartA04"), QStringLiteral("342.91"));
    EXPECT_EQ(text(w.get(), "ioPartA04Rate"), QStringLiteral("0.02700"));
    // ZED and ABLE count in January although ABLE has no pay in that month; MOSS joins later.
    EXPECT_EQ(text(w.get(), "ioMonth1"), QStringLiteral("2"));
    EXPECT_EQ(text(w.get(), "ioMonth3"), QStringLiteral("3"));
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->rows(), 3);
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->field(0, "sfEEC_LN"), QStringLiteral("ZED"));  // entry order

    StateCommandArgs args;
    // The command line reads the same database file as the open window, for the same employer and
    // quarter, so any difference in the figures comes from the code and not from the data.
    args.dbPath = path;
    args.report = QStringLiteral("TX");
    args.employer = rno;
    args.quarter = 1;
    args.json = true;
    args.pdfPath = dir.filePath(QStringLiteral("tx.pdf"));
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
    o.flush();
    // The output has to begin with the window's own JSON and a line end. Just the start is
    // compared, so text after it does not matter.
    EXPECT_TRUE(out.startsWith(w->json().toJson() + u'\n'));
    QFile pdf(args.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    args.report = QStringLiteral("generic");
    EXPECT_EQ(runStateCommand(args, programValues(), o, e), 1);  // Texas goes to its own report
}

TEST_F(StateWindowTest, TexasDateChecksQuarterClickAndTheWarning) {
    auto v = six(texasEmployer(), 3);
    ScriptedMessages boxes;
    auto w = openTx(v);
    // February 30 has the right format but does not exist. The click warns, puts the cursor back
    // in the field and selects its text, ready to be typed over.
    setText(w.get(), "ioReportDateFROM", "02/30/21");
    boxes->expect("Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct...", MsgStyle::Warning);
    click(w.get(), "cmdReset");
    EXPECT_EQ(w->focusWidget(), control(w.get(), "ioReportDateFROM"));
    EXPECT_EQ(controlAs<QLineEdit>(w.get(), "ioReportDateFROM")->selectedText(), QStringLiteral("02/30/21"));

    setText(w.get(), "ioReportDateFROM", "03/01/21");
    setText(w.get(), "ioReportDateTO", "02/01/21");
    boxes->expect("\"From date\" must be earlier than \"To date\" ", "Date out of range for reporting in 2021...",
                  MsgStyle::Warning);
    click(w.get(), "cmdReset");
    EXPECT_EQ(w->focusWidget(), control(w.get(), "ioReportDateTO"));

    // Choosing a quarter fills in the dates and due date but computes nothing. The print and file
    // buttons are hidden until the figures match the dates again, which takes a click on cmdReset.
    click(w.get(), "btnQ2");
    for (const char* output : {"cmdPrintC3", "cmdPrintC3V", "cmdPrintC4", "cmdTXEftAdd"})
        EXPECT_TRUE(control(w.get(), output)->isHidden()) << output;
    EXPECT_EQ(text(w.get(), "ioReportDateFROM"), QStringLiteral(" 04/01/21"));
    EXPECT_EQ(text(w.get(), "ReportDueDate"), QStringLiteral("07/31/2021"));
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("13700.50"));  // nothing computed yet

    // The start lies before the second quarter. The user is warned, but the typed dates are still
    // used: 13700.50 from the first quarter plus 700 in April gives 14400.50.
    setText(w.get(), "ioReportDateFROM", "01/01/21");
    boxes->expect("From/To dates are not within the selected quarter. The forms will show the selected quarter.",
                  "Texas Form C - 3", MsgStyle::Warning);
    click(w.get(), "cmdReset");
    EXPECT_EQ(text(w.get(), "ioPartA01"), QStringLiteral("14400.50"));
    for (const char* output : {"cmdPrintC3", "cmdPrintC3V", "cmdPrintC4", "cmdTXEftAdd"})
        EXPECT_FALSE(control(w.get(), output)->isHidden()) << output;
}

TEST_F(StateWindowTest, TexasSequenceMenuAndLineRecomputation) {
    auto v = six(texasEmployer(), 3);
    ScriptedMessages boxes;
    auto w = openTx(v);
    // Starts from another tab, to show that choosing a sequence returns to the first one.
    controlAs<QTabWidget>(w.get(), "TXTabs")->setCurrentIndex(2);
    click(w.get(), "SortAlpha");
    EXPECT_EQ(controlAs<QTabWidget>(w.get(), "TXTabs")->currentIndex(), 0);
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->field(0, "sfEEC_LN"), QStringLiteral("ABLE"));
    click(w.get(), "SortSSN");
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->field(0, "sfEEC_LN"), QStringLiteral("MOSS"));

    // 13700.50 less 2700.50 leaves 11000.00, and 2.7% of that is 297.00. The last line carries the
    // same amount until the next step changes it by -7.00, giving 290.00.
    setText(w.get(), "ioPartA02", "2700.50");  // leaving 13b: 14, 15 and 19 follow
    EXPECT_EQ(text(w.get(), "ioPartA03"), QStringLiteral("11000.00"));
    EXPECT_EQ(text(w.get(), "ioPartA04"), QStringLiteral("297.00"));
    EXPECT_EQ(text(w.get(), "ioPartA10"), QStringLiteral("297.00"));
    setText(w.get(), "ioPartA09", "-7.00");
    EXPECT_EQ(text(w.get(), "ioPartA10"), QStringLiteral("290.00"));
    // The typed tax is stored as it stands, while the total below keeps its 290.00; just the
    // fields before it set off the chain.
    setText(w.get(), "ioPartA04", "1.00");  // leaving 15 recomputes nothing
    EXPECT_EQ(text(w.get(), "ioPartA10"), QStringLiteral("290.00"));
    EXPECT_EQ(w->lines().line15, usd("1.00"));
}

TEST_F(StateWindowTest, TexasPrintsAskAboutRowsOnTheC3) {
    auto v = six(texasEmployer(), 3);
    ScriptedMessages boxes;
    auto w = openTx(v);
    controlAs<QTabWidget>(w.get(), "TXTabs")->setCurrentIndex(3);
    const QString question = QStringLiteral("Because this account has 5 or fewer employees, they can be printed on "
                                            "Form C-3. Do you want them to print on Form C-3? ");
    // The same question is answered both ways. The check value further down is the rows' total at
    // one place on the page, present after Yes and absent after No.
    boxes->expect(question, "Print Employees on Texas C-3? ", MsgStyle::YesNo + MsgStyle::Question, MsgResult::Yes);
    click(w.get(), "cmdPrintC3");
    boxes->expect(question, "Print Employees on Texas C-3? ", MsgStyle::YesNo + MsgStyle::Question, MsgResult::No);
    click(w.get(), "cmdPrintC3");
    // No box is scripted for this print or for the C-4, so neither may ask the question about
    // rows. With the two answers above that makes four documents.
    click(w.get(), "cmdPrintC3V");
    controlAs<QTabWidget>(w.get(), "TXTabs")->setCurrentIndex(2);
    click(w.get(), "cmdPrintC4");
    ASSERT_EQ(documents.size(), 4u);
    EXPECT_NE(documents[0].pages[0].at(5.7, 10.5), nullptr);  // the rows' total
    EXPECT_EQ(documents[1].pages[0].at(5.7, 10.5), nullptr);
    EXPECT_EQ(documents[3].title, QStringLiteral("Print TX C-4 Continuation"));
}

TEST_F(StateWindowTest, TexasWithoutItsEmployerOrItsTablesKeepsWhatItHas) {
    ScriptedMessages boxes;
    // Number 42 is not in the database. Unlike the generic report, this window stays open with its
    // tabs disabled, and Cancel is left as the way out.
    auto missing = six(42, 0);
    boxes->expect(" Employer not found ", "Texas Form C - 3", MsgStyle::Warning);
    auto w = openTx(missing);
    EXPECT_FALSE(w->closeRequested());
    EXPECT_FALSE(control(w.get(), "TXTabs")->isEnabled());
    EXPECT_TRUE(isEnabled(w.get(), "cmdCancel"));

    auto v = six(texasEmployer(), 3);
    auto tx = openTx(v);
    // Dropping the table under an open window makes the next read fail, which gives an error at a
    // point where earlier figures are already on the screen.
    db->exec("DROP TABLE PR;");
    // The text of the error is checked by its beginning alone, so the box is not announced word
    // for word. It is answered with Ok and inspected afterwards; index 0 is the missing employer
    // from above.
    boxes.presenter().setThrowOnUnexpected(false);
    boxes->answer(MsgResult::Ok);
    click(tx.get(), "cmdReset");
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].caption, QStringLiteral("Texas Form C - 3"));
    EXPECT_TRUE(boxes.boxes()[1].text.startsWith(QStringLiteral("Reading the pay records failed")));
    EXPECT_EQ(text(tx.get(), "ioPartA01"), QStringLiteral("13700.50"));  // the previous lines stay
    // The old figures may remain on view, but they cannot be printed after a failed recomputation.
    EXPECT_TRUE(control(tx.get(), "cmdPrintC3")->isHidden());
}

}  // namespace
}  // namespace ovaft::state

namespace ovaft::state {
namespace {

// Pictures of the windows for a person to look at: OVAFT_SHOT_DIR=folder.
TEST_F(StateWindowTest, Screenshots) {
    // SetUp has changed the current folder, so a relative name here is taken from the test's
    // folder; give a full path to a folder that exists.
    const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    // Which boxes appear does not matter for the pictures, so twenty Ok answers are laid in and
    // the unused ones are allowed to remain.
    for (int i = 0; i < 20; ++i) boxes->answer(MsgResult::Ok);
    auto shoot = [&](QWidget* w, const QString& name) {
        w->move(0, 0);
        // Runs the event loop several times so that pending layout and paint events are handled
        // before the picture is taken.
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    // These three states show the selection window in its different forms: plain styles, the MA
    // wording, and the quarter alone.
    for (const char* state : {"PA", "MA", "NJ"}) {
        StateSel v = selection(QString::fromLatin1(state));
        StateRptSelWindow w(&v);
        w.load();
        w.show();
        shoot(&w, QStringLiteral("staterptsel-%1").arg(QString::fromLatin1(state).toLower()));
    }
    const int rno = texasEmployer();
    GenericReportValues g;
    g.employerKey = zeroPad(rno, 4);
    g.employerType = QStringLiteral("R");
    g.taxingState = QStringLiteral("TX");
    g.reportDate = QStringLiteral("03/31/21");
    g.reportStyle = QStringLiteral("13");
    PrintStateWindow p(&g);
    p.load();
    p.show();
    shoot(&p, QStringLiteral("printstate"));
    auto v = six(rno, 3);
    auto tx = openTx(v);
    // The four tabs are taken from one window, so each picture shows the same computed figures.
    for (int t = 0; t < 4; ++t) {
        controlAs<QTabWidget>(tx.get(), "TXTabs")->setCurrentIndex(t);
        shoot(tx.get(), QStringLiteral("tx-tab%1").arg(t));
    }
}

}  // namespace
}  // namespace ovaft::state
