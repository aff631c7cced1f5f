#include "launcher/systemplatform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dlfcn.h>

namespace ovaft::launcher {

void SystemPlatform::initializeOle() {}
void SystemPlatform::uninitializeOle() {}

// Every symbol is bound at load, so a library whose dependencies are missing
// does not load at all; nothing loaded here is ever unloaded.
LibraryHandle SystemPlatform::loadLibrary(const std::string& nameOrPath) {
    return dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* SystemPlatform::findExport(LibraryHandle library, const char* name) { return dlsym(library, name); }

std::optional<std::string> SystemPlatform::classIdText() { return classIdToText(runtime::kClassId); }

// The registration is the first line of the first file found; a file that
// exists but holds no usable path ends the search, as a registry key would.
std::optional<std::string> SystemPlatform::readRegistration(const std::string& classId) {
    for (const std::string& file :
         registrationFiles(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), std::getenv("XDG_CONFIG_DIRS"), classId)) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) continue;
        char buffer[kPathBufferSize];
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, f);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) return std::nullopt;
        return std::string(buffer, read);
    }
    return std::nullopt;
}

bool SystemPlatform::putsFolderOnPath() const { return false; }

std::optional<std::string> SystemPlatform::pathVariable() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    return std::string(path);
}

bool SystemPlatform::setPathVariable(const std::string& value) { return setenv("PATH", value.c_str(), 1) == 0; }

unsigned long SystemPlatform::lastErrorCode() { return static_cast<unsigned long>(errno); }

LeadByteTest SystemPlatform::leadByteTest() { return platformLeadByteTest(); }

void SystemPlatform::showError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (hasDisplay()) showErrorBox(text);
}

void* SystemPlatform::instanceHandle() { return dlopen(nullptr, RTLD_NOW); }

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("QT_QPA_PLATFORM")) {
        const std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        return !platform.starts_with("offscreen") && !platform.starts_with("minimal");
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace ovaft::launcher
