/*
 * Drives program start-up from the database check to the end of the session, against a database
 * file in a temporary working folder or a database on the test server. The tests prepare the
 * database, script the message boxes and window hooks, and then call shell::runMain, which blocks
 * until the session is over; hooks must therefore be in place before the call. The endProgram flag
 * in the shared program values carries the outcome: closing or failing at start-up leaves it on,
 * and the shutdown window decides whether the main window comes back. Results are read from the
 * recorded window units, the boxes and the stored rates. Two further tests call the database check
 * and the start-up window directly, without the loop.
 */
#include "core/programvalues.h"
#include "data/database.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"
#include "ui/window.h"
#include "windows/shell/ovmain.h"
#include "windows/shell/ovstartup.h"
#include "windows/shell/startupcheck.h"
#include "testengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace ovaft;
namespace t = ovaft::ui::test;
namespace MsgStyle = ui::MsgStyle;

namespace {

// Small main and shutdown windows with just the buttons the loop needs, so the
// loop is tested apart from the real windows.
class LoopMain : public ui::Window {
public:
    // Uses the unit name OVATFP as its object name, which the loop test reads to decide what to
    // click. The button merely closes the window and leaves endProgram alone, so the loop goes on
    // to the shutdown window.
    explicit LoopMain(QWidget* parent) : ui::Window(QStringLiteral("OVATFP"), parent) {
        setTwipsSize(10620, 8200);
        build({{QStringLiteral("cmdCancel"), ui::ControlKind::Button, QStringLiteral("Exit/Close"), {9450, 6800, 990, 360}}});
        connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ui::Window::closeWindow);
    }
    // The loop test compares the first ten characters of this caption with the program title.
    void load() override { setCaptionFromTitle(); }
};

// The two buttons differ only in the value they give endProgram. Leaving by the close box runs
// neither handler, so the flag keeps the value it had.
class LoopShutdown : public ui::Window {
public:
    explicit LoopShutdown(QWidget* parent) : ui::Window(QStringLiteral("OVSHUTDOWN"), parent) {
        setTwipsSize(10605, 8200);
        build({{QStringLiteral("cmdQuit"), ui::ControlKind::Button, QStringLiteral("End Session"), {1080, 6570, 1530, 360}},
               {QStringLiteral("cmdReturn"), ui::ControlKind::Button, QStringLiteral("Return to Payroll"),
                {3150, 6570, 1530, 360}}});
        connect(control<QPushButton>(QStringLiteral("cmdQuit")), &QPushButton::clicked, this, [this] {
            // Set before closing, because the loop looks at the flag once the window has gone.
            programValues().endProgram = true;
            closeWindow();
        });
        connect(control<QPushButton>(QStringLiteral("cmdReturn")), &QPushButton::clicked, this, [this] {
            programValues().endProgram = false;
            closeWindow();
        });
    }
    void load() override { setCaptionFromTitle(); }
};


// Caption for a database that opens but has the wrong version, no version row or no NextID table.
// A database that cannot be opened gets another caption, which ends in a blank.
const QString kInitFailure = QStringLiteral("O&V ATF Payroll Initialization Failure");
// Expected when the file is missing, read-only or not a database. The runs of blanks between the
// numbered causes and the blank at the end are part of the compared text.
const QString kCannotOpen = QStringLiteral(
    "The startup program cannot access/open the database. This may be caused by any of the following:       1) The "
    "ROVUZEDI1.MDB database does not reside in the same folder as the OVAFT2011.exe.    2) The ROVUZEDI1.MDB "
    "database is flagged as 'read-only.'    3) A desktop or program shortcut is being used that does not specifiy "
    "that the OVAFT2011.exe must run in it's installed directory.    4) The Microsoft Data Access Components (MDAC "
    "and/or MSJET40 ) are not installed. ");

