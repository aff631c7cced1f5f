// Two seats on one database: a window saves over a row that the other seat
// changed (or deleted) after the window read it. The same cases for the
// employer card, the employee card and the pay record, on the file and on
// the server; the "other seat" is a second connection of the test's own.
#include "windows/employees/employee.h"
#include "windows/employers/employer.h"
#include "windows/payroll/paydetail.h"

#include "fixture.h"
#include "pgserver.h"
#include "payroll/payrecords.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string_view>

namespace ovaft {
namespace {

namespace MsgResult = ui::MsgResult;
namespace MsgStyle = ui::MsgStyle;
namespace drive = ui::test;
using ovaft::testing::dollars;
using ovaft::testing::PgServer;

// First half of the test parameter. It decides where SetUp creates the database; the test bodies
// are the same for both values.
enum class Engine { File, Server };

// The presenter of these tests: scripted, and able to act as the other seat
// while a box is up.
class SeatPresenter : public ui::test::ScriptedPresenter {
public:
    int present(const ui::MessageBoxRequest& box, QWidget* parent) override {
        // The other seat acts before the answer is given, while the asking window is still
        // waiting. Only boxes with button labels of their own trigger it, which leaves out plain
        // notices, and an unset function is skipped.
        if (whileAsked && !box.buttons.isEmpty()) whileAsked();
        return ScriptedPresenter::present(box, parent);
    }
    std::function<void()> whileAsked;
};

// What a window shows and the box it answers with, and where its save goes.
struct Opened {
    // Declared before the window on purpose: members are destroyed in reverse order, so the window
    // goes first and its pointer to the values stays valid to the end.
    std::shared_ptr<void> values;  // the window's values, kept while it lives
    std::unique_ptr<ui::Window> window;
};

// One row of the test table. The tests are written once against these fields, so a new window
// needs only a new case and its index in the instantiations at the end.
struct WindowCase {
    const char* name;
    // The guarded row and the column this window's save writes.
    const char* table;
    // Placed as it stands into the SQL of the helpers, so it must be a complete condition that
    // picks exactly one row.
    const char* where;
    const char* column;
    const char* control;      // the field typed into
    // Typed and stored texts are kept apart because a column can show more digits than were typed:
    // 0.0600 is stored as 0.0600000.
    const char* mineTyped;    // typed, and then stored as mineStored
    const char* mineStored;   // the stored value as text (displayOf)
    const char* theirs;       // what the other seat stores
    const char* theirsStored; // ... as stored
    const char* theirsShown;  // the field's text for it
    // Another column of what the window shows, which the other seat also
    // changes: Reload shows it, Keep theirs does not.
    const char* sideSql;
    // Puts the side column back to sideBefore, because one test opens the same window several
    // times on one database.
    const char* sideResetSql;
    const char* sideControl;
    const char* sideBefore;
    const char* sideAfter;
    // The openers type their own literal, which has to stay equal to mineTyped.
    std::function<Opened()> open;  // opens the window and types mineTyped
    std::function<void(QWidget*)> save;
    // Empty when a completed save shows no box, as with the pay window, which closes instead.
    std::optional<ui::MessageBoxRequest> updated;  // the box of a completed save
    ui::MessageBoxRequest gone;                     // the box when the row was deleted
    QString questionStart;
    QString questionCaption;
    bool closesAfterSave = false;
};

// Goes through string_view to compare the characters; == on two plain char pointers would compare
// addresses.
bool isPayRecord(const WindowCase& c) { return std::string_view(c.table) == "PR"; }

// Cards are chosen by position, so the indexes used in the cases depend on the order of the tabs
// in each window.
void showCard(QWidget* w, const char* tabs, int index) {
    drive::controlAs<QTabWidget>(w, QString::fromLatin1(tabs))->setCurrentIndex(index);
}

// The position of a case in this list is the number used by the test parameters: 0 employer, 1
// employee, 2 pay record. Moving one would send the pay-only tests to the wrong window.
std::vector<WindowCase> windowCases() {
    std::vector<WindowCase> cases;
    {
        // The side column N2 is on another card of the same ER row, so this case shows that a
        // change elsewhere in the row is not taken for a change to the card being saved.
        WindowCase c{"EmployerContactCard", "ER", "RNO = 1", "CNAME", "ioT5CNAME", "Mine", "Mine", "Theirs", "Theirs", "Theirs",
                     "UPDATE ER SET N2 = 'Side Division' WHERE RNO = 1", "UPDATE ER SET N2 = '' WHERE RNO = 1", "ioT0N2", "", "Side Division"};
        c.open = [] {
            auto v = std::make_shared<shell::EmployerWindowValues>();
            v->employerKey = QStringLiteral("0001");
            v->listOrder = QStringLiteral("A");
            v->typeFilter = QStringLiteral("T");
            auto w = std::make_unique<employers::EmployerWindow>(v.get());
            w->load();
            w->show();
            showCard(w.get(), "EmployerTabs", 5);
            drive::setText(w.get(), QStringLiteral("ioT5CNAME"), QStringLiteral("Mine"));
            return Opened{v, std::move(w)};
        };
        // The card is selected again before the click because its button belongs to that tab,
        // whatever card is in front by then.
        c.save = [](QWidget* w) {
            showCard(w, "EmployerTabs", 5);
            drive::click(w, QStringLiteral("cmdT5Apply"));
        };
        c.updated = ui::MessageBoxRequest{QStringLiteral("Update completed"), QStringLiteral("Employer Maintenance"),
                                          MsgStyle::Information};
        c.gone = {QStringLiteral("Employer not found "), QStringLiteral("Employer Maintenance"), MsgStyle::Warning};
        c.questionStart = QStringLiteral("Another user has changed the Contact/Signature card of this employer");
        c.questionCaption = QStringLiteral("Employer Maintenance");
        cases.push_back(std::move(c));
    }
    {
        // One rate has three spellings here: 0.065 is given by the other seat, 0.0650000 is the
        // stored text and 0.0650 is what the field shows.
        WindowCase c{"EmployeeFederalCard", "EE", "EENO = 1", "SST_PCT", "ioSST_PCT", "0.0600", "0.0600000", "0.065",
                     "0.0650000", "0.0650", "UPDATE EE SET CITY = 'Theirtown' WHERE EENO = 1",
                     "UPDATE EE SET CITY = 'Town' WHERE EENO = 1", "ioCITY", "Town", "Theirtown"};
        c.open = [] {
            auto v = std::make_shared<employees::EmployeeValues>();
            v->employeeOrder = QStringLiteral("E");
            v->employerKey = QStringLiteral("0001");
            v->employeeKey = QStringLiteral("0001");
            v->employerName = QStringLiteral("Acme Tools");
            v->employerType = QStringLiteral("R");
            // Every switch gets a definite 1 or 0 before the window reads the values.
            for (auto* f : {&v->remitsFuta, &v->remitsFit, &v->remitsSst, &v->remitsMed, &v->remitsSit, &v->remitsSui})
                *f = QStringLiteral("1");
            for (auto* f : {&v->remitsSdi, &v->remitsOther, &v->remitsLocal1, &v->remitsLocal2}) *f = QStringLiteral("0");
            v->streetMark = QStringLiteral(" ");
            auto w = std::make_unique<employees::EmployeeWindow>(v.get());
            w->load();
            w->show();
            showCard(w.get(), "EmployeeTabs", 1);
            drive::setText(w.get(), QStringLiteral("ioSST_PCT"), QStringLiteral("0.0600"));
            return Opened{v, std::move(w)};
        };
        c.save = [](QWidget* w) {
            showCard(w, "EmployeeTabs", 1);
            drive::click(w, QStringLiteral("cmdT1Apply"));
        };
        c.updated = ui::MessageBoxRequest{QStringLiteral(" Update completed "), QStringLiteral("Employee Maintenance"),
                                          MsgStyle::Information};
        c.gone = {QStringLiteral(" Employee not found "), QStringLiteral("Employee Maintenance"), MsgStyle::Warning};
        c.questionStart = QStringLiteral("Another user has changed the Federal card of this employee");
        c.questionCaption = QStringLiteral("Employee Maintenance");
        cases.push_back(std::move(c));
    }
    {
        // The side column is in EE, not PR: the pay window shows a name taken from the employee's
        // row. A change there leaves the guarded pay record itself untouched.
        WindowCase c{"PayRecord", "PR", "EENO = 1 AND PDATE = '2021-01-15'", "PP_FIT", "ioPP_FIT", "1500.00", "1500.00",
                     "1200.00", "1200.00", "1200.00", "UPDATE EE SET EEOT_NAME = 'OTHTAX' WHERE EENO = 1",
                     "UPDATE EE SET EEOT_NAME = '' WHERE EENO = 1", "ioOT_NAME", "",
                     "OTHTAX"};
        c.open = [] {
            auto v = std::make_shared<employers::PayDetailValues>(
                ovaft::testing::payDetailFromEmployee(1, QStringLiteral("S"), QStringLiteral("01/15/21")));
            auto w = std::make_unique<paydetail::PayDetailWindow>(v.get());
            w->load();
            w->show();
            // An existing record opens for looking only, so changing must be switched on before
            // the wages can be typed.
            drive::click(w.get(), QStringLiteral("cmdEnableChg"));
            drive::setText(w.get(), QStringLiteral("ioPP_FIT"), QStringLiteral("1500.00"));
            return Opened{v, std::move(w)};
        };
        // updated stays unset for this case: the closing of the window is the sign of a completed
        // save.
        c.save = [](QWidget* w) { drive::click(w, QStringLiteral("cmdAddPr")); };
        c.gone = {QStringLiteral("Another user has deleted this pay record since you opened it. Nothing was saved."),
                  QStringLiteral("Pay details"), MsgStyle::Warning};
        c.questionStart = QStringLiteral("Another user has changed this pay record since you opened it.");
        c.questionCaption = QStringLiteral("Pay details");
        c.closesAfterSave = true;  // opened from the employee window
        cases.push_back(std::move(c));
    }
    return cases;
}

const std::vector<WindowCase>& allCases() {
    // Built once on first use and then shared, so references to a case stay valid for the whole
    // run.
    static const std::vector<WindowCase> cases = windowCases();
    return cases;
}

// Gives each test a new database with one employer, one employee and two pay records, plus a
// second connection that plays the other seat. The windows find the database through the chosen
// location, not through the fixture.
class SaveConflict : public ::testing::TestWithParam<std::tuple<Engine, int>> {
protected:
    void SetUp() override {
        fillProgramValues(programValues());
        if (engine() == Engine::Server) {
            // FAIL reports the server's message and leaves SetUp. The test body is then skipped,
            // but TearDown still runs, with location_ empty.
            try {
                location_ = PgServer::shared().createDatabase();
            } catch (const std::exception& e) {
                FAIL() << e.what();
            }
        } else {
            ASSERT_TRUE(dir_.isValid());
            location_ = dir_.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        }
        data::createDeliveredDatabase(location_);
        // Must come before any window is opened, since the windows are given no location of their
        // own.
        chooseDatabaseLocation(location_);
        // Opened only after the database has been created, and held for the whole test. What it
        // reads has gone through the database, not through the window's memory.
        other_.emplace(data::Database::open(location_));
        data::Database& db = *other_;
        data::RowValues er(QStringLiteral("ER"));
        // Key 1 is the row that the where texts and the 0001 keys of the cases refer to.
        er.set("RNO", 1).set("N1", "Acme Tools").set("IDT", "1").set("TID", "123456789").set("TPYR", "R")
            .set("STFILE_1", "TX").set("STR", "1 Main St").set("CITY", "Springfield").set("ST_STATE", "TX")
            .set("ZIP", "75001").set("US_ADDRESS", "Y").set("CNAME", "Original");
        db.insert(er);
        data::RowValues ee(QStringLiteral("EE"));
        // The limit of 142800.00 and the rate of 0.062 set here are what the later limit tests
        // count against.
        ee.set("EENO", 1).set("ERNO", 1).set("TPYR", "R").set("LN", "Adams").set("FN", "Ann").set("SSN", "123456789")
            .set("TAXST", "TX").set("STR", "2 Oak Ave").set("CITY", "Town").set("ST_STATE", "TX").set("ZIP", "75002")
            .set("DOH", QDate(2015, 3, 1)).set("SEPDATE", QDate(2039, 12, 31)).set("FUT_FLG", "Y")
            .set("FUT_UPL", Money::fromDollars(7000)).set("FIT_FLG", "Y").set("FIT_WHFLG", "Y").set("SST_FLG", "Y")
            .set("SST_WHFLG", "Y").set("SST_PCT", *Rate::parse(QStringLiteral("0.062")))
            .set("SST_UPL", Money::fromDollars(142800)).set("MED_FLG", "Y").set("MED_WHFLG", "Y")
            .set("MED_PCT", *Rate::parse(QStringLiteral("0.0145"))).set("TIPS_FLAG", "N").set("CTRY_CODE", "Y");
        db.insert(ee);
        // Two records of 1000.00. The second is the one the pay case edits; the first gives it an
        // earlier total, so re-totalling can be seen.
        for (const QDate& d : {QDate(2021, 1, 8), QDate(2021, 1, 15)}) {
            payroll::PayEntry e;
            e.taxableWages = dollars("1000.00");
            payroll::enterPayRecord(db, 1, d, e, payroll::TaxSwitches{});
        }
    }
    void TearDown() override {
        // The test's own connection is closed before its database is dropped.
        other_.reset();
        // The chosen location outlasts the fixture object, so it is cleared for the next test.
        chooseDatabaseLocation({});
        // An empty location means that creating the database failed, and then there is nothing to
        // drop.
        if (engine() == Engine::Server && !location_.isEmpty()) PgServer::shared().dropDatabase(location_);
    }

