/*
 * Checks how a new employer is prepared, checked and stored, without any window. A form is filled
 * from the program values, checkNewEmployer returns the first problem or nothing, allocateKey
 * hands out the number, addEmployer writes the row and recordNewEmployer brings the program values
 * up to date. The tests share a form that passes the checks and change only what they are about.
 * Failed adds are told apart by their outcome, and the row count shows that they left no row
 * behind.
 */
#include "core/programvalues.h"
#include "fixture.h"
#include "windows/employers/employerrecord.h"
#include "windows/employers/newemployer.h"

namespace ovaft::employers {
namespace {

using testing::DbFixture;

class NewEmployer : public DbFixture {
protected:
    // The base SetUp comes first because the tests need its database. The form is then completed
    // just far enough to pass the checks: name, tax ID, street and taxing state, with the rest
    // left as newEmployerForm made it.
    void SetUp() override {
        DbFixture::SetUp();
        fillProgramValues(pv);
        form = newEmployerForm(pv);
        form.general["N1"] = "O'Brien & Sons";
        form.general["TID"] = "12-3456789";
        form.general["STR"] = "5 Elm St";
        form.general["STFILE_1"] = "NJ";
        form.state["NJREGISTRATION"] = "NJ-REG";
    }
    ProgramValues pv;
    NewEmployerForm form;
};

TEST_F(NewEmployer, OpensWithTheProgramWideRatesAndSwitches) {
    EXPECT_EQ(form.federal.value("ER_FUT_FLG"), "Y");
    // The expected texts are built from the program values instead of fixed numbers, so a new
    // yearly rate does not break the test.
    EXPECT_EQ(form.federal.value("ER_FUT_PCT"), shownRate(pv.futaRate, 4));
    EXPECT_EQ(form.federal.value("ER_FUT_UPL"), pv.futaWageBase.toString(2));
    EXPECT_EQ(form.federal.value("ER_SST_PCT"), shownRate(pv.employerSocialSecurityRate, 4));
    EXPECT_EQ(form.federal.value("ER_SST_UPL"), pv.socialSecurityWageBase.toString(2));
    EXPECT_EQ(form.federal.value("ER_MED_PCT"), shownRate(pv.medicareRate, 4));
    EXPECT_EQ(form.employeeSettings.value("EE_SST_PCT"), shownRate(pv.employeeSocialSecurityRate, 4));
    EXPECT_EQ(form.employeeSettings.value("EE_FIT_FLG"), "Y");
    EXPECT_EQ(form.employeeSettings.value("EE_SIT_FLG"), "N");
    EXPECT_EQ(form.state.value("ER_SUI_FLG"), "N");
    EXPECT_EQ(form.state.value("ER_SUI_PCT"), "0.000000");
    EXPECT_EQ(form.general.value("IDT"), "1");
    EXPECT_EQ(form.foreign.value("US_ADDRESS"), "Y");
    EXPECT_TRUE(form.regular);
    // The shared form already has a tax ID from SetUp, so a newly made one is needed to see that
    // the field starts blank.
    EXPECT_EQ(newEmployerForm(pv).general.value("TID"), "");
}

TEST_F(NewEmployer, ChecksStopAtTheFirstFailure) {
    struct Case {
        std::function<void(NewEmployerForm&)> change;
        Msg expected;
    };
    // Each entry spoils one thing in a form that otherwise passes, so the message can only come
    // from that change. The unchanged form is checked first to prove this starting point.
    const std::vector<Case> cases = {
        {[](NewEmployerForm& f) { f.general["N1"] = "  "; }, Msg::NameBlank},
        {[](NewEmployerForm& f) { f.general["TID"] = "1234567890"; }, Msg::AddTaxIdTooLong},
        {[](NewEmployerForm& f) { f.general["TID"] = "00-0000000"; }, Msg::TaxIdZero},
        {[](NewEmployerForm& f) { f.general["STR"] = ""; }, Msg::StreetBlank},
        {[](NewEmployerForm& f) { f.general["ZIP"] = "1234 "; }, Msg::ZipNotFiveDigits},
        {[](NewEmployerForm& f) { f.general["ZIP4"] = "12"; }, Msg::Zip4NotFourDigits},
        {[](NewEmployerForm& f) { f.general["STFILE_1"] = "XX"; }, Msg::TaxStateNotValid},
        {[](NewEmployerForm& f) { f.regular = false; }, Msg::AddSelectType},
        {[](NewEmployerForm& f) { f.household = true; }, Msg::AddSelectOnlyOneType},
        {[](NewEmployerForm& f) { f.foreign["US_ADDRESS"] = ""; }, Msg::AddUsAddressMissing},
    };
    auto d = db();
    EXPECT_EQ(checkNewEmployer(d, form), std::nullopt);
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh copy per case; otherwise the blank name of the first case would still be there
        // and hide the later messages.
        NewEmployerForm f = form;
        cases[i].change(f);
        EXPECT_EQ(checkNewEmployer(d, f), cases[i].expected) << i;
    }
    EXPECT_EQ(messageText(Msg::AddTaxIdTooLong).text, "Tax Id has more then 9 digits");
}

TEST_F(NewEmployer, SameTaxIdIsRefusedOnlyInTheSameTaxingState) {
    // Stored without the dash, while the form holds 12-3456789: the comparison has to be made on
    // the digits alone.
    addEmployer(1, "First", "123456789", "NJ");
    auto d = db();
    EXPECT_EQ(checkNewEmployer(d, form), Msg::AddDuplicate);
    // Only the taxing state changes, and the same tax ID is then accepted.
    form.general["STFILE_1"] = "NY";
    EXPECT_EQ(checkNewEmployer(d, form), std::nullopt);
}

TEST_F(NewEmployer, AddsTheWholeRecordUnderTheNextNumber) {
    addEmployer(1, "One", "111111111");
    addEmployer(2, "Two", "222222222");
    auto d = db();
    // The counter stands at 2 while the highest number left in the table becomes 1. Highest plus
    // one would give 2 again; the counter gives 3.
    d.exec("UPDATE NextID SET NextRNO = 2");
    d.exec("DELETE FROM ER WHERE RNO = 2");
    const int rno = d.allocateKey(data::KeyCounter::Employer);
    EXPECT_EQ(rno, 3);  // a deleted employer's number is not handed out again
    // The form says N, but the stored row is expected to hold Y: this switch is not taken from the
    // form.
    form.employeeSettings["EE_FUT_FLG"] = "N";
    // SIC_CODE is on two cards but is one column in the row, so both cards are given the same
    // value.
    form.local["SIC_CODE"] = "7777";
    form.federal["SIC_CODE"] = "7777";
    // The namespace is needed because the fixture has a member of the same name, which would hide
    // the function.
    ASSERT_EQ(employers::addEmployer(d, rno, form).result, AddOutcome::Result::Added);
    const data::Row row = employerRow(3);
    EXPECT_EQ(row.text("N1").trimmed(), "O'Brien & Sons");
    EXPECT_EQ(row.text("TID"), "123456789");
    EXPECT_EQ(row.text("TPYR"), "R");
    EXPECT_EQ(row.text("IDT"), "1");
    EXPECT_EQ(row.text("STFILE_1").trimmed(), "NJ");
    EXPECT_EQ(row.text("EE_FUT_FLG"), "Y");
    EXPECT_EQ(row.text("NJREGISTRATION").trimmed(), "NJ-REG");
    EXPECT_EQ(row.text("SIC_CODE").trimmed(), "7777");
    EXPECT_EQ(row.rate("ER_FUT_PCT"), pv.futaRate);
    EXPECT_EQ(row.money("EE_SST_UPL"), pv.socialSecurityWageBase);
    EXPECT_EQ(row.text("US_ADDRESS"), "Y");

    recordNewEmployer(pv, rno);
    // The key is kept as four digits, so 3 becomes 0003. The count is stepped from its own value
    // and not read from the table, which holds two employers here.
    EXPECT_EQ(pv.currentEmployerKey.text(), "0003");
    EXPECT_EQ(pv.employerCount, 1);
}

TEST_F(NewEmployer, ACardThatCannotBeStoredAddsNothing) {
    // This text cannot become a rate. The outcome names the card it was on, and no row may be
    // written for the other cards.
    form.local["ER_LO1_PCT"] = "abc";
    auto d = db();
    const AddOutcome r = employers::addEmployer(d, 1, form);
    EXPECT_EQ(r.result, AddOutcome::Result::CardFailed);
    EXPECT_EQ(r.card, "Local");
    EXPECT_EQ(d.scalar("SELECT count(*) FROM ER").toInt(), 0);
}

TEST_F(NewEmployer, ARefusedInsertIsReported) {
    addEmployer(1, "Taken", "999999999");
    auto d = db();
    // With this index the database itself rejects a second row numbered 1. The call must turn that
    // into an outcome and not let the error through.
    d.exec("CREATE UNIQUE INDEX one_rno ON ER (RNO)");
    EXPECT_EQ(employers::addEmployer(d, 1, form).result, AddOutcome::Result::InsertRefused);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM ER").toInt(), 1);
}

}  // namespace
}  // namespace ovaft::employers
