// The three wage-file dialogs driven as a user would, with scripted boxes and
// save dialogs, and the command line's files against the dialogs'.
#include "../statefixture.h"

#include "returns/common/starterprep.h"
#include "returns/state/printstate.h"
#include "returns/state/tx.h"
#include "returns/state/wagefile/icesadialog.h"
#include "returns/state/wagefile/wagefilecommand.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/scriptedmessages.h"
#include "ui/testsupport/windowhooks.h"

#include <QApplication>
#include <QTabWidget>

#include <fstream>
#include <iterator>

namespace ovaft::wagefile {
namespace {

using namespace ui::test;

// Runs the wage-file dialogs by clicking their controls, then compares the files they leave
// behind, byte for byte where the command line writes the same ones. A test prepares an employer
// in the database, turns it into dialog values, and queues the expected message boxes and
// save-dialog answers before the dialog opens, in the order they will appear. All files go to a
// temporary folder, and the date is fixed so that output can be repeated. A second fixture works
// from the other end: it clicks the buttons of the report windows and inspects the values handed
// to the dialogs. Reading in binary mode keeps CR and LF as written.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const QString kFileNotFound = QStringLiteral("File not found!");

class WageFileDialogTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        ASSERT_TRUE(work.isValid());
    }
    fs::path folder() const { return work.path().toStdString(); }
    fs::path file(const QString& name) const { return folder() / name.toStdString(); }

    // An employer of `state` with two employees paid in the second quarter.
    int employerIn(const QString& state) {
        // The amounts reappear in the expected bytes further down. JANE earns 6000.00 twice, so
        // her quarter is 12000.00 with 6.5 + 6.0 = 12.5 weeks; RICK has one payment. All dates lie
        // in the second quarter, the one that the helpers below report.
        const int rno = addEmployer("14000", "0.02457", state);
        const int a = addEmployee(rno, {QStringLiteral("DOE"), QStringLiteral("JANE"), QStringLiteral("Q"), QStringLiteral("111223333")});
        const int b = addEmployee(rno, {QStringLiteral("ROE"), QStringLiteral("RICK"), {}, QStringLiteral("222334444")});
        pay(a, QDate(2021, 4, 15), "6000.00", "6.5");
        pay(a, QDate(2021, 5, 14), "6000.00", "6.0");
        pay(b, QDate(2021, 5, 14), "1234.56", "4.0");
        return rno;
    }
    // Builds the values for Massachusetts or New Jersey from the same generic report; any state
    // other than NJ takes the Massachusetts path. The employer's name, address and tax ID come
    // from the received record and not from the database, so the tests can compare them with fixed
    // texts.
    WageFileDialogValues genericValues(int rno, const QString& state) {
        const GenericReportFor r{state::buildGenericReport(*db, rno, QStringLiteral("R"), state, QDate(2021, 6, 30),
                                                    state::ReportStyle::Form9413, values)};
        const ReceivedEmployer received{"741234567", "LONE STAR SUPPLY", state, "100 MAIN ST", "AUSTIN", "78701", "1234"};
        WageFileDialogValues v = state == QLatin1String("NJ") ? newJerseyValues(r.report, received, "06/30/21")
                                                             : massachusettsValues(r.report, received, "06/30/21");
        v.folder = work.path();
        return v;
    }
    WageFileDialogValues texas(int rno) {
        const auto employer = state::readStateEmployer(*db, rno);
        const state::StateDescription& d = state::texasDescription();
        const state::StateQuarter period{2, QDate(2021, 4, 1), QDate(2021, 6, 30)};
        const auto input = state::readStateInput(*db, rno, period::EmployeeSequence::Entry, d);
        const auto computation = state::computeQuarter(d, *employer, employer->tpyr, input, period, values);
        state::TexasC3 c3 = state::texasStart(*employer);
        // The computed figures go in first and the county answers are set afterwards. With
        // mostCounty at -1 no county is chosen, and the T record is later expected to carry a
        // blank county code.
        applyTexasComputation(c3, computation, *employer);
        c3.mostCounty = -1;
        c3.outsideCounty = "0";
        WageFileDialogValues v = texasValues(*employer, c3, computation, 2, values);
        v.folder = work.path();
        // The dialog needs the database to look up the paid preparer when the saved transmitter
        // has no name. One test points this at a missing file to see that lookup fail.
        v.databasePath = path;
        return v;
    }
    // Runs the command for quarter 2 with the same date as the today member, because the
    // transmitter record contains the date and a difference would spoil the byte comparison. The
    // error text is kept in cliError, so a failed assertion can show it.
    int runCli(const QString& state, int rno, const QString& out, const QString& authorization = {}) {
        QString o, e;
        QTextStream os(&o), es(&e);
        WageFileCommandArgs a{path, state, rno, 2, out, authorization, QDate(2022, 1, 5)};
        const int rc = runWageFileCommand(a, values, os, es);
        es.flush();
        cliError = e;
        return rc;
    }
    // Opens the dialog of `v` and runs `drive` inside it.
    template <typename Dialog>
    void open(WageFileDialogValues& v, std::function<void(QWidget*)> drive) {
        Dialog dialog(&v);
        whenModalShows(std::move(drive));
        dialog.run();
    }
    struct GenericReportFor {
        state::GenericReport report;
    };

