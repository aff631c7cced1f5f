/*
 * Checks the employer record's logic below the windows: the tax ID and rate changes that spread
 * from an employer to its employees and pay records, walking the employer list, the employee list
 * and its orders, deleting an employee, and the values handed to other windows. Cards are loaded
 * from a stored row as texts, changed, and given to the global changes, which report an outcome
 * and counts. The tests then read the tables again. A second employer or an unticked group serves
 * as the control that must stay unchanged.
 */
#include "fixture.h"
#include "windows/employers/employerrecord.h"
#include "windows/employers/employerwindowvalues.h"

namespace ovaft::employers {
namespace {

using testing::DbFixture;

// Employer 1 has two employees with three pay records between them; employer 2 has one of each. A
// change to employer 1 must reach exactly the first set.
class TaxIdChange : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        addEmployer(1, "Acme", "111111111");
        addEmployer(2, "Other", "222222222");
        addEmployee(10, 1, "Able");
        addEmployee(11, 1, "Baker", "A");  // another kind: still this employer's
        addEmployee(20, 2, "Carter");
        addPay(10, QDate(2021, 1, 15));
        addPay(10, QDate(2021, 2, 15));
        addPay(11, QDate(2021, 3, 15));
        addPay(20, QDate(2021, 3, 15));
    }
    // Starts from the stored card so that only these three fields differ. The tax ID is typed with
    // its dash, as in the edit mask, and is stored as 987654321.
    CardTexts changedGeneral() {
        CardTexts g = loadCard(Card::General, employerRow(1));
        g["TID"] = "98-7654321";
        g["IDT"] = "2";
        g["STIDNO"] = "ST-NEW";
        return g;
    }
    // The query must name its result column V, since that is the one read back.
    QStringList column(const QString& sql) {
        auto d = db();
        QStringList out;
        for (const auto& r : d.select(sql)) out << r.raw("V").toString();
        return out;
    }
};

TEST_F(TaxIdChange, TheGuardRefusesAChangeWhileEmployeesExist) {
    const CardTexts before = loadCard(Card::General, employerRow(1));
    CardTexts now = before;
    // The third argument is the number of employees and the fourth tells whether the global change
    // was confirmed. Equal cards are never refused here, even with two employees.
    EXPECT_FALSE(taxIdChangeRefused(before, now, 2, false));
    now["TID"] = "987654321";
    EXPECT_TRUE(taxIdChangeRefused(before, now, 2, false));
    EXPECT_FALSE(taxIdChangeRefused(before, now, 0, false));  // no employees: saved directly
    EXPECT_FALSE(taxIdChangeRefused(before, now, 2, true));   // confirmed global change
    // Put back first, so that the type of the ID is the only difference: changing IDT alone is
    // refused too.
    now = before;
    now["IDT"] = "2";
    EXPECT_TRUE(taxIdChangeRefused(before, now, 1, false));
    now = before;
    now["TID"] = "11-1111111";  // same digits in the edit mask is no change
    EXPECT_FALSE(taxIdChangeRefused(before, now, 1, false));
}

TEST_F(TaxIdChange, ReachesEveryEmployeeAndPayRecordOfTheEmployer) {
    auto d = db();
    const GlobalChange r = applyTaxIdGlobalChange(d, 1, changedGeneral(), {"PA"});
    EXPECT_EQ(r.outcome, GlobalChange::Outcome::Done);
    // Employees 10 and 11 make two; their pay records, two and one, make three. Employee 11 counts
    // although its kind differs from the employer's.
    EXPECT_EQ(r.employees, 2);
    EXPECT_EQ(r.payRecords, 3);
    EXPECT_EQ(employerRow(1).text("TID"), "987654321");
    EXPECT_EQ(employerRow(1).text("IDT"), "2");
    // One text per employee: 987654321, then the type 2, then the state number, which goes from
    // STIDNO on the card into the employee's STIDNO1.
    EXPECT_EQ(column("SELECT TID || IDT || trim(STIDNO1) AS V FROM EE WHERE ERNO = 1 ORDER BY EENO"),
              QStringList({"9876543212ST-NEW", "9876543212ST-NEW"}));
    // Needs no ORDER BY, because the three rows must all give the same text.
    EXPECT_EQ(column("SELECT TID || IDT AS V FROM PR WHERE EENO IN (10, 11)"),
              QStringList({"9876543212", "9876543212", "9876543212"}));
    // The other employer's people keep theirs.
    EXPECT_EQ(column("SELECT TID AS V FROM EE WHERE ERNO = 2"), QStringList({"000000000"}));
    EXPECT_EQ(column("SELECT TID AS V FROM PR WHERE EENO = 20"), QStringList({"000000000"}));
}

