/*
 * Builds a quarterly state wage report for one employer and lays it out as Form 9413, Form 9416 or
 * JSON. buildGenericReport reads the employer, the state settings, the employees and their pay
 * records, and leaves a GenericReport with rows, grand totals and messages. The compose functions
 * and genericReportJson work from that structure alone and never touch the database. Both forms
 * hand a heading and a footer to a RowPager and share page totals with them through captured
 * locals, so the order of paging, adding and resetting matters.
 */
#include "returns/state/genericreport.h"

#include "core/dates.h"
#include "data/bulk.h"
#include "printing/pagecomposer.h"
#include "returns/period/heading.h"
#include "returns/period/rowpager.h"
#include "returns/state/stateengine.h"

namespace ovaft::state {

using period::inches;
using period::InchUnits;
using printing::Align;
using printing::PageComposer;

// Gives nullopt when QTRST has no row for the state; buildGenericReport then goes on with options
// that hold only the state code. Only the name is trimmed: the other texts are kept as stored, and
// styleMessages compares the support and form flags exactly, so "Y " would not count as "Y".
std::optional<StateOptions> readStateOptions(data::Database& db, const QString& state) {
    auto row = db.selectOne(QStringLiteral("SELECT * FROM QTRST WHERE ST_STATE = ?;"), {state}, QStringLiteral("QTRST"),
                            QStringLiteral("Reading the state settings"));
    if (!row) return std::nullopt;
    StateOptions o;
    o.state = state;
    o.name = row->text(QStringLiteral("ST_NAME")).trimmed();
    o.special = row->text(QStringLiteral("SPECIAL"));
    o.support = row->text(QStringLiteral("SUPPORT"));
    o.form9413 = row->text(QStringLiteral("FORM9413"));
    o.form9416 = row->text(QStringLiteral("FORM9416"));
    o.stateWages = row->flag(QStringLiteral("STATE_W"));
    o.totalWages = row->flag(QStringLiteral("TOTAL_W"));
    o.excessWages = row->flag(QStringLiteral("EXCESS_W"));
    o.separationDate = row->flag(QStringLiteral("SEPRDATE"));
    o.weeksWorked = row->flag(QStringLiteral("WKSWRKD"));
    o.lastNameFirst = row->flag(QStringLiteral("LASTNM_1ST"));
    o.initialsOnly = row->flag(QStringLiteral("INITL_ONLY"));
    return o;
}

// The code is trimmed and upper-cased first, so " st" gives StateSpecific. Any other text, an
// empty one included, gives nullopt and the caller has to handle it.
std::optional<ReportStyle> reportStyleOf(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("13")) return ReportStyle::Form9413;
    if (c == QLatin1String("16")) return ReportStyle::Form9416;
    if (c == QLatin1String("ST")) return ReportStyle::StateSpecific;
    return std::nullopt;
}

// The style parameter is unnamed because only the state decides the caption. The comparison is
// case-sensitive, so the code must arrive as "NJ" or "MA".
QString genericReportCaption(ReportStyle, const QString& state) {
    if (state == QLatin1String("NJ")) return QStringLiteral("Prepare State Report - NJ Form WR-30 (magnetic media)");
    if (state == QLatin1String("MA")) return QStringLiteral("Prepare State Report - MA Form WR1 (magnetic media)");
    // Form 9416 keeps this caption too.
    return QStringLiteral("Print State Report - Form 9413");
}

// Collects the warnings about whether the state takes the chosen style. They are advice only:
// buildGenericReport copies them into the report and carries on. MA and NJ leave at once because
// their captions announce magnetic media rather than a printed form.
std::vector<MessageText> styleMessages(ReportStyle style, const StateOptions& o, const QString& state) {
    if (state == QLatin1String("MA") || state == QLatin1String("NJ")) return {};
    const QString caption = QStringLiteral("Print State Wage Report");
    auto acceptance = [&](const QString& flag) -> std::vector<MessageText> {
        // Three outcomes: "Y" is silent, "*" warns that the form may not be accepted, and anything
        // else, a blank included, says that it is not accepted.
        if (flag == QLatin1String("Y")) return {};
        if (flag == QLatin1String("*"))
            return {{QStringLiteral("This form style may not be acceptable for filing with your state. You may need to "
                                    "manually transcribe the information from this report onto the form that is "
                                    "provided by the state. "),
                     caption, MsgStyle::Warning}};
        return {{QStringLiteral("This form style IS NOT acceptable for filing with your state. You must manually "
                                "transcribe the information from this report onto the form that is provided by the "
                                "state. "),
                 caption, MsgStyle::Warning}};
    };
    switch (style) {
    case ReportStyle::StateSpecific:
        if (o.support == QLatin1String("Y")) return {};
        return {{QStringLiteral("This state requires use of a preprinted form that is not available with this product. "
                                "Select Form 9413 or 9416 as an alternative. "),
                 caption, MsgStyle::Warning}};
    case ReportStyle::Form9413: return acceptance(o.form9413);
    case ReportStyle::Form9416: return acceptance(o.form9416);
    }
    return {};
}

