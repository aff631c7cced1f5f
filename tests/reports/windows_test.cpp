/*
 * Drives the tax liability and withheld tax windows, the latter also in its audit mode, the way a
 * user would: fill boxes, press buttons, then read the grids, boxes and printed pages. The fixture
 * supplies a database with two employees and the values an employer window would pass in. Grid
 * contents are compared with the JSON that runReport gives for the same request, so window and
 * command must agree. Message boxes are scripted in the order they should appear, and an
 * expectation has to be queued before the action that raises the box.
 */
#include "fixture.h"
#include "reports/reportcommands.h"
#include "reports/reportwindow.h"
#include "reports/taxliabilityreport.h"
#include "reports/withheldtaxreport.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;
namespace drive = ui::test;

// Shared by both windows, with a different box title in each. The leading space belongs to the
// text being compared.
const QString kScrollHint =
    QStringLiteral(" View all Payroll columns by moving the horizontal scroll bar or by clicking on the arrow box.");

// Each test gets its own database, with the current directory set to its folder because the
// windows take no path. The printed documents sit in a static list that outlives a test, so SetUp
// empties it before installing the hook.
class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(QFileInfo(db.path()).path());
        testing::addTwoEmployees(db, true);
        PrintHook::docs.clear();
        setReportPreviewHook([](const printing::Document& d) { PrintHook::docs.push_back(d); });
    }
    void TearDown() override {
        setReportPreviewHook({});
        QDir::setCurrent(previous_);
    }
    // The number is padded to the four-digit key: 1 gives 0001. A number with no employer behind
    // it, such as 9, serves the not-found test.
    employers::EmployerReportValues liabilityValues(int rno = 1) {
        employers::EmployerReportValues v;
        v.employerKey = QString::number(rno).rightJustified(4, QLatin1Char('0'));
        v.employerName = QStringLiteral("Acme Tools");
        v.employerType = QStringLiteral("R");
        v.taxingState = QStringLiteral("NJ");
        v.employeeCount = QStringLiteral("0002");
        return v;
    }
    // The flag picks the mode of the one window class: 1 opens it as the audit report, 0 as the
    // withheld tax report.
    employers::WithheldReportValues withheldValues(bool audit) {
        employers::WithheldReportValues v;
        v.employerKey = QStringLiteral("0001");
        v.employerName = QStringLiteral("Acme Tools");
        v.employerType = QStringLiteral("R");
        v.taxingState = QStringLiteral("NJ");
        v.employeeCount = QStringLiteral("0002");
        v.auditFlag = audit ? QStringLiteral("1") : QStringLiteral("0");
        return v;
    }
    // Runs the report through the command's own entry point for employer 1. The request is taken
    // by value, so the caller's copy keeps its fields. A nonzero exit code is reported along with
    // the error text, but the test goes on with whatever JSON came out.
    QJsonObject cli(ReportRequest q) {
        QString out, err;
        QTextStream o(&out), e(&err);
        q.employer = 1;
        q.json = true;
        EXPECT_EQ(runReport(db.path(), q, o, e), 0) << err.toStdString();
        // QTextStream buffers its output, so the string may be incomplete until the flush.
        o.flush();
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }
    // Every cell of a grid against the JSON rows of the same report.
    void expectGridIsJson(QWidget* w, const QString& gridName, const QJsonArray& rows) {
        ui::Grid* g = drive::controlAs<ui::Grid>(w, gridName);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(g);
        ASSERT_EQ(g->rows(), rows.size()) << gridName.toStdString();
        for (int r = 0; r < g->rows(); ++r)
            for (const ui::GridColumn& c : g->columns()) {
                // The grid's column names double as the JSON keys. A column that exists in the
                // grid but not in the rows would read as empty text and fail unless its cell is
                // empty too.
                QString cell = g->field(r, c.name);
                QString json = rows[r].toObject().value(c.name).toString();
                // The command gives the bare nine digits while the grid shows dashes: 111223333
                // becomes 111-22-3333.
                if (c.name == QLatin1String("ssn")) json = json.left(3) + '-' + json.mid(3, 2) + '-' + json.mid(5);
                // A rate the command words as (variable) appears in the grid as 9.999999, so the
                // word is swapped before comparing.
                if (json == QLatin1String("(variable)")) json = QStringLiteral("9.999999");
                EXPECT_EQ(cell, json) << gridName.toStdString() << " row " << r << " " << c.name.toStdString();
            }
    }
    // The list is static so that the hook's lambda can reach it without capturing the fixture.
    struct PrintHook {
        static inline std::vector<printing::Document> docs;
    };
    ReportDb db;
    QString previous_;
};

