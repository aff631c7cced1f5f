/*
 * Checks the table descriptions kept in code, without opening a database: order of tables, column
 * names, types and widths, the CREATE TABLE text made from them, and the list of states. Lookups
 * go through findTable and table and then through the columns of the Table found. Other code
 * depends on these by position as well as by name, so several tests fix the order too.
 */
#include "data/schema.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace ovaft::data;

namespace {

// An unknown table gives -1, which equals no expected count, so it shows up as a failed comparison
// instead of a null pointer.
int columnCount(const char* name) {
    const Table* t = findTable(QString::fromLatin1(name));
    return t ? static_cast<int>(t->columns.size()) : -1;
}

}  // namespace

TEST(Schema, TablesInBackupOrderWithTheirColumnCounts) {
    // The order is part of what is checked, so a new table must be added here at its own place.
    const QStringList order{"NextID", "PrepID", "ER",    "EE",    "PR",        "QTRST",
                            "F940",   "F941",   "F941B", "C941",  "F943",      "ERDED",
                            "EEDED",  "PRDED",  "Elections", "ELECTIVES", "Options", "Groups"};
    // Stops the test when the sizes differ, because the loop below indexes both lists.
    ASSERT_EQ(allTables().size(), static_cast<size_t>(order.size()));
    for (int i = 0; i < order.size(); ++i) EXPECT_EQ(allTables()[static_cast<size_t>(i)].name, order[i]);

    const struct {
        const char* table;
        int columns;
    } counts[] = {{"ER", 236},  {"EE", 174},   {"PR", 170},  {"F940", 78},
                  {"F941", 89}, {"F941B", 99}, {"C941", 70}, {"F943", 63}};
    for (const auto& c : counts) EXPECT_EQ(columnCount(c.table), c.columns) << c.table;
}

// Names are asked for in a different case from the stored one; the answer must be the stored
// spelling.
TEST(Schema, NamesAreMatchedWithoutRegardToCase) {
    const struct {
        const char* table;
        const char* asked;
        const char* stored;
    } cases[] = {{"NextID", "NextRno", "NextRNO"},
                 {"nextid", "NextEno", "NextENo"},
                 {"F941", "F941_LINE13a", "F941_LINE13A"},
                 {"c941", "C941_line13", "C941_LINE13"},
                 {"EE", "w2_dc_code", "W2_DC_Code"}};
    for (const auto& c : cases) {
        const Table* t = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        const Column* col = t->find(QString::fromLatin1(c.asked));
        ASSERT_NE(col, nullptr) << c.asked;
        EXPECT_EQ(col->name, QString::fromLatin1(c.stored));
        // The distance from the first column is the column's index, so find and indexOf must agree
        // on the same entry.
        EXPECT_EQ(t->indexOf(QString::fromLatin1(c.asked)), static_cast<int>(col - t->columns.data()));
    }
    EXPECT_EQ(table("NextID").find("NextXNO"), nullptr);
    EXPECT_EQ(table("NextID").indexOf("NextXNO"), -1);
    EXPECT_EQ(findTable("NoSuchTable"), nullptr);
    // findTable answers an unknown name with null, for callers that can go on without it; table
    // throws.
    EXPECT_THROW(table("NoSuchTable"), std::logic_error);

    // A copy that is changed afterwards finds its own columns, not the original's.
    Table copy = table("NextID");
    // A column put in front moves the others up by one. Positions carried over from the original
    // would then give 0 for NEXTRNO instead of 1.
    copy.columns.insert(copy.columns.begin(), Column{"Extra", ColumnType::Text, 3});
    EXPECT_EQ(copy.indexOf("extra"), 0);
    EXPECT_EQ(copy.indexOf("NEXTRNO"), 1);
    EXPECT_EQ(table("NextID").find("Extra"), nullptr);
}

TEST(Schema, NoTableRepeatsAColumnName) {
    for (const Table& t : allTables()) {
        QSet<QString> seen;
        for (const Column& c : t.columns) {
            // Compared in upper case because lookups ignore case: of two names that differ only in
            // case, one could not be reached.
            EXPECT_FALSE(seen.contains(c.name.toUpper())) << qPrintable(t.name) << "." << qPrintable(c.name);
            seen.insert(c.name.toUpper());
        }
    }
}

