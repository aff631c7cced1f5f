/*
 * Checks the per-state report switches: reading a state's row, saving it, and testing a set of
 * switches for conflicts. A save writes only the switches listed by stateSwitches and marks the
 * setup as done in NextID, so the tests also look at columns and rows it must leave alone. The
 * conflict checks need no database and work on settings built in memory.
 */
#include "fixture.h"
#include "windows/employers/stateoptions.h"

namespace ovaft::employers {
namespace {

using testing::DbFixture;

TEST_F(DbFixture, StateSetupWritesExactlyItsFourteenSwitches) {
    auto d = db();
    // The switches the setup does not own are left alone.
    d.exec("UPDATE QTRST SET SPECIAL = 'Y', SUPPORT = 'Y', FORM9413 = 'Y', FORM9416 = 'Y', TOTAL_W = 'Y', FORM9414 = 'Y'");
    // The code is given in lower case on purpose; it must find the same row as TX.
    auto settings = readStateSettings(d, "tx");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->size(), 14);
    // Thirteen switches are turned on and one off, so the save is seen to write both values.
    for (const StateSwitch& s : stateSwitches()) (*settings)[s.column] = true;
    (*settings)["SEPRDATE"] = false;
    ASSERT_TRUE(saveStateSettings(d, "TX", *settings));
    auto row = d.selectOne("SELECT * FROM QTRST WHERE ST_STATE = 'TX'", {}, "QTRST");
    for (const char* c : {"TDC_FUT", "TDC_FIC", "TDC_SIT", "TDC_SDI", "TDC_SUI", "TDC_SX1", "TDC_LO1", "TDC_LO2",
                          "STATE_W", "EXCESS_W", "WKSWRKD", "LASTNM_1ST", "INITL_ONLY"})
        EXPECT_EQ(row->text(c), "Y") << c;
    EXPECT_EQ(row->text("SEPRDATE"), "N");
    for (const char* c : {"SPECIAL", "SUPPORT", "FORM9413", "FORM9414", "FORM9416", "TOTAL_W"})
        EXPECT_EQ(row->text(c), "Y") << c;
    // Other states untouched, setup marked done.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM QTRST WHERE TDC_FUT = 'Y'").toInt(), 1);
    EXPECT_EQ(d.scalar("SELECT cfgstatus FROM NextID").toString(), "1");
    // Read back after the save, the settings must be equal as a whole, which also covers the
    // switch that is off.
    EXPECT_EQ(*readStateSettings(d, "TX"), *settings);
}

TEST_F(DbFixture, AStateWithoutARowIsNeitherShownNorSaved) {
    auto d = db();
    EXPECT_FALSE(readStateSettings(d, "PR"));
    EXPECT_FALSE(saveStateSettings(d, "PR", {}));
    // A refused save must not mark the setup as done either.
    EXPECT_EQ(d.scalar("SELECT cfgstatus FROM NextID").toString(), "0");
}

TEST(StateOptions, ReportOptionConflicts) {
    // Puts every known switch in the settings as off before turning on the named ones, so the
    // checks get a complete set.
    auto with = [](std::initializer_list<const char*> on) {
        StateSettings s;
        for (const StateSwitch& sw : stateSwitches()) s[sw.column] = false;
        for (const char* c : on) s[QString::fromLatin1(c)] = true;
        return s;
    };
    EXPECT_EQ(checkReportOptions(with({})), OptionCheck::Ok);
    // Weeks worked and separation date cannot be printed together. With STATE_W on as well, this
    // still comes before the Form 9413 warning, as the next line shows.
    EXPECT_EQ(checkReportOptions(with({"WKSWRKD", "SEPRDATE"})), OptionCheck::Overprint);
    EXPECT_EQ(checkReportOptions(with({"STATE_W", "WKSWRKD", "SEPRDATE"})), OptionCheck::Overprint);
    // STATE_W gives the warning together with EXCESS_W or SEPRDATE, but not with WKSWRKD alone.
    EXPECT_EQ(checkReportOptions(with({"STATE_W", "EXCESS_W"})), OptionCheck::Form9413Warning);
    EXPECT_EQ(checkReportOptions(with({"STATE_W", "SEPRDATE"})), OptionCheck::Form9413Warning);
    EXPECT_EQ(checkReportOptions(with({"STATE_W", "WKSWRKD"})), OptionCheck::Ok);
    // Turning on a TDC switch counts as a change of deferred compensation; a print option such as
    // INITL_ONLY does not.
    EXPECT_TRUE(deferredCompensationChanged(with({}), with({"TDC_LO2"})));
    EXPECT_FALSE(deferredCompensationChanged(with({}), with({"INITL_ONLY"})));
}

}  // namespace
}  // namespace ovaft::employers