TEST_F(ReportWindows, LiabilityGridsAndBoxesAreTheCommandsJson) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues();
    TaxLiabilityReportWindow w(&v);
    w.load();
    EXPECT_EQ(drive::text(&w, QStringLiteral("hdgN1")), QStringLiteral("Acme Tools"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("hdgEIN")), QStringLiteral("12-3456789"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioReportDateFROM")).trimmed(), QStringLiteral("01/01/21"));
    // The range is stretched over two quarters, and the grids follow once cmdReset recalculates.
    // The request below names just the end date, so the command's default start must lead to the
    // same rows as 01/01/21.
    drive::setText(&w, QStringLiteral("ioReportDateFROM"), QStringLiteral("01/01/21"));
    drive::setText(&w, QStringLiteral("ioReportDateTO"), QStringLiteral("06/30/21"));
    drive::click(&w, QStringLiteral("cmdReset"));
    ReportRequest q;
    q.kind = QStringLiteral("liability");
    q.to = QStringLiteral("06/30/21");
    const QJsonObject json = cli(q);
    expectGridIsJson(&w, QStringLiteral("ersf"), json.value(QStringLiteral("rows")).toArray());
    expectGridIsJson(&w, QStringLiteral("sfEEC"), json.value(QStringLiteral("employee_contributions")).toArray());
    expectGridIsJson(&w, QStringLiteral("sfERC"), json.value(QStringLiteral("employer_contributions")).toArray());
    const QJsonObject stats = json.value(QStringLiteral("statistics")).toObject();
    // The JSON key is the box name without its first two letters, in lower case: ioMonth3W is
    // looked up as month3w.
    for (const char* b : {"ioMonth1", "ioMonth2", "ioMonth3", "ioMonth3W", "ioMonth3pins", "ioPayCount",
                          "ioActiveCount", "ioLastDayCount"})
        EXPECT_EQ(drive::text(&w, QString::fromLatin1(b)),
                  QString::number(stats.value(QString::fromLatin1(b).mid(2).toLower()).toInt())) << b;
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPayCount")), QStringLiteral("6"));
    // The range does not end in From's quarter: the note shows, the women count shows for NJ.
    EXPECT_FALSE(w.result()->statistics.apply);
    // The window has not been shown, so isVisible() would be false for its children whatever their
    // state. isHidden() tells whether the widget itself was hidden.
    EXPECT_FALSE(drive::controlAs<QWidget>(&w, QStringLiteral("lblNotQuarter"))->isHidden());
    EXPECT_FALSE(drive::controlAs<QWidget>(&w, QStringLiteral("ioMonth3W"))->isHidden());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReportWindows, LiabilityDateChecksFocusTheFailingBox) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues();
    TaxLiabilityReportWindow w(&v);
    w.load();
    // A copy, so that the later comparison has the figures from load() and not whatever the window
    // holds by then.
    const TaxLiability before = *w.result();
    // One day before the earliest date allowed, which tests the edge of the range.
    drive::setText(&w, QStringLiteral("ioReportDateFROM"), QStringLiteral("12/31/20"));
    boxes->expect(QStringLiteral("Date must be in range from 01/01/21 to 03/31/22"),
                  QStringLiteral("Date out of range for reporting in 2021.."), MsgStyle::Warning);
    drive::click(&w, QStringLiteral("cmdReset"));
    auto* from = drive::controlAs<ui::MaskedEdit>(&w, QStringLiteral("ioReportDateFROM"));
    // The selected text equals the whole text, which shows that the window went back to the
    // failing box and marked its content for retyping.
    EXPECT_EQ(from->selectedText(), from->text());
    // Both dates now lie within the allowed range, so the check on their order is the one that
    // fails.
    drive::setText(&w, QStringLiteral("ioReportDateFROM"), QStringLiteral("03/01/21"));
    drive::setText(&w, QStringLiteral("ioReportDateTO"), QStringLiteral("02/01/21"));
    boxes->expect(QStringLiteral("\"From date\" must be earlier than \"To date\" "),
                  QStringLiteral("Date out of range for reporting in 2021..."), MsgStyle::Warning);
    drive::click(&w, QStringLiteral("cmdReset"));
    EXPECT_EQ(w.result()->range.to, before.range.to);  // nothing recomputed
}

