/*
 * Loads the runtime library, checks that it fits this program and passes control to it.
 * runLauncher drives the sequence: locateRuntimeLibrary tries the plain name, then the path that
 * registrationValue cuts out of the registration; the entry points are looked up, generation and
 * release are compared, and run gets the command tail. A failed step ends in an error text and
 * exit code -1. registrationFiles, classIdToText and commandTail only build text for the platform
 * side and the entry point.
 */
#include "launcher/startup.h"

#include "core/buildconstants.h"

#include <cstdio>

namespace ovaft::launcher {

namespace {

template <typename Entry>
Entry entryPoint(Platform& platform, LibraryHandle library, const char* name) {
    // A null handle must stop here: dlsym on Linux takes null as the default search scope and
    // could find a symbol elsewhere.
    if (!library) return nullptr;
    return reinterpret_cast<Entry>(platform.findExport(library, name));
}

std::string pathNotSetText(unsigned long errorCode) {
    char text[200];
    std::snprintf(text, sizeof text, kPathNotSetFormat, static_cast<int>(errorCode));
    return text;
}

}  // namespace

std::optional<std::string> registrationValue(std::string_view raw) {
    if (raw.size() > kPathBufferSize) raw = raw.substr(0, kPathBufferSize);
    // The length 2 is spelled out because the set starts with a NUL, which would otherwise end it
    // at once. For "/opt/a.so\r\n" the cut falls at 10, and dropping the carriage return leaves
    // "/opt/a.so".
    const std::size_t end = raw.find_first_of(std::string_view("\0\n", 2));
    // A full buffer without an end mark may hold a path cut short, so it is refused rather than
    // loaded.
    if (end == std::string_view::npos && raw.size() == kPathBufferSize) return std::nullopt;
    std::string_view value = raw.substr(0, end);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::string classIdToText(const runtime::ClassId& id) {
    // 32 digits, 4 hyphens, 2 braces and the terminator make 39.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(id.data1), static_cast<unsigned>(id.data2), static_cast<unsigned>(id.data3),
                  id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6],
                  id.data4[7]);
    return text;
}

std::vector<std::string> registrationFiles(const char* xdgConfigHome, const char* home, const char* xdgConfigDirs,
                                           const std::string& classId) {
    const std::string tail = "/ovaft/CLSID/" + classId + "/InprocServer32";
    std::vector<std::string> files;
    auto add = [&](std::string_view folder) {
        if (folder.empty() || folder.front() != '/') return;
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        files.push_back(std::string(folder) + tail);
    };

    if (xdgConfigHome && *xdgConfigHome) add(xdgConfigHome);
    else if (home && *home) add(std::string(home) + "/.config");

    std::string_view dirs = xdgConfigDirs && *xdgConfigDirs ? xdgConfigDirs : "/etc/xdg";
    // "/a/:b:/c" yields files under /a and /c: the trailing slash is trimmed, and b is relative
    // and dropped.
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        add(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return files;
}

std::string commandTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

LibraryHandle locateRuntimeLibrary(Platform& platform) {
    if (LibraryHandle byName = platform.loadLibrary(runtime::kLibraryName)) return byName;

    const std::optional<std::string> classId = platform.classIdText();
    if (!classId) return nullptr;
    const std::optional<std::string> raw = platform.readRegistration(*classId);
    if (!raw) return nullptr;
    const std::optional<std::string> libraryPath = registrationValue(*raw);
    if (!libraryPath) return nullptr;

    // Where the library's dependencies are found through PATH, its folder goes
    // in front for the rest of the run. Elsewhere the library carries its own
    // search path, and PATH is left alone for every child process.
    if (platform.putsFolderOnPath()) {
        char drive[kDriveSize];
        char directory[kComponentSize];
        splitPath(libraryPath->c_str(), drive, directory, nullptr, nullptr, platform.leadByteTest());
        // The directory keeps its last separator: C:\Lib\tvk.dll with PATH C:\Windows gives
        // C:\Lib\;C:\Windows.
        std::string path = std::string(drive) + directory + ";";
        if (const std::optional<std::string> old = platform.pathVariable(); old && !old->empty()) path += *old;
        if (!platform.setPathVariable(path)) {
            platform.showError(pathNotSetText(platform.lastErrorCode()));
            return nullptr;
        }
    }
    return platform.loadLibrary(*libraryPath);
}

int runLauncher(Platform& platform, void* instance, const char* commandTail) {
    platform.initializeOle();

    const LibraryHandle library = locateRuntimeLibrary(platform);
    const auto generation = entryPoint<runtime::GenerationEntry>(platform, library, runtime::kEntryNames.generation);
    const auto release = entryPoint<runtime::ReleaseEntry>(platform, library, runtime::kEntryNames.release);
    const auto run = entryPoint<runtime::RunEntry>(platform, library, runtime::kEntryNames.run);
    // A library that did not load gives three null entries, so this one test covers it as well as
    // a missing export.
    if (!generation || !release || !run) {
        platform.showError(kNotFoundText);
        return -1;
    }
    if (generation() != build::kRuntimeGeneration) {
        platform.showError(kOutOfDateText);
        return -1;
    }
    // The generation must match exactly, while a newer release is accepted; only an older one is
    // refused.
    if (release() < build::kRuntimeRelease) {
        platform.showError(kVersionOutOfDateText);
        return -1;
    }

    run(instance, commandTail ? commandTail : "", build::kRuntimeRelease);
    platform.uninitializeOle();
    return 0;
}

}  // namespace ovaft::launcher