MessageText stateSpecificMessage(const QString& state) {
    return {QStringLiteral(" Specific forms for ") + state +
                QStringLiteral(" are not supported at this time. Please select one of the generic form styles. "),
            QStringLiteral(" Print State Reports "), MsgStyle::Information};
}

// Turns a report date into a quarter of the tax year. The tests run upwards, so each needs only
// its upper end: for 2021, 3/31 gives 1 and 4/1 gives 2. After 9/30 only exact dates count: 12/31
// gives 4 and quarterEndDate[4] gives 5. An invalid date or any other late one, such as 11/15,
// keeps quarter 0.
ReportQuarter reportQuarterOf(const QDate& d, const ProgramValues& v) {
    const int year = v.taxYear.trimmed().toInt();
    ReportQuarter q{0, v.taxYear.trimmed()};
    if (!d.isValid()) return q;
    if (d <= QDate(year, 3, 31)) q.quarter = 1;
    else if (d <= QDate(year, 6, 30)) q.quarter = 2;
    else if (d <= QDate(year, 9, 30)) q.quarter = 3;
    else if (d == QDate(year, 12, 31)) q.quarter = 4;
    else if (d == v.quarterEndDate[4]) {
        // Quarter 5 stands for the first quarter of the next year, so the year moves on with it.
        // recordOfQuarter turns the 5 back into 1 and relies on this year to tell the two first
        // quarters apart.
        q.quarter = 5;
        q.year = v.nextYear.trimmed();
    }
    return q;
}

// NJ has its own order and ignores both name options. For Ann Marie Lee the results are "Lee Ann
// Marie" for NJ, then "A. M. Lee", "Ann Marie Lee", "Lee, A. M." and "Lee, Ann Marie" by the
// options. An empty middle name adds neither a blank nor a full stop.
QString reportName(const NameParts& n, const StateOptions& o, const QString& state) {
    const QString last = n.last.trimmed(), first = n.first.trimmed(), middle = n.middle.trimmed();
    QString name;
    if (state == QLatin1String("NJ")) {
        name = last + u' ' + first;
        if (!middle.isEmpty()) name += u' ' + middle;
    } else if (!o.lastNameFirst && o.initialsOnly) {
        name = first.left(1) + QStringLiteral(". ");
        if (!middle.isEmpty()) name += middle.left(1) + QStringLiteral(". ");
        name += last;
    } else if (!o.lastNameFirst) {
        QStringList parts{first};
        if (!middle.isEmpty()) parts << middle;
        parts << last;
        name = parts.join(u' ');
    } else if (o.initialsOnly) {
        name = last + QStringLiteral(", ") + first.left(1) + u'.';
        if (!middle.isEmpty()) name += u' ' + middle.left(1) + u'.';
    } else {
        name = last + QStringLiteral(", ") + first;
        if (!middle.isEmpty()) name += u' ' + middle;
    }
    // The cut comes after the parts are joined, so a long name loses its end, whichever part
    // stands there.
    return name.left(40);
}

// Finds the record whose quarter-to-date figures stand for the report date. The records must be in
// ascending pay date order, since the scan stops at the first one not earlier than that date. With
// a report date of 3/31 and records of 2/28, 3/15 and 4/15, it returns 3/15. The pointer leads
// into the caller's records and is valid only as long as they are; null means that there is
// nothing to report.
const PayLine* recordOfQuarter(std::span<const PayLine> records, const QDate& reportDate, const ReportQuarter& q) {
    const int qno = q.quarter == 5 ? 1 : q.quarter;
    const int year = q.year.toInt();
    auto matches = [&](const PayLine& r) { return r.qyr == year && r.qno == qno; };
    bool entered = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const PayLine& r = records[i];
        if (r.pdate < reportDate) {
            if (matches(r)) entered = true;
            continue;
        }
        // A record on the report date itself is taken without the quarter test. Should several
        // share the date, the first one wins.
        if (r.pdate == reportDate) return &r;
        // The first record after the report date: step back to the one before it.
        if (entered && i > 0 && matches(records[i - 1])) return &records[i - 1];
        // The nearest earlier record belongs to another quarter, or there is none, so the employee
        // has no wages to list here.
        return nullptr;
    }
    // Every record is earlier than the report date. The last one counts, but only if it falls in
    // the quarter.
    if (entered && !records.empty() && matches(records.back())) return &records.back();
    return nullptr;
}

