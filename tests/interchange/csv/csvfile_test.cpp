/*
 * Checks the CSV reader and writer on text held in memory: how fields are split, quoted and
 * trimmed, which physical line a record or an error is reported on, and that written lines read
 * back unchanged. Good input goes through expectRecords(), which compares line numbers as well as
 * fields; bad input must come back with the error set.
 */
#include "interchange/csv/csvfile.h"

#include <gtest/gtest.h>

using namespace ovaft::csv;

namespace {

struct Expected {
    int line;
    QStringList fields;
};

// Both ASSERTs end this helper early, so the loop never indexes past the shorter list; the calling
// test itself carries on.
void expectRecords(const CsvContent& c, const std::vector<Expected>& expected) {
    ASSERT_FALSE(c.error.has_value()) << c.error->line << ": " << c.error->message.toStdString();
    ASSERT_EQ(c.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.records[i].line, expected[i].line);
        EXPECT_EQ(c.records[i].fields, expected[i].fields);
    }
}

}  // namespace

TEST(CsvFile, QuotedFieldsAndLineNumbers) {
    // A quoted field with a line break in it: the next record still carries
    // the physical line it starts on; blank lines are skipped but counted.
    const QByteArray text = "\xEF\xBB\xBF"
                            "LN,FN\r\n"
                            "\"O'Brien, \"\"Bud\"\"\", Ann \r\n"
                            "\r\n"
                            "\"two\nlines\",x\n"
                            "Zoë,\"  kept  \"\r"
                            "last,row";
    expectRecords(parseCsv(text), {
                                      {1, {"LN", "FN"}},
                                      {2, {"O'Brien, \"Bud\"", "Ann"}},
                                      {4, {"two\nlines", "x"}},
                                      {6, {QString::fromUtf8("Zoë"), "  kept  "}},
                                      {7, {"last", "row"}},
                                  });
}

TEST(CsvFile, EmptyFieldsAreKept) {
    // Three commas make four fields, and the final line break starts no further record.
    expectRecords(parseCsv(",a,,\n\"\",b\n"), {{1, {"", "a", "", ""}}, {2, {"", "b"}}});
}

TEST(CsvFile, MalformedFilesNameTheLine) {
    struct Case {
        const char* text;
        int line;
    };
    for (const Case& c : {Case{"a,b\nx,y\"z\"\n", 2},       // quote inside an unquoted field
                          Case{"a,b\n\"x\"y,z\n", 2},        // text after a closing quote
                          Case{"a,b\nc,d\n\"open,e\nf\n", 3},  // never closed
                          Case{"a,b\nc,\xff\xfe\n", 2}}) {   // not UTF-8
        SCOPED_TRACE(c.text);
        const CsvContent content = parseCsv(QByteArray(c.text));
        ASSERT_TRUE(content.error.has_value());
        EXPECT_EQ(content.error->line, c.line);
        EXPECT_FALSE(content.error->message.isEmpty());
    }
}

TEST(CsvFile, WrittenLinesReadBackUnchanged) {
    const QStringList fields = {"plain", "comma, inside", "quote \" inside", "line\nbreak", " padded ", "",
                                QString::fromUtf8("Ünïcødé 名前")};
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    const CsvContent back = parseCsv((csvLine(fields) + csvLine({"next"})).toUtf8());
    expectRecords(back, {{1, fields}, {3, {"next"}}});
}

TEST(CsvFile, UnreadableFileIsAnError) {
    const CsvContent c = readCsvFile("/nonexistent/folder/file.csv");
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.error->line, 0);
}
