/*
 * Formats tax IDs: the text is reduced to its digits, then hyphens go in at the positions of an
 * EIN or an SSN, chosen by the IDT code.
 */
#include "returns/period/heading.h"

namespace ovaft::period {

QString digitsOf(const QString& text) {
    QString out;
    // isDigit() also accepts digits of other scripts, so the code limit keeps only 0 to 9.
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128) out += c;
    return out;
}

namespace {
// Inserts a hyphen after each of the given digit counts, as far as digits go.
QString grouped(const QString& text, std::initializer_list<int> groups) {
    const QString d = digitsOf(text);
    QString out;
    int at = 0;
    for (int g : groups) {
        if (at >= d.size()) break;
        if (!out.isEmpty()) out += u'-';
        out += d.mid(at, g);
        at += g;
    }
    // Surplus digits join the last group without a hyphen; too few simply end early, so "1234" as
    // an EIN gives "12-34".
    if (at < d.size()) out += d.mid(at);
    return out;
}
}  // namespace

QString einText(const QString& digits) { return grouped(digits, {2, 7}); }
QString ssnText(const QString& digits) { return grouped(digits, {3, 2, 4}); }

TaxIdShown taxIdShown(const QString& idt, const QString& tid) {
    if (idt.trimmed() == QLatin1String("1")) return {QStringLiteral("EIN"), einText(tid)};
    return {QStringLiteral("SSN"), ssnText(tid)};
}

}  // namespace ovaft::period
