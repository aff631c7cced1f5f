/*
 * Drives the real report window through its named controls and checks the grids, message boxes and
 * printed documents. Each test scripts the boxes it expects, opens the window with open(), then
 * types dates and clicks buttons as a person would. Prints are caught by a preview hook and
 * collected in `docs`. Several tests also run the command functions on the same database and
 * require the window to show the same figures.
 */
#include "localfixture.h"
#include "returns/local/localcommand.h"
#include "returns/local/localpa.h"
#include "returns/period/periodwidgets.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QTabWidget>

namespace ovaft::local {
namespace {

using testing::LocalDb;
using testing::usd;
using testing::Worker;
namespace drive = ui::test;

const int kWarning = MsgStyle::Warning;
const int kInformation = MsgStyle::Information;
// Compared as exact text, so the double spaces and the trailing blank belong to the message.
const QString kPreload =
    QStringLiteral("The dates have been preloaded with the from date of  01/01/21 and the to date of  12/31/21. To print "
                   "the report for this date range, click 'OK', otherwise click 'Cancel' and enter the dates you want. ");

class LocalWindow : public ::testing::Test {
protected:
    // Works inside the database's folder and installs the preview hook, both of which are
    // process-wide. TearDown puts the old ones back; it must, since the folder is deleted and the
    // hook refers to this fixture.
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.addEmployer(QStringLiteral("NY"), 1);
        db.addEmployer(QStringLiteral("TX"), 2);
        Worker a;
        a.other = QStringLiteral("NYC");
        const int ann = db.addWorker(a);
        // Two payments of 200000.00 put the first quarter at 400000.00, and the 10.00 in July
        // makes the full year 400010.00. The two totals tell the tests which date range a figure
        // was calculated for.
        db.pay(ann, QDate(2021, 2, 5), {{"MC", usd("200000.00")}, {"SX1", usd("50.00")}, {"SX1WH", usd("2.00")}});
        db.pay(ann, QDate(2021, 3, 5), {{"MC", usd("200000.00")}});
        db.pay(ann, QDate(2021, 7, 5), {{"MC", usd("10.00")}});
        Worker b;
        b.last = QStringLiteral("Baker");
        b.mctmt = false;
        db.pay(db.addWorker(b), QDate(2021, 3, 5), {{"MC", usd("900.00")}});
        Worker h;
        // Employer 2 has this one employee, of a kind that the report for a regular employer
        // leaves out.
        h.kind = QStringLiteral("H");
        db.addWorker(h, 2);
        docs.clear();
        previousHook_ = period::setPreviewHook([this](const printing::Document& d, QWidget*) { docs.push_back(d); });
    }
    void TearDown() override {
        period::setPreviewHook(previousHook_);
        QDir::setCurrent(previous_);
    }
    // Stands in for what the opening window would pass along. The state given here is independent
    // of the one stored for the employer, which lets a test open employer 1 as a Texas one. The
    // number is padded to four digits, so 1 becomes "0001".
    employers::EmployerReportValues valuesOf(int rno, const char* state) {
        employers::EmployerReportValues v;
        v.employerKey = QString::number(rno).rightJustified(4, QLatin1Char('0'));
        v.employerName = QStringLiteral("Hudson Freight");
        v.employerType = QStringLiteral("R");
        v.taxingState = QString::fromLatin1(state);
        v.employeeCount = QStringLiteral("0002");
        return v;
    }
    // Opens the window with the preload question answered `ok`.
    std::unique_ptr<LocalPaWindow> open(drive::ScriptedMessages& boxes, employers::EmployerReportValues& v, bool ok) {
        boxes->expect(kPreload, QStringLiteral("Local Withheld Tax Report"), MsgStyle::Question + MsgStyle::OkCancel,
                      ok ? MsgResult::Ok : MsgResult::Cancel);
        if (ok) boxes->expect(QStringLiteral(" Calculation is complete "), QStringLiteral("Local tax report"), kInformation);
        auto w = std::make_unique<LocalPaWindow>(&v);
        w->load();
        w->show();
        return w;
    }
    // The tab a person clicks: 0 instructions, 1 report selection, 2 employees.
    static void tab(QWidget* w, int index) { drive::controlAs<QTabWidget>(w, "LocalTabs")->setCurrentIndex(index); }
    // Types the dates and nothing more; a test clicks cmdReset when it needs the figures for the
    // new range.
    void setDates(QWidget* w, const char* from, const char* to) {
        drive::setText(w, QStringLiteral("ioReportDateFROM"), QString::fromLatin1(from));
        drive::setText(w, QStringLiteral("ioReportDateTO"), QString::fromLatin1(to));
    }
    // Calls the command functions in this process for employer 1, and not the program itself. The
    // stream is flushed before `out` is parsed so that no buffered text is missing.
    QJsonObject cli(bool mta, const char* from, const char* to, const QString& category = {}) {
        QString out, err;
        QTextStream o(&out), e(&err);
        LocalRequest q;
        q.employer = 1;
        q.from = QString::fromLatin1(from);
        q.to = QString::fromLatin1(to);
        q.category = category;
        q.json = true;
        EXPECT_EQ(mta ? runMta305Command(db.path(), q, o, e) : runLocalCommand(db.path(), q, o, e), 0) << err;
        o.flush();
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }
    LocalDb db;
    std::vector<printing::Document> docs;
    QString previous_;
    period::PreviewHook previousHook_;
};

TEST_F(LocalWindow, PreloadOkCalculatesAsTheCommandLineDoes) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(1, "NY");
    auto w = open(boxes, v, true);
    EXPECT_EQ(w->windowTitle(), "Local Tax Reports & MTA-305 Return");
    EXPECT_EQ(drive::text(w.get(), "hdgEIN"), "13-1234567");
    ui::Grid* g = drive::controlAs<ui::Grid>(w.get(), "sfEmployee");
    const QJsonArray rows = cli(false, "01/01/21", "12/31/21").value("employees").toArray();
    ASSERT_EQ(g->rows(), rows.size());
    ASSERT_EQ(g->rows(), 2);
    for (int r = 0; r < g->rows(); ++r)
        for (const ui::GridColumn& c : g->columns()) {
            // The grid's column names double as the JSON keys, so a column renamed on one side
            // fails here. The SSN is the one field shown differently: the command gives bare
            // digits, the grid has dashes.
            QString json = rows[r].toObject().value(c.name).toString();
            if (c.name == QLatin1String("ssn")) json = json.left(3) + '-' + json.mid(3, 2) + '-' + json.mid(5);
            EXPECT_EQ(g->field(r, c.name), json) << c.name;
        }
    EXPECT_EQ(g->field(0, "mctmt_wages"), "400010.00");
    // The MTA-305 of the first quarter: the window's figures are the command's.
    setDates(w.get(), "01/01/21", "03/31/21");
    // No completion box is scripted for this recalculation, unlike the one that follows the
    // preload question.
    drive::click(w.get(), "cmdReset");
    tab(w.get(), 1);
    drive::click(w.get(), "cmdMTA305");
    EXPECT_TRUE(drive::isVisible(w.get(), "MTATabs"));
    EXPECT_FALSE(drive::isVisible(w.get(), "cmdPrint"));
    const QJsonObject mta = cli(true, "01/01/21", "03/31/21");
    // Controls ioLine1 to ioLine5 correspond to the JSON keys "1" to "5".
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(drive::text(w.get(), QStringLiteral("ioLine%1").arg(line)), mta.value(QString::number(line)).toString());
    EXPECT_EQ(drive::text(w.get(), "ioRate"), mta.value("rate").toString());
    EXPECT_EQ(drive::text(w.get(), "ioEmpCount"), QString::number(mta.value("employees_count").toInt()));
    // A typed payment stays through a recalculation and the print.
    drive::setText(w.get(), "ioLine3", "1000.00");
    EXPECT_EQ(drive::text(w.get(), "ioLine5"), "80.00");
    tab(w.get(), 0);
    // Recalculating must not overwrite the typed payment. The print below still shows the 80 that
    // follows from it.
    drive::click(w.get(), "cmdReset");
    tab(w.get(), 1);
    drive::click(w.get(), "cbRefund");
    drive::click(w.get(), "cmdPrt");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].title, "Print MTA-305");
    // Dollar amounts print right-aligned in ten characters, hence the eight leading blanks.
    EXPECT_FALSE(docs[0].pages[0].find("        80").empty());
    EXPECT_TRUE(docs[0].pages[0].at(5.07, 6.5));  // refund
    drive::click(w.get(), "cmdMTAExit");
    EXPECT_TRUE(drive::isVisible(w.get(), "cmdPrint"));
}

