#include "fixture.h"
#include "pgserver.h"

#include "backup/fileops.h"
#include "interchange/transfer.h"
#include "interchange/w2database.h"

#include <QProcess>

using namespace ovaft;
using namespace ovaft::interchange;
using namespace interchangetest;

namespace {

QString units(const char* amount) { return QString::number(money(amount).units()); }

// `base` with the values of `more` put in place or added.
Values merged(Values base, const Values& more) {
    for (const auto& [name, value] : more) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto& p) { return p.first == name; });
        if (it != base.end()) it->second = value;
        else base.emplace_back(name, value);
    }
    return base;
}

// Where this year's database is; last year's is always a file.
enum class Engine { File, Server };

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}
void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::File ? "a file" : "a server database"); }

class TransferFixture : public ::testing::Test {
protected:
    explicit TransferFixture(Engine engine = Engine::File) : engine_(engine) {}

    void SetUp() override {
        QDir().mkpath(w.path("old"));
        QDir().mkpath(w.path("OVAFTTEMP"));
        data::createDeliveredDatabase(lastYear());
        if (engine_ == Engine::Server) {
            try {
                thisYear_ = ovaft::testing::PgServer::shared().createDatabase();
                data::createDeliveredDatabase(thisYear_);
            } catch (const std::exception& e) {
                FAIL() << e.what();
            }
        } else {
            thisYear_ = w.db();
        }
        // This year's rows, all replaced.
        mine("ER", {{"RNO", 1}, {"N1", "This year"}});
        mine("EE", {{"EENO", 1}, {"ERNO", 1}, {"LN", "This year"}});
        mine("PR", {{"EENO", 1}, {"PDATE", "2021-03-01"}});
    }
    void TearDown() override {
        if (engine_ == Engine::Server && !thisYear_.isEmpty())
            ovaft::testing::PgServer::shared().dropDatabase(thisYear_);
    }
    QString lastYear() const { return w.path("old/DEDEZUZI0.MDB"); }
    void last(const QString& table, const Values& v) { w.add(table, v, lastYear()); }
    void mine(const QString& table, const Values& v) { w.add(table, v, thisYear_); }