    QTemporaryDir work;
    QString cliError;
    ScriptedMessages boxes;
    ScriptedFileDialogs saves;
    FixedToday today{QDate(2022, 1, 5)};
};

// The first two boxes belong to the transmitter file and the employer side file, neither of which
// exists yet. The completion message follows once the quarterly file is written, and the last
// message comes after the copy.
TEST_F(WageFileDialogTest, MassachusettsFirstRunWithTheCopyMatchesTheCommandLine) {
    const int rno = employerIn(QStringLiteral("MA"));
    WageFileDialogValues v = genericValues(rno, QStringLiteral("MA"));
    // The copy goes to a subfolder, so it cannot be taken for the quarterly file itself.
    fs::create_directory(folder() / "out");
    const QString copy = QString::fromStdString((folder() / "out" / "QTRWAGE.TXT").string());
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(completionMessage(Variant::MA, 2), QString(), MsgStyle::Ok);
    boxes->expect("WR-1 QTRWAGE Magnetic Media file creation process is complete.", QString(), MsgStyle::Ok);
    saves.answer(copy);
    open<IcesaDialog>(v, [](QWidget* w) {
        EXPECT_TRUE(isVisible(w, "MAUserFrame"));
        EXPECT_FALSE(isVisible(w, "MAErFrame"));
        EXPECT_EQ(text(w, "ioTName"), QString()) << "Massachusetts starts the transmitter blank";
        click(w, "cmdMAEftUpdate");
        EXPECT_TRUE(isVisible(w, "MAErFrame"));
        EXPECT_EQ(text(w, "ioEName"), "LONE STAR SUPPLY");
        EXPECT_EQ(text(w, "ioEEIN"), "741234567");
        click(w, "CmdMAUPdateEFT");
    });
    ASSERT_EQ(saves.requests().size(), 1u);
    const ui::FileDialogRequest& r = saves.requests()[0];
    EXPECT_EQ(r.title, "Select folder for saving Q2QTRWAGE.Txt File as QTRWAGE.TXT");
    EXPECT_EQ(r.filter, "txt|*.txt");
    EXPECT_EQ(r.proposedName, "QTRWAGE.txt");
    EXPECT_EQ(r.startFolder, work.path());
    const std::string quarterly = bytesOf(file("Q2QTRWAGE.txt"));
    EXPECT_EQ(bytesOf(copy.toStdString()), quarterly);
    // The record ends here with JANE's wages in cents over 14 columns: 12000.00 is 00000001200000.
    EXPECT_NE(quarterly.find("S111223333DOE                 JANE        Q25062100000001200000"), std::string::npos);

    // A fresh folder keeps the command from finding the dialog's files and merging into them. All
    // three files must agree: the quarterly file and both side files.
    QTemporaryDir cliDir;
    ASSERT_EQ(runCli("MA", rno, cliDir.path()), 0) << cliError.toStdString();
    for (const char* name : {"Q2QTRWAGE.txt", "MAUSERID.txt", "MA741234567.txt"})
        EXPECT_EQ(bytesOf(fs::path(cliDir.path().toStdString()) / name), bytesOf(file(name))) << name;
}

