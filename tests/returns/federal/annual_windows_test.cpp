/*
 * Drives the annual federal return windows through their controls and checks the fields, message
 * boxes, printed documents and database rows that result. A test seeds payroll, scripts the boxes
 * it expects, then loads a window with a FederalReturnValues that names employer and period;
 * printing goes to a sink that collects the documents. A box has to be scripted before the click
 * or edit that raises it. Saved amounts are read back in ten-thousandths of a dollar. The last
 * tests draw the pages as pictures on request and, where OVAFT_CLI_PATH is defined, compare the
 * command line's JSON with the windows.
 */
#include "returns/common/starterprep.h"
#include "returns/federal/annualentries.h"
#include "returns/federal/annualwindow.h"
#include "returns/federal/form940.h"
#include "returns/federal/print940.h"
#include "returns/federal/print943.h"
#include "returns/federal/print944.h"

#include "annualfixture.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;
using namespace ovaft::ui::test;
using ovaft::testing::money;

namespace {

class AnnualWindowTest : public ovaft::testing::AnnualFixture {
protected:
    void SetUp() override {
        AnnualFixture::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        // With the temporary folder as current directory, relative paths used during a test
        // resolve there.
        QDir::setCurrent(dir.path());
        // Takes the place of a printer. The lambda captures this, so it must not outlive the test,
        // and TearDown clears it.
        setAnnualDocumentSink([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        setAnnualDocumentSink({});
        // Leaves the temporary folder before it is deleted along with the fixture.
        QDir::setCurrent(previous);
    }

    // A two-state EIN with one employee each.
    void payroll940() {
        addEmployer(1, "111111111", "NY");
        addEmployer(2, "111111111", "NJ");
        addEmployee(1, 1, "100000001", "NY");
        addEmployee(2, 2, "100000002", "NJ");
        addPay(1, QDate(2021, 6, 30), {{"PP_FUTA", "7000.00"}, {"YTD_MC", "60000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "11800.00"}});
        addPay(2, QDate(2021, 3, 31), {{"PP_FUTA", "7000.00"}, {"YTD_MC", "90000.00"}, {"YTD_FUTA", "7000.00"}, {"YTD_SUI", "35300.00"}});
    }

    // The window is given a pointer to v, so v has to outlive it; tests declare v first. load()
    // comes before show(), so the window appears with its fields filled.
    std::unique_ptr<Print940Window> open940(FederalReturnValues& v) {
        v.employerKey = QStringLiteral("0001");
        v.tid = QStringLiteral("111111111");
        v.period = QStringLiteral("2021");
        auto w = std::make_unique<Print940Window>(&v);
        w->load();
        w->show();
        return w;
    }
    // The period's format depends on the window: a year for form 943, a quarter end such as
    // 12/31/21 for form 944.
    template <typename W>
    std::unique_ptr<W> openAnnual(FederalReturnValues& v, const char* period, const char* employer = "0001") {
        v.employerKey = QString::fromLatin1(employer);
        v.period = QString::fromLatin1(period);
        auto w = std::make_unique<W>(&v);
        w->load();
        w->show();
        return w;
    }
    // Work set off by the tab change may still wait in the event queue, so the queue is run before
    // the test goes on.
    void tab(QWidget* w, int i, const char* tabs = "tabs940") {
        controlAs<QTabWidget>(w, QString::fromLatin1(tabs))->setCurrentIndex(i);
        QApplication::processEvents();
    }
    // Does nothing unless OVAFT_SHOT_DIR names a folder. The repeated event passes give layout and
    // painting time to settle before the picture is taken.
    void shoot(QWidget* w, const QString& name) {
        const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
        if (folder.isEmpty()) return;
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    QString previous;
    // Filled by the sink in order of printing, so a test finds its latest print at the end.
    std::vector<printing::Document> documents;
};

TEST_F(AnnualWindowTest, Form940NewCopyEditsPrintAndWorksheet) {
    payroll940();
    ScriptedMessages boxes;
    FederalReturnValues v;
    auto w = open940(v);
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("New copy"));
    // Loading already writes the row of a new copy, before a save is asked for.
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
    EXPECT_EQ(text(w.get(), "io3"), QStringLiteral("150000.00"));
    // Ticked because the EIN has employers in two states, NY and NJ.
    EXPECT_TRUE(isChecked(w.get(), "cb1b"));
    // Walking forward through the tabs raises no box, not even on leaving tab 1 for tab 2. That is
    // why a single box is on record after the step back to tab 0 below.
    for (int i = 0; i < 9; ++i) {
        tab(w.get(), i);
        shoot(w.get(), QStringLiteral("print940-tab%1").arg(i));
    }
    // Leaving "Name and Address" for the instructions shows them.
    tab(w.get(), 1);
    boxes->answer(MsgResult::Ok);
    tab(w.get(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral(" Prepare/Print Federal Form 940 "));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("disregared")));

    // Line 17 (84.00) against line 12 above 500.00: the label, and a warning when printing.
    tab(w.get(), 4);
    setText(w.get(), "io9", "500.00");
    EXPECT_EQ(text(w.get(), "io12"), QStringLiteral("584.00"));
    tab(w.get(), 6);
    EXPECT_EQ(text(w.get(), "lblMismatch"), liabilityMismatchLabel());
    // The mismatch warns but does not stop the print: the document still arrives.
    boxes->expect(liabilityMismatchMessage().text, QStringLiteral("Print Federal form 940"), MsgStyle::Warning);
    click(w.get(), "cmdPrint");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].pages.size(), 2u);

    // The worksheet frame: line 4 covering line 1 is said when line 5b is edited.
    tab(w.get(), 4);
    click(w.get(), "cmdWorksheet");
    EXPECT_TRUE(isVisible(w.get(), "fraWorksheet"));
    EXPECT_EQ(text(w.get(), "io101"), QStringLiteral("756.00"));  // 14,000 x 0.054
    setText(w.get(), "io102", "300.00");
    setText(w.get(), "io105b", "500.00");
    shoot(w.get(), QStringLiteral("print940-worksheet"));
    EXPECT_EQ(text(w.get(), "io107"), QStringLiteral("45.60"));  // 756 - (300 + 456 x 0.90)
    click(w.get(), "cmdWSPrint");
    ASSERT_EQ(documents.size(), 2u);
    ASSERT_FALSE(documents[1].pages[0].find(QStringLiteral("2012 Form 940 - Worksheet Line 10 ")).empty());
    EXPECT_EQ(documents[1].pages[0].find(QStringLiteral("    [unofficial working copy]")).at(0)->size, 8);
    // The worksheet is text alone, with no form picture behind it.
    EXPECT_TRUE(documents[1].pages[0].background.isEmpty());
    click(w.get(), "cmdWSApply");
    EXPECT_FALSE(isVisible(w.get(), "fraWorksheet"));
    EXPECT_EQ(text(w.get(), "io10"), QStringLiteral("45.60"));
    click(w.get(), "cmdWorksheet");
    setText(w.get(), "io102", "800.00");
    boxes->expect(worksheetLine4Message().text, QString(), MsgStyle::Ok);
    setText(w.get(), "io105b", "10.00");
    click(w.get(), "cmdWSExit");

    // Exit saves a new copy without asking.
    click(w.get(), "cmdQuit");
    // A second connection sees what has really been written to the file, not what the window
    // holds.
    data::Database check = data::Database::open(path);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940P22 FROM F940")).toLongLong(), 5000000);
}

TEST_F(AnnualWindowTest, Form940LockedCopyShowsOnlyTheLockFrame) {
    payroll940();
    ScriptedMessages boxes;
    FederalReturnValues v;
    {
        // The block ends the first window, so the second one has to read everything back from the
        // database.
        auto w = open940(v);
        tab(w.get(), 7);
        EXPECT_FALSE(isChecked(w.get(), "cbTPYN"));  // the starter sample is nobody's designee
        click(w.get(), "cbTPYN");  // a ticked designee needs a name
        setText(w.get(), "ioTPName", "");
        boxes->expect(QStringLiteral("Name for Third Party Designee is blank"), QStringLiteral("Print Federal form 940"),
                      MsgStyle::Information);
        click(w.get(), "cmdSave");
        // Still the row that loading wrote; the refused save added none.
        EXPECT_EQ(count(QStringLiteral("F940")), 1);
        // With the designee unticked the blank name no longer matters, so the next save goes
        // through and takes the lock with it.
        click(w.get(), "cbTPYN");
        click(w.get(), "cbLocked");
        click(w.get(), "cmdSave");
        EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form Saved"));
    }
    auto w = open940(v);
    // The row exists by now, so the same call that gave a new copy above gives a working copy.
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Working copy"));
    EXPECT_FALSE(isVisible(w.get(), "tabs940"));
    EXPECT_TRUE(isVisible(w.get(), "fraLocked"));
    EXPECT_FALSE(isVisible(w.get(), "cmdSave"));
    shoot(w.get(), QStringLiteral("print940-locked"));
    // A locked copy can still be printed, although its tabs are hidden.
    click(w.get(), "cmdPrint");
    EXPECT_EQ(documents.size(), 1u);
    click(w.get(), "cmdUnlock");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form unlocked"));
    EXPECT_TRUE(isVisible(w.get(), "tabs940"));
    // A changed working copy asks before it is saved.
    tab(w.get(), 5);
    setText(w.get(), "io13", "12.00");
    // The first test's new copy was saved silently; this one came from an existing row and has
    // changed, so exit asks. No drops the 12.00, and the column checked below stays 0.
    boxes->expect(QStringLiteral(" Save changes? "), QStringLiteral(" Prepare/Print Federal Form 940 "),
                  MsgStyle::YesNoCancel + MsgStyle::Question, MsgResult::No);
    click(w.get(), "cmdQuit");
    data::Database check = data::Database::open(path);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940P26 FROM F940")).toLongLong(), 0);
    // Unlocking is written at once: the lock is gone from the row although the exit was answered
    // with No.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940_LOCKED FROM F940")).toString(), QStringLiteral(" "));
}

TEST_F(AnnualWindowTest, PrepIdStepAndTheDesigneeFrame) {
    payroll940();
    ScriptedMessages boxes;
    FederalReturnValues v;
    {
        auto w = open940(v);
        tab(w.get(), 7);
        // Opens the frame for the program's own designee. Saving there does three things, each
        // checked below: it fills the form's name, ticks the designee box and updates the program
        // values.
        click(w.get(), "cmdTPSet");
        setText(w.get(), "ioTPDname", "Robin Banks");
        setText(w.get(), "ioTPDPin", "24680");
        setText(w.get(), "ioTPDPhone", "5551112222");
        click(w.get(), "cmdTPDSave");
        EXPECT_EQ(text(w.get(), "ioTPName"), QStringLiteral("Robin Banks"));
        EXPECT_TRUE(isChecked(w.get(), "cbTPYN"));
        EXPECT_EQ(programValues().designeeName.trimmed(), QStringLiteral("Robin Banks"));
    }
    // Without this table load() cannot get the preparer row. It reports that and asks to be
    // closed, so a caller has to look at closeRequested() before showing the window.
    db->exec(QStringLiteral("DROP TABLE PrepID"));
    boxes->expect(QStringLiteral(" Database table missing for Preparer ID"), QStringLiteral("Feneral Forms Select"),
                  MsgStyle::Ok);
    v.employerKey = QStringLiteral("0001");
    v.period = QStringLiteral("2021");
    // Built here and not with open940, which would go on to show the window.
    Print940Window w(&v);
    w.load();
    EXPECT_TRUE(w.closeRequested());
}

TEST_F(AnnualWindowTest, PrintAll944LeavesOutTheYearEndRowsOfA941) {
    // The two employers are set up alike, so the F941 row added for employer 2 is the one reason
    // for their different outcomes.
    for (int e = 1; e <= 2; ++e) {
        addEmployer(e, "444444444", "NY");
        addEmployee(e, e, "100000001", "NY");
        addPay(e, QDate(2021, 5, 5), {{"PP_FITWH", "10.00"}, {"YTD_FIT", "100.00"}, {"YTD_FITWH", "10.00"}});
    }
    db->exec(QStringLiteral("INSERT INTO F941 (F941_ERNO, F941_RUNDATE) VALUES (2, '2021-09-30')"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    QString outText, errText;
    QTextStream o(&outText), e(&errText);
    const int status = runPrintAllCommand({form944Entry()}, path, QStringLiteral("944"), QStringLiteral("12/31/21"), out, o, e);
    o.flush();
    e.flush();
    // Leaving an employer out is reported but is no failure; a refused employer would make the
    // status 1.
    EXPECT_EQ(status, 0) << errText.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out).filePath(QStringLiteral("944-0001-123121.pdf"))));
    EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("944-0002-123121.pdf"))));
    // The notice goes to the error stream, which keeps it apart from normal output.
    EXPECT_TRUE(errText.startsWith(QStringLiteral("Employer 0002 left out: "))) << errText.toStdString();
    EXPECT_EQ(count(QStringLiteral("F941")), 1);  // printing saves no copy; employer 2 keeps its own row
}