    // Last year's employers, employees and pay records of the cases below.
    void fillLastYear() {
        const Values er{{"TPYR", "R"}, {"IDT", "1"}, {"STFILE_1", "TX"}, {"ER_SST_UPL", "137700.00"},
                        {"EE_SST_UPL", "137700.00"}, {"ER_SST_PCT", 620000}, {"EE_SST_PCT", 0}, {"ER_FUT_PCT", 0}};
        const auto employer = [&](int rno, const char* name, const char* tid) {
            Values v = er;
            v.insert(v.end(), {{"RNO", rno}, {"N1", name}, {"TID", tid}});
            last("ER", v);
        };
        employer(7, "Gamma", "123456");
        employer(3, "Alpha", "12345678");
        employer(5, "Beta", "12345678");  // the same EIN and state as Alpha
        const auto employee = [&](int eeno, int erno, const char* tid, const char* state, const char* ln, const char* fn,
                                  const char* ssn, Values more = {}) {
            Values v{{"EENO", eeno}, {"ERNO", erno}, {"TPYR", "R"}, {"TID", tid},  {"TAXST", state},
                     {"LN", ln},     {"FN", fn},     {"SSN", ssn},  {"SST_UPL", "137700.00"},
                     {"SST_WHFLG", "Y"}, {"FUT_FLG", "Y"}, {"MED_WHFLG", "Y"}, {"SIT_WHFLG", "Y"}};
            last("EE", merged(v, more));
        };
        employee(20, 5, "12345678", "TX", "Smith", "Ann", "12345678");
        employee(10, 99, "12345678", "TX", "O'Brien", "Bo", "222222222",
                 {{"SST_WHFLG", "N"}, {"SDI_FLG", "N"}, {"SDI_WHFLG", "N"}});
        employee(25, 5, "12345678", "TX", "Smith", "Ann", "12345678");  // shares Smith's identity
        employee(30, 7, "123456", "OK", "Elsewhere", "Al", "333333333");
        employee(40, 7, "123456", "TX", "Blank", "Zed", "");
        const auto pay = [&](int eeno, const char* date, const char* qyr, const char* tid, const char* ln,
                             const char* fn, const char* ssn, Values more = {}) {
            Values v{{"EENO", eeno}, {"PDATE", date}, {"QYR", qyr}, {"TPYR", "R"}, {"TID", tid},
                     {"TAXST", "TX"}, {"LN", ln},     {"FN", fn},   {"SSN", ssn}};
            v.insert(v.end(), more.begin(), more.end());
            last("PR", v);
        };
        pay(20, "2020-12-31", "2020", "12345678", "Smith", "Ann", "12345678");
        pay(20, "2021-01-15", "2021", "12345678", "Smith", "Ann", "12345678",
            {{"PP_SS", "150000.00"}, {"QTD_SS", "150000.00"}, {"YTD_SS", "140000.00"}, {"PP_SDI", "10.00"},
             {"PP_SDIWH", "1.00"}, {"PP_FUTA", "7000.00"}});
        pay(25, "2021-01-15", "2021", "12345678", "Smith", "Ann", "12345678");
        pay(10, "2021-02-15", "2021", "12345678", "O'Brien", "Bo", "222222222",
            {{"PP_SS", "1000.00"}, {"PP_SSWH", "62.00"}, {"YTD_SS", "1000.00"}, {"PP_MC", "1000.00"},
             {"PP_SDI", "500.00"}, {"YTD_SDIWH", "5.00"}});
        pay(10, "2021-03-15", "2021", "12345678", "Renamed", "Bo", "222222222");    // rule 2
        pay(20, "2021-06-15", "2021", "12345678", "Smith", "", "12345678");         // rule 3
        pay(20, "2021-07-15", "2021", "12345678", "", "Annie", "12345678");         // last name blank
        pay(20, "2021-08-15", "2021", "12345678", "Smith", "Ann", "");              // SSN blank
        pay(99, "2021-04-15", "2021", "12345678", "Nobody", "No", "999999999");     // no employee
        pay(40, "2021-05-15", "2021", "123456", "Other", "", "");                   // two fields blank
        pay(20, "2022-01-15", "2022", "12345678", "Smith", "Ann", "12345678");      // another year
        w.exec("DELETE FROM QTRST", lastYear());
        last("QTRST", {{"ST_STATE", "TX"}, {"STATE_W", "Y"}});
        last("QTRST", {{"ST_STATE", "OK"}, {"STATE_W", "N"}});
    }

    TransferJob job(bool dryRun = false) {
        TransferJob j;
        j.databasePath = thisYear_;
        j.lastYearCopy = copyLastYear(lastYear(), w.path("OVAFTTEMP"), programValues()).copy;
        j.values = programValues();
        j.dryRun = dryRun;
        return j;
    }
    QString now(const QString& sql) { return w.scalar(sql, thisYear_).toString(); }
    QString rows(const QString& sql) {
        QStringList out;
        data::Database d = data::Database::open(thisYear_);
        for (const data::Row& r : d.select(sql)) {
            QStringList cells;
            for (int i = 0; i < r.record().count(); ++i) cells << r.record().value(i).toString();
            out << cells.join(u':');
        }
        return out.join(u',');
    }

    // This year's database as it stands: a file byte for byte, a server's
    // every row of every table in storage order.
    QByteArray state() {
        if (engine_ == Engine::File) return hashFile(thisYear_);
        QStringList out;
        data::Database d = data::Database::open(thisYear_);
        for (const data::Table& t : data::allTables()) {
            out << t.name;
            for (const data::Row& r : d.select("SELECT * FROM " + t.name + " ORDER BY rowid")) {
                QStringList cells;
                for (int i = 0; i < r.record().count(); ++i)
                    cells << (r.record().isNull(i) ? QStringLiteral("NULL") : r.record().value(i).toString());
                out << cells.join(u'|');
            }
        }
        return out.join(u'\n').toUtf8();
    }

