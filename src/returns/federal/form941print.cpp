// The printed Form 941: layout tables of both editions and the four pages.
#include "core/dates.h"
#include "printing/pagecomposer.h"
#include "returns/federal/form941.h"

namespace ovaft::federal {

using returns::FieldFormat;
using returns::FieldValue;
using returns::FormLayout;
using returns::LayoutField;
using F = Form941;

namespace {

constexpr double kAmountX = 6.65;   // the right-hand amount column
constexpr double kColumn1X = 2.96;  // line 5 column 1
constexpr double kColumn2X = 4.86;  // line 5 column 2

std::vector<LayoutField> layoutFields(Edition941 edition) {
    std::vector<LayoutField> f = {
        // page 1: heading
        {"ein", 1, 2.0, 1.14, FieldFormat::Digits},
        {"name", 1, 2.0, 1.41, FieldFormat::Text},
        {"trade_name", 1, 1.75, 1.8, FieldFormat::Text},
        {"street", 1, 1.21, 2.12, FieldFormat::Text},
        {"city", 1, 1.21, 2.495, FieldFormat::Text},
        {"state", 1, 3.9, 2.495, FieldFormat::Text},
        {"zip", 1, 4.6, 2.495, FieldFormat::Text},
        {"q1", 1, 5.93, 1.42, FieldFormat::Check},
        {"q2", 1, 5.93, 1.68, FieldFormat::Check},
        {"q3", 1, 5.93, 1.91, FieldFormat::Check},
        {"q4", 1, 5.93, 2.15, FieldFormat::Check},
        // page 1: lines 1 to 5d
        {"1", 1, 6.9, 3.90, FieldFormat::Text},
        {"2", 1, kAmountX, 4.24, FieldFormat::Amount},
        {"3", 1, kAmountX, 4.57, FieldFormat::Amount},
        {"4", 1, edition == Edition941::Y2022 ? 6.23 : 6.24, 4.9, FieldFormat::Check},
    };
    // rows and rowY run in parallel, and the loop bound of 6 must follow their length. The suffix
    // names the column: "5ai" becomes "5ai_1" at x 2.96 and "5ai_2" at x 4.86, both at y 5.58.
    const char* rows[] = {"5a", "5ai", "5aii", "5b", "5c", "5d"};
    const double rowY[] = {5.33, 5.58, 5.82, 6.10, 6.35, 6.68};
    for (int i = 0; i < 6; ++i) {
        f.push_back({QString::fromLatin1(rows[i]) + "_1", 1, kColumn1X, rowY[i], FieldFormat::Amount});
        f.push_back({QString::fromLatin1(rows[i]) + "_2", 1, kColumn2X, rowY[i], FieldFormat::Amount});
    }
    // page 1: lines 5e to 15, one row each below 5d
    const char* lines[] = {"5e",  "5f",  "6",   "7",   "8",   "9",   "10",  "11a", "11b", "11c",
                           "11d", "11e", "11f", "11g", "12",  "13a", "13b", "13c", "13d", "13e",
                           "13f", "13g", "13h", "13i", "14",  "15"};
    // The order of lines sets the position, since y grows by 0.125 per entry: 5e is at 7.0, 5f at
    // 7.125, and 15, the twenty-sixth, at 10.125. Inserting a label in the middle pushes down the
    // ones after it.
    double y = 7.0;
    for (const char* l : lines) {
        // 11f is a count handed over as text, not an amount, so it needs the text format while
        // still sitting in the amount column.
        f.push_back({QString::fromLatin1(l), 1, kAmountX, y,
                     QLatin1String(l) == QLatin1String("11f") ? FieldFormat::RightText : FieldFormat::Amount});
        y += 0.125;
    }
    f.push_back({"15_apply", 1, 4.35, y - 0.125, FieldFormat::Check});
    f.push_back({"15_refund", 1, 5.45, y - 0.125, FieldFormat::Check});
    // page 2: line 16, the months, lines 17 to 28
    f.insert(f.end(), {
                          {"16_state", 2, 1.5, 1.2, FieldFormat::Text},
                          {"16a", 2, 1.0, 1.6, FieldFormat::Check},
                          {"16b", 2, 1.0, 2.3, FieldFormat::Check},
                          {"16_month1", 2, kColumn2X, 2.6, FieldFormat::Amount},
                          {"16_month2", 2, kColumn2X, 2.85, FieldFormat::Amount},
                          {"16_month3", 2, kColumn2X, 3.1, FieldFormat::Amount},
                          {"16_total", 2, kColumn2X, 3.4, FieldFormat::Amount},
                          {"16c", 2, 1.0, 3.75, FieldFormat::Check},
                          {"17", 2, 6.9, 4.5, FieldFormat::Check},
                          {"17_date", 2, 3.2, 4.75, FieldFormat::Text},
                          {"18", 2, 6.9, 5.05, FieldFormat::Check},
                      });
    y = 5.5;
    for (int line = 19; line <= 28; ++line) {
        f.push_back({QString::number(line), 2, kAmountX, y, FieldFormat::Amount});
        y += 0.3;
    }
    // page 3: Part 4, Part 5, paid preparer
    f.insert(f.end(), {
                          {"part4", 3, 0.55, 1.5, FieldFormat::Check},
                          {"part4_name", 3, 2.2, 1.85, FieldFormat::Text},
                          {"part4_phone", 3, 5.95, 1.85, FieldFormat::Text},
                          {"part4_pin", 3, 5.95, 2.15, FieldFormat::Text},
                          {"part5_name", 3, 5.5, 3.4, FieldFormat::Text},
                          {"part5_title", 3, 5.5, 3.75, FieldFormat::Text},
                          {"part5_date", 3, 1.2, 4.05, FieldFormat::Text},
                          {"part5_phone", 3, 5.5, 4.05, FieldFormat::Text},
                          {"preparer_self_employed", 3, 6.9, 4.9, FieldFormat::Check},
                          {"preparer_name", 3, 1.8, 5.2, FieldFormat::Text},
                          {"preparer_ssn", 3, 6.2, 5.2, FieldFormat::Text},
                          {"preparer_firm", 3, 1.8, 5.55, FieldFormat::Text},
                          {"preparer_ein", 3, 6.2, 5.55, FieldFormat::Text},
                          {"preparer_street", 3, 1.8, 5.9, FieldFormat::Text},
                          {"preparer_phone", 3, 6.2, 5.9, FieldFormat::Text},
                          {"preparer_city", 3, 1.8, 6.25, FieldFormat::Text},
                          {"preparer_state", 3, 4.9, 6.25, FieldFormat::Text},
                          {"preparer_zip", 3, 6.2, 6.25, FieldFormat::Text},
                          {"preparer_date", 3, 4.9, 5.2, FieldFormat::Text},
                      });
    // page 4: the payment voucher
    LayoutField xxx{"v_q1", 4, 0.6, 9.0, FieldFormat::Check};
    // The voucher's quarter boxes carry this mark. The label and position given to xxx above are
    // placeholders that the loop replaces in each copy; only page, format and mark are kept.
    xxx.mark = QStringLiteral("XXX");
    f.push_back({"v_ein", 4, 0.6, 8.55, FieldFormat::Text});
    f.push_back({"v_amount", 4, 5.4, 8.55, FieldFormat::Amount});
    // The quarters sit two by two: 1 above 2 in the left column, 3 above 4 in the right one.
    for (const auto& [label, x, y2] : {std::tuple{"v_q1", 0.6, 9.0}, std::tuple{"v_q2", 0.6, 9.35},
                                       std::tuple{"v_q3", 1.75, 9.0}, std::tuple{"v_q4", 1.75, 9.35}}) {
        LayoutField q = xxx;
        q.label = QString::fromLatin1(label);
        q.x = x;
        q.y = y2;
        f.push_back(q);
    }
    f.push_back({"v_name", 4, 3.6, 8.95, FieldFormat::Text});
    f.push_back({"v_street", 4, 3.6, 9.25, FieldFormat::Text});
    f.push_back({"v_city", 4, 3.6, 9.55, FieldFormat::Text});

    // Nothing goes into a box the edition reserves; the 2022 edition has no 13i either.
    std::erase_if(f, [edition](const LayoutField& field) {
        return isReserved(edition, field.label) ||
               (edition == Edition941::Y2022 && field.label == QLatin1String("13i"));
    });
    return f;
}

// Joins the edition's fields with the amount style and the digit spacing that both editions share.
FormLayout makeLayout(Edition941 edition) {
    FormLayout l;
    l.fields = layoutFields(edition);
    l.amounts = printing::kForm941Amounts;
    l.digitOffsets = printing::kForm941EinOffsets;
    return l;
}

// Keeps just the digits, whatever punctuation was typed. Seven or fewer are returned bare, as
// there is no area code to split off; a longer number is split after the third digit, so "(555)
// 123-4567" goes to phoneText as "555" and "1234567".
QString phoneOf(const QString& digitsText) {
    QString digits;
    for (const QChar c : digitsText)
        if (c.isDigit()) digits += c;
    if (digits.size() <= 7) return digits;
    return printing::phoneText(digits.left(3), digits.mid(3));
}

// An invalid date, such as one not filled in, gives an empty text.
QString dateText(const QDate& d) { return d.isValid() ? formatLongDate(d) : QString(); }

}  // namespace

// Both tables are built on the first call, whichever edition is asked for, and live until the
// program ends, so callers may keep the reference.
const FormLayout& form941Layout(Edition941 edition) {
    static const FormLayout y2021 = makeLayout(Edition941::Y2021);
    static const FormLayout y2022 = makeLayout(Edition941::Y2022);
    return edition == Edition941::Y2022 ? y2022 : y2021;
}

// Composes the four pages as one print job. The period picks the edition, which in turn picks
// layout and images; each page is then composed from the layout and the values function, which
// turns a label into what prints there.
printing::Document composeForm941(const Form941& f, const Form941Context& ctx, bool consolidated) {
    const Edition941 edition = editionOf(ctx.period);
    const bool y22 = edition == Edition941::Y2022;
    const returns::EmployerHeading& er = ctx.employer;
    const int q = ctx.period.quarter;

    // The order of the tests matters. Labels that need special treatment are answered first, and
    // the remaining ones fall through to the form941Field table, which reads the member straight
    // from the form.
    auto values = [&](const QString& label) -> FieldValue {
        // The two places differ: the heading takes the number as it is held, while the voucher's
        // goes through headingIdNumber together with idt.
        if (label == QLatin1String("ein") || label == QLatin1String("v_ein"))
            return FieldValue::of(label == QLatin1String("ein") ? er.tid : returns::headingIdNumber(er.tid, er.idt));
        if (label == QLatin1String("name") || label == QLatin1String("v_name")) return FieldValue::of(er.name);
        if (label == QLatin1String("trade_name")) return FieldValue::of(er.tradeName);
        if (label == QLatin1String("street") || label == QLatin1String("v_street"))
            return FieldValue::of(er.suite.isEmpty() ? er.street : er.street + QStringLiteral("  ") + er.suite);
        if (label == QLatin1String("city")) return FieldValue::of(er.city);
        if (label == QLatin1String("state")) return FieldValue::of(er.state);
        if (label == QLatin1String("zip")) return FieldValue::of(er.zip);
        if (label == QLatin1String("v_city"))
            return FieldValue::of(er.city + QStringLiteral(", ") + er.state + u' ' + er.zip);
        // The digit after the q is compared with the period's quarter, so in quarter 3 only "q3"
        // is ticked. The length test keeps this to the two-character labels.
        if (label.size() == 2 && label.startsWith(u'q')) return FieldValue::ofCheck(label.mid(1).toInt() == q);
        // Same test for the voucher, where the digit follows three characters: "v_q3" gives 3.
        if (label.startsWith(QLatin1String("v_q"))) return FieldValue::ofCheck(label.mid(3).toInt() == q);
        // Without a voucher a zero amount is passed on, even if voucherAmount still holds a
        // figure.
        if (label == QLatin1String("v_amount")) return FieldValue::of(f.voucher ? f.voucherAmount : Money());
        // A count of zero becomes an empty text rather than a printed 0.
        if (label == QLatin1String("1")) return FieldValue::of(f.line1 ? QString::number(f.line1) : QString());
        // The count is held in a Money, so 3 is stored as 300 cents and dividing by 100 gives back
        // "3". Zero leaves the field empty.
        if (label == QLatin1String("11f"))
            return FieldValue::of(f.line11f.isZero() ? QString() : QString::number(f.line11f.cents() / 100));
        // Part 4, Part 5 and the paid preparer print only when their box is ticked.
        const bool part4 = label.startsWith(QLatin1String("part4"));
        const bool part5 = label.startsWith(QLatin1String("part5"));
        const bool prep = label.startsWith(QLatin1String("preparer"));
        // A label outside the three groups passes all three tests, so shown is true for it.
        const bool shown = (!part4 || f.designee) && (!part5 || f.signature) && (!prep || f.preparer);
        // Phones are caught before the general lookup, which would hand over the text as typed.
        // The lookup result is used without a test here: a label ending in "_phone" must be in the
        // form941Field table and point to a QString member.
        if (label.endsWith(QLatin1String("_phone"))) {
            const Form941Field* field = form941Field(label);
            return FieldValue::of(shown ? phoneOf(f.*std::get<QString F::*>(field->member)) : QString());
        }
        const Form941Field* field = form941Field(label);
        // A label the table doesn't know yields an empty value instead of stopping the print.
        if (!field) return {};
        FieldValue v;
        // The type of the member decides how it is turned into a value. Amounts ignore shown,
        // which is enough because the layout has no amount field in the three optional groups. A
        // member type without a branch here leaves v empty, so a new type in the table needs its
        // own branch.
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                if constexpr (std::is_same_v<V, Money>) v = FieldValue::of(f.*member);
                else if constexpr (std::is_same_v<V, bool>) v = FieldValue::ofCheck(shown && f.*member);
                else if constexpr (std::is_same_v<V, QString>) v = FieldValue::of(shown ? f.*member : QString());
                else if constexpr (std::is_same_v<V, QDate>) v = FieldValue::of(shown ? dateText(f.*member) : QString());
            },
            field->member);
        return v;
    };

    const FormLayout& layout = form941Layout(edition);
    // Each set holds pages 1 to 3, indexed by page - 1; the voucher on page 4 has its own image.
    // The 2022 edition has a single set.
    const char* images21[] = {"vf1p1216.wmf", "vf1p2216.wmf", "vf1p3216.wmf"};
    const char* images21c[] = {"vf1p121C.wmf", "vf1p221C.wmf", "vf1p321C.wmf"};
    const char* images22[] = {"vf1p122C.wmf", "vf1p222C.wmf", "vf1p322C.wmf"};
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print Federal Form 941"));
    c.setLeftOrigin(2.0);
    for (int page = 1; page <= 4; ++page) {
        c.beginPage();
        if (page < 4) {
            // The edition is tested before consolidated, so consolidated changes the image for
            // 2021 only: its page 2 is then vf1p221C.wmf instead of vf1p2216.wmf.
            const char* image = y22 ? images22[page - 1] : consolidated ? images21c[page - 1] : images21[page - 1];
            c.setBackground(QString::fromLatin1(image),
                            consolidated && !y22 ? QStringLiteral("vf113.tfl") : QStringLiteral("vf114.tfl"));
        } else {
            // On the voucher consolidated picks the second file in both editions, unlike on pages
            // 1 to 3, where 2022 ignores it.
            c.setBackground(y22 ? QStringLiteral("vf1v22.wmf") : QStringLiteral("vf1v21.wmf"),
                            consolidated ? QStringLiteral("vf1v12.tfl") : QStringLiteral("vf1v14.tfl"));
        }
        returns::composeLayoutPage(c, layout, page, values);
    }
    return c.endJob();
}

