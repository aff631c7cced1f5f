/*
 * Lays out the withheld tax reports as printable documents from figures that were computed
 * beforehand; only the filtering, ordering and counting of pay records happens here. Each compose
 * function creates a Printer, gives it a lambda for the date lines of the page heading, writes a
 * block per employee and then puts the totals on a new page. All writing goes through one
 * PageComposer, whose current line is shared: placeAt() writes on it and advance() moves down.
 * Because of that, the order of these calls is the layout of the page.
 */
#include "reports/withheldpages.h"

#include "printing/plainreport.h"
#include "reports/reportpages.h"

namespace ovaft::reports {

namespace {

using payroll::PayAmounts;
using printing::PageComposer;

// Positions of up to six amounts on a line. amounts() does not check the count, so a longer list
// would read past the end of this array.
constexpr double kColumns[] = {1.25, 2.4, 3.6, 4.75, 5.75, 6.8};
// The spaces inside the heading strings line the words up over kColumns, with the string itself
// starting at 1.5. A change to the columns needs a matching change here and in summaryBlocks().
const QString kFederalHeads = QStringLiteral("    Federal       Soc Sec      Medicare      Def.Comp        Tips");
const QString kStateHeads = QStringLiteral("    St. Inc       St. SDI       St. SUI     St. Other     Local 1");
const QString kNoRecords = QStringLiteral("     No pay records for this employee found within date range ");

// The worked figure of the employer's state: weeks, hours, or nothing.
struct Worked {
    payroll::WorkCount kind = payroll::WorkCount::None;
    // The form with a colon stands before the figure in taxBlocks(); the form without one is a
    // column heading in summaryBlocks(). With no work count the text is empty.
    QString label(bool colon) const {
        if (kind == payroll::WorkCount::Weeks) return colon ? QStringLiteral("Weeks worked:") : QStringLiteral("Weeks worked");
        if (kind == payroll::WorkCount::Hours) return colon ? QStringLiteral("Hours worked:") : QStringLiteral("Hours worked");
        return {};
    }
    // Takes hundredths of an hour or week and uses Money only for its decimal arithmetic. Hours
    // keep two decimals, so 4050 gives 40.50; weeks are rounded half up to one, so 125 becomes
    // 1.25 and then 1.3. Callers test shown() first, since a kind of None would be formatted like
    // weeks.
    QString value(long long hundredths) const {
        if (kind == payroll::WorkCount::Hours) return Money::fromCents(hundredths).toString(2);
        return Money::fromCents(hundredths).roundedHalfUp(1).toString(1);
    }
    bool shown() const { return kind != payroll::WorkCount::None; }
};

// Fills the columns from the left and does not advance, so the caller can still add to the same
// line. Three values use the columns up to 3.6 and leave room for the worked figure further right.
void amounts(PageComposer& c, const QString& label, std::initializer_list<Money> values) {
    placeAt(c, 0.5, label);
    int i = 0;
    for (Money m : values) placeAt(c, kColumns[i++], printedAmount(m));
}

// Holds the output job and the parts common to both reports. It keeps a reference to the
// WithheldPrint, which must therefore outlive it, and reads the employer through a pointer that
// must not be null.
class Printer {
public:
    Printer(const WithheldPrint& p, QString title, QString heading)
        : p_(p), title_(std::move(title)), heading_(std::move(heading)), worked_{payroll::workCountOf(p.employer->taxingState)} {
        printing::beginPlainReport(c_, title_);
    }

    // Gives the compose functions the same composer that the methods here write to, so their
    // output continues from the same line.
    PageComposer& c() { return c_; }
    const Worked& worked() const { return worked_; }

    // Starts a page and writes its heading. rangeLines must leave its last line open, because the
    // print date and time are added to that line from 3.0 onwards; an extra advance in it would
    // push them down a line.
    void page(const std::function<void()>& rangeLines, double timeAt) {
        printing::beginPlainReportPage(c_, 0.5);
        placeAt(c_, 0.5, heading_);
        placeAt(c_, 3.25, p_.employer->name.trimmed());
        placeAt(c_, 6.8, QStringLiteral("Page "));
        placeAt(c_, 7.3, QString::number(c_.pageCount()));
        advance(c_);
        rangeLines();
        placeAt(c_, 3.0, QStringLiteral("Date/Time printed: "));
        placeAt(c_, 4.6, printedDate(p_.printedAt.date()));
        placeAt(c_, timeAt, printedTime(p_.printedAt));
        advance(c_, 3);
    }