    Engine engine_;
    QString thisYear_;
    Workspace w;
    RecordingFrontEnd ui;
};

class Transfer : public TransferFixture, public ::testing::WithParamInterface<Engine> {
protected:
    Transfer() : TransferFixture(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Engines, Transfer, ::testing::Values(Engine::File, Engine::Server), engineName);

// The search and the private copy concern last year's file only.
using TransferSearch = TransferFixture;

}  // namespace

TEST_P(Transfer, RenumbersLinksDropsCapsAndZeroesInOneGo) {
    fillLastYear();
    mine("F941", {{"F941_ERNO", 1}, {"F941_RUNDATE", "2021-04-30"}});
    mine("PRDED", {{"PDEENO", 1}, {"PDDATE", "2021-03-01"}});
    const TransferResult r = transferFromLastYear(job(), ui);
    ASSERT_EQ(r.outcome, TransferOutcome::Completed) << ui.texts().join(u'\n').toStdString();

    const QString resultCaption = " Transfer of data from 2020 into tax year 2021 ";
    ASSERT_EQ(ui.boxes.size(), 4u) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(ui.boxes[0].text, "This year's database also holds saved returns or deductions (F941: 1 row, PRDED: 1 "
                                "row), which are erased too. Continue? ");
    EXPECT_EQ(ui.boxes[0].caption, "OVAFT Setup - Transfer data from Prior Year");
    EXPECT_EQ(ui.boxes[0].style, MsgStyle::YesNo + MsgStyle::Warning);
    EXPECT_EQ(ui.boxes[1].text, "Employee's pay records cannot be imported - too many identification fields are "
                                "blank.  Type: R, ID: 000123456, Last name: Other, First name: , SSN: , State: TX");
    EXPECT_EQ(ui.boxes[1].caption, "TRANSFER");
    EXPECT_EQ(ui.boxes[2].text, "End of updates - All Payroll Imports/Upates are Complete!");
    EXPECT_EQ(ui.boxes[2].caption, resultCaption);
    EXPECT_EQ(ui.boxes[3].text, "Although the State Configuration File from 2020 was transferred, please verify the "
                                "State Setup Options before adding pay records for 2021.");
    EXPECT_EQ(ui.boxes[3].style, MsgStyle::Warning);
    EXPECT_EQ(ui.headline, "Setup of this year using last year's files is complete!");
    EXPECT_TRUE(ui.progress.contains("Please wait - Linking Employees and Pay Records (Step 5 of 6)"));

    // Employers in last year's number order, with this year's wage base and rates.
    EXPECT_EQ(rows("SELECT RNO, N1, TID, ER_SST_UPL, EE_SST_UPL, EE_SST_PCT, ER_FUT_PCT FROM ER ORDER BY RNO"),
              "1:Alpha:012345678:" + units("142800") + ":" + units("142800") + ":620000:60000,"
              "2:Beta:012345678:" + units("142800") + ":" + units("142800") + ":620000:60000,"
              "3:Gamma:000123456:" + units("142800") + ":" + units("142800") + ":620000:60000");
    // O'Brien's employer is gone: the first match; Smith keeps Beta, last year's own; Elsewhere has none.
    EXPECT_EQ(rows("SELECT EENO, ERNO, LN, SSN, SST_UPL, SST_PCT FROM EE ORDER BY EENO"),
              "1:1:O'Brien:222222222:" + units("142800") + ":620000,2:2:Smith:012345678:" + units("142800") +
                  ":620000,3:2:Smith:012345678:" + units("142800") + ":620000,5:3:Blank::" + units("142800") +
                  ":620000");
    EXPECT_EQ(rows("SELECT NextRNO, NextENo FROM NextID"), "3:5");
    EXPECT_EQ(rows("SELECT EENO, PDATE, TID, SSN FROM PR ORDER BY EENO, PDATE"),
              "1:2021-02-15:012345678:222222222,1:2021-03-15:012345678:222222222,"
              "2:2021-01-15:012345678:012345678,2:2021-06-15:012345678:012345678,"
              "2:2021-07-15:012345678:012345678,2:2021-08-15:012345678:,3:2021-01-15:012345678:012345678");
    // The wage base caps social security wages; taxes the employee is not subject to are 0.
    EXPECT_EQ(rows("SELECT PP_SS, QTD_SS, YTD_SS, PP_SDI, PP_SDIWH, PP_FUTA FROM PR WHERE EENO = 2 AND "
                   "PDATE = '2021-01-15'"),
              units("142800") + ":" + units("142800") + ":" + units("140000") + ":" + units("10") + ":0:" +
                  units("7000"));
    EXPECT_EQ(rows("SELECT PP_SS, PP_SSWH, YTD_SS, PP_MC, PP_SDI, YTD_SDIWH FROM PR WHERE EENO = 1 AND "
                   "PDATE = '2021-02-15'"),
              "0:0:0:" + units("1000") + ":0:0");
    EXPECT_EQ(rows("SELECT ST_STATE, STATE_W FROM QTRST ORDER BY rowid"), "TX:Y,OK:N");
    EXPECT_EQ(now("SELECT (SELECT count(*) FROM F941) + (SELECT count(*) FROM PRDED)"), "0");

    const TransferCounts& c = r.counts;
    EXPECT_EQ(c.employers, 3);
    EXPECT_EQ(c.employeesCopied, 5);
    EXPECT_EQ(c.employeesKept, 4);
    EXPECT_EQ(c.payRecordsInFile, 11);
    EXPECT_EQ(c.payRecordsBeforeYear, 1);
    EXPECT_EQ(c.payRecordsWithoutEmployee, 2);
    EXPECT_EQ(c.payRecordsOfAnotherYear, 1);
    EXPECT_EQ(c.payRecordsKept, 7);
}

