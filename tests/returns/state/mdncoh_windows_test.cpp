/*
 * Runs the Maryland, North Carolina and Ohio windows against a test database and checks that they
 * agree with the command line, keep the Maryland password out of files, recompute when a field is
 * left and warn in the right cases. The fixture creates employers with a fixed set of pay records,
 * and six() builds the values a window is opened with. Printing goes through a hook that collects
 * the documents, so tests can read the placed text. Controls are driven by their object names, and
 * message boxes by a script that a test sets up before it opens a window.
 */
#include "returns/period/periodwidgets.h"
#include "returns/state/md.h"
#include "returns/state/nc.h"
#include "returns/state/oh.h"
#include "returns/state/statecommand.h"
#include "statefixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QTabWidget>

namespace ovaft::state {
namespace {

using namespace ui::test;

// Shared setup for the window tests. The current folder and the preview hook are settings of the
// whole process, so both are saved and put back.
class StateWindowsTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        // Goes first, because the folder used below comes from the base class.
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        // Files written under a relative name now land in the test folder, where filesHolding()
        // looks for them.
        QDir::setCurrent(dir.path());
        previousHook = period::setPreviewHook([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to be replaced before the fixture is
        // destroyed.
        period::setPreviewHook(previousHook);
        QDir::setCurrent(previous);
    }
    // Values for opening a window on an employer. The key is the number padded to four digits, so
    // 99 becomes "0099".
    employers::EmployerReportValues six(int rno, const QString& state) {
        employers::EmployerReportValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = state;
        v.employeeCount = QStringLiteral("0003");
        return v;
    }
    // Three employees paid in the first quarters of both years, one of them seasonal.
    int employer(const QString& state) {
        const int rno = addEmployer("9000", "0.027", state);
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ABLE"), .mn = QStringLiteral("Q"),
                                        .ssn = QStringLiteral("200000002"), .seasonal = QStringLiteral("Y")});
        const int c = addEmployee(rno, {.ln = QStringLiteral("MOSS"), .ssn = QStringLiteral("100000003"),
                                        .hired = QDate(2021, 2, 20)});
        // The first employee totals 10000.60 and 6.5 weeks in the first quarter of 2021. The third
        // has no pay in 2022, so quarter 5, the first quarter of the next year, has two rows where
        // quarter 1 has three.
        pay(a, QDate(2021, 1, 15), "5000", "2");
        pay(a, QDate(2021, 3, 15), "5000.60", "4.5");
        pay(b, QDate(2021, 2, 15), "2500.50", "1");
        pay(c, QDate(2021, 3, 1), "1200", "1");
        pay(a, QDate(2022, 1, 14), "9500", "2");
        pay(b, QDate(2022, 2, 11), "300.25", "1");
        return rno;
    }
    // Runs the command line on the test's own database and returns what it wrote. A nonzero result
    // fails the test and shows the error text. With no PDF path the output is the JSON and a
    // newline; with one, a line with the page count follows.
    QString command(const QString& report, int rno, int quarter, const QString& pdf = {}) {
        StateCommandArgs args;
        args.pdfPath = pdf;
        args.dbPath = path;
        args.report = report;
        args.employer = rno;
        args.quarter = quarter;
        args.json = true;
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
        o.flush();
        return out;
    }
    // Creates its own employer, then compares window and command for quarters 1 and 5. An ASSERT
    // in here leaves only this helper, so the calling test still goes on to the next state.
    template <typename W>
    void expectWindowEqualsCommand(const QString& state) {
        SCOPED_TRACE(state.toStdString());
        const int rno = employer(state);
        auto v = six(rno, state);
        ScriptedMessages boxes;
        W w(&v);
        w.load();
        w.show();
        ASSERT_EQ(w.computation().rows.size(), 3u);
        // No quarter has been clicked yet, so this also checks that the window opens on quarter 1.
        EXPECT_EQ(command(state, rno, 1), w.json().toJson() + u'\n');
        click(&w, "btnQ5");
        // The quarter button is followed by a reset before the computation is read again.
        click(&w, "cmdReset");
        ASSERT_EQ(w.computation().rows.size(), 2u);
        const QString pdf = dir.filePath(state + QStringLiteral(".pdf"));
        const QString out = command(state, rno, 5, pdf);
        // Only the start can be compared, because the line about the PDF follows the JSON.
        EXPECT_TRUE(out.startsWith(w.json().toJson() + u'\n'));
        EXPECT_TRUE(out.endsWith(QStringLiteral("(2 pages)\n"))) << out.toStdString();  // both forms, one page each
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(5), QByteArray("%PDF-"));
        if (qEnvironmentVariableIsSet("OVAFT_SHOT_DIR"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("OVAFT_SHOT_DIR")).filePath(state + QStringLiteral(".pdf")));
    }
    QString previous;
    period::PreviewHook previousHook;
    std::vector<printing::Document> documents;
};

