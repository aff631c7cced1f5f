/*
 * Drives the California and New York report windows through their named controls and checks shown
 * figures, messages and printed pages. Each test seeds one or more employers in the fixture
 * database, builds matching header values with six(), opens a window that is loaded and then
 * shown, and acts on it like a user. Prints are caught by a preview hook and collected in
 * documents, whose order is the order of printing. Messages are scripted just before the action
 * that raises them. Two tests also run the command-line report on the same database and compare
 * its JSON with the window's.
 */
#include "returns/period/periodwidgets.h"
#include "returns/state/ca.h"
#include "returns/state/ny.h"
#include "returns/state/statecommand.h"
#include "statefixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::state {
namespace {

using namespace ui::test;
using ovaft::testing::usd;

// Fixture shared by both states; the New York fixture derives from it and adds its own employer
// and window opener. It changes two things that outlive a test, the working directory and the
// preview hook, so both are saved in SetUp and put back in TearDown.
class CaNyWindowTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        // The base setup comes first because the lines below use its directory, and the seeding
        // helpers use its database.
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The hook stores a copy of each document, so tests can inspect pages after the print call
        // returns. It captures this, so it must be replaced before the fixture is destroyed.
        previousHook = period::setPreviewHook([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        period::setPreviewHook(previousHook);
        QDir::setCurrent(previous);
    }
    // Builds the header values a window is opened with, without touching the database. The caller
    // passes the employee count itself, so it must agree with the seeded rows: 2 for the
    // two-employee employers, 0 for a missing or empty one.
    static employers::EmployerReportValues six(int rno, const char* state, int employees) {
        employers::EmployerReportValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = QString::fromLatin1(state);
        v.employeeCount = zeroPad(employees, 4);
        return v;
    }
    // A California employer with two employees paid in the first quarter, one hired in it.
    int caEmployer() {
        // The two employees earn 5000 and 2500.50 in the first quarter, both below the 7000 given
        // here, so total and taxable wages come out equal at 7500.50.
        const int rno = addEmployer("7000", "0.034", QStringLiteral("CA"));
        // The state number holds two parts divided by a space; the window shows them separately as
        // 12345678 and 901.
        db->exec(QStringLiteral("UPDATE ER SET STIDNO = '12345678 901', EE_SDI_PCT = 120000, EE_SDI_UPL = 1282980000 "
                                "WHERE RNO = %1").arg(rno));
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ABLE"), .ssn = QStringLiteral("200000002"),
                                        .hired = QDate(2021, 2, 1)});
        // Runs after both employees exist, since it sets the flags and the street on every row of
        // this employer.
        db->exec(QStringLiteral("UPDATE EE SET SDI_WHFLG = 'Y', SIT_WHFLG = 'Y', STR = '9 PINE RD' WHERE ERNO = %1").arg(rno));
        pay(a, QDate(2021, 1, 15), "5000");
        pay(b, QDate(2021, 3, 15), "2500.50");
        // Paid in April, so it must stay out of the first-quarter figures: 5000 + 2500.50 gives
        // 7500.50, not 8200.50.
        pay(a, QDate(2021, 4, 15), "700");
        // There is no WHERE clause, so every pay row in the database changes. Call this helper
        // before seeding another employer whose pay must keep its own values. Withholding becomes
        // a twentieth of the wages, for example 250 on 5000.
        db->exec(QStringLiteral("UPDATE PR SET PP_SDI = PP_SUI, PP_SIT = PP_SUI, PP_SITWH = PP_SUI / 20"));
        return rno;
    }
    // The window receives the address of v, so v has to outlive it. The tests declare v before the
    // window, which makes it the later of the two to be destroyed.
    std::unique_ptr<CaWindow> openCa(employers::EmployerReportValues& v) {
        auto w = std::make_unique<CaWindow>(&v);
        w->load();
        w->show();
        return w;
    }
    QTabWidget* tabs(QWidget* w, const char* name) { return controlAs<QTabWidget>(w, QString::fromLatin1(name)); }
    QString previous;
    period::PreviewHook previousHook;
    std::vector<printing::Document> documents;
};

