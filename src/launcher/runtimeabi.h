// What the launcher and the runtime library agree on: the library's file name,
// its three entry points (names and signatures) and its class identifier.
// Header only: the launcher links nothing of the program.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define OVAFT_RUNTIME_CALL __stdcall
#else
#define OVAFT_RUNTIME_CALL
#endif

namespace ovaft::runtime {

using GenerationEntry = std::int32_t(OVAFT_RUNTIME_CALL*)();
using ReleaseEntry = std::uint32_t(OVAFT_RUNTIME_CALL*)();
using RunEntry = void(OVAFT_RUNTIME_CALL*)(void* instance, const char* commandTail, std::uint32_t requiredRelease);

struct EntryNames {
    const char* generation;
    const char* release;
    const char* run;
};

// ELF symbol names cannot hold the "@" of the standard-call decoration, so the
// plain C names stand on Linux.
#if defined(_WIN32)
inline constexpr const char* kLibraryName = "TVKRT40.DLL";
inline constexpr EntryNames kEntryNames{"_getPopMajorVersion@0", "_getPopVersion@0", "_execProcess@12"};
#else
inline constexpr const char* kLibraryName = "libTVKRT40.so";
inline constexpr EntryNames kEntryNames{"getPopMajorVersion", "getPopVersion", "execProcess"};
#endif

// {55CD2861-5FA9-4687-B5A1-08872B13267A}, in the layout of a GUID.
struct ClassId {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};
inline constexpr ClassId kClassId{0x55CD2861u, 0x5FA9u, 0x4687u, {0xB5, 0xA1, 0x08, 0x87, 0x2B, 0x13, 0x26, 0x7A}};

}  // namespace ovaft::runtime
