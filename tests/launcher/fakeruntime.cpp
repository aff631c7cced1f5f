// A small stand-in for the runtime library: its generation and release are set
// when it is built; its run tells what it was handed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(FAKE_NEEDS_GONE)
extern "C" int goneLibraryAnswer();
#endif

extern "C" {

std::int32_t getPopMajorVersion() { return FAKE_GENERATION; }

std::uint32_t getPopVersion() {
#if defined(FAKE_NEEDS_GONE)
    return FAKE_RELEASE + static_cast<std::uint32_t>(goneLibraryAnswer());
#else
    return FAKE_RELEASE;
#endif
}

#if !defined(FAKE_WITHOUT_RUN)
void execProcess(void* instance, const char* tail, std::uint32_t release) {
    const char* path = std::getenv("PATH");
    std::printf("%s ran: tail=[%s] release=0x%08X instance=%s PATH=[%s]\n", FAKE_TAG, tail,
                static_cast<unsigned>(release), instance ? "given" : "null", path ? path : "");
    std::fflush(stdout);
}
#endif
}
