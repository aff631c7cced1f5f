#include "returns/period/periodwidgets.h"
#include "returns/state/ca.h"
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

class CaNyWindowTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        previousHook = period::setPreviewHook([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        period::setPreviewHook(previousHook);
        QDir::setCurrent(previous);
    }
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
        const int rno = addEmployer("7000", "0.034", QStringLiteral("CA"));
        db->exec(QStringLiteral("UPDATE ER SET STIDNO = '12345678 901', EE_SDI_PCT = 120000, EE_SDI_UPL = 1282980000 "
                                "WHERE RNO = %1").arg(rno));
        const int a = addEmployee(rno, {.ln = QStringLiteral("ZED"), .ssn = QStringLiteral("300000001")});
        const int b = addEmployee(rno, {.ln = QStringLiteral("ABLE"), .ssn = QStringLiteral("200000002"),
                                        .hired = QDate(2021, 2, 1)});
        db->exec(QStringLiteral("UPDATE EE SET SDI_WHFLG = 'Y', SIT_WHFLG = 'Y', STR = '9 PINE RD' WHERE ERNO = %1").arg(rno));
        pay(a, QDate(2021, 1, 15), "5000");
        pay(b, QDate(2021, 3, 15), "2500.50");
        pay(a, QDate(2021, 4, 15), "700");
        db->exec(QStringLiteral("UPDATE PR SET PP_SDI = PP_SUI, PP_SIT = PP_SUI, PP_SITWH = PP_SUI / 20"));
        return rno;
    }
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
    EXPECT_EQ(controlAs<ui::Grid>(w.get(), "sfEmployee")->rows(), 1);
    EXPECT_EQ(text(w.get(), "ioMOnth3"), QStringLiteral("2"));
    setText(w.get(), "ioDE9ADJ", "100.00");  // leaving I: J follows
    EXPECT_EQ(w->de9().j, w->de9().h - usd("100"));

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
    setText(w.get(), "ioDE9ADJ", "0.00");
    EXPECT_EQ(out, w->json().toJson() + u'\n');

    args.pdfPath = dir.filePath(QStringLiteral("ca.pdf"));
    args.json = false;
    ASSERT_EQ(runStateCommand(args, programValues(), o, e), 0) << err.toStdString();
    QFile pdf(args.pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
}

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
    boxes->expect("Display tab for report you want to print.", "", MsgStyle::Ok);
    click(w.get(), "cmdDMWmain");
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));
    EXPECT_TRUE(documents.empty());

    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cmdDMWmain");
    tabs(w.get(), "CATabs")->setCurrentIndex(2);
    click(w.get(), "cmdDMWmain");
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].pages[0].background, QStringLiteral("vfcade9.wmf"));
    EXPECT_EQ(documents[1].pages[0].background, QStringLiteral("vfcade34.wmf"));
    EXPECT_EQ(tabs(w.get(), "CATabs")->currentIndex(), 0);  // after printing
    EXPECT_FALSE(isVisible(w.get(), "cmdDMWmain"));

    // A range without new employees: the DE 34 says so.
    setText(w.get(), "ioReportDateFROM", "03/01/21");
    click(w.get(), "cmdReset");
    tabs(w.get(), "CATabs")->setCurrentIndex(2);
    boxes->expect("There are no employees to print.", "Print Report of New employee(s) - DE 34 ", MsgStyle::Information);
    click(w.get(), "cmdDMWmain");
    EXPECT_EQ(documents.size(), 2u);
}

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
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::No);
    click(w.get(), "cmdDMWmain");
    EXPECT_TRUE(documents.empty());
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::Yes);
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cmdDMWmain");
    tabs(w.get(), "CATabs")->setCurrentIndex(3);
    boxes->expect(question, "California Reports", MsgStyle::YesNo, MsgResult::Yes);
    click(w.get(), "cmdPrintDE9C");
    ASSERT_EQ(documents.size(), 2u);
    // Only ABLE was paid from 02/01: the figures of the last computation.
    EXPECT_EQ(documents[0].pages[0].at(6.0, 4.85)->text, QStringLiteral("      2 500 50"));
    EXPECT_EQ(documents[1].pages[0].at(1.6, 1.35)->text, QStringLiteral(" 3 31 21"));

    // B ticked: its date is checked like From and To.
    tabs(w.get(), "CATabs")->setCurrentIndex(1);
    click(w.get(), "cbDE9B");
    setText(w.get(), "ioOOBDate", "13/45/21");
    boxes->expect("Date not valid. Format is mm/dd/yy.", "Date not valid or date format not correct...",
                  MsgStyle::Warning);
    click(w.get(), "cmdDMWmain");
    EXPECT_EQ(w->focusWidget(), control(w.get(), "ioOOBDate"));
    EXPECT_EQ(documents.size(), 2u);
}

TEST_F(CaNyWindowTest, CaliforniaWithoutItsEmployerOrEmployees) {
    ScriptedMessages boxes;
    auto missing = six(42, "CA", 0);
    boxes->expect(" Employer not found ", "California Reports", MsgStyle::Warning);
    auto w = openCa(missing);
    EXPECT_FALSE(control(w.get(), "CATabs")->isEnabled());

    auto empty = six(addEmployer("7000", "0.034", QStringLiteral("CA")), "CA", 0);
    boxes->expect("No employees on file for this employer...", "California Reports", MsgStyle::Information);
    auto e = openCa(empty);
    EXPECT_EQ(tabs(e.get(), "CATabs")->currentIndex(), 2);
}

}  // namespace
}  // namespace ovaft::state
