#include "returns/state/statecommand.h"

#include "statefixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;

namespace {

class StateCommandTest : public ovaft::testing::StateDbTest {
protected:
    int run(const QString& report, int employer, int quarter, std::initializer_list<std::pair<const char*, QString>> more = {}) {
        StateCommandArgs a;
        a.dbPath = path;
        a.report = report;
        a.employer = employer;
        a.quarter = quarter;
        a.json = true;
        for (const auto& [key, value] : more) {
            if (QLatin1String(key) == QLatin1String("from")) a.from = value;
            if (QLatin1String(key) == QLatin1String("to")) a.to = value;
            if (QLatin1String(key) == QLatin1String("style")) a.style = value;
        }
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        const int status = runStateCommand(a, values, o, e);
        o.flush();
        e.flush();
        return status;
    }
    QString out, err;
};

TEST_F(StateCommandTest, EachReportRefusesTheEmployersTheDispatchSendsElsewhere) {
    const int tx = addEmployer("9000", "0.027", QStringLiteral("TX"));
    const int pa = addEmployer("10000", "0.03", QStringLiteral("PA"));
    const int nj = addEmployer("10000", "0.03", QStringLiteral("NJ"));
    const int ca = addEmployer("7000", "0.034", QStringLiteral("CA"));
    const int e = addEmployee(pa);
    pay(e, QDate(2021, 5, 3), "1234.50");

    EXPECT_EQ(run("TX", pa, 1), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("use: state generic"))) << err.toStdString();
    EXPECT_EQ(run("generic", ca, 1), 1);
    EXPECT_EQ(run("generic", tx, 1), 1);
    EXPECT_EQ(run("generic", nj, 1, {{"style", "16"}}), 1);
    EXPECT_EQ(run("generic", pa, 1, {{"from", "01/01/21"}}), 1);
    EXPECT_EQ(run("TX", 77, 1), 1);
    EXPECT_EQ(run("TX", tx, 6), 1);
    for (const char* state : {"MD", "NC", "OH"}) {
        EXPECT_EQ(run(QString::fromLatin1(state), tx, 1), 1) << state;
        EXPECT_TRUE(err.contains(QStringLiteral("files in TX"))) << err.toStdString();
        EXPECT_EQ(run(QString::fromLatin1(state), pa, 1), 1) << state;
        EXPECT_TRUE(err.contains(QStringLiteral("use: state generic"))) << err.toStdString();
    }
    EXPECT_EQ(run("WV", pa, 1), 1);
    EXPECT_EQ(err, QStringLiteral("ovaft-cli: state takes TX, MD, NC, OH or generic, not WV\n"));

    ASSERT_EQ(run("generic", pa, 2), 0) << err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("total_wages").toString(), QStringLiteral("1234.50"));
    EXPECT_TRUE(err.contains(QStringLiteral("note: This form style may not be acceptable")));
    ASSERT_EQ(run("generic", nj, 2), 0) << err.toStdString();
}

TEST_F(StateCommandTest, TexasRangeIsCheckedAndWarnedAbout) {
    const int tx = addEmployer();
    const int e = addEmployee(tx);
    pay(e, QDate(2021, 2, 3), "500");
    pay(e, QDate(2021, 4, 3), "700");
    EXPECT_EQ(run("TX", tx, 1, {{"from", "13/01/21"}}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("--from: Date not valid. Format is mm/dd/yy."))) << err.toStdString();
    EXPECT_EQ(run("TX", tx, 1, {{"to", "04/01/22"}}), 1);
    ASSERT_EQ(run("TX", tx, 1, {{"to", "06/30/21"}}), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("warning: From/To dates are not within the selected quarter.")));
    EXPECT_EQ(QJsonDocument::fromJson(out.toUtf8()).object().value("13a").toString(), QStringLiteral("1200.00"));
}

}  // namespace
