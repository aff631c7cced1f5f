/*
 * Turns raw field values into shown texts and back, and provides an entry field that does both by
 * itself. maskText and unmaskText switch on the mask kind and share the helpers above them: the
 * digit kinds go through digitsOf, the number kinds through plainNumber. In MaskedEdit, setValue
 * writes through maskText, value reads through unmaskText, and leaving the field runs one after
 * the other to tidy what was typed.
 */
#include "ui/masks.h"

#include "core/dates.h"
#include "core/fixedtext.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ovaft::ui {

namespace {

QString digitsOf(const QString& text) {
    QString d;
    for (QChar c : text)
        if (c.isDigit()) d += c;
    return d;
}

// Fills the '#' places of `pattern` with the digits, blanks where they run out.
QString fillPattern(const QString& pattern, const QString& digits) {
    // No digits give an empty text, so an unfilled field stays blank instead of showing bare
    // punctuation. With "524983" the phone pattern gives "(524) 983-" and four blanks.
    if (digits.isEmpty()) return {};
    QString out;
    int next = 0;
    for (QChar c : pattern) {
        if (c == u'#') out += next < digits.size() ? digits.at(next++) : QChar(u' ');
        else out += c;
    }
    return out;
}

QString patternOf(MaskKind kind) {
    switch (kind) {
    case MaskKind::Phone: return QStringLiteral("(###) ###-####");
    case MaskKind::Ein: return QStringLiteral("##-#######");
    case MaskKind::Ssn: return QStringLiteral("###-##-####");
    default: return {};
    }
}

// Counted from the pattern itself, so the cut in maskText fits it: 10 for Phone, 9 for Ein and
// Ssn.
int digitsOfPattern(MaskKind kind) { return static_cast<int>(patternOf(kind).count(u'#')); }

QString plainNumber(const QString& shown) {
    QString t = shown.trimmed();
    t.remove(u',');
    t.remove(u'$');
    return t;
}

}  // namespace

QString moneyText(Money amount, int decimals) { return amount.toString(decimals); }
QString rateText(Rate rate, int decimals) { return rate.toString(decimals); }

std::optional<Money> moneyOfText(const QString& shown) { return Money::parse(plainNumber(shown)); }
std::optional<Rate> rateOfText(const QString& shown) { return Rate::parse(plainNumber(shown)); }

QString maskText(const DisplayMask& mask, const QString& raw) {
    switch (mask.kind) {
    case MaskKind::None: return mask.width > 0 ? cutText(raw, mask.width) : raw;
    case MaskKind::Digits: {
        const QString d = digitsOf(raw);
        return mask.width > 0 ? cutText(d, mask.width) : d;
    }
    case MaskKind::Phone:
    case MaskKind::Ein:
    case MaskKind::Ssn:
        return fillPattern(patternOf(mask.kind), cutText(digitsOf(raw), digitsOfPattern(mask.kind)));
    case MaskKind::Money: {
        // Blank is caught before parsing because moneyOfText reads it as 0, and an empty box would
        // then show an amount. Text that is no number comes back trimmed, so the typed input is
        // not lost.
        if (raw.trimmed().isEmpty()) return {};
        const auto m = moneyOfText(raw);
        return m ? moneyText(*m, mask.decimals) : raw.trimmed();
    }
    case MaskKind::Rate: {
        if (raw.trimmed().isEmpty()) return {};
        const auto r = rateOfText(raw);
        return r ? rateText(*r, mask.decimals) : raw.trimmed();
    }
    case MaskKind::ShortDate: {
        const QString t = raw.trimmed();
        if (t.isEmpty() || t == QLatin1String("00/00/00")) return t;
        const auto d = parseAnyDate(t);
        return d ? formatShortDate(*d) : t;
    }
    }
    return raw;
}

QString unmaskText(const DisplayMask& mask, const QString& shown) {
    switch (mask.kind) {
    case MaskKind::None: return shown;
    case MaskKind::Digits:
    case MaskKind::Phone:
    case MaskKind::Ein:
    case MaskKind::Ssn: return digitsOf(shown);
    case MaskKind::Money:
    case MaskKind::Rate: return plainNumber(shown);
    case MaskKind::ShortDate: return shown.trimmed();
    }
    return shown;
}

MaskedEdit::MaskedEdit(const DisplayMask& mask, QWidget* parent) : QLineEdit(parent), mask_(mask) {
    applyMask();
    // The mask's punctuation is put in when the user leaves the field.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // A typed "5249835797" becomes "(524) 983-5797" here. The text is set only when it
        // differs, so a field already in shape keeps its cursor and undo history.
        const QString shown = maskText(mask_, value());
        if (shown != text()) setText(shown);
    });
}

void MaskedEdit::setMask(const DisplayMask& mask) {
    // The value is read first because applyMask can shorten the text: going from Ssn to Ein,
    // "123-45-6789" would be cut to 10 characters and lose its last digit. It is shown again after
    // applyMask, when the new length limit holds.
    const QString v = value();
    mask_ = mask;
    applyMask();
    setValue(v);
}

QString MaskedEdit::value() const { return unmaskText(mask_, text()); }

void MaskedEdit::setValue(const QString& raw) { setText(maskText(mask_, raw)); }

void MaskedEdit::applyMask() {
    QString allowed;
    switch (mask_.kind) {
    case MaskKind::None: break;
    case MaskKind::Digits: allowed = QStringLiteral("[0-9]*"); break;
    case MaskKind::Phone: allowed = QStringLiteral("[0-9() -]*"); break;
    case MaskKind::Ein:
    case MaskKind::Ssn: allowed = QStringLiteral("[0-9 -]*"); break;
    case MaskKind::Money:
    case MaskKind::Rate: allowed = QStringLiteral(" *[-+]?[$]?[0-9,]*([.][0-9]*)? *"); break;
    case MaskKind::ShortDate: allowed = QStringLiteral("[0-9/.-]*"); break;
    }
    // Unfinished input matches these patterns too, such as three digits of a phone number, so the
    // validator does not hold back editingFinished. A null validator lifts the limit for free
    // text.
    setValidator(allowed.isEmpty()
                     ? nullptr
                     : new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^") + allowed + u'$'), this));
    if (mask_.kind == MaskKind::ShortDate) setMaxLength(10);  // mm/dd/yyyy is read too
    else if (mask_.width > 0) setMaxLength(mask_.width);
    else setMaxLength(32767);
    setAlignment(mask_.kind == MaskKind::Money || mask_.kind == MaskKind::Rate ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace ovaft::ui
