/*
 * Turns the finished figures of localtax.h into printed pages and JSON; no tax is worked out here.
 * A CategoryReport goes through ReportPages, which tracks the current height and row count and
 * starts new pages as they fill, while the MTA-305 is a single page of texts put at fixed
 * positions over a form background. fillPrepValues can load the designee and preparer part of an
 * Mta305 before composeMta305 prints it. The printed report and localJson both ask rowPrints, so
 * under the same options they list the same employees.
 */
#include "returns/local/localpages.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/pagecomposer.h"
#include "printing/plainreport.h"
#include "reports/reportjson.h"
#include "returns/common/preparerid.h"
#include "returns/period/heading.h"

namespace ovaft::local {

using returns::JsonObject;

namespace {

// Left margin in page units. ReportPages adds it to each offset through at(), while composeMta305
// adds it to some positions and writes others out in full, so a new value would shift that form's
// texts by different amounts.
constexpr double kX0 = 0.5;

// Pads to 11 characters so that amounts end at the same column in a fixed-pitch font. Longer text
// is not cut; it keeps its full length and runs further right.
QString amount11(Money m) { return m.toString(2).rightJustified(11); }

// Holds the employer, range, report and options by reference, so they must outlive it;
// composeLocalReport ensures this by building and using the object in one expression. The page
// number is not reset, so one object serves one report.
class ReportPages {
public:
    ReportPages(const LocalEmployer& er, const LocalRange& range, const CategoryReport& report,
                const ReportOptions& options, const QDateTime& at)
        : er_(er), range_(range), report_(report), options_(options), at_(at) {}

    // Starts the first page before looking at the groups, so a report without groups still yields
    // a page of headings. Each later group begins a new page.
    printing::Document compose() {
        printing::beginPlainReport(c_, QStringLiteral("Print Local Tax Report"));
        page(true);
        const int limit = rowsPerPage(options_.addresses);
        for (size_t g = 0; g < report_.groups.size(); ++g) {
            const JurisdictionGroup& group = report_.groups[g];
            if (g > 0) page(true);
            for (const ReportRow& row : group.rows) {
                if (!rowPrints(row, options_)) continue;
                // Tested before a row is printed, not after, so a page that is exactly full is
                // followed by a new one only if another row comes. Without addresses the limit is
                // 21: row 22 opens the next page, while a group of 21 rows gets its totals on the
                // first. Rows skipped above take no space and are not counted.
                if (rowsOnPage_ == limit) page(true);
                employeeLines(row);
                ++rowsOnPage_;
            }
            // Prints even when rowPrints left out all rows of the group, and the totals cover the
            // left-out rows too.
            totals(group);
        }
        if (options_.grandTotals) grandTotals();
        return c_.endJob();
    }

private:
    void at(double dx, const QString& text) { c_.placeText(kX0 + dx, y_, text); }
    void lines(int n) { y_ += n * printing::kReportLineStep; }

    // Starts a page, resets the row count and writes the heading from the top, leaving y_ where
    // the body begins. With column heads the heading uses 10 line steps (1 + 1 + 2 + 3 + 3). The
    // grand totals page passes false, as it lists no employees.
    void page(bool columnHeads) {
        printing::beginPlainReportPage(c_);
        ++pageNo_;
        rowsOnPage_ = 0;
        y_ = 0.5;
        at(0, QStringLiteral("Local Taxes Report: "));
        at(2.75, er_.name.trimmed());
        at(6.3, QStringLiteral("Page "));
        at(6.8, QString::number(pageNo_));
        lines(1);
        at(0, QStringLiteral("From: "));
        at(0.5, formatShortDate(range_.from));
        lines(1);
        at(0, QStringLiteral("  To:"));
        at(0.5, formatShortDate(range_.to));
        at(2.5, QStringLiteral("Date/Time printed: "));
        at(4.1, formatShortDate(at_.date()));
        at(5.0, at_.time().toString(QStringLiteral("HH:mm")));
        lines(2);
        at(0, QStringLiteral("Tax category:"));
        at(1.2, categoryTitle(report_.category));
        lines(3);
        if (!columnHeads) return;
        at(0, QStringLiteral(" - EMPLOYEE - "));
        at(3.8, QStringLiteral("- SSN - "));
        at(5.4, QStringLiteral("WAGES"));
        at(6.3, QStringLiteral("TAX W/H"));
        lines(3);
    }

