#include "returns/federal/federalforms.h"

namespace ovaft::federal {

const std::vector<returns::FormEntry>& federalForms() {
    static const std::vector<returns::FormEntry> forms = [] {
        std::vector<returns::FormEntry> f;
        // One line per form: f.push_back(form941Entry()); ...
        return f;
    }();
    return forms;
}

}  // namespace ovaft::federal
