// Texts compared without regard to case outside a statement, by the rule of
// the file database's NOCASE order: the letters A to Z match a to z, every
// other character only itself. Work that matches many stored texts in memory
// (the transfer from last year) keys them by this form, so that its matches
// are the same whichever engine holds the rows.
#pragma once

#include <string>
#include <string_view>

namespace ovaft::data {

// `utf8` with the letters A to Z made lower case, appended to `key`.
void appendCaseFree(std::string& key, std::string_view utf8);
inline std::string caseFree(std::string_view utf8) {
    std::string key;
    appendCaseFree(key, utf8);
    return key;
}

}  // namespace ovaft::data