TEST_F(AnnualWindowTest, Form943ResetAsksAndPrintsThreePages) {
    // Employer and employee both carry type A, the agricultural type that form 943 is for.
    addEmployer(1, "222222222", "CA", "A");
    addEmployee(1, 1, "100000001", "CA", "Y", "Y", "A");
    addPay(1, QDate(2021, 3, 12), {{"PP_FITWH", "50.00"}, {"PP_SSWH", "31.00"}, {"PP_MCWH", "7.25"}, {"PP_MC", "500.00"},
                                   {"YTD_SS", "500.00"}, {"YTD_MC", "500.00"}, {"YTD_FITWH", "50.00"}});
    ScriptedMessages boxes;
    // Raised while load() builds the new copy, so it has to be scripted before the window is
    // opened.
    boxes->expect(QStringLiteral(" Payroll extract for Federal Form 943 is complete. "),
                  QStringLiteral(" Process Federal Form 943 "), MsgStyle::Ok);
    FederalReturnValues v;
    auto w = openAnnual<Print943Window>(v, "2021");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("New copy"));
    EXPECT_EQ(text(w.get(), "ioNumEmployees"), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i) {
        tab(w.get(), i, "tabs943");
        shoot(w.get(), QStringLiteral("print943-tab%1").arg(i));
    }
    tab(w.get(), 2, "tabs943");
    // The pay of 03/12 falls to March: 50.00 + 2 x 31.00 + 2 x 7.25 = 126.50.
    EXPECT_EQ(text(w.get(), "ioM03"), QStringLiteral("126.50"));
    tab(w.get(), 1, "tabs943");
    // An entry made by hand, there to show whether the declined reset leaves it alone.
    setText(w.get(), "io14b", "3.21");
    // Declining brings up a second box, so two are scripted, in the order in which they appear.
    boxes->expect(resetQuestion943().text, QStringLiteral(" Process Federal Form 943 "), MsgStyle::YesNo + MsgStyle::Question,
                  MsgResult::No);
    boxes->expect(QStringLiteral(" Reset cancelled "), QStringLiteral(" Process Federal Form 943 "), MsgStyle::Ok);
    click(w.get(), "cmdExtract");
    EXPECT_EQ(text(w.get(), "io14b"), QStringLiteral("3.21"));
    click(w.get(), "cmdSave");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form Saved"));
    click(w.get(), "cmdPrint");
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].pages.size(), 3u);
    EXPECT_EQ(documents[0].pages[2].background, QStringLiteral("vf3p321.wmf"));
    // This button makes a document of its own, with a background different from that of the form's
    // pages.
    click(w.get(), "cmdPrintPV");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[1].pages[0].background, QStringLiteral("vf3v21.wmf"));
    click(w.get(), "cmdQuit");  // closes without a question
    data::Database check = data::Database::open(path);
    // The 3.21 entered by hand, as stored by the save.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT LINE14 FROM F943")).toLongLong(), 32100);
}

