// The RECONCILE window over the small company: its summary and grid, Print,
// Save as PDF, and the refusal of an employer that is not there.
#include "reconcilefixture.h"
#include "reports/reconcilewindow.h"
#include "reports/reportwindow.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/windowcall.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::ReportDb;
namespace drive = ui::test;

// gtest builds a new fixture for each test, so each one starts from a freshly filled database. The
// employer key in programValues() is not put back by TearDown, so a test must set it before it
// opens a window.
class ReconcileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        // The window is handed no path. The current directory leads it to this test's database,
        // and TearDown restores the old one.
        QDir::setCurrent(QFileInfo(db.path()).path());
        testing::addReconcileSample(db);
        // The hook holds this fixture's address, so TearDown has to clear it before the fixture
        // goes away.
        setReportPreviewHook([this](const printing::Document& d) { printed.push_back(d); });
    }
    void TearDown() override {
        setReportPreviewHook({});
        ui::setFileDialogHook({});
        QDir::setCurrent(previous_);
    }
    ReportDb db;
    std::vector<printing::Document> printed;
    QString previous_;
};

TEST_F(ReconcileWindowTest, ShowsTheDifferencesAndPrintsAndSavesThem) {
    // The stored total counts ten-thousandths of a dollar: adding 10000 must come out as a DIFF of
    // 1.00 on Baker's March record.
    db.open().exec(QStringLiteral("UPDATE PR SET YTD_FIT = YTD_FIT + 10000 WHERE EENO = 2 AND PDATE = '2021-03-15'"));
    programValues().currentEmployerKey = QStringLiteral("0001");
    ReconcileWindow w;
    w.load();
    // Print stays off until Go has produced a result.
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdPrint")));
    drive::click(&w, QStringLiteral("cmdGo"));
    ASSERT_TRUE(w.result().has_value());
    const auto* grid = drive::controlAs<ui::Grid>(&w, QStringLiteral("sfDifferences"));
    ASSERT_EQ(grid->rows(), w.result()->differenceCount());
    ASSERT_GT(grid->rows(), 0);
    // One row must match in all five cells. Other rows may stand beside it, and their order does
    // not matter.
    bool placed = false;
    for (int i = 0; i < grid->rows(); ++i)
        placed |= grid->field(i, QStringLiteral("CHECK")) == QLatin1String("records") &&
                  grid->field(i, QStringLiteral("EENO")) == QLatin1String("0002") &&
                  grid->field(i, QStringLiteral("PDATE")) == QLatin1String("03/15/21") &&
                  grid->field(i, QStringLiteral("LINE")) == QLatin1String("YTD_FIT") &&
                  grid->field(i, QStringLiteral("DIFF")) == QLatin1String("1.00");
    EXPECT_TRUE(placed);
    const QString summary = drive::text(&w, QStringLiteral("lblSummary"));
    EXPECT_TRUE(summary.contains(QStringLiteral("Pay record totals"))) << summary;
    EXPECT_FALSE(drive::isVisible(&w, QStringLiteral("pbProgress")));

    drive::click(&w, QStringLiteral("cmdPrint"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_GE(printed[0].pages.size(), 2u);  // the summary, then the differences

    const QString pdf = QDir::current().filePath(QStringLiteral("recon.pdf"));
    // The hook stands in for the file dialog and returns the path as if the user had picked it.
    ui::setFileDialogHook([&](const ui::FileDialogRequest& r, QWidget*) -> std::optional<QString> {
        EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Save);
        return pdf;
    });
    drive::click(&w, QStringLiteral("cmdSavePdf"));
    // QFileInfo gives size 0 for a missing file, so this one check covers both a file not written
    // and an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(ReconcileWindowTest, AnEmployerThatIsNotThereIsRefused) {
    ui::test::ScriptedMessages boxes;
    boxes->answer(ui::MsgResult::Ok);
    // The sample holds employers 1 and 2, so key 0042 finds nothing and Go leaves no result to
    // save.
    programValues().currentEmployerKey = QStringLiteral("0042");
    ReconcileWindow w;
    w.load();
    drive::click(&w, QStringLiteral("cmdGo"));
    EXPECT_FALSE(w.result().has_value());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Employer 0042 not found."));
    EXPECT_FALSE(drive::isEnabled(&w, QStringLiteral("cmdSavePdf")));
}

}  // namespace
}  // namespace ovaft::reports
