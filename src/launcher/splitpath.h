// Splitting a path into drive, directory, file name and extension.
#pragma once

namespace ovaft::launcher {

// Sizes of the caller's buffers: each component holds at most 255 characters
// and its terminator; the drive two characters and its terminator.
inline constexpr int kComponentSize = 256;
inline constexpr int kDriveSize = 3;

// Answers whether a byte starts a double-byte character of the active code page.
using LeadByteTest = bool (*)(unsigned char);

// Splits `source` into `drive` ("C:" or empty), `directory` (up to and with its
// last "\" or "/"), `name` and `extension` (from the last dot of the file name
// on). Any output may be null when that part is not wanted; a null or empty
// source gives empty parts. `isLeadByte` may be null: no double-byte characters.
void splitPath(const char* source, char* drive, char* directory, char* name, char* extension,
               LeadByteTest isLeadByte);

// The lead-byte test of the platform (null where there is none).
LeadByteTest platformLeadByteTest();

}  // namespace ovaft::launcher

#if defined(_WIN32)
#define OVAFT_LAUNCHER_EXPORT __declspec(dllexport)
#else
#define OVAFT_LAUNCHER_EXPORT __attribute__((visibility("default")))
#endif

// The launcher's one export, for the runtime library and the program's units:
// splitPath with the platform's lead-byte test.
OVAFT_LAUNCHER_EXPORT void gxSplitPath(const char* source, char* drive, char* directory, char* name,
                                       char* extension);
