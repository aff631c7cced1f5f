/*
 * Turns a filled Form 944 into a printable document. valuesOf gives each value a text label,
 * form944Layout gives the same labels a page and position, and composeForm944 hands both to the
 * shared layout composer with the page images. A label spelled differently on the two sides would
 * not meet its value. The two layouts are built on first use and kept, and the form's layout takes
 * in the voucher's fields as page four.
 */
#include "returns/federal/form944pages.h"

#include "printing/formformats.h"
#include "returns/federal/annualpages.h"

namespace ovaft::returns {

namespace {

// Copies amounts as they stand and derives nothing, so derive944 must have run on the form
// beforehand.
LabelValues valuesOf(const Form944& f, const EmployerHeading& er) {
    LabelValues v;
    addHeadingValues(v, er);
    const auto a = [&](const char* label, Money m) { v[QString::fromLatin1(label)] = FieldValue::of(m); };
    a("1", f.line1); a("2", f.line2);
    v[QStringLiteral("3")] = FieldValue::ofCheck(f.line3);
    a("4a_1", f.line4a1); a("4a_2", f.line4a2); a("4a_i_1", f.line4ai1); a("4a_i_2", f.line4ai2);
    a("4a_ii_1", f.line4aii1); a("4a_ii_2", f.line4aii2); a("4b_1", f.line4b1); a("4b_2", f.line4b2);
    a("4c_1", f.line4c1); a("4c_2", f.line4c2); a("4d_1", f.line4d1); a("4d_2", f.line4d2); a("4e", f.line4e);
    a("5", f.line5); a("6", f.line6); a("7", f.line7); a("8a", f.line8a); a("8b", f.line8b); a("8c", f.line8c);
    a("8d", f.line8d); a("8e", f.line8e); a("8f", f.line8f); a("8g", f.line8g); a("9", f.line9);
    a("10a", f.line10a); a("10d", f.line10d); a("10e", f.line10e); a("10f", f.line10f); a("10g", f.line10g);
    a("10h", f.line10h); a("10i", f.line10i); a("10j", f.line10j); a("11", f.line11); a("12", f.line12);
    v[QStringLiteral("apply")] = FieldValue::ofCheck(f.applyToNext);
    v[QStringLiteral("refund")] = FieldValue::ofCheck(f.refund);
    v[QStringLiteral("13_under_2500")] = FieldValue::ofCheck(f.line13a);
    v[QStringLiteral("13_monthly_summary")] = FieldValue::ofCheck(f.line13b);
    // The months stay in the form when 13b is not ticked, but zero amounts are handed to the page
    // instead, because the summary applies only from 2,500.00 of tax upward.
    for (int m = 0; m < 12; ++m)
        v[QStringLiteral("13") + QChar(u'a' + m)] = FieldValue::of(f.line13b ? f.months[static_cast<size_t>(m)] : Money());
    v[QStringLiteral("13m")] = FieldValue::of(f.line13b ? f.line13m : Money());
    v[QStringLiteral("14")] = FieldValue::ofCheck(f.businessClosed);
    // The date is printed only with the closing box ticked; a date left over from an earlier tick
    // stays in the form but off the page.
    v[QStringLiteral("14_date")] = FieldValue::of(
        f.businessClosed && f.finalWageDate.isValid() ? f.finalWageDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    addPartyValues(v, f.parties);
    v[QStringLiteral("voucher_amount")] = FieldValue::of(f.voucherAmount);
    return v;
}

}  // namespace

// Fields measured from the horizontal origin of 2.0 inches, as on Form 941;
// the positions are provisional until checked on the official pages.
const FormLayout& form944Layout() {
    // Built once, at the first call, and shared afterwards, so callers get a reference that stays
    // valid until the program ends.
    static const FormLayout layout = [] {
        using K = FieldFormat;
        constexpr double origin = 2.0;
        FormLayout l;
        l.amounts = printing::kForm941Amounts;
        l.digitOffsets = printing::kForm941EinOffsets;
        l.fields = headingFields();
        // Relies on headingFields() putting the EIN first; a change of order there would move
        // another field.
        l.fields[0].x = origin;  // the EIN boxes as on Form 941
        const auto add = [&](const char* label, int page, double x, double y, K k = K::Amount) {
            l.fields.push_back({QString::fromLatin1(label), page, x, y, k});
        };
        add("1", 1, origin + 4.65, 3.90);
        add("2", 1, origin + 4.65, 4.24);
        add("3", 1, origin + 4.24, 4.57, K::Check);
        // The three arrays are read side by side by index, so a line added to one needs an entry
        // in the others and a higher loop limit.
        const char* const col1[] = {"4a_1", "4a_i_1", "4a_ii_1", "4b_1", "4c_1", "4d_1"};
        const char* const col2[] = {"4a_2", "4a_i_2", "4a_ii_2", "4b_2", "4c_2", "4d_2"};
        const double rows[] = {5.00, 5.25, 5.49, 5.77, 6.02, 6.35};
        for (int i = 0; i < 6; ++i) {
            add(col1[i], 1, origin + 0.96, rows[i]);
            add(col2[i], 1, origin + 2.86, rows[i]);
        }
        const char* const right[] = {"4e", "5", "6", "7", "8a", "8b", "8c", "8d", "8e", "8f", "8g", "9"};
        for (int i = 0; i < 12; ++i) add(right[i], 1, origin + 4.65, 6.68 + 0.275 * i);
        const char* const page2[] = {"10a", "10d", "10e", "10f", "10g", "10h", "10i", "10j", "11", "12"};
        for (int i = 0; i < 10; ++i) add(page2[i], 2, origin + 4.65, 1.20 + 0.275 * i);
        add("apply", 2, origin + 3.55, 4.00, K::Check);
        add("refund", 2, origin + 4.85, 4.00, K::Check);
        add("13_under_2500", 2, 0.79, 4.75, K::Check);
        add("13_monthly_summary", 2, 0.79, 5.25, K::Check);
        for (int m = 0; m < 12; ++m) {
            const QString label = QStringLiteral("13") + QChar(u'a' + m);
            // January to June go down the left column and July to December down the right. Month
            // index 7, label 13h, lands in the right column at 5.65 + 0.275 = 5.925.
            l.fields.push_back({label, 2, m < 6 ? origin + 0.2 : origin + 3.4, 5.65 + 0.275 * (m % 6), K::Amount});
        }
        add("13m", 2, origin + 3.4, 7.40);
        add("14", 3, 0.79, 0.95, K::Check);
        add("14_date", 3, origin + 4.6, 0.95, K::Text);
        for (const LayoutField& p : partyFields(3, 1.6)) l.fields.push_back(p);
        // The voucher, when it is printed, is the fourth page of the job.
        for (const LayoutField& v : voucher944Layout().fields) l.fields.push_back(v);
        return l;
    }();
    return layout;
}

// The page number is fixed at 4, so these fields fit only a job with three pages ahead of the
// voucher.
const FormLayout& voucher944Layout() {
    static const FormLayout layout = [] {
        using K = FieldFormat;
        FormLayout l;
        l.amounts = printing::kForm941Amounts;
        l.digitOffsets = printing::kForm941EinOffsets;
        // Of these labels valuesOf sets only voucher_amount itself; the others depend on
        // addHeadingValues.
        l.fields = {{QStringLiteral("ein"), 4, 0.36, 8.15, K::Digits},
                    {QStringLiteral("voucher_amount"), 4, 5.4, 8.15, K::Amount},
                    {QStringLiteral("name"), 4, 3.0, 8.65, K::Text},
                    {QStringLiteral("street"), 4, 3.0, 9.0, K::Text},
                    {QStringLiteral("city"), 4, 3.0, 9.35, K::Text},
                    {QStringLiteral("state"), 4, 5.6, 9.35, K::Text},
                    {QStringLiteral("zip"), 4, 6.1, 9.35, K::Text}};
        return l;
    }();
    return layout;
}

// The form's own pages are always included, and the voucher image joins them when its box is
// ticked. The layout keeps its page-four fields either way.
printing::Document composeForm944(const Form944& f, const EmployerHeading& er, const QString& formsFolder) {
    QStringList images{QStringLiteral("vf4p121.wmf"), QStringLiteral("vf4p221.wmf"), QStringLiteral("vf4p321.wmf")};
    if (f.printVoucher) images << QStringLiteral("vf4v21.wmf");
    // The closing 2.0 is the same horizontal origin that form944Layout adds to its positions; the
    // two must change together.
    return composeLayoutJob(QStringLiteral("Print Federal Form 944"), form944Layout(), images,
                            {QStringLiteral("vf113.tfl"), QStringLiteral("vf113.tfl"), QStringLiteral("vf113.tfl"),
                             QStringLiteral("vf1v13.tfl")},
                            valuesOf(f, er), formsFolder, 2.0);
}

}  // namespace ovaft::returns