    // This is the only place where a page break is decided within the employee list. The caller
    // sets breakBeyond low enough for the whole block that follows to fit, as nothing checks the
    // position again until the next heading.
    void employeeHeading(const WithheldRow& row, double breakBeyond, const std::function<void()>& newPage) {
        if (c_.currentY() > breakBeyond) newPage();
        placeAt(c_, 0.5, QStringLiteral("ssn: "));
        placeAt(c_, 1.0, printedSsn(row.ssn));
        placeAt(c_, 2.5, row.ln.trimmed() + QStringLiteral(", ") + row.fn.trimmed() + QStringLiteral("   ") +
                             row.mn.trimmed());
        placeAt(c_, 5.5, QStringLiteral("Taxing state:"));
        placeAt(c_, 6.7, p_.employer->taxingState);
        advance(c_);
    }

    // The two blocks of one record or of a sum; the worked figure when given.
    void taxBlocks(const PayAmounts& a, std::optional<long long> worked) {
        // The wages and tax lines for federal amounts come first, then those for state and local
        // ones, six lines in all.
        placeAt(c_, 1.5, kFederalHeads);
        advance(c_);
        amounts(c_, QStringLiteral("Wages:"), {a.fit, a.ss, a.mc, a.dc, a.tips});
        advance(c_);
        amounts(c_, QStringLiteral("Tax w/h:"), {a.fitwh, a.sswh, a.mcwh});
        // The figure goes on the federal tax line, whose three amounts leave the right side free.
        // It is left out when the caller passes no value or the state has no work count.
        if (worked && worked_.shown()) {
            placeAt(c_, 5.25, worked_.label(true));
            placeAt(c_, 6.9, worked_.value(*worked));
        }
        advance(c_);
        placeAt(c_, 1.5, kStateHeads);
        // Placed on its own because the heading string covers only the first five columns, while
        // the state and local lines have six amounts.
        placeAt(c_, 7.3, QStringLiteral(" Local 2"));
        advance(c_);
        amounts(c_, QStringLiteral("Wages:"), {a.sit, a.sdi, a.sui, a.sx1, a.lo1, a.lo2});
        advance(c_);
        amounts(c_, QStringLiteral("Tax w/h:"), {a.sitwh, a.sdiwh, a.suiwh, a.sx1wh, a.lo1wh, a.lo2wh});
        advance(c_);
    }

