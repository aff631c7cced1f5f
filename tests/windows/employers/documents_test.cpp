/*
 * Checks the printed employer documents as data, without a printer. A row from the fixture goes
 * into a document builder together with the print time, and what comes back is a list of pages
 * holding texts with their places in inches. The tests look texts up by their exact wording,
 * spaces included, and compare where they stand. The time is passed in and not read from the
 * clock, so the printed date and time can be checked against fixed values.
 */
#include "fixture.h"
#include "printing/fonts.h"
#include "windows/employers/employerdocuments.h"

namespace ovaft::employers {
namespace {

using testing::DbFixture;

// The same text can stand on a page more than once, so every match is tried and one at the wanted
// x is enough. The height on the page is not looked at.
bool hasText(const printing::Page& page, double x, const QString& text) {
    for (const printing::PlacedText* t : page.find(text))
        if (std::abs(t->xInch - x) < 0.001) return true;
    return false;
}

TEST_F(DbFixture, EmployerDataSheet) {
    addEmployer(1, "Acme Tools", "123456789", "NJ", "A", [](data::RowValues& r) {
        // The values steer what the sheet prints: the NJ registration and weekly base belong to a
        // New Jersey employer, and N makes the US address line say No.
        r.set("NJREGISTRATION", "NJ-77").set("ER_FUT_PCT", Rate::fromUnits(60500)).set("US_ADDRESS", "N")
            .set("FCC", "CA").set("NJWKLYBASE", Money::fromDollars(165));
    });
    const printing::Document doc = employerDataSheet(employerRow(1), QDateTime(QDate(2021, 4, 5), QTime(14, 30)));
    EXPECT_EQ(doc.title, "Print Employer Listing ");
    // Stops the test here if there is no page, since the next line takes the first one.
    ASSERT_EQ(doc.pages.size(), 1u);
    const printing::Page& p = doc.pages[0];
    EXPECT_EQ(p.fontName, "Courier New");
    EXPECT_EQ(p.fontSize, 10);
    EXPECT_TRUE(p.background.isEmpty());
    EXPECT_TRUE(hasText(p, 1.0, " - EMPLOYER DATA SHEET - "));
    EXPECT_TRUE(hasText(p, 5.0, "Date/Time printed: "));
    EXPECT_TRUE(hasText(p, 6.4, "04/05/21"));
    EXPECT_TRUE(hasText(p, 1.0, "Employer........:"));
    EXPECT_TRUE(hasText(p, 2.5, "Acme Tools"));
    EXPECT_TRUE(hasText(p, 6.3, "EIN........:"));
    EXPECT_TRUE(hasText(p, 7.3, "12-3456789"));
    EXPECT_TRUE(hasText(p, 6.3, "US Address.:"));
    EXPECT_TRUE(hasText(p, 7.3, "No"));
    EXPECT_TRUE(hasText(p, 2.5, "Agricultural [943]"));
    EXPECT_FALSE(p.find(" NJ Registration No.:").empty());
    // For New Jersey the registration number is printed and the UIC payroll id is left out; the
    // next test checks the other way round.
    EXPECT_TRUE(p.find(" UIC Payroll Id.....:").empty());
    EXPECT_FALSE(p.find(" NJ Weekly Base.....:").empty());
    EXPECT_FALSE(p.find("NJ-77").empty());
    // 60500 units are 0.00605, which rounds half up to 0.0061.
    EXPECT_FALSE(p.find("0.0061").empty());  // rates as the cards show them
    EXPECT_FALSE(p.find("CA").empty());
    EXPECT_FALSE(p.find("* end of report for Acme Tools").empty());
    EXPECT_FALSE(p.find("[SUI]-State Unemployment Insurance").empty());
    EXPECT_FALSE(p.find("      Default values for Employee-paid taxes").empty());
    // Lines go down the page and stay on it.
    for (const auto& t : p.texts) EXPECT_LT(t.yInch, 10.5) << t.text.toStdString();
}

TEST_F(DbFixture, DataSheetOfAUsEmployerOutsideNewJersey) {
    // IDT "2" changes both the label, from EIN to SSN, and the grouping of the digits to 3-2-4.
    addEmployer(1, "Acme", "123456789", "PA", "R", [](data::RowValues& r) { r.set("IDT", "2").set("STUIC_ID", "U-1"); });
    // A null time is accepted; the sheet is still built.
    const printing::Document doc = employerDataSheet(employerRow(1), QDateTime());
    const printing::Page& p = doc.pages[0];
    EXPECT_TRUE(hasText(p, 6.3, "SSN........:"));
    EXPECT_TRUE(hasText(p, 7.3, "123-45-6789"));
    EXPECT_TRUE(hasText(p, 7.3, "Yes"));
    EXPECT_FALSE(p.find(" UIC Payroll Id.....:").empty());
    EXPECT_FALSE(p.find("U-1").empty());
    EXPECT_TRUE(p.find(" NJ Weekly Base.....:").empty());
}

TEST_F(DbFixture, EmployeeListing) {
    addEmployer(1, "Acme", "123456789");
    EmployeeList list;
    EmployeeLine a;
    a.lastName = "Able";
    a.firstName = "Ann";
    a.middleName = "B";
    a.ssn = "111223333";
    a.addr1 = "Suite 4";
    a.street = "2 Oak Ave";
    a.city = "Town";
    a.state = "PA";
    a.zip = "19000";
    a.zip4 = "1234";
    // Baker is Able without the extra address line and the last four ZIP digits, so the listing
    // must also drop the dash after the ZIP.
    EmployeeLine b = a;
    b.lastName = "Baker";
    b.addr1 = "";
    b.zip4 = "";
    list.lines = {a, b};
    const auto doc = employeeListing(employerRow(1), list, QDateTime(QDate(2021, 4, 5), QTime(9, 0)));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->title, "Print Employee Listing ");
    const printing::Page& p = doc->pages[0];
    EXPECT_TRUE(hasText(p, 1.0, " - EMPLOYEE LISTING - "));
    EXPECT_TRUE(hasText(p, 1.0, "Able,  Ann   B"));
    EXPECT_TRUE(hasText(p, 3.5, "111-22-3333"));
    EXPECT_TRUE(hasText(p, 1.0, "Suite 4"));
    EXPECT_TRUE(hasText(p, 1.0, "2 Oak Ave     Town, PA 19000-1234"));
    EXPECT_TRUE(hasText(p, 1.0, "2 Oak Ave     Town, PA 19000"));
    // Baker's name follows Able's three lines and an empty one.
    const double ableY = p.find("Able,  Ann   B")[0]->yInch;
    const double bakerY = p.find("Baker,  Ann   B")[0]->yInch;
    // Four lines of 0.175 inch make 0.7 inch from name to name. Able's extra address line is one
    // of them, so an address without it takes less room.
    EXPECT_NEAR(bakerY - ableY, 4 * 0.175, 1e-9);
    // With no employees there is no document at all, rather than one with empty pages; callers
    // have to test the result before using it.
    EXPECT_FALSE(employeeListing(employerRow(1), {}, QDateTime()));