    Engine engine() const { return std::get<0>(GetParam()); }
    // at() turns a parameter beyond the list into an exception instead of a read past its end.
    const WindowCase& wc() const { return allCases().at(static_cast<size_t>(std::get<1>(GetParam()))); }
    data::Database& other() { return *other_; }

    // The stored value of the case's column as text, or nothing when the row is gone.
    std::optional<QString> stored(const QString& column) {
        const WindowCase& c = wc();
        // Only column, table and condition are filled in, all from the case's own constants. For
        // the pay case this gives SELECT PP_FIT FROM PR WHERE EENO = 1 AND PDATE = '2021-01-15'.
        auto row = other().selectOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, c.table, c.where), {},
                                     QString::fromLatin1(c.table));
        // A missing row gives nullopt, which differs from an empty text, so the deletion test can
        // tell the two apart.
        if (!row) return std::nullopt;
        const data::Column* col = data::table(QString::fromLatin1(c.table)).find(column);
        // Formatted by the column's definition, so both engines give the same text, and trimmed so
        // padding does not matter.
        return displayOf(*col, row->raw(column)).trimmed();
    }
    // The other seat stores `text` in the case's column.
    void storeTheirs() {
        const WindowCase& c = wc();
        const data::Column* col = data::table(QString::fromLatin1(c.table)).find(QString::fromLatin1(c.column));
        // The new value is bound, after conversion to the column's own storage type. For a pay
        // record only PP_FIT changes and the totals stay as they were, which leaves the
        // re-totalling to the window's save.
        other().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(c.table, c.column, c.where),
                     {*data::storageOf(*col, QString::fromLatin1(c.theirs))});
    }
    // The question asked, checked for its caption, buttons and opening words.
    void expectQuestion(const ui::MessageBoxRequest& box) const {
        EXPECT_TRUE(box.text.startsWith(wc().questionStart)) << box.text.toStdString();
        EXPECT_EQ(box.caption, wc().questionCaption);
        EXPECT_EQ(box.style, MsgStyle::YesNoCancel | MsgStyle::Question);
        // The labels follow the order of the style: Yes is Keep theirs, No is Keep mine and Cancel
        // is Reload. The answers in the tests rely on this mapping.
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Keep theirs"), QStringLiteral("Keep mine"),
                                            QStringLiteral("Reload")}));
    }

    QTemporaryDir dir_;
    QString location_;
    std::optional<data::Database> other_;
};

