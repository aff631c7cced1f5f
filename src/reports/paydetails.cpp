/*
 * Turns an employee's pay records into a table: first the column headings, then one row of text
 * cells for each record in the date range. Headings and cells are made by two separate loops over
 * the same tax list, with the same branches for the two column sets. A cell stands under its
 * heading only while both loops keep the same order, so a change to one needs the same change in
 * the other.
 */
#include "reports/paydetails.h"

#include "reports/reportpages.h"
#include "reports/withheldtax.h"

namespace ovaft::reports {

namespace {

using payroll::PayAmounts;

// Pointers to members let one entry read the same tax from the pay period, quarter and year
// figures of a record.
struct Tax {
    const char* name;
    Money PayAmounts::*wages;
    Money PayAmounts::*withheld;
};

// The order here is the order of the columns.
const std::vector<Tax>& taxes() {
    static const std::vector<Tax> t = {
        {"FIT", &PayAmounts::fit, &PayAmounts::fitwh},       {"SS", &PayAmounts::ss, &PayAmounts::sswh},
        {"MC", &PayAmounts::mc, &PayAmounts::mcwh},          {"SIT", &PayAmounts::sit, &PayAmounts::sitwh},
        {"SDI", &PayAmounts::sdi, &PayAmounts::sdiwh},       {"SUI", &PayAmounts::sui, &PayAmounts::suiwh},
        {"\"Other\"", &PayAmounts::sx1, &PayAmounts::sx1wh}, {"Local 1", &PayAmounts::lo1, &PayAmounts::lo1wh},
        {"Local 2", &PayAmounts::lo2, &PayAmounts::lo2wh}};
    return t;
}

}  // namespace

// With nine taxes the pay period set has 1 + 9 x 2 + 2 = 21 columns. The longer set has 1 + 9 x 4
// + 1 + 4 + 2 = 44, where the single 1 after the taxes is the year-to-date FIT column.
ReportTable payDetailsTable(const std::vector<ReportPayRecord>& records, const ReportRange& range,
                            PayDetailsColumns columns, bool oldestFirst) {
    using Kind = ReportColumn::Kind;
    ReportTable t;
    t.columns.push_back({QStringLiteral("Pay Date"), 8, Kind::Date});
    const bool toDate = columns == PayDetailsColumns::PeriodAndToDate;
    const auto amount = [&](const QString& head) { t.columns.push_back({head, 12, Kind::Amount}); };
    for (const Tax& x : taxes()) {
        const QString n = QString::fromLatin1(x.name);
        if (!toDate) {
            amount(n + QStringLiteral(" wages"));
            amount(n + QStringLiteral(" w/h"));
            continue;
        }
        amount(QStringLiteral("PP ") + n + QStringLiteral(" wages"));
        amount(QStringLiteral("QTD ") + n + QStringLiteral(" wages"));
        // FIT is the one tax with a year-to-date column. It is recognised by its member, not by
        // its name, and the row loop makes the same test.
        if (x.wages == &PayAmounts::fit) amount(QStringLiteral("YTD FIT wages"));
        amount(QStringLiteral("PP ") + n + QStringLiteral(" w/h"));
        amount(QStringLiteral("QTD ") + n + QStringLiteral(" w/h"));
    }
    if (toDate) {
        for (const char* h : {"PP Deferred Comp", "QTD Deferred Comp", "PP Tips", "QTD Tips"}) amount(QString::fromLatin1(h));
        t.columns.push_back({QStringLiteral("PP Hrs/Wks Worked"), 8, Kind::Count});
        t.columns.push_back({QStringLiteral("QTD Hrs/Wks Worked"), 8, Kind::Count});
    } else {
        amount(QStringLiteral("Deferred Comp"));
        amount(QStringLiteral("Tips"));
    }

    // Pointers avoid copying the records; they stay good because `records` is not changed here.
    // Both ends of the range count, and a record without a valid date is left out.
    std::vector<const ReportPayRecord*> shown;
    for (const ReportPayRecord& r : records)
        if (r.payDate.isValid() && r.payDate >= range.from && r.payDate <= range.to) shown.push_back(&r);
    // Nothing is sorted here: the order comes from `records`, which must be oldest first for
    // `oldestFirst` to hold.
    if (!oldestFirst) std::reverse(shown.begin(), shown.end());
    for (const ReportPayRecord* r : shown) {
        QStringList cells{printedDate(r->payDate)};
        for (const Tax& x : taxes()) {
            if (!toDate) {
                cells << amountText(r->pp.*(x.wages)) << amountText(r->pp.*(x.withheld));
                continue;
            }
            cells << amountText(r->pp.*(x.wages)) << amountText(r->qtd.*(x.wages));
            if (x.wages == &PayAmounts::fit) cells << amountText(r->ytd.fit);
            cells << amountText(r->pp.*(x.withheld)) << amountText(r->qtd.*(x.withheld));
        }
        if (toDate) {
            cells << amountText(r->pp.dc) << amountText(r->qtd.dc) << amountText(r->pp.tips) << amountText(r->qtd.tips)
                  << workedCellText(r->ppWeeks) << workedCellText(r->qtdWeeks);
        } else {
            cells << amountText(r->pp.dc) << amountText(r->pp.tips);
        }
        t.rows.push_back(cells);
    }
    return t;
}

}  // namespace ovaft::reports