// Works in stages, each of which may end the report early with a message: employer, employees,
// then employees of the right kind. Only after that are the pay records read and the rows made.
// The callbacks in progress may be empty and are tested before each use.
GenericReport buildGenericReport(data::Database& db, int rno, const QString& employerKind, const QString& state,
                                 const QDate& reportDate, ReportStyle style, const ProgramValues& values,
                                 const GenericProgress& progress) {
    GenericReport report;
    report.style = style;
    report.reportDate = reportDate;
    const auto employer = readStateEmployer(db, rno);
    if (!employer) {
        // The flag separates this case from the later early returns, which leave a report with a
        // valid employer but no rows.
        report.employerMissing = true;
        report.messages.push_back({QStringLiteral(" Employer not found "), QStringLiteral("State Reports"),
                                   MsgStyle::Warning});
        return report;
    }
    report.employer = *employer;
    report.options = readStateOptions(db, state).value_or(StateOptions{state});
    for (const MessageText& m : styleMessages(style, report.options, state)) report.messages.push_back(m);
    report.quarter = reportQuarterOf(reportDate, values);

    // Connecticut lists its employees by the joined names, every other state by SSN.
    const QString order = state == QLatin1String("CT")
                              ? QStringLiteral("IFNULL(LN, '') || IFNULL(FN, '') || IFNULL(MN, '') COLLATE NOCASE, EENO")
                              : QStringLiteral("SSN, EENO");
    // The fields follow the order of the columns selected below, because the row is read by
    // position: index 0 is EENO and index 7 is SUI_FLG. A change to the column list needs the same
    // change in the indexes.
    struct Read {
        int eeno;
        QString tpyr, ln, fn, mn, ssn;
        QDate separated;
        bool subject;
    };
    std::vector<Read> rows;
    {
        // The enclosing braces end the bulk read before readPayRecords uses the same database.
        data::Bulk bulk(db);
        auto rd = bulk.select(data::table(QStringLiteral("EE")),
                              {QStringLiteral("EENO"), QStringLiteral("TPYR"), QStringLiteral("LN"), QStringLiteral("FN"),
                               QStringLiteral("MN"), QStringLiteral("SSN"), QStringLiteral("SEPDATE"),
                               QStringLiteral("SUI_FLG")},
                              QStringLiteral("ERNO = ?"), order, {data::Cell::ofInteger(rno)});
        while (rd->next()) {
            const data::BulkRow& r = rd->row();
            rows.push_back({static_cast<int>(r.integer(0)), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5),
                            r.date(6), r.flag(7)});
        }
    }
    // Tested before the filter below, so an employer with no employees at all gets a different
    // message from one whose employees are all filtered out.
    if (rows.empty()) {
        report.messages.push_back({QStringLiteral("No employees found for this employer."),
                                   QStringLiteral("Payroll Processing ..."), MsgStyle::Warning});
        return report;
    }
    struct Listed {
        int eeno;
        NameParts name;
        QString ssn, separation;
    };
    std::vector<Listed> list;
    for (const Read& r : rows) {
        // Both sides are trimmed, so padding in TPYR does not matter. An employee of another kind,
        // or one whose SUI_FLG is off, is dropped here and does not count towards the progress
        // total.
        if (r.tpyr.trimmed() != employerKind.trimmed() || !r.subject) continue;
        list.push_back({r.eeno, {r.ln, r.fn, r.mn}, r.ssn, shortDateOrZeros(r.separated)});
    }
    if (list.empty()) {
        report.messages.push_back({QStringLiteral(" No pay records found within reporting period - process is "
                                                  "cancelled. "),
                                   QStringLiteral("State Reports"), MsgStyle::Information});
        return report;
    }
    // Read once for the whole employer; the loop then picks out each employee's records by number
    // instead of running a query per employee.
    const PayRecords records = readPayRecords(db, rno);
    const Money base = report.employer.suiBase;
    if (progress.begin) progress.begin(static_cast<int>(list.size()));
    for (const Listed& e : list) {
        // Reported before the record is looked up, so employees who are skipped still count and
        // the progress reaches the number given to begin.
        if (progress.employeeDone) progress.employeeDone();
        const PayLine* r = recordOfQuarter(records.of(e.eeno), reportDate, report.quarter);
        // No record for the quarter means no row. The report can therefore have fewer rows than
        // listed employees, or none.
        if (!r) continue;
        GenericRow row;
        row.eeno = e.eeno;
        row.ssn = e.ssn;
        row.parts = e.name;
        row.name = reportName(e.name, report.options, state);
        // Rounded to cents before the split and before the totals are added, so the grand totals
        // are the sums of the amounts kept in the rows.
        row.totalWages = r->qtdSui.roundedHalfAwayFromZero(2);
        const WageSplit split = splitQuarterAtBase(row.totalWages, r->ytdSui.roundedHalfAwayFromZero(2), base);
        row.taxableWages = split.taxable;
        row.excessWages = split.excess;
        // Brings the stored weeks down to tenths, with halves rounded away from zero. 1234 becomes
        // 1239 / 10 = 123, shown as 12.3, and 1235 becomes 124. The -5 gives negative values the
        // same treatment: -1235 becomes -124.
        row.weeksTenths = static_cast<int>((r->qtdWeeks + (r->qtdWeeks < 0 ? -5 : 5)) / 10);
        // 12/31/39 is treated as no date and becomes the zero date, the one value that
        // separationShown and the JSON output need to know for "not separated".
        row.separationDate = e.separation == QLatin1String("12/31/39") ? QStringLiteral("00/00/00") : e.separation;
        report.totalWages += row.totalWages;
        report.totalTaxable += row.taxableWages;
        report.totalExcess += row.excessWages;
        // The row is moved away here, so its amounts have to be added to the totals first.
        report.rows.push_back(std::move(row));
    }
    return report;
}

