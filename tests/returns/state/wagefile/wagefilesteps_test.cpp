// The dialog steps over a working folder: the quarterly file employer by
// employer, the side files, refusals and failed writes that leave the old
// file as it was, and the golden files of each road.
#include "returns/state/wagefile/wagefilesteps.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ovaft::wagefile {
namespace {

// Binary mode keeps line ends as they are on disk, so comparisons cover them too. A file that
// cannot be opened reads as an empty string, so a missing golden file fails against any output
// that has bytes in it.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares with the golden file; OVAFT_UPDATE_GOLDEN=1 rewrites it.
void expectGolden(const fs::path& file, const QString& goldenName) {
    const std::string golden = goldenName.toStdString();
    const fs::path path = fs::path(OVAFT_GOLDEN_DIR) / golden;
    const std::string actual = bytesOf(file);
    // The variable counts as soon as it exists, whatever its value, so setting it to 0 rewrites as
    // well. The rewrite comes before the comparison below, which then reads the fresh golden file.
    if (std::getenv("OVAFT_UPDATE_GOLDEN")) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before bytesOf opens the same path again.
        std::ofstream(path, std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, bytesOf(path)) << golden;
}

// Builds a complete employer whose state, city and zip follow the variant, so tests need to vary
// just the tax ID, quarter and rows. Golden files depend on these constants: a change here changes
// their bytes.
IcesaEmployer employer(Variant v, const QString& taxId, int quarter, std::vector<IcesaEmployee> rows) {
    IcesaEmployer e;
    e.variant = v;
    e.taxId = taxId;
    e.quarter = quarter;
    e.year = quarter == 5 ? "2022" : "2021";
    // The month is the quarter times three, padded to two digits: quarter 3 gives 09/30/21.
    // Quarter 5 is March of the next year, so its date and year are set apart.
    e.reportDate = quarter == 5 ? "03/31/22" : QStringLiteral("%1/30/21").arg(quarter * 3, 2, 10, QChar('0'));
    e.account = "99000001";
    e.taxArea = "A1";
    e.rateText = ".02700";
    e.month1 = 2;
    e.month2 = 2;
    e.month3 = static_cast<long long>(rows.size());
    e.frame = {taxId, "Employer " + taxId, "1 Main St", v == Variant::MA ? "Boston" : "Austin", variantCode(v),
               v == Variant::MA ? "02110" : "78701", "4321"};
    e.rows = std::move(rows);
    return e;
}

// The two rows differ on purpose: an SSN with dashes and one without, a middle initial and none, a
// last name outside ASCII, and one employee whose two amounts differ (9500.00 and 7000.00).
const std::vector<IcesaEmployee> kTwo = {{"111-22-3333", "Doe", "Jane", "Q", Money::fromCents(1234), Money::fromCents(1234)},
                                         {"222334444", QString::fromUtf8("Núñez"), "Alejandro Maximo", "",
                                          Money::fromCents(950000), Money::fromCents(700000)}};
const std::vector<IcesaEmployee> kOne = {{"333445555", "Roe", "Rick", "T", Money::fromCents(400000), Money::fromCents(400000)}};

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder and quarterly files of the same name cannot meet across tests.
class WageFileSteps : public ::testing::Test {
protected:
    fs::path folder() const { return dir.path().toStdString(); }
    fs::path file(const QString& name) const { return folder() / name.toStdString(); }