TEST_F(AnnualWindowTest, Form944OverAFourthQuarter941AsksBeforeWritingAndFlagsTheMonths) {
    addEmployer(1, "333333333", "NY", "R");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 2, 5), {{"PP_FITWH", "3000.00"}, {"YTD_FIT", "20000.00"}, {"YTD_FITWH", "3000.00"}});
    {
        // A short-lived connection in its own block, gone before the window opens the same file.
        data::Database d = data::Database::open(path);
        // Form 944 keeps its copy in this same table under the run date 2021-12-31, so a 941 row
        // already there for the year is what the later warning is about.
        d.exec(QStringLiteral("INSERT INTO F941 (F941_ERNO, F941_RUNDATE, F941_LINE2) VALUES (1, '2021-06-30', 1)"));
    }
    ScriptedMessages boxes;
    FederalReturnValues v;
    auto w = openAnnual<Print944Window>(v, "12/31/21");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("New copy"));
    data::Database check = data::Database::open(path);
    // Unlike form 940, loading writes nothing here: the row has to wait until the user has
    // answered the warning on saving.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM F941 WHERE F941_RUNDATE = '2021-12-31'")).toInt(), 0);
    for (int i = 0; i < 4; ++i) {
        tab(w.get(), i, "tabs944");
        shoot(w.get(), QStringLiteral("print944-tab%1").arg(i));
    }
    tab(w.get(), 2, "tabs944");
    EXPECT_TRUE(isChecked(w.get(), "cb15b"));  // line 9 of 3,000.00
    EXPECT_TRUE(text(w.get(), "lblMismatch").isEmpty());
    setText(w.get(), "io15mb", "10.00");
    EXPECT_EQ(text(w.get(), "lblMismatch"), monthsMismatchLabel());
    // Said when printing, but all three pages are still made.
    boxes->expect(monthsMismatchPrintMessage().text, QString(), MsgStyle::Ok);
    click(w.get(), "cmdPrint");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].pages.size(), 3u);

    // The expected box comes from the same function that words the warning. The test therefore
    // checks when it is raised and what each answer does, not its wording.
    const auto warning = sharedRowWarning944(check, 1, QDate(2021, 12, 31));
    ASSERT_TRUE(warning.has_value());
    // No has to leave the table as it was, without a year-end row.
    boxes->expect(warning->text, warning->caption, warning->style, MsgResult::No);
    click(w.get(), "cmdSave");
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM F941 WHERE F941_RUNDATE = '2021-12-31'")).toInt(), 0);
    // The question comes again because the first save wrote nothing.
    boxes->expect(warning->text, warning->caption, warning->style, MsgResult::Yes);
    click(w.get(), "cmdSave");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form Saved"));
    // The 10.00 for February; the same save writes the monthly amounts to F941B.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT M102 FROM F941B")).toLongLong(), 100000);
    click(w.get(), "cmdQuit");
}