    // The printed label ends before the date begins, measured in the page's font;
    // the label and the time keep their given places.
    const printing::PlacedText* label = p.find("Date/Time printed: ")[0];
    const printing::PlacedText* date = p.find("04/05/21")[0];
    EXPECT_NEAR(label->xInch, 5.0, 1e-9);
    EXPECT_NEAR(date->yInch, label->yInch, 1e-9);
    // The width depends on the font in use, so the date's place is checked as a range from the end
    // of the label to 0.05 inch beyond it and not as a fixed number.
    const double labelEnd = label->xInch + printing::textWidthInch(label->text, label->font, label->size, label->bold);
    EXPECT_GE(date->xInch, labelEnd - 1e-9);
    EXPECT_LT(date->xInch, labelEnd + 0.05);
    const printing::PlacedText* time = p.find("09:00")[0];
    EXPECT_NEAR(time->xInch, 7.6, 1e-9);
    // The time has a fixed place, so a date that starts too far right would run into it.
    EXPECT_GT(time->xInch, date->xInch + printing::textWidthInch(date->text, date->font, date->size, date->bold));
}

TEST_F(DbFixture, LongEmployeeListingGoesOnToMorePages) {
    addEmployer(1, "Acme", "123456789");
    EmployeeList list;
    // Even at two lines each, a name and an empty one, 40 employees need 80 lines, while 10.5
    // inches hold just 60 lines of 0.175 inch. That forces a second page.
    for (int i = 0; i < 40; ++i) {
        EmployeeLine e;
        e.lastName = QStringLiteral("Name%1").arg(i);
        list.lines.push_back(e);
    }
    const auto doc = employeeListing(employerRow(1), list, QDateTime());
    ASSERT_TRUE(doc);
    EXPECT_GT(doc->pages.size(), 1u);
    // The heading is repeated on the second page, so each sheet can be read by itself.
    EXPECT_FALSE(doc->pages[1].find(" - EMPLOYEE LISTING - ").empty());
    for (const auto& page : doc->pages)
        for (const auto& t : page.texts) EXPECT_LT(t.yInch, 10.5);
}

}  // namespace
}  // namespace ovaft::employers