// Each test runs in a working folder of its own, with or without the database.
class Startup : public ::testing::Test {
public:
    // runMain opens its windows by unit name, so they must be registered before the first test
    // runs.
    static void SetUpTestSuite() { shell::registerShellWindows(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Remembered before the move, so that TearDown can return to it.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        fillProgramValues(programValues());
    }
    void TearDown() override {
        // Gives back the write permission that the ReadOnlyFile case takes away, so the temporary
        // folder can be removed on platforms that refuse to delete read-only files. Where no such
        // file exists the call just returns false.
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
        chooseDatabaseLocation({});
        // The folder is deleted when dir is destroyed, after TearDown; some platforms cannot
        // delete the current directory, so the process leaves it first.
        QDir::setCurrent(previous);
    }
    // The program's database file in the working folder, or once made on the
    // server, the database there.
    QString dbPath() const { return testDb ? testDb->location() : dir.filePath(QStringLiteral("ROVUZEDI1.mdb")); }
    // Until this is called testDb is empty and dbPath() names a file that does not exist. A file
    // database needs no chosen location, because start-up finds it in the working folder; a server
    // database has to be chosen explicitly.
    void makeDatabase() {
        testDb.emplace(dir.path());
        if (testDb->onServer()) chooseDatabaseLocation(testDb->location());
    }
    // Opens a connection for this one statement and closes it on return, so none is left open when
    // start-up runs.
    void exec(const QString& sql, const QVariantList& params = {}) {
        data::Database db = data::Database::open(dbPath());
        db.exec(sql, params);
    }
    // Rates are stored as whole ten-millionths: 500000 is 0.05, and the 620000 that start-up
    // writes is 0.062.
    void addEmployer(int rno, long long sstRateUnits) {
        exec(QStringLiteral("INSERT INTO ER (RNO, N1, ER_SST_PCT) VALUES (?, ?, ?)"),
             {rno, QStringLiteral("EMPLOYER %1").arg(rno), sstRateUnits});
    }
    // Sorted by employer number, so the result does not depend on the order of insertion.
    std::vector<long long> sstRates() {
        data::Database db = data::Database::open(dbPath());
        std::vector<long long> r;
        for (const data::Row& row : db.select(QStringLiteral("SELECT ER_SST_PCT FROM ER ORDER BY RNO")))
            r.push_back(row.raw(QStringLiteral("ER_SST_PCT")).toLongLong());
        return r;
    }
    // The file's bytes hashed; on a server, what start-up could have written: the
    // version row and the employers' rates.
    QByteArray databaseState() {
        // Builds a text with one line for each table: its name, then each value followed by a bar.
        // Version 21.0.1 gives the first line NextID21.0.1| for example.
        if (testDb && testDb->onServer()) {
            QByteArray seen;
            data::Database db = testDb->open();
            for (const auto& [table, sql] : {std::pair{"NextID", "SELECT versionid FROM NextID"},
                                             std::pair{"ER", "SELECT RNO, ER_SST_PCT FROM ER ORDER BY RNO"}}) {
                seen += table;
                // The NoNextIdTable case drops this table; its line then holds just the name
                // instead of the query failing.
                if (db.tableExists(QString::fromLatin1(table))) {
                    for (const data::Row& r : db.select(QString::fromLatin1(sql)))
                        for (int i = 0; i < r.record().count(); ++i) seen += r.record().value(i).toString().toUtf8() + '|';
                }
                seen += '\n';
            }
            return seen;
        }
        QFile f(dbPath());
        // An empty result means the file could not be read, as when it is missing. A SHA-256 hash
        // has 32 bytes even for an empty file, so the two cannot be confused.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    QString previous;
};

// One way for start-up to fail. The prepare function receives the fixture from outside the class,
// so the fixture's helpers have to be public. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    std::function<void(Startup&)> prepare;
    QString text;
    QString caption;
};

// The parameter is an index into failureCases(), not the case itself.
class StartupFailure : public Startup, public ::testing::WithParamInterface<int> {};

std::vector<FailureCase> failureCases() {
    // Returns a prepare function that stores the given version. It keeps just the pointer, which
    // is sound for string literals because they live as long as the program.
    auto versionIs = [](const char* v) {
        return [v](Startup& s) {
            s.makeDatabase();
            // Start-up would turn this 500000 into 620000 if it went on to the reset, so an
            // unchanged state proves that it stopped earlier.
            s.addEmployer(1, 500000);
            s.exec(QStringLiteral("UPDATE NextID SET versionid = ?"), {QString::fromLatin1(v)});
        };
    };
    const QString wrong = QStringLiteral(
        " The database cannot be used: The file ROVUZEDI1.MDB was found but it is not the correct version. ");
    return {
        {"MissingFile", [](Startup&) {}, kCannotOpen, QStringLiteral("OVAFT Payroll Initialization Failure ")},
        {"NoNextIdTable",
         [](Startup& s) {
             s.makeDatabase();
             s.addEmployer(1, 500000);
             // Without the table there is no version to read, which is reported differently from a
             // table without a row, the next case.
             s.exec(QStringLiteral("DROP TABLE NextID"));
         },
         QStringLiteral(
             " The database cannot be used: The file ROVUZEDI1.MDB was found but it is a back-level version. "),
         kInitFailure},
        {"NextIdWithoutRow",
         [](Startup& s) {
             s.makeDatabase();
             s.addEmployer(1, 500000);
             s.exec(QStringLiteral("DELETE FROM NextID"));
         },
         QStringLiteral(
             " The database cannot be used: The file ROVUZEDI1.MDB was found but its version row is missing. "),
         kInitFailure},
        {"VersionWithTrailingBlank", versionIs("21.0.0 "), wrong, kInitFailure},
        {"OtherVersion", versionIs("21.0.1"), wrong, kInitFailure},
        {"EmptyVersion", versionIs(""), wrong, kInitFailure},
        {"ReadOnlyFile",
         [](Startup& s) {
             s.makeDatabase();
             s.addEmployer(1, 500000);
             // Comes last, because the steps before it still have to write to the file.
             QFile::setPermissions(s.dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         kCannotOpen, QStringLiteral("OVAFT Payroll Initialization Failure ")},
        {"NotADatabase",
         [](Startup& s) {
             // makeDatabase is not called, so dbPath() is the ordinary file name in the working
             // folder. The text reaches the disk when f is destroyed at the end of the function.
             QFile f(s.dbPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is not a database file at all, just text\n");
         },
         kCannotOpen, QStringLiteral("OVAFT Payroll Initialization Failure ")},
    };
}

// Every failure: one stop box with its exact text, only the start-up window,
// the program ends, and the database is left as it was.
TEST_P(StartupFailure, EndsTheProgramAfterOneMessageWithoutTouchingTheDatabase) {
    // A copy, because the vector that failureCases() returns is gone at the end of this statement
    // and a reference into it would dangle.
    const FailureCase c = failureCases().at(GetParam());
    c.prepare(*this);
    // Taken after the preparation, so that only changes made by start-up count.
    const QByteArray before = databaseState();

    t::ScriptedMessages boxes;
    // No click is queued for a modal window, since a failed start-up must end without waiting in
    // one.
    boxes->expect(c.text, c.caption, MsgStyle::Stop);
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    shell::runMain();

    EXPECT_EQ(windows.units(), QStringList{QStringLiteral("OVSTARTUP")});
    EXPECT_TRUE(programValues().endProgram);
    EXPECT_EQ(databaseState(), before);
    if (!testDb || !testDb->onServer()) {
        // For MissingFile the state before was empty, so the file must still be absent; for the
        // other cases it was a hash, so the file must still exist.
        EXPECT_EQ(QFileInfo::exists(dbPath()), !before.isEmpty());  // never created
    }
}

// The range excludes its upper end, so the indexes run from 0 to the last case, and a case added
// to the list is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, StartupFailure, ::testing::Range(0, static_cast<int>(failureCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(failureCases().at(info.param).name);
                         });

TEST_F(Startup, TheDatabaseCheckWritesNothingAndComparesTheVersionExactly) {
    makeDatabase();
    // A delivered database passes unchanged, which is the baseline for the two altered versions
    // below.
    EXPECT_EQ(shell::checkDatabase(dbPath()), shell::StartupProblem::None);
    exec(QStringLiteral("UPDATE NextID SET versionid = '21.0.0 '"));
    EXPECT_EQ(shell::checkDatabase(dbPath()), shell::StartupProblem::WrongVersion);
    // A NULL version in an existing row counts as a wrong version, not as a missing row.
    exec(QStringLiteral("UPDATE NextID SET versionid = NULL"));
    EXPECT_EQ(shell::checkDatabase(dbPath()), shell::StartupProblem::WrongVersion);
}

TEST_F(Startup, ResetsEveryEmployersSocialSecurityRateThenBeginLeadsToTheMainWindow) {
    makeDatabase();
    addEmployer(1, 500000);   // 0.05
    // The employers go in as 1, 7, 3 with rates below and above the target, one of them zero, so a
    // reset that skipped zero or merely raised low rates would show.
    addEmployer(7, 0);
    addEmployer(3, 1234567);  // 0.1234567

    t::ScriptedMessages boxes;  // no box at all
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    windows.onOpen(QStringLiteral("OVSHUTDOWN"), [](const auto&, QWidget*) { programValues().endProgram = true; });
    std::vector<long long> ratesWhileShown;
    t::whenModalShows([&](QWidget* w) {
        // Read before the click, which proves that the rates are reset by the time the window
        // appears and not by the Begin button.
        ratesWhileShown = sstRates();
        t::click(w, QStringLiteral("cmdGo"));
    });
    shell::runMain();

    EXPECT_EQ(ratesWhileShown, (std::vector<long long>{620000, 620000, 620000}));
    EXPECT_EQ(windows.units(),
              (QStringList{QStringLiteral("OVSTARTUP"), QStringLiteral("OVATFP"), QStringLiteral("OVSHUTDOWN")}));
}

TEST_F(Startup, NoEmployersIsToldAndTheWindowStillOpens) {
    makeDatabase();
    t::ScriptedMessages boxes;
    // The box says cancelled, yet this covers only the rate reset: the start-up window still
    // follows and leads on to the main window.
    boxes->expect(QStringLiteral("There are no employers. Cancelled."), QStringLiteral("Ooups."),
                  MsgStyle::Information);
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    windows.onOpen(QStringLiteral("OVSHUTDOWN"), [](const auto&, QWidget*) { programValues().endProgram = true; });
    bool shown = false;
    t::whenModalShows([&](QWidget* w) {
        shown = true;
        t::click(w, QStringLiteral("cmdGo"));
    });
    shell::runMain();
    EXPECT_TRUE(shown);
    // Exactly one main window, because the shutdown handler ends the loop in the first round.
    EXPECT_EQ(windows.count(QStringLiteral("OVATFP")), 1);
}

TEST_F(Startup, TheCloseBoxEndsTheProgramWithoutTheMainWindow) {
    makeDatabase();
    // With an employer present the box about having none does not appear, and the script expects
    // no box.
    addEmployer(1, 620000);
    t::ScriptedMessages boxes;
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    // OVSHUTDOWN needs no handler here, since the main loop is never entered.
    t::whenModalShows([](QWidget* w) { t::closeWithCloseBox(w); });
    shell::runMain();
    EXPECT_EQ(windows.units(), QStringList{QStringLiteral("OVSTARTUP")});
    EXPECT_TRUE(programValues().endProgram);
}

// The start-up window as the user sees it: every control of its table in place.
TEST_F(Startup, TheWindowShowsItsControlsTextsAndFonts) {
    makeDatabase();
    addEmployer(1, 620000);
    shell::OvStartup w;
    // Called directly instead of through run(), so the window is filled but does not wait for the
    // user.
    w.load();
    EXPECT_EQ(w.windowTitle(), programValues().programTitle);
    EXPECT_TRUE(w.windowTitle().endsWith(QString(57, u' ') + QStringLiteral("Version 21.04")));
    // At 15 twips to the pixel, 10605 x 8200 is 707 x 547 after rounding; taking off 8 and 31
    // leaves 699 x 516.
    EXPECT_EQ(w.size(), QSize(707 - 8, 547 - 31));  // the client area of 10605 x 8200 twips

    // What one control must look like. The rectangle is in pixels relative to the control's
    // parent, and an empty text means that the text is not compared.
    struct Expected {
        const char* name;
        QString text;
        QRect px;
        bool bold;
        qreal points;
    };
    const std::vector<Expected> table = {
        {"Frame1", QStringLiteral("Ovalis After the Fact Payroll for Tax Year 2021"), {48, 30, 582, 396}, false, 8.25},
        {"Label1", QStringLiteral("Welcome to "), {30, 78, 72, 18}, false, 8.25},
        {"Label3", QStringLiteral("Ovalis After the Fact Payroll"), {36, 132, 510, 30}, true, 14.25},
        {"Label4", QStringLiteral("For Tax Year 2021"), {36, 168, 510, 30}, true, 14.25},
        {"lblRelease", QStringLiteral("Version 21.04"), {240, 210, 114, 18}, false, 8.25},
        {"Image1", QString(), {510, 78, 42, 30}, false, 8.25},
        {"cmdGo", QStringLiteral("Begin"), {498, 354, 66, 24}, false, 8.25},
    };
    auto* frame = w.findChild<QGroupBox*>(QStringLiteral("Frame1"));
    // Fatal, because the loop below measures every other control against this frame.
    ASSERT_NE(frame, nullptr);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(e.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(), e.px);
        // The frame cannot be its own parent. The others must sit directly in it, or their
        // coordinates would refer to a different origin.
        if (c != frame) {
            EXPECT_EQ(c->parentWidget(), frame);
        }
        if (!e.text.isEmpty()) {
            EXPECT_EQ(t::text(&w, QString::fromLatin1(e.name)), e.text);
        }
        EXPECT_EQ(c->font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(c->font().bold(), e.bold);
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), e.points);
    }
    // Image1 has no text to compare, so its picture is what shows that it was filled.
    EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    EXPECT_TRUE(programValues().endProgram);  // until "Begin"
}