TEST_P(Transfer, SavedReturnsKeptWhenTheQuestionIsAnsweredNo) {
    fillLastYear();
    mine("F940", {{"ERNO", 1}, {"F940YR", "2021"}});
    const QByteArray before = state();
    ui.answers = {false};
    EXPECT_EQ(transferFromLastYear(job(), ui).outcome, TransferOutcome::Declined);
    EXPECT_EQ(ui.texts(), QStringList{"This year's database also holds saved returns or deductions (F940: 1 row), "
                                      "which are erased too. Continue? "});
    EXPECT_EQ(state(), before);

    // A dry run reports what would happen and changes nothing either.
    RecordingFrontEnd dry;
    const TransferResult r = transferFromLastYear(job(true), dry);
    EXPECT_EQ(r.outcome, TransferOutcome::Completed);
    EXPECT_EQ(r.counts.payRecordsKept, 7);
    EXPECT_EQ(r.counts.erased, QStringList{"F940: 1 row"});
    EXPECT_EQ(state(), before);
}

TEST_P(Transfer, RefusalsLeaveThisYearsDatabaseByteForByte) {
    fillLastYear();
    struct Case {
        const char* what;
        std::function<void(const QString& copy)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"no ER", [](const QString& f) { data::Database::open(f).exec("DROP TABLE ER"); },
         "Open of Employer recordset failed"},
        {"no EE", [](const QString& f) { data::Database::open(f).exec("DROP TABLE EE"); },
         "Open of Employee recordset failed"},
        {"no PR", [](const QString& f) { data::Database::open(f).exec("DROP TABLE PR"); },
         "Open of Payroll recordset failed"},
        {"no QTRST", [](const QString& f) { data::Database::open(f).exec("DROP TABLE QTRST"); },
         "Open of State Configuration recordset failed"},
        {"too many employers",
         [](const QString& f) {
             data::Database::open(f).exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                          "10000) INSERT INTO ER (RNO, N1) SELECT 100 + i, 'E' FROM n");
         },
         "Last year's file holds more than 9999 employers; nothing was changed."},
        {"too many employees",
         [](const QString& f) {
             data::Database::open(f).exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                          "10000) INSERT INTO EE (EENO, LN) SELECT 100 + i, 'E' FROM n");
         },
         "Last year's file holds more than 9999 employees; nothing was changed."},
        {"truncated",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::ReadWrite);
             file.resize(4096);
         },
         "Connection to DEDEZUZI0.MDB failed"},
        {"not a database",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("RNO,N1\n1,Acme\n");
         },
         "Connection to DEDEZUZI0.MDB failed"},
        {"desktop database",
         [](const QString& f) {
             QFile file(f);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write(QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) + QByteArray(4000, '\0'));
         },
         "Connection to DEDEZUZI0.MDB failed"},
    };
    const QByteArray before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferJob j = job();
        c.damage(j.lastYearCopy);
        RecordingFrontEnd front;
        EXPECT_EQ(transferFromLastYear(j, front).outcome, TransferOutcome::Refused);
        EXPECT_EQ(front.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(state(), before);
    }
}