// 123 gives "12.3". The sign is taken off first because -5 / 10 is 0 in whole numbers: without
// that step -5 would lose its minus instead of giving "-0.5".
QString weeksShown(int tenths) {
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const int t = std::abs(tenths);
    return sign + QString::number(t / 10) + u'.' + QString::number(t % 10);
}

// Form 9413 has room for one extra kind of column, so the first option set wins: excess wages,
// then state wages, then the separation date. A state with both excess wages and separation dates
// prints no dates on this form.
Form9413Variant form9413Variant(const StateOptions& o) {
    if (o.excessWages) return Form9413Variant::Excess;
    if (o.stateWages) return Form9413Variant::StateWages;
    if (o.separationDate) return Form9413Variant::Separation;
    return Form9413Variant::Plain;
}

// ------------------------------------------------------------------ pages

namespace {

// The same line height twice: in inches for the composer and in ten-thousandths of an inch for the
// pager. Change both together, or rows and headings drift apart.
constexpr double kLineStep = 0.175;
constexpr InchUnits kLineUnits = 1750;

// The callers place these fields with Align::Left, so the leading blanks do the right alignment.
// An 8-character amount gets three blanks in front; one longer than 11 characters is not cut and
// runs further right.
QString amountField(Money m) { return m.toGroupedString(2).rightJustified(11, u' '); }
QString countField(int n) { return QString::number(n).rightJustified(3, u' '); }
// Rounds tenths to whole hours, halves upwards: 404 prints as 40 and 405 as 41.
QString hoursField(int tenths) { return QString::number((tenths + 5) / 10).rightJustified(4, u' '); }
// Caps what is printed at 13 weeks. 125 still shows as "12.5", while 126 and everything above it
// print as "13".
QString weeksText(int tenths) { return tenths > 125 ? QStringLiteral("13") : weeksShown(tenths); }
// Grouped with blanks instead of hyphens: "123456789" prints as "123 45 6789". Digits after the
// ninth are dropped.
QString ssnPrinted(const QString& ssn) {
    const QString d = period::digitsOf(ssn);
    return d.left(3) + u' ' + d.mid(3, 2) + u' ' + d.mid(5, 4);
}
QString einPrinted(const QString& tid) {
    const QString d = period::digitsOf(tid);
    return d.left(2) + u'-' + d.mid(2, 7);
}
bool hours(const QString& state) { return state == QLatin1String("WA") || state == QLatin1String("MN"); }
// Tests only for the zero date, because buildGenericReport has already turned 12/31/39 into it.
// Text that does not parse as a date is not printed either.
bool separationShown(const QString& sep) {
    // Later than "00/00/00" and earlier than "12/31/39": a real date.
    return sep != QLatin1String("00/00/00") && parseDateText(sep).has_value();
}

// The registration number into its edited form: every character of the
// number in turn fills the next position of the pattern that is not a hyphen.
QString njRegistration(const QString& number) {
    // Only the hyphens and the length of the pattern matter; its other characters are all
    // replaced. There are 18 places to fill: "123456789012345" comes out as "12345678901-23-45"
    // and three blanks. Characters beyond the 18th are dropped.
    const QString pattern = QStringLiteral("0   &      -  - &   ");
    const QString n = number.trimmed();
    QString out;
    int at = 0;
    for (QChar p : pattern) {
        if (p == u'-') out += p;
        else out += at < n.size() ? n[at++] : u' ';
    }
    return out;
}

QString cityLine(const StateEmployer& e) {
    QString line = e.city.trimmed() + QStringLiteral(", ") + e.state.trimmed() + QStringLiteral("   ") + e.zip;
    if (!e.zip4.trimmed().isEmpty()) line += u'-' + e.zip4.trimmed();
    return line;
}

// Name and address lines from the composer's Y, one line advance each; the
// state name goes on the first address line at `stateNameX` (when given).
void addressLines(PageComposer& c, const GenericReport& r, double x, std::optional<double> stateNameX) {
    const StateEmployer& e = r.employer;
    auto line = [&](const QString& text) {
        c.placeText(x, c.currentY(), text, Align::Left);
        c.lineAdvance();
    };
    line(e.n1.trimmed());
    if (!e.n2.trimmed().isEmpty()) line(e.n2.trimmed());
    // Keeps the state name to one printing. It stands beside addr1 when there is one, and the
    // second call then does nothing; otherwise that call puts it beside the street line.
    bool stateNamed = false;
    auto stateName = [&] {
        if (stateNameX && !stateNamed) c.placeText(*stateNameX, c.currentY(), r.options.name, Align::Left);
        stateNamed = true;
    };
    if (!e.addr1.trimmed().isEmpty()) {
        stateName();
        line(e.addr1.trimmed());
    }
    stateName();
    line(e.str.trimmed());
    line(cityLine(e));
}

// Both forms call this first in their page heading, so the page exists before any text is placed
// on it. They differ only in the background picture.
void beginReportPage(PageComposer& c, const QString& background) {
    c.beginPage(printing::kDefaultFont, 10);
    c.setBackground(background, QStringLiteral("vf13.tfl"));
    c.setLineStep(kLineStep);
}

}  // namespace

