// Start-up on a shared database chosen by URL: the same checks and the same
// windows as on the file, and the server's reason after the program's words.
#include "pgserver.h"

#include "core/programvalues.h"
#include "data/database.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"
#include "windows/shell/ovmain.h"
#include "windows/shell/startupcheck.h"

#include <gtest/gtest.h>

using namespace ovaft;
namespace t = ovaft::ui::test;
namespace MsgStyle = ui::MsgStyle;
using ovaft::testing::PgServer;

namespace {

// Each test gets a database of its own on the shared server and drops it afterwards. An empty url
// means creation failed; TearDown depends on that, because it runs even after a fatal failure in
// SetUp.
class ServerStartup : public ::testing::Test {
public:
    static void SetUpTestSuite() { shell::registerShellWindows(); }
    void SetUp() override {
        fillProgramValues(programValues());
        try {
            url = PgServer::shared().createDatabase();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        // The chosen location outlives the fixture, so it is cleared for the next test, before the
        // database it names is dropped.
        chooseDatabaseLocation({});
        if (!url.isEmpty()) PgServer::shared().dropDatabase(url);
    }
    QString url;
};

TEST_F(ServerStartup, ResetsTheRatesOnTheServerAndOpensTheMainWindow) {
    data::createDeliveredDatabase(url);
    {
        // The inner block closes this connection before start-up opens its own.
        data::Database db = data::Database::open(url);
        db.exec(QStringLiteral("INSERT INTO ER (RNO, N1, ER_SST_PCT) VALUES (?, ?, ?)"),
                {4, QStringLiteral("SHARED OFFICE"), 500000});
    }
    chooseDatabaseLocation(url);
    EXPECT_EQ(shell::databasePath(), url);

    t::ScriptedMessages boxes;
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    windows.onOpen(QStringLiteral("OVSHUTDOWN"), [](const auto&, QWidget*) { programValues().endProgram = true; });
    // Queued beforehand, because runMain does not return while the start-up window waits for a
    // click. The OVSHUTDOWN handler above then sets endProgram, which stops the loop after one
    // round.
    t::whenModalShows([&](QWidget* w) { t::click(w, QStringLiteral("cmdGo")); });
    shell::runMain();

    EXPECT_EQ(windows.units(),
              (QStringList{QStringLiteral("OVSTARTUP"), QStringLiteral("OVATFP"), QStringLiteral("OVSHUTDOWN")}));
    data::Database db = data::Database::open(url);
    // The rate went in as 500000, so 620000 here shows that start-up wrote to the server's
    // database.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ER_SST_PCT FROM ER WHERE RNO = 4")).toLongLong(), 620000);
}

TEST_F(ServerStartup, AnUnreachableDatabaseKeepsTheProgramsWordsAndAddsTheServersReason) {
    // The test creates no database of this name, so the refusal comes from the server and can name
    // it.
    chooseDatabaseLocation(PgServer::shared().url(QStringLiteral("nobody_made_this")));
    t::ScriptedMessages boxes;
    // Just the answer is scripted; the wording is examined afterwards, since the server's part of
    // it is not fixed.
    boxes->answer(MsgResult::Ok);
    t::RecordingWindows windows;
    windows.passThrough(QStringLiteral("OVSTARTUP"));
    shell::runMain();

    // Fatal on a mismatch, because front() needs a box to exist.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const auto& box = boxes.boxes().front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The startup program cannot access/open the database. ")))
        << box.text.toStdString();
    EXPECT_NE(box.text.indexOf(QStringLiteral("   The database server said: ")), -1) << box.text.toStdString();
    EXPECT_NE(box.text.indexOf(QStringLiteral("nobody_made_this")), -1) << box.text.toStdString();
    EXPECT_EQ(box.caption, QStringLiteral("OVAFT Payroll Initialization Failure "));
    EXPECT_EQ(box.style, MsgStyle::Stop | MsgStyle::Ok);
    EXPECT_TRUE(programValues().endProgram);
}

}  // namespace