// Runs the same conflict once for each answer, then checks the database, the edited field and the
// side field. The side field is what separates Keep theirs from Reload, since both show the other
// seat's value in the edited field.
TEST_P(SaveConflict, EachAnswerToAnotherSeatsChangeDoesWhatItSays) {
    const WindowCase& c = wc();
    const QString column = QString::fromLatin1(c.column);
    const QString control = QString::fromLatin1(c.control);
    const QString side = QString::fromLatin1(c.sideControl);
    for (const int answer : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Keep theirs" : answer == MsgResult::No ? "Keep mine" : "Reload");
        // The previous pass left the side column changed. The guarded column is not reset: from
        // the second pass on it already holds the value to be typed, and the question must still
        // come, because it depends on what was read and what is stored now.
        other().exec(QString::fromLatin1(c.sideResetSql));
        drive::ScriptedMessages boxes;
        Opened o = c.open();
        ASSERT_FALSE(o.window->closeRequested());
        EXPECT_EQ(drive::text(o.window.get(), side), QString::fromLatin1(c.sideBefore));
        // Both changes come after the window has read its row and before it saves, which is the
        // moment under test.
        storeTheirs();
        other().exec(QString::fromLatin1(c.sideSql));

        boxes->answer(answer);
        // Only Keep mine completes the save, so only then does the completion box follow the
        // question.
        if (answer == MsgResult::No && c.updated) boxes->expect(c.updated->text, c.updated->caption, c.updated->style);
        c.save(o.window.get());
        ASSERT_GE(boxes.boxes().size(), 1u);
        expectQuestion(boxes.boxes().front());

        if (answer == MsgResult::No) {
            // Keep mine: written over theirs, and re-totalled as any save.
            EXPECT_EQ(stored(column), QString::fromLatin1(c.mineStored));
            EXPECT_EQ(o.window->closeRequested(), c.closesAfterSave);
            if (isPayRecord(c)) {
                // The total is rebuilt from the record before it: 1000.00 + 1500.00 = 2500.00.
                EXPECT_EQ(stored(QStringLiteral("YTD_FIT")), QStringLiteral("2500.00"));
            }
            // The pay window has closed by now, so the second save below applies only to the two
            // answers that keep the window open.
            continue;
        }
        // Keep theirs and Reload write nothing and show the stored value.
        EXPECT_EQ(stored(column), QString::fromLatin1(c.theirsStored));
        EXPECT_FALSE(o.window->closeRequested());
        EXPECT_EQ(drive::text(o.window.get(), control), QString::fromLatin1(c.theirsShown));
        // Keep theirs re-reads only the row's part being saved; Reload everything the window shows.
        EXPECT_EQ(drive::text(o.window.get(), side),
                  QString::fromLatin1(answer == MsgResult::Yes ? c.sideBefore : c.sideAfter));

        // The window now holds their row: a save asks nothing more.
        if (isPayRecord(c)) drive::click(o.window.get(), QStringLiteral("cmdEnableChg"));
        drive::setText(o.window.get(), control, QString::fromLatin1(c.mineTyped));
        // No answer to a conflict is scripted here, because the window now compares with the row
        // it has just read.
        if (c.updated) boxes->expect(c.updated->text, c.updated->caption, c.updated->style);
        c.save(o.window.get());
        EXPECT_EQ(stored(column), QString::fromLatin1(c.mineStored));
    }
}

