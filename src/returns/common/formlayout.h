// Layout tables of the printed returns: each field of a form edition with
// its page, position and format, as data that the printed page and the tests
// share. A form fills the values by label; composeLayoutPage() places them.
#pragma once

#include "core/decimal.h"
#include "printing/formformats.h"
#include "printing/pagecomposer.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace ovaft::returns {

enum class FieldFormat {
    Amount,     // dollars-and-cents boxes (the layout's amount style)
    Text,       // the text at X, left-aligned
    RightText,  // the text ending at X
    Check,      // the field's mark ("X", "XXX") when the box is ticked
    Digits,     // one digit per box at X + the layout's digit offsets
};

struct LayoutField {
    QString label;   // the line label, as the JSON key ("5a_1", "ein", "name")
    int page = 1;    // 1-based page of the job
    double x = 0;    // inches from the page's left edge
    double y = 0;
    FieldFormat format = FieldFormat::Amount;
    QString mark = QStringLiteral("X");  // Check
};

struct FormLayout {
    std::vector<LayoutField> fields;
    printing::AmountBoxStyle amounts = printing::kForm941Amounts;
    std::span<const double> digitOffsets;  // Digits, added to the field's X

    // Every field of `label` (a label may print in several places).
    std::vector<const LayoutField*> find(const QString& label) const;
};

// A field's value as the form holds it.
struct FieldValue {
    enum class Kind { Missing, Amount, Text, Check } kind = Kind::Missing;
    Money amount;
    QString text;
    bool checked = false;
    static FieldValue of(Money m) { FieldValue v; v.kind = Kind::Amount; v.amount = m; return v; }
    static FieldValue of(const QString& t) { FieldValue v; v.kind = Kind::Text; v.text = t; return v; }
    static FieldValue ofCheck(bool on) { FieldValue v; v.kind = Kind::Check; v.checked = on; return v; }
};

using FieldValues = std::function<FieldValue(const QString& label)>;

// Places every field of `page` whose value is there, in table order. A field
// whose label has no value is a programming error (std::logic_error), so a
// layout never silently drops a line.
void composeLayoutPage(printing::PageComposer& composer, const FormLayout& layout, int page,
                       const FieldValues& values);

}  // namespace ovaft::returns
