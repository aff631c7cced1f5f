#include "launcher/splitpath.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace ovaft::launcher {

namespace {

// Copies [from, to) into `out`, cut to fit a buffer of `size` bytes.
void put(char* out, int size, const char* from, const char* to) {
    if (!out) return;
    std::size_t length = static_cast<std::size_t>(to - from);
    if (length > static_cast<std::size_t>(size - 1)) length = static_cast<std::size_t>(size - 1);
    std::memcpy(out, from, length);
    out[length] = '\0';
}

}  // namespace

void splitPath(const char* source, char* drive, char* directory, char* name, char* extension,
               LeadByteTest isLeadByte) {
    if (!source) source = "";

    // The second character is only looked at when the first is not the end.
    const char* start = source;
    if (source[0] != '\0' && source[1] == ':') {
        put(drive, kDriveSize, source, source + 2);
        start = source + 2;
    } else {
        put(drive, kDriveSize, source, source);
    }

    const char* nameStart = start;
    const char* lastDot = nullptr;
    const char* p = start;
    while (*p != '\0') {
        const auto byte = static_cast<unsigned char>(*p);
        if (isLeadByte && isLeadByte(byte)) {
            // The trail byte is never a separator or a dot; a lead byte with
            // nothing after it ends the scan and stays part of the name.
            if (p[1] == '\0') break;
            p += 2;
            continue;
        }
        if (*p == '\\' || *p == '/') nameStart = p + 1;
        else if (*p == '.') lastDot = p;
        ++p;
    }
    const char* end = p + std::strlen(p);

    put(directory, kComponentSize, start, nameStart);
    if (lastDot && lastDot >= nameStart) {
        put(name, kComponentSize, nameStart, lastDot);
        put(extension, kComponentSize, lastDot, end);
    } else {
        put(name, kComponentSize, nameStart, end);
        put(extension, kComponentSize, end, end);
    }
}

LeadByteTest platformLeadByteTest() {
#if defined(_WIN32)
    return [](unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; };
#else
    return nullptr;
#endif
}

}  // namespace ovaft::launcher

void gxSplitPath(const char* source, char* drive, char* directory, char* name, char* extension) {
    ovaft::launcher::splitPath(source, drive, directory, name, extension, ovaft::launcher::platformLeadByteTest());
}
