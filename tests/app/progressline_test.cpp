// The terminal progress line: its text, redrawing in place, and its pace.
#include "app/cli/progressline.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

using ovaft::cli::ProgressLine;
using namespace std::chrono_literals;

TEST(ProgressLine, TextSaysDoneTotalRateAndTimeLeft) {
    EXPECT_EQ(ProgressLine::text("Importing pay records", 52000, 106000, 4.0),
              "Importing pay records: 52,000 / 106,000 records (49%), 13,000 records/s, 0:04 left");
    // Done: no time left; an unknown total: the count and the rate alone.
    EXPECT_EQ(ProgressLine::text("Exporting PR", 10, 10, 2.0), "Exporting PR: 10 / 10 records (100%), 5 records/s");
    EXPECT_EQ(ProgressLine::text("Restoring PR", 3000, 0, 1.5), "Restoring PR: 3,000 records, 2,000 records/s");
    // Nothing measured yet: no rate, no guess.
    EXPECT_EQ(ProgressLine::text("Backing up", 0, 500, 0.0), "Backing up: 0 / 500 records (0%)");
    // Hours are shown once the work is that long.
    EXPECT_EQ(ProgressLine::text("Exporting PR", 1, 3601, 1.0),
              "Exporting PR: 1 / 3,601 records (0%), 1 records/s, 1:00:00 left");
}

TEST(ProgressLine, RedrawsInPlaceAtMostTenTimesASecondAndEndsTheLine) {
    QString shown;
    std::chrono::steady_clock::time_point now{};
    ProgressLine line([&](const QString& s) { shown += s; }, [&] { return now; });
    line.begin("Importing employers", 1000);
    for (int i = 1; i <= 1000; ++i) {
        now += 1ms;  // one record a millisecond: 1 s in all
        line.advance(i);
    }
    line.finish();
    const QStringList draws = shown.split(u'\r', Qt::SkipEmptyParts);
    // The first draw, one per 100 ms, and the last.
    EXPECT_GE(draws.size(), 10);
    EXPECT_LE(draws.size(), 12);
    EXPECT_EQ(draws.front(), "Importing employers: 0 / 1,000 records (0%)");
    EXPECT_EQ(draws.back(), "Importing employers: 1,000 / 1,000 records (100%), 1,000 records/s\n");

    // A shorter line blanks out what is left of the longer one before it.
    shown.clear();
    line.begin("Restoring ER", 0);
    now += 1s;
    line.advance(123456);
    line.begin("Restoring EE", 0);  // closes the last piece with a line break
    EXPECT_TRUE(shown.contains("Restoring ER: 123,456 records, 123,456 records/s\n")) << shown.toStdString();
    line.finish();
}

TEST(ProgressLine, NothingOffATerminalOrWhenQuiet) {
    EXPECT_EQ(ProgressLine::forStandardError(true), nullptr);
    // Under the test runner stderr is a pipe or a file.
    if (!::isatty(2)) {
        EXPECT_EQ(ProgressLine::forStandardError(false), nullptr);
    }
}