TEST_F(ReportWindows, LiabilityPrintAsksWhenTheDatesChanged) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues();
    TaxLiabilityReportWindow w(&v);
    w.load();
    // The dates are still those of the calculation, so the report prints without a question.
    drive::click(&w, QStringLiteral("DMW"));
    ASSERT_EQ(PrintHook::docs.size(), 1u);
    EXPECT_EQ(PrintHook::docs[0].pages.size(), 3u);
    // The quarter button changes the date boxes but does not recalculate. That is why the question
    // still names the first quarter, the range of the figures on hand.
    drive::click(&w, QStringLiteral("btnQ2"));
    const QString question = QStringLiteral(
        " From/To dates have changed. Print report for date range from 01/01/21 to 03/31/21 ?");
    boxes->expect(question, QStringLiteral("Tax Liability Report"), MsgStyle::YesNo + MsgStyle::Question, MsgResult::No);
    drive::click(&w, QStringLiteral("DMW"));
    // After No the count stays at 1. After Yes it goes to 2, and the new document carries
    // 03/31/21, the end of the calculated range and not of the second quarter.
    EXPECT_EQ(PrintHook::docs.size(), 1u);
    boxes->expect(question, QStringLiteral("Tax Liability Report"), MsgStyle::YesNo + MsgStyle::Question, MsgResult::Yes);
    drive::click(&w, QStringLiteral("DMW"));
    ASSERT_EQ(PrintHook::docs.size(), 2u);
    EXPECT_FALSE(PrintHook::docs[1].pages[0].find(QStringLiteral("03/31/21")).empty());
}