// Marks the two edges of the conflict check: changes outside what is being saved raise no
// question, and a deleted row gets a refusal instead of a choice.
TEST_P(SaveConflict, AnUntouchedPartSavesWithoutAQuestionAndADeletedRowIsRefused) {
    const WindowCase& c = wc();
    const QString column = QString::fromLatin1(c.column);
    {
        drive::ScriptedMessages boxes;
        Opened o = c.open();
        // The other seat changes what this save does not write.
        other().exec(QString::fromLatin1(c.sideSql));
        if (isPayRecord(c)) {
            // An earlier record: re-totalling rewrites this record's totals, which are not the person's.
            payroll::PayEntry e;
            e.taxableWages = dollars("900.00");
            // Replaces the 1000.00 of 01/08, which rewrites the totals in the edited record of
            // 01/15 but not its own wages. The check must therefore leave the totals out.
            payroll::enterPayRecord(other(), 1, QDate(2021, 1, 8), e, payroll::TaxSwitches{});
        }
        if (c.updated) boxes->expect(c.updated->text, c.updated->caption, c.updated->style);
        c.save(o.window.get());
        EXPECT_EQ(stored(column), QString::fromLatin1(c.mineStored));
        EXPECT_EQ(o.window->closeRequested(), c.closesAfterSave);
        if (isPayRecord(c)) {
            // 900.00 from the other seat plus the 1500.00 saved here, so the save used the earlier
            // record as it is stored now.
            EXPECT_EQ(stored(QStringLiteral("YTD_FIT")), QStringLiteral("2400.00"));
        }
    }
    {
        drive::ScriptedMessages boxes;
        Opened o = c.open();
        // Deleted after the window has read the row, so the window learns of it only when it
        // saves.
        other().exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(c.table, c.where));
        boxes->expect(c.gone.text, c.gone.caption, c.gone.style);
        c.save(o.window.get());
        EXPECT_EQ(stored(column), std::nullopt);  // nothing written, nothing brought back
    }
}

