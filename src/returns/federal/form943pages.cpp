/*
 * Prints Form 943 and its payment voucher as two separate jobs. valuesOf turns the form and the
 * employer heading into a map from label to value, and a layout says where a label goes;
 * composeLayoutJob gets both, together with the page images. The label is the only link between
 * the two, so its spelling must agree on both sides. Both jobs use the same map with different
 * layouts.
 */
#include "returns/federal/form943pages.h"

#include "returns/federal/annualpages.h"

namespace ovaft::returns {

namespace {

// One offset for each of the nine digits. The step is 0.35 except after the second digit, where
// 0.55 leaves room for the hyphen of an EIN.
constexpr std::array<double, 9> kEinOffsets{0, 0.35, 0.9, 1.25, 1.6, 1.95, 2.3, 2.65, 3.0};

// Values are gathered for the form and the voucher alike, without regard to which layout will use
// them.
LabelValues valuesOf(const Form943& f, const EmployerHeading& er) {
    LabelValues v;
    addHeadingValues(v, er);
    const auto a = [&](const char* label, Money m) { v[QString::fromLatin1(label)] = FieldValue::of(m); };
    // No employees gives an empty text instead of a 0.
    v[QStringLiteral("1")] = FieldValue::of(f.line1 ? QString::number(f.line1) : QString());
    a("2", f.line2); a("3", f.line3); a("2a", f.line2a); a("3a", f.line3a); a("2b", f.line2b); a("3b", f.line3b);
    a("4", f.line4); a("5", f.line5); a("6", f.line6); a("7", f.line7); a("8", f.line8); a("9", f.line9);
    a("10", f.line10); a("11", f.line11); a("12a", f.line12a); a("12b", f.line12b); a("12c", f.line12c);
    a("12d", f.line12d); a("12e", f.line12e); a("12g", f.line12g); a("13", f.line13); a("14a", f.line14a);
    a("14b", f.line14b); a("14c", f.line14c); a("14d", f.line14d); a("14e", f.line14e); a("14f", f.line14f);
    a("14g", f.line14g); a("14h", f.line14h); a("14i", f.line14i); a("14j", f.line14j); a("15", f.line15);
    a("16", f.line16);
    v[QStringLiteral("12f")] = FieldValue::of(f.line12f);
    v[QStringLiteral("final_return")] = FieldValue::ofCheck(f.finalReturn);
    v[QStringLiteral("applied")] = FieldValue::ofCheck(f.applied);
    v[QStringLiteral("refunded")] = FieldValue::ofCheck(f.refunded);
    v[QStringLiteral("semiweekly")] = FieldValue::ofCheck(f.semiweekly);
    v[QStringLiteral("monthly")] = FieldValue::ofCheck(f.monthly);
    // The month amounts belong to the monthly box: without it zero amounts are passed on, although
    // the form still holds the real ones.
    for (int m = 0; m < 12; ++m)
        v[QStringLiteral("17") + QChar(u'a' + m)] = FieldValue::of(f.monthly ? f.months[static_cast<size_t>(m)] : Money());
    v[QStringLiteral("17m")] = FieldValue::of(f.monthly ? f.monthsTotal : Money());
    addPartyValues(v, f.parties);
    // The address is a member of the form, not of the parties, so addPartyValues can't reach it
    // and the preparer's box has to be tested here.
    v[QStringLiteral("preparer_address")] = FieldValue::of(f.parties.preparer.on ? f.preparerAddress : QString());
    // Passed on whatever printVoucher says; whether to print a voucher is up to the caller of
    // composeVoucher943.
    v[QStringLiteral("voucher_amount")] = FieldValue::of(f.voucherAmount);
    return v;
}

}  // namespace

// Positions of the 2021 pages not given elsewhere are provisional: to be
// checked against the official page images when they are supplied.
const FormLayout& form943Layout() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const FormLayout layout = [] {
        using K = FieldFormat;
        FormLayout l;
        l.amounts = printing::kForm941Amounts;
        l.digitOffsets = kEinOffsets;
        l.fields = headingFields();
        // Amount is the default format, so only boxes and texts name theirs.
        const auto add = [&](const char* label, int page, double x, double y, K k = K::Amount) {
            l.fields.push_back({QString::fromLatin1(label), page, x, y, k});
        };
        add("final_return", 1, 7.3, 2.95, K::Check);
        add("1", 1, 6.9, 3.35, K::Text);
        // The wage column. Its heights equal the first five of the right column, so that a tax
        // prints beside its wages: 2 beside 3, 2a beside 3a, 4 beside 5, 6 beside 7.
        const char* const wages[] = {"2", "2a", "2b", "4", "6"};
        const double wageY[] = {3.68, 3.95, 4.22, 4.52, 4.85};
        for (int i = 0; i < 5; ++i) add(wages[i], 1, 3.7, wageY[i]);
        const char* const right[] = {"3", "3a", "3b", "5", "7", "8", "9", "10", "11", "12a", "12b", "12c", "12d",
                                     "12e"};
        const double rightY[] = {3.68, 3.95, 4.22, 4.52, 4.85, 5.18, 5.48, 5.78, 6.08, 6.40, 6.70, 7.00, 7.30, 7.60};
        // right and rightY are matched by index; a line added to one needs its height in the other
        // and a higher bound here.
        for (int i = 0; i < 14; ++i) add(right[i], 1, 6.45, rightY[i]);
        add("12f", 1, 6.45, 7.90, K::Text);
        add("12g", 1, 6.45, 8.20);
        add("13", 1, 6.45, 8.50);
        add("14a", 1, 6.45, 8.85);
        add("14b", 1, 6.45, 9.15);
        const char* const page2[] = {"14c", "14d", "14e", "14f", "14g", "14h", "14i", "14j", "15", "16"};
        // Rows are 0.30 apart, from 14c at 1.30 to 16 at 4.00.
        for (int i = 0; i < 10; ++i) add(page2[i], 2, 6.45, 1.30 + 0.30 * i);
        add("applied", 2, 5.55, 4.35, K::Check);
        add("refunded", 2, 6.85, 4.35, K::Check);
        add("semiweekly", 2, 0.79, 5.45, K::Check);
        add("monthly", 2, 0.79, 4.95, K::Check);
        for (int m = 0; m < 12; ++m) {
            const QString label = QStringLiteral("17") + QChar(u'a' + m);
            // Two columns of six months, January to June on the left and July to December on the
            // right. August, m = 7, is "17h" at x 5.1 and y 6.35.
            l.fields.push_back({label, 2, m < 6 ? 1.9 : 5.1, 6.05 + 0.30 * (m % 6), K::Amount});
        }
        add("17m", 2, 5.1, 7.95);
        for (const LayoutField& p : partyFields(3, 1.2)) l.fields.push_back(p);
        return l;
    }();
    return layout;
}