TEST_F(WageFileDialogTest, MassachusettsCancelWritesNothingAndTheCopyOntoItselfIsRefused) {
    WageFileDialogValues v = genericValues(employerIn(QStringLiteral("MA")), QStringLiteral("MA"));
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    open<IcesaDialog>(v, [](QWidget* w) { click(w, "cmdTCancel"); });
    // Cancelling on the first page leaves no side file either, which is why the second run below
    // meets both missing-file boxes again.
    EXPECT_TRUE(fs::is_empty(folder()));

    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(completionMessage(Variant::MA, 2), QString(), MsgStyle::Ok);
    boxes->expect("Choose another name: this is the quarterly file itself.", QString(), MsgStyle::Ok);
    // The chosen copy target is the quarterly file's own path. The refusal comes after the
    // completion message, so the quarterly file has been written by then.
    saves.answer(QString::fromStdString(file("Q2QTRWAGE.txt").string()));
    open<IcesaDialog>(v, [](QWidget* w) {
        click(w, "cmdMAEftUpdate");
        click(w, "CmdMAUPdateEFT");
    });
    // One box from the cancelled run and four from the second: two missing files, the completion
    // message and the refusal.
    EXPECT_EQ(boxes.boxes().size(), 5u) << "no final message after the refusal";
}

TEST_F(WageFileDialogTest, AFailedWriteOrOpenStopsTheDialogWithoutItsLaterMessages) {
    WageFileDialogValues v = genericValues(employerIn(QStringLiteral("MA")), QStringLiteral("MA"));
    // A folder where the quarterly file belongs: it can be neither read nor replaced.
    fs::create_directory(file("Q2QTRWAGE.txt"));
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect("WRITE ERROR!", QString(), MsgStyle::Ok);
    open<IcesaDialog>(v, [](QWidget* w) {
        click(w, "cmdMAEftUpdate");
        click(w, "CmdMAUPdateEFT");
    });
    EXPECT_EQ(boxes.boxes().size(), 3u) << "neither the completion nor the final message";
    EXPECT_TRUE(fs::is_directory(file("Q2QTRWAGE.txt")));

    // The first run saved the transmitter before its quarterly write failed, so that file has to
    // go before a folder can take its name. A folder there makes the opening read fail, as opposed
    // to a missing file, which only brings a message.
    fs::remove(file("MAUSERID.txt"));
    fs::create_directory(file("MAUSERID.txt"));
    boxes->expect("initial Open failed!", QString(), MsgStyle::Ok);
    // No driver is registered, since the dialog asks to close while it is starting and there is
    // nothing to click.
    IcesaDialog dialog(&v);
    dialog.run();
    EXPECT_TRUE(dialog.closeRequested());
}