TEST_F(LocalWindow, CancelSkipsOnlyTheCalculation) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(1, "NY");
    auto w = open(boxes, v, false);
    // Cancel leaves the grid empty, but the employer's name is already loaded and shown.
    EXPECT_EQ(drive::controlAs<ui::Grid>(w.get(), "sfEmployee")->rows(), 0);
    EXPECT_EQ(drive::text(w.get(), "hdgN1"), "Hudson Freight");
    // The MTA-305 still knows the employer: it prints its name once the range is a quarter.
    setDates(w.get(), "01/01/21", "03/31/21");
    tab(w.get(), 1);
    drive::click(w.get(), "cmdMTA305");
    drive::click(w.get(), "cmdPrt");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_FALSE(docs[0].pages[0].find("Hudson Freight").empty());
}

TEST_F(LocalWindow, DateChecksStopBothPrints) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(1, "NY");
    auto w = open(boxes, v, false);
    // In turn: a date that does not exist, one day before the allowed range, one day after it, and
    // two valid dates in the wrong order. The captions differ between a malformed date and one
    // that is out of range or out of order.
    const struct {
        const char* from;
        const char* to;
        const char* text;
        const char* caption;
    } cases[] = {
        {"13/45/21", "03/31/21", "Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct..."},
        {"12/31/20", "03/31/21", "Date must be in range from 01/01/21 to 03/31/22", "Date out of range for reporting in 2021..."},
        {"01/01/22", "04/01/22", "Date must be in range from 01/01/21 to 03/31/22", "Date out of range for reporting in 2021..."},
        {"03/31/21", "01/01/21", "\"From date\" must be earlier than \"To date\" ", "Date out of range for reporting in 2021..."},
    };
    for (const auto& c : cases) {
        setDates(w.get(), c.from, c.to);
        // All three buttons must make the same check, and each click is preceded by one scripted
        // box.
        for (const char* button : {"cmdReset", "cmdPrint", "cmdPrt"}) {
            tab(w.get(), QLatin1String(button) == QLatin1String("cmdReset") ? 0 : 1);
            boxes->expect(QString::fromLatin1(c.text), QString::fromLatin1(c.caption), kWarning);
            // cmdPrt belongs to the MTA-305 panel, so the panel is opened before the click and
            // closed after it. Left open, it would hide cmdPrint for the next case.
            if (QLatin1String(button) == QLatin1String("cmdPrt")) drive::click(w.get(), "cmdMTA305");
            drive::click(w.get(), QString::fromLatin1(button));
            if (QLatin1String(button) == QLatin1String("cmdPrt")) drive::click(w.get(), "cmdMTAExit");
        }
    }
    EXPECT_TRUE(docs.empty());
    // No scripted answer is left over, which shows that each of the twelve date warnings really
    // appeared.
    EXPECT_EQ(boxes->answersLeft(), 0u);
    // The fifth quarter is within range.
    setDates(w.get(), "01/01/22", "03/31/22");
    tab(w.get(), 0);
    drive::click(w.get(), "cmdReset");
}

