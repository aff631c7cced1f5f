/*
 * Folds key text byte by byte, without locale or decoding.
 */
#include "data/casefree.h"

namespace ovaft::data {

void appendCaseFree(std::string& key, std::string_view utf8) {
    key.reserve(key.size() + utf8.size());
    // Bytes of multibyte UTF-8 characters never fall within A to Z.
    for (const char ch : utf8) key += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace ovaft::data