TEST_F(TaxIdChange, AGeneralCardThatCannotBeSavedChangesNobody) {
    CardTexts g = changedGeneral();
    g["TID"] = "9876543210";  // ten digits
    auto d = db();
    EXPECT_EQ(applyTaxIdGlobalChange(d, 1, g, {"PA"}).outcome, GlobalChange::Outcome::BadValue);
    // The card is good this time, but there is no employer 9; that is a different outcome from a
    // bad value.
    EXPECT_EQ(applyTaxIdGlobalChange(d, 9, changedGeneral(), {"PA"}).outcome, GlobalChange::Outcome::NotFound);
    EXPECT_EQ(employerRow(1).text("TID"), "111111111");
    // DISTINCT folds equal rows into one, so a single changed employee would add a second entry
    // and fail the test.
    EXPECT_EQ(column("SELECT DISTINCT TID AS V FROM EE"), QStringList({"000000000"}));
    EXPECT_EQ(column("SELECT DISTINCT TID AS V FROM PR"), QStringList({"000000000"}));
}

TEST_F(TaxIdChange, AFailingStatementLeavesEveryRowAsItWas) {
    auto d = db();
    // Pay records refuse changes: the employees' and employer's updates go back too.
    d.exec("CREATE TRIGGER refuse BEFORE UPDATE ON PR BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // A database error reaches the caller as an exception, unlike a bad value or a missing
    // employer, which come back as outcomes. Callers must be ready for both.
    EXPECT_THROW(applyTaxIdGlobalChange(d, 1, changedGeneral(), {"PA"}), data::DbError);
    EXPECT_EQ(employerRow(1).text("TID"), "111111111");
    EXPECT_EQ(column("SELECT DISTINCT TID AS V FROM EE"), QStringList({"000000000"}));
}

TEST_F(DbFixture, TaxIdChangeWithoutEmployeesStillSavesTheEmployer) {
    addEmployer(1, "Acme", "111111111");
    CardTexts g = loadCard(Card::General, employerRow(1));
    g["TID"] = "333333333";
    auto d = db();
    // NoEmployees is not a failure: it says there was nobody to pass the number on to, and the
    // employer's own row is saved all the same.
    EXPECT_EQ(applyTaxIdGlobalChange(d, 1, g, {"PA"}).outcome, GlobalChange::Outcome::NoEmployees);
    EXPECT_EQ(employerRow(1).text("TID"), "333333333");
}

TEST_F(TaxIdChange, RateResetWritesOnlyTheTickedGroups) {
    auto d = db();
    // Sets marker values for both employers first. LO2 must change for employer 1, while SIT_PCT,
    // whose group is not ticked, must still read 111 afterwards.
    d.exec("UPDATE EE SET SIT_PCT = 111, LO2_PCT = 222, LO2_FLG = 'N', LO2_WHFLG = 'N'");
    const data::Row er = employerRow(1);
    // The sources are card texts taken from the employer's row; the lines below change them in
    // memory only, so the reset works from the given cards and not from the stored row.
    RateSources src{loadCard(Card::EmployeeSettings, er), loadCard(Card::State, er), loadCard(Card::Local, er)};
    src.local["ER_LO2_FLG"] = "Y";
    src.employeeSettings["EE_LO2_FLG"] = "Y";
    src.employeeSettings["EE_LO2_PCT"] = "0.012500";
    src.employeeSettings["EE_LO2_UPL"] = "5000.00";
    src.employeeSettings[kDefaultLocal2Name] = "CITYTAX";
    const GlobalChange r = applyRateGlobalChange(d, 1, {RateGroup::Local2}, src);
    EXPECT_EQ(r.outcome, GlobalChange::Outcome::Done);
    EXPECT_EQ(r.employees, 2);
    // The text in order: both flags, then 0.012500 stored as 125000 (ten-millionths), 5000.00
    // stored as 50000000 (ten-thousandths), the tax's name, and the untouched SIT_PCT.
    EXPECT_EQ(column("SELECT LO2_FLG || LO2_WHFLG || LO2_PCT || '/' || LO2_UPL || trim(EEL2_NAME) || '/' || SIT_PCT "
                     "AS V FROM EE WHERE ERNO = 1"),
              QStringList({"YY125000/50000000CITYTAX/111", "YY125000/50000000CITYTAX/111"}));
    EXPECT_EQ(column("SELECT LO2_PCT AS V FROM EE WHERE ERNO = 2"), QStringList({"222"}));
    // With the employees of employer 1 gone, the same call must report that there is nobody to
    // change.
    auto none = db();
    none.exec("DELETE FROM EE WHERE ERNO = 1");
    EXPECT_EQ(applyRateGlobalChange(none, 1, {RateGroup::Local2}, src).outcome, GlobalChange::Outcome::NoEmployees);
}

TEST(RateReset, NamesTheTickedGroupsAsTheQuestionDoes) {
    // Alone, the group is called Local Tax 2, but in a list it is Local tax 2. The doubled spaces
    // before "and" and the space after a final State Other belong to the expected text, so the
    // strings must match to the character.
    EXPECT_EQ(rateGroupList({RateGroup::Local2}), "Local Tax 2");
    EXPECT_EQ(rateGroupList({RateGroup::StateIncomeTax, RateGroup::Disability}), "State income tax  and Disability Ins.");
    EXPECT_EQ(rateGroupList({RateGroup::Other, RateGroup::Local1, RateGroup::Local2}),
              "State Other  and Local tax 1  and Local tax 2");
    EXPECT_EQ(rateGroupList({RateGroup::Unemployment, RateGroup::Other}), "Unemployment Ins.  and State Other ");
}

// Names, tax IDs and numbers are chosen so that each of the three orders gives a different
// sequence, and the kinds so that the filter has something to drop.
class EmployerWalk : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        addEmployer(1, "charlie", "300000000");
        addEmployer(2, "Alpha", "200000000", "PA", "A");
        addEmployer(3, "bravo", "100000000", "PA", "H");
        addEmployer(4, "Delta", "400000000");
    }
    std::vector<int> keys(const QString& order, const QString& filter) {
        auto d = db();
        std::vector<int> out;
        for (const auto& e : employerList(d, order, filter)) out.push_back(e.rno);
        return out;
    }
};