// The pay window asks while nothing of the employee is held: the other seat
// re-totals the same employee while the question waits for the person.
// Only the pay window holds an employee (for its re-totalling).
using PayWindowHold = SaveConflict;

// The other seat takes its hold from inside the message box. If the pay window still held the
// employee while asking, that call would wait or fail, and the test would show it.
TEST_P(PayWindowHold, NoHoldIsKeptWhileTheQuestionWaits) {
    ASSERT_TRUE(isPayRecord(wc()));
    auto owned = std::make_unique<SeatPresenter>();
    // Ownership passes to the message system in the next line, so a plain pointer is kept to
    // script and inspect the presenter.
    SeatPresenter* boxes = owned.get();
    auto previous = ui::setMessagePresenter(std::move(owned));
    bool held = false;
    // Stays at -1 if the box never comes up, which would satisfy the time limit below; held is
    // what proves that the other seat had its turn.
    qint64 waited = -1;
    boxes->whileAsked = [&] {
        QElapsedTimer t;
        t.start();
        try {
            // A connection opened on the spot, with a transaction of its own, so it competes with
            // the window as a separate program would.
            data::Database seat = data::Database::open(location_);
            data::Transaction tx = seat.transaction();
            seat.holdEmployee(1);
            payroll::retotalFollowing(seat, 1, QDate(), &tx);
            tx.commit();
            held = true;
        } catch (const std::exception& e) {
            // The exception is caught here because it would otherwise travel through the window's
            // click handling, which Qt does not support. The failure is recorded and the test goes
            // on.
            ADD_FAILURE() << "the other seat could not hold the employee: " << e.what();
        }
        waited = t.elapsed();
    };
    {
        // The inner block destroys the window while the presenter is still installed.
        Opened o = wc().open();
        storeTheirs();
        boxes->answer(MsgResult::No);
        wc().save(o.window.get());
        EXPECT_TRUE(o.window->closeRequested());
    }
    EXPECT_TRUE(held);
    // Far below the wait for a held lock (seconds on either engine).
    EXPECT_LT(waited, 2000);
    // Keep mine still wins after the other seat's re-totalling: the typed wages replace the
    // 1200.00 stored before the save.
    EXPECT_EQ(stored(QStringLiteral("PP_FIT")), QStringLiteral("1500.00"));
    // Read before the old presenter is put back, while the scripted one is still installed.
    EXPECT_EQ(boxes->answersLeft(), 0u);
    ui::setMessagePresenter(std::move(previous));
}