TEST_F(TransferSearch, TheSearchAndThePrivateCopy) {
    fillLastYear();
    const ProgramValues& pv = programValues();
    EXPECT_EQ(defaultLastYearPath(pv), "C:\\Program Files (x86)\\OVAFT-2020\\OVAFT-2020\\DEDEZUZI0.MDB");
    RecordingFrontEnd front;
    front.dialog = true;
    front.chosen = {w.path("old/dedezuzi0.mdb")};  // typed in another case
    const SearchResult found = findDatabase(lastYearSearch(), defaultLastYearPath(pv), front);
    EXPECT_EQ(found.outcome, SearchOutcome::Found);
    EXPECT_EQ(front.texts(), (QStringList{"Last year's files were not found at this location. Please retry.",
                                         "Last year's database was found. Do you want to transfer this data from last "
                                         "year into this year's product now?  (Reminder: All existing information in "
                                         "this year's product is erased by this process.) "}));
    EXPECT_EQ(front.boxes[1].caption, "");
    const CopyResult copy = copyLastYear(found.path, w.path("OVAFTTEMP"), pv);
    ASSERT_FALSE(copy.refusal.has_value());
    EXPECT_EQ(hashFile(copy.copy), hashFile(lastYear()));
    EXPECT_EQ(QFileInfo(copy.copy).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const CopyResult wrongName = copyLastYear(w.path("old/OTHER.MDB"), w.path("OVAFTTEMP"), pv);
    ASSERT_TRUE(wrongName.refusal.has_value());
    EXPECT_EQ(wrongName.refusal->text, "Last year's files were not found at this location. Please retry");

    // A file of the desktop engine is named with the search's caption.
    QFile desktop(w.path("old/desk/DEDEZUZI0.MDB"));
    QDir().mkpath(w.path("old/desk"));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, '\0'));
    desktop.close();
    RecordingFrontEnd named;
    EXPECT_EQ(findDatabase(lastYearSearch(), desktop.fileName(), named).outcome, SearchOutcome::NotFound);
    ASSERT_EQ(named.boxes.size(), 1u);
    EXPECT_EQ(named.boxes[0].caption, "OVAFT Setup - Transfer data from Prior Year");
    EXPECT_EQ(named.boxes[0].text.left(40), "This file is a desktop database of anoth");
}

