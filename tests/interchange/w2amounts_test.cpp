/*
 * Turns an employee's settings and one pay record into W-2 box amounts and checks where each
 * amount lands. The pay rows are built in memory from the column list of the PR table, so these
 * tests open no database file. Further tests check which pay record of a year supplies the
 * amounts, and how ids, zip codes, names and database paths are normalised. Most tests walk a
 * table of cases, and several name the failing case through a trace.
 */
#include "fixture.h"

#include "interchange/search.h"
#include "interchange/w2amounts.h"
#include "interchange/w2database.h"

#include <QSqlField>
#include <QSqlRecord>

using namespace ovaft;
using namespace ovaft::interchange;
using interchangetest::money;

namespace {

// A pay record with only the given year-to-date amounts (the rest null).
data::Row payRecord(std::initializer_list<std::pair<const char*, const char*>> amounts, const char* date = "2021-12-31",
                    const char* qyr = "2021") {
    // Each column of PR becomes a field first, because setting a value by name has no effect on a
    // record without that field. A misspelled amount name is therefore dropped silently and counts
    // as null. Amounts go in as the integer units of Money, while the date and year are set last
    // as text.
    QSqlRecord r;
    const data::Table& pr = data::table(QStringLiteral("PR"));
    for (const data::Column& c : pr.columns) r.append(QSqlField(c.name, QMetaType(QMetaType::QString)));
    for (const auto& [name, value] : amounts)
        r.setValue(QString::fromLatin1(name), QVariant::fromValue<qlonglong>(money(value).units()));
    r.setValue(QStringLiteral("PDATE"), QString::fromLatin1(date));
    r.setValue(QStringLiteral("QYR"), QString::fromLatin1(qyr));
    return data::Row(r, &pr);
}

// Turns on the three withholding flags but leaves line codes and the other tax's name empty, so a
// test has to set those before a state tax can take a line.
W2EmployeeSettings withheldEverything(const char* state) {
    W2EmployeeSettings e;
    e.taxingState = QString::fromLatin1(state);
    e.sdiWithheld = e.suiWithheld = e.sx1Withheld = QStringLiteral("Y");
    return e;
}

const QDate kYearEnd(2021, 12, 31);

}  // namespace

// An amount goes either to box 12 under a letter or to a line of box 14, never to both. Each
// option also runs with a zero amount, which must leave both boxes empty even where the option
// names a place.
TEST(W2Amounts, DeferredCompensationByOptionAndAmount) {
    struct Case {
        const char* code;
        int box12Letter;  // 0: none
        int box14Line;    // 0: none
    };
    const Case cases[] = {{"", 'D', 0},  {"0", 0, 0},   {"1", 'D', 0}, {"2", 'E', 0}, {"3", 'F', 0}, {"4", 'G', 0},
                          {"5", 'H', 0}, {"6", 'S', 0}, {"7", 0, 1},   {"8", 0, 2},   {"9", 0, 0}};
    for (const Case& c : cases) {
        for (const char* deferred : {"0", "1200.00"}) {
            SCOPED_TRACE(std::string("option '") + c.code + "' amount " + deferred);
            W2EmployeeSettings e;
            e.dcCode = QString::fromLatin1(c.code);
            const W2Amounts w = w2AmountsOf(e, payRecord({{"YTD_DC", deferred}}));
            const bool some = money(deferred) > Money();
            // Whole arrays are compared, so a stray entry on another line fails too. box14Line
            // counts from 1: option 8 fills box14[1].
            std::array<W2Line, 4> box12{};
            std::array<W2Line, 3> box14{};
            if (some && c.box12Letter) box12[0] = {money("1200.00"), QString(QChar(c.box12Letter))};
            if (some && c.box14Line) box14[static_cast<size_t>(c.box14Line - 1)] = {money("1200.00"), "Deferred Comp"};
            EXPECT_EQ(w.box12, box12);
            EXPECT_EQ(w.box14, box14);
            EXPECT_TRUE(w.box14NotPlaced.isEmpty());
        }
    }
    // Deferred amounts are rounded half up to cents.
    W2EmployeeSettings e;
    EXPECT_EQ(w2AmountsOf(e, payRecord({{"YTD_DC", "10.005"}})).box12[0].amount, money("10.01"));
}