TEST_F(StateWindowsTest, EachWindowShowsWhatTheCommandLineWritesInQuarterOneAndFive) {
    expectWindowEqualsCommand<MdWindow>(QStringLiteral("MD"));
    expectWindowEqualsCommand<NcWindow>(QStringLiteral("NC"));
    expectWindowEqualsCommand<OhWindow>(QStringLiteral("OH"));
}

// Every file under the working folder (database, settings) that holds `text`.
QStringList filesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) found << f.fileName();
    }
    return found;
}

// Follows the password through typing, printing, closing and reopening. It may appear in the OUI
// 15 printout and nowhere else: not in the JSON, in the closed window or in a file.
TEST_F(StateWindowsTest, MarylandPasswordIsMaskedPrintedOnceAndKeptNowhere) {
    const int rno = employer(QStringLiteral("MD"));
    auto v = six(rno, QStringLiteral("MD"));
    ScriptedMessages boxes;
    QFile dbFile(path);
    ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
    // A copy of the whole database, taken after the employer was added, so that any later
    // difference comes from the window.
    const QByteArray before = dbFile.readAll();
    dbFile.close();
    {
        MdWindow w(&v);
        w.load();
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MD DLLR/OUI 15/16 (Rev 07/03)"));
        EXPECT_EQ(text(&w, "lblErEin"), QStringLiteral("4. EIN"));
        // The exact wages are added before rounding: 10000.60 + 2500.50 + 1200 = 13701.10, shown
        // as 13701. Rounding each employee first would give 13702.
        EXPECT_EQ(text(&w, "ioPrt01"), QStringLiteral("13701"));
        EXPECT_EQ(controlAs<QLineEdit>(&w, "iopassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(controlAs<QLineEdit>(&w, "ioemail")->echoMode(), QLineEdit::Normal);
        setText(&w, "iopassword", QStringLiteral("Zq7secret"));
        setText(&w, "ioemail", QStringLiteral("books@md.example"));
        controlAs<QTabWidget>(&w, "MDTabs")->setCurrentIndex(1);
        click(&w, "cmdPrint15");
        ASSERT_EQ(documents.size(), 1u);
        ASSERT_NE(documents[0].pages[0].at(5.8, 1.86), nullptr);
        EXPECT_EQ(documents[0].pages[0].at(5.8, 1.86)->text, QStringLiteral("Zq7secret"));
        EXPECT_FALSE(w.json().toJson().contains(QStringLiteral("Zq7secret")));
        controlAs<QTabWidget>(&w, "MDTabs")->setCurrentIndex(2);
        click(&w, "cmdPrint16");
        ASSERT_EQ(documents.size(), 2u);
        EXPECT_EQ(documents[1].pages.size(), 1u);

        click(&w, "cmdCancel");
        w.done(0);
        EXPECT_TRUE(text(&w, "iopassword").isEmpty());
        EXPECT_TRUE(w.lines().password.isEmpty());
        // Typed again after closing, so that the next check tests load() and not the clearing done
        // on close.
        setText(&w, "iopassword", QStringLiteral("Zq7secret"));
        w.load();  // opened again
        EXPECT_TRUE(text(&w, "iopassword").isEmpty());
    }
    // The window is gone by now, so anything written while it closed would be seen too.
    ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(dbFile.readAll(), before);
    EXPECT_EQ(filesHolding(dir.path(), "Zq7secret"), QStringList());
}

// setText() on a line edit does not emit editingFinished, so the test emits it to run the rule for
// leaving the field.
TEST_F(StateWindowsTest, LeavingLinesInTheWindows) {
    ScriptedMessages boxes;
    const int md = employer(QStringLiteral("MD"));
    auto v = six(md, QStringLiteral("MD"));
    MdWindow m(&v);
    m.load();
    setText(&m, "ioMonth1", QStringLiteral("7"));
    emit controlAs<QLineEdit>(&m, "ioMonth1")->editingFinished();
    EXPECT_EQ(text(&m, "ioMonthTotal"), QStringLiteral("12"));  // 7 + 2 + 3

    const int oh = employer(QStringLiteral("OH"));
    auto o = six(oh, QStringLiteral("OH"));
    OhWindow w(&o);
    w.load();
    const Money due = w.lines().line25;
    setText(&w, "ioLine22", QStringLiteral("10.00"));
    emit controlAs<QLineEdit>(&w, "ioLine22")->editingFinished();
    EXPECT_EQ(w.lines().line25, due + ovaft::testing::usd("10"));
    EXPECT_EQ(controlAs<ui::Grid>(&w, "sfEEC")->field(0, "sfEEC_WEEKS"), QStringLiteral("6"));  // 6.5 cut
}

// Writes pictures and checks nothing, so it is skipped unless a target folder is given in the
// environment.
TEST_F(StateWindowsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    ScriptedMessages boxes;
    boxes.allowUnusedAnswers();
    auto shoot = [&](QWidget* w, const char* tabs, const QString& name, int count) {
        w->move(0, 0);
        for (int t = 0; t < count; ++t) {
            controlAs<QTabWidget>(w, tabs)->setCurrentIndex(t);
            // Several rounds, because handling one event can post others, such as a layout
            // followed by a repaint, and the picture should show the settled tab.
            for (int k = 0; k < 10; ++k) QApplication::processEvents();
            w->grab().save(QDir(folder).filePath(QStringLiteral("%1-tab%2.png").arg(name).arg(t)));
        }
    };
    auto md = six(employer(QStringLiteral("MD")), QStringLiteral("MD"));
    MdWindow m(&md);
    m.load();
    m.show();
    shoot(&m, "MDTabs", QStringLiteral("md"), 3);
    auto nc = six(employer(QStringLiteral("NC")), QStringLiteral("NC"));
    NcWindow n(&nc);
    n.load();
    n.show();
    shoot(&n, "NCTabs", QStringLiteral("nc"), 4);
    auto oh = six(employer(QStringLiteral("OH")), QStringLiteral("OH"));
    OhWindow o(&oh);
    o.load();
    o.show();
    shoot(&o, "OHTabs", QStringLiteral("oh"), 4);
}

}  // namespace
}  // namespace ovaft::state