    // A row takes two line steps, or three with the address, counting the blank line after it.
    // rowsPerPage depends on this: 21 rows of 2 and 14 rows of 3 both fill 42 steps, so a change
    // of height here needs new limits there.
    void employeeLines(const ReportRow& row) {
        const LocalEmployee& e = *row.employee;
        at(0, reportName(e));
        at(3.5, period::ssnText(e.ssn));
        at(4.75, amount11(row.wages));
        at(5.75, amount11(row.tax));
        lines(1);
        if (options_.addresses) {
            at(0, reportAddress(e));
            lines(1);
        }
        lines(1);
    }

    void totals(const JurisdictionGroup& g) {
        lines(1);
        at(0, QStringLiteral("TOTALS FOR TAXING JURISDICTION:"));
        at(2.7, jurisdictionLabel(g.name));
        at(4.75, amount11(g.wages.roundedHalfAwayFromZero(2)));
        at(5.75, amount11(g.tax.roundedHalfAwayFromZero(2)));
        lines(2);
    }

    void grandTotals() {
        page(false);
        lines(3);
        at(0, QStringLiteral("TOTALS FOR ALL TAXING JURISDICTIONS:"));
        at(4.75, amount11(report_.grandWages));
        at(5.75, amount11(report_.grandTax));
    }

