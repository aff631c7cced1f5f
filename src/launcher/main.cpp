// The program's native entry point: finds, checks and starts the runtime
// library, which holds everything else.
#include "launcher/systemplatform.h"

#if defined(_WIN32)
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    ovaft::launcher::SystemPlatform platform;
    return ovaft::launcher::runLauncher(platform, instance, commandLine);
}
#else
int main(int argc, char** argv) {
    ovaft::launcher::SystemPlatform platform;
    const std::string tail = ovaft::launcher::commandTail(argc, argv);
    return ovaft::launcher::runLauncher(platform, platform.instanceHandle(), tail.c_str());
}
#endif
