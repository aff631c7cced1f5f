// The operating system as the launcher's start-up sees it.
#pragma once

#include "launcher/startup.h"

namespace ovaft::launcher {

class SystemPlatform final : public Platform {
public:
    void initializeOle() override;
    void uninitializeOle() override;
    LibraryHandle loadLibrary(const std::string& nameOrPath) override;
    void* findExport(LibraryHandle library, const char* name) override;
    std::optional<std::string> classIdText() override;
    std::optional<std::string> readRegistration(const std::string& classId) override;
    bool putsFolderOnPath() const override;
    std::optional<std::string> pathVariable() override;
    bool setPathVariable(const std::string& value) override;
    unsigned long lastErrorCode() override;
    LeadByteTest leadByteTest() override;
    void showError(const std::string& text) override;

    // What the runtime library is handed as the program's instance.
    void* instanceHandle();
};

// The error box where a display is: no owner, caption "Error", OK only, no icon.
void showErrorBox(const std::string& text);

// Whether a box can be shown to a person (a display, not an off-screen platform).
bool hasDisplay();

}  // namespace ovaft::launcher