TEST(W2Amounts, StateTaxesTakeTheirLinesAndMoveOnWhenTaken) {
    struct Case {
        const char* state;
        const char* sdi;
        const char* sui;
        const char* sx1;
        const char* dc;
        const char* otherName;
        std::array<const char*, 3> lines;  // descriptions of lines 1-3
        const char* notPlaced;
    };
    const Case cases[] = {
        {"CA", "1", "2", "3", "", "PFL", {"SDI WH", "SUI WH", "PFL"}, ""},
        // A line taken sends the next entry on; an amount is never overwritten.
        {"NJ", "1", "1", "1", "", "FLI", {"SDI WH", "SUI WH", "FLI"}, ""},
        {"NJ", "2", "2", "2", "", "FLI", {"FLI", "SDI WH", "SUI WH"}, ""},
        {"NJ", "1", "1", "1", "7", "FLI", {"SDI WH", "SUI WH", "FLI"}, "Deferred Comp"},
        // Deferred compensation on box 14 keeps the state entries.
        {"NJ", "1", "", "", "8", "", {"SDI WH", "Deferred Comp", ""}, ""},
        {"NJ", "", "", "1", "7", "FLI", {"FLI", "Deferred Comp", ""}, ""},
        // New York names only ERS and 414H; the rest is "Other".
        {"NY", "", "", "1", "", "ERS", {"ERS", "", ""}, ""},
        {"NY", "", "", "1", "", "414h", {"414h", "", ""}, ""},
        {"NY", "", "", "1", "", "PFL", {"Other", "", ""}, ""},
        {"NJ", "", "", "1", "", "0", {"", "", ""}, ""},
        // Codes out of range place nothing.
        {"CA", "3", "0", "4", "", "X", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " sdi " + c.sdi + " sui " + c.sui + " sx1 " + c.sx1 + " dc " + c.dc);
        W2EmployeeSettings e = withheldEverything(c.state);
        e.sdiCode = QString::fromLatin1(c.sdi);
        e.suiCode = QString::fromLatin1(c.sui);
        e.sx1Code = QString::fromLatin1(c.sx1);
        e.dcCode = QString::fromLatin1(c.dc);
        e.otherTaxName = QString::fromLatin1(c.otherName);
        // All four amounts are above zero, so an empty line in a case comes from its code or name
        // and not from a missing amount.
        const W2Amounts w = w2AmountsOf(
            e, payRecord({{"YTD_SDIWH", "11.00"}, {"YTD_SUIWH", "22.00"}, {"YTD_SX1WH", "33.00"}, {"YTD_DC", "44.00"}}));
        QStringList descriptions;
        for (const W2Line& l : w.box14) descriptions << l.description;
        EXPECT_EQ(descriptions, QStringList({c.lines[0], c.lines[1], c.lines[2]}));
        EXPECT_EQ(w.box14NotPlaced.join(u','), QString::fromLatin1(c.notPlaced));
    }
}

TEST(W2Amounts, NothingWithheldOrNothingToShowTakesNoLine) {
    W2EmployeeSettings e = withheldEverything("NJ");
    e.sdiWithheld = QStringLiteral("N");
    e.sdiCode = e.suiCode = e.sx1Code = QStringLiteral("1");
    e.otherTaxName = QStringLiteral("FLI");
    // SDI is not withheld, SUI withheld nothing: the other tax keeps line 1.
    const W2Amounts w = w2AmountsOf(e, payRecord({{"YTD_SDIWH", "5.00"}, {"YTD_SUIWH", "0"}, {"YTD_SX1WH", "7.50"}}));
    EXPECT_EQ(w.box14[0], (W2Line{money("7.50"), "FLI"}));
    EXPECT_EQ(w.box14[1], W2Line{});
}

TEST(W2Amounts, BoxesOneToSevenAndTheStateAndLocalBoxes) {
    const W2Amounts w = w2AmountsOf(
        W2EmployeeSettings{}, payRecord({{"YTD_FIT", "50000.00"}, {"YTD_FX1", "250.00"}, {"YTD_FITWH", "6000.00"},
                                         {"YTD_SS", "48000.00"}, {"YTD_TIPS", "1000.00"}, {"YTD_SSWH", "2976.00"},
                                         {"YTD_MC", "50250.00"}, {"YTD_MCWH", "728.63"}, {"YTD_SIT", "50000.00"},
                                         {"YTD_SITWH", "2000.00"}, {"YTD_LO1", "1.00"}, {"YTD_LO1WH", "2.00"},
                                         {"YTD_LO2", "3.00"}, {"YTD_LO2WH", "4.00"}}));
    // Federal wages add YTD_FX1 to YTD_FIT: 50000.00 + 250.00 = 50250.00.
    EXPECT_EQ(w.fedWages, money("50250.00"));
    EXPECT_EQ(w.fitWithheld, money("6000.00"));
    // Tips are taken out of the social security wages, 48000.00 - 1000.00 = 47000.00, and reported
    // on their own.
    EXPECT_EQ(w.ssWages, money("47000.00"));
    EXPECT_EQ(w.ssTips, money("1000.00"));
    EXPECT_EQ(w.ssTax, money("2976.00"));
    EXPECT_EQ(w.medicareWages, money("50250.00"));
    EXPECT_EQ(w.medicareTax, money("728.63"));
    EXPECT_EQ(w.advanceEic, Money());  // empty counts 0
    EXPECT_EQ(w.stateWages, money("50000.00"));
    EXPECT_EQ(w.stateTax, money("2000.00"));
    // Four different amounts, so swapping wages with tax or the first locality with the second
    // would show.
    EXPECT_EQ((std::array{w.local1Wages, w.local1Tax, w.local2Wages, w.local2Tax}),
              (std::array{money("1.00"), money("2.00"), money("3.00"), money("4.00")}));

    // Tips above the social security wages: box 3 stays at 0, box 7 takes the wages.
    const W2Amounts tipped = w2AmountsOf(W2EmployeeSettings{}, payRecord({{"YTD_SS", "300.00"}, {"YTD_TIPS", "500.00"}}));
    EXPECT_EQ(tipped.ssWages, Money());
    EXPECT_EQ(tipped.ssTips, money("300.00"));
}