    // Closes the job that the constructor began, so it has to come after the last output.
    printing::Document end() { return c_.endJob(); }

private:
    const WithheldPrint& p_;
    QString title_, heading_;
    Worked worked_;
    PageComposer c_;
};

QString detailText(WithheldDetail d) {
    switch (d) {
    case WithheldDetail::Full: return QStringLiteral("Full Report");
    case WithheldDetail::EmployeeTotals: return QStringLiteral("Employee totals only (no payroll details)");
    case WithheldDetail::EmployerTotals: return QStringLiteral("Employer totals only (no employee detail)");
    }
    return {};
}

QString orderText(EmployeeSequence o) {
    switch (o) {
    case EmployeeSequence::Alphabetic: return QStringLiteral("Alphabetic sequence");
    case EmployeeSequence::Ssn: return QStringLiteral("Social security number sequence");
    case EmployeeSequence::Entry: return QStringLiteral("Entry sequence");
    }
    return {};
}

// Keeps records dated from range.from to range.to, both days included, and drops those without a
// valid date. NewestFirst merely reverses the list, so the input must be stored oldest first: 5
// and 19 January become 19 and 5 January. The result points into the given vector, which must stay
// alive and unchanged while it is used.
std::vector<const ReportPayRecord*> inRange(const std::vector<ReportPayRecord>& records, const ReportRange& range,
                                            PayRecordOrder order) {
    std::vector<const ReportPayRecord*> out;
    for (const ReportPayRecord& r : records)
        if (r.payDate.isValid() && r.payDate >= range.from && r.payDate <= range.to) out.push_back(&r);
    if (order == PayRecordOrder::NewestFirst) std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// Ignores case and surrounding spaces, so " Full " gives Full. Any other word, or an empty one,
// gives no value and leaves the decision to the caller.
std::optional<WithheldDetail> withheldDetailOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("full")) return WithheldDetail::Full;
    if (w == QLatin1String("employees")) return WithheldDetail::EmployeeTotals;
    if (w == QLatin1String("employer")) return WithheldDetail::EmployerTotals;
    return std::nullopt;
}

// Writes the employees at the chosen level of detail, then a totals page. The report, records and
// employer pointers in p are dereferenced without a check, so they must be set.
printing::Document composeWithheldReport(const WithheldPrint& p, WithheldDetail detail) {
    Printer pr(p, QStringLiteral("Print Withheld Tax Report"), QStringLiteral("Withheld Taxes Liability Report: "));
    PageComposer& c = pr.c();
    const WithheldReport& r = *p.report;
    const auto rangeLines = [&] {
        placeAt(c, 0.5, QStringLiteral("From: "));
        placeAt(c, 1.0, printedDate(r.range.from));
        advance(c);
        placeAt(c, 0.5, QStringLiteral("  To:"));
        placeAt(c, 1.0, printedDate(r.range.to));
    };
    const auto newPage = [&] { pr.page(rangeLines, 5.5); };
    newPage();

    int counted = 0;
    // Used for an employee with no entry in the records. It has to be a lasting object, since
    // inRange() returns pointers into the vector it receives and a temporary would leave them
    // dangling.
    static const std::vector<ReportPayRecord> none;
    if (detail != WithheldDetail::EmployerTotals) {
        for (const WithheldRow& row : r.rows) {
            const auto it = p.records->find(row.eeno);
            const auto records = inRange(it == p.records->end() ? none : it->second, r.range, p.recordOrder);
            for (const ReportPayRecord* rec : records) {
                // Counted before the detail test, so records count even when they are not printed
                // one by one; the number itself appears only on the full report.
                ++counted;
                if (detail != WithheldDetail::Full) continue;
                pr.employeeHeading(row, 9.4, newPage);
                pr.taxBlocks(rec->pp, rec->ppWeeks);
                placeAt(c, 0.5, QStringLiteral("   Pay period:"));
                placeAt(c, 1.7, printedDate(rec->payDate));
                placeAt(c, 3.1, QStringLiteral("Tax Qtr:"));
                placeAt(c, 3.7, QString(rec->quarter));
                advance(c, 2);
            }
            // The heading is repeated above the employee's sums because a page break may fall
            // between the last record and the sums. With employee totals only, it is the
            // employee's one heading.
            pr.employeeHeading(row, 9.4, newPage);
            // An employee without records in the range gets a line saying so in place of the sums.
            if (records.empty()) {
                placeAt(c, 1.5, kNoRecords);
                advance(c, 2);
                continue;
            }
            pr.taxBlocks(row.sums, row.weeks);
            placeAt(c, 0.5, QString(62, QLatin1Char('*')));
            placeAt(c, 5.5, QString(30, QLatin1Char('*')));
            advance(c, 2);
        }
    }

    newPage();
    const auto setting = [&](const QString& label, const QString& value) {
        placeAt(c, 2.25, label);
        placeAt(c, 4.0, value);
        advance(c);
    };
    setting(QStringLiteral("   Level of detail: "), detailText(detail));
    // The order of employees is named only if employees were printed, and the order of records
    // below only if records were.
    if (detail != WithheldDetail::EmployerTotals) setting(QStringLiteral("Print employees in: "), orderText(p.employeeOrder));
    if (detail == WithheldDetail::Full)
        setting(QStringLiteral(" Print pay records: "), p.recordOrder == PayRecordOrder::NewestFirst
                                                            ? QStringLiteral("Newest records first")
                                                            : QStringLiteral("Oldest records first"));
    placeAt(c, 0.5, QString(61, QLatin1Char('*')));
    placeAt(c, 5.5, QString(28, QLatin1Char('*')));
    advance(c);
    placeAt(c, 0.5, QStringLiteral("REPORT TOTALS:  Total taxes withheld for each tax category"));
    advance(c, 2);
    // No worked figure is passed, so the employer totals show amounts only.
    pr.taxBlocks(r.totals, std::nullopt);
    advance(c);
    const auto total = [&](const QString& label, Money m) {
        placeAt(c, 0.5, label);
        placeAt(c, 4.3, printedAmount(m));
        advance(c);
    };
    // These lines repeat figures already held in the report; the withheld total and the estimated
    // net are not worked out again here.
    total(QStringLiteral("Total payroll  (W2 Box 1 Wages)  . . . . . :"), r.totals.fit);
    total(QStringLiteral("Total social security wages  . . . . . . . :"), r.totals.ss);
    total(QStringLiteral("Total medicare wages . . . . . . . . . . . :"), r.totals.mc);
    total(QStringLiteral("Total taxes withheld from employees  . . . :"), r.totalWithheld);
    total(QStringLiteral("Estimated net wages  . . . . . . . . . . . :"), r.estimatedNet);
    advance(c);
    for (const char* line : {"Note: Actual net wages cannot be determined. Estimated net wages ",
                             "are the total taxes withheld from employees subtracted from",
                             "the total payroll (W2 Box 1 Wages)."}) {
        placeAt(c, 0.5, QString::fromLatin1(line));
        advance(c);
    }
    advance(c);
    if (detail != WithheldDetail::EmployerTotals) {
        placeAt(c, 0.5, QStringLiteral("Number of employees listed on this report:"));
        // The number of rows, which includes employees printed with the line about no pay records.
        placeAt(c, 5.3, QString::number(r.rows.size()));
        advance(c);
    }
    if (detail == WithheldDetail::Full) {
        placeAt(c, 0.5, QStringLiteral("Number of pay records used to accumulate report totals: "));
        placeAt(c, 5.3, QString::number(counted));
        advance(c);
    }
    return pr.end();
}

namespace {

// The Cur/QTD/YTD layout of one employee or of the employer totals.
void summaryBlocks(Printer& pr, const PayAmounts& cur, const PayAmounts& qtd, const PayAmounts& ytd, long long curWeeks,
                   long long qtdWeeks) {
    PageComposer& c = pr.c();
    const Worked& w = pr.worked();
    const QString rowLabels[] = {QStringLiteral("Cur:"), QStringLiteral("QTD:"), QStringLiteral("YTD:")};
    // Runs parallel to rowLabels, so index 0 is current, 1 the quarter and 2 the year in each loop
    // below. Four groups of a heading and three rows make 16 lines.
    const PayAmounts* sets[] = {&cur, &qtd, &ytd};
    placeAt(c, 0.5, QStringLiteral("Wages:"));
    placeAt(c, 1.5, QStringLiteral("    Federal       Soc Sec      Medicare       Def.Comp        Tips"));
    advance(c);
    for (int i = 0; i < 3; ++i) {
        const PayAmounts& a = *sets[i];
        amounts(c, rowLabels[i], {a.fit, a.ss, a.mc, a.dc, a.tips});
        advance(c);
    }
    placeAt(c, 0.5, QStringLiteral("Tax w/h:"));
    placeAt(c, 1.5, QStringLiteral("    Federal       Soc Sec      Medicare"));
    if (w.shown()) placeAt(c, 5.25, w.label(false));
    advance(c);
    for (int i = 0; i < 3; ++i) {
        const PayAmounts& a = *sets[i];
        amounts(c, rowLabels[i], {a.fitwh, a.sswh, a.mcwh});
        // Only the current and quarter rows have a worked figure; none is passed in for the year.
        if (w.shown() && i < 2) placeAt(c, 5.5, w.value(i == 0 ? curWeeks : qtdWeeks));
        advance(c);
    }
    placeAt(c, 0.5, QStringLiteral("Wages:"));
    placeAt(c, 1.5, QStringLiteral(" St Inc Tax       St. SDI       St. SUI      St. Other     Local 1"));
    placeAt(c, 7.3, QStringLiteral(" Local 2"));
    advance(c);
    for (int i = 0; i < 3; ++i) {
        const PayAmounts& a = *sets[i];
        amounts(c, rowLabels[i], {a.sit, a.sdi, a.sui, a.sx1, a.lo1, a.lo2});
        advance(c);
    }
    placeAt(c, 0.5, QStringLiteral("Tax w/h:"));
    placeAt(c, 1.5, QStringLiteral("    St. Inc       St. SDI       St. SUI      St. Other     Local 1"));
    placeAt(c, 7.3, QStringLiteral(" Local 2"));
    advance(c);
    for (int i = 0; i < 3; ++i) {
        const PayAmounts& a = *sets[i];
        amounts(c, rowLabels[i], {a.sitwh, a.sdiwh, a.suiwh, a.sx1wh, a.lo1wh, a.lo2wh});
        advance(c);
    }
}

}  // namespace

// Both variants share the employee blocks and totals and differ in titles, date lines and closing
// notes. Rows and summary.perRow are matched by index, so they must be in the same order.
printing::Document composeSummaryReport(const WithheldPrint& p, const WithheldSummary& summary, SummaryVariant variant) {
    const bool audit = variant == SummaryVariant::PayrollAudit;
    Printer pr(p,
               audit ? QStringLiteral("Print Payroll Audit Report")
                     : QStringLiteral("Print Withheld Tax Report - Summary Version"),
               audit ? QStringLiteral("Payroll Audit Report: ") : QStringLiteral("Withheld Taxes Summary Report: "));
    PageComposer& c = pr.c();
    const WithheldReport& r = *p.report;
    const auto rangeLines = [&] {
        // The audit heading shows a single date, the end of the range, and returns without
        // advancing, just as the two-line form leaves its last line open for the print time.
        if (audit) {
            placeAt(c, 0.5, QStringLiteral("Payroll run date:"));
            placeAt(c, 2.0, printedDate(r.range.to));
            return;
        }
        placeAt(c, 0.5, QStringLiteral("From: "));
        placeAt(c, 1.0, printedDate(r.range.from));
        advance(c);
        placeAt(c, 0.5, QStringLiteral("  To:"));
        placeAt(c, 1.0, printedDate(r.range.to));
    };
    const auto newPage = [&] { pr.page(rangeLines, 5.6); };
    newPage();
    // Stops at the shorter list, so five rows with four summary entries print four employees and
    // no entry is read out of bounds.
    for (size_t i = 0; i < r.rows.size() && i < summary.perRow.size(); ++i) {
        const CurrentRecord& rec = summary.perRow[i];
        // The limit is lower than the 9.4 of the detailed report because a summary block takes 16
        // lines where taxBlocks() takes six.
        pr.employeeHeading(r.rows[i], 7.5, newPage);
        if (!rec.found) {
            placeAt(c, 1.5, kNoRecords);
            advance(c, 2);
            continue;
        }
        summaryBlocks(pr, rec.cur, rec.qtd, rec.ytd, rec.curWeeks, rec.qtdWeeks);
        if (audit) {
            placeAt(c, 0.5, QStringLiteral("Pay date: "));
            placeAt(c, 1.4, printedDate(rec.payDate));
        } else {
            placeAt(c, 0.5, QStringLiteral("Date of most current pay record within date range:"));
            placeAt(c, 4.9, printedDate(rec.payDate));
            // Printed in the summary variant only; the audit variant shows just the pay date.
            if (rec.notPaidThisQuarter) {
                advance(c);
                placeAt(c, 0.5, QStringLiteral("*** Employee was not paid this quarter"));
            }
        }
        advance(c, 2);
    }

    newPage();
    placeAt(c, 0.5, QString(61, QLatin1Char('*')));
    placeAt(c, 5.5, QString(28, QLatin1Char('*')));
    advance(c);
    placeAt(c, 0.5, QStringLiteral("EMPLOYER TOTALS:  Total taxes withheld for each tax category"));
    advance(c, 2);
    // These totals come from the summary, with current, quarter and year sets, and not from the
    // totals in the report.
    const SummaryTotals& t = summary.totals;
    summaryBlocks(pr, t.cur, t.qtd, t.ytd, t.curWeeks, t.qtdWeeks);
    advance(c);
    placeAt(c, 0.5, audit ? QStringLiteral("Totals reflect the pay records found for each employee for this")
                          : QStringLiteral("Totals reflect the most current pay record found for each employee"));
    advance(c);
    placeAt(c, 0.5, audit ? QStringLiteral("pay period end date only.") : QStringLiteral("within date range."));
    advance(c);
    return pr.end();
}

}  // namespace ovaft::reports