// The tax ID global change saves the General card too: the same question,
// and nothing of the change is written unless the person keeps theirs over it.
using TaxIdChange = SaveConflict;

// Follows the new number through the employer row and the employee row together: after Keep mine
// both carry it, after Keep theirs neither does.
TEST_P(TaxIdChange, AsksBeforeCarryingTheNumberOverAnotherSeatsChange) {
    for (const int answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Keep theirs" : "Keep mine");
        // Both rows are put back at the start of a pass, because the outcome of the first answer
        // must not decide the second.
        other().exec(QStringLiteral("UPDATE ER SET N1 = 'Acme Tools', TID = '123456789' WHERE RNO = 1"));
        other().exec(QStringLiteral("UPDATE EE SET TID = '000000000' WHERE EENO = 1"));
        drive::ScriptedMessages boxes;
        // The lambda is called on the spot; the result keeps the values and the window together
        // for the rest of the pass.
        const Opened o = [] {
            auto v = std::make_shared<shell::EmployerWindowValues>();
            v->employerKey = QStringLiteral("0001");
            v->listOrder = QStringLiteral("A");
            v->typeFilter = QStringLiteral("T");
            auto w = std::make_unique<employers::EmployerWindow>(v.get());
            w->load();
            w->show();
            return Opened{v, std::move(w)};
        }();
        QWidget* w = o.window.get();
        showCard(w, "EmployerTabs", 0);
        drive::setText(w, QStringLiteral("ioT0TID"), QStringLiteral("987654321"));
        // The other seat changes the name, not the number being typed. Both are on the General
        // card, and that is enough to raise the question.
        other().exec(QStringLiteral("UPDATE ER SET N1 = 'Renamed Elsewhere' WHERE RNO = 1"));
        // Three boxes come in a fixed order: whether to carry the number over, the notice that it
        // begins, then the conflict. Their replies are queued in that order.
        boxes->answer(MsgResult::Yes);  // carry the new number into every employee
        boxes->expect(QStringLiteral("Global change will occur now. Press 'okay' to begin. "),
                      QStringLiteral("Employer maintenance - reset tax IDs for all employees"), 0);
        boxes->answer(answer);
        if (answer == MsgResult::No)
            boxes->expect(QStringLiteral("Update completed"), QStringLiteral("Employer Maintenance"),
                          MsgStyle::Information);
        drive::click(w, QStringLiteral("cbResetID"));
        // At least three boxes must have come up before index 2, the conflict question, is read.
        ASSERT_GE(boxes.boxes().size(), 3u);
        EXPECT_TRUE(boxes.boxes()[2].text.startsWith(
            QStringLiteral("Another user has changed the General card of this employer")));
        EXPECT_EQ(boxes.boxes()[2].buttons.size(), 3);
        const bool mine = answer == MsgResult::No;
        EXPECT_EQ(other().scalar(QStringLiteral("SELECT TID FROM ER WHERE RNO = 1")).toString(),
                  mine ? QStringLiteral("987654321") : QStringLiteral("123456789"));
        EXPECT_EQ(other().scalar(QStringLiteral("SELECT TID FROM EE WHERE EENO = 1")).toString(),
                  mine ? QStringLiteral("987654321") : QStringLiteral("000000000"));
        // Keep mine saves the whole card as the window had it, so the old name also goes back over
        // the other seat's new one.
        EXPECT_EQ(other().scalar(QStringLiteral("SELECT N1 FROM ER WHERE RNO = 1")).toString().trimmed(),
                  mine ? QStringLiteral("Acme Tools") : QStringLiteral("Renamed Elsewhere"));
        EXPECT_EQ(drive::text(w, QStringLiteral("ioT0N1")),
                  mine ? QStringLiteral("Acme Tools") : QStringLiteral("Renamed Elsewhere"));
    }
}

