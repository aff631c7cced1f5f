/*
 * Composes two print jobs from an ER row: a data sheet of label and value pairs and tax tables,
 * and a listing of employees that runs over as many pages as it needs. Both write through a Sheet,
 * which joins the composer to the height of the next line; placing text leaves that height alone,
 * so a line is finished only by next(). The report has to be begun first, then a page, then its
 * lines, and endJob() hands back the document. Horizontal positions are offsets from the report's
 * left margin.
 */
#include "windows/employers/employerdocuments.h"

#include "core/dates.h"
#include "core/fixedtext.h"
#include "printing/fonts.h"
#include "printing/pagecomposer.h"
#include "printing/plainreport.h"

#include <algorithm>

namespace ovaft::employers {

using printing::PageComposer;

namespace {

constexpr double kMargin = printing::kReportLeftMargin;
constexpr double kTop = 0.5;
constexpr double kGap = 0.085;
// Lowest height a listing entry may reach, the blank line after it included. Only employeeListing
// tests it; the data sheet stays on the one page it begins.
constexpr double kPageEnd = 10.3;

// The page being composed and where the next line goes.
struct Sheet {
    PageComposer composer;
    double y = kTop;
    void line(double dx, const QString& text) { composer.placeText(kMargin + dx, y, text); }
    void next() { y += printing::kReportLineStep; }
    void gap() { y += kGap; }
};

// Removes blanks at the end only: "  SMITH  " becomes "  SMITH".
QString trimRight(QString s) {
    while (!s.isEmpty() && s.back() == u' ') s.chop(1);
    return s;
}

// Where the date of the heading goes: its given place, or (on the listing)
// right after the label where the label as printed would run into it.
enum class DatePlace { Given, AfterLabel };

// Writes the first line of a page at the current y and moves y on by one line step and one gap, so
// y must already stand at the top of the page.
void heading(Sheet& s, const QString& title, const QDateTime& printed, DatePlace place = DatePlace::Given) {
    s.line(0.5, title);
    const QString label = QStringLiteral("Date/Time printed: ");
    constexpr double kLabelX = 4.5;
    constexpr double kDateX = 5.9;
    s.line(kLabelX, label);
    const double labelEnd = kLabelX + printing::textWidthInch(label, printing::kDefaultFont, printing::kReportFontSize, false);
    // Both positions are measured from the margin, so they can be compared directly. A label 1.5
    // wide ends at 4.5 + 1.5 = 6.0 and pushes the date there; one 1.3 wide ends at 5.8 and the
    // date keeps 5.9.
    const double dateX = place == DatePlace::AfterLabel ? std::max(kDateX, labelEnd) : kDateX;
    s.line(dateX, printed.isValid() ? formatShortDate(printed.date()) : QString());
    s.line(7.1, printed.isValid() ? printed.time().toString(QStringLiteral("HH:mm")) : QString());
    s.next();
    s.gap();
}

// Only "2" in IDT gives the SSN label; a blank or any other value falls back to EIN. Both labels
// are 12 characters long, which keeps them in the short right-hand column of the data sheet.
QString taxIdLabel(const data::Row& er) {
    return er.text(QStringLiteral("IDT")).trimmed() == QLatin1String("2") ? QStringLiteral("SSN........:")
                                                                          : QStringLiteral("EIN........:");
}

QString orDash(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("-") : s.trimmed(); }

}  // namespace

// Runs straight down the page: each section writes at s.y and leaves it where the next one starts,
// so a row added in one section moves everything below it. No height is checked on the way.
printing::Document employerDataSheet(const data::Row& er, const QDateTime& printed) {
    Sheet s;
    printing::beginPlainReport(s.composer, QStringLiteral("Print Employer Listing "));
    printing::beginPlainReportPage(s.composer, kTop);
    auto t = [&](const char* c) { return er.text(QString::fromLatin1(c)).trimmed(); };
    auto yn = [&](const char* c) { return flagText(isFlagOn(t(c))); };
    // The decimals are chosen per tax at the call: 4 for FUTA, Soc Sec and Medicare, 5 for SDI and
    // state income tax, 6 for SUI, Other and the locals.
    auto rate = [&](const char* c, int decimals) { return shownRate(er.rate(QString::fromLatin1(c)), decimals); };
    auto base = [&](const char* c) { return shownMoney(er.money(QString::fromLatin1(c)), 2); };
    const bool nj = t("STFILE_1") == QLatin1String("NJ");
    const bool us = isFlagOn(t("US_ADDRESS"));

    heading(s, QStringLiteral(" - EMPLOYER DATA SHEET - "), printed);

    // Label/value pairs in two columns; the long right-hand labels start
    // further left so their values line up at the right.
    auto pair = [&](const QString& left, const QString& leftValue, const QString& right, const QString& rightValue) {
        if (!left.isEmpty()) {
            s.line(0.5, left);
            s.line(2.0, leftValue);
        }
        if (!right.isEmpty()) {
            // Twelve characters is the length of the short labels, such as "US Address.:". The
            // label " State Tax Id.......:" has 21, so it starts at 4.6 instead of 5.8 and its
            // value at 6.9 instead of 6.8.
            const bool longLabel = right.size() > 12;
            s.line(longLabel ? 4.6 : 5.8, right);
            s.line(longLabel ? 6.9 : 6.8, rightValue);
        }
        s.next();
    };
    // A ZIP of 12345 with a +4 of 6789 ends the line in "12345-6789"; with a blank +4 the hyphen
    // is left out too.
    QString cityLine = t("CITY") + QStringLiteral(", ") + t("ST_STATE") + QStringLiteral(" ") + t("ZIP");
    if (!t("ZIP4").isEmpty()) cityLine += QStringLiteral("-") + t("ZIP4");
    pair(QStringLiteral("Employer........:"), t("N1"), taxIdLabel(er), formatTaxId(t("TID"), t("IDT")));
    pair(QStringLiteral(" (continued)....:"), t("N2"), QStringLiteral("US Address.:"),
         us ? QStringLiteral("Yes") : QStringLiteral("No"));
    pair(QStringLiteral(" Addr 1.........:"), t("ADDR1"), QStringLiteral("ESTABNO....:"), orDash(t("SIC_CODE")));
    pair(QStringLiteral(" Street.........:"), t("STR"), QStringLiteral("SIC CODE...:"), orDash(t("SIC_CODE")));
    pair(QStringLiteral(" City/State/Zip.:"), cityLine, QStringLiteral("County Code:"), orDash(t("COUNTY_CD")));
    pair(QStringLiteral("Taxing state....:"), t("STFILE_1"), QStringLiteral(" State Tax Id.......:"), orDash(t("STIDNO")));
    if (nj)
        pair(QStringLiteral("Kind of employer:"), employerKindText(t("TPYR")), QStringLiteral(" NJ Registration No.:"),
             orDash(t("NJREGISTRATION")));
    else
        pair(QStringLiteral("Kind of employer:"), employerKindText(t("TPYR")), QStringLiteral(" UIC Payroll Id.....:"),
             orDash(t("STUIC_ID")));
    pair(QStringLiteral("Tax area........:"), orDash(t("TAX_AREA")), QStringLiteral(" Municipal code.....:"),
         orDash(t("MUNI_CD")));
    // The left side is empty, so only the right-hand pair is written. An NJ sheet is therefore one
    // line longer than the others, and all that follows sits one step lower.
    if (nj) pair(QString(), QString(), QStringLiteral(" NJ Weekly Base.....:"), base("NJWKLYBASE"));
    s.gap();

    s.line(0.0, QStringLiteral("      -Contact Information- "));
    s.line(5.8, QStringLiteral("-Foreign Address-"));
    s.next();
    // For a US address the three foreign fields show a dash even if the row still holds values in
    // them.
    auto foreignValue = [&](const char* c) { return us ? QStringLiteral("-") : orDash(t(c)); };
    pair(QStringLiteral("Name............:"), orDash(t("CNAME")), QStringLiteral("State/Prov.:"), foreignValue("FSTATE"));
    pair(QStringLiteral("Phone...........:"), orDash(t("CPHONE")), QStringLiteral("Postal Code:"), foreignValue("FZIP"));
    pair(QStringLiteral("Fax.............:"), orDash(t("CFAX")), QStringLiteral("Country Cd.:"), foreignValue("FCC"));
    pair(QStringLiteral("Email...........:"), orDash(t("EMAIL")), QString(), QString());
    s.gap();

    s.line(0.0, QStringLiteral("      -Federal forms signature-"));
    s.next();
    pair(QStringLiteral("Name............:"), orDash(t("SNAME")), QString(), QString());
    pair(QStringLiteral("Title...........:"), orDash(t("STITLE")), QString(), QString());
    s.gap();

    // A table of taxes: a row label and one column per tax.
    // Each row is its label followed by one value per column.
    auto table = [&](const QStringList& heads, const std::vector<QStringList>& rows) {
        // Headings start at 2.3 and lie 1.5 apart, so a table of four columns uses 2.3, 3.8, 5.3
        // and 6.8.
        for (int i = 0; i < heads.size(); ++i) s.line(2.3 + 1.5 * i, heads[i]);
        s.next();
        for (const QStringList& row : rows) {
            s.line(0.5, row.first());
            // Index 0 is the row label, so value i belongs to heading i - 1. A row needs its label
            // plus one value per heading; a value left out would move the later ones under the
            // wrong heading, which is why a cell that does not apply is given as a dash.
            for (int i = 1; i < row.size(); ++i) s.line(2.3 + 1.5 * (i - 1), row[i]);
            s.next();
        }
        s.gap();
    };
    const QString dash = QStringLiteral("-");
    s.line(0.0, QStringLiteral("      Employer-paid taxes"));
    s.next();
    table({QStringLiteral("FUTA"), QStringLiteral("Soc Sec"), QStringLiteral("Medicare")},
          {{QStringLiteral("Employer remits....:"), yn("ER_FUT_FLG"), yn("ER_SST_FLG"), yn("ER_MED_FLG")},
           {QStringLiteral("Employer tax rate..:"), rate("ER_FUT_PCT", 4), rate("ER_SST_PCT", 4), rate("ER_MED_PCT", 4)},
           {QStringLiteral("Maximum wage base..:"), base("ER_FUT_UPL"), base("ER_SST_UPL"), dash}});
    table({QStringLiteral("[SDI]"), QStringLiteral("[SUI]"), QStringLiteral("Other")},
          {{QStringLiteral("Employer remits....:"), yn("ER_SDI_FLG"), yn("ER_SUI_FLG"), yn("ER_SX1_FLG")},
           {QStringLiteral("Withholding rate...:"), rate("ER_SDI_PCT", 5), rate("ER_SUI_PCT", 6), rate("ER_SX1_PCT", 6)},
           {QStringLiteral("Maximum wage base..:"), base("ER_SDI_UPL"), base("ER_SUI_UPL"), base("ER_SX1_UPL")},
           {QStringLiteral("Taxing Jurisdiction:"), dash, dash, orDash(t("OT_NAME"))}});
    table({QStringLiteral("Local 1"), QStringLiteral("Local 2")},
          {{QStringLiteral("Employer remits....:"), yn("ER_LO1_FLG"), yn("ER_LO2_FLG")},
           {QStringLiteral("Withholding rate...:"), rate("ER_LO1_PCT", 6), rate("ER_LO2_PCT", 6)},
           {QStringLiteral("Maximum wage base..:"), base("ER_LO1_UPL"), base("ER_LO2_UPL")},
           {QStringLiteral("Taxing Jurisdiction:"), orDash(t("L1_NAME")), orDash(t("L2_NAME"))}});

    s.line(0.0, QStringLiteral("      Default values for Employee-paid taxes"));
    s.line(3.8, QStringLiteral(" (for use when adding a new employee)"));
    s.next();
    table({QStringLiteral("FIT"), QStringLiteral("Soc Sec"), QStringLiteral("Medicare")},
          {{QStringLiteral("Tax is withheld....:"), yn("EE_FIT_FLG"), yn("EE_SST_FLG"), yn("EE_MED_FLG")},
           {QStringLiteral("Withholding rate...:"), dash, rate("EE_SST_PCT", 4), rate("EE_MED_PCT", 4)},
           {QStringLiteral("Maximum wage base..:"), dash, base("EE_SST_UPL"), dash}});
    table({QStringLiteral("[St Inc]"), QStringLiteral("[SDI]"), QStringLiteral("[SUI]"), QStringLiteral("Other")},
          {{QStringLiteral("Tax is withheld....:"), yn("EE_SIT_FLG"), yn("EE_SDI_FLG"), yn("EE_SUI_FLG"), yn("EE_SX1_FLG")},
           {QStringLiteral("Withholding rate...:"), rate("EE_SIT_PCT", 5), rate("EE_SDI_PCT", 5), rate("EE_SUI_PCT", 6), rate("EE_SX1_PCT", 6)},
           {QStringLiteral("Maximum wage base..:"), base("EE_SIT_UPL"), base("EE_SDI_UPL"), base("EE_SUI_UPL"), base("EE_SX1_UPL")},
           {QStringLiteral("Taxing Jurisdiction:"), dash, dash, dash, orDash(t("OT_NAME"))}});
    table({QStringLiteral("Local 1"), QStringLiteral("Local 2")},
          {{QStringLiteral("Tax is withheld....:"), yn("EE_LO1_FLG"), yn("EE_LO2_FLG")},
           {QStringLiteral("Withholding rate...:"), rate("EE_LO1_PCT", 6), rate("EE_LO2_PCT", 6)},
           {QStringLiteral("Maximum wage base..:"), base("EE_LO1_UPL"), base("EE_LO2_UPL")},
           {QStringLiteral("Taxing Jurisdiction:"), orDash(t("L1_NAME")), orDash(t("L2_NAME"))}});

    s.line(0.5, QStringLiteral("* end of report for ") + t("N1"));
    s.next();
    s.gap();
    s.line(0.5, QStringLiteral("legend:"));
    s.line(1.3, QStringLiteral("[SDI]-State Disability Insurance"));
    s.next();
    s.line(1.3, QStringLiteral("[St Inc]-State Income Tax"));
    s.next();
    s.line(1.3, QStringLiteral("[SUI]-State Unemployment Insurance"));
    return s.composer.endJob();
}

// The separators are added whatever the parts hold: "DOE", "JANE" and a blank middle name give
// "DOE,  JANE" followed by three blanks.
QString listingName(const EmployeeLine& e) {
    return trimRight(e.lastName) + QStringLiteral(",  ") + trimRight(e.firstName) + QStringLiteral("   ") +
           trimRight(e.middleName);
}

std::optional<printing::Document> employeeListing(const data::Row& er, const EmployeeList& list,
                                                  const QDateTime& printed) {
    // Leaves before a composer exists, so an employer without employees yields no document rather
    // than a page with only a heading.
    if (list.lines.empty()) return std::nullopt;
    Sheet s;
    printing::beginPlainReport(s.composer, QStringLiteral("Print Employee Listing "));
    auto t = [&](const char* c) { return er.text(QString::fromLatin1(c)).trimmed(); };
    auto page = [&] {
        printing::beginPlainReportPage(s.composer, kTop);
        // From the second page on, y still stands near the foot of the page before; without the
        // reset the new heading would be drawn down there.
        s.y = kTop;
        heading(s, QStringLiteral(" - EMPLOYEE LISTING - "), printed, DatePlace::AfterLabel);
        s.line(0.5, QStringLiteral("Employer........:"));
        s.line(2.0, t("N1"));
        s.line(5.8, taxIdLabel(er));
        s.line(6.8, formatTaxId(t("TID"), t("IDT")));
        s.next();
        s.next();
    };
    page();
    for (const EmployeeLine& e : list.lines) {
        // Four steps are the most an entry takes: name, first address line, street line and the
        // blank line after it. Testing before anything is written keeps an employee on one page;
        // an entry of three steps is given the same room.
        if (s.y + 4 * printing::kReportLineStep > kPageEnd) page();
        s.line(0.5, listingName(e));
        s.line(3.0, formatSsn(e.ssn));
        s.next();
        if (!e.addr1.trimmed().isEmpty()) {
            s.line(0.5, e.addr1.trimmed());
            s.next();
        }
        QString address = trimRight(e.street) + QStringLiteral("     ") + trimRight(e.city) + QStringLiteral(", ") +
                          e.state.trimmed() + QStringLiteral(" ") + e.zip.trimmed();
        if (!e.zip4.trimmed().isEmpty()) address += QStringLiteral("-") + e.zip4.trimmed();
        s.line(0.5, address);
        s.next();
        s.next();
    }
    return s.composer.endJob();
}

}  // namespace ovaft::employers