// A record dated on the year end wins. Failing that, the latest one before it counts, provided its
// QYR is the tax year.
TEST(W2Amounts, SourceRecordOfTheYear) {
    const QString year = QStringLiteral("2021");
    struct Case {
        std::vector<std::pair<const char*, const char*>> records;  // date, QYR
        int expected;                                              // index, -1 for none
    };
    // In the fourth case the latest record before the year end carries 2022, so the answer is
    // none: the search does not fall back to the June record of 2021.
    const Case cases[] = {
        {{{"2021-03-31", "2021"}, {"2021-12-31", "2021"}, {"2022-01-15", "2022"}}, 1},
        // The year-end record is taken whatever its year says.
        {{{"2021-06-30", "2021"}, {"2021-12-31", "2022"}}, 1},
        {{{"2021-06-30", "2021"}, {"2021-11-30", "2021"}, {"2022-02-28", "2022"}}, 1},
        {{{"2021-06-30", "2021"}, {"2021-11-30", "2022"}}, -1},
        {{{"2022-01-15", "2022"}, {"2022-03-31", "2022"}}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<data::Row> rows;
        for (const auto& [date, qyr] : c.records) rows.push_back(payRecord({{"YTD_FIT", "1.00"}}, date, qyr));
        const data::Row* source = w2SourceRecord(rows, kYearEnd, year);
        if (c.expected < 0) {
            EXPECT_EQ(source, nullptr);
        } else {
            // The result points into the caller's vector, so the address itself is compared. The
            // rows must stay alive and unmoved while it is used.
            EXPECT_EQ(source, &rows[static_cast<size_t>(c.expected)]);
        }
    }
}

TEST(W2Texts, IdsZipsNamesAndPaths) {
    // Non-digits are dropped and the rest is padded with zeros on the left, so 2134 at width 5
    // gives 02134. A longer zip keeps its first five digits. Input without digits gives a single
    // blank, not a row of zeros.
    const std::pair<std::pair<const char*, int>, const char*> filled[] = {
        {{"12345678", 9}, "012345678"}, {{"123456789", 9}, "123456789"}, {{"12-3456789", 9}, "123456789"},
        {{"123456", 9}, "000123456"},   {{"", 9}, " "},                  {{"   ", 5}, " "},
        {{"2134", 5}, "02134"},         {{"02134-1234", 5}, "02134"},    {{"7", 4}, "0007"},
    };
    for (const auto& [in, out] : filled)
        EXPECT_EQ(zeroFilled(QString::fromLatin1(in.first), in.second), QString::fromLatin1(out)) << in.first;
    // Trailing blanks go, leading ones stay, and a null string becomes one blank.
    EXPECT_EQ(w2Text(QStringLiteral(" O'Brien   ")), QStringLiteral(" O'Brien"));
    EXPECT_EQ(w2Text(QString()), QStringLiteral(" "));

    // The file name is matched without regard to case after either kind of slash, and that slash
    // is dropped. A null folder means no result: another file name, or nothing in front of the
    // name.
    const std::pair<const char*, const char*> paths[] = {
        {"C:\\Program Files (x86)\\Corvane\\OV1099W2_21\\vizaro.mdb", "C:\\Program Files (x86)\\Corvane\\OV1099W2_21"},
        {"/home/pat/ov/VIZARO.MDB", "/home/pat/ov"},
        {"D:\\W2/Vizaro.Mdb", "D:\\W2"},
        {"vizaro.mdb", nullptr},
        {"\\vizaro.mdb", nullptr},
        {"C:\\W2\\other.mdb", nullptr},
    };
    for (const auto& [path, folder] : paths) {
        const auto f = folderBeforeName(QString::fromLatin1(path), QStringLiteral("vizaro.mdb"));
        if (folder) {
            // The fallback text turns a missing result into a readable mismatch instead of a read
            // from an empty optional.
            EXPECT_EQ(f.value_or(QStringLiteral("<none>")), QString::fromLatin1(folder)) << path;
        } else {
            EXPECT_FALSE(f.has_value()) << path;
        }
    }
    EXPECT_EQ(folderBeforeName(QStringLiteral("/x/y/db1099_id.MDB"), QStringLiteral("DB1099_ID.mdb")),
              QStringLiteral("/x/y"));
}