TEST_F(CaNyWindowTest, CaliforniaOpensComputedAndMatchesTheCommandLine) {
    const int rno = caEmployer();
    auto v = six(rno, "CA", 2);
    ScriptedMessages boxes;
    auto w = openCa(v);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("California State Reports"));
    EXPECT_EQ(text(w.get(), "ioCAID"), QStringLiteral("12345678"));
    EXPECT_EQ(text(w.get(), "ioCABranch"), QStringLiteral("901"));
    EXPECT_EQ(text(w.get(), "ioDE9SUITOT"), QStringLiteral("7500.50"));
    EXPECT_EQ(text(w.get(), "ioDE9SUITXB"), QStringLiteral("7500.50"));
    EXPECT_EQ(text(w.get(), "ioDE9SUIRATE"), QStringLiteral("3.40"));
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->rows(), 2);
    // Just ABLE, hired 02/01/21, counts as new in the quarter, while the grid above lists both
    // employees.
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEmployee")->rows(), 1);
    EXPECT_EQ(text(w.get(), "ioMOnth3"), QStringLiteral("2"));
    setText(w.get(), "ioDE9ADJ", "100.00");  // leaving I: J follows
    EXPECT_EQ(w->de9().j, w->de9().h - usd("100"));

    // The command opens the database by path and computes for itself, so equal JSON shows that
    // window and command line agree.
    StateCommandArgs args;
    args.dbPath = path;
    args.report = QStringLiteral("CA");
    args.employer = rno;
    args.quarter = 1;
    args.json = true;
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
    o.flush();
    // The command run knows nothing of the 100.00 typed above, so the adjustment goes back to zero
    // before the comparison.
    setText(w.get(), "ioDE9ADJ", "0.00");
    EXPECT_EQ(out, w->json().toJson() + u'\n');

    args.pdfPath = dir.filePath(QStringLiteral("ca.pdf"));
    args.json = false;
    ASSERT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
    QFile pdf(args.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Checks the file signature alone; the page content is not compared here.
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
}

// The print button serves the first three tabs, but it hides after a quarter change, a
// recalculation or a print and returns when a tab is selected. The steps therefore keep switching
// tabs before they click it.
TEST_F(CaNyWindowTest, CaliforniaPrintTheReportPerTab) {
    auto v = six(caEmployer(), "CA", 2);
    ScriptedMessages boxes;
    auto w = openCa(v);
    for (int t : {0, 1, 2}) {
        tabs(w.get(), "CATabs")->setCurrentIndex(t);
        EXPECT_TRUE(isVisible(w.get(), "cmdDMWmain")) << t;
    }
    tabs(w.get(), "CATabs")->setCurrentIndex(3);
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));
    tabs(w.get(), "CATabs")->setCurrentIndex(0);
    // Choosing a quarter moves the dates and hides the button, because what was on display no
    // longer belongs to the chosen range. The date text carries a leading space.
    click(w.get(), "btnQ2");
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));
    EXPECT_EQ(text(w.get(), "ioReportDateTO"), QStringLiteral(" 06/30/21"));
    click(w.get(), "btnQ1");
    click(w.get(), "cmdReset");
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));  // Recalculate shows nothing
    // Going to another tab and back is what makes the button visible again; selecting the current
    // index alone would emit no change signal.
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    tabs(w.get(), "CATabs")->setCurrentIndex(0);
    boxes->expect("Display tab for report you want to print.", "", MsgStyle::Ok);
    click(w.get(), "cmdDMWmain");
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));
    EXPECT_TRUE(documents.empty());

    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cmdDMWmain");
    // The first print returned the window to tab 0, so the next form's tab has to be selected
    // again.
    tabs(w.get(), "CATabs")->setCurrentIndex(2);
    click(w.get(), "cmdDMWmain");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].pages[0].background, QStringLiteral("vfcade9.wmf"));
    EXPECT_EQ(documents[1].pages[0].background, QStringLiteral("vfcade34.wmf"));
    EXPECT_EQ(tabs(w.get(), "CATabs")->currentIndex(), 0);  // after printing
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));

    // A range without new employees: the DE 34 says so.
    setText(w.get(), "ioReportDateFROM", "03/01/21");
    // ABLE's hire date of 02/01/21 falls before the new start of 03/01/21, so the recalculated
    // list of new employees is empty. The document count stays at 2 because the message replaces
    // the print.
    click(w.get(), "cmdReset");
    tabs(w.get(), "CATabs")->setCurrentIndex(2);
    boxes->expect("There are no employees to print.", "Print Report of New employee(s) - DE 34 ", MsgStyle::Information);
    click(w.get(), "cmdDMWmain");
    EXPECT_EQ(documents.size(), 2u);
}