TEST_F(WageFileDialogTest, CommandLineRefusesTexasOverAMassachusettsFile) {
    const int ma = employerIn(QStringLiteral("MA"));
    ASSERT_EQ(runCli("MA", ma, work.path()), 0) << cliError.toStdString();
    const std::string maFile = bytesOf(file("Q2QTRWAGE.txt"));
    const int tx = addEmployer("9000", "0.027", QStringLiteral("TX"));
    // Gives the Texas employer a tax ID that differs from the 741234567 of the Massachusetts one,
    // so the two are separate employers when the quarterly file is merged.
    db->exec(QStringLiteral("UPDATE ER SET TID = '555666777' WHERE RNO = ?;"), {tx});
    EXPECT_EQ(runCli("TX", tx, work.path()), 1);
    EXPECT_TRUE(cliError.startsWith("ovaft-cli: The file Q2QTRWAGE.txt was not written: record 3, positions")) << cliError.toStdString();
    // The refusal must come before the existing file is replaced: its bytes are the same as before
    // the failed run.
    EXPECT_EQ(bytesOf(file("Q2QTRWAGE.txt")), maFile);
}

TEST_F(WageFileDialogTest, TexasTransmitterWithoutANameTakesThePaidPreparer) {
    WageFileDialogValues v = texas(employerIn(QStringLiteral("TX")));
    // A transmitter record of the right length with everything after the year blank: 5 characters
    // and 270 blanks make 275. The file exists, so just the employer side file brings a
    // missing-file box, but the blank name triggers the preparer lookup.
    std::ofstream(file("TXUSERID.txt"), std::ios::binary) << "A2021" << std::string(270, ' ') << "\r\n";
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);  // the employer side file
    open<IcesaDialog>(v, [](QWidget* w) {
        // The firm name fills two fields of different width, 50 characters for the name and 30 for
        // the contact, so a long name is cut differently in each.
        EXPECT_EQ(text(w, "ioTName"), returns::defaultStarterPrep().preparerFirmName.left(50));
        EXPECT_EQ(text(w, "ioTContact"), returns::defaultStarterPrep().preparerFirmName.left(30));
        click(w, "cmdTXMITRUpdate");
        click(w, "cmdECancel");
    });
    EXPECT_TRUE(returns::readPrepId(*db).has_value()) << "the starter row was inserted";
    EXPECT_EQ(transmitterFromRecord(readSide(file("TXUSERID.txt"), kIcesaLength).record).name,
              returns::defaultStarterPrep().preparerFirmName.left(50));

    // Without a database to take the preparer from, the window closes.
    v.databasePath = QString::fromStdString((folder() / "none" / "x.mdb").string());
    // The first half saved a name into this file. It is blanked again, because with a name present
    // the dialog would have no need for the preparer, and the missing database would go unnoticed.
    std::ofstream(file("TXUSERID.txt"), std::ios::binary) << "A2021" << std::string(270, ' ') << "\r\n";
    boxes->expect(" Database table missing for Preparer ID", "Texas C3 Magnetic Media", MsgStyle::Warning);
    IcesaDialog dialog(&v);
    dialog.run();
    EXPECT_TRUE(dialog.closeRequested());
}

// Cancel on the transmitter page does not end the Texas dialog as it does the Massachusetts one;
// it goes on to the employer page. No transmitter file is saved, yet the quarterly file still
// needs its A and B records, which are then made from the values on display.
TEST_F(WageFileDialogTest, TexasTransmitterCancelStillGivesTheQuarterlyFileItsARecord) {
    const int rno = employerIn(QStringLiteral("TX"));
    WageFileDialogValues v = texas(rno);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(completionMessage(Variant::TX, 2), QString(), MsgStyle::Ok);
    boxes->expect("Texas C3 QTRWAGE Magnetic Media file creation process is complete.", QString(), MsgStyle::Ok);
    // An empty answer stands for a cancelled save dialog. The final message is still expected,
    // since the quarterly file itself has been written.
    saves.answer(std::nullopt);
    open<IcesaDialog>(v, [](QWidget* w) {
        EXPECT_EQ(text(w, "ioTName"), "LONE STAR SUPPLY") << "Texas starts from the employer";
        click(w, "cmdTCancel");
        EXPECT_TRUE(isVisible(w, "TXErFrame"));
        click(w, "cmdTXUpdateEft");
    });
    EXPECT_FALSE(fs::exists(file("TXUSERID.txt")));
    const auto recs = readRecords(file("Q2QTRWAGE.txt"), kIcesaLength);
    ASSERT_FALSE(recs.empty());
    // The offsets of substr are 0-based, so 23 here is column 24 of the record and 146 below is
    // column 147.
    EXPECT_EQ(recs[0].substr(23, 16), "LONE STAR SUPPLY");
    EXPECT_EQ(recs[1].substr(146, 16), "LONE STAR SUPPLY") << "the B record from the same transmitter";
    ASSERT_EQ(saves.requests().size(), 1u);
    EXPECT_EQ(saves.requests()[0].filter, "ICE|*.ICE|ice|*.ice|txt|*.txt|TXT|*.TXT|");
    EXPECT_EQ(saves.requests()[0].proposedName, "TWCWAGES");
    EXPECT_EQ(saves.requests()[0].startFolder, work.path()) << "a start folder that is not there falls back";
}

