/*
 * Builds the list of federal form entries on the first call and returns that same list afterwards;
 * each entry comes from its form's own function, and the list keeps the order of the pushes below.
 */
#include "returns/federal/federalforms.h"

#include "returns/federal/annualentries.h"
#include "returns/federal/consolidated941.h"
#include "returns/federal/form941.h"
#include "returns/federal/scheduleb.h"

namespace ovaft::federal {

const std::vector<returns::FormEntry>& federalForms() {
    static const std::vector<returns::FormEntry> forms = [] {
        std::vector<returns::FormEntry> f;
        // One line per form.
        f.push_back(form941Entry());
        f.push_back(scheduleBEntry());
        f.push_back(consolidated941Entry());
        f.push_back(returns::form940Entry());
        f.push_back(returns::form943Entry());
        f.push_back(returns::form944Entry());
        return f;
    }();
    return forms;
}

}  // namespace ovaft::federal