// Separates two checks: the DE 9 and DE 9C need the full quarter in the date fields, and a range
// that differs from the last computation needs a Yes. The second is reached once the first passes.
TEST_F(CaNyWindowTest, CaliforniaRangeCheckAndChangedDatesOnDe9AndDe9c) {
    auto v = six(caEmployer(), "CA", 2);
    ScriptedMessages boxes;
    auto w = openCa(v);
    setText(w.get(), "ioReportDateFROM", "02/01/21");
    click(w.get(), "cmdReset");  // no warning: the print checks guard the range
    tabs(w.get(), "CATabs")->setCurrentIndex(3);
    boxes->expect(" Print range not valid for DE 9C. Date range must be from 01/01/21 to 03/31/21.",
                  "California Reports - DE 9C", MsgStyle::Information);
    click(w.get(), "cmdPrintDE9C");
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    boxes->expect(" Print range not valid for DE 9. Date range must be from 01/01/21 to 03/31/21.",
                  "California Reports - DE 9", MsgStyle::Information);
    click(w.get(), "cmdDMWmain");
    EXPECT_TRUE(documents.empty());

    // Back to the whole quarter without recalculating: asked, and on Yes the last computation prints.
    setText(w.get(), "ioReportDateFROM", "01/01/21");
    const char* question = " From/To dates have changed since the last extract. Print report for date range from "
                           "02/01/21 to 03/31/21 ?";
    // The question names the computed range, 02/01/21 to 03/31/21, not the 01/01/21 now in the
    // field. No ends the print without a document.
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::No);
    click(w.get(), "cmdDMWmain");
    EXPECT_TRUE(documents.empty());
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::Yes);
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cmdDMWmain");
    tabs(w.get(), "CATabs")->setCurrentIndex(3);
    // The earlier Yes is not remembered: the DE 9C asks the same question again.
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::Yes);
    click(w.get(), "cmdPrintDE9C");
    ASSERT_EQ(documents.size(), 2u);
    // Only ABLE was paid from 02/01: the figures of the last computation.
    EXPECT_EQ(documents[0].pages[0].at(6.0, 4.85)->text, QStringLiteral("      2 500 50"));
    // Amounts and dates are printed with spaces where the separators would be, so 03/31/21 becomes
    // " 3 31 21" and 2500.50 becomes "2 500 50" after padding.
    EXPECT_EQ(documents[1].pages[0].at(1.6, 1.35)->text, QStringLiteral(" 3 31 21"));

    // B ticked: its date is checked like From and To.
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cbDE9B");
    setText(w.get(), "ioOOBDate", "13/45/21");
    // The typed range still differs from the computed one, yet the date message is the one
    // expected, so the bad date has to stop the print before the range question.
    boxes->expect("Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct...",
                  MsgStyle::Warning);
    click(w.get(), "cmdDMWmain");
    // Qt's focusWidget() on a window gives the child that last took focus even when the window is
    // not active, so this works without real desktop focus.
    EXPECT_EQ(w->focusWidget(), control(w.get(), "ioOOBDate"));
    EXPECT_EQ(documents.size(), 2u);
}

TEST_F(CaNyWindowTest, CaliforniaWithoutItsEmployerOrEmployees) {
    ScriptedMessages boxes;
    // No employer has been added at this point, so number 42 finds nothing. The window still
    // opens, with its tabs disabled.
    auto missing = six(42, "CA", 0);
    boxes->expect(" Employer not found ", "California Reports", MsgStyle::Warning);
    auto w = openCa(missing);
    EXPECT_FALSE(control(w.get(), "CATabs")->isEnabled());

    // Here the employer exists but has no employees; after the message the window opens on the tab
    // at index 2.
    auto empty = six(addEmployer("7000", "0.034", QStringLiteral("CA")), "CA", 0);
    boxes->expect("No employees on file for this employer...", "California Reports", MsgStyle::Information);
    auto e = openCa(empty);
    EXPECT_EQ(tabs(e.get(), "CATabs")->currentIndex(), 2);
}

// ------------------------------------------------------------------ NY

class NyWindowTest : public CaNyWindowTest {
protected:
    // Seeds ZED with wages and withholding, and CLERK with withholding but no wages. The rate is a
    // parameter so a test can ask for one that the form cannot hold.
    int nyEmployer(const char* rate = "0.04025") {
        const int rno = addEmployer("11800", rate, QStringLiteral("NY"));
        db->exec(QStringLiteral("UPDATE ER SET STUIC_ID = '1234567-8', NJREGISTRATION = '123456789-01-2', "
                                "SNAME = 'ANN SIGNER' WHERE RNO = %1").arg(rno));
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("CLERK"), .ssn = QStringLiteral("200000002"), .subject = false});
        pay(a, QDate(2021, 1, 15), "10000");
        // A zero payment still creates the pay row that the update below needs to carry CLERK's
        // withholding.
        pay(b, QDate(2021, 2, 15), "0");
        // Money columns count ten-thousandths: 300000 is 30.00, 5000000 is 500.00 and 1000000 is
        // 100.00. State withholding thus totals 530.00, and 630.00 with the local amount.
        db->exec(QStringLiteral("UPDATE PR SET QTD_SITWH = 300000, YTD_SITWH = 300000 WHERE EENO = %1").arg(b));
        db->exec(QStringLiteral("UPDATE PR SET QTD_SITWH = 5000000, QTD_LO1WH = 1000000, YTD_SITWH = 5000000, "
                                "YTD_LO1WH = 1000000 WHERE EENO = %1").arg(a));
        return rno;
    }
    std::unique_ptr<NyWindow> openNy(employers::EmployerReportValues& v) {
        auto w = std::make_unique<NyWindow>(&v);
        w->load();
        w->show();
        return w;
    }
};