TEST(TransferIds, PaddedAtMostThreeTimes) {
    const std::pair<const char*, const char*> cases[] = {
        {"12345678", "012345678"}, {"123456", "000123456"}, {"12345", "00012345"}, {"123456789", "123456789"},
        {"12345678 ", "012345678"}, {"", ""}, {"   ", "   "},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(padIdentification(QString::fromLatin1(in)), out) << in;
}

// A last year large enough to be read in pages keeps its order and its links.
TEST_P(Transfer, ALargeLastYearIsTakenOverInStorageOrder) {
    const QString l = lastYear();
    w.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
           "INSERT INTO ER (RNO, N1, TPYR, TID, STFILE_1) SELECT i, 'Employer ' || i, 'R', 100000000 + i, 'TX' FROM n",
           l);
    w.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO EE (EENO, ERNO, TPYR, TID, TAXST, LN, FN, SSN, SST_WHFLG) "
           "SELECT i, 1 + i % 3, 'R', 100000000 + 1 + i % 3, 'TX', 'Émile' || i, 'Zoë', 200000000 + i, 'Y' FROM n",
           l);
    // Record i belongs to employee 1 + i % 300 and is dated i / 300 days after
    // 12/31/20; one in ten is of this year's quarters, spread over every page.
    w.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 89999) "
           "INSERT INTO PR (EENO, PDATE, QYR, TPYR, TID, TAXST, LN, FN, SSN, PP_GROSS, YTD_SS) "
           "SELECT 1 + i % 300, date('2020-12-31', '+' || (i / 300) || ' days'), "
           "CASE WHEN i % 10 = 0 THEN '2021' ELSE '2020' END, 'R', 100000000 + 1 + (1 + i % 300) % 3, "
           "'TX', 'Émile' || (1 + i % 300), 'Zoë', 200000000 + 1 + i % 300, i, i * 100000 FROM n",
           l);
    const TransferResult r = transferFromLastYear(job(), ui);
    ASSERT_EQ(r.outcome, TransferOutcome::Completed) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(r.counts.payRecordsInFile, 90000);
    EXPECT_EQ(r.counts.payRecordsBeforeYear, 300);
    EXPECT_EQ(r.counts.payRecordsWithoutEmployee, 0);
    EXPECT_EQ(r.counts.payRecordsKept, 8970);

    QStringList expected;
    for (int i = 300; i < 90000; i += 10) expected << QString::number(i);
    EXPECT_TRUE(rows("SELECT PP_GROSS FROM PR ORDER BY rowid") == expected.join(u','));
    EXPECT_EQ(now("SELECT count(*) FROM PR WHERE EENO <> 1 + PP_GROSS % 300 OR LN <> 'Émile' || EENO"), "0");
    // Social security wages from this year's base up are the base: records 14280, 14290, ...
    const qint64 base = programValues().socialSecurityWageBase.units();
    EXPECT_EQ(now("SELECT count(*) FROM PR WHERE YTD_SS = " + QString::number(base)),
              QString::number((89990 - base / 100000) / 10 + 1));
}

// The companion names this year's database by its location, a file or a URL.
TEST_P(Transfer, TheCompanionShowsWhatItWouldDoAndDoesItWithYes) {
    fillLastYear();
    const auto cli = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(OVAFT_CLI_PATH), QStringList{"-q"} + args);
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    const QByteArray before = state();
    const auto [dryCode, dry] = cli({"--db", thisYear_, "transfer", lastYear()});
    EXPECT_EQ(dryCode, 2) << dry.toStdString();
    EXPECT_TRUE(dry.contains("Pay records would be taken over: 7 of 11; dropped: 1 dated before the tax year, 2 "
                             "without an employee, 1 of another year."))
        << dry.toStdString();
    EXPECT_EQ(state(), before);

    const auto [code, done] = cli({"--db", thisYear_, "transfer", lastYear(), "--yes"});
    EXPECT_EQ(code, 0) << done.toStdString();
    EXPECT_EQ(rows("SELECT RNO, N1 FROM ER ORDER BY RNO"), "1:Alpha,2:Beta,3:Gamma");
    EXPECT_EQ(now("SELECT count(*) FROM PR"), "7");
}

TEST_P(Transfer, AFailureAmidTheStepsUndoesThemAll) {
    fillLastYear();
    w.exec("DELETE FROM NextID", thisYear_);
    const QByteArray before = state();
    EXPECT_EQ(transferFromLastYear(job(), ui).outcome, TransferOutcome::Failed);
    EXPECT_EQ(ui.texts(), QStringList{"The transfer failed and nothing was changed: Setting the next numbers failed: "
                                      "this year's NextID table has no row"});
    EXPECT_EQ(state(), before);
    EXPECT_EQ(now("SELECT N1 FROM ER"), "This year");
}