TEST(Schema, ConsolidatedReturnMirrorsTheFirstSeventyForm941Columns) {
    const Table& f941 = table("F941");
    const Table& c941 = table("C941");
    ASSERT_EQ(c941.columns.size(), 70u);
    for (size_t i = 0; i < c941.columns.size(); ++i) {
        const Column& f = f941.columns[i];
        const Column& c = c941.columns[i];
        ASSERT_TRUE(f.name.startsWith("F941_"));
        // mid(5) drops "F941_", so F941_LINE5E must appear as C941_LINE5E. Types and widths must
        // match too, so a change to one of these F941 columns has to be made in both tables.
        EXPECT_EQ(c.name, "C941_" + f.name.mid(5));
        EXPECT_EQ(c.type, f.type) << qPrintable(c.name);
        EXPECT_EQ(c.width, f.width) << qPrintable(c.name);
    }
    EXPECT_EQ(c941.columns.back().name, "C941_LINE5E");
}

// One or more samples of each kind. Width is given for texts, flags, marks and whole numbers and
// is 0 for the rest; decimals count only for Number, where they set the stored scale and may
// differ between similar columns, as the two NJWKS ones show.
TEST(Schema, TypesOfSampleColumns) {
    const struct {
        const char* table;
        const char* column;
        ColumnType type;
        int width;
        int decimals;
    } cases[] = {
        {"ER", "ER_FUT_FLG", ColumnType::Flag, 1, 0},  {"ER", "ER_LO2_UPL", ColumnType::Money, 0, 0},
        {"ER", "EE_SDI_PCT", ColumnType::Rate, 0, 0},  {"F941", "F941_PART4", ColumnType::Mark, 1, 0},
        {"F941", "F941_LINE1", ColumnType::Int, 4, 0}, {"PR", "PDATE", ColumnType::Date, 0, 0},
        {"PR", "PP_NJWKS", ColumnType::Number, 0, 3},  {"PR", "QTD_NJWKS", ColumnType::Number, 0, 2},
        {"PR", "YTD_SGROSS", ColumnType::Money, 0, 0}, {"NextID", "cfgstatus", ColumnType::Text, 1, 0},
        {"QTRST", "FORM9414", ColumnType::Flag, 1, 0}, {"F943", "F943_P6ADDRESS", ColumnType::Text, 52, 0},
    };
    for (const auto& c : cases) {
        const Column* col = table(c.table).find(c.column);
        ASSERT_NE(col, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(col->type, c.type) << c.column;
        EXPECT_EQ(col->width, c.width) << c.column;
        EXPECT_EQ(col->decimals, c.decimals) << c.column;
    }
}

TEST(Schema, CreateStatementsUseOnlyTextAndIntegerStorage) {
    for (const Table& t : allTables()) {
        const QString sql = createTableSql(t);
        EXPECT_TRUE(sql.startsWith("CREATE TABLE " + t.name + " (")) << qPrintable(sql);
        // SQLite could turn values in columns of these types into floating point, and amounts must
        // stay exact.
        for (const char* banned : {"NUMERIC", "DECIMAL", "REAL"})
            EXPECT_FALSE(sql.contains(QString::fromLatin1(banned), Qt::CaseInsensitive)) << qPrintable(t.name);
        // Counts the type words with the blank before them: one for each column, so none is left
        // without a type.
        EXPECT_EQ(sql.count(" TEXT") + sql.count(" INTEGER"), static_cast<qsizetype>(t.columns.size()))
            << qPrintable(t.name);
    }
    // This constraint is what makes the database refuse a second pay record for the same employee
    // and date.
    EXPECT_TRUE(createTableSql(table("PR")).contains("UNIQUE (EENO, PDATE)"));
    EXPECT_TRUE(createTableSql(table("PR")).contains("PP_GROSS INTEGER"));
    EXPECT_TRUE(createTableSql(table("PR")).contains("PDATE TEXT"));
    EXPECT_FALSE(createTableSql(table("EE")).contains("UNIQUE"));
}

// The order is a fixed list, sorted neither by code nor by name: AL stands first although AK is
// the lower code, and AR comes before AZ although Arizona is the lower name.
TEST(Schema, FiftyOneStatesInListOrder) {
    const auto& list = states();
    ASSERT_EQ(list.size(), 51u);
    EXPECT_STREQ(list.front().code, "AL");
    EXPECT_STREQ(list[2].code, "AR");
    EXPECT_STREQ(list[3].code, "AZ");
    EXPECT_STREQ(list[8].code, "DC");
    EXPECT_STREQ(list[8].name, "District of Columbia");
    EXPECT_STREQ(list.back().code, "WY");
    EXPECT_STREQ(list.back().name, "Wyoming");
    QSet<QString> codes;
    for (const StateName& st : list) codes.insert(QString::fromLatin1(st.code));
    // The set drops repeated codes, so 51 here means that all of them differ.
    EXPECT_EQ(codes.size(), 51);
}