// Prints the one variant chosen by form9413Variant, two lines to an employee. The pager calls
// heading and footer as pages open and close; the row loop feeds the page totals that the footer
// prints and clears. NJ, TX, OK, MN and WA have their own headings or columns, so a moved column
// has to be changed in heading, footer and rows alike.
printing::Document composeForm9413(const GenericReport& r) {
    const Form9413Variant variant = form9413Variant(r.options);
    const QString state = r.options.state;
    const bool nj = state == QLatin1String("NJ");
    const bool plain = variant == Form9413Variant::Plain;
    const double L = 1.2;
    const InchUnits bottom = plain ? 5500 : 6000;
    PageComposer c;
    c.beginJob(plain ? QStringLiteral("Print State Reports") : QStringLiteral("Print Form 9413(showing State taxable wages)"));
    c.setLeftOrigin(L);
    c.setLineStep(kLineStep);
    Money pageWages, pageTaxable, pageExcess;
    int pageCount = 0;
    const QString dateText = formatShortDate(r.reportDate);

    auto heading = [&](int page) {
        beginReportPage(c, QStringLiteral("vf13.wmf"));
        const StateEmployer& e = r.employer;
        if (nj) {
            c.placeText(L, 0.75,
                        QStringLiteral("FEIN: ") + einPrinted(e.tid) + QStringLiteral("       Registration Number: ") +
                            njRegistration(e.njRegistration),
                        Align::Left);
        }
        if (state == QLatin1String("TX")) {
            c.placeText(L, 0.75, QStringLiteral("County code:"), Align::Left);
            c.placeText(L + 1.15, 0.75, e.countyCode.trimmed(), Align::Left);
            c.placeText(L + 2.0, 0.75, QStringLiteral("Tax Area:"), Align::Left);
            c.placeText(L + 2.9, 0.75, e.taxArea.trimmed(), Align::Left);
            c.placeText(L + 3.7, 0.75, QStringLiteral("Rate%:"), Align::Left);
            c.placeText(L + 4.3, 0.75, e.suiRate.toString(6), Align::Left);
            c.placeText(L + 5.15, 0.75, QStringLiteral("SIC Code:"), Align::Left);
            c.placeText(L + 6.0, 0.75, e.sicCode.trimmed(), Align::Left);
        }
        c.moveTo(L, 0.85);
        c.lineAdvance();
        // NJ shows the FEIN in its own line at 0.75 and gets neither date nor page number. The
        // line advance after this block still runs, so the address starts at 0.85 + 2 * 0.175 =
        // 1.2 for every state.
        if (!nj) {
            c.placeText(L, c.currentY(), QStringLiteral("FEIN: ") + einPrinted(e.tid) + QStringLiteral("  STID: ") +
                                             e.stuicId.trimmed(), Align::Left);
            c.placeText(L + 4.2, c.currentY(), dateText, Align::Left);
            c.placeText(L + 5.9, c.currentY(), QString::number(page), Align::Left);
        }
        c.lineAdvance();
        addressLines(c, r, L, L + 4.28);

        auto at = [&](double dx, double y, const QString& text) { c.placeText(L + dx, y, text, Align::Left); };
        const bool weeks = r.options.weeksWorked;
        const QString hw = hours(state) ? QStringLiteral("HOURS") : QStringLiteral("WEEKS");
        // Tested ahead of the variants, so NJ gets these headings whatever its options say.
        if (nj) {
            at(4.5, 1.85, QStringLiteral("Base Weeks During Which"));
            at(4.5, 1.85 + kLineStep,
               QStringLiteral("Employee Earned $") + r.employer.njWeeklyBase.toString(2).rightJustified(5, u' '));
            at(4.0, 1.85 + 2 * kLineStep - 0.02, QStringLiteral("                     or more:"));
            at(4.5, 1.85 + 3 * kLineStep, QStringLiteral("   GROSS       XXXXXXX "));
            at(4.5, 1.85 + 4 * kLineStep, QStringLiteral(" WAGES PAID    XXXXXXX "));
        } else if (variant == Form9413Variant::Plain) {
            if (weeks) {
                at(4.75, 2.35, hw);
                at(4.75, 2.35 + kLineStep, QStringLiteral("WORKED"));
            }
        } else if (variant == Form9413Variant::Excess) {
            if (weeks) {
                at(3.75, 2.35, QStringLiteral("WEEKS"));
                at(3.75, 2.35 + kLineStep, QStringLiteral("WORKED"));
            }
            at(4.75, 2.35, QStringLiteral("EXCESS"));
            at(4.75, 2.35 + kLineStep, QStringLiteral("WAGES "));
        } else if (variant == Form9413Variant::StateWages) {
            // OK prints gross wages in the first amount column and taxable wages in the second,
            // the reverse of the other states. The rows and the footer make the same swap.
            if (state == QLatin1String("OK")) {
                at(5.7, 2.18, QStringLiteral("TAXABLE WAGES"));
                at(3.75, 2.18 + kLineStep, QStringLiteral("WEEKS"));
                at(4.75, 2.18 + kLineStep, QStringLiteral("GROSS"));
                at(5.7, 2.18 + kLineStep, QStringLiteral("  XXXXXXXXX  "));
                at(3.75, 2.18 + 2 * kLineStep, QStringLiteral("WORKED"));
                at(4.75, 2.18 + 2 * kLineStep, QStringLiteral("WAGES "));
                at(5.7, 2.18 + 2 * kLineStep, QStringLiteral("  XXXXXXXXX  "));
            } else {
                const bool mn = state == QLatin1String("MN");
                if (mn) {
                    at(5.75, 2.0, QStringLiteral("HOURS"));
                    at(5.75, 2.0 + kLineStep, QStringLiteral("WORKED"));
                }
                at(4.75, 2.35, QStringLiteral("TAXABLE"));
                if (mn) at(5.75, 2.35, QStringLiteral("XXXXXXX OFF."));
                at(4.75, 2.35 + kLineStep, QStringLiteral(" WAGES "));
                if (mn) at(5.75, 2.35 + kLineStep, QStringLiteral("XXXXXXX CODE"));
            }
        } else {
            at(4.75, 2.35, QStringLiteral("DATE"));
            at(4.55, 2.35 + kLineStep, QStringLiteral("SEPARATED"));
        }
    };

    auto footer = [&](int) {
        // The totals line is counted from the bottom margin. The plain form starts at 11 - 1.1 =
        // 9.9 and two advances give 10.25; the others start at 9.8 and three advances give 10.325.
        c.moveTo(0, 11.0 - 2 * inches(bottom));
        for (int i = 0; i < (plain ? 2 : 3); ++i) c.lineAdvance();
        const double y = c.currentY();
        c.placeText(3.3, y, countField(pageCount), Align::Left);
        c.placeText(4.4, y, countField(pageCount), Align::Left);
        switch (variant) {
        // NJ rows have their wages at 5.5 and the weeks to the right of them, so the total moves
        // to 5.5 too.
        case Form9413Variant::Plain: c.placeText(nj ? 5.5 : 6.82, y, amountField(pageWages), Align::Left); break;
        case Form9413Variant::Excess:
            c.placeText(5.5, y, amountField(pageExcess), Align::Left);
            c.placeText(6.82, y, amountField(pageWages), Align::Left);
            break;
        case Form9413Variant::StateWages:
            if (state == QLatin1String("OK")) {
                c.placeText(5.5, y, amountField(pageWages), Align::Left);
                c.placeText(6.82, y, amountField(pageTaxable), Align::Left);
            } else {
                c.placeText(5.5, y, amountField(pageTaxable), Align::Left);
                // For MN the last column holds hours, so no gross total is printed under it.
                if (state != QLatin1String("MN")) c.placeText(6.82, y, amountField(pageWages), Align::Left);
            }
            break;
        case Form9413Variant::Separation: c.placeText(6.82, y, amountField(pageWages), Align::Left); break;
        }
        // Cleared once printed. Without this each page would show a running total instead of its
        // own.
        pageWages = pageTaxable = pageExcess = Money();
        pageCount = 0;
    };

    // Values in ten-thousandths of an inch: rows from 2.75, 0.35 apart, with the lower limit at
    // 10.45 on the plain form and 10.4 on the others.
    period::RowPager pager({27500, 2 * kLineUnits, 110000 - bottom, 3 * kLineUnits, 0}, heading, footer);
    for (const GenericRow& row : r.rows) {
        // May close the full page and open the next, so it has to come before any text of the row
        // is placed.
        const double y = inches(pager.nextRow());
        c.placeText(L, y, ssnPrinted(row.ssn), Align::Left);
        c.placeText(2.5, y, row.name, Align::Left);
        const bool weeks = r.options.weeksWorked;
        switch (variant) {
        case Form9413Variant::Plain:
            if (nj) {
                c.placeText(5.5, y, amountField(row.totalWages), Align::Left);
                c.placeText(7.4, y, weeksText(row.weeksTenths), Align::Left);
            } else {
                if (weeks)
                    c.placeText(6.0, y, hours(state) ? hoursField(row.weeksTenths) : weeksText(row.weeksTenths),
                                Align::Left);
                c.placeText(6.82, y, amountField(row.totalWages), Align::Left);
            }
            break;
        case Form9413Variant::Excess:
            if (weeks) c.placeText(5.1, y, weeksText(row.weeksTenths), Align::Left);
            c.placeText(5.5, y, amountField(row.excessWages), Align::Left);
            c.placeText(6.82, y, amountField(row.totalWages), Align::Left);
            break;
        case Form9413Variant::StateWages:
            // In this variant the OK weeks and the MN hours print whether or not weeksWorked is
            // set.
            if (state == QLatin1String("OK")) {
                c.placeText(5.1, y, weeksText(row.weeksTenths), Align::Left);
                c.placeText(5.5, y, amountField(row.totalWages), Align::Left);
                c.placeText(6.82, y, amountField(row.taxableWages), Align::Left);
            } else {
                c.placeText(5.5, y, amountField(row.taxableWages), Align::Left);
                if (state == QLatin1String("MN")) c.placeText(7.0, y, hoursField(row.weeksTenths), Align::Left);
                else c.placeText(6.82, y, amountField(row.totalWages), Align::Left);
            }
            break;
        case Form9413Variant::Separation:
            if (separationShown(row.separationDate)) c.placeText(5.85, y, row.separationDate, Align::Left);
            c.placeText(6.82, y, amountField(row.totalWages), Align::Left);
            break;
        }
        // Added only after nextRow: its footer may just have printed and cleared the totals, and a
        // row counted earlier would land on the page before.
        pageWages += row.totalWages;
        pageTaxable += row.taxableWages;
        pageExcess += row.excessWages;
        ++pageCount;
    }
    // Closes the last page, with its footer and totals, and so must come before endJob.
    pager.finish();
    return c.endJob();
}

