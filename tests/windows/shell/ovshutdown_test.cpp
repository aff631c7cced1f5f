/*
 * Checks the window shown when a session ends: its appearance, the removal of the temporary folder
 * on loading, and the ways out of it. End Session and Return tell the rest of the program what to
 * do through programValues().endProgram, while the backup button asks its questions and opens the
 * chosen window without closing this one. Questions are queued with their answers before the click
 * that raises them. The last test follows a restore through to a newly loaded main window.
 */
#include "windows/shell/ovshutdown.h"

#include "shell_fixture.h"
#include "ui/grid.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/windowhooks.h"
#include "windows/shell/ovatfp.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace ovaft;
using namespace ovaft::shell;
using namespace ovaft::shell::test;
namespace t = ovaft::ui::test;
namespace MsgResult = ui::MsgResult;
namespace MsgStyle = ui::MsgStyle;

namespace {

class ShutdownWindow : public WorkingFolder {
protected:
    std::unique_ptr<OvshutdownWindow> open() {
        auto w = std::make_unique<OvshutdownWindow>();
        w->load();
        return w;
    }
    // Queues the questions of one click on cmdBackup. Pass nullopt when the restore question must
    // not come, as after a Yes to the backup.
    void askedAndAnswered(int backupAnswer, std::optional<int> restoreAnswer) {
        const int style = MsgStyle::Question | MsgStyle::YesNo;
        boxes->expect("Do you want to backup your files now?", "OVAFT Backup/Restore", style, backupAnswer);
        if (restoreAnswer)
            boxes->expect("Do you want to restore your files from a previously saved backup file set?",
                          "OVAFT Backup/Restore", style, *restoreAnswer);
    }
};

}  // namespace

TEST_F(ShutdownWindow, OpensWithoutATemporaryFolderSilently) {
    // Loading removes the folder, so its absence has to be checked before open() to know that
    // there was nothing to remove.
    ASSERT_FALSE(QDir(temporaryFolderPath()).exists());
    auto w = open();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(w->windowTitle(), programValues().programTitle);
    EXPECT_EQ(t::text(w.get(), "lblRelease"), "Version 21.04");
    EXPECT_EQ(t::text(w.get(), "Label5"), "Save your files now! ");
    EXPECT_EQ(t::text(w.get(), "Frame1"), "Ovalis After the Fact Payroll for Tax Year 2021");
    // The colours of the reminder and of the backup band.
    EXPECT_EQ(w->control<QLabel>("Label5")->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(w->control<QLabel>("Label2")->palette().color(QPalette::Window), QColor(64, 128, 128));
    EXPECT_EQ(w->control<QPushButton>("cmdBackup")->palette().color(QPalette::Button), QColor(64, 128, 128));
    EXPECT_EQ(w->control<QPushButton>("cmdQuit")->geometry(), ui::pixelRect({1080, 6570, 1530, 360}));
}

TEST_F(ShutdownWindow, RemovesTheTemporaryFolderWithEverythingInIt) {
    QDir work(QDir::currentPath());
    // A file inside a nested folder makes sure that the removal goes all the way down, since a
    // plain rmdir fails on a folder with content.
    ASSERT_TRUE(work.mkpath("OVAFTTEMP/inner"));
    QFile f(work.filePath("OVAFTTEMP/inner/ER.bak"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    auto w = open();
    EXPECT_FALSE(QDir(temporaryFolderPath()).exists());
    // The database must survive the cleanup.
    EXPECT_TRUE(QFile::exists(databasePath()));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ShutdownWindow, EndSessionAndReturnSetEndProgram) {
    auto w = open();
    // Set to the opposite of the expected result, so that the click has to change it.
    programValues().endProgram = false;
    t::click(w.get(), "cmdQuit");
    EXPECT_TRUE(programValues().endProgram);
    EXPECT_TRUE(w->closeRequested());

    auto back = open();
    t::click(back.get(), "cmdReturn");
    // The flag is still true from the first half, so Return must actively clear it.
    EXPECT_FALSE(programValues().endProgram);
    EXPECT_TRUE(back->closeRequested());
}

TEST_F(ShutdownWindow, CloseBoxLeavesEndProgramAsItWas) {
    programValues().endProgram = false;
    OvshutdownWindow w;
    // Has to be arranged before run(), which does not return until the modal window is closed.
    t::whenModalShows([](QWidget* shown) { t::closeWithCloseBox(shown); });
    w.run();
    EXPECT_FALSE(programValues().endProgram);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShutdownWindow, BackupRestoreQuestions) {
    auto w = open();
    t::RecordingWindows windows;
    programValues().endProgram = false;

    askedAndAnswered(MsgResult::No, MsgResult::No);
    t::click(w.get(), "cmdBackup");
    // Two refusals open nothing, and the window stays for another choice.
    EXPECT_TRUE(windows.calls().empty());
    EXPECT_FALSE(w->closeRequested());
    EXPECT_FALSE(programValues().endProgram);

    askedAndAnswered(MsgResult::Yes, std::nullopt);
    t::click(w.get(), "cmdBackup");
    askedAndAnswered(MsgResult::No, MsgResult::Yes);
    t::click(w.get(), "cmdBackup");
    EXPECT_EQ(windows.units(), QStringList({"OVBACKUP", "OVRESTORE"}));
    EXPECT_FALSE(windows.calls().front().values.has_value());
    EXPECT_FALSE(w->closeRequested());
}

TEST_F(ShutdownWindow, ReturnAfterARestoreShowsTheRestoredEmployers) {
    addEmployer(1, QStringLiteral("BEFORE"));
    // A database as a restore would leave it.
    const QString restored = dir.filePath("restored.mdb");
    data::createDeliveredDatabase(restored);
    {
        // The block closes this database before the file is copied further down.
        data::Database r = data::Database::open(restored);
        // Marks the setup as done, so the main window loads below without its reminder.
        r.exec("UPDATE NextID SET cfgstatus = '1'");
        data::RowValues v(data::table("ER"));
        v.set("RNO", 7).set("N1", "RESTORED CO").set("TPYR", "R");
        r.insert(v);
    }
    auto w = open();
    t::RecordingWindows windows;
    windows.onOpen("OVRESTORE", [&](const t::RecordingWindows::Call&, QWidget*) {
        // QFile::copy does not overwrite an existing file, so the old database has to go first.
        ASSERT_TRUE(QFile::remove(databasePath()));
        ASSERT_TRUE(QFile::copy(restored, databasePath()));
    });
    askedAndAnswered(MsgResult::No, MsgResult::Yes);
    t::click(w.get(), "cmdBackup");
    t::click(w.get(), "cmdReturn");
    EXPECT_FALSE(programValues().endProgram);

    OvatfpWindow main;
    main.load();
    auto* grid = main.control<ui::Grid>("sfEmployer");
    // One row means that BEFORE went with the old file and that the new window read the restored
    // one.
    ASSERT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->field(0, "N1"), "RESTORED CO");
}
