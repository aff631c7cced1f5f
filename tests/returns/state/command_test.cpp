/*
 * Runs the state report command in process against the fixture's database and checks its exit
 * status, its messages and its JSON. A test adds employers, employees and pay, calls run with a
 * report name, an employer number and a quarter, then reads out and err. Both strings are emptied
 * by the next run, so assertions on them belong directly after the call they concern. Refused
 * input is expected to give 1; a finished report gives 0, even when err holds a note or a warning.
 */
#include "returns/state/statecommand.h"

#include "statefixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ovaft;
using namespace ovaft::state;

namespace {

class StateCommandTest : public ovaft::testing::StateDbTest {
protected:
    // Matches the keys in more against from, to, style and pdf. Another key is passed over without
    // an error, so a misspelt one leaves its argument at the default.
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
            if (QLatin1String(key) == QLatin1String("pdf")) a.pdfPath = value;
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
    // New Jersey fails with style 16 but passes further down without a style, so the style is what
    // is refused here, not the state.
    EXPECT_EQ(run("generic", nj, 1, {{"style", "16"}}), 1);
    EXPECT_EQ(run("generic", pa, 1, {{"from", "01/01/21"}}), 1);
    EXPECT_EQ(run("TX", 77, 1), 1);
    EXPECT_EQ(run("TX", tx, 6), 1);

    ASSERT_EQ(run("generic", pa, 2), 0) << err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("total_wages").toString(), QStringLiteral("1234.50"));
    EXPECT_TRUE(err.contains(QStringLiteral("note: This form style may not be acceptable")));
    // New Jersey has no employees in this test, and the report still ends with 0.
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
    // To runs to the end of quarter 2 while quarter 1 is selected. That is allowed with a warning,
    // and the wages follow the dates given: 500 from February plus 700 from April make 1200.00.
    ASSERT_EQ(run("TX", tx, 1, {{"to", "06/30/21"}}), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("warning: From/To dates are not within the selected quarter.")));
    EXPECT_EQ(QJsonDocument::fromJson(out.toUtf8()).object().value("13a").toString(), QStringLiteral("1200.00"));
}

}  // namespace

namespace {

TEST_F(StateCommandTest, MassachusettsColoradoAndVirginiaReports) {
    const int ma = addEmployer("15000", "0.0242", QStringLiteral("MA"));
    const int co = addEmployer("13600", "0.017", QStringLiteral("CO"));
    const int va = addEmployer("8000", "0.025", QStringLiteral("VA"));
    const int tx = addEmployer("9000", "0.027", QStringLiteral("TX"));
    // The three employers get the same two employees, one regular with 1000.60 and one seasonal
    // with 500, so the totals below differ by how a state treats cents and seasonal workers.
    for (int rno : {ma, co, va}) {
        const int e = addEmployee(rno);
        pay(e, QDate(2021, 2, 3), "1000.60");
        const int s = addEmployee(rno, {.ln = QStringLiteral("SEASON"), .ssn = QStringLiteral("777777777"),
                                        .seasonal = QStringLiteral("Y")});
        pay(s, QDate(2021, 2, 3), "500");
    }
    EXPECT_EQ(run("MA", tx, 1), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("not Massachusetts; its state has a report of its own"))) << err.toStdString();
    EXPECT_EQ(run("CO", ma, 1), 1);
    EXPECT_EQ(run("VA", va, 1, {{"to", "13/01/21"}}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("--to: Date not valid"))) << err.toStdString();
    EXPECT_EQ(run("generic", va, 1), 1);
    EXPECT_EQ(run("NY", va, 1), 1);

    ASSERT_EQ(run("MA", ma, 1), 0) << err.toStdString();
    QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("a").toString(), QStringLiteral("1501.00"));  // 1000.60 -> 1001, + 500
    // The rate is applied to the wages already rounded to dollars: 1501 x 0.00056 = 0.84056, which
    // is 1 in whole dollars.
    EXPECT_EQ(j.value("d").toString(), QStringLiteral("1.00"));     // 0.84056
    ASSERT_EQ(run("CO", co, 1), 0) << err.toStdString();
    j = QJsonDocument::fromJson(out.toUtf8()).object();
    // Colorado leaves the seasonal 500 out of item 9 and reports the count instead, as a number in
    // the JSON and as a note in err.
    EXPECT_EQ(j.value("9").toString(), QStringLiteral("1000.60"));
    EXPECT_EQ(j.value("seasonal_left_out").toInt(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("note: Seasonal employees left out: 1"))) << err.toStdString();
    ASSERT_EQ(run("VA", va, 1), 0) << err.toStdString();
    j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("1").toString(), QStringLiteral("1500.60"));
    EXPECT_EQ(j.value("4").toString(), QStringLiteral("37.52"));  // 37.515 half up
}

TEST_F(StateCommandTest, CaliforniaAndNewYorkThroughTheirOwnReports) {
    const int ca = addEmployer("7000", "0.034", QStringLiteral("CA"));
    const int ny = addEmployer("11800", "0.04025", QStringLiteral("NY"));
    const int a = addEmployee(ca);
    const int b = addEmployee(ny);
    pay(a, QDate(2021, 5, 3), "8000");
    pay(b, QDate(2021, 5, 3), "12000");
    EXPECT_EQ(run("CA", ny, 2), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("files in NY, not CA"))) << err.toStdString();
    ASSERT_EQ(run("CA", ca, 2), 0) << err.toStdString();
    QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("c").toString(), QStringLiteral("8000.00"));
    // 8000 was paid against a base of 7000, so d2 stops at the base while c keeps the full wages.
    EXPECT_EQ(j.value("d2").toString(), QStringLiteral("7000.00"));
    ASSERT_EQ(run("NY", ny, 2), 0) << err.toStdString();
    j = QJsonDocument::fromJson(out.toUtf8()).object();
    // 12000 less the base of 11800 leaves 200 above it, and item 3 is the part up to the base.
    EXPECT_EQ(j.value("2").toString(), QStringLiteral("200.00"));
    EXPECT_EQ(j.value("3").toString(), QStringLiteral("11800.00"));
    EXPECT_EQ(run("NY", ny, 2, {{"from", "04/02/21"}}), 0);  // no warning: the range is checked as dated
    EXPECT_EQ(run("generic", ny, 2), 1);

    // CA refuses the DE 9 and DE 9C outside the quarter's own range; without new employees nothing is left.
    EXPECT_EQ(run("CA", ca, 2, {{"from", "04/02/21"}, {"pdf", dir.filePath(QStringLiteral("none.pdf"))}}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("not printed: Print range not valid for DE 9. Date range must be from 04/01/21 to 06/30/21")))
        << err.toStdString();
}

}  // namespace