// Unlike Form 9413, this form tests each option by itself, so several extra columns can appear
// together. Page totals work as they do there: the rows add, the footer prints and clears.
printing::Document composeForm9416(const GenericReport& r) {
    const StateOptions& o = r.options;
    const double X0 = 0.6;
    PageComposer c;
    c.beginJob(QStringLiteral("Print Form 9416"));
    c.setLeftOrigin(X0);
    c.setLineStep(kLineStep);
    Money pageWages, pageTaxable, pageExcess;
    int pageCount = 0;
    auto heading = [&](int page) {
        beginReportPage(c, QStringLiteral("vf16.wmf"));
        c.moveTo(X0, 0.85);
        c.lineAdvance();
        const double y = c.currentY();
        c.placeText(X0, y, QStringLiteral("FEIN: ") + einPrinted(r.employer.tid) + QStringLiteral("  STID: ") +
                              r.employer.stuicId.trimmed(), Align::Left);
        c.placeText(4.8, y, formatShortDate(r.reportDate), Align::Left);
        c.placeText(6.3, y, QString::number(page), Align::Left);
        c.placeText(6.9, y, o.name, Align::Left);
        c.lineAdvance();
        addressLines(c, r, X0, std::nullopt);
        // The grand totals can stand on the first page because buildGenericReport has summed them
        // before any page is composed.
        if (page == 1) {
            if (o.stateWages) c.placeText(4.8, 2.1, amountField(r.totalTaxable), Align::Left);
            c.placeText(6.1, 2.1, amountField(r.totalWages), Align::Left);
            if (o.excessWages) c.placeText(7.1, 2.1, amountField(r.totalExcess), Align::Left);
        }
        if (o.weeksWorked) {
            c.placeText(4.6, 2.35, hours(o.state) ? QStringLiteral("HOURS") : QStringLiteral("WEEKS"), Align::Left);
            c.placeText(4.6, 2.35 + kLineStep, QStringLiteral("WORKED"), Align::Left);
        }
        if (o.separationDate) {
            c.placeText(4.5, 2.35, QStringLiteral("DATE"), Align::Left);
            c.placeText(4.3, 2.35 + kLineStep, QStringLiteral("SEPARATED"), Align::Left);
        }
    };
    auto footer = [&](int) {
        // Wages and excess stand at 9.85 + 2 * 0.175 = 10.2. The employee count and the taxable
        // total follow one line lower, at 10.375.
        c.moveTo(0, 11.0 - 1.15);
        c.lineAdvance();
        c.lineAdvance();
        if (o.excessWages) c.placeText(4.95, c.currentY(), amountField(pageExcess), Align::Left);
        c.placeText(6.55, c.currentY(), amountField(pageWages), Align::Left);
        c.lineAdvance();
        c.placeText(2.6, c.currentY(), countField(pageCount), Align::Left);
        if (o.stateWages) c.placeText(5.77, c.currentY(), amountField(pageTaxable), Align::Left);
        pageWages = pageTaxable = pageExcess = Money();
        pageCount = 0;
    };
    // With state wages a row may need an extra line for its taxable amount, so four lines are
    // looked ahead instead of three: 7000 units against 5250.
    const InchUnits lookahead = (o.stateWages ? 4 : 3) * kLineUnits;
    period::RowPager pager({27500, 2 * kLineUnits, 110000 - 5750, lookahead, 0}, heading, footer);
    for (const GenericRow& row : r.rows) {
        const double y = inches(pager.nextRow());
        c.placeText(0.8, y, ssnPrinted(row.ssn), Align::Left);
        c.placeText(2.2, y, row.name, Align::Left);
        if (o.separationDate && separationShown(row.separationDate)) c.placeText(4.4, y, row.separationDate, Align::Left);
        if (o.weeksWorked)
            c.placeText(4.7, y, hours(o.state) ? hoursField(row.weeksTenths) : weeksText(row.weeksTenths), Align::Left);
        if (o.excessWages) c.placeText(4.95, y, amountField(row.excessWages), Align::Left);
        double taxableY = y;
        if (o.stateWages) {
            // A wide wage amount would run into the taxable one: the taxable goes a line lower.
            if (row.totalWages > Money::fromCents(9999999)) {
                // The limit is 99,999.99: that amount keeps both figures on one line, while
                // 100,000.00 moves the taxable one down by 0.175.
                taxableY += kLineStep;
                // Tells the pager about the extra line, so that the next row starts lower by the
                // same amount and keeps its distance.
                pager.advance(kLineUnits);
            }
            c.placeText(5.77, taxableY, amountField(row.taxableWages), Align::Left);
        }
        c.placeText(6.55, y, amountField(row.totalWages), Align::Left);
        pageWages += row.totalWages;
        pageTaxable += row.taxableWages;
        pageExcess += row.excessWages;
        ++pageCount;
    }
    pager.finish();
    return c.endJob();
}

