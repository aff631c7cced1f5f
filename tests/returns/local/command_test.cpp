/*
 * Runs the command line program as a separate process and checks its exit codes, JSON, error text
 * and PDF files. The fixture fills a fresh database for each test, run() passes that database's
 * path ahead of the test's own arguments, and the test then reads back what the process left
 * behind. Expected amounts follow from the pay records inserted in SetUp, so a change there moves
 * the figures in several tests.
 */
#include "localfixture.h"
#include "returns/local/localcommand.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace ovaft::local {
namespace {

using testing::LocalDb;
using testing::usd;
using testing::Worker;

class LocalCommand : public ::testing::Test {
protected:
    void SetUp() override {
        db.addEmployer(QStringLiteral("NY"), 1);
        db.addEmployer(QStringLiteral("PA"), 2);
        Worker a;
        a.other = QStringLiteral("NYC");
        const int ann = db.addWorker(a);
        // The 400000.00 lies between the 375000.00 and 437500.00 thresholds, which is what gives
        // the 0.0023 rate expected below.
        db.pay(ann, QDate(2021, 2, 5), {{"MC", usd("400000.00")}, {"SX1", usd("50.00")}, {"SX1WH", usd("2.00")}});
        Worker b;
        b.last = QStringLiteral("Baker");
        b.mctmt = false;
        const int bob = db.addWorker(b);
        db.pay(bob, QDate(2021, 3, 5), {{"MC", usd("900.00")}});
        db.addWorker(Worker{}, 2);
    }
    // Waits up to 30 seconds and hands back the exit code. Output that is not a JSON object leaves
    // `json` empty, so later lookups yield empty strings instead of stopping the test.
    int run(const QStringList& args, QJsonObject* json = nullptr, QString* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(OVAFT_CLI_PATH), QStringList{QStringLiteral("--db"), db.path()} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (json) *json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    LocalDb db;
};

TEST_F(LocalCommand, LocalJsonHoldsEmployeesJurisdictionsAndGrandTotals) {
    QJsonObject j;
    ASSERT_EQ(run({"local", "--employer", "1", "--from", "01/01/21", "--to", "03/31/21", "--category", "other",
                   "--json"},
                  &j),
              0);
    const QJsonArray employees = j.value("employees").toArray();
    ASSERT_EQ(employees.size(), 2);
    EXPECT_EQ(employees[0].toObject().value("mctmt_wages").toString(), "400000.00");
    // Baker was paid 900.00 but is not flagged, so none of it counts as MCTMT wages.
    EXPECT_EQ(employees[1].toObject().value("mctmt_wages").toString(), "0.00");
    EXPECT_EQ(employees[1].toObject().value("ny_mctmt_flag").toString(), "N");
    const QJsonArray groups = j.value("jurisdictions").toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toObject().value("name").toString(), "(name not established)");
    EXPECT_TRUE(groups[0].toObject().value("rows").toArray().isEmpty());  // Baker: no "other" pay
    EXPECT_EQ(groups[1].toObject().value("totals").toObject().value("tax").toString(), "2.00");
    EXPECT_EQ(j.value("grand_totals").toObject().value("wages").toString(), "50.00");
}

TEST_F(LocalCommand, Mta305JsonAndItsRefusals) {
    QJsonObject j;
    ASSERT_EQ(run({"mta305", "--employer", "1", "--from", "01/01/21", "--to", "03/31/21", "--json"}, &j), 0);
    EXPECT_EQ(j.value("1").toString(), "400000.00");
    EXPECT_EQ(j.value("rate").toString(), "0.0023");
    EXPECT_EQ(j.value("2").toString(), "920.00");
    EXPECT_EQ(j.value("4").toString(), "920.00");
    EXPECT_EQ(j.value("employees_count").toInt(), 1);
    QString err;
    EXPECT_EQ(run({"mta305", "--employer", "2", "--from", "01/01/21", "--to", "03/31/21"}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("NY")) << err;
    // The accepted dates run one quarter past the year, so 04/01/22 is the first day beyond them.
    EXPECT_EQ(run({"mta305", "--employer", "1", "--from", "01/01/21", "--to", "04/01/22"}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("Date must be in range from 01/01/21 to 03/31/22")) << err;
    const QString pdf = db.folder() + QStringLiteral("/mta.pdf");
    // Both dates are in range here, but they span two quarters. The message names the quarter that
    // holds the end date, and no file may be left behind.
    EXPECT_EQ(run({"mta305", "--employer", "1", "--from", "01/01/21", "--to", "06/30/21", "--pdf", pdf}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains(" Print range not valid for MTA-305. Date range must be from 04/01/21 to 06/30/21."))
        << err;
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The first quarter of 2022 has no pay in this database and still prints.
    EXPECT_EQ(run({"mta305", "--employer", "1", "--from", "01/01/22", "--to", "03/31/22", "--pdf", pdf}), 0);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(LocalCommand, PdfNeedsACategory) {
    const QString pdf = db.folder() + QStringLiteral("/local.pdf");
    EXPECT_NE(run({"local", "--employer", "1", "--from", "01/01/21", "--to", "03/31/21", "--pdf", pdf}), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(run({"local", "--employer", "1", "--from", "01/01/21", "--to", "03/31/21", "--category", "mctmt",
                   "--zero-pay", "--grand-totals", "--pdf", pdf}),
              0);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QString err;
    EXPECT_EQ(run({"local", "--employer", "2", "--from", "01/01/21", "--to", "03/31/21", "--category", "mctmt"},
                  nullptr, &err),
              1);
}

}  // namespace
}  // namespace ovaft::local
