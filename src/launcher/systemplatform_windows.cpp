/*
 * Answers the launcher's questions with Win32 calls: the class identifier names a registry key,
 * its default value gives the library path, and PATH can be extended so that the library's
 * dependencies are found. Strings go through the ANSI functions; errors go to both stderr and a
 * message box.
 */
#include "launcher/systemplatform.h"

#include <cstdio>

#include <objbase.h>
#include <windows.h>

namespace ovaft::launcher {

void SystemPlatform::initializeOle() { OleInitialize(nullptr); }
void SystemPlatform::uninitializeOle() { OleUninitialize(); }

LibraryHandle SystemPlatform::loadLibrary(const std::string& nameOrPath) { return LoadLibraryA(nameOrPath.c_str()); }

void* SystemPlatform::findExport(LibraryHandle library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::optional<std::string> SystemPlatform::classIdText() {
    GUID id;
    id.Data1 = runtime::kClassId.data1;
    id.Data2 = runtime::kClassId.data2;
    id.Data3 = runtime::kClassId.data3;
    for (int i = 0; i < 8; ++i) id.Data4[i] = runtime::kClassId.data4[i];
    wchar_t wide[40];
    if (StringFromGUID2(id, wide, 40) == 0) return std::nullopt;
    std::string text;
    // Braces, hyphens and hexadecimal digits are plain ASCII, so the narrowing cast loses nothing.
    for (const wchar_t* p = wide; *p; ++p) text += static_cast<char>(*p);
    return text;
}

// The key's default value into the path buffer; a value too long for it
// cannot be read at all.
std::optional<std::string> SystemPlatform::readRegistration(const std::string& classId) {
    const std::string key = "CLSID\\" + classId + "\\InprocServer32";
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
    char buffer[kPathBufferSize];
    DWORD size = sizeof buffer;
    // `size` goes in as the capacity and comes back as the bytes stored, which may include the
    // terminator; registrationValue cuts there.
    const LONG result = RegQueryValueExA(handle, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return std::string(buffer, size);
}

bool SystemPlatform::putsFolderOnPath() const { return true; }

std::optional<std::string> SystemPlatform::pathVariable() {
    // This call counts the terminator, the second does not: C:\Windows gives 11, then 10. A second
    // result of 11 or more means PATH grew in between, and the value is dropped.
    const DWORD length = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (length == 0) return std::nullopt;
    std::string value(length, '\0');
    const DWORD written = GetEnvironmentVariableA("PATH", value.data(), length);
    if (written == 0 || written >= length) return std::nullopt;
    value.resize(written);
    return value;
}

bool SystemPlatform::setPathVariable(const std::string& value) {
    return SetEnvironmentVariableA("PATH", value.c_str()) != FALSE;
}

// Holds the failed call's code only until another call on this thread sets it, so it has to be
// read at once.
unsigned long SystemPlatform::lastErrorCode() { return GetLastError(); }

LeadByteTest SystemPlatform::leadByteTest() { return platformLeadByteTest(); }

void SystemPlatform::showError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    showErrorBox(text);
}

void* SystemPlatform::instanceHandle() { return GetModuleHandleA(nullptr); }

void showErrorBox(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "Error", MB_TASKMODAL); }

bool hasDisplay() { return true; }

}  // namespace ovaft::launcher
