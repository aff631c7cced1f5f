/*
 * Tests the date checks, quarter presets, progress counting, employee ordering and tax id texts by
 * calling them directly, without opening a window. Tests that need dates build their own values
 * through programYear(), which here stand for 2021 with five quarters, the fifth being the first
 * of 2022. A date check takes those values twice over: once to make the message texts and once as
 * the limits of the range. No state passes from one test to the next, so they can run in any
 * order.
 */
#include "core/dates.h"
#include "returns/period/datechecks.h"
#include "returns/period/heading.h"
#include "returns/period/progress.h"
#include "returns/period/quarters.h"
#include "returns/period/sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ovaft;
using namespace ovaft::period;

namespace {

ProgramValues programYear() {
    ProgramValues v;
    fillProgramValues(v);
    return v;
}

// An empty box means that both dates must pass, and text and caption are then not looked at. The
// text "range" is a marker that the loop replaces with the full range message, so that the long
// sentence stands in one place.
struct DateCase {
    const char* from;
    const char* to;
    std::optional<PeriodBox> box;
    const char* text;
    const char* caption;
};

TEST(DateChecks, EachBoxInTurnThenTheirOrder) {
    const ProgramValues v = programYear();
    const QString range = QStringLiteral("Date must be in range from 01/01/21 to 03/31/22");
    // The rows with "nonsense" as the second date also fail on the first one, which shows that
    // From is judged completely, format and range, before To is looked at. The order of the two
    // dates comes last: 03/16/21 to 03/15/21 is reported on To although each date is valid alone.
    const DateCase cases[] = {
        {" 01/01/21", " 03/31/21", std::nullopt, "", ""},
        {"01/01/21", "03/31/22", std::nullopt, "", ""},
        {"03/15/21", "03/15/21", std::nullopt, "", ""},  // equal dates pass
        {"13/01/21", "nonsense", PeriodBox::From, "Date not valid. Format is mm/dd/yy.",
         "Date not valid or date format not correct..."},
        {"", "03/31/21", PeriodBox::From, "Date not valid. Format is mm/dd/yy.",
         "Date not valid or date format not correct..."},
        {"02/30/21", "03/31/21", PeriodBox::From, "Date not valid. Format is mm/dd/yy.",
         "Date not valid or date format not correct..."},
        {"12/31/20", "nonsense", PeriodBox::From, "range", "Date out of range for reporting in 2021..."},
        {"01/01/21", "04/01/22", PeriodBox::To, "range", "Date out of range for reporting in 2021..."},
        {"01/01/21", "4/31/21", PeriodBox::To, "Date not valid. Format is mm/dd/yy.",
         "Date not valid or date format not correct..."},
        {"03/16/21", "03/15/21", PeriodBox::To, "\"From date\" must be earlier than \"To date\" ",
         "Date out of range for reporting in 2021..."},
    };
    for (const DateCase& c : cases) {
        // Names the pair of dates in every failure inside the loop, since all cases share the same
        // assertions.
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        const PeriodCheck r =
            checkPeriod(QString::fromLatin1(c.from), QString::fromLatin1(c.to), stateDateTexts(v), v);
        EXPECT_EQ(r.failedBox, c.box);
        if (!c.box) {
            // The texts may start with a blank, as the presets do, so the expected date goes
            // through the same parser instead of being written out a second time.
            EXPECT_EQ(r.from, *parseDateText(QString::fromLatin1(c.from)));
            EXPECT_EQ(r.to, *parseDateText(QString::fromLatin1(c.to)));
            continue;
        }
        const QString text = QString::fromLatin1(c.text) == QLatin1String("range") ? range : QString::fromLatin1(c.text);
        EXPECT_EQ(r.message.text, text);
        EXPECT_EQ(r.message.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(r.message.style, MsgStyle::Warning);
    }
}

TEST(DateChecks, ReportFamilyEndsTheFromRangeCaptionInTwoDots) {
    const ProgramValues v = programYear();
    const PeriodCheckTexts t = reportDateTexts(v);
    // Only the caption for a From date out of range ends in two dots. The To range and the wrong
    // order keep three, so the captions must not be merged into one text.
    EXPECT_EQ(checkPeriod("12/31/20", "03/31/21", t, v).message.caption,
              QStringLiteral("Date out of range for reporting in 2021.."));
    EXPECT_EQ(checkPeriod("01/01/21", "04/01/22", t, v).message.caption,
              QStringLiteral("Date out of range for reporting in 2021..."));
    EXPECT_EQ(checkPeriod("03/01/21", "02/01/21", t, v).message.caption,
              QStringLiteral("Date out of range for reporting in 2021..."));
}

TEST(Quarters, PresetsCaptionsMarksAndTwelfths) {
    const ProgramValues v = programYear();
    const QuarterPreset q1 = quarterPreset(v, 1);
    EXPECT_EQ(q1.from, QStringLiteral(" 01/01/21"));
    EXPECT_EQ(q1.to, QStringLiteral(" 03/31/21"));
    EXPECT_EQ(q1.dueDate, QStringLiteral("04/30/2021"));
    const QuarterPreset q5 = quarterPreset(v, 5);
    EXPECT_EQ(q5.from, QStringLiteral(" 01/01/22"));
    EXPECT_EQ(q5.to, QStringLiteral(" 03/31/22"));
    EXPECT_EQ(q5.dueDate, QStringLiteral("04/30/2022"));
    // The due date falls in the month after the quarter, so quarter 4 of 2021 is due in January
    // 2022 and the year has to move on with it.
    EXPECT_EQ(quarterPreset(v, 4).dueDate, QStringLiteral("01/31/2022"));

    EXPECT_EQ(quarterCaption(v, 2), QStringLiteral("2nd quarter '21"));
    EXPECT_EQ(quarterCaption(v, 5), QStringLiteral("1st quarter '22"));
    EXPECT_EQ(quarterMark(v, 3), QStringLiteral("3-21"));
    EXPECT_EQ(quarterMark(v, 5), QStringLiteral("1-22"));
    EXPECT_EQ(recordYearOf(v, 5), QStringLiteral("2022"));
    EXPECT_EQ(recordQuarterOf(5), QStringLiteral("1"));

    EXPECT_EQ(quarterOf(v, QDate(2021, 3, 31)), 1);
    EXPECT_EQ(quarterOf(v, QDate(2021, 4, 1)), 2);
    EXPECT_EQ(quarterOf(v, QDate(2022, 1, 1)), 5);
    // A date after the fifth quarter gives 0 and no exception, while asking for the preset of
    // quarter 6 throws. Callers have to handle the two differently.
    EXPECT_EQ(quarterOf(v, QDate(2022, 4, 1)), 0);

    const auto t5 = twelfthsOf(v, 5);
    EXPECT_EQ(t5[0], QDate(2022, 1, 12));
    EXPECT_EQ(t5[2], QDate(2022, 3, 12));
    EXPECT_EQ(twelfthsOf(v, 4)[1], QDate(2021, 11, 12));
    EXPECT_THROW(quarterPreset(v, 6), std::out_of_range);
}

// The step is 100 divided by the count without remainder, but at least 1, and the maximum is 100
// or the count if that is larger. Three employees give 33, and 101 give step 1 with maximum 101. A
// count of zero or less acts like a single step.
TEST(Progress, StepAndScaleByCount) {
    struct Case {
        int count, step, maximum;
    } cases[] = {{0, 100, 100}, {-3, 100, 100}, {1, 100, 100}, {3, 33, 100},
                 {99, 1, 100},  {100, 1, 100},  {101, 1, 101}};
    for (const Case& c : cases) {
        const ProgressStep s = progressStep(c.count);
        EXPECT_EQ(s.step, c.step) << c.count;
        EXPECT_EQ(s.maximum, c.maximum) << c.count;
    }
}

TEST(Progress, NeverPastTheMaximumWhenTheCountIsStale) {
    // A count of 2 gives steps of 50, so the second advance reaches 100 and the three further ones
    // must stay there.
    ProgressMeter low(2);  // five employees read where two were announced
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(low.advance());
    EXPECT_EQ(seen, (std::vector<int>{50, 100, 100, 100, 100}));

    ProgressMeter none(0);
    EXPECT_EQ(none.advance(), 100);
    EXPECT_EQ(none.advance(), 100);

    ProgressMeter many(150);
    for (int i = 0; i < 200; ++i) many.advance();
    EXPECT_EQ(many.value(), 150);
}

TEST(Sequence, OrdersByNameWithoutCaseBySsnOrByEntry) {
    struct E {
        QString ln, ssn;
        int eeno;
    };
    std::vector<E> list{{"smith", "333", 1}, {"Adams", "222", 3}, {"SMITH", "111", 2}, {"baker", "444", 4}};
    auto order = [&](EmployeeSequence s) {
        auto copy = list;
        // std::sort does not keep equal elements in place, so the comparison needs a last key.
        // "smith" and "SMITH" are equal without case, and the entry number puts 1 before 2.
        std::sort(copy.begin(), copy.end(), [s](const E& a, const E& b) {
            return employeeBefore(s, a.ln, a.ssn, a.eeno, b.ln, b.ssn, b.eeno);
        });
        std::vector<int> keys;
        for (const E& e : copy) keys.push_back(e.eeno);
        return keys;
    };
    EXPECT_EQ(order(EmployeeSequence::Alphabetic), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(order(EmployeeSequence::Ssn), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(order(EmployeeSequence::Entry), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(employeeOrderBy(EmployeeSequence::Alphabetic), QStringLiteral("ORDER BY LN COLLATE NOCASE, EENO"));
}

TEST(Heading, TaxIdAsEinOrSsn) {
    EXPECT_EQ(taxIdShown("1", "123456789").label, QStringLiteral("EIN"));
    EXPECT_EQ(taxIdShown("1", "123456789").text, QStringLiteral("12-3456789"));
    EXPECT_EQ(taxIdShown("2", "123456789").text, QStringLiteral("123-45-6789"));
    // A blank type is shown like type "2", as SSN; of the types tried here only "1" gives EIN.
    EXPECT_EQ(taxIdShown(" ", "123456789").label, QStringLiteral("SSN"));
    // Short input gets a hyphen only where digits follow it, so five digits end after the second
    // group, and an empty id stays empty without a lone hyphen.
    EXPECT_EQ(ssnText("12345"), QStringLiteral("123-45"));
    EXPECT_EQ(einText(""), QString());
}

}  // namespace
