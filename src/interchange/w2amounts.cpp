/*
 * Turns an employee's row and pay records into W-2 box amounts. The settings are read once as
 * trimmed text, one pay record is chosen as the source, and its year-to-date columns fill the
 * boxes directly. Box 14 is shared by several entries that compete for three lines, so the order
 * of the placeBox14 calls decides which entry keeps its line and which one moves on.
 */
#include "interchange/w2amounts.h"

namespace ovaft::interchange {

namespace {

QString trimmed(const data::Row& row, const char* column) { return row.text(QLatin1String(column)).trimmed(); }
Money amount(const data::Row& row, const char* column) { return row.money(QLatin1String(column)); }

// Puts one box 14 entry on line `wanted` (1-based), or the next free line.
void placeBox14(W2Amounts& w, int wanted, Money value, const QString& description) {
    if (value.isZero()) return;
    // A negative amount still takes a line but carries no description, which is why the test for a
    // free line looks at the amount as well as the text.
    const QString shown = value > Money() ? description : QString();
    for (int step = 0; step < 3; ++step) {
        W2Line& line = w.box14[static_cast<size_t>((wanted - 1 + step) % 3)];
        if (line.amount.isZero() && line.description.isEmpty()) {
            line = {value, shown};
            return;
        }
    }
    // An entry without a description is listed by its amount, so that it still shows up.
    w.box14NotPlaced << (description.isEmpty() ? value.toString(2) : description);
}

// The box 14 line of a tax's W-2 code ("1".."maxLine"), or 0.
int lineOf(const QString& code, int maxLine) {
    // Blank or non-numeric text fails the conversion and gives 0, as does a number out of range:
    // "3" with maxLine 2. The caller then skips the entry, and it isn't listed in box14NotPlaced
    // either.
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && n >= 1 && n <= maxLine ? n : 0;
}

// Upper case serves the comparison only; the name is returned as stored, so "ers" in New York
// stays "ers".
QString otherTaxDescription(const W2EmployeeSettings& e) {
    if (e.taxingState.compare(QLatin1String("NY"), Qt::CaseInsensitive) != 0) return e.otherTaxName;
    const QString name = e.otherTaxName.toUpper();
    return name == QLatin1String("ERS") || name == QLatin1String("414H") ? e.otherTaxName : QStringLiteral("Other");
}

// A description the W-2 program reads as none.
QString withoutZero(const QString& description) {
    return description == QLatin1String("0") ? QString() : description;
}

}  // namespace

W2EmployeeSettings w2SettingsOf(const data::Row& employee) {
    W2EmployeeSettings s;
    s.taxingState = trimmed(employee, "TAXST");
    s.sdiWithheld = trimmed(employee, "SDI_WHFLG");
    s.suiWithheld = trimmed(employee, "SUI_WHFLG");
    s.sx1Withheld = trimmed(employee, "SX1_WHFLG");
    s.sdiCode = trimmed(employee, "W2_SDI_Code");
    s.suiCode = trimmed(employee, "W2_SUI_Code");
    s.sx1Code = trimmed(employee, "W2_SX1_Code");
    s.dcCode = trimmed(employee, "W2_DC_Code");
    s.otherTaxName = trimmed(employee, "EEOT_NAME");
    return s;
}

// The result points into `records` and is valid only while that vector is unchanged. Each earlier
// date overwrites the last, so the order matters: with a year end of December 31, records of
// November 30 and December 15 give December 15.
const data::Row* w2SourceRecord(const std::vector<data::Row>& records, const QDate& yearEnd, const QString& taxYear) {
    const data::Row* lastBefore = nullptr;
    for (const data::Row& r : records) {
        const QDate d = r.date(QStringLiteral("PDATE"));
        if (d == yearEnd) return &r;
        if (d.isValid() && d < yearEnd) lastBefore = &r;
    }
    // Only this fallback looks at QYR; a record dated on the year end is taken whatever its QYR
    // says.
    if (lastBefore && lastBefore->text(QStringLiteral("QYR")).trimmed() == taxYear.trimmed()) return lastBefore;
    return nullptr;
}

W2Amounts w2AmountsOf(const W2EmployeeSettings& e, const data::Row& p) {
    W2Amounts w;
    w.fedWages = amount(p, "YTD_FIT") + amount(p, "YTD_FX1");
    w.fitWithheld = amount(p, "YTD_FITWH");
    const Money ss = amount(p, "YTD_SS");
    // Set before ssWages, which subtracts it. With YTD_SS 1,000 and tips 1,200, box 7 gets 1,000
    // and box 3 gets 0 instead of -200.
    w.ssTips = std::min(amount(p, "YTD_TIPS"), ss);
    w.ssWages = ss - w.ssTips;
    w.ssTax = amount(p, "YTD_SSWH");
    w.medicareWages = amount(p, "YTD_MC");
    w.medicareTax = amount(p, "YTD_MCWH");
    w.advanceEic = amount(p, "YTD_EIC");
    w.stateWages = amount(p, "YTD_SIT");
    w.stateTax = amount(p, "YTD_SITWH");
    w.local1Wages = amount(p, "YTD_LO1");
    w.local1Tax = amount(p, "YTD_LO1WH");
    w.local2Wages = amount(p, "YTD_LO2");
    w.local2Tax = amount(p, "YTD_LO2WH");

    // Only a capital "Y" counts as withheld.
    const auto on = [](const QString& flag) { return flag == QLatin1String("Y"); };
    if (on(e.sdiWithheld)) {
        if (const int line = lineOf(e.sdiCode, 2)) placeBox14(w, line, amount(p, "YTD_SDIWH"), QStringLiteral("SDI WH"));
    }
    if (on(e.suiWithheld)) {
        if (const int line = lineOf(e.suiCode, 2)) placeBox14(w, line, amount(p, "YTD_SUIWH"), QStringLiteral("SUI WH"));
    }
    if (on(e.sx1Withheld)) {
        if (const int line = lineOf(e.sx1Code, 3))
            placeBox14(w, line, amount(p, "YTD_SX1WH"), withoutZero(otherTaxDescription(e)));
    }

    // Rounded before the test, so 0.004 becomes 0.00 and takes no line.
    const Money deferred = amount(p, "YTD_DC").roundedHalfUp(2);
    if (deferred > Money()) {
        static const char* const kBox12Codes = "DEFGHS";
        const QString code = e.dcCode.isEmpty() ? QStringLiteral("1") : e.dcCode;
        // A code of several characters or a non-digit becomes -1 and matches neither branch below.
        const int option = code.size() == 1 && code[0].isDigit() ? code[0].digitValue() : -1;
        if (option >= 1 && option <= 6) {
            // The option is 1-based and the string 0-based: "3" picks index 2, the letter F.
            w.box12[0] = {deferred, QString(QLatin1Char(kBox12Codes[option - 1]))};
        } else if (option == 7 || option == 8) {
            placeBox14(w, option - 6, deferred, QStringLiteral("Deferred Comp"));
        }
    }
    return w;
}

std::optional<W2Amounts> w2AmountsOf(const data::Row& employee, const std::vector<data::Row>& records,
                                     const QDate& yearEnd, const QString& taxYear) {
    const data::Row* source = w2SourceRecord(records, yearEnd, taxYear);
    if (!source) return std::nullopt;
    return w2AmountsOf(w2SettingsOf(employee), *source);
}

}  // namespace ovaft::interchange