TEST_F(LocalWindow, MtaPrintsOnlyAWholeQuarter) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(1, "NY");
    auto w = open(boxes, v, true);
    tab(w.get(), 1);
    drive::click(w.get(), "cmdMTA305");
    // The range is still the preloaded full year, so the message proposes the quarter of its end
    // date.
    boxes->expect(" Print range not valid for MTA-305. Date range must be from 10/01/21 to 12/31/21.",
                  "Local Tax Reports & MTA-305 Return", kInformation);
    drive::click(w.get(), "cmdPrt");
    // Ends on a quarter's last day but starts two weeks into it; the proposal corrects the start.
    setDates(w.get(), "01/15/22", "03/31/22");
    boxes->expect(" Print range not valid for MTA-305. Date range must be from 01/01/22 to 03/31/22.",
                  "Local Tax Reports & MTA-305 Return", kInformation);
    drive::click(w.get(), "cmdPrt");
    EXPECT_TRUE(docs.empty());
}

TEST_F(LocalWindow, ProgressNeverPassesItsMaximum) {
    // Two employees are read, so the counts are too low twice and far too high once. The bar has
    // to move in each case without running past its maximum.
    for (const char* count : {"0000", "0001", "0150"}) {  // the opener's count can be stale
        drive::ScriptedMessages boxes;
        auto v = valuesOf(1, "NY");
        v.employeeCount = QString::fromLatin1(count);
        auto w = open(boxes, v, true);
        auto* bar = drive::controlAs<QProgressBar>(w.get(), "PBar");
        EXPECT_GT(bar->value(), 0) << count;
        EXPECT_LE(bar->value(), bar->maximum()) << count;
    }
}

TEST_F(LocalWindow, MissingEmployerLeavesOnlyExitClose) {
    drive::ScriptedMessages boxes;
    // The database has no employer 7. The window is built here directly because open() would
    // script the preload question, while this path shows a different box.
    auto v = valuesOf(7, "NY");
    boxes->expect(" Employer not found ", "Withheld Tax Report", kWarning);
    LocalPaWindow w(&v);
    w.load();
    w.show();
    EXPECT_FALSE(drive::controlAs<QWidget>(&w, "LocalTabs")->isEnabled());
    EXPECT_EQ(drive::controlAs<ui::Grid>(&w, "sfEmployee")->rows(), 0);
    // The close button lies outside the disabled tabs and still has to work.
    drive::click(&w, "cmdCancel");
    EXPECT_TRUE(w.closeRequested());
}

