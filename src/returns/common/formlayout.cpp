/*
 * Finds layout fields by label and places one page of a table-driven form. For each field on the
 * page, the caller's value function supplies the value and the field's format picks the printing
 * helper. A value of the wrong kind ends in an exception, not in a gap on the paper.
 */
#include "returns/common/formlayout.h"

#include <stdexcept>

namespace ovaft::returns {

// The pointers aim into this layout's own vector, so they hold only while the layout lives and its
// fields are not changed.
std::vector<const LayoutField*> FormLayout::find(const QString& label) const {
    std::vector<const LayoutField*> out;
    for (const LayoutField& f : fields)
        if (f.label == label) out.push_back(&f);
    return out;
}

void composeLayoutPage(printing::PageComposer& composer, const FormLayout& layout, int page,
                       const FieldValues& values) {
    using printing::Align;
    for (const LayoutField& f : layout.fields) {
        if (f.page != page) continue;
        const FieldValue v = values(f.label);
        // In this switch, continue means the field is dealt with; break means the kind did not fit
        // and leads to the throw below.
        switch (f.format) {
        case FieldFormat::Amount:
            if (v.kind != FieldValue::Kind::Amount) break;
            composer.placeText(f.x, f.y, printing::boxAmount(v.amount, layout.amounts), Align::Left);
            continue;
        case FieldFormat::Text:
        case FieldFormat::RightText:
            if (v.kind != FieldValue::Kind::Text) break;
            if (!v.text.trimmed().isEmpty())
                composer.placeText(f.x, f.y, v.text, f.format == FieldFormat::Text ? Align::Left : Align::Right);
            continue;
        case FieldFormat::Check:
            if (v.kind != FieldValue::Kind::Check) break;
            printing::placeCheck(composer, f.x, f.y, v.checked, f.mark);
            continue;
        case FieldFormat::Digits:
            if (v.kind != FieldValue::Kind::Text) break;
            printing::placeDigits(composer, v.text, f.x, f.y, layout.digitOffsets);
            continue;
        }
        throw std::logic_error(("layout field without a value of its kind: " + f.label).toStdString());
    }
}

}  // namespace ovaft::returns