TEST_F(AnnualWindowTest, Form944SmallEmployerBox) {
    addEmployer(1, "333333333", "NY", "R");
    addEmployee(1, 1, "100000001", "NY");
    addPay(1, QDate(2021, 2, 5), {{"PP_FITWH", "2400.00"}, {"YTD_FIT", "20000.00"}, {"YTD_FITWH", "2400.00"}});
    ScriptedMessages boxes;
    FederalReturnValues v;
    auto w = openAnnual<Print944Window>(v, "12/31/21");
    tab(w.get(), 2, "tabs944");
    EXPECT_TRUE(isChecked(w.get(), "cb15a"));
    EXPECT_FALSE(isEnabled(w.get(), "cb15b"));
    EXPECT_TRUE(text(w.get(), "lblMismatch").isEmpty());  // months not compared for a small employer
    boxes->expect(QStringLiteral("Line 9 is less than $2500. "), QStringLiteral("Process Federal Form 944"),
                  MsgStyle::Information);
    // The amount decides, not the click: the box says why, and the tick stays.
    click(w.get(), "cb15a");
    EXPECT_TRUE(isChecked(w.get(), "cb15a"));
    click(w.get(), "cmdQuit");  // a new copy: saved without asking
    data::Database check = data::Database::open(path);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F941_LINE3 FROM F941")).toLongLong(), 24000000);
}

}  // namespace

