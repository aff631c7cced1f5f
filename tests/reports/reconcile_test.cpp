// The year-end reconciliation on small databases: a clean quarter agrees on
// every check, and each kind of disagreement is found where it is.
#include "reconcilefixture.h"
#include "payroll/payrecords.h"
#include "reports/reconcile.h"
#include "reports/reconcilecommand.h"
#include "returns/federal/consolidated941.h"
#include "returns/federal/form940.h"
#include "returns/federal/form941.h"
#include "returns/federal/scheduleb.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace ovaft::reports {
namespace {

using testing::Person;
using testing::ReportDb;
using testing::usd;

using testing::kQ1End;

// Employers 1 and 2 of one EIN with every return of the first quarter saved.
class Reconcile : public ::testing::Test {
protected:
    void SetUp() override { testing::addReconcileSample(db); }
    // Opens the database anew on each call, so it sees changes the test has just written to the
    // file.
    Reconciliation reconcile(int employer = 1) {
        auto d = db.open();
        return reconcileEmployer(d, employer);
    }
    ReportDb db;
};

// Returns a reference into r, so r must outlive it. An unknown key throws, which fails the test
// instead of letting a renamed check pass unnoticed.
const CheckResult& check(const Reconciliation& r, const QString& key) {
    for (const CheckResult& c : r.checks)
        if (c.key == key) return c;
    throw std::runtime_error("no check " + key.toStdString());
}

TEST_F(Reconcile, ACleanQuarterAgreesOnEveryCheck) {
    const Reconciliation r = reconcile();
    EXPECT_TRUE(r.agrees());
    EXPECT_EQ(r.employees, 2);
    EXPECT_EQ(r.payRecords, 6);
    for (const char* key : {"records", "limits", "form941", "scheduleb", "consolidated941", "form940", "w2", "state"}) {
        const CheckResult& c = check(r, QString::fromLatin1(key));
        EXPECT_TRUE(c.agrees()) << key;
        // A check that was skipped has no differences and would count as agreeing, so it must also
        // have compared something; the reason for skipping goes into the message.
        EXPECT_GT(c.compared, 0) << key << " compared nothing: " << c.skipped;
    }
}

// Where a difference must appear. Employee 0 and an empty date stand for a difference that belongs
// to a whole return, and a null amount means that the place is checked but the amount is not.
struct Place {
    const char* check;
    int employee;
    QDate payDate;
    const char* line;
    const char* expected;
    const char* found;
};

// One kind of damage done to the clean sample, with the differences it has to cause.
struct Case {
    const char* name;
    std::function<void(data::Database&)> change;
    std::vector<Place> found;  // each must be among the differences (others may follow from it)
};

void exec(data::Database& d, const QString& sql) { d.exec(sql); }

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Reconcile, EachDisagreementIsFoundAndPlaced) {
    const std::vector<Case> cases = {
        {"a pay record changed after its 941 was saved",
         [](data::Database& d) {
             // Only the pay record changes, not the saved returns. The records now add up to
             // 6200.00, the expected side, while the saved 941 still holds 6000.00, the found
             // side.
             payroll::PayEntry entry;
             entry.taxableWages = usd("1200.00");
             entry.federalWithheld = usd("100.00");
             payroll::enterPayRecord(d, 2, QDate(2021, 2, 15), entry, payroll::loadEmployerTaxSwitches(d, 1));
         },
         {{"form941", 0, {}, "941 Q1 line 2", "6200.00", "6000.00"},
          {"form941", 0, {}, "941 Q1 line 5a_1", "6200.00", "6000.00"},
          {"scheduleb", 0, QDate(2021, 2, 15), "Schedule B Q1 month 2 day 15", nullptr, nullptr}}},
        {"a YTD_ column edited in the database",
         [](data::Database& d) {
             // Amounts are stored as integers of 10000 to the dollar, so adding 10000 moves
             // 2000.00 to 2001.00.
             exec(d, "UPDATE PR SET YTD_FIT = YTD_FIT + 10000 WHERE EENO = 2 AND PDATE = '2021-02-15'");
         },
         {{"records", 2, QDate(2021, 2, 15), "YTD_FIT", "2000.00", "2001.00"}}},
        {"the second row of the EIN missing from the consolidated copy",
         [](data::Database& d) {
             const auto alone = federal::loadForm941(d, federal::CopyTable::F941, 1, kQ1End);
             federal::updateForm941(d, federal::CopyTable::C941, 1, kQ1End, *alone);
         },
         {{"consolidated941", 0, {}, "C941 Q1 line 2", "9000.00", "6000.00"},
          {"consolidated941", 0, {}, "C941 Q1 line 1", nullptr, nullptr}}},
        {"FUTA wages over 7,000 for one employee",
         [](data::Database& d) {
             // Raises the January amount by 7000.00, from 3000.00 for the year to 10000.00, past
             // the 7000.00 limit.
             exec(d, "UPDATE PR SET PP_FUTA = PP_FUTA + 70000000 WHERE EENO = 1 AND PDATE = '2021-01-15'");
             // The running totals of all of employee 1's rows rise by the same amount, since the
             // later ones include January; otherwise they would no longer match the period
             // amounts.
             exec(d, "UPDATE PR SET QTD_FUTA = QTD_FUTA + 70000000, YTD_FUTA = YTD_FUTA + 70000000 WHERE EENO = 1");
         },
         {{"form940", 1, {}, "FUTA wages of the year", "7000.00", "10000.00"}}},
        {"a W-2 total that differs from the four quarters",
         [](data::Database& d) {
             // Adds 5.00 to the year-to-date total of the March record alone, so two checks notice
             // it: the W-2 box and the running total itself.
             exec(d, "UPDATE PR SET YTD_FITWH = YTD_FITWH + 50000 WHERE EENO = 1 AND PDATE = '2021-03-15'");
         },
         {{"w2", 1, {}, "W-2 box 2", "300.00", "305.00"},
          {"records", 1, QDate(2021, 3, 15), "YTD_FITWH", "300.00", "305.00"}}},
        {"withholding of a record above its wages",
         [](data::Database& d) {
             exec(d, "UPDATE PR SET PP_FITWH = 10000000, QTD_FITWH = QTD_FITWH + 9000000, "
                     "YTD_FITWH = YTD_FITWH + 9000000 WHERE EENO = 2 AND PDATE >= '2021-03-15'");
         },
         {{"limits", 2, QDate(2021, 3, 15), "PP_FITWH", "1000.00", "1000.00"},
          {"form941", 0, {}, "941 Q1 line 3", "1500.00", "600.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the untouched file, so that the cases do not build on each other's changes.
        const QByteArray before = fileBytes(db.path());
        {
            // The inner block ends this connection before reconcile() opens its own and before the
            // file is overwritten below.
            auto d = db.open();
            c.change(d);
        }
        const Reconciliation r = reconcile();
        EXPECT_FALSE(r.agrees());
        for (const Place& p : c.found) {
            const CheckResult& ch = check(r, QString::fromLatin1(p.check));
            // Matches on the place only, so a difference with the wrong amount is still found and
            // the comparisons below can show both values.
            const auto it = std::find_if(ch.differences.begin(), ch.differences.end(), [&](const Difference& d) {
                return d.employee == p.employee && d.payDate == p.payDate && d.line == QLatin1String(p.line);
            });
            // The iterator is dereferenced next, so a missing place ends the whole test and the
            // remaining cases do not run.
            ASSERT_NE(it, ch.differences.end()) << p.check << " " << p.line;
            if (p.expected) EXPECT_EQ(it->expected, usd(p.expected)) << p.line;
            if (p.found) EXPECT_EQ(it->found, usd(p.found)) << p.line;
            // Fixes the sign: 6000.00 found against 6200.00 expected is -200.00.
            EXPECT_EQ(it->difference(), it->found - it->expected);
        }
        // Truncating matters if the change made the file longer, since old bytes would otherwise
        // remain after the restored ones. The file closes at the end of the loop body, before the
        // next case reads it.
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
    }
}


// What a run of the command line program left behind. The status stays -1 if it did not finish or
// crashed, which differs from the exit codes 0, 1 and 2 tested below.
struct Outcome {
    int status = -1;
    QString out, err;
};

Outcome runCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OVAFT_CLI_PATH), args);
    Outcome r;
    // Waits up to two minutes; a program that could not start also ends up here, with empty
    // output.
    if (!p.waitForFinished(120000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The sample company with every quarterly return, Schedule B and Form 940 saved.
class SampleCompany : public ::testing::Test {
protected:
    // Loads the company first and then saves its returns, since the forms are computed from the
    // loaded records. A failed assertion here keeps the test body from running.
    void SetUp() override {
        fillProgramValues(programValues());
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        QProcess load;
        // Starts from the current environment so the shell still finds its tools, and adds the
        // path of the program for the load script.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OVAFT_CLI"), QStringLiteral(OVAFT_CLI_PATH));
        load.setProcessEnvironment(env);
        load.start(QStringLiteral("sh"), {QStringLiteral(OVAFT_EXAMPLES_DIR "/load.sh"), path});
        ASSERT_TRUE(load.waitForFinished(300000));
        ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
        for (const char* employer : {"1", "2", "3"}) {
            // Three employers, five quarters and two forms make 30 separate runs, so the first
            // quarter of 2022 is saved as well.
            for (const char* end : {"03/31/21", "06/30/21", "09/30/21", "12/31/21", "03/31/22"}) {
                for (const char* form : {"941", "941b"}) {
                    const Outcome o = runCli({"--db", path, "form", form, "--employer", employer, "--quarter-end", end,
                                              "--save"});
                    ASSERT_EQ(o.status, 0) << form << " " << end << ": " << o.err.toStdString();
                }
            }
            const Outcome o = runCli({"--db", path, "form", "940", "--employer", employer, "--year", "2021", "--save"});
            ASSERT_EQ(o.status, 0) << o.err.toStdString();
        }
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(SampleCompany, ReconcilesAfterItsReturnsAreSavedAndNamesALaterChange) {
    const Outcome all = runCli({"--db", path, "reconcile", "--all"});
    EXPECT_EQ(all.status, 0) << all.out.toStdString() << all.err.toStdString();
    // One such line for each of the three employers, so an employer left out of the run is noticed
    // too.
    EXPECT_EQ(all.out.count(QStringLiteral(": agrees\n")), 3) << all.out.toStdString();

    {
        // The block closes the connection before the program, a separate process, reads the same
        // file.
        auto d = data::Database::open(path);
        payroll::PayEntry entry;
        entry.taxableWages = usd("1250.00");
        entry.federalWithheld = usd("140.00");
        payroll::enterPayRecord(d, 1, QDate(2021, 5, 7), entry, payroll::loadEmployerTaxSwitches(d, 1));
    }
    const QString pdf = dir.filePath(QStringLiteral("reconcile.pdf"));
    const Outcome changed = runCli({"--db", path, "reconcile", "--employer", "1", "--json", "--pdf", pdf});
    // Differences give exit code 1, unlike 0 for agreement and 2 for an employer that does not
    // exist.
    ASSERT_EQ(changed.status, 1) << changed.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(changed.out.toUtf8()).object();
    EXPECT_FALSE(o.value(QStringLiteral("agrees")).toBool());
    QStringList places;
    for (const QJsonValue c : o.value(QStringLiteral("checks")).toArray())
        for (const QJsonValue d : c.toObject().value(QStringLiteral("differences")).toArray()) {
            const QJsonObject diff = d.toObject();
            places << diff.value(QStringLiteral("check")).toString() + QLatin1Char(' ') +
                          diff.value(QStringLiteral("pay_date")).toString() + QLatin1Char(' ') +
                          diff.value(QStringLiteral("line")).toString();
        }
    EXPECT_TRUE(places.contains(QStringLiteral("form941  941 Q2 line 2"))) << places.join('|').toStdString();
    EXPECT_TRUE(places.contains(QStringLiteral("form941  941 Q2 line 3"))) << places.join('|').toStdString();
    EXPECT_TRUE(places.contains(QStringLiteral("scheduleb 05/07/21 Schedule B Q2 month 2 day 7")))
        << places.join('|').toStdString();
    // Quarters before the change still agree.
    EXPECT_FALSE(places.join('|').contains(QStringLiteral("Q1"))) << places.join('|').toStdString();
    // The size is 0 for a missing file as well, so this shows that the report was written, not
    // what it contains.
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The message pads the number to four digits, so 77 is reported as 0077.
    const Outcome missing = runCli({"--db", path, "reconcile", "--employer", "77"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Employer 0077 not found."))) << missing.err.toStdString();
}

}  // namespace
}  // namespace ovaft::reports