// ---------------------------------------------------------------- command line

returns::FormEntry form941Entry() {
    returns::FormEntry e;
    e.name = QStringLiteral("941");
    e.period = returns::PeriodKind::QuarterEnd;
    // Opens the form for the quarter asked for and fills the result with JSON and, on request, the
    // pages. openForm941 receives r.save, so whether a new copy is kept is the caller's choice.
    e.build = [](data::Database& db, const returns::FormRequest& r) {
        returns::FormResult out;
        // requestQuarterEnd is given out as well, so when it yields no date the result is returned
        // just as that call left it.
        const auto end = returns::requestQuarterEnd(r, out);
        if (!end) return out;
        const Opened941 o = openForm941(db, r.employer, QString(), QString(), *end, r.save);
        // Several refusals may have been collected; the result has room for one text and takes the
        // last.
        if (!o.refusal.empty()) {
            out.refusal = o.refusal.back().text;
            return out;
        }
        out.json = form941Json(o.form);
        if (r.wantPages) out.document = composeForm941(o.form, o.context);
        return out;
    };
    // A batch run covers the employers whose TPYR is 'R', in RNO order; the second argument has no
    // effect on the choice.
    e.batchEmployers = [](data::Database& db, const QString&) {
        return returns::employerKeys(db, QStringLiteral("SELECT RNO FROM ER WHERE TPYR = 'R' ORDER BY RNO"));
    };
    return e;
}

}  // namespace ovaft::federal