TEST_F(WageFileDialogTest, TexasDialogAndCommandLineWriteTheSameFiles) {
    const int rno = employerIn(QStringLiteral("TX"));
    WageFileDialogValues v = texas(rno);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect(completionMessage(Variant::TX, 2), QString(), MsgStyle::Ok);
    boxes->expect(finalMessage(Variant::TX), QString(), MsgStyle::Ok);
    saves.answer(std::nullopt);
    open<IcesaDialog>(v, [](QWidget* w) {
        // This time the transmitter page is accepted, so TXUSERID.txt exists and can be compared
        // with the one from the command line.
        click(w, "cmdTXMITRUpdate");
        click(w, "cmdTXUpdateEft");
    });
    QTemporaryDir cliDir;
    ASSERT_EQ(runCli("TX", rno, cliDir.path()), 0) << cliError.toStdString();
    for (const char* name : {"Q2QTRWAGE.txt", "TXUSERID.txt", "TX741234567.txt"})
        EXPECT_EQ(bytesOf(fs::path(cliDir.path().toStdString()) / name), bytesOf(file(name))) << name;
    const auto recs = readRecords(file("Q2QTRWAGE.txt"), kIcesaLength);
    // A, B, E, two S records, T and F make seven, which puts the T record at index 5.
    ASSERT_EQ(recs.size(), 7u);
    EXPECT_EQ(recs[5].substr(81, 6), ".02457");
    EXPECT_EQ(recs[5].substr(247, 3), "   ") << "no county: a blank code";
}

TEST_F(WageFileDialogTest, TexasAsksAboutOtherEmployersAndKeepsThemOnNo) {
    const int rno = employerIn(QStringLiteral("TX"));
    WageFileDialogValues v = texas(rno);
    // Another employer's group already in the quarter's file.
    IcesaEmployer other = v.employer;
    other.taxId = "999999999";
    ASSERT_TRUE(writeEmployerSide(folder(), other).ok());
    const std::string a = buildTransmitter(Variant::TX, v.transmitterDefaults, "2021", QDate(2022, 1, 5));
    ASSERT_TRUE(writeQuarterlyFile(folder(), Variant::TX, 2, a, true, "999999999").ok());

    const QString question =
        "A QTRWAGE.txt file for Q2 exists and it contains wage information for 01 other employer(s). This step will add "
        "this employer's information to this existing file.   If you want to, you can ERASE the current content of the "
        "file, making this employer the first (and only) employer in that file.  Do you want to ERASE and EMPTY the "
        "Q2QTRWAGE.txt file now?  If you reply 'yes' the file will be cleared and the current employer will be used to "
        "initialize the file. If you reply 'No' the current employer will be added to the exis.iting file.";
    // The order matters: No keeps the other employer in the file, so the question can be asked
    // again for Yes. In the second round the file also holds this employer's own group, but the
    // text still says 01, because that group is not counted among the others.
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
        // The first round writes the employer side file, so the second finds it. The transmitter
        // page is cancelled in both, so its missing-file box comes each time.
        if (answer == MsgResult::No) boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);  // no side file yet
        boxes->expect(question, QString(), MsgStyle::YesNo + MsgStyle::Question, answer);
        boxes->expect(completionMessage(Variant::TX, 2), QString(), MsgStyle::Ok);
        boxes->expect(finalMessage(Variant::TX), QString(), MsgStyle::Ok);
        saves.answer(std::nullopt);
        open<IcesaDialog>(v, [](QWidget* w) {
            click(w, "cmdTCancel");
            click(w, "cmdTXUpdateEft");
        });
        const auto recs = readRecords(file("Q2QTRWAGE.txt"), kIcesaLength);
        // Columns 12 to 21 of the final record count the employers in the file: two after No, one
        // after Yes has emptied it.
        EXPECT_EQ(recs.back().substr(11, 10), answer == MsgResult::No ? "0000000002" : "0000000001");
    }
}