TEST_F(NyWindowTest, NewYorkOpensComputedRecomputesAndMatchesTheCommandLine) {
    const int rno = nyEmployer();
    auto v = six(rno, "NY", 2);
    ScriptedMessages boxes;
    auto w = openNy(v);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NYS-45-MN and Attachment "));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 1);  // the starter row
    EXPECT_EQ(text(w.get(), "cmdReset"), QStringLiteral("Calculate"));
    EXPECT_EQ(text(w.get(), "ioNYUIID"), QStringLiteral("1234567-8"));
    EXPECT_EQ(text(w.get(), "ioPartA03"), QStringLiteral("10000.00"));
    EXPECT_EQ(text(w.get(), "ioPartA05"), QStringLiteral("7.50"));
    EXPECT_EQ(text(w.get(), "ioPartB12"), QStringLiteral("530.00"));
    EXPECT_EQ(text(w.get(), "ioPartB15"), QStringLiteral("630.00"));
    EXPECT_EQ(text(w.get(), "ioCName"), QStringLiteral("ANN SIGNER"));
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEEC")->rows(), 2);  // the withholding-only clerk too
    EXPECT_EQ(text(w.get(), "ioMonth1"), QStringLiteral("1"));
    EXPECT_FALSE(isChecked(w.get(), "cbPPYN"));  // the starter preparer is a sample

    StateCommandArgs args;
    args.dbPath = path;
    args.report = QStringLiteral("NY");
    args.employer = rno;
    args.quarter = 1;
    args.json = true;
    args.pdfPath = dir.filePath(QStringLiteral("ny.pdf"));
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
    o.flush();
    // JSON and PDF are requested in one run here, so the output is compared by its beginning and
    // may continue after the JSON.
    EXPECT_TRUE(out.startsWith(w->json().toJson() + u'\n'));
    QFile pdf(args.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));

    // Line 8 over line 7: box 11 ticked and enabled; line 16 over 15: 20a and 20b.
    setText(w.get(), "ioPartA08", "1000.00");
    EXPECT_EQ(text(w.get(), "ioPartA09"), QStringLiteral("0.00"));
    EXPECT_EQ(text(w.get(), "ioPartA10"), QStringLiteral("590.00"));
    EXPECT_TRUE(isChecked(w.get(), "cbPartA11"));
    EXPECT_TRUE(isEnabled(w.get(), "cbPartA11"));
    // 700.00 against 630.00 gives an overpayment of 70.00.
    setText(w.get(), "ioPartB16", "700.00");
    EXPECT_EQ(text(w.get(), "ioPartB20"), QStringLiteral("70.00"));
    EXPECT_TRUE(isChecked(w.get(), "cbPartB20a"));
    EXPECT_TRUE(isChecked(w.get(), "cbPartB20b"));
    EXPECT_EQ(text(w.get(), "ioPartB21"), QStringLiteral("0.00"));
    setText(w.get(), "ioPartA08", "0.00");
    EXPECT_FALSE(isChecked(w.get(), "cbPartA11"));
    EXPECT_FALSE(isEnabled(w.get(), "cbPartA11"));
    // With the prepayment back at zero, the 410.00 is due again. The 70.00 overpaid in part B is
    // not deducted from it, or the total would be 340.00.
    EXPECT_EQ(text(w.get(), "ioPartB21"), QStringLiteral("410.00"));
}

