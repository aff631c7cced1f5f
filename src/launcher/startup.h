// The launcher's start-up: find the runtime library, check its generation and
// release, hand it the command line. Everything the operating system does for
// it goes through Platform, so the decisions can be driven by a test double.
#pragma once

#include "launcher/runtimeabi.h"
#include "launcher/splitpath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovaft::launcher {

// The registration value is read into a buffer of this many characters.
inline constexpr std::size_t kPathBufferSize = 260;

inline constexpr const char* kNotFoundText = "Tarvik Controls and Runtime Module not found. Program terminating";
inline constexpr const char* kOutOfDateText =
    "Tarvik Controls and Runtime Module is out of date for this program. Program terminating";
inline constexpr const char* kVersionOutOfDateText =
    "Tarvik Controls and Runtime Module version is out of date for this program. Program terminating";
inline constexpr const char* kPathNotSetFormat =
    "Tarvik Controls and Runtime Module path could not be set. Error code: %d. Program terminating";

using LibraryHandle = void*;

class Platform {
public:
    virtual ~Platform() = default;

    virtual void initializeOle() = 0;
    virtual void uninitializeOle() = 0;

    // Loads a library by name (the normal search) or by full path; null when it
    // or one of its dependencies cannot be loaded. Loaded libraries stay loaded.
    virtual LibraryHandle loadLibrary(const std::string& nameOrPath) = 0;
    virtual void* findExport(LibraryHandle library, const char* name) = 0;

    // The class identifier as text, or nothing when the conversion fails.
    virtual std::optional<std::string> classIdText() = 0;
    // The registration's value as it landed in the path buffer (at most
    // kPathBufferSize bytes), or nothing when it cannot be read.
    virtual std::optional<std::string> readRegistration(const std::string& classId) = 0;

    // Whether the library's folder is put in front of PATH before the
    // registered path is loaded, so that its dependencies are found there.
    virtual bool putsFolderOnPath() const = 0;
    virtual std::optional<std::string> pathVariable() = 0;
    virtual bool setPathVariable(const std::string& value) = 0;
    virtual unsigned long lastErrorCode() = 0;
    virtual LeadByteTest leadByteTest() = 0;

    // The error box: no owner, caption "Error", OK only.
    virtual void showError(const std::string& text) = 0;
};

// Runs the whole start-up; the result is the process exit code.
int runLauncher(Platform& platform, void* instance, const char* commandTail);

// Finds and loads the runtime library: by name first, then the registered path.
LibraryHandle locateRuntimeLibrary(Platform& platform);

// The path held by a registration value: up to its terminator or line end. A
// value that fills the whole buffer, or an empty one, cannot be used.
std::optional<std::string> registrationValue(std::string_view raw);

// The text form of a class identifier: upper-case hexadecimal with braces and
// hyphens.
std::string classIdToText(const runtime::ClassId& id);

// Where the registration file may be, in the order it is looked for: the user's
// configuration folder, then each system one (empty or unset variables take the
// defaults; relative folders are ignored).
std::vector<std::string> registrationFiles(const char* xdgConfigHome, const char* home, const char* xdgConfigDirs,
                                           const std::string& classId);

// The command-line tail on Linux: the arguments joined by single blanks.
std::string commandTail(int argc, char** argv);

}  // namespace ovaft::launcher
