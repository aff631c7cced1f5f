#include "returns/federal/annualwindow.h"
#include "returns/federal/form940.h"
#include "returns/federal/print940.h"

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
        QDir::setCurrent(dir.path());
        setAnnualDocumentSink([this](const printing::Document& d, QWidget*) { documents.push_back(d); });
    }
    void TearDown() override {
        setAnnualDocumentSink({});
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

    std::unique_ptr<Print940Window> open940(FederalReturnValues& v) {
        v.employerKey = QStringLiteral("0001");
        v.tid = QStringLiteral("111111111");
        v.period = QStringLiteral("2021");
        auto w = std::make_unique<Print940Window>(&v);
        w->load();
        w->show();
        return w;
    }
    void tab(QWidget* w, int i) {
        controlAs<QTabWidget>(w, QStringLiteral("tabs940"))->setCurrentIndex(i);
        QApplication::processEvents();
    }
    void shoot(QWidget* w, const QString& name) {
        const QString folder = qEnvironmentVariable("OVAFT_SHOT_DIR");
        if (folder.isEmpty()) return;
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    QString previous;
    std::vector<printing::Document> documents;
};

TEST_F(AnnualWindowTest, Form940NewCopyEditsPrintAndWorksheet) {
    payroll940();
    ScriptedMessages boxes;
    FederalReturnValues v;
    auto w = open940(v);
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("New copy"));
    EXPECT_EQ(count(QStringLiteral("F940")), 1);
    EXPECT_EQ(text(w.get(), "io3"), QStringLiteral("150000.00"));
    EXPECT_TRUE(isChecked(w.get(), "cb1b"));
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
    data::Database check = data::Database::open(path);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940P22 FROM F940")).toLongLong(), 5000000);
}

TEST_F(AnnualWindowTest, Form940LockedCopyShowsOnlyTheLockFrame) {
    payroll940();
    ScriptedMessages boxes;
    FederalReturnValues v;
    {
        auto w = open940(v);
        tab(w.get(), 7);
        EXPECT_FALSE(isChecked(w.get(), "cbTPYN"));  // nobody entered a designee
        click(w.get(), "cbTPYN");  // a ticked designee needs a name
        boxes->expect(QStringLiteral("Name for Third Party Designee is blank"), QStringLiteral("Print Federal form 940"),
                      MsgStyle::Information);
        click(w.get(), "cmdSave");
        EXPECT_EQ(count(QStringLiteral("F940")), 1);
        click(w.get(), "cbTPYN");
        click(w.get(), "cbLocked");
        click(w.get(), "cmdSave");
        EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form Saved"));
    }
    auto w = open940(v);
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Working copy"));
    EXPECT_FALSE(isVisible(w.get(), "tabs940"));
    EXPECT_TRUE(isVisible(w.get(), "fraLocked"));
    EXPECT_FALSE(isVisible(w.get(), "cmdSave"));
    shoot(w.get(), QStringLiteral("print940-locked"));
    click(w.get(), "cmdPrint");
    EXPECT_EQ(documents.size(), 1u);
    click(w.get(), "cmdUnlock");
    EXPECT_EQ(text(w.get(), "lblStatus"), QStringLiteral("Form unlocked"));
    EXPECT_TRUE(isVisible(w.get(), "tabs940"));
    // A changed working copy asks before it is saved.
    tab(w.get(), 5);
    setText(w.get(), "io13", "12.00");
    boxes->expect(QStringLiteral(" Save changes? "), QStringLiteral(" Prepare/Print Federal Form 940 "),
                  MsgStyle::YesNoCancel + MsgStyle::Question, MsgResult::No);
    click(w.get(), "cmdQuit");
    data::Database check = data::Database::open(path);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940P26 FROM F940")).toLongLong(), 0);
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT F940_LOCKED FROM F940")).toString(), QStringLiteral(" "));
}

}  // namespace