#include "returns/federal/form940pages.h"
#include "returns/federal/form943pages.h"
#include "returns/federal/form944pages.h"

#include "printing/render.h"

namespace {

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
EmployerHeading heading() { return ovaft::testing::sampleHeading(); }

// The pages as pictures, for a person to look at (OVAFT_SHOT_DIR names the folder).
TEST(AnnualPagePictures, EveryForm) {
    // Without a folder the test counts as skipped, not as passed.
    const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    Form940 f;
    f.employerState = QStringLiteral("NY");
    f.line3 = m("150000.00");
    f.line5 = m("136000.00");
    f.line4Boxes[0] = true;
    f.employeesWithSui = 1;
    f.line16 = {m("84.00"), m("0"), m("0"), m("0")};
    f.line9 = m("500.00");
    f.printVoucher = true;
    f.voucherAmount = m("584.00");
    f.parties.designee = {true, QStringLiteral("Dee Signee"), QStringLiteral("5557654321"), QStringLiteral("12345")};
    f.parties.signer = {true, QStringLiteral("Pat Owner"), QStringLiteral("Owner"), QDate(2022, 1, 20), QStringLiteral("5551234567")};
    // The comma makes one statement of both assignments, so the if governs the wages too, and just
    // the three named states get 7,000.00.
    for (ScheduleARow& r : f.scheduleA)
        if (r.state == QLatin1String("NY") || r.state == QLatin1String("VI") || r.state == QLatin1String("AK"))
            r.active = true, r.wages = m("7000.00");
    // Works out the calculated lines from the entries above, so it has to come after them and
    // before the pages are composed.
    derive940(f);
    // The beginning of the file names, not a folder: pictures start with page940-, page943- and so
    // on.
    const QString dir = QDir(folder).filePath(QStringLiteral("page"));
    EXPECT_TRUE(printing::renderPng(composeForm940(f, heading()), dir + QStringLiteral("940-"), 60).ok);
    EXPECT_TRUE(printing::renderPng(composeScheduleA(f, heading()), dir + QStringLiteral("940sa-"), 60).ok);
    Form943 g;
    g.line1 = 3;
    g.line2 = m("40000.00");
    g.line4 = m("40000.00");
    g.line8 = m("4000.00");
    g.months[6] = m("4000.00");
    derive943(g);
    EXPECT_TRUE(printing::renderPng(composeForm943(g, heading()), dir + QStringLiteral("943-"), 60).ok);
    Form944 h;
    h.line1 = m("40000.00");
    h.line2 = m("3000.00");
    h.line4a1 = m("40000.00");
    h.line4c1 = m("40000.00");
    h.months[1] = m("9080.00");
    h.printVoucher = true;
    derive944(h);
    EXPECT_TRUE(printing::renderPng(composeForm944(h, heading()), dir + QStringLiteral("944-"), 60).ok);
}

}  // namespace