// Three runs over the same values: cancel, refuse the WR30 file, then create it. The side file
// saved in the second run lets the third start without a missing-file box.
TEST_F(WageFileDialogTest, NewJerseyNeedsItsAuthorizationThenAsksBeforeTheWr30File) {
    const int rno = employerIn(QStringLiteral("NJ"));
    WageFileDialogValues v = genericValues(rno, QStringLiteral("NJ"));
    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    open<NjDialog>(v, [](QWidget* w) { click(w, "cmdNJCancel"); });
    EXPECT_TRUE(fs::is_empty(folder()));

    boxes->expect(kFileNotFound, QString(), MsgStyle::Ok);
    boxes->expect("Authorization Number is required.", QString(), MsgStyle::Ok);
    boxes->expect("Create/replace external media txt file?", "Create magnetic media/txt file",
                  MsgStyle::YesNo + MsgStyle::Question, MsgResult::No);
    open<NjDialog>(v, [](QWidget* w) {
        EXPECT_EQ(text(w, "ioDANJID"), "741234567000");
        EXPECT_EQ(text(w, "ioDAZip"), "787011234");
        // An all-zero number is refused with a message and leaves the dialog open, so the driver
        // can correct it and click again.
        setText(w, "ioDAAuthId", "0000");
        click(w, "CmdNJUpdateEFT");
        setText(w, "ioDAAuthId", "0421");
        click(w, "CmdNJUpdateEFT");
    });
    // Answering No still keeps the side file; just the WR30 file is held back.
    EXPECT_TRUE(fs::exists(file("A741234567.txt")));
    EXPECT_FALSE(fs::exists(file("MR0421.TXT")));

    boxes->expect("Create/replace external media txt file?", "Create magnetic media/txt file",
                  MsgStyle::YesNo + MsgStyle::Question, MsgResult::Yes);
    boxes->expect(njCompletionMessage("0421"), QString(), MsgStyle::Ok);
    boxes->expect("WR30 Magnetic Media file creation process is complete.", QString(), MsgStyle::Ok);
    const QString copy = QString::fromStdString((folder() / "wr30.txt").string());
    saves.answer(copy);
    open<NjDialog>(v, [](QWidget* w) {
        EXPECT_EQ(text(w, "ioDAAuthId"), "0421") << "the side file fills the frame";
        click(w, "CmdNJUpdateEFT");
    });
    ASSERT_EQ(saves.requests().size(), 1u);
    EXPECT_EQ(saves.requests()[0].title, "Copy and Save Magnetic Media Txt File ");
    EXPECT_EQ(saves.requests()[0].proposedName, "MR0421.txt");
    const std::string wr30 = bytesOf(file("MR0421.TXT"));
    EXPECT_EQ(bytesOf(copy.toStdString()), wr30);
    EXPECT_EQ(wr30.substr(120, 8), "21000002") << "quarter, year digit, then the zero-filled count";
    // The whole 160-column employee record is spelled out: B and the SSN take 10 columns, the name
    // 30, dollars 10, cents 2, weeks 2, and 106 blanks fill the rest.
    EXPECT_NE(wr30.find("B111223333" + std::string("DOE JANE Q") + std::string(20, ' ') + "0000012000" "00" "12" + std::string(106, ' ') + "\r\n"), std::string::npos)
        << "12.5 weeks are written as 12 whole weeks";

    QTemporaryDir cliDir;
    // The authorization number is passed as an argument, because the fresh folder has no side file
    // to supply it.
    ASSERT_EQ(runCli("NJ", rno, cliDir.path(), "0421"), 0) << cliError.toStdString();
    EXPECT_EQ(bytesOf(fs::path(cliDir.path().toStdString()) / "MR0421.TXT"), wr30);
    // An output folder that does not exist must make the command fail with 1.
    EXPECT_EQ(runCli("NJ", rno, work.path() + "/missing"), 1);
}

}  // namespace
}  // namespace ovaft::wagefile