TEST_F(ReportWindows, LiabilityPayDetailsAndTheirHints) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues();
    TaxLiabilityReportWindow w(&v);
    w.load();
    auto* tabs = drive::controlAs<QTabWidget>(&w, QStringLiteral("TLRTabs"));
    tabs->setCurrentIndex(1);
    // The hint is queued before the click because the box appears while the click is being
    // handled.
    boxes->expect(QStringLiteral(" View employee amounts by moving the horizontal scroll bar or by clicking on the arrow box."),
                  QStringLiteral("Tax Liability Report"), MsgStyle::Information);
    drive::click(&w, QStringLiteral("cmdNext1"));
    EXPECT_EQ(tabs->currentIndex(), 2);
    drive::click(&w, QStringLiteral("cmdNext2"));  // the hint shows once only
    tabs->setCurrentIndex(2);
    boxes->expect(QStringLiteral("Please select the employee that you want to be displayed!"),
                  QStringLiteral("Tax liability report "), MsgStyle::Information);
    // No employee is selected yet, so the button asks for one instead of opening the records.
    drive::click(&w, QStringLiteral("cmdShowEePayrecs"));
    drive::controlAs<ui::Grid>(&w, QStringLiteral("sfEEC"))->selectRow(1);
    boxes->expect(kScrollHint, QStringLiteral("Tax Liability Report"), MsgStyle::Information);
    drive::click(&w, QStringLiteral("cmdShowEePayrecs"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("cmdShowEePayrecs")), QStringLiteral("Hide Pay Detail"));
    // While the records are open, the button offers to hide them and Cancel is off. Pressing the
    // same button again restores both.
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdCancel")));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioSSN")), QStringLiteral("111-22-3333"));
    ui::Grid* records = drive::controlAs<ui::Grid>(&w, QStringLiteral("sfPayrecs"));
    ASSERT_EQ(records->rows(), 2);  // the first quarter's two records
    EXPECT_EQ(records->field(0, QStringLiteral("pay_date")), QStringLiteral("01/15/21"));
    EXPECT_EQ(records->field(0, QStringLiteral("sit_wh")), QStringLiteral("12.34"));
    // Index 13 is the fourteenth column, so inserting a column before it breaks this check.
    EXPECT_EQ(records->columns()[13].heading, QStringLiteral("\"Other\" wages"));
    drive::click(&w, QStringLiteral("cmdShowEePayrecs"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("cmdShowEePayrecs")), QStringLiteral("Show Pay Detail"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdCancel")));
    tabs->setCurrentIndex(3);
    // The employer grid has its own button but shares the scroll hint with the employee grid. It
    // was shown above, so none is queued here.
    drive::controlAs<ui::Grid>(&w, QStringLiteral("sfERC"))->selectRow(0);
    drive::click(&w, QStringLiteral("cmdShowErPayrecs"));  // no hint the second time
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioLN")), QStringLiteral("Adams"));
}

TEST_F(ReportWindows, SequenceMenusRecalculateInTheirOrder) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues();
    TaxLiabilityReportWindow w(&v);
    w.load();
    auto* tabs = drive::controlAs<QTabWidget>(&w, QStringLiteral("TLRTabs"));
    // Starting on tab 4 makes the jump back to the first tab visible when a sequence is chosen.
    tabs->setCurrentIndex(4);
    EXPECT_EQ(drive::controlAs<ui::Grid>(&w, QStringLiteral("sfEEC"))->field(0, QStringLiteral("last_name")),
              QStringLiteral("Adams"));
    // By name Adams comes first, by number Baker does. The changed first row proves that the grid
    // was filled again in the new order.
    drive::click(&w, QStringLiteral("SortSSN"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(drive::controlAs<ui::Grid>(&w, QStringLiteral("sfEEC"))->field(0, QStringLiteral("last_name")),
              QStringLiteral("Baker"));

    // The withheld report: the tab's hint every time, and the pay records newest or oldest first.
    employers::WithheldReportValues wv = withheldValues(false);
    WithheldTaxReportWindow wtr(&wv);
    wtr.load();
    auto* wtabs = drive::controlAs<QTabWidget>(&wtr, QStringLiteral("WTRTabs"));
    const QString hint = QStringLiteral(" View all Employee Columns by moving the horizontal scroll bar or by clicking on the arrow box.");
    for (int i = 0; i < 2; ++i) {
        wtabs->setCurrentIndex(1);
        boxes->expect(hint, QStringLiteral("Withheld tax report"), MsgStyle::Information);
        drive::click(&wtr, QStringLiteral("cmdNext1"));
        EXPECT_EQ(wtabs->currentIndex(), 2);
    }
    // Oldest first puts the 01/15/21 record in row 0 and the year's running total of 3000.00 in
    // row 2.
    drive::click(&wtr, QStringLiteral("SortOldest"));
    EXPECT_EQ(wtabs->currentIndex(), 0);
    EXPECT_TRUE(drive::isEnabled(&wtr, QStringLiteral("cmdWTRReport")));  // the sequence keeps the print button
    wtabs->setCurrentIndex(2);
    drive::controlAs<ui::Grid>(&wtr, QStringLiteral("sfEmployee"))->selectRow(0);
    boxes->expect(kScrollHint, QStringLiteral("Withheld tax report"), MsgStyle::Information);
    drive::click(&wtr, QStringLiteral("cmdShowPayrecs"));
    ui::Grid* records = drive::controlAs<ui::Grid>(&wtr, QStringLiteral("sfPayrecs"));
    // This report covers the whole year, so it lists three records where the liability window's
    // first quarter gave two.
    ASSERT_EQ(records->rows(), 3);
    EXPECT_EQ(records->field(0, QStringLiteral("pay_date")), QStringLiteral("01/15/21"));
    EXPECT_EQ(records->field(2, QStringLiteral("ytd_fit_wages")), QStringLiteral("3000.00"));
    EXPECT_FALSE(drive::isEnabled(&wtr, QStringLiteral("cmdNext2")));
}

// Both units open through the window call as the employer window opens them.
TEST_F(ReportWindows, UnitsOpenThroughTheWindowCall) {
    drive::ScriptedMessages boxes;
    registerTaxLiabilityReportWindow();
    registerWithheldTaxReportWindow();
    employers::EmployerReportValues lv = liabilityValues();
    QString shown;
    // The callback must be in place before openWindow, which does not return until the modal
    // window closes. It reads what it needs first and then presses Cancel, without which the test
    // would hang.
    drive::whenModalShows([&](QWidget* w) {
        shown = drive::text(w, QStringLiteral("hdgN1")) + QLatin1Char('/') + w->objectName();
        drive::click(w, QStringLiteral("cmdCancel"));
    });
    ui::openWindow(QStringLiteral("TAXLIABILITYREPORT"), &lv);
    EXPECT_EQ(shown, QStringLiteral("Acme Tools/TLR"));
    employers::WithheldReportValues wv = withheldValues(true);
    drive::whenModalShows([&](QWidget* w) {
        shown = w->windowTitle();
        drive::click(w, QStringLiteral("cmdCancel"));
    });
    ui::openWindow(QStringLiteral("WITHHELDTAXREPORT"), &wv);
    EXPECT_EQ(shown, QStringLiteral("Payroll Audit Report"));
}

TEST_F(ReportWindows, LiabilityEmployerNotFound) {
    drive::ScriptedMessages boxes;
    employers::EmployerReportValues v = liabilityValues(9);
    TaxLiabilityReportWindow w(&v);
    // Loading looks up the employer, not the constructor, so the warning can still be queued after
    // the window is built.
    boxes->expect(QStringLiteral(" Employer not found "), QStringLiteral("Tax Liability Report"), MsgStyle::Warning);
    w.load();
    EXPECT_FALSE(w.result());
}

TEST_F(ReportWindows, WithheldOpensOnTheYearWithItsPrintButtonOnly) {
    drive::ScriptedMessages boxes;
    employers::WithheldReportValues v = withheldValues(false);
    WithheldTaxReportWindow w(&v);
    w.load();
    // The dates in this window begin with a space, and the comparison is exact, so the expected
    // texts carry it as well.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioReportDateTO")), QStringLiteral(" 12/31/21"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdWTRReport")));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdSummaryReport")));
    EXPECT_TRUE(drive::controlAs<QWidget>(&w, QStringLiteral("framePAR"))->isHidden());
    // No dates are given, so the command has to default to the same full year that the window
    // opens on.
    ReportRequest q;
    q.kind = QStringLiteral("withheld");
    const QJsonObject json = cli(q);
    expectGridIsJson(&w, QStringLiteral("sfEmployee"), json.value(QStringLiteral("rows")).toArray());
    const QJsonObject totals = json.value(QStringLiteral("totals")).toObject();
    for (const TotalsBox& b : withheldTotalsBoxes(w.result()->report))
        EXPECT_EQ(drive::text(&w, b.box), totals.value(b.key).toString()) << b.box.toStdString();
    // A fixed amount beside the comparison with the JSON: if window and command went wrong in the
    // same way, the loop above would still pass.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioER_NET")), QStringLiteral("5325.96"));

    // A quarter option fills all three date sets and turns every print button off.
    drive::click(&w, QStringLiteral("optQuarter2"));
    // For the second quarter the report starts on 04/01/21, while the summary runs from January 1
    // through the quarter's end and the payroll date is its last day.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioReportDateFROM")), QStringLiteral(" 04/01/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioSummaryDateFROM")), QStringLiteral(" 01/01/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioSummaryDateTO")), QStringLiteral(" 06/30/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPayrollDate")), QStringLiteral(" 06/30/21"));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdWTRReport")));
    // Recalculating turns the print button back on, so what is printed matches the dates in the
    // boxes.
    drive::click(&w, QStringLiteral("cmdWTR"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdWTRReport")));
    // Employee totals only: No to the first question, Yes to the second.
    boxes->expect(QStringLiteral(" Do you want pay record detail to print? "), QStringLiteral("Withheld tax report"),
                  MsgStyle::YesNo + MsgStyle::Question, MsgResult::No);
    boxes->expect(QStringLiteral(" Do you want Employee Summary Totals to print? "), QStringLiteral("Withheld tax report"),
                  MsgStyle::YesNo + MsgStyle::Question, MsgResult::Yes);
    drive::click(&w, QStringLiteral("cmdWTRReport"));
    ASSERT_EQ(PrintHook::docs.size(), 1u);
    EXPECT_FALSE(PrintHook::docs[0].pages.back().find(QStringLiteral("Employee totals only (no payroll details)")).empty());
}

TEST_F(ReportWindows, SummaryCascadeAndSummarize) {
    drive::ScriptedMessages boxes;
    employers::WithheldReportValues v = withheldValues(false);
    WithheldTaxReportWindow w(&v);
    w.load();
    boxes->expect(QStringLiteral(" Please specify Quarter for the report"),
                  QStringLiteral("Withheld Tax Report - Summay Rpeort option"), MsgStyle::Information);
    // No quarter option is chosen yet, so the button asks for one and does not calculate.
    drive::click(&w, QStringLiteral("cmdSummary"));
    drive::click(&w, QStringLiteral("optQuarter1"));
    // The option moves one quarter at a time and shows a box at each step. From quarter 1 to
    // 11/15/21 in quarter 4 takes three steps.
    for (int i = 0; i < 3; ++i)
        boxes->expect(QStringLiteral(" The end date you entered was for a diffent quarter. "),
                      QStringLiteral(" Withhled Tax Report - Quarter end date selection"), MsgStyle::Ok);
    drive::setText(&w, QStringLiteral("ioSummaryDateTO"), QStringLiteral(" 11/15/21"));
    EXPECT_TRUE(drive::isChecked(&w, QStringLiteral("optQuarter4")));
    // The moved option kept the typed dates.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioSummaryDateTO")), QStringLiteral(" 11/15/21"));
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioReportDateFROM")), QStringLiteral(" 01/01/21"));
    drive::click(&w, QStringLiteral("cmdSummary"));  // nothing asked again: the box passed its checks
    // Summarizing copies the summary range into the report's date boxes, so the end now reads
    // 11/15/21 there too.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioReportDateTO")), QStringLiteral(" 11/15/21"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdSummaryReport")));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdWTRReport")));
    drive::click(&w, QStringLiteral("cmdSummaryReport"));
    ASSERT_EQ(PrintHook::docs.size(), 1u);
    EXPECT_EQ(PrintHook::docs[0].title, QStringLiteral("Print Withheld Tax Report - Summary Version"));
    // Quarter 4 and a last record in May: not paid this quarter.
    EXPECT_EQ(PrintHook::docs[0].pages[0].find(QStringLiteral("*** Employee was not paid this quarter")).size(), 2u);

    // A start that is not January 1 is warned about.
    drive::setText(&w, QStringLiteral("ioSummaryDateFROM"), QStringLiteral(" 02/01/21"));
    boxes->expect(QStringLiteral(" The report you requested will list all employees who received pay between 02/01/21 "
                                 "and 11/15/21. But the report will NOT include QTD/YTD dollars for employees who were "
                                 "not paid within this period but who may have been paid prior to 02/01/21. "),
                  QStringLiteral(" Withheld Tax Report - Summary option "), MsgStyle::Information);
    // The warning informs but does not refuse: the report is still calculated from 02/01/21.
    drive::click(&w, QStringLiteral("cmdSummary"));
    EXPECT_EQ(w.result()->report.range.from, QDate(2021, 2, 1));
}

// Summarize pressed straight after typing, without leaving the box, still runs its checks.
TEST_F(ReportWindows, SummarizeChecksABoxThatWasNotLeft) {
    drive::ScriptedMessages boxes;
    employers::WithheldReportValues v = withheldValues(false);
    WithheldTaxReportWindow w(&v);
    w.load();
    drive::click(&w, QStringLiteral("optQuarter3"));
    // Sets the text on the widget itself, so the box is changed without the step of leaving it.
    drive::controlAs<QLineEdit>(&w, QStringLiteral("ioSummaryDateTO"))->setText(QStringLiteral(" 02/15/22"));
    // From quarter 3 to 02/15/22 takes two steps, through quarter 4 to quarter 5, so the box
    // appears twice.
    for (int i = 0; i < 2; ++i)
        boxes->expect(QStringLiteral(" The end date you entered was for a diffent quarter. "),
                      QStringLiteral(" Withhled Tax Report - Quarter end date selection"), MsgStyle::Ok);
    // Moved on to the fifth quarter, whose From may not start before 01/01/22: refused, nothing computed.
    boxes->expect(QStringLiteral(" The start date for this quarter cannot be earlier than 01/01/22"),
                  QStringLiteral(" Withhled Tax Report - date selection"), MsgStyle::Ok);
    drive::click(&w, QStringLiteral("cmdSummary"));
    EXPECT_TRUE(drive::isChecked(&w, QStringLiteral("optQuarter5")));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdSummaryReport")));
    // The result is still the full year from load(), which shows that the refusal came before the
    // calculation.
    EXPECT_EQ(w.result()->report.range.to, QDate(2021, 12, 31));
    // With the start moved to the first day of the fifth quarter, the same button passes its
    // checks and calculates.
    drive::setText(&w, QStringLiteral("ioSummaryDateFROM"), QStringLiteral(" 01/01/22"));
    drive::click(&w, QStringLiteral("cmdSummary"));
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdSummaryReport")));
    EXPECT_EQ(w.result()->report.range.from, QDate(2022, 1, 1));
}

TEST_F(ReportWindows, AuditModeStartsOnTheLastPayDateAndPrintsTheLastCalculation) {
    drive::ScriptedMessages boxes;
    employers::WithheldReportValues v = withheldValues(true);
    WithheldTaxReportWindow w(&v);
    w.load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Payroll Audit Report"));
    // The employer's last pay date is the starting day, and the report covers that day instead of
    // the year.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPayrollDate")), QStringLiteral(" 05/15/21"));
    EXPECT_EQ(w.result()->report.range.from, QDate(2021, 5, 15));
    EXPECT_TRUE(drive::controlAs<QWidget>(&w, QStringLiteral("frameWTR"))->isHidden());
    EXPECT_TRUE(drive::isEnabled(&w, QStringLiteral("cmdPayrollAuditReport")));
    drive::setText(&w, QStringLiteral("ioPayrollDate"), QStringLiteral("02/15/21"));
    drive::click(&w, QStringLiteral("cmdPAR"));
    drive::click(&w, QStringLiteral("cmdPayrollAuditReport"));
    ASSERT_EQ(PrintHook::docs.size(), 1u);
    const printing::Page& p = PrintHook::docs[0].pages[0];
    // Stops the test if nothing is printed at this position, since the next line reads through the
    // result.
    ASSERT_TRUE(p.at(2.0, 0.675));
    EXPECT_EQ(p.at(2.0, 0.675)->text, QStringLiteral("02/15/21"));
    EXPECT_EQ(p.find(QStringLiteral("Pay date: ")).size(), 2u);
    boxes->expect(QStringLiteral("Date not valid. Format is mm/dd/yy."),
                  QStringLiteral("Date not valid or date format not correct..."), MsgStyle::Warning);
    // The format is right but February 30 does not exist, so the date is refused and the
    // calculation for 02/15/21 stays in place.
    drive::setText(&w, QStringLiteral("ioPayrollDate"), QStringLiteral("02/30/21"));
    drive::click(&w, QStringLiteral("cmdPAR"));
    EXPECT_EQ(w.result()->report.range.from, QDate(2021, 2, 15));
}

TEST_F(ReportWindows, AuditDateOutsideTheYearStartsOnTheFirstDay) {
    // A second database with an employer but no employees. Moving the current directory makes the
    // window open this one instead of the fixture's.
    ReportDb other;
    QDir::setCurrent(QFileInfo(other.path()).path());
    other.addEmployer(QStringLiteral("TX"), {{"DTLMT", QStringLiteral("2020-12-31")}});
    drive::ScriptedMessages boxes;
    employers::WithheldReportValues v = withheldValues(true);
    WithheldTaxReportWindow w(&v);
    w.load();
    // The stored date of 12/31/20 lies one day before the reporting year, so the window falls back
    // to 01/01/21.
    EXPECT_EQ(drive::text(&w, QStringLiteral("ioPayrollDate")), QStringLiteral(" 01/01/21"));
    EXPECT_EQ(w.result()->report.range.to, QDate(2021, 1, 1));
    EXPECT_FALSE(drive::controlAs<QWidget>(&w, QStringLiteral("lblNoEmployees"))->isHidden());
}

}  // namespace
}  // namespace ovaft::reports