    const LocalEmployer& er_;
    const LocalRange& range_;
    const CategoryReport& report_;
    const ReportOptions& options_;
    // One time for the whole job, so all pages show the same moment however long composing takes.
    QDateTime at_;
    printing::PageComposer c_;
    int pageNo_ = 0;
    int rowsOnPage_ = 0;
    double y_ = 0;
};

// Treats blank text and zero dates with two-digit or four-digit years alike, so that the form
// shows an empty box instead of zeros.
bool noDate(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("00/00/00") || t == QLatin1String("00/00/0000");
}

QString digits(const QString& text) { return period::digitsOf(text); }

}  // namespace

int rowsPerPage(bool addresses) { return addresses ? 14 : 21; }

// Only wages decide. With zeroPay off, a row with zero wages is left out even if it has tax, and a
// row with negative wages prints.
bool rowPrints(const ReportRow& row, const ReportOptions& options) { return options.zeroPay || !row.wages.isZero(); }

printing::Document composeLocalReport(const LocalEmployer& employer, const LocalRange& range,
                                      const CategoryReport& report, const ReportOptions& options,
                                      const QDateTime& printedAt) {
    return ReportPages(employer, range, report, options, printedAt).compose();
}

// ------------------------------------------------------------------ MTA-305

void fillPrepValues(Mta305& m) {
    const ProgramValues& v = programValues();
    const returns::DesigneeInfo d = returns::programDesignee(v);
    const returns::PreparerInfo p = returns::programPreparer(v);
    m.designeeName = d.name;
    m.designeePhone = d.phone;
    m.designeePin = d.pin;
    m.designee = !returns::isSampleDesignee(d) && !d.name.isEmpty();
    m.firmName = p.firmName;
    m.firmStreet = p.street;
    m.firmCityState = (p.city + QLatin1Char(' ') + p.state).trimmed();
    m.firmZip = p.zip;
    m.firmEin = p.ein;
    m.preparerSsnOrPtin = p.ssnOrPtin;
    m.selfEmployed = p.selfEmployed;
    // Either the preparer's own name or the firm name is enough to tick the box. The own name
    // serves this test only and is not copied into m.
    m.preparer = !returns::isSamplePreparer(p) && !(p.name.isEmpty() && p.firmName.isEmpty());
}

// Pads to 13 characters and cuts around the point. 1,234.56 gets five leading blanks; its first 10
// characters, ending in 1,234, are the dollars, the last two, 56, are the cents, and character 11,
// the point, is dropped. The cut fits amounts up to 99,999,999.99, which is exactly 13 characters.
std::pair<QString, QString> mtaAmountParts(Money m) {
    const QString edited = m.toGroupedString(2).rightJustified(13);
    return {edited.left(10), edited.right(2)};
}

// Takes the quarter and the year from range.to alone and does not test range.from; isWholeQuarter
// is the check for the caller to make first.
printing::Document composeMta305(const LocalEmployer& er, const LocalRange& range, const Mta305& m) {
    const ProgramValues& pv = programValues();
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print MTA-305"));
    c.setLeftOrigin(kX0);
    c.beginPage(printing::kDefaultFont, 11);
    c.setBackground(QStringLiteral("mta305.wmf"), QStringLiteral("mta305.tfl"));
    const auto put = [&c](double x, double y, const QString& text) { c.placeText(x, y, text); };
    const auto money = [&put](double y, Money amount) {
        const auto [dollars, cents] = mtaAmountParts(amount);
        put(6.8, y, dollars);
        put(7.73, y, cents);
    };
    if (m.amended) put(7.85, 1.31, QStringLiteral("X"));
    put(kX0 + 0.1, 1.8, er.name.trimmed());
    put(kX0 + 5.4, 1.83, shownTaxId(er));
    put(kX0 + 0.1, 2.1, er.street.trimmed());
    if (m.addressChange) put(kX0 + 4.45, 2.13, QStringLiteral("X"));
    put(kX0 + 0.1, 2.44, er.city.trimmed());
    put(kX0 + 3.425, 2.44, er.state.trimmed());
    put(kX0 + 3.72, 2.44, er.zip.trimmed());

    c.setFontSize(10);
    const QuarterBounds q = quarterOfTo(range.to);
    // Indexed by quarter minus 1. Quarter 5 marks nearly the same spot as quarter 1 (5.14 against
    // 5.12), and the year printed below is then nextYear instead of taxYear. Quarter 0 means the
    // To date lies in no quarter, and the test keeps it from indexing before the array.
    static const double quarterX[] = {5.12, 5.65, 6.2, 6.74, 5.14};
    if (q.quarter >= 1) put(kX0 + quarterX[q.quarter - 1], 2.5, QStringLiteral("X"));
    put(kX0 + 7.19, 2.5, (q.quarter == 5 ? pv.nextYear : pv.taxYear).text().trimmed());
    put(kX0 + 7.19, 2.97, QString::number(m.figures.employees));
    put(kX0 + 7.19, 3.3, m.specialCode.trimmed());
    if (!noDate(m.ceasedDate)) put(7.1, 3.65, m.ceasedDate.trimmed());
    money(4.17, m.figures.line1);
    put(3.0, 4.67, QStringLiteral("XXXXXXXX"));
    put(3.73, 4.67, m.figures.rate.toString(4) + QStringLiteral(" )"));
    money(4.67, m.figures.line2);
    money(5.17, m.figures.line3);
    money(5.67, m.figures.line4);
    money(6.17, m.figures.line5);
    if (m.figures.line5 > Money()) {
        if (m.refund) put(kX0 + 4.57, 6.5, QStringLiteral("X"));
        if (m.credit) put(7.85, 6.5, QStringLiteral("X"));
    }
    if (m.designee) {
        // Ten digits are cut 3, 3 and 4 for the separate boxes: 5550123456 prints as 555, 012 and
        // 3456. A shorter number leaves the later boxes empty, since mid() past the end returns no
        // text.
        const QString phone = digits(m.designeePhone);
        put(1.82, 7.23, m.designeeName.trimmed());
        put(4.8, 7.23, phone.left(3));
        put(5.2, 7.23, phone.mid(3, 3));
        put(5.5, 7.23, phone.mid(6, 4));
        put(0.825, 7.47, QStringLiteral("X"));
        put(2.1, 7.47, m.designeeEmail.trimmed());
        put(7.0, 7.47, m.designeePin.trimmed());
    } else {
        // The yes and no boxes exclude each other, so one of them is marked on each form.
        put(1.35, 7.47, QStringLiteral("X"));
    }
    if (m.preparer) {
        if (!noDate(m.preparerDate)) put(3.7, 7.72, m.preparerDate.trimmed());
        put(3.5, 7.98, m.nytprin.trimmed());
        put(3.5, 8.24, m.preparerSsnOrPtin.trimmed());
        put(0.55, 8.23, m.firmName.trimmed());
        put(0.55, 8.46, m.firmStreet.trimmed() + QLatin1Char(',') + m.firmCityState.trimmed() + QLatin1Char(' ') +
                            m.firmZip.trimmed());
        put(0.55, 8.71, m.firmEmail.trimmed());
        put(3.5, 8.49, m.firmEin.trimmed());
        if (m.selfEmployed) put(4.64, 8.67, QStringLiteral("X"));
    }
    put(0.55, 9.0, m.serviceName.trimmed());
    if (m.serviceEin.trimmed() != QLatin1String("00-0000000")) put(3.6, 9.0, m.serviceEin.trimmed());
    put(5.0, 8.23, m.signerName.trimmed());
    put(5.0, 8.46, m.signerTitle.trimmed());
    if (!noDate(m.signatureDate)) put(5.3, 8.71, m.signatureDate.trimmed());
    const QString phone = digits(m.signerPhone);
    put(6.45, 8.72, phone.left(3));
    put(6.8, 8.72, phone.mid(3, 3));
    put(7.1, 8.72, phone.mid(6, 4));
    put(5.0, 9.0, m.signerEmail.trimmed());
    return c.endJob();
}

// ------------------------------------------------------------------ JSON

namespace {

JsonObject header(const LocalExtract& x) {
    JsonObject o;
    o.count(QStringLiteral("employer"), x.employer.rno);
    o.text(QStringLiteral("employer_name"), x.employer.name.trimmed());
    o.text(QStringLiteral("taxing_state"), x.employer.taxingState);
    o.text(QStringLiteral("from"), formatShortDate(x.range.from));
    o.text(QStringLiteral("to"), formatShortDate(x.range.to));
    return o;
}

JsonObject totalsJson(Money wages, Money tax) {
    JsonObject o;
    o.amount(QStringLiteral("wages"), wages);
    o.amount(QStringLiteral("tax"), tax);
    return o;
}

}  // namespace

// A null report gives just the header and the employee table. With a report, the category, its
// jurisdictions and the grand totals follow, and the options filter the jurisdiction rows but not
// the employee table.
JsonObject localJson(const LocalExtract& x, const CategoryReport* report, const ReportOptions& options) {
    JsonObject o = header(x);
    o.array(QStringLiteral("employees"), reports::tableJson(employeeTable(x.totals.rows)));
    if (!report) return o;
    // Indexed by the Category value, so the words must stay in the order of the enum. They are the
    // words categoryOf accepts.
    static const char* const words[] = {"other", "local1", "local2", "mctmt"};
    o.text(QStringLiteral("category"), QLatin1String(words[static_cast<int>(report->category)]));
    std::vector<JsonObject> groups;
    for (const JurisdictionGroup& g : report->groups) {
        std::vector<JsonObject> rows;
        for (const ReportRow& r : g.rows) {
            if (!rowPrints(r, options)) continue;
            JsonObject row;
            row.count(QStringLiteral("eeno"), r.employee->eeno);
            row.text(QStringLiteral("ssn"), r.employee->ssn.trimmed());
            row.text(QStringLiteral("name"), reportName(*r.employee).trimmed());
            if (options.addresses) row.text(QStringLiteral("address"), reportAddress(*r.employee));
            row.amount(QStringLiteral("wages"), r.wages);
            row.amount(QStringLiteral("tax"), r.tax);
            // Running totals count the earlier rows of the group whether listed or not, so the tax
            // can rise between two listed rows by the amount of a hidden one.
            row.amount(QStringLiteral("jurisdiction_wages"), r.runningWages);
            row.amount(QStringLiteral("jurisdiction_tax"), r.runningTax);
            rows.push_back(std::move(row));
        }
        JsonObject group;
        group.text(QStringLiteral("name"), jurisdictionLabel(g.name));
        group.array(QStringLiteral("rows"), std::move(rows));
        group.object(QStringLiteral("totals"), totalsJson(g.wages, g.tax));
        groups.push_back(std::move(group));
    }
    o.array(QStringLiteral("jurisdictions"), std::move(groups));
    o.object(QStringLiteral("grand_totals"), totalsJson(report->grandWages, report->grandTax));
    return o;
}

JsonObject mta305Json(const LocalExtract& x, const MctmtFigures& f) {
    JsonObject o = header(x);
    // Gives 0 when the To date lies in no quarter.
    o.text(QStringLiteral("quarter"), QString::number(quarterOfTo(x.range.to).quarter));
    o.amount(QStringLiteral("1"), f.line1);
    o.text(QStringLiteral("rate"), f.rate.toString(4));
    o.amount(QStringLiteral("2"), f.line2);
    o.amount(QStringLiteral("3"), f.line3);
    o.amount(QStringLiteral("4"), f.line4);
    o.amount(QStringLiteral("5"), f.line5);
    o.count(QStringLiteral("employees_count"), f.employees);
    return o;
}

}  // namespace ovaft::local