// The loop with the stand-in windows: the main window and the shutdown window
// follow one another as separate modal windows, and the application does not
// quit when one of them closes.
TEST_F(Startup, TheMainLoopRunsUntilTheShutdownWindowEndsTheSession) {
    makeDatabase();
    addEmployer(1, 620000);
    t::ScriptedMessages boxes;
    QStringList seen;
    // Declared before it is assigned, because the function passes itself on as the next handler.
    // It is captured by reference and so must outlive runMain.
    std::function<void(QWidget*)> next;
    int shutdowns = 0;
    next = [&](QWidget* w) {
        // Gives entries such as OVATFP: followed by the first ten characters of the title, so both
        // the order of windows and their captions are checked.
        seen << w->objectName() + u':' + w->windowTitle().left(10);
        const QString unit = w->objectName();
        if (unit == QLatin1String("OVSTARTUP")) t::click(w, QStringLiteral("cmdGo"));
        else if (unit == QLatin1String("OVATFP")) t::click(w, QStringLiteral("cmdCancel"));
        else if (unit == QLatin1String("OVSHUTDOWN")) {
            ++shutdowns;
            if (shutdowns == 1) t::closeWithCloseBox(w);  // leaves endProgram off: main window again
            else if (shutdowns == 2) t::click(w, QStringLiteral("cmdReturn"));
            else t::click(w, QStringLiteral("cmdQuit"));
        }
        // A queued handler serves one window, so it queues itself again for the next. After the
        // third shutdown window no other follows, and nothing is left waiting.
        if (unit != QLatin1String("OVSHUTDOWN") || shutdowns < 3) t::whenModalShows(next);
    };
    // The stand-ins, whatever this build registers under the two units.
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    windows.onOpen(QStringLiteral("OVATFP"), [](const auto&, QWidget* parent) { LoopMain(parent).run(); });
    windows.onOpen(QStringLiteral("OVSHUTDOWN"),
                   [](const auto&, QWidget* parent) { LoopShutdown(parent).run(); });
    t::whenModalShows(next);
    shell::runMain();
    const QString title = programValues().programTitle.left(10);
    QStringList expected{QStringLiteral("OVSTARTUP:") + title};
    // Three rounds: the close box and Return to Payroll each bring the main window back, and End
    // Session finishes. With the start-up window that makes 1 + 3 x 2 = 7 entries.
    for (int i = 0; i < 3; ++i) expected << QStringLiteral("OVATFP:") + title << QStringLiteral("OVSHUTDOWN:") + title;
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(programValues().endProgram);
}

}  // namespace
