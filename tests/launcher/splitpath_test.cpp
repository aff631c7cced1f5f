/*
 * Checks how a path is cut into drive, directory, name and extension, both through splitPath() and
 * through gxSplitPath(). Most tests go through split(), which supplies all four buffers and
 * returns them as one Parts value to compare with a table. The others cover what such a table
 * cannot show: optional outputs, and a source that ends right before unreadable memory. Lead bytes
 * matter only where a test passes shiftJisLead; with a null test each byte stands for itself.
 */
#include "launcher/splitpath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace ovaft::launcher {
namespace {

struct Parts {
    std::string drive, directory, name, extension;
    bool operator==(const Parts&) const = default;
};

// Google Test prints a failed comparison through this; the brackets keep empty parts visible.
std::ostream& operator<<(std::ostream& os, const Parts& p) {
    return os << "[" << p.drive << "][" << p.directory << "][" << p.name << "][" << p.extension << "]";
}

// The buffers are filled with '#' first, so a part that splitPath() leaves unwritten shows up as
// '#' characters and cannot pass as empty by chance.
Parts split(const char* source, LeadByteTest lead = nullptr) {
    char drive[kDriveSize], directory[kComponentSize], name[kComponentSize], extension[kComponentSize];
    std::memset(drive, '#', sizeof drive);
    std::memset(directory, '#', sizeof directory);
    std::memset(name, '#', sizeof name);
    std::memset(extension, '#', sizeof extension);
    splitPath(source, drive, directory, name, extension, lead);
    return {drive, directory, name, extension};
}

// Shift-JIS style lead bytes: the byte after one may be 0x5C, which is "\".
bool shiftJisLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

TEST(SplitPath, Cases) {
    // These lengths lie at or beyond the 255 characters a part can hold. Each part is cut on its
    // own: the directory of 302 characters loses its closing backslash, the extension keeps its
    // dot and 254 letters, and the name of exactly 255 stays whole.
    const std::string c255(255, 'c');
    const std::string d300(300, 'd');
    const std::string n300(300, 'n');
    const std::string e300 = "." + std::string(299, 'e');
    struct Case {
        std::string source;
        Parts parts;
    };
    // The directory runs through the last separator of either kind, and the extension starts at
    // the last dot after it. That is why "lib.v2\file" has no extension and "name.tar.gz" gives
    // ".gz". A colon marks a drive as the second character, so ":name" is all name.
    const std::vector<Case> cases = {
        {"C:\\apps\\lib\\TVKRT40.DLL", {"C:", "\\apps\\lib\\", "TVKRT40", ".DLL"}},
        {"lib.v2\\file", {"", "lib.v2\\", "file", ""}},
        {"TVKRT40.DLL", {"", "", "TVKRT40", ".DLL"}},
        {"", {"", "", "", ""}},
        {"C:", {"C:", "", "", ""}},
        {"C", {"", "", "C", ""}},
        {"C:\\apps\\", {"C:", "\\apps\\", "", ""}},
        {"/usr/lib/ovaft/libTVKRT40.so", {"", "/usr/lib/ovaft/", "libTVKRT40", ".so"}},
        {"mixed/sep\\name.tar.gz", {"", "mixed/sep\\", "name.tar", ".gz"}},
        {"C:\\home\\.profile", {"C:", "\\home\\", "", ".profile"}},
        {"dir\\name.", {"", "dir\\", "name", "."}},
        {":name", {"", "", ":name", ""}},
        {"D:rel\\x.y", {"D:", "rel\\", "x", ".y"}},
        {"\\" + d300 + "\\" + n300 + e300, {"", ("\\" + d300).substr(0, 255), n300.substr(0, 255), e300.substr(0, 255)}},
        {c255 + ".ext", {"", "", c255, ".ext"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 40));
        EXPECT_EQ(split(c.source.c_str()), c.parts);
    }
}

// Even without a source the four terminators must be written, or the '#' filling would show.
TEST(SplitPath, NullSourceGivesEmptyParts) { EXPECT_EQ(split(nullptr), (Parts{"", "", "", ""})); }

TEST(SplitPath, NothingIsReadPastTheTerminator) {
    // Sources that end on the last byte of a page whose next page cannot be
    // read: a look past the terminator would end the test.
    const long page = sysconf(_SC_PAGESIZE);
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // The second page loses all access, so a read of even one byte beyond `pageEnd` stops the
    // process.
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    char* const pageEnd = static_cast<char*>(pages) + page;
    struct Case {
        std::string source;
        Parts parts;
    };
    // In the last case a lead byte stands right before the terminator. A scan that skipped its
    // trail byte without looking would step over the terminator.
    for (const Case& c : {Case{"", {"", "", "", ""}}, Case{"C", {"", "", "C", ""}}, Case{"C:", {"C:", "", "", ""}},
                          Case{"d\\\x95", {"", "d\\", "\x95", ""}}}) {
        // Puts the terminator on the last readable byte: "C:" starts at `pageEnd` - 3 and its
        // terminator lies at `pageEnd` - 1.
        char* source = pageEnd - c.source.size() - 1;
        std::memcpy(source, c.source.c_str(), c.source.size() + 1);
        EXPECT_EQ(split(source, shiftJisLead), c.parts);
    }
    munmap(pages, 2 * page);
}

// Each output can be left out independently of the others; the parts asked for come out the same
// as in a full split.
TEST(SplitPath, NullOutputsAreLeftAlone) {
    char directory[kComponentSize];
    char extension[kComponentSize];
    splitPath("C:\\apps\\lib\\TVKRT40.DLL", nullptr, directory, nullptr, extension, nullptr);
    EXPECT_STREQ(directory, "\\apps\\lib\\");
    EXPECT_STREQ(extension, ".DLL");
    splitPath("C:\\x.y", nullptr, nullptr, nullptr, nullptr, nullptr);  // nothing wanted, nothing written
    gxSplitPath(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(SplitPath, DoubleByteCharactersHideTheirTrailByte) {
    struct Case {
        std::string source;
        Parts withLeadBytes;
        Parts withoutLeadBytes;
    };
    const std::vector<Case> cases = {
        // "\x95\x5C" is one character whose second byte is a backslash.
        {"C:\\d\\\x95\x5C.txt", {"C:", "\\d\\", "\x95\x5C", ".txt"}, {"C:", "\\d\\\x95\\", "", ".txt"}},
        {"a\x81.b", {"", "", "a\x81.b", ""}, {"", "", "a\x81", ".b"}},
        // A lead byte just before the end ends the scan and stays in the name.
        {"dir\\x.y\x95", {"", "dir\\", "x", ".y\x95"}, {"", "dir\\", "x", ".y\x95"}},
        {"dir\\\x95", {"", "dir\\", "\x95", ""}, {"", "dir\\", "\x95", ""}},
    };
    // The same bytes are split twice, and only the lead byte test differs. In "a\x81.b" the dot is
    // a trail byte with the test and belongs to the name; without it the dot starts the extension
    // ".b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(split(c.source.c_str(), shiftJisLead), c.withLeadBytes);
        EXPECT_EQ(split(c.source.c_str(), nullptr), c.withoutLeadBytes);
    }
}

// gxSplitPath() takes no lead byte test, so the 0x5C after 0x95 ends the directory, as in the
// split without lead bytes above.
TEST(SplitPath, ExportedSplitterHasNoLeadBytesHere) {
    char drive[kDriveSize], directory[kComponentSize], name[kComponentSize], extension[kComponentSize];
    gxSplitPath("C:\\d\\\x95\x5C.txt", drive, directory, name, extension);
    EXPECT_EQ((Parts{drive, directory, name, extension}), (Parts{"C:", "\\d\\\x95\\", "", ".txt"}));
}

}  // namespace
}  // namespace ovaft::launcher