TEST_F(EmployerWalk, FollowsTheMainWindowsOrderAndFilter) {
    EXPECT_EQ(keys("A", "T"), (std::vector<int>{2, 3, 1, 4}));  // names without regard to case
    // By tax ID: 100000000 is employer 3, then 200000000, 300000000 and 400000000.
    EXPECT_EQ(keys("S", "T"), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(keys("E", "T"), (std::vector<int>{1, 2, 3, 4}));
    // Only charlie and Delta are of kind R, and the filtered list keeps the alphabetic order.
    EXPECT_EQ(keys("A", "R"), (std::vector<int>{1, 4}));
    EXPECT_EQ(keys("E", "H"), (std::vector<int>{3}));
}

TEST_F(EmployerWalk, StopsAtTheEndsWithoutMoving) {
    auto d = db();
    const auto list = employerList(d, "A", "T");
    // The list is 2, 3, 1, 4 at positions 0 to 3. Employer 1 stands at position 2, so one step
    // forward gives employer 4 at position 3.
    Step s = stepEmployer(list, 1, 2, true);
    EXPECT_EQ(s.outcome, Step::Outcome::Moved);
    EXPECT_EQ(s.rno, 4);
    EXPECT_EQ(s.position, 3);
    // At the end the step returns the employer and position it was given, so the caller can use
    // the result without checking the outcome first.
    s = stepEmployer(list, 4, 3, true);
    EXPECT_EQ(s.outcome, Step::Outcome::AtLast);
    EXPECT_EQ(s.rno, 4);
    EXPECT_EQ(s.position, 3);
    s = stepEmployer(list, 2, 0, false);
    EXPECT_EQ(s.outcome, Step::Outcome::AtFirst);
    EXPECT_EQ(s.rno, 2);
    EXPECT_EQ(s.position, 0);
    // Employer 3 really stands at position 1, but 0 is passed in. The step still finds employer 2
    // before it, and the position is held at 0.
    s = stepEmployer(list, 3, 0, false);  // the position never goes below 0
    EXPECT_EQ(s.rno, 2);
    EXPECT_EQ(s.position, 0);
    // An empty list has its own outcome, apart from reaching either end.
    EXPECT_EQ(stepEmployer({}, 1, 0, true).outcome, Step::Outcome::NoEmployers);
}

TEST_F(DbFixture, EmployeeOrderFallsBackToAlphabetic) {
    auto d = db();
    // E is refused although the windows use it: the stored letter for entry order is F, and only
    // employeeOrderForWindows turns it into E.
    for (const char* stored : {"Z", "", "E"}) {
        d.exec("UPDATE NextID SET Eeseq = ?", {QString::fromLatin1(stored)});
        EXPECT_EQ(readEmployeeOrder(d), "A") << stored;
        // Reading also repairs: the fallback A is written back to the table, so the next reader
        // finds a valid letter.
        EXPECT_EQ(d.scalar("SELECT Eeseq FROM NextID").toString(), "A");
    }
    d.exec("UPDATE NextID SET Eeseq = NULL");
    EXPECT_EQ(readEmployeeOrder(d), "A");
    writeEmployeeOrder(d, "F");
    EXPECT_EQ(readEmployeeOrder(d), "F");
    // The employee and pay windows call the entry order "E".
    EXPECT_EQ(employeeOrderForWindows("F"), "E");
    EXPECT_EQ(employeeOrderForWindows("S"), "S");
    EXPECT_EQ(employeeOrderForWindows("A"), "A");
}

TEST_F(DbFixture, EmployeeListOrdersFiltersAndMarksLongStreets) {
    addEmployer(1, "Acme", "111111111");
    // Each order needs a different key: baker in lower case tests the sorting by name, the SSNs
    // follow the numbers' order, and the streets lie on both sides of the limit of 22 characters.
    addEmployee(12, 1, "baker", "R", "333000000", QString(22, u'x'));
    addEmployee(10, 1, "Carter", "R", "111000000", QString(23, u'y'));
    addEmployee(11, 1, "Able", "R", "222000000", QString(40, u'z'));
    addEmployee(13, 1, "Aaron", "A");  // another kind of employer: not listed
    auto d = db();
    auto order = [&](const QString& o) {
        std::vector<int> out;
        for (const auto& l : employeeList(d, 1, "R", o).lines) out.push_back(l.eeno);
        return out;
    };
    // Able, baker, Carter: a comparison that minds case would put baker last.
    EXPECT_EQ(order("A"), (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(order("S"), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(order("F"), (std::vector<int>{10, 11, 12}));
    const EmployeeList list = employeeList(d, 1, "R", "F");
    // Streets of 23 and 40 characters are counted and the one of 22 is not. In entry order these
    // are employees 10, 11 and 12, which gives the marks below.
    EXPECT_EQ(list.longStreets, 2);
    EXPECT_EQ(list.lines[0].mark, "X");
    EXPECT_EQ(list.lines[1].mark, "X");
    EXPECT_EQ(list.lines[2].mark, "");  // exactly 22 characters
}

TEST_F(DbFixture, EmployeeListRowsAreWhatTheGridShows) {
    addEmployer(1, "Acme", "111111111");
    // The names and address carry blanks at both ends, to show that the list trims what it reads.
    addEmployee(7, 1, "  Østergård  ", "R", "12345", QString(23, u'y'), [](data::RowValues& r) {
        r.set("FN", " Ann ").set("SUF", "JR").set("ADDR1", " Apt 4 ").set("ZIP4", "0001");
    });
    addEmployee(1234, 1, "Baker", "R", " 111223333");  // stored cut to 9: " 11122333"
    auto d = db();
    const EmployeeList list = employeeList(d, 1, "R", "F");
    ASSERT_EQ(list.lines.size(), 2);
    const TextRows& rows = list.lines.rows();
    // Only the fields shown in the grid are compared. The short SSN 12345 is put into the mask and
    // filled up with blanks, and number 7 is shown as 0007.
    EXPECT_EQ(rows.row(0).mid(0, EmployeeLines::kShownFields),
              (QStringList{"X", "Østergård", "Ann", "B", "JR", "123-45-    ", "Apt 4", QString(23, u'y'), "Town", "PA",
                           "19000", "0001", "0007"}));
    // The leading blank is trimmed, so the eight digits left fill the mask from the left and a
    // blank takes the ninth place.
    EXPECT_EQ(rows.row(1).mid(0, EmployeeLines::kShownFields),
              (QStringList{"", "Baker", "Ann", "B", "", "111-22-333 ", "", "2 Oak Ave", "Town", "PA", "19000", "", "1234"}));
    // The lines come back as read (the SSN as stored, trimmed), and lines
    // made by hand give the same rows as the list read from the database.
    const EmployeeLine first = list.lines[0];
    EXPECT_EQ(first.ssn, "12345");
    EXPECT_EQ(first.lastName, "Østergård");
    EXPECT_EQ(first.street, QString(23, u'y'));
    EXPECT_EQ(first.eeno, 7);
    EXPECT_EQ(list.lines.eeno(1), 1234);
    // Building the list again from its own lines shows that a line holds enough to make its row:
    // nothing is lost between reading and showing.
    EmployeeLines again;
    for (const EmployeeLine& e : list.lines) again.push_back(e);
    ASSERT_EQ(again.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) EXPECT_EQ(again.rows().row(i), rows.row(i)) << i;
}

TEST(StreetWarning, CountIsRightAlignedInTwoCharacters) {
    // The count takes two places, so 1 has an extra blank before it while 12 does not, and the
    // word is singular only for one.
    EXPECT_TRUE(streetTooLongWarning(1).text.contains("truncated for  1 employee. The Street"));
    EXPECT_TRUE(streetTooLongWarning(2).text.contains("truncated for  2 employees. The Street"));
    EXPECT_TRUE(streetTooLongWarning(12).text.contains("truncated for 12 employees. The Street"));
}

TEST_F(DbFixture, DeletingAnEmployee) {
    addEmployer(1, "Acme", "111111111");
    addEmployee(10, 1, "Paid   ");
    addEmployee(11, 1, "Free");
    addPay(10, QDate(2021, 5, 1));
    auto d = db();
    // A pay record blocks the delete, and an unknown number is reported separately, so the caller
    // can give the right message for each.
    EXPECT_EQ(checkEmployeeDelete(d, 10).outcome, DeleteCheck::Outcome::HasPayRecords);
    EXPECT_EQ(checkEmployeeDelete(d, 99).outcome, DeleteCheck::Outcome::NotFound);
    const DeleteCheck ok = checkEmployeeDelete(d, 11);
    ASSERT_EQ(ok.outcome, DeleteCheck::Outcome::Allowed);
    EXPECT_EQ(deleteEmployeeQuestion(ok.lastName).text, " Delete Employee Free?");
    // The question trims the name itself, so the blanks at the end do not come between the name
    // and the question mark.
    EXPECT_EQ(deleteEmployeeQuestion("Paid   ").text, " Delete Employee Paid?");
    deleteEmployee(d, 11);
    EXPECT_EQ(employeeCount(d, 1), 1);
}

TEST_F(DbFixture, ValuesForTheWindowsOpenedFromTheEmployer) {
    addEmployer(5, "Acme", "123456789", "PA", "R", [](data::RowValues& r) {
        // These rates are given in ten-millionths: 123456 is 0.0123456 and 123450 is 0.0123450.
        // The last digits are chosen to show the rounding below.
        r.set("ER_FUT_FLG", "Y").set("ER_SDI_FLG", "N").set("ER_SUI_FLG", "Y").set("EE_SUI_PCT", Rate::fromUnits(123456))
            .set("EE_SDI_PCT", Rate::fromUnits(123450)).set("OT_NAME", "OTHERTAX");
    });
    const data::Row row = employerRow(5);
    // The final 3 is the employee count, set by hand. The table has no employees here, so 0003
    // further down can only come from this value.
    EmployerShown shown{5, loadCard(Card::General, row), loadCard(Card::Federal, row), loadCard(Card::State, row),
                        loadCard(Card::Local, row), loadCard(Card::EmployeeSettings, row), 3};
    EmployeeLine e;
    e.eeno = 42;
    e.lastName = "Able";
    e.ssn = "111223333";
    // The stored order F must arrive as E, the letter the pay window uses for entry order.
    const PayDetailValues p = payDetailValues(shown, e, "F");
    EXPECT_EQ(p.employeeKey.text(), "0042");
    EXPECT_EQ(p.payDate.text(), "00/00/00");
    EXPECT_EQ(p.otherNameField.text(), "EEOTNAME");
    EXPECT_EQ(p.employeeOrder.text(), "E");
    EXPECT_EQ(p.employerKey.text(), "0005");
    // The switches become digits: the N of ER_SDI_FLG gives 0 and the Y of ER_SUI_FLG gives 1.
    EXPECT_EQ(p.remitsSdi.text(), "0");
    EXPECT_EQ(p.remitsSui.text(), "1");
    // The text fields have fixed widths, so the name arrives filled up with blanks to 20
    // characters.
    EXPECT_EQ(p.lastName.text(), padText("Able", 20));

    const EmployeeAddValues a = employeeAddValues(shown);
    EXPECT_EQ(a.remitsFit.text(), "1");
    // 0.0123450 rounds up to .01235 with five decimals, while the SUI rate below has six decimals
    // and 0.0123456 becomes .012346.
    EXPECT_EQ(a.sdiRate.text(), ".01235");   // a 5-decimal rate fits its 6 characters
    EXPECT_EQ(a.suiRate.text(), ".012346");
    EXPECT_EQ(a.otherName.text(), "OTHERTAX");
    EXPECT_EQ(a.spare.text(), " ");

    const StateSelectionValues s = stateSelectionValues(shown);
    EXPECT_EQ(s.employeeCount.text(), "0003");
    EXPECT_EQ(s.street.text(), padText("1 Main St", 22));
    EXPECT_EQ(withheldReportValues(shown, true).auditFlag.text(), "1");
    EXPECT_EQ(withheldReportValues(shown, false).auditFlag.text(), "0");
    EXPECT_EQ(exportValues(shown, "0042").mode.text(), "1");
}

}  // namespace
}  // namespace ovaft::employers