const FormLayout& voucher943Layout() {
    static const FormLayout layout = [] {
        using K = FieldFormat;
        FormLayout l;
        l.amounts = printing::kForm941Amounts;
        l.digitOffsets = kEinOffsets;
        // The fields are on page 1 because the voucher is a job of its own. The labels are the
        // ones valuesOf already fills, so no separate values are needed.
        l.fields = {{QStringLiteral("ein"), 1, 0.6, 8.15, K::Digits},
                    {QStringLiteral("voucher_amount"), 1, 5.4, 8.15, K::Amount},
                    {QStringLiteral("name"), 1, 3.0, 8.65, K::Text},
                    {QStringLiteral("street"), 1, 3.0, 9.0, K::Text},
                    {QStringLiteral("city"), 1, 3.0, 9.35, K::Text},
                    {QStringLiteral("state"), 1, 5.6, 9.35, K::Text},
                    {QStringLiteral("zip"), 1, 6.1, 9.35, K::Text}};
        return l;
    }();
    return layout;
}

// One image per page, in page order, so their number must fit the pages used in form943Layout.
printing::Document composeForm943(const Form943& f, const EmployerHeading& er, const QString& formsFolder) {
    return composeLayoutJob(QStringLiteral("Print Federal Form 943"), form943Layout(),
                            {QStringLiteral("vf3p121.wmf"), QStringLiteral("vf3p221.wmf"), QStringLiteral("vf3p321.wmf")},
                            {QStringLiteral("vf313.tfl")}, valuesOf(f, er), formsFolder);
}

printing::Document composeVoucher943(const Form943& f, const EmployerHeading& er, const QString& formsFolder) {
    return composeLayoutJob(QStringLiteral("Print Federal Form 943"), voucher943Layout(), {QStringLiteral("vf3v21.wmf")},
                            {QStringLiteral("vf313.tfl")}, valuesOf(f, er), formsFolder);
}

}  // namespace ovaft::returns