namespace ovaft::state {
namespace {

// An unknown employer gives a warning under each window's own caption and, in Maryland, disabled
// tabs. Dates outside the quarter give a warning but do not change which records are used.
TEST_F(StateWindowsTest, MissingEmployerAndTheCrossQuarterWarningInEachWindowsCaption) {
    {
        ScriptedMessages boxes;
        boxes->expect(QStringLiteral(" Employer not found "), QStringLiteral("MD UI Reports"), MsgStyle::Warning);
        boxes->expect(QStringLiteral(" Employer not found "),
                      QStringLiteral("Ohio JFS 20125 Quarterly Summary and Wage Detail "), MsgStyle::Warning);
        auto v = six(99, QStringLiteral("MD"));
        MdWindow m(&v);
        m.load();
        EXPECT_FALSE(isEnabled(&m, "MDTabs"));
        OhWindow o(&v);
        o.load();
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 0);  // Maryland has no PrepID step
    const int rno = employer(QStringLiteral("NC"));
    auto v = six(rno, QStringLiteral("NC"));
    ScriptedMessages boxes;
    NcWindow n(&v);
    n.load();
    n.show();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM PrepID").toInt(), 1);  // the starter row
    boxes->expect(QStringLiteral("From/To dates are not within the selected quarter. The forms will show the selected quarter."),
                  northCarolinaDescription().caption, MsgStyle::Warning);
    // One month past the end of quarter 1. The three rows after the reset show that the selected
    // quarter still decides.
    setText(&n, "ioReportDateTO", QStringLiteral("04/30/21"));
    click(&n, "cmdReset");
    EXPECT_EQ(n.computation().rows.size(), 3u);
    // Rows stand in the order the employees were added, so the seasonal one is second.
    EXPECT_EQ(controlAs<ui::Grid>(&n, "sfEEC")->field(1, "sfEEC_SEASONAL"), QStringLiteral("Y"));
    EXPECT_EQ(controlAs<ui::Grid>(&n, "sfEEC")->field(0, "sfEEC_SEASONAL"), QStringLiteral("N"));
}

}  // namespace
}  // namespace ovaft::state