// The wage limits of a saved record start from the earlier records as they
// are stored when it is saved: another seat added a record of 142,000.00 on
// 01/01/21 after this window had shown its figures.
using PayWindowLimits = SaveConflict;

// Figures shown while typing can be out of date by the time of the save. The record must be worked
// out again from what is stored then, with no question, since nobody else changed this record.
TEST_P(PayWindowLimits, ASavedRecordIsLimitedByTheEarlierRecordsAsStoredThen) {
    ASSERT_TRUE(isPayRecord(wc()));
    const auto otherSeatPaysTheWageBase = [&] {
        payroll::PayEntry e;
        e.taxableWages = dollars("142000.00");
        // Dated before all the other records, so the wage base is nearly used up when they are
        // counted: 142800.00 - 142000.00 leaves 800.00.
        payroll::enterPayRecord(other(), 1, QDate(2021, 1, 1), e, payroll::TaxSwitches{});
    };
    const auto ss = [&](const char* date, const char* column) {
        auto row = other().selectOne(QStringLiteral("SELECT * FROM PR WHERE EENO = 1 AND PDATE = ?"),
                                     {QString::fromLatin1(date)}, QStringLiteral("PR"));
        // A missing row gives a text that no amount can equal, so the comparison fails with a
        // readable message instead of using an empty result.
        return row ? row->money(QString::fromLatin1(column)).toString(2) : QStringLiteral("(gone)");
    };
    {
        // A new record: typed, then the other seat, then Apply/Save.
        drive::ScriptedMessages boxes;
        employers::PayDetailValues v = ovaft::testing::payDetailFromEmployee(1, QStringLiteral("A"));
        paydetail::PayDetailWindow w(&v);
        w.load();
        drive::setText(&w, QStringLiteral("ioPDATE"), QStringLiteral("012221"));
        drive::setText(&w, QStringLiteral("ioPP_FIT"), QStringLiteral("1500.00"));
        // At this moment the earlier records come to only 2000.00, so the full 1500.00 still
        // counts for social security.
        EXPECT_EQ(drive::text(&w, QStringLiteral("ioPP_SS")), QStringLiteral("1500.00"));
        otherSeatPaysTheWageBase();
        drive::click(&w, QStringLiteral("cmdAddPr"));
        EXPECT_TRUE(w.closeRequested());
    }
    // 142,000.00 + 1,000.00 + 1,000.00 before it: nothing left below the base.
    EXPECT_EQ(ss("2021-01-22", "PP_SS"), QStringLiteral("0.00"));
    // The running total stops at the base and the federal wages keep the full 1500.00, so only the
    // limited part of the record is cut.
    EXPECT_EQ(ss("2021-01-22", "YTD_SS"), QStringLiteral("142800.00"));
    EXPECT_EQ(ss("2021-01-22", "PP_FIT"), QStringLiteral("1500.00"));
}

