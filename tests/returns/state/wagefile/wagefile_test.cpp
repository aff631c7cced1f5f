// Field tables, record formatting and the checker of written files.
#include "returns/state/wagefile/icesa.h"
#include "returns/state/wagefile/njwr30.h"

#include <gtest/gtest.h>

#include <set>

namespace ovaft::wagefile {
namespace {

// Checks the byte layout of wage-file records and the faults for which a finished file is refused.
// The record tests fill fields or build whole records, then compare column ranges through slice,
// which takes the 1-based positions of the layouts and subtracts one for substr. The checker tests
// build good files from employerOf, quarterlyOf and join, damage one spot at a time, and expect
// checkFile to name that record and column range. The amounts planted in employerOf therefore
// decide the totals that the damage cases alter.
std::string slice(const std::string& rec, int start, int length) {
    return rec.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

TEST(WageFileLayouts, FieldsLieInsideTheRecordAndNeverOverlap) {
    const std::vector<const RecordLayout*> all = {
        &transmitterLayout(Variant::MA), &transmitterLayout(Variant::TX), &authorizationLayout(),
        &employerLayout(Variant::MA),    &employerLayout(Variant::TX),    &employeeLayout(Variant::MA),
        &employeeLayout(Variant::TX),    &totalLayout(Variant::MA),       &totalLayout(Variant::TX),
        &finalLayout(Variant::MA),       &finalLayout(Variant::TX),       &njEmployerLayout(),
        &wr30MasterLayout(),             &wr30EmployeeLayout()};
    // Positions are 1-based with an inclusive end, so a field may end at the record length but not
    // beyond it. The set holds the positions used so far; inserting one twice returns false, which
    // exposes an overlap at its exact position. Gaps between fields are allowed.
    for (const RecordLayout* l : all) {
        std::set<int> taken;
        for (const Field& f : l->fields) {
            EXPECT_GE(f.start, 1) << l->name << " " << f.name;
            EXPECT_LE(f.end(), l->length) << l->name << " " << f.name;
            for (int p = f.start; p <= f.end(); ++p) EXPECT_TRUE(taken.insert(p).second) << l->name << " position " << p;
        }
        const Record empty(*l);
        EXPECT_EQ(static_cast<int>(empty.bytes().size()), l->length) << l->name;
    }
}

TEST(WageFileRecords, FormatsTextsNumbersAndAmounts) {
    // One setter call on a fresh record, with the columns to read back. The columns are compared
    // even when accepted is false: a refused value must leave the field blank, not cut or half
    // written.
    struct Case {
        const char* what;
        const RecordLayout& layout;
        const char* field;
        std::function<bool(Record&)> set;
        int start, length;
        std::string expected;
        bool accepted = true;
    };
    // The helpers return setters that run later, against the record made in the loop. They capture
    // by value because the helper's own arguments are gone by then.
    const auto text = [](const char* f, QString v) { return [=](Record& r) { return r.setText(f, v); }; };
    const auto amount = [](const char* f, Money m) { return [=](Record& r) { return r.setAmount(f, m); }; };
    const auto number = [](const char* f, long long n) { return [=](Record& r) { return r.setNumber(f, n); }; };
    // Excess width is treated by type: a text is cut, while a number or amount is refused, since
    // dropping digits would change its value. 100,000,000,000.00 needs 14 digits in cents and the
    // tax field has 13. The employee count occupies columns 4 to 8, so 42 reads 0000042 from
    // column 2 because columns 2 and 3 hold zeros.
    const std::vector<Case> cases = {
        {"cut to the field", employeeLayout(Variant::MA), "first", text("first", "Maximiliana-Jo"), 31, 12, "Maximiliana-"},
        {"padded with blanks", employeeLayout(Variant::MA), "last", text("last", "Ng"), 11, 20, "Ng" + std::string(18, ' ')},
        {"accent becomes its letter", employeeLayout(Variant::MA), "last", text("last", QString::fromUtf8("Müller-Óñez")), 11,
         20, "Muller-Onez" + std::string(9, ' ')},
        {"a combining accent is dropped", employeeLayout(Variant::MA), "first", text("first", QString::fromUtf8("Jose\u0301 Luis")), 31,
         12, "Jose Luis   "},
        {"other non-ASCII is a blank", employerLayout(Variant::TX), "name", text("name", QString::fromUtf8("A→B€")), 24, 4,
         "A B "},
        {"number zero-filled", employerLayout(Variant::MA), "taxId", text("taxId", "12345"), 6, 9, "000012345"},
        {"number too wide refused", employerLayout(Variant::MA), "taxId", text("taxId", "1234567890"), 6, 9,
         std::string(9, ' '), false},
        {"letters refused in a number", employeeLayout(Variant::MA), "ssn", text("ssn", "12345678A"), 2, 9,
         std::string(9, ' '), false},
        {"12.34 as ten zeros and 1234", employeeLayout(Variant::MA), "wages", amount("wages", Money::fromCents(1234)), 50,
         14, "00000000001234"},
        {"negative amount refused", employeeLayout(Variant::TX), "wages", amount("wages", Money::fromCents(-1)), 64, 14,
         std::string(14, ' '), false},
        {"amount too wide refused", totalLayout(Variant::TX), "taxDue", amount("taxDue", Money::fromDollars(100000000000LL)),
         88, 13, std::string(13, ' '), false},
        {"count of five digits", totalLayout(Variant::MA), "employees", number("employees", 42), 2, 7, "0000042"},
        {"count too wide refused", totalLayout(Variant::MA), "employees", number("employees", 100000), 4, 5, "     ",
         false},
    };
    for (const Case& c : cases) {
        Record r(c.layout);
        EXPECT_EQ(c.set(r), c.accepted) << c.what;
        EXPECT_EQ(slice(r.bytes(), c.start, c.length), c.expected) << c.what;
        EXPECT_EQ(static_cast<int>(r.bytes().size()), c.layout.length) << c.what;
    }
}

TEST(WageFileRecords, KeepsOnlyTheDigitsOfNumbersTypedWithSigns) {
    EXPECT_EQ(digitsOnly("(512) 555-0199"), "5125550199");
    // The punctuation is deliberate: the tax ID must come out as nine digits, 1234- must not add a
    // second dash to the ZIP code, and x12 must lose its letter.
    TransmitterFrame f{"12-3456789", "Payroll Co", "1 Main St", "Austin", "TX", "78701", "1234-", "Pat Lee, owner",
                       "(512) 555-0199", "x12"};
    const std::string a = buildTransmitter(Variant::TX, f, "2021", QDate(2022, 1, 5));
    EXPECT_EQ(slice(a, 6, 9), "123456789");
    EXPECT_EQ(slice(a, 154, 10), "78701-1234");
    EXPECT_EQ(slice(a, 194, 14), "5125550199" "12  ");
    EXPECT_EQ(slice(a, 214, 1), "Y");
    EXPECT_EQ(slice(a, 243, 8), "01052022");
    const std::string ma = buildTransmitter(Variant::MA, {}, "2021", QDate(2022, 1, 5));
    EXPECT_EQ(slice(ma, 154, 10), std::string(10, ' ')) << "no dash without a ZIP+4";
    EXPECT_EQ(slice(ma, 214, 37), std::string(37, ' ')) << "the Texas-only positions stay blank";
}

TEST(WageFileRecords, ReadBackBlankNumbersAreZeroOtherNonDigitsAreNot) {
    // Bytes shorter than the layout are padded to the full 275, so everything after the lone T is
    // blank.
    Record r(totalLayout(Variant::TX), std::string("T"));
    EXPECT_EQ(r.bytes().size(), 275u);
    EXPECT_EQ(r.number("employees"), 0);
    EXPECT_EQ(r.amount("taxable"), Money());
    // The x stands in column 4, the first of the five count columns. The result must be empty, not
    // the 1 that the remaining digits would give.
    Record bad(totalLayout(Variant::TX), std::string("T00x0001"));
    EXPECT_FALSE(bad.number("employees").has_value());
}

TEST(WageFileRecords, NewJerseySplitsDollarsAndCentsAndTakesWholeWeeks) {
    const NjFrame frame{"123456789000", "Shore Diner", "2 Bay Rd", "Cape May", "NJ", "082041234", "0421"};
    // Weeks are held in tenths, so 129 is 12.9, and the fraction is dropped, not rounded. The 1234
    // cents are split into 12 in the dollar columns and 34 in the two cent columns.
    NjReport report{"123456789", 5, "03/31/22", {{"111-22-3333", "DOE, JANE Q", "Doe", "Jane", Money::fromCents(1234), 129}}};
    const Built built = buildWr30(frame, report);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    ASSERT_EQ(built.records.size(), 2u);
    const std::string& m = built.records[0];
    const std::string& b = built.records[1];
    EXPECT_EQ(slice(b, 41, 12), "0000000012" "34");
    EXPECT_EQ(slice(b, 53, 2), "12") << "12.9 weeks are 12 whole weeks";
    EXPECT_EQ(slice(m, 121, 2), "12") << "quarter 5 is written as 1, then the year's last digit";
    EXPECT_EQ(slice(m, 123, 6), "000001");
    EXPECT_EQ(slice(m, 129, 14), "000000000012" "34");
    EXPECT_EQ(slice(m, 143, 13), "123456789" "0421");
    EXPECT_EQ(static_cast<int>(m.size()), 160);
    EXPECT_EQ(static_cast<int>(buildNjEmployer(frame).size()), 127);
}

TEST(WageFileRecords, NewJerseyFrameChecks) {
    NjFrame frame{"123456789000", "Shore Diner", "", "", "NJ", "", ""};
    const QString required = "Authorization Number is required.";
    // The accepted form is four digits that are not all zero. The list breaks it in turn by being
    // empty, all zeros, too short, lettered and too long.
    for (const char* auth : {"", "0000", "12", "12a4", "12345"}) {
        frame.authorization = auth;
        EXPECT_EQ(njFrameProblem(frame, "123456789"), required) << auth;
    }
    frame.authorization = "0421";
    EXPECT_EQ(njFrameProblem(frame, "123456789"), std::nullopt);
    EXPECT_EQ(njFrameProblem(frame, "12345678"), "The tax ID must be 9 digits to write a wage file.");
    // Nine characters but eight digits: the dash must not count towards the nine.
    EXPECT_EQ(njFrameProblem(frame, "12-345678"), "The tax ID must be 9 digits to write a wage file.");
}

TEST(WageFileRecords, TexasRateKeepsFiveDecimalsAndTheTaxDueFollowsIt) {
    EXPECT_EQ(texasRateText(*Rate::parse("0.02457")), ".02457");
    EXPECT_EQ(texasRateText(*Rate::parse("0.027")), ".02700");
    IcesaEmployer e;
    e.variant = Variant::TX;
    e.taxId = "123456789";
    e.year = "2021";
    // The expected tax is this rate times the summed taxable wages, 9,000.00 + 1,000.00 =
    // 10,000.00. Total wages are 13,000.00, so using the wrong amount would show.
    e.rateText = texasRateText(*Rate::parse("0.02457"));
    e.rows = {{"111223333", "Doe", "Jane", "Q", Money::fromDollars(12000), Money::fromDollars(9000)},
              {"222334444", "Roe", "Rick", "", Money::fromDollars(1000), Money::fromDollars(1000)}};
    const Built built = buildEmployerRecords(e);
    ASSERT_TRUE(built.ok());
    const std::string& t = built.records.back();
    EXPECT_EQ(slice(t, 82, 6), ".02457");
    EXPECT_EQ(slice(t, 88, 13), "0000000024570") << "0.02457 x 10,000.00 = 245.70";
    EXPECT_EQ(slice(t, 2, 7), "0000002");
}

TEST(WageFileRecords, ANegativeWageNamesTheEmployee) {
    IcesaEmployer e;
    e.taxId = "123456789";
    e.year = "2021";
    e.reportDate = "03/31/21";
    // One amount that cannot be written fails the whole build, and the message must let the user
    // find the row.
    e.rows = {{"111223333", "Doe", "Jane", "", Money::fromCents(-5000), {}}};
    EXPECT_EQ(buildEmployerRecords(e).error,
              "The wage file was not written: the wages of Doe, Jane (SSN 111223333) are -50.00, which the file cannot hold.");
}

// A good file of each kind, and damage done to it.
std::string join(const std::vector<std::string>& records) {
    std::string out;
    for (const auto& r : records) out += r + "\r\n";
    return out;
}

// Amounts rise by one cent per employee, so rows differ and totals can be worked out. Two
// employees earn 1000.00 and 1000.01, together 200001 cents; their taxable wages are 180001 cents,
// which at .02700 gives a Texas tax of 4860 cents.
IcesaEmployer employerOf(Variant v, const QString& taxId, int employees) {
    IcesaEmployer e;
    e.variant = v;
    e.taxId = taxId;
    e.quarter = 1;
    e.year = "2021";
    e.reportDate = "03/31/21";
    e.rateText = ".02700";
    e.frame = {taxId, "Employer " + taxId, "1 Main St", "Boston", "MA", "02110", ""};
    for (int i = 0; i < employees; ++i)
        e.rows.push_back({QString::number(100000000 + i), "Last" + QString::number(i), "First", "",
                          Money::fromCents(100000 + i), Money::fromCents(90000 + i)});
    return e;
}

// The second merge receives the records of the first, so the result holds a group of two
// employees, then a group of one, under a single transmitter.
std::vector<std::string> quarterlyOf(Variant v) {
    const std::string a = buildTransmitter(v, {"123456789", "Sender"}, "2021", QDate(2022, 1, 5));
    auto first = mergeQuarterly(v, a, {}, true, buildEmployerRecords(employerOf(v, "111111111", 2)).records, "111111111");
    return mergeQuarterly(v, a, first.records, false, buildEmployerRecords(employerOf(v, "222222222", 1)).records, "222222222")
        .records;
}

TEST(WageFileCheck, AcceptsTheFilesItsWriterBuilds) {
    for (Variant v : {Variant::MA, Variant::TX}) {
        EXPECT_EQ(checkFile(join(quarterlyOf(v)), {FileKind::Quarterly, v}), std::nullopt);
        EXPECT_EQ(checkFile(join(buildEmployerRecords(employerOf(v, "111111111", 3)).records), {FileKind::Side, v}),
                  std::nullopt);
    }
}

TEST(WageFileCheck, RefusesDamagedFilesNamingRecordAndPositions) {
    // MA: A, E, S, S, T, E, S, T, F (records 1..9); TX: A, B, E, S, S, T, E, S, T, F.
    const auto ma = quarterlyOf(Variant::MA);
    const auto tx = quarterlyOf(Variant::TX);
    const NjFrame frame{"123456789000", "Shore Diner", "", "", "NJ", "", "0421"};
    const auto nj = buildWr30(frame, {"123456789", 1, "03/31/21", {{"111223333", "A", "", "", Money::fromCents(100), 10},
                                                                    {"222334444", "B", "", "", Money::fromCents(200), 10}}})
                        .records;
    // Takes the records by value, so each case damages its own copy. Record and pos are 1-based,
    // and as many bytes are overwritten as supplied, which keeps the record length intact and
    // leaves the content as the only fault.
    const auto poke = [](std::vector<std::string> recs, int record, int pos, const std::string& bytes) {
        recs[static_cast<size_t>(record - 1)].replace(static_cast<size_t>(pos - 1), bytes.size(), bytes);
        return recs;
    };
    struct Case {
        const char* what;
        std::string bytes;
        FileType type;
        int record, from, to;
    };
    const FileType maQ{FileKind::Quarterly, Variant::MA}, txQ{FileKind::Quarterly, Variant::TX}, wr30{FileKind::Wr30};
    auto shortOne = ma;
    shortOne[2].pop_back();
    auto longOne = ma;
    longOne[2].push_back(' ');
    std::string lfAlone = join(ma);
    lfAlone.erase(277 * 2 + 275, 1);  // the CR of record 3
    auto noF = ma;
    noF.pop_back();
    // A bad number is reported over its whole field, so the letter in column 55 yields 50 to 63,
    // while a non-ASCII byte yields just its own column. The totals are one off the true value:
    // 200002 for 200001 cents, 4861 for 4860. In the NJ master the cents become 01, so 3.00 reads
    // as 3.01. A missing record is reported at column 1 of the place where it was due.
    const std::vector<Case> cases = {
        {"a byte short", join(shortOne), maQ, 3, 1, 274},
        {"a byte long", join(longOne), maQ, 3, 1, 276},
        {"LF alone", lfAlone, maQ, 3, 276, 276},
        {"no line end at all", join(ma).substr(0, 277 * 9 - 2), maQ, 9, 1, 275},
        {"a letter in a number", join(poke(ma, 3, 55, "A")), maQ, 3, 50, 63},
        {"a wrong constant", join(poke(ma, 2, 171, "48")), maQ, 2, 171, 172},
        {"T count one too many", join(poke(ma, 5, 4, "00003")), maQ, 5, 4, 8},
        {"T total a cent off", join(poke(ma, 5, 13, "00000000200002")), maQ, 5, 13, 26},
        {"F employers off by one", join(poke(ma, 9, 12, "0000000003")), maQ, 9, 12, 21},
        {"no F", join(noF), maQ, 9, 1, 1},
        {"a non-ASCII byte", join(poke(ma, 4, 30, "\xe9")), maQ, 4, 30, 30},
        {"TX tax due a cent off", join(poke(tx, 6, 88, "0000000004861")), txQ, 6, 88, 100},
        {"TX without its B", join([&] { auto r = tx; r.erase(r.begin() + 1); return r; }()), txQ, 2, 1, 1},
        {"an MA file read as TX", join(ma), txQ, 1, 214, 214},
        {"NJ M count off", join(poke(nj, 1, 124, "00003")), wr30, 1, 124, 128},
        {"NJ M total off", join(poke(nj, 1, 141, "01")), wr30, 1, 129, 142},
    };
    for (const Case& c : cases) {
        const auto fault = checkFile(c.bytes, c.type);
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_EQ(fault->record, c.record) << c.what << ": " << fault->what.toStdString();
        EXPECT_EQ(fault->from, c.from) << c.what << ": " << fault->what.toStdString();
        EXPECT_EQ(fault->to, c.to) << c.what << ": " << fault->what.toStdString();
        EXPECT_FALSE(fault->what.isEmpty()) << c.what;
    }
    // The undamaged records pass, so the two New Jersey faults above come from the poked bytes
    // alone.
    EXPECT_EQ(checkFile(join(nj), wr30), std::nullopt);
}

TEST(WageFileCheck, MessageNamesFileRecordAndPositions) {
    EXPECT_EQ(faultMessage("Q1QTRWAGE.txt", {5, 4, 8, "the number of employees is 3, the records add up to 2"}),
              "The file Q1QTRWAGE.txt was not written: record 5, positions 4-8: the number of employees is 3, the records add "
              "up to 2.");
}

}  // namespace
}  // namespace ovaft::wagefile