namespace ovaft::wagefile {
namespace {

using namespace ui::test;

// The buttons of the report windows open the dialogs over their own rows.
class WageFileButtonTest : public ovaft::testing::StateDbTest {
protected:
    void SetUp() override {
        StateDbTest::SetUp();
        fillProgramValues(programValues());
        // The current directory belongs to the whole process, so it is remembered before the
        // change and put back in TearDown; otherwise later tests would run from this test's
        // folder.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QString previous;
    ScriptedMessages boxes;  // any box fails the test
};

TEST_F(WageFileButtonTest, GenericAndTexasWindowsHandTheirRowsToTheDialogs) {
    RecordingWindows windows;
    std::vector<WageFileDialogValues> opened;
    // The values are copied at the moment of opening, because the pointer refers to data of the
    // calling window, which may be gone when the checks run.
    for (const char* unit : {"MAEFT", "NJEFT", "TXEFT"})
        windows.onOpen(unit, [&](const RecordingWindows::Call& c, QWidget*) { opened.push_back(*c.valuesAs<WageFileDialogValues>()); });
    const int rno = addEmployer("14000", "0.02457", "TX");
    const int a = addEmployee(rno, {QStringLiteral("DOE"), QStringLiteral("JANE"), QStringLiteral("Q"), QStringLiteral("111223333")});
    pay(a, QDate(2021, 5, 14), "6000.00", "6.0");

    // The employer is stored as a Texas one; the state comes from the values given to the window.
    // One employee and one payment therefore serve all three dialogs.
    for (const char* st : {"MA", "NJ"}) {
        state::GenericReportValues v;
        v.employerKey = zeroPad(rno, 4);
        v.employerName = QStringLiteral("LONE STAR SUPPLY");
        v.employerType = QStringLiteral("R");
        v.tid = QStringLiteral("741234567");
        v.taxingState = QString::fromLatin1(st);
        v.street = QStringLiteral("100 MAIN ST");
        v.city = QStringLiteral("AUSTIN");
        v.zip = QStringLiteral("78701");
        v.zip4 = QStringLiteral("1234");
        v.reportDate = QStringLiteral("06/30/21");
        v.reportStyle = QStringLiteral("13");
        state::PrintStateWindow w(&v);
        w.load();
        w.show();
        click(&w, QString::fromLatin1(st) == QLatin1String("MA") ? "CmdMAEftAdd" : "CmdNJEFTAdd");
    }
    employers::EmployerReportValues six;
    six.employerKey = zeroPad(rno, 4);
    six.employerName = QStringLiteral("LONE STAR SUPPLY");
    six.employerType = QStringLiteral("R");
    six.tid = QStringLiteral("741234567");
    six.taxingState = QStringLiteral("TX");
    six.employeeCount = QStringLiteral("0001");
    state::TxWindow tx(&six);
    tx.load();
    tx.show();
    // The payment is dated in May, so the second quarter has to be chosen for the employee to
    // appear as a row. The tab index is 0-based, so 3 is the fourth tab.
    click(&tx, "btnQ2");
    click(&tx, "cmdReset");
    controlAs<QTabWidget>(&tx, "TXTabs")->setCurrentIndex(3);
    click(&tx, "cmdTXEftAdd");

    EXPECT_EQ(windows.units(), (QStringList{"MAEFT", "NJEFT", "TXEFT"}));
    // Stops the test when a dialog did not open, since the lines below index all three entries.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].kind, WageFileKind::MA);
    ASSERT_EQ(opened[0].employer.rows.size(), 1u);
    EXPECT_EQ(opened[0].employer.rows[0].wages, Money::fromDollars(6000));
    EXPECT_EQ(opened[0].employer.quarter, 2);
    EXPECT_EQ(opened[0].employer.reportDate, "06/30/21");
    EXPECT_EQ(opened[1].nj.rows.size(), 1u);
    EXPECT_EQ(opened[1].njDefaults.njId, "741234567000");
    EXPECT_EQ(opened[2].employer.variant, Variant::TX);
    ASSERT_EQ(opened[2].employer.rows.size(), 1u);
    EXPECT_EQ(opened[2].employer.rateText, ".02457");
    EXPECT_EQ(opened[2].employer.quarter, 2);
    EXPECT_FALSE(opened[2].databasePath.isEmpty());
}

}  // namespace
}  // namespace ovaft::wagefile

namespace ovaft::wagefile {
namespace {

using namespace ui::test;

TEST_F(WageFileDialogTest, Screenshots) {
    const QString shots = qEnvironmentVariable("OVAFT_SHOT_DIR");
    // Without the folder variable there is nowhere to save, so ordinary test runs skip this.
    if (shots.isEmpty()) GTEST_SKIP() << "OVAFT_SHOT_DIR not set";
    // The number of boxes differs between the dialogs, so ten OK answers are queued and the ones
    // left over are not counted as failures.
    boxes.allowUnusedAnswers();
    for (int i = 0; i < 10; ++i) boxes->answer(MsgResult::Ok);
    const auto shoot = [&](QWidget* w, const char* name) {
        w->move(0, 0);
        // Several rounds of event processing let pending layout and paint events finish before the
        // window is grabbed; one event may post further ones.
        for (int k = 0; k < 10; ++k) QApplication::processEvents();
        w->grab().save(QDir(shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    WageFileDialogValues ma = genericValues(employerIn(QStringLiteral("MA")), QStringLiteral("MA"));
    // Massachusetts reaches its employer page by accepting the transmitter, so the blank fields
    // are filled in first. Texas below gets there through cancel. Each driver ends with a click
    // that closes the dialog, or open would not return.
    open<IcesaDialog>(ma, [&](QWidget* w) {
        setText(w, "ioTEIN", "123456789");
        setText(w, "ioTName", "BOOKS & CO");
        shoot(w, "maeft-transmitter");
        click(w, "cmdMAEftUpdate");
        shoot(w, "maeft-employer");
        click(w, "cmdECancel");
    });
    WageFileDialogValues tx = texas(employerIn(QStringLiteral("TX")));
    open<IcesaDialog>(tx, [&](QWidget* w) {
        shoot(w, "txeft-transmitter");
        click(w, "cmdTCancel");
        shoot(w, "txeft-employer");
        click(w, "cmdECancel");
    });
    WageFileDialogValues nj = genericValues(employerIn(QStringLiteral("NJ")), QStringLiteral("NJ"));
    open<NjDialog>(nj, [&](QWidget* w) {
        shoot(w, "njeft");
        click(w, "cmdNJCancel");
    });
}

}  // namespace
}  // namespace ovaft::wagefile