// StateSpecific has no layout here and gives nullopt, so the caller must test the result before
// printing.
std::optional<printing::Document> composeGenericReport(const GenericReport& r) {
    switch (r.style) {
    case ReportStyle::Form9413: return composeForm9413(r);
    case ReportStyle::Form9416: return composeForm9416(r);
    case ReportStyle::StateSpecific: break;
    }
    return std::nullopt;
}

// Holds the same rows and grand totals as the report, but not the printed texts: the SSN is digits
// only, a missing separation date stays "00/00/00", and weeks are not capped, so 140 tenths gives
// "14.0" where the forms print "13".
returns::JsonObject genericReportJson(const GenericReport& r) {
    returns::JsonObject o;
    o.amount(QStringLiteral("total_wages"), r.totalWages)
        .amount(QStringLiteral("taxable_wages"), r.totalTaxable)
        .amount(QStringLiteral("excess_wages"), r.totalExcess);
    std::vector<returns::JsonObject> rows;
    for (const GenericRow& row : r.rows) {
        returns::JsonObject j;
        j.count(QStringLiteral("eeno"), row.eeno)
            .text(QStringLiteral("ssn"), period::digitsOf(row.ssn))
            .text(QStringLiteral("name"), row.name)
            .amount(QStringLiteral("total_wages"), row.totalWages)
            .amount(QStringLiteral("taxable_wages"), row.taxableWages)
            .amount(QStringLiteral("excess_wages"), row.excessWages)
            .text(QStringLiteral("separation_date"), row.separationDate)
            .text(QStringLiteral("weeks_worked"), weeksShown(row.weeksTenths));
        rows.push_back(std::move(j));
    }
    o.array(QStringLiteral("employees"), std::move(rows));
    return o;
}

}  // namespace ovaft::state