// Here the other seat's earlier record changes the edited record itself: the 800.00 left below the
// base goes to 01/08, and the social security wages of 01/15 fall from 1000.00 to 0.00. That
// differs from a mere change of totals, so the question is asked.
TEST_P(PayWindowLimits, KeepMineOverARetotalledRecordIsLimitedAsStoredThen) {
    ASSERT_TRUE(isPayRecord(wc()));
    // whileAsked is left unset, so this presenter only gives the scripted answer and counts what
    // is left.
    auto owned = std::make_unique<SeatPresenter>();
    SeatPresenter* boxes = owned.get();
    auto previous = ui::setMessagePresenter(std::move(owned));
    {
        Opened o = wc().open();  // 01/15/21, 1,500.00 typed
        payroll::PayEntry e;
        e.taxableWages = dollars("142000.00");
        payroll::enterPayRecord(other(), 1, QDate(2021, 1, 1), e, payroll::TaxSwitches{});
        // Re-totalling limited 01/15 meanwhile: the question, answered Keep mine.
        boxes->answer(MsgResult::No);
        wc().save(o.window.get());
        EXPECT_TRUE(o.window->closeRequested());
    }
    // Zero answers left means the question really came up and used the one reply.
    EXPECT_EQ(boxes->answersLeft(), 0u);
    auto row = other().selectOne(QStringLiteral("SELECT * FROM PR WHERE EENO = 1 AND PDATE = '2021-01-15'"), {},
                                 QStringLiteral("PR"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->money(QStringLiteral("PP_FIT")).toString(2), QStringLiteral("1500.00"));
    // Keep mine applies to what the person typed, the wages. The amount that counts for social
    // security is worked out anew and stays limited.
    EXPECT_EQ(row->money(QStringLiteral("PP_SS")).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(row->money(QStringLiteral("YTD_SS")).toString(2), QStringLiteral("142800.00"));
    ui::setMessagePresenter(std::move(previous));
}

// Test names may hold only letters, digits and underscores and must be unique within a suite.
// Engine and case together give names such as Server_PayRecord.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Engine, int>>& info) {
    return std::string(std::get<0>(info.param) == Engine::File ? "File_" : "Server_") +
           allCases().at(static_cast<size_t>(std::get<1>(info.param))).name;
}

// Two engines times three cases make six runs of each test in this suite. A case added to the list
// runs only once its index is added here.
INSTANTIATE_TEST_SUITE_P(TwoSeats, SaveConflict,
                         ::testing::Combine(::testing::Values(Engine::File, Engine::Server), ::testing::Values(0, 1, 2)),
                         caseName);
// Index 0 is the employer case, the window that has the tax ID control.
INSTANTIATE_TEST_SUITE_P(TwoSeats, TaxIdChange,
                         ::testing::Combine(::testing::Values(Engine::File, Engine::Server), ::testing::Values(0)),
                         caseName);
// Index 2 is the pay case, which both tests of this suite assert first.
INSTANTIATE_TEST_SUITE_P(TwoSeats, PayWindowLimits,
                         ::testing::Combine(::testing::Values(Engine::File, Engine::Server), ::testing::Values(2)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(TwoSeats, PayWindowHold,
                         ::testing::Combine(::testing::Values(Engine::File, Engine::Server), ::testing::Values(2)),
                         caseName);

}  // namespace
}  // namespace ovaft