TEST_F(NyWindowTest, NewYorkPrintsBothFormsWithEitherOption) {
    auto v = six(nyEmployer(), "NY", 2);
    ScriptedMessages boxes;
    auto w = openNy(v);
    click(w.get(), "cmdPrintNY45");
    click(w.get(), "cmdPrintNY45ATT");
    // The two print options exclude each other, so choosing this one unticks PrtFormOption. The
    // next print then has no background picture, while the first two carry the form image.
    click(w.get(), "PrtDataOption");
    EXPECT_FALSE(ui::findMenuItem(w.get(), "PrtFormOption")->isChecked());
    click(w.get(), "cmdPrintNY45");
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0].title, QStringLiteral("Print NY 45"));
    EXPECT_EQ(documents[0].pages.size(), 2u);
    EXPECT_EQ(documents[0].pages[0].background, QStringLiteral("vfny119.wmf"));
    EXPECT_EQ(documents[1].pages[0].background, QStringLiteral("vfny319.wmf"));
    EXPECT_EQ(documents[2].pages[0].background, QString());

    // A second employer in the same database, with a rate of 10.5 percent. The warning stops the
    // print, so the count stays at the three documents from the first window.
    auto high = six(nyEmployer("0.105"), "NY", 2);
    auto h = openNy(high);
    boxes->expect("The UI rate does not fit the rate boxes of the form.", "NYS-45-MN", MsgStyle::Warning);
    click(h.get(), "cmdPrintNY45");
    EXPECT_EQ(documents.size(), 3u);
}

// Follows how one answer reveals another: ticking cbl22print shows cbl22pp, and l24cbyes and
// l24cbno show and hide their frame. The preparer warning depends on the firm name at the moment
// cbl22pp is ticked.
TEST_F(NyWindowTest, NewYorkPartEEnablingAndThePreparerWarning) {
    auto v = six(nyEmployer(), "NY", 2);
    ScriptedMessages boxes;
    auto w = openNy(v);
    controlAs<QTabWidget>(w.get(), "NYTabs")->setCurrentIndex(5);
    EXPECT_EQ(text(w.get(), "l22name"), QStringLiteral("LONE STAR SUPPLY"));
    EXPECT_FALSE(isVisible(w.get(), "cbl22pp"));
    EXPECT_FALSE(isVisible(w.get(), "framel24yes"));
    click(w.get(), "cbl22print");
    EXPECT_TRUE(isVisible(w.get(), "cbl22pp"));
    EXPECT_TRUE(isEnabled(w.get(), "cbl22pp"));
    click(w.get(), "l24cbyes");
    EXPECT_TRUE(isVisible(w.get(), "framel24yes"));
    click(w.get(), "l24cbno");
    EXPECT_FALSE(isVisible(w.get(), "framel24yes"));

    click(w.get(), "cbl22pp");  // the starter preparer has a firm name: no warning
    // The second click takes the tick off again, so that the later click, made with the firm name
    // empty, ticks it afresh and raises the warning.
    click(w.get(), "cbl22pp");
    controlAs<QTabWidget>(w.get(), "NYTabs")->setCurrentIndex(4);
    setText(w.get(), "ioPPFirm", "");
    controlAs<QTabWidget>(w.get(), "NYTabs")->setCurrentIndex(5);
    boxes->expect("Warning - Paid Preparer information is empty!", "NYS-45-MN", MsgStyle::Warning);
    click(w.get(), "cbl22pp");
    click(w.get(), "cbl22print");
    EXPECT_FALSE(isVisible(w.get(), "cbl22pp"));
}

// Pictures of both windows for a person to look at: OVAFT_SHOT_DIR=folder.
TEST_F(NyWindowTest, ScreenshotsOfEveryTab) {
    // SetUp has changed the working directory, so a relative folder would resolve inside the test
    // directory; give an absolute path.
    const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    auto shoot = [&](QWidget* w, const QString& name) {
        w->move(0, 0);
        // Several passes through the event loop let layout and painting settle, as handling one
        // event can post others, before the window is grabbed.
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    };
    // California is seeded first because its unfiltered pay update would otherwise overwrite New
    // York's rows too.
    auto ca = six(caEmployer(), "CA", 2);
    auto c = openCa(ca);
    for (int t = 0; t < 4; ++t) {
        tabs(c.get(), "CATabs")->setCurrentIndex(t);
        shoot(c.get(), QStringLiteral("ca-tab%1").arg(t));
    }
    tabs(c.get(), "CATabs")->setCurrentIndex(3);
    // Starts at 1 because the inner tab at index 0 was already captured as ca-tab3 in the loop
    // above.
    for (int t = 1; t < 3; ++t) {
        tabs(c.get(), "DE9CTabs")->setCurrentIndex(t);
        shoot(c.get(), QStringLiteral("ca-tab3-%1").arg(t));
    }
    auto ny = six(nyEmployer(), "NY", 2);
    auto n = openNy(ny);
    for (int t = 0; t < 6; ++t) {
        controlAs<QTabWidget>(n.get(), "NYTabs")->setCurrentIndex(t);
        shoot(n.get(), QStringLiteral("ny-tab%1").arg(t));
    }
}

}  // namespace
}  // namespace ovaft::state