#ifdef OVAFT_CLI_PATH
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Returns a value, so it has to use EXPECT; ASSERT works only in functions returning void. Output
// that is not JSON comes back as an empty object and not as an error, which is why the caller
// asserts that its three results are not empty.
QJsonObject cliJson(const QString& db, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OVAFT_CLI_PATH), QStringList{QStringLiteral("--db"), db} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST_F(AnnualWindowTest, CompanionJsonEqualsTheWindowsOnTheSampleCompany) {
    // The sample company, into a fresh database of its own, with a farm added.
    QFile::remove(path);
    QProcess load;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the load script which command line program to run, so the sample is loaded by the same
    // program that is compared below.
    env.insert(QStringLiteral("OVAFT_CLI"), QStringLiteral(OVAFT_CLI_PATH));
    load.setProcessEnvironment(env);
    load.start(QStringLiteral("sh"), {QStringLiteral(OVAFT_EXAMPLES_DIR) + QStringLiteral("/load.sh"), path});
    ASSERT_TRUE(load.waitForFinished(300000));
    ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
    // The fixture's connection belonged to the file just removed; this one opens the file the
    // script has made.
    db.emplace(data::Database::open(path));
    // A farm employer with the same pay as in the form 943 test, so its March figure is known
    // beforehand.
    addEmployer(4, "555555555", "CA", "A");
    addEmployee(90, 4, "500000001", "CA", "Y", "Y", "A");
    addPay(90, QDate(2021, 3, 12), {{"PP_FITWH", "50.00"}, {"PP_SSWH", "31.00"}, {"PP_MCWH", "7.25"}, {"PP_MC", "500.00"},
                                    {"YTD_SS", "500.00"}, {"YTD_MC", "500.00"}, {"YTD_FITWH", "50.00"}});
    // The PrepID row as the first window that needs it starts it.
    ASSERT_TRUE(readOrStartPrepId(*db, StarterRow::Designee, readStarterPrep()).has_value());
    // Lets go of the file before the command line program opens it in another process.
    db.reset();

    // Read before a window is opened, because opening one can write a copy into the same database.
    const QJsonObject j940 = cliJson(path, {"form", "940", "--employer", "1", "--year", "2021", "--json"});
    const QJsonObject j943 = cliJson(path, {"form", "943", "--employer", "4", "--year", "2021", "--json"});
    const QJsonObject j944 = cliJson(path, {"form", "944", "--employer", "2", "--quarter-end", "12/31/21", "--json"});
    ASSERT_FALSE(j940.isEmpty());
    ASSERT_FALSE(j943.isEmpty());
    ASSERT_FALSE(j944.isEmpty());

    ScriptedMessages boxes;
    // How many boxes come up is not the point here, so six answers are laid in and unused ones are
    // no error.
    boxes.allowUnusedAnswers();
    for (int i = 0; i < 6; ++i) boxes->answer(MsgResult::Ok);
    FederalReturnValues v;
    {
        // Form 940 names these fields after their lines, so "io" plus the JSON key finds the
        // field. The other two forms number them differently and need a table.
        auto w = open940(v);
        for (const char* key : {"3", "4", "5", "7", "8", "9", "11", "12", "16a", "16b", "16c", "16d", "17"})
            EXPECT_EQ(text(w.get(), QStringLiteral("io") + QString::fromLatin1(key)), j940.value(QString::fromLatin1(key)).toString())
                << "940 line " << key;
        const QJsonObject designee = j940.value(QStringLiteral("parties")).toObject().value(QStringLiteral("designee")).toObject();
        EXPECT_EQ(text(w.get(), "ioTPName"), designee.value(QStringLiteral("name")).toString());
        EXPECT_EQ(isChecked(w.get(), "cbTPYN"), designee.value(QStringLiteral("on")).toBool());
    }
    {
        // Each window sits in its own block, so it is gone before v is set up for the next one.
        auto w = openAnnual<Print943Window>(v, "2021", "0004");
        // Letters stand for the months: 17c is March, in field ioM03, and 17m is the total.
        const std::pair<const char*, const char*> lines[] = {{"2", "io2"}, {"3", "io3"}, {"4", "io4"}, {"9", "io7"},
                                                             {"13", "io12"}, {"17c", "ioM03"}, {"17m", "ioM13"}};
        for (const auto& [key, field] : lines)
            EXPECT_EQ(text(w.get(), QString::fromLatin1(field)), j943.value(QString::fromLatin1(key)).toString())
                << "943 line " << key;
    }
    {
        auto w = openAnnual<Print944Window>(v, "12/31/21", "0002");
        const std::pair<const char*, const char*> lines[] = {{"1", "io2"}, {"2", "io3"}, {"4a_1", "io5ac1"}, {"4c_2", "io5cc2"},
                                                             {"9", "io12"}, {"13a", "io15ma"}, {"13m", "io15tot"}};
        for (const auto& [key, field] : lines)
            EXPECT_EQ(text(w.get(), QString::fromLatin1(field)), j944.value(QString::fromLatin1(key)).toString())
                << "944 line " << key;
        // Two results of zero would agree as well, so this makes sure that real payroll was
        // compared.
        EXPECT_NE(j944.value(QStringLiteral("1")).toString(), QStringLiteral("0.00"));
    }
    EXPECT_NE(j940.value(QStringLiteral("3")).toString(), QStringLiteral("0.00"));
    // The added farm's March again, 50.00 + 62.00 + 14.50: the command line arrives at the same
    // sum as the window.
    EXPECT_EQ(j943.value(QStringLiteral("17c")).toString(), QStringLiteral("126.50"));
}

}  // namespace
#endif