    // The create button with the merge question answered `yes` when it is asked.
    void runEmployer(const IcesaEmployer& e, bool yes, const std::string& transmitter) {
        ASSERT_TRUE(writeEmployerSide(folder(), e).ok());
        // The side file is written first and the survey follows. When the survey finds no other
        // employer, the flag passed on is true whatever `yes` says; `yes` decides just when others
        // exist. A failed ASSERT here leaves this helper but not the calling test.
        const Survey s = surveyFolder(folder(), e.quarter, e.taxId);
        const StepResult q = writeQuarterlyFile(folder(), e.variant, e.quarter, transmitter, s.others() == 0 || yes, e.taxId);
        ASSERT_TRUE(q.ok()) << q.message.toStdString();
    }
    // Writes the transmitter file and hands back its record, which writeQuarterlyFile takes as
    // text. It returns a value, so it must use EXPECT: ASSERT compiles only in functions returning
    // void.
    std::string transmitter(Variant v) {
        const StepResult a = writeTransmitter(folder(), v, {"12-3456789", "Books & Co", "9 Elm St", "Salem", variantCode(v),
                                                            "01970", "", "Pat Lee, owner", "(978) 555-0100", ""},
                                              "2021", QDate(2022, 1, 5));
        EXPECT_TRUE(a.ok()) << a.message.toStdString();
        return a.record;
    }

    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(WageFileSteps, FirstRunThenASecondEmployerThenTheFirstAgain) {
    for (Variant v : {Variant::MA, Variant::TX}) {
        const QString code = variantCode(v).toLower();
        const std::string a = transmitter(v);
        runEmployer(employer(v, "111111111", 1, kTwo), false, a);
        expectGolden(file("Q1QTRWAGE.txt"), code + "_first_run.txt");
        expectGolden(file(transmitterFileName(v)), code + "_transmitter.txt");
        expectGolden(file(sideFileName(v, "111111111")), code + "_side.txt");

        // The tax ID passed in is left out of the count, so the survey for the second employer
        // sees just the first one.
        EXPECT_EQ(surveyFolder(folder(), 1, "222222222").others(), 1);
        runEmployer(employer(v, "222222222", 1, kOne), false, a);
        expectGolden(file("Q1QTRWAGE.txt"), code + "_second_employer_no.txt");

        // The first again, now with one employee: its old group goes, F counts it once.
        EXPECT_EQ(surveyFolder(folder(), 1, "111111111").others(), 1);
        runEmployer(employer(v, "111111111", 1, {kTwo[0]}), false, a);
        const auto recs = readRecords(file("Q1QTRWAGE.txt"), kIcesaLength);
        // The first character of a record is its kind. Both variants hold two E-S-T groups between
        // the opening records and F; TX has a B after the A.
        std::string kinds;
        for (const auto& r : recs) kinds += r[0];
        EXPECT_EQ(kinds, v == Variant::MA ? "AESTESTF" : "ABESTESTF");
        // Two ten-digit counts follow the F, and both are 2, for the two S and the two E records.
        // Had the first employer's old group stayed, there would be four S and three E records.
        EXPECT_EQ(recs.back().substr(1, 20), "0000000002" "0000000002");
        expectGolden(file("Q1QTRWAGE.txt"), code + "_same_employer_no.txt");

        // Here the flag is true while other employers are in the file, unlike the runs above that
        // answered `false` with others present.
        runEmployer(employer(v, "333333333", 1, kOne), true, a);
        expectGolden(file("Q1QTRWAGE.txt"), code + "_yes_with_others.txt");
        // Both variants use the same quarterly file name. Left in place, the MA file would make
        // its employers count as others in the TX round, and the first run would no longer be a
        // first run.
        fs::remove(file("Q1QTRWAGE.txt"));
    }
}

TEST_F(WageFileSteps, TheFifthQuarterCarriesNextYearAndMarch) {
    runEmployer(employer(Variant::TX, "111111111", 5, kOne), false, transmitter(Variant::TX));
    const auto recs = readRecords(file("Q5QTRWAGE.txt"), kIcesaLength);
    // One employee gives six TX records: A, B, E, S, T and F. So index 2 is the E record and index
    // 3 the S record, and the offsets below count from 0 with the kind at 0.
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs[2].substr(1, 4), "2022");
    EXPECT_EQ(recs[2].substr(187, 2), "03");
    EXPECT_EQ(recs[3].substr(214, 6), "032022");
    expectGolden(file("Q5QTRWAGE.txt"), "tx_fifth_quarter.txt");
    // The TX file of this quarter is still there, but its one employer has the same tax ID. The
    // survey finds no others, runEmployer passes true, and the MA file takes its place.
    runEmployer(employer(Variant::MA, "111111111", 5, kOne), false, transmitter(Variant::MA));
    expectGolden(file("Q5QTRWAGE.txt"), "ma_fifth_quarter.txt");
}

TEST_F(WageFileSteps, TexasOverAMassachusettsFileOfTheQuarter) {
    runEmployer(employer(Variant::MA, "111111111", 2, kTwo), false, transmitter(Variant::MA));
    const std::string maFile = bytesOf(file("Q2QTRWAGE.txt"));
    const IcesaEmployer tx = employer(Variant::TX, "222222222", 2, kOne);
    ASSERT_TRUE(writeEmployerSide(folder(), tx).ok());
    EXPECT_EQ(surveyFolder(folder(), 2, tx.taxId).others(), 1) << "the MA employer counts as another employer";

    const StepResult no = writeQuarterlyFile(folder(), Variant::TX, 2, transmitter(Variant::TX), false, tx.taxId);
    // Compares just the first 58 characters, up to the word "position". In a TX file A and B come
    // first, so record 3 is the first one after them.
    EXPECT_EQ(no.message.left(58), "The file Q2QTRWAGE.txt was not written: record 3, position");
    EXPECT_EQ(bytesOf(file("Q2QTRWAGE.txt")), maFile) << "the MA file stays as it was";
    EXPECT_FALSE(fs::exists(file(".Q2QTRWAGE.txt.part")));

    const StepResult yes = writeQuarterlyFile(folder(), Variant::TX, 2, transmitter(Variant::TX), true, tx.taxId);
    ASSERT_TRUE(yes.ok()) << yes.message.toStdString();
    expectGolden(file("Q2QTRWAGE.txt"), "tx_over_ma_yes.txt");
}

TEST_F(WageFileSteps, AFailedWriteStopsWithItsMessageAndLeavesTheOldFile) {
    const std::string a = transmitter(Variant::MA);
    runEmployer(employer(Variant::MA, "111111111", 1, kTwo), false, a);
    const std::string quarterly = bytesOf(file("Q1QTRWAGE.txt"));
    const std::string side = bytesOf(file("MA111111111.txt"));
    const std::string user = bytesOf(file("MAUSERID.txt"));
    // Same tax ID as the file on disk but one row instead of two, so a write that went through
    // would change the bytes and the comparison would notice.
    const IcesaEmployer other = employer(Variant::MA, "111111111", 1, kOne);

    // Each case holds a step, the record index at which its write fails, the message expected, and
    // the file that must keep its earlier bytes. Index counting starts at 0: in a side file with
    // one employee, E is 0 and T is 2.
    struct Case {
        const char* what;
        std::function<StepResult(const WriteOptions&)> step;
        int failAt;
        QString message;
        fs::path unchanged;
        std::string before;
    };
    const std::vector<Case> cases = {
        {"transmitter", [&](const WriteOptions& o) { return writeTransmitter(folder(), Variant::MA, {}, "2021", QDate(2022, 1, 5), o); },
         0, "AText update failed!", file("MAUSERID.txt"), user},
        {"E record", [&](const WriteOptions& o) { return writeEmployerSide(folder(), other, o); }, 0,
         "EmployeR update failed!", file("MA111111111.txt"), side},
        {"T record", [&](const WriteOptions& o) { return writeEmployerSide(folder(), other, o); }, 2,
         "Employee update failed!", file("MA111111111.txt"), side},
        {"quarterly half-way", [&](const WriteOptions& o) { return writeQuarterlyFile(folder(), Variant::MA, 1, a, true, "111111111", o); },
         2, "WRITE ERROR!", file("Q1QTRWAGE.txt"), quarterly},
    };
    for (const Case& c : cases) {
        const StepResult r = c.step(WriteOptions{c.failAt});
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(bytesOf(c.unchanged), c.before) << c.what;
    }
    // Looks through the folder after the failures, as a stopped write must not leave its part file
    // behind.
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST_F(WageFileSteps, ANegativeWageWritesNothing) {
    runEmployer(employer(Variant::TX, "111111111", 1, kOne), false, transmitter(Variant::TX));
    const std::string side = bytesOf(file("TX111111111.txt"));
    auto rows = kTwo;
    // One cent below zero in the taxable amount alone is enough for a refusal; the other amount of
    // the row stays valid. The message shows it as -0.01.
    rows[1].taxable = Money::fromCents(-1);
    const StepResult r = writeEmployerSide(folder(), employer(Variant::TX, "111111111", 1, rows));
    EXPECT_EQ(r.message, QString::fromUtf8("The wage file was not written: the wages of Núñez, Alejandro Maximo (SSN "
                                           "222334444) are -0.01, which the file cannot hold."));
    EXPECT_EQ(bytesOf(file("TX111111111.txt")), side);
}

TEST_F(WageFileSteps, CopiesTheQuarterlyFileButNotOntoItself) {
    runEmployer(employer(Variant::MA, "111111111", 3, kTwo), false, transmitter(Variant::MA));
    const std::string quarterly = bytesOf(file("Q3QTRWAGE.txt"));
    // The extra "." spells the path differently though it names the same file, so comparing the
    // two paths as text would not be enough to refuse it.
    const StepResult self = copyQuarterlyFile(folder(), Variant::MA, 3, folder() / "." / "Q3QTRWAGE.txt");
    EXPECT_EQ(self.message, "Choose another name: this is the quarterly file itself.");
    EXPECT_EQ(bytesOf(file("Q3QTRWAGE.txt")), quarterly);
    fs::create_directory(folder() / "out");
    ASSERT_TRUE(copyQuarterlyFile(folder(), Variant::MA, 3, folder() / "out" / "QTRWAGE.TXT").ok());
    EXPECT_EQ(bytesOf(folder() / "out" / "QTRWAGE.TXT"), quarterly);
}

TEST_F(WageFileSteps, SideFilesReadWithTheirStatus) {
    // A missing file in an existing folder and a missing folder have separate statuses and
    // messages.
    EXPECT_EQ(readSide(file("MAUSERID.txt"), kIcesaLength).status, FileMissing);
    EXPECT_EQ(readSide(file("MAUSERID.txt"), kIcesaLength).message, "File not found!");
    const SideRead bad = readSide(folder() / "no such folder" / "MAUSERID.txt", kIcesaLength);
    EXPECT_EQ(bad.status, InvalidPath);
    EXPECT_EQ(bad.message, "Invalid Path");
    // A record cut short with a bare line feed reads padded, without its line end.
    std::ofstream(file("MAUSERID.txt"), std::ios::binary) << "A2021123456789\n";
    const SideRead ok = readSide(file("MAUSERID.txt"), kIcesaLength);
    EXPECT_EQ(ok.status, ReadOk);
    // The 14 characters written plus 261 blanks make 275. The EIN is then read from behind the
    // kind and the four-digit year.
    EXPECT_EQ(ok.record, "A2021123456789" + std::string(261, ' '));
    EXPECT_EQ(transmitterFromRecord(ok.record).ein, "123456789");
}

TEST_F(WageFileSteps, NewJerseyEmployerAndWr30Files) {
    // The defaults add 000 to the tax ID for the NJ id and join zip and zip4 into nine digits. The
    // authorization number has no default, so the first write is refused and no file appears.
    NjFrame frame = njDefaults("123456789", "Shore Diner", "2 Bay Rd", "Cape May", "NJ", "08204", "1234");
    EXPECT_EQ(frame.njId, "123456789000");
    EXPECT_EQ(frame.zip, "082041234");
    EXPECT_EQ(writeNjEmployerFile(folder(), frame, "123456789").message, "Authorization Number is required.");
    EXPECT_FALSE(fs::exists(file("A123456789.txt")));
    frame.authorization = "0421";
    ASSERT_TRUE(writeNjEmployerFile(folder(), frame, "123456789").ok());
    EXPECT_EQ(njFrameFromRecord(readSide(file("A123456789.txt"), kNjEmployerLength).record).authorization, "0421");
    expectGolden(file("A123456789.txt"), "nj_employer.txt");

    const NjReport report{"123456789", 1, "03/31/21",
                          {{"111223333", "DOE, JANE Q", "Doe", "Jane", Money::fromCents(1234), 130},
                           {"222334444", QString::fromUtf8("NÚÑEZ, ALEJANDRO"), "Núñez", "Alejandro", Money::fromCents(950000), 75}}};
    ASSERT_TRUE(writeWr30File(folder(), frame, report).ok());
    expectGolden(file("MR0421.TXT"), "nj_wr30.txt");
    const std::string wr30 = bytesOf(file("MR0421.TXT"));
    // Index 1 fails with the employee message, after the record at index 0 was accepted, and the
    // earlier file still has to keep its bytes.
    EXPECT_EQ(writeWr30File(folder(), frame, report, WriteOptions{1}).message, "Employee update failed!");
    EXPECT_EQ(bytesOf(file("MR0421.TXT")), wr30);
    ASSERT_TRUE(copyWr30File(folder(), "0421", folder() / "copy.txt").ok());
    EXPECT_EQ(bytesOf(folder() / "copy.txt"), wr30);
}

}  // namespace
}  // namespace ovaft::wagefile