TEST_F(LocalWindow, OtherStatesHaveNoMta305) {
    drive::ScriptedMessages boxes;
    // Employer 1 is stored as a New York employer; the state passed by the opener is what counts
    // here.
    auto v = valuesOf(1, "TX");
    auto w = open(boxes, v, true);
    EXPECT_EQ(w->windowTitle(), "Local Tax Report ");
    for (const char* n : {"cmdMTA305", "lblMTA305", "btnPrtMCTMT"}) {
        // isHidden() is true just for a control that was hidden itself. Visibility would prove
        // nothing, because controls on a tab that is not in front are not visible either.
        EXPECT_TRUE(drive::controlAs<QWidget>(w.get(), n)->isHidden()) << n;
        EXPECT_FALSE(drive::controlAs<QWidget>(w.get(), n)->isEnabled()) << n;
    }
    // The "Other" report of the range, through the same rows as the command's.
    tab(w.get(), 1);
    drive::click(w.get(), "cbPrtTotals");
    // No category is chosen first, so this prints the preset one, "Other". Baker's nameless
    // jurisdiction takes a page even though he has no such pay.
    drive::click(w.get(), "cmdPrint");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].title, "Print Local Tax Report");
    EXPECT_EQ(docs[0].pages.size(), 3u);  // blank jurisdiction, NYC, grand totals
    const QJsonObject j = cli(false, "01/01/21", "12/31/21", QStringLiteral("other"));
    // The command's total, right-aligned to 11 characters as the page prints it, must be found on
    // the last page.
    EXPECT_FALSE(docs[0].pages[2].find(QStringLiteral("%1").arg(j.value("grand_totals").toObject().value("wages").toString(), 11)).empty());
}

TEST_F(LocalWindow, NoEmployeeOfTheCategoryClosesTheWindow) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(2, "TX");  // its only employee is of another kind
    auto w = open(boxes, v, true);
    // The calculation itself completes without employees; it is the print that raises this box.
    // Answering Cancel asks the window to close, and nothing may be printed.
    boxes->expect("No employees found!", "Local Tax Report", kWarning + MsgStyle::OkCancel, MsgResult::Cancel);
    tab(w.get(), 1);
    drive::click(w.get(), "cmdPrint");
    EXPECT_TRUE(w->closeRequested());
    EXPECT_TRUE(docs.empty());
}

TEST_F(LocalWindow, PayDetailsAndTheirHints) {
    drive::ScriptedMessages boxes;
    auto v = valuesOf(1, "NY");
    auto w = open(boxes, v, true);
    tab(w.get(), 1);
    // The boxes are consumed in order: a hint on the way to the employees, a request to select
    // one, and a hint once the details open.
    boxes->expect(" View all Employee Columns by moving the horizontal scroll bar or by clicking on the arrow box.",
                  "Withheld tax report", kInformation);
    drive::click(w.get(), "cmdNext1");
    boxes->expect("Please select the employee that you want to be displayed!", "Withheld Tax Report ", kInformation);
    drive::click(w.get(), "cmdShowPayrecs");
    ui::Grid* g = drive::controlAs<ui::Grid>(w.get(), "sfEmployee");
    // Row 0 is the employee with three payments in the year, which gives the three detail rows
    // below.
    g->selectRow(0);
    boxes->expect(" View all Payroll columns by moving the horizontal scroll bar or by clicking on the arrow box.",
                  "Withheld tax report", kInformation);
    drive::click(w.get(), "cmdShowPayrecs");
    EXPECT_EQ(drive::text(w.get(), "cmdShowPayrecs"), "Hide Pay Detail");
    // While the details are shown the window cannot be left by its exit button; hiding them
    // enables it again.
    EXPECT_FALSE(drive::isEnabled(w.get(), "cmdCancel"));
    ui::Grid* p = drive::controlAs<ui::Grid>(w.get(), "sfPayrecs");
    ASSERT_EQ(p->rows(), 3);
    EXPECT_EQ(p->field(0, "pay_date"), "07/05/21");  // newest first
    EXPECT_EQ(p->columnCount(), 22);
    drive::click(w.get(), "cmdShowPayrecs");
    EXPECT_TRUE(drive::isEnabled(w.get(), "cmdCancel"));
    // Oldest first; neither hint shows again.
    drive::click(w.get(), "SortOldest");
    tab(w.get(), 1);
    drive::click(w.get(), "cmdNext1");
    g->selectRow(0);
    drive::click(w.get(), "cmdShowPayrecs");
    EXPECT_EQ(p->field(0, "pay_date"), "02/05/21");
}

}  // namespace
}  // namespace ovaft::local
